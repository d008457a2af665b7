/*
 * Shows posted purchase receipts in a modal query window and lets the user start a return from
 * one. The constructor gives a shared DocQueryTab callbacks for its SQL, menus and printing, and
 * these read the window's current filters when they run. Opening goes through run(), which stores
 * the request, executes the window and gives back what was picked. A picked receipt or line goes
 * through handOver(), which either keeps it for run()'s caller or fills the return window. The
 * search dialog at the end, with its supplier list, feeds the filters that query() collects.
 */
#include "purchasing/cgth_zdth.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/querycolumns.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "purchasing/cgjh_detail.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_zdth_rules.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// A QPointer turns null when its window is destroyed, so code that may run before the window
// exists, such as PickReceiptForReturn, tests it first.
QPointer<TF_Cgth_Zdth> F_Cgth_Zdth;
QPointer<TF_Cgth_Zdth_Search> F_Cgth_Zdth_Search;
QPointer<TF_Cgth_Zdth_Search_GhsSele> F_Cgth_Zdth_Search_GhsSele;

namespace {

void QueryGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
}

// The supplier column leads in the rows of one goods (cxGrid1View) but not in the detail grid
// (cxGrid5View); both take quantity and amount from gl_sl and gl_zje.
JournalFields ReceiptJournalFields(bool supplierFirst)
{
    return {.partnerCaption = QStringLiteral("供货商名称"),
            .partnerFirst = supplierFirst,
            .qty = QStringLiteral("gl_sl"),
            .amount = QStringLiteral("gl_zje")};
}

// The fields of the receipts listed.
DocumentListFields ReceiptListFields()
{
    // Both the receipts grid and the printed documents list are built from these fields, so a
    // change here shows up in both.
    return {.number = QStringLiteral("j_sn"),
            .date = QStringLiteral("j_jhrq"),
            .partner = QStringLiteral("ghs_name"),
            .partnerCaption = QStringLiteral("供货商名称"),
            .due = QStringLiteral("j_yfje"),
            .paid = QStringLiteral("j_sfje"),
            .discount = QStringLiteral("j_yhje"),
            .discountWidth = 90,
            .originalNo = QStringLiteral("j_sn2"),
            .originalNoWidth = 90,
            .note = QStringLiteral("j_note"),
            .amountUnit = QStringLiteral("元")};
}

// Receipts carry their number in j_sn and journal rows in gl_djh, so the tab is told both fields
// to find the receipt behind a row.
DocQueryTab::Spec ReceiptQuerySpec()
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    using L = DocQueryTab::List;
    return {.queries = QStringLiteral("Q_CgthZdth"),
            .documents = QStringLiteral("cxGrid2View"),
            .lines = QStringLiteral("cxGrid3View"),
            .summary = QStringLiteral("cxGrid4View"),
            .goodsDocuments = QStringLiteral("cxGrid1View"),
            .detail = QStringLiteral("cxGrid5View"),
            .docLabel = QStringLiteral("ghsname"),
            .goodsLabel = QStringLiteral("gname"),
            .goodsDocumentsCaption = QString(),
            .keywordCaption = QStringLiteral("按供货商/单据号查询："),
            .rDocuments = QStringLiteral("rbDj"),
            .rSummary = QStringLiteral("rbHz"),
            .rDetail = QStringLiteral("rbMx"),
            .viewOrder = {V::Summary, V::Detail, V::Documents},
            .search = QStringLiteral("btnSearch2"),
            .filterCaption = QStringLiteral("详细查找"),
            .filter = QStringLiteral("btn_ChaZhao"),
            .view = QStringLiteral("btnChaKan"),
            .exportName = QStringLiteral("btnExport"),
            .exit = QStringLiteral("btnExit"),
            .searchBesideViews = true,
            .keywordFirst = true,
            .commands = {C::View, C::Filter, C::Print, C::Export, C::Exit},
            .print = QStringLiteral("btnPrint"),
            .openingLists = {L::Documents, L::GoodsDocuments, L::Detail},
            .exportDocuments = {QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)")},
            .exportSummary = {QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)")},
            .closeEmpty = false,
            .docNoField = QStringLiteral("j_sn"),
            .journalDocNoField = QStringLiteral("gl_djh"),
            .docNameField = QStringLiteral("ghs_name")};
}

} // namespace

