#pragma once
// The supplier payment "付款单(供货商)" TF_WlzwGhs_FuKuan with its mode dialog
// TF_WlzwGhs_FK1 ("选择付款方式") and its shortfall dialogs
// TF_Wlzwghs_Fukuan_Chae2 (for one purchase receipt) and TF_WlzwGhs_Fukuan_Chae
// (spread over the open receipts); started from the accounts with suppliers
// through RunSupplierPayment.
#include "masterdata/settlementwindow.h"

#include <QPointer>
#include <optional>

#include "purchasing/engine/namespace.h"

namespace purchasing {

class TF_WlzwGhs_FK1 : public masterdata::SettlementModeDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FK1(QWidget* parent = nullptr);
};

class TF_Wlzwghs_Fukuan_Chae2 : public masterdata::ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_Wlzwghs_Fukuan_Chae2(QWidget* parent = nullptr);
};

class TF_WlzwGhs_Fukuan_Chae : public masterdata::ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Fukuan_Chae(QWidget* parent = nullptr);
};

class TF_WlzwGhs_FuKuan : public masterdata::SettlementWindow {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FuKuan(QWidget* parent = nullptr);

protected:
    masterdata::ShortfallDialog* shortfallDialog(bool forDocument) override;
};

extern QPointer<TF_WlzwGhs_FK1> F_WlzwGhs_FK1;
extern QPointer<TF_Wlzwghs_Fukuan_Chae2> F_Wlzwghs_Fukuan_Chae2;
extern QPointer<TF_WlzwGhs_Fukuan_Chae> F_WlzwGhs_Fukuan_Chae;
extern QPointer<TF_WlzwGhs_FuKuan> F_WlzwGhs_FuKuan;

// A payment to the supplier of the accounts window's current document: for
// that document when it is a purchase receipt with something outstanding
// (the mode dialog asks), otherwise spread over the open receipts, its
// journal row naming the document's warehouse. What was posted, nothing when
// the operator left.
std::optional<SettlementPosted> RunSupplierPayment(const QString& supplierCode, const QString& documentNo,
                                                   const QString& warehouseCode = {});

} // namespace purchasing
