/*
 * Runs the window that enters a loss or overflow document and lists the posted ones, with one
 * DocEntry supplying the number, line grid and save/close handling of the entry tab.
 * FormActivate() picks the tab and prepare() starts a fresh loss document. Adding, editing or
 * deleting a line goes to the engine functions and then through openLines(), which reloads the
 * rows and resets the buttons. btnOKClick() checks, confirms and posts, then prepares the next
 * document. The query tab works from callbacks that build SQL from its own kind combo, period and
 * filters. Both tabs print through loadReport() and share the Q_GoodsPrin query, which the callers
 * close afterwards.
 */
#include "inventory/bsby.h"

#include "core/textutil.h"
#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "inventory/bsby_add.h"
#include "inventory/bsby_confirm.h"
#include "inventory/engine/docquery.h"
#include "inventory/engine/documentkinds.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/docquerytab.h"
#include "inventory/kcdb_cx.h"
#include "inventory/bsby_sele.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/toast.h"

#include <QPushButton>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Bsby> F_Bsby;

namespace {

// The entry grid, the edit dialog's initial values and FormClose() all work on this one named
// query, so its current row is the line selected on screen.
Query* LossLineQuery()
{
    return F_DataModule->query(QStringLiteral("Q_Bsby"));
}

} // namespace

// doc_ is created in the initializer list because both builders' widgets and callbacks depend on
// it. It starts as a loss to match the first entry of comDjlx. The entry tab must be added before
// the query tab: the F2 handlers, FormActivate() and the tab change handler compare against index
// 0 and 1.
TF_Bsby::TF_Bsby(QWidget* parent)
    : TForm(QStringLiteral("F_Bsby"), QStringLiteral("商品报损/报溢"), parent),
      doc_(new DocEntry(this, DocumentKindOf(LossKind::Loss)))
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(buildEntryTab(), QStringLiteral("报损/报溢"));
    buildQueryTab();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    resize(900, 560);
}

QWidget* TF_Bsby::buildEntryTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab1"));

    LabelTitle = MakeLabel(tab, QStringLiteral("商品报损"), QStringLiteral("LabelTitle"));
    SetRole(LabelTitle, QStringLiteral("caption"));
    gldjh = doc_->makeNumber(tab, QStringLiteral("gldjh"));
    auto* title = new QHBoxLayout;
    title->addWidget(LabelTitle);
    title->addStretch(1);
    title->addWidget(MakeLabel(tab, QStringLiteral("单号：")));
    title->addWidget(gldjh);

    comDjlx = MakeCombo(tab, QStringLiteral("comDjlx"));
    comDjlx->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    // Connected after the items are added, since the first item added to an empty combo becomes
    // current and would emit this signal before dateCg and the lines exist. The preparing() test
    // lets prepare() put the combo back to a loss without kindChanged() starting a document of its
    // own in the middle.
    connect(comDjlx, &QComboBox::currentIndexChanged, this, [this] {
        if (!doc_->preparing()) Guarded([this] { kindChanged(); });
    });
    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(tab, QStringLiteral("dateCg"));
    doc_->onRenumbered = [this] { setButtons(); };
    LabelRq = MakeLabel(tab, QStringLiteral("报损日期："), QStringLiteral("LabelRq"));
    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    ConnectStaffCombo(comUser, StaffScope::Stock);
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);

    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("单据类型："), comDjlx);
    AddField(fields, 0, 1, QStringLiteral("仓库名称："), comCk);
    fields->addWidget(LabelRq, 0, 4);
    fields->addWidget(dateCg, 0, 5);
    AddField(fields, 1, 0, QStringLiteral("经办人："), comUser);
    AddField(fields, 1, 1, QStringLiteral("备         注："), tnote, 2);

    buildLines(tab);
    auto* layout1 = new QVBoxLayout(tab);
    layout1->addLayout(title);
    layout1->addLayout(fields);
    layout1->addWidget(cxGrid, 1);
    layout1->addLayout(buildButtons(tab));
    return tab;
}

