/*
 * Shows outsourced processing on five query tabs: orders, receipts, material adjustments, and
 * statistics by department and by processor. Each tab holds callbacks that build their SQL when a
 * list is loaded, mostly from the tab's period, its keyword and the chosen processor. That
 * processor is one value shared by the whole window, set from the supplier panel and cleared on
 * activation and when a tab other than the first is opened. Previewing picks a form by the prefix
 * of the document number, and printing picks a report file by tab and view or falls back to the
 * tab's own list.
 */
#include "production/wfcx.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "masterdata/partnerpanel.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "production/engine/wfcx_posting.h"
#include "production/gridcolumns.h"
#include "production/outsourcingforms.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Wfcx> F_Wfcx;

namespace {

// A list held in the window: its title and its upper grid's columns, the
// count and the sums after the table.
ListReport WfGridList(const char* title, const DataGrid* g, const char* footer)
{
    // Columns are taken from the grid when the list is built, so the printout follows the grid.
    // Title and footer contain Chinese text and need the UTF-8 conversion; a Latin-1 one would
    // garble them.
    return {.title = QString::fromUtf8(title), .columns = GridReportColumns(g), .footer = QString::fromUtf8(footer)};
}

// The opening period of a tab: the first day of the previous month to today.
QPair<QDate, QDate> WfOpeningPeriod()
{
    const QDate today = QDate::currentDate();
    // Stepping back from the first of the month avoids Qt's shortening of the day: 31 March gives
    // 1 February, whereas going back from the 31st itself would land on the last day of February.
    // In January the period starts on 1 December of the year before.
    return {QDate(today.year(), today.month(), 1).addMonths(-1), today};
}

} // namespace

// Fills the receipt form in two reads: the facts of the receipt as report variables, then the
// materials of its order as the printed rows. The report must not be previewed before this has
// run.
void LoadOutsourcingReceiptReport(Report& r, const QString& receiptNo)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("wfshd.fr3")));
    Query h(QStringLiteral("OutsourcingReceiptFacts"));
    const SqlText facts = OutsourcingReceiptFactsSql(receiptNo);
    h.setSql(facts.sql, facts.params);
    h.open();
    // These helpers take plain ASCII names, so the Latin-1 conversion is enough. Amounts go to the
    // report as text already formatted by Money.
    const auto set = [&r](const char* name, const QString& value) { r.setVariable(QString::fromLatin1(name), value); };
    const auto field = [&h](const char* name) { return h.str(QString::fromLatin1(name)); };
    const auto amount = [&h](const char* name) { return h.money(QString::fromLatin1(name)).toString(); };
    set("gldjh", receiptNo);
    set("uName", field("u_name"));
    set("jhDate", field("ws_shrq"));
    set("ckName", field("ck_name"));
    // The names in these two loops are the same in the query and in the form, so one name serves
    // both. Facts whose names differ are set singly, such as wf_zje, which is filled from wf_yfje.
    for (const char* name : {"g_sn", "g_name", "gg_name", "dw_name", "gj_name", "de_name", "wf_wcrq"}) set(name, field(name));
    for (const char* name : {"wf_sl", "wf_dj", "ws_sl", "ws_yfje", "ws_sfje"}) set(name, amount(name));
    set("wf_zje", amount("wf_yfje"));
    set("Note", field("ws_note"));
    SetProcessorVariables(r, field("ghs_sn"));
    // Materials are filed under the order and not under the receipt, so the lookup uses gl_djh2
    // from the facts.
    const SqlText lines = OutsourcedMaterialsSql(field("gl_djh2"));
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    // The shared query is left open on return, because the report still has to read its rows
    // during the preview.
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

