#pragma once
// The lending line dialog "商品信息(商品借货)": one goods item with its stock in
// the lending warehouse; takes the quantity lent (above 0). The quantity is
// not compared with the stock: lending more than the stock is accepted. The
// opener writes the quantity where the line belongs (a staged line of the
// picker or a line of the open document).
#include "core/money.h"
#include "platform/linedialog.h"

#include <optional>

#include "daily/engine/namespace.h"

namespace daily {

struct LendingLineRequest {
    QString goodsCode;
    QString warehouseCode;
    Money quantity = Money(1); // proposed: 1 for a new line, the line's own otherwise
};

class TF_Khjhgl_Jh_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Jh_Sele(QWidget* parent = nullptr);

    LendingLineRequest request;
    std::optional<Money> result;

protected:
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};

extern QPointer<TF_Khjhgl_Jh_Sele> F_Khjhgl_Jh_Sele;

// Shows the dialog for the request: the quantity taken, nothing when left.
std::optional<Money> EditLendingLine(const LendingLineRequest& request);

} // namespace daily
