// The lists of the lending register over a small set of lendings: which lines
// are outstanding, settled lines shown on request, values at the warehouse's
// cost, the customer, keyword, warehouse and handler conditions, the return
// detail of a goods, and the lists per customer and per goods.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "daily/engine/khjhgl_query.h"
#include "fixture.h"
#include "lendingfixture.h"
#include "testmain.h"

#include <QtTest>

#include "daily/engine/namespace.h"

Q_DECLARE_METATYPE(daily::LentLineFilter)

namespace test_lending_register {

using namespace daily;
using namespace lending_test;

namespace {

const QString kOther = "100003";

QStringList Listed(const SqlText& s, const QStringList& columns)
{
    return ColumnRows(s, columns);
}

// Customer 100002: screws 5 (3 returned) and washers 2 (converted) in March,
// screws 1 in February; customer 100003 screws 4 in March by another handler.
void SeedLendings()
{
    SeedLendingBooks();
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, '北方五金', 'BFWJ', '李四', 0, 0, 0, 0)",
            {kOther});
    // What it owes from before, as its ledger keeps it.
    ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_type, k_djlx, k_ghskh) "
            "values ('YS240101010001', '2024-01-01', 0, 0, 12, 'kh', 'YS', ?)",
            {kOther});
    RecomputeLedgerFrom(kOther, "kh", "2024-01-01");
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100003', '李经理', 0, 0, 1, 1, 1)");
    const QString a = Lend("2024-03-10", {{kScrew, "5"}, {kWasher, "2"}});
    Lend("2024-02-01", {{kScrew, "1"}});
    const QString no = ReserveLendingNo("2024-03-12");
    AddDocumentLine(PostingContext::Current(), no, {.goods = kScrew, .qty = Money(4), .price = {}});
    Must(SaveLending(PostingContext::Current(), {no, kOther, kMainWarehouse, "100003", "2024-03-12", ""}));
    const QList<qint64> ids = LentIds(a);
    Must(PostLentReturn(PostingContext::Current(), {ids[0], kHandler, "2024-03-15", Money(3), "先还"}));
    Must(PostLentConversion(PostingContext::Current(), Conversion(ids[1], "2024-03-15", "2.5", "5", SaleRestReceivable)));
}

LentLineFilter March()
{
    LentLineFilter f;
    f.from = "2024-03-01";
    f.to = "2024-03-31";
    return f;
}

const QStringList kLineColumns = {"kh_name", "jh_rq", "g_sn", "kc_cbj", "jh_sl", "zje", "ck_name", "u_name"};

} // namespace

class TestLendingRegister : public QObject {
    Q_OBJECT
private slots:
    void lentLines_data()
    {
        QTest::addColumn<LentLineFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        const QString a5 = "华南商贸|2024-03-10|10010001|5.5|2|11|主仓库|张三";
        const QString aWasher = "华南商贸|2024-03-10|10010002|1|0|0|主仓库|张三";
        const QString b4 = "北方五金|2024-03-12|10010001|5.5|4|22|主仓库|李经理";
        LentLineFilter f = March();
        QTest::newRow("outstanding, newest first") << f << QStringList{b4, a5};
        f.includeSettled = true;
        QTest::newRow("settled lines shown") << f << QStringList{b4, aWasher, a5};
        f = March();
        f.customerKeyword = " BFWJ ";
        QTest::newRow("customer keyword") << f << QStringList{b4};
        f.customerKeyword = "全部客户";
        QTest::newRow("all customers") << f << QStringList{b4, a5};
        f.customerKeyword = "北方";
        f.customerCode = kCustomer;
        QTest::newRow("picked customer over the keyword") << f << QStringList{a5};
        f = March();
        f.handler = "100003";
        QTest::newRow("handler") << f << QStringList{b4};
        f = March();
        f.warehouse = "999999";
        QTest::newRow("other warehouse") << f << QStringList{};
        f = March();
        f.to = "2024-03-10";
        QTest::newRow("bare end date") << f << QStringList{a5};
        f = March();
        f.goodsCode = kWasher;
        f.includeSettled = true;
        QTest::newRow("one goods") << f << QStringList{aWasher};
    }

    void lentLines()
    {
        QFETCH(LentLineFilter, filter);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedLendings();
        QCOMPARE(Listed(LentLinesSql(filter), kLineColumns), rows);
    }

    // A line whose goods has no stock row in its warehouse, or whose
    // handler is gone, is not listed.
    void linesWithoutTheirRows()
    {
        TestDatabase db;
        SeedLendings();
        LentLineFilter f = March();
        f.includeSettled = true;
        ExecSql("delete from kzm_kcsp where g_sn=?", {kWasher});
        ExecSql("delete from kzm_user where u_sn='100003'");
        BooksPlanted(); // a stock row gone
        QCOMPARE(Listed(LentLinesSql(f), {"g_sn", "jh_sl"}), QStringList{"10010001|2"});
    }

    // Returned quantities positive; a plain return has no amount, a
    // conversion its quantity × price.
    void returnDetail()
    {
        TestDatabase db;
        SeedLendings();
        const QStringList columns = {"jh_rq", "g_name", "dw_name", "jh_dj", "sl", "zje", "u_name", "jh_note"};
        QCOMPARE(Listed(GoodsReturnsSql(kScrew), columns), QStringList{"2024-03-15|螺丝|盒||3||张三|先还"});
        QCOMPARE(Listed(GoodsReturnsSql(kWasher), columns),
                 QStringList{"2024-03-15|垫圈|套|2.5|2|5|张三|留用还货：借货转销售"});
    }

    void perCustomerAndGoods()
    {
        TestDatabase db;
        SeedLendings();
        LentLineFilter f = March();
        QCOMPARE(Listed(LendingCustomersSql(f), {"khsn", "khname", "khlxr", "khlwje", "jhsl", "jhje"}),
                 (QStringList{"100002|华南商贸|王五|0|2|11", "100003|北方五金|李四|12|4|22"}));
        f.includeSettled = true;
        QCOMPARE(Listed(LentGoodsSql(f, ""), {"gsn", "gname", "dwname", "jhsl"}),
                 (QStringList{"10010001|螺丝|盒|6", "10010002|垫圈|套|0"}));
        f.customerCode = kOther;
        QCOMPARE(Listed(LentGoodsSql(f, " LS "), {"gsn", "jhsl"}), QStringList{"10010001|4"});
        QCOMPARE(Listed(LentGoodsSql(f, "DQ"), {"gsn", "jhsl"}), QStringList{});
        QCOMPARE(Listed(CustomerOutstandingSql(kCustomer), {"g_sn", "jh_sl", "g_name"}),
                 (QStringList{"10010001|2|螺丝", "10010001|1|螺丝"}));
    }
};

KZM_TEST_GUILESS(TestLendingRegister)

} // namespace test_lending_register

#include "test_lending_register.moc"
