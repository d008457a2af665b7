// The open bill's lines at the till: which goods a typed key finds in a
// warehouse, a rescan raising the line it already has, the panels' values
// written on a line, and the stock a bill may take when the books sell only
// what is in stock.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "must.h"
#include "posfixture.h"
#include "pos/engine/posxs_lines.h"
#include "testmain.h"

#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_lines {

using namespace pos;
using namespace pos_test;

namespace {

QStringList Found(const QString& warehouse, const QString& key)
{
    const SqlText s = PosGoodsSql(warehouse, key);
    Query q(QStringLiteral("found"));
    q.setSql(s.sql, s.params);
    q.open();
    QStringList codes;
    for (q.first(); !q.eof(); q.next()) codes << q.str(QStringLiteral("g_sn"));
    return codes;
}

} // namespace

class TestPosLines : public QObject {
    Q_OBJECT
private slots:
    void lookupOffersGoodsInTheWarehouse_data()
    {
        QTest::addColumn<bool>("withoutStock");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        // Screw: 5 in stock; washer: a stock row of 0; bolt: no stock row
        // in the main warehouse; the discount item and a locked goods in stock.
        QTest::newRow("code, stock only") << false << "1001" << QStringList{"10010001"};
        QTest::newRow("code, without stock") << true << "1001" << QStringList{"10010001", "10010002"};
        QTest::newRow("pinyin") << true << "DQ" << QStringList{"10010002"};
        QTest::newRow("barcode") << false << "6901" << QStringList{"10010001"};
        QTest::newRow("name") << false << "螺" << QStringList{"10010001"};
        QTest::newRow("no stock row is never offered") << true << "LSS" << QStringList{};
        QTest::newRow("the discount item is never offered") << true << "0000" << QStringList{};
        QTest::newRow("locked goods") << true << "SD" << QStringList{};
        QTest::newRow("wildcards are typed literally") << true << "%" << QStringList{};
    }
    void lookupOffersGoodsInTheWarehouse()
    {
        QFETCH(bool, withoutStock);
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        TestDatabase db;
        SeedTill();
        ExecSql("update kzm_goods set g_sptm='6901' where g_sn=?", {kScrew});
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy) "
                "values ('10010003', '螺栓', 'LSS', 1, 2, 0, 0, 0, 0, 0)");
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy) "
                "values ('10010004', '锁定', 'SD', 1, 2, 0, 0, 0, 0, 1)");
        Stock(kScrew, "5");
        Stock(kWasher, "0");
        Stock("10010003", "5", kOtherWarehouse);
        Stock("10010004", "5");
        Stock(QStringLiteral("00000000"), "5");
        AllowSellingWithoutStock(withoutStock);
        LoadSystemParameters();
        QCOMPARE(Found(kMainWarehouse, key), found);
    }

    // A rescan raises the line; the panel's values rewrite it; more than
    // the stock is refused while the books sell only what is in stock.
    void linesFollowTheScansAndPanels()
    {
        TestDatabase db;
        SeedTill();
        Stock(kScrew, "5");
        AllowSellingWithoutStock(false);
        LoadSystemParameters();
        const QString no = ReserveDocNo(SaleKind(), kDay);
        const qint64 id = Must(RingUpGoods(Till(), no, kMainWarehouse, kScrew, Money(2)));
        QCOMPARE(Must(RingUpGoods(Till(), no, kMainWarehouse, kScrew, Money(1))), id);
        const QString lines = "select g_sn, ls_dj, ls_sl, ls_dzl, ls_dhdj, ls_zje, ls_zhje from kzm_lsxssp order by id";
        QCOMPARE(Rows(lines), QStringList{"10010001|8|3|1|8|24|24"});
        QCOMPARE(RingUpGoods(Till(), no, kMainWarehouse, kScrew, Money(3)).refusal(), QString("库存不足，不能销售！"));
        QCOMPARE(ChangePosLine(no, kMainWarehouse, id, {Money(8), Money(1), Money(6)}).refusal(),
                 QString("库存不足，不能销售！"));
        QCOMPARE(ChangePosLine(no, kMainWarehouse, id, {Money(), Money(1), Money(1)}).refusal(),
                 QString("单价必须大于0，请重新输入！"));
        QCOMPARE(Rows(lines), QStringList{"10010001|8|3|1|8|24|24"});
        // A rate above 1 is taken as 1, a negative quantity as 1.
        Must(ChangePosLine(no, kMainWarehouse, id, {Money::fromString("10"), Money::fromString("0.9"), Money(2)}));
        QCOMPARE(Rows(lines), QStringList{"10010001|10|2|0.9|9|18|18"});
        Must(ChangePosLine(no, kMainWarehouse, id, {Money::fromString("10"), Money::fromString("1.5"), Money(-2)}));
        QCOMPARE(Rows(lines), QStringList{"10010001|10|1|1|10|10|10"});
        // Another bill's line is not this bill's to change.
        const QString other = ReserveDocNo(SaleKind(), kDay);
        QVERIFY(!ChangePosLine(other, kMainWarehouse, id, {Money(8), Money(1), Money(1)}));
        QCOMPARE(DeletePosLine(other, id), 0);
        QCOMPARE(DeletePosLine(no, id), 1);
        QCOMPARE(Rows(lines), QStringList());
    }
};

KZM_TEST(TestPosLines)

} // namespace test_pos_lines

#include "test_pos_lines.moc"
