/*
 * Lists the purchasing work of the staff on three tabs: documents with their lines, single goods
 * lines, and totals per goods item. The period, the salesperson combo and the confirmed search
 * conditions are gathered into one filter, from which the current tab's statement is built and
 * opened on the query behind its grid. The documents tab then loads the lines of its current row
 * into a second grid. Viewing, printing and exporting work on whichever tab is current.
 */
#include "statistics/ywycgtj.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "statistics/spcgtj.h"
#include "statistics/ywycgtj_cx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Ywycgtj> F_Ywycgtj;

namespace {

// Caption of the combo's all-staff entry; filter takes index 0 to mean no restriction.
const QString kAllStaffPurchase = QStringLiteral("所有业务员");

} // namespace

// Builds the widgets and binds each grid to a named query of F_DataModule, which therefore has to
// exist before this window does. Data is loaded later, through the tabs.
TF_Ywycgtj::TF_Ywycgtj(QWidget* parent) : TForm(QStringLiteral("F_Ywycgtj"), QStringLiteral("业务员采购统计"), parent)
{
    // The action is moved into the click handler, which outlives this call, and runs inside
    // Guarded.
    const auto button = [this](const QString& name, const QString& caption, std::function<void()> action) {
        return MakeButton(this, name, caption, [action = std::move(action)] { Guarded(action); });
    };
    btn_Search1 = button(QStringLiteral("btn_Search1"), QStringLiteral("查找"), [this] { btn_Search1Click(); });
    btn_ChaKan = button(QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Prin = button(QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = KeyButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    // Set again after KeyButton so that the button reads just the plain caption.
    btn_Exit->setText(QStringLiteral("退出"));

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
    // A change of tab drops the supplier of "查找".
    tabs_->onEnter([this](int tab) {
        // Has to be cleared before runTab, whose filter would otherwise still carry the supplier.
        supplierCode_.clear();
        runTab(tab);
    });
    // One pair of dates serves all three tabs, so a period chosen on one of them holds on the
    // others.
    period = tabs_->addPair(this, {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu")},
                            PeriodEndRule::BareDay, {DocumentsTab, JournalTab, GoodsTab});
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    comUser->setMinimumWidth(120);
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("统计"), Qt::Key_F2, [this] { btnSearch1Click(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("ghs_sn"), QString()).hidden();
    cxGrid1View->addColumn(QStringLiteral("ck_sn"), QString()).hidden();
    // The footer label sits in this column and the count in the next, so the two read as one
    // phrase.
    cxGrid1View->addColumn(QStringLiteral("rq"), QStringLiteral("开单日期"), 90).footerText(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("业务员"), 70).count();
    cxGrid1View->addColumn(QStringLiteral("zflx"), QStringLiteral("业务类型"), 80);
    cxGrid1View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
    cxGrid1View->addColumn(QStringLiteral("yfje"), QStringLiteral("应付金额"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("sfje"), QStringLiteral("实付金额"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("u_sn"), QString()).hidden();
    cxGrid1View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid1View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 120);
    cxGrid1View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid1View->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Ywytj")));
    // While the tabs are being activated row changes are ignored here; runTab loads the lines
    // itself once the documents are open.
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this] {
        if (!tabs_->activating()) Guarded([this] { setYwyDetailList(); });
    });
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });
    cxGrid11View = SalespersonDocumentLinesGrid(this);
    cxGrid11View->setQuery(F_DataModule->query(QStringLiteral("Q_Ywytj1")));
    Label4 = MakeLabel(this, QString(), QStringLiteral("Label4"));

    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单号"), 130).count(QStringLiteral("记录数:"));
    cxGrid2View->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90);
    cxGrid2View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 120);
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid2View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid2View->addColumn(QStringLiteral("ck_sn"), QString()).hidden();
    cxGrid2View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid2View->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    cxGrid2View->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    cxGrid2View->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid2View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid2View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid2View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Ywytj2")));
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });

    cxGrid3View = new DataGrid(this, QStringLiteral("cxGrid3View"));
    AddPurchaseGoodsColumns(cxGrid3View);
    cxGrid3View->setQuery(F_DataModule->query(QStringLiteral("Q_Ywytj3")));

    SalespersonGridMenu(this, {cxGrid1View, cxGrid2View, cxGrid3View}, [this] { btn_ExportClick(); });

    auto* tab1 = new QWidget(this);
    tab1->setObjectName(QStringLiteral("cxTab1"));
    auto* t1 = new QVBoxLayout(tab1);
    t1->addWidget(cxGrid1View, 3);
    auto* caption = new QHBoxLayout;
    caption->addWidget(MakeLabel(tab1, QStringLiteral("单据的详细信息：")));
    caption->addWidget(Label4, 1);
    t1->addLayout(caption);
    t1->addWidget(cxGrid11View, 2);
    {
        // The first addTab raises currentChanged, which must not reach a listener before the
        // window is complete. The pages are added in the order of the Tab enum, because tab
        // numbers are compared with its values.
        const QSignalBlocker block(cxPage);
        cxPage->addTab(tab1, QStringLiteral("业务员采购单据表"));
        cxPage->addTab(cxGrid2View, QStringLiteral("商品明细表"));
        cxPage->addTab(cxGrid3View, QStringLiteral("商品汇总表"));
    }

    auto* tools = LeftBar(this, QStringLiteral("RzPanel1_Btns"), {btn_Search1, btn_ChaKan, btn_Prin, btn_Export, btn_Exit});
    // The cast relies on LeftBar having given its widget a QHBoxLayout; with another layout type
    // it would be undefined behaviour.
    static_cast<QHBoxLayout*>(tools->layout())->addStretch(1);
    auto* sele = LeftBar(this, QStringLiteral("RzPanel4_Sele"));
    auto* bar = static_cast<QHBoxLayout*>(sele->layout());
    AddPeriodToBar(bar, QStringLiteral("采购时间："), period);
    bar->addWidget(MakeLabel(sele, QStringLiteral("业务员名称：")));
    bar->addWidget(comUser);
    bar->addWidget(btnSearch1);
    bar->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(tools);
    l->addWidget(sele);
    l->addWidget(cxPage, 1);
    resize(1100, 640);
}