void TF_Bsby::buildLines(QWidget* tab)
{
    cxGrid = doc_->makeGrid(tab, LossLineQuery(), [this] { btnModiClick(); }, QStringLiteral("cxGrid"));
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QStringLiteral("合计："));
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGrid->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    cxGrid->setQuery(LossLineQuery());
    // kind() is read when the SQL is asked for, not when the callback is set, so after a change of
    // kind the next openLines() reads the other table. The kind supplies the column prefix and
    // table name, while the document number is bound as a parameter. The aliases sl and dnote give
    // both kinds the same field names, which the grid columns and btnModiClick() use. The left
    // join keeps a line whose goods record is gone.
    doc_->setLinesSql([this](const QString& no) {
        const LossKindInfo& k = InfoOf(kind());
        return SqlText{QStringLiteral("select l.*, l.%1_sl as sl, l.%1_note as dnote, g.g_name, g.g_jm, g.dw_name, "
                                      "g.gg_name, g.color_name from %2 l left join kzm_goods g on g.g_sn=l.g_sn "
                                      "where l.gl_djh=? order by l.id")
                           .arg(k.col, k.lines),
                       {no}};
    });
    // The grid's menu repeats the line buttons.
    doc_->setLinesMenu([this](QMenu* m) {
        FillDocLinesMenu(m, doc_->linesMenu('W', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDocument(); },
                                            [this] { previewDocument(); }));
    });
}

QHBoxLayout* TF_Bsby::buildButtons(QWidget* tab)
{
    // F2 has two meanings in this window. Here it adds goods while the entry tab is in front;
    // buildQueryTab() binds it again to run the query while tab 1 is in front. The index test
    // keeps the picker from opening over the query tab.
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("添加商品"), Qt::Key_F2,
                          [this] { if (cxPage->currentIndex() == 0) btnAddOldClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F3, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_F4, [this] { btnDelClick(); });
    auto* printMenu = new QMenu(this);
    connect(printMenu->addAction(QStringLiteral("打印单据(&W)")), &QAction::triggered, this,
            [this] { Guarded([this] { printDocument(); }); });
    connect(printMenu->addAction(QStringLiteral("预览单据(&X)")), &QAction::triggered, this,
            [this] { Guarded([this] { previewDocument(); }); });
    btnPrin = MenuButton(tab, QStringLiteral("btnPrin"), QStringLiteral("打印(F8)"), printMenu);
    bindKey(Qt::Key_F8, [] {}); // the printing is offered by the button's menu
    // These three act on existing lines, so setButtons() tells doc_ after each reload whether
    // there are any. Adding, saving and closing are left out, because they must be reachable on an
    // empty document.
    doc_->showWithLines({btnModi, btnDel, btnPrin});
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    return ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnOK, btnCancel});
}

// Depends on the order in which the combo's items were added: index 1 is an overflow, and anything
// else, including -1 for no selection, counts as a loss.
LossKind TF_Bsby::kind() const
{
    return comDjlx->currentIndex() == 1 ? LossKind::Overflow : LossKind::Loss;
}

QString TF_Bsby::docNo() const
{
    return doc_->no();
}

int TF_Bsby::lineCount() const
{
    return doc_->lineCount();
}

void TF_Bsby::FormActivate()
{
    {
        // Without the blocker, moving from tab 0 to tab 1 would run enterQueryTab() through
        // currentChanged and then again below. The explicit call is still needed, because no
        // signal comes when the query tab is already current.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(request_.queryTab ? 1 : 0);
    }
    if (request_.queryTab) enterQueryTab();
    // The request serves one showing; after this reset, an activation without a new request opens
    // on the entry tab. prepare() runs for either tab, so the entry side is ready if the user
    // switches over.
    request_ = {};
    prepare();
}

// The query tab has a kind combo of its own. Listing overflows there leaves kind() and the
// document being entered untouched, so query code must call this and not kind().
LossKind TF_Bsby::queryKind() const
{
    return comType->currentIndex() == 1 ? LossKind::Overflow : LossKind::Loss;
}

