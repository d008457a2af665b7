// The query tabs of transfers, losses and overflows: each view's statement
// over a table of periods and filters, the stocktake-note rule, documents
// whose handler has no staff row.
#include "core/dcomm.h"
#include "core/query.h"
#include "inventory/engine/docquery.h"
#include "inventoryfixture.h"
#include "platform/datepopup.h"
#include "testmain.h"

#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_doc_queries {

using namespace inventory;

using namespace inventory_test;

namespace {

// Document numbers of a statement's rows (column gl_djh), in its order.
QStringList Numbers(const SqlText& t, const QString& column = QStringLiteral("gl_djh"))
{
    // Rows are kept in the order the statement gives them, so comparing with an expected list
    // checks the sorting as well as the selection.
    Query q(QStringLiteral("DocQueryTest"));
    q.setSql(t.sql, t.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.str(column);
    return out;
}

// Gives one text per row with the named columns joined by "|", in the order asked for and not in
// that of the statement.
QStringList Column(const SqlText& t, const QStringList& columns)
{
    Query q(QStringLiteral("DocQueryTest"));
    q.setSql(t.sql, t.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString& c : columns) row << q.str(c);
        out << row.join('|');
    }
    return out;
}

// Today 2024-03-15: DB1 today, DB2 on the last day of February (handler
// 100002), DB3 on 2024-03-01 from the other warehouse (handler 100003), DB4 with a handler
// that has no staff row.
void SeedTransfers()
{
    // The transfers are entered out of date order, so a list sorted by date would differ from one
    // sorted by number. DB4 lies inside the periods that cover March, so its absence from a result
    // comes from its handler and not from its date.
    SeedGoods();
    const char* h = "insert into kzm_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name) values (?, ?, ?, ?, ?, '', 'admin')";
    ExecSql(h, {"DB1", kMain, kOther, "2024-03-15", kHandler});
    ExecSql(h, {"DB2", kMain, kOther, "2024-02-29", kHandler});
    ExecSql(h, {"DB3", kOther, kMain, "2024-03-01", "100003"});
    ExecSql(h, {"DB4", kMain, kOther, "2024-03-10", "999999"});
    ExecSql("insert into kzm_user (u_sn, u_name, u_kc) values ('100003', '李四', 1)");
    const char* l = "insert into kzm_dbsp (gl_djh, g_sn, db_sl) values (?, ?, ?)";
    // The quantities tell the documents apart in a sum: bolts give 3 + 4 = 7 without DB4 and would
    // give 12 with it.
    ExecSql(l, {"DB1", kBolt, 3});
    ExecSql(l, {"DB2", kBolt, 4});
    ExecSql(l, {"DB3", kNut, 1});
    ExecSql(l, {"DB4", kBolt, 5});
}

} // namespace

