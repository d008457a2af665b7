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

#include <vector>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cpjgcx> F_Cpjgcx;

namespace {

// The journal rows of a kind pair, the department under its caption.
void JournalColumns(DataGrid* g, const char* deptCaption)
{
    AddGridColumns(g, {{"gl_djh", "单据号", 130, 'c'},
                       {"gl_kdrq", "开单日期", 90},
                       {"g_sn", "商品编号", 90},
                       {"g_name", "商品名称", 130},
                       {"dw_name", "单位", 50},
                       {"gg_name", "规格型号", 80},
                       {"color_name", "颜色", 50},
                       {"djlx", "单据类型", 70},
                       {"gl_dj", "单价", 80, 'M'},
                       {"gl_sl", "数量", 80, 'q'},
                       {"gl_zje", "总成本", 90, 'm'},
                       {"ghs_name", deptCaption, 80},
                       {"ck_name", "仓库", 80},
                       {"u_name", "经办人", 70},
                       {"a_name", "操作员", 70}});
}

// The list report of a grid: its title, its columns, the count and sums.
ListReport GridList(const QString& title, const DataGrid* g, const QString& footer)
{
    return {.title = title, .columns = GridReportColumns(g), .footer = footer};
}

const QString kDocNoCaption = QStringLiteral("单据编号信息：");
const QString kGoodsCaption = QStringLiteral("商品名称编号：");

} // namespace

TF_Cpjgcx::TF_Cpjgcx(QWidget* parent) : TForm(QStringLiteral("F_Cpjgcx"), QStringLiteral("生产加工查询"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    buildTab1();
    buildTab2();
    buildTab3();
    cxTab4 = buildDeptTab(4, comDeptcx, tkey3, filterMenu4);
    btn_Dele4 = MakeButton(cxTab4, QStringLiteral("btn_Dele4"), QStringLiteral("删除单据"), [this] { btn_Dele4Click(); });
    cxTab4->insertCommand(btn_Dele4, DocQueryTab::Command::Search);
    cxTab5 = buildDeptTab(5, comDept5, tkey5, filterMenu5);
    cxPage->addTab(cxTab1, QStringLiteral("生产产品查询"));
    cxPage->addTab(cxTab2, QStringLiteral("配料信息查询"));
    cxPage->addTab(cxTab3, QStringLiteral("部门加工统计"));
    cxPage->addTab(cxTab4, QStringLiteral("生产入库统计"));
    cxPage->addTab(cxTab5, QStringLiteral("部门领用统计"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { pageChanged(i); }); });

    // F2 searches on the first two tabs only; Esc closes.
    bindKeyWhen(Qt::Key_F2, [this] { return cxPage->currentWidget() == cxTab1; }, [this] { cxTab1->runQuery(); });
    bindKeyWhen(Qt::Key_F2, [this] { return cxPage->currentWidget() == cxTab2; }, [this] { cxTab2->runQuery(); });
    bindKey(Qt::Key_F2, [] {});
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage);
    resize(1100, 660);
}


namespace {

// The period pickers of a tab under their names.
void NamePeriod(DocQueryTab* t, const QString& from, const QString& to)
{
    t->tdate1->setObjectName(from);
    t->tdate2->setObjectName(to);
}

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

QComboBox* DeptBox(DocQueryTab* t, const QString& name)
{
    auto* c = MakeCombo(t, name);
    c->setMinimumWidth(120);
    t->extras->addSpacing(12);
    t->extras->addWidget(MakeLabel(t, QStringLiteral("生产部门：")));
    t->extras->addWidget(c);
    return c;
}

// The kind filter menu of "单据过滤": three items setting the filter.
QMenu* KindMenu(QWidget* parent, const QString& in, const QString& out, const std::function<void(const QString&)>& set,
                const QString& inCode, const QString& outCode)
{
    auto* m = new QMenu(parent);
    m->addAction(in, parent, [set, inCode] { Guarded([&] { set(inCode); }); });
    m->addAction(out, parent, [set, outCode] { Guarded([&] { set(outCode); }); });
    m->addAction(QStringLiteral("所有单据(&Z)"), parent, [set] { Guarded([&] { set(QString()); }); });
    return m;
}

} // namespace

