/*
 * Shows goods sent back to the factory for repair on two tabs, one for those still there and one
 * for those taken back, each with its own period, customer name, grid and query. Searches from
 * either tab run through runTab, which turns the tab's inputs into a RepairFilter and opens the
 * resulting statement on the tab's query. One customer lookup below the tabs serves both and puts
 * its choice into the tab in front. Adding, changing, taking back and deleting work on the first
 * tab's current row through dialogs or DeleteRepair, then refresh that grid; printing and export
 * use the grid of the tab they were called from.
 */
#include "daily/fcwxgl.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "masterdata/partnerpanel.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

// As a QPointer it turns null by itself when the form is destroyed, so test it before use.
QPointer<TF_Fcwxgl> F_Fcwxgl;

namespace {

// The printed list of a tab, over the rows its grid shows.
ListReport RepairListReport(bool takenBack, const Period& p)
{
    // The seven columns both lists share. The factory list then adds operator and note, the other
    // one note and date taken back, so each prints nine. The field names must match those of the
    // grid's query.
    QList<ListReportColumn> columns = {{QStringLiteral("wx_rq"), QStringLiteral("返厂日期")},
                                       {QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                                       {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                       {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                       {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                       {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                                       {QStringLiteral("wx_sl"), QStringLiteral("数量"), QStringLiteral("qty")}};
    // The appends are split around the note because their order is the printed order: the operator
    // stands before the note, the date taken back after it.
    if (!takenBack) columns << ListReportColumn{QStringLiteral("a_name"), QStringLiteral("操作员")};
    columns << ListReportColumn{QStringLiteral("wx_note"), QStringLiteral("备注")};
    if (takenBack) columns << ListReportColumn{QStringLiteral("wx_backrq"), QStringLiteral("取回日期")};
    ListReport r{.title = takenBack ? QStringLiteral("取回登记信息") : QStringLiteral("返厂维修信息"),
                 .columns = columns,
                 .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                 .printDate = QStringLiteral("打印时间：{{@time}}"),
                 .landscape = false};
    // Gives the report the dates that its heading prints.
    r.setPeriod(p.from, p.to);
    return r;
}

} // namespace

TF_Fcwxgl::TF_Fcwxgl(QWidget* parent) : TForm(QStringLiteral("F_Fcwxgl"), QStringLiteral("返厂维修管理"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
    tabs_->onEnter([this](int tab) {
        // Only the taken-back tab starts afresh on entry. On 17 May its period becomes 1 to 17 May
        // and its name is emptied; both must happen before runTab, which reads them from the
        // edits.
        if (tab != TakenBackTab) return;
        const QDate today = QDate::currentDate();
        period2->setDates(QDate(today.year(), today.month(), 1), today);
        tKhName2->clear();
        runTab(TakenBackTab);
    });
    // Both pairs have to exist before the buildTab calls below, which place their edits in the
    // search bar.
    period1 = tabs_->addNumberedPair(this, 1, PeriodEndRule::WholeDay, AtFactoryTab);
    period2 = tabs_->addNumberedPair(this, 2, PeriodEndRule::WholeDay, TakenBackTab);

    // One lookup for both tabs, kept outside cxPage so that it stays in place when the tab
    // changes.
    RzPanelKh = new PartnerPanel(this, {PartnerSide::Customer}, this);
    RzPanelKh->onChosen = [this](const QString& code, const QString& name) { takeCustomer(code, name); };

    // The pages are added in the order of the tab constants, since takeCustomer compares the page
    // index with AtFactoryTab.
    cxPage->addTab(buildTab(AtFactoryTab), QStringLiteral("故障维修管理"));
    cxPage->addTab(buildTab(TakenBackTab), QStringLiteral("维修记录查询"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage, 3);
    l->addWidget(RzPanelKh, 2);

    // While the lookup is shown its own keys apply and F2 does nothing.
    bindKeyWhen(Qt::Key_F2, [this] { return RzPanelKh->isVisible(); }, [] {});
    // Runs the search of the tab in front; the binding above takes F2 over while the lookup is
    // visible.
    bindKey(Qt::Key_F2, [this] { tabs_->runCurrent(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(1060, 640);
}

// Builds either page from the same code; `tab` picks the object names, the count column, the date
// pair and the buttons. The widgets are made as locals first and then stored in that tab's
// members, through which the rest of the form reaches them. Both pages must be built before the
// form is activated or closed, as those steps touch both grids.
QWidget* TF_Fcwxgl::buildTab(int tab)
{
    const bool first = tab == AtFactoryTab;
    auto* page = new QWidget(this);
    page->setObjectName(first ? QStringLiteral("cxTab1") : QStringLiteral("cxTab2"));
    QLineEdit* name = MakeEdit(page, first ? QStringLiteral("tKhName1") : QStringLiteral("tKhName2"), 32);
    RefusePunctuation(name);
    // textEdited fires for typing but not for setText or clear, so filling in a chosen customer or
    // emptying the edit does not open the lookup again.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            RzPanelKh->showPanel();
            RzPanelKh->filter(t.trimmed());
        });
    });
    // `tab` is captured by value, so each edit and button keeps acting on the page it was built
    // for.
    connect(name, &QLineEdit::returnPressed, this, [this, tab] { Guarded([&] { runTab(tab); }); });
    QPushButton* pick = PickerButton(page, first ? QStringLiteral("btnKhSele") : QStringLiteral("btnKhSele2"),
                                     [this] { RzPanelKh->showAll(); });
    QPushButton* search = MakeButton(page, first ? QStringLiteral("btnSearch1") : QStringLiteral("btnSearch2"),
                                     QStringLiteral("查询(F2)"), [this, tab] { Guarded([&] { runTab(tab); }); });
    auto* grid = new DataGrid(page, first ? QStringLiteral("cxGrid11View") : QStringLiteral("cxGrid21View"));
    // The footer label stands under the first column and the count under the second, which differs
    // by tab; that is why count() moves from the customer to the date taken back.
    grid->addColumn(QStringLiteral("wx_rq"), QStringLiteral("返厂日期"), 90).footerText(QStringLiteral("记录数："));
    if (first)
        grid->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140).count();
    else {
        grid->addColumn(QStringLiteral("wx_backrq"), QStringLiteral("取回日期"), 90).count();
        grid->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140);
    }
    grid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    grid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    grid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    grid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    grid->addColumn(QStringLiteral("wx_sl"), QStringLiteral("数量"), 70).quantity().sum().redFooter();
    grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    grid->addColumn(QStringLiteral("wx_note"), QStringLiteral("备注"), 160);
    // Each grid gets a query under its own name, so a search on one tab leaves the rows of the
    // other alone.
    grid->setQuery(F_DataModule->ownQuery(this, first ? QStringLiteral("Q_Fcwxd") : QStringLiteral("Q_Fcwxd1")));

    QPushButton* print = MakeButton(page, first ? QStringLiteral("btn_Prin") : QStringLiteral("btn_Prin2"),
                                    QStringLiteral("打印"), [this, tab] { Guarded([&] { printList(tab); }); });
    QPushButton* exportButton = MakeButton(page, first ? QStringLiteral("btn_Export") : QStringLiteral("btn_Export2"),
                                           QStringLiteral("导出"), [this, tab] { Guarded([&] { exportList(tab); }); });
    QPushButton* exitButton = MakeButton(page, first ? QStringLiteral("btn_Exit") : QStringLiteral("btn_Exit2"),
                                         QStringLiteral("退出"), [this] { close(); });
    auto* l = new QVBoxLayout(page);
    if (first) {
        tKhName1 = name;
        btnKhSele = pick;
        btnSearch1 = search;
        cxGrid11View = grid;
        btn_Prin = print;
        btn_Export = exportButton;
        btn_Exit = exitButton;
        btn_Add = MakeButton(page, QStringLiteral("btn_Add"), QStringLiteral("新增客户"), [this] { Guarded([this] { btn_AddClick(); }); });
        btn_Modi = MakeButton(page, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { Guarded([this] { btn_ModiClick(); }); });
        btn_Dele = MakeButton(page, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { Guarded([this] { btn_DeleClick(); }); });
        btn_Quhui = MakeButton(page, QStringLiteral("btn_Quhui"), QStringLiteral("取回"), [this] { Guarded([this] { btn_QuhuiClick(); }); });
        // A double click does the same as the change button; the second tab has no such connection
        // because its rows are only viewed.
        connect(grid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ModiClick(); }); });
        l->addLayout(ButtonBar({btn_Add, btn_Modi, btn_Dele, btn_Quhui, btn_Prin, btn_Export, btn_Exit}));
    } else {
        tKhName2 = name;
        btnKhSele2 = pick;
        btnSearch2 = search;
        cxGrid21View = grid;
        btn_Prin2 = print;
        btn_Export2 = exportButton;
        btn_Exit2 = exitButton;
        l->addLayout(ButtonBar({btn_Prin2, btn_Export2, btn_Exit2}));
    }
    // Follows the tab like the widgets above; the pair was created in the constructor, not here.
    PeriodPair* pair = first ? period1 : period2;
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(page, QStringLiteral("查询时间：")));
    bar->addWidget(pair->from);
    bar->addWidget(MakeLabel(page, QStringLiteral("至")));
    bar->addWidget(pair->to);
    bar->addWidget(pair->menu);
    bar->addWidget(MakeLabel(page, QStringLiteral("客户名称：")));
    bar->addWidget(FieldWithButton(name, pick));
    bar->addWidget(search);
    bar->addStretch(1);
    l->addLayout(bar);
    l->addWidget(grid, 1);
    return page;
}

