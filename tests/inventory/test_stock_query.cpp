// The stock query's statements: current stock in one warehouse and over all
// (with the two ways of the average cost), the search, the top-bar query,
// the period figures of every document family, the movement history, the
// cost price correction, and the ends of the periods of the stock alarm's
// detail and the reference search.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "inventory/engine/kcbj_rules.h"
#include "inventory/engine/kccx_jth_rules.h"
#include "inventory/engine/kccx_rules.h"
#include "testmain.h"

#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_stock_query {

using namespace inventory;

namespace {

// The same two codes also serve below as ghs_sn, kh_sn, de_sn and u_sn values. They belong to
// different tables there, so an equal code does not link a warehouse to a supplier or a handler.
const QString kA = QStringLiteral("100001"); // 主仓库
const QString kB = QStringLiteral("100002"); // 配料仓库

// Adds one goods whose short code and specification end in the last two digits of its number:
// 10000002 gets JM02 and 规格02, which the keyword cases search for. The goods' own g_kc stays 0, so
// any stock in the results must come from the rows that Stock adds.
void Goods(const QString& sn, const QString& name, const QVariant& cls, const QString& jj, int forbidden = 0,
           const QString& supplier = QString())
{
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, gc_sn, g_jj, g_sj, g_kc, g_zdkc, g_jy, ghs_sn, gg_name) "
            "values (?, ?, ?, ?, ?, 10, 0, 0, ?, ?, ?)",
            {sn, name, "JM" + sn.right(2), cls.isNull() ? SqlValue::null() : SqlValue(cls.toString()),
             Money::fromString(jj), forbidden,
             supplier, "规格" + sn.right(2)});
}

// Adds the goods' row in one warehouse. kc_xssl is always 1, which lets the cost correction test
// see that the field is left alone.
void Stock(const QString& wh, const QString& sn, const QString& qty, const QString& cost)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, 1)",
            {wh, sn, Money::fromString(qty), Money::fromString(cost)});
}

// The goods of the stock cases.
void SeedStock()
{
    // Over both warehouses the average cost is (10 × 3 + 5 × 6) / 15 = 4, giving the value 60 in
    // the expected rows.
    Goods("10000001", "螺栓", "1000", "4", 0, "100001");
    Stock(kA, "10000001", "10", "3");
    Stock(kB, "10000001", "5", "6");
    // 5 and -5 leave no quantity to divide by. The stock query then falls back on g_jj, 4, while
    // the search shows cost 0.
    Goods("10000002", "垫片", "1000", "4", 0, "100001"); // sums to 0
    Stock(kA, "10000002", "5", "2");
    Stock(kB, "10000002", "-5", "3");
    // For the total of -4 the stock query takes g_jj, 7, and shows -28. The search averages
    // instead: -8 / -4 = 2, so it shows -8.
    Goods("10010001", "螺母", "1001", "7", 0, "100002"); // negative
    Stock(kA, "10010001", "-4", "2");
    // Missing from the stock lists although it has stock, but present in the period summary.
    Goods("10010002", "无类件", QVariant(), "1"); // no class
    Stock(kA, "10010002", "3", "1");
    Goods("10000003", "禁用件", "1000", "1", 1); // forbidden
    Stock(kA, "10000003", "2", "1");
    Goods("10000004", "无库存", "1000", "1"); // no stock row
    Goods("10000005", "零库存", "1000", "5");
    // Unlike goods 10000004, this one has a row, so it is listed with 0 until zero stock is
    // hidden.
    Stock(kA, "10000005", "0", "5");
    // A stock row under a code for which no goods is added here; it must not surface in any of the
    // lists.
    Stock(kA, "00000000", "1", "1");
}

