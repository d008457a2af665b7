#include "platform/docquerytab.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/datepopup.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

DocQueryTab::Spec DocQueryTab::entryWindowSpec(const QString& queries, const QString& keywordCaption,
                                               const QString& docNameField)
{
    return {.queries = queries,
            .goodsDocuments = QStringLiteral("cxGrid1"),
            .detail = QStringLiteral("cxGrid5"),
            .docLabel = QStringLiteral("gname"),
            .goodsLabel = QStringLiteral("gname2"),
            .linesCaption = QStringLiteral("单据的详细信息："),
            .goodsDocumentsCaption = QStringLiteral("商品退货明细："),
            .periodCaption = QStringLiteral("开单日期："),
            .keywordCaption = keywordCaption,
            .search = QStringLiteral("btnSearch2"),
            .searchCaption = QStringLiteral("查询(F2)"),
            .filter = QStringLiteral("btn_Search"),
            .searchBesideViews = true,
            .commands = {Command::View, Command::Filter, Command::Exit},
            .closeEmpty = false,
            .docNameField = docNameField};
}

DocQueryTab::DocQueryTab(QWidget* parent, const Spec& spec) : QWidget(parent), spec_(spec)
{
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    btnMenu = DatePopup(this, tdate1, tdate2, [this] { runQuery(); });
    if (!spec.keywordCaption.isEmpty()) {
        tchkKey = MakeEdit(this, QStringLiteral("tchkKey"), 32);
        tchkKey->setPlaceholderText(spec.keywordHint);
        RefusePunctuation(tchkKey);
        connect(tchkKey, &QLineEdit::returnPressed, this, [this] { Guarded([this] { runQuery(); }); });
    }
    auto radio = [this](const QString& caption, const QString& name) {
        auto* r = new QRadioButton(caption, this);
        r->setObjectName(name);
        return r;
    };
    rDjb = radio(QStringLiteral("单据表"), spec.rDocuments);
    rHzb = radio(QStringLiteral("汇总表"), spec.rSummary);
    rMxb = radio(QStringLiteral("明细表"), spec.rDetail);
    rDjb->setChecked(true);
    auto* views = new QButtonGroup(this);
    for (QRadioButton* r : {rDjb, rHzb, rMxb}) views->addButton(r);
    btnSearch = MakeButton(this, spec.search, spec.searchCaption, [this] { Guarded([this] { runQuery(); }); });
    btnFilter = MakeButton(this, spec.filter, QStringLiteral("高级查询"), [this] {
        Guarded([this] {
            if (filter) filter();
        });
    });
    btn_ChaKan = MakeButton(this, spec.view, QStringLiteral("查看单据"), [this] { Guarded([this] { viewDocument(); }); });
    btn_Export = MakeButton(this, spec.exportName, QStringLiteral("导出"),
                            [this] { Guarded([this] { ExportGridWithDialog(upperGrid(), this); }); });
    btn_Exit = MakeButton(this, spec.exit, QStringLiteral("退出"), [this] { window()->close(); });

    auto makeGrid = [&](const QString& name, const QString& query) {
        auto* g = new DataGrid(this, name);
        g->setQuery(F_DataModule->ownQuery(this, spec.queries + query));
        return g;
    };
    cxGrid2 = makeGrid(spec.documents, QStringLiteral("Djb"));
    cxGrid3 = makeGrid(spec.lines, QStringLiteral("Djb1"));
    cxGrid4 = makeGrid(spec.summary, QStringLiteral("Hzb"));
    cxGrid5 = makeGrid(spec.goodsDocuments, QStringLiteral("Hzb1"));
    cxGrid6 = makeGrid(spec.detail, QStringLiteral("Mxb"));
    lDoc = MakeLabel(this, {}, spec.docLabel);
    lGoods = MakeLabel(this, {}, spec.goodsLabel);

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
    panels_ = new QStackedWidget(this);
    panels_->addWidget(pane(cxGrid2, spec.linesCaption, lDoc, cxGrid3));
    panels_->addWidget(pane(cxGrid4, spec.goodsDocumentsCaption, lGoods, cxGrid5));
    panels_->addWidget(cxGrid6);

    connect(views, &QButtonGroup::buttonClicked, this, [this] {
        Guarded([this] {
            panels_->setCurrentIndex(int(view()));
            if (viewChosen) viewChosen();
            runQuery();
        });
    });
    for (DataGrid* g : {cxGrid2, cxGrid4})
        connect(g, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { loadLower(); }); });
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
    bar->addWidget(MakeLabel(this, spec.periodCaption));
    bar->addWidget(tdate1);
    bar->addWidget(MakeLabel(this, QStringLiteral("至")));
    bar->addWidget(tdate2);
    bar->addWidget(btnMenu);
    extras = new QHBoxLayout;
    bar->addLayout(extras);
    if (tchkKey) {
        bar->addSpacing(12);
        bar->addWidget(MakeLabel(this, spec.keywordCaption));
        bar->addWidget(tchkKey, 1);
    }
    if (spec.searchBesideViews) bar->addWidget(btnSearch);
    for (View v : spec.viewOrder) bar->addWidget(v == View::Summary ? rHzb : v == View::Detail ? rMxb : rDjb);
    if (!tchkKey) bar->addStretch(1);
    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    QPushButton* const all[] = {btnSearch, btnFilter, btn_ChaKan, btn_Export, btn_Exit};
    for (QPushButton* b : all) b->hide();
    for (Command c : spec.commands) {
        QPushButton* b = all[int(c)];
        if (c == Command::Search && spec.searchBesideViews) continue;
        commands->addWidget(b);
        b->show();
    }
    if (spec.searchBesideViews) btnSearch->show();
    auto* l = new QVBoxLayout(this);
    l->addLayout(bar);
    l->addWidget(panels_, 1);
    l->addLayout(commands);
}

