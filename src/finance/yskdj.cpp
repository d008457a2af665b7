/*
 * Runs one register window for four registers: the Register value given at construction picks the
 * captions, the partner side, the visible amount column and whether a settlement column is shown.
 * Activation prepares the bar and searches, and the search fills entries_, which the grid, the
 * edit and delete handlers and the printout all read. Adding and changing go through
 * EditRegisterEntry and deleting through DeleteRegisterEntry, after which reread brings the list
 * up to date. The partner picked on the bar must be there before an entry can be added, while
 * changing and deleting work on the current row.
 */
#include "finance/yskdj.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "finance/engine/yskdj_query.h"
#include "finance/partnerperiod.h"
#include "finance/yskdj_sele.h"
#include "masterdata/partnerpanel.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

// A QPointer turns null when its window is destroyed, so a closed and deleted window is seen as
// absent instead of leaving a dangling pointer.
QPointer<TF_Yskdj> F_Yskdj;
QPointer<TF_Ysksk> F_Ysksk;
QPointer<TF_Yfkdj> F_Yfkdj;
QPointer<TF_Yfkfk> F_Yfkfk;

namespace {

// The register's amount: k_yfje of the due registers, k_sfje of the money
// registers, with its caption.
struct AmountColumn {
    QString field;
    QString caption;
};
// Payment leaves the switch and takes the final return, so every path gives a value. Receipt, for
// example, gives k_sfje with "收款金额". The grid, the number formats, the printed column and the
// printed total all take the field from here, which keeps them on the same amount.
AmountColumn AmountOf(Register r)
{
    switch (r) {
    case Register::Receivable:
        return {QStringLiteral("k_yfje"), QStringLiteral("应收金额")};
    case Register::Receipt:
        return {QStringLiteral("k_sfje"), QStringLiteral("收款金额")};
    case Register::Payable:
        return {QStringLiteral("k_yfje"), QStringLiteral("应付金额")};
    case Register::Payment:
        break;
    }
    return {QStringLiteral("k_sfje"), QStringLiteral("付款金额")};
}

QString WindowCaption(Register r)
{
    switch (r) {
    case Register::Receivable:
        return QStringLiteral("应收款登记");
    case Register::Receipt:
        return QStringLiteral("收款登记");
    case Register::Payable:
        return QStringLiteral("应付款登记");
    case Register::Payment:
        break;
    }
    return QStringLiteral("付款登记");
}

// Only Receipt is told apart here; the callers ask for this caption only when the register's spec
// has money set.
QString SettleCaption(Register r)
{
    return r == Register::Receipt ? QStringLiteral("收款方式") : QStringLiteral("付款方式");
}

} // namespace

RegisterWindow::RegisterWindow(Register r, const QString& instanceName, QWidget* parent)
    : TForm(instanceName, WindowCaption(r), parent), reg_(r)
{
    const RegisterSpec& s = SpecOf(r);
    const masterdata::PartnerTexts& pt = masterdata::PartnerOf(PartnerSideOf(r));
    entries_ = F_DataModule->ownQuery(this, QStringLiteral("Q_Yskdj"));

    // The callback reads the period from bar itself, so it must not run before this assignment is
    // done; entries_, which the search fills, is already set above.
    bar = new PartnerPeriodBar(this, PartnerSideOf(r), [this] { btnSearch1Click(); });

    const AmountColumn amount = AmountOf(r);
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 140).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 90);
    cxGrid1View->addColumn(pt.name, pt.nameCaption, 180);
    // Both amount fields become columns in a fixed order, and the one that is not the register's
    // is hidden. For Receipt, k_yfje is hidden under its field name and k_sfje is headed "收款金额".
    for (const QString& f : {QStringLiteral("k_yfje"), QStringLiteral("k_sfje")}) {
        GridColumn& c = cxGrid1View->addColumn(f, f == amount.field ? amount.caption : f, 100).money().sum();
        if (f != amount.field) c.hidden();
    }
    // Money registers show k_fkfs here; the others get the same field as a hidden column further
    // down, so the grid holds it exactly once either way.
    if (s.money) cxGrid1View->addColumn(QStringLiteral("k_fkfs"), SettleCaption(r), 100);
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80);
    cxGrid1View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    cxGrid1View->addColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 200);
    // Present in the grid but not shown. The handlers below take the row's id from entries_, not
    // from these columns.
    for (const char* f : {"id", "k_ghskh", "k_qcje", "k_yhje", "k_ljje", "k_flag", "k_type", "k_djlx", "k_djtxt", "u_sn"})
        cxGrid1View->addColumn(QString::fromLatin1(f), QString::fromLatin1(f)).hidden();
    if (!s.money) cxGrid1View->addColumn(QStringLiteral("k_fkfs"), QStringLiteral("k_fkfs")).hidden();
    cxGrid1View->setQuery(entries_);
    // A double click does the same as the change button; btn_ModiClick itself checks that there is
    // a row.
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ModiClick(); }); });

    btn_Add = MakeButton(this, QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = MakeButton(this, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { ExportGridWithDialog(cxGrid1View, this); });
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(bar);
    l->addWidget(bar->panel, 1);
    l->addWidget(cxGrid1View, 1);
    l->addLayout(ButtonBar({btn_Add, btn_Modi, btn_Dele, btn_Export, btn_Prin, btn_Exit}));
    bar->panel->setCovered(cxGrid1View);
    resize(1100, 620);
}

