/*
 * A query window of five tabs driven by one table of plans. TabPlans() holds each tab's controls,
 * statements, columns and report texts; the constructor gives each plan to buildTab(), which
 * creates a DocQueryTab and connects the plan to its callbacks. When a list is loaded, its
 * callback has queryOf() collect the restriction from the tab's controls and passes that to the
 * plan's statement. The callbacks refer to plans in the static table, so it must stay unchanged
 * while a window exists. Scrapping and deleting act on the focused row of the upper list and
 * reload through requery().
 */
#include "production/cpjgcx.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "platform/combos.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "production/cpjg_bf.h"
#include "production/engine/cpjgcx_posting.h"
#include "production/gridcolumns.h"

#include <QPushButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cpjgcx> F_Cpjgcx;

namespace {

using V = DocQueryTab::View;
using C = DocQueryTab::Command;
using L = DocQueryTab::List;
using Columns = std::vector<GridColumnRow>;

// The two texts of a keyword caption that follows the view; buildTab() switches between them.
const QString kDocNoCaption = QStringLiteral("单据编号信息：");
const QString kGoodsCaption = QStringLiteral("商品名称编号：");

// The goods per department of a summary view.
Columns GoodsPerDeptColumns(const char* deptCaption, const char* qtyCaption)
{
    // A row gives field, caption, width and, where needed, a format letter. The department code
    // de_sn is not shown, but the summary statement still has to return it, because the lower list
    // reads it from the focused row.
    return {{"de_name", deptCaption, 90, 'c'}, {"g_sn", "商品编号", 90},    {"g_name", "商品名称", 130},
            {"dw_name", "单位", 50},           {"gg_name", "规格型号", 80}, {"color_name", "颜色", 50},
            {"zsl", qtyCaption, 80, 'q'},      {"zje", "总成本", 90, 'm'}};
}

// The journal rows of a kind pair, the department under its caption.
Columns JournalColumns(const char* deptCaption)
{
    // The department name comes from the field ghs_name here, not from de_name as in the other
    // lists of these tabs.
    return {{"gl_djh", "单据号", 130, 'c'}, {"gl_kdrq", "开单日期", 90},  {"g_sn", "商品编号", 90},
            {"g_name", "商品名称", 130},    {"dw_name", "单位", 50},      {"gg_name", "规格型号", 80},
            {"color_name", "颜色", 50},     {"djlx", "单据类型", 70},     {"gl_dj", "单价", 80, 'M'},
            {"gl_sl", "数量", 80, 'q'},     {"gl_zje", "总成本", 90, 'm'}, {"ghs_name", deptCaption, 80},
            {"ck_name", "仓库", 80},        {"u_name", "经办人", 70},     {"a_name", "操作员", 70}};
}

} // namespace

// One tab of the window: its controls as the window names them, the
// statements of its lists, their columns and list reports.
struct CpjgcxTabPlan {
    // A list report's title and footer.
    struct ListText {
        const char* title = "";
        const char* footer = "";
    };
    // Controls are named by pointers to members, not by addresses, so one static table serves any
    // window object: this->*p.tab is that window's tab.
    DocQueryTab* TF_Cpjgcx::*tab;
    const char* caption;
    // Name given to numberedSpec() together with the tab's number, as the basis for the tab's
    // queries.
    const char* queries;
    std::vector<V> views;
    V entryView = V::Documents; // the view shown when the tab is entered
    // The default has neither preview nor filter. Listing C::View is also what makes buildTab()
    // connect the document preview.
    std::vector<C> commands{C::Exit, C::Print, C::Export};
    std::vector<L> openingLists{}; // the lists a double click previews the document of
    const char *from, *to;
    // The department chooser "生产部门：" (none without a name).
    QComboBox* TF_Cpjgcx::*dept = nullptr;
    const char* deptName = nullptr;
    // The keyword box (none without a name) after its caption; a named
    // caption says per view what the box finds.
    QLineEdit* TF_Cpjgcx::*key = nullptr;
    const char *keyName = nullptr, *keyCaption = nullptr;
    QLabel* TF_Cpjgcx::*keyLabel = nullptr;
    const char* keyLabelName = nullptr;
    // The kind filter of "单据过滤": its menu's two items with their codes.
    QString TF_Cpjgcx::*kind = nullptr;
    QMenu* TF_Cpjgcx::*kindMenu = nullptr;
    std::array<const char*, 2> kindItems{}, kindCodes{};
    // "全部" before a command.
    QPushButton* TF_Cpjgcx::*allButton = nullptr;
    const char* allName = nullptr;
    C allBefore = C::Exit;
    // Further settings of the tab's DocQueryTab::Spec, and the captions of the document and
    // summary views' radios when they differ.
    std::function<void(DocQueryTab::Spec&)> spec = nullptr;
    // The first replaces the caption of the documents radio, the second that of the summary radio;
    // a null entry keeps the tab's own caption.
    std::array<const char*, 2> viewCaptions{};
    // The statements: the upper lists over the tab's restriction; the lower
    // ones with the focused row of the upper list and its key.
    std::function<SqlText(const ProductionQuery&)> documents = nullptr, summary = nullptr, detail = nullptr;
    std::function<SqlText(const ProductionQuery&, const Query& upper, const QString& key)> lines = nullptr,
                                                                                             goodsDocuments = nullptr;
    // Columns of cxGrid2 … cxGrid6, and the list reports of the documents,
    // summary and detail views.
    std::array<Columns, 5> columns{};
    std::array<ListText, 3> lists{};
};

