/*
 * Lists posted sales as documents, goods summary, detail lines or daily chart, prints a sale and
 * sends it on to a return. A DocQueryTab runs the lists; the constructor gives it callbacks that
 * build the SQL and takes over its widgets under this window's names. ShowSalesQuery enters
 * through run, which stores the request and shows the window; FormActivate then sets the opening
 * conditions and searches. A return leaves through returnIntoWindow, either to the caller's take
 * callback or into the return window. request_, taken_, searched_ and shown_ carry the state
 * between these steps.
 */
#include "sales/xsdjcx.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "platform/chart.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "platform/querycolumns.h"
#include "platform/report.h"
#include "platform/toast.h"
#include "sales/spxs_print.h"
#include "sales/xsth.h"
#include "sales/engine/xsth_query.h"
#include "sales/xsth_search.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Xsdjcx> F_Xsdjcx;

namespace {

DocQueryTab::Spec SalesQuerySpec()
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    // The quoted widget names are this window's, not the tab's members: goodsDocuments is called
    // cxGrid1 and detail cxGrid5, which the constructor matches when it takes the grids over. Each
    // chart content pairs a caption with the field drawn for it, so SalesChartSql has to return
    // xsje, xssl and xslr beside the label ls_xsrq.
    return {.queries = QStringLiteral("Q_Xsdjcx"),
            .goodsDocuments = QStringLiteral("cxGrid1"),
            .detail = QStringLiteral("cxGrid5"),
            .docLabel = QStringLiteral("ghsname"),
            .goodsLabel = QStringLiteral("gname"),
            .linesCaption = QStringLiteral("单据的详细信息："),
            .goodsDocumentsCaption = QStringLiteral("商品销售明细："),
            .periodCaption = QStringLiteral("开单日期："),
            .keywordCaption = QStringLiteral("按客户/单据号查询："),
            .keywordGap = 0,
            .viewOrder = {V::Documents, V::Summary, V::Detail, V::Chart},
            .search = QStringLiteral("btnSearch2"),
            .filterCaption = QStringLiteral("详细查找"),
            .filter = QStringLiteral("btn_ChaZhao"),
            .searchBesideViews = true,
            .commands = {C::View, C::Filter, C::Print, C::Export, C::Exit},
            .openingLists = {DocQueryTab::List::Documents},
            .exportDocuments = {QStringLiteral("单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)")},
            .exportSummary = {QStringLiteral("汇总表(&Y)"), QStringLiteral("商品销售明细(&Z)")},
            .closeEmpty = false,
            .docNameField = QStringLiteral("kh_name"),
            .chart = {.radio = QStringLiteral("rTjt"),
                      .caption = QStringLiteral("日销售统计图"),
                      .label = QStringLiteral("ls_xsrq"),
                      .contents = {{QStringLiteral("销售总金额"), QStringLiteral("xsje")},
                                   {QStringLiteral("销售总数量"), QStringLiteral("xssl")},
                                   {QStringLiteral("销售总利润"), QStringLiteral("xslr")}},
                      .initialContent = 1}};
}

// The fields of the sales listed.
DocumentListFields SaleListFields()
{
    // Used twice, for the columns of cxGrid2 and for the printed document list, so a field changed
    // here changes on screen and on paper together.
    return {.date = QStringLiteral("ls_xsrq"),
            .partner = QStringLiteral("kh_name"),
            .partnerCaption = QStringLiteral("客户名称"),
            .due = QStringLiteral("ls_yfje"),
            .dueCaption = QStringLiteral("应收金额"),
            .paid = QStringLiteral("ls_sfje"),
            .paidCaption = QStringLiteral("实收金额"),
            .discount = QStringLiteral("ls_yhje"),
            .originalNo = QStringLiteral("gl_djh2"),
            .note = QStringLiteral("ls_note")};
}

} // namespace

