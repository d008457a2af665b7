#pragma once
// The pickers of split and bundle lines: "增加商品(拆分商品)" (TF_Cfkb_Add)
// stages the goods a split produces, each with the warehouse that receives
// it; "增加商品(捆绑商品)" (TF_Cfkb_Add2) the goods a bundle uses from the
// stock of the warehouse chosen in the picker. Neither lists the head goods.
// "确定(F5)" copies the operator's staged lines onto the document:
//
//     PickSplitBundleLines({kind, docNo, headGoods}, this);
#include "inventory/engine/cfkb_rules.h"
#include "masterdata/stagedpicker.h"

#include "inventory/engine/namespace.h"

class QComboBox;

namespace inventory {

struct SplitBundlePickRequest {
    CfkbKind kind = CfkbKind::Split;
    QString docNo;
    QString excludeGoods; // the head goods, never listed
    QString key;          // the split or bundle window's number, the lines staged under it
};

// Shows the picker modally: the lines added to the document, nothing when it
// was left without adding.
std::optional<PickedLines> PickSplitBundleLines(const SplitBundlePickRequest& request, QWidget* parent = nullptr);

class CfkbPicker : public TStagedGoodsPicker {
    Q_OBJECT
public:
    CfkbPicker(CfkbKind kind, const QString& instanceName, QWidget* parent);

    QComboBox* comCk = nullptr; // the bundle's "出库仓库："
    SplitBundlePickRequest request;

protected:
    void FormActivate() override;
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;

private:
    CfkbKind kind_;
    bool initialising_ = false;
};

class TF_Cfkb_Add : public CfkbPicker {
    Q_OBJECT
public:
    explicit TF_Cfkb_Add(QWidget* parent = nullptr);
};

class TF_Cfkb_Add2 : public CfkbPicker {
    Q_OBJECT
public:
    explicit TF_Cfkb_Add2(QWidget* parent = nullptr);
};

extern QPointer<TF_Cfkb_Add> F_Cfkb_Add;
extern QPointer<TF_Cfkb_Add2> F_Cfkb_Add2;

} // namespace inventory
