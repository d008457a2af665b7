#pragma once
// The line dialogs of splits and bundles: "商品信息(商品拆分)" (TF_Cfkb_Sele:
// cost, quantity and the warehouse that receives a result) and
// "商品信息(商品捆绑)" (TF_Cfkb_Sele2: cost and quantity of a component,
// which leaves the warehouse the opener gives). The opener writes the line it
// gets back, a staged line of its picker or a line of the document:
//
//     if (auto line = EditSplitBundleLine(r, this)) ChangeSplitBundleLine(kind, docNo, id, line->cost, …);
#include "core/money.h"
#include "inventory/engine/cfkb_rules.h"
#include "platform/linedialog.h"

#include <optional>

#include "inventory/engine/namespace.h"

class QComboBox;

namespace inventory {

struct SplitBundleLineRequest {
    enum class Mode {
        Add,      // "cfkb_add": a new staged line, at the default cost and quantity 1
        Staged,   // "cfkb_modi": a staged line of the picker
        Document, // "cfkb": a line of the document
    };
    CfkbKind kind = CfkbKind::Split;
    Mode mode = Mode::Add;
    QString goods;
    Money cost;            // the line's (not for Add)
    Money qty = Money(1);  // the line's (not for Add)
    QString warehouseCode; // the line's; a bundle line of the picker: the picker's warehouse
};

struct SplitBundleLine {
    Money cost;
    Money qty;
    QString warehouseCode;
};

// Shows TF_Cfkb_Sele (split) or TF_Cfkb_Sele2 (bundle) modally; the line
// confirmed, nothing when left.
std::optional<SplitBundleLine> EditSplitBundleLine(const SplitBundleLineRequest& request, QWidget* parent = nullptr);

class CfkbLineDialog : public TLineDialog {
    Q_OBJECT
public:
    CfkbLineDialog(CfkbKind kind, const QString& instanceName, QWidget* parent);

    QLabel* gscjj = nullptr;   // split only
    QComboBox* comCk = nullptr; // split only
    CurrencyEdit* tgpjjj;

    SplitBundleLineRequest request;
    std::optional<SplitBundleLine> result;

protected:
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};

class TF_Cfkb_Sele : public CfkbLineDialog {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele(QWidget* parent = nullptr);
};

class TF_Cfkb_Sele2 : public CfkbLineDialog {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele2(QWidget* parent = nullptr);
};

extern QPointer<TF_Cfkb_Sele> F_Cfkb_Sele;
extern QPointer<TF_Cfkb_Sele2> F_Cfkb_Sele2;

} // namespace inventory
