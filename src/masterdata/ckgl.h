#pragma once
// Warehouses: the list TF_Ckgl ("仓库管理") with the dialogs TF_Ckgl_Add
// ("增加仓库"), TF_Ckgl_Modi ("修改仓库") and TF_Ckgl_Search ("仓库查找").
#include "masterdata/engine/ckgl_rules.h"
#include "masterdata/mdlistform.h"

#include "masterdata/engine/namespace.h"

class QCheckBox;

namespace masterdata {

class TF_Ckgl : public MasterListForm {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget* parent = nullptr);

    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnSearch;
    QPushButton* btnPrint;
    QPushButton* btnExit;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnPrintClick();
    void btnQueryClick(); // the keyword search
    // Reopens the list on a statement and stands on the warehouse when given.
    void reopen(const SqlText& list, const QString& code = {});

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // After a dialog saved the warehouse: the whole list, standing on it.
    void showSaved(const QString& code);
};

class WarehouseDialog : public TForm {
    Q_OBJECT
public:
    QLineEdit* tname;
    QLineEdit* tfzr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QLineEdit* tnote;
    QCheckBox* chkDefault;
    QCheckBox* chkPos;
    QPushButton* btnSave;
    QPushButton* btnExit;
    QString warehouseCode; // modify: the warehouse edited (set by the list)

    void btnSaveClick();
    // Shows the dialog modally: the code of the warehouse saved, nothing when
    // it was left without a save.
    std::optional<QString> ask();

protected:
    WarehouseDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;

private:
    bool modify_;
    QString savedCode_; // the warehouse saved; empty when none was
};

class TF_Ckgl_Add : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Add(QWidget* parent = nullptr);
};

class TF_Ckgl_Modi : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Modi(QWidget* parent = nullptr);
};

class TF_Ckgl_Search : public FourFieldSearchForm {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(QWidget* parent = nullptr);
};

extern QPointer<TF_Ckgl> F_Ckgl;
extern QPointer<TF_Ckgl_Add> F_Ckgl_Add;
extern QPointer<TF_Ckgl_Modi> F_Ckgl_Modi;
extern QPointer<TF_Ckgl_Search> F_Ckgl_Search;

} // namespace masterdata
