/*
 * Shows expenses and income of a period in two linked lists: totals per type on the left, the
 * entries of the selected type on the right. Every reload of the left list is followed by one of
 * the right, which takes its type from the left list's current row and its handler from the combo.
 * Two flags, preparing_ and searching_, silence the change signals while the window itself fills
 * the controls, so that the right list is loaded by an explicit call and not once per signal.
 * Printing and the voucher preview start from the rows already loaded.
 */
#include "finance/fyjsr.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "finance/engine/fyjsr_posting.h"
#include "finance/fyjsr_add.h"
#include "finance/rowmenu.h"
#include "finance/voucher.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

// A QPointer turns null by itself when the window is destroyed, so it can be tested before use.
QPointer<TF_Fyjsr> F_Fyjsr;

namespace {

// Serves as the combo's item and as the value compared against; it is turned into an empty side
// before a statement is built.
const QString kFyjsrAllSides = QStringLiteral("全部项目");

} // namespace

TF_Fyjsr::TF_Fyjsr(QWidget* parent)
    : TForm(QStringLiteral("F_Fyjsr"), QStringLiteral("财务报表管理--费用及收入"), parent)
{
    btn_Zjfy = MakeButton(this, QStringLiteral("btn_Zjfy"), QStringLiteral("增加费用"), [this] { btn_ZjfyClick(); });
    btn_Zjsr = MakeButton(this, QStringLiteral("btn_Zjsr"), QStringLiteral("增加收入"), [this] { btn_ZjsrClick(); });
    // Menus, like the other widgets here, have the window or one of its children as parent, and Qt
    // deletes them with it.
    PopupMenu_Prin = new QMenu(this);
    AddMenuItem(PopupMenu_Prin, QStringLiteral("费用及收入统计表(&Y)"), [this] { printSummary(); });
    AddMenuItem(PopupMenu_Prin, QStringLiteral("费用及收入明细表(&Z)"), [this] { printEntries(); });
    btn_Prin = MenuButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), PopupMenu_Prin);
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });

    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    comFy = MakeCombo(this, QStringLiteral("comFy"));
    // The item texts are themselves the filter values handed to EntrySummarySql, so rewording one
    // changes the query. The item for all sides has to stay first, since FormActivate selects
    // index 0.
    comFy->addItems({kFyjsrAllSides, QStringLiteral("费用"), QStringLiteral("收入")});
    btnSearch1 = MakeButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    // Filling the combo also emits this signal; without the test of preparing_ the entries would
    // be queried while FormActivate is still setting up.
    connect(comUser, &QComboBox::currentIndexChanged, this, [this] {
        if (!preparing_) Guarded([this] { btnSearch2Click(); });
    });
    // comUser gets its names only on activation, so the width follows the contents, and the
    // minimum keeps an empty combo usable.
    for (QComboBox* c : {comFy, comUser}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMinimumWidth(110);
    }
    btnSearch2 = MakeButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询(F3)"), [this] { btnSearch2Click(); });
    fymx = MakeLabel(this, QStringLiteral("费用及收入明细"), QStringLiteral("fymx"));
    SetRole(fymx, QStringLiteral("strong"));

    cxGrid1 = new DataGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("fy_lx"), QStringLiteral("项目名称"), 130).count(QStringLiteral("项目数："));
    cxGrid1->addColumn(QStringLiteral("fyje"), QStringLiteral("总金额"), 100).money().sum();
    cxGrid1->addColumn(QStringLiteral("fysc"), QStringLiteral("项目类型"), 60);
    cxGrid1->addColumn(QStringLiteral("fy_note"), QStringLiteral("附加说明"), 150);
    // The query object belongs to the data module's set and is looked up by name; the searches
    // reopen it through the grid, which keeps list and data together.
    cxGrid1->setQuery(F_DataModule->query(QStringLiteral("Q_Fysr1")));
    // Moving to another type reloads its entries. Reopening the summary can move the current row
    // as well, and searching_ holds that back because the search loads the entries itself
    // afterwards.
    connect(cxGrid1, &DataGrid::currentRowChanged, this, [this] {
        if (!preparing_ && !searching_) Guarded([this] { btnSearch2Click(); });
    });

    cxGrid2 = new DataGrid(this, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("fy_rq"), QStringLiteral("日期"), 90).count(QStringLiteral("记录数："));
    cxGrid2->addColumn(QStringLiteral("fy_je"), QStringLiteral("金额"), 110).money().sum();
    cxGrid2->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80);
    cxGrid2->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    cxGrid2->addColumn(QStringLiteral("fy_note"), QStringLiteral("备注"), 150);
    for (const char* hidden : {"id", "fy_lx", "u_sn", "fy_sc"})
        cxGrid2->addColumn(QString::fromLatin1(hidden), QString::fromLatin1(hidden)).hidden();
    cxGrid2->setQuery(F_DataModule->query(QStringLiteral("Q_Fysr2")));

    PopupMenu_Fy = RowMenu(cxGrid1);
    // The three filter items go through comFy instead of querying directly, so the combo keeps
    // showing the filter in force.
    AddMenuItem(PopupMenu_Fy, QStringLiteral("只显示费用(&W)"), [this] { showSide(QStringLiteral("费用")); });
    AddMenuItem(PopupMenu_Fy, QStringLiteral("只显示收入(&X)"), [this] { showSide(QStringLiteral("收入")); });
    AddMenuItem(PopupMenu_Fy, QStringLiteral("显示所有(&Y)"), [this] { showSide(kFyjsrAllSides); });
    AddMenuItem(PopupMenu_Fy, QStringLiteral("增加费用(&Z)"), [this] { btn_ZjfyClick(); });
    PopupMenu_Fy->addSeparator();
    AddMenuItem(PopupMenu_Fy, QStringLiteral("导出(&E)"), [this] { ExportGridWithDialog(cxGrid1, this); });
    PopupMenu_Mx = RowMenu(cxGrid2);
    AddMenuItem(PopupMenu_Mx, QStringLiteral("查看单据(&Z)"), [this] { btnChakanClick(); });
    PopupMenu_Mx->addSeparator();
    AddMenuItem(PopupMenu_Mx, QStringLiteral("导出(&E)"), [this] { ExportGridWithDialog(cxGrid2, this); });

    // The keys match the captions of the two search buttons and call the same methods.
    bindKey(Qt::Key_F2, [this] { btnSearch1Click(); });
    bindKey(Qt::Key_F3, [this] { btnSearch2Click(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("统计日期："), this));
    filter->addWidget(tdate11);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    filter->addWidget(tdate12);
    filter->addWidget(btnMenu1);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(QStringLiteral("项目类型："), this));
    filter->addWidget(comFy);
    filter->addWidget(btnSearch1);
    filter->addStretch(1);

    auto* entriesBar = new QHBoxLayout;
    entriesBar->addWidget(fymx);
    entriesBar->addStretch(1);
    entriesBar->addWidget(new QLabel(QStringLiteral("业务员名称："), this));
    entriesBar->addWidget(comUser);
    entriesBar->addWidget(btnSearch2);
    auto* entries = new QWidget(this);
    auto* ev = new QVBoxLayout(entries);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->addLayout(entriesBar);
    ev->addWidget(cxGrid2, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(cxGrid1);
    split->addWidget(entries);
    // The two widths add up to the 1100 of the initial window size; the splitter scales them in
    // proportion to the room it really gets.
    split->setSizes({520, 580});

    auto* v = new QVBoxLayout(this);
    v->addLayout(ButtonBar({btn_Zjfy, btn_Zjsr, btn_Prin, btn_Exit}));
    v->addLayout(filter);
    v->addWidget(split, 1);
    resize(1100, 620);
}

