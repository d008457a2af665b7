#pragma once
// Departments of the production documents: the list TF_Dept ("部门管理")
// with its dialog TF_Dept_Sele ("部门信息"). "确定" gives the department
// under the cursor to the opener; "退出" gives nothing.
//
// A production window wires its department combo once:
//
//     ConnectDeptCombo(comDept);
//     FillDeptCombo(comDept); // in FormActivate
//
// Its trailer item "添加新部门..." then opens TF_Dept; the choice refills the
// combo and selects the department by its code.
#include "masterdata/engine/dept_rules.h"
#include "masterdata/mdlistform.h"

#include "masterdata/engine/namespace.h"

class DataGrid;
class QComboBox;
class Query;

namespace masterdata {

// Every department in id order with its code, then "添加新部门..." ("-1").
void FillDeptCombo(QComboBox* comDept);
void ConnectDeptCombo(QComboBox* comDept);
// Shows TF_Dept modally: the department chosen, nothing after "退出".
std::optional<PickerChoice> PickDept(QWidget* parent = nullptr);

class TF_Dept : public TForm {
    Q_OBJECT
public:
    explicit TF_Dept(QWidget* parent = nullptr);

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

    std::optional<PickerChoice> choice;

protected:
    void FormActivate() override;
    void FormClose() override;
};

// Adds a department or renames the current row of Q_Dept.
class TF_Dept_Sele : public NameFieldForm {
    Q_OBJECT
public:
    explicit TF_Dept_Sele(QWidget* parent = nullptr);
    void btnSaveClick() override;

    enum class Mode { Add, Modify };
    // Shows the dialog modally: a new department, or the current row renamed.
    void run(Mode m);

protected:
    void FormActivate() override;

private:
    Mode mode = Mode::Add;
};

extern QPointer<TF_Dept> F_Dept;
extern QPointer<TF_Dept_Sele> F_Dept_Sele;

} // namespace masterdata