void TF_Bsby::buildQueryTab()
{
    queryTab = new DocQueryTab(cxPage, {.queries = QStringLiteral("Q_Bsby")});
    queryTab->setObjectName(QStringLiteral("cxTab2"));
    DocQueryTab* t = queryTab;
    t->btn_Export->hide(); // the loss and overflow lists are not exported
    comType = MakeCombo(t, QStringLiteral("comType"));
    comType->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    t->extras->addWidget(comType);
    connect(comType, &QComboBox::currentIndexChanged, this, [this] {
        // enterQueryTab() sets the combo while it is still clearing the filters; it runs the query
        // itself once everything is reset.
        if (entering_) return;
        Guarded([this] {
            setQueryCaptions();
            queryTab->runQuery();
        });
    });
    // Gathers the search conditions afresh on each call. The copies held by the callbacks below
    // contain only the two pointers, so each one sees the kind, period and filters as they stand
    // when the SQL is built.
    auto losses = [this, t] {
        LossQuery q;
        q.kind = queryKind();
        q.from = t->from();
        q.to = t->to();
        q.warehouse = filterWarehouse_;
        q.handler = filterHandler_;
        q.stocktakeOnly = filterStocktake_;
        return q;
    };
    t->documentsSql = [losses] { return LossDocumentsSql(losses()); };
    t->summarySql = [losses] { return LossSummarySql(losses()); };
    t->detailSql = [losses] { return LossDetailSql(losses()); };
    // Takes the kind and the number but none of the filters: the lines belong to one document
    // already chosen from the list. The kind is still needed, as losses and overflows have
    // separate line tables.
    t->linesSql = [this](const QString& no) { return LossLinesSql(queryKind(), no); };
    t->goodsDocumentsSql = [losses](const QString& g) { return LossGoodsLinesSql(losses(), g); };
    t->filter = [this, t] {
        // The filter dialog returns an empty result when there is nothing to apply; the previous
        // filters then stay in force and the query is not run again.
        if (const auto c = Kept(F_Bsby_Cx)->run(queryKind())) {
            filterWarehouse_ = c->warehouse;
            filterHandler_ = c->handler;
            filterStocktake_ = c->stocktakeOnly;
            t->runQuery();
        }
    };
    t->showDocument = [this](const QString& no) { showDocument(no); };
    using V = DocQueryTab::View;
    // Builds the list print for the view asked for. Summary and Detail return early, and any other
    // view gets the document list, whose footer only counts records because its rows carry no
    // quantity to sum. The title follows queryKind(), so the same columns serve both kinds.
    t->listReport = [this](V v) -> ListReport {
        const QString title = InfoOf(queryKind()).title;
        const QString footer = QStringLiteral("记录数：{{@count}}　合计 {{@sum sl|qty}}");
        if (v == V::Summary)
            return {.title = title + QStringLiteral("汇总表"),
                    .columns = {{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"sl", "数量", "qty"}, {"dw_name", "单位"},
                                {"gg_name", "规格型号"}, {"color_name", "颜色"}},
                    .footer = footer};
        if (v == V::Detail)
            return {.title = title + QStringLiteral("明细表"),
                    .columns = {{"gl_djh", "单据号"}, {"rq", "开单日期"}, {"g_name", "商品名称"}, {"sl", "数量", "qty"},
                                {"ck_name", "仓库"}, {"u_name", "经办人"}, {"dnote", "备注"}},
                    .footer = footer};
        return {.title = title + QStringLiteral("单据表"),
                .columns = {{"gl_djh", "单据号"}, {"rq", "日期"}, {"ck_name", "仓库名称"}, {"u_name", "经办人"},
                            {"a_name", "操作员"}, {"dnote", "备注"}},
                .footer = QStringLiteral("记录数：{{@count}}")};
    };
    // The explicit reference return type matters: with a plain deduced type the column would be
    // returned by value, and the chained quantity(), money(), sum() and count() calls would not
    // reach the grid's own column.
    auto col = [](DataGrid* g, const char* f, const char* c, int w = 80) -> GridColumn& {
        return g->addColumn(QString::fromUtf8(f), QString::fromUtf8(c), w);
    };
    // The captions with loss wording below are starting values. setQueryCaptions() rewrites the
    // number, date and quantity captions for the chosen kind and finds the columns by field name,
    // so a field renamed here must be renamed there too.
    col(t->cxGrid2, "gl_djh", "报损单号", 120).count(QStringLiteral("单据合计："));
    col(t->cxGrid2, "rq", "报损日期");
    col(t->cxGrid2, "u_name", "经办人");
    col(t->cxGrid2, "a_name", "操作员");
    col(t->cxGrid2, "ck_name", "仓库名称");
    col(t->cxGrid2, "dnote", "备注", 150);
    col(t->cxGrid3, "g_sn", "商品编号").count(QStringLiteral("商品合计"));
    col(t->cxGrid3, "g_name", "商品名称", 150);
    col(t->cxGrid3, "gc_name", "商品类别");
    col(t->cxGrid3, "sl", "数量").quantity().sum();
    col(t->cxGrid3, "dj", "单价").money();
    col(t->cxGrid3, "zje", "总金额").money().sum();
    col(t->cxGrid3, "dw_name", "单位", 50);
    col(t->cxGrid3, "gg_name", "规格型号");
    col(t->cxGrid3, "color_name", "颜色", 50);
    col(t->cxGrid3, "dnote", "备注", 150);
    col(t->cxGrid4, "g_sn", "商品编号").count(QStringLiteral("合计："));
    col(t->cxGrid4, "g_name", "商品名称", 150);
    col(t->cxGrid4, "sl", "报损数量").quantity().sum();
    col(t->cxGrid4, "dw_name", "单位", 50);
    col(t->cxGrid4, "gg_name", "规格型号");
    col(t->cxGrid4, "color_name", "颜色", 50);
    col(t->cxGrid4, "g_bz", "备注", 150);
    col(t->cxGrid5, "gl_djh", "报损单号", 120).count(QStringLiteral("单据合计："));
    col(t->cxGrid5, "rq", "报损日期");
    col(t->cxGrid5, "g_sn", "商品编号");
    col(t->cxGrid5, "sl", "报损数量").quantity().sum();
    col(t->cxGrid5, "dj", "单价").money();
    col(t->cxGrid5, "zje", "总金额").money().sum();
    col(t->cxGrid5, "ck_name", "仓库名称");
    col(t->cxGrid5, "u_name", "经办人");
    col(t->cxGrid5, "a_name", "操作员");
    col(t->cxGrid5, "dnote", "备注", 150);
    col(t->cxGrid6, "rq", "报损日期").count(QStringLiteral("合计："));
    col(t->cxGrid6, "gl_djh", "报损单号", 120);
    col(t->cxGrid6, "g_sn", "商品编号");
    col(t->cxGrid6, "g_name", "商品名称", 150);
    col(t->cxGrid6, "sl", "报损数量").quantity().sum();
    col(t->cxGrid6, "ck_name", "仓库名称");
    col(t->cxGrid6, "u_name", "经办人");
    col(t->cxGrid6, "a_name", "操作员");
    col(t->cxGrid6, "dnote", "备注", 150);
    for (GridColumn* c : {t->cxGrid3->column("dj"), t->cxGrid3->column("zje"), t->cxGrid5->column("dj"),
                          t->cxGrid5->column("zje")})
        ApplyAmountColumnFormat(c);
    cxPage->addTab(t, QStringLiteral("报损/报溢查询"));
    bindKeyWhen(Qt::Key_F2, [this] { return cxPage->currentIndex() == 1; }, [this] { queryTab->runQuery(); });
    t->btnSearch->setText(QStringLiteral("查询(F2)"));
    // Covers the user switching tabs. Going to the query tab resets it to unfiltered losses and
    // runs it; going back to the entry tab does nothing, so a half-entered document keeps its
    // number and lines.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guarded([this] { enterQueryTab(); });
    });
}