// "g_sn|kcsl|cbjj|kczje" per row, the numbers exact.
QStringList StockRows(const SqlText& s)
{
    // The amounts go through Money, so 15 compares as "15" however many decimals the database
    // returns.
    Query q("Test");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i) {
        // Moves to record i, counted from 0; the reads below take their values from the current
        // record.
        q.setRecNo(i);
        out << QStringList{q.str("g_sn"), q.money("kcsl").toString(), q.money("cbjj").toString(),
                           q.money("kczje").toString()}
                   .join('|');
    }
    return out;
}

// Returns just the goods codes, in the statement's order, for statements that are checked for
// which goods they list and not for their figures.
QStringList Codes(const SqlText& s)
{
    Query q("Test");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i) out << q.text(i, q.fieldIndex("g_sn"));
    return out;
}

// Inserts a document header with the five fields every caller needs, plus optional ones.
// extraColumns is a comma-separated list and must name exactly as many columns as extra has
// values, in the same order, since the marks are counted from extra and the names are not checked.
void Header(const char* table, const QString& noColumn, const QString& no, const QString& dateColumn,
            const QString& date, const QString& extraColumns = {}, const SqlParams& extra = {})
{
    QString cols = noColumn + ", " + dateColumn + ", ck_sn, u_sn, a_name";
    QString marks = "?, ?, ?, ?, ?";
    // Every header belongs to the main warehouse and to handler 100002, for whom SeedNames adds
    // the staff row.
    SqlParams p{no, date, kA, "100002", "op"};
    if (!extraColumns.isEmpty()) {
        cols += ", " + extraColumns;
        for (int i = 0; i < extra.size(); ++i) marks += ", ?";
        p += extra;
    }
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // values are all bound.
    ExecSql(QString("insert into %1 (%2) values (%3)").arg(table, cols, marks), p);
}

// One document of every family for goods 10000001, dated `date`.
void SeedDocuments(const QString& date, const QString& suffix)
{
    // Builds numbers such as CJ240310010001. The middle part stays 240310 whatever the date is, so
    // each call in a test needs its own suffix to keep the numbers apart, and the last six
    // characters tell which set a document came from.
    auto no = [&](const char* p) { return QString(p) + "240310" + suffix; };
    Header("kzm_jhd", "j_sn", no("CJ"), "j_jhrq", date, "ghs_sn", {"100001"});
    ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values (?, '10000001', 2, 10, 20)", {no("CJ")});
    // Takes 1 piece and 2 in money back out of the receipt's 10 and 20, which leaves the net
    // purchase at 9 and 18.
    Header("kzm_thd", "gl_djh", no("CT"), "th_thrq", date, "ghs_sn", {"100001"});
    ExecSql("insert into kzm_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje) values (?, '10000001', 2, 1, 2)", {no("CT")});
    Header("kzm_lsxsd", "gl_djh", no("XS"), "ls_xsrq", date, "kh_sn", {"100001"});
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje) values (?, '10000001', 5, 4, 20)", {no("XS")});
    // Against the sale of 4 for 20 this return of 1 for 5 leaves a net sale of 3 for 15.
    Header("kzm_xsthd", "gl_djh", no("XT"), "th_xsrq", date, "kh_sn", {"100001"});
    ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje) values (?, '10000001', 5, 1, 5)", {no("XT")});
    Header("kzm_scjgd", "gl_djh", no("JG"), "jg_scrq", date, "de_sn", {"100001"});
    // 6 made with jg_bfsl 1: the summary shows both figures, while the movement history counts 6 -
    // 1 = 5 coming in.
    ExecSql("insert into kzm_scjgdlb (gl_djh, g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb) values (?, '10000001', 6, 1, 3, 18)",
            {no("JG")});
    // The material line names the made goods in g_sn and the consumed goods in pl_gsn. It
    // therefore shows in the history of 10000002, as 12 going out, and not in that of 10000001.
    ExecSql("insert into kzm_scjgdpl (gl_djh, g_sn, pl_gsn, pl_zsl, pl_cb, pl_zcb, ck_sn) "
            "values (?, '10000001', '10000002', 12, 1, 12, ?)",
            {no("JG"), kA});
    // This family has no line table; the goods and quantities sit in the document itself. wf_sl is
    // 8 and wf_shsl 7, and the history counts the 7.
    ExecSql("insert into kzm_wfjgd (gl_djh, g_sn, ghs_sn, ck_sn, wf_fdrq, wf_sl, wf_dj, wf_yfje, wf_sfje, wf_shsl, u_sn, "
            "a_name) values (?, '10000001', '100001', ?, ?, 8, 2, 16, 10, 7, '100002', 'op')",
            {no("WF"), kA, date});
    Header("kzm_scrkd", "gl_djh", no("SC"), "sc_rq", date, "sc_flag, de_sn", {1, "100001"});
    ExecSql("insert into kzm_scrksp (gl_djh, g_sn, sc_dj, sc_sl, sc_zje, sc_flag) values (?, '10000001', 3, 9, 27, 1)",
            {no("SC")});
    // A return keeps its quantity positive and is marked by sc_flag -1 in both header and line.
    // The net is 9 - 2 = 7 pieces and 27 - 6 = 21 in money.
    Header("kzm_scrkd", "gl_djh", no("ST"), "sc_rq", date, "sc_flag, de_sn", {-1, "100001"});
    ExecSql("insert into kzm_scrksp (gl_djh, g_sn, sc_dj, sc_sl, sc_zje, sc_flag) values (?, '10000001', 3, 2, 6, -1)",
            {no("ST")});
    Header("kzm_bmlyd", "gl_djh", no("LY"), "ly_rq", date, "de_sn", {"100001"});
    ExecSql("insert into kzm_bmlysp (gl_djh, g_sn, ly_dj, ly_sl, ly_zje, ly_flag) values (?, '10000001', 2, 3, 6, 1)",
            {no("LY")});
    // Here the direction is on the line alone, in ly_flag. The net issue is 3 - 1 = 2 pieces and 6
    // - 2 = 4 in money.
    Header("kzm_bmlyd", "gl_djh", no("LT"), "ly_rq", date, "de_sn", {"100001"});
    ExecSql("insert into kzm_bmlysp (gl_djh, g_sn, ly_dj, ly_sl, ly_zje, ly_flag) values (?, '10000001', 2, 1, 2, -1)",
            {no("LT")});
}

