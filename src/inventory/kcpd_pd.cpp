/*
 * Leads the user from choosing stocktake documents through checking their lines and differences to
 * correcting the stock. key_ links the steps: the search result is listed under it, and the later
 * selects reach the chosen documents through ChosenStocktakeCondition with the same key. The pages
 * of the stack are 0 for the choice, 1 for the lines, 2 for uncounted goods and 3 for the
 * differences; page 2 is a side view that returns to page 1. Changed counts are written at once,
 * whereas the stock correction waits for PostStocktake.
 */
#include "inventory/kcpd_pd.h"
#include "core/lookups.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/kcpd_cx.h"
#include "inventory/engine/kcpd_posting.h"
#include "inventory/kcpd_print.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcpd_Pd> F_Kcpd_Pd;

namespace {

// Without word wrap a long step text would force its full width on the window as a minimum.
QLabel* StepText(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    SetRole(l, QStringLiteral("hint"));
    return l;
}

// The goods columns common to pages 1 to 3. Each select behind those grids has to return these
// four fields; the callers add the quantity and warehouse columns that differ.
void StocktakeResultColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 90);
}

} // namespace

// Builds the four pages and attaches their queries without reading rows. The order of the
// addWidget calls on steps matters, because the buttons and handlers switch pages by fixed index;
// a page inserted in between would shift the later ones.
TF_Kcpd_Pd::TF_Kcpd_Pd(QWidget* parent) : TForm(QStringLiteral("F_Kcpd_Pd"), QStringLiteral("盘盈盘亏"), parent)
{
    steps = new QStackedWidget(this);
    steps->setObjectName(QStringLiteral("steps"));

    // Step 1: choose documents.
    auto* step1 = new QGroupBox(QStringLiteral("选择盘点单"), steps);
    step1->setObjectName(QStringLiteral("RzPanel_Step1"));
    comCk = MakeCombo(step1, QStringLiteral("comCk"));
    comUser = MakeCombo(step1, QStringLiteral("comUser"));
    btnSearch1 = MakeButton(step1, QStringLiteral("btnSearch1"), QStringLiteral("查询"), [this] { Guarded([this] { btnSearch1Click(); }); });
    cxGrid1 = new DataGrid(step1, QStringLiteral("cxGrid1"));
    // The ticks are not collected from the grid later: ChosenStocktakeDocuments is given just the
    // key, so a tick counts once it is stored in the row's pd_status.
    cxGrid1->addColumn(QStringLiteral("pd_status"), QStringLiteral("选择"), 40).checkBox();
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("盘点单号"), 130).count(QStringLiteral("单据合计："));
    cxGrid1->addColumn(QStringLiteral("pd_rq"), QStringLiteral("日期"), 90);
    cxGrid1->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 100);
    cxGrid1->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    cxGrid1->addColumn(QStringLiteral("sp_sl"), QStringLiteral("商品条数"), 70).quantity();
    cxGrid1->addColumn(QStringLiteral("pd_sl"), QStringLiteral("商品数量"), 80).quantity().sum();
    cxGrid1->setQuery(F_DataModule->query(QStringLiteral("Q_PdStep1")));
    btnNext1 = MakeButton(step1, QStringLiteral("btnNext1"), QStringLiteral("下一步"), [this] { Guarded([this] { btnNext1Click(); }); });
    auto* exit1 = MakeButton(step1, QStringLiteral("btnExit1"), QStringLiteral("退出"), [this] { close(); });
    auto* f1 = new QGridLayout;
    AddField(f1, 0, 0, QStringLiteral("仓库名称："), comCk);
    AddField(f1, 0, 1, QStringLiteral("操作员："), comUser);
    f1->addWidget(btnSearch1, 0, 4);
    auto* l1 = new QVBoxLayout(step1);
    l1->addWidget(StepText(step1, QStringLiteral("第一步：根据查询条件，查询出相应的盘点单，然后再列表中选择要盘点的单号。可以多选，但至少要选择一个盘点单。")));
    l1->addLayout(f1);
    l1->addWidget(cxGrid1, 1);
    l1->addLayout(ButtonBar({btnNext1, exit1}));
    steps->addWidget(step1);

    // Step 2: the chosen lines.
    RzGroup2 = new QGroupBox(steps);
    RzGroup2->setObjectName(QStringLiteral("RzPanel_Step2"));
    cxGrid2 = new DataGrid(RzGroup2, QStringLiteral("cxGrid2"));
    StocktakeResultColumns(cxGrid2);
    cxGrid2->addColumn(QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80).quantity().sum();
    cxGrid2->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 100);
    cxGrid2->setQuery(F_DataModule->query(QStringLiteral("Q_PdStep2")));
    auto* menu2 = new QMenu(cxGrid2);
    connect(menu2->addAction(QStringLiteral("修改数量(&Y)")), &QAction::triggered, this, [this] { Guarded([this] { btnRModiClick(); }); });
    connect(menu2->addAction(QStringLiteral("未盘数量(&Z)")), &QAction::triggered, this, [this] { Guarded([this] { btnWpspClick(); }); });
    // Qt emits customContextMenuRequested only under this policy.
    cxGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal delivers a position relative to the widget, while exec() expects screen
    // coordinates.
    connect(cxGrid2, &QWidget::customContextMenuRequested, this, [this, menu2](const QPoint& p) { menu2->exec(cxGrid2->mapToGlobal(p)); });
    RzPanel_Input = new QGroupBox(QStringLiteral("修改盘点数量"), RzGroup2);
    RzPanel_Input->setObjectName(QStringLiteral("RzPanel_Input"));
    auto* pg = new QGridLayout(RzPanel_Input);
    lgsn = AddInfo(pg, 0, 0, QStringLiteral("商品编号："), QStringLiteral("g_sn"));
    lgname = AddInfo(pg, 0, 1, QStringLiteral("商品名称："), QStringLiteral("g_name"));
    lgldjh = AddInfo(pg, 1, 0, QStringLiteral("盘点单号："), QStringLiteral("gl_djh"));
    tpdsl = new CurrencyEdit(RzPanel_Input, QStringLiteral("tpdsl"));
    tpdsl->setTypedLength(9);
    AddField(pg, 1, 1, QStringLiteral("盘点数量："), tpdsl);
    btnOk2 = MakeButton(RzPanel_Input, QStringLiteral("btnOk2"), QStringLiteral("确定"), [this] { Guarded([this] { btnOk2Click(); }); });
    auto* exitInput = MakeButton(RzPanel_Input, QStringLiteral("btnExitInput"), QStringLiteral("退出"), [this] { RzPanel_Input->hide(); });
    pg->addLayout(ButtonBar({btnOk2, exitInput}), 2, 0, 1, 4);
    btnWpsp = MakeButton(RzGroup2, QStringLiteral("btnWpsp"), QStringLiteral("未盘商品"), [this] { Guarded([this] { btnWpspClick(); }); });
    // Going back does not search again, so the list of documents and its ticks stay as they were.
    auto* prev2 = MakeButton(RzGroup2, QStringLiteral("btnPrev2"), QStringLiteral("上一步"), [this] { steps->setCurrentIndex(0); });
    btnNext2 = MakeButton(RzGroup2, QStringLiteral("btnNext2"), QStringLiteral("下一步"), [this] { Guarded([this] { btnNext2Click(); }); });
    auto* exit2 = MakeButton(RzGroup2, QStringLiteral("btnExit2"), QStringLiteral("退出"), [this] { close(); });
    auto* l2 = new QVBoxLayout(RzGroup2);
    l2->addWidget(StepText(RzGroup2, QStringLiteral("第二步：根据第一步选择的盘点单，汇总得到列表中的所有盘点商品。用户可以在列表中确认录入的盘点数量是否正确，"
                                                    "如果不正确\n可以在列表中右击鼠标进行修改。点击“未盘商品”按钮可以查看未盘到的商品信息")));
    l2->addWidget(cxGrid2, 1);
    l2->addWidget(RzPanel_Input);
    l2->addLayout(ButtonBar({btnWpsp, prev2, btnNext2, exit2}));
    steps->addWidget(RzGroup2);

    // Uncounted stock.
    auto* step3 = new QGroupBox(QStringLiteral("未盘商品列表"), steps);
    step3->setObjectName(QStringLiteral("RzPanel_Step3"));
    cxGrid3 = new DataGrid(step3, QStringLiteral("cxGrid3"));
    StocktakeResultColumns(cxGrid3);
    cxGrid3->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 80).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 100);
    cxGrid3->setQuery(F_DataModule->query(QStringLiteral("Q_PdStep3")));
    // The report is given the grid's own query, so it prints from the rows that btnWpspClick last
    // loaded.
    auto* print3 = MakeButton(step3, QStringLiteral("btnPrin3"), QStringLiteral("打印"), [this] {
        Guarded([this] {
            PreviewStocktakeReport(this, QStringLiteral("未盘商品信息"), QStringLiteral("<p>打印时间：{{@time}}</p>"),
                                   {{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"}, {"gg_name", "规格型号"},
                                    {"ck_name", "所在仓库"}, {"kc_sl", "库存数量", true}},
                                   {}, cxGrid3->query());
        });
    });
    auto* prev3 = MakeButton(step3, QStringLiteral("btnPrev3"), QStringLiteral("返回"), [this] { steps->setCurrentIndex(1); });
    auto* l3 = new QVBoxLayout(step3);
    l3->addWidget(cxGrid3, 1);
    l3->addLayout(ButtonBar({print3, prev3}));
    steps->addWidget(step3);

    // Step 3: differences and the posting.
    auto* step4 = new QGroupBox(QStringLiteral("盘点差异表"), steps);
    step4->setObjectName(QStringLiteral("RzPanel_Step4"));
    cxGrid4 = new DataGrid(step4, QStringLiteral("cxGrid4"));
    StocktakeResultColumns(cxGrid4);
    cxGrid4->addColumn(QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80).quantity().sum();
    cxGrid4->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 80).quantity().sum();
    // cysl is no stored field; the select in openDifferences computes it.
    cxGrid4->addColumn(QStringLiteral("cysl"), QStringLiteral("差异数量"), 80).quantity().sum();
    cxGrid4->addColumn(QStringLiteral("ck_name"), QStringLiteral("所在仓库"), 100);
    cxGrid4->setQuery(F_DataModule->query(QStringLiteral("Q_PdStep4")));
    auto* print4 = MakeButton(step4, QStringLiteral("btnPrin4"), QStringLiteral("打印"), [this] {
        Guarded([this] {
            PreviewStocktakeReport(this, QStringLiteral("库存盘点差异"), QStringLiteral("<p>打印时间：{{@time}}</p>"),
                                   {{"g_name", "商品名称"}, {"g_sn", "商品编号"}, {"dw_name", "单位"}, {"gg_name", "规格型号"},
                                    {"ck_name", "所在仓库"}, {"kc_sl", "库存数量", true}, {"pd_sl", "盘点数量", true},
                                    {"cysl", "差异数量", true}},
                                   {}, cxGrid4->query());
        });
    });
    // Returns to the lines on page 1 and passes over page 2, which is not part of the main
    // sequence.
    auto* prev4 = MakeButton(step4, QStringLiteral("btnPrev4"), QStringLiteral("上一步"), [this] { steps->setCurrentIndex(1); });
    btnXzkc = MakeButton(step4, QStringLiteral("btnXzkc"), QStringLiteral("修正库存"), [this] { Guarded([this] { btnXzkcClick(); }); });
    auto* exit4 = MakeButton(step4, QStringLiteral("btnExit4"), QStringLiteral("退出"), [this] { close(); });
    auto* l4 = new QVBoxLayout(step4);
    l4->addWidget(StepText(step4, QStringLiteral("第三步：盘点数量-库存数量=差异数量，在列表中可以看到所有盘点过的商品的差异情况，确定数量没有错误时可以点击“修正库存”\n"
                                                 "按钮进行库存修正，库存修正后将无法恢复。请在修正库存之前备份好数据库")));
    l4->addWidget(cxGrid4, 1);
    l4->addLayout(ButtonBar({print4, prev4, btnXzkc, exit4}));
    steps->addWidget(step4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(steps);
    resize(820, 540);
}

