/*
 * Runs the stocktake window: one tab edits the documents not yet posted, the other searches posted
 * counts. Documents and lines form a master and detail pair, where openDocuments fills the upper
 * query and openLines then loads the lines of its current row. Edits go through dialogs or the
 * quantity panel, and the lists are read again afterwards, with reload returning to the same
 * document. The queries come from the data module and are shared state, so FormClose closes them.
 * The flag loading_ mutes the grid and tab signals while the code itself changes rows or tabs.
 */
#include "inventory/kcpd.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/kcpd_add.h"
#include "inventory/kcpd_cx.h"
#include "inventory/kcpd_pd.h"
#include "inventory/engine/kcpd_posting.h"
#include "inventory/kcpd_print.h"
#include "inventory/kcpd_tb.h"
#include "platform/datepopup.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

// A QPointer turns null by itself when the window is destroyed, so it never dangles.
QPointer<TF_Kcpd> F_Kcpd;

namespace {

// Looked up by name on each call instead of being held by the window. Its current row is the
// selected document, which the handlers below read directly.
Query* Documents()
{
    return F_DataModule->query(QStringLiteral("Q_Kcpd"));
}

// Holds the lines of the current document only. It is closed when there is no document, and
// btnAddClick relies on that.
Query* DocLines()
{
    return F_DataModule->query(QStringLiteral("Q_Kcpd1"));
}

// A menu on a grid's right click with the given actions.
void GridMenu(DataGrid* grid, QWidget* owner, const QList<QPair<QString, std::function<void()>>>& items)
{
    // The grid owns the menu, so both go together. Each action is copied into its lambda because
    // the list passed in is gone by the time the user clicks, and owner as the context object ends
    // the connections when the window is destroyed.
    auto* menu = new QMenu(grid);
    for (const auto& [text, action] : items)
        QObject::connect(menu->addAction(text), &QAction::triggered, owner, [action] { Guarded(action); });
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not
    // open.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                     [grid, menu](const QPoint& p) { menu->exec(grid->mapToGlobal(p)); });
}

} // namespace

