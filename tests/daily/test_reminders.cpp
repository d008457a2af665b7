// Today's reminders: which goods reminders a day and a period select (kinds,
// weekdays, days of the month, spans, presets, keyword, target), the
// collection list (outstanding, moved and cleared dates), the stock alarm of
// all warehouses or one, the reminders' saves and the start-up switch.
#include "../sales/salesfixture.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "daily/engine/sjtx_rules.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_reminders {

using namespace daily;
using namespace sales_test;

namespace {

// Runs a generated query with its own parameters and returns one column, a string per row in the
// order the query yields them. A comparison with the result therefore checks sort order and
// duplicates as well as membership; a query without rows gives an empty list.
QStringList Column(const SqlText& s, const QString& column)
{
    Query q("ReminderRows");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.str(column);
    return out;
}

// Writes the row straight into the table instead of going through AddGoodsReminder, which refuses
// unknown goods. That is how a test can hold a reminder whose goods row is gone. The target "-1"
// stands for everyone; otherwise it is an operator's code.
void Reminder(const QString& goods, int kind, const QString& time, const QString& note, const QString& target = "-1")
{
    ExecSql("insert into kzm_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
            "values (?, ?, ?, ?, ?, '2024-05-01', 'admin', 0)",
            {goods, target, kind, time, note});
}

// The due amount is net of the discount: the collection list shows due plus discount as yfje, and
// due minus paid as wfje. An empty collect text means that no collection date is set.
void Sale(const QString& no, const QString& customer, const QString& due, const QString& paid, const QString& discount,
          const QString& collect)
{
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
            "ls_qk, ls_ckrq) values (?, ?, '100001', '2024-05-01', ?, ?, ?, ?, '', 'admin', 0, ?)",
            {no, customer, Money::fromString(due), Money::fromString(paid), Money::fromString(discount), kHandler,
             collect});
}

QDate D(const QString& s)
{
    return QDate::fromString(s, "yyyy-MM-dd");
}

} // namespace

