// The stock book: how each kind moves the warehouse's stock row, the goods'
// totals and the month and day figures; the goods total stays the sum of the
// warehouse rows through a mixed run.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "fixture.h"
#include "core/stockbook.h"
#include "testmain.h"

#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_stockbook {

using namespace inventory;

namespace {

const QString kMain = QStringLiteral("100001");  // 主仓库
const QString kOther = QStringLiteral("100002"); // 配料仓库
const QString kBolt = QStringLiteral("20010001");  // preset purchase price 4, average 5
const QString kNoPreset = QStringLiteral("20010002"); // no preset purchase price

// Both goods start with a total of 0 and no warehouse row, so a test that needs held stock adds it
// itself. The fields left out here matter to the expected strings: g_cbj, g_jgpl and g_plpl are
// unset and print as blanks, and kNoPreset also lacks g_jj, g_scjj and ghs_sn.
void SeedGoods()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jj, g_kc, g_pjjj, g_cgpl, g_xspl, g_scjj, ghs_sn, g_jy) "
            "values (?, '螺栓', 4, 0, 5, 0, 0, 0, '', 0)",
            {kBolt});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy) values (?, '无价件', 0, 2, 0, 0, 0)",
            {kNoPreset});
}

// Turns the readable kind in a data row into the enum value. The name must match a key exactly:
// QMap::value does not fail on an unknown name but returns a default-constructed StockKind.
StockKind KindOf(const QString& name)
{
    static const QMap<QString, StockKind> kinds = {
        {"purchase receipt", StockKind::PurchaseReceipt}, {"purchase return", StockKind::PurchaseReturn},
        {"sale", StockKind::Sale},                         {"customer return", StockKind::CustomerReturn},
        {"loss", StockKind::Loss},                         {"overflow", StockKind::Overflow},
        {"stock in", StockKind::StockIn},                  {"stock out", StockKind::StockOut},
        {"produced", StockKind::Produced},                 {"production returned", StockKind::ProductionReturned},
        {"consumed", StockKind::Consumed},                 {"requisitioned", StockKind::Requisitioned},
        {"department returned", StockKind::DepartmentReturned}};
    return kinds.value(name);
}

// Gives the whole stock table as one string, fields split by "|" and rows by " / ". Ordering by id
// lists rows in the order they were made, so a row that a posting adds comes last. The table is
// read without a filter, so an unexpected extra row breaks the comparison too.
QString StockRows()
{
    return Rows("select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id").join(" / ");
}

QString GoodsRow(const QString& goods)
{
    return Rows("select g_kc, g_pjjj, g_cgpl, g_xspl, g_scjj, ghs_sn from kzm_goods where g_sn=?", {goods}).join("");
}

} // namespace