QString TF_Fyjsr::dateFrom() const
{
    // With the year first and month and day padded to two digits, the text sorts as the dates do:
    // month 09 comes before month 10.
    return tdate11->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString TF_Fyjsr::dateTo() const
{
    return tdate12->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Every activation puts the filters back to their defaults and searches again, so a period or
// handler chosen earlier is not kept.
void TF_Fyjsr::FormActivate()
{
    preparing_ = true;
    const QDate today = QDate::currentDate();
    // From the first of the current month up to today: on the 17th the period covers days 1 to 17.
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    comFy->setCurrentIndex(0);
    // Staff without a name are left out. The list is read anew each time, so staff added since the
    // last activation appear.
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where coalesce(u_name,'')<>''"),
                        QStringLiteral("所有员工"));
    comUser->setCurrentIndex(0);
    fymx->setText(QStringLiteral("费用及收入明细"));
    // Called directly, as preparing_ stops only the signal handlers. The flag may drop only after
    // this, when dates, combos and lists agree.
    btnSearch1Click();
    preparing_ = false;
}

void TF_Fyjsr::btnSearch1Click()
{
    const QString side = comFy->currentText() == kFyjsrAllSides ? QString() : comFy->currentText();
    const SqlText s = EntrySummarySql(dateFrom(), dateTo(), side);
    {
        // The rollback object restores the flag when the block ends, also when OpenQuery throws;
        // otherwise the row signal would stay dead for the rest of the window's life.
        const QScopedValueRollback<bool> quiet(searching_, true);
        OpenQuery(cxGrid1->query(), s.sql, s.params);
    }
    // Needed because the row signal was held back, and also when the summary came back empty, so
    // that entries of the previous search do not remain.
    btnSearch2Click();
}

void TF_Fyjsr::btnSearch2Click()
{
    // Without a current row the type is empty: the heading reads "[]明细" and the query still runs,
    // replacing what the right list showed before.
    const QString type = HasRow(cxGrid1) ? cxGrid1->query()->str(QStringLiteral("fy_lx")) : QString();
    fymx->setText(QStringLiteral("[") + type + QStringLiteral("]明细"));
    const QString handler = CurrentComboCode(comUser);
    // The combo's kActionCode stands for no particular handler and is passed on as an empty one.
    const SqlText s =
        EntriesOfTypeSql(type, dateFrom(), dateTo(), handler == kActionCode ? QString() : handler);
    OpenQuery(cxGrid2->query(), s.sql, s.params);
}

void TF_Fyjsr::showSide(const QString& side)
{
    // The text has to be one of comFy's items. No handler is connected to that combo, so the
    // search must be started here.
    comFy->setCurrentText(side);
    btnSearch1Click();
}

void TF_Fyjsr::addEntry(bool income)
{
    // When the dialog reports that nothing was entered, both lists stay untouched. The type is
    // read after the dialog but before the reload, while the left list still stands on the old
    // row.
    if (!EnterExpenseIncome({income ? EntrySide::Income : EntrySide::Expense})) return;
    // Both lists again, on the type that was shown.
    const QString type = HasRow(cxGrid1) ? cxGrid1->query()->str(QStringLiteral("fy_lx")) : QString();
    // Repeats the summary search instead of calling btnSearch1Click, because the return to the old
    // type has to happen between loading the summary and loading the entries.
    const SqlText s = EntrySummarySql(dateFrom(), dateTo(),
                                      comFy->currentText() == kFyjsrAllSides ? QString() : comFy->currentText());
    {
        const QScopedValueRollback<bool> quiet(searching_, true);
        OpenQuery(cxGrid1->query(), s.sql, s.params);
        // Done while searching_ is still set, so that moving to the row does not load the entries
        // a first time before the call below.
        if (!type.isEmpty()) cxGrid1->query()->locate(QStringLiteral("fy_lx"), type);
    }
    btnSearch2Click();
}

void TF_Fyjsr::btn_ZjfyClick()
{
    addEntry(false);
}

void TF_Fyjsr::btn_ZjsrClick()
{
    addEntry(true);
}

void TF_Fyjsr::btnChakanClick()
{
    if (!HasRow(cxGrid2)) return;
    // The grid supplies just the id; the voucher's contents are read again by it. If no entry
    // comes back, no preview opens.
    const std::optional<EntryVoucher> e = ReadEntryVoucher(cxGrid2->query()->field(QStringLiteral("id")).asInt64());
    if (!e) return;
    const QString kind = e->side == EntrySide::Income ? QStringLiteral("收款单") : QStringLiteral("付款单");
    // The entries do not keep the account.
    PreviewCashVoucher({CompanyShortName + kind, e->operatorName, e->handlerName, e->type, QString(), e->note,
                        e->amount},
                       this);
}

void TF_Fyjsr::printSummary()
{
    ListReport lr{.title = QStringLiteral("费用及收入统计表"),
                  .columns = {{QStringLiteral("fy_lx"), QStringLiteral("类别名称")},
                              {QStringLiteral("fyje"), QStringLiteral("总金额"), QStringLiteral("money")},
                              {QStringLiteral("fysc"), QStringLiteral("费用/收入")},
                              {QStringLiteral("fy_note"), QStringLiteral("附加说明")}},
                  .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                  .footer = QStringLiteral("金额合计：{{@sum fyje|money}}")};
    lr.setPeriod(dateFrom(), dateTo());
    // Prints what the left list's query holds, without a new search, so the side filter of the
    // last search applies to the rows and their total.
    lr.preview(cxGrid1->query(), this);
}

void TF_Fyjsr::printEntries()
{
    // Covers only the type selected on the left and the handler last searched for, not all entries
    // of the period; the total in the footer is the sum of those rows.
    ListReport lr{.title = QStringLiteral("费用及收入明细表"),
                  .columns = {{QStringLiteral("fy_rq"), QStringLiteral("日期")},
                              {QStringLiteral("fy_je"), QStringLiteral("金额"), QStringLiteral("money")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("a_name"), QStringLiteral("操作员")},
                              {QStringLiteral("fy_note"), QStringLiteral("备注")}},
                  .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                  .footer = QStringLiteral("金额合计：{{@sum fy_je|money}}")};
    lr.setPeriod(dateFrom(), dateTo());
    lr.preview(cxGrid2->query(), this);
}

} // namespace finance