namespace {

using ListText = CpjgcxTabPlan::ListText;

// Tabs 4 (production in and return) and 5 (requisitions and returns): the
// same lists over their own documents, under their own names and captions.
CpjgcxTabPlan DeptDocTab(DeptDocKind k)
{
    // The lambdas below capture k by value, so they stay usable after this function has returned
    // and the plan has been copied into the table.
    const bool production = k == DeptDocKind::Production;
    CpjgcxTabPlan p{
        .tab = production ? &TF_Cpjgcx::cxTab4 : &TF_Cpjgcx::cxTab5,
        .caption = production ? "生产入库统计" : "部门领用统计",
        .queries = production ? "Q_Scrk" : "Q_Bmly",
        .views = {V::Summary, V::Detail, V::Documents},
        .commands = {C::Exit, C::Print, C::Export, C::View, C::Filter},
        .openingLists = {L::Documents, L::GoodsDocuments, L::Detail},
        .from = production ? "tdate31" : "tdate51",
        .to = production ? "tdate32" : "tdate52",
        .dept = production ? &TF_Cpjgcx::comDeptcx : &TF_Cpjgcx::comDept5,
        .deptName = production ? "comDeptcx" : "comDept5",
        .key = production ? &TF_Cpjgcx::tkey3 : &TF_Cpjgcx::tkey5,
        .keyName = production ? "tkey3" : "tkey5",
        .keyCaption = "单据编号信息：",
        .keyLabel = production ? &TF_Cpjgcx::lKey4 : nullptr,
        .keyLabelName = production ? "lKey4" : nullptr,
        .kind = production ? &TF_Cpjgcx::ProductionKindFilter : &TF_Cpjgcx::RequisitionKindFilter,
        .kindMenu = production ? &TF_Cpjgcx::filterMenu4 : &TF_Cpjgcx::filterMenu5,
        .kindItems = {production ? "生产入库单(&X)" : "部门领用单(&X)", production ? "生产退库单(&Y)" : "部门退回单(&Y)"},
        .kindCodes = {production ? "1" : "LY", production ? "-1" : "LT"},
        .documents = [k](const ProductionQuery& q) { return DeptDocumentsSql(k, q); },
        .summary = [k](const ProductionQuery& q) { return DeptDocSummarySql(k, q); },
        .detail = [k](const ProductionQuery& q) { return DeptDocJournalSql(k, q); },
        .lines = [k](const ProductionQuery&, const Query&, const QString& no) { return DeptDocLinesSql(k, no); },
        .goodsDocuments = [k](const ProductionQuery& q, const Query& upper, const QString& goods) {
            // A summary row stands for one department and one product, so the product code alone
            // would mix departments; the focused row supplies the department.
            return DeptDocLinesOfGoodsSql(k, q, upper.str(QStringLiteral("de_sn")), goods);
        },
    };
    if (production) {
        // The two kinds name their date, price and note fields differently, sc_rq, sc_dj and
        // sc_note here against ly_rq, ly_dj and ly_note below, so three of the five lists are
        // written out per kind. The summary and the journal have the same fields in both and come
        // from the helpers.
        p.columns = {
            Columns{{"gl_djh", "单据号", 130, 'c'}, {"sc_rq", "生产日期", 90},     {"djlx", "单据类型", 70},
                    {"zsl", "生产数量", 80, 'q'},   {"zje", "生产成本", 90, 'm'},  {"de_name", "生产部门", 80},
                    {"ck_name", "仓库名称", 80},    {"u_name", "经办人", 70},      {"a_name", "操作员", 70},
                    {"sc_note", "备注", 120}},
            Columns{{"g_sn", "商品编号", 90, 'c'},  {"g_name", "商品名称", 130},   {"gg_name", "规格型号", 80},
                    {"dw_name", "单位", 50},        {"sc_dj", "单价", 80, 'M'},    {"qsl", "生产数量", 80, 'q'},
                    {"qje", "生产成本", 90, 'm'}},
            GoodsPerDeptColumns("生产部门", "生产数量"),
            Columns{{"gl_djh", "单据号", 130, 'c'}, {"sc_rq", "生产日期", 90},     {"sc_dj", "单价", 80, 'M'},
                    {"qsl", "生产数量", 80, 'q'},   {"qje", "生产成本", 90, 'm'},  {"de_name", "部门名称", 80},
                    {"ck_name", "仓库", 80},        {"u_name", "经办人", 70},      {"czy", "操作员", 70},
                    {"sc_note", "备注", 120}},
            JournalColumns("生产部门")};
        // The footers add up fields of the list they belong to: zsl and zje in the documents and
        // the summary, gl_sl and gl_zje in the journal.
        p.lists = {ListText{"生产入库单据表", "记录数：{{@count}}　生产数量：{{@sum zsl|qty}}　生产成本：{{@sum zje|money}}"},
                   ListText{"生产入库商品汇总表", "记录数：{{@count}}　生产数量：{{@sum zsl|qty}}　总成本：{{@sum zje|money}}"},
                   ListText{"生产入库商品明细表", "记录数：{{@count}}　数量：{{@sum gl_sl|qty}}　总成本：{{@sum gl_zje|money}}"}};
    } else {
        p.columns = {
            Columns{{"gl_djh", "单据号", 130, 'c'}, {"ly_rq", "开单日期", 90},     {"djlx", "单据类型", 70},
                    {"zsl", "数量", 80, 'q'},       {"zje", "总成本", 90, 'm'},    {"de_name", "部门名称", 80},
                    {"ck_name", "仓库", 80},        {"u_name", "经办人", 70},      {"a_name", "操作员", 70},
                    {"ly_note", "备注", 120}},
            Columns{{"gl_djh", "单据号", 130, 'c'}, {"g_sn", "商品编号", 90},      {"g_name", "商品名称", 130},
                    {"gg_name", "规格型号", 80},    {"color_name", "颜色", 50},    {"dw_name", "单位", 50},
                    {"ly_dj", "单价", 80, 'M'},     {"qsl", "数量", 80, 'q'},      {"qje", "总成本", 90, 'm'}},
            GoodsPerDeptColumns("单位名称", "总数量"),
            Columns{{"gl_djh", "单据号", 130, 'c'}, {"ly_rq", "开单日期", 90},     {"ck_name", "仓库", 80},
                    {"de_name", "部门名称", 80},    {"ly_dj", "单价", 80, 'M'},    {"qsl", "数量", 80, 'q'},
                    {"qje", "总成本", 90, 'm'},     {"u_name", "经办人", 70},      {"czy", "操作员", 70},
                    {"ly_note", "备注", 120}},
            JournalColumns("部门名称")};
        p.lists = {ListText{"部门领用单据表", "记录数：{{@count}}　数量：{{@sum zsl|qty}}　总成本：{{@sum zje|money}}"},
                   ListText{"部门领用商品汇总表", "记录数：{{@count}}　总数量：{{@sum zsl|qty}}　总成本：{{@sum zje|money}}"},
                   ListText{"部门领用商品明细表", "记录数：{{@count}}　数量：{{@sum gl_sl|qty}}　总成本：{{@sum gl_zje|money}}"}};
    }
    return p;
}

// The five tabs in their order.
const std::vector<CpjgcxTabPlan>& TabPlans()
{
    // Built on first use and then shared. The order matters: it gives the page order and the tab
    // numbers, so inserting a plan in the middle renames the tabs and queries after it.
    static const std::vector<CpjgcxTabPlan> plans{
        // 1: processing orders by product line, with the scrap view.
        CpjgcxTabPlan{
            .tab = &TF_Cpjgcx::cxTab1,
            .caption = "生产产品查询",
            .queries = "Q_Scjgd",
            .views = {V::Summary, V::Documents},
            .commands = {C::Exit, C::Print, C::Export, C::View},
            .from = "tdate1",
            .to = "tdate2",
            .key = &TF_Cpjgcx::tKey,
            .keyName = "tKey",
            .keyCaption = "产品编号名称：",
            .allButton = &TF_Cpjgcx::btn_All,
            .allName = "btn_All",
            .allBefore = C::View,
            .spec =
                [](DocQueryTab::Spec& s) {
                    // Gives the documents view a second, narrowed form. While it is chosen
                    // documentsNarrowed() is true, queryOf() sets scrapOnly, and the same
                    // ProducedLinesSql receives that restriction.
                    s.rNarrowed = QStringLiteral("rBfb1");
                    s.narrowedCaption = QStringLiteral("报废表");
                    s.docNameField = QStringLiteral("g_name");
                },
            .documents = ProducedLinesSql,
            .summary = ProducedSummarySql,
            .lines = [](const ProductionQuery&, const Query&, const QString& no) { return OrderMaterialsSql(no); },
            .goodsDocuments =
                [](const ProductionQuery& q, const Query& upper, const QString& goods) {
                    // The unit cost of the focused row goes along with the product, so that a
                    // product summed at a cost of 10 and again at 12 gets a lower list for each of
                    // the two rows.
                    return ProducedLinesOfGoodsSql(q, goods, upper.money(QStringLiteral("jg_cb")));
                },
            .columns =
                {Columns{{"jg_scrq", "开单日期", 90, 'c'}, {"gl_djh", "单据号", 130},       {"g_sn", "产品编号", 90},
                         {"g_name", "产品名称", 130},      {"de_name", "生产部门", 80},     {"sm", "说明", 70},
                         {"jg_sl", "生产数量", 80, 'q'},   {"jg_bfsl", "报废数量", 80, 'q'}, {"jg_cb", "生产成本", 80, 'M'},
                         {"jg_zcb", "生产总成本", 90, 'm'}, {"ck_name", "入库仓库", 80},    {"u_name", "经办人", 70},
                         {"czy", "操作员", 70},            {"jg_note", "备注", 120}},
                 Columns{{"pl_gsn", "配料编号", 90, 'c'},  {"g_name", "配料名称", 130},     {"ck_name", "所在仓库", 80},
                         {"pl_dj", "配料成本", 80, 'M'},   {"pl_sl", "配料数量", 80, 'Q'},  {"pl_zsl", "总数量", 80, 'q'},
                         {"pl_zcb", "总成本", 90, 'm'},    {"kc_sl", "当前库存", 80, 'q'},  {"dw_name", "单位", 50},
                         {"gg_name", "规格型号", 80},      {"color_name", "颜色", 50}},
                 Columns{{"g_sn", "产品编号", 90, 'c'},    {"g_name", "产品名称", 140},     {"kcsl", "库存数量", 80, 'q'},
                         {"jgsl", "生产数量", 80, 'q'},    {"jg_cb", "生产成本", 80, 'M'},  {"zcb", "生产总成本", 90, 'm'},
                         {"dw_name", "单位", 50},          {"gg_name", "规格型号", 80},     {"color_name", "颜色", 50},
                         {"g_sccs", "生产厂商", 100}},
                 Columns{{"jg_scrq", "日期", 90, 'c'},     {"gl_djh", "单据号", 130},       {"g_sn", "产品编号", 90},
                         {"de_name", "生产部门", 80},      {"sm", "说明", 70},              {"jg_sl", "生产数量", 80, 'q'},
                         {"jg_cb", "生产成本", 80, 'M'},   {"jg_zcb", "生产总成本", 90, 'm'}, {"ck_name", "入库仓库", 80},
                         {"u_name", "经办人", 70},         {"czy", "操作员", 70},           {"jg_note", "备注", 120}},
                 Columns{}},
            .lists = {ListText{"生产产品明细表", "记录数：{{@count}}　生产数量：{{@sum jg_sl|qty}}　报废数量：{{@sum jg_bfsl|qty}}"
                                                 "　生产总成本：{{@sum jg_zcb|money}}"},
                      ListText{"生产产品统计报表",
                               "记录数：{{@count}}　生产数量：{{@sum jgsl|qty}}　生产总成本：{{@sum zcb|money}}"},
                      ListText{}},
        },
        // 2: materials consumed, per material, price and warehouse.
        CpjgcxTabPlan{
            .tab = &TF_Cpjgcx::cxTab2,
            .caption = "配料信息查询",
            .queries = "Q_Scjgdpl",
            .views = {V::Summary, V::Detail},
            .entryView = V::Summary,
            .from = "tdate3",
            .to = "tdate4",
            .key = &TF_Cpjgcx::tKey2,
            .keyName = "tKey2",
            .keyCaption = "配料编号名称：",
            .allButton = &TF_Cpjgcx::btn_All2,
            .allName = "btn_All2",
            .allBefore = C::Exit,
            .spec = [](DocQueryTab::Spec& s) { s.goodsLabelFields = {QStringLiteral("g_sn"), QStringLiteral("g_name")}; },
            .summary = MaterialSummarySql,
            .detail = MaterialLinesSql,
            .goodsDocuments =
                [](const ProductionQuery& q, const Query& upper, const QString& material) {
                    // A summary row is one material at one price from one warehouse, and all three
                    // are needed to find its lines. The warehouse code ck_sn has no column in the
                    // list, yet MaterialSummarySql must return it.
                    return MaterialLinesOfGroupSql(q, material, upper.money(QStringLiteral("pl_dj")),
                                                   upper.str(QStringLiteral("ck_sn")));
                },
            .columns =
                {Columns{},
                 Columns{},
                 Columns{{"g_name", "配料名称", 130, 'c'}, {"dw_name", "单位", 50},          {"gg_name", "规格型号", 80},
                         {"color_name", "颜色", 50},       {"g_sccs", "生产厂商", 100},     {"g_bz", "备注", 100},
                         {"kc_sl", "当前库存", 80, 'q'},   {"g_sn", "配料编号", 90},        {"pl_dj", "配料成本", 80, 'M'},
                         {"zsl", "配料总数", 80, 'q'},     {"zcb", "成本合计", 90, 'm'}},
                 Columns{{"jg_scrq", "开单日期", 90, 'c'}, {"gl_djh", "单据号", 130},       {"g_sn", "所属产品", 90},
                         {"cp_name", "所属产品名称", 120}, {"de_name", "生产部门", 80},     {"sm", "说明", 70},
                         {"pl_sl", "配料数", 70, 'Q'},     {"pl_zsl", "配料总数", 80, 'q'}, {"pl_dj", "配料成本", 80, 'M'},
                         {"pl_zcb", "配料总成本", 90, 'm'}, {"ck_name", "出库仓库", 80},    {"u_name", "经办人", 70},
                         {"czy", "操作员", 70},            {"jg_note", "备注", 120}},
                 Columns{{"jg_scrq", "开单日期", 90, 'c'}, {"gl_djh", "单据号", 130},       {"g_sn", "所属产品", 90},
                         {"pl_gsn", "配料编号", 90},       {"g_name", "配料名称", 120},     {"de_name", "生产部门", 80},
                         {"sm", "说明", 70},               {"pl_sl", "配料数量", 70, 'Q'},  {"pl_dj", "配料成本", 80, 'M'},
                         {"pl_zsl", "配料总数", 80, 'q'},  {"pl_zcb", "配料总成本", 90, 'm'}, {"ck_name", "出库仓库", 80},
                         {"u_name", "经办人", 70},         {"czy", "操作员", 70},           {"jg_note", "备注", 120}}},
            .lists = {ListText{},
                      ListText{"配料产品统计", "记录数：{{@count}}　配料总数：{{@sum zsl|qty}}　成本合计：{{@sum zcb|money}}"},
                      ListText{"配料加工明细",
                               "记录数：{{@count}}　配料总数：{{@sum pl_zsl|qty}}　配料总成本：{{@sum pl_zcb|money}}"}},
        },
        // 3: products and materials per department. The two take the two
        // views; their lower lists follow the focused goods of the focused
        // department. Export writes the list of the option shown, lists or not.
        CpjgcxTabPlan{
            .tab = &TF_Cpjgcx::cxTab3,
            .caption = "部门加工统计",
            .queries = "Q_Cpbm",
            .views = {V::Documents, V::Summary},
            .from = "tdate41",
            .to = "tdate42",
            .dept = &TF_Cpjgcx::comDept,
            .deptName = "comDept",
            .spec =
                [](DocQueryTab::Spec& s) {
                    // The upper list holds products per department, not documents, so the product
                    // code takes the place of the document number: it is the key that the lines
                    // statement below receives as goods.
                    s.docNoField = QStringLiteral("g_sn");
                    s.docLabelFields = {QStringLiteral("de_name"), QStringLiteral("g_name")};
                },
            .viewCaptions = {"产品统计", "材料统计"},
            .documents = DeptProductsSql,
            .summary = DeptMaterialsSql,
            .lines =
                [](const ProductionQuery& q, const Query& upper, const QString& goods) {
                    // Here upper is the products list in cxGrid2. The same product can appear
                    // under several departments, so the focused row's de_sn is needed too; it has
                    // no column but must be in the statement.
                    return DeptProductLinesSql(q, upper.str(QStringLiteral("de_sn")), goods);
                },
            .goodsDocuments =
                [](const ProductionQuery& q, const Query& upper, const QString& material) {
                    // The same rule for materials, but here upper is the summary list in cxGrid4.
                    return DeptMaterialLinesSql(q, upper.str(QStringLiteral("de_sn")), material);
                },
            .columns =
                {Columns{{"de_name", "部门名称", 90, 'c'}, {"g_sn", "产品编号", 90},        {"g_name", "产品名称", 130},
                         {"gg_name", "规格型号", 80},      {"dw_name", "单位", 50},         {"color_name", "颜色", 50},
                         {"zsl", "生产总量", 80, 'q'},     {"bfsl", "报废数量", 80, 'q'},   {"zcb", "生产成本", 90, 'm'}},
                 Columns{{"gl_djh", "单据号", 130, 'c'},   {"jg_scrq", "生产日期", 90},     {"g_sn", "产品编号", 90},
                         {"jg_sl", "生产数量", 80, 'q'},   {"jg_bfsl", "报废数量", 80, 'q'}, {"jg_zcb", "成本", 90, 'm'},
                         {"ck_name", "仓库名称", 80},      {"u_name", "经办人", 70},        {"czy", "操作员", 70},
                         {"jg_note", "备注", 120}},
                 Columns{{"de_name", "部门名称", 90, 'c'}, {"g_sn", "材料编号", 90},        {"g_name", "材料名称", 130},
                         {"gg_name", "规格型号", 80},      {"dw_name", "单位", 50},         {"color_name", "颜色", 50},
                         {"zsl", "材料数量", 80, 'q'},     {"zcb", "材料总成本", 90, 'm'}},
                 Columns{{"gl_djh", "单据号", 130, 'c'},   {"jg_scrq", "生产日期", 90},     {"g_sn", "产品编号", 90},
                         {"cp_name", "产品名称", 120},     {"cp_gg", "产品规格", 80},       {"cp_dw", "单位", 50},
                         {"pl_zsl", "材料数量", 80, 'q'},  {"pl_zcb", "材料成本", 90, 'm'}, {"ck_name", "仓库名称", 80},
                         {"u_name", "经办人", 70},         {"czy", "操作员", 70},           {"jg_note", "备注", 120}},
                 Columns{}},
            .lists = {ListText{"部门产品统计表", "记录数：{{@count}}　生产总量：{{@sum zsl|qty}}　报废数量：{{@sum bfsl|qty}}"
                                                 "　生产成本：{{@sum zcb|money}}"},
                      ListText{"部门材料统计表",
                               "记录数：{{@count}}　材料数量：{{@sum zsl|qty}}　材料总成本：{{@sum zcb|money}}"},
                      ListText{}},
        },
        DeptDocTab(DeptDocKind::Production),
        DeptDocTab(DeptDocKind::Requisition),
    };
    return plans;
}

} // namespace

