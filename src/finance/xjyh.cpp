/*
 * Shows the cash and bank accounts beside the journal of the selected one, and enters withdrawals,
 * deposits and transfers. The main window opens a modal dialog through EnterCashMovement or
 * EnterCashTransfer; the dialog posts its entry and hands back a result, or nothing when no
 * posting was made. A result makes the main window reload both lists. The journal depends on the
 * current account row, the period and the handler, so these must be in place before
 * btnSearch1Click runs. The entry dialogs clear their earlier result in FormActivate, and run()
 * relies on that.
 */
#include "finance/xjyh.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "finance/engine/xjyh_posting.h"
#include "finance/voucher.h"
#include "masterdata/yhzh.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

QPointer<TF_Xjyh_Ck> F_Xjyh_Ck;
QPointer<TF_Xjyh_Jk> F_Xjyh_Jk;
QPointer<TF_Xjyh_Zz> F_Xjyh_Zz;
QPointer<TF_Xjyh> F_Xjyh;

namespace {

const QString kAllStaff = QStringLiteral("所有员工");
// coalesce turns a null name into an empty one, so a single comparison drops staff with either.
const QString kNamedStaff = QStringLiteral("where coalesce(u_name, '')<>''");

void FillCashAccounts(QComboBox* c)
{
    FillCodeCombo(c, QStringLiteral("kzm_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void FillCashHandlers(QComboBox* c)
{
    FillCodeComboTrailer(c, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), kNamedStaff, QString());
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

CurrencyEdit* CashAmountEdit(QWidget* parent)
{
    auto* e = new CurrencyEdit(parent, QStringLiteral("tfyje"));
    e->setAmount(true);
    e->setDecimalPlaces(2);
    return e;
}

// Puts the edit back to two decimals and no display format before ApplyAmountDecimals, so the
// amount settings meet the same starting point at each activation. The zero goes in last, under
// the final format.
void ResetCashAmount(CurrencyEdit* e)
{
    e->setDecimalPlaces(2);
    e->setDisplayFormat(QString());
    ApplyAmountDecimals(e);
    e->setValue(Money());
}

// Month and day are padded to two digits, so 5 March ends in -03-05; the journal query and the
// report period both take this form.
QString Day(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// ---- TF_Xjyh_Ck, TF_Xjyh_Jk ----------------------------------------------------------------

TCashMovementDialog::TCashMovementDialog(CashDirection direction, const QString& instance, QWidget* parent)
    : TForm(instance, direction == CashDirection::Out ? QStringLiteral("出款") : QStringLiteral("进款"), parent),
      direction_(direction)
{
    const bool out = direction == CashDirection::Out;
    comYhzh = MakeCombo(this, QStringLiteral("comYhzh"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tfyje = CashAmountEdit(this);
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("增加"), Qt::Key_F5, [this] { btnOKClick(); });
    btnPrin = KeyButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印"), Qt::Key_F4, [this] { btnPrinClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* g = new QGridLayout;
    AddField(g, 0, 0, out ? QStringLiteral("出款账户：") : QStringLiteral("进款账户："), comYhzh);
    AddField(g, 1, 0, QStringLiteral("经  办  人："), comUser);
    AddField(g, 2, 0, out ? QStringLiteral("出款金额：") : QStringLiteral("进款金额："), tfyje);
    AddField(g, 3, 0, QStringLiteral("备        注："), tnote);
    auto* help = MakeLabel(this, out ? QStringLiteral("(出款：如借款，转款等款项支出的项目。)")
                                     : QStringLiteral("(进款：如还款，转款等款项收入的项目。)"));
    SetRole(help, QStringLiteral("hint"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(help);
    v->addLayout(ButtonBar({btnOK, btnPrin, btnExit}));
    resize(400, 230);
}

// Starts a blank entry. posted_ is cleared because run() returns it after the dialog ends, and a
// cancelled entry must give nothing.
void TCashMovementDialog::FormActivate()
{
    posted_.reset();
    FillCashAccounts(comYhzh);
    FillCashHandlers(comUser);
    tnote->clear();
    ResetCashAmount(tfyje);
    tfyje->setFocus();
}

// Posts the entry in the dialog's direction. A refusal is shown and the dialog stays open with its
// fields untouched; success stores the result and closes.
void TCashMovementDialog::btnOKClick()
{
    // The fields are read once, so the result reported below carries the very account and amount
    // that were posted.
    const CashMovement m{CurrentComboCode(comYhzh), CurrentComboCode(comUser), tfyje->value(), tnote->text()};
    const Outcome<> ok = direction_ == CashDirection::Out ? PostWithdrawal(PostingContext::Current(), m)
                                                          : PostDeposit(PostingContext::Current(), m);
    if (!ok) {
        ShowInfo(ok.refusal());
        return;
    }
    posted_ = CashMovementResult{m.accountCode, m.amount};
    closeWithoutAsking();
}

// Builds the voucher from the fields as they stand, posted or not. The amount is taken as typed
// for both directions, and the title and the item tell them apart: an account named 现金 gives the
// item 现金(出款) for a withdrawal and 现金(进款) for a deposit.
CashVoucher TCashMovementDialog::voucher() const
{
    const bool out = direction_ == CashDirection::Out;
    CashVoucher v;
    v.title = CompanyShortName + (out ? QStringLiteral("付款单") : QStringLiteral("收款单"));
    v.item = comYhzh->currentText() + (out ? QStringLiteral("(出款)") : QStringLiteral("(进款)"));
    v.account = comYhzh->currentText();
    v.handlerName = comUser->currentText();
    v.operatorName = CurrentOperatorName;
    v.note = tnote->text().trimmed();
    v.amount = tfyje->value();
    return v;
}

// Printing neither posts nor closes, so it belongs before the confirmation, which ends the dialog
// once the posting succeeds.
void TCashMovementDialog::btnPrinClick()
{
    PreviewCashVoucher(voucher(), this);
}

// exec() blocks until the dialog closes; posted_ then holds a result if btnOKClick got its posting
// through, and is empty after a plain close.
std::optional<CashMovementResult> TCashMovementDialog::run()
{
    exec();
    return posted_;
}

TF_Xjyh_Ck::TF_Xjyh_Ck(QWidget* parent) : TCashMovementDialog(CashDirection::Out, QStringLiteral("F_Xjyh_Ck"), parent) {}

TF_Xjyh_Jk::TF_Xjyh_Jk(QWidget* parent) : TCashMovementDialog(CashDirection::In, QStringLiteral("F_Xjyh_Jk"), parent) {}

std::optional<CashMovementResult> EnterCashMovement(const CashMovementRequest& request)
{
    // Out has its own dialog; the other direction falls through to the deposit dialog.
    if (request.direction == CashDirection::Out) return Kept(F_Xjyh_Ck)->run();
    return Kept(F_Xjyh_Jk)->run();
}

// ---- TF_Xjyh_Zz -----------------------------------------------------------------------------

TF_Xjyh_Zz::TF_Xjyh_Zz(QWidget* parent) : TForm(QStringLiteral("F_Xjyh_Zz"), QStringLiteral("转账"), parent)
{
    comYhzh = MakeCombo(this, QStringLiteral("comYhzh"));
    comYhzh1 = MakeCombo(this, QStringLiteral("comYhzh1"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tfyje = CashAmountEdit(this);
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("增加"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("转出账户："), comYhzh);
    AddField(g, 1, 0, QStringLiteral("转入账户："), comYhzh1);
    AddField(g, 2, 0, QStringLiteral("经  办  人："), comUser);
    AddField(g, 3, 0, QStringLiteral("出款金额："), tfyje);
    AddField(g, 4, 0, QStringLiteral("备        注："), tnote);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(ButtonBar({btnOK, btnExit}));
    resize(400, 240);
}

void TF_Xjyh_Zz::FormActivate()
{
    posted_.reset();
    FillCashAccounts(comYhzh);
    // Both combos are filled alike and start on the first account, so the user has to change one
    // to name two different accounts.
    FillCashAccounts(comYhzh1);
    FillCashHandlers(comUser);
    tnote->clear();
    ResetCashAmount(tfyje);
    tfyje->setFocus();
}

// Does no checking of its own: PostTransfer accepts or refuses the entry, and a refusal is shown
// with the dialog left open for a correction.
void TF_Xjyh_Zz::btnOKClick()
{
    const CashTransfer t{CurrentComboCode(comYhzh), CurrentComboCode(comYhzh1), CurrentComboCode(comUser),
                         tfyje->value(), tnote->text()};
    const Outcome<> ok = PostTransfer(PostingContext::Current(), t);
    if (!ok) {
        ShowInfo(ok.refusal());
        return;
    }
    posted_ = CashTransferResult{t.fromAccountCode, t.toAccountCode, t.amount};
    closeWithoutAsking();
}

std::optional<CashTransferResult> TF_Xjyh_Zz::run()
{
    exec();
    return posted_;
}

std::optional<CashTransferResult> EnterCashTransfer(const CashTransferRequest&)
{
    return Kept(F_Xjyh_Zz)->run();
}

// ---- TF_Xjyh --------------------------------------------------------------------------------

TF_Xjyh::TF_Xjyh(QWidget* parent) : TForm(QStringLiteral("F_Xjyh"), QStringLiteral("财务报表管理--现金银行"), parent)
{
    // The buttons that open dialogs or print run guarded, so a failure ends in the error box
    // instead of leaving the slot as an exception.
    btn_Chuk = MakeButton(this, QStringLiteral("btn_Chuk"), QStringLiteral("出款"), [this] { Guarded([this] { btn_ChukClick(); }); });
    btn_Rukuan = MakeButton(this, QStringLiteral("btn_Rukuan"), QStringLiteral("进款"),
                            [this] { Guarded([this] { btn_RukuanClick(); }); });
    btn_Yhzz = MakeButton(this, QStringLiteral("btn_Yhzz"), QStringLiteral("银行转账"), [this] { Guarded([this] { btn_YhzzClick(); }); });
    btn_Qcjz = MakeButton(this, QStringLiteral("btn_Qcjz"), QStringLiteral("期初建账"), [this] { Guarded([this] { btn_QcjzClick(); }); });
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { Guarded([this] { btn_PrinClick(); }); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    accounts_ = F_DataModule->ownQuery(this, QStringLiteral("Q_Xjyh1"));
    journal_ = F_DataModule->ownQuery(this, QStringLiteral("Q_Xjyh2"));

    cxGrid1 = new DataGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("yh_name"), QStringLiteral("项目名称"), 120);
    cxGrid1->addColumn(QStringLiteral("yh_zje"), QStringLiteral("累计金额"), 110).money().sum();
    cxGrid1->addColumn(QStringLiteral("yh_note"), QStringLiteral("附加说明"), 140);
    cxGrid1->setQuery(accounts_);
    connect(cxGrid1->view(), &QTableView::clicked, this, [this] { Guarded([this] { btnSearch1Click(); }); });

    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    fymx = MakeLabel(this, QString(), QStringLiteral("fymx"));
    SetRole(fymx, QStringLiteral("strong"));
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch1Click(); });
    btnPrin2 = KeyButton(this, QStringLiteral("btnPrin2"), QStringLiteral("打印明细"), Qt::Key_F3, [this] { btnPrin2Click(); });

    cxGrid2 = new DataGrid(this, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("xj_rq"), QStringLiteral("日期"), 90).footerText(QStringLiteral("记录数："));
    cxGrid2->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count();
    cxGrid2->addColumn(QStringLiteral("xj_dlx"), QStringLiteral("单据类型"), 100);
    cxGrid2->addColumn(QStringLiteral("xj_je"), QStringLiteral("金额"), 100).money().sum();
    cxGrid2->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商/客户"), 140);
    cxGrid2->addColumn(QStringLiteral("xj_note"), QStringLiteral("备注"), 160);
    cxGrid2->setQuery(journal_);

    auto* RzPanel_Btns1 = new QWidget(this);
    RzPanel_Btns1->setObjectName(QStringLiteral("RzPanel_Btns1"));
    auto* bl = new QHBoxLayout(RzPanel_Btns1);
    bl->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {btn_Chuk, btn_Rukuan, btn_Yhzz, btn_Qcjz, btn_Prin, btn_Exit}) bl->addWidget(b);
    bl->addStretch(1);

    auto* filter = new QHBoxLayout;
    AddPeriodFields(filter, tdate11, tdate12, btnMenu1);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(QStringLiteral("经办人："), this));
    filter->addWidget(comUser);
    filter->addWidget(btnSearch1);
    filter->addWidget(btnPrin2);
    filter->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addLayout(filter);
    right->addWidget(fymx);
    right->addWidget(cxGrid2, 1);
    auto* lists = new QHBoxLayout;
    // Stretch 3 to 5 shares the width: of 1300 pixels about 487 go to the accounts and 812 to the
    // journal, before margins and spacing.
    lists->addWidget(cxGrid1, 3);
    lists->addLayout(right, 5);

    auto* v = new QVBoxLayout(this);
    v->addWidget(RzPanel_Btns1);
    v->addLayout(lists, 1);
    resize(1300, 640);
}

// Sets the period and the handler, then loads the accounts, and searches last, because the search
// reads all three. Opened on the 15th, the window covers the 1st to the 15th of the month.
void TF_Xjyh::FormActivate()
{
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), kNamedStaff, kAllStaff);
    comUser->setCurrentIndex(0);
    const SqlText s = AccountListSql();
    OpenQuery(accounts_, s.sql, s.params);
    btnSearch1Click();
}

// Closes both queries; FormActivate and its search open them again at the next showing.
void TF_Xjyh::FormClose()
{
    accounts_->close();
    journal_->close();
}

// The account's code, or an empty string when the list has no row; refreshInPlace uses it to find
// the row again.
QString TF_Xjyh::currentAccount() const
{
    return HasRow(cxGrid1) ? accounts_->str(QStringLiteral("yh_sn")) : QString();
}

// Lists the journal of the current account for the period and handler shown. The account and the
// handler go to the query by name, not by code. With no account row the name is empty and the
// label reads []明细.
void TF_Xjyh::btnSearch1Click()
{
    const QString name = HasRow(cxGrid1) ? accounts_->str(QStringLiteral("yh_name")) : QString();
    fymx->setText(QStringLiteral("[") + name + QStringLiteral("]明细"));
    // kActionCode marks the entry that stands for the whole staff; it, like a combo without a
    // selection, gives an empty handler instead of the entry's caption, which is no person's name.
    const QString handler = CurrentComboCode(comUser) == kActionCode || comUser->currentIndex() < 0
                                ? QString()
                                : comUser->currentText();
    const SqlText s = AccountJournalSql(name, Day(tdate11), Day(tdate12), handler);
    OpenQuery(journal_, s.sql, s.params);
}

// Reloads both lists after a change and keeps the user on the same account. The code is read
// before the refresh, since the current row may differ after it, and the journal is searched last
// because it depends on the row found.
void TF_Xjyh::refreshInPlace()
{
    const QString account = currentAccount();
    accounts_->refresh();
    if (!account.isEmpty()) accounts_->locate(QStringLiteral("yh_sn"), account);
    btnSearch1Click();
}

void TF_Xjyh::btn_ChukClick()
{
    // The test asks whether a result came back, not what its amount is; a cancelled dialog leaves
    // the lists as they are.
    if (EnterCashMovement({CashDirection::Out})) refreshInPlace();
}

void TF_Xjyh::btn_RukuanClick()
{
    if (EnterCashMovement({CashDirection::In})) refreshInPlace();
}

void TF_Xjyh::btn_YhzzClick()
{
    if (EnterCashTransfer({})) refreshInPlace();
}

void TF_Xjyh::btn_QcjzClick()
{
    // No result is taken from the account list, so both lists are reloaded in any case.
    masterdata::OpenAccountList(this);
    refreshInPlace();
}

ListReport TF_Xjyh::accountReport() const
{
    ListReport lr{.title = QStringLiteral("现金及银行存款"),
                  .columns = {{QStringLiteral("yh_name"), QStringLiteral("科目名称")},
                              {QStringLiteral("yh_zje"), QStringLiteral("累计金额"), QStringLiteral("money")},
                              {QStringLiteral("yh_note"), QStringLiteral("附加说明")}},
                  .footer = QStringLiteral("金额合计：{{@sum yh_zje|money}}")};
    return lr;
}

// The title comes from the fymx label, so it names the account of the last search, for example
// [现金]明细. The heading's uName is filled by setVariable below, and the period is given through
// setPeriod.
ListReport TF_Xjyh::journalReport() const
{
    ListReport lr{.title = fymx->text(),
                  .columns = {{QStringLiteral("xj_rq"), QStringLiteral("日期")},
                              {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                              {QStringLiteral("xj_dlx"), QStringLiteral("单据类型")},
                              {QStringLiteral("xj_je"), QStringLiteral("金额"), QStringLiteral("money")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("ghs_name"), QStringLiteral("供货商/客户")},
                              {QStringLiteral("xj_note"), QStringLiteral("备注")}},
                  .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}　　经办人：{{uName}}"),
                  .footer = QStringLiteral("金额合计：{{@sum xj_je|money}}")};
    lr.setVariable(QStringLiteral("title"), fymx->text());
    lr.setVariable(QStringLiteral("uName"), comUser->currentText());
    lr.setPeriod(Day(tdate11), Day(tdate12));
    return lr;
}

void TF_Xjyh::btn_PrinClick()
{
    if (!HasRow(cxGrid1)) return;
    accountReport().preview(accounts_, this);
}

void TF_Xjyh::btnPrin2Click()
{
    // No row test here: a journal without entries is passed to the preview as well.
    journalReport().preview(journal_, this);
}

} // namespace finance
