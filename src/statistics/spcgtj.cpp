/*
 * Shows purchases over a period as journal lines, a summary per goods item, a summary per class
 * and a chart by class. The search button, the class panel and a confirmed condition dialog all go
 * through btnSearch1Click() to runTab(), which builds a filter, opens the SQL on the query of the
 * tab's grid and then reports the run to the held conditions. The four tabs share one period, one
 * class, one keyword and one set of conditions. Printing and export work on the grid of the
 * current tab, and the chart tab has none.
 */
#include "statistics/spcgtj.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/kccx_common.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "inventory/documentpreview.h"
#include "statistics/spcgtj_cx.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

// A QPointer turns null when the window is destroyed, so this never dangles.
QPointer<TF_Spcgtj> F_Spcgtj;

namespace {

// The values are page indexes of cxPage, so their order must match the addTab() calls in the
// constructor. GoodsTab is 1 because the summary is the second page added.
enum PurchaseTab { DetailTab, GoodsTab, ClassTab, ChartTabIndex };

} // namespace

TF_Spcgtj::TF_Spcgtj(QWidget* parent) : TForm(QStringLiteral("F_Spcgtj"), QStringLiteral("商品采购统计"), parent)
{
    btn_Search1 = MakeButton(this, QStringLiteral("btn_Search1"), QStringLiteral("高级查找"),
                             [this] { Guarded([this] { btn_Search1Click(); }); });
    btn_ChaKan = MakeButton(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"),
                            [this] { Guarded([this] { btn_ChaKanClick(); }); });
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { Guarded([this] { btn_PrinClick(); }); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { Guarded([this] { btn_ExportClick(); }); });
    btn_Exit = KeyButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    btn_Exit->setText(QStringLiteral("退出"));

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // tabs_ calls back with a tab index, and runTab() does the work for it.
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
    // One pair of dates is registered for all four tabs, so a period chosen on one tab stays in
    // force on the others.
    period = tabs_->addPair(this, {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu")},
                            PeriodEndRule::BareDay, {DetailTab, GoodsTab, ClassTab, ChartTabIndex});
    tsplb = MakeEdit(this, QStringLiteral("tsplb"));
    tName = MakeEdit(this, QStringLiteral("tName"));
    tName->setToolTip(QStringLiteral("回车键开始查询"));
    tName->setMinimumWidth(140);
    RefusePunctuation(tName);
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("统计"), Qt::Key_F2, [this] { btnSearch1Click(); });
    // The panel works together with the class edit, and a pick in it runs the current tab through
    // the same method as the search button.
    RzPanel_GClass = new ClassPanel(this, tsplb, [this] { btnSearch1Click(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    // The total's caption sits in the footer of this column and the count in the footer of the
    // next, so the two read as one phrase. Moving either column splits them.
    cxGrid1View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单号"), 130).footerText(QStringLiteral("合计数："));
    cxGrid1View->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("日期"), 90).count();
    cxGrid1View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 120);
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("g_jm"), QString()).hidden();
    cxGrid1View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    cxGrid1View->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    cxGrid1View->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid1View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid1View->addColumn(QStringLiteral("a_name"), QString()).hidden();
    // The grid is bound to its query once. runTab() later opens new statements on that same query,
    // so the field names above must match what PurchaseJournalSql() selects.
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_GList10")));

    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    AddPurchaseGoodsColumns(cxGrid2View);
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_GHZ")));

    // This grid has no footer sums, which is why FormActivate() sets only a column format for it
    // and no summary format.
    cxGrid3View = new DataGrid(this, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("gcname"), QStringLiteral("类别名称"), 180);
    cxGrid3View->addColumn(QStringLiteral("sl"), QStringLiteral("采购数量"), 100).quantity();
    cxGrid3View->addColumn(QStringLiteral("zje"), QStringLiteral("总采购额"), 120).money();
    cxGrid3View->setQuery(F_DataModule->query(QStringLiteral("Q_GHZ2")));

    cxTab4 = new ChartTab(this);
    cxTab4->setObjectName(QStringLiteral("cxTab4"));
    {
        // A QTabWidget emits currentChanged when its first page is added. With the signals
        // blocked, no listener reacts to a page change while the window is still being built.
        const QSignalBlocker block(cxPage);
        cxPage->addTab(cxGrid1View, QStringLiteral("商品采购明细表"));
        cxPage->addTab(cxGrid2View, QStringLiteral("商品采购汇总表"));
        cxPage->addTab(cxGrid3View, QStringLiteral("商品采购分类统计表"));
        cxPage->addTab(cxTab4, QStringLiteral("商品采购额分类图表显示"));
    }

    auto* tools = LeftBar(this, QStringLiteral("RzPanel1_Btns"), {btn_Search1, btn_ChaKan, btn_Prin, btn_Export, btn_Exit});
    // The cast is unchecked: it relies on LeftBar() giving its widget a QHBoxLayout. The same
    // holds for the selection bar below.
    static_cast<QHBoxLayout*>(tools->layout())->addStretch(1);
    auto* sele = LeftBar(this, QStringLiteral("RzPanel4_Sele"));
    auto* bar = static_cast<QHBoxLayout*>(sele->layout());
    AddPeriodToBar(bar, QStringLiteral("采购时间："), period);
    bar->addWidget(MakeLabel(sele, QStringLiteral("商品类别：")));
    bar->addWidget(tsplb);
    bar->addWidget(MakeLabel(sele, QStringLiteral("商品名称或编号：")));
    bar->addWidget(tName, 1);
    bar->addWidget(btnSearch1);
    auto* body = new QHBoxLayout;
    body->addWidget(RzPanel_GClass);
    body->addWidget(cxPage, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(tools);
    l->addWidget(sele);
    l->addLayout(body, 1);
    resize(1100, 640);
}

void TF_Spcgtj::FormActivate()
{
    // This is the reset step handed to tabs_: it drops the held conditions, the keyword, the class
    // pick and the chart settings together, so that no old restriction stays behind in filter().
    tabs_->activate([this] {
        conditions_.reset();
        tName->clear();
        RzPanel_GClass->reset();
        cxTab4->reset();
    });
    ApplyAmountColumnFormat(cxGrid1View->column(QStringLiteral("gl_dj")));
    ApplyAmountColumnFormat(cxGrid1View->column(QStringLiteral("zhdj")));
    // The journal and the goods summary name the same figures differently: gl_zje and gl_sl in the
    // first, zje and sl in the second. Each pass picks the names for its grid, then formats the
    // amount cells, the amount total and the quantity total.
    for (DataGrid* g : {cxGrid1View, cxGrid2View}) {
        GridColumn* amount = g->column(g == cxGrid1View ? QStringLiteral("gl_zje") : QStringLiteral("zje"));
        ApplyAmountColumnFormat(amount);
        ApplyAmountSummaryFormat(amount);
        ApplyQtySummaryFormat(g->column(g == cxGrid1View ? QStringLiteral("gl_sl") : QStringLiteral("sl")));
    }
    ApplyAmountColumnFormat(cxGrid3View->column(QStringLiteral("zje")));
}

PurchaseStatsFilter TF_Spcgtj::filter() const
{
    // The filter is built anew from the widgets for each run, so a changed date or keyword takes
    // effect at the next run without being stored elsewhere. Blanks around the keyword are cut
    // off.
    PurchaseStatsFilter f;
    f.period = period->period();
    f.classCode = RzPanel_GClass->classCode();
    f.keyword = tName->text().trimmed();
    f.conditions = conditions_.current();
    return f;
}

void TF_Spcgtj::btnSearch1Click()
{
    tabs_->runCurrent();
}

void TF_Spcgtj::runTab(int tab)
{
    // The filter has to be read before conditions_.ran() at the end, because the held conditions
    // last for one run.
    const PurchaseStatsFilter f = filter();
    switch (tab) {
    case DetailTab: OpenStatement(cxGrid1View->query(), PurchaseJournalSql(f)); break;
    case GoodsTab: OpenStatement(cxGrid2View->query(), PurchaseGoodsSummarySql(f)); break;
    case ClassTab: OpenStatement(cxGrid3View->query(), PurchaseClassSummarySql(f)); break;
    case ChartTabIndex:
        // The chart has no query of its own. It opens the class summary on the query of
        // cxGrid3View and plots those rows, so the class grid and the chart hold the same figures.
        OpenStatement(cxGrid3View->query(), PurchaseClassSummarySql(f));
        cxTab4->plot(cxGrid3View->query(), QStringLiteral("gcname"), QStringLiteral("zje"), QStringLiteral("分类采购额"),
                     f.period, QStringLiteral("采购额(元)"));
        break;
    default: break;
    }
    // Tells the held conditions that a run has used them. For example, after a supplier is
    // confirmed in the dialog the run that follows is limited to it, and the next press of F2 is
    // not.
    conditions_.ran();
}

void TF_Spcgtj::btn_Search1Click()
{
    // The dialog is offered for the journal and the goods summary; on the class and chart tabs the
    // button does nothing.
    if (tabs_->current() != DetailTab && tabs_->current() != GoodsTab) return;
    const auto c = AskPurchaseStatsConditions();
    if (!c) return;
    // The conditions must be confirmed before the run, since filter() picks them up from
    // conditions_. A cancelled dialog has already returned above and leaves both the conditions
    // and the grids as they were.
    conditions_.confirm(*c);
    btnSearch1Click();
}

void TF_Spcgtj::btn_ChaKanClick()
{
    // Only a journal line carries a document number, and HasRow() makes sure there is a row to
    // read it from.
    if (tabs_->current() != DetailTab || !HasRow(cxGrid1View)) return;
    inventory::PreviewDocument(cxGrid1View->query()->str(QStringLiteral("gl_djh")), this);
}

DataGrid* TF_Spcgtj::currentGrid() const
{
    switch (tabs_->current()) {
    case DetailTab: return cxGrid1View;
    case GoodsTab: return cxGrid2View;
    case ClassTab: return cxGrid3View;
    // The chart tab ends here, so printing and export must test the result for null.
    default: return nullptr;
    }
}

void TF_Spcgtj::btn_PrinClick()
{
    DataGrid* g = currentGrid();
    if (!g || !HasRow(g)) return;
    ListReport r;
    QString periodLabel = QStringLiteral("统计日期：");
    switch (tabs_->current()) {
    case DetailTab:
        r.title = QStringLiteral("商品采购统计");
        periodLabel = QStringLiteral("采购日期：");
        r.columns = {{QStringLiteral("gl_djh"), QStringLiteral("单号")}, {QStringLiteral("gl_kdrq"), QStringLiteral("日期")},
                     {QStringLiteral("ghs_name"), QStringLiteral("供货商")}, {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                     {QStringLiteral("g_name"), QStringLiteral("商品名称")}, {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                     {QStringLiteral("dw_name"), QStringLiteral("单位")}, {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                     {QStringLiteral("color_name"), QStringLiteral("颜色")}, {QStringLiteral("gl_dj"), QStringLiteral("单价"), QStringLiteral("money")},
                     {QStringLiteral("gl_sl"), QStringLiteral("数量"), QStringLiteral("qty")},
                     {QStringLiteral("gl_zje"), QStringLiteral("总金额"), QStringLiteral("money")},
                     {QStringLiteral("u_name"), QStringLiteral("经办人")}};
        r.footer = QStringLiteral("记录数：{{@count}}　数量合计：{{@sum gl_sl|qty}}　金额合计：{{@sum gl_zje|money}}");
        break;
    case GoodsTab: r = PurchaseGoodsReport(); break;
    // This branch serves the class tab: the chart tab has no grid and has already left at the
    // check above.
    default:
        r.title = QStringLiteral("商品采购分类汇总表");
        r.columns = {{QStringLiteral("gcname"), QStringLiteral("类别名称")}, {QStringLiteral("sl"), QStringLiteral("采购数量"), QStringLiteral("qty")},
                     {QStringLiteral("zje"), QStringLiteral("总采购额"), QStringLiteral("money")}};
        r.footer = QStringLiteral("共{{@count}}条记录　总数量：{{@sum sl|qty}}　总金额：{{@sum zje|money}}");
        break;
    }
    const Period p = period->period();
    // The heading is joined from a label and placeholders for the two dates that setPeriod()
    // supplies. It is set after the switch because the goods branch replaces the whole report `r`.
    r.heading = periodLabel + QStringLiteral("{{date1}} 至 {{date2}}");
    r.setPeriod(p.from, p.to);
    r.preview(g->query(), this);
}

void TF_Spcgtj::btn_ExportClick()
{
    if (DataGrid* g = currentGrid()) ExportGridWithDialog(g, this);
}

void AddPurchaseGoodsColumns(DataGrid* g)
{
    // The field names here, such as gname and dwname, have no underscore, unlike those of the
    // journal. They must agree with the columns of PurchaseGoodsSummarySql() and with
    // PurchaseGoodsReport() below.
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).footerText(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("gname"), QStringLiteral("商品名称"), 140).count();
    g->addColumn(QStringLiteral("dwname"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("ggname"), QStringLiteral("规格型号"), 90);
    g->addColumn(QStringLiteral("colorname"), QStringLiteral("颜色"), 60);
    g->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum();
    g->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 100).money().sum();
    g->addColumn(QStringLiteral("ghsname"), QStringLiteral("供货商名称"), 140);
}

ListReport PurchaseGoodsReport()
{
    // Returns title, columns and footer only. The caller still has to set the heading and the
    // period, as btn_PrinClick() does.
    ListReport r;
    r.title = QStringLiteral("商品采购汇总表");
    r.columns = {{QStringLiteral("ghsname"), QStringLiteral("供货商")}, {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                 {QStringLiteral("gname"), QStringLiteral("商品名称")}, {QStringLiteral("dwname"), QStringLiteral("单位")},
                 {QStringLiteral("ggname"), QStringLiteral("规格型号")}, {QStringLiteral("colorname"), QStringLiteral("颜色")},
                 {QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("qty")},
                 {QStringLiteral("zje"), QStringLiteral("总金额"), QStringLiteral("money")}};
    r.footer = QStringLiteral("共{{@count}}条记录　总数量：{{@sum sl|qty}}　总金额：{{@sum zje|money}}");
    return r;
}

} // namespace statistics