// Adds the staff row for the handler that Header writes. The history shows its name, and the stock
// alarm's detail leaves out documents whose handler has no staff row.
void SeedNames()
{
    ExecSql("insert into kzm_user (u_sn, u_name, u_cg, u_xs, u_kc) values ('100002', '张三', 1, 1, 1)");
}

// The figures of the period summary's row, in this order.
const QStringList kSummaryFields{"jhsl", "jhje", "thsl", "thje", "zjhsl", "zjhje", "xssl", "xsje", "xsthsl", "xsthje",
                                 "zxssl", "zxsje", "jgsl", "bfsl", "zcb", "wfsl", "shsl", "yfje", "sfje",
                                 "scrksl", "scrkje", "bmlysl", "bmlyje"};

// The goods' figures in the period summary; none when it has no row.
QStringList SummaryFigures(const QString& from, const QString& to, const QString& goods)
{
    Query q("Test");
    const SqlText s = PeriodSummarySql(from, to, "");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    // A successful locate also makes the goods' row the current one, which the reads below depend
    // on.
    if (q.locate("g_sn", goods))
        for (const QString& f : kSummaryFields) out << q.money(f).toString();
    return out;
}

// Runs the statement and joins one column over all rows with commas, so a single text shows both
// order and count. An empty value leaves an empty place between two commas, while no rows at all
// give an empty text.
QString Field(const SqlText& s, const QString& field)
{
    Query q("Test");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i) {
        q.setRecNo(i);
        // The quantities are read as Money so that decimals added by the database do not matter;
        // other columns are compared as plain text.
        const bool number = field == "rksl" || field == "cksl";
        out << (number ? q.money(field).toString() : q.str(field));
    }
    return out.join(',');
}

} // namespace