// Builds both tabs and ties the grids to their queries, but runs no SQL itself. FormActivate loads
// the document list, and the history is searched when its tab is opened.
TF_Kcpd::TF_Kcpd(QWidget* parent) : TForm(QStringLiteral("F_Kcpd"), QStringLiteral("库存盘点"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));

    // Tab "盘点列表".
    auto* tab1 = new QWidget;
    tab1->setObjectName(QStringLiteral("cxTab1"));
    auto* docs = new QGroupBox(QStringLiteral("盘点单列表(列表中显示的是所有未修正库存前 的盘点单)"), tab1);
    cxGrid1 = new DataGrid(docs, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("盘点单号"), 130).count(QStringLiteral("合计："));
    cxGrid1->addColumn(QStringLiteral("rq"), QStringLiteral("盘点日期"), 90);
    cxGrid1->addColumn(QStringLiteral("ckname"), QStringLiteral("仓库名称"), 100);
    cxGrid1->addColumn(QStringLiteral("aname"), QStringLiteral("操作员"), 80);
    cxGrid1->addColumn(QStringLiteral("djsl"), QStringLiteral("商品条数"), 70).quantity();
    cxGrid1->addColumn(QStringLiteral("pdsl"), QStringLiteral("盘点数量"), 80).quantity().sum();
    cxGrid1->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    cxGrid1->setQuery(Documents());
    // Selecting another document reloads its lines. While openDocuments refills the list, row
    // changes are ignored, because it calls openLines itself once the new rows are in.
    connect(cxGrid1, &DataGrid::currentRowChanged, this, [this] {
        if (!loading_) Guarded([this] { openLines(); });
    });
    // A double click opens the entry dialog for the selected document, since btnAddClick passes on
    // to btnModiPddClick.
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnAddClick(); }); });
    GridMenu(cxGrid1, this,
             {{QStringLiteral("添加(&W)"), [this] { btnAddPddClick(); }},
              {QStringLiteral("修改(&X)"), [this] { btnModiPddClick(); }},
              {QStringLiteral("删除(&Y)"), [this] { btnDelePddClick(); }},
              {QStringLiteral("盘盈盘亏(&Z)"), [this] { btnPandianClick(); }}});
    btnAddPdd = MakeButton(docs, QStringLiteral("btnAddPdd"), QStringLiteral("新增盘点单"), [this] { Guarded([this] { btnAddPddClick(); }); });
    btnModiPdd = MakeButton(docs, QStringLiteral("btnModiPdd"), QStringLiteral("修改盘点单"), [this] { Guarded([this] { btnModiPddClick(); }); });
    btnDelePdd = MakeButton(docs, QStringLiteral("btnDelePdd"), QStringLiteral("删除盘点单"), [this] { Guarded([this] { btnDelePddClick(); }); });
    btnChaxun = MakeButton(docs, QStringLiteral("btnChaxun"), QStringLiteral("高级查询"), [this] { Guarded([this] { btnChaxunClick(); }); });
    auto* ld = new QVBoxLayout(docs);
    ld->addWidget(cxGrid1, 1);
    ld->addLayout(ButtonBar({btnAddPdd, btnModiPdd, btnDelePdd, btnChaxun}));

    auto* lines = new QGroupBox(QStringLiteral("盘点商品"), tab1);
    pddjh = MakeLabel(lines, {}, QStringLiteral("pddjh"));
    SetRole(pddjh, QStringLiteral("docno"));
    cxGrid2 = new DataGrid(lines, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("合计："));
    cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid2->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid2->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 90);
    cxGrid2->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90);
    cxGrid2->addColumn(QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80).quantity().sum();
    cxGrid2->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 80).quantity().sum();
    cxGrid2->setQuery(DocLines());
    GridMenu(cxGrid2, this,
             {{QStringLiteral("增加商品(&X)"), [this] { btnAddClick(); }},
              {QStringLiteral("修改商品(&Y)"), [this] { btnModiClick(); }},
              {QStringLiteral("删除商品(&Z)"), [this] { btnDeleClick(); }}});
    btnAdd = MakeButton(lines, QStringLiteral("btnAdd"), QStringLiteral("新增商品"), [this] { Guarded([this] { btnAddClick(); }); });
    btnModi = MakeButton(lines, QStringLiteral("btnModi"), QStringLiteral("修改商品"), [this] { Guarded([this] { btnModiClick(); }); });
    btnDele = MakeButton(lines, QStringLiteral("btnDele"), QStringLiteral("删除商品"), [this] { Guarded([this] { btnDeleClick(); }); });
    // This panel changes the counted quantity of one line in place. FormActivate hides it,
    // btnModiClick fills and shows it, and btnOk2Click saves and hides it again.
    RzPanel_Input = new QGroupBox(QStringLiteral("修改盘点数量"), lines);
    RzPanel_Input->setObjectName(QStringLiteral("RzPanel_Input"));
    auto* pg = new QGridLayout(RzPanel_Input);
    lgsn = AddInfo(pg, 0, 0, QStringLiteral("商品编号："), QStringLiteral("g_sn"));
    lgname = AddInfo(pg, 0, 1, QStringLiteral("商品名称："), QStringLiteral("g_name"));
    lkcsl = AddInfo(pg, 1, 0, QStringLiteral("库存数量："), QStringLiteral("kc_sl"));
    tpdsl = new CurrencyEdit(RzPanel_Input, QStringLiteral("tpdsl"));
    tpdsl->setTypedLength(9);
    AddField(pg, 1, 1, QStringLiteral("盘点数量："), tpdsl);
    btnOk2 = MakeButton(RzPanel_Input, QStringLiteral("btnOk2"), QStringLiteral("确定"), [this] { Guarded([this] { btnOk2Click(); }); });
    // Only hides the panel; the typed quantity is dropped without being saved.
    btnExit2 = MakeButton(RzPanel_Input, QStringLiteral("btnExit2"), QStringLiteral("退出"), [this] { RzPanel_Input->hide(); });
    pg->addLayout(ButtonBar({btnOk2, btnExit2}), 2, 0, 1, 4);
    auto* ll = new QVBoxLayout(lines);
    auto* lh = new QHBoxLayout;
    lh->addWidget(MakeLabel(lines, QStringLiteral("盘点单号：")));
    lh->addWidget(pddjh);
    lh->addStretch(1);
    ll->addLayout(lh);
    ll->addWidget(cxGrid2, 1);
    ll->addWidget(RzPanel_Input);
    ll->addLayout(ButtonBar({btnAdd, btnModi, btnDele}));

    btnChakan = MakeButton(tab1, QStringLiteral("btnChakan"), QStringLiteral("查看单据"), [this] { Guarded([this] { previewOpenDocument(); }); });
    btnPandian = MakeButton(tab1, QStringLiteral("btnPandian"), QStringLiteral("开始盘点"), [this] { Guarded([this] { btnPandianClick(); }); });
    btnTb = MakeButton(tab1, QStringLiteral("btnTb"), QStringLiteral("库存同步"), [this] { Guarded([this] { Kept(F_Kcpd_tb)->exec(); }); });
    btnExit = MakeButton(tab1, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    auto* l1 = new QVBoxLayout(tab1);
    auto* body = new QHBoxLayout;
    body->addWidget(docs, 1);
    body->addWidget(lines, 1);
    l1->addLayout(body, 1);
    l1->addLayout(ButtonBar({btnChakan, btnPandian, btnTb, btnExit}));
    cxPage->addTab(tab1, QStringLiteral("盘点列表"));

    // Tab "历史盘点查询".
    auto* tab2 = new QWidget;
    tab2->setObjectName(QStringLiteral("cxTab2"));
    tdate1 = new QDateEdit(tab2);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(tab2);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    comCk = MakeCombo(tab2, QStringLiteral("comCk"));
    comUser = MakeCombo(tab2, QStringLiteral("comUser"));
    btnSearch1 = MakeButton(tab2, QStringLiteral("btnSearch1"), QStringLiteral("查询"), [this] { Guarded([this] { btnSearch1Click(); }); });
    auto* btnMenu7 = DatePopup(tab2, tdate1, tdate2, [this] { btnSearch1Click(); });
    cxGrid3 = new DataGrid(tab2, QStringLiteral("cxGrid3"));
    cxGrid3->addColumn(QStringLiteral("gl_djh"), QStringLiteral("盘点单号"), 130).count(QStringLiteral("合计："));
    cxGrid3->addColumn(QStringLiteral("pd_rq"), QStringLiteral("盘点日期"), 90);
    cxGrid3->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 90);
    cxGrid3->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90);
    cxGrid3->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 100);
    cxGrid3->addColumn(QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 80).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("cysl"), QStringLiteral("数量差值"), 80).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    // No helper exists for this query as for the other two; the search, the previews and FormClose
    // reach it through cxGrid3->query().
    cxGrid3->setQuery(F_DataModule->query(QStringLiteral("Q_Kcpd2")));
    connect(cxGrid3, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { previewHistoryDocument(); }); });
    auto* chakan2 = MakeButton(tab2, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { Guarded([this] { previewHistoryDocument(); }); });
    auto* print2 = MakeButton(tab2, QStringLiteral("btn_Dele"), QStringLiteral("打印"), [this] { Guarded([this] { printHistory(); }); });
    auto* exit2 = MakeButton(tab2, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    auto* f2 = new QHBoxLayout;
    f2->addWidget(MakeLabel(tab2, QStringLiteral("盘点日期：")));
    f2->addWidget(tdate1);
    f2->addWidget(MakeLabel(tab2, QStringLiteral("至")));
    f2->addWidget(tdate2);
    f2->addWidget(btnMenu7);
    f2->addWidget(MakeLabel(tab2, QStringLiteral("仓库：")));
    f2->addWidget(comCk);
    f2->addWidget(MakeLabel(tab2, QStringLiteral("操作员：")));
    f2->addWidget(comUser);
    f2->addWidget(btnSearch1);
    f2->addStretch(1);
    auto* l2 = new QVBoxLayout(tab2);
    l2->addLayout(f2);
    l2->addWidget(cxGrid3, 1);
    l2->addLayout(ButtonBar({chakan2, print2, exit2}));
    cxPage->addTab(tab2, QStringLiteral("历史盘点查询"));
    // Each switch to the history tab (index 1) refills the filter lists, sets the dates to the
    // current month so far and searches at once. On 2024-05-17 the range becomes 2024-05-01 to
    // 2024-05-17. Dates chosen on an earlier visit to the tab are therefore replaced.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (loading_ || i != 1) return;
        Guarded([this] {
            FillStocktakeFilterCombos(comCk, comUser);
            const QDate today = QDate::currentDate();
            tdate1->setDate(QDate(today.year(), today.month(), 1));
            tdate2->setDate(today);
            btnSearch1Click();
        });
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    resize(1000, 600);
}

