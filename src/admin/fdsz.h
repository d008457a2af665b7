/*
 * Declares two dialogs that load the stored branch when activated and act on their widgets'
 * contents when confirmed.
 */
#pragma once
// Branch settings TF_Fdsz ("分店名设置") and the branch export TF_FdExport ("数据导出").
#include "admin/engine/fd_rules.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class QDateEdit;
class QLabel;
class QProgressBar;

namespace admin {

class TF_Fdsz : public TForm {
    Q_OBJECT
public:
    explicit TF_Fdsz(QWidget* parent = nullptr);

    // The widgets belong to the form as their parent, which deletes them.
    QLineEdit* tsn;
    QLineEdit* tname;
    QPushButton* btnOK2;
    QPushButton* btnExit2;

    void btnOK2Click();

protected:
    void FormActivate() override;
};

class TF_FdExport : public TForm {
    Q_OBJECT
public:
    explicit TF_FdExport(QWidget* parent = nullptr);

    // First and last day of the export, set to today on activation.
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QLabel* Ldcrq;
    QLineEdit* tpath;
    QPushButton* btnLiulan;
    QProgressBar* progress;
    QPushButton* btnOK2;
    QPushButton* btnExit2;

    void btnOK2Click();

protected:
    void FormActivate() override;
};

// A QPointer turns null by itself when its form is destroyed.
extern QPointer<TF_Fdsz> F_Fdsz;
extern QPointer<TF_FdExport> F_FdExport;

} // namespace admin