// Each test seeds a fresh database, builds the statement for a view and runs it through Numbers or
// Column. The views of one query are checked against the same list of documents, so a filter that
// works in only one of them shows up.
class TestDocQueries : public QObject {
    Q_OBJECT
private slots:
    void transferPeriodsAndFilters_data()
    {
        QTest::addColumn<int>("period"); // PeriodItem, counted from 2024-03-15
        QTest::addColumn<QString>("sending");
        QTest::addColumn<QString>("receiving");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("today") << int(PeriodItem::Today) << "" << "" << "" << QStringList{"DB1"};
        // DB4 of 2024-03-10 falls into this month too, but is missing because its handler has no
        // staff row.
        QTest::newRow("this month: not the last day of the previous one")
            << int(PeriodItem::ThisMonth) << "" << "" << "" << QStringList{"DB3", "DB1"};
        QTest::newRow("previous month: its last day")
            << int(PeriodItem::PreviousMonth) << "" << "" << "" << QStringList{"DB2"};
        // DB2 is dated before DB3 and still comes after it: the expected order runs down the
        // document numbers, not the dates.
        QTest::newRow("last month: from the previous month's first day")
            << int(PeriodItem::LastMonth) << "" << "" << "" << QStringList{"DB3", "DB2", "DB1"};
        QTest::newRow("sending warehouse") << int(PeriodItem::AllTime) << kOther << "" << "" << QStringList{"DB3"};
        // DB4 also goes to this warehouse and is left out for its handler.
        QTest::newRow("receiving warehouse") << int(PeriodItem::AllTime) << "" << kOther << "" << QStringList{"DB2", "DB1"};
        QTest::newRow("handler") << int(PeriodItem::AllTime) << "" << "" << "100003" << QStringList{"DB3"};
    }
    void transferPeriodsAndFilters()
    {
        QFETCH(int, period);
        QFETCH(QString, sending);
        QFETCH(QString, receiving);
        QFETCH(QString, handler);
        QFETCH(QStringList, documents);
        TestDatabase db;
        SeedTransfers();
        // The reference day is passed in, so the periods do not depend on the day the test is run.
        const auto days = PeriodFor(PeriodItem(period), QDate(2024, 3, 15));
        TransferQuery q{days.first.toString("yyyy-MM-dd"), days.second.toString("yyyy-MM-dd"), sending, receiving, handler};
        QCOMPARE(Numbers(TransferDocumentsSql(q)), documents);
        // The detail lists the same documents' lines, the summary sums them.
        QCOMPARE(Numbers(TransferDetailSql(q)), documents);
        // The expected total is read straight from the lines of the expected documents. For this
        // month that is 1 of DB3 and 3 of DB1, 4 in all; the summary's rows, one per goods, must
        // add up to the same.
        Money total;
        for (const QString& d : documents) total += QueryMoney("select sum(db_sl) from kzm_dbsp where gl_djh=?", {d});
        Money summed;
        for (const QString& s : Column(TransferSummarySql(q), {"sl"})) summed += Money::fromString(s);
        QCOMPARE(summed, total);
    }

    void transferSummaryAndItsDocuments()
    {
        TestDatabase db;
        SeedTransfers();
        const TransferQuery all{"2010-01-01", "2024-03-15", {}, {}, {}};
        // DB4's handler has no staff row: left out everywhere.
        QCOMPARE(Column(TransferSummarySql(all), {"g_sn", "sl", "g_name"}),
                 QStringList({kBolt + "|7|螺栓", kNut + "|1|螺母"}));
        // The two warehouse names come from the same table of warehouses in different roles, so
        // both are checked: dcck is the sending one, drck the receiving one.
        QCOMPARE(Column(TransferGoodsDocumentsSql(all, kBolt), {"gl_djh", "db_sl", "dcck", "drck", "u_name"}),
                 QStringList({"DB2|4|主仓库|配料仓库|张三", "DB1|3|主仓库|配料仓库|张三"}));
        QCOMPARE(Column(TransferLinesSql("DB1"), {"g_sn", "db_sl", "g_name", "dw_name"}), QStringList{kBolt + "|3|螺栓|个"});
    }

