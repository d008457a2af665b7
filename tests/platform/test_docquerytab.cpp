// The query tab alone over a small table of lines: the controls named as the
// owner names them, each view with its lower list and the document it shows,
// the period and the keyword as the statements read them, empty lists closed
// or kept open, the filter and the list report of the view with its period.
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "platform/chart.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "previews.h"
#include "testmain.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QStackedWidget>
#include <QFrame>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStackedWidget>
#include <QtTest>

namespace test_docquerytab {

namespace {

// Two documents of March and one of April over two goods.
void SeedLines()
{
    // One row per line, with the document's date and customer repeated on each. The dates are ISO
    // text, so "between" on the text also orders them by day.
    ExecSql("create table tq_lines (id integer primary key, gl_djh varchar(20), rq varchar(10), kh_name varchar(20), "
            "g_sn varchar(10), g_name varchar(20), sl numeric(19,4))");
    // Later checks count on these quantities: in March G1 comes to 2 + 5 = 7 and G2 to 3, while D3
    // with its 7 falls in April.
    const QList<QStringList> rows = {{"D1", "2024-03-02", "华南", "G1", "螺丝", "2"},
                                     {"D1", "2024-03-02", "华南", "G2", "垫圈", "3"},
                                     {"D2", "2024-03-20", "北方", "G1", "螺丝", "5"},
                                     {"D3", "2024-04-01", "北方", "G2", "垫圈", "7"}};
    // Ids rise in the order of the list, which the statements ordered by id rely on.
    int id = 0;
    for (const QStringList& r : rows)
        ExecSql("insert into tq_lines (id, gl_djh, rq, kh_name, g_sn, g_name, sl) values (?, ?, ?, ?, ?, ?, ?)",
                {++id, r[0], r[1], r[2], r[3], r[4], Money::fromString(r[5])});
}

// Holds a tab and gives it every statement and callback an owner would, recording what the tab
// calls back. A test changes the spec, or replaces single callbacks after construction.
struct Tab {
    // Made without a parent and deleted by the destructor below, also when a test has put it into
    // another widget.
    DocQueryTab* t;
    QStringList shown;  // documents handed to showDocument
    QStringList chosen; // views chosen, before their query
    int filtered = 0;