// Puts the window into its starting state: first tab, panel hidden, unfiltered document list. The
// number formats are applied here and not in the constructor, so they are set anew on each
// activation.
void TF_Kcpd::FormActivate()
{
    // Keeps the tab handler quiet while the code itself changes the page.
    loading_ = true;
    cxPage->setCurrentIndex(0);
    loading_ = false;
    RzPanel_Input->hide();
    openDocuments({});
    ApplyQtyDecimals(tpdsl);
    // Tries four field names on three grids and skips the pairs that have no column. cxGrid1
    // matches only pdsl, cxGrid2 matches pd_sl and kc_sl, and cxGrid3 matches these two and cysl.
    // A new quantity column needs its field name added here to get the summary format.
    for (DataGrid* g : {cxGrid1, cxGrid2, cxGrid3})
        for (const char* f : {"pdsl", "pd_sl", "kc_sl", "cysl"})
            if (GridColumn* c = g->column(QString::fromLatin1(f))) ApplyQtySummaryFormat(c);
}

// The queries come from the data module and not from the window, so closing the window has to
// close them explicitly.
void TF_Kcpd::FormClose()
{
    for (Query* q : {Documents(), DocLines(), cxGrid3->query()}) q->close();
}

// Replaces the document list and then the lines. The row signals fired while the list is refilled
// are muted, so the lines are loaded by the one call at the end, when the current row is settled.
// An empty filter, passed as {}, is what the other methods use to get the plain list.
void TF_Kcpd::openDocuments(const StocktakeFilter& f)
{
    const SqlText list = OpenStocktakeDocumentsSql(f);
    loading_ = true;
    OpenQuery(Documents(), list.sql, list.params);
    loading_ = false;
    openLines();
}

