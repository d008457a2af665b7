#pragma once
// Returns at the till (TF_Posxs_Th, "退货"): the goods of one paid bill taken
// back, each line within what it sold, the amount paid back asked in
// TF_Posxs_Thje ("退货金额") and the return posted at once. The lines stay in
// the window until the return is posted.
#include "platform/forms.h"
#include "pos/poslinepanel.h"
#include "pos/engine/posxs_th_posting.h"

#include <optional>

#include "pos/engine/namespace.h"

class CurrencyEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

class TF_Posxs_Thje : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Thje(QWidget* parent = nullptr);

    QLabel* pos_zje;
    CurrencyEdit* tthje;
    QPushButton* btnOk;
    QPushButton* btnExit;

    // The amount to pay back for lines of `goodsTotal` that took `took`,
    // proposed as `proposed`; nothing when cancelled. An amount refused by
    // CheckRefund keeps the dialog open.
    std::optional<Money> run(Money goodsTotal, Money proposed, Money took);

private:
    std::optional<Money> result_;
    Money took_;
};

class TF_Posxs_Th : public TForm, public PosLineParts {
    Q_OBJECT
public:
    explicit TF_Posxs_Th(QWidget* parent = nullptr);

    QLabel* gldjh;
    QLineEdit* txsdh;
    QLabel* xsrq;
    QLabel* hybh;
    QLineEdit* tspbh;
    QLabel* footer;

    void findSale();
    void addGoods();
    void showQuantity();
    void confirmQuantity();
    void deleteLine();
    // Shows the window; the amount paid back by the last return posted in
    // it, nothing when none was.
    std::optional<Money> run();
    // Asks the amount and posts; true when posted.
    bool post();
    const QList<PosReturnLine>& lines() const { return lines_; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void newReturn();
    void showLines();
    std::optional<PosSoldBill> sale_;
    QList<PosReturnLine> lines_;
    std::optional<Money> lastRefund_;
};

extern QPointer<TF_Posxs_Th> F_Posxs_Th;
extern QPointer<TF_Posxs_Thje> F_Posxs_Thje;

} // namespace pos