    explicit Tab(const DocQueryTab::Spec& spec) : t(new DocQueryTab(nullptr, spec))
    {
        // Read anew each time a statement is built, so a new period or keyword takes effect with
        // the next query. The order matches the three ? in the condition below, and an empty
        // keyword becomes "%%", which matches every customer.
        auto period = [this] { return SqlParams{t->from(), t->to(), "%" + t->keyword() + "%"}; };
        const QString where = QStringLiteral(" where rq between ? and ? and kh_name like ? ");
        t->documentsSql = [=] {
            return SqlText{"select gl_djh, min(rq) rq, kh_name, sum(sl) sl from tq_lines" + where +
                               "group by gl_djh, kh_name order by gl_djh desc",
                           period()};
        };
        // Takes the document number alone: a chosen document shows all its lines whatever the
        // period is.
        t->linesSql = [](const QString& no) {
            return SqlText{"select gl_djh, g_sn, g_name, sl from tq_lines where gl_djh=? order by id", {no}};
        };
        t->summarySql = [=] {
            return SqlText{"select g_sn, g_name, sum(sl) sl from tq_lines" + where + "group by g_sn, g_name order by g_sn",
                           period()};
        };
        t->goodsDocumentsSql = [=](const QString& goods) {
            SqlParams p = period();
            // The goods number goes in front, because g_sn=? comes before the period in this
            // statement.
            p.prepend(goods);
            return SqlText{"select gl_djh, rq, sl from tq_lines where g_sn=? and rq between ? and ? and kh_name like ? "
                           "order by id",
                           p};
        };
        t->detailSql = [=] { return SqlText{"select * from tq_lines" + where + "order by id", period()}; };
        t->showDocument = [this](const QString& no) { shown << no; };
        // Records the view's number, so the checks below read "1" for the summary and "3" for the
        // chart.
        t->viewChosen = [this] { chosen << QString::number(int(t->view())); };
        t->filter = [this] { ++filtered; };
        // The title differs by view, which lets a test tell from the preview which list was
        // printed.
        t->listReport = [](DocQueryTab::View v) {
            return ListReport{.title = v == DocQueryTab::View::Summary ? QStringLiteral("汇总表") : QStringLiteral("单据表"),
                              .columns = {{"g_sn", "编号"}, {"sl", "数量", "qty"}}};
        };
        // A fixed month keeps D3 out and makes the results independent of the day the test runs.
        t->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        // Shown, because isVisible is false for the controls of a hidden tab.
        t->show();
    }
    ~Tab() { delete t; }
};

// The chart view over the lines: quantity or line count per day, over every
// goods or one.
DocQueryTab::Spec ChartSpec()
{
    // The label and the contents name columns that ChartRows returns: rq for the axis, sl for the
    // quantity and n for the number of lines. Each pair is a caption and its column, and the first
    // pair is chosen at the start.
    return {.queries = "Q_C",
            .viewOrder = {DocQueryTab::View::Documents, DocQueryTab::View::Chart},
            .chart = {.radio = "rTjt",
                      .caption = "日统计图",
                      .label = "rq",
                      .contents = {{"数量", "sl"}, {"行数", "n"}},
                      .initialContent = 0}};
}

// Gives one row per day of the period, with both values at once, so that changing the content
// needs no other statement. The keyword plays no part in it.
SqlText ChartRows(const DocQueryTab* t, const QString& goods = {})
{
    SqlText s{"select rq, sum(sl) sl, count(*) n from tq_lines where rq between ? and ?", {t->from(), t->to()}};
    // Without a goods number the rows cover all goods. With one, the condition goes in before the
    // grouping and its value after the two dates, in the order of the ? marks.
    if (!goods.isEmpty()) {
        s.sql += " and g_sn=?";
        s.params << goods;
    }
    s.sql += " group by rq order by rq";
    return s;
}

// Turns amounts into text so that a failed comparison prints them; 5 reads "5", without trailing
// zeros.
QStringList Texts(const QList<Money>& values)
{
    QStringList r;
    for (const Money& m : values) r << m.toString();
    return r;
}

// Reads one field of every row of the grid's query. A closed query gives the single word "closed",
// so it can be told from an open list without rows, which gives an empty list.
QStringList Column(const DataGrid* g, const QString& field)
{
    QStringList r;
    Query* q = g->query();
    if (!q->active()) return {"closed"};
    // This walks the query the grid itself shows and then goes back to the first row. Reading a
    // list therefore moves its current row, and a test has to choose a row after reading, not
    // before.
    for (q->first(); !q->eof(); q->next()) r << q->str(field);
    q->first();
    return r;
}

} // namespace

// Each test has its own database and its own tab. Most checks read the lists through Column and
// what the tab called back through the fixture's records.
class TestDocQueryTab : public QObject {
    Q_OBJECT
private slots:
    void controlsAreNamedByTheOwner()
    {
        TestDatabase db;
        Tab plain({.queries = "Q_A"});
        for (const char* name : {"cxGrid2", "cxGrid3", "cxGrid4", "cxGrid5", "cxGrid6", "lDoc", "lGoods", "rDjb", "rHzb",
                                 "rMxb", "btnSearch", "btn_Dele", "btn_ChaKan", "btn_Export", "btn_Exit", "tdate1", "tdate2"})
            QVERIFY2(plain.t->findChild<QWidget*>(name), name);
        // Without a keyword caption there is no keyword box, and the pointer stays null.
        QVERIFY(!plain.t->tchkKey);
        QVERIFY(plain.t->btn_Export->isVisible());

        // Gives names that cross over: the member cxGrid5 is called "cxGrid1" and the member
        // cxGrid6 is called "cxGrid5". Looking up "cxGrid5" by name in this tab therefore finds
        // the detail grid.
        Tab named({.queries = "Q_B",
                   .goodsDocuments = "cxGrid1",
                   .detail = "cxGrid5",
                   .docLabel = "gname",
                   .keywordCaption = "客户/单据号：",
                   .rSummary = "rbHz",
                   .search = "btnSearch2",
                   .searchCaption = "查询(F2)",
                   .filter = "btn_Search",
                   .view = "btnView",
                   .exit = "btnExit2",
                   .searchBesideViews = true,
                   .commands = {DocQueryTab::Command::View, DocQueryTab::Command::Exit}});
        QCOMPARE(named.t->cxGrid5->objectName(), QString("cxGrid1"));
        QCOMPARE(named.t->cxGrid6->objectName(), QString("cxGrid5"));
        QCOMPARE(named.t->lDoc->objectName(), QString("gname"));
        QCOMPARE(named.t->rHzb->objectName(), QString("rbHz"));
        QCOMPARE(named.t->btnSearch->objectName(), QString("btnSearch2"));
        QCOMPARE(named.t->btnSearch->text(), QString("查询(F2)"));
        QCOMPARE(named.t->btn_ChaKan->objectName(), QString("btnView"));
        // A caption is enough to get the box, which keeps its default name when none is given.
        QVERIFY(named.t->tchkKey && named.t->tchkKey->objectName() == "tchkKey");
        QVERIFY(named.t->btnSearch->isVisible());
        QVERIFY(named.t->btn_Exit->isVisible());
        // The filter button was given a name but is not in the list of commands, and that list
        // decides what is visible.
        QVERIFY(!named.t->btnFilter->isVisible());
        QVERIFY(!named.t->btn_Export->isVisible());
        // Each tab lists in queries of its own.
        QVERIFY(plain.t->cxGrid2->query() != named.t->cxGrid2->query());
    }

