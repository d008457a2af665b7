// Quotations: the register's searches (period with the bare end, partner and
// goods texts, the staff member, the joins that leave out a quotation whose
// goods, partner or staff row is gone), the batch save with its refusals
// writing nothing, each operator's and each side's staged lines kept apart,
// a failure at any statement of the save leaving the books as they were, and
// the price change and deletion of one saved quotation.
#include "fixture.h"
#include "quotefixture.h"
#include "testmain.h"

#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_quotations {

using namespace daily;
using namespace quote_test;

namespace {

const QStringList kListed = {"kh_name", "g_sn", "kb_bj", "u_name"};

// Customer quotations: four listed, two whose staff or goods row is missing.
void SeedCustomerQuotes()
{
    CustomerQuote({kCustomer, kScrew, "10.5", "2024-05-01", kHandler});
    CustomerQuote({kCustomer2, kWasher, "1.8", "2024-05-03", kStaff2});
    CustomerQuote({kCustomer, kWasher, "2.2", "2024-05-31", kStaff2});
    CustomerQuote({kCustomer2, kScrew, "9", "2024-06-01", kHandler});
    CustomerQuote({kCustomer, kScrew, "11", "2024-05-02", "100009"});
    CustomerQuote({kCustomer, "99999999", "12", "2024-05-02", kHandler});
}


} // namespace

