/*
 * Runs a period query in one of three views and keeps a lower grid in step with the focused row of
 * the upper one. The radio buttons hold the current view: view() reads them, and the grid,
 * statement, document number and report all follow from it. runQuery asks the owner's callback for
 * the statement, opens it on the upper grid and calls loadLower, which does the same for the lower
 * grid. The statement callbacks are called without a test, so the owner must set them before a
 * query runs; filter, showDocument, viewChosen and listReport may stay empty.
 */
#include "inventory/docquerytab.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/datepopup.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

// Opens the statement but leaves the query closed when it finds nothing, so an empty result and a
// query that never ran look alike to the grid.
void OpenOrClose(Query* q, const SqlText& t)
{
    q->setSql(t.sql, t.params);
    q->open();
    if (q->isEmpty()) q->close();
}

} // namespace

DocQueryTab::DocQueryTab(QWidget* parent, const QString& names) : QWidget(parent)
{
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    btnMenu = DatePopup(this, tdate1, tdate2, [this] { runQuery(); });
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rDjb->setObjectName(QStringLiteral("rDjb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rDjb->setChecked(true);
    btnSearch = MakeButton(this, QStringLiteral("btnSearch"), QStringLiteral("查询"), [this] { Guarded([this] { runQuery(); }); });
    btnFilter = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("高级查询"), [this] {
        Guarded([this] {
            if (filter) filter();
        });
    });
    btn_ChaKan = MakeButton(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { Guarded([this] { viewDocument(); }); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { Guarded([this] { ExportGridWithDialog(upperGrid(), this); }); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { window()->close(); });

    // Each grid reads a data-module query named by the prefix plus a fixed ending, so cxGrid2 uses
    // names followed by Djb. Two tabs given the same prefix would ask for the same queries.
    auto makeGrid = [&](const QString& name, const QString& query) {
        auto* g = new DataGrid(this, name);
        g->setQuery(F_DataModule->query(names + query));
        return g;
    };
    cxGrid2 = makeGrid(QStringLiteral("cxGrid2"), QStringLiteral("Djb"));
    cxGrid3 = makeGrid(QStringLiteral("cxGrid3"), QStringLiteral("Djb1"));
    cxGrid4 = makeGrid(QStringLiteral("cxGrid4"), QStringLiteral("Hzb"));
    cxGrid5 = makeGrid(QStringLiteral("cxGrid5"), QStringLiteral("Hzb1"));
    cxGrid6 = makeGrid(QStringLiteral("cxGrid6"), QStringLiteral("Mxb"));
    lDoc = MakeLabel(this, {}, QStringLiteral("lDoc"));
    lGoods = MakeLabel(this, {}, QStringLiteral("lGoods"));

    auto pane = [this](DataGrid* upper, const QString& caption, QLabel* label, DataGrid* lower) {
        auto* s = new QSplitter(Qt::Vertical, this);
        s->addWidget(upper);
        auto* box = new QWidget(s);
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        head->addWidget(MakeLabel(box, caption));
        head->addWidget(label, 1);
        bl->addLayout(head);
        bl->addWidget(lower, 1);
        s->addWidget(box);
        return s;
    };
    // Pages are added in the order of the View values, 0, 1 and 2, because the view is cast to the
    // page index. A new view needs its page at the matching place.
    panels_ = new QStackedWidget(this);
    panels_->addWidget(pane(cxGrid2, QStringLiteral("单据详细信息："), lDoc, cxGrid3));
    panels_->addWidget(pane(cxGrid4, QStringLiteral("商品明细："), lGoods, cxGrid5));
    panels_->addWidget(cxGrid6);

    // Only a click by the operator gets here; setChecked in setView does not emit clicked.
    // viewChosen runs before runQuery so that the statement is built from whatever the owner has
    // just changed.
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        connect(r, &QRadioButton::clicked, this, [this] {
            Guarded([this] {
                panels_->setCurrentIndex(int(view()));
                if (viewChosen) viewChosen();
                runQuery();
            });
        });
    // The detail view has no lower grid, so cxGrid6 is not connected here.
    for (DataGrid* g : {cxGrid2, cxGrid4})
        connect(g, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { loadLower(); }); });
    // A double click on the goods summary also opens a document: the one focused in the lower
    // grid, since a goods row names none.
    for (DataGrid* g : {cxGrid2, cxGrid4, cxGrid5, cxGrid6})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { viewDocument(); }); });
    for (DataGrid* g : {cxGrid2, cxGrid4, cxGrid6}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
            QMenu m(this);
            m.addAction(QStringLiteral("打印(&Z)"), this, [this] { Guarded([this] { printList(); }); });
            m.exec(g->mapToGlobal(p));
        });
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(this, QStringLiteral("查询日期：")));
    bar->addWidget(tdate1);
    bar->addWidget(MakeLabel(this, QStringLiteral("至")));
    bar->addWidget(tdate2);
    bar->addWidget(btnMenu);
    // An empty layout placed between the period and the view buttons; controls the owner adds
    // later appear there without the bar being rebuilt.
    extras = new QHBoxLayout;
    bar->addLayout(extras);
    bar->addWidget(rDjb);
    bar->addWidget(rHzb);
    bar->addWidget(rMxb);
    bar->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(bar);
    l->addWidget(panels_, 1);
    l->addLayout(ButtonBar({btnSearch, btnFilter, btn_ChaKan, btn_Export, btn_Exit}));
}