// The bar is prepared before the search because the search reads its period. The formats go to the
// visible amount column only, and the focus ends on the partner box, ready for picking.
void RegisterWindow::FormActivate()
{
    bar->prepare();
    btnSearch1Click();
    const AmountColumn amount = AmountOf(reg_);
    ApplyAmountColumnFormat(cxGrid1View->column(amount.field));
    ApplyAmountSummaryFormat(cxGrid1View->column(amount.field));
    bar->partnerBox->setFocus();
}

// Closes the entries and the partner list. The next activation searches again, so the window does
// not rely on rows from an earlier showing; btn_PrinClick tests for the closed state.
void RegisterWindow::FormClose()
{
    entries_->close();
    bar->panel->list()->close();
}

void RegisterWindow::btnSearch1Click()
{
    const SqlText s = RegisterEntriesSql(reg_, bar->period());
    OpenQuery(entries_, s.sql, s.params);
}

// Refreshes the open query and does not build a new statement, so the period on the bar is not
// read again here. An id of 0 means there is no entry to stand on, as after a deletion. The result
// of locate is not looked at, so an entry that is not in the list raises no message.
void RegisterWindow::reread(qint64 id)
{
    entries_->refresh();
    if (id != 0) entries_->locate(QStringLiteral("id"), id);
}

// A new entry needs a picked partner, since its code goes into the request. The new id is known
// only from what was posted, so it is taken from the result; a dialog left without posting gives
// nothing and the list stays as it is.
void RegisterWindow::btn_AddClick()
{
    if (bar->selectedPartner().isEmpty()) {
        ShowInfo(SpecOf(reg_).noPartner);
        return;
    }
    RegisterEntryRequest q;
    q.mode = RegisterEntryRequest::Mode::Add;
    q.partnerCode = bar->selectedPartner();
    q.partnerName = bar->selectedPartnerName();
    if (const auto done = EditRegisterEntry(reg_, q)) reread(done->id);
}

// The request carries the id and, for display, the partner's name from the row. The partner code
// stays empty because the dialog takes it from the ledger row it reads itself.
void RegisterWindow::btn_ModiClick()
{
    if (!HasRow(cxGrid1View)) return;
    const masterdata::PartnerTexts& pt = masterdata::PartnerOf(PartnerSideOf(reg_));
    RegisterEntryRequest q;
    q.mode = RegisterEntryRequest::Mode::Modify;
    q.entryId = entries_->field(QStringLiteral("id")).asInt64();
    q.partnerName = entries_->str(pt.name);
    if (EditRegisterEntry(reg_, q)) reread(q.entryId);
}

// The id is read before the deletion, because the reread changes the current row. The list is read
// again after a refusal too, so it shows what the ledger holds now, and no id is passed since the
// entry is meant to be gone.
void RegisterWindow::btn_DeleClick()
{
    if (!HasRow(cxGrid1View)) return;
    const RegisterSpec& s = SpecOf(reg_);
    if (!AskYesNo(s.deleteQuestion)) return;
    const qint64 id = entries_->field(QStringLiteral("id")).asInt64();
    const Outcome<Money> done = DeleteRegisterEntry(PostingContext::Current(), reg_, id);
    if (!done) ShowInfo(done.refusal());
    reread();
}

void RegisterWindow::btn_PrinClick()
{
    // Tests for an open query, not for a row, so a search that found nothing still goes to the
    // preview.
    if (!entries_->active()) return;
    const RegisterSpec& s = SpecOf(reg_);
    const masterdata::PartnerTexts& pt = masterdata::PartnerOf(PartnerSideOf(reg_));
    const AmountColumn amount = AmountOf(reg_);
    ListReport lr;
    lr.title = s.listTitle;
    lr.columns = {{QStringLiteral("k_rq"), QStringLiteral("发生日期")},
                  {QStringLiteral("gl_djh"), QStringLiteral("单据编号")},
                  {amount.field, amount.caption, QStringLiteral("money")}};
    // Appended between the amount and the note, which is why the column list is built in two
    // steps.
    if (s.money) lr.columns.append({QStringLiteral("k_fkfs"), SettleCaption(reg_)});
    lr.columns += QList<ListReportColumn>{{QStringLiteral("k_note"), QStringLiteral("备注")},
                                          {pt.name, pt.nameCaption},
                                          {QStringLiteral("u_name"), QStringLiteral("经办人")},
                                          {QStringLiteral("a_name"), QStringLiteral("操作员")}};
    lr.heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}");
    // Only %1 is replaced here; the double braces stay in the text for the report. For Receivable
    // the result holds {{@sum k_yfje|money}}.
    lr.footer = QStringLiteral("金额合计：{{@sum %1|money}}").arg(amount.field);
    lr.setPeriod(bar->tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                 bar->tdate12->date().toString(QStringLiteral("yyyy-MM-dd")));
    lr.preview(entries_, this);
}

// The four windows differ only in the register and the instance name they pass on; everything else
// follows from the register in the base constructor.
TF_Yskdj::TF_Yskdj(QWidget* parent) : RegisterWindow(Register::Receivable, QStringLiteral("F_Yskdj"), parent) {}
TF_Ysksk::TF_Ysksk(QWidget* parent) : RegisterWindow(Register::Receipt, QStringLiteral("F_Ysksk"), parent) {}
TF_Yfkdj::TF_Yfkdj(QWidget* parent) : RegisterWindow(Register::Payable, QStringLiteral("F_Yfkdj"), parent) {}
TF_Yfkfk::TF_Yfkfk(QWidget* parent) : RegisterWindow(Register::Payment, QStringLiteral("F_Yfkfk"), parent) {}

} // namespace finance