// Builds the tabs first and the supplier panel after them. This order works because the tabs'
// callbacks look the panel up only when they run, so none of them may be triggered before the
// panel exists.
TF_Wfcx::TF_Wfcx(QWidget* parent) : TForm(QStringLiteral("F_Wfcx"), QStringLiteral("外发加工查询"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    buildTab1();
    buildTab2();
    buildTab3();
    cxTab4 = buildStatsTab(4, OutsourcingGroup::Department, tghs4);
    cxTab5 = buildStatsTab(5, OutsourcingGroup::Processor, tghs5);
    cxPage->addTab(cxTab1, QStringLiteral("外发加工情况"));
    cxPage->addTab(cxTab2, QStringLiteral("外发收货情况"));
    cxPage->addTab(cxTab3, QStringLiteral("材料调整情况"));
    cxPage->addTab(cxTab4, QStringLiteral("部门加工统计"));
    cxPage->addTab(cxTab5, QStringLiteral("外发厂商统计"));
    // Connected after the pages are added: adding the first page already makes it current and
    // emits this signal, which would otherwise reach pageChanged during construction.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { pageChanged(i); }); });

    RzPanelGhs = new masterdata::PartnerPanel(this, {masterdata::PartnerSide::Supplier}, this);
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) { chooseProcessor(code, name); };
    // textEdited fires for typing only, not for setText or clear. Filling in a chosen name or
    // emptying the box therefore does not open the panel again. Typing just narrows the panel; the
    // processor used by the queries changes when a row is chosen.
    for (QLineEdit* box : {tghs1, tghs2, tghs3, tghs4, tghs5})
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            Guarded([&] {
                RzPanelGhs->filter(text.trimmed());
                RzPanelGhs->showPanel();
            });
        });

    // While the picker is shown it takes F5 and Esc and F2 does nothing.
    bindKeyWhen(Qt::Key_F2, [this] { return RzPanelGhs->isHidden(); }, [this] { shownTab()->btnSearch->click(); });
    bindKey(Qt::Key_F2, [] {});
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* l = new QVBoxLayout(this);
    RzPanelGhs->placeOver(l, cxPage);
    resize(1180, 680);
}

namespace {

// The controls of tab n under names of their own, a line's goods by its
// processing code.
DocQueryTab::Spec WfTabSpec(int n, const QString& queries)
{
    DocQueryTab::Spec spec = DocQueryTab::numberedSpec(n, queries);
    spec.goodsField = QStringLiteral("pl_gsn");
    spec.goodsLabelFields = {QStringLiteral("pl_gsn"), QStringLiteral("g_name")};
    return spec;
}

} // namespace

// Creates one tab and adds the filter boxes common to this window. The processor box is returned
// through a reference to the caller's member. The keyword box is optional: a null keyBox leaves it
// out, as the statistics tabs do. Grids and SQL callbacks are left to the caller.
DocQueryTab* TF_Wfcx::makeTab(int n, const DocQueryTab::Spec& spec, const QString& processorCaption,
                              QLineEdit*& processorBox, QLineEdit** keyBox)
{
    auto* t = new DocQueryTab(cxPage, spec);
    const QString s = QString::number(n);
    t->setObjectName(QStringLiteral("cxTab") + s);
    t->tdate1->setObjectName(QStringLiteral("tdate%11").arg(n));
    t->tdate2->setObjectName(QStringLiteral("tdate%12").arg(n));
    t->btnMenu->setObjectName(QStringLiteral("btnMenu") + s);
    if (keyBox) {
        static const char* const names[] = {"tName1", "tname2", "tname3"};
        // With a keyword box n must be 1 to 3, the size of the name table: n = 2 takes entry 1,
        // "tname2".
        QLineEdit* key = *keyBox = MakeEdit(t, QString::fromLatin1(names[n - 1]), 32);
        RefusePunctuation(key);
        if (n <= 2) key->setPlaceholderText(QStringLiteral("回车键开始查询"));
        t->extras->addSpacing(12);
        t->extras->addWidget(MakeLabel(t, QStringLiteral("商品信息：")));
        t->extras->addWidget(key);
    }
    processorBox = MakeEdit(t, QStringLiteral("tghs") + s, 40);
    RefusePunctuation(processorBox);
    if (n == 1) processorBox->setPlaceholderText(QStringLiteral("回车键开始查询"));
    // The panel does not exist yet while the tabs are being built, so it is reached only inside
    // the click handler, which also passes the processor chosen at that time.
    QPushButton* pick = PickerButton(t, QStringLiteral("btnGhsSele") + s, [this] { RzPanelGhs->showAll(processor_); });
    t->extras->addSpacing(12);
    t->extras->addWidget(MakeLabel(t, processorCaption));
    t->extras->addWidget(FieldWithButton(processorBox, pick));
    t->showDocument = [this, t](const QString& no) {
        // The comparison must stay inside the callback, since cxTab1 is assigned only after
        // makeTab has returned. In the first tab's detail view the preview is asked for the
        // order's own materials only.
        previewDocument(no, t == cxTab1 && t->view() == DocQueryTab::View::Detail);
    };
    // The lists with a report file of their own print through it.
    QObject::disconnect(t->btn_Prin, &QPushButton::clicked, nullptr, nullptr);
    // The disconnect above removes every receiver of this button's click, so printTab takes the
    // place of the former handling. Without it one click would run both.
    connect(t->btn_Prin, &QPushButton::clicked, this, [this, t] { Guarded([this, t] { printTab(t); }); });
    return t;
}

