#pragma once
// "差额处理": how the difference between what is paid and what is due on a
// document is settled: taken from the customer's prepayment ("yfk"), written
// off as a discount to the partner ("yh"), or left as a debt ("qk", checked
// when the dialog is made) with a reminder date. The opener may give the
// three choices other captions and hide the reminder date.
#include "platform/forms.h"

#include <QDate>
#include <optional>

#include "sales/engine/namespace.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace sales {

enum class DifferenceChoice {
    Prepayment, // "yfk"
    Discount,   // "yh"
    Debt        // "qk"
};

// The codes the documents store for the choices: "yfk", "yh", "qk".
QString DifferenceChoiceCode(DifferenceChoice c);

struct DifferenceRequest {
    // Captions of the three choices; empty keeps "从客户预付款中扣除",
    // "该单据对我方优惠" and "该单据我方欠款".
    QString prepaymentCaption;
    QString discountCaption;
    QString debtCaption;
    // The line above the choices; empty keeps "采购进货的实付金额小于应付金额，".
    QString lead;
    bool showReminder = true;
};

struct DifferenceResult {
    DifferenceChoice choice = DifferenceChoice::Debt;
    QDate reminder; // "还款提醒时间：" as it stood (today unless changed)
};

class TF_Spxs_Save_Cecl : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Save_Cecl(QWidget* parent = nullptr);
    QLabel* lText1;
    QLabel* lText2;
    QRadioButton* rYfk;
    QRadioButton* rYh;
    QRadioButton* rQk;
    QLabel* lDate;
    QDateEdit* tdate;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void btnOKClick();

    // Shows the dialog modally: the choice confirmed by "确定", none when
    // cancelled.
    std::optional<DifferenceResult> run(const DifferenceRequest& request);

protected:
    void FormActivate() override;

private:
    DifferenceRequest request_;
    std::optional<DifferenceResult> result_;
};

extern QPointer<TF_Spxs_Save_Cecl> F_Spxs_Save_Cecl;

// Shows the dialog: the choice confirmed, nothing when cancelled.
std::optional<DifferenceResult> AskDifferenceChoice(const DifferenceRequest& request = {});

} // namespace sales