// Rewords the columns whose captions name the kind. The grids differ: cxGrid4 has a quantity but
// no number or date, cxGrid2 has number and date but no quantity, and cxGrid5 and cxGrid6 have all
// three. cxGrid3 is absent because its captions fit both kinds.
void TF_Bsby::setQueryCaptions()
{
    const LossKind k = queryKind();
    const QList<QPair<DataGrid*, const char*>> byWord = {
        {queryTab->cxGrid2, "gl_djh"}, {queryTab->cxGrid5, "gl_djh"}, {queryTab->cxGrid6, "gl_djh"}};
    for (const auto& [g, f] : byWord) g->column(QString::fromUtf8(f))->caption(LossCaption(k, QStringLiteral("单号")));
    for (DataGrid* g : {queryTab->cxGrid2, queryTab->cxGrid5, queryTab->cxGrid6})
        g->column(QStringLiteral("rq"))->caption(LossCaption(k, QStringLiteral("日期")));
    for (DataGrid* g : {queryTab->cxGrid4, queryTab->cxGrid5, queryTab->cxGrid6})
        g->column(QStringLiteral("sl"))->caption(LossCaption(k, QStringLiteral("数量")));
}

void TF_Bsby::enterQueryTab()
{
    // If the combo stood on overflow, setting index 0 would fire its handler and query with the
    // old warehouse, handler and stocktake filters. The flag suppresses that, so a single query
    // runs at the end, after the filters, the tab and the captions have been reset.
    entering_ = true;
    comType->setCurrentIndex(0);
    entering_ = false;
    filterWarehouse_ = filterHandler_ = QString();
    filterStocktake_ = false;
    queryTab->reset();
    setQueryCaptions();
    queryTab->runQuery();
}