// Gathers the filter of a tab at the moment a list is loaded. The statistics tabs have no keyword
// box, so their keyword stays empty. The processor is the window's shared value and not the text
// in the tab's box.
OutsourcingQuery TF_Wfcx::queryOf(const DocQueryTab* tab) const
{
    OutsourcingQuery q{tab->from(), tab->to(), {}, processor_};
    if (tab == cxTab1) q.keyword = tName1->text();
    else if (tab == cxTab2) q.keyword = tname2->text();
    else if (tab == cxTab3) q.keyword = tname3->text();
    return q;
}

// Sets up the orders tab with all its views: orders with their materials, materials summed up with
// the lines behind each, and a flat detail list.
void TF_Wfcx::buildTab1()
{
    using C = DocQueryTab::Command;
    DocQueryTab::Spec spec = WfTabSpec(1, QStringLiteral("Q_Wfjgcx"));
    spec.commands = {C::View, C::Exit, C::Print, C::Export};
    spec.openingLists = {DocQueryTab::List::Documents, DocQueryTab::List::GoodsDocuments, DocQueryTab::List::Detail};
    spec.docNameField = QStringLiteral("g_name");
    DocQueryTab* t = cxTab1 = makeTab(1, spec, QStringLiteral("厂商名称："), tghs1, &tName1);
    // The filter is read inside the callback, so each run uses the current dates, keyword and
    // processor. A filter computed here would freeze the values of construction time.
    t->documentsSql = [this] { return OutsourcedOrdersSql(queryOf(cxTab1), true); };
    t->linesSql = [](const QString& no) { return OutsourcedMaterialsSql(no); };
    t->summarySql = [this] { return OutsourcedMaterialSummarySql(queryOf(cxTab1)); };
    t->goodsDocumentsSql = [this](const QString& material) {
        return OutsourcedMaterialLinesSql(queryOf(cxTab1), material);
    };
    t->detailSql = [this] { return OutsourcedOrderLinesSql(queryOf(cxTab1)); };
    btn_Dele = MakeButton(t, QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this] { btn_DeleClick(); });
    t->insertCommand(btn_Dele, C::Exit);

    // Grids 2 and 3 show the documents and the lines of the focused one, 4 and 5 the summary and
    // the documents behind the focused material, and 6 the detail list. A column row gives field,
    // caption, width and an optional kind letter, where q marks quantities and m amounts. Field
    // names must match the SQL set above.
    AddGridColumns(t->cxGrid2, OutsourcedOrderColumns());
    AddGridColumns(t->cxGrid3, OrderMaterialColumns());
    AddGridColumns(t->cxGrid4, {{"pl_gsn", "材料编号", 90, 'c'}, {"g_name", "材料名称", 140},
                                {"gg_name", "规格型号", 80},     {"dw_name", "单位", 50},
                                {"color_name", "颜色", 50},      {"zsl", "总数量", 80, 'q'},
                                {"zcb", "总成本", 90, 'm'},      {"gkc", "当前库存", 80, 'q'}});
    AddGridColumns(t->cxGrid5, {{"gl_djh", "单据号", 125, 'c'}, {"fdrq", "发单日期", 85},
                                {"pl_gsn", "配料编号", 90},     {"pl_zsl", "需要数量", 80, 'q'},
                                {"pl_zcb", "配料成本", 90, 'm'}, {"u_name", "经手人", 70},
                                {"ck_name", "仓库", 80},        {"a_name", "操作员", 70},
                                {"djlx", "配料类型", 80}});
    AddGridColumns(t->cxGrid6, {{"gl_djh", "单据号", 125, 'c'}, {"wf_fdrq", "开单日期", 85},
                                {"g_sn", "产品编号", 90},       {"gname", "产品名称", 130},
                                {"wf_sl", "加工数量", 80, 'q'},  {"pl_gsn", "材料编号", 90},
                                {"g_name", "材料名称", 130},     {"gg_name", "材料规格", 80},
                                {"dw_name", "材料单位", 60},     {"pl_zsl", "需要数量", 80, 'q'},
                                {"pl_zcb", "总成本", 90, 'm'},   {"ck_name", "仓库名称", 80},
                                {"u_name", "经办人", 70},        {"a_name", "操作员", 70}});
}