// Each test function, and each data row of one, runs on its own freshly seeded database, so rows
// and switches stored by one run cannot reach the next.
class TestReminders : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        SeedMasterData();
    }
    // Qt Test calls this after each run, failed ones included. Without it the old database would
    // still be open while init() builds the next, because the assignment there destroys the old
    // object only after the new one is constructed.
    void cleanup() { db.reset(); }

    void goodsRemindersOfADay_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("listed");
        // Sunday, 5 May 2024.
        QTest::newRow("the day itself") << "2024-05-05" << "2024-05-05" << "2024-05-05" << ""
                                        << QStringList{"一次05", "每日", "周一周日", "每月05", "给admin", "垫圈每日"};
        // From the 1st to the 8th is seven days, so weekly reminders are taken without looking at
        // their weekdays; even the one with an empty weekday text appears. Monthly ones still go
        // by today's day, the 5th.
        QTest::newRow("seven days apart: every weekly")
            << "2024-05-05" << "2024-05-01" << "2024-05-08" << ""
            << QStringList{"一次05", "一次04", "每日", "周一周日", "周一", "周无", "每月05", "给admin", "垫圈每日"};
        // Below seven days only today's weekday counts, not the weekdays inside the span: the
        // Monday reminder stays out although 29 April, the first day of the span, is a Monday.
        QTest::newRow("six days apart: today's weekday")
            << "2024-05-05" << "2024-04-29" << "2024-05-05" << ""
            << QStringList{"一次05", "一次04", "每日", "周一周日", "每月05", "给admin", "垫圈每日"};
        // 5 April to 5 May is thirty days, still too short to take every monthly reminder. The one
        // for the 15th stays out although 15 April lies in the span.
        QTest::newRow("thirty days apart: today's day")
            << "2024-05-05" << "2024-04-05" << "2024-05-05" << ""
            << QStringList{"一次05", "一次04", "每日", "周一周日", "周一", "周无", "每月05", "给admin", "垫圈每日"};
        // A long enough span takes the monthly reminders unconditionally: the one for the 31st is
        // listed although no 31st falls between 1 April and 5 May.
        QTest::newRow("thirty-four days apart: every monthly")
            << "2024-05-05" << "2024-04-01" << "2024-05-05" << ""
            << QStringList{"一次05", "一次04", "每日", "周一周日", "周一", "周无", "每月05", "每月15", "每月31",
                           "给admin", "垫圈每日"};
        // The period picks only the one-time reminders, here that of the 4th. Weekly and monthly
        // ones follow today, Sunday the 5th, even though today is outside the period.
        QTest::newRow("yesterday's preset: weekday and day of today")
            << "2024-05-05" << "2024-05-04" << "2024-05-04" << ""
            << QStringList{"一次04", "每日", "周一周日", "每月05", "给admin", "垫圈每日"};
        QTest::newRow("the 31st in a month of 31 days")
            << "2024-05-31" << "2024-05-31" << "2024-05-31" << "" << QStringList{"每日", "每月31", "给admin", "垫圈每日"};
        QTest::newRow("a Monday, the 29th") << "2024-04-29" << "2024-04-29" << "2024-04-29" << ""
                                           << QStringList{"每日", "周一周日", "周一", "给admin", "垫圈每日"};
        // The blanks around the keyword must be dropped before matching, or the goods' name would
        // not be found.
        QTest::newRow("keyword in the goods' name") << "2024-05-05" << "2024-05-05" << "2024-05-05" << " 垫圈 "
                                                    << QStringList{"垫圈每日"};
        QTest::newRow("keyword in the short code") << "2024-05-05" << "2024-05-05" << "2024-05-05" << "dq"
                                                   << QStringList{"垫圈每日"};
        // Every seeded row has admin as its writer in a_name, yet only the row with that word in
        // its text is listed: the writer's column is not searched.
        QTest::newRow("keyword in the text") << "2024-05-05" << "2024-05-05" << "2024-05-05" << "admin"
                                             << QStringList{"给admin"};
        QTest::newRow("keyword in the code") << "2024-05-05" << "2024-05-05" << "2024-05-05" << "10010002"
                                             << QStringList{"垫圈每日"};
        QTest::newRow("keyword matching nothing") << "2024-05-05" << "2024-05-05" << "2024-05-05" << "无此"
                                                  << QStringList{};
        // An unescaped underscore in an SQL LIKE pattern matches any one character and would list
        // everything; taken literally it matches none of these rows.
        QTest::newRow("a wildcard typed is a character") << "2024-05-05" << "2024-05-05" << "2024-05-05" << "_"
                                                         << QStringList{};
    }
    // The expected lists name the reminders in the order they are inserted below, so a row moved
    // here needs the same move in the data.
    void goodsRemindersOfADay()
    {
        QFETCH(QString, today);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, keyword);
        QFETCH(QStringList, listed);
        Reminder(kScrew, 1, "2024-05-05", "一次05");
        Reminder(kScrew, 1, "2024-05-04", "一次04");
        Reminder(kScrew, 2, "程序启动时", "每日");
        Reminder(kScrew, 3, "每周1,7", "周一周日");
        Reminder(kScrew, 3, "每周1", "周一");
        // No weekday at all: listed only when the span is long enough to take every weekly
        // reminder.
        Reminder(kScrew, 3, "", "周无");
        Reminder(kScrew, 4, "每月05日", "每月05");
        Reminder(kScrew, 4, "每月15日", "每月15");
        Reminder(kScrew, 4, "每月31日", "每月31");
        Reminder(kScrew, 2, "程序启动时", "给admin", "100001");
        // Neither this reminder, whose operator does not exist, nor the last one, whose goods do
        // not exist, is expected in any data row.
        Reminder(kScrew, 2, "程序启动时", "给已删除的操作员", "100009");
        Reminder(kWasher, 2, "程序启动时", "垫圈每日");
        Reminder("99999999", 2, "程序启动时", "商品已删除");
        QCOMPARE(Column(GoodsReminderSql(keyword, D(today), D(from), D(to)), "tx_note"), listed);
    }

    // The query is given no operator, so a reminder meant for one person is listed beside one for
    // everyone; the target only decides the name shown in txdx.
    void targetShownNotFiltered()
    {
        Reminder(kScrew, 2, "程序启动时", "全体", "-1");
        Reminder(kScrew, 2, "程序启动时", "一人", "100001");
        const SqlText s = GoodsReminderSql("", D("2024-05-05"), D("2024-05-05"), D("2024-05-05"));
        QCOMPARE(Column(s, "txdx"), QStringList({"全体人员", "admin"}));
        QCOMPARE(Column(s, "g_name"), QStringList({"螺丝", "螺丝"}));
    }

    void timeTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("weekdays");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("once") << 1 << QList<int>{} << 0 << "2024-05-05";
        QTest::newRow("daily") << 2 << QList<int>{} << 0 << "程序启动时";
        // The weekdays are given out of order on purpose: the text must list them ascending.
        QTest::newRow("Monday, Wednesday, Friday") << 3 << QList<int>{5, 1, 3} << 0 << "每周1,3,5";
        QTest::newRow("no day") << 3 << QList<int>{} << 0 << "";
        QTest::newRow("the 5th") << 4 << QList<int>{} << 5 << "每月05日";
        QTest::newRow("the 31st") << 4 << QList<int>{} << 31 << "每月31日";
    }
    void timeTexts()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, weekdays);
        QFETCH(int, day);
        QFETCH(QString, text);
        QCOMPARE(ReminderTimeText(ReminderKind(kind), D("2024-05-05"), weekdays, day), text);
        // The text is the only stored form of the weekdays and the day, so it must read back to
        // the same values: "每周1,3,5" gives 1, 3, 5, and the empty text gives no weekday.
        if (kind == 3) {
            QList<int> sorted = weekdays;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(ReminderWeekdays(text), sorted);
        }
        if (kind == 4) QCOMPARE(ReminderDayOfMonth(text), day);
    }

    void collectionList()
    {
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                "values ('100003', '北方', 'BF', 0, 0, 0, 0)");
        // Shown as 100 + 5 = 105 due before discount, and 105 - 20 - 5 = 80 outstanding.
        Sale("XS1", kCustomer, "100", "20", "5", "2024-05-05");
        Sale("XS2", kCustomer, "50", "50", "0", "2024-05-05");   // collected
        Sale("XS3", kCustomer, "70", "0", "0", "");              // no date
        Sale("XS4", kCustomer, "30", "0", "0", "2024-05-06");    // tomorrow
        // A negative balance is still outstanding; only a balance of exactly zero, as in XS2,
        // drops a sale from the list.
        Sale("XS5", "100003", "-10", "0", "0", "2024-05-05");    // owed back
        const auto list = [](const QString& customer) {
            return ColumnRows(CollectionReminderSql("2024-05-05", "2024-05-05", customer),
                              {"gl_djh", "kh_name", "yfje", "ls_sfje", "ls_yhje", "wfje", "ls_ckrq", "u_name"});
        };
        QCOMPARE(list(""), QStringList({"XS5|北方|-10|0|0|-10|2024-05-05|张三",
                                         "XS1|华南商贸|105|20|5|80|2024-05-05|张三"}));
        QCOMPARE(list(kCustomer), QStringList({"XS1|华南商贸|105|20|5|80|2024-05-05|张三"}));

        // An empty date is accepted and clears the collection date, which takes XS1 off the list
        // although 80 is still owed.
        Must(MoveCollectionDate("XS1", ""));
        Must(MoveCollectionDate("XS4", "2024-05-05"));
        // The refused date must leave the stored one alone: the next check still finds XS4 on 5
        // May.
        QCOMPARE(MoveCollectionDate("XS4", "05/05/2024").refusal(), QString("日期格式错误！"));
        QCOMPARE(list(kCustomer), QStringList({"XS4|华南商贸|30|0|0|30|2024-05-05|张三"}));
        ExecSql("update kzm_lsxsd set ls_sfje=30 where gl_djh='XS4'");
        QCOMPARE(list(kCustomer), QStringList());
        // A date stored with a time still falls in its day.
        ExecSql("update kzm_lsxsd set ls_ckrq='2024-05-05 10:00' where gl_djh='XS3'");
        // The one row is XS3: XS1 has no date by now, and XS2 and XS4 are fully paid.
        QCOMPARE(list(kCustomer).size(), 1);
    }

    void stockAlarm()
    {
        ExecSql("update kzm_goods set g_zdkc=30 where g_sn=?", {kScrew});
        ExecSql("update kzm_goods set g_zdkc=5 where g_sn=?", {kWasher});
        StockRow(kScrew, "20", "5", "20", "5");
        const auto list = [](const QString& warehouse, const QString& key) {
            return ColumnRows(ReminderStockAlarmSql(warehouse, key), {"g_sn", "kc", "g_zdkc"});
        };
        // Over all warehouses, goods without any stock row count as 0, so the washers fall below
        // their limit of 5.
        QCOMPARE(list("-1", ""), QStringList({"10010002|0|5", "10010001|20|30"}));
        QCOMPARE(list("100001", ""), QStringList({"10010001|20|30"})); // washers never stocked there
        QCOMPARE(list("-1", "螺"), QStringList({"10010001|20|30"}));
        // Stock equal to the limit, 30 against 30, raises no alarm; it must be below.
        ExecSql("update kzm_kcsp set kc_sl=30 where g_sn=?", {kScrew});
        QCOMPARE(list("100001", ""), QStringList());
    }

    void reminderSaves()
    {
        const auto ctx = PostingContext::Current();
        const auto before = FullDump();
        const struct {
            GoodsReminderInput in;
            QString refusal;
        } refused[] = {
            {{" ", "内容", ReminderKind::Daily, "-1", "程序启动时"}, "提醒商品必须填写！"},
            {{kScrew, "  ", ReminderKind::Daily, "-1", "程序启动时"}, "提醒内容必须填写！"},
            {{"99999999", "内容", ReminderKind::Daily, "-1", "程序启动时"}, "提醒商品必须填写！"},
        };
        // Blank goods and goods that do not exist get the same refusal, and a text of blanks
        // counts as empty. The dump taken before must match afterwards, so no refusal may leave a
        // trace in any table.
        for (const auto& r : refused) QCOMPARE(AddGoodsReminder(ctx, r.in, D("2024-05-05")).refusal(), r.refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());

        const qint64 id =
            *AddGoodsReminder(ctx, {kScrew, " 检查(库存) ", ReminderKind::Weekly, "100001", "每周1,3"}, D("2024-05-05"));
        QCOMPARE(Rows("select g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb from kzm_tx"),
                 QStringList({"10010001|100001|3|每周1,3|检查(库存)|2024-05-05|admin|0"}));
        Must(ModifyGoodsReminder(PostingContext::OnBehalfOf("李四"), id,
                                 {kWasher, "盘点!", ReminderKind::Monthly, "-1", "每月05日"}));
        // The change replaces the writer with the new operator but keeps the original entry date.
        // The half-width exclamation mark is stored full-width, while the parentheses saved above
        // stayed as typed.
        QCOMPARE(Rows("select g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb from kzm_tx"),
                 QStringList({"10010002|-1|4|每月05日|盘点！|2024-05-05|李四|0"}));
        QCOMPARE(ModifyGoodsReminder(ctx, id, {kWasher, "", ReminderKind::Daily, "-1", ""}).refusal(),
                 QString("提醒内容必须填写！"));
        DeleteGoodsReminder(id);
        QCOMPARE(Rows("select count(*) from kzm_tx"), QStringList({"0"}));
    }

    void startUpSwitch()
    {
        QVERIFY(RemindersShownAfterLogin());
        StoreRemindersShownAfterLogin(false);
        // The stored flag is inverted: 1 means that the reminders are not shown. Before anything
        // is stored, the answer is that they are shown.
        QCOMPARE(Rows("select t_sjtx from kzm_txdisp"), QStringList({"1"}));
        QVERIFY(!RemindersShownAfterLogin());
        StoreRemindersShownAfterLogin(true);
        QVERIFY(RemindersShownAfterLogin());
    }
};

KZM_TEST_GUILESS(TestReminders)

} // namespace test_reminders

#include "test_reminders.moc"
