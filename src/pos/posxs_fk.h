#pragma once
// Paying the till's open bill: "付款" takes the money (with a round-off of
// "抹零操作" within the cashier's limit), posts the bill through PostPosSale
// and prints the receipt ("report/posxp.fr3") and opens the drawer as the
// receipt settings say.
#include "platform/forms.h"
#include "pos/engine/posxs_posting.h"

#include <QPointer>
#include <optional>

#include "pos/engine/namespace.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class Report;

namespace pos {

// The bill the screen hands over: who, where and which account; the money
// is taken here.
struct PosPaymentRequest {
    PosSale sale;
    Money total; // the screen's total, the lines' amounts in cents
};

class TF_Posxs_Fk : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Fk(QWidget* parent = nullptr);

    QLabel* yfje;
    CurrencyEdit* tfkje;
    QLineEdit* tzlje;
    QLineEdit* tmlje;
    QLineEdit* tnote;
    QCheckBox* chkXp;
    QSpinBox* txp;
    QPushButton* btnSave;
    QPushButton* btnExit;
    QPushButton* btnMl;

    // Shows the payment for the bill; what was posted, or nothing when the
    // cashier cancelled.
    std::optional<PosSaleResult> run(const PosPaymentRequest& request);

    Money payable() const { return payable_; }
    Money roundOff() const { return roundOff_; }
    void btnSaveClick();
    void btnMlClick();

protected:
    void FormActivate() override;

private:
    void updateChange();
    void showWrittenOff();

    PosPaymentRequest request_;
    Money payable_;
    Money cut_; // what the payment decimals cut off the total
    Money roundOff_;
    bool preparing_ = false;
    bool receiptChosen_ = false; // the box keeps the cashier's choice while the program runs
    std::optional<PosSaleResult> posted_;
};

class TF_Posxs_Ml : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Ml(QWidget* parent = nullptr);

    QLabel* xfje;
    CurrencyEdit* tmlje;
    QPushButton* btnOK;

    // The round-off asked for on the payable, within the cashier's limit; nothing when closed.
    std::optional<Money> ask(Money payable);
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Money payable_;
    std::optional<Money> chosen_;
};

// The receipt of a paid bill filled from the books.
void FillPosReceipt(Report& report, const QString& docNo);
// Prints it without a dialog on the receipt printer of the settings (the
// default printer when none is set or it is gone); a failure is shown.
void PrintPosReceipt(const QString& docNo, int copies);
// The printer the receipt settings name, empty when none.
QString PosReceiptPrinter();

extern QPointer<TF_Posxs_Fk> F_Posxs_Fk;
extern QPointer<TF_Posxs_Ml> F_Posxs_Ml;

} // namespace pos
