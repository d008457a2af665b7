#pragma once
// The pickers of split and bundle lines: "增加商品(拆分商品)" (TF_Cfkb_Add)
// stages the goods a split produces, "增加商品(捆绑商品)" (TF_Cfkb_Add2) the
// goods a bundle uses from one warehouse's stock; "确定(F5)" copies the
// operator's staged lines onto the document.
#include "inventory/cfkb_rules.h"

class QWidget;

struct SplitBundlePickRequest {
    CfkbKind kind = CfkbKind::Split;
    QString docNo;
    QString excludeGoods; // the head goods, never listed
};

// Shows the picker modally; the number of lines added to the document.
int PickSplitBundleLines(const SplitBundlePickRequest& request, QWidget* parent = nullptr);
