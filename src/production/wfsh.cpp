/*
 * Receives finished products back from an outsourced order and records the fee paid. The order
 * comes from the picker; showOrder copies its facts into the labels and into orderNo_, processor_
 * and fee_, and opens its materials in Q_Wfjg. Entering the quantity received works out the fee
 * payable from fee_. btnOKClick gathers the fields into one receipt and posts it, and after a
 * successful save FormActivate clears everything for the next one. An empty orderNo_ means that no
 * order has been picked, and nothing can be saved then.
 */
#include "production/wfsh.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/query.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "production/engine/documentkinds.h"
#include "production/outsourcingforms.h"
#include "production/engine/wfcx_query.h"
#include "production/engine/wfsh_posting.h"
#include "production/wfjgsele.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Wfsh> F_Wfsh;

namespace {

} // namespace

TF_Wfsh::TF_Wfsh(QWidget* parent) : TForm(QStringLiteral("F_Wfsh"), QStringLiteral("外发收货"), parent)
{
    Q_Wfjg = F_DataModule->ownQuery(this, QStringLiteral("Q_Wfjg"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // Created before the fields because the title, number label, date field and the save and close
    // buttons are all made by it.
    doc_ = std::make_unique<DocEntry>(this, OutsourcingReceiptKind());
    layout->addLayout(doc_->makeTitle(this, QStringLiteral("外发收货单"), QStringLiteral("gldjh")));
    gldjh = doc_->numberLabel();

    dateCg = doc_->makeDate(this, QStringLiteral("dateCg"));
    shsl = new CurrencyEdit(this, QStringLiteral("shsl"));
    tsfje = new CurrencyEdit(this, QStringLiteral("tsfje"));
    tsfje->setAmount(true);
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("开单日期："), dateCg);
    g_name = AddInfo(fields, 0, 1, QStringLiteral("商品名称："), QStringLiteral("g_name"));
    gg_name = AddInfo(fields, 0, 2, QStringLiteral("规格型号："), QStringLiteral("gg_name"));
    dw_name = AddInfo(fields, 0, 3, QStringLiteral("商品单位："), QStringLiteral("dw_name"));
    ghs_name = AddInfo(fields, 1, 0, QStringLiteral("外发厂商："), QStringLiteral("ghs_name"));
    gj_name = AddInfo(fields, 1, 1, QStringLiteral("结算方式："), QStringLiteral("gj_name"));
    de_name = AddInfo(fields, 1, 2, QStringLiteral("外发部门："), QStringLiteral("de_name"));
    wf_wcrq = AddInfo(fields, 1, 3, QStringLiteral("时间要求："), QStringLiteral("wf_wcrq"));
    tsl = AddInfo(fields, 2, 0, QStringLiteral("加工数量："), QStringLiteral("tsl"));
    tdj = AddInfo(fields, 2, 1, QStringLiteral("加工单价："), QStringLiteral("tdj"));
    tzje = AddInfo(fields, 2, 2, QStringLiteral("合计金额："), QStringLiteral("tzje"));
    AddField(fields, 2, 3, QStringLiteral("收货仓库："), comCk);
    AddField(fields, 3, 0, QStringLiteral("收货数量："), shsl);
    tyfje = AddInfo(fields, 3, 1, QStringLiteral("应付金额："), QStringLiteral("tyfje"));
    SetRole(tyfje, QStringLiteral("money"));
    AddField(fields, 3, 2, QStringLiteral("实付金额："), tsfje);
    AddField(fields, 3, 3, QStringLiteral("经办人："), comUser);
    gl_djh2 = AddInfo(fields, 4, 0, QStringLiteral("加工单号："), QStringLiteral("gl_djh2"));
    tshsl = AddInfo(fields, 4, 1, QStringLiteral("已收数量："), QStringLiteral("tshsl"));
    AddField(fields, 4, 2, QStringLiteral("备    注："), tnote, 3);
    // AddInfo hands back only the value label, so the two captions are fetched from the grid to be
    // hidden along with their values. Each caption and field pair takes two grid columns: pair 0
    // has its caption in column 0, pair 1 in column 2.
    ldjh = qobject_cast<QLabel*>(fields->itemAtPosition(4, 0)->widget());
    lyssl = qobject_cast<QLabel*>(fields->itemAtPosition(4, 2)->widget());
    // The odd columns hold the fields, so these take the spare width and the captions do not.
    for (int c : {1, 3, 5, 7}) fields->setColumnStretch(c, 1);
    layout->addLayout(fields);

    RzPanel_Yhzh = new AccountPanel(QStringLiteral("同时选择付款账户："), this);
    RzPanel_Yhzh->follow(tsfje, {dateCg, shsl, comCk, comUser, tnote});
    layout->addWidget(RzPanel_Yhzh);

    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    OutsourcingMaterialColumns(cxGridView, QStringLiteral("需用数量"), QStringLiteral("总成本"));
    cxGridView->setQuery(Q_Wfjg);
    layout->addWidget(cxGridView, 1);

    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("选择外发加工单"), Qt::Key_F2,
                          [this] { btnAddOldClick(); });
    btnPrin = MakeButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印"), [this] { btnPrinClick(); });
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    layout->addLayout(ButtonBar({btnAddOld, btnPrin, btnOK, btnCancel}));

    // The fee payable follows the quantity received; the amount paid starts
    // there and may be changed.
    connect(shsl, &CurrencyEdit::valueChanged, this, [this] {
        // For 10 units at a fee of 2.5 the payable becomes 25, and the amount paid is set to 25 as
        // well. Every change of the quantity overwrites the amount paid, so a different amount has
        // to be typed after the quantity.
        const Money payable = shsl->value() * fee_;
        tyfje->setText(FormatAmount(payable));
        tsfje->setValue(payable);
    });
    ConnectStaffCombo(comUser, StaffScope::Purchase);
    resize(1000, 600);
    setMinimumSize(900, 540);
}

