// Stock cost by month: rounded sums over all warehouses, padded months, one
// warehouse, a start after the end.
#include "core/dcomm.h"
#include "core/query.h"
#include "inventory/kccb.h"
#include "inventory/engine/kccb_rules.h"
#include "platform/chart.h"
#include "platform/grid.h"
#include "inventoryfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_stock_cost {

using namespace inventory;

using namespace inventory_test;

namespace {

// Joins month, warehouse caption, quantity and three amounts of each row into one text, in the
// statement's order. The amounts are taken as the query delivers them, so the rounding under test
// must happen in the statement.
QStringList Result(const SqlText& t)
{
    Query q(QStringLiteral("StockCostTest"));
    q.setSql(t.sql, t.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << QStringList{q.str("js_rq"), q.str("ckname"), q.str("sl"), q.str("zje"), q.str("cgje"), q.str("xslr")}.join('|');
    return out;
}

} // namespace

class TestStockCost : public QObject {
    Q_OBJECT
private slots:
    void months_data()
    {
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<int>("toMonth");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("rows");
        // Each warehouse 0.004 in March: the rounded sum 0.01, not 0 + 0.
        QTest::newRow("all warehouses: rounded sums, newest first") << 1 << 12 << ""
            << QStringList{"2024-10|所有仓库|5|5|0|0", "2024-03|所有仓库|3|20.01|0.01|0.01"};
        // Months compare as text, so both ends need two digits. An end written 2024-9 would sort
        // after 2024-10 and let October in, while a start written 2024-3 would sort after 2024-03
        // and lose March.
        QTest::newRow("one-digit months padded") << 3 << 9 << ""
            << QStringList{"2024-03|所有仓库|3|20.01|0.01|0.01"};
        // The single row has 0.004 in each amount, which rounds to 0, while its quantity 1 stays.
        QTest::newRow("one warehouse: its rows rounded") << 1 << 12 << kOther
            << QStringList{"2024-03|配料仓库|1|0|0|0"};
        QTest::newRow("a start after the end") << 11 << 2 << "" << QStringList{};
    }
    void months()
    {
        QFETCH(int, fromMonth);
        QFETCH(int, toMonth);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, rows);
        TestDatabase db;
        // The six marks take month, warehouse, js_sl, js_zje, js_cgje and js_xslr, in that order;
        // the remaining figures are fixed at 0.
        const char* ins = "insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_cgje, js_xssl, js_xsje, js_xslr, js_xscb) "
                          "values (?, ?, ?, ?, 0, ?, 0, 0, ?, 0)";
        // With the next row the stock cost adds up to 20.004 + 0.004 = 20.008, shown as 20.01.
        // Rounding each row first would give 20.00.
        ExecSql(ins, {"2024-03", kMain, 2, Money::fromString("20.004"), Money::fromString("0.004"), Money::fromString("0.004")});
        ExecSql(ins, {"2024-03", kOther, 1, Money::fromString("0.004"), Money::fromString("0.004"), Money::fromString("0.004")});
        ExecSql(ins, {"2024-10", kMain, 5, 5, 0, 0});
        // December of the year before must stay out of every case, even those starting in January.
        ExecSql(ins, {"2023-12", kMain, 9, 9, 0, 0});
        QCOMPARE(Result(StockCostSql(MonthText(2024, fromMonth), MonthText(2024, toMonth), warehouse)), rows);
    }

    // The window: this year by default; the chart tab plots the stock cost
    // of the chosen months, newest first, under the warehouse's caption.
    void window()
    {
        TestDatabase db;
        // The year comes from the clock because the window opens on the current one. The 2001 row
        // lies outside it and must not be counted below.
        const QString thisYear = QString::number(QDate::currentDate().year());
        ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje) values (?, ?, 1, 10), (?, ?, 2, 30), ('2001-01', ?, 3, 3)",
                {thisYear + "-01", kMain, thisYear + "-02", kMain, kMain});
        TF_Kccb* w = Kept(F_Kccb);
        w->show();
        QCOMPARE(w->cxGrid1View->rowCount(), 2);
        w->cxPage->setCurrentIndex(1);
        // Labels and values are matched by position: February with 30 comes first, then January
        // with 10.
        QCOMPARE(w->chart->labels(), QStringList({thisYear + "-02", thisYear + "-01"}));
        QCOMPARE(w->chart->values(), QList<Money>({Money(30), Money(10)}));
        QCOMPARE(w->chart->axisTitle(), QString("所有仓库库存成本"));
        delete F_Kccb;
    }
};

KZM_TEST(TestStockCost)

} // namespace test_stock_cost

#include "test_stock_cost.moc"