TF_Cgth_Zdth::TF_Cgth_Zdth(QWidget* parent)
    : TForm(QStringLiteral("F_Cgth_Zdth"), QStringLiteral("采购单据查询"), parent)
{
    queryTab = new DocQueryTab(this, ReceiptQuerySpec());
    DocQueryTab* t = queryTab;
    tchkKey = t->tchkKey;
    tchkKey->setToolTip(QStringLiteral("回车键开始查询"));
    tdate1 = t->tdate1;
    tdate2 = t->tdate2;
    btnSearch2 = t->btnSearch;
    // F2 is bound to the same handler as the search button, so both run the query with whatever
    // the tab holds at that moment.
    SetButtonKey(this, btnSearch2, Qt::Key_F2, [this] { btnSearch2Click(); });
    rbHz = t->rHzb;
    rbMx = t->rMxb;
    rbDj = t->rDjb;
    cxGrid2View = t->cxGrid2;
    cxGrid3View = t->cxGrid3;
    cxGrid4View = t->cxGrid4;
    // The window's grid names do not follow the tab's numbering from here on: cxGrid1View is the
    // tab's cxGrid5 and cxGrid5View its cxGrid6.
    cxGrid1View = t->cxGrid5;
    cxGrid5View = t->cxGrid6;
    // The callbacks call query() each time they run instead of capturing its result, so a changed
    // keyword, period or dialog filter takes effect on the next query.
    t->documentsSql = [this] { return ReceiptDocumentsSql(query()); };
    t->summarySql = [this] { return ReceiptGoodsSummarySql(query()); };
    t->detailSql = [this] { return ReceiptJournalSql(query()); };
    // The lines depend on the receipt number alone; period and filters do not narrow them.
    t->linesSql = [](const QString& no) { return ReceiptLinesSql(no); };
    t->goodsDocumentsSql = [this](const QString& goods) { return ReceiptGoodsJournalSql(goods, query()); };
    t->filter = [this] { btn_ChaZhaoClick(); };
    t->showDocument = [this](const QString& no) { showReceipt(no, false); };
    t->printDocument = [this](const QString& no) { showReceipt(no, true); };
    // The lines grid offers the return of one line, the receipts grid the return or printing of a
    // whole receipt; the actions are disabled while their grid has no rows.
    t->listMenu = [this](QMenu& m, DataGrid* g) {
        if (g == cxGrid3View) {
            m.addAction(QStringLiteral("退货(&Z)"), this, [this] { Guarded([this] { btnRThClick(); }); })
                ->setEnabled(cxGrid3View->rowCount() > 0);
        } else if (g == cxGrid2View) {
            const bool rows = cxGrid2View->rowCount() > 0;
            m.addAction(QStringLiteral("整单退货(&Y)"), this, [this] { Guarded([this] { btnZdthClick(); }); })
                ->setEnabled(rows);
            m.addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] {
                 // The focused number is read when the action is triggered, not when the menu is
                 // built.
                 Guarded([this] { showReceipt(queryTab->focusedDocNo(), true); });
             })->setEnabled(rows);
        }
    };
    btnZdth = MakeButton(this, QStringLiteral("btnZdth"), QStringLiteral("整单退货"), [this] { btnZdthClick(); });
    t->insertCommand(btnZdth, DocQueryTab::Command::Export);
    // Both builders use the grid pointers and queryTab assigned above, so they cannot be moved
    // before those assignments.
    buildColumns();
    buildListReports();

    // The tab fills the window within the window's own margins.
    t->layout()->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(t);
    resize(1060, 640);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

void TF_Cgth_Zdth::buildColumns()
{
    // A nonzero j_th marks a receipt already returned as a whole, the same condition btnZdthClick
    // tests before it starts a return.
    AddDocumentColumns(cxGrid2View, ReceiptListFields())
        .toneWhen(GridTone::Red, [](const GridRow& r) { return r.number(QStringLiteral("j_th")) != 0; });
    cxGrid2View->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    QueryGoodsColumns(cxGrid3View);
    cxGrid3View->column(QStringLiteral("g_sn"))->count(QStringLiteral("品种合计："));
    cxGrid3View->addColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3View->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3View->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    AddGoodsSummaryColumns(cxGrid4View, false);
    AddJournalColumns(cxGrid1View, ReceiptJournalFields(true));
    AddJournalColumns(cxGrid5View, ReceiptJournalFields(false));
}