namespace {

// Finds the plan whose tab member, looked up on this window, is the given tab. It works only after
// buildTab() has stored the tab in that member. The reference returned stays valid because the
// table is static.
const CpjgcxTabPlan& PlanOf(const TF_Cpjgcx* w, const DocQueryTab* tab)
{
    const std::vector<CpjgcxTabPlan>& plans = TabPlans();
    const auto at = std::find_if(plans.begin(), plans.end(), [&](const CpjgcxTabPlan& p) { return w->*p.tab == tab; });
    Q_ASSERT(at != plans.end());
    // Where assertions are compiled out, an unknown tab gets the first plan, so that the end
    // iterator is not dereferenced.
    return at == plans.end() ? plans.front() : *at;
}

// The caller makes the caption, because it may need to change the text later with the view. Enter
// in the box runs the tab's query. buildTab() adds the department chooser first, so the keyword
// stands after it in the row.
QLineEdit* KeywordBox(DocQueryTab* t, const QString& name, QLabel* caption)
{
    auto* e = MakeEdit(t, name, 32);
    RefusePunctuation(e);
    QObject::connect(e, &QLineEdit::returnPressed, t, [t] { Guarded([t] { t->runQuery(); }); });
    t->extras->addSpacing(12);
    t->extras->addWidget(caption);
    t->extras->addWidget(e);
    return e;
}

// The chooser is created empty; FormActivate() fills it each time the window is shown.
QComboBox* DeptBox(DocQueryTab* t, const QString& name)
{
    auto* c = MakeCombo(t, name);
    c->setMinimumWidth(120);
    t->extras->addSpacing(12);
    t->extras->addWidget(MakeLabel(t, QStringLiteral("生产部门：")));
    t->extras->addWidget(c);
    return c;
}

} // namespace

