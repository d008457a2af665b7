// The frame of the statistics windows: the two end-day rules as both engines
// compare stored dates, a tab runs its statistics only when it becomes
// current and not while the window prepares, presets act on the pair of the
// current tab, and conditions hold for one run or until confirmed again.
#include "core/dcomm.h"
#include "core/period.h"
#include "fixture.h"
#include "platform/statsframe.h"
#include "testmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

namespace test_stats_frame {

namespace {

// Whether a stored text date lies inside the period, as a statement compares it.
bool Inside(const QString& stored, const Period& p)
{
    return QueryInt("select count(*) from kzm_xtcs where cast(? as varchar(32))>=? and cast(? as varchar(32))<=?",
                    {stored, p.from, stored, p.endText()}) > 0;
}

} // namespace

class FrameWindow : public TForm {
public:
    FrameWindow() : TForm("F_FrameTest", "统计")
    {
        page = new QTabWidget(this);
        for (const char* caption : {"明细", "汇总", "客户"}) page->addTab(new QLabel(caption), caption);
        tabs = new StatsTabs(this, page, [this](int tab) { runs << tab; });
        first = tabs->addPair(this, {"tdate1", "tdate2", "btnMenu"}, PeriodEndRule::WholeDay, {0, 1});
        second = tabs->addPair(this, {"tdate3", "tdate4", "btnMenu1"}, PeriodEndRule::BareDay, {2});
    }
    QTabWidget* page;
    StatsTabs* tabs;
    PeriodPair *first, *second;
    QList<int> runs;
};

struct Conditions {
    QString handler;
};

class TestStatsFrame : public QObject {
    Q_OBJECT
private slots:
    void endDayRules_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("bareDay");
        QTest::addColumn<bool>("wholeDay");
        const QDate may1(2024, 5, 1), may31(2024, 5, 31);
        QTest::newRow("end day without time") << may1 << may31 << "2024-05-31" << true << true;
        QTest::newRow("end day with time") << may1 << may31 << "2024-05-31 10:00:00" << false << true;
        QTest::newRow("last second of the end day") << may1 << may31 << "2024-05-31 23:59:59" << false << true;
        QTest::newRow("day after the end") << may1 << may31 << "2024-06-01" << false << false;
        QTest::newRow("start day with time") << may1 << may31 << "2024-05-01 00:00:01" << true << true;
        QTest::newRow("day before the start") << may1 << may31 << "2024-04-30 23:00:00" << false << false;
        QTest::newRow("leap day") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << "2024-02-29 08:30:00" << false << true;
        QTest::newRow("January over the year's end") << QDate(2023, 12, 1) << QDate(2024, 1, 31) << "2024-01-31 18:00:00"
                                                     << false << true;
        QTest::newRow("December of the year before") << QDate(2024, 1, 1) << QDate(2024, 1, 31) << "2023-12-31"
                                                     << false << false;
        QTest::newRow("start after the end") << may31 << may1 << "2024-05-15" << false << false;
    }
    void endDayRules()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, stored);
        QFETCH(bool, bareDay);
        QFETCH(bool, wholeDay);
        TestDatabase db;
        QCOMPARE(Inside(stored, Period::of(from, to, PeriodEndRule::BareDay)), bareDay);
        QCOMPARE(Inside(stored, Period::of(from, to, PeriodEndRule::WholeDay)), wholeDay);
    }

    void tabsRunTheirOwnStatistics()
    {
        FrameWindow w;
        // The preparation runs the first tab once, even when it changes tabs.
        w.page->setCurrentIndex(2);
        w.runs.clear();
        w.tabs->activate([&] {
            QVERIFY(w.tabs->activating());
            w.page->setCurrentIndex(1);
        });
        QCOMPARE(w.runs, QList<int>{0});
        QCOMPARE(w.page->currentIndex(), 0);
        QVERIFY(!w.tabs->activating());
        const QDate today = QDate::currentDate();
        for (PeriodPair* p : {w.first, w.second}) {
            QCOMPARE(p->from->date(), QDate(today.year(), today.month(), 1));
            QCOMPARE(p->to->date(), today);
        }
        // A tab change runs the tab that became current, only.
        w.runs.clear();
        w.page->setCurrentIndex(2);
        QCOMPARE(w.runs, QList<int>{2});

        // A preset on the third tab sets its own pair and runs it.
        w.runs.clear();
        w.tabs->applyPreset(QDate(2024, 1, 1), QDate(2024, 1, 31));
        QCOMPARE(w.runs, QList<int>{2});
        QCOMPARE(w.second->period().from, QString("2024-01-01"));
        QCOMPARE(w.second->period().endText(), QString("2024-01-31"));
        QCOMPARE(w.first->from->date(), QDate(today.year(), today.month(), 1));
        // On the first tabs the first pair, with the whole end day.
        w.page->setCurrentIndex(1);
        w.runs.clear();
        w.tabs->applyPreset(QDate(2024, 2, 1), QDate(2024, 2, 29));
        QCOMPARE(w.runs, QList<int>{1});
        QCOMPARE(w.first->period().endText(), QString("2024-02-29 23:59:59"));
    }

    void presetOnATabWithoutPairChangesNothing()
    {
        FrameWindow w;
        w.page->addTab(new QLabel("图表"), "图表");
        w.tabs->activate({});
        w.page->setCurrentIndex(3);
        w.runs.clear();
        const QDate before = w.first->from->date();
        w.tabs->applyPreset(QDate(2020, 1, 1), QDate(2020, 1, 2));
        QVERIFY(w.runs.isEmpty());
        QCOMPARE(w.first->from->date(), before);
    }

    void conditionLifetimes()
    {
        HeldConditions<Conditions> once(ConditionLife::OneRun);
        HeldConditions<Conditions> kept(ConditionLife::UntilConfirmed);
        for (auto* h : {&once, &kept}) {
            QVERIFY(!h->held());
            QVERIFY(h->current().handler.isEmpty());
            h->confirm({"张三"});
            QCOMPARE(h->current().handler, QString("张三"));
            h->ran();
        }
        QVERIFY(once.current().handler.isEmpty());
        QCOMPARE(kept.current().handler, QString("张三"));
        kept.ran();
        QCOMPARE(kept.current().handler, QString("张三"));
        kept.confirm({"李四"});
        QCOMPARE(kept.current().handler, QString("李四"));
        kept.reset();
        QVERIFY(!kept.held());
    }
};

KZM_TEST(TestStatsFrame)

} // namespace test_stats_frame

#include "test_stats_frame.moc"