void TF_Cgth_Zdth::buildListReports()
{
    // Summary and Detail have their own reports and any other view falls through to the documents
    // list, so a view added later would print as that list until it gets a branch.
    queryTab->listReport = [](DocQueryTab::View v) -> ListReport {
        if (v == DocQueryTab::View::Summary) return GoodsSummaryListReport(QStringLiteral("商品采购进货汇总表"));
        if (v == DocQueryTab::View::Detail)
            return JournalListReport(QStringLiteral("商品采购进货明细表"), QStringLiteral("进货单号"), QStringLiteral("gl_sl"),
                                     QStringLiteral("gl_zje"),
                                     {{QStringLiteral("ck_name"), QStringLiteral("仓库")},
                                      {QStringLiteral("u_name"), QStringLiteral("经办人")},
                                      {QStringLiteral("ghs_name"), QStringLiteral("供货商")}});
        return DocumentsListReport(QStringLiteral("采购进货单据表"), ReceiptListFields());
    };
}

void TF_Cgth_Zdth::FormActivate()
{
    // View and keyword are set before setPeriod, because setPeriod runs the query at once and
    // would otherwise search with the old ones.
    queryTab->setView(DocQueryTab::View::Documents);
    // The requested keyword is used up here, so a further activation starts with an empty search
    // box.
    tchkKey->setText(std::exchange(request_.keyword, QString()));
    const QDate today = QDate::currentDate();
    // The period runs from the first day of the previous month to today: on 15 March it starts on
    // 1 February, on 10 January on 1 December of the year before.
    setPeriod(QDate(today.year(), today.month(), 1).addMonths(-1), today);
}

void TF_Cgth_Zdth::setPeriod(const QDate& from, const QDate& to)
{
    queryTab->setPeriod(from, to);
    btnSearch2Click();
}

// Keyword and dates come from the tab as it stands; warehouse and operator come from the members
// that btn_ChaZhaoClick fills.
PurchaseDocQuery TF_Cgth_Zdth::query() const
{
    PurchaseDocQuery q;
    q.keyword = queryTab->keyword();
    q.dateFrom = queryTab->from();
    q.dateTo = queryTab->to();
    q.warehouseCode = filterWarehouse_;
    q.operatorName = filterOperator_;
    return q;
}

void TF_Cgth_Zdth::btnSearch2Click()
{
    queryTab->runQuery();
}