// Sets up the receipts tab, which has a single view: receipts above and materials below.
void TF_Wfcx::buildTab2()
{
    using C = DocQueryTab::Command;
    DocQueryTab::Spec spec = WfTabSpec(2, QStringLiteral("Q_Wfshcx"));
    spec.viewOrder = {DocQueryTab::View::Documents};
    spec.commands = {C::Exit, C::Print, C::Export, C::View};
    spec.openingLists = {DocQueryTab::List::Documents};
    DocQueryTab* t = cxTab2 = makeTab(2, spec, QStringLiteral("厂商名称："), tghs2, &tname2);
    // With only the documents view offered there is nothing to switch between, so its option is
    // hidden.
    t->rDjb->hide();
    t->documentsSql = [this] { return OutsourcingReceiptsSql(queryOf(cxTab2)); };
    // The lower list shows the materials of the receipt's order.
    t->linesSql = [this](const QString&) {
        // The number passed in is the receipt's and would find no order, so it is ignored. The
        // order number comes from the focused row of the upper grid, which must therefore keep its
        // gl_djh2 column in the query.
        return OutsourcedMaterialsSql(cxTab2->cxGrid2->query()->str(QStringLiteral("gl_djh2")));
    };
    AddGridColumns(t->cxGrid2, {{"gl_djh", "收货单号", 125, 'c'}, {"ws_shrq", "收货日期", 85},
                                {"g_name", "产品名称", 140},      {"ws_sl", "收货数量", 80, 'q'},
                                {"ws_yfje", "应付金额", 90, 'm'},  {"ws_sfje", "实付金额", 90, 'm'},
                                {"ghs_name", "厂商名称", 120},     {"gl_djh2", "加工单号", 125},
                                {"ck_name", "收货仓库", 80},       {"a_name", "操作员", 70},
                                {"u_name", "经办人", 70},          {"ws_note", "备注", 120}});
    AddGridColumns(t->cxGrid3, OrderMaterialColumns());
}