// Resets the reused window to its first page. The combos have to be filled before btnSearch1Click,
// because the filter is built from them; on their first items they set no condition, so the
// opening search covers all warehouses and operators.
void TF_Kcpd_Pd::FormActivate()
{
    FillStocktakeFilterCombos(comCk, comUser);
    steps->setCurrentIndex(0);
    RzPanel_Input->hide();
    // btnXzkcClick disables this button after a posting, and the window outlives that use.
    btnXzkc->setEnabled(true);
    btnSearch1Click();
    ApplyQtyDecimals(tpdsl);
    // column() gives null where a grid lacks the field, hence the test. Of the twelve lookups six
    // find a column: pd_sl in cxGrid1 and cxGrid2, kc_sl in cxGrid3, and all three in cxGrid4.
    for (DataGrid* g : {cxGrid1, cxGrid2, cxGrid3, cxGrid4})
        for (const char* f : {"pd_sl", "kc_sl", "cysl"})
            if (GridColumn* c = g->column(QString::fromLatin1(f))) ApplyQtySummaryFormat(c);
}

void TF_Kcpd_Pd::FormClose()
{
    // The queries are closed before the key is released, since their rows were selected by means
    // of it.
    for (DataGrid* g : {cxGrid1, cxGrid2, cxGrid3, cxGrid4}) g->query()->close();
    // The selection is this window's: it goes with the window's key.
    key_.release();
}

