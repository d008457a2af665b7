/*
 * Manages the account sets: a list window reads the sets from the catalogue and opens modal
 * dialogs to add, change, back up or restore one. The window takes the code of the list's current
 * record and hands it to a dialog's run(), which stores it before the dialog is shown. A dialog's
 * OK calls one engine function and either shows the refusal and stays open, or closes as accepted.
 * The change dialog builds on the add dialog and the restore dialog on the backup dialog,
 * replacing only the virtual steps that the inherited buttons call. Activating and closing the
 * list window must stay a pair, since one swaps the database connections and the other swaps them
 * back.
 */
#include "admin/ztgl.h"
#include "platform/filedialogs.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_Ztgl> F_Ztgl;
QPointer<TF_Ztgl_Add> F_Ztgl_Add;
QPointer<TF_Ztgl_Modi> F_Ztgl_Modi;
QPointer<TF_Ztgl_BackUp> F_Ztgl_BackUp;
QPointer<TF_Ztgl_Restore> F_Ztgl_Restore;

namespace {

// The list's query belongs to the data module and not to the window, so the grid, currentCode()
// and reopenList() share one cursor. F_DataModule must exist before any of them is used.
Query* Sets()
{
    return F_DataModule->QueryXtzt;
}

} // namespace

// ---- 建立新帐套 / 修改帐套 ----

TF_Ztgl_Add::TF_Ztgl_Add(QWidget* parent) : TF_Ztgl_Add(QStringLiteral("F_Ztgl_Add"), QStringLiteral("建立新帐套"), parent) {}