// Sets up the adjustments tab. It has the same views as the orders tab, but its SQL reads the
// adjustment documents, and two of its views print from the grid instead of from a report file.
void TF_Wfcx::buildTab3()
{
    using C = DocQueryTab::Command;
    DocQueryTab::Spec spec = WfTabSpec(3, QStringLiteral("Q_Wftzcx"));
    spec.commands = {C::Exit, C::Print, C::Export, C::View};
    spec.openingLists = {DocQueryTab::List::Documents, DocQueryTab::List::GoodsDocuments, DocQueryTab::List::Detail};
    DocQueryTab* t = cxTab3 = makeTab(3, spec, QStringLiteral("供货商名称："), tghs3, &tname3);
    t->documentsSql = [this] { return AdjustmentHeadersSql(queryOf(cxTab3)); };
    t->linesSql = [](const QString& no) { return AdjustmentLinesSql(no); };
    t->summarySql = [this] { return AdjustmentSummarySql(queryOf(cxTab3)); };
    t->goodsDocumentsSql = [this](const QString& material) {
        return AdjustmentLinesOfMaterialSql(queryOf(cxTab3), material);
    };
    t->detailSql = [this] { return AdjustmentDetailSql(queryOf(cxTab3)); };
    // Only the summary and detail views need a list here, because printTab sends the documents
    // view to a report file of its own. A view added to this tab would be printed as the detail
    // list unless it gets its own case.
    t->listReport = [t](DocQueryTab::View v) {
        if (v == DocQueryTab::View::Summary)
            return WfGridList("外发加工配料调整汇总表", t->cxGrid4,
                              "记录数：{{@count}}　材料数量：{{@sum zsl|qty}}　材料成本：{{@sum zcb|money}}");
        return WfGridList("外发加工调整明细表", t->cxGrid6,
                          "记录数：{{@count}}　需要数量：{{@sum pl_zsl|qty}}　总成本：{{@sum pl_zcb|money}}");
    };
    AddGridColumns(t->cxGrid2, {{"gl_djh", "单据号", 125, 'c'}, {"wt_rq", "调整日期", 85},
                                {"ck_name", "调整仓库", 80},    {"ghs_name", "外发厂商", 120},
                                {"u_name", "经办人", 70},       {"a_name", "操作员", 70},
                                {"wt_note", "备注", 160}});
    AddGridColumns(t->cxGrid3, {{"g_sn", "产品编号", 90, 'c'},  {"gname", "产品名称", 130},
                                {"pl_gsn", "材料编号", 90},      {"g_name", "材料名称", 130},
                                {"gg_name", "材料规格", 80},     {"dw_name", "材料单位", 60},
                                {"pl_zsl", "调整数量", 80, 'q'},  {"pl_zcb", "调整成本", 90, 'm'},
                                {"gl_djh2", "外发单号", 125}});
    AddGridColumns(t->cxGrid4, {{"g_sn", "产品编号", 90, 'c'},   {"gname", "产品名称", 130},
                                {"pl_gsn", "材料编号", 90},      {"g_name", "材料名称", 130},
                                {"gg_name", "材料规格", 80},     {"dw_name", "材料单位", 60},
                                {"color_name", "材料颜色", 60},  {"zsl", "材料数量", 80, 'q'},
                                {"zcb", "材料成本", 90, 'm'}});
    AddGridColumns(t->cxGrid5, {{"gl_djh", "调整单号", 125, 'c'}, {"wt_rq", "调整日期", 85},
                                {"pl_zsl", "调整数量", 80, 'q'},   {"pl_zcb", "调整成本", 90, 'm'},
                                {"ck_name", "调整仓库", 80},       {"a_name", "操作员", 70},
                                {"gl_djh2", "外发单号", 125}});
    AddGridColumns(t->cxGrid6, {{"gl_djh", "单据号", 125, 'c'},  {"wt_rq", "调整日期", 85},
                                {"g_sn", "产品编号", 90},        {"gname", "产品名称", 130},
                                {"pl_gsn", "材料编号", 90},      {"g_name", "材料名称", 130},
                                {"gg_name", "材料规格", 80},     {"dw_name", "材料单位", 60},
                                {"pl_zsl", "需要数量", 80, 'q'},  {"pl_zcb", "总成本", 90, 'm'},
                                {"ck_name", "仓库名称", 80},     {"ghs_name", "外发厂商", 120},
                                {"u_name", "经办人", 70},        {"a_name", "操作员", 70},
                                {"gl_djh2", "外发单号", 125}});
}