    // Losses: L1 plain, L2 without a note, L3 from a stocktake, L4 on the
    // last day of February, L5 with a handler without a staff row; one
    // overflow from a stocktake.
    void lossViews_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("stocktakeOnly");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("documents");
        // BS4 is left out for its stocktake note and BS6 for its handler, while BS2 with a null
        // note and BS3 with an empty one must both appear.
        QTest::newRow("losses: stocktake losses left out, no note included")
            << 0 << false << "" << "2024-03-01" << QStringList{"BS3", "BS2", "BS1"};
        QTest::newRow("losses: stocktake only") << 0 << true << "" << "2024-03-01" << QStringList{"BS4"};
        // BS1 is dated on the end day itself and must be counted; the earlier start brings in BS5
        // of 2024-02-29.
        QTest::newRow("losses: the end day and the previous month")
            << 0 << false << "" << "2024-02-01" << QStringList{"BS5", "BS3", "BS2", "BS1"};
        QTest::newRow("losses: one warehouse") << 0 << false << kOther << "2024-02-01" << QStringList{"BS2"};
        // The stocktake note differs between the kinds, 盘点库存报损 for losses and 盘点库存报溢 for
        // overflows, so the filter has to follow the kind.
        QTest::newRow("overflows: the stocktake note of the kind") << 1 << true << "" << "2024-02-01" << QStringList{"BY1"};
        QTest::newRow("overflows: otherwise none") << 1 << false << "" << "2024-02-01" << QStringList{};
    }
    void lossViews()
    {
        QFETCH(int, kind);
        QFETCH(bool, stocktakeOnly);
        QFETCH(QString, warehouse);
        QFETCH(QString, from);
        QFETCH(QStringList, documents);
        TestDatabase db;
        SeedGoods();
        const char* h = "insert into kzm_bsd (gl_djh, ck_sn, bs_bsrq, u_sn, bs_note, a_name) values (?, ?, ?, ?, ?, 'admin')";
        ExecSql(h, {"BS1", kMain, "2024-03-15", kHandler, "破损"});
        // A null note is the delicate case: in SQL a plain "not equal" comparison with null is not
        // true, so a filter written that way would drop this document.
        ExecSql(h, {"BS2", kOther, "2024-03-02", kHandler, SqlValue::null()});
        ExecSql(h, {"BS3", kMain, "2024-03-03", kHandler, ""});
        ExecSql(h, {"BS4", kMain, "2024-03-04", kHandler, "盘点库存报损"});
        ExecSql(h, {"BS5", kMain, "2024-02-29", kHandler, "过期"});
        ExecSql(h, {"BS6", kMain, "2024-03-05", "999999", "破损"});
        ExecSql("insert into kzm_byd (gl_djh, ck_sn, by_byrq, u_sn, by_note, a_name) values ('BY1', ?, '2024-03-05', ?, '盘点库存报溢', 'admin')",
                {kMain, kHandler});
        // Each loss has exactly one line, so the detail view gives each number once and can be
        // compared with the same list as the documents.
        for (const char* no : {"BS1", "BS2", "BS3", "BS4", "BS5", "BS6"})
            ExecSql("insert into kzm_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje) values (?, ?, 2, 5, 10)", {no, kBolt});
        ExecSql("insert into kzm_bysp (gl_djh, g_sn, by_sl, by_dj, by_zje) values ('BY1', ?, 1, 5, 5)", {kNut});

        LossQuery q;
        q.kind = LossKind(kind);
        q.from = from;
        q.to = "2024-03-15";
        q.warehouse = warehouse;
        q.stocktakeOnly = stocktakeOnly;
        QCOMPARE(Numbers(LossDocumentsSql(q)), documents);
        QCOMPARE(Numbers(LossDetailSql(q)), documents);
        const QString goods = q.kind == LossKind::Overflow ? kNut : kBolt;
        // Only the number of lines is compared here, not their order.
        QStringList byDate = Numbers(LossGoodsLinesSql(q, goods));
        QCOMPARE(byDate.size(), documents.size());
        const QStringList summary = Column(LossSummarySql(q), {"g_sn", "sl"});
        // With one goods per kind the summary is a single row: three losses of 2 give 6, four give
        // 8. Without documents there must be no row at all, not one with a sum of 0.
        QCOMPARE(summary, documents.isEmpty() ? QStringList{}
                                              : QStringList{goods + "|" + QString::number((kind == 1 ? 1 : 2) * documents.size())});
        // The guard is needed because first() must not be called on an empty list.
        if (!documents.isEmpty())
            QCOMPARE(Column(LossLinesSql(q.kind, documents.first()), {"g_sn", "g_name", "gc_name"}).size(), 1);
    }
};

KZM_TEST(TestDocQueries)

} // namespace test_doc_queries

#include "test_doc_queries.moc"