ProductionQuery TF_Cpjgcx::queryOf(const DocQueryTab* tab) const
{
    ProductionQuery q{tab->from(), tab->to()};
    if (tab == cxTab1) {
        q.keyword = tKey->text();
        q.scrapOnly = tab->documentsNarrowed();
    } else if (tab == cxTab2) {
        q.keyword = tKey2->text();
    } else if (tab == cxTab3) {
        q.dept = CxComboItemCode(comDept, comDept->currentIndex());
    } else if (tab == cxTab4) {
        q.keyword = tkey3->text();
        q.dept = CxComboItemCode(comDeptcx, comDeptcx->currentIndex());
        q.kind = ProductionKindFilter;
    } else {
        q.keyword = tkey5->text();
        q.dept = CxComboItemCode(comDept5, comDept5->currentIndex());
        q.kind = RequisitionKindFilter;
    }
    return q;
}

void TF_Cpjgcx::buildTab1()
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    DocQueryTab::Spec spec = DocQueryTab::numberedSpec(1, QStringLiteral("Q_Scjgd"));
    spec.viewOrder = {V::Summary, V::Documents};
    spec.rNarrowed = QStringLiteral("rBfb1");
    spec.narrowedCaption = QStringLiteral("报废表");
    spec.commands = {C::Exit, C::Print, C::Export, C::View};
    spec.openingLists = {};
    spec.docNameField = QStringLiteral("g_name");
    DocQueryTab* t = cxTab1 = new DocQueryTab(cxPage, spec);
    t->setObjectName(QStringLiteral("cxTab1"));
    NamePeriod(t, QStringLiteral("tdate1"), QStringLiteral("tdate2"));
    tKey = KeywordBox(t, QStringLiteral("tKey"), MakeLabel(t, QStringLiteral("产品编号名称：")));
    t->documentsSql = [this] { return ProducedLinesSql(queryOf(cxTab1)); };
    t->linesSql = [](const QString& no) { return OrderMaterialsSql(no); };
    t->summarySql = [this] { return ProducedSummarySql(queryOf(cxTab1)); };
    t->goodsDocumentsSql = [this](const QString& goods) {
        return ProducedLinesOfGoodsSql(queryOf(cxTab1), goods, cxTab1->cxGrid4->query()->money(QStringLiteral("jg_cb")));
    };
    t->showDocument = [this](const QString& no) { previewDocument(no); };
    t->listReport = [t](DocQueryTab::View v) {
        if (v == DocQueryTab::View::Summary)
            return GridList(QStringLiteral("生产产品统计报表"), t->cxGrid4,
                            QStringLiteral("记录数：{{@count}}　生产数量：{{@sum jgsl|qty}}　生产总成本：{{@sum zcb|money}}"));
        return GridList(QStringLiteral("生产产品明细表"), t->cxGrid2,
                        QStringLiteral("记录数：{{@count}}　生产数量：{{@sum jg_sl|qty}}　报废数量：{{@sum jg_bfsl|qty}}"
                                       "　生产总成本：{{@sum jg_zcb|money}}"));
    };
    btn_All = MakeButton(t, QStringLiteral("btn_All"), QStringLiteral("全部"), [this] { btnAllClick(cxTab1); });
    btn_Bf = MakeButton(t, QStringLiteral("btn_Bf"), QStringLiteral("产品报废"), [this] { btn_BfClick(); });
    btn_Dele = MakeButton(t, QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this] { btn_DeleClick(); });
    t->insertCommand(btn_All, C::View);
    t->insertCommand(btn_Bf, C::View);
    t->insertCommand(btn_Dele, C::Filter);

    AddGridColumns(t->cxGrid4, {{"g_sn", "产品编号", 90, 'c'},
                                {"g_name", "产品名称", 140},
                                {"kcsl", "库存数量", 80, 'q'},
                                {"jgsl", "生产数量", 80, 'q'},
                                {"jg_cb", "生产成本", 80, 'M'},
                                {"zcb", "生产总成本", 90, 'm'},
                                {"dw_name", "单位", 50},
                                {"gg_name", "规格型号", 80},
                                {"color_name", "颜色", 50},
                                {"g_sccs", "生产厂商", 100}});
    AddGridColumns(t->cxGrid5, {{"jg_scrq", "日期", 90, 'c'},
                                {"gl_djh", "单据号", 130},
                                {"g_sn", "产品编号", 90},
                                {"de_name", "生产部门", 80},
                                {"sm", "说明", 70},
                                {"jg_sl", "生产数量", 80, 'q'},
                                {"jg_cb", "生产成本", 80, 'M'},
                                {"jg_zcb", "生产总成本", 90, 'm'},
                                {"ck_name", "入库仓库", 80},
                                {"u_name", "经办人", 70},
                                {"czy", "操作员", 70},
                                {"jg_note", "备注", 120}});
    AddGridColumns(t->cxGrid2, {{"jg_scrq", "开单日期", 90, 'c'},
                                {"gl_djh", "单据号", 130},
                                {"g_sn", "产品编号", 90},
                                {"g_name", "产品名称", 130},
                                {"de_name", "生产部门", 80},
                                {"sm", "说明", 70},
                                {"jg_sl", "生产数量", 80, 'q'},
                                {"jg_bfsl", "报废数量", 80, 'q'},
                                {"jg_cb", "生产成本", 80, 'M'},
                                {"jg_zcb", "生产总成本", 90, 'm'},
                                {"ck_name", "入库仓库", 80},
                                {"u_name", "经办人", 70},
                                {"czy", "操作员", 70},
                                {"jg_note", "备注", 120}});
    AddGridColumns(t->cxGrid3, {{"pl_gsn", "配料编号", 90, 'c'},
                                {"g_name", "配料名称", 130},
                                {"ck_name", "所在仓库", 80},
                                {"pl_dj", "配料成本", 80, 'M'},
                                {"pl_sl", "配料数量", 80, 'Q'},
                                {"pl_zsl", "总数量", 80, 'q'},
                                {"pl_zcb", "总成本", 90, 'm'},
                                {"kc_sl", "当前库存", 80, 'q'},
                                {"dw_name", "单位", 50},
                                {"gg_name", "规格型号", 80},
                                {"color_name", "颜色", 50}});
}

