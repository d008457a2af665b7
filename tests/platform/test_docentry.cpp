// The document being entered, alone, on a kind of document of two small
// tables: the number reserved for the window and given up with its lines, a
// date change that renumbers the document and keeps it whole when the books
// cannot be written, the lines grid with its footer sums, the buttons shown
// with lines, the barcode entry and the close question.
#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "fixture.h"
#include "messages.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace test_docentry {

// Drives a DocEntry through a small window over two tables made for the test, with a document kind
// registered once per run through the static reference. A test makes its database, then the
// tables, then a Window, because the Window's constructor already reserves a number and reads the
// lines. AddLine and LinesUnder go straight to the table, so a test can plant lines behind the
// window's back and look under numbers it no longer holds. Planted lines reach the grid, its
// footer and the buttons with the next refresh. The Window counts its callbacks, which shows how
// often each one ran.
const DocumentKind& TinyKind()
{
    static const DocumentKind& k = RegisterDocumentKind({"TD", {"td_head", "no"}, {"td_lines", "no"}});
    return k;
}

void CreateTables()
{
    // The tables are not part of the fixture's database, so each test creates them before it
    // builds a Window.
    ExecSql("create table td_head (id integer primary key, no varchar(20))");
    ExecSql("create table td_lines (id integer primary key, no varchar(20), g_sn varchar(20), qty numeric(19,4), "
            "amount numeric(19,4))");
}

void AddLine(const QString& no, const QString& goods, const QString& qty, const QString& amount)
{
    // The next id is the highest plus one, and 1 in an empty table. Ids therefore rise in the
    // order of entry, which the lines statement sorts by.
    const qint64 id = QueryInt("select coalesce(max(id), 0) + 1 from td_lines");
    ExecSql("insert into td_lines (id, no, g_sn, qty, amount) values (?, ?, ?, ?, ?)",
            {id, no, goods, Money::fromString(qty), Money::fromString(amount)});
}

int LinesUnder(const QString& no)
{
    // Counts rows in the table and not in the grid, so it also answers for a number that was given
    // up.
    return int(QueryInt("select count(*) from td_lines where no=?", {no}));
}

QString Yymmdd(const QDate& d)
{
    // The date part of a document number: 5 March 2024 gives 240305.
    return d.toString("yyMMdd");
}

// A window of the tiny kind, built the way the document windows build theirs.
struct Window {
    Query lines{"Q_TinyLines"}; // outlives the grid that shows it
    TForm form{"F_Tiny", "小单据"};
    // Declared after the form it is given, so it is destroyed before that form.
    DocEntry doc{&form, TinyKind()};
    QDateEdit* date;
    DataGrid* grid;
    QPushButton* btnModi;
    BarcodePanel* barcode;
    int changed = 0;
    // Counts for three callbacks together: the grid's, the modify button's and the one after a
    // scan.
    int modified = 0;
    int renumbered = 0;

    Window()
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addLayout(doc.makeTitle(&form, "小单据", "jsn"));
        date = doc.makeDate(&form, "dateCg");
        layout->addWidget(date);
        grid = doc.makeGrid(&form, &lines, [this] { ++modified; });
        grid->addColumn("g_sn", "商品", 80).count("记录数：");
        grid->addColumn("qty", "数量", 60).quantity().sum();
        grid->addColumn("amount", "金额", 80).money().sum();
        grid->setQuery(&lines);
        layout->addWidget(grid);
        doc.setLinesSql("select * from td_lines where no=? order by id");
        // Runs when the lines were read again. The buttons named in showWithLines follow the line
        // count from here, so a window without this call would not switch them.
        doc.onLinesChanged = [this] {
            ++changed;
            doc.setLinesShown(doc.lineCount() > 0);
        };
        doc.onRenumbered = [this] { ++renumbered; };
        btnModi = doc.makeModifyButton(&form, [this] { ++modified; });
        doc.showWithLines({btnModi});
        barcode = new BarcodePanel(&form);
        layout->addWidget(barcode);
        // The first callback adds the line and returns its id, or refuses with the text to show.
        // The id lets the entry make the new line current.
        doc.connectBarcode(
            barcode,
            [this](const QString& code) -> Outcome<qint64> {
                if (code != "6901") return Outcome<qint64>::Refused("没有找到条码为" + code + "的商品！");
                AddLine(doc.no(), "G-SCAN", "1", "2.5");
                // AddLine gives out the highest id plus one, so the maximum is the line just
                // added.
                return QueryInt("select max(id) from td_lines");
            },
            [this] { ++modified; });
        // The form has to be shown, since Qt reports a child of a hidden window as not visible and
        // the button checks would fail.
        form.show();
        {
            // While this object lives, a change of date does not renumber. The date is set first
            // so that startNew takes a number for that day.
            DocEntry::Preparing preparing(doc);
            date->setDate(QDate::currentDate());
            doc.startNew();
            doc.refresh();
        }
    }
};