TF_Xsdjcx::TF_Xsdjcx(QWidget* parent) : TForm(QStringLiteral("F_Xsdjcx"), QStringLiteral("销售单据查询"), parent)
{
    queryTab = new DocQueryTab(this, SalesQuerySpec());
    DocQueryTab* t = queryTab;
    tdate1 = t->tdate1;
    tdate2 = t->tdate2;
    tchkKey = t->tchkKey;
    tchkKey->setMinimumWidth(160);
    btnSearch2 = t->btnSearch;
    SetButtonKey(this, btnSearch2, Qt::Key_F2, [this] { btnSearch2Click(); });
    rDjb = t->rDjb;
    rHzb = t->rHzb;
    rMxb = t->rMxb;
    rTjt = t->rTjt;
    panels = t->panels;
    cxGrid2 = t->cxGrid2;
    cxGrid3 = t->cxGrid3;
    cxGrid4 = t->cxGrid4;
    // From here the numbers shift: the tab's cxGrid5 is cxGrid1 in this window, and the tab's
    // cxGrid6 is cxGrid5. Mixing them up would put the columns of one list on the other.
    cxGrid1 = t->cxGrid5;
    cxGrid5 = t->cxGrid6;
    ghsname = t->lDoc;
    gname = t->lGoods;
    btn_Prin = t->btn_Prin;
    btn_Export = t->btn_Export;

    // The run's filters stay for the summary's lower list.
    auto query = [this] { return shown_ = searched_ ? *searched_ : PlainSalesQuery(*queryTab); };
    // Each callback keeps its own copy of query, which holds only this, so it stays usable after
    // the constructor ends. The SQL is built when a list runs and so sees the conditions of that
    // moment. Each run overwrites shown_, whichever view asked for it.
    t->documentsSql = [query] { return SalesDocumentsSql(query()); };
    t->summarySql = [query] { return SalesGoodsSummarySql(query()); };
    t->detailSql = [query] { return SalesJournalSql(query()); };
    t->chartSql = [query] { return SalesChartSql(query()); };
    t->linesSql = [](const QString& no) { return SaleLinesSql(no); };
    // Reads shown_ and not the condition bar: when the operator edits the conditions without
    // searching again, the lower list still agrees with the summary above it.
    t->goodsDocumentsSql = [this](const QString& goods) { return SalesGoodsJournalSql(goods, shown_); };
    // The chart of one good takes only the period from the tab; keyword and detailed search
    // conditions do not narrow it.
    t->chartGoodsSql = [this](const QString& goods) {
        SalesDocQuery q;
        q.dateFrom = queryTab->from();
        q.dateTo = queryTab->to();
        return SalesChartSql(q, goods);
    };
    t->filter = [this] { btn_ChaZhaoClick(); };
    // The number handed over is ignored here and in printDocument, as viewDocument asks the tab
    // for the focused document itself.
    t->showDocument = [this](const QString&) { viewDocument(false); };
    t->printDocument = [this](const QString&) { viewDocument(true); };
    t->listMenu = [this](QMenu& m, DataGrid* g) {
        // The lines of a document offer the return of a single line; the documents and the summary
        // offer the commands for a whole sale, and other grids get no additions.
        if (g == cxGrid3) {
            m.addAction(QStringLiteral("退货(&Z)"), this, [this] { Guarded([this] { btnRThClick(); }); })
                ->setEnabled(HasRow(cxGrid3->query()));
            return;
        }
        if (g != cxGrid2 && g != cxGrid4) return;
        // One row in either the documents or the goods' document list is enough to enable the
        // commands. The handlers still check for an empty document number themselves.
        const bool any = HasRow(cxGrid2->query()) || HasRow(cxGrid1->query());
        m.addAction(QStringLiteral("整单退货(&Y)"), this, [this] { Guarded([this] { btnZdthClick(); }); })->setEnabled(any);
        m.addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] { Guarded([this] { viewDocument(true); }); })
            ->setEnabled(any);
    };
    t->insertCommand(MakeButton(this, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"), [this] { btnZdthClick(); }),
                     DocQueryTab::Command::Exit);
    // These three come after the assignments above, because buildColumns works on the grid
    // pointers set there.
    buildColumns();
    buildChart();
    buildListReports();

    // The tab fills the window within the window's own margins.
    t->layout()->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(t);
    resize(1040, 640);
}

// The field names have to match the statements set in the constructor: SaleLinesSql fills cxGrid3,
// SalesGoodsJournalSql cxGrid1 and SalesJournalSql cxGrid5. A name changed in one of them must be
// changed here too.
void TF_Xsdjcx::buildColumns()
{
    // Documents and their lines; a sale returned whole shows its type in red.
    AddDocumentColumns(cxGrid2, SaleListFields())
        .toneWhen(GridTone::Red, [](const GridRow& r) { return r.text(QStringLiteral("ls_th")) == QLatin1String("1"); });
    cxGrid3->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("品种合计："));
    cxGrid3->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    // The price before the discount beside the price charged, as the sale shows them.
    cxGrid3->addColumn(QStringLiteral("ls_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3->addColumn(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 55).format(RatePattern());
    cxGrid3->addColumn(QStringLiteral("sj"), QStringLiteral("折后价"), 80).money();
    cxGrid3->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);

    AddGoodsSummaryColumns(cxGrid4, true);
    // The customer's name comes as ghs_name in this list and in cxGrid5, but as kh_name in the
    // documents.
    cxGrid1->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 130).count(QStringLiteral("单据合计："));
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGrid1->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90);
    cxGrid1->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).money();
    cxGrid1->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 80).money();
    cxGrid1->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid1->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid1->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid1->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid1->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);

    cxGrid5->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90).count(QStringLiteral("记录数："));
    cxGrid5->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGrid5->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单据号"), 100);
    cxGrid5->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid5->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    cxGrid5->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).money();
    cxGrid5->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 80).money();
    cxGrid5->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid5->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid5->addColumn(QStringLiteral("lr"), QStringLiteral("利润"), 80).money().sum();
    // The rate has no sum, unlike the profit beside it: rates of 20 and 30 would add up to 50,
    // which is the rate of nothing.
    cxGrid5->addColumn(QStringLiteral("lrl"), QStringLiteral("利润率"), 70).format(QStringLiteral("0.00"));
    cxGrid5->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid5->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid5->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid5->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    cxGrid5->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    cxGrid5->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid5->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 130);
}

