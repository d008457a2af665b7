/*
 * Shows a window's documents in switchable views: documents with their lines, a goods summary with
 * the documents behind each row, a detail list and, where the spec names one, a chart. The checked
 * radio is the current view; view() reads it, and runQuery uses it to choose the statement, the
 * page and the grid to fill. loadLower then fills the lower grid from the upper grid's current
 * row, and runs again whenever that row changes. The window supplies statements and handlers,
 * which have to be in place before the first runQuery. Grids, pages and buttons are picked by enum
 * value, so their order in the code matters.
 */
#include "platform/docquerytab.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/chart.h"
#include "platform/datepopup.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The current row's fields, joined by a blank.
QString JoinedFields(const Query* q, const QStringList& fields)
{
    QStringList parts;
    for (const QString& f : fields) parts << q->str(f);
    // An empty field still brings its blank: "A", "" and "B" give "A", two blanks and "B". An
    // empty list gives an empty string.
    return parts.join(QLatin1Char(' '));
}

} // namespace

DocQueryTab::Spec DocQueryTab::numberedSpec(int n, const QString& queries)
{
    // The number goes into each control name, so several tabs in one window stay distinct: n = 3
    // gives "cxGrid3a", "rDjb3" and "btnSearch3". Fields not set here keep the defaults of Spec.
    const QString s = QString::number(n);
    Spec spec{.queries = queries};
    spec.documents = QStringLiteral("cxGrid%1a").arg(n);
    spec.lines = QStringLiteral("cxGrid%1b").arg(n);
    spec.summary = QStringLiteral("cxGrid%1c").arg(n);
    spec.goodsDocuments = QStringLiteral("cxGrid%1d").arg(n);
    spec.detail = QStringLiteral("cxGrid%1e").arg(n);
    spec.docLabel = QStringLiteral("lDoc") + s;
    spec.goodsLabel = QStringLiteral("lGoods") + s;
    spec.linesCaption = QStringLiteral("详细信息：");
    spec.goodsDocumentsCaption = QStringLiteral("详细信息：");
    spec.rDocuments = QStringLiteral("rDjb") + s;
    spec.rSummary = QStringLiteral("rHzb") + s;
    spec.rDetail = QStringLiteral("rMxb") + s;
    spec.search = QStringLiteral("btnSearch") + s;
    spec.searchCaption = QStringLiteral("查询(F2)");
    spec.searchBesideViews = true;
    spec.filter = QStringLiteral("btn_Filter") + s;
    spec.view = QStringLiteral("btn_ChaKan") + s;
    spec.exportName = QStringLiteral("btn_Export") + s;
    spec.exit = QStringLiteral("btn_Exit") + s;
    spec.print = QStringLiteral("btn_Prin") + s;
    return spec;
}