void TF_Fcwxgl::FormActivate()
{
    // The lookup is hidden and prepared along with the emptied name, so the form starts without a
    // filter left from earlier use.
    tabs_->activate([this] {
        tKhName1->clear();
        RzPanelKh->hide();
        RzPanelKh->prepare();
    });
    // Done on activation and not in buildTab, so the grids take the number formats in force when
    // the form is shown.
    for (DataGrid* g : {cxGrid11View, cxGrid21View}) ApplyDecimalFormats(g);
}

void TF_Fcwxgl::FormClose()
{
    // Closes the rows of both tabs and of the lookup; the widgets stay, and the next search opens
    // the queries again.
    for (DataGrid* g : {cxGrid11View, cxGrid21View}) g->query()->close();
    RzPanelKh->list()->close();
}

// Reads the edits at the time of the call, so a search uses what they show now. The name is
// trimmed and passed through SanitizeText before it reaches the statement.
RepairFilter TF_Fcwxgl::filterOf(int tab) const
{
    const Period p = tabs_->pairOf(tab)->period();
    const QLineEdit* name = tab == AtFactoryTab ? tKhName1 : tKhName2;
    return {tab == TakenBackTab, p.from, p.to, SanitizeText(name->text().trimmed())};
}

void TF_Fcwxgl::runTab(int tab)
{
    OpenStatement((tab == AtFactoryTab ? cxGrid11View : cxGrid21View)->query(), RepairListSql(filterOf(tab)));
}