// Previews a posted document from the query tab. loadReport() supplies the template and dataset
// but fills them from the entry tab, so every variable it set is overwritten here and Q_GoodsPrin
// is opened again for the posted number. These steps must stay after loadReport(), or the preview
// would show the document being entered.
void TF_Bsby::showDocument(const QString& no)
{
    const LossKindInfo& k = InfoOf(queryKind());
    Report r;
    loadReport(r);
    r.setVariable(QStringLiteral("title"), k.title + QStringLiteral("单"));
    Query head(QStringLiteral("LossHeaderForReport"));
    // The variables below read this row by position: 0 date, 1 operator, 2 warehouse, 3 handler, 4
    // note. Changing the select list means changing those indexes. The left joins still return the
    // header when its warehouse or user record is missing.
    head.setSql(QStringLiteral("select h.%1, h.a_name, c.ck_name, u.u_name, h.%2_note from %3 h "
                               "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn "
                               "where h.gl_djh=?")
                    .arg(k.dateColumn, k.col, k.header),
                {no});
    head.open();
    r.setVariable(QStringLiteral("jhDate"), head.text(0, 0));
    r.setVariable(QStringLiteral("aName"), head.text(0, 1));
    r.setVariable(QStringLiteral("ckName"), head.text(0, 2));
    r.setVariable(QStringLiteral("uName"), head.text(0, 3));
    r.setVariable(QStringLiteral("dNote"), head.text(0, 4));
    OpenQuery(F_DataModule->Q_GoodsPrin,
              QStringLiteral("select l.%1_sl as sl, l.%1_dj as dj, l.%1_zje as zje, l.%1_note as dnote, l.gl_djh, l.g_sn, "
                             "g.g_name, g.dw_name, g.gg_name, g.color_name from %2 l left join kzm_goods g on g.g_sn=l.g_sn "
                             "where l.gl_djh=? order by l.id")
                  .arg(k.col, k.lines),
              {no});
    r.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Bsby::prepare()
{
    // Holds for the whole method, so the combo change on the next line does not reach
    // kindChanged(). That is why the title and date label are set by hand here.
    DocEntry::Preparing preparing(*doc_);
    comDjlx->setCurrentIndex(0);
    LabelTitle->setText(QStringLiteral("商品报损"));
    LabelRq->setText(QStringLiteral("报损日期："));
    dateCg->setDate(QDate::currentDate());
    // The document left on screen gives up its number with any lines left under it.
    doc_->setKind(DocumentKindOf(LossKind::Loss));
    doc_->startNew();
    FillStaffCombo(comUser, StaffScope::Stock);
    // A list with a single entry gets no selection here. btnOKClick() refuses an empty handler
    // code and kActionCode, so a handler still has to be chosen before saving.
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    // Falls back to the first warehouse when the default code is not in the list. With no
    // warehouses at all nothing is selected, and btnAddOldClick() then refuses to add goods.
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    tnote->clear();
    openLines();
    if (GridColumn* c = cxGrid->column(QStringLiteral("sl"))) ApplyQtySummaryFormat(c);
}

// Restarts the document under the other kind. The combo is enabled only while there are no lines,
// so no entered goods are left behind under the old number. setKind() must come before startNew(),
// which takes the number for the kind set, and openLines() comes last so that it reads the new
// number's lines.
void TF_Bsby::kindChanged()
{
    const LossKindInfo& k = InfoOf(kind());
    LabelTitle->setText(k.title);
    LabelRq->setText(kind() == LossKind::Overflow ? QStringLiteral("报溢日期：") : QStringLiteral("报损日期："));
    {
        DocEntry::Preparing preparing(*doc_);
        dateCg->setDate(QDate::currentDate());
    }
    // The guard's scope has ended here: it covers just the date change, so that setting the date
    // is not taken for an edit by the user.
    doc_->setKind(DocumentKindOf(kind()));
    doc_->startNew();
    openLines();
}

// The common last step of everything that changes the lines. Reloading without setButtons() would
// leave the kind combo and the line buttons in the state of the previous line count.
void TF_Bsby::openLines()
{
    doc_->openLines();
    setButtons();
}

// The kind is locked while lines exist, because they are stored in that kind's table under a
// number of that kind. The first line added disables the combo, and deleting the last one enables
// it again.
void TF_Bsby::setButtons()
{
    const bool lines = lineCount() > 0;
    doc_->setLinesShown(lines);
    comDjlx->setEnabled(!lines);
}

// Goods are picked for a particular warehouse, so one must be selected first. The lines are
// reloaded whatever the picker did, and focus moves on to the handler once the document has at
// least one line.
void TF_Bsby::btnAddOldClick()
{
    if (comCk->count() == 0 || CurrentComboCode(comCk).isEmpty()) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    PickLossGoods({kind(), CurrentComboCode(comCk), docNo(), docNo()}, this);
    openLines();
    if (lineCount() > 0) comUser->setFocus();
}

void TF_Bsby::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    Query* q = LossLineQuery();
    // The values are copied from the current row before the dialog opens. The fields are filled by
    // position, so their order must match LossLineRequest.
    LossLineRequest r{kind(), CurrentComboCode(comCk), q->str(QStringLiteral("g_sn")), q->money(QStringLiteral("sl")),
                      q->str(QStringLiteral("dnote"))};
    if (const auto line = EditLossLine(r, this)) {
        // A refused change is reported and the lines are reloaded all the same, so the grid shows
        // what is stored. The reload loses the current row, hence the search for the edited line's
        // id.
        if (const auto ok = ChangeLossLine(kind(), docNo(), *id, line->qty, line->note); !ok) ShowInfo(ok.refusal());
        openLines();
        LossLineQuery()->locate(QStringLiteral("id"), *id);
    }
}

