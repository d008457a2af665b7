/*
 * Runs the windows for cash and bank accounts: the list over kzm_yhzh, a shared base dialog for
 * adding and modifying, and a dialog that sets an account's opening amount. The list opens the
 * shared query Q_Yhzh when activated and closes it when closed. Its handlers take the code of the
 * current row and start a dialog with it; after an accepted write the dialog refreshes the query
 * and returns to that account. Business already recorded for an account restricts what may still
 * be changed.
 */
#include "masterdata/yhzh.h"

#include "core/datamodule.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Yhzh> F_Yhzh;
QPointer<TF_Yhzh_Add> F_Yhzh_Add;
QPointer<TF_Yhzh_Modi> F_Yhzh_Modi;
QPointer<TF_Yhzh_Qcjz> F_Yhzh_Qcjz;

namespace {

const QString kAccountsSql = QStringLiteral("select * from kzm_yhzh order by id");

Query* Accounts()
{
    return F_DataModule->query(QStringLiteral("Q_Yhzh"), kAccountsSql);
}

// Gives an empty text when the query is closed or has no current row, so the handlers need a
// single test before they act.
QString CurrentAccount()
{
    return Accounts()->active() && Accounts()->recNo() >= 0 ? Accounts()->str(QStringLiteral("yh_sn")) : QString();
}

void RefreshAccounts(const QString& code)
{
    if (!Accounts()->active()) return;
    Accounts()->refresh();
    // A deletion passes no code, since its row is gone and there is nothing to return to.
    if (!code.isEmpty()) Accounts()->locate(QStringLiteral("yh_sn"), code);
}

// Both amount fields named tje start with the same settings; AccountDialog applies
// ApplyAmountDecimals again on each activation.
CurrencyEdit* AmountEdit(QWidget* parent, const QString& name)
{
    auto* e = new CurrencyEdit(parent, name);
    e->setDecimalPlaces(2);
    e->setAmount(true);
    return e;
}

} // namespace

// The parent is not used; the one kept list window is run modally.
void OpenAccountList(QWidget*)
{
    Kept(F_Yhzh)->exec();
}

TF_Yhzh::TF_Yhzh(QWidget* parent) : TForm(QStringLiteral("F_Yhzh"), QStringLiteral("现金银行期初建账"), parent)
{
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    // The footer reads across two columns: the label stands under the code and the number of
    // accounts under the type.
    cxGrid->addColumn(QStringLiteral("yh_sn"), QStringLiteral("编号"), 80).footerText(QStringLiteral("合计："));
    cxGrid->addColumn(QStringLiteral("yh_type"), QStringLiteral("账户类型"), 120).count();
    cxGrid->addColumn(QStringLiteral("yh_name"), QStringLiteral("账户名称"), 130);
    cxGrid->addColumn(QStringLiteral("yh_zje"), QStringLiteral("期初金额"), 110).money();
    cxGrid->addColumn(QStringLiteral("yh_note"), QStringLiteral("备注"), 180);
    cxGrid->setQuery(Accounts());
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = MakeButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnQcje = MakeButton(this, QStringLiteral("btnQcje"), QStringLiteral("期初金额"), [this] { btnQcjeClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnModi, btnDele, btnQcje}) bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cxGrid, 1);
    resize(680, 400);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

void TF_Yhzh::FormActivate()
{
    // Applied on activation and not in the constructor, so a window that is shown again takes the
    // format valid at that time.
    ApplyAmountColumnFormat(cxGrid->column(QStringLiteral("yh_zje")));
    OpenQuery(Accounts(), kAccountsSql);
}

void TF_Yhzh::FormClose()
{
    Accounts()->close();
}

void TF_Yhzh::btnAddClick()
{
    Kept(F_Yhzh_Add)->run();
}

void TF_Yhzh::btnModiClick()
{
    const QString code = CurrentAccount();
    if (code.isEmpty()) return;
    // The cash account is recognised by its name, not by its code, and is turned away before the
    // dialog opens.
    if (Accounts()->str(QStringLiteral("yh_name")) == kCashAccountName) {
        ShowInfo(QStringLiteral("“现金”不能修改！"));
        return;
    }
    Kept(F_Yhzh_Modi)->run(code);
}

void TF_Yhzh::btnDeleClick()
{
    const QString code = CurrentAccount();
    if (code.isEmpty()) return;
    // The first check spares the user a question about a deletion that is already refused.
    // DeleteAccount may still refuse after the answer, and then the list is not refreshed.
    const auto r = CheckAccountDelete(code);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该银行账户吗？"))) return;
    const auto late = DeleteAccount(code);
    if (!late) {
        ShowInfo(late.refusal());
        return;
    }
    RefreshAccounts({});
}

void TF_Yhzh::btnQcjeClick()
{
    const QString code = CurrentAccount();
    if (code.isEmpty()) return;
    // An opening amount can only be set while the account has no journal entries. Asking here
    // avoids opening a dialog whose input could not be accepted.
    if (AccountHasJournal(code)) {
        ShowInfo(QStringLiteral("该银行账户已有业务发生，不能建立期初帐！"));
        return;
    }
    Kept(F_Yhzh_Qcjz)->run(code);
}

// ---- add and modify ----------------------------------------------------------------