// Shows or hides the order number and the quantity already received, captions included. The null
// check is there because two of the pointers come from qobject_cast, which gives null for a widget
// of another type.
void TF_Wfsh::setOrderShown(bool shown)
{
    for (QWidget* w : {static_cast<QWidget*>(ldjh), static_cast<QWidget*>(gl_djh2), static_cast<QWidget*>(lyssl),
                       static_cast<QWidget*>(tshsl)})
        if (w) w->setVisible(shown);
}

// Defined here and not in the header because deleting doc_ needs the full DocEntry type, which the
// header only declares.
TF_Wfsh::~TF_Wfsh() = default;

// Puts the window back to an empty receipt. It runs when the window opens and again from
// btnOKClick after each save, so a new per-order field or label must be cleared here or it will
// carry over to the next receipt.
void TF_Wfsh::FormActivate()
{
    // This object lives until the function returns, so it spans the whole reset.
    DocEntry::Preparing preparing(*doc_);
    btnPrin->hide();
    RzPanel_Yhzh->hide();
    setOrderShown(false);
    orderNo_.clear();
    product_.clear();
    processor_.clear();
    for (QLabel* l : {g_name, gg_name, dw_name, ghs_name, gj_name, de_name, wf_wcrq, gl_djh2}) l->clear();
    // Cleared before the quantity is set to zero, so the quantity's change handler cannot work
    // with the fee of the order just finished.
    fee_ = Money();
    for (QLabel* l : {tsl, tshsl}) l->setText(QStringLiteral("0"));
    for (QLabel* l : {tdj, tzje, tyfje}) l->setText(FormatAmount(Money()));
    ApplyQtyDecimals(shsl);
    ApplyAmountDecimals(tsfje);
    shsl->setValue(Money());
    tsfje->setValue(Money());
    tnote->clear();
    // Set before startNew so that the new document begins with today's date and not with the one
    // left from the last receipt.
    dateCg->setDate(QDate::currentDate());
    doc_->startNew();
    FillStaffCombo(comUser, StaffScope::Purchase);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    RzPanel_Yhzh->fill();
    // Drops the last order's materials from the grid, which is bound to this query.
    Q_Wfjg->close();
}

// Leaving the picker without a choice changes nothing: an order already shown stays.
void TF_Wfsh::btnAddOldClick()
{
    const std::optional<QString> picked = Kept(F_WfjgSele)->run();
    if (picked && !picked->isEmpty()) showOrder(*picked);
}