// Searches anew and shows the result. The two null dates leave the period open, so documents of
// any date can appear.
void TF_Kcpd_Pd::btnSearch1Click()
{
    // This has to run before the select below, which reads what the search left in kzm_kcpdtemp
    // under the same key.
    SearchStocktakeDocuments(key_.get(), StocktakeFilterOf(comCk, comUser, nullptr, nullptr));
    OpenQuery(cxGrid1->query(), QStringLiteral("select * from kzm_kcpdtemp where yl_djh=? order by gl_djh"), {key_.get()});
}

// Goes on to the lines only if at least one document is ticked; with none, the later pages would
// have no documents to work on.
void TF_Kcpd_Pd::btnNext1Click()
{
    const int n = ChosenStocktakeDocuments(key_.get());
    if (n == 0) {
        ShowInfo(QStringLiteral("请选择盘点单！"));
        return;
    }
    RzGroup2->setTitle(QStringLiteral("所选盘点商品(共选中了%1个盘点单，下列为已选盘点单的汇总记录)").arg(n));
    openChosenLines();
    // A panel left open from an earlier visit could still show a line of the former choice.
    RzPanel_Input->hide();
    steps->setCurrentIndex(1);
}

// Lists the open lines of the chosen documents. The alias "k" is passed along so that the returned
// condition fits this select, and its parameters are the only ones needed. Lines are not added up:
// goods counted as 5 in one document and 7 in another give two rows. The left joins keep a line
// visible even when its goods or warehouse record is missing, with empty names.
void TF_Kcpd_Pd::openChosenLines()
{
    const SqlText chosen = ChosenStocktakeCondition(QStringLiteral("k"), key_.get());
    OpenQuery(cxGrid2->query(),
              QStringLiteral("select k.id, k.pd_sl, k.g_sn, k.gl_djh, g.g_name, g.dw_name, g.gg_name, c.ck_name "
                             "from kzm_kcpd k left join kzm_goods g on g.g_sn=k.g_sn left join kzm_ckxx c on c.ck_sn=k.ck_sn "
                             "where k.pd_status=0 and ") +
                  chosen.sql + QStringLiteral(" order by k.id"),
              chosen.params);
}

