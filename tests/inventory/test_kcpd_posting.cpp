// Stocktakes: the entry keeps one warehouse and date per document and one
// line per goods, counts are never negative and numbers never shared; the
// posting sets the counted stocks in one transaction; the stock sync brings
// the goods totals back to the warehouse stocks, and not without its backup
// when one was asked for.
#include "admin/engine/maintenance.h"
#include "core/codes.h"
#include "core/document.h"
#include "core/dcomm.h"
#include "core/settings.h"
#include "inventory/engine/kcpd_posting.h"
#include "inventoryfixture.h"
#include "testmain.h"

#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_kcpd_posting {

using namespace inventory;

using namespace inventory_test;

namespace {

// The key the posting wizard keeps its selection under.
const QString kWizard = QStringLiteral("K-PD");

// Adds a counted line that must go through; gives its id.
qint64 Count(const QString& docNo, const QString& goods, const QString& warehouse, const QString& date,
             const QString& count)
{
    const auto r = AddStocktakeLine(PostingContext::Current(), {docNo, goods, warehouse, date, Money::fromString(count), QStringLiteral("盘点")});
    // Stops the whole test program, because a set-up line that was refused would only show later
    // as puzzling stock figures. The QtTest check macros can't serve here, as they return without
    // a value.
    if (!r) qFatal("%s", qPrintable(r.refusal()));
    return *r;
}

// Despite its name this posts nothing: it refills the wizard's selection with the open documents
// and ticks the given ones, and the tests call PostStocktake themselves. The search has to come
// first, since the ticks are set on the rows it writes.
void PostChosen(const QStringList& docs)
{
    SearchStocktakeDocuments(kWizard, {});
    for (const QString& d : docs) TickStocktakeDocument(kWizard, d, true);
}

} // namespace

// The tests follow a stocktake through its tables: lines are entered in kzm_kcpd, a search gathers
// them by document in kzm_kcpdtemp, and posting the ticked ones changes kzm_kcsp, kzm_goods and
// the month rows of kzm_kcjs. Each test opens its own database, so none depends on the order they
// run in.
class TestStocktake : public QObject {
    Q_OBJECT
private slots:
    void numbersAreNeverShared()
    {
        TestDatabase db;
        SeedGoods();
        const QDateTime at(QDate(2024, 3, 15), QTime(9, 30, 5));
        const QString first = ReserveStocktakeNo(PostingContext::Current(), at);
        // The number is PD followed by the two-digit year, month, day, hour, minute and second, so
        // 2024-03-15 09:30:05 gives PD240315093005.
        QCOMPARE(first, QString("PD240315093005"));
        // Begun in the same second: the next second.
        QCOMPARE(ReserveStocktakeNo(PostingContext::Current(), at), QString("PD240315093006"));
        // A number a document uses is not handed out again, reserved or not.
        GiveUpDocNo(first);
        StockRow(kBolt, kMain, "10", "4");
        // The reservation of 05 was given up, so only this line still keeps that number in use. 06
        // is still reserved, which leaves 07 as the next free one.
        Count(first, kBolt, kMain, "2024-03-15", "9");
        QCOMPARE(ReserveStocktakeNo(PostingContext::Current(), at), QString("PD240315093007"));
    }