// Builds the fields for both the add and the change dialog; the derived class passes only its own
// object name and caption.
TF_Ztgl_Add::TF_Ztgl_Add(const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent)
{
    tname = MakeEdit(this, QStringLiteral("tname"), kAccountSetNameMax);
    tnote = MakeEdit(this, QStringLiteral("tnote"), kAccountSetNoteMax);
    // Radio buttons under one parent exclude each other, so a set can be marked default, forbidden
    // or neither, but not both.
    auto* group = new QGroupBox(this);
    chkDefault = new QRadioButton(QStringLiteral("默认帐套"), group);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QRadioButton(QStringLiteral("禁用帐套"), group);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    auto* gh = new QHBoxLayout(group);
    gh->addWidget(chkDefault);
    gh->addWidget(chkForbid);
    gh->addStretch(1);
    // saveValue is virtual and looked up at the click, so the same button creates a set here and
    // changes one in TF_Ztgl_Modi.
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { saveValue(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("帐套名称："), tname);
    AddField(g, 1, 0, QStringLiteral("帐套备注："), tnote);
    g->addWidget(group, 2, 0, 1, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(360, 200);
}

void TF_Ztgl_Add::clearChoice()
{
    for (QRadioButton* r : {chkDefault, chkForbid}) {
        // A checked radio button in an exclusive group ignores setChecked(false). Exclusivity is
        // therefore lifted before the call and put back right after it, so that the user's next
        // choice is either-or again.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void TF_Ztgl_Add::FormActivate()
{
    tname->clear();
    tnote->clear();
    clearChoice();
    tname->setFocus();
}

void TF_Ztgl_Add::run(const QString& setCode)
{
    // The code has to be stored first: exec() returns only once the dialog is closed, and the
    // change dialog needs the code while it loads and saves.
    code = setCode;
    exec();
}

void TF_Ztgl_Add::saveValue()
{
    // The values go by position: name, note, default, forbidden. The last two are both bool, so
    // swapping them would still compile.
    const auto r = CreateAccountSet({tname->text(), tnote->text(), chkDefault->isChecked(), chkForbid->isChecked()});
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    closeWithoutAsking(QDialog::Accepted);
}

TF_Ztgl_Modi::TF_Ztgl_Modi(QWidget* parent) : TF_Ztgl_Add(QStringLiteral("F_Ztgl_Modi"), QStringLiteral("修改帐套"), parent) {}

void TF_Ztgl_Modi::FormActivate()
{
    // Clears the marks of the set shown before; without this, a set that is neither default nor
    // forbidden would appear with the previous set's choice.
    clearChoice();
    const auto row = LoadAccountSet(code);
    // When the code no longer finds a set, the fields are blanked so that they do not keep another
    // set's text.
    tname->setText(row ? row->name : QString());
    tnote->setText(row ? row->note : QString());
    if (row && row->isDefault) chkDefault->setChecked(true);
    else if (row && row->forbidden) chkForbid->setChecked(true);
    // Of the built-in set only the default flag can be changed.
    const bool builtIn = code == BuiltInSetCode();
    // The state is set both ways on each activation, so the fields become editable again when an
    // ordinary set follows the built-in one.
    tname->setEnabled(!builtIn);
    tnote->setEnabled(!builtIn);
    chkForbid->setEnabled(!builtIn);
}

void TF_Ztgl_Modi::saveValue()
{
    // Disabled fields still hand over the text loaded into them, so the built-in set's name and
    // note are passed on as they were.
    const auto r = ModifyAccountSet(code, {tname->text(), tnote->text(), chkDefault->isChecked(), chkForbid->isChecked()});
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    closeWithoutAsking(QDialog::Accepted);
}

// ---- 帐套数据备份到文件 / 从备份文件恢复帐套数据 ----

TF_Ztgl_BackUp::TF_Ztgl_BackUp(QWidget* parent)
    : TF_Ztgl_BackUp(QStringLiteral("F_Ztgl_BackUp"), QStringLiteral("帐套数据备份到文件"), parent)
{
}

TF_Ztgl_BackUp::TF_Ztgl_BackUp(const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent)
{
    auto* info = new QGroupBox(QStringLiteral("帐套信息"), this);
    auto* ig = new QGridLayout(info);
    lname = AddInfo(ig, 0, 0, QStringLiteral("帐套名称："), QStringLiteral("lname"));
    lnote = AddInfo(ig, 1, 0, QStringLiteral("备注："), QStringLiteral("lnote"));
    tPath = MakeEdit(this, QStringLiteral("tPath"));
    // Read-only stops typing but not setText, so the path comes only from the picker.
    tPath->setReadOnly(true);
    // browse and btnOKClick are virtual, so this constructor also serves the restore dialog, where
    // the picker asks for a file instead of a folder.
    btnBack = PickerButton(this, QStringLiteral("btnBack"), [this] { browse(); });
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("备份位置："), FieldWithButton(tPath, btnBack));
    AddField(g, 1, 0, QStringLiteral("备份进度："), progress);
    auto* v = new QVBoxLayout(this);
    v->addWidget(info);
    v->addLayout(g);
    v->addStretch(1);
    v->addLayout(ButtonBar({btnOK, btnExit}));
    resize(460, 240);
}

// Starts each use with no path and an empty bar, so that a finished run of another set is not
// mistaken for this one.
void TF_Ztgl_BackUp::FormActivate()
{
    tPath->clear();
    progress->setValue(0);
    const auto row = LoadAccountSet(code);
    lname->setText(row ? row->name : QString());
    lnote->setText(row ? row->note : QString());
}

void TF_Ztgl_BackUp::browse()
{
    const QString dir = AskFolder(this, QStringLiteral("选择备份目录"), tPath->text());
    // A cancelled picker gives an empty string, and the path chosen earlier then stays. Native
    // separators turn D:/backup into D:\backup on Windows.
    if (!dir.isEmpty()) tPath->setText(QDir::toNativeSeparators(dir));
}

void TF_Ztgl_BackUp::run(const QString& setCode)
{
    code = setCode;
    exec();
}

void TF_Ztgl_BackUp::btnOKClick()
{
    if (tPath->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("备份路径必须填写！"));
        return;
    }
    // The bar marks stages and does not measure the copying: 20 before the single backup call, 100
    // after success, and back to 0 on a refusal, when the dialog stays open for another try.
    progress->setValue(20);
    const auto file = BackupAccountSet(code, tPath->text());
    if (!file) {
        progress->setValue(0);
        ShowWarning(file.refusal());
        return;
    }
    progress->setValue(100);
    ShowInfo(QStringLiteral("备份完成！"));
    closeWithoutAsking(QDialog::Accepted);
}

TF_Ztgl_Restore::TF_Ztgl_Restore(QWidget* parent)
    : TF_Ztgl_BackUp(QStringLiteral("F_Ztgl_Restore"), QStringLiteral("从备份文件恢复帐套数据"), parent)
{
}

void TF_Ztgl_Restore::browse()
{
    // Picks the backup file itself, so tPath holds a file path here, while in the base dialog it
    // holds a folder.
    const QString file = AskOpenFile(this, QString(), tPath->text(), QString());
    if (!file.isEmpty()) tPath->setText(QDir::toNativeSeparators(file));
}

void TF_Ztgl_Restore::btnOKClick()
{
    if (tPath->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("恢复路径必须填写！"));
        return;
    }
    progress->setValue(20);
    // The set in use has already been turned away by TF_Ztgl::btnRestoreClick; a new caller of
    // this dialog would have to make that test too.
    const auto r = RestoreAccountSet(code, tPath->text());
    if (!r) {
        progress->setValue(0);
        ShowWarning(r.refusal());
        return;
    }
    progress->setValue(100);
    ShowInfo(QStringLiteral("恢复完成！"));
    closeWithoutAsking(QDialog::Accepted);
}

// ---- 帐套管理 ----

TF_Ztgl::TF_Ztgl(QWidget* parent) : TForm(QStringLiteral("F_Ztgl"), QStringLiteral("帐套管理"), parent)
{
    btn_Add = MakeButton(this, QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = MakeButton(this, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    auto* menu = new QMenu(this);
    btnBackUp = menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)"));
    btnBackUp->setObjectName(QStringLiteral("btnBackUp"));
    btnRestore = menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"));
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    connect(btnBackUp, &QAction::triggered, this, [this] { Guarded([this] { btnBackUpClick(); }); });
    connect(btnRestore, &QAction::triggered, this, [this] { Guarded([this] { btnRestoreClick(); }); });
    btn_Backup = MenuButton(this, QStringLiteral("btn_Backup"), QStringLiteral("备份恢复"), menu);
    btn_Dele = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });

    cxGrid_XtztView = new DataGrid(this, QStringLiteral("cxGrid_XtztView"));
    // The footer label stands under the first column and the count under the second, so three sets
    // read as one line, 合计: 3.
    cxGrid_XtztView->addColumn(QStringLiteral("zt_sn"), QStringLiteral("编号"), 80).footerText(QStringLiteral("合计:"));
    cxGrid_XtztView->addColumn(QStringLiteral("zt_name"), QStringLiteral("帐套名称"), 160).count();
    cxGrid_XtztView->addColumn(QStringLiteral("zt_default"), QStringLiteral("默认帐套"), 70);
    cxGrid_XtztView->addColumn(QStringLiteral("zt_forbid"), QStringLiteral("是否禁用"), 70);
    cxGrid_XtztView->addColumn(QStringLiteral("zt_note"), QStringLiteral("备注"), 200);
    // The row number is ignored because btn_ModiClick works on the query's current record.
    connect(cxGrid_XtztView, &DataGrid::rowDoubleClicked, this, [this](int) { Guarded([this] { btn_ModiClick(); }); });

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_Add, btn_Modi, btn_Backup, btn_Dele, btn_Exit}) top->addWidget(w);
    top->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(cxGrid_XtztView, 1);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(640, 380);
}