TF_Cpjgcx::TF_Cpjgcx(QWidget* parent) : TForm(QStringLiteral("F_Cpjgcx"), QStringLiteral("生产加工查询"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    for (const CpjgcxTabPlan& p : TabPlans()) {
        buildTab(p);
        // Buttons that belong to one tab only are added here, after buildTab() has set the tab
        // member they are placed on.
        if (p.tab == &TF_Cpjgcx::cxTab1) {
            btn_Bf = MakeButton(cxTab1, QStringLiteral("btn_Bf"), QStringLiteral("产品报废"), [this] { btn_BfClick(); });
            btn_Dele = MakeButton(cxTab1, QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this] { btn_DeleClick(); });
            cxTab1->insertCommand(btn_Bf, C::View);
            cxTab1->insertCommand(btn_Dele, C::Filter);
        } else if (p.tab == &TF_Cpjgcx::cxTab4) {
            btn_Dele4 = MakeButton(cxTab4, QStringLiteral("btn_Dele4"), QStringLiteral("删除单据"), [this] { btn_Dele4Click(); });
            cxTab4->insertCommand(btn_Dele4, C::Search);
        }
    }
    // Pages are added in the order of the table, so a page's index is the position of its plan.
    // Captions are read as UTF-8 because they are Chinese; the object names are plain Latin.
    for (const CpjgcxTabPlan& p : TabPlans()) cxPage->addTab(this->*p.tab, QString::fromUtf8(p.caption));
    // Connected after the pages are in place: QTabWidget signals a change of page when its first
    // page is added, and nothing should be queried while the window is being built.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { pageChanged(i); }); });

    // F2 searches on the first two tabs here; on the others the captioned
    // "查询(F2)" button of the shown tab takes it. Esc closes.
    bindKeyWhen(Qt::Key_F2, [this] { return cxPage->currentWidget() == cxTab1; }, [this] { cxTab1->btnSearch->click(); });
    bindKeyWhen(Qt::Key_F2, [this] { return cxPage->currentWidget() == cxTab2; }, [this] { cxTab2->btnSearch->click(); });
    bindKey(Qt::Key_F2, [] {});
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage);
    resize(1100, 660);
}