DocQueryTab::Spec DocQueryTab::entryWindowSpec(const QString& queries, const QString& keywordCaption,
                                               const QString& docNameField)
{
    // Search is missing from the commands because searchBesideViews puts its button in the upper
    // bar; export and print stay hidden. With closeEmpty off, an empty result stays open, and the
    // lower list is queried even without a current document.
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
    // The controls are made in the order the keys move through them.
    auto makeKeyword = [&] {
        // Without a caption there is no keyword edit; tchkKey is tested for null wherever it is
        // used later.
        if (spec.keywordCaption.isEmpty()) return;
        tchkKey = MakeEdit(this, spec.keywordName, spec.keywordMaxLength);
        tchkKey->setPlaceholderText(spec.keywordHint);
        RefusePunctuation(tchkKey);
        if (spec.keywordRunsOnEnter)
            connect(tchkKey, &QLineEdit::returnPressed, this, [this] { Guarded([this] { runQuery(); }); });
    };
    if (spec.keywordFirst) makeKeyword();
    if (spec.period) {
        tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
        tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
        btnMenu = DatePopup(this, tdate1, tdate2, [this] { runQuery(); });
    }
    if (!spec.keywordFirst) makeKeyword();
    auto radio = [this](const QString& caption, const QString& name) {
        auto* r = new QRadioButton(caption, this);
        r->setObjectName(name);
        return r;
    };
    rDjb = radio(QStringLiteral("单据表"), spec.rDocuments);
    rHzb = radio(QStringLiteral("汇总表"), spec.rSummary);
    rMxb = radio(QStringLiteral("明细表"), spec.rDetail);
    if (!spec.chart.radio.isEmpty()) rTjt = radio(spec.chart.caption, spec.chart.radio);
    if (!spec.rNarrowed.isEmpty()) rNarrowed = radio(spec.narrowedCaption, spec.rNarrowed);
    rDjb->setChecked(true);
    auto* views = new QButtonGroup(this);
    // One group makes the radios exclude each other; rNarrowed and rTjt are skipped when the spec
    // has none. rNarrowed is no view of its own: view() answers Documents for it, and
    // documentsNarrowed() tells the two apart.
    for (QRadioButton* r : {rDjb, rNarrowed, rHzb, rMxb, rTjt})
        if (r) views->addButton(r);
    btnSearch = MakeButton(this, spec.search, spec.searchCaption, [this] {
        Guarded([this] {
            // A search handler of the window replaces runQuery entirely, so it has to start the
            // query itself.
            if (search) search();
            else runQuery();
        });
    });
    btnFilter = MakeButton(this, spec.filter, spec.filterCaption, [this] {
        Guarded([this] {
            if (filter) filter();
        });
    });
    btn_ChaKan = MakeButton(this, spec.view, QStringLiteral("查看单据"), [this] { Guarded([this] { viewDocument(); }); });
    btn_Export = MakeButton(this, spec.exportName, QStringLiteral("导出"), [this] { Guarded([this] { exportShown(); }); });
    btn_Exit = MakeButton(this, spec.exit, QStringLiteral("退出"), [this] { window()->close(); });
    btn_Prin = MakeButton(this, spec.print, QStringLiteral("打印"), [this] { Guarded([this] { print(); }); });
    printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("打印单据清单(&Y)"), this, [this] { Guarded([this] { printList(); }); })
        ->setObjectName(QStringLiteral("btnPopPrin1"));
    printMenu->addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] {
                 Guarded([this] {
                     const QString no = focusedDocNo();
                     if (!no.isEmpty() && printDocument) printDocument(no);
                 });
             })
        ->setObjectName(QStringLiteral("btnPopPrin2"));

    auto makeGrid = [&](const QString& name, const QString& query) {
        auto* g = new DataGrid(this, name);
        // The query's name is the spec's prefix plus a suffix: the prefix "X" gives "XDjb" for the
        // documents and "XDjb1" for their lines.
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
        if (!caption.isEmpty()) head->addWidget(MakeLabel(box, caption)); // else the label starts the row
        head->addWidget(label, 1);
        bl->addLayout(head);
        bl->addWidget(lower, 1);
        s->addWidget(box);
        return s;
    };
    panels = new QStackedWidget(this);
    // The pages must stand in the order of the View values, since setCurrentIndex gets
    // int(view()). The chart page comes last, so leaving it out shifts no other page.
    panels->addWidget(pane(cxGrid2, spec.linesCaption, lDoc, cxGrid3));
    panels->addWidget(pane(cxGrid4, spec.goodsDocumentsCaption, lGoods, cxGrid5));
    panels->addWidget(cxGrid6);
    if (rTjt) panels->addWidget(buildChartPage());

    // buttonClicked answers the user's clicks only, so setView can check a radio in code without
    // starting a query.
    connect(views, &QButtonGroup::buttonClicked, this, [this] {
        Guarded([this] {
            panels->setCurrentIndex(int(view()));
            // Runs before the query, so whatever the window changes here already counts for the
            // statement.
            if (viewChosen) viewChosen();
            runQuery();
        });
    });
    // These two have a lower grid that follows their current row; the detail list has none.
    for (DataGrid* g : {cxGrid2, cxGrid4})
        connect(g, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { loadLower(); }); });
    // Indexed by the List values in openingLists, so the order here must match that enum.
    DataGrid* const lists[] = {cxGrid2, cxGrid3, cxGrid4, cxGrid5, cxGrid6};
    for (List l : spec.openingLists)
        connect(lists[int(l)], &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { viewDocument(); }); });
    for (DataGrid* g : lists) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
            QMenu m(this);
            if (listMenu) listMenu(m, g);
            else if (g != cxGrid3 && g != cxGrid5)
                m.addAction(QStringLiteral("打印(&Z)"), this, [this] { Guarded([this] { printList(); }); });
            if (!m.isEmpty()) m.exec(g->mapToGlobal(p));
        });
    }

    auto* bar = new QHBoxLayout;
    auto addKeyword = [&] {
        keyLabel = MakeLabel(this, spec.keywordCaption);
        bar->addWidget(keyLabel);
        bar->addWidget(tchkKey, 1);
    };
    if (tchkKey && spec.keywordFirst) {
        addKeyword();
        bar->addSpacing(spec.keywordGap);
    }
    if (spec.period) {
        bar->addWidget(MakeLabel(this, spec.periodCaption));
        bar->addWidget(tdate1);
        bar->addWidget(MakeLabel(this, QStringLiteral("至")));
        bar->addWidget(tdate2);
        bar->addWidget(btnMenu);
    }
    extras = new QHBoxLayout;
    bar->addLayout(extras);
    if (tchkKey && !spec.keywordFirst) {
        // The gap sets the keyword apart from the period, so it is left out where there is no
        // period.
        if (spec.period) bar->addSpacing(spec.keywordGap);
        addKeyword();
    }
    if (spec.searchBesideViews) bar->addWidget(btnSearch);
    commands_ = new QHBoxLayout;
    // A view left out of the order has no radio on screen.
    for (QRadioButton* r : {rDjb, rHzb, rMxb})
        r->setVisible(false);
    auto addViews = [&](QHBoxLayout* to) {
        for (View v : spec.viewOrder) {
            QRadioButton* r = v == View::Summary ? rHzb : v == View::Detail ? rMxb : v == View::Chart ? rTjt : rDjb;
            // Null when the order names the chart but the spec has no chart radio; the entry is
            // then passed over.
            if (r) {
                to->addWidget(r);
                r->setVisible(true);
            }
            if (r == rDjb && rNarrowed) to->addWidget(rNarrowed);
        }
    };
    if (!spec.commandsOnTop) {
        addViews(bar);
        commands_->addStretch(1);
    }
    // The keyword edit takes up the spare width of the bar; without it this stretch keeps the
    // controls to the left.
    if (!tchkKey) bar->addStretch(1);
    // Indexed by the Command values, so this order, and the same list in commandButton, must match
    // that enum.
    QPushButton* const all[] = {btnSearch, btnFilter, btn_ChaKan, btn_Export, btn_Exit, btn_Prin};
    // Each button is made whatever the spec says, so the pointers are valid even for commands not
    // offered; those simply stay hidden.
    for (QPushButton* b : all) b->hide();
    for (Command c : spec.commands) {
        QPushButton* b = all[int(c)];
        // The search button already stands in the upper bar; adding it here would give it a second
        // place.
        if (c == Command::Search && spec.searchBesideViews) continue;
        commands_->addWidget(b);
        b->show();
    }
    if (spec.searchBesideViews) btnSearch->show();
    if (spec.commandsOnTop) {
        commands_->addStretch(1);
        addViews(commands_);
    }
    auto* l = new QVBoxLayout(this);
    // commands_ needs exactly one owner: the named panel, the top of the tab, or its bottom at the
    // end of this constructor. The panel name counts only with commandsOnTop.
    if (spec.commandsOnTop && !spec.commandsPanel.isEmpty()) {
        auto* panel = new QWidget(this);
        panel->setObjectName(spec.commandsPanel);
        commands_->setContentsMargins(0, 0, 0, 0);
        panel->setLayout(commands_);
        l->addWidget(panel);
    } else if (spec.commandsOnTop) {
        l->addLayout(commands_);
    }
    l->addLayout(bar);
    l->addWidget(panels, 1);
    if (!spec.commandsOnTop) l->addLayout(commands_);
}

