/*
 * Takes one register entry from the user and posts it, either as a new entry or as a change to an
 * existing one. EditRegisterEntry checks the entry to be changed, gives the request to the
 * register's dialog and runs it modally. FormActivate fills the boxes from the request, btnOKClick
 * gathers them through entry() and posts, and the result waits in posted_ until the modal call
 * returns. The dialogs are reused from one request to the next, so each activation must reset
 * everything the previous one left behind.
 */
#include "finance/yskdj_sele.h"

#include "core/posting.h"
#include "masterdata/mdlistform.h"
#include "masterdata/user.h"
#include "masterdata/yhzh.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

QPointer<TF_Yskdj_Sele> F_Yskdj_Sele;
QPointer<TF_Ysksk_Sele> F_Ysksk_Sele;
QPointer<TF_Yfkdj_Sele> F_Yfkdj_Sele;
QPointer<TF_Yfkfk_Sele> F_Yfkfk_Sele;

namespace {

// The caption of the amount box: what the entry adds or takes off, never the
// caption of the balance above it.
QString AmountCaption(Register r)
{
    switch (r) {
    case Register::Receivable:
        return QStringLiteral("应收金额：");
    case Register::Receipt:
        return QStringLiteral("收款金额：");
    case Register::Payable:
        return QStringLiteral("应付金额：");
    case Register::Payment:
        break;
    }
    return QStringLiteral("付款金额：");
}

// The trailer adds a last line, "新增经办人.....", which is no person. FormActivate allows for it when
// counting the items and entry() when reading the code.
void FillHandlers(QComboBox* comUser)
{
    // Named staff only: a member without a name is no handler to choose.
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_name,'')<>''"),
                         QStringLiteral("新增经办人....."));
}

} // namespace

// The register window and its dialog both take the side from here, so partner texts, captions and
// the balance refer to the same kind of partner.
masterdata::PartnerSide PartnerSideOf(Register r)
{
    return r == Register::Receivable || r == Register::Receipt ? masterdata::PartnerSide::Customer
                                                               : masterdata::PartnerSide::Supplier;
}

