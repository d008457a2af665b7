#pragma once
// The contract dialogs "增加合同" and "修改合同", shared by the contract
// register and the contract tabs of the supplier and customer views.
#include "platform/forms.h"

#include <QString>

#include "daily/engine/contractstore.h"
#include "daily/engine/namespace.h"

class QDateEdit;

namespace daily {

// The contract dialogs' common shape: name, handler, date, file; "确定(F5)"
// saves through the store, "退出(Esc)" leaves.
class TContractDialog : public TForm {
    Q_OBJECT
public:
    TContractDialog(const QString& instanceName, const QString& caption, QWidget* parent);

    QLineEdit* tname;
    QComboBox* comUser;
    QDateEdit* tdate;
    QLineEdit* tpath;
    QPushButton* btnOpen;
    QPushButton* btnOk;
    QPushButton* btnExit;

    void btnOkClick();
    bool saved() const { return saved_; }

protected:
    // Fills the handlers and empties the saved flag.
    void prepare();
    ContractInput input() const;
    // Saves; the refusal, empty when saved.
    virtual QString save(const ContractInput& in) = 0;
    ContractSide side_ = ContractSide::Supplier;

private:
    bool saved_ = false;
};

class TF_Htgl_Add : public TContractDialog {
    Q_OBJECT
public:
    explicit TF_Htgl_Add(QWidget* parent = nullptr);
    // The partner the next contract is for.
    void setPartner(ContractSide side, const QString& partnerCode);

protected:
    void FormActivate() override;
    QString save(const ContractInput& in) override;

private:
    QString partner_;
};

class TF_Htgl_Modi : public TContractDialog {
    Q_OBJECT
public:
    explicit TF_Htgl_Modi(QWidget* parent = nullptr);
    void setContract(ContractSide side, const QString& code);

protected:
    void FormActivate() override;
    QString save(const ContractInput& in) override;

private:
    QString code_;
};

extern QPointer<TF_Htgl_Add> F_Htgl_Add;
extern QPointer<TF_Htgl_Modi> F_Htgl_Modi;

// Adds a contract for the partner; true when one was saved.
bool AddContractFor(QWidget* parent, ContractSide side, const QString& partnerCode);
// Modifies the contract with that code; true when it was saved.
bool ModifyContractOf(QWidget* parent, ContractSide side, const QString& contractCode);
// Opens the contract's stored copy with the desktop's application for it; nothing when there is none.
void OpenContractFile(ContractSide side, const QString& contractCode);

} // namespace daily
