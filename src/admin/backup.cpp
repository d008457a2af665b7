/*
 * Puts two windows over the backup engine: a full one with a backup tab and a restore tab, and a
 * reduced one that can just back up. On activation both show the stored settings, and on OK they
 * write the fields back before the backup starts, so a refused save ends the run early. The full
 * window also copies what it saved into the shared variables AutoBackupFlag, BackupOnExitFlag and
 * BackupHours. Engine calls answer with a result or a refusal text, which is shown in a message
 * box. The progress bars are set to fixed marks around these calls and do not measure the work.
 */
#include "admin/backup.h"
#include "platform/filedialogs.h"

#include "core/comm.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

// A QPointer turns null by itself when its window is destroyed, so test it before use instead of
// keeping a raw copy.
QPointer<TF_Backup> F_Backup;
QPointer<TF_Backup2> F_Backup2;

TF_Backup::TF_Backup(QWidget* parent) : TForm(QStringLiteral("F_Backup"), QStringLiteral("备份/恢复数据库"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));

    auto* back = new QWidget;
    tPath = MakeEdit(back, QStringLiteral("tPath"), kBackupPathMax);
    btnBack = PickerButton(back, QStringLiteral("btnBack"), [this] {
        const QString dir = AskFolder(this, QStringLiteral("选择备份目录"), tPath->text());
        // An empty answer from the folder dialog leaves the path as it was.
        if (!dir.isEmpty()) tPath->setText(QDir::toNativeSeparators(dir));
    });
    chkAuto = new QCheckBox(QStringLiteral("自动备份"), back);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    tsj = new QSpinBox(back);
    tsj->setObjectName(QStringLiteral("tsj"));
    // The range also limits what FormActivate loads: a stored 0 would show as 1 and a stored 30 as
    // 24.
    tsj->setRange(1, 24);
    connect(chkAuto, &QCheckBox::toggled, tsj, &QWidget::setEnabled);
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), back);
    chkExit->setObjectName(QStringLiteral("chkExit"));
    progressBackup = new QProgressBar(back);
    progressBackup->setObjectName(QStringLiteral("progressBackup"));
    auto* bg = new QGridLayout(back);
    AddField(bg, 0, 0, QStringLiteral("备份路径："), FieldWithButton(tPath, btnBack));
    auto* every = new QHBoxLayout;
    every->addWidget(chkAuto);
    every->addWidget(MakeLabel(back, QStringLiteral("每隔")));
    every->addWidget(tsj);
    every->addWidget(MakeLabel(back, QStringLiteral("小时备份一次")));
    every->addStretch(1);
    bg->addLayout(every, 1, 0, 1, 2);
    bg->addWidget(chkExit, 2, 0, 1, 2);
    AddField(bg, 3, 0, QStringLiteral("备份进度："), progressBackup);
    auto* note = MakeLabel(back, QStringLiteral("说明：自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开到第一次关闭)。"
                                                "比如设置为“每隔1小时备份一次”，那么软件打开后开始计时，计够一个小时，就会自动"
                                                "备份一次数据。如果中间重新打开软件，将会重新从零开始计时。"));
    note->setWordWrap(true);
    bg->addWidget(note, 4, 0, 1, 2);
    bg->setRowStretch(5, 1);
    cxPage->addTab(back, QStringLiteral("备份数据"));

    auto* restore = new QWidget;
    tPath1 = MakeEdit(restore, QStringLiteral("tPath1"));
    btnRestore = PickerButton(restore, QStringLiteral("btnRestore"), [this] {
        // The text of the backup tab's path field is handed to the file dialog, so this picker
        // depends on a field of the other tab.
        const QString file = AskOpenFile(this, QString(), tPath->text(), QString());
        if (!file.isEmpty()) tPath1->setText(QDir::toNativeSeparators(file));
    });
    progressRestore = new QProgressBar(restore);
    progressRestore->setObjectName(QStringLiteral("progressRestore"));
    auto* rg = new QGridLayout(restore);
    AddField(rg, 0, 0, QStringLiteral("恢复文件："), FieldWithButton(tPath1, btnRestore));
    AddField(rg, 1, 0, QStringLiteral("恢复进度："), progressRestore);
    rg->setRowStretch(2, 1);
    cxPage->addTab(restore, QStringLiteral("恢复数据"));
    // Index 1 is the restore tab because it is added second. Each switch to it clears the file and
    // the bar, so a file picked before leaving the tab has to be picked again. A new tab order
    // would need changes here, in btnOKClick and in FormActivate.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1) return;
        tPath1->clear();
        progressRestore->setValue(0);
    });

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(cxPage, 1);
    v->addLayout(ButtonBar({btnOK, btnExit}));
    resize(520, 320);
}

// Resets the fields before loading, so that when LoadBackupSettings gives nothing the path is
// blank and both boxes are clear. The hours are not reset and then keep their last value.
void TF_Backup::FormActivate()
{
    cxPage->setCurrentIndex(0);
    tPath->clear();
    chkAuto->setChecked(false);
    chkExit->setChecked(false);
    // Needed besides clearing chkAuto: toggled is emitted on a change alone, so a box that was
    // already clear would leave the hours enabled.
    tsj->setEnabled(false);
    progressBackup->setValue(0);
    if (const auto s = LoadBackupSettings()) {
        tPath->setText(s->path);
        // Ticking the box here emits toggled, which enables the hours again.
        chkAuto->setChecked(s->autoBackup);
        chkExit->setChecked(s->onExit);
        tsj->setValue(s->hours);
    }
}

