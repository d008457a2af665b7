// The statements of the sales document query, the customer return query and
// the return picker's goods list, run on a small set of posted documents: a
// table of keyword and filter cases per view.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "sales/engine/xsth_query.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_xsth_query {

using namespace sales;

using namespace sales_test;

namespace {

// Seed adds this customer itself, next to the kCustomer that the master data is expected to bring.
// The code is also typed as a keyword in the chart case "sales chart, code".
const QString kOther = "100003"; // 北方贸易, short code BFMY

// Two customers' sales and returns around the end of March; journal rows as
// the postings write them (one sales row of amount 0).
void Seed()
{
    // The master data goes in first, because the documents below refer to its customer, warehouse,
    // goods and handler by number.
    SeedMasterData();
    // The name and short code set here are what the keyword cases look for ("北方", "BFMY", "bfm"),
    // so changing either one breaks those rows.
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, '北方贸易', 'BFMY', 0, 0, 0, 0)",
            {kOther});
    // One shape serves both sales and returns. Quantity and price are always positive here; the
    // return loop adds the minus signs where a table needs them.
    struct Doc {
        const char* no;
        QString customer;
        const char* date;
        const char* op;
        QString goods;
        int qty, price;
    };
    // The dates sit on the edges of March: the 1st and the 31st must be found by a March query,
    // and April 1st is the first day outside it. The two March sales also differ in customer,
    // operator and goods, so one filter can separate them.
    const QList<Doc> sales = {{"XS240301010001", kCustomer, "2024-03-01", "admin", kScrew, 10, 8},
                              {"XS240331010001", kOther, "2024-03-31", "clerk", kWasher, 2, 3},
                              {"XS240401010001", kCustomer, "2024-04-01", "admin", kScrew, 1, 0}};
    // Each sale is written to three tables: the document head, its goods line and the goods
    // journal. The views are checked against one set of expected figures, so quantity, amount,
    // date and operator have to agree across all three.
    for (const Doc& d : sales) {
        const int amount = d.qty * d.price;
        // The 'P' in gl_djh2 is stored on the document head only. The sales detail cases expect it
        // beside journal figures, so that view has to bring head and journal together.
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, gl_djh2, ls_th, "
                "ls_qk) values (?, ?, ?, ?, ?, 0, ?, ?, 'P', 0, 0)",
                {d.no, d.customer, kMainWarehouse, d.date, amount, kHandler, d.op});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                "values (?, ?, ?, ?, ?, 1, ?, ?)",
                {d.no, d.goods, d.price, d.qty, amount, amount, d.op});
        // The profit gl_lr is a whole-number division of the amount: 80 gives 20, 6 gives 1 and 0
        // gives 0. The 6 yuan sale therefore has the rate 1 / 6 = 16.67 that the detail case
        // expects. The journal holds the customer's name but not the short code.
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, gl_lr, ck_sn, ghs_sn, "
                "ghs_name, a_name) values ('xs', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {d.no, d.date, d.goods, d.price, d.qty, amount, amount / 4, kMainWarehouse, d.customer,
                 d.customer == kOther ? "北方贸易" : "华南商贸", d.op});
    }
    // One return per customer, both within March, with different goods and operators, so that each
    // filter case leaves exactly one of them.
    const QList<Doc> returns = {{"XT240315010001", kCustomer, "2024-03-15", "admin", kScrew, 2, 8},
                                {"XT240331010001", kOther, "2024-03-31", "clerk", kWasher, 2, 3}};
    for (const Doc& d : returns) {
        const int amount = d.qty * d.price;
        // The head of a return stores negative money, half of it settled: 2 × 8 gives -16 due and
        // -8 paid. The returns view is expected to show these as positive, 16|8|8|0, with the open
        // part 16 - 8 = 8 in third place.
        ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name, th_qk) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, 0)",
                {d.no, d.customer, kMainWarehouse, d.date, -amount, -amount / 2, kHandler, d.op});
        // Unlike the head, the goods line of a return keeps quantity and amount positive.
        ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) values (?, ?, ?, ?, ?, ?)",
                {d.no, d.goods, d.price, d.qty, amount, d.op});
        // In the journal both quantity and amount of a return are negative, for example -2 and
        // -16. The return detail and the goods' return journal are expected to show 2|16, so the
        // sign is turned on the way out.
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ghs_sn, "
                "ghs_name, a_name) values ('xt', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {d.no, d.date, d.goods, d.price, -d.qty, -amount, kMainWarehouse, d.customer,
                 d.customer == kOther ? "北方贸易" : "华南商贸", d.op});
    }
}