DocQueryTab::View DocQueryTab::view() const
{
    if (rHzb->isChecked()) return View::Summary;
    if (rMxb->isChecked()) return View::Detail;
    return View::Documents;
}

// Switches the button and the page together, as the page is otherwise changed only by a click. No
// query runs, so the caller decides when to load.
void DocQueryTab::setView(View v)
{
    (v == View::Summary ? rHzb : v == View::Detail ? rMxb : rDjb)->setChecked(true);
    panels_->setCurrentIndex(int(v));
}

QString DocQueryTab::from() const
{
    return tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString DocQueryTab::to() const
{
    return tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void DocQueryTab::setPeriod(const QDate& a, const QDate& b)
{
    tdate1->setDate(a);
    tdate2->setDate(b);
}

void DocQueryTab::reset()
{
    // On the 17th of a month the period runs from the 1st to the 17th; on the 1st both ends are
    // the same day. The grids keep their rows until the next runQuery.
    const QDate today = QDate::currentDate();
    setPeriod(QDate(today.year(), today.month(), 1), today);
    setView(View::Documents);
}

DataGrid* DocQueryTab::upperGrid() const
{
    switch (view()) {
    case View::Summary: return cxGrid4;
    case View::Detail: return cxGrid6;
    case View::Documents: break;
    }
    return cxGrid2;
}

// The lower grid is loaded explicitly after the upper query, so that it is also cleared when the
// new result is empty and no row is left to focus.
void DocQueryTab::runQuery()
{
    switch (view()) {
    case View::Documents: OpenOrClose(cxGrid2->query(), documentsSql()); break;
    case View::Summary: OpenOrClose(cxGrid4->query(), summarySql()); break;
    case View::Detail: OpenOrClose(cxGrid6->query(), detailSql()); break;
    }
    loadLower();
}

// Follows the focused row: the document number selects the lines, the goods code selects the
// documents. Without a row the label is emptied and the lower query closed, or the lines of the
// previous document would stay on show. In the detail view it does nothing.
void DocQueryTab::loadLower()
{
    if (view() == View::Documents) {
        const bool any = HasRow(cxGrid2);
        const QString no = any ? cxGrid2->query()->str(QStringLiteral("gl_djh")) : QString();
        lDoc->setText(no);
        if (any) OpenOrClose(cxGrid3->query(), linesSql(no));
        else cxGrid3->query()->close();
    } else if (view() == View::Summary) {
        const bool any = HasRow(cxGrid4);
        lGoods->setText(any ? cxGrid4->query()->str(QStringLiteral("g_name")) : QString());
        if (any) OpenOrClose(cxGrid5->query(), goodsDocumentsSql(cxGrid4->query()->str(QStringLiteral("g_sn"))));
        else cxGrid5->query()->close();
    }
}

// In the summary the number comes from the lower grid, because the upper rows are goods; the other
// two views have gl_djh in their upper grid.
QString DocQueryTab::focusedDocNo() const
{
    const DataGrid* g = view() == View::Summary ? cxGrid5 : upperGrid();
    return HasRow(g) ? g->query()->str(QStringLiteral("gl_djh")) : QString();
}

void DocQueryTab::viewDocument()
{
    const QString no = focusedDocNo();
    if (!no.isEmpty() && showDocument) showDocument(no);
}

// The report prints the rows already loaded in the upper grid and does not run the statement
// again; from and to only give it the period to show.
void DocQueryTab::printList()
{
    if (!listReport) return;
    ListReport lr = listReport(view());
    lr.setPeriod(from(), to());
    lr.preview(upperGrid()->query(), this);
}

} // namespace inventory
