/*
 * Keeps the purchase and the return reference list in one window, a tab for each, and builds both
 * tabs from one loop over the kinds "j" and "t". That kind string then travels through the
 * handlers and picks the grid, the SQL and the wording. open() stores the wanted kind and shows
 * the window; FormActivate turns it into a tab and loads that list. Adding, changing and deleting
 * work on the stored rows and then read the list again, so the grids hold no edits of their own.
 */
#include "inventory/kccx_jth.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/kccx_add.h"
#include "inventory/kccx_common.h"
#include "inventory/engine/kccx_jth_rules.h"
#include "inventory/kccx_openers.h"
#include "inventory/kccx_sele.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Jth> F_Kccx_Jth;

namespace {

// Gives the word put into captions, so "j" makes "参考进货数量". A kind other than "j" counts as a
// return, the same rule grid() follows.
QString Word(const QString& kind)
{
    return kind == QStringLiteral("j") ? QStringLiteral("进货") : QStringLiteral("退货");
}

// Both tabs need the same field names here, because FormActivate looks up jt_sl and g_kc in each
// grid and modify() and print() read the fields by name.
DataGrid* ListGrid(QWidget* parent, const QString& name, const QString& kind, Query* q)
{
    auto* g = new DataGrid(parent, name);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品总数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), kind == QStringLiteral("j") ? QStringLiteral("产品规格") : QStringLiteral("商品规格"), 90);
    g->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 120);
    g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 120);
    g->addColumn(QStringLiteral("jt_sl"), QStringLiteral("参考%1数量").arg(Word(kind)), 90).quantity().sum();
    g->addColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存数量"), 90).quantity().sum();
    g->addColumn(QStringLiteral("jt_rq"), QStringLiteral("添加日期"), 90);
    g->setQuery(q);
    return g;
}

} // namespace

TF_Kccx_Jth::TF_Kccx_Jth(QWidget* parent)
    : TForm(QStringLiteral("F_Kccx_Jth"), QStringLiteral("进/退货参考(此功能为您整理打印出一份进退货的商品列表，以便您参考)"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    const QString kinds[] = {QStringLiteral("j"), QStringLiteral("t")};
    for (const QString& k : kinds) {
        auto* page = new QWidget(cxPage);
        const bool j = k == QStringLiteral("j");
        DataGrid* g = ListGrid(page, j ? QStringLiteral("cxGrid1View") : QStringLiteral("cxGrid2View"), k,
                               F_DataModule->query(j ? QStringLiteral("Q_Ckjth") : QStringLiteral("Q_Ckjth1")));
        // The kind is captured by value: the handler runs long after the loop variable is gone.
        connect(g, &DataGrid::rowDoubleClicked, this, [this, k] { Guarded([&] { modify(k); }); });
        // Picks the object name for the tab being built. The outer lambda may capture by reference
        // because it is called only within this pass of the loop, while the click handler keeps
        // its own copy of fn.
        auto button = [&](const char* name1, const char* name2, const QString& caption, std::function<void()> fn) {
            return MakeButton(page, QString::fromLatin1(j ? name1 : name2), caption, [fn] { Guarded(fn); });
        };
        QPushButton* add = button("btn_Search", "btnAdd1", QStringLiteral("查询添加"), [this, k] { searchAdd(k); });
        QPushButton* modi = button("btn_Modi", "btnModi1", QStringLiteral("修改数量"), [this, k] { modify(k); });
        QPushButton* dele = button("btn_Dele1", "btnDele1", QStringLiteral("删除商品"), [this, k] { remove(k); });
        QPushButton* prin = button("btn_Prin", "btnPrin1", QStringLiteral("打印"), [this, k] { print(k); });
        QPushButton* exp = button("btn_Export1", "btnExport1", QStringLiteral("导出"), [this, g] {
            if (HasRow(g)) ExportGridWithDialog(g, this);
        });
        QPushButton* quit = button("btn_Exit1", "btn_Exit2", QStringLiteral("退出"), [this] { close(); });
        auto* l = new QVBoxLayout(page);
        l->addLayout(ButtonBar({add, modi, dele, prin, exp, quit}));
        l->addWidget(g, 1);
        cxPage->addTab(page, QStringLiteral("%1参考").arg(Word(k)));
        // The loop's local pointers go into the members of their tab. grid() depends on this,
        // since it returns cxGrid1View for "j" and cxGrid2View for other kinds.
        if (j) {
            cxGrid1View = g;
            btn_Search = add;
            btn_Modi = modi;
            btn_Dele1 = dele;
            btn_Prin = prin;
            btn_Export1 = exp;
            btn_Exit1 = quit;
        } else {
            cxGrid2View = g;
            btnAdd1 = add;
            btnModi1 = modi;
            btnDele1 = dele;
            btnPrin1 = prin;
            btnExport1 = exp;
            btn_Exit2 = quit;
        }
    }
    // Connected after the tabs were added, because a QTabWidget also emits currentChanged when its
    // first tab goes in and that would load a list during construction.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!activating_) Guarded([this] { load(kind()); });
    });
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage, 1);
    resize(980, 600);
}

