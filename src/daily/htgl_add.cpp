/*
 * Runs two dialogs that create or change a contract, plus helper functions that open them or the
 * contract's file. The base class builds the fields and handles OK: it gathers the fields into a
 * ContractInput and passes it to the virtual save, where an empty answer means success. Each
 * subclass fills the fields on activation and sends the save to its own store function. The
 * helpers set the partner or contract first, run the dialog, then read saved() for the result.
 */
#include "daily/htgl_add.h"

#include "platform/combos.h"
#include "platform/filedialogs.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

// QPointer goes back to null by itself when the dialog it points to is destroyed.
QPointer<TF_Htgl_Add> F_Htgl_Add;
QPointer<TF_Htgl_Modi> F_Htgl_Modi;

TContractDialog::TContractDialog(const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent)
{
    tname = MakeEdit(this, QStringLiteral("tname"), 30);
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tdate = MakeDateEdit(this, QStringLiteral("tdate"));
    tpath = MakeEdit(this, QStringLiteral("tpath"), 64);
    btnOpen = PickerButton(this, QStringLiteral("btnOpen"), [this] {
        // An empty answer leaves the present path as it is.
        const QString file = AskOpenFile(this, QString(), QString(), QString());
        if (!file.isEmpty()) {
            // A chosen path may be longer than what can be typed.
            tpath->setMaxLength(qMax(64, int(file.size())));
            tpath->setText(file);
        }
    });
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("合同名称："), tname);
    AddField(g, 1, 0, QStringLiteral("经办人："), comUser);
    AddField(g, 2, 0, QStringLiteral("加入时间："), tdate);
    AddField(g, 3, 0, QStringLiteral("合同位置："), FieldWithButton(tpath, btnOpen));
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOkClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addStretch(1);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(440, 200);
}

void TContractDialog::prepare()
{
    // The dialogs are reused, so a save from an earlier opening must not count for this one.
    saved_ = false;
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_name, '')<>''"), QString());
    // With no handlers in the list nothing is selected, index -1.
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    // Takes back the higher limit that a long path may have set during an earlier opening.
    tpath->setMaxLength(64);
}

ContractInput TContractDialog::input() const
{
    return ContractInput{tname->text(), CxComboItemCode(comUser, comUser->currentIndex()),
                         tdate->date().toString(QStringLiteral("yyyy-MM-dd")), tpath->text()};
}

void TContractDialog::btnOkClick()
{
    const QString refusal = save(input());
    // A refusal is shown and the dialog stays open with its fields intact, so the user can correct
    // them and try again.
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    // Set only on success; leaving with Esc keeps it false, which the callers of exec() see
    // through saved().
    saved_ = true;
    closeWithoutAsking();
}

TF_Htgl_Add::TF_Htgl_Add(QWidget* parent) : TContractDialog(QStringLiteral("F_Htgl_Add"), QStringLiteral("增加合同"), parent)
{
}

void TF_Htgl_Add::setPartner(ContractSide side, const QString& partnerCode)
{
    side_ = side;
    partner_ = partnerCode;
}

void TF_Htgl_Add::FormActivate()
{
    prepare();
    tdate->setDate(QDate::currentDate());
    tname->clear();
    tpath->clear();
    tname->setFocus();
}

QString TF_Htgl_Add::save(const ContractInput& in)
{
    const auto r = AddContract(PostingContext::Current(), side_, partner_, in);
    return r ? QString() : r.refusal();
}

TF_Htgl_Modi::TF_Htgl_Modi(QWidget* parent)
    : TContractDialog(QStringLiteral("F_Htgl_Modi"), QStringLiteral("修改合同"), parent)
{
}

void TF_Htgl_Modi::setContract(ContractSide side, const QString& code)
{
    side_ = side;
    code_ = code;
}

void TF_Htgl_Modi::FormActivate()
{
    prepare();
    const auto row = ReadContract(side_, code_);
    if (!row) return;
    tdate->setDate(QDate::fromString(row->date, QStringLiteral("yyyy-MM-dd")));
    const QString shown = ContractPathShown(side_, row->path);
    // The limit has to be raised before setText, because a line edit cuts text at its maximum
    // length. A path of 90 characters gives 90, one of 20 gives 64.
    tpath->setMaxLength(qMax(64, int(shown.size())));
    tpath->setText(shown);
    tname->setText(row->name);
    SelectComboCode(comUser, row->handlerCode);
}

QString TF_Htgl_Modi::save(const ContractInput& in)
{
    const auto r = ModifyContract(PostingContext::Current(), side_, code_, in);
    return r ? QString() : r.refusal();
}

bool AddContractFor(QWidget*, ContractSide side, const QString& partnerCode)
{
    TF_Htgl_Add* d = Kept(F_Htgl_Add);
    d->setPartner(side, partnerCode);
    d->exec();
    return d->saved();
}

bool ModifyContractOf(QWidget*, ContractSide side, const QString& contractCode)
{
    // A contract that cannot be read opens no dialog and counts as not saved.
    if (!ReadContract(side, contractCode)) return false;
    TF_Htgl_Modi* d = Kept(F_Htgl_Modi);
    d->setContract(side, contractCode);
    d->exec();
    return d->saved();
}

void OpenContractFile(ContractSide side, const QString& contractCode)
{
    const QString file = ContractFile(side, contractCode);
    // Without a stored file there is nothing to hand to the desktop.
    if (file.isEmpty()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace daily