void TF_Cpjgcx::buildTab2()
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    DocQueryTab::Spec spec = DocQueryTab::numberedSpec(2, QStringLiteral("Q_Scjgdpl"));
    spec.viewOrder = {V::Summary, V::Detail};
    spec.commands = {C::Exit, C::Print, C::Export};
    spec.openingLists = {};
    spec.goodsLabelFields = {QStringLiteral("g_sn"), QStringLiteral("g_name")};
    DocQueryTab* t = cxTab2 = new DocQueryTab(cxPage, spec);
    t->setObjectName(QStringLiteral("cxTab2"));
    NamePeriod(t, QStringLiteral("tdate3"), QStringLiteral("tdate4"));
    tKey2 = KeywordBox(t, QStringLiteral("tKey2"), MakeLabel(t, QStringLiteral("配料编号名称：")));
    t->summarySql = [this] { return MaterialSummarySql(queryOf(cxTab2)); };
    t->goodsDocumentsSql = [this](const QString& material) {
        const Query* g = cxTab2->cxGrid4->query();
        return MaterialLinesOfGroupSql(queryOf(cxTab2), material, g->money(QStringLiteral("pl_dj")),
                                       g->str(QStringLiteral("ck_sn")));
    };
    t->detailSql = [this] { return MaterialLinesSql(queryOf(cxTab2)); };
    t->listReport = [t](DocQueryTab::View v) {
        if (v == DocQueryTab::View::Summary)
            return GridList(QStringLiteral("配料产品统计"), t->cxGrid4,
                            QStringLiteral("记录数：{{@count}}　配料总数：{{@sum zsl|qty}}　成本合计：{{@sum zcb|money}}"));
        return GridList(QStringLiteral("配料加工明细"), t->cxGrid6,
                        QStringLiteral("记录数：{{@count}}　配料总数：{{@sum pl_zsl|qty}}　配料总成本：{{@sum pl_zcb|money}}"));
    };
    btn_All2 = MakeButton(t, QStringLiteral("btn_All2"), QStringLiteral("全部"), [this] { btnAllClick(cxTab2); });
    t->insertCommand(btn_All2, C::Exit);

    AddGridColumns(t->cxGrid4, {{"g_name", "配料名称", 130, 'c'},
                                {"dw_name", "单位", 50},
                                {"gg_name", "规格型号", 80},
                                {"color_name", "颜色", 50},
                                {"g_sccs", "生产厂商", 100},
                                {"g_bz", "备注", 100},
                                {"kc_sl", "当前库存", 80, 'q'},
                                {"g_sn", "配料编号", 90},
                                {"pl_dj", "配料成本", 80, 'M'},
                                {"zsl", "配料总数", 80, 'q'},
                                {"zcb", "成本合计", 90, 'm'}});
    const std::vector<GridColumnRow> lines = {{"jg_scrq", "开单日期", 90, 'c'},
                                              {"gl_djh", "单据号", 130},
                                              {"g_sn", "所属产品", 90},
                                              {"cp_name", "所属产品名称", 120},
                                              {"de_name", "生产部门", 80},
                                              {"sm", "说明", 70},
                                              {"pl_sl", "配料数", 70, 'Q'},
                                              {"pl_zsl", "配料总数", 80, 'q'},
                                              {"pl_dj", "配料成本", 80, 'M'},
                                              {"pl_zcb", "配料总成本", 90, 'm'},
                                              {"ck_name", "出库仓库", 80},
                                              {"u_name", "经办人", 70},
                                              {"czy", "操作员", 70},
                                              {"jg_note", "备注", 120}};
    AddGridColumns(t->cxGrid5, lines);
    AddGridColumns(t->cxGrid6, {{"jg_scrq", "开单日期", 90, 'c'},
                                {"gl_djh", "单据号", 130},
                                {"g_sn", "所属产品", 90},
                                {"pl_gsn", "配料编号", 90},
                                {"g_name", "配料名称", 120},
                                {"de_name", "生产部门", 80},
                                {"sm", "说明", 70},
                                {"pl_sl", "配料数量", 70, 'Q'},
                                {"pl_dj", "配料成本", 80, 'M'},
                                {"pl_zsl", "配料总数", 80, 'q'},
                                {"pl_zcb", "配料总成本", 90, 'm'},
                                {"ck_name", "出库仓库", 80},
                                {"u_name", "经办人", 70},
                                {"czy", "操作员", 70},
                                {"jg_note", "备注", 120}});
}