// The title is looked up from r and not from reg_, because the base class is initialised before
// the members. It is only a starting title: FormActivate sets the one that fits the mode.
RegisterEntryDialog::RegisterEntryDialog(Register r, const QString& instanceName, QWidget* parent)
    : TForm(instanceName, SpecOf(r).addCaption, parent), reg_(r)
{
    const RegisterSpec& s = SpecOf(r);
    const bool customers = masterdata::IsCustomer(PartnerSideOf(r));

    groupPartner = new QGroupBox(customers ? QStringLiteral("客户信息") : QStringLiteral("供货商信息"), this);
    auto* g = new QGridLayout(groupPartner);
    partnerName = MakeLabel(groupPartner, QString(), customers ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"));
    SetRole(partnerName, QStringLiteral("strong"));
    g->addWidget(partnerName, 0, 0, 1, 4);
    // What the partner owes or is owed now, as its ledger says.
    partnerBalance = AddInfo(g, 1, 0, customers ? QStringLiteral("应收余额：") : QStringLiteral("应付余额："),
                             customers ? QStringLiteral("kh_ye") : QStringLiteral("yfye"));
    SetRole(partnerBalance, QStringLiteral("money"));
    gldjh = AddInfo(g, 1, 1, QStringLiteral("单据编号："), QStringLiteral("gldjh"));
    SetRole(gldjh, QStringLiteral("docno"));
    dateCg = MakeDateEdit(groupPartner, QStringLiteral("dateCg"));
    AddField(g, 2, 0, QStringLiteral("开单日期："), dateCg);

    tgsj = new CurrencyEdit(this, QStringLiteral("tgsj"));
    tgsj->setAmount(true);
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    // The first callback fills the list again and the second opens the staff picker.
    masterdata::ConnectPickerCombo(comUser, [this] { FillHandlers(comUser); },
                                   [](QWidget* parent) { return masterdata::PickStaff(parent); });
    tnote = MakeEdit(this, QStringLiteral("tnote"), 64);
    RefusePunctuation(tnote);

    auto* f = new QGridLayout;
    AddField(f, 0, 0, AmountCaption(r), tgsj);
    AddField(f, 1, 0, QStringLiteral("经办人："), comUser);
    int row = 2;
    // Only money registers have an account box; for the others comYhzh stays null, so code outside
    // this block must test it first. The row counter keeps the grid without gaps: the note lands
    // in row 3 with an account box and in row 2 without one.
    if (s.money) {
        comYhzh = MakeCombo(this, QStringLiteral("comYhzh"));
        // The accounts are kept in their own window; the list is read again
        // afterwards, keeping the account chosen.
        auto* btnYhzh = PickerButton(this, QStringLiteral("btnYhzh"), [this] {
            // The code is saved first because filling the box again replaces its items. If that
            // account is gone from the list, the first one is chosen; with an empty list nothing
            // is selected.
            const QString code = CurrentComboCode(comYhzh);
            masterdata::OpenAccountList(this);
            fillAccounts();
            if (!SelectComboCode(comYhzh, code) && comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
        }, QStringLiteral("现金银行期初建账"));
        AddField(f, row++, 0,
                 r == Register::Receipt ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："),
                 FieldWithButton(comYhzh, btnYhzh));
    }
    AddField(f, row, 0, QStringLiteral("备注："), tnote);

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(groupPartner);
    v->addLayout(f);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(440, s.money ? 330 : 300);
}

// Needs comYhzh to exist, so it is called for money registers only. No trailer line is added here,
// unlike in the handler box, so a count above 0 means there is a real account.
void RegisterEntryDialog::fillAccounts()
{
    FillCodeCombo(comYhzh, QStringLiteral("kzm_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"));
}

void RegisterEntryDialog::FormActivate()
{
    const RegisterSpec& s = SpecOf(reg_);
    // The dialog object is reused, so without this reset leaving it would hand back the entry
    // posted the time before.
    posted_.reset();
    // The boxes are filled before anything is selected, because the selections below search their
    // items.
    FillHandlers(comUser);
    if (comYhzh) fillAccounts();
    partnerName->setText(request_.partnerName);
    if (request_.mode == RegisterEntryRequest::Mode::Add) {
        setWindowTitle(s.addCaption);
        partnerCode_ = request_.partnerCode;
        // The trailer counts as an item. With two handlers the count is 3 and the first is chosen;
        // with none the count is 1, and choosing index 0 would pick the trailer, so nothing is
        // selected.
        comUser->setCurrentIndex(comUser->count() > 1 ? 0 : -1);
        if (comYhzh) comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
        tnote->clear();
        tgsj->setValue(Money());
        // Shown as a preview of the number; btnOKClick replaces it with the number the posting
        // returns.
        gldjh->setText(NextRegisterNo(reg_));
        dateCg->setDate(QDate::currentDate());
    } else {
        setWindowTitle(s.changeCaption);
        // The values come from the ledger row, not from the list behind the dialog, which may be
        // older. If the row has vanished since EditRegisterEntry looked, an empty LedgerRow fills
        // the boxes.
        const std::optional<LedgerRow> row = ReadLedgerRow(request_.entryId);
        const LedgerRow e = row.value_or(LedgerRow{});
        partnerCode_ = e.partnerCode;
        gldjh->setText(e.docNo);
        // The first ten characters are the yyyy-MM-dd part; a time after them would make the parse
        // fail.
        dateCg->setDate(QDate::fromString(e.date.left(10), QStringLiteral("yyyy-MM-dd")));
        tnote->setText(e.note);
        // Money registers keep their amount in paid and the others in due, the same split the
        // register window makes between k_sfje and k_yfje.
        tgsj->setValue(s.money ? e.paid : e.due);
        // The handler by code (names may repeat); the account by the name the
        // entry keeps.
        SelectComboCode(comUser, e.handlerCode);
        // findText gives -1 when no account bears that name, which leaves the box without a
        // choice.
        if (comYhzh) comYhzh->setCurrentIndex(comYhzh->findText(e.account));
    }
    // Comes after both branches because each of them sets partnerCode_.
    partnerBalance->setText(FormatAmount(RegisterPartnerBalance(reg_, partnerCode_)));
    ApplyAmountDecimals(tgsj);
    tgsj->setFocus();
}

// Collects the boxes as they stand and checks nothing; btnOKClick does the checking. The account
// code stays empty for registers without an account box, and the document number is not part of
// the entry.
RegisterEntry RegisterEntryDialog::entry() const
{
    RegisterEntry e;
    e.partnerCode = partnerCode_;
    e.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    e.amount = tgsj->value();
    // The trailer's action code must not reach the ledger as a handler. It is turned into an empty
    // code, which btnOKClick then refuses.
    e.handlerCode = CxComboItemCode(comUser, comUser->currentIndex());
    // A blank choice names no handler, whatever code it carries.
    if (e.handlerCode == kActionCode || comUser->currentText().trimmed().isEmpty()) e.handlerCode.clear();
    if (comYhzh) e.accountCode = CurrentComboCode(comYhzh);
    e.note = tnote->text();
    return e;
}

void RegisterEntryDialog::btnOKClick()
{
    const RegisterSpec& s = SpecOf(reg_);
    const RegisterEntry e = entry();
    // The dialog's own checks, in its order, before anything is written.
    if (!tgsj->isValid() || e.amount.isZero()) {
        ShowInfo(s.zeroAmount);
        return;
    }
    if (e.handlerCode.isEmpty()) {
        ShowInfo(QStringLiteral("经办人不能为空！"));
        return;
    }
    // Both calls give the same kind of outcome, so one refusal path serves adding and changing.
    // Only a change passes the entry's id.
    const Outcome<RegisterPosted> done = request_.mode == RegisterEntryRequest::Mode::Add
                                             ? AddRegisterEntry(PostingContext::Current(), reg_, e)
                                             : ChangeRegisterEntry(PostingContext::Current(), reg_, request_.entryId, e);
    // Returning here keeps the dialog open with its inputs and leaves posted_ empty, so the user
    // can correct the entry and try again.
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    gldjh->setText(done->docNo);
    // Set before closing, because EditRegisterEntry reads it as soon as the modal call returns.
    posted_ = *done;
    closeWithoutAsking();
}

TF_Yskdj_Sele::TF_Yskdj_Sele(QWidget* parent)
    : RegisterEntryDialog(Register::Receivable, QStringLiteral("F_Yskdj_Sele"), parent)
{
}
TF_Ysksk_Sele::TF_Ysksk_Sele(QWidget* parent)
    : RegisterEntryDialog(Register::Receipt, QStringLiteral("F_Ysksk_Sele"), parent)
{
}
TF_Yfkdj_Sele::TF_Yfkdj_Sele(QWidget* parent)
    : RegisterEntryDialog(Register::Payable, QStringLiteral("F_Yfkdj_Sele"), parent)
{
}
TF_Yfkfk_Sele::TF_Yfkfk_Sele(QWidget* parent)
    : RegisterEntryDialog(Register::Payment, QStringLiteral("F_Yfkfk_Sele"), parent)
{
}

// Each register has its own dialog because the partner side, the captions and the account box are
// fixed at construction and cannot be switched by a request.
RegisterEntryDialog* RegisterEntryDialogOf(Register r)
{
    switch (r) {
    case Register::Receivable:
        return Kept(F_Yskdj_Sele);
    case Register::Receipt:
        return Kept(F_Ysksk_Sele);
    case Register::Payable:
        return Kept(F_Yfkdj_Sele);
    case Register::Payment:
        break;
    }
    return Kept(F_Yfkfk_Sele);
}

// A change is checked before the dialog opens: the row must still exist and its docKind must be
// this register's, so an id from another register is turned away as well. An addition has no row
// to check.
std::optional<RegisterPosted> EditRegisterEntry(Register r, const RegisterEntryRequest& request)
{
    if (request.mode == RegisterEntryRequest::Mode::Modify) {
        const std::optional<LedgerRow> row = ReadLedgerRow(request.entryId);
        if (!row || row->docKind != SpecOf(r).docKind) {
            ShowInfo(QStringLiteral("该记录已经不存在，请重新查询！"));
            return std::nullopt;
        }
    }
    RegisterEntryDialog* dlg = RegisterEntryDialogOf(r);
    // Must come before exec, since FormActivate reads the request while the dialog is being shown.
    dlg->setRequest(request);
    dlg->exec();
    return dlg->posted();
}

} // namespace finance