// Loads the current line into the panel. The document number is shown as well, because the same
// goods may stand in several chosen documents.
void TF_Kcpd_Pd::btnRModiClick()
{
    Query* q = cxGrid2->query();
    // The menu can be opened on an empty list or with no current record, and then there is nothing
    // to load.
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    lgsn->setText(q->str(QStringLiteral("g_sn")));
    lgname->setText(q->str(QStringLiteral("g_name")));
    lgldjh->setText(q->str(QStringLiteral("gl_djh")));
    tpdsl->setValue(q->money(QStringLiteral("pd_sl")));
    RzPanel_Input->show();
    tpdsl->setFocus();
}

void TF_Kcpd_Pd::btnOk2Click()
{
    Query* q = cxGrid2->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    // The id is read before the reload below, which replaces the rows; locate() uses it afterwards
    // to return to the same line.
    const qint64 id = q->field(QStringLiteral("id")).asInt64();
    // No note is passed, as this window has no field for one. A refusal leaves the panel open with
    // the typed value.
    if (const auto ok = ChangeStocktakeCount(id, tpdsl->value()); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    RzPanel_Input->hide();
    openChosenLines();
    q->locate(QStringLiteral("id"), id);
}

// Lists stock rows for which the chosen documents hold no open line with the same goods and the
// same warehouse. Both must match: goods counted in warehouse A but also stocked in warehouse B
// are still listed for B. Goods with g_jy set and the kDiscountGoodsSn goods are left out, as they
// are in the entry dialog.
void TF_Kcpd_Pd::btnWpspClick()
{
    const SqlText chosen = ChosenStocktakeCondition(QStringLiteral("k"), key_.get());
    // The parameters follow the text: the placeholder for kDiscountGoodsSn stands before the
    // chosen condition, so its value is put in front of that condition's own.
    OpenQuery(cxGrid3->query(),
              QStringLiteral("select s.g_sn, g.g_name, g.dw_name, g.gg_name, s.kc_sl, c.ck_name from kzm_kcsp s "
                             "join kzm_goods g on g.g_sn=s.g_sn left join kzm_ckxx c on c.ck_sn=s.ck_sn "
                             "where coalesce(g.g_jy, 0)=0 and s.g_sn<>? and not exists (select 1 from kzm_kcpd k "
                             "where k.pd_status=0 and k.g_sn=s.g_sn and k.ck_sn=s.ck_sn and ") +
                  chosen.sql + QStringLiteral(") order by s.g_sn"),
              SqlParams{kDiscountGoodsSn} + chosen.params);
    steps->setCurrentIndex(2);
}

// The differences are read at each visit, so counts corrected on page 1 and stock moved in the
// meantime are taken into account.
void TF_Kcpd_Pd::btnNext2Click()
{
    openDifferences();
    steps->setCurrentIndex(3);
}

// Compares each open line with the stock as it is now, not with the kc_sl stored in the line. A
// count of 8 against a stock of 10 gives cysl -2, and 12 against 10 gives 2. min(s2.id) ties a
// line to one stock row, so several rows for the same goods and warehouse do not multiply it. This
// join is an inner one: a line without a stock row does not appear.
void TF_Kcpd_Pd::openDifferences()
{
    const SqlText chosen = ChosenStocktakeCondition(QStringLiteral("k"), key_.get());
    OpenQuery(cxGrid4->query(),
              QStringLiteral("select k.g_sn, g.g_name, g.dw_name, g.gg_name, k.pd_sl, s.kc_sl, k.pd_sl-s.kc_sl as cysl, "
                             "c.ck_name, k.ck_sn, k.id, k.gl_djh, k.pd_rq from kzm_kcpd k "
                             "join kzm_kcsp s on s.id=(select min(s2.id) from kzm_kcsp s2 where s2.g_sn=k.g_sn and s2.ck_sn=k.ck_sn) "
                             "left join kzm_goods g on g.g_sn=k.g_sn left join kzm_ckxx c on c.ck_sn=k.ck_sn "
                             "where k.pd_status=0 and ") +
                  chosen.sql + QStringLiteral(" order by k.g_sn, k.id"),
              chosen.params);
}

// Posts the chosen documents after a confirmation. PostStocktake receives the key and not the rows
// of cxGrid4, so what is posted depends on the stored choice and counts, not on what the grid
// happens to show.
void TF_Kcpd_Pd::btnXzkcClick()
{
    if (!AskYesNo(QStringLiteral("建议在修正库存之前先备份数据库，以免数据丢失。\r\n\r\n现在就对库存进行修正吗？"))) return;
    // One transaction: a failure leaves every line open and every table as it was.
    const auto posted = PostStocktake(key_.get());
    // After a refusal the button stays enabled, so the posting can be tried again once the cause
    // is removed.
    if (!posted) {
        ShowInfo(posted.refusal());
        return;
    }
    // Reading again drops the lines that are no longer open, because the select asks for
    // pd_status=0.
    openDifferences();
    ShowInfo(QStringLiteral("库存修正完成！"));
    // Stays disabled until the next FormActivate, so the correction is not started twice during
    // one use of the window.
    btnXzkc->setEnabled(false);
}

} // namespace inventory