AccountDialog::AccountDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent), modify_(modify)
{
    ttype = MakeEdit(this, QStringLiteral("ttype"), kAccountTypeMax);
    RefusePunctuation(ttype);
    tname = MakeEdit(this, QStringLiteral("tname"), kAccountNameMax);
    RefusePunctuation(tname);
    tje = AmountEdit(this, QStringLiteral("tje"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), kAccountNoteMax);
    RefusePunctuation(tnote);
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    AddField(grid, 0, 0, QStringLiteral("账户类型："), ttype);
    AddField(grid, 1, 0, QStringLiteral("账户名称："), tname);
    AddField(grid, 2, 0, QStringLiteral("期初余额："), tje);
    AddField(grid, 3, 0, QStringLiteral("备        注："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    setMinimumWidth(380);
}

// The code must be set before exec(), because FormActivate loads the account by it. The result is
// the code of the account saved, for adding and modifying alike, or nothing when the dialog was
// left.
std::optional<QString> AccountDialog::run(const QString& accountCode)
{
    accountCode_ = modify_ ? accountCode : QString();
    saved_.reset();
    exec();
    return std::exchange(saved_, std::nullopt);
}

void AccountDialog::FormActivate()
{
    ApplyAmountDecimals(tje);
    // An earlier account with business may have locked these two fields, so they are released
    // before the next one is loaded.
    tname->setEnabled(true);
    tje->setEnabled(true);
    if (!modify_) {
        for (QLineEdit* e : {ttype, tname, tnote}) e->clear();
        tje->setValue(Money());
        ttype->setFocus();
        return;
    }
    // Reads the account from the table by its code, independent of the cursor in the list.
    Query row(QStringLiteral("AccountRow"));
    row.setSql(QStringLiteral("select * from kzm_yhzh where yh_sn=? order by id limit 1"), {accountCode_});
    row.open();
    ttype->setText(row.str(QStringLiteral("yh_type")).trimmed());
    tname->setText(row.str(QStringLiteral("yh_name")));
    tje->setValue(row.money(QStringLiteral("yh_zje")));
    tnote->setText(row.str(QStringLiteral("yh_note")));
    // Postings name the account and move its balance: both stay theirs.
    tname->setEnabled(!AccountHasBusiness(accountCode_));
    tje->setEnabled(!AccountHasJournal(accountCode_));
    ttype->setFocus();
}

void AccountDialog::btnSaveClick()
{
    // Name and balance are passed even when their fields are locked; they then hold the values
    // loaded on activation.
    AccountInput in;
    in.type = ttype->text();
    in.name = tname->text();
    in.note = tnote->text();
    in.balance = tje->value();
    // When modifying, this code stays as it is; when adding, it is replaced by the one AddAccount
    // returns. Either way the list can then move to the right row.
    QString code = accountCode_;
    if (modify_) {
        const auto r = ModifyAccount(accountCode_, in);
        // A refusal leaves the dialog open with its entries, and saved_ stays empty.
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
    } else {
        const auto r = AddAccount(in);
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
        code = *r;
    }
    RefreshAccounts(code);
    saved_ = code;
    closeWithoutAsking();
}

TF_Yhzh_Add::TF_Yhzh_Add(QWidget* parent)
    : AccountDialog(false, QStringLiteral("F_Yhzh_Add"), QStringLiteral("增加银行账户"), parent)
{
}

TF_Yhzh_Modi::TF_Yhzh_Modi(QWidget* parent)
    : AccountDialog(true, QStringLiteral("F_Yhzh_Modi"), QStringLiteral("修改银行账户"), parent)
{
}

// ---- opening amount ---------------------------------------------------------------------

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(QWidget* parent) : TForm(QStringLiteral("F_Yhzh_Qcjz"), QStringLiteral("期初金额"), parent)
{
    // The label starts empty because the account is known only once run() has been given its code.
    lblName = MakeLabel(this, QString(), QStringLiteral("lblName"));
    tje = AmountEdit(this, QStringLiteral("tje"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    AddField(grid, 0, 0, QStringLiteral("银行账户："), lblName);
    AddField(grid, 1, 0, QStringLiteral("期初金额："), tje);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnExit}));
    setMinimumWidth(320);
}

// An amount of zero is a valid result, so the optional tells "set to 0" apart from "left without
// saving".
std::optional<Money> TF_Yhzh_Qcjz::run(const QString& accountCode)
{
    accountCode_ = accountCode;
    set_.reset();
    exec();
    return std::exchange(set_, std::nullopt);
}

void TF_Yhzh_Qcjz::FormActivate()
{
    lblName->setText(QueryScalar(QStringLiteral("select yh_name from kzm_yhzh where yh_sn=?"), {accountCode_}));
    // The field starts at zero and not at the stored opening amount, so the user enters the whole
    // amount and not a correction to it.
    tje->setValue(Money());
    tje->setFocus();
}

void TF_Yhzh_Qcjz::btnOKClick()
{
    // The rule decides once more at saving time; a refusal is shown and the dialog stays open.
    const auto r = SetAccountOpeningAmount(accountCode_, tje->value());
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    // Recorded only after the amount was accepted, so run() cannot report one that was refused.
    set_ = tje->value();
    RefreshAccounts(accountCode_);
    closeWithoutAsking();
}

} // namespace masterdata