void TF_Backup::btnOKClick()
{
    if (cxPage->currentIndex() == 0)
        backupNow();
    else
        restoreNow();
}

// The settings are saved and published before the backup itself, so they stay in force even if
// BackupDatabase then refuses. The backup goes to the same trimmed path that was saved.
void TF_Backup::backupNow()
{
    const BackupSettings s{chkAuto->isChecked(), tsj->value(), tPath->text().trimmed(), chkExit->isChecked()};
    if (const auto ok = SaveBackupSettings(s); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    // The main window starts its backup timer from these when it is next activated.
    AutoBackupFlag = s.autoBackup ? QStringLiteral("1") : QStringLiteral("0");
    BackupOnExitFlag = s.onExit ? QStringLiteral("1") : QStringLiteral("0");
    // With the timed backup off, the running value of BackupHours is left alone, although the
    // hours in the field have been saved.
    if (s.autoBackup) BackupHours = s.hours;
    progressBackup->setValue(20);
    const auto file = BackupDatabase(s.path);
    if (!file) {
        progressBackup->setValue(0);
        ShowWarning(file.refusal());
        return;
    }
    progressBackup->setValue(100);
    ShowInfo(QStringLiteral("备份完成！"));
}

// Works on the file named in tPath1. A blank name is refused before the bar moves, and a refused
// restore sets the bar back to 0.
void TF_Backup::restoreNow()
{
    const QString file = tPath1->text().trimmed();
    if (file.isEmpty()) {
        ShowInfo(QStringLiteral("恢复路径必须填写！"));
        return;
    }
    progressRestore->setValue(20);
    const auto r = RestoreDatabase(file);
    if (!r) {
        progressRestore->setValue(0);
        ShowWarning(r.refusal());
        return;
    }
    // Runs after a successful restore because the restored data may hold other parameters than
    // those loaded before it.
    LoadSystemParameters();
    progressRestore->setValue(100);
    ShowInfo(QStringLiteral("恢复完成！"));
}

TF_Backup2::TF_Backup2(QWidget* parent) : TForm(QStringLiteral("F_Backup2"), QStringLiteral("备份当前数据库"), parent)
{
    auto* page = new QTabWidget(this);
    auto* back = new QWidget;
    tPath = MakeEdit(back, QStringLiteral("tPath"), kBackupPathMax);
    btnBack = PickerButton(back, QStringLiteral("btnBack"), [this] {
        const QString dir = AskFolder(this, QStringLiteral("选择备份目录"), tPath->text());
        if (!dir.isEmpty()) tPath->setText(QDir::toNativeSeparators(dir));
    });
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), back);
    chkExit->setObjectName(QStringLiteral("chkExit"));
    progressBackup = new QProgressBar(back);
    progressBackup->setObjectName(QStringLiteral("progressBackup"));
    auto* bg = new QGridLayout(back);
    AddField(bg, 0, 0, QStringLiteral("备份路径："), FieldWithButton(tPath, btnBack));
    bg->addWidget(chkExit, 1, 0, 1, 2);
    AddField(bg, 2, 0, QStringLiteral("备份进度："), progressBackup);
    auto* note = MakeLabel(back, QStringLiteral("说明：自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开到第一次关闭)。"
                                                "比如设置为“每隔1小时备份一次”，那么软件打开后开始计时，计够一个小时，就会自动"
                                                "备份一次数据。如果中间重新打开软件，将会重新从零开始计时。"));
    note->setWordWrap(true);
    bg->addWidget(note, 3, 0, 1, 2);
    bg->setRowStretch(4, 1);
    page->addTab(back, QStringLiteral("备份数据"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(page, 1);
    v->addLayout(ButtonBar({btnOK, btnExit}));
    resize(520, 280);
}

// Loads just the path and the exit flag, as this window has no fields for the timed backup or its
// hours.
void TF_Backup2::FormActivate()
{
    tPath->clear();
    chkExit->setChecked(false);
    progressBackup->setValue(0);
    if (const auto s = LoadBackupSettings()) {
        tPath->setText(s->path);
        chkExit->setChecked(s->onExit);
    }
}

// Saves first and backs up second, as the full window does. The hours are stored as 1, so an
// interval of 6 chosen earlier in the full window is replaced.
void TF_Backup2::btnOKClick()
{
    // The timed backup is switched off from the next start; the running one stays.
    const BackupSettings s{false, 1, tPath->text().trimmed(), chkExit->isChecked()};
    if (const auto ok = SaveBackupSettings(s); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    const auto file = BackupDatabase(s.path);
    if (!file) {
        ShowWarning(file.refusal());
        return;
    }
    progressBackup->setValue(100);
    ShowInfo(QStringLiteral("备份完成！"));
}

} // namespace admin