void TF_Cgth_Zdth::showReceipt(const QString& no, bool direct)
{
    Query h(QStringLiteral("ViewReceipt"));
    // The left joins keep a receipt printable when its supplier, warehouse or user row no longer
    // exists. Should a number occur more than once, the row with the lowest id is taken.
    h.setSql(QStringLiteral("select d.*, s.ghs_name, c.ck_name, u.u_name from kzm_jhd d "
                            "left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                            "left join kzm_user u on u.u_sn=d.u_sn where d.j_sn=? order by d.id limit 1"),
             {no});
    h.open();
    // An empty or unknown number ends here without a message.
    if (h.isEmpty()) return;
    ReceiptPrintout p;
    p.names = {h.str(QStringLiteral("ghs_name")), h.str(QStringLiteral("ck_name")), h.str(QStringLiteral("u_name"))};
    p.payable = h.money(QStringLiteral("j_yfje"));
    // r refers to p.values, so the assignments below reach ReceiptReportVariables through p.
    PurchaseReceipt& r = p.values;
    r.docNo = no;
    r.supplierCode = h.str(QStringLiteral("ghs_sn"));
    r.date = h.str(QStringLiteral("j_jhrq"));
    r.note = h.str(QStringLiteral("j_note"));
    r.paid = h.money(QStringLiteral("j_sfje"));
    Report rep;
    rep.loadFromFile(Report::templatePath(QStringLiteral("cgjh.fr3")));
    const auto vars = ReceiptReportVariables(p);
    for (auto it = vars.begin(); it != vars.end(); ++it) rep.setVariable(it.key(), it.value());
    // The printed lines come from Q_GoodsPrin, a dataset shared through the data module, so it is
    // closed only after printing or the preview has returned.
    OpenReceiptPrintLines(no, false);
    rep.setDataset(F_DataModule->Q_GoodsPrin);
    if (direct) rep.print(1, this);
    else rep.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Cgth_Zdth::handOver(const ReturnFromReceipt& from)
{
    // Opened for the return window, the choice is stored before closing, because run() reads
    // result_ as soon as exec() returns.
    if (request_.forReturnWindow) {
        result_ = from;
        closeWithoutAsking();
        return;
    }
    TF_Cgth* w = Kept(F_Cgth);
    // The return window is shown only when takeReceipt accepts the receipt.
    if (w->takeReceipt(from)) w->exec();
}

void TF_Cgth_Zdth::btnZdthClick()
{
    const QString no = queryTab->focusedDocNo();
    if (no.isEmpty()) return;
    // The database is asked instead of the grid, whose rows may be older than the last return. A
    // null j_th counts as 0, that is, not yet returned.
    if (RowExists(QStringLiteral("select 1 from kzm_jhd where j_sn=? and coalesce(j_th, 0)<>0"), {no})) {
        ShowInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        return;
    }
    // The 0 in place of a line id stands for the whole receipt; btnRThClick passes the id of a
    // single line.
    handOver({no, 0});
}

void TF_Cgth_Zdth::btnRThClick()
{
    Query* l = cxGrid3View->query();
    if (!HasRow(l)) return;
    handOver({l->str(QStringLiteral("j_sn")), l->field(QStringLiteral("id")).asInt64()});
}

void TF_Cgth_Zdth::btn_ChaZhaoClick()
{
    const auto search = AskPurchaseDocSearch(this);
    // Leaving the dialog changes nothing: filters, keyword and period stay as they were.
    if (!search) return;
    // The filters stay until the dialog is used again.
    filterWarehouse_ = search->warehouseCode;
    filterOperator_ = search->operatorName;
    // The supplier text replaces whatever is in the search box, and is empty when the dialog gave
    // none.
    tchkKey->setText(search->partnerText);
    queryTab->setPeriod(search->dateFrom, search->dateTo);
    btnSearch2Click();
}

std::optional<ReturnFromReceipt> TF_Cgth_Zdth::run(const ReceiptQueryRequest& request)
{
    // The request must be in place before exec(), since FormActivate takes the keyword from it and
    // handOver tests its flag. Resetting result_ keeps an earlier choice from being returned when
    // the window is left without one.
    request_ = request;
    result_.reset();
    exec();
    // The window object can serve later calls, so the return flag must not outlast this one.
    request_ = {};
    return std::exchange(result_, std::nullopt);
}

std::optional<ReturnFromReceipt> ShowReceiptQuery(const ReceiptQueryRequest& request)
{
    return Kept(F_Cgth_Zdth)->run(request);
}

std::optional<ReturnFromReceipt> PickReceiptForReturn(QWidget*, const QString& keyword)
{
    // One window instance serves all callers. A second run() while it is open would overwrite the
    // request_ and result_ of the first, so the pick is refused with a message.
    if (F_Cgth_Zdth && F_Cgth_Zdth->isVisible()) {
        ShowInfo(QStringLiteral("“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
        return std::nullopt;
    }
    return ShowReceiptQuery({.keyword = keyword, .forReturnWindow = true});
}

// Configures the shared search dialog for suppliers; pickPartner opens the supplier list at the
// given point and returns its choice. tghs is a second name for the base class's partner field,
// not a separate control.
TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : TDocSearchDialog({.instanceName = QStringLiteral("F_Cgth_Zdth_Search"),
                        .partnerCaption = QStringLiteral("供  货  商："),
                        .partnerField = QStringLiteral("tghs"),
                        .pickPartner = [](const QPoint& at) { return Kept(F_Cgth_Zdth_Search_GhsSele)->pick(at); }},
                       parent),
      tghs(partner)
{
}

// Configures the shared partner list for the supplier side, with cxGridGhs as a second name for
// the base class's list.
TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : TPartnerSearchList({.instanceName = QStringLiteral("F_Cgth_Zdth_Search_GhsSele"),
                          .caption = QStringLiteral("查找供货商"),
                          .side = PartnerSide::Supplier,
                          .grid = QStringLiteral("cxGridGhs"),
                          .columns = [](DataGrid* g) { cgjh_detail::SupplierColumns(g, true); }},
                         parent),
      cxGridGhs(list)
{
}

std::optional<PurchaseDocSearch> AskPurchaseDocSearch(QWidget*)
{
    return Kept(F_Cgth_Zdth_Search)->ask();
}

} // namespace purchasing