    void entryKeepsTheDocumentWhole()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "3", "2");
        StockRow(kNut, kOther, "1", "2");
        const QString no = ReserveStocktakeNo(PostingContext::Current());
        // The first line settles the warehouse and date of the document, and the later lines are
        // held to them.
        const qint64 id = Count(no, kBolt, kMain, "2024-03-15", "8");
        // The line keeps the stock at the time of entry, 10, beside the count of 8, and starts out
        // open.
        QCOMPARE(Rows("select gl_djh, g_sn, pd_sl, ck_sn, pd_rq, kc_sl, pd_status, pd_note, a_name from kzm_kcpd"),
                 QStringList{no + "|" + kBolt + "|8|100001|2024-03-15|10|False|盘点|admin"});
        struct Case {
            StocktakeLine line;
            QString refusal;
        };
        // Each case breaks one rule only. The nut has stock in the other warehouse, for example,
        // so that line can be refused for nothing but the change of warehouse.
        const QList<Case> cases = {
            {{no, kNut, kMain, "2024-03-15", Money(-1), ""}, "盘点数量不能小于0！"},
            {{no, kBolt, kMain, "2024-03-15", Money(7), ""}, "该商品已经在盘点单中！"},
            {{no, kFree, kMain, "2024-03-15", Money(1), ""}, "该商品在所选仓库中没有库存记录！"},
            {{no, kNut, kOther, "2024-03-15", Money(1), ""}, "盘点中不能更换仓库和日期！"},
            {{no, kNut, kMain, "2024-03-16", Money(1), ""}, "盘点中不能更换仓库和日期！"},
        };
        for (const Case& c : cases) {
            const auto r = AddStocktakeLine(PostingContext::Current(), c.line);
            QVERIFY(!r);
            QCOMPARE(r.refusal(), c.refusal);
        }
        QCOMPARE(QueryInt("select count(*) from kzm_kcpd"), 1);
        // A count of 0 is a count.
        QVERIFY(AddStocktakeLine(PostingContext::Current(), {no, kNut, kMain, "2024-03-15", Money(), ""}));
        // The limit for a new line holds for a changed count as well: zero is allowed, anything
        // below it is refused.
        QCOMPARE(ChangeStocktakeCount(id, Money(-3)).refusal(), QString("盘点数量不能小于0！"));
        // The blanks around the note are trimmed before it is stored, as the next check shows.
        QVERIFY(ChangeStocktakeCount(id, Money(6), QString(" 复盘 ")));
        QCOMPARE(Rows("select pd_sl, pd_note from kzm_kcpd where id=?", {id}), QStringList{"6|复盘"});

        // Deleting a document deletes its open lines only.
        ExecSql("update kzm_kcpd set pd_status=1 where id=?", {id});
        // Changing a posted line reports success but writes nothing: the count stays 6. A caller
        // can't tell from the result that the line was already posted.
        QVERIFY(ChangeStocktakeCount(id, Money(1)));
        QCOMPARE(QueryScalar("select pd_sl from kzm_kcpd where id=?", {id}), QString("6"));
        // Only the nut's line, still open, goes. The bolt's line was marked as posted above and
        // remains, and deleting it by its id afterwards has no effect either.
        DeleteStocktakeDocument(no);
        QCOMPARE(Rows("select id from kzm_kcpd"), QStringList{QString::number(id)});
        DeleteStocktakeLine(id);
        QCOMPARE(QueryInt("select count(*) from kzm_kcpd"), 1);
    }

    void searchFillsTheSelection()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kBolt, kOther, "2", "4");
        StockRow(kNut, kMain, "3", "2");
        const QString a = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        const QString b = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
        Count(a, kBolt, kMain, "2024-03-01", "9");
        // The fraction shows that the counts are added as decimals: 9 and 2.5 give 11.5 over two
        // lines.
        Count(a, kNut, kMain, "2024-03-01", "2.5");
        Count(b, kBolt, kOther, "2024-03-09", "1");
        QCOMPARE(SearchStocktakeDocuments(kWizard, {}), 2);
        QCOMPARE(Rows("select gl_djh, pd_sl, sp_sl, ck_name, pd_rq, pd_status, a_name from kzm_kcpdtemp order by gl_djh"),
                 QStringList({a + "|11.5|2|主仓库|2024-03-01|False|admin", b + "|1|1|配料仓库|2024-03-09|False|admin"}));
        // The filter's fields are warehouse, operator, first date and last date, and an empty one
        // sets no limit. Every search replaces the earlier selection of the same wizard, so the
        // counts don't add up.
        QCOMPARE(SearchStocktakeDocuments(kWizard, {kOther, "", "", ""}), 1);
        // The range starts a day after the document of 2024-03-01, which leaves only the one of
        // 2024-03-09.
        QCOMPARE(SearchStocktakeDocuments(kWizard, {"", "admin", "2024-03-02", "2024-03-31"}), 1);
        QCOMPARE(QueryScalar("select gl_djh from kzm_kcpdtemp"), b);
        QCOMPARE(SearchStocktakeDocuments(kWizard, {"", "clerk", "", ""}), 0);
    }

    // The list of the stocktake window and the wizard's selection read one
    // filter: the same documents for every filter, a date bound given alone
    // limiting its side only.
    void listAndSelectionReadOneFilter()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kBolt, kOther, "2", "4");
        const QString a = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        const QString b = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
        Count(a, kBolt, kMain, "2024-03-01", "9");
        Count(b, kBolt, kOther, "2024-03-09", "1");
        // The dates lie on either side of 2024-03-02, so a single bound picks one document. The
        // range from 03-01 to 03-09 ends on both document dates and shows that the bounds are
        // inclusive.
        const struct {
            StocktakeFilter filter;
            QStringList docs;
        } cases[] = {
            {{}, {a, b}},
            {{"", "", "2024-03-02", ""}, {b}},
            {{"", "", "", "2024-03-02"}, {a}},
            {{"", "", "2024-03-01", "2024-03-09"}, {a, b}},
            {{kMain, "admin", "", ""}, {a}},
            {{"", "clerk", "", ""}, {}},
        };
        for (const auto& c : cases) {
            const SqlText list = OpenStocktakeDocumentsSql(c.filter);
            QStringList listed;
            // Rows joins the columns with a bar, and the document number is the first of them. The
            // list query is taken in its own order, whereas the selection below is sorted
            // explicitly.
            for (const QString& row : Rows(list.sql, list.params)) listed << row.section('|', 0, 0);
            QCOMPARE(listed, c.docs);
            SearchStocktakeDocuments(kWizard, c.filter);
            QCOMPARE(Rows("select gl_djh from kzm_kcpdtemp order by gl_djh"), c.docs);
        }
    }

    // Stock before: bolt 10 at 4 in the main warehouse (g_jj 5); nut 3 in
    // the main warehouse without cost (g_jj 2.5); the free goods 6 in the
    // other warehouse without cost (g_jj 0).
    void postingSetsTheCountedStock_data()
    {
        // The document part is a letter standing for a document. The test swaps it for a reserved
        // number, and lines with the same letter share one.
        QTest::addColumn<QStringList>("counts"); // "doc:goods:warehouse:date:count"
        QTest::addColumn<QString>("months");     // month rows present before
        QTest::addColumn<QStringList>("kcsp");
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<QStringList>("kcjs");
        const QString b = kBolt, n = kNut, f = kFree;
        // The month row starts at 13 pieces worth 40. The first count takes 10 to 7, which is -3
        // at 4 or -12; the second takes 7 to 12, +5 or +20. That leaves 15 worth 48, so each count
        // is measured against the stock left by the one before.
        QTest::newRow("two documents count one goods: the last count wins")
            << QStringList{"A:" + b + ":100001:2024-03-10:7", "B:" + b + ":100001:2024-03-12:12"} << "2024-03"
            << QStringList{"100001|" + b + "|12|4", "100001|" + n + "|3|", "100002|" + f + "|6|"}
            << QStringList{b + "|12", n + "|3", f + "|6"}
            << QStringList{"2024-03|100001|15|48", "2024-03|100002|6|0"};
        // The nut has no cost in its stock row, so its +2 is valued at the g_jj of 2.5: 40 + 5 =
        // 45. The free goods has neither, so its -4 changes the quantity from 6 to 2 and leaves
        // the value at 0.
        QTest::newRow("cost from g_jj, and none")
            << QStringList{"A:" + n + ":100001:2024-03-10:5", "B:" + f + ":100002:2024-03-10:2"} << "2024-03"
            << QStringList{"100001|" + b + "|10|4", "100001|" + n + "|5|", "100002|" + f + "|2|"}
            << QStringList{b + "|10", n + "|5", f + "|2"}
            << QStringList{"2024-03|100001|15|45", "2024-03|100002|2|0"};
        // The bolt goes from 10 to 9, which is -1 at 4. February falls from 13 worth 40 to 12
        // worth 36, and the March row is not carried along.
        QTest::newRow("a count in an earlier month moves that month only")
            << QStringList{"A:" + b + ":100001:2024-02-28:9"} << "2024-02,2024-03"
            << QStringList{"100001|" + b + "|9|4", "100001|" + n + "|3|", "100002|" + f + "|6|"}
            << QStringList{b + "|9", n + "|3", f + "|6"}
            << QStringList{"2024-02|100001|12|36", "2024-02|100002|6|0", "2024-03|100001|13|40",
                           "2024-03|100002|6|0"};
        // The opening is 10 + 3 = 13 pieces worth 10 x 4 = 40; the nut without cost adds nothing
        // to the value. The count adds 3 at 4, giving 16 worth 52. The other warehouse gets its
        // opening row too, though nothing was counted there.
        QTest::newRow("a month without rows opens with the stock before the posting")
            << QStringList{"A:" + b + ":100001:2024-01-15:13"} << ""
            << QStringList{"100001|" + b + "|13|4", "100001|" + n + "|3|", "100002|" + f + "|6|"}
            << QStringList{b + "|13", n + "|3", f + "|6"}
            << QStringList{"2024-01|100001|16|52", "2024-01|100002|6|0"};
    }
    void postingSetsTheCountedStock()
    {
        QFETCH(QStringList, counts);
        QFETCH(QString, months);
        QFETCH(QStringList, kcsp);
        QFETCH(QStringList, goods);
        QFETCH(QStringList, kcjs);
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "3", "");
        StockRow(kFree, kOther, "6", "");
        // Month rows as they stood (the stock figures made up, to show the moves).
        for (const QString& m : months.split(',', Qt::SkipEmptyParts)) {
            ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje) values (?, ?, 13, 40)", {m, kMain});
            ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje) values (?, ?, 6, 0)", {m, kOther});
        }
        QMap<QString, QString> numbers;
        int seconds = 0;
        for (const QString& c : counts) {
            const QStringList p = c.split(':');
            // Reserves a number when a letter first appears. The seconds grow with each new
            // document, so the numbers follow the order in which the letters appear.
            if (!numbers.contains(p[0]))
                numbers.insert(p[0], ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(8, 0, seconds++))));
            Count(numbers[p[0]], p[1], p[2], p[3], p[4]);
        }
        // A document not chosen stays open.
        const QString other = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        // Posting this line by mistake would set the nut to 1, so the stock figures below would
        // show it as well as the status.
        Count(other, kNut, kMain, "2024-03-10", "1");
        PostChosen(numbers.values());
        const auto r = PostStocktake(kWizard);
        // The description may be evaluated even when the check passes, and a successful result has
        // no refusal to read, hence the conditional.
        QVERIFY2(r, qPrintable(r ? QString() : r.refusal()));
        // The result counts posted lines, not changed stock rows: two counts of the bolt give 2,
        // though both set the same row.
        QCOMPARE(*r, int(counts.size()));
        QCOMPARE(Rows("select ck_sn, g_sn, kc_sl, kc_cbj from kzm_kcsp order by id"), kcsp);
        QCOMPARE(Rows("select g_sn, g_kc from kzm_goods where g_sn<>'00000000' order by id"), goods);
        QCOMPARE(Rows("select js_rq, ck_sn, js_sl, js_zje from kzm_kcjs order by js_rq, ck_sn"), kcjs);
        QCOMPARE(QueryInt("select count(*) from kzm_kcpd where pd_status=0"), 1);
        QCOMPARE(QueryScalar("select gl_djh from kzm_kcpd where pd_status=0"), other);
        // The whole selection of the wizard is emptied, including the document that was listed but
        // not ticked. Another posting therefore needs a new search.
        QCOMPARE(QueryInt("select count(*) from kzm_kcpdtemp"), 0);
        // Posted lines leave no stocktake to post.
        PostChosen(numbers.values());
        // The search lists open documents only, so the ticks for the posted ones find no row and
        // nothing is chosen.
        QCOMPARE(PostStocktake(kWizard).refusal(), QString("请选择盘点单！"));
    }

    void linesWithoutStockRowStayOpenAndFailuresPostNothing()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "3", "2");
        const QString no = ReserveStocktakeNo(PostingContext::Current());
        Count(no, kBolt, kMain, "2024-03-10", "7");
        Count(no, kNut, kMain, "2024-03-10", "5");
        // A line whose stock row went away after the count.
        ExecSql("insert into kzm_kcpd (gl_djh, g_sn, pd_sl, ck_sn, pd_rq, kc_sl, pd_status, a_name) "
                "values (?, ?, 4, ?, '2024-03-10', 0, 0, 'admin')",
                {no, kFree, kMain});
        PostChosen({no});
        // Only the bolt and the nut are posted. The line without a stock row is passed over; it
        // doesn't make the posting fail or undo the other two.
        QCOMPARE(*PostStocktake(kWizard), 2);
        QCOMPARE(Rows("select g_sn from kzm_kcpd where pd_status=0"), QStringList{kFree});
        // The passed-over count of 4 must not create a stock row, and the total of the free goods
        // stays 0.
        QCOMPARE(QueryInt("select count(*) from kzm_kcsp where g_sn=?", {kFree}), 0);
        QCOMPARE(Rows("select g_sn, g_kc from kzm_goods where g_sn<>'00000000' order by id"),
                 QStringList({kBolt + "|7", kNut + "|5", kFree + "|0"}));
        // Nothing ticked.
        PostChosen({});
        QCOMPARE(PostStocktake(kWizard).refusal(), QString("请选择盘点单！"));
    }

    // Two posting wizards at once (two copies under one login): each keeps
    // its own choice; one's search and posting leave the other's, which then
    // posts exactly its own documents.
    void wizardsChooseApart()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "3", "2");
        const QString a = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        const QString b = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(8, 1)));
        Count(a, kBolt, kMain, "2024-03-10", "7");
        Count(b, kNut, kMain, "2024-03-10", "5");
        // The selection rows are kept apart by this key, so a second key is all it takes to play a
        // second wizard in the same process.
        const QString other = QStringLiteral("K-PD2");
        QCOMPARE(SearchStocktakeDocuments(kWizard, {}), 2);
        TickStocktakeDocument(kWizard, a, true);
        // The first wizard has ticked its document but not posted it, so it is still open and both
        // documents appear here too.
        QCOMPARE(SearchStocktakeDocuments(other, {}), 2);
        TickStocktakeDocument(other, b, true);
        QCOMPARE(ChosenStocktakeDocuments(kWizard), 1);
        QCOMPARE(*PostStocktake(kWizard), 1);
        QCOMPARE(Rows("select g_sn from kzm_kcpd where pd_status<>0"), QStringList{kBolt});
        // In the selection yl_djh holds the wizard's key and pd_status the tick, while in kzm_kcpd
        // pd_status marks a posted line. The tick on the second document has outlived the first
        // wizard's posting.
        QCOMPARE(Rows("select gl_djh from kzm_kcpdtemp where yl_djh=? and pd_status<>0", {other}), QStringList{b});
        QCOMPARE(*PostStocktake(other), 1);
        QCOMPARE(Rows("select g_sn, g_kc from kzm_goods where g_sn in (?, ?) order by g_sn", {kBolt, kNut}),
                 QStringList({kBolt + "|7", kNut + "|5"}));
    }

    void failureAtAnyStatementLeavesEveryLineOpen()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "3", "2");
        StockRow(kNut, kOther, "3", "");
        const QString a = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        const QString b = ReserveStocktakeNo(PostingContext::Current(), QDateTime(QDate(2024, 3, 1), QTime(8, 1)));
        Count(a, kBolt, kMain, "2024-03-10", "7");
        Count(a, kNut, kMain, "2024-03-10", "5");
        // A second warehouse and an earlier month make the posting write more rows, which gives
        // more places at which it can be interrupted.
        Count(b, kNut, kOther, "2024-02-10", "1");
        PostChosen({a, b});
        // Runs the posting again and again with a failure at a different statement, and returns
        // how many there were. The result is cast away because only the state of the tables
        // matters here.
        const int statements = FailAtEveryStatement([] { (void)PostStocktake(kWizard); });
        // The lower bound keeps the test from passing when hardly any statement was made to fail.
        QVERIFY(statements >= 8);
        QCOMPARE(QueryInt("select count(*) from kzm_kcpd where pd_status=0"), 3);
        // Nothing is searched or ticked again, so this also shows that the failed attempts left
        // the selection as it was.
        QCOMPARE(*PostStocktake(kWizard), 3);
    }

    void stockSync()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kBolt, kOther, "2.5", "4");
        // Every total is made wrong, also for the goods without stock rows, so the sync has to set
        // those to 0 and not just skip them.
        ExecSql("update kzm_goods set g_kc=99");
        const auto ok = RunStockSync(false);
        QVERIFY(ok);
        // Without a backup the sync still succeeds; the empty text stands for the path of a copy
        // that wasn't made.
        QCOMPARE(*ok, QString());
        // The bolt's total is the sum over both warehouses, 10 + 2.5 = 12.5.
        QCOMPARE(Rows("select g_sn, g_kc from kzm_goods where g_sn<>'00000000' order by id"),
                 QStringList({kBolt + "|12.5", kNut + "|0", kFree + "|0"}));

        // The backup: a copy under the dated name in the data folder while no
        // backup folder is set; the program's folder may be read-only, as it
        // is once installed.
        ExecSql("update kzm_goods set g_kc=99");
        // Takes away only the right to write in the program's folder itself. Its data subfolder
        // keeps its own rights, so a copy can still be made there.
        QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const auto copied = RunStockSync(true);
        // The right to write is given back before any check, as a failed check would leave the
        // test at once and the folder locked for the clean-up.
        QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(copied, qPrintable(copied ? QString() : copied.refusal()));
        QVERIFY(QFileInfo(*copied).fileName().startsWith("系统数据库"));
        QVERIFY(copied->endsWith(".Dat"));
        QCOMPARE(QFileInfo(*copied).absolutePath(), QDir(db.path()).filePath("data"));
        QVERIFY(QFileInfo(*copied).size() > 0);
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn=?", {kBolt}), QString("12.5"));

        // With a backup folder set, the copy goes there.
        QTemporaryDir backups;
        // From here the saved folder takes precedence over the data folder, which the path
        // compared below confirms.
        QVERIFY(SaveBackupSettings({false, 1, backups.path(), false}));
        const auto kept = RunStockSync(true);
        QVERIFY2(kept, qPrintable(kept ? QString() : kept.refusal()));
        QCOMPARE(QFileInfo(*kept).absolutePath(), QFileInfo(backups.path()).absoluteFilePath());
        QVERIFY(QFileInfo(*kept).fileName().startsWith("系统数据库"));

        // A backup that cannot be written stops the sync.
        ExecSql("delete from kzm_backup");
        // The 99 serves as a mark: if it is still there at the end, the sync didn't touch the
        // totals.
        ExecSql("update kzm_goods set g_kc=99");
        const QString home = ProgramDir();
        {
            // The block closes the file but leaves it on disk. No folder can be created beneath a
            // plain file, so the backup fails whatever rights the account running the test has.
            QFile blocker(db.path() + "/afile");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        SetProgramDir(db.path() + "/afile/missing");
        const auto failed = RunStockSync(true);
        // The program's folder is a setting for the whole process, so it is put back before the
        // checks. A failing check would otherwise leave the later tests with a path that doesn't
        // exist.
        SetProgramDir(home);
        QVERIFY(!failed);
        QVERIFY(failed.refusal().startsWith("备份失败"));
        // The backup comes before the update, so its failure leaves the wrong total in place and
        // nothing has to be undone.
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn=?", {kBolt}), QString("99"));
    }
};

KZM_TEST_GUILESS(TestStocktake)

} // namespace test_kcpd_posting

#include "test_kcpd_posting.moc"