void TF_Cpjgcx::buildTab3()
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    DocQueryTab::Spec spec = DocQueryTab::numberedSpec(3, QStringLiteral("Q_Cpbm"));
    spec.viewOrder = {V::Documents, V::Summary};
    spec.commands = {C::Exit, C::Print, C::Export};
    spec.openingLists = {};
    // The product and the material per department take the two views; their
    // lower lists follow the focused goods of the focused department.
    spec.docNoField = QStringLiteral("g_sn");
    spec.docLabelFields = {QStringLiteral("de_name"), QStringLiteral("g_name")};
    DocQueryTab* t = cxTab3 = new DocQueryTab(cxPage, spec);
    t->setObjectName(QStringLiteral("cxTab3"));
    t->rDjb->setText(QStringLiteral("产品统计"));
    t->rHzb->setText(QStringLiteral("材料统计"));
    NamePeriod(t, QStringLiteral("tdate41"), QStringLiteral("tdate42"));
    comDept = DeptBox(t, QStringLiteral("comDept"));
    t->documentsSql = [this] { return DeptProductsSql(queryOf(cxTab3)); };
    t->linesSql = [this](const QString& goods) {
        return DeptProductLinesSql(queryOf(cxTab3), cxTab3->cxGrid2->query()->str(QStringLiteral("de_sn")), goods);
    };
    t->summarySql = [this] { return DeptMaterialsSql(queryOf(cxTab3)); };
    t->goodsDocumentsSql = [this](const QString& material) {
        return DeptMaterialLinesSql(queryOf(cxTab3), cxTab3->cxGrid4->query()->str(QStringLiteral("de_sn")), material);
    };
    t->listReport = [t](DocQueryTab::View v) {
        if (v == DocQueryTab::View::Summary)
            return GridList(QStringLiteral("部门材料统计表"), t->cxGrid4,
                            QStringLiteral("记录数：{{@count}}　材料数量：{{@sum zsl|qty}}　材料总成本：{{@sum zcb|money}}"));
        return GridList(QStringLiteral("部门产品统计表"), t->cxGrid2,
                        QStringLiteral("记录数：{{@count}}　生产总量：{{@sum zsl|qty}}　报废数量：{{@sum bfsl|qty}}"
                                       "　生产成本：{{@sum zcb|money}}"));
    };
    // Export writes the list of the option shown, lists or not.
    AddGridColumns(t->cxGrid2, {{"de_name", "部门名称", 90, 'c'},
                                {"g_sn", "产品编号", 90},
                                {"g_name", "产品名称", 130},
                                {"gg_name", "规格型号", 80},
                                {"dw_name", "单位", 50},
                                {"color_name", "颜色", 50},
                                {"zsl", "生产总量", 80, 'q'},
                                {"bfsl", "报废数量", 80, 'q'},
                                {"zcb", "生产成本", 90, 'm'}});
    AddGridColumns(t->cxGrid3, {{"gl_djh", "单据号", 130, 'c'},
                                {"jg_scrq", "生产日期", 90},
                                {"g_sn", "产品编号", 90},
                                {"jg_sl", "生产数量", 80, 'q'},
                                {"jg_bfsl", "报废数量", 80, 'q'},
                                {"jg_zcb", "成本", 90, 'm'},
                                {"ck_name", "仓库名称", 80},
                                {"u_name", "经办人", 70},
                                {"czy", "操作员", 70},
                                {"jg_note", "备注", 120}});
    AddGridColumns(t->cxGrid4, {{"de_name", "部门名称", 90, 'c'},
                                {"g_sn", "材料编号", 90},
                                {"g_name", "材料名称", 130},
                                {"gg_name", "规格型号", 80},
                                {"dw_name", "单位", 50},
                                {"color_name", "颜色", 50},
                                {"zsl", "材料数量", 80, 'q'},
                                {"zcb", "材料总成本", 90, 'm'}});
    AddGridColumns(t->cxGrid5, {{"gl_djh", "单据号", 130, 'c'},
                                {"jg_scrq", "生产日期", 90},
                                {"g_sn", "产品编号", 90},
                                {"cp_name", "产品名称", 120},
                                {"cp_gg", "产品规格", 80},
                                {"cp_dw", "单位", 50},
                                {"pl_zsl", "材料数量", 80, 'q'},
                                {"pl_zcb", "材料成本", 90, 'm'},
                                {"ck_name", "仓库名称", 80},
                                {"u_name", "经办人", 70},
                                {"czy", "操作员", 70},
                                {"jg_note", "备注", 120}});
}