// Builds both statistics tabs from one description; the grouping decides the SQL, the captions and
// a few columns. The documents view is reused for products and the summary view for materials, so
// the options are renamed accordingly.
DocQueryTab* TF_Wfcx::buildStatsTab(int n, OutsourcingGroup by, QLineEdit*& processorBox)
{
    using C = DocQueryTab::Command;
    const bool dept = by == OutsourcingGroup::Department;
    DocQueryTab::Spec spec = WfTabSpec(n, dept ? QStringLiteral("Q_Wfbm") : QStringLiteral("Q_WfGhs"));
    spec.viewOrder = {DocQueryTab::View::Documents, DocQueryTab::View::Summary};
    spec.commands = {C::Exit, C::Print, C::Export};
    // No list is named to open with the tab.
    spec.openingLists = {};
    // The products and the materials per group take the two options; their
    // lower lists follow the focused goods of the focused group.
    spec.docNoField = QStringLiteral("g_sn");
    spec.docLabelFields = {QStringLiteral("grp_name"), QStringLiteral("g_name")};
    spec.goodsLabelFields = {QStringLiteral("grp_name"), QStringLiteral("g_name")};
    DocQueryTab* t = makeTab(n, spec, QStringLiteral("供货商名称："), processorBox, nullptr);
    t->rDjb->setText(QStringLiteral("产品统计"));
    t->rHzb->setText(QStringLiteral("材料统计"));
    // The grouping and the tab pointer are captured by value, because the parameter and the local
    // variable are gone by the time the callback runs.
    t->documentsSql = [this, t, by] { return OutsourcedProductStatsSql(by, queryOf(t)); };
    t->linesSql = [this, t, by](const QString& product) {
        // A product can occur under several groups, so its code alone is not enough. The group
        // comes from the focused row above: with product P under departments A and B, focusing the
        // row of B lists only B's orders.
        return OutsourcedProductOrdersSql(by, queryOf(t), t->cxGrid2->query()->str(QStringLiteral("grp")), product);
    };
    t->summarySql = [this, t, by] { return OutsourcedMaterialStatsSql(by, queryOf(t)); };
    t->goodsDocumentsSql = [this, t, by](const QString& material) {
        // The same pairing for materials, with the group read from the summary grid instead of the
        // product grid.
        return OutsourcedMaterialStatLinesSql(by, queryOf(t), t->cxGrid4->query()->str(QStringLiteral("grp")), material);
    };
    // Both views print from their grids, since no report file is chosen for these tabs. The titles
    // and the sums differ by view, and each summed field must exist in the grid's query.
    t->listReport = [t, dept](DocQueryTab::View v) {
        if (v == DocQueryTab::View::Summary)
            return WfGridList(dept ? "外发部门材料统计表" : "外发厂商材料统计表", t->cxGrid4,
                              "记录数：{{@count}}　材料数量：{{@sum zsl|qty}}　材料总成本：{{@sum zcb|money}}");
        return WfGridList(dept ? "外发部门产品统计表" : "厂商产品统计表", t->cxGrid2,
                          "记录数：{{@count}}　数量：{{@sum zsl|qty}}　应付金额：{{@sum yfje|money}}"
                          "　实付金额：{{@sum sfje|money}}　收货数量：{{@sum shsl|qty}}");
    };
    const char* group = dept ? "外发部门" : "外发厂商名称";
    AddGridColumns(t->cxGrid2, {{"grp_name", group, 110, 'c'},   {"g_sn", "产品编号", 90},
                                {"g_name", "产品名称", 140},      {"gg_name", "规格型号", 80},
                                {"dw_name", "单位", 50},          {"zsl", "数量", 80, 'q'},
                                {"yfje", "应付金额", 90, 'm'},     {"sfje", "实付金额", 90, 'm'},
                                {"shsl", dept ? "收货数量" : "交货数量", 80, 'q'}});
    // The column list is put together in parts because the one differing column sits at different
    // places. Grouped by processor, the department comes third; grouped by department, the
    // processor comes after the figures. The group's own name is left out, as the focused row
    // above already shows it. Both layouts end up with 13 columns: 2 + 1 + 6 + 4 or 2 + 6 + 1 + 4.
    std::vector<GridColumnRow> orders = {{"gl_djh", "单据号", 125, 'c'}, {"wf_fdrq", "发单日期", 85}};
    if (!dept) orders.push_back({"de_name", "外发部门", 80});
    const std::vector<GridColumnRow> rest = {{"wf_wcrq", "完工日期", 85},  {"wf_sl", "加工数量", 80, 'q'},
                                     {"wf_dj", "单价", 80, 'm'},    {"wf_yfje", "应付金额", 90, 'm'},
                                     {"wf_sfje", "实付金额", 90, 'm'}, {"wf_shsl", "收货数量", 80, 'q'}};
    orders.insert(orders.end(), rest.begin(), rest.end());
    if (dept) orders.push_back({"ghs_name", "供货商名称", 120});
    const std::vector<GridColumnRow> tail = {
        {"u_name", "经办人", 70}, {"wfsh", "状态", 60}, {"a_name", "操作员", 70}, {"wf_note", "备注", 120}};
    orders.insert(orders.end(), tail.begin(), tail.end());
    AddGridColumns(t->cxGrid3, orders);
    AddGridColumns(t->cxGrid4, {{"grp_name", dept ? "部门名称" : "厂商名称", 110, 'c'}, {"pl_gsn", "材料编号", 90},
                                {"g_name", "材料名称", 140},      {"gg_name", "规格型号", 80},
                                {"dw_name", "单位", 50},          {"color_name", "颜色", 50},
                                {"zsl", "材料数量", 80, 'q'},      {"zcb", "材料总成本", 90, 'm'}});
    // Built the same way for the lines behind a material: 2 leading columns, 7 in the middle, 3 at
    // the end, and the name of the other party in between.
    std::vector<GridColumnRow> lines = {{"gl_djh", "单据号", 125, 'c'}, {"rq", "开单日期", 85}};
    if (!dept) lines.push_back({"de_name", "外发部门", 80});
    const std::vector<GridColumnRow> lineRest = {{"g_sn", "产品编号", 90},   {"gname", "产品名称", 130},
                                         {"ggname", "产品规格", 80},  {"dwname", "单位", 50},
                                         {"pl_zsl", "材料数量", 80, 'q'}, {"pl_zcb", "材料成本", 90, 'm'},
                                         {"a_name", "操作员", 70}};
    lines.insert(lines.end(), lineRest.begin(), lineRest.end());
    if (dept) lines.push_back({"ghs_name", "供货商名称", 120});
    const std::vector<GridColumnRow> lineTail = {{"ck_name", "仓库名称", 80}, {"u_name", "经办人", 70}, {"djlx", "材料类型", 80}};
    lines.insert(lines.end(), lineTail.begin(), lineTail.end());
    AddGridColumns(t->cxGrid5, lines);
    return t;
}