    void viewsListTheirRowsAndShowTheirDocuments()
    {
        TestDatabase db;
        SeedLines();
        Tab f({.queries = "Q_T", .docNameField = "kh_name"});
        DocQueryTab* t = f.t;
        // Lists the documents of March, the highest number first, and fills the lower list for the
        // first row.
        t->runQuery();
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), (QStringList{"D2", "D1"}));
        QCOMPARE(Column(t->cxGrid3, "g_sn"), QStringList{"G1"});
        // The number and the field named in docNameField, with two spaces between them.
        QCOMPARE(t->lDoc->text(), QString("D2  北方"));
        // Moving the upper row is enough: the lower list and the caption follow without another
        // query by the test.
        t->cxGrid2->setCurrentRow(1);
        QCOMPARE(Column(t->cxGrid3, "g_sn"), (QStringList{"G1", "G2"}));
        QCOMPARE(t->lDoc->text(), QString("D1  华南"));
        t->viewDocument();
        QCOMPARE(f.shown, QStringList{"D1"});

        // Choosing a view also runs its query, so the summary is filled without a click on the
        // search button.
        t->rHzb->click();
        QCOMPARE(f.chosen, QStringList{"1"});
        QCOMPARE(Column(t->cxGrid4, "sl"), (QStringList{"7", "3"}));
        QCOMPARE(t->lGoods->text(), QString("螺丝"));
        // The lower list now holds the documents of G1, the current goods: D1 with 2 and D2 with
        // 5, together the 7 above.
        QCOMPARE(Column(t->cxGrid5, "gl_djh"), (QStringList{"D1", "D2"}));
        QCOMPARE(t->upperGrid(), t->cxGrid4);
        // The summary shows the document of its lower list.
        t->cxGrid5->setCurrentRow(1);
        QCOMPARE(t->focusedDocNo(), QString("D2"));

        t->rMxb->click();
        // One row per line, so D1 appears twice.
        QCOMPARE(Column(t->cxGrid6, "gl_djh"), (QStringList{"D1", "D1", "D2"}));
        QCOMPARE(t->focusedDocNo(), QString("D1"));
        // Row 2 is the line of D2. The button adds it to the D1 recorded by the earlier
        // viewDocument.
        t->cxGrid6->setCurrentRow(2);
        t->btn_ChaKan->click();
        QCOMPARE(f.shown, (QStringList{"D1", "D2"}));

        // The period moves every view; reset goes back to the document view.
        t->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
        // Run from the detail view, so it is that list which now holds April's only document.
        t->btnSearch->click();
        QCOMPARE(Column(t->cxGrid6, "gl_djh"), QStringList{"D3"});
        t->reset();
        QCOMPARE(t->view(), DocQueryTab::View::Documents);
        // The period goes back to the current month as well, not to the dates the fixture had set.
        QCOMPARE(t->tdate1->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    }

    void emptyListsCloseOrStayOpen_data()
    {
        QTest::addColumn<bool>("closeEmpty");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("lines");
        // The word "closed" stands for an inactive query; the empty lists of the other row mean an
        // open query without rows.
        QTest::newRow("closed") << true << QStringList{"closed"} << QStringList{"closed"};
        QTest::newRow("kept open") << false << QStringList{} << QStringList{};
    }