// Reads the list again and returns to the document that was selected. The number must be taken
// before openDocuments, which replaces the rows. That call has already loaded the lines of
// whichever row came first to hand, so openLines runs again after a successful locate. If the
// document is no longer listed, the lines already loaded stay. The list comes back unfiltered,
// even if btnChaxunClick had narrowed it.
void TF_Kcpd::reload()
{
    const QString current = HasRow(Documents()) ? Documents()->str(QStringLiteral("gl_djh")) : QString();
    openDocuments({});
    if (!current.isEmpty() && Documents()->locate(QStringLiteral("gl_djh"), current)) openLines();
}

// Shows the lines of the current document. With no document, the number label stays blank and the
// line query is closed, so lines of an earlier document cannot remain on screen.
void TF_Kcpd::openLines()
{
    pddjh->clear();
    if (!HasRow(Documents())) {
        DocLines()->close();
        return;
    }
    const QString no = Documents()->str(QStringLiteral("gl_djh"));
    pddjh->setText(no);
    // The condition pd_status=0 limits this to counts not yet posted; btnSearch1Click selects the
    // others. The left joins keep a line in the list even when its goods or class row is missing,
    // with those columns empty. Ordering by id keeps the order steady between reloads.
    OpenQuery(DocLines(),
              QStringLiteral("select k.id, k.pd_sl, k.kc_sl, k.g_sn, k.gl_djh, g.g_name, g.dw_name, g.gg_name, g.g_sccs, "
                             "gc.gc_name from kzm_kcpd k left join kzm_goods g on g.g_sn=k.g_sn "
                             "left join kzm_goodsclass gc on gc.gc_sn=g.gc_sn where k.gl_djh=? and k.pd_status=0 order by k.id"),
              {no});
}

// Opens the entry dialog with empty header fields. Its result is not looked at, so the list is
// read again whether or not anything was saved.
void TF_Kcpd::btnAddPddClick()
{
    EditStocktake({StocktakeEntryRequest::Mode::Add, {}, {}, {}, {}, {}}, this);
    openDocuments({});
}

// Hands the header of the selected document to the entry dialog. The values are copied into the
// request as it is built, before reload replaces the row they come from.
void TF_Kcpd::btnModiPddClick()
{
    if (!HasRow(Documents())) return;
    Query* d = Documents();
    EditStocktake({StocktakeEntryRequest::Mode::Modify, d->str(QStringLiteral("gl_djh")), d->str(QStringLiteral("rq")),
                   d->str(QStringLiteral("ckname")), d->str(QStringLiteral("aname")), d->str(QStringLiteral("dnote"))},
                  this);
    reload();
}