// The kind has to be stored before exec(), as FormActivate chooses the tab from it.
void TF_Kccx_Jth::open(const QString& kind)
{
    opening_ = kind;
    exec();
}

QString TF_Kccx_Jth::kind() const
{
    return cxPage->currentIndex() == 0 ? QStringLiteral("j") : QStringLiteral("t");
}

DataGrid* TF_Kccx_Jth::grid(const QString& kind) const
{
    return kind == QStringLiteral("j") ? cxGrid1View : cxGrid2View;
}

// Selects the tab with the flag raised, so that the tab change does not load too. Without the
// flag, open("t") on a window last left on the first tab would run the query twice; the explicit
// load at the end also covers the case where the tab does not change.
void TF_Kccx_Jth::FormActivate()
{
    activating_ = true;
    cxPage->setCurrentIndex(opening_ == QStringLiteral("j") ? 0 : 1);
    activating_ = false;
    for (DataGrid* g : {cxGrid1View, cxGrid2View})
        for (const char* f : {"jt_sl", "g_kc"}) ApplyQtySummaryFormat(g->column(QString::fromLatin1(f)));
    load(kind());
}

void TF_Kccx_Jth::load(const QString& kind)
{
    const SqlText s = ReferenceListSql(kind);
    Query* q = grid(kind)->query();
    q->setSql(s.sql, s.params);
    q->open();
}

void TF_Kccx_Jth::searchAdd(const QString& kind)
{
    Kept(F_Kccx_Add)->run(kind);
    load(kind);
}

// Notes the row's id before the dialog and finds it again afterwards, so the selection survives
// the refresh. The dialog's result is not looked at: the list is refreshed after a cancel as well.
// The true in the request makes the dialog start from the stored quantity.
void TF_Kccx_Jth::modify(const QString& kind)
{
    DataGrid* g = grid(kind);
    if (!HasRow(g)) return;
    const qint64 id = g->query()->field(QStringLiteral("id")).asInt64();
    EnterReferenceQuantity({kind, g->query()->str(QStringLiteral("g_sn")), true}, this);
    g->query()->refresh();
    g->query()->locate(QStringLiteral("id"), id);
}

// Deletes by row id after the question, then loads the whole list, as there is no row left to
// return to.
void TF_Kccx_Jth::remove(const QString& kind)
{
    DataGrid* g = grid(kind);
    if (!HasRow(g)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) return;
    DeleteReference(g->query()->field(QStringLiteral("id")).asInt64());
    load(kind);
}

// The report runs over the grid's own query and so prints the list as loaded. It also takes
// color_name, which has no grid column, so the list SQL must go on returning it.
void TF_Kccx_Jth::print(const QString& kind)
{
    DataGrid* g = grid(kind);
    if (!HasRow(g)) return;
    ListReport lr{.title = QStringLiteral("%1参考").arg(Word(kind)),
                  .columns = {{QStringLiteral("g_name"), QStringLiteral("商品名称"), {}},
                              {QStringLiteral("g_sn"), QStringLiteral("商品编号"), {}},
                              {QStringLiteral("dw_name"), QStringLiteral("单位"), {}},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号"), {}},
                              {QStringLiteral("color_name"), QStringLiteral("颜色"), {}},
                              {QStringLiteral("ghs_name"), QStringLiteral("供货商"), {}},
                              {QStringLiteral("g_kc"), QStringLiteral("库存数量"), QStringLiteral("qty")},
                              {QStringLiteral("jt_sl"), QStringLiteral("参考%1数量").arg(Word(kind)), QStringLiteral("qty")}},
                  .footer = QStringLiteral("记录总数：{{@count}}")};
    lr.preview(g->query(), this);
}

} // namespace inventory