namespace {

// A list report's title and footer.
struct ListText {
    const char* title;
    const char* footer;
};

// The production in and return tab (4) and the requisition tab (5): the same
// lists over their own documents, under their own names and captions.
struct DeptTab {
    int n;
    DeptDocKind kind;
    const char* queries;
    const char* from;
    const char* to;
    const char* deptBox;
    const char* keyBox;
    const char* keyLabel; // the named caption that follows the view; none: fixed
    const char* inItem;   // the kind filter's items and codes
    const char* outItem;
    const char* inCode;
    const char* outCode;
    ListText summaryList, detailList, documentsList;
    std::vector<GridColumnRow> documents, lines, summary, goodsDocuments;
    const char* journalDept;
};

// The goods per department of the summary view.
std::vector<GridColumnRow> GoodsPerDeptColumns(const char* deptCaption, const char* qtyCaption)
{
    return {{"de_name", deptCaption, 90, 'c'},
            {"g_sn", "商品编号", 90},
            {"g_name", "商品名称", 130},
            {"dw_name", "单位", 50},
            {"gg_name", "规格型号", 80},
            {"color_name", "颜色", 50},
            {"zsl", qtyCaption, 80, 'q'},
            {"zje", "总成本", 90, 'm'}};
}

const DeptTab& DeptTabOf(int n)
{
    static const DeptTab production{
        4, DeptDocKind::Production, "Q_Scrk", "tdate31", "tdate32", "comDeptcx", "tkey3", "lKey4",
        "生产入库单(&X)", "生产退库单(&Y)", "1", "-1",
        {"生产入库商品汇总表", "记录数：{{@count}}　生产数量：{{@sum zsl|qty}}　总成本：{{@sum zje|money}}"},
        {"生产入库商品明细表", "记录数：{{@count}}　数量：{{@sum gl_sl|qty}}　总成本：{{@sum gl_zje|money}}"},
        {"生产入库单据表", "记录数：{{@count}}　生产数量：{{@sum zsl|qty}}　生产成本：{{@sum zje|money}}"},
        {{"gl_djh", "单据号", 130, 'c'},
         {"sc_rq", "生产日期", 90},
         {"djlx", "单据类型", 70},
         {"zsl", "生产数量", 80, 'q'},
         {"zje", "生产成本", 90, 'm'},
         {"de_name", "生产部门", 80},
         {"ck_name", "仓库名称", 80},
         {"u_name", "经办人", 70},
         {"a_name", "操作员", 70},
         {"sc_note", "备注", 120}},
        {{"g_sn", "商品编号", 90, 'c'},
         {"g_name", "商品名称", 130},
         {"gg_name", "规格型号", 80},
         {"dw_name", "单位", 50},
         {"sc_dj", "单价", 80, 'M'},
         {"qsl", "生产数量", 80, 'q'},
         {"qje", "生产成本", 90, 'm'}},
        GoodsPerDeptColumns("生产部门", "生产数量"),
        {{"gl_djh", "单据号", 130, 'c'},
         {"sc_rq", "生产日期", 90},
         {"sc_dj", "单价", 80, 'M'},
         {"qsl", "生产数量", 80, 'q'},
         {"qje", "生产成本", 90, 'm'},
         {"de_name", "部门名称", 80},
         {"ck_name", "仓库", 80},
         {"u_name", "经办人", 70},
         {"czy", "操作员", 70},
         {"sc_note", "备注", 120}},
        "生产部门"};
    static const DeptTab requisition{
        5, DeptDocKind::Requisition, "Q_Bmly", "tdate51", "tdate52", "comDept5", "tkey5", nullptr,
        "部门领用单(&X)", "部门退回单(&Y)", "LY", "LT",
        {"部门领用商品汇总表", "记录数：{{@count}}　总数量：{{@sum zsl|qty}}　总成本：{{@sum zje|money}}"},
        {"部门领用商品明细表", "记录数：{{@count}}　数量：{{@sum gl_sl|qty}}　总成本：{{@sum gl_zje|money}}"},
        {"部门领用单据表", "记录数：{{@count}}　数量：{{@sum zsl|qty}}　总成本：{{@sum zje|money}}"},
        {{"gl_djh", "单据号", 130, 'c'},
         {"ly_rq", "开单日期", 90},
         {"djlx", "单据类型", 70},
         {"zsl", "数量", 80, 'q'},
         {"zje", "总成本", 90, 'm'},
         {"de_name", "部门名称", 80},
         {"ck_name", "仓库", 80},
         {"u_name", "经办人", 70},
         {"a_name", "操作员", 70},
         {"ly_note", "备注", 120}},
        {{"gl_djh", "单据号", 130, 'c'},
         {"g_sn", "商品编号", 90},
         {"g_name", "商品名称", 130},
         {"gg_name", "规格型号", 80},
         {"color_name", "颜色", 50},
         {"dw_name", "单位", 50},
         {"ly_dj", "单价", 80, 'M'},
         {"qsl", "数量", 80, 'q'},
         {"qje", "总成本", 90, 'm'}},
        GoodsPerDeptColumns("单位名称", "总数量"),
        {{"gl_djh", "单据号", 130, 'c'},
         {"ly_rq", "开单日期", 90},
         {"ck_name", "仓库", 80},
         {"de_name", "部门名称", 80},
         {"ly_dj", "单价", 80, 'M'},
         {"qsl", "数量", 80, 'q'},
         {"qje", "总成本", 90, 'm'},
         {"u_name", "经办人", 70},
         {"czy", "操作员", 70},
         {"ly_note", "备注", 120}},
        "部门名称"};
    return n == 4 ? production : requisition;
}

ListReport TextList(const ListText& text, const DataGrid* g)
{
    return GridList(QString::fromUtf8(text.title), g, QString::fromUtf8(text.footer));
}

} // namespace