// Deletes the whole selected document after a confirmation. The list is then opened afresh instead
// of through reload, as there is no row left to return to.
void TF_Kcpd::btnDelePddClick()
{
    if (!HasRow(Documents())) return;
    if (!AskYesNo(QStringLiteral("是否要删除该盘点单据？"))) return;
    DeleteStocktakeDocument(Documents()->str(QStringLiteral("gl_djh")));
    openDocuments({});
}

// Goods are added in the same dialog that edits the document, so this only checks that a
// document's lines are open and passes on.
void TF_Kcpd::btnAddClick()
{
    if (!DocLines()->active()) return;
    btnModiPddClick();
}

// Copies the current line into the quantity panel and puts the cursor in the count. Nothing is
// stored until btnOk2Click.
void TF_Kcpd::btnModiClick()
{
    Query* l = DocLines();
    if (!HasRow(l)) return;
    lgsn->setText(l->str(QStringLiteral("g_sn")));
    lgname->setText(l->str(QStringLiteral("g_name")));
    lkcsl->setText(l->money(QStringLiteral("kc_sl")).toString());
    tpdsl->setValue(l->money(QStringLiteral("pd_sl")));
    RzPanel_Input->show();
    tpdsl->setFocus();
}

void TF_Kcpd::btnOk2Click()
{
    Query* l = DocLines();
    if (!HasRow(l)) return;
    // Taken before reload, which reopens the query; the id is needed again at the end to find the
    // line.
    const qint64 id = l->field(QStringLiteral("id")).asInt64();
    // On a refusal the panel stays open with the typed value, so it can be corrected and confirmed
    // again.
    if (const auto ok = ChangeStocktakeCount(id, tpdsl->value()); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    RzPanel_Input->hide();
    // The document list carries the sum of the counted quantities, so it is read again along with
    // the lines. That moves the line cursor, and the locate that follows puts it back on the
    // changed line.
    reload();
    DocLines()->locate(QStringLiteral("id"), id);
}

// Removes one line of the document after a confirmation. reload then refreshes the line count and
// total in the document list as well as the lines.
void TF_Kcpd::btnDeleClick()
{
    Query* l = DocLines();
    if (!HasRow(l)) return;
    if (!AskYesNo(QStringLiteral("是否要删除该商品？"))) return;
    DeleteStocktakeLine(l->field(QStringLiteral("id")).asInt64());
    reload();
}

// The chosen filter lasts only until the list is next opened with an empty one, as after adding,
// editing or deleting.
void TF_Kcpd::btnChaxunClick()
{
    openDocuments(AskStocktakeFilter(this));
}

// The wizard may change which documents are still open, so the list is read again once it closes,
// whatever its outcome.
void TF_Kcpd::btnPandianClick()
{
    Kept(F_Kcpd_Pd)->exec();
    openDocuments({});
}

// Searches the posted counts, those with pd_status other than 0, from the first to the last date
// inclusive. The difference cysl is counted minus booked stock: 95 counted against 98 gives -3,
// and 100 against 98 gives 2.
void TF_Kcpd::btnSearch1Click()
{
    const StocktakeFilter f = StocktakeFilterOf(comCk, comUser, tdate1, tdate2);
    QString sql = QStringLiteral(
        "select k.id, k.gl_djh, k.pd_rq, k.g_sn, k.pd_sl, k.kc_sl, k.pd_sl-k.kc_sl as cysl, k.a_name, k.pd_note, "
        "g.g_name, g.dw_name, g.gg_name, gc.gc_name, c.ck_name from kzm_kcpd k "
        "left join kzm_goods g on g.g_sn=k.g_sn left join kzm_goodsclass gc on gc.gc_sn=g.gc_sn "
        "left join kzm_ckxx c on c.ck_sn=k.ck_sn where k.pd_status<>0 and k.pd_rq>=? and k.pd_rq<=?");
    // Parameters are matched by position, so each condition added below must append its value in
    // the same order. With both filters set the list is from, to, warehouse, operator; an empty
    // choice adds neither condition nor value, which means no restriction.
    SqlParams params{f.from, f.to};
    if (!f.warehouseCode.isEmpty()) {
        sql += QStringLiteral(" and k.ck_sn=?");
        params << f.warehouseCode;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and k.a_name=?");
        params << f.operatorName;
    }
    sql += QStringLiteral(" order by k.gl_djh, k.id");
    OpenQuery(cxGrid3->query(), sql, params);
}

// Loads one document's lines and shows them as a report; the header values come from the caller.
// Unlike openLines, the SQL has no pd_status condition, so the same method serves both open and
// posted documents.
void TF_Kcpd::previewDocument(const QString& docNo, const QString& date, const QString& op, const QString& warehouse,
                              const QString& note, bool history)
{
    // This query belongs to the data module, so it is borrowed for the preview and closed at the
    // end.
    Query* data = F_DataModule->Q_GoodsPrin;
    OpenQuery(data,
              QStringLiteral("select k.id, k.pd_sl, k.kc_sl, k.g_sn, k.gl_djh, g.g_name, g.dw_name, g.gg_name, g.g_sccs, "
                             "g.color_name, gc.gc_name from kzm_kcpd k left join kzm_goods g on g.g_sn=k.g_sn "
                             "left join kzm_goodsclass gc on gc.gc_sn=g.gc_sn where k.gl_djh=? order by k.id"),
              {docNo});
    Q_UNUSED(history);
    PreviewStocktakeReport(this, QStringLiteral("库存盘点单"),
                           QStringLiteral("<table width=\"100%\"><tr><td>盘点日期：{{jhDate}}</td><td>仓库：{{ckName}}</td>"
                                          "<td>单号：{{gl_djh}}</td></tr></table>"),
                           {{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"}, {"gg_name", "商品规格"},
                            {"gc_name", "商品类别"}, {"pd_sl", "盘点数量", true}, {"kc_sl", "库存数量", true}},
                           QStringLiteral("<table width=\"100%\"><tr><td>操作员：{{aName}}</td><td>备注：{{dNote}}</td></tr></table>"),
                           data,
                           {{QStringLiteral("jhDate"), date}, {QStringLiteral("aName"), op}, {QStringLiteral("ckName"), warehouse},
                            {QStringLiteral("dNote"), note}});
    // Must stay after the preview call, which reads its rows from this query.
    data->close();
}

// Previews the document selected in the list of open ones. The header fields here are named rq,
// aname, ckname and dnote, whereas the history query calls them pd_rq, a_name, ck_name and
// pd_note.
void TF_Kcpd::previewOpenDocument()
{
    Query* d = Documents();
    if (!HasRow(d)) return;
    previewDocument(d->str(QStringLiteral("gl_djh")), d->str(QStringLiteral("rq")), d->str(QStringLiteral("aname")),
                    d->str(QStringLiteral("ckname")), d->str(QStringLiteral("dnote")), false);
}

// A history row is one counted item, but the preview covers the whole document it belongs to. The
// selected row supplies only the number and the header values.
void TF_Kcpd::previewHistoryDocument()
{
    Query* h = cxGrid3->query();
    if (!HasRow(h)) return;
    previewDocument(h->str(QStringLiteral("gl_djh")), h->str(QStringLiteral("pd_rq")), h->str(QStringLiteral("a_name")),
                    h->str(QStringLiteral("ck_name")), h->str(QStringLiteral("pd_note")), true);
}

// Prints the search result as a list. No SQL runs here: the rows are those the last
// btnSearch1Click loaded into the history grid's query, which stays open afterwards because the
// grid still shows it.
void TF_Kcpd::printHistory()
{
    PreviewStocktakeReport(this, QStringLiteral("历史盘点查询"),
                           QStringLiteral("<table width=\"100%\"><tr><td>盘点日期：{{date1}} 至 {{date2}}</td>"
                                          "<td>仓库：{{ckName}}</td><td>操作员：{{aName}}</td></tr></table>"),
                           {{"gl_djh", "盘点单号"}, {"pd_rq", "盘点日期"}, {"g_name", "商品名称"}, {"dw_name", "单位"},
                            {"gg_name", "商品规格"}, {"ck_name", "仓库名称"}, {"pd_sl", "盘点数量", true},
                            {"kc_sl", "库存数量", true}, {"cysl", "数量差值", true}},
                           {}, cxGrid3->query(),
                           {{QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd"))},
                            {QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd"))},
                            {QStringLiteral("ckName"), comCk->currentText()},
                            {QStringLiteral("aName"), comUser->currentText()}});
}

} // namespace inventory
