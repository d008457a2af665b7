#pragma once
// Departments of the production documents: the list TF_Dept ("部门管理")
// with its dialog TF_Dept_Sele ("部门信息"). "确定" hands the department
// under the cursor to the opener of CallerCode; "退出" hands nothing.
//
// A production window wires its department combo once:
//
//     ConnectDeptCombo(comDept, QStringLiteral("cpjg"));
//     FillDeptCombo(comDept); // in FormActivate
//
// Its trailer item "添加新部门..." then opens TF_Dept with CallerCode set and
// clears CallerCode afterwards; the choice refills the combo and selects the
// department by its code.
#include "masterdata/dept_rules.h"
#include "masterdata/mdlistform.h"

class DataGrid;
class QComboBox;
class Query;

// Every department in id order with its code, then "添加新部门..." ("-1").
void FillDeptCombo(QComboBox* comDept);
void ConnectDeptCombo(QComboBox* comDept, const QString& callerCode);
void OpenDeptPicker(const QString& callerCode, QWidget* parent = nullptr);

class TF_Dept : public TForm {
    Q_OBJECT
public:
    explicit TF_Dept(QWidget* parent = nullptr);
    ~TF_Dept() override;

    DataGrid* cxGrid;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

// Mode in FormModeCode: "add" or "modi" (the current row of Q_Dept).
class TF_Dept_Sele : public NameFieldForm {
    Q_OBJECT
public:
    explicit TF_Dept_Sele(QWidget* parent = nullptr);
    ~TF_Dept_Sele() override;
    void btnSaveClick() override;

protected:
    void FormActivate() override;
};

extern TF_Dept* F_Dept;
extern TF_Dept_Sele* F_Dept_Sele;
