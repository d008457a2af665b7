#pragma once
// TF_Lltl ("领料退料"): material pick and return. Goods move from one
// warehouse into another, typically materials from a store into production
// and back; the document is a stock transfer ("DB") whose note begins with
// the pair of warehouses. The window is the stock transfer's with its own
// names, picker (the operator's staging emptied on showing), line dialog
// (any quantity above 0), posting, form "lltld.fr3" and the line import; its
// second tab lists every stock transfer, these documents among them.
#include "inventory/kcdb.h"

#include "production/engine/namespace.h"

namespace production {

class TF_Lltl : public inventory::TF_Kcdb {
    Q_OBJECT
public:
    explicit TF_Lltl(QWidget* parent = nullptr);

protected:
    std::optional<PickedLines> pickLines(const inventory::TransferPickRequest& r) override;
    std::optional<Money> editLine(const inventory::TransferLineRequest& r) override;
    Outcome<int> post(const inventory::StockTransfer& t) override;
};
extern QPointer<TF_Lltl> F_Lltl;

} // namespace production