QWidget* DocQueryTab::buildChartPage()
{
    const ChartSpec& c = spec_.chart;
    auto* page = new QWidget(this);
    chartRows_ = F_DataModule->ownQuery(this, spec_.queries + QStringLiteral("Chart"));
    chart = new QueryChart(page, c.chart);
    rBars = new QRadioButton(QStringLiteral("以柱形图显示"), page);
    rBars->setObjectName(c.bars);
    rLine = new QRadioButton(QStringLiteral("以曲线图显示"), page);
    rLine->setObjectName(c.line);
    // Checked before toggled is connected, so this does not call drawChart while the combo is
    // still missing. The two radios share page as parent, which makes Qt treat them as an
    // exclusive pair.
    rBars->setChecked(true);
    chartContent = MakeCombo(page, c.content);
    // The entries follow spec_.chart.contents one to one, and drawChart uses the combo's index to
    // find the field. They are added before the signal is connected, so filling draws nothing.
    for (const ChartSpec::Content& item : c.contents) chartContent->addItem(item.caption);
    for (QRadioButton* b : {rBars, rLine})
        connect(b, &QRadioButton::toggled, this, [this] { Guarded([this] { drawChart(); }); });
    connect(chartContent, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { drawChart(); }); });
    chartGoodsKey = MakeEdit(page, c.goodsKey, 32);
    chartGoodsPanel = new QFrame(page);
    chartGoodsPanel->setObjectName(c.goodsPanel);
    chartGoods = new DataGrid(chartGoodsPanel, c.goods);
    chartGoods->setQuery(F_DataModule->ownQuery(this, spec_.queries + QStringLiteral("ChartGoods")));
    connect(chartGoods, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { chartOfGoods(); }); });
    auto* ok = MakeButton(chartGoodsPanel, c.goodsOk, QStringLiteral("确定(F5)"), [this] { Guarded([this] { chartOfGoods(); }); });
    auto* exit = MakeButton(chartGoodsPanel, c.goodsExit, QStringLiteral("退出(Esc)"), [this] { chartGoodsPanel->hide(); });
    auto* gp = new QVBoxLayout(chartGoodsPanel);
    gp->addWidget(chartGoods, 1);
    gp->addLayout(ButtonBar({ok, exit}));
    chartGoodsPanel->hide();
    auto* goodsButton = MakeButton(page, c.goodsButton, QStringLiteral("..."),
                                   [this] { showChartGoods(chartGoodsKey->text()); });
    // textEdited fires for typing but not for setText, so the name chartOfGoods writes into the
    // edit does not open the goods panel again.
    connect(chartGoodsKey, &QLineEdit::textEdited, this, [this](const QString& t) { showChartGoods(t); });
    auto* chartBar = new QHBoxLayout;
    chartBar->addWidget(rBars);
    chartBar->addWidget(rLine);
    chartBar->addWidget(MakeLabel(page, QStringLiteral("显示内容：")));
    chartBar->addWidget(chartContent);
    chartBar->addWidget(MakeLabel(page, QStringLiteral("商品：")));
    chartBar->addWidget(chartGoodsKey);
    chartBar->addWidget(goodsButton);
    chartBar->addStretch(1);
    auto* cv = new QVBoxLayout(page);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->addLayout(chartBar);
    // While the goods panel is open it gets one part of the height to the chart's two; hidden, it
    // leaves everything to the chart.
    cv->addWidget(chartGoodsPanel, 1);
    cv->addWidget(chart, 2);
    return page;
}