// A sale and a return of the other customer in February, in the second
// warehouse by the second operator: the search's filters tell them apart.
void SeedSecondWarehouse()
{
    // This runs after Seed, which adds the customer it refers to. The operator is the 'clerk' who
    // also made a March sale in the main warehouse, so an operator filter spans both warehouses
    // while a warehouse filter finds only these rows.
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, gl_djh2, ls_th, "
            "ls_qk) values ('XS240215010001', ?, '100002', '2024-02-15', 12, 0, ?, 'clerk', 'P', 0, 0)",
            {kOther, kHandler});
    // Four washers at 3 make 12. With the 2 washers for 6 from March, the clerk's sales summary
    // adds up to 6|18.
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
            "values ('XS240215010001', ?, 3, 4, 12, 1, 12, 'clerk')",
            {kWasher});
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, gl_lr, ck_sn, ghs_sn, "
            "ghs_name, a_name) values ('xs', 'XS240215010001', '2024-02-15', ?, 3, 4, 12, 3, '100002', ?, '北方贸易', "
            "'clerk')",
            {kWasher, kOther});
    // The return follows the same sign rule as in Seed: negative on the head, positive on the
    // goods line, negative in the journal. One washer at 3 joins the 2 for 6 from March, which
    // gives the 3|9 of the other customer's return summary.
    ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name, th_qk) "
            "values ('XT240220010001', ?, '100002', '2024-02-20', -3, 0, ?, 'clerk', 0)",
            {kOther, kHandler});
    ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) "
            "values ('XT240220010001', ?, 3, 1, 3, 'clerk')",
            {kWasher});
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ghs_sn, "
            "ghs_name, a_name) values ('xt', 'XT240220010001', '2024-02-20', ?, 3, -1, -3, '100002', ?, '北方贸易', "
            "'clerk')",
            {kWasher, kOther});
}

// The fields are filled by position: keyword, customer, first day, last day, warehouse, operator.
// A new field in the middle of SalesDocQuery would shift the values here and in the cases that
// build the query by hand.
SalesDocQuery March(const QString& keyword = {})
{
    return {keyword, {}, "2024-03-01", "2024-03-31", {}, {}};
}

} // namespace

} // namespace test_xsth_query

// The macro specialises a Qt template and has to stand in the global namespace, which is why the
// test namespace is closed before it and opened again after it. QtTest needs the type registered
// to carry a query as a data column.
Q_DECLARE_METATYPE(test_xsth_query::SalesDocQuery)

