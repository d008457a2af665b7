// The stock alarm: both modes with their limits (minimum 0 and negative
// stock, no stock row in the warehouse), the keyword, the detail of the four
// kinds (equal lines both listed, the end day included, handlers without a
// staff row left out) and the minimum stock edit.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/kcbj.h"
#include "inventory/engine/kcbj_rules.h"
#include "messages.h"
#include "platform/grid.h"
#include "inventoryfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_stock_alarm {

using namespace inventory;

using namespace inventory_test;

namespace {

// Runs a rule's statement and returns one text per row, the named columns joined by '|'. The rows
// keep the statement's own order, so comparing them with a fixed list checks the sorting as well
// as the contents.
QStringList Result(const SqlText& t, const QStringList& columns)
{
    Query q(QStringLiteral("AlarmTest"));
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

} // namespace

class TestStockAlarm : public QObject {
    Q_OBJECT
private slots:
    void alarmList_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("rows");
        // Bolt: total 3, minimum 5 (main 1, other 2). Nut: total -1, minimum 0
        // (main -1). Free: total 0, minimum 0, no stock row.
        QTest::newRow("all warehouses: the total, lowest first") << "" << ""
            << QStringList{kNut + "|-1|0", kBolt + "|3|5"};
        // The lowest stock leads here too: Nut with -1 stands before Bolt with 1, which is
        // measured against the goods' full minimum of 5.
        QTest::newRow("one warehouse: its row") << kMain << "" << QStringList{kNut + "|-1|0", kBolt + "|1|5"};
        // Nut has a row in the main warehouse alone, so it cannot appear here even though its
        // total is below its minimum.
        QTest::newRow("a warehouse without the goods' rows") << kOther << "" << QStringList{kBolt + "|2|5"};
        QTest::newRow("keyword by short code") << "" << "ls" << QStringList{kBolt + "|3|5"};
        // Taken as a live wildcard, the percent sign would match every goods and bring back both
        // Nut and Bolt.
        QTest::newRow("keyword typed with a wildcard matches literally") << "" << "%" << QStringList{};
    }
    void alarmList()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, keyword);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "1", "5");
        StockRow(kBolt, kOther, "2", "5");
        StockRow(kNut, kMain, "-1", "2");
        // The minimum belongs to the goods, not to a warehouse. Bolt's 5 is therefore compared
        // with 3 in total, 1 in the main warehouse and 2 in the other.
        ExecSql("update kzm_goods set g_zdkc=5 where g_sn=?", {kBolt});
        ExecSql("update kzm_goods set g_zdkc=0 where g_sn<>?", {kBolt});
        QCOMPARE(Result(StockAlarmSql(warehouse, keyword), {"g_sn", "kc", "g_zdkc"}), rows);
    }

    // Gives Bolt one document of each kind, then some that must not show, and compares the whole
    // detail. Each header needs its goods line, since the quantities come from the line and the
    // date, warehouse and handler from the header.
    void detailOfFourKinds()
    {
        TestDatabase db;
        SeedGoods();
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name) values ('200001', '供甲')");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name) values ('300001', '客乙')");
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, u_sn, a_name) values ('CJ1', '200001', ?, '2024-03-31', ?, 'admin')",
                {kMain, kHandler});
        // Two equal lines of one receipt.
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('CJ1', ?, 2), ('CJ1', ?, 2)", {kBolt, kBolt});
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, u_sn, a_name) values ('CT1', '200001', ?, '2024-03-02', ?, 'admin')",
                {kOther, kHandler});
        ExecSql("insert into kzm_thsp (gl_djh, g_sn, th_sl) values ('CT1', ?, 1)", {kBolt});
        // A sale stamped with a time on the last day.
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name) values ('XS1', '300001', ?, '2024-03-31 18:00:00', ?, 'admin')",
                {kMain, kHandler});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl) values ('XS1', ?, 3)", {kBolt});
        ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, u_sn, a_name) values ('XT1', '300001', ?, '2024-03-05', ?, 'admin')",
                {kMain, kHandler});
        ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_sl) values ('XT1', ?, 1)", {kBolt});
        // Left out: after the period, a handler without a staff row.
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name) values ('XS2', '300001', ?, '2024-04-01', ?, 'admin')",
                {kMain, kHandler});
        // XS3 is dated inside the period and its warehouse exists, so the unknown handler 999999
        // is its one reason to be left out.
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name) values ('XS3', '300001', ?, '2024-03-10', '999999', 'admin')",
                {kMain});
        // Both excluded sales get a Bolt line; without it they would be missing for lack of goods
        // and prove nothing about the date or the handler.
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl) values ('XS2', ?, 1), ('XS3', ?, 1)", {kBolt, kBolt});

        const QStringList cols{"djh", "dnote", "ghskh", "rksl", "cksl", "ck_name", "u_name"};
        // Goods coming in fill rksl and goods going out fill cksl, the other being 0. The rows are
        // not in date order: CJ1 of 31 March stands before CT1 of 2 March.
        QCOMPARE(Result(AlarmDetailSql(kBolt, "2024-03-01", "2024-03-31", {}), cols),
                 QStringList({"CJ1|进货入库|供甲|2|0|主仓库|张三", "CJ1|进货入库|供甲|2|0|主仓库|张三",
                              "CT1|退货出库|供甲|0|1|配料仓库|张三", "XS1|销售出库|客乙|0|3|主仓库|张三",
                              "XT1|退货入库|客乙|1|0|主仓库|张三"}));
        // CT1 is the one document written for the other warehouse, so the filter must drop the
        // remaining three kinds.
        QCOMPARE(Result(AlarmDetailSql(kBolt, "2024-03-01", "2024-03-31", kOther), {"djh"}), QStringList{"CT1"});
        QCOMPARE(Result(AlarmDetailSql(kNut, "2024-03-01", "2024-03-31", {}), {"djh"}), QStringList{});
    }

    // Tries values on both sides of the accepted range 0 to 99999. Every refused input must give
    // the same message, whether it is out of range, a fraction, not a number or empty.
    void minimumStock()
    {
        TestDatabase db;
        SeedGoods();
        for (const char* bad : {"-1", "100000", "1.5", "abc", ""}) {
            const Outcome<> r = SetMinimumStock(kBolt, bad);
            QVERIFY2(!r, bad);
            QCOMPARE(r.refusal(), QString("库存下限必须是0到99999之间的整数！"));
        }
        // The two ends of the range are themselves accepted.
        QVERIFY(SetMinimumStock(kBolt, "99999"));
        QVERIFY(SetMinimumStock(kNut, "0"));
        // Bolt still holds 99999 after Nut was set to 0, so an edit touches its own goods only.
        // The expected order relies on Bolt's code sorting before Nut's.
        QCOMPARE(Rows("select g_sn, g_zdkc from kzm_goods where g_sn in (?, ?) order by g_sn", {kBolt, kNut}),
                 QStringList({kBolt + "|99999", kNut + "|0"}));
    }

    // The window: the minimum stock edit only under "所有仓库", its field preset to 1.
    void window()
    {
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        StockRow(kBolt, kMain, "1", "5");
        ExecSql("update kzm_goods set g_zdkc=5 where g_sn=?", {kBolt});
        TF_Kcbj* w = Kept(F_Kcbj);
        w->show();
        QCOMPARE(w->cxGrid1View->rowCount(), 1);
        // Index 0 of the box is the sum over all warehouses and index 1 the main warehouse. Bolt
        // stays listed because its 1 there is below 5.
        w->comCk->setCurrentIndex(1); // 主仓库
        QCOMPARE(w->cxGrid1View->rowCount(), 1);
        w->btnModi1->click(); // nothing under one warehouse
        QCOMPARE(PendingDialogAnswers(), 0);
        w->comCk->setCurrentIndex(0);
        // The answer has to be queued before the click, because the click is what opens the
        // dialog. The dialog must show the goods' present minimum, 5, beside the preset new one.
        AnswerNextDialog<TF_Kcbj_Modi>([](TF_Kcbj_Modi* d) {
            QCOMPARE(d->tsl->text(), QString("1"));
            QCOMPARE(d->gzdkc->text(), QString("5"));
            d->tsl->setText("1");
            d->btnOK->click();
        });
        w->btnModi1->click();
        // An empty queue shows that the dialog did open and took the answer; otherwise the checks
        // inside it would be skipped unnoticed.
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select g_zdkc from kzm_goods where g_sn=?", {kBolt}), QStringList{"1"});
        // Stock 1 against the new minimum 1 is no longer an alarm, so the stock must be strictly
        // below the minimum. The grid has also reloaded by itself after the edit.
        QCOMPARE(w->cxGrid1View->rowCount(), 0);
        delete F_Kcbj;
        delete F_Kcbj_Modi;
    }
};

KZM_TEST(TestStockAlarm)

} // namespace test_stock_alarm

#include "test_stock_alarm.moc"