// Fills the salesperson combo and lets the tabs start, then applies the decimal formats to all
// four grids, so they are renewed at each activation.
void TF_Ywycgtj::FormActivate()
{
    // The window starts from its request: no supplier chosen elsewhere
    // restricts it. The conditions of "查找" stay.
    supplierCode_.clear();
    unmatchedStaff_.clear();
    tabs_->activate([this] {
        // A requested name that is missing from the combo is kept for filter. The request is then
        // emptied so that it affects one showing and the next starts without it.
        unmatchedStaff_ = FillSalespersonCombo(comUser, kAllStaffPurchase, request_.staffName);
        request_ = {};
    });
    ApplyDecimalFormats(cxGrid1View);
    ApplyDecimalFormats(cxGrid11View);
    ApplyDecimalFormats(cxGrid2View);
    ApplyDecimalFormats(cxGrid3View);
}

// Collects what the window currently asks for. The combo has three cases: above 0 the shown name
// is used, at 0 nobody is singled out, and at -1 the unmatched name is passed on. That last case
// keeps a request for an unknown person from turning into the figures of all staff.
StaffPurchaseFilter TF_Ywycgtj::filter() const
{
    StaffPurchaseFilter f;
    f.period = period->period();
    if (comUser->currentIndex() > 0) f.staffName = comUser->currentText();
    else if (comUser->currentIndex() < 0) f.staffName = unmatchedStaff_;
    f.supplierCode = supplierCode_;
    f.conditions = conditions_.current();
    return f;
}

// Reruns the current tab and leaves the supplier in place, unlike a change of tab.
void TF_Ywycgtj::btnSearch1Click()
{
    tabs_->runCurrent();
}

// Opens the statement of the given tab with a filter taken once at the start. A number outside the
// enum does nothing.
void TF_Ywycgtj::runTab(int tab)
{
    const StaffPurchaseFilter f = filter();
    switch (tab) {
    case DocumentsTab: {
        {
            // Opening the query can move the current row and so raise currentRowChanged. With the
            // grid blocked, the lines are loaded once, by the explicit call below.
            const QSignalBlocker block(cxGrid1View);
            OpenStatement(cxGrid1View->query(), StaffPurchaseDocumentsSql(f));
        }
        setYwyDetailList();
        break;
    }
    case JournalTab: OpenStatement(cxGrid2View->query(), StaffPurchaseJournalSql(f)); break;
    case GoodsTab: OpenStatement(cxGrid3View->query(), StaffPurchaseGoodsSql(f)); break;
    default: break;
    }
}

// Shows the lines of the current document and names it in the label, as number, salesperson and
// supplier. Without a row both are emptied, so nothing of an earlier document stays behind.
void TF_Ywycgtj::setYwyDetailList()
{
    Query* docs = cxGrid1View->query();
    Query* lines = cxGrid11View->query();
    if (!HasRow(cxGrid1View)) {
        lines->close();
        Label4->clear();
        return;
    }
    const QString docNo = docs->str(QStringLiteral("djh"));
    Label4->setText(docNo + QStringLiteral("  ") + docs->str(QStringLiteral("u_name")) + QStringLiteral("  ") +
                    docs->str(QStringLiteral("ghs_name")));
    const SqlText t = StaffPurchaseDocumentLinesSql(docNo);
    // An empty statement means there is nothing to run for this number; closing the query removes
    // the lines of the document shown before.
    if (t.sql.isEmpty()) lines->close();
    else OpenStatement(lines, t);
}

