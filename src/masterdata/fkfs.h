#pragma once
// Payment methods: the list TF_Fkfs ("付款方式") with its add dialog
// TF_Fkfs_Add ("增加付款方式"). A double click on a method hands it to the
// opener of CallerCode and closes the list.
//
// The payment and receipt windows wire their payment-method combo once:
//
//     ConnectPaymentMethodCombo(comFkfs, QStringLiteral("fk"));
//     FillPaymentMethodCombo(comFkfs); // in FormActivate
//
// Its leading item "新增付款方式....." then opens the list with CallerCode
// set; the choice refills the combo and selects the method by its code.
#include "masterdata/yhzh_rules.h"
#include "masterdata/mdlistform.h"

class DataGrid;
class QComboBox;

// "新增付款方式....." ("-1") first, then every method in id order with its code.
void FillPaymentMethodCombo(QComboBox* comFkfs);
void ConnectPaymentMethodCombo(QComboBox* comFkfs, const QString& callerCode);
void OpenPaymentMethodPicker(const QString& callerCode, QWidget* parent = nullptr);

class TF_Fkfs : public TForm {
    Q_OBJECT
public:
    explicit TF_Fkfs(QWidget* parent = nullptr);
    ~TF_Fkfs() override;

    DataGrid* cxGrid;
    QPushButton* btnAdd;
    QPushButton* btnDele;
    QPushButton* btnExit;

    void btnAddClick();
    void btnDeleClick();
    // Hands the method under the cursor to the opener of CallerCode and closes.
    void chooseCurrent();

protected:
    void FormActivate() override;
    void FormClose() override;
};

class TF_Fkfs_Add : public NameFieldForm {
    Q_OBJECT
public:
    explicit TF_Fkfs_Add(QWidget* parent = nullptr);
    ~TF_Fkfs_Add() override;
    void btnSaveClick() override;

protected:
    void FormActivate() override;
};

extern TF_Fkfs* F_Fkfs;
extern TF_Fkfs_Add* F_Fkfs_Add;