DocQueryTab* TF_Wfcx::shownTab() const
{
    // Every page added to cxPage is a DocQueryTab, which callers rely on when they use the result
    // without a null check. A page of another type would make this return null.
    return qobject_cast<DocQueryTab*>(cxPage->currentWidget());
}

// Empties the filter boxes of one tab and, with them, the processor shared by the window. The
// boxes of the other tabs keep their text.
void TF_Wfcx::clearFilter(DocQueryTab* tab)
{
    processor_.clear();
    const int n = cxPage->indexOf(tab);
    // The array must keep the order in which the pages were added, because the page index selects
    // the box.
    QLineEdit* const boxes[] = {tghs1, tghs2, tghs3, tghs4, tghs5};
    if (n >= 0 && n < 5) boxes[n]->clear();
    if (tab == cxTab1) tName1->clear();
    if (tab == cxTab2) tname2->clear();
    if (tab == cxTab3) tname3->clear();
    RzPanelGhs->hide();
}

// Takes a row chosen in the supplier panel: the code filters the queries, the name is only shown
// in the box of the current tab. The tab's query runs again at once.
void TF_Wfcx::chooseProcessor(const QString& code, const QString& name)
{
    processor_ = code;
    QLineEdit* const boxes[] = {tghs1, tghs2, tghs3, tghs4, tghs5};
    const int n = cxPage->currentIndex();
    if (n >= 0 && n < 5) boxes[n]->setText(name);
    RzPanelGhs->hide();
    shownTab()->runQuery();
}

// Brings the window to its opening state: first tab, no filter, the opening period and the
// documents view, then one run of the query.
void TF_Wfcx::FormActivate()
{
    // Going back to the first page may emit currentChanged; the flag makes pageChanged ignore it
    // while the tab is still being set up.
    preparing_ = true;
    cxPage->setCurrentWidget(cxTab1);
    clearFilter(cxTab1);
    RzPanelGhs->prepare();
    const QPair<QDate, QDate> period = WfOpeningPeriod();
    cxTab1->setPeriod(period.first, period.second);
    cxTab1->setView(DocQueryTab::View::Documents);
    preparing_ = false;
    // Run last, once the period, view and filter it depends on are all in place.
    cxTab1->runQuery();
}

// Opening a tab other than the first starts it afresh, so dates and a processor entered there
// earlier are replaced by the opening period and an empty filter before its query runs.
void TF_Wfcx::pageChanged(int index)
{
    if (preparing_) return;
    DocQueryTab* t = qobject_cast<DocQueryTab*>(cxPage->widget(index));
    // The first tab is filled by FormActivate, so coming back to it does not run its query again.
    if (!t || t == cxTab1) return;
    clearFilter(t);
    const QPair<QDate, QDate> period = WfOpeningPeriod();
    t->setPeriod(period.first, period.second);
    t->runQuery();
}

void TF_Wfcx::FormClose()
{
    // The supplier panel has a list of its own, closed here along with the lists of the tabs.
    RzPanelGhs->list()->close();
    for (DocQueryTab* t : {cxTab1, cxTab2, cxTab3, cxTab4, cxTab5}) t->closeLists();
}