// A cancelled dialog returns no value and leaves the conditions, supplier and combo as they were.
// A confirmed one replaces them all and runs the current tab.
void TF_Ywycgtj::btn_Search1Click()
{
    const auto c = AskStaffPurchaseConditions();
    if (!c) return;
    // The values are assigned by position, so their order has to follow the fields of
    // StaffPurchaseConditions.
    conditions_.confirm({c->handlerName, c->documentKind, c->warehouseCode});
    supplierCode_ = c->partner.code;
    {
        const QSignalBlocker block(comUser);
        unmatchedStaff_.clear();
        // An empty name selects the all-staff entry. A name the combo lacks gives -1 from
        // findText, which qMax raises to 0; the name still takes part through the conditions
        // confirmed above.
        comUser->setCurrentIndex(c->handlerName.isEmpty() ? 0 : qMax(0, comUser->findText(c->handlerName, Qt::MatchExactly)));
    }
    btnSearch1Click();
}

// Opens the document behind the current row of the documents or the journal tab. A row of the
// goods tab sums up an item and belongs to no single document, so nothing happens there.
void TF_Ywycgtj::btn_ChaKanClick()
{
    switch (tabs_->current()) {
    case DocumentsTab: {
        if (!HasRow(cxGrid1View)) return;
        Query* q = cxGrid1View->query();
        inventory::PreviewDocument(q->str(QStringLiteral("djh")), this,
                                   {q->str(QStringLiteral("ck_name")), q->str(QStringLiteral("rq")), q->str(QStringLiteral("u_name"))});
        break;
    }
    case JournalTab:
        inventory::PreviewListedDocument(cxGrid2View->query(), QStringLiteral("gl_djh"), QStringLiteral("gl_kdrq"), this);
        break;
    default: break;
    }
}

// Gives printing and exporting the main grid of the current tab, not the lines grid below the
// documents. The result is null when no known tab is current, and both callers test for that.
DataGrid* TF_Ywycgtj::currentGrid() const
{
    switch (tabs_->current()) {
    case DocumentsTab: return cxGrid1View;
    case JournalTab: return cxGrid2View;
    case GoodsTab: return cxGrid3View;
    default: return nullptr;
    }
}

// Describes the report for the current tab and previews it over the grid's query. Nothing is
// printed without a row. The columns are listed separately from the grid's, so a column added to
// the grid does not appear on paper by itself.
void TF_Ywycgtj::btn_PrinClick()
{
    DataGrid* g = currentGrid();
    if (!g || !HasRow(g)) return;
    using C = ListReportColumn;
    const auto money = [](const QString& f, const QString& c) { return C{f, c, QStringLiteral("money")}; };
    const auto qty = [](const QString& f, const QString& c) { return C{f, c, QStringLiteral("qty")}; };
    ListReport r;
    QString periodLabel = QStringLiteral("统计日期：");
    switch (tabs_->current()) {
    case DocumentsTab:
        r.title = QStringLiteral("业务员采购单据表");
        r.columns = {{QStringLiteral("djh"), QStringLiteral("单号")}, {QStringLiteral("rq"), QStringLiteral("开单日期")},
                     {QStringLiteral("u_name"), QStringLiteral("业务员")}, {QStringLiteral("zflx"), QStringLiteral("业务类型")},
                     money(QStringLiteral("yfje"), QStringLiteral("应付金额")), money(QStringLiteral("sfje"), QStringLiteral("实付金额")),
                     {QStringLiteral("ck_name"), QStringLiteral("仓库")}, {QStringLiteral("ghs_name"), QStringLiteral("供货商")}};
        // The sums name query fields, so yfje and sfje here have to match the fields in the column
        // list.
        r.footer = QStringLiteral("记录数：{{@count}}　合计应付金额：{{@sum yfje|money}}　合计实付金额：{{@sum sfje|money}}");
        break;
    case JournalTab:
        r.title = QStringLiteral("业务员采购商品明细表");
        periodLabel = QStringLiteral("采购日期：");
        r.columns = {{QStringLiteral("gl_djh"), QStringLiteral("单号")}, {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                     {QStringLiteral("ghs_name"), QStringLiteral("供货商")}, {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                     {QStringLiteral("g_name"), QStringLiteral("商品名称")}, {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                     {QStringLiteral("dw_name"), QStringLiteral("单位")}, {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                     {QStringLiteral("color_name"), QStringLiteral("颜色")}, money(QStringLiteral("gl_dj"), QStringLiteral("单价")),
                     qty(QStringLiteral("gl_sl"), QStringLiteral("数量")), money(QStringLiteral("gl_zje"), QStringLiteral("总金额")),
                     {QStringLiteral("u_name"), QStringLiteral("经办人")}};
        r.footer = QStringLiteral("记录数：{{@count}}　数量合计：{{@sum gl_sl|qty}}　金额合计：{{@sum gl_zje|money}}");
        break;
    // This assigns the whole report, so the heading and the period must be set after the switch or
    // they would be lost.
    default: r = PurchaseGoodsReport(); break;
    }
    const Period p = period->period();
    r.heading = periodLabel + QStringLiteral("{{date1}} 至 {{date2}}");
    r.setPeriod(p.from, p.to);
    r.preview(g->query(), this);
}

void TF_Ywycgtj::btn_ExportClick()
{
    if (DataGrid* g = currentGrid()) ExportGridWithDialog(g, this);
}

} // namespace statistics