    void emptyListsCloseOrStayOpen()
    {
        QFETCH(bool, closeEmpty);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, lines);
        TestDatabase db;
        SeedLines();
        Tab f({.queries = "Q_E", .closeEmpty = closeEmpty});
        // A month before all the seeded rows, so both lists come out empty.
        f.t->setPeriod(QDate(2023, 1, 1), QDate(2023, 1, 31));
        f.t->runQuery();
        QCOMPARE(Column(f.t->cxGrid2, "gl_djh"), documents);
        QCOMPARE(Column(f.t->cxGrid3, "g_sn"), lines);
        QCOMPARE(f.t->lDoc->text(), QString());
        QCOMPARE(f.t->focusedDocNo(), QString());
        // With no document in focus the callback must not run, not even with an empty number.
        f.t->viewDocument();
        QVERIFY(f.shown.isEmpty());
    }

    // A document window's query tab as the window shows: the document view
    // from the first of the previous month to today, run; opened on a
    // keyword, the tab comes to the front searching it.
    void showForEntryWindow()
    {
        TestDatabase db;
        SeedLines();
        const QDate today = QDate::currentDate();
        // Counted from the first of the month and not from today, so 15 March gives 1 February.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        // N1 and N2 lie on the two ends of the period and must be listed; N0 lies one day before
        // it and must not.
        ExecSql("insert into tq_lines (id, gl_djh, rq, kh_name, g_sn, g_name, sl) values "
                "(11, 'N1', ?, '华南', 'G1', '螺丝', 1), (12, 'N2', ?, '北方', 'G1', '螺丝', 1), "
                "(13, 'N0', ?, '华南', 'G1', '螺丝', 1)",
                {today.toString(Qt::ISODate), first.toString(Qt::ISODate), first.addDays(-1).toString(Qt::ISODate)});
        QTabWidget pages; // outlives the tab, which the fixture deletes
        Tab f({.queries = "Q_E", .keywordCaption = "客户："});
        pages.addTab(new QWidget, "entry");
        pages.addTab(f.t, "query");
        // Leaves the document view first, so that the check on rDjb shows the call coming back to
        // it.
        f.t->rHzb->click();

        // Without a keyword the tab is prepared and run behind the entry page, which stays in
        // front.
        f.t->showForEntryWindow(&pages, std::nullopt);
        QVERIFY(f.t->rDjb->isChecked());
        QCOMPARE(f.t->tdate1->date(), first);
        QCOMPARE(f.t->tdate2->date(), today);
        QCOMPARE(pages.currentIndex(), 0);
        QCOMPARE(Column(f.t->cxGrid2, "gl_djh"), (QStringList{"N2", "N1"}));

        f.t->showForEntryWindow(&pages, QStringLiteral("华南"));
        QCOMPARE(pages.currentIndex(), 1);
        QCOMPARE(f.t->tchkKey->text(), QStringLiteral("华南"));
        // N2 belongs to another customer. N0 has the right one but is still kept out by the
        // period.
        QCOMPARE(Column(f.t->cxGrid2, "gl_djh"), QStringList{"N1"});
    }

    // A tab over every row: no period, the documents read by statements in
    // turn, "查询" doing what the owner says and Enter in the box nothing, the
    // owner's caption over the lines, and a document without lines leaving
    // them closed.
    void withoutPeriod()
    {
        TestDatabase db;
        SeedLines();
        DocQueryTab::Spec spec{.queries = "Q_W", .keywordCaption = "单号："};
        spec.period = false;
        spec.keywordName = "tname";
        spec.keywordMaxLength = 0;
        spec.keywordRunsOnEnter = false;
        spec.commandsOnTop = true;
        spec.commandsPanel = "RzPanel3_Btns";
        Tab f(spec);
        DocQueryTab* t = f.t;
        for (const char* name : {"tdate1", "tdate2", "btnMenu"}) QVERIFY2(!t->findChild<QWidget*>(name), name);
        // The fixture did call setPeriod on this tab; without date boxes both ends are empty all
        // the same.
        QVERIFY(t->from().isEmpty() && t->to().isEmpty());
        QCOMPARE(t->tchkKey->objectName(), QString("tname"));
        // A length of 0 sets no limit of its own and leaves the one a plain QLineEdit has.
        QCOMPARE(t->tchkKey->maxLength(), QLineEdit().maxLength());
        auto* panel = t->findChild<QWidget*>("RzPanel3_Btns");
        QVERIFY(panel && panel->isAncestorOf(t->btn_ChaKan) && panel->isAncestorOf(t->btn_Exit));

        // Takes the place of the fixture's single statement. The rows of the first statement come
        // before those of the second, which gives D3, D1, D2, an order that neither sorting by
        // number would give.
        t->documentsSqlInTurn = [] {
            return QList<SqlText>{{"select distinct gl_djh from tq_lines where rq>=? order by gl_djh", {"2024-04-01"}},
                                  {"select distinct gl_djh from tq_lines where rq<? order by gl_djh", {"2024-04-01"}}};
        };
        t->linesSql = [](const QString& no) {
            // An empty statement stands for "no lines to read". D2 does have a line in the table,
            // so the closed list below comes from this and not from missing rows.
            return no == "D2" ? SqlText{}
                              : SqlText{"select g_sn from tq_lines where gl_djh=? order by id", {no}};
        };
        t->docCaption = [](const QString& no) { return "单据" + no + "的详细内容："; };
        int searched = 0;
        // Replaces what the search button does; runQuery called directly still lists the
        // documents.
        t->search = [&] { ++searched; };
        t->runQuery();
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), (QStringList{"D3", "D1", "D2"}));
        QCOMPARE(t->lDoc->text(), QString("单据D3的详细内容："));
        QCOMPARE(Column(t->cxGrid3, "g_sn"), QStringList{"G2"});
        t->cxGrid2->setCurrentRow(2);
        QCOMPARE(t->lDoc->text(), QString("单据D2的详细内容："));
        QCOMPARE(Column(t->cxGrid3, "g_sn"), QStringList{"closed"});

        t->tchkKey->setText("D1");
        // Enter is switched off in this spec, so it neither queries nor calls the owner's search.
        QTest::keyClick(t->tchkKey, Qt::Key_Return);
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), (QStringList{"D3", "D1", "D2"}));
        QCOMPARE(searched, 0);
        t->btnSearch->click();
        QCOMPARE(searched, 1);
    }

    void keywordFilterAndListReport()
    {
        TestDatabase db;
        SeedLines();
        Tab f({.queries = "Q_K", .keywordCaption = "客户："});
        f.t->tchkKey->setText("华南");
        // Enter runs the query here, as the spec does not turn it off. The keyword becomes "%华南%"
        // and leaves D1 of the two March documents.
        QTest::keyClick(f.t->tchkKey, Qt::Key_Return);
        QCOMPARE(Column(f.t->cxGrid2, "gl_djh"), QStringList{"D1"});
        f.t->btnFilter->click();
        QCOMPARE(f.filtered, 1);

        // Takes the previews that printing would open, so their text can be read.
        PreviewRecorder previews;
        f.t->rHzb->click();
        f.t->printList();
        QCOMPARE(previews.count(), 1);
        QVERIFY2(previews.last().text.contains("汇总表"), qPrintable(previews.last().text));
        // The start of the period is printed with the list, which shows that the report names the
        // rows it covers.
        QVERIFY2(previews.last().text.contains("2024-03-01"), qPrintable(previews.last().text));
        QVERIFY(previews.last().text.contains("G2"));
    }

    // The chart view: its page, the value chosen, bars or a line, one goods
    // chosen from its list; nothing to view, print or export there.
    void chartView()
    {
        TestDatabase db;
        SeedLines();
        Tab f(ChartSpec());
        DocQueryTab* t = f.t;
        // The tab is captured by its pointer, so the dates are read when the chart is drawn and
        // not when the callback is set.
        t->chartSql = [t] { return ChartRows(t); };
        t->chartGoodsSql = [t](const QString& goods) { return ChartRows(t, goods); };
        QVERIFY(t->rTjt && t->rTjt->objectName() == "rTjt");
        for (const char* name : {"DBChart_Tjh", "rZxt", "rQxt", "comNr", "tTjtKey", "RzPanel_Goods", "btnGoods"})
            QVERIFY2(t->findChild<QWidget*>(name), name);
        // A tab whose spec has no chart part gets no button for it. This one lives only until the
        // end of the line.
        QVERIFY(!Tab({.queries = "Q_N"}).t->rTjt);

        t->rTjt->click();
        QCOMPARE(t->view(), DocQueryTab::View::Chart);
        QCOMPARE(t->panels->currentIndex(), 3);
        QCOMPARE(f.chosen, QStringList{"3"});
        QCOMPARE(t->chartQuery()->recordCount(), 2);
        QCOMPARE(t->chart->labels(), (QStringList{"2024-03-02", "2024-03-20"}));
        // 2 March has two lines, 2 + 3 = 5, and 20 March has one line of 5.
        QCOMPARE(Texts(t->chart->values()), (QStringList{"5", "5"}));
        QCOMPARE(t->chart->axisTitle(), QString("数量"));
        QCOMPARE(t->chart->kind(), QueryChart::Kind::Bars);

        // The chart is drawn again at once with the line counts, 2 and 1, and the axis takes the
        // new caption.
        t->chartContent->setCurrentIndex(1);
        QCOMPARE(Texts(t->chart->values()), (QStringList{"2", "1"}));
        QCOMPARE(t->chart->axisTitle(), QString("行数"));
        t->rLine->setChecked(true);
        QCOMPARE(t->chart->kind(), QueryChart::Kind::Line);

        // One goods, chosen in the list the goods box opens.
        t->openChartGoods({"select g_sn, g_name from tq_lines group by g_sn, g_name order by g_sn", {}});
        // The typed text is matched against the goods number, so "G2" leaves one row of the two.
        t->chartGoods->setKeywordFields({"g_sn"});
        QTest::keyClicks(t->chartGoodsKey, "G2");
        QVERIFY(t->chartGoodsPanel->isVisible());
        QCOMPARE(t->chartGoods->rowCount(), 1);
        // Takes the current row of the list: the panel closes, the box shows the name of the goods
        // instead of the typed number, and the chart is drawn for it alone.
        t->chartOfGoods();
        QVERIFY(!t->chartGoodsPanel->isVisible());
        QCOMPARE(t->chartGoodsKey->text(), QString("垫圈"));
        QCOMPARE(t->chart->labels(), QStringList{"2024-03-02"});
        // The content is still the number of lines, so this is the one line of G2 on 2 March and
        // not its quantity of 3.
        QCOMPARE(Texts(t->chart->values()), QStringList{"1"});

        PreviewRecorder previews;
        // There is no list in the chart view, so the grid is null and callers have to check for
        // it.
        QCOMPARE(t->upperGrid(), nullptr);
        QVERIFY(t->exportChoices().isEmpty());
        QCOMPARE(t->focusedDocNo(), QString());
        // These commands must do nothing here, without a preview and without a call to
        // showDocument.
        t->printList();
        t->print();
        t->viewDocument();
        QCOMPARE(previews.count(), 0);
        QVERIFY(f.shown.isEmpty());

        t->resetChart();
        // Goes back to the initialContent of the spec, and to bars.
        QCOMPARE(t->chartContent->currentIndex(), 0);
        QVERIFY(t->rBars->isChecked());
        QVERIFY(!t->chartGoodsPanel->isVisible());
        // Back to the documents, which list as before.
        t->rDjb->click();
        QCOMPARE(t->panels->currentIndex(), 0);
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), (QStringList{"D2", "D1"}));
    }

    // "导出" offers the upper and the lower list where captions are given;
    // the printed document is the focused one.
    void exportAndPrintedDocument()
    {
        TestDatabase db;
        SeedLines();
        Tab f({.queries = "Q_X", .exportDocuments = {"单据表(&Y)", "明细(&Z)"}, .journalDocNoField = "gl_djh"});
        QStringList printed;
        f.t->printDocument = [&](const QString& no) { printed << no; };
        // The exports name the grids of the current view; this fills the document view, which the
        // tab starts in.
        f.t->runQuery();
        DocQueryTab* const tab = f.t;
        // Writes each choice as caption, ">" and the grid's name, so that order and target are
        // compared together.
        auto choices = [tab] {
            QStringList r;
            for (const auto& c : tab->exportChoices()) r << c.first + ">" + c.second->objectName();
            return r;
        };
        QCOMPARE(choices(), (QStringList{"单据表(&Y)>cxGrid2", "明细(&Z)>cxGrid3"}));
        f.t->rHzb->click();
        // No captions were given for this view, so only the upper grid is offered, with an empty
        // caption.
        QCOMPARE(choices(), QStringList{">cxGrid4"});
        f.t->rMxb->click();
        QCOMPARE(choices(), QStringList{">cxGrid6"});
        f.t->rDjb->click();
        // Chooses D1, the second row, to show that the focused document is printed and not the
        // first.
        f.t->cxGrid2->setCurrentRow(1);
        f.t->printMenu->findChild<QAction*>("btnPopPrin2")->trigger();
        QCOMPARE(printed, QStringList{"D1"});
        // Created after the document was printed, so the single preview counted is the one of the
        // other menu item.
        PreviewRecorder previews;
        f.t->printMenu->findChild<QAction*>("btnPopPrin1")->trigger();
        QCOMPARE(previews.count(), 1);
    }
};

KZM_TEST(TestDocQueryTab)

} // namespace test_docquerytab

#include "test_docquerytab.moc"