// Deletes the focused order after its checks and a question, then reloads the list and puts the
// focus near the old place.
void TF_Wfcx::btn_DeleClick()
{
    // Only the documents view has one row per order in the upper grid read below.
    if (cxTab1->view() != DocQueryTab::View::Documents) {
        ShowInfo(QStringLiteral("删除操作只能在单据表进行！"));
        return;
    }
    Query* q = cxTab1->cxGrid2->query();
    if (!HasRow(q)) return;
    // wf_flag "1" marks an order already received. This early check answers from the loaded row,
    // which may be out of date by now.
    if (q->str(QStringLiteral("wf_flag")) == QStringLiteral("1")) {
        ShowInfo(QStringLiteral("该单据已经收货，不能删除！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您的操作将删除该单据及\r\n\r\n物料调整信息与本单据有关的信息，\r\n\r\n确定删除吗？"))) return;
    // The posting checks the order again inside its transaction.
    const Outcome<int> r = DeleteOutsourcedOrder(PostingContext::Current(), q->str(QStringLiteral("gl_djh")));
    // A refusal is shown but does not end the method: the list is still reloaded, so the operator
    // sees the order as it stands now.
    if (!r) ShowInfo(r.refusal());
    // Noted before the query runs again, since the reload loses the position.
    const int at = q->recNo();
    cxTab1->runQuery();
    // Positions count from 0. Deleting the last of 5 rows leaves at = 4 and 4 rows, so the focus
    // goes to row 3; deleting row 1 keeps 1, now the order that followed. A position below 0
    // becomes 0, and an empty list is skipped.
    if (HasRow(q)) q->setRecNo(qMin(qMax(at, 0), q->recordCount() - 1));
    // Loads the lower list for the row now focused, which would otherwise not match the upper one.
    cxTab1->loadLower();
}

// Chooses the form by the number's prefix. A WF order opened from the first tab's detail view is
// shown with its own materials only; the same order opened from another view goes to the general
// preview at the end. WS receipts have their own form.
void TF_Wfcx::previewDocument(const QString& docNo, bool ownLinesOnly)
{
    if (ownLinesOnly && docNo.startsWith(QStringLiteral("WF"))) {
        inventory::PreviewDocumentWithLines(docNo, OutsourcedOwnMaterialsSql(docNo), this);
        return;
    }
    if (docNo.startsWith(QStringLiteral("WS"))) {
        // The number is captured by reference, so the loader has to run before this call returns
        // and must not be stored for later.
        PreviewOutsourcingForm(this, [&docNo](Report& r) { LoadOutsourcingReceiptReport(r, docNo); });
        return;
    }
    // The order's and the adjustment's forms read their facts from the document.
    inventory::PreviewDocument(docNo, this);
}

// Prints through a report file where the view has one: all three views of the orders tab, the
// receipts tab and the documents view of the adjustments tab. For the rest file stays null and the
// tab prints its list itself.
void TF_Wfcx::printTab(DocQueryTab* tab)
{
    const char* file = nullptr;
    const DocQueryTab::View v = tab->view();
    if (tab == cxTab1)
        file = v == DocQueryTab::View::Documents ? "wfjgdjb.fr3" : v == DocQueryTab::View::Summary ? "wfjghzb.fr3" : "wfjgmxb.fr3";
    else if (tab == cxTab2)
        file = "wfshb.fr3";
    else if (tab == cxTab3 && v == DocQueryTab::View::Documents)
        file = "wftzdjb.fr3";
    if (!file) {
        tab->printList();
        return;
    }
    Query* rows = tab->upperGrid()->query();
    // A list that was never loaded has no rows to offer, so nothing is printed.
    if (!rows->active()) return;
    Report r;
    r.loadFromFile(Report::templatePath(QString::fromLatin1(file)));
    // Ten characters hold a date written as yyyy-MM-dd; anything after them, such as a time, is
    // left off the heading.
    r.setVariable(QStringLiteral("date1"), tab->from().left(10));
    r.setVariable(QStringLiteral("date2"), tab->to().left(10));
    // The report uses the rows already loaded in the upper grid. If the dates were changed without
    // running the query again, the heading shows the new dates over the old rows.
    r.setDataset(rows);
    r.preview(this);
}

} // namespace production
