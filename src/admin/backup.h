#pragma once
// Backup and restore of the current database: TF_Backup ("备份/恢复数据库").
#include "admin/engine/maintenance.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class QCheckBox;
class QProgressBar;
class QSpinBox;
class QTabWidget;

namespace admin {

class TF_Backup : public TForm {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    QLineEdit* tPath;
    QPushButton* btnBack;
    QCheckBox* chkAuto;
    QSpinBox* tsj;
    QCheckBox* chkExit;
    QProgressBar* progressBackup;
    QLineEdit* tPath1;
    QPushButton* btnRestore;
    QProgressBar* progressRestore;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();
    void backupNow();
    void restoreNow();

protected:
    void FormActivate() override;
};

// The reduced window of the first-use guide: backup and the backup-on-exit
// flag only ("备份当前数据库"). Saving here switches the timed backup off.
class TF_Backup2 : public TForm {
    Q_OBJECT
public:
    explicit TF_Backup2(QWidget* parent = nullptr);

    QLineEdit* tPath;
    QPushButton* btnBack;
    QCheckBox* chkExit;
    QProgressBar* progressBackup;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Backup> F_Backup;
extern QPointer<TF_Backup2> F_Backup2;

} // namespace admin