DocQueryTab::View DocQueryTab::view() const
{
    if (rTjt && rTjt->isChecked()) return View::Chart;
    if (rHzb->isChecked()) return View::Summary;
    if (rMxb->isChecked()) return View::Detail;
    // Also the answer while rNarrowed is checked.
    return View::Documents;
}

bool DocQueryTab::documentsNarrowed() const
{
    return rNarrowed && rNarrowed->isChecked();
}

void DocQueryTab::setView(View v)
{
    QRadioButton* r = v == View::Summary ? rHzb : v == View::Detail ? rMxb : v == View::Chart ? rTjt : rDjb;
    // Asking for the chart on a tab without one changes nothing. No query runs here either: the
    // lists keep their rows until runQuery.
    if (!r) return;
    r->setChecked(true);
    panels->setCurrentIndex(int(v));
}

QString DocQueryTab::from() const
{
    return tdate1 ? tdate1->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString DocQueryTab::to() const
{
    return tdate2 ? tdate2->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString DocQueryTab::keyword() const
{
    return tchkKey ? tchkKey->text() : QString();
}

void DocQueryTab::setPeriod(const QDate& a, const QDate& b)
{
    // Both date edits are made together, so testing one is enough.
    if (!tdate1) return;
    tdate1->setDate(a);
    tdate2->setDate(b);
}

void DocQueryTab::reset()
{
    const QDate today = QDate::currentDate();
    // From the first of this month to today: on 17 May, 1 May to 17 May.
    setPeriod(QDate(today.year(), today.month(), 1), today);
    setView(View::Documents);
}

void DocQueryTab::showForEntryWindow(QTabWidget* pages, const std::optional<QString>& keyword)
{
    rDjb->setChecked(true);
    const QDate today = QDate::currentDate();
    // Starts a month earlier than reset does: on 15 January the period is 1 December to 15
    // January.
    setPeriod(QDate(today.year(), today.month(), 1).addMonths(-1), today);
    runQuery();
    // No keyword refreshes the list but leaves the window on its current page. An empty string is
    // still a keyword: it switches to this tab, clears the keyword edit and queries again.
    if (!keyword) return;
    pages->setCurrentWidget(this);
    if (tchkKey) tchkKey->setText(*keyword);
    runQuery();
}

DataGrid* DocQueryTab::upperGrid() const
{
    switch (view()) {
    case View::Summary: return cxGrid4;
    case View::Detail: return cxGrid6;
    // The chart has no list, so a caller must be ready for null or rule this view out first, as
    // printList does.
    case View::Chart: return nullptr;
    case View::Documents: break;
    }
    return cxGrid2;
}

void DocQueryTab::open(DataGrid* g, const SqlText& t) const
{
    Query* q = g->query();
    // An empty statement means there is nothing to show; closing the query drops the rows of the
    // previous run.
    if (t.sql.isEmpty()) {
        q->close();
        return;
    }
    q->setSql(t.sql, t.params);
    q->open();
    // With closeEmpty, a result without rows ends up closed, the same state as an empty statement.
    if (spec_.closeEmpty && q->isEmpty()) q->close();
}

void DocQueryTab::runQuery()
{
    // The radio may have been checked in code, as showForEntryWindow does, so the page is brought
    // into line here.
    panels->setCurrentIndex(int(view()));
    switch (view()) {
    case View::Documents:
        // When set, this takes the place of documentsSql. It bypasses open(), so the closeEmpty
        // rule is repeated below.
        if (documentsSqlInTurn) {
            Query* q = cxGrid2->query();
            q->setSqlInTurn(documentsSqlInTurn());
            q->open();
            if (spec_.closeEmpty && q->isEmpty()) q->close();
        } else {
            open(cxGrid2, documentsSql());
        }
        break;
    case View::Summary: open(cxGrid4, summarySql()); break;
    case View::Detail: open(cxGrid6, detailSql()); break;
    case View::Chart: {
        const SqlText t = chartSql();
        // Replaces any rows chartOfGoods loaded, so a new query leaves the chart of a single goods
        // item.
        OpenQuery(chartRows_, t.sql, t.params);
        drawChart();
        break;
    }
    }
    // Brings the lower grid and its label into line with the new upper rows; it does nothing for
    // the detail list and the chart.
    loadLower();
}

void DocQueryTab::loadLower()
{
    if (view() == View::Documents) {
        const bool any = HasRow(cxGrid2);
        const Query* d = cxGrid2->query();
        const QString no = any ? d->str(spec_.docNoField) : QString();
        // The window's docCaption comes first, then the joined label fields, then the number with
        // the name after two blanks: "X1" and "A" give "X1  A". Without a row the number is empty,
        // which clears the label.
        if (any && docCaption) lDoc->setText(docCaption(no));
        else if (any && !spec_.docLabelFields.isEmpty()) lDoc->setText(JoinedFields(d, spec_.docLabelFields));
        else lDoc->setText(any && !spec_.docNameField.isEmpty() ? no + QStringLiteral("  ") + d->str(spec_.docNameField) : no);
        // Without a current document the lines are either closed or, with closeEmpty off, queried
        // with an empty number.
        if (any || !spec_.closeEmpty) open(cxGrid3, linesSql(no));
        else cxGrid3->query()->close();
    } else if (view() == View::Summary) {
        const bool any = HasRow(cxGrid4);
        lGoods->setText(any ? JoinedFields(cxGrid4->query(), spec_.goodsLabelFields) : QString());
        if (any || !spec_.closeEmpty)
            open(cxGrid5, goodsDocumentsSql(any ? cxGrid4->query()->str(spec_.goodsField) : QString()));
        else cxGrid5->query()->close();
    }
}

QString DocQueryTab::focusedDocNo() const
{
    // In the summary the upper rows are goods, so the document comes from the lower grid.
    const DataGrid* g = view() == View::Summary ? cxGrid5 : upperGrid();
    if (!HasRow(g)) return {};
    const QString& journal = spec_.journalDocNoField.isEmpty() ? spec_.docNoField : spec_.journalDocNoField;
    // The documents list uses docNoField; the other two lists use journalDocNoField, which falls
    // back to docNoField when the spec leaves it empty.
    return g->query()->str(g == cxGrid2 ? spec_.docNoField : journal);
}

void DocQueryTab::viewDocument()
{
    const QString no = focusedDocNo();
    if (!no.isEmpty() && showDocument) showDocument(no);
}

void DocQueryTab::printList()
{
    // Leaving on the chart view also guarantees that upperGrid() below is not null.
    if (!listReport || view() == View::Chart) return;
    ListReport lr = listReport(view());
    lr.setPeriod(from(), to());
    lr.preview(upperGrid()->query(), this);
}

void DocQueryTab::closeLists()
{
    for (DataGrid* g : {cxGrid2, cxGrid3, cxGrid4, cxGrid5, cxGrid6, chartGoods})
        if (g) g->query()->close();
    if (chartRows_) chartRows_->close();
}

void DocQueryTab::print()
{
    if (view() == View::Chart) return;
    // The choice between list and content is offered only for documents and only when the window
    // can print one; otherwise the list is printed at once. The menu opens at the button's lower
    // left corner.
    if (view() == View::Documents && printDocument) printMenu->popup(btn_Prin->mapToGlobal(QPoint(0, btn_Prin->height())));
    else printList();
}

QList<QPair<QString, DataGrid*>> DocQueryTab::exportChoices() const
{
    auto upperAndLower = [](const QStringList& captions, DataGrid* upper, DataGrid* lower) {
        // Two captions offer both grids under their names. With fewer, the upper grid is the
        // single choice and needs no caption, since exportShown then exports it without a menu.
        return captions.size() < 2 ? QList<QPair<QString, DataGrid*>>{{QString(), upper}}
                                   : QList<QPair<QString, DataGrid*>>{{captions[0], upper}, {captions[1], lower}};
    };
    switch (view()) {
    case View::Chart: return {};
    case View::Detail: return {{QString(), cxGrid6}};
    case View::Summary: return upperAndLower(spec_.exportSummary, cxGrid4, cxGrid5);
    case View::Documents: break;
    }
    return upperAndLower(spec_.exportDocuments, cxGrid2, cxGrid3);
}

void DocQueryTab::exportShown()
{
    const auto choices = exportChoices();
    if (choices.isEmpty()) return;
    if (choices.size() == 1) {
        ExportGridWithDialog(choices.first().second, this);
        return;
    }
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("PopupMenu_Export"));
    // popup returns at once, so the menu cannot live on the stack; it deletes itself when it
    // closes. Its actions hold a copy of the grid pointer, because choices is gone by then.
    m->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& c : choices)
        m->addAction(c.first, this, [this, g = c.second] { Guarded([this, g] { ExportGridWithDialog(g, this); }); });
    m->popup(btn_Export->mapToGlobal(QPoint(0, btn_Export->height())));
}