namespace test_xsth_query {

// The table-driven tests come in pairs: QtTest calls the slot ending in _data first, then the slot
// of the same name once per row. Each run builds its own database, so no row sees what another one
// wrote. Expected rows are the chosen columns joined with "|".
class TestXsthQuery : public QObject {
    Q_OBJECT
private slots:
    // A row names a view, the query it is given and the rows expected in their order. The view
    // name picks the branch in views(), and that branch also fixes which columns the expected text
    // must list.
    void views_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<SalesDocQuery>("query");
        QTest::addColumn<QStringList>("rows");
        // The period's last day is included; the April sale is not.
        QTest::newRow("sales, March") << "sales" << March() << QStringList{"XS240331010001", "XS240301010001"};
        // The keyword matches anywhere in the document number: "0331" is found in the middle of
        // XS240331010001.
        QTest::newRow("sales, part of a number") << "sales" << March("0331") << QStringList{"XS240331010001"};
        QTest::newRow("sales, customer name") << "sales" << March("华南") << QStringList{"XS240301010001"};
        // Three lower-case letters find BFMY, so the short code is matched in part and without
        // regard to case.
        QTest::newRow("sales, short code") << "sales" << March("bfm") << QStringList{"XS240331010001"};
        // A typed "%" is looked up as an ordinary character. If it reached LIKE unescaped, it
        // would match both March sales instead of none.
        QTest::newRow("sales, wildcard typed") << "sales" << March("%") << QStringList{};
        // With the period running to the end of April, the sale of amount 0 is listed too. HNSM is
        // given here as the search's customer, not as the keyword.
        QTest::newRow("sales, search's customer and operator")
            << "sales" << SalesDocQuery{{}, "HNSM", "2024-03-01", "2024-04-30", {}, "admin"}
            << QStringList{"XS240401010001", "XS240301010001"};
        // Seed puts everything in the main warehouse, so a search in 100002 has to come back
        // empty.
        QTest::newRow("sales, search's warehouse") << "sales"
                                                   << SalesDocQuery{{}, {}, "2024-03-01", "2024-04-30", "100002", {}}
                                                   << QStringList{};
        QTest::newRow("sales summary, short code") << "salesSummary" << March("BFMY") << QStringList{"10010002|2|6"};
        QTest::newRow("sales summary, March") << "salesSummary" << March()
                                              << QStringList{"10010001|10|80", "10010002|2|6"};
        // The detail view searches number and name only, not the short code.
        QTest::newRow("sales detail, name") << "salesDetail" << March("北方") << QStringList{"XS240331010001|16.67|P"};
        QTest::newRow("sales detail, short code") << "salesDetail" << March("BFMY") << QStringList{};
        // A row of amount 0 has the profit rate 0.
        QTest::newRow("sales detail, zero amount")
            << "salesDetail" << SalesDocQuery{"0401", {}, "2024-04-01", "2024-04-01", {}, {}}
            << QStringList{"XS240401010001|0|P"};
        QTest::newRow("sales goods journal") << "salesGoodsJournal" << March("HNSM") << QStringList{"XS240301010001"};
        // The chart's keyword also accepts the customer's code. The last column is a profit of 4,
        // while the journal row of this sale holds gl_lr 1, so the chart does not simply repeat
        // the journal's profit.
        QTest::newRow("sales chart, code") << "chart" << March("100003") << QStringList{"2024-03-31|2|6|4"};
        // Days come in ascending order here, whereas the document lists put the later sale first.
        QTest::newRow("sales chart") << "chart" << March() << QStringList{"2024-03-01|10|80|40", "2024-03-31|2|6|4"};
        QTest::newRow("returns, March") << "returns" << March()
                                        << QStringList{"XT240331010001|6|3|3|0", "XT240315010001|16|8|8|0"};
        QTest::newRow("returns, short code") << "returns" << March("hnsm") << QStringList{"XT240315010001|16|8|8|0"};
        QTest::newRow("returns, search's operator")
            << "returns" << SalesDocQuery{{}, {}, "2024-03-01", "2024-03-31", {}, "clerk"}
            << QStringList{"XT240331010001|6|3|3|0"};
        // The keyword is matched against the documents behind the summary: "0315" is part of a
        // return's number and appears in no column of the summary row.
        QTest::newRow("return summary, number") << "returnSummary" << March("0315") << QStringList{"10010001|2|16"};
        QTest::newRow("return detail, name") << "returnDetail" << March("华南") << QStringList{"XT240315010001|2|16"};
        QTest::newRow("return detail, short code") << "returnDetail" << March("HNSM") << QStringList{};
        QTest::newRow("return detail, search's customer")
            << "returnDetail" << SalesDocQuery{{}, "北方", "2024-03-01", "2024-03-31", {}, {}}
            << QStringList{"XT240331010001|2|6"};
        // The goods' return rows of every date, whatever the period.
        QTest::newRow("return goods journal") << "returnGoodsJournal"
                                              << SalesDocQuery{{}, {}, "2025-01-01", "2025-01-31", {}, {}}
                                              << QStringList{"XT240315010001|2|16"};
    }

    // Builds the statement for the row's view, runs it on the Seed documents and compares the
    // result. The branches have to know each view name used in views_data, since an unknown name
    // leaves the list empty.
    void views()
    {
        QFETCH(QString, view);
        QFETCH(SalesDocQuery, query);
        QFETCH(QStringList, rows);
        TestDatabase db;
        Seed();
        QStringList actual;
        if (view == "sales")
            actual = ColumnRows(SalesDocumentsSql(query), {"gl_djh"});
        else if (view == "salesSummary")
            actual = ColumnRows(SalesGoodsSummarySql(query), {"g_sn", "sl", "zje"});
        else if (view == "salesDetail")
            actual = ColumnRows(SalesJournalSql(query), {"gl_djh", "lrl", "gl_djh2"});
        else if (view == "salesGoodsJournal")
            actual = ColumnRows(SalesGoodsJournalSql(kScrew, query), {"gl_djh"});
        else if (view == "chart")
            actual = ColumnRows(SalesChartSql(query), {"ls_xsrq", "xssl", "xsje", "xslr"});
        else if (view == "returns")
            actual = ColumnRows(CustomerReturnDocumentsSql(query), {"gl_djh", "yfje", "sfje", "wfje", "yhje"});
        else if (view == "returnSummary")
            actual = ColumnRows(CustomerReturnGoodsSummarySql(query), {"g_sn", "sl", "zje"});
        else if (view == "returnDetail")
            actual = ColumnRows(CustomerReturnJournalSql(query), {"gl_djh", "sl", "zje"});
        else if (view == "returnGoodsJournal")
            actual = ColumnRows(CustomerReturnGoodsJournalSql(kScrew), {"gl_djh", "sl", "zje"});
        // Lists are compared element by element, so this also checks the sort order of each
        // statement.
        QCOMPARE(actual, rows);
    }