class TestStockQuery : public QObject {
    Q_OBJECT
private slots:
    void currentStock_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("hideZero");
        QTest::addColumn<bool>("forbidden");
        QTest::addColumn<QStringList>("rows");
        // Over all warehouses: the averaged cost when the sum is above 0, else g_jj.
        QTest::newRow("all warehouses")
            << "" << "" << "" << false << false
            << QStringList{"10000001|15|4|60", "10000002|0|4|0", "10000005|0|5|0", "10010001|-4|7|-28"};
        // With a warehouse chosen, its own cost is used even for negative stock: 10010001 shows 2,
        // not the 7 of its g_jj.
        QTest::newRow("one warehouse: its own rows and costs")
            << kA << "" << "" << false << false
            << QStringList{"10000001|10|3|30", "10000002|5|2|10", "10000005|0|5|0", "10010001|-4|2|-8"};
        QTest::newRow("the other warehouse") << kB << "" << "" << false << false
                                              << QStringList{"10000001|5|6|30", "10000002|-5|3|-15"};
        // The class decides, not the goods code: 10010002 also begins with 1001 but has no class
        // and stays out.
        QTest::newRow("class prefix") << "" << "1001" << "" << false << false << QStringList{"10010001|-4|7|-28"};
        // It is the total that counts as zero: 10000002 disappears although it has 5 and -5 in the
        // two warehouses.
        QTest::newRow("zero stock left out") << "" << "" << "" << true << false
                                             << QStringList{"10000001|15|4|60", "10010001|-4|7|-28"};
        QTest::newRow("forbidden goods shown")
            << kA << "1000" << "" << false << true
            << QStringList{"10000001|10|3|30", "10000002|5|2|10", "10000003|2|1|2", "10000005|0|5|0"};
        // 10010002 carries the same specification text, yet without a class it is not listed.
        QTest::newRow("keyword over the specification") << "" << "" << "规格02" << false << false
                                                        << QStringList{"10000002|0|4|0"};
        QTest::newRow("keyword with a wildcard is literal") << "" << "" << "%" << false << false << QStringList{};
    }

    void currentStock()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, classCode);
        QFETCH(QString, keyword);
        QFETCH(bool, hideZero);
        QFETCH(bool, forbidden);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedStock();
        // The condition is filled by position, and the last two values are both bool: hiding zero
        // stock comes first, then showing forbidden goods. Swapping them would still compile.
        QCOMPARE(StockRows(StockQuerySql({warehouse, classCode, keyword, hideZero, forbidden})), rows);
    }

    // The search averages a negative sum and gives 0 for a zero sum; it lists
    // goods of the chosen supplier (or goods with any supplier), with the
    // stock condition.
    void search_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("rows");
        // An empty operator means no stock condition, so the number beside it has no effect.
        // 10000005 is missing because it was added without a supplier.
        QTest::newRow("every goods with a supplier")
            << "" << "" << "" << 0 << QStringList{"10000001|15|4|60", "10000002|0|0|0", "10010001|-4|2|-8"};
        QTest::newRow("one supplier") << "" << "100002" << "" << 0 << QStringList{"10010001|-4|2|-8"};
        QTest::newRow("stock above") << "" << "" << ">=" << 1 << QStringList{"10000001|15|4|60"};
        // The condition is tested on the warehouse's own quantity. 10000002 passes with -5,
        // although its total over both warehouses is 0.
        QTest::newRow("one warehouse, not zero") << kB << "" << "<>" << 0
                                                 << QStringList{"10000001|5|6|30", "10000002|-5|3|-15"};
    }

    void search()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, supplier);
        QFETCH(QString, op);
        QFETCH(int, number);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedStock();
        const Outcome<SqlText> s = StockSearchSql({warehouse, supplier, op, number});
        // A refusal ends the test here; the next line may take the statement out only after this
        // check.
        QVERIFY(s);
        QCOMPARE(StockRows(*s), rows);
    }

    // The operator becomes part of the statement's text, since it cannot be bound like a value. A
    // text that merely begins with a valid comparison must therefore be refused as a whole, before
    // any statement is returned.
    void searchRefusesAnOperatorOutsideTheList()
    {
        TestDatabase db;
        QVERIFY(!StockSearchSql({"", "", "=0 or 1=1 --", 0}));
    }

    // The top bar's query: quantities only, keyword not over the specification.
    void quantityQuery()
    {
        TestDatabase db;
        SeedStock();
        QCOMPARE(Codes(StockQtySql({"", "", "", false, false})),
                 QStringList({"10000001", "10000002", "10000005", "10010001"}));
        // The same keyword finds 10000002 in the full stock query, which does search the
        // specification.
        QCOMPARE(Codes(StockQtySql({"", "", "规格02", false, false})), QStringList());
        QCOMPARE(Codes(StockQtySql({"", "", "JM02", false, false})), QStringList({"10000002"}));
        // One warehouse: its own rows, zero ones left out when asked.
        QCOMPARE(Codes(StockQtySql({kB, "", "", false, false})), QStringList({"10000001", "10000002"}));
        // Zero is judged per warehouse here: 10000002 stays with its 5 in the main one although
        // its total is 0, and 10000005 is left out.
        QCOMPARE(Codes(StockQtySql({kA, "", "", true, false})), QStringList({"10000001", "10000002", "10010001"}));
    }

    // One figure per family; production and department returns count negative;
    // documents outside the period count nothing; goods without a class are listed.
    void periodSummary()
    {
        TestDatabase db;
        SeedStock();
        SeedNames();
        SeedDocuments("2024-03-10", "010001");
        // The second set is dated one day after the period; if it were counted, the figures below
        // would double.
        SeedDocuments("2024-04-01", "010002");
        Query q("Test");
        const SqlText s = PeriodSummarySql("2024-03-01", "2024-03-31", "");
        q.setSql(s.sql, s.params);
        q.open();
        QVERIFY(q.locate("g_sn", "10000001"));
        const QStringList& fields = kSummaryFields;
        QStringList got;
        for (const QString& f : fields) got << q.money(f).toString();
        // The numbers follow the order of kSummaryFields. The net ones derive from their
        // neighbours: 9 = 10 - 1, 18 = 20 - 2, 3 = 4 - 1 and 15 = 20 - 5; the last four are
        // already net of returns.
        QCOMPARE(got.join(' '), QString("10 20 1 2 9 18 4 20 1 5 3 15 6 1 18 8 7 16 10 7 21 2 4"));
        // This goods has neither a class nor a document, so goods are listed whether or not they
        // moved.
        QVERIFY(q.locate("g_sn", "10010002"));
        QVERIFY(!q.locate("g_sn", "00000000"));
        QVERIFY(!q.locate("g_sn", "10000003")); // forbidden

        // An end before the start: every figure 0.
        const SqlText none = PeriodSummarySql("2024-03-31", "2024-03-01", "螺栓");
        q.setSql(none.sql, none.params);
        q.open();
        // The period limits the figures and not the goods, so the one goods found by the keyword
        // keeps its row even when no date can match.
        QCOMPARE(q.recordCount(), 1);
        for (const QString& f : fields) QCOMPARE(q.money(f), Money());
    }

    // One row per member kind, each with its text, direction and warehouse.
    void historyListsEveryKind()
    {
        TestDatabase db;
        SeedStock();
        SeedNames();
        SeedDocuments("2024-03-10", "010001");
        // A transfer has two warehouses, ck_out and ck_in, and no ck_sn, so the Header helper does
        // not fit it.
        ExecSql("insert into kzm_kcdbd (gl_djh, db_dbrq, ck_out, ck_in, u_sn, a_name) "
                "values ('DB240310010001', '2024-03-10', ?, ?, '100002', 'op')",
                {kA, kB});
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl) values ('DB240310010001', '10000001', 2)");
        // No note is given, which is why the expected text ends right after the colon in "报损:";
        // the next document has a note and shows it there.
        Header("kzm_bsd", "gl_djh", "BS240310010001", "bs_bsrq", "2024-03-10");
        ExecSql("insert into kzm_bssp (gl_djh, g_sn, bs_sl) values ('BS240310010001', '10000001', 1)");
        Header("kzm_byd", "gl_djh", "BY240310010001", "by_byrq", "2024-03-10", "by_note", {"盘盈"});
        ExecSql("insert into kzm_bysp (gl_djh, g_sn, by_sl) values ('BY240310010001', '10000001', 1)");
        // The goods being split stands in the header and goes down by 2, so no line is needed for
        // this history.
        Header("kzm_cfd", "gl_djh", "CF240310010001", "cf_cfrq", "2024-03-10", "g_sn, cf_sl, cf_cbj",
               {"10000001", 2, 3});
        // The header holds the bundle 10000002, which gains 1. The line below holds the part
        // 10000001, of which 3 are used up, so one document gives opposite movements for two
        // goods.
        Header("kzm_kbd", "gl_djh", "KB240310010001", "kb_kbrq", "2024-03-10", "g_sn, kb_sl, kb_cbj",
               {"10000002", 1, 9});
        ExecSql("insert into kzm_kbsp (gl_djh, g_sn, kb_dj, kb_sl, kb_zje) values ('KB240310010001', '10000001', 3, 3, 9)");
        const SqlText h = MovementHistorySql("10000001", "2024-03-01", "2024-03-31", "");
        // The rows come grouped by kind, not by number or entry order. The transfer gives two rows
        // with the same text, first the one going out and then the one coming in; the three lists
        // below follow the same sixteen positions.
        QCOMPARE(Field(h, "dnote"), QString("进货入库,退货出库,销售出库,退货入库,从(主仓库)调拨到(配料仓库),"
                                           "从(主仓库)调拨到(配料仓库),报损:,报溢:盘盈,拆分减少,捆绑减少,生产增加,"
                                           "外发增加,部门退回入库,部门领用出库,生产入库,生产退库"));
        QCOMPARE(Field(h, "rksl"), QString("10,0,0,1,0,2,0,1,0,0,5,7,1,0,9,0"));
        QCOMPARE(Field(h, "cksl"), QString("0,1,4,0,2,0,1,0,2,3,0,0,0,3,0,2"));
        // The twelfth name is empty: the outsourced receipt shows no warehouse although its
        // document has one in ck_sn.
        QCOMPARE(Field(h, "ck_name"), QString("主仓库,主仓库,主仓库,主仓库,主仓库,配料仓库,主仓库,主仓库,主仓库,主仓库,"
                                             "主仓库,,主仓库,主仓库,主仓库,主仓库"));
        // No supplier is added by this test, so the name comes from the data the test database
        // starts with; SeedNames provides just the handler's.
        QCOMPARE(Field(h, "ghskh").split(',').value(0), QString("普通供货商"));
        QCOMPARE(Field(h, "u_name").split(',').value(0), QString("张三"));
        // A warehouse keeps its own half of the transfer; the outsourced receipt has none.
        const SqlText b = MovementHistorySql("10000001", "2024-03-01", "2024-03-31", kB);
        QCOMPARE(Field(b, "djh"), QString("DB240310010001"));
        QCOMPARE(Field(b, "rksl"), QString("2"));
        // A material shows what consumed it.
        const SqlText m = MovementHistorySql("10000002", "2024-03-01", "2024-03-31", "");
        QCOMPARE(Field(m, "dnote"), QString("捆绑增加,材料减少"));
        // 12 is the pl_zsl of the material line; the bundle row only adds stock and has 0 here.
        QCOMPARE(Field(m, "cksl"), QString("0,12"));
        // Outside the period nothing.
        QCOMPARE(Field(MovementHistorySql("10000001", "2024-04-01", "2024-04-30", ""), "djh"), QString());
    }

    // Documents dated on the period's first and last day count, those of the
    // days just outside do not: every figure twice the one set's, and the
    // history holds the two days' movements only.
    void periodCountsBothEnds()
    {
        TestDatabase db;
        SeedStock();
        SeedNames();
        const QStringList inside{"010004", "010005"};
        // Two sets lie on the period's edges and two on the days next to them, so an end moved by
        // one day in either direction changes the figures.
        for (const auto& [date, suffix] : QList<std::pair<QString, QString>>{
                 {"2024-02-29", "010003"}, {"2024-03-01", "010004"}, {"2024-03-31", "010005"}, {"2024-04-01", "010002"}})
            SeedDocuments(date, suffix);
        QStringList twice;
        // Doubles each figure of a single set through Money, for example 10 to 20, and formats it
        // the same way as the query's results.
        for (const QString& f : QString("10 20 1 2 9 18 4 20 1 5 3 15 6 1 18 8 7 16 10 7 21 2 4").split(' '))
            twice << (Money::fromString(f) * Money(2)).toString();
        QCOMPARE(SummaryFigures("2024-03-01", "2024-03-31", "10000001"), twice);
        const QStringList numbers = Field(MovementHistorySql("10000001", "2024-03-01", "2024-03-31", ""), "djh").split(',');
        QVERIFY(!numbers.isEmpty());
        for (const QString& no : numbers) QVERIFY2(inside.contains(no.right(6)), qPrintable(no));
        // Each of the two days must supply half of the numbers. Ten movements per set make twenty
        // in total, so a family that missed just one end of the period would upset the balance.
        for (const QString& suffix : inside)
            QVERIFY2(std::count_if(numbers.begin(), numbers.end(), [&](const QString& n) { return n.endsWith(suffix); }) ==
                         numbers.size() / 2,
                     qPrintable(numbers.join(',')));
    }

    // The stock alarm's detail and the reference search count the documents
    // of the period's first and last day, stamped with a time or not, and
    // none of the days just outside: every quantity three times one set's.
    void alarmDetailAndReferenceSearchCountBothEnds()
    {
        TestDatabase db;
        SeedStock();
        SeedNames();
        const QStringList inside{"010004", "010005", "010006"};
        // The set stamped 17:45 on the last day is the critical one: compared as text it is
        // greater than 2024-03-31, so a plain "not after the end" test would lose it.
        for (const auto& [date, suffix] : QList<std::pair<QString, QString>>{{"2024-02-29", "010003"},
                                                                             {"2024-03-01", "010004"},
                                                                             {"2024-03-31", "010005"},
                                                                             {"2024-03-31 17:45", "010006"},
                                                                             {"2024-04-01", "010002"}})
            SeedDocuments(date, suffix);
        const SqlText detail = AlarmDetailSql("10000001", "2024-03-01", "2024-03-31", "");
        QStringList got;
        // Shortens CJ240310010004 to CJ010004, keeping the kind and the set.
        for (const QString& no : Field(detail, "djh").split(',')) got << no.left(2) + no.right(6);
        got.sort();
        QStringList want;
        // Four kinds times three sets give twelve numbers. Both loops run in ascending order, so
        // the list is already sorted like the one above.
        for (const char* kind : {"CJ", "CT", "XS", "XT"})
            for (const QString& suffix : inside) want << kind + suffix;
        QCOMPARE(got, want);
        // Each set brings in 10 received and 1 returned by the customer, and 3 × 11 = 33. The
        // detail's parameters can be passed on unchanged because the outer select adds no marks.
        QCOMPARE(QueryMoney("select sum(rksl) from (" + detail.sql + ") as t", detail.params).toString(), QString("33"));
        // Going out are 1 returned to the supplier and 4 sold per set: 3 × 5 = 15.
        QCOMPARE(QueryMoney("select sum(cksl) from (" + detail.sql + ") as t", detail.params).toString(), QString("15"));

        const SqlText search = ReferenceConditionSql("2024-03-01", "2024-03-31", "", Money(), Money());
        QCOMPARE(Field(search, "g_sn"), QString("10000001"));
        // The sales figure is net of returns here: 3 × (4 - 1) = 9.
        QCOMPARE(Field(search, "xssl"), QString("9"));
    }

    // Two lines equal in every shown column are two movements.
    void historyKeepsIdenticalLines()
    {
        // Two lines alike in every column must stay two rows; a plain UNION would merge them and
        // the history would lose a sale of 4.
        TestDatabase db;
        SeedStock();
        SeedNames();
        Header("kzm_lsxsd", "gl_djh", "XS240310010001", "ls_xsrq", "2024-03-10", "kh_sn", {"100001"});
        for (int i = 0; i < 2; ++i)
            ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje) "
                    "values ('XS240310010001', '10000001', 5, 4, 20)");
        // The period starts and ends on the same day, which still counts as one full day.
        QCOMPARE(Field(MovementHistorySql("10000001", "2024-03-10", "2024-03-10", ""), "cksl"), QString("4,4"));
        QCOMPARE(Field(WarehouseStockSql("10000001"), "ck_name"), QString("主仓库,配料仓库"));
    }

    // Only kc_cbj of that warehouse's row changes; a price must be a number ≥ 0.
    void costCorrection()
    {
        TestDatabase db;
        SeedStock();
        // Ordered by id, the rows stand in the order SeedStock added them, so index 1 is goods
        // 10000001 in the second warehouse.
        const QStringList before = Rows("select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id");
        QCOMPARE(CorrectWarehouseCost("", "10000001", "5").refusal(), QString("请选择仓库后在进行均价的维护操作！"));
        QVERIFY(!CorrectWarehouseCost(kA, "10000001", "-1"));
        QVERIFY(!CorrectWarehouseCost(kA, "10000001", "abc"));
        // None of the three refused calls may leave a trace in any stock row.
        QCOMPARE(Rows("select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id"), before);
        // The result is the number of rows changed. The new price 7.25 has to reach this row
        // alone, while the same goods in the main warehouse keeps its 3.
        QCOMPARE(*CorrectWarehouseCost(kB, "10000001", "7.25"), 1);
        QStringList after = before;
        after[1] = "100002|10000001|5|7.25|1";
        QCOMPARE(Rows("select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id"), after);
        // There is no row for this goods in that warehouse. The call is accepted and reports 0
        // rows, which is not the same as a refusal.
        QCOMPARE(*CorrectWarehouseCost(kB, "10010001", "1"), 0);
    }

    void batchListNewestFirst()
    {
        TestDatabase db;
        SeedStock();
        // The older batch is inserted first, so the expected order cannot come from the order of
        // entry. The third batch belongs to another goods and must stay out.
        ExecSql("insert into kzm_tkc (g_sn, t_jhrq, t_sl, ck_sn) values ('10000001', '2024-01-01', 3, '100001')");
        ExecSql("insert into kzm_tkc (g_sn, t_jhrq, t_sl, ck_sn) values ('10000001', '2024-02-01', 4, '100001')");
        ExecSql("insert into kzm_tkc (g_sn, t_jhrq, t_sl, ck_sn) values ('10000002', '2024-02-01', 9, '100001')");
        QCOMPARE(Field(BatchListSql("10000001"), "t_jhrq"), QString("2024-02-01,2024-01-01"));
    }
};

// The class works on statements and data without opening a window, so it is registered without a
// GUI, unlike the two window tests.
KZM_TEST_GUILESS(TestStockQuery)

} // namespace test_stock_query

#include "test_stock_query.moc"