class TestDocEntry : public QObject {
    Q_OBJECT
private slots:
    void numberIsReservedForTheWindowAndGivenUpWithItsLines()
    {
        TestDatabase db;
        CreateTables();
        Window a;
        const QString today = Yymmdd(QDate::currentDate());
        QCOMPARE(a.doc.no(), "TD" + today + "010001");
        QCOMPARE(a.form.findChild<QLabel*>("jsn")->text(), a.doc.no());
        QVERIFY(HoldsDocNo(a.doc.no()));

        // A second window is handed the next number while the first holds its own.
        Window b;
        QCOMPARE(b.doc.no(), "TD" + today + "010002");

        // Starting again gives the old number up with its unsaved lines.
        AddLine(a.doc.no(), "G1", "1", "1");
        // Kept in a variable because startNew replaces the number the window returns.
        const QString first = a.doc.no();
        a.doc.startNew();
        QCOMPARE(LinesUnder(first), 0);
        QVERIFY(!HoldsDocNo(first));
        // The number just given up is not handed straight back to the same window.
        QVERIFY(a.doc.no() != first);

        // Closing gives the number up: nothing is left under it.
        const QString second = b.doc.no();
        AddLine(second, "G2", "2", "4");
        b.doc.giveUp();
        QVERIFY(b.doc.no().isEmpty());
        QCOMPARE(LinesUnder(second), 0);
        QVERIFY(!HoldsDocNo(second));
    }

    void dateChangeRenumbersTheDocumentWithItsLines()
    {
        TestDatabase db;
        CreateTables();
        // Created before the window, so that boxes raised at any point of the test are recorded
        // and do not open.
        MessageRecorder messages;
        Window w;
        AddLine(w.doc.no(), "G1", "1", "3");
        AddLine(w.doc.no(), "G2", "2", "4");
        // The two lines were written by SQL; only this makes the window aware of them.
        w.doc.refresh();
        const QString before = w.doc.no();

        // While the window prepares its fields, a date change keeps the number.
        {
            DocEntry::Preparing preparing(w.doc);
            w.date->setDate(QDate::currentDate().addDays(-1));
        }
        QCOMPARE(w.doc.no(), before);

        // The date stands at yesterday after the block above, so five days back is a real change
        // and emits the signal.
        const QDate day = QDate::currentDate().addDays(-5);
        w.date->setDate(day);
        QVERIFY2(w.doc.no().startsWith("TD" + Yymmdd(day)), qPrintable(w.doc.no()));
        // Both lines moved to the new number and none stayed under the old one.
        QCOMPARE(LinesUnder(w.doc.no()), 2);
        QCOMPARE(LinesUnder(before), 0);
        QCOMPARE(w.doc.lineCount(), 2);
        // Two date changes, one renumbering: the change made while preparing did not count.
        QCOMPARE(w.renumbered, 1);
        QVERIFY(messages.messages().isEmpty());

        // The books cannot be written: the clerk is told, the document keeps
        // its number and its lines.
        const QString kept = w.doc.no();
        // Announced beforehand, since an error box the test does not expect fails it.
        ExpectErrorBox(QStringLiteral("磁盘已满"));
        // Throws at the first statement that names kzm_djyl, which a renumbering runs into; other
        // statements pass.
        SetStatementHook([](const QString& sql) {
            if (sql.contains("kzm_djyl")) throw DbError("磁盘已满", sql);
        });
        w.date->setDate(day.addDays(-2));
        // Taken out again before the checks, so that no later statement meets the planted error.
        SetStatementHook(nullptr);
        QCOMPARE(w.doc.no(), kept);
        QCOMPARE(LinesUnder(kept), 2);
        QVERIFY2(messages.texts().join('|').contains("磁盘已满"), qPrintable(messages.texts().join('|')));
        // Still 1: onRenumbered runs after a renumbering that succeeded and not after a failed
        // one.
        QCOMPARE(w.renumbered, 1);
    }