// The daily chart with its goods list.
void TF_Xsdjcx::buildChart()
{
    DBChart_Tjh = queryTab->chart;
    comNr = queryTab->chartContent;
    RzPanel_Goods = queryTab->chartGoodsPanel;
    cxGrid6 = queryTab->chartGoods;
    cxGrid6->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid6->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid6->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90);
    cxGrid6->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid6->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid6->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid6->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    // g_jm has no column in this list, so a row can match on text the operator does not see. The
    // statement opened in FormActivate delivers it through g.*.
    cxGrid6->setKeywordFields({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    // F5 and the first Esc binding depend on the goods panel being visible: F5 draws the chart of
    // the chosen goods, Esc hides the panel. The plain Esc binding after them closes the window.
    bindKeyWhen(Qt::Key_F5, [this] { return RzPanel_Goods->isVisible(); }, [this] { queryTab->chartOfGoods(); });
    bindKeyWhen(Qt::Key_Escape, [this] { return RzPanel_Goods->isVisible(); }, [this] { RzPanel_Goods->hide(); });
    // Esc closes the query, as it closes every window.
    bindKey(Qt::Key_Escape, [this] { close(); });
}

void TF_Xsdjcx::buildListReports()
{
    // Picks the printed list by view. Only the summary and the detail have their own layout; any
    // other view, the chart included, falls through to the document list.
    queryTab->listReport = [](DocQueryTab::View v) -> ListReport {
        if (v == DocQueryTab::View::Summary) return GoodsSummaryListReport(QStringLiteral("商品销售总表"));
        // The footer adds up gl_sl, gl_zje and lr by field name, so these names must stay the same
        // as in the columns and in SalesJournalSql.
        if (v == DocQueryTab::View::Detail)
            return {.title = QStringLiteral("商品销售明细表"),
                    .columns = {{"gl_kdrq", "开单日期"}, {"gl_djh", "单据号"}, {"g_name", "商品名称"},
                                {"gl_dj", "单价", "money"}, {"gl_sl", "数量", "qty"}, {"gl_zje", "总金额", "money"},
                                {"lr", "利润", "money"}, {"dw_name", "单位"}, {"gg_name", "规格型号"},
                                {"color_name", "颜色"}, {"ghs_name", "客户名称"}},
                    .footer = QStringLiteral("合计　记录数：{{@count}}　数量：{{@sum gl_sl|qty}}　总金额：{{@sum gl_zje|money}}"
                                             "　利润：{{@sum lr|money}}")};
        return DocumentsListReport(QStringLiteral("商品销售单据表"), SaleListFields());
    };
}

// Puts the window into its opening state each time and ends with a search, so the period, the view
// and the keyword have to be set before that last call.
void TF_Xsdjcx::FormActivate()
{
    const QDate today = QDate::currentDate();
    // Runs from the first day of last month to today: opened on 15 March it starts on 1 February,
    // opened in January on 1 December of the year before. Going to day 1 before stepping back
    // avoids the shortening that addMonths does for a day the target month lacks, such as the
    // 31st.
    queryTab->setPeriod(QDate(today.year(), today.month(), 1).addMonths(-1), today);
    queryTab->setView(DocQueryTab::View::Documents);
    queryTab->resetChart();
    // Goods whose g_jy is null count like those with 0 and are listed; other values are left out.
    // The left join keeps goods without a matching class, with an empty gc_name.
    queryTab->openChartGoods(
        {QStringLiteral("select g.*, c.gc_name from kzm_goods g left join kzm_goodsclass c on c.gc_sn=g.gc_sn "
                        "where coalesce(g.g_jy, 0)=0 order by g.id"),
         {}});
    // An empty keyword in the request leaves the box as it is.
    if (!request_.keyword.isEmpty()) tchkKey->setText(request_.keyword);
    btnSearch2Click();
}

void TF_Xsdjcx::FormClose()
{
    queryTab->closeLists();
}

void TF_Xsdjcx::btnSearch2Click()
{
    queryTab->runQuery();
}

void TF_Xsdjcx::btn_ChaZhaoClick()
{
    // The chart view has no detailed search, so the command ends here without a message.
    if (rTjt->isChecked()) return;
    // While searched_ holds a value, the query callback of the constructor uses it in place of the
    // tab's plain conditions.
    RunSalesSearch(this, *queryTab, searched_);
}

// Prints the focused sale at once when direct is set, otherwise shows the preview. Without a
// focused document, or when no variables come back for its number, nothing happens.
void TF_Xsdjcx::viewDocument(bool direct)
{
    const QString no = queryTab->focusedDocNo();
    if (no.isEmpty()) return;
    // The sale with its own customer, warehouse and handler.
    const QHash<QString, QString> vars = PostedSaleReportVariables(no);
    if (vars.isEmpty()) return;
    Report r;
    r.loadFromFile(Report::templatePath(QStringLiteral("spxs.fr3")));
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    const SqlText lines = SalePrintLinesSql(no);
    // Q_GoodsPrin belongs to the data module, not to this window. It is opened before the report
    // gets it as dataset and closed only after printing or preview has returned, since the report
    // takes its lines from it.
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
    if (direct) r.printDirect(1);
    else r.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Xsdjcx::btnPrinClick()
{
    queryTab->print();
}

void TF_Xsdjcx::printList()
{
    queryTab->printList();
}

QList<QPair<QString, DataGrid*>> TF_Xsdjcx::exportChoices() const
{
    return queryTab->exportChoices();
}

// Passes a sale, or one line of it, on to a return. True means that the sale was accepted, not
// that a return was posted: in the second branch it is returned however the return window was
// left.
bool TF_Xsdjcx::returnIntoWindow(const ReturnFromSale& from)
{
    // From the open return window: the return goes there and the query closes.
    if (request_.take) {
        // A refusal keeps this window open and taken_ empty, so the operator can choose another
        // sale.
        if (!request_.take(from)) return false;
        // Stored before closing, because run hands taken_ to the caller as soon as exec ends.
        taken_ = from;
        closeWithoutAsking();
        return true;
    }
    TF_Xsth* w = Kept(F_Xsth);
    if (!w->takeSale(from)) return false;
    // Only a single line is announced, as lineId 0 stands for the whole sale. The toast has to
    // come before exec, which returns only when the return window is left.
    if (from.lineId != 0) ShowToast(QStringLiteral("该商品信息已成功添加到\r\n\r\n当前退货单中。"));
    w->exec();
    return true;
}

// Returns the whole focused sale. The chart is refused with a message, because it shows days and
// not documents.
void TF_Xsdjcx::btnZdthClick()
{
    if (rTjt->isChecked()) {
        ShowInfo(QStringLiteral("请在单据表界面完成退货操作！"));
        return;
    }
    const QString no = queryTab->focusedDocNo();
    if (no.isEmpty()) return;
    // The 0 in place of a line id asks for the whole sale. After an accepted return the search
    // runs again, so the list shows what the return may have changed.
    if (returnIntoWindow({no, 0})) btnSearch2Click();
}

void TF_Xsdjcx::btnRThClick()
{
    Query* l = cxGrid3->query();
    if (!HasRow(l)) return;
    // The document number is taken from the line's own row, so number and line id belong together
    // whatever the other lists have focused.
    returnIntoWindow({l->str(QStringLiteral("gl_djh")), l->field(QStringLiteral("id")).asInt64()});
}

// Shows the window for one request and gives back the sale taken. The request is stored before
// exec, since FormActivate reads its keyword and returnIntoWindow its take callback.
std::optional<ReturnFromSale> TF_Xsdjcx::run(const SaleForReturnRequest& request)
{
    request_ = request;
    taken_.reset();
    exec();
    // Cleared so that the caller's callback is not kept beyond this call.
    request_ = {};
    // Hands the result over and leaves taken_ empty. The caller gets nothing when the operator
    // closed the window without a choice, or when the request had no take callback.
    return std::exchange(taken_, std::nullopt);
}

std::optional<ReturnFromSale> ShowSalesQuery(const SaleForReturnRequest& request)
{
    return Kept(F_Xsdjcx)->run(request);
}

// The pointer is tested first, as it is null before the window is first made and after it is
// destroyed. A window that exists but is hidden counts as not on screen.
bool SalesQueryOnScreen()
{
    return F_Xsdjcx && F_Xsdjcx->isVisible();
}

} // namespace sales