DocQueryTab* TF_Cpjgcx::buildDeptTab(int n, QComboBox*& dept, QLineEdit*& key, QMenu*& filterMenu)
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    const DeptTab& d = DeptTabOf(n);
    const DeptDocKind kind = d.kind;
    DocQueryTab::Spec spec = DocQueryTab::numberedSpec(n, QString::fromLatin1(d.queries));
    spec.viewOrder = {V::Summary, V::Detail, V::Documents};
    spec.commands = {C::Exit, C::Print, C::Export, C::View, C::Filter};
    spec.filterCaption = QStringLiteral("单据过滤");
    spec.openingLists = {DocQueryTab::List::Documents, DocQueryTab::List::GoodsDocuments, DocQueryTab::List::Detail};
    auto* t = new DocQueryTab(cxPage, spec);
    t->setObjectName(QStringLiteral("cxTab") + QString::number(n));
    NamePeriod(t, QString::fromLatin1(d.from), QString::fromLatin1(d.to));
    dept = DeptBox(t, QString::fromLatin1(d.deptBox));
    QLabel* keyLabel = d.keyLabel ? MakeLabel(t, kDocNoCaption, QString::fromLatin1(d.keyLabel)) : MakeLabel(t, kDocNoCaption);
    key = KeywordBox(t, QString::fromLatin1(d.keyBox), keyLabel);
    if (d.keyLabel) {
        lKey4 = keyLabel;
        t->viewChosen = [t, keyLabel] {
            keyLabel->setText(t->view() == DocQueryTab::View::Documents ? kDocNoCaption : kGoodsCaption);
        };
    }
    t->documentsSql = [this, t, kind] { return DeptDocumentsSql(kind, queryOf(t)); };
    t->linesSql = [kind](const QString& no) { return DeptDocLinesSql(kind, no); };
    t->summarySql = [this, t, kind] { return DeptDocSummarySql(kind, queryOf(t)); };
    t->goodsDocumentsSql = [this, t, kind](const QString& goods) {
        return DeptDocLinesOfGoodsSql(kind, queryOf(t), t->cxGrid4->query()->str(QStringLiteral("de_sn")), goods);
    };
    t->detailSql = [this, t, kind] { return DeptDocJournalSql(kind, queryOf(t)); };
    t->showDocument = [this](const QString& no) { previewDocument(no); };
    filterMenu = KindMenu(this, QString::fromUtf8(d.inItem), QString::fromUtf8(d.outItem),
                          [this, kind](const QString& k) {
                              if (kind == DeptDocKind::Production) setProductionKindFilter(k);
                              else setRequisitionKindFilter(k);
                          },
                          QString::fromLatin1(d.inCode), QString::fromLatin1(d.outCode));
    QMenu* menu = filterMenu;
    t->filter = [t, menu] { menu->popup(t->btnFilter->mapToGlobal(QPoint(0, t->btnFilter->height()))); };
    t->listReport = [t, &d](DocQueryTab::View v) {
        if (v == DocQueryTab::View::Summary) return TextList(d.summaryList, t->cxGrid4);
        if (v == DocQueryTab::View::Detail) return TextList(d.detailList, t->cxGrid6);
        return TextList(d.documentsList, t->cxGrid2);
    };

    AddGridColumns(t->cxGrid2, d.documents);
    AddGridColumns(t->cxGrid3, d.lines);
    AddGridColumns(t->cxGrid4, d.summary);
    AddGridColumns(t->cxGrid5, d.goodsDocuments);
    JournalColumns(t->cxGrid6, d.journalDept);
    return t;
}