void TF_Cpjgcx::buildTab(const CpjgcxTabPlan& p)
{
    // The position in the table gives the number, the third plan becoming cxTab3. p must therefore
    // refer to the element inside TabPlans(); with a copy the pointer subtraction would be
    // meaningless.
    const int n = int(&p - TabPlans().data()) + 1;
    DocQueryTab::Spec spec = DocQueryTab::numberedSpec(n, QString::fromLatin1(p.queries));
    spec.viewOrder = p.views;
    spec.commands = p.commands;
    spec.openingLists = p.openingLists;
    if (p.kind) spec.filterCaption = QStringLiteral("单据过滤");
    // The plan's own settings come last, so they can override the defaults and what was set above,
    // and before the tab is constructed from the finished spec.
    if (p.spec) p.spec(spec);
    auto* t = new DocQueryTab(cxPage, spec);
    // Stored before the callbacks are set, because queryOf() finds the plan of a tab through this
    // member.
    this->*p.tab = t;
    t->setObjectName(QStringLiteral("cxTab") + QString::number(n));
    if (p.viewCaptions[0]) t->rDjb->setText(QString::fromUtf8(p.viewCaptions[0]));
    if (p.viewCaptions[1]) t->rHzb->setText(QString::fromUtf8(p.viewCaptions[1]));
    t->tdate1->setObjectName(QString::fromLatin1(p.from));
    t->tdate2->setObjectName(QString::fromLatin1(p.to));
    if (p.dept) this->*p.dept = DeptBox(t, QString::fromLatin1(p.deptName));
    if (p.key) {
        const QString caption = QString::fromUtf8(p.keyCaption);
        QLabel* label = MakeLabel(t, caption, p.keyLabelName ? QString::fromLatin1(p.keyLabelName) : QString());
        this->*p.key = KeywordBox(t, QString::fromLatin1(p.keyName), label);
        // Only the production tab has a caption member. Its box finds document numbers in the
        // documents view and goods in the summary and detail views, so the caption is rewritten
        // whenever a view is chosen.
        if (p.keyLabel) {
            this->*p.keyLabel = label;
            t->viewChosen = [t, label] {
                label->setText(t->view() == DocQueryTab::View::Documents ? kDocNoCaption : kGoodsCaption);
            };
        }
    }

    // A callback is set only where the plan has a statement. Capturing p by reference is sound
    // because it is an element of the static table, not a local. queryOf(t) runs at each load, so
    // the list uses what the controls hold at that moment.
    if (p.documents) t->documentsSql = [this, t, &p] { return p.documents(queryOf(t)); };
    if (p.summary) t->summarySql = [this, t, &p] { return p.summary(queryOf(t)); };
    if (p.detail) t->detailSql = [this, t, &p] { return p.detail(queryOf(t)); };
    // The statement for the lines gets the query of cxGrid2 and the one for the goods documents
    // that of cxGrid4, so a plan can read further fields of the focused upper row besides the key.
    if (p.lines)
        t->linesSql = [this, t, &p](const QString& no) { return p.lines(queryOf(t), *t->cxGrid2->query(), no); };
    if (p.goodsDocuments)
        t->goodsDocumentsSql = [this, t, &p](const QString& goods) {
            return p.goodsDocuments(queryOf(t), *t->cxGrid4->query(), goods);
        };
    // Tabs whose plan lists no view command get no preview callback; in the table that is the
    // material tab and the department tab.
    if (std::ranges::find(p.commands, C::View) != p.commands.end())
        t->showDocument = [this](const QString& no) { previewDocument(no); };
    // Builds the filter menu from the plan's two items. Each action carries its own copy of the
    // code, because the loop variable is gone by the time the user chooses.
    if (p.kind) {
        auto* m = new QMenu(this);
        for (int i = 0; i < 2; ++i) {
            const QString code = QString::fromLatin1(p.kindCodes[size_t(i)]);
            m->addAction(QString::fromUtf8(p.kindItems[size_t(i)]), this,
                         [this, t, code] { Guarded([&] { setKindFilter(t, code); }); });
        }
        // An empty code lifts the restriction; it is also the state FormActivate() returns both
        // filters to.
        m->addAction(QStringLiteral("所有单据(&Z)"), this, [this, t] { Guarded([&] { setKindFilter(t, QString()); }); });
        this->*p.kindMenu = m;
        // The point (0, height) is the button's lower left corner, turned into screen coordinates,
        // so the menu opens directly below the button.
        t->filter = [t, m] { m->popup(t->btnFilter->mapToGlobal(QPoint(0, t->btnFilter->height()))); };
    }
    t->listReport = [t, &p](DocQueryTab::View v) {
        // The view's number indexes the grids and the plan's report texts alike, in the order
        // documents, summary, detail. It is capped at 2, so a higher value would fall back to
        // cxGrid6 and the third text.
        const int i = std::min(int(v), 2);
        const DataGrid* const grids[] = {t->cxGrid2, t->cxGrid4, t->cxGrid6};
        const ListText& list = p.lists[size_t(i)];
        // The report's columns are taken from the grid when the report is asked for, so the plan
        // holds only title and footer.
        return ListReport{.title = QString::fromUtf8(list.title),
                          .columns = GridReportColumns(grids[i]),
                          .footer = QString::fromUtf8(list.footer)};
    };
    if (p.allButton) {
        QPushButton* all = MakeButton(t, QString::fromLatin1(p.allName), QStringLiteral("全部"), [this, t] { btnAllClick(t); });
        this->*p.allButton = all;
        t->insertCommand(all, p.allBefore);
    }

    // This order has to match the plan's column sets: set 0 goes to cxGrid2, set 1 to cxGrid3 and
    // so on. An empty set adds nothing, as for the first two grids of the material tab.
    DataGrid* const grids[] = {t->cxGrid2, t->cxGrid3, t->cxGrid4, t->cxGrid5, t->cxGrid6};
    for (size_t i = 0; i < p.columns.size(); ++i) AddGridColumns(grids[i], p.columns[i]);
}

