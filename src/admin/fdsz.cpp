/*
 * Two dialogs around the stored branch: one edits its code and name, the other exports the data of
 * a span of days into a folder. The constructors only build the widgets and tie F5 to confirming
 * and Escape to leaving; FormActivate then fills them from LoadBranch. Confirming hands the input
 * to SaveBranch or ExportBranchData. A refusal is shown and the dialog stays open with its input,
 * while success closes it as accepted.
 */
#include "admin/fdsz.h"
#include "platform/filedialogs.h"

#include "core/settings.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_Fdsz> F_Fdsz;
QPointer<TF_FdExport> F_FdExport;

TF_Fdsz::TF_Fdsz(QWidget* parent) : TForm(QStringLiteral("F_Fdsz"), QStringLiteral("分店名设置"), parent)
{
    tsn = MakeEdit(this, QStringLiteral("tsn"), kBranchCodeMax);
    tname = MakeEdit(this, QStringLiteral("tname"), kBranchNameMax);
    RefusePunctuation(tsn);
    RefusePunctuation(tname);
    btnOK2 = KeyButton(this, QStringLiteral("btnOK2"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOK2Click(); });
    btnExit2 = KeyButton(this, QStringLiteral("btnExit2"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("分店编号："), tsn);
    AddField(g, 1, 0, QStringLiteral("分店名称："), tname);
    auto* hint = MakeLabel(this, QStringLiteral("提示：分店编号不能与其他分店编号重复"));
    SetRole(hint, QStringLiteral("hint"));
    g->addWidget(hint, 2, 0, 1, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(ButtonBar({btnOK2, btnExit2}));
    resize(360, 180);
}

void TF_Fdsz::FormActivate()
{
    const auto b = LoadBranch();
    // With no branch stored yet both fields start blank, ready for the first entry.
    tsn->setText(b ? b->code : QString());
    tname->setText(b ? b->name : QString());
}

void TF_Fdsz::btnOK2Click()
{
    // The texts go over as typed; apart from the limits on the edits, the checks are left to
    // SaveBranch.
    if (const auto ok = SaveBranch(tsn->text(), tname->text()); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    ShowInfo(QStringLiteral("保存成功！"));
    closeWithoutAsking(QDialog::Accepted);
}

TF_FdExport::TF_FdExport(QWidget* parent) : TForm(QStringLiteral("F_FdExport"), QStringLiteral("数据导出"), parent)
{
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    Ldcrq = MakeLabel(this, QStringLiteral("最后一次导出时间为："), QStringLiteral("Ldcrq"));
    tpath = MakeEdit(this, QStringLiteral("tpath"));
    btnLiulan = MakeButton(this, QStringLiteral("btnLiulan"), QStringLiteral("浏览"), [this] {
        const QString dir = AskFolder(this, QStringLiteral("选择导出路径"), tpath->text());
        // An empty answer means no folder was chosen, so the path already entered is kept.
        if (!dir.isEmpty()) tpath->setText(QDir::toNativeSeparators(dir));
    });
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    btnOK2 = KeyButton(this, QStringLiteral("btnOK2"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOK2Click(); });
    btnExit2 = KeyButton(this, QStringLiteral("btnExit2"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(MakeLabel(this, QStringLiteral("至")));
    dates->addWidget(tdate2);
    dates->addStretch(1);
    // The two dates share one grid cell, so they need a widget to hold their layout; its margins
    // are set to zero to line the row up with the other fields.
    auto* dw = new QWidget(this);
    dw->setLayout(dates);
    dates->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("导出时间："), dw);
    g->addWidget(Ldcrq, 1, 1);
    AddField(g, 2, 0, QStringLiteral("导出路径："), FieldWithButton(tpath, btnLiulan));
    AddField(g, 3, 0, QStringLiteral("导出进度："), progress);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(ButtonBar({btnOK2, btnExit2}));
    resize(480, 220);
}

void TF_FdExport::FormActivate()
{
    const auto b = LoadBranch();
    // Set on each activation, so the buttons come back once a branch has been stored.
    btnOK2->setEnabled(b.has_value());
    btnLiulan->setEnabled(b.has_value());
    // Returns before the dates, path and title are filled, since an export needs the branch.
    if (!b) {
        ShowInfo(QStringLiteral("分店信息不存在，不能导出！"));
        return;
    }
    Ldcrq->setText(QStringLiteral("最后一次导出时间为：") + b->lastExport);
    setWindowTitle(QStringLiteral("数据导出(分店编号:") + b->code + QStringLiteral("分店名称:") + b->name +
                   QStringLiteral(")"));
    // Each activation starts over with today alone as the span and the program's folder as the
    // path.
    tdate1->setDate(QDate::currentDate());
    tdate2->setDate(QDate::currentDate());
    tpath->setText(QDir::toNativeSeparators(ProgramDir()));
    progress->setValue(0);
}

void TF_FdExport::btnOK2Click()
{
    // This method is public and can be called without the button, so the disabled state set for a
    // missing branch is checked here too.
    if (!btnOK2->isEnabled()) return;
    if (tpath->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("导出路径不能为空，请重新输入！"));
        return;
    }
    // Clears what an earlier, refused attempt left on the bar.
    progress->setValue(0);
    const auto file = ExportBranchData(tpath->text(), tdate1->date(), tdate2->date(), [this](int percent) {
        progress->setValue(percent);
        // Lets the bar repaint while the export occupies this thread. User input is held back,
        // since a click or key could otherwise start a second export or close the dialog in the
        // middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!file) {
        ShowWarning(file.refusal());
        return;
    }
    ShowInfo(QStringLiteral("备份完成！"));
    closeWithoutAsking(QDialog::Accepted);
}

} // namespace admin
