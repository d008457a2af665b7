#pragma once
// The dialogs of the receipts waiting for audit: how to save a receipt, and
// the audit of a waiting receipt.
#include "platform/forms.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

// "保存提示": how to save; its result goes into SaveDialogResult
// (1 posted, 0 waiting for audit, 2 nothing).
class TF_Cgjh_Save : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Save(QWidget* parent = nullptr);
    ~TF_Cgjh_Save() override;
    QRadioButton* rbChecked;
    QRadioButton* rbUnchecked;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void btnOKClick();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
};

// "单据审核确认": audits the current waiting receipt of Q_Shdj.
class TF_Cgjh_Check : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);
    ~TF_Cgjh_Check() override;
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

extern TF_Cgjh_Save* F_Cgjh_Save;
extern TF_Cgjh_Check* F_Cgjh_Check;
