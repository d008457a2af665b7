#pragma once
// The dialogs of the repair register: "增加返厂维修记录" (TF_Fcwxgl_Add: a
// goods item, the quantity, the customer, a note), "修改信息"
// (TF_Fcwxgl_Modi: customer, quantity and note of a row at the factory) and
// "取回登记" (TF_Fcwxgl_Back: all or part of a row's quantity taken back).
// Each saves through the register's rules; a refusal is shown and the dialog
// stays open.
#include "daily/engine/fcwxgl_rules.h"
#include "platform/forms.h"

#include <optional>

#include "daily/engine/namespace.h"

class DataGrid;
class QComboBox;
class QLabel;
namespace masterdata { class PartnerPanel; }

namespace daily {

// The row of the first list a dialog works on.
struct RepairRowRequest {
    qint64 id = 0;
    QString goods, goodsName;
    QString customer, customerName;
    Money qty;
    QString note;
};

class TF_Fcwxgl_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Fcwxgl_Add(QWidget* parent = nullptr);

    QLineEdit* tKey;
    DataGrid* cxGrid21View;
    CurrencyEdit* tsl;
    QLineEdit* tKhName2;
    QPushButton* btnKhSele2;
    PartnerPanel* RzPanelKh;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // Shows the dialog modally: the id of the row added, nothing when left.
    std::optional<qint64> run();
    void btnOKClick();
    QString customerCode() const { return customerCode_; }

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString customerCode_;
    std::optional<qint64> added_;
};

// The dialogs on one row of the first list: shown modally for the row, they
// tell whether they saved.
class RepairRowDialog : public TForm {
    Q_OBJECT
public:
    // True when the row was saved.
    bool run(const RepairRowRequest& row);

protected:
    using TForm::TForm;
    // Marks the save done and closes.
    void saved();
    RepairRowRequest row_;

private:
    bool saved_ = false;
};

class TF_Fcwxgl_Modi : public RepairRowDialog {
    Q_OBJECT
public:
    explicit TF_Fcwxgl_Modi(QWidget* parent = nullptr);

    CurrencyEdit* tsl;
    QComboBox* comKh;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

protected:
    void FormActivate() override;
};

class TF_Fcwxgl_Back : public RepairRowDialog {
    Q_OBJECT
public:
    explicit TF_Fcwxgl_Back(QWidget* parent = nullptr);

    QLabel* g_sn;
    QLabel* g_name;
    QLabel* wx_sl;
    QLabel* kh_name;
    CurrencyEdit* tsl;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Fcwxgl_Add> F_Fcwxgl_Add;
extern QPointer<TF_Fcwxgl_Modi> F_Fcwxgl_Modi;
extern QPointer<TF_Fcwxgl_Back> F_Fcwxgl_Back;

} // namespace daily