    // The advanced search's customer, warehouse and operator in every view
    // it fills, over February and March.
    void searchFilters_data()
    {
        // An empty string in customer, warehouse or operator means that the filter is not applied.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("rows");
        // The February sale comes first although its date is the oldest, because
        // SeedSecondWarehouse inserts it last. The expected order of the document lists thus
        // follows entry, latest first, not the date. The detail cases below expect the March
        // document before the February one.
        QTest::newRow("sales, none") << "sales" << "" << "" << ""
                                     << QStringList{"XS240215010001", "XS240331010001", "XS240301010001"};
        QTest::newRow("sales, customer name") << "sales" << "北方" << "" << ""
                                              << QStringList{"XS240215010001", "XS240331010001"};
        QTest::newRow("sales, customer short code") << "sales" << "HNSM" << "" << "" << QStringList{"XS240301010001"};
        QTest::newRow("sales, warehouse") << "sales" << "" << "100002" << "" << QStringList{"XS240215010001"};
        QTest::newRow("sales, operator") << "sales" << "" << "" << "clerk"
                                         << QStringList{"XS240215010001", "XS240331010001"};
        // Filters combine: the customer has one sale in each warehouse, and the main warehouse
        // leaves only the March one.
        QTest::newRow("sales, customer and warehouse") << "sales" << "北方" << "100001" << ""
                                                       << QStringList{"XS240331010001"};
        // "_" is a LIKE wildcard for one character, and unescaped it would match every customer's
        // name. Taken literally, it matches none.
        QTest::newRow("sales, customer typed _") << "sales" << "_" << "" << "" << QStringList{};
        QTest::newRow("sales summary, warehouse") << "salesSummary" << "" << "100002" << ""
                                                  << QStringList{"10010002|4|12"};
        QTest::newRow("sales summary, customer") << "salesSummary" << "HNSM" << "" << ""
                                                 << QStringList{"10010001|10|80"};
        // Both of the clerk's washer sales are added up: 4 + 2 pieces and 12 + 6 in amount.
        QTest::newRow("sales summary, operator") << "salesSummary" << "" << "" << "clerk"
                                                 << QStringList{"10010002|6|18"};
        QTest::newRow("sales goods journal, warehouse") << "salesGoodsJournal" << "" << "100002" << ""
                                                        << QStringList{"XS240215010001"};
        QTest::newRow("sales detail, customer name") << "salesDetail" << "北方" << "" << ""
                                                     << QStringList{"XS240331010001", "XS240215010001"};
        // The detail rows carry the customer's name only.
        QTest::newRow("sales detail, customer short code") << "salesDetail" << "BFMY" << "" << "" << QStringList{};
        QTest::newRow("sales detail, warehouse") << "salesDetail" << "" << "100002" << ""
                                                 << QStringList{"XS240215010001"};
        QTest::newRow("sales detail, operator") << "salesDetail" << "" << "" << "admin"
                                                << QStringList{"XS240301010001"};
        QTest::newRow("returns, customer short code") << "returns" << "bfmy" << "" << ""
                                                      << QStringList{"XT240220010001", "XT240331010001"};
        QTest::newRow("returns, warehouse") << "returns" << "" << "100002" << "" << QStringList{"XT240220010001"};
        QTest::newRow("returns, operator") << "returns" << "" << "" << "admin" << QStringList{"XT240315010001"};
        // The summary with a customer counts that customer's lines only.
        QTest::newRow("return summary, customer") << "returnSummary" << "HNSM" << "" << ""
                                                  << QStringList{"10010001|2|16"};
        QTest::newRow("return summary, other customer") << "returnSummary" << "北方" << "" << ""
                                                        << QStringList{"10010002|3|9"};
        QTest::newRow("return summary, warehouse and operator") << "returnSummary" << "" << "100002" << "clerk"
                                                                << QStringList{"10010002|1|3"};
        QTest::newRow("return detail, customer name") << "returnDetail" << "北方" << "" << ""
                                                      << QStringList{"XT240331010001", "XT240220010001"};
        QTest::newRow("return detail, customer short code") << "returnDetail" << "BFMY" << "" << "" << QStringList{};
        QTest::newRow("return detail, warehouse") << "returnDetail" << "" << "100002" << ""
                                                  << QStringList{"XT240220010001"};
        QTest::newRow("return detail, operator") << "returnDetail" << "" << "" << "admin"
                                                 << QStringList{"XT240315010001"};
    }