class TestQuotations : public QObject {
    Q_OBJECT
private slots:
    void customerSearch_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QStringList>("rows");
        const QString a = "华南商贸|10010001|10.5|张三", b = "张记五金|10010002|1.8|李四", c = "华南商贸|10010002|2.2|李四",
                      d = "张记五金|10010001|9|张三";
        QTest::newRow("the month, its last day included") << "2024-05-01" << "2024-05-31" << "" << "" << "" << QStringList{a, b, c};
        QTest::newRow("the year") << "2024-01-01" << "2024-12-31" << "" << "" << "" << QStringList{a, b, c, d};
        QTest::newRow("one day") << "2024-05-03" << "2024-05-03" << "" << "" << "" << QStringList{b};
        QTest::newRow("start after end") << "2024-06-01" << "2024-05-01" << "" << "" << "" << QStringList{};
        QTest::newRow("全部客户 is every customer") << "2024-01-01" << "2024-12-31" << " 全部客户 " << "" << ""
                                               << QStringList{a, b, c, d};
        QTest::newRow("a name fragment typed") << "2024-01-01" << "2024-12-31" << "张" << "" << "" << QStringList{b, d};
        QTest::newRow("a short code typed") << "2024-01-01" << "2024-12-31" << "HNSM" << "" << "" << QStringList{a, c};
        QTest::newRow("a customer code typed") << "2024-01-01" << "2024-12-31" << "100003" << "" << "" << QStringList{b, d};
        QTest::newRow("goods by short code") << "2024-01-01" << "2024-12-31" << "" << "DQ" << "" << QStringList{b, c};
        QTest::newRow("goods by specification") << "2024-01-01" << "2024-12-31" << "" << "M6" << "" << QStringList{a, d};
        QTest::newRow("goods by code") << "2024-01-01" << "2024-12-31" << "" << "10010002" << "" << QStringList{b, c};
        QTest::newRow("goods by name") << "2024-01-01" << "2024-12-31" << "" << "螺" << "" << QStringList{a, d};
        QTest::newRow("a wildcard is a character") << "2024-01-01" << "2024-12-31" << "%" << "" << "" << QStringList{};
        QTest::newRow("the staff member") << "2024-01-01" << "2024-12-31" << "" << "" << kStaff2 << QStringList{b, c};
        QTest::newRow("staff, goods and customer at once")
            << "2024-01-01" << "2024-12-31" << "华南" << "垫圈" << kStaff2 << QStringList{c};
        QTest::newRow("staff without such goods") << "2024-01-01" << "2024-12-31" << "" << "螺丝" << kStaff2 << QStringList{};
    }

    void customerSearch()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, partner);
        QFETCH(QString, goods);
        QFETCH(QString, staff);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedQuoteBooks();
        SeedCustomerQuotes();
        QCOMPARE(ColumnRows(CustomerQuotationsSql({from, to, partner, goods, staff}), kListed), rows);
    }

    // Supplier quotations carry the unnamed staff row: they are listed only
    // while it exists; the staff condition is not the supplier side's.
    void supplierSearch()
    {
        TestDatabase db;
        SeedQuoteBooks();
        SupplierQuote({kSupplier, kScrew, "3.5", "2024-05-02", kSupplierQuoteStaff});
        SupplierQuote({kSupplier, kWasher, "0.9", "2024-05-04", kSupplierQuoteStaff});
        SupplierQuote({"100099", kWasher, "0.8", "2024-05-04", kSupplierQuoteStaff});
        const QStringList cols = {"ghs_name", "g_sn", "gb_bj"};
        const auto list = [&](const QString& partner, const QString& goods) {
            return ColumnRows(SupplierQuotationsSql({"2024-05-01", "2024-05-31", partner, goods, kStaff2}), cols);
        };
        QCOMPARE(list("", ""), (QStringList{"宏达五金|10010001|3.5", "宏达五金|10010002|0.9"}));
        QCOMPARE(list("全部供货商", "LS"), QStringList{"宏达五金|10010001|3.5"});
        QCOMPARE(list("hdwj", ""), (QStringList{"宏达五金|10010001|3.5", "宏达五金|10010002|0.9"}));
        QCOMPARE(list("华南", ""), QStringList{});
        ExecSql("delete from kzm_user where u_sn='100001'");
        QCOMPARE(list("", ""), QStringList{});
    }

    // The batch of two staged goods becomes two rows of that day with the
    // same note, staff and customer; only the window's lines of that side are
    // taken, in the order staged, and only they leave the staging (another
    // window's, of the same operator, stay).
    void saveTakesTheWindowsSide()
    {
        TestDatabase db;
        SeedQuoteBooks();
        Must(StageQuoteLine(As("admin"), kQuoteKey, QuoteSide::Customer, kWasher, Money::fromString("2.5")));
        Must(StageQuoteLine(As("admin"), "K-other", QuoteSide::Customer, kScrew, Money(7)));
        Must(StageQuoteLine(As("admin"), kQuoteKey, QuoteSide::Supplier, kScrew, Money(3)));
        const qint64 screw = Must(StageQuoteLine(As("admin"), kQuoteKey, QuoteSide::Customer, kScrew, Money(0)));
        Must(SetStagedQuotePrice(kQuoteKey, screw, Money::fromString("12.5")));
        // Another window's line is not this window's to change.
        const qint64 clerks = Rows("select id from kzm_bjtemp where yl_djh='K-other'").first().toLongLong();
        QVERIFY(!SetStagedQuotePrice(kQuoteKey, clerks, Money(1)));

        QCOMPARE(Must(SaveQuotations(CustomerBatch())), 2);
        QCOMPARE(Rows("select g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note from kzm_khbj order by id"),
                 (QStringList{"10010002|2.5|100002|2024-05-03|100002|admin|含税（13％）",
                              "10010001|12.5|100002|2024-05-03|100002|admin|含税（13％）"}));
        QCOMPARE(Rows("select yl_djh, bj_lx, g_sn, ts_dj from kzm_bjtemp order by id"),
                 (QStringList{"K-other|kh|10010001|7", kQuoteKey + "|ghs|10010001|3"}));

        QuoteBatch supplier{QuoteSide::Supplier, "宏达五金", kSupplier, QString(), "", "2024-05-04", kQuoteKey};
        QCOMPARE(Must(SaveQuotations(supplier)), 1);
        QCOMPARE(Rows("select g_sn, gb_bj, ghs_sn, gb_bjrq, u_sn, a_name from kzm_ghsbj"),
                 QStringList{"10010001|3|100002|2024-05-04|100001|admin"});
        // Nothing staged: nothing saved, no refusal.
        QCOMPARE(Must(SaveQuotations(supplier)), 0);
        QCOMPARE(Rows("select count(*) from kzm_ghsbj"), QStringList{"1"});
    }

    void refusals_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("refusal");
        const int kh = int(QuoteSide::Customer), ghs = int(QuoteSide::Supplier);
        QTest::newRow("no customer") << kh << "  " << "" << kHandler << "客户名称必须填写！";
        QTest::newRow("a customer typed, not picked") << kh << "华南" << "" << kHandler << "客户名称不正确，重新填写！";
        QTest::newRow("a customer no longer there") << kh << "旧客户" << "100099" << kHandler << "客户名称不正确，重新填写！";
        QTest::newRow("a forbidden customer") << kh << kCustomerName << "forbidden" << kHandler << "客户名称不正确，重新填写！";
        QTest::newRow("no staff member named") << kh << kCustomerName << kCustomer << "" << "请选择报价人！";
        QTest::newRow("the unnamed staff row") << kh << kCustomerName << kCustomer << "100001" << "请选择报价人！";
        QTest::newRow("a staff member no longer there") << kh << kCustomerName << kCustomer << "100099" << "请选择报价人！";
        QTest::newRow("no supplier") << ghs << "" << "" << "" << "供货商名称必须填写！";
        QTest::newRow("a supplier typed, not picked") << ghs << "宏达" << "" << "" << "供货商名称不正确，重新填写！";
        QTest::newRow("a customer's code as supplier") << ghs << "宏达五金" << "100099" << "" << "供货商名称不正确，重新填写！";
    }

    // A refused save writes nothing and leaves the staged lines.
    void refusals()
    {
        QFETCH(int, side);
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QString, staff);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedQuoteBooks();
        if (code == "forbidden") {
            ExecSql("update kzm_khxx set kh_forbid=1 where kh_sn=?", {kCustomer});
            code = kCustomer;
        }
        Must(StageQuoteLine(As("admin"), kQuoteKey, QuoteSide(side), kScrew, Money(8)));
        const auto before = FullDump();
        const auto r = SaveQuotations({QuoteSide(side), text, code, staff, "", "2024-05-03", kQuoteKey});
        QVERIFY(!r);
        QCOMPARE(r.refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A negative price is refused wherever it is given: staging, changing a
    // staged line, changing a saved quotation; 0 is a price.
    void negativePrices()
    {
        TestDatabase db;
        SeedQuoteBooks();
        const Money minus = Money::fromString("-0.01");
        const auto staged = StageQuoteLine(As("admin"), kQuoteKey, QuoteSide::Customer, kScrew, minus);
        QVERIFY(!staged);
        QCOMPARE(staged.refusal(), QString("报价不能为负数！"));
        const qint64 id = Must(StageQuoteLine(As("admin"), kQuoteKey, QuoteSide::Customer, kScrew, Money()));
        QCOMPARE(SetStagedQuotePrice(kQuoteKey, id, minus).refusal(), QString("报价不能为负数！"));
        // A negative price that reached the staging some other way is not saved.
        ExecSql("update kzm_bjtemp set ts_dj=-1 where id=?", {id});
        QCOMPARE(SaveQuotations(CustomerBatch()).refusal(), QString("报价不能为负数！"));
        QCOMPARE(Rows("select count(*) from kzm_khbj"), QStringList{"0"});
        CustomerQuote({kCustomer, kScrew, "12.5", "2024-05-01", kHandler, "旧"});
        QCOMPARE(SetQuotationPrice(QuoteSide::Customer, 1, minus).refusal(), QString("报价不能为负数！"));
        QCOMPARE(Rows("select kb_bj from kzm_khbj"), QStringList{"12.5"});
    }

    void saveFailingAtAnyStatement()
    {
        TestDatabase db;
        SeedQuoteBooks();
        Must(StageQuoteLine(As("admin"), kQuoteKey, QuoteSide::Customer, kScrew, Money(9)));
        Must(StageQuoteLine(As("admin"), kQuoteKey, QuoteSide::Customer, kWasher, Money(2)));
        int statements = 0;
        const QString fault =
            CheckFailureAtEveryStatement([] { Must(SaveQuotations(CustomerBatch())); }, &statements);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(statements >= 2);
    }

    // Changing or deleting a saved quotation touches that row alone, and of
    // it only the price.
    void changeAndDeleteOneQuotation()
    {
        TestDatabase db;
        SeedQuoteBooks();
        CustomerQuote({kCustomer, kScrew, "12.5", "2024-05-01", kHandler, "旧价"});
        CustomerQuote({kCustomer, kScrew, "12.5", "2024-05-01", kHandler, "旧价"});
        SupplierQuote({kSupplier, kScrew, "3", "2024-05-01", kSupplierQuoteStaff});
        Must(SetQuotationPrice(QuoteSide::Customer, 2, Money::fromString("13.25")));
        Must(SetQuotationPrice(QuoteSide::Supplier, 1, Money::fromString("2.75")));
        QCOMPARE(Rows("select id, g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note from kzm_khbj order by id"),
                 (QStringList{"1|10010001|12.5|100002|2024-05-01|100002|admin|旧价",
                              "2|10010001|13.25|100002|2024-05-01|100002|admin|旧价"}));
        QCOMPARE(Rows("select gb_bj, gb_bjrq from kzm_ghsbj"), QStringList{"2.75|2024-05-01"});
        QVERIFY(!SetQuotationPrice(QuoteSide::Customer, 9, Money(1)));
        DeleteQuotation(QuoteSide::Customer, 1);
        QCOMPARE(Rows("select id from kzm_khbj"), QStringList{"2"});
        QCOMPARE(Rows("select count(*) from kzm_ghsbj"), QStringList{"1"});
    }
};

KZM_TEST_GUILESS(TestQuotations)

} // namespace test_quotations

#include "test_quotations.moc"