// Qt Test runs each slot once for every row of the slot with the same name plus _data, so the two
// names must stay in step. Q_OBJECT in a .cpp file also needs the .moc include at the end of this
// file.
class TestStockBook : public QObject {
    Q_OBJECT
private slots:
    // A line of 3 at 6.5 (amount 19.5) for goods the warehouse never held, and
    // for goods it holds 10 of at cost 5 with 2 sold.
    void eachKindMovesTheStockRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("stock"); // kzm_kcsp afterwards
        QTest::addColumn<QString>("totals"); // g_kc|g_pjjj|g_cgpl|g_xspl|g_scjj|ghs_sn
        // New rows: each kind's rule.
        QTest::newRow("purchase receipt, new row") << "purchase receipt" << kBolt << false
                                                   << "100001|20010001|3|6.5|0" << "3|6.5|1|0|6.5|100009";
        // A purchase return still counts a purchase in g_cgpl and sets the last purchase price and
        // supplier, but it leaves the average g_pjjj at 5.
        QTest::newRow("purchase return, new row") << "purchase return" << kBolt << false
                                                  << "100001|20010001|-3|6.5|0" << "-3|5|1|0|6.5|100009";
        // The line's 6.5 is a selling price here, so the new row takes its cost from g_jj, which
        // is 4. The sold quantity rises as the stock falls.
        QTest::newRow("sale, new row at g_jj") << "sale" << kBolt << false << "100001|20010001|-3|4|3" << "-3|5|0|1|0|";
        // The sold quantity goes down to -3, while g_xspl still counts up by one: it counts
        // postings, not quantity.
        QTest::newRow("customer return, new row at g_jj") << "customer return" << kBolt << false
                                                          << "100001|20010001|3|4|-3" << "3|5|0|1|0|";
        // Without g_jj there is no cost to take, so the row is made at 0 instead of at the line's
        // 6.5 or the average 2. The blank before the last bar is the unset g_scjj.
        QTest::newRow("customer return, no preset price") << "customer return" << kNoPreset << false
                                                          << "100001|20010002|3|0|-3" << "3|2|0|1||";
        // Loss, overflow, stock in and stock out share one rule for a new row: the line's price
        // becomes its cost, and no counter, average or supplier of the goods changes.
        QTest::newRow("loss, new row") << "loss" << kBolt << false << "100001|20010001|-3|6.5|0" << "-3|5|0|0|0|";
        QTest::newRow("overflow, new row") << "overflow" << kBolt << false << "100001|20010001|3|6.5|0" << "3|5|0|0|0|";
        QTest::newRow("stock in, new row") << "stock in" << kBolt << false << "100001|20010001|3|6.5|0" << "3|5|0|0|0|";
        QTest::newRow("stock out, new row") << "stock out" << kBolt << false << "100001|20010001|-3|6.5|0" << "-3|5|0|0|0|";
        // Rows that exist: only the purchase receipt moves the cost.
        QTest::newRow("purchase receipt, held") << "purchase receipt" << kBolt << true
                                                << "100001|20010001|13|5.35|2" << "13|5.35|1|0|6.5|100009";
        // 10 - 3 leaves 7 in stock and 2 + 3 makes 5 sold; the row keeps its cost of 5, and g_jj
        // plays no part once a row exists.
        QTest::newRow("sale, held") << "sale" << kBolt << true << "100001|20010001|7|5|5" << "7|5|0|1|0|";
        // Stock rises to 13 and the sold quantity falls from 2 to 2 - 3 = -1, so it may go below
        // zero.
        QTest::newRow("customer return, held") << "customer return" << kBolt << true << "100001|20010001|13|5|-1"
                                               << "13|5|0|1|0|";
        QTest::newRow("loss, held") << "loss" << kBolt << true << "100001|20010001|7|5|2" << "7|5|0|0|0|";
        QTest::newRow("overflow, held") << "overflow" << kBolt << true << "100001|20010001|13|5|2" << "13|5|0|0|0|";
    }

    // Posts one line and compares the warehouse row and the goods totals. The held purchase
    // receipt is the one row with averaging: 10 at 5 and 3 at 6.5 are worth 50 + 19.5 = 69.5, and
    // 69.5 / 13 = 5.346, expected as 5.35 in both kc_cbj and g_pjjj. With no stock before, the
    // same sum gives 19.5 / 3 = 6.5.
    void eachKindMovesTheStockRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, goods);
        QFETCH(bool, held);
        QFETCH(QString, stock);
        QFETCH(QString, totals);
        TestDatabase db;
        SeedGoods();
        // The warehouse row and g_kc are set to the same 10, because the goods total has to equal
        // the sum of its warehouse rows before the posting as well as after it.
        if (held) {
            ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 10, 5, 2)", {kMain, goods});
            ExecSql("update kzm_goods set g_kc=10 where g_sn=?", {goods});
        }
        {
            Transaction t;
            // The supplier 100009 is passed for every kind, so the blank ghs_sn expected for the
            // others shows that just the two purchase kinds store it.
            MoveStock(KindOf(kind), kMain, {{goods, Money(3), Money::fromString("6.5"), Money::fromString("19.5")}},
                      "100009");
            t.commit();
        }
        QCOMPARE(StockRows(), stock);
        QCOMPARE(GoodsRow(goods), totals);
    }

    // Production: goods produced or returned to production take the line's
    // cost in the warehouse row and as g_jj and g_cbj, never averaged, and
    // count a production use; consumed materials count a material use and
    // keep every cost; a missing row is made with the signed quantity. The
    // month row moves the processed figures of goods produced and returned.
    void productionKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("stock");  // kzm_kcsp afterwards
        QTest::addColumn<QString>("totals"); // g_kc|g_jj|g_cbj|g_jgpl|g_plpl|g_pjjj
        // js_zje moves by the line's amount, not by the new cost times the quantity. The held
        // produced row shows the difference: the month opens at 10 x 5 = 50 and ends at 50 + 19.5
        // = 69.5, although 13 pieces at the new cost of 6.5 would be 84.5.
        QTest::addColumn<QString>("month");  // js_sl|js_zje|js_jgsl|js_jgcb
        QTest::newRow("produced, new row") << "produced" << false << "100001|20010001|3|6.5|0" << "3|6.5|6.5|1||5"
                                           << "3|19.5|3|19.5";
        QTest::newRow("produced, held") << "produced" << true << "100001|20010001|13|6.5|2" << "13|6.5|6.5|1||5"
                                        << "13|69.5|3|19.5";
        // A return to production takes stock and processed figures down, yet g_jgpl still counts
        // up to 1.
        QTest::newRow("production returned, new row") << "production returned" << false << "100001|20010001|-3|6.5|0"
                                                      << "-3|6.5|6.5|1||5" << "-3|-19.5|-3|-19.5";
        QTest::newRow("production returned, held") << "production returned" << true << "100001|20010001|7|6.5|2"
                                                   << "7|6.5|6.5|1||5" << "7|30.5|-3|-19.5";
        // The new row has to take some cost and gets the line's 6.5, but the goods keep g_jj at 4
        // and g_cbj blank. The count goes to g_plpl instead of g_jgpl.
        QTest::newRow("consumed, new row") << "consumed" << false << "100001|20010001|-3|6.5|0" << "-3|4|||1|5"
                                           << "-3|-19.5|0|0";
        // The month falls by the amount of the document, 50 - 19.5 = 30.5, while the row stays at
        // its cost of 5.
        QTest::newRow("consumed, held") << "consumed" << true << "100001|20010001|7|5|2" << "7|4|||1|5" << "7|30.5|0|0";
        // Department documents replace the prices too, but count nothing and
        // are no processing.
        QTest::newRow("requisitioned, new row") << "requisitioned" << false << "100001|20010001|-3|6.5|0"
                                                << "-3|6.5|6.5|||5" << "-3|-19.5|0|0";
        // The blanks for g_jgpl and g_plpl mean that neither counter was touched; a counter that
        // had been moved and put back would print 0.
        QTest::newRow("requisitioned, held") << "requisitioned" << true << "100001|20010001|7|6.5|2" << "7|6.5|6.5|||5"
                                             << "7|30.5|0|0";
        QTest::newRow("department returned, new row") << "department returned" << false << "100001|20010001|3|6.5|0"
                                                      << "3|6.5|6.5|||5" << "3|19.5|0|0";
        QTest::newRow("department returned, held") << "department returned" << true << "100001|20010001|13|6.5|2"
                                                   << "13|6.5|6.5|||5" << "13|69.5|0|0";
    }

    // Taking a document back: quantities, the sold quantity and the month
    // figures return; the prices the posting set stay; the production
    // counters return only when asked.
    void reversal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("stock");  // kzm_kcsp afterwards
        QTest::addColumn<QString>("totals"); // g_kc|g_jj|g_cbj|g_jgpl|g_plpl|g_pjjj
        // The cost stays at the posted 6.5 and does not go back to 5. g_jgpl reads 0 and not
        // blank, since it was counted up to 1 and then down again.
        QTest::newRow("produced, counters restored") << "produced" << true << "100001|20010001|10|6.5|2" << "10|6.5|6.5|0||5";
        QTest::newRow("produced, counters kept") << "produced" << false << "100001|20010001|10|6.5|2" << "10|6.5|6.5|1||5";
        QTest::newRow("production returned") << "production returned" << false << "100001|20010001|10|6.5|2"
                                             << "10|6.5|6.5|1||5";
        // Consumption had left the costs alone, so they still read 5 and 4 here, and g_plpl is the
        // counter that comes back to 0.
        QTest::newRow("consumed, counters restored") << "consumed" << true << "100001|20010001|10|5|2" << "10|4|||0|5";
        QTest::newRow("requisitioned") << "requisitioned" << false << "100001|20010001|10|6.5|2" << "10|6.5|6.5|||5";
        QTest::newRow("department returned") << "department returned" << false << "100001|20010001|10|6.5|2"
                                             << "10|6.5|6.5|||5";
        // The sold quantity goes from 2 to 5 and back to 2.
        QTest::newRow("sale") << "sale" << false << "100001|20010001|10|5|2" << "10|4||||5";
        // Asking for the counters back does nothing for a kind that moves no production counter:
        // both stay blank.
        QTest::newRow("stock in") << "stock in" << true << "100001|20010001|10|5|2" << "10|4||||5";
    }

    // Posts a document and takes it back within one transaction, then checks that quantities and
    // month figures are where they began. The reversal gets the same kind, date, lines and figures
    // as the posting; with other figures the two would not cancel out.
    void reversal()
    {
        QFETCH(QString, kind);
        QFETCH(bool, restore);
        QFETCH(QString, stock);
        QFETCH(QString, totals);
        TestDatabase db;
        SeedGoods();
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 10, 5, 2)", {kMain, kBolt});
        ExecSql("update kzm_goods set g_kc=10 where g_sn=?", {kBolt});
        const QList<StockLine> lines{{kBolt, Money(3), Money::fromString("6.5"), Money::fromString("19.5")}};
        // The order is quantity, value, amount. The value is the 19.5 of the line, and the amount
        // is left at zero.
        const KindFigures figures{Money(3), Money::fromString("19.5"), Money()};
        {
            Transaction t;
            // The figures go in before the stock moves, because the first posting of a month opens
            // its row from the stock as it stands. Opened after MoveStock, the month would already
            // hold the 3 pieces and then count them a second time.
            AddStockFigures(PostingContext::Current(), KindOf(kind), "2024-05-09", kMain, figures);
            MoveStock(KindOf(kind), kMain, lines);
            ReverseStockFigures(PostingContext::Current(), KindOf(kind), "2024-05-09", kMain, figures);
            // The last argument decides about g_jgpl and g_plpl alone; the stock quantity and the
            // sold quantity come back either way.
            ReverseStock(KindOf(kind), kMain, lines, restore ? ReversedCounters::Restored : ReversedCounters::Kept);
            t.commit();
        }
        QCOMPARE(StockRows(), stock);
        QCOMPARE(Rows("select g_kc, g_jj, g_cbj, g_jgpl, g_plpl, g_pjjj from kzm_goods where g_sn=?", {kBolt}).join(""),
                 totals);
        // The month opened with the stock before the posting and is back to it.
        QCOMPARE(Rows("select js_sl, js_zje, js_xssl, js_jgsl, js_jgcb from kzm_kcjs where js_rq='2024-05' and ck_sn=?",
                      {kMain})
                     .join(""),
                 QString("10|50|0|0|0"));
    }

    void productionKinds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, held);
        QFETCH(QString, stock);
        QFETCH(QString, totals);
        QFETCH(QString, month);
        TestDatabase db;
        SeedGoods();
        if (held) {
            ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 10, 5, 2)", {kMain, kBolt});
            ExecSql("update kzm_goods set g_kc=10 where g_sn=?", {kBolt});
        }
        {
            Transaction t;
            // Must run before MoveStock, so that the month opens with the old stock: for held
            // goods 10 pieces worth 50, to which this document's figures are then added.
            AddStockFigures(PostingContext::Current(), KindOf(kind), "2024-05-09", kMain,
                            {Money(3), Money::fromString("19.5"), Money()});
            MoveStock(KindOf(kind), kMain, {{kBolt, Money(3), Money::fromString("6.5"), Money::fromString("19.5")}});
            t.commit();
        }
        QCOMPARE(StockRows(), stock);
        QCOMPARE(Rows("select g_kc, g_jj, g_cbj, g_jgpl, g_plpl, g_pjjj from kzm_goods where g_sn=?", {kBolt}).join(""),
                 totals);
        QCOMPARE(Rows("select js_sl, js_zje, js_jgsl, js_jgcb from kzm_kcjs where js_rq='2024-05' and ck_sn=?", {kMain})
                     .join(""),
                 month);
        // None of these kinds is a purchase or a sale, so no day row may appear.
        QCOMPARE(Rows("select * from kzm_tempyyfx"), QStringList());
    }

    // A transfer: out of the sending row, into the receiving one at the
    // sending cost (a new row too); the goods total stays; the value moves
    // between the month rows.
    void transferMovesBetweenWarehouses()
    {
        TestDatabase db;
        SeedGoods();
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 10, 5.25, 0)", {kMain, kBolt});
        ExecSql("update kzm_goods set g_kc=10 where g_sn=?", {kBolt});
        // Declared outside the block so that the value TransferStock returns can be checked after
        // the commit.
        Money value;
        {
            Transaction t;
            // The price 9 and amount 36 are there to be ignored: a transfer is valued at the
            // sending row's cost, 4 x 5.25 = 21.
            value = TransferStock("2024-05-09", kMain, kOther, {{kBolt, Money(4), Money(9), Money(36)}});
            t.commit();
        }
        QCOMPARE(value, Money::fromString("21"));
        QCOMPARE(StockRows(), QString("100001|20010001|6|5.25|0 / 100002|20010001|4|5.25|0"));
        // The pieces only change warehouse, so g_kc stays 10, and neither the average nor the
        // counters move.
        QCOMPARE(GoodsRow(kBolt), QString("10|5|0|0|0|"));
        // The month opened with the stock before the transfer.
        QCOMPARE(Rows("select ck_sn, js_sl, js_zje from kzm_kcjs where js_rq='2024-05' order by ck_sn"),
                 QStringList({"100001|6|31.5", "100002|4|21"}));
    }

    // The figures of one document by kind: quantity 3, value 15, amount 24.
    void figuresByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("month"); // js_sl|js_zje|js_cgsl|js_cgje|js_xssl|js_xsje|js_xslr|js_xscb
        QTest::addColumn<QString>("day");   // yy_cgsl|yy_cgje|yy_xssl|yy_xsje|yy_xscb|yy_xslr, empty: no day row
        QTest::newRow("purchase receipt") << "purchase receipt" << "3|15|3|24|0|0|0|0" << "3|24|0|0|0|0";
        // A purchase return is booked as a negative purchase, so its figures share the purchase
        // columns instead of having their own.
        QTest::newRow("purchase return") << "purchase return" << "-3|-15|-3|-24|0|0|0|0" << "-3|-24|0|0|0|0";
        // The profit is the amount less the value, 24 - 15 = 9. Mind the column order: the month
        // query reads profit before cost, the day query cost before profit.
        QTest::newRow("sale") << "sale" << "-3|-15|0|0|3|24|9|15" << "0|0|3|24|15|9";
        QTest::newRow("customer return") << "customer return" << "3|15|0|0|-3|-24|-9|-15" << "0|0|-3|-24|-15|-9";
        // An empty day string stands for no row at all, which is not the same as a row of zeros.
        QTest::newRow("loss") << "loss" << "-3|-15|0|0|0|0|0|0" << "";
        QTest::newRow("overflow") << "overflow" << "3|15|0|0|0|0|0|0" << "";
    }

    // Calls AddStockFigures without MoveStock. There are no stock rows, so the month opens at zero
    // and its row shows the figures of this one document.
    void figuresByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, month);
        QFETCH(QString, day);
        TestDatabase db;
        SeedGoods();
        {
            Transaction t;
            AddStockFigures(PostingContext::Current(), KindOf(kind), "2024-05-09", kMain, {Money(3), Money(15), Money(24)});
            t.commit();
        }
        QCOMPARE(Rows("select js_sl, js_zje, js_cgsl, js_cgje, js_xssl, js_xsje, js_xslr, js_xscb from kzm_kcjs "
                      "where js_rq='2024-05' and ck_sn=?",
                      {kMain}),
                 QStringList{month});
        // Reads the table without a filter, so a second day row would fail the comparison as well.
        const QStringList dayRows = Rows("select yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr from kzm_tempyyfx");
        QCOMPARE(dayRows, day.isEmpty() ? QStringList() : QStringList{day});
    }

    // After a run of every kind over two warehouses, each goods total equals
    // the sum of its warehouse rows; a sale's cost is valued at the average.
    void goodsTotalIsTheSumOfTheWarehouses()
    {
        TestDatabase db;
        SeedGoods();
        // Works out the amount as quantity times price, which keeps the three numbers of a line
        // consistent.
        const auto line = [](const QString& g, const char* q, const char* p) {
            const Money qty = Money::fromString(q), price = Money::fromString(p);
            return StockLine{g, qty, price, qty * price};
        };
        {
            Transaction t;
            MoveStock(StockKind::PurchaseReceipt, kMain, {line(kBolt, "10", "5"), line(kNoPreset, "4", "2")}, "100009");
            // Two lines of the same goods in one call: the second has to start from what the first
            // left, so 10 becomes 7 and then 5.
            MoveStock(StockKind::Sale, kMain, {line(kBolt, "3", "8"), line(kBolt, "2", "8")});
            // This warehouse has never held the goods, so the sale makes a row at -6. The customer
            // return lifts it to -5, and the transfer's 1.5 brings it to -3.5.
            MoveStock(StockKind::Sale, kOther, {line(kNoPreset, "6", "3")});
            MoveStock(StockKind::CustomerReturn, kOther, {line(kNoPreset, "1", "3")});
            // Covers both receiving cases at once: the bolts get a new row in the other warehouse,
            // and the second goods join the negative row already there.
            TransferStock("2024-05-09", kMain, kOther, {line(kBolt, "4", "0"), line(kNoPreset, "1.5", "0")});
            MoveStock(StockKind::Loss, kOther, {line(kBolt, "0.5", "5")});
            MoveStock(StockKind::Overflow, kMain, {line(kNoPreset, "2", "2")});
            MoveStock(StockKind::PurchaseReturn, kMain, {line(kBolt, "1", "5")});
            MoveStock(StockKind::StockIn, kOther, {line(kBolt, "7", "5")});
            MoveStock(StockKind::StockOut, kMain, {line(kNoPreset, "0.25", "2")});
            t.commit();
        }
        // Lists the goods whose total differs from their rows, so an empty result is the pass. The
        // coalesce makes goods without any warehouse row count as 0; a null sum would drop out of
        // the comparison unnoticed.
        QCOMPARE(Rows("select g.g_sn from kzm_goods g where g.g_sn<>'00000000' and g.g_kc<>coalesce((select sum(k.kc_sl) "
                      "from kzm_kcsp k where k.g_sn=g.g_sn), 0)"),
                 QStringList());
        // Bolts: the main warehouse ends at 10 - 5 - 4 - 1 = 0 and the other at 4 - 0.5 + 7 =
        // 10.5. Second goods: 4 - 1.5 + 2 - 0.25 = 4.25 and -3.5, together 0.75. These fixed
        // totals also catch a run in which totals and rows agree but are both wrong.
        QCOMPARE(Rows("select g_kc from kzm_goods where g_sn in (?, ?) order by g_sn", {kBolt, kNoPreset}),
                 QStringList({"10.5", "0.75"}));
        // Each quantity is valued at g_pjjj and not at the line's price: 2 x 5 + 3 x 2 = 16. The
        // unknown goods 99999999 add nothing and raise no error.
        QCOMPARE(AverageCostOf({line(kBolt, "2", "9"), line(kNoPreset, "3", "1"), line("99999999", "5", "1")}),
                 Money(16));
    }
};

KZM_TEST_GUILESS(TestStockBook)

} // namespace test_stockbook

#include "test_stockbook.moc"
