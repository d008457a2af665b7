// The chart of a query column: bars each in a colour of their own with their
// values, or a line; labels and values follow the query's rows exactly.
#include "core/query.h"
#include "platform/chart.h"
#include "testmain.h"

#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QtTest>

namespace test_chart {

namespace {

void Daily(Query& q, int days)
{
    QVector<QVector<QVariant>> rows;
    for (int d = 1; d <= days; ++d)
        rows.append({QString("2025-03-%1").arg(d, 2, 10, QChar('0')), d * 1.25, -d});
    q.loadRows({"ls_xsrq", "xsje", "xslr"}, {ColumnKind::Text, ColumnKind::Money, ColumnKind::Money}, rows);
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT
private slots:
    void barsStandAloneInTheirOwnColours()
    {
        Query q("Q_ChartXsdjcs");
        Daily(q, 15);
        QueryChart c(nullptr, "DBChart_Tjh");
        c.plot(&q, "ls_xsrq", "xsje", QueryChart::Kind::Bars, "销售总金额");
        QCOMPARE(c.labels().size(), 15);
        QCOMPARE(c.labels().first(), QString("2025-03-01"));
        QCOMPARE(c.values().at(3), Money::fromString("5"));
        QVERIFY(!c.chart()->legend()->isVisible());
        auto* y = qobject_cast<QValueAxis*>(c.chart()->axes(Qt::Vertical).value(0));
        QVERIFY(y);
        QCOMPARE(y->titleText(), QString("销售总金额"));

        // Every row's value is in exactly one set, the others hold 0 there;
        // neighbouring bars never share a colour.
        auto* series = qobject_cast<QStackedBarSeries*>(c.chart()->series().value(0));
        QVERIFY(series);
        QVERIFY(series->isLabelsVisible());
        for (int r = 0; r < 15; ++r) {
            int holders = 0;
            double sum = 0;
            for (QBarSet* set : series->barSets()) {
                if (set->at(r) != 0) {
                    ++holders;
                    QCOMPARE(set->color(), c.barColor(r));
                }
                sum += set->at(r);
            }
            QCOMPARE(holders, 1);
            QCOMPARE(sum, (r + 1) * 1.25);
            if (r > 0) QVERIFY(c.barColor(r) != c.barColor(r - 1));
        }
    }

    void lineAndRedraw()
    {
        Query q("Q_ChartXsdjcs");
        Daily(q, 3);
        QueryChart c;
        c.plot(&q, "ls_xsrq", "xslr", QueryChart::Kind::Line, "销售总利润");
        auto* line = qobject_cast<QLineSeries*>(c.chart()->series().value(0));
        QVERIFY(line);
        QCOMPARE(line->count(), 3);
        QCOMPARE(line->at(2).y(), -3.0);
        // A redraw replaces what was there; an inactive query leaves it empty.
        c.plot(&q, "ls_xsrq", "xsje", QueryChart::Kind::Bars, "销售总金额");
        QCOMPARE(c.chart()->series().size(), 1);
        QCOMPARE(c.chart()->axes().size(), 2);
        Query closed("Q_None");
        c.plot(&closed, "ls_xsrq", "xsje", QueryChart::Kind::Bars, "x");
        QVERIFY(c.chart()->series().isEmpty());
        QVERIFY(c.labels().isEmpty());
    }

    // A pie: one slice per row in its own colour, labelled with its name and
    // its share; no axes; the legend only when switched on, hidden again by
    // the next plot.
    void pieSlicesWithShares()
    {
        Query q("Q_GHZ2");
        q.loadRows({"gcname", "zje"}, {ColumnKind::Text, ColumnKind::Money},
                   {{"紧固件", 31}, {"螺母类", 4}, {"工具", 65}, {"空类", 0}});
        QueryChart c(nullptr, "DBChart_Tjh");
        c.plot(&q, "gcname", "zje", QueryChart::Kind::Pie, "采购额(元)");
        QCOMPARE(c.kind(), QueryChart::Kind::Pie);
        QCOMPARE(c.sliceLabels(), (QStringList{"紧固件 31.0%", "螺母类 4.0%", "工具 65.0%", "空类 0.0%"}));
        QVERIFY(c.chart()->axes().isEmpty());
        auto* pie = qobject_cast<QPieSeries*>(c.chart()->series().value(0));
        QVERIFY(pie);
        QCOMPARE(pie->count(), 4);
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(pie->slices().at(r)->color(), c.barColor(r));
            QVERIFY(pie->slices().at(r)->isLabelVisible());
            if (r > 0) QVERIFY(c.barColor(r) != c.barColor(r - 1));
        }
        QCOMPARE(pie->slices().at(2)->value(), 65.0);
        QVERIFY(!c.legendVisible());
        c.setLegendVisible(true);
        QVERIFY(c.legendVisible());
        c.plot(&q, "gcname", "zje", QueryChart::Kind::Bars, "采购额(元)");
        QVERIFY(!c.legendVisible());
        QVERIFY(c.sliceLabels().isEmpty());

        // Nothing but zeros: every share 0, no division by zero.
        Query zeros("Q_Zero");
        zeros.loadRows({"gcname", "zje"}, {ColumnKind::Text, ColumnKind::Money}, {{"甲", 0}, {"乙", 0}});
        c.plot(&zeros, "gcname", "zje", QueryChart::Kind::Pie, "x");
        QCOMPARE(c.sliceLabels(), (QStringList{"甲 0.0%", "乙 0.0%"}));
    }
};

KZM_TEST(TestChart)

} // namespace test_chart

#include "test_chart.moc"
