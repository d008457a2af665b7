/*
 * Lists the stock movements of one goods item for a period and a warehouse, above its present
 * stock in the warehouses. open() keeps the goods code, FormActivate resets the search fields, and
 * btnSearch1Click runs both queries from them. The kind menu does not search again; it filters the
 * rows already loaded, and the next search drops that filter. A double click or the view button
 * hands the current row's number and heading values to PreviewHistoryDocument, which can be called
 * without this window.
 */
#include "inventory/kccx_mx.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/search.h"
#include "core/textutil.h"
#include "inventory/engine/kccx_rules.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Mx> F_Kccx_Mx;

// Builds the controls and gives each grid its own named query, so both results can stay open
// together. Nothing is searched here, because the goods item is not known until open().
TF_Kccx_Mx::TF_Kccx_Mx(QWidget* parent) : TForm(QStringLiteral("F_Kccx_Mx"), QStringLiteral("商品库存明细表()"), parent)
{
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // The popup gets both date edits and the search as its callback, so a period picked there can
    // be searched without the button.
    btnMenu = DatePopup(this, tdate1, tdate2, [this] { btnSearch1Click(); });
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    btnSearch1 = MakeButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), [this] { btnSearch1Click(); });
    auto* kinds = new QMenu(this);
    // One menu action per kind in HistoryKinds(), so a kind added there appears here as well. Each
    // action holds its own copy of the prefix, since it runs after the loop has ended. The action
    // added after the loop passes an empty prefix, which filterKind takes as every row.
    for (const HistoryKind& k : HistoryKinds()) {
        const QString prefix = QString::fromLatin1(k.prefix);
        kinds->addAction(QString::fromUtf8(k.text), this, [this, prefix] { Guarded([&] { filterKind(prefix); }); });
    }
    kinds->addAction(QStringLiteral("所有单据(&Z)"), this, [this] { Guarded([this] { filterKind(QString()); }); });
    btn_Dele = MenuButton(this, QStringLiteral("btn_Dele"), QStringLiteral("单据过滤"), kinds);
    btn_ChaKan = MakeButton(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btnChaKanClick(); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { ExportGridWithDialog(cxGrid1View, this); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90).count(QStringLiteral("单据合计："));
    cxGrid1View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130).count();
    cxGrid1View->addColumn(QStringLiteral("dnote"), QStringLiteral("说明"), 160);
    cxGrid1View->addColumn(QStringLiteral("ghskh"), QStringLiteral("供货商/客户"), 140);
    cxGrid1View->addColumn(QStringLiteral("rksl"), QStringLiteral("入库数"), 70).quantity().sum().redFooter();
    cxGrid1View->addColumn(QStringLiteral("cksl"), QStringLiteral("出库数"), 70).quantity().sum().redFooter();
    cxGrid1View->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money();
    cxGrid1View->addColumn(QStringLiteral("ck_sn"), QStringLiteral("仓库编号"), 60).hidden();
    cxGrid1View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90);
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid1View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).hidden();
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_KccxMx1")));
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnChaKanClick(); }); });

    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid2View->addColumn(QStringLiteral("ck_name"), QStringLiteral("所在仓库"), 90);
    cxGrid2View->addColumn(QStringLiteral("kc_sl"), QStringLiteral("当前库存"), 80).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid2View->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 80);
    cxGrid2View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_KccxMx2")));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(tdate2);
    top->addWidget(btnMenu);
    top->addWidget(new QLabel(QStringLiteral("所在仓库："), this));
    top->addWidget(comCk);
    top->addStretch(1);
    for (QPushButton* b : {btnSearch1, btn_Dele, btn_ChaKan, btn_Export, btn_Exit}) top->addWidget(b);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(cxGrid1View);
    split->addWidget(cxGrid2View);
    // Extra window height is shared roughly three to one between the movements and the stock list.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(split, 1);
    resize(1000, 600);
}

// The goods code must be set before exec(), because FormActivate searches at once with goods_.
void TF_Kccx_Mx::open(const MovementHistoryRequest& r)
{
    goods_ = r.goods;
    setWindowTitle(QStringLiteral("商品库存明细表(") + r.goodsName + QLatin1Char(')'));
    exec();
}

// Sets the search back to its defaults at each activation, so choices from an earlier goods item
// do not carry over. The warehouses are read anew, and the period runs from the first of the
// current month to today: opened on the 17th, it covers the 1st to the 17th. The search comes last
// because it reads these fields.
void TF_Kccx_Mx::FormActivate()
{
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    btnSearch1Click();
}

// Runs the movement query and then the stock query, each with the goods code from open().
void TF_Kccx_Mx::btnSearch1Click()
{
    const QString code = CurrentComboCode(comCk);
    // The entry for all warehouses carries kActionCode instead of a warehouse code, and it becomes
    // an empty string here, so that the code is not searched for as a warehouse.
    const QString warehouse = code == kActionCode ? QString() : code;
    const SqlText h = MovementHistorySql(goods_, tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                         tdate2->date().toString(QStringLiteral("yyyy-MM-dd")), warehouse);
    Query* q1 = cxGrid1View->query();
    // The kind filter goes before the new SQL is set. It holds a column index found in the earlier
    // result, and left in place it would go on hiding rows of the new one.
    q1->clearFilter();
    q1->setSql(h.sql, h.params);
    q1->open();
    // The lower list depends on the goods alone. Neither the period nor the chosen warehouse
    // narrows it.
    const SqlText s = WarehouseStockSql(goods_);
    Query* q2 = cxGrid2View->query();
    q2->setSql(s.sql, s.params);
    q2->open();
}

// Matches anywhere in the number and ignores case: the prefix "AB" keeps "ab0012" and also
// "X-AB7". The filter outlives this call, so prefix and column index are captured by value, and
// looking the index up once saves a search by name for each row.
void TF_Kccx_Mx::filterKind(const QString& prefix)
{
    Query* q = cxGrid1View->query();
    if (prefix.isEmpty()) {
        q->clearFilter();
        return;
    }
    const int col = q->fieldIndex(QStringLiteral("djh"));
    q->setFilter([prefix, col](const Query& query, int row) {
        return query.rawValue(row, col).toString().contains(prefix, Qt::CaseInsensitive);
    });
}

// Needs an open query with a current row, since the four values are read from it; otherwise the
// click does nothing.
void TF_Kccx_Mx::btnChaKanClick()
{
    Query* q = cxGrid1View->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    PreviewHistoryDocument(this, q->str(QStringLiteral("djh")), q->str(QStringLiteral("ck_name")),
                           q->str(QStringLiteral("rq")), q->str(QStringLiteral("u_name")));
}

// Finds the view for the number first, so an unknown kind returns before the shared query is
// touched. The warehouse, date and handler come from the caller and are not looked up again.
void PreviewHistoryDocument(QWidget* parent, const QString& docNo, const QString& warehouse, const QString& date,
                            const QString& handler)
{
    const std::optional<DocumentView> v = HistoryDocumentView(docNo);
    if (!v) return;
    Report r;
    r.loadFromFile(Report::templatePath(v->templateName));
    const auto vars = HistoryReportVariables(*v, docNo, warehouse, date, handler);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    // Q_GoodsPrin belongs to the data module and other print code uses it too, so it gets its SQL
    // just before use. It stays open while the preview runs and is closed once that returns.
    Query* lines = F_DataModule->Q_GoodsPrin;
    lines->setSql(v->lines.sql, v->lines.params);
    lines->open();
    r.setDataset(lines);
    r.preview(parent);
    lines->close();
}

} // namespace inventory
