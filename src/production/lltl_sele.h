#pragma once
// TF_Lltl_Sele ("商品信息(库存调拨)"): the quantity of one goods item picked
// or returned, with its stock in the leaving warehouse shown. A pick may go
// beyond that stock (the posting checks the books' setting under its lock);
// a quantity of 0 or below is refused.
#include "inventory/kcdb_sele.h"

#include <optional>

#include "production/engine/namespace.h"

namespace production {

using inventory::TransferLineRequest;

std::optional<Money> EditPickLine(const TransferLineRequest& request, QWidget* parent = nullptr);

class TF_Lltl_Sele : public inventory::TF_Kcdb_Sele {
    Q_OBJECT
public:
    explicit TF_Lltl_Sele(QWidget* parent = nullptr);

protected:
    Outcome<> checkLine() override;
};

extern QPointer<TF_Lltl_Sele> F_Lltl_Sele;

} // namespace production