    // Same scheme as views(), with the second warehouse's documents added. The keyword stays
    // empty, so only the three search filters and the period decide what is found.
    void searchFilters()
    {
        QFETCH(QString, view);
        QFETCH(QString, customer);
        QFETCH(QString, warehouse);
        QFETCH(QString, op);
        QFETCH(QStringList, rows);
        TestDatabase db;
        Seed();
        SeedSecondWarehouse();
        // The period starts in February to take in the second warehouse's documents and ends
        // before the April sale.
        const SalesDocQuery q{{}, customer, "2024-02-01", "2024-03-31", warehouse, op};
        QStringList actual;
        if (view == "sales")
            actual = ColumnRows(SalesDocumentsSql(q), {"gl_djh"});
        else if (view == "salesSummary")
            actual = ColumnRows(SalesGoodsSummarySql(q), {"g_sn", "sl", "zje"});
        else if (view == "salesGoodsJournal")
            actual = ColumnRows(SalesGoodsJournalSql(kWasher, q), {"gl_djh"});
        else if (view == "salesDetail")
            actual = ColumnRows(SalesJournalSql(q), {"gl_djh"});
        else if (view == "returns")
            actual = ColumnRows(CustomerReturnDocumentsSql(q), {"gl_djh"});
        else if (view == "returnSummary")
            actual = ColumnRows(CustomerReturnGoodsSummarySql(q), {"g_sn", "sl", "zje"});
        else if (view == "returnDetail")
            actual = ColumnRows(CustomerReturnJournalSql(q), {"gl_djh"});
        QCOMPARE(actual, rows);
    }

    // With a goods number given, the chart shows that goods' sales even though the keyword matches
    // nothing, so the keyword is not applied here. The period still is, and the screws sold on
    // March 1st are left out.
    void chartOfOneGoods()
    {
        TestDatabase db;
        Seed();
        QCOMPARE(ColumnRows(SalesChartSql(March("no such keyword"), kWasher), {"ls_xsrq", "xssl", "gsn"}),
                 QStringList{"2024-03-31|2|10010002"});
    }

    // Goods sold (to the customer when the setting says so) with a stock row
    // in the warehouse; never-sold goods never.
    void returnableGoods_data()
    {
        // An empty class lists the goods by number; with a class given, the expected order changes
        // to the most sold first.
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("soldOnly");
        QTest::addColumn<QString>("classSn");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("any customer") << kCustomer << false << QString() << QStringList{"10010001|20", "10010002|5"};
        // kCustomer bought screws only, so the washers drop out although they are in stock. The
        // next row shows the reverse for the other customer.
        QTest::newRow("sold to this customer only") << kCustomer << true << QString() << QStringList{"10010001|20"};
        QTest::newRow("other customer only") << kOther << true << QString() << QStringList{"10010002|5"};
        QTest::newRow("class, most sold first") << kCustomer << false << QString("1000")
                                                << QStringList{"10010002|5", "10010001|20"};
    }

    void returnableGoods()
    {
        QFETCH(QString, customer);
        QFETCH(bool, soldOnly);
        QFETCH(QString, classSn);
        QFETCH(QStringList, rows);
        TestDatabase db;
        Seed();
        // The second figure of each expected row, 20 and 5, is the stock quantity set here.
        StockRow(kScrew, "20", "5", "20", "5");
        StockRow(kWasher, "5", "1", "5", "1");
        // This count puts the washers ahead of the screws in the class case.
        ExecSql("update kzm_goods set g_xspl=3 where g_sn=?", {kWasher});
        // Never sold, though in stock; sold but stocked in another warehouse only.
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jy, gc_sn, g_xspl) values ('10010003', '螺母', 0, '1000', 9)");
        // The nut has stock and the highest g_xspl, 9, so it would head the class list if a sale
        // were not required.
        StockRow("10010003", "7", "1", "7", "1");
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100002', '10010003', 1, 1, 0)");
        QCOMPARE(ColumnRows(ReturnableGoodsSql(kMainWarehouse, customer, soldOnly, classSn), {"g_sn", "kc_sl"}), rows);
        // In the second warehouse only the nut has stock, and it was never sold. The screws and
        // washers were sold but have no stock row there, so nothing may be offered.
        QCOMPARE(ColumnRows(ReturnableGoodsSql("100002", customer, false), {"g_sn"}), QStringList{});
    }
};

KZM_TEST(TestXsthQuery)

} // namespace test_xsth_query

#include "test_xsth_query.moc"