QPushButton* DocQueryTab::commandButton(Command c) const
{
    QPushButton* const all[] = {btnSearch, btnFilter, btn_ChaKan, btn_Export, btn_Exit, btn_Prin};
    return all[int(c)];
}

void DocQueryTab::insertCommand(QWidget* button, Command before)
{
    // indexOf gives -1 for a button outside the command row, such as a command the spec leaves
    // out; the new button then goes to the end of the row.
    const int at = commands_->indexOf(commandButton(before));
    commands_->insertWidget(at < 0 ? commands_->count() : at, button);
}

Query* DocQueryTab::chartQuery() const
{
    return chartRows_;
}

void DocQueryTab::resetChart()
{
    if (!chart) return;
    // The changes below fire the signals that call drawChart; the flag holds them back. The chart
    // therefore keeps its old picture until the next draw.
    drawing_ = false;
    chartContent->setCurrentIndex(spec_.chart.initialContent);
    rBars->setChecked(true);
    chartGoodsPanel->hide();
    drawing_ = true;
}

void DocQueryTab::drawChart()
{
    if (!chart || !drawing_) return;
    const auto& contents = spec_.chart.contents;
    if (contents.empty()) return;
    // Keeps the index within the contents: with three of them, -1 (nothing selected) becomes 0 and
    // 5 becomes 2. The empty list is ruled out above, as it has no valid index.
    const int i = qBound(0, chartContent->currentIndex(), int(contents.size()) - 1);
    chart->plot(chartRows_, spec_.chart.label, contents[size_t(i)].field,
                rLine->isChecked() ? QueryChart::Kind::Line : QueryChart::Kind::Bars, contents[size_t(i)].caption);
}

void DocQueryTab::openChartGoods(const SqlText& goods)
{
    OpenQuery(chartGoods->query(), goods.sql, goods.params);
}

void DocQueryTab::showChartGoods(const QString& keyword)
{
    chartGoodsPanel->show();
    // Only filters the goods already loaded, so openChartGoods has to have run before.
    chartGoods->filterKeyword(keyword.trimmed());
}

void DocQueryTab::chartOfGoods()
{
    Query* g = chartGoods->query();
    // Without a current goods row or a statement for it, the panel stays open and the chart
    // unchanged.
    if (!HasRow(g) || !chartGoodsSql) return;
    chartGoodsKey->setText(g->str(QStringLiteral("g_name")));
    chartGoodsPanel->hide();
    const SqlText t = chartGoodsSql(g->str(QStringLiteral("g_sn")));
    // Loads the one item's rows into the same query the whole chart uses; they stay until runQuery
    // fills it again.
    OpenQuery(chartRows_, t.sql, t.params);
    drawChart();
}