// Collects the restriction from the tab's controls as they are now. A part the plan has no control
// for keeps the default of ProductionQuery, so the statements must read that default as no
// restriction.
ProductionQuery TF_Cpjgcx::queryOf(const DocQueryTab* tab) const
{
    const CpjgcxTabPlan& p = PlanOf(this, tab);
    ProductionQuery q{tab->from(), tab->to()};
    if (p.key) q.keyword = (this->*p.key)->text();
    if (p.dept) q.dept = CxComboItemCode(this->*p.dept, (this->*p.dept)->currentIndex());
    if (p.kind) q.kind = this->*p.kind;
    // Read for each tab, although only the first tab's plan sets up a narrowed documents view.
    q.scrapOnly = tab->documentsNarrowed();
    return q;
}

// Brings the window back to its starting state each time it is shown: first page, no keyword
// there, no kind filters, fresh departments and the current month. The other tabs get their period
// and view in pageChanged().
void TF_Cpjgcx::FormActivate()
{
    // While this is set pageChanged() returns at once, so changing the page below cannot start a
    // query with the controls half reset.
    preparing_ = true;
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    cxPage->setCurrentWidget(cxTab1);
    tKey->clear();
    ProductionKindFilter.clear();
    RequisitionKindFilter.clear();
    // Refilled on each showing, so departments added or renamed in the meantime appear in all
    // three choosers.
    for (QComboBox* c : {comDept, comDeptcx, comDept5})
        FillCodeCombo(c, QStringLiteral("kzm_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                      QStringLiteral("id"), QStringLiteral("所有部门"));
    cxTab2->setView(DocQueryTab::View::Summary);
    cxTab1->setPeriod(first, today);
    cxTab1->setView(DocQueryTab::View::Documents);
    preparing_ = false;
    // Only the first tab is queried here, after its period and view are set; the others wait until
    // they are entered.
    cxTab1->runQuery();
}

void TF_Cpjgcx::pageChanged(int index)
{
    if (preparing_) return;
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // The cast gives null when the index names no page, for example -1, and the next line then
    // leaves.
    DocQueryTab* t = qobject_cast<DocQueryTab*>(cxPage->widget(index));
    // The first tab is left alone: FormActivate() has set it up, and coming back to it keeps its
    // period, keyword and list.
    if (!t || t == cxTab1) return;
    // Each other tab starts again on this month, its entry view and no keyword.
    const CpjgcxTabPlan& p = PlanOf(this, t);
    // The period, keyword and view must be in place before runQuery(), which reads them through
    // the callbacks. The department and the kind filter are not touched here, so an earlier choice
    // still applies when the tab is entered again.
    t->setPeriod(first, today);
    if (p.key) (this->*p.key)->clear();
    t->setView(p.entryView);
    // Called directly, so the keyword caption agrees with the entry view whether or not setView()
    // announces the change.
    if (t->viewChosen) t->viewChosen();
    t->runQuery();
}

void TF_Cpjgcx::FormClose()
{
    // Goes through all five tabs, also those not entered since the window was shown, so
    // closeLists() has to cope with lists that were not opened.
    for (DocQueryTab* t : {cxTab1, cxTab2, cxTab3, cxTab4, cxTab5}) t->closeLists();
}

void TF_Cpjgcx::btnAllClick(DocQueryTab* tab)
{
    // This tests the pointer to member, that is, whether the plan has a keyword box at all, not
    // what the box contains.
    if (QLineEdit* TF_Cpjgcx::*key = PlanOf(this, tab).key) (this->*key)->clear();
    // "全部" is a wide period, not an absent one: documents dated before the fixed start or after
    // today stay outside. The view chosen is kept.
    tab->setPeriod(QDate(2010, 1, 1), QDate::currentDate());
    tab->runQuery();
}

void TF_Cpjgcx::setKindFilter(DocQueryTab* tab, const QString& kind)
{
    // Needs a tab whose plan names a kind member, which the production and requisition tabs do; a
    // null member pointer must not be used here. The value is stored first because runQuery()
    // reads it through queryOf().
    this->*PlanOf(this, tab).kind = kind;
    tab->runQuery();
}

void TF_Cpjgcx::setProductionKindFilter(const QString& kind)
{
    // Takes the codes of that tab's menu, "1" or "-1", or an empty string for both kinds.
    setKindFilter(cxTab4, kind);
}

void TF_Cpjgcx::setRequisitionKindFilter(const QString& kind)
{
    // As for production, but with the codes "LY" and "LT".
    setKindFilter(cxTab5, kind);
}

// Reloads the tab after a change and returns to about the same place in the upper list. The
// position is a row number, not a document, so after a deletion the row that moved up is focused.
void TF_Cpjgcx::requery(DocQueryTab* tab)
{
    Query* q = tab->cxGrid2->query();
    const int at = q->recNo();
    tab->runQuery();
    // Keeps the position inside the new list. With the last of 10 rows focused, position 9, and
    // one row deleted, 9 rows remain and the result is min(9, 8) = 8. Deleting three rows gives 6.
    // An empty list has no row to go to and is skipped.
    if (HasRow(q)) q->setRecNo(qMin(qMax(at, 0), q->recordCount() - 1));
    // Loaded after the move, so the lower list belongs to the row focused now, not to the first
    // one.
    tab->loadLower();
}

void TF_Cpjgcx::btn_BfClick()
{
    // Scrap is entered per product line, which the summary does not show; the narrowed scrap list
    // is refused as well.
    if (cxTab1->view() != DocQueryTab::View::Documents || cxTab1->documentsNarrowed()) {
        ShowInfo(QStringLiteral("只能在单据表中进行报废操作！"));
        return;
    }
    const Query* q = cxTab1->cxGrid2->query();
    if (!HasRow(q)) return;
    // Filled by position in the order of ScrapRequest, where most members are strings, so the
    // compiler would not notice a swap. The fields id, gg_name, dw_name and color_name have no
    // column in the grid, yet ProducedLinesSql must return them.
    ScrapRequest r{q->str(QStringLiteral("id")).toLongLong(),
                   q->str(QStringLiteral("g_sn")),
                   q->str(QStringLiteral("g_name")),
                   q->str(QStringLiteral("gg_name")),
                   q->str(QStringLiteral("dw_name")),
                   q->str(QStringLiteral("de_name")),
                   q->str(QStringLiteral("color_name")),
                   q->str(QStringLiteral("jg_note")),
                   q->money(QStringLiteral("jg_sl"))};
    // Reloaded only when a total was posted; closing the dialog leaves the list as it is.
    if (Kept(F_Cpjg_Bf)->run(r)) requery(cxTab1);
}

void TF_Cpjgcx::btn_DeleClick()
{
    // Only the document views show the product line the deletion acts on.
    if (cxTab1->view() != DocQueryTab::View::Documents) {
        ShowInfo(QStringLiteral("删除操作只能在单据表或报废表中进行！"));
        return;
    }
    const Query* q = cxTab1->cxGrid2->query();
    if (!HasRow(q)) return;
    // The focused row is one product line, but the deletion works by order number: an order with
    // three products loses all three, whichever of them is focused.
    const QString no = q->str(QStringLiteral("gl_djh"));
    // Asked for the whole order, so scrap on another of its lines blocks the deletion too. It
    // comes before the question, so the user is not asked to confirm something that will be
    // refused.
    if (ProcessingOrderHasScrap(no)) {
        ShowInfo(QStringLiteral("该单据已经出现报废信息，不能删除！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您的操作将删除该单据及\r\n\r\n与本单据有关的信息，\r\n\r\n确定删除吗？"))) return;
    const Outcome<int> r = DeleteProcessingOrder(PostingContext::Current(), no);
    if (!r) ShowInfo(r.refusal());
    // Runs after a refusal too, so the list shows the present state if the order was changed
    // elsewhere.
    requery(cxTab1);
}

void TF_Cpjgcx::btn_Dele4Click()
{
    // Only this view has one row per document, and its gl_djh is what the deletion is given.
    if (cxTab4->view() != DocQueryTab::View::Documents) {
        ShowInfo(QStringLiteral("删除操作只能在单据表选项中进行！"));
        return;
    }
    const Query* q = cxTab4->cxGrid2->query();
    if (!HasRow(q)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的单据吗？"))) return;
    const Outcome<int> r = DeleteProductionDocument(PostingContext::Current(), q->str(QStringLiteral("gl_djh")));
    if (!r) ShowInfo(r.refusal());
    // As on the first tab, the list is reloaded whether the deletion succeeded or was refused.
    requery(cxTab4);
}

// Looks up warehouse, date and handler by document number instead of reading them from the list,
// so the preview works from any list that can supply a number, whatever fields that list has.
void TF_Cpjgcx::previewDocument(const QString& docNo)
{
    Query facts(QStringLiteral("Q_CpjgcxFacts"));
    const SqlText f = DocumentFactsSql(docNo);
    facts.setSql(f.sql, f.params);
    facts.open();
    // left(10) keeps the date part of a value such as yyyy-MM-dd hh:mm:ss and drops the time; a
    // plain date of ten characters is unchanged.
    inventory::PreviewDocument(docNo, this,
                               {facts.str(QStringLiteral("ck_name")), facts.str(QStringLiteral("rq")).left(10),
                                facts.str(QStringLiteral("u_name"))});
}

} // namespace production
