#pragma once
// TF_Lltl_Add ("增加商品(领料退料)"): the goods picker of the material pick
// and return. It lists the goods of the leaving warehouse like the transfer's
// picker, stages the quantities through TF_Lltl_Sele and copies them onto the
// document being entered. The operator's staging is emptied each time it
// shows, so rows another window left there never become lines here.
#include "inventory/kcdb_add.h"

#include "production/engine/namespace.h"

namespace production {

using inventory::TransferPickRequest;

std::optional<PickedLines> PickMaterialLines(const TransferPickRequest& request, QWidget* parent = nullptr);

class TF_Lltl_Add : public inventory::TF_Kcdb_Add {
    Q_OBJECT
public:
    explicit TF_Lltl_Add(QWidget* parent = nullptr);

protected:
    std::optional<Money> editLine(const TransferLineRequest& r) override;
};

extern QPointer<TF_Lltl_Add> F_Lltl_Add;

} // namespace production