DocQueryTab::View DocQueryTab::view() const
{
    if (rHzb->isChecked()) return View::Summary;
    if (rMxb->isChecked()) return View::Detail;
    return View::Documents;
}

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

QString DocQueryTab::keyword() const
{
    return tchkKey ? tchkKey->text() : QString();
}

void DocQueryTab::setPeriod(const QDate& a, const QDate& b)
{
    tdate1->setDate(a);
    tdate2->setDate(b);
}

void DocQueryTab::reset()
{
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

void DocQueryTab::open(DataGrid* g, const SqlText& t) const
{
    Query* q = g->query();
    q->setSql(t.sql, t.params);
    q->open();
    if (spec_.closeEmpty && q->isEmpty()) q->close();
}

void DocQueryTab::runQuery()
{
    panels_->setCurrentIndex(int(view()));
    switch (view()) {
    case View::Documents: open(cxGrid2, documentsSql()); break;
    case View::Summary: open(cxGrid4, summarySql()); break;
    case View::Detail: open(cxGrid6, detailSql()); break;
    }
    loadLower();
}

void DocQueryTab::loadLower()
{
    if (view() == View::Documents) {
        const bool any = HasRow(cxGrid2);
        const Query* d = cxGrid2->query();
        const QString no = any ? d->str(spec_.docNoField) : QString();
        lDoc->setText(any && !spec_.docNameField.isEmpty() ? no + QStringLiteral("  ") + d->str(spec_.docNameField) : no);
        if (any || !spec_.closeEmpty) open(cxGrid3, linesSql(no));
        else cxGrid3->query()->close();
    } else if (view() == View::Summary) {
        const bool any = HasRow(cxGrid4);
        lGoods->setText(any ? cxGrid4->query()->str(QStringLiteral("g_name")) : QString());
        if (any || !spec_.closeEmpty)
            open(cxGrid5, goodsDocumentsSql(any ? cxGrid4->query()->str(QStringLiteral("g_sn")) : QString()));
        else cxGrid5->query()->close();
    }
}

QString DocQueryTab::focusedDocNo() const
{
    const DataGrid* g = view() == View::Summary ? cxGrid5 : upperGrid();
    return HasRow(g) ? g->query()->str(spec_.docNoField) : QString();
}

void DocQueryTab::viewDocument()
{
    const QString no = focusedDocNo();
    if (!no.isEmpty() && showDocument) showDocument(no);
}

void DocQueryTab::printList()
{
    if (!listReport) return;
    ListReport lr = listReport(view());
    lr.setPeriod(from(), to());
    lr.preview(upperGrid()->query(), this);
}
