#pragma once
// Payment methods: the list TF_Fkfs ("付款方式") with its add dialog
// TF_Fkfs_Add ("增加付款方式"). A double click on a method gives it to the
// opener and closes the list.
//
// The payment and receipt windows wire their payment-method combo once:
//
//     ConnectPaymentMethodCombo(comFkfs);
//     FillPaymentMethodCombo(comFkfs); // in FormActivate
//
// Its leading item "新增付款方式....." then opens the list; the choice refills
// the combo and selects the method by its code.
#include "masterdata/engine/yhzh_rules.h"
#include "masterdata/mdlistform.h"

#include "masterdata/engine/namespace.h"

class DataGrid;
class QComboBox;

namespace masterdata {

// "新增付款方式....." ("-1") first, then every method in id order with its code.
void FillPaymentMethodCombo(QComboBox* comFkfs);
void ConnectPaymentMethodCombo(QComboBox* comFkfs);
// Shows the list modally: the method chosen, nothing when it was closed.
std::optional<PickerChoice> PickPaymentMethod(QWidget* parent = nullptr);

class TF_Fkfs : public TForm {
    Q_OBJECT
public:
    explicit TF_Fkfs(QWidget* parent = nullptr);

    DataGrid* cxGrid;
    QPushButton* btnAdd;
    QPushButton* btnDele;
    QPushButton* btnExit;

    void btnAddClick();
    void btnDeleClick();
    // Chooses the method under the cursor and closes.
    void chooseCurrent();

    std::optional<PickerChoice> choice;

protected:
    void FormActivate() override;
    void FormClose() override;
};

class TF_Fkfs_Add : public NameFieldForm {
    Q_OBJECT
public:
    explicit TF_Fkfs_Add(QWidget* parent = nullptr);
    void btnSaveClick() override;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Fkfs> F_Fkfs;
extern QPointer<TF_Fkfs_Add> F_Fkfs_Add;

} // namespace masterdata