void TF_Ztgl::FormActivate()
{
    // The business database stays closed while sets are managed, so that a
    // set's database can be copied and replaced.
    DisconnectDatabase();
    // The catalogue has to be connected and the statement set before the query is opened at the
    // end.
    ConnectCatalog();
    Sets()->setSql(AccountSetListSql());
    cxGrid_XtztView->setQuery(Sets());
    Sets()->open();
}

void TF_Ztgl::FormClose()
{
    // The list is closed before its connection is dropped, and the business database comes back
    // last, on the file that CurrentSetFile() names at that moment.
    Sets()->close();
    DisconnectCatalog();
    ConnectDatabase(CurrentSetFile());
}

void TF_Ztgl::reopenList()
{
    Sets()->refresh();
}

QString TF_Ztgl::currentCode() const
{
    // A closed query, an empty list and a cursor past the end all give an empty code, which the
    // button handlers take as nothing to do.
    if (!Sets()->active() || Sets()->isEmpty() || Sets()->eof()) return {};
    return Sets()->str(QStringLiteral("zt_sn"));
}

void TF_Ztgl::btn_AddClick()
{
    // The dialog's result is not tested, so the list is refreshed after a cancel as well.
    Kept(F_Ztgl_Add)->exec();
    reopenList();
}

void TF_Ztgl::btn_ModiClick()
{
    const QString code = currentCode();
    if (code.isEmpty()) return;
    Kept(F_Ztgl_Modi)->run(code);
    // An edit can turn the default set into a forbidden one, since the two choices exclude each
    // other. This call runs after every edit and before the refresh, so that whatever it changes
    // is already in the list.
    RepairDefaultAccountSet();
    reopenList();
}

void TF_Ztgl::btn_DeleClick()
{
    const QString code = currentCode();
    if (code.isEmpty()) return;
    // The check comes before the question, so the user is not asked to confirm a deletion that
    // would be refused anyway.
    if (const auto ok = CheckDeleteAccountSet(code); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    if (!AskYesNo(QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\n\n确定要删除所选的帐套信息吗？"))) return;
    const auto r = DeleteAccountSet(code);
    // The list is refreshed even after a failed deletion and before the warning, so it shows the
    // sets as they now stand while the message is read.
    reopenList();
    if (!r) ShowWarning(r.refusal());
}

void TF_Ztgl::btnBackUpClick()
{
    const QString code = currentCode();
    if (code.isEmpty()) return;
    Kept(F_Ztgl_BackUp)->run(code);
}

void TF_Ztgl::btnRestoreClick()
{
    const QString code = currentCode();
    if (code.isEmpty()) return;
    const auto row = LoadAccountSet(code);
    // Restoring would replace the database of the set now in use, so that set is refused before
    // the dialog opens. The names are compared without regard to case: Main.db and main.db count
    // as the same file.
    if (row && row->dbName.compare(CurrentSetFile(), Qt::CaseInsensitive) == 0) {
        ShowInfo(SetInUseRefusal());
        return;
    }
    Kept(F_Ztgl_Restore)->run(code);
}

} // namespace admin