// The code is ignored because the filter goes by name. The tab comes from cxPage, as the shared
// lookup does not know which edit opened it.
void TF_Fcwxgl::takeCustomer(const QString&, const QString& name)
{
    RzPanelKh->hide();
    const int tab = cxPage->currentIndex();
    (tab == AtFactoryTab ? tKhName1 : tKhName2)->setText(name);
    // Must follow setText, since runTab reads the name back from the edit.
    runTab(tab);
}

// Copies the current row of the first tab for the change and take-back dialogs. The query must
// stand on a row, which both callers check with HasRow. The values are listed in the order of
// RepairRowRequest's members, so a change there has to be repeated here.
RepairRowRequest TF_Fcwxgl::currentRow() const
{
    Query* q = cxGrid11View->query();
    return {q->field(QStringLiteral("id")).asInt64(), q->str(QStringLiteral("g_sn")), q->str(QStringLiteral("g_name")),
            q->str(QStringLiteral("kh_sn")),           q->str(QStringLiteral("kh_name")), q->money(QStringLiteral("wx_sl")),
            q->str(QStringLiteral("wx_note"))};
}

void TF_Fcwxgl::btn_AddClick()
{
    const std::optional<qint64> added = Kept(F_Fcwxgl_Add)->run();
    // Refreshes even if the dialog gives no id. The new row can be located only after that,
    // because the rows read earlier do not hold it; if the period or name leaves it out, there is
    // nothing to find.
    cxGrid11View->query()->refresh();
    if (added) cxGrid11View->query()->locate(QStringLiteral("id"), *added);
    RzPanelKh->reload();
}

void TF_Fcwxgl::btn_ModiClick()
{
    if (!HasRow(cxGrid11View->query())) return;
    // The grid is read again only when the dialog reports a change; cancelling leaves the rows as
    // they are.
    if (Kept(F_Fcwxgl_Modi)->run(currentRow())) cxGrid11View->query()->refresh();
}

void TF_Fcwxgl::btn_QuhuiClick()
{
    if (!HasRow(cxGrid11View->query())) return;
    // A repair taken back no longer belongs in this tab's list, so the refresh is what removes it
    // from view.
    if (Kept(F_Fcwxgl_Back)->run(currentRow())) cxGrid11View->query()->refresh();
}

void TF_Fcwxgl::btn_DeleClick()
{
    Query* q = cxGrid11View->query();
    if (!HasRow(q)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前商品吗？"))) return;
    // The id is read from the query before the refresh, while the confirmed row is still the
    // current one.
    DeleteRepair(q->field(QStringLiteral("id")).asInt64());
    q->refresh();
}

void TF_Fcwxgl::printList(int tab)
{
    DataGrid* grid = tab == AtFactoryTab ? cxGrid11View : cxGrid21View;
    // Period and rows come from the same tab, so the heading's dates belong to the list being
    // printed.
    RepairListReport(tab == TakenBackTab, tabs_->pairOf(tab)->period()).preview(grid->query(), this);
}

void TF_Fcwxgl::exportList(int tab)
{
    DataGrid* grid = tab == AtFactoryTab ? cxGrid11View : cxGrid21View;
    // An empty grid ends here without a message, before the export dialog opens.
    if (grid->rowCount() == 0) return;
    ExportGridWithDialog(grid, this);
}

} // namespace daily