// Loads the order's facts first and returns before touching any field if there is no such order,
// so the window never shows half of one order and half of another.
void TF_Wfsh::showOrder(const QString& orderNo)
{
    Query o(QStringLiteral("ReceivedOrderFacts"));
    const SqlText facts = OutsourcedOrderFactsSql(orderNo);
    o.setSql(facts.sql, facts.params);
    o.open();
    if (o.isEmpty()) return;
    orderNo_ = orderNo;
    product_ = o.str(QStringLiteral("g_sn"));
    processor_ = o.str(QStringLiteral("ghs_sn"));
    g_name->setText(o.str(QStringLiteral("g_name")));
    gg_name->setText(o.str(QStringLiteral("gg_name")));
    dw_name->setText(o.str(QStringLiteral("dw_name")));
    ghs_name->setText(o.str(QStringLiteral("ghs_name")));
    gj_name->setText(o.str(QStringLiteral("gj_name")));
    de_name->setText(o.str(QStringLiteral("de_name")));
    wf_wcrq->setText(o.str(QStringLiteral("wf_wcrq")));
    tsl->setText(o.money(QStringLiteral("wf_sl")).toString());
    // Kept as a number for the quantity handler; the label beside it holds only formatted text.
    fee_ = o.money(QStringLiteral("wf_dj"));
    tdj->setText(FormatAmount(o.money(QStringLiteral("wf_dj"))));
    tzje->setText(FormatAmount(o.money(QStringLiteral("wf_yfje"))));
    gl_djh2->setText(orderNo);
    tshsl->setText(o.money(QStringLiteral("wf_shsl")).toString());
    setOrderShown(true);
    // These are the order's own materials only. The picker's list uses OutsourcedMaterialsSql
    // instead, which takes in the lines of its adjustments too.
    const SqlText lines = OutsourcedOwnMaterialsSql(orderNo);
    OpenQuery(Q_Wfjg, lines.sql, lines.params);
    btnPrin->setVisible(!Q_Wfjg->isEmpty());
}

// Only a missing order or an order without materials is caught here; other refusals come from the
// posting with their own text. After a refusal the input stays as it was, so the user can correct
// it and save again.
bool TF_Wfsh::btnOKClick()
{
    if (orderNo_.isEmpty() || Q_Wfjg->isEmpty()) {
        ShowInfo(QStringLiteral("单据中没有收货信息，不能保存！"));
        return false;
    }
    // The values are matched to the struct's fields by position, so their order must follow its
    // declaration.
    const OutsourcingReceipt r{orderNo_,
                               CurrentComboCode(comCk),
                               OutsourcingComboCode(comUser),
                               dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
                               shsl->value(),
                               tsfje->value(),
                               CurrentComboCode(RzPanel_Yhzh->comYhzh),
                               tnote->text(),
                               doc_->no()};
    const Outcome<QString> posted = PostOutsourcingReceipt(PostingContext::Current(), r);
    if (!posted) {
        ShowInfo(WithHandlerHint(posted.refusal(), StaffScope::Purchase));
        return false;
    }
    FormActivate();
    return true;
}

// Prints the receipt as it stands on screen, so it does not need to be saved first. The order's
// facts are read again from the database, while quantity, amount paid, date, warehouse and note
// come from the fields. The payable is multiplied out again, not taken from the formatted label,
// and the handler's name is left blank when the entry has no code.
void TF_Wfsh::loadReport(Report& r) const
{
    r.loadFromFile(Report::templatePath(QStringLiteral("wfshd.fr3")));
    Query o(QStringLiteral("ReceiptPrintOrder"));
    const SqlText facts = OutsourcedOrderFactsSql(orderNo_);
    o.setSql(facts.sql, facts.params);
    o.open();
    const auto set = [&r](const char* name, const QString& value) { r.setVariable(QString::fromLatin1(name), value); };
    set("gldjh", gldjh->text());
    set("uName", OutsourcingComboCode(comUser).isEmpty() ? QString() : comUser->currentText());
    set("jhDate", dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
    set("ckName", comCk->currentText());
    for (const char* name : {"g_sn", "g_name", "gg_name", "dw_name", "gj_name", "de_name", "wf_wcrq"})
        set(name, o.str(QString::fromLatin1(name)));
    set("wf_sl", o.money(QStringLiteral("wf_sl")).toString());
    set("wf_dj", o.money(QStringLiteral("wf_dj")).toString());
    set("wf_zje", o.money(QStringLiteral("wf_yfje")).toString());
    set("ws_sl", shsl->value().toString());
    set("ws_yfje", (shsl->value() * o.money(QStringLiteral("wf_dj"))).toString());
    set("ws_sfje", tsfje->value().toString());
    set("Note", tnote->text().trimmed());
    SetProcessorVariables(r, processor_);
    const SqlText lines = OutsourcedOwnMaterialsSql(orderNo_);
    // The shared print query stays open here because the report reads its rows after this function
    // returns.
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

void TF_Wfsh::btnPrinClick()
{
    if (Q_Wfjg->isEmpty()) return;
    PreviewOutsourcingForm(this, [this](Report& r) { loadReport(r); });
}

// A save has already started another document through FormActivate, so there is an unsaved one to
// give up here even after a successful save.
void TF_Wfsh::FormClose()
{
    doc_->giveUp();
    Q_Wfjg->close();
}

} // namespace production