void TF_Cpjgcx::FormActivate()
{
    preparing_ = true;
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    cxPage->setCurrentWidget(cxTab1);
    tKey->clear();
    ProductionKindFilter.clear();
    RequisitionKindFilter.clear();
    for (QComboBox* c : {comDept, comDeptcx, comDept5})
        FillCodeCombo(c, QStringLiteral("kzm_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                      QStringLiteral("id"), QStringLiteral("所有部门"));
    cxTab2->setView(DocQueryTab::View::Summary);
    cxTab1->setPeriod(first, today);
    cxTab1->setView(DocQueryTab::View::Documents);
    preparing_ = false;
    cxTab1->runQuery();
}

void TF_Cpjgcx::pageChanged(int index)
{
    if (preparing_) return;
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    DocQueryTab* t = qobject_cast<DocQueryTab*>(cxPage->widget(index));
    if (!t || t == cxTab1) return;
    t->setPeriod(first, today);
    if (t == cxTab2) {
        tKey2->clear();
        t->setView(DocQueryTab::View::Summary);
    } else if (t == cxTab3) {
        t->setView(DocQueryTab::View::Documents);
    } else {
        (t == cxTab4 ? tkey3 : tkey5)->clear();
        t->setView(DocQueryTab::View::Documents);
        if (t == cxTab4) lKey4->setText(kDocNoCaption);
    }
    t->runQuery();
}

void TF_Cpjgcx::FormClose()
{
    for (DocQueryTab* t : {cxTab1, cxTab2, cxTab3, cxTab4, cxTab5}) t->closeLists();
}

void TF_Cpjgcx::btnAllClick(DocQueryTab* tab)
{
    (tab == cxTab1 ? tKey : tKey2)->clear();
    tab->setPeriod(QDate(2010, 1, 1), QDate::currentDate());
    tab->runQuery();
}

void TF_Cpjgcx::setProductionKindFilter(const QString& kind)
{
    ProductionKindFilter = kind;
    cxTab4->runQuery();
}

void TF_Cpjgcx::setRequisitionKindFilter(const QString& kind)
{
    RequisitionKindFilter = kind;
    cxTab5->runQuery();
}

void TF_Cpjgcx::requery(DocQueryTab* tab)
{
    Query* q = tab->cxGrid2->query();
    const int at = q->recNo();
    tab->runQuery();
    if (HasRow(q)) q->setRecNo(qMin(qMax(at, 0), q->recordCount() - 1));
    tab->loadLower();
}

void TF_Cpjgcx::btn_BfClick()
{
    if (cxTab1->view() != DocQueryTab::View::Documents || cxTab1->documentsNarrowed()) {
        ShowInfo(QStringLiteral("只能在单据表中进行报废操作！"));
        return;
    }
    const Query* q = cxTab1->cxGrid2->query();
    if (!HasRow(q)) return;
    ScrapRequest r{q->str(QStringLiteral("id")).toLongLong(),
                   q->str(QStringLiteral("g_sn")),
                   q->str(QStringLiteral("g_name")),
                   q->str(QStringLiteral("gg_name")),
                   q->str(QStringLiteral("dw_name")),
                   q->str(QStringLiteral("de_name")),
                   q->str(QStringLiteral("color_name")),
                   q->str(QStringLiteral("jg_note")),
                   q->money(QStringLiteral("jg_sl"))};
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
    const QString no = q->str(QStringLiteral("gl_djh"));
    if (ProcessingOrderHasScrap(no)) {
        ShowInfo(QStringLiteral("该单据已经出现报废信息，不能删除！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您的操作将删除该单据及\r\n\r\n与本单据有关的信息，\r\n\r\n确定删除吗？"))) return;
    const Outcome<int> r = DeleteProcessingOrder(PostingContext::Current(), no);
    if (!r) ShowInfo(r.refusal());
    requery(cxTab1);
}

void TF_Cpjgcx::btn_Dele4Click()
{
    if (cxTab4->view() != DocQueryTab::View::Documents) {
        ShowInfo(QStringLiteral("删除操作只能在单据表选项中进行！"));
        return;
    }
    const Query* q = cxTab4->cxGrid2->query();
    if (!HasRow(q)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的单据吗！"))) return;
    const Outcome<int> r = DeleteProductionDocument(PostingContext::Current(), q->str(QStringLiteral("gl_djh")));
    if (!r) ShowInfo(r.refusal());
    requery(cxTab4);
}

void TF_Cpjgcx::previewDocument(const QString& docNo)
{
    Query facts(QStringLiteral("Q_CpjgcxFacts"));
    const SqlText f = DocumentFactsSql(docNo);
    facts.setSql(f.sql, f.params);
    facts.open();
    inventory::PreviewDocument(docNo, this,
                               {facts.str(QStringLiteral("ck_name")), facts.str(QStringLiteral("rq")).left(10),
                                facts.str(QStringLiteral("u_name"))});
}

} // namespace production