void TF_Bsby::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) return;
    // The line is identified by its id within this kind and document. Deleting the last line
    // brings lineCount() to 0, and openLines() then releases the kind combo.
    DeleteLossLine(kind(), docNo(), *id);
    openLines();
}

// The checks run before any question is put to the user, and each refusal or declined question
// returns false with the document and its lines unchanged. The result also matters to
// FormCloseQuery(), which passes this method as its save action: false there means the window must
// stay open.
bool TF_Bsby::btnOKClick()
{
    if (lineCount() == 0) {
        ShowInfo(QStringLiteral("请选择商品！"));
        return false;
    }
    const QString handler = CurrentComboCode(comUser);
    // The combo can show text without standing for a person, so text, code and the special
    // kActionCode entry are all tested.
    if (comUser->currentText().isEmpty() || handler.isEmpty() || handler == kActionCode) {
        ShowInfo(WithHandlerHint(QStringLiteral("请选择经办人！"), StaffScope::Stock));
        return false;
    }
    if (comCk->currentText().isEmpty()) {
        ShowInfo(QStringLiteral("请选择仓库！"));
        return false;
    }
    if (!ConfirmLossDocument({kind(), docNo(), comCk->currentText()}, this)) return false;
    if (!AskYesNo(QStringLiteral("单据保存后不能修改！是否确认？"))) return false;
    // Only header values are filled in here. The lines are already stored under the document
    // number, so kind and docNo are what tie this header to them.
    LossOverflow d;
    d.kind = kind();
    d.docNo = docNo();
    d.warehouseCode = CurrentComboCode(comCk);
    d.handlerCode = handler;
    d.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    d.note = tnote->text();
    if (const auto posted = PostLossOverflow(PostingContext::Current(), d); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    gldjh->clear(); // posted: nothing to give up
    ShowToast(QStringLiteral("信息已成功保存！"));
    // Starts the next document as a loss with today's date, even after an overflow was posted. It
    // must follow the clearing of the number, since startNew() would otherwise treat the posted
    // document as one to abandon.
    prepare();
    return true;
}

// Prepares a report from the entry tab: the template file if it loads, else the built-in layout,
// then the variables and the line rows. In the built-in layout the number comes from the rows'
// gl_djh field, not from a variable. Q_GoodsPrin is left open because the rows are read while the
// report is produced, so each caller closes it afterwards.
void TF_Bsby::loadReport(Report& r)
{
    if (!r.loadFromFileOrEmpty(Report::templatePath(QStringLiteral("bsby.fr3"))))
        r.setTemplate(QStringLiteral(
            "<p align=\"center\" style=\"font-size:18pt; font-weight:bold\">{{title}}</p>"
            "<table width=\"100%\"><tr><td>日期：{{jhDate}}</td><td>出库仓库：{{ckName}}</td><td>单号：{{gl_djh}}</td></tr></table>"
            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
            "<thead><tr><th>商品名称</th><th>单位</th><th>规格型号</th><th>单价</th><th>数量</th><th>总金额</th>"
            "<th>颜色</th><th>备注</th></tr></thead>"
            "{{#rows}}<tr><td>{{g_name}}</td><td>{{dw_name}}</td><td>{{gg_name}}</td><td align=\"right\">{{dj|money}}</td>"
            "<td align=\"right\">{{sl|qty}}</td><td align=\"right\">{{zje|money}}</td><td>{{color_name}}</td>"
            "<td>{{dnote}}</td></tr>{{/rows}}"
            "<tr><td>合计</td><td></td><td></td><td></td><td align=\"right\">{{@sum sl|qty}}</td>"
            "<td align=\"right\">{{@sum zje|money}}</td><td></td><td></td></tr></table>"
            "<table width=\"100%\"><tr><td>经办人：{{uName}}</td><td>操作员：{{aName}}</td><td>备注：{{dNote}}</td></tr></table>"));
    const LossKindInfo& k = InfoOf(kind());
    r.setVariable(QStringLiteral("title"), k.title + QStringLiteral("单"));
    r.setVariable(QStringLiteral("jhDate"), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
    r.setVariable(QStringLiteral("aName"), CurrentOperatorName);
    r.setVariable(QStringLiteral("ckName"), comCk->currentText());
    r.setVariable(QStringLiteral("uName"), comUser->currentText());
    r.setVariable(QStringLiteral("dNote"), tnote->text().trimmed());
    // The kind's own column names are aliased to sl, dj, zje and dnote, so one template serves
    // losses and overflows. showDocument() repeats this select for a posted number, and the two
    // must keep the same fields.
    OpenQuery(F_DataModule->Q_GoodsPrin,
              QStringLiteral("select l.%1_sl as sl, l.%1_dj as dj, l.%1_zje as zje, l.%1_note as dnote, l.gl_djh, l.g_sn, "
                             "g.g_name, g.dw_name, g.gg_name, g.color_name from %2 l left join kzm_goods g on g.g_sn=l.g_sn "
                             "where l.gl_djh=? order by l.id")
                  .arg(k.col, k.lines),
              {docNo()});
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

void TF_Bsby::printDocument()
{
    doc_->print([this](Report& r) { loadReport(r); }, 1);
    // loadReport() opened this query from inside print(), so it can be closed only once print()
    // has returned.
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Bsby::previewDocument()
{
    doc_->preview([this](Report& r) { loadReport(r); });
    F_DataModule->Q_GoodsPrin->close();
}

// Gives doc_ the two ways of ending an unfinished document: post it through btnOKClick(), or
// abandon it.
bool TF_Bsby::FormCloseQuery()
{
    // A refused or declined save keeps the window open with its lines.
    return doc_->askOnClose([this] { return btnOKClick(); }, [this] { doc_->giveUp(); });
}

// Even after a successful save there is a number to give up, because prepare() has already started
// the next document. The number is released before the line query is closed.
void TF_Bsby::FormClose()
{
    doc_->giveUp();
    LossLineQuery()->close();
}

void TF_Bsby::run(const LossOverflowRequest& request)
{
    // Must be stored before exec(), since FormActivate() reads the request to choose the tab and
    // then clears it.
    request_ = request;
    exec();
}

// The parent argument is not used; the window comes from Kept(F_Bsby), and the request decides
// which tab it opens on.
void OpenLossOverflow(QWidget*, const LossOverflowRequest& request)
{
    Kept(F_Bsby)->run(request);
}

} // namespace inventory
