#pragma once
// The advanced filters of the transfer query tab, TF_Kcdb_Cx ("库存调拨高级查询",
// also used by the material pick and return window), and of the loss and
// overflow query tab, TF_Bsby_Cx ("库存报损查询"/"库存报溢查询"). Each showing
// starts from "所有仓库" and "所有经办人"; the stocktake box keeps its state.
// An empty code in a result filters nothing.
#include "inventory/engine/bsby_posting.h"
#include "platform/forms.h"

#include <optional>

#include "inventory/engine/namespace.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace inventory {

struct TransferFilterChoice {
    QString sending, receiving, handler;
};

class TF_Kcdb_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget* parent = nullptr);
    // Shows the dialog; the choice on "确定(F5)", none on "退出(Esc)".
    std::optional<TransferFilterChoice> run();
    void load();

    QComboBox *comCk, *comCk2, *comUser;
    QPushButton *btnOK, *btnExit;

private:
    std::optional<TransferFilterChoice> result_;
};

struct LossFilterChoice {
    QString warehouse, handler;
    bool stocktakeOnly = false;
};

class TF_Bsby_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Bsby_Cx(QWidget* parent = nullptr);
    std::optional<LossFilterChoice> run(LossKind kind);
    void load(LossKind kind);

    QLabel* ckname;
    QComboBox *comCk, *comUser;
    QCheckBox* chkPd;
    QPushButton *btnOK, *btnExit;

private:
    std::optional<LossFilterChoice> result_;
};

extern QPointer<TF_Kcdb_Cx> F_Kcdb_Cx;
extern QPointer<TF_Bsby_Cx> F_Bsby_Cx;

} // namespace inventory