    void linesGridSumsItsFooterAndShowsTheLineButtons()
    {
        TestDatabase db;
        CreateTables();
        Window w;
        QVERIFY(!w.btnModi->isVisible());
        // An empty document has no current line, and the id is then absent, not zero.
        QVERIFY(!w.doc.currentLineId());
        AddLine(w.doc.no(), "G1", "1.5", "10.05");
        AddLine(w.doc.no(), "G2", "2", "0.1");
        AddLine("TD000000010001", "G3", "9", "99"); // another document's line
        w.doc.refresh();
        QCOMPARE(w.doc.lineCount(), 2);
        // 1.5 + 2 = 3.5 and 10.05 + 0.1 = 10.15, compared as Money and so without rounding noise.
        // The planted 9 and 99 of the other document would show here at once.
        QCOMPARE(w.grid->footerValue("qty"), Money::fromString("3.5"));
        QCOMPARE(w.grid->footerValue("amount"), Money::fromString("10.15"));
        QCOMPARE(w.grid->footerDisplay("g_sn"), QStringLiteral("记录数：2"));
        QVERIFY(w.btnModi->isVisible());
        QVERIFY(w.doc.currentLineId().has_value());
        ExecSql("delete from td_lines where no=?", {w.doc.no()});
        w.doc.refresh();
        QVERIFY(!w.btnModi->isVisible());
        // With the last line gone the sum falls back to zero and does not keep 10.15.
        QCOMPARE(w.grid->footerValue("amount"), Money());
    }

    void barcodeAddsTheLineOrShowsTheRefusal()
    {
        TestDatabase db;
        CreateTables();
        MessageRecorder messages;
        Window w;
        // Building the window may already have counted some changes, so the checks compare with
        // this value.
        const int changedBefore = w.changed;

        w.barcode->tSptm->setText("0000");
        w.barcode->onEnter();
        QCOMPARE(messages.lastText(), QStringLiteral("没有找到条码为0000的商品！"));
        QCOMPARE(w.doc.lineCount(), 0);
        // After a refusal the code stays in the box, while an accepted one is cleared below. No
        // line was added, so the lines are not reported as changed either.
        QCOMPARE(w.barcode->tSptm->text(), QStringLiteral("0000"));
        QCOMPARE(w.changed, changedBefore);

        // Added without a refresh: the count of 2 below shows that the scan reads the whole list
        // again and does not just append its own line.
        AddLine(w.doc.no(), "G1", "1", "1");
        // With this checked, the accepted scan goes on to the last callback, which is the single
        // count in modified.
        w.barcode->actOpenAfterScan->setChecked(true);
        w.barcode->tSptm->setText("6901");
        w.barcode->onEnter();
        QCOMPARE(w.doc.lineCount(), 2);
        QCOMPARE(w.lines.str("g_sn"), QStringLiteral("G-SCAN")); // the new line is current
        QVERIFY(w.barcode->tSptm->text().isEmpty());
        QCOMPARE(w.changed, changedBefore + 1);
        QCOMPARE(w.modified, 1);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<int>("answer");
        // What the save callback returns; it matters only in the rows where saving runs.
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("saveRuns");
        QTest::addColumn<int>("discardRuns");
        // The answer is a filler here: without lines no question is put and neither callback runs.
        QTest::newRow("no lines: closes unasked") << false << int(MsgAnswer::Yes) << true << true << 0 << 0 << 0;
        QTest::newRow("yes, saved") << true << int(MsgAnswer::Yes) << true << true << 1 << 1 << 0;
        // The save ran and failed, so the window stays open and the lines are not discarded.
        QTest::newRow("yes, save refused") << true << int(MsgAnswer::Yes) << false << false << 1 << 1 << 0;
        QTest::newRow("no: discarded") << true << int(MsgAnswer::No) << true << true << 1 << 0 << 1;
        QTest::newRow("cancel: stays") << true << int(MsgAnswer::Cancel) << true << false << 1 << 0 << 0;
    }
    void closeQuestion()
    {
        QFETCH(bool, withLines);
        QFETCH(int, answer);
        QFETCH(bool, saves);
        QFETCH(bool, closes);
        QFETCH(int, asked);
        QFETCH(int, saveRuns);
        QFETCH(int, discardRuns);
        TestDatabase db;
        CreateTables();
        MessageRecorder messages;
        Window w;
        if (withLines) AddLine(w.doc.no(), "G1", "1", "1");
        w.doc.refresh();
        // Drops whatever was recorded while the window was built, so that only the closing
        // question is counted.
        messages.clear();
        // The answer has to be set before askOnClose, which waits for it.
        messages.answer(MsgAnswer(answer));
        int saved = 0, discarded = 0;
        const bool closed = w.doc.askOnClose(
            [&] {
                ++saved;
                return saves;
            },
            [&] { ++discarded; });
        QCOMPARE(closed, closes);
        QCOMPARE(int(messages.messages().size()), asked);
        if (asked) QCOMPARE(messages.lastText(), QStringLiteral("当前单据还未保存，是否保存？"));
        QCOMPARE(saved, saveRuns);
        QCOMPARE(discarded, discardRuns);
    }
};

KZM_TEST(TestDocEntry)

} // namespace test_docentry

#include "test_docentry.moc"
