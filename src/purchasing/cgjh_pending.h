#pragma once
// The dialogs of the receipts waiting for audit: how to save a receipt, and
// the audit of a waiting receipt.
#include "platform/forms.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

// How the user chose to save a receipt.
enum class ReceiptSaveMode {
    Post,    // audited: posted at once
    Pending, // waiting for audit
};

// "保存提示": how to save; the mode confirmed, nothing when the user cancelled
// (also when he did not confirm the question that follows his choice).
std::optional<ReceiptSaveMode> AskReceiptSaveMode(QWidget* parent = nullptr);

class TF_Cgjh_Save : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Save(QWidget* parent = nullptr);
    QRadioButton* rbChecked;
    QRadioButton* rbUnchecked;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void btnOKClick();

    std::optional<ReceiptSaveMode> choice;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
};

// "单据审核确认": audits the current waiting receipt of Q_Shdj; closes
// accepted after the audit.
class TF_Cgjh_Check : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);
    QLabel* lDjh;
    QLabel* lRq;
    QLabel* lUser;
    QLabel* lYfje;
    QLabel* lGhs;
    QLabel* lCk;
    QLabel* lCzy;
    QLabel* lSn2;
    CurrencyEdit* tsfje;
    QComboBox* comJsfs;
    QTextEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void saveCheckedValueTab2();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Cgjh_Save> F_Cgjh_Save;
extern QPointer<TF_Cgjh_Check> F_Cgjh_Check;
