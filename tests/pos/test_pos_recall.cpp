// The held-bill window driven by its controls: the bills of a period and
// member, a bill brought back onto the till or deleted after asking, a list
// grown stale behind the window, and both printed lists.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "posfixture.h"
#include "pos/posdialogs.h"
#include "pos/posxs_jg.h"
#include "previews.h"
#include "testmain.h"

#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_recall {

using namespace pos;
using namespace pos_test;

namespace {

QStringList Column(DataGrid* g, const QString& field)
{
    QStringList out;
    if (!g->query()->active()) return out;
    const int col = g->query()->fieldIndex(field);
    for (int r = 0; r < g->rowCount(); ++r) out << g->query()->text(g->queryRow(r), col);
    return out;
}

QString Day(int daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString("yyyy-MM-dd");
}

// A bill of the given lines held at the time by the member (code).
QString Held(const QString& time, const QString& member, const QList<Ring>& lines)
{
    const QString no = NewBill(lines);
    Must(HoldBill({"admin", "admin", time}, {no, kCustomer, kAssistant, kOtherWarehouse, member}));
    return no;
}

} // namespace

struct Bills {
    QString late, early, yesterday;
};

// Two bills held today, the first at its last second by a member, and one
// yesterday at its last second.
Bills SeedBills()
{
    SeedTill();
    ExecSql("insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hy_status) values ('M01', 'C7788', '李四', 1)");
    Bills b;
    b.late = Held(Day(0) + " 23:59:59", "M01", {{kScrew, "8", "2"}, {kWasher, "2.5", "3", "0.9"}});
    b.early = Held(Day(0) + " 00:00:00", "", {{kWasher, "2", "1"}});
    b.yesterday = Held(Day(-1) + " 23:59:59", "", {{kScrew, "8", "1"}});
    return b;
}

class TestPosRecall : public QObject {
    Q_OBJECT
private slots:
    // Today's bills on opening; "今天" finds the bill held at the day's last
    // second and not yesterday's, "昨天" the other way round; the key keeps a
    // member's bills; the lines follow the focused bill.
    void periodsMembersAndLines()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_Posxs_Jg; });
        const Bills b = SeedBills();
        MessageRecorder messages;
        // The payable as the till asks for it with one payment place: 22.75
        // held is asked 22.7.
        const auto restore = qScopeGuard([was = PosPaymentDecimals] { PosPaymentDecimals = was; });
        PosPaymentDecimals = "1";
        AnswerNextDialog<TF_Posxs_Jg>([&](TF_Posxs_Jg* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->tdate1->date(), QDate::currentDate());
            QCOMPARE(Column(d->cxGridView, "gl_djh"), (QStringList{b.late, b.early}));
            QCOMPARE(Column(d->cxGridView, "pos_xsrq"), (QStringList{Day(0) + " 23:59:59", Day(0) + " 00:00:00"}));
            QCOMPARE(d->cxGridView->footerDisplay("gl_djh"), QString("记录数：2"));
            QCOMPARE(d->cxGridView->cellText(0, 2), QString("22.70"));
            QCOMPARE(d->cxGridView->footerValue("pos_yfje"), Money::fromString("24.7"));
            QCOMPARE(d->Label1->text(), "单据 " + b.late + " 的详细信息");
            QCOMPARE(Column(d->cxGrid1View, "g_name"), (QStringList{"螺丝", "垫圈"}));
            QCOMPARE(Column(d->cxGrid1View, "dhdj"), (QStringList{"8", "2.25"}));
            QCOMPARE(d->cxGrid1View->footerValue("pos_zje"), Money::fromString("22.75"));
            d->cxGridView->setCurrentRow(1);
            QCOMPARE(d->Label1->text(), "单据 " + b.early + " 的详细信息");
            QCOMPARE(Column(d->cxGrid1View, "g_sn"), QStringList{kWasher});

            QMenu* periods = d->btnMenu->menu();
            QVERIFY(periods);
            TriggerMenuItem(periods, "昨天(&U)");
            QCOMPARE(Column(d->cxGridView, "gl_djh"), QStringList{b.yesterday});
            TriggerMenuItem(periods, "今天(&T)");
            QCOMPARE(Column(d->cxGridView, "gl_djh"), (QStringList{b.late, b.early}));

            d->tkey->setText(" 李四 ");
            QTest::keyClick(d->tkey, Qt::Key_F2);
            QCOMPARE(Column(d->cxGridView, "gl_djh"), QStringList{b.late});
            d->tkey->setText("7788");
            d->btnSearch2->click();
            QCOMPARE(Column(d->cxGridView, "hybh"), QStringList{"C7788"});
            d->tkey->setText("王五");
            d->btnSearch2->click();
            QCOMPARE(Column(d->cxGridView, "gl_djh"), QStringList());
            QCOMPARE(d->Label1->text(), QString());
            QVERIFY(!d->cxGrid1View->query()->active());
            // With nothing listed the keys do nothing.
            QTest::keyClick(d, Qt::Key_F5);
            QTest::keyClick(d, Qt::Key_F3);
            QVERIFY(d->isVisible());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(!ShowHeldBills(nullptr));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(QueryScalar("select count(*) from kzm_posxsd"), QString("3"));
    }

    // F5 brings the focused bill back under its number with what it held;
    // the window closes and the bill is no longer held.
    void recallGivesTheBillBack()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_Posxs_Jg; });
        const Bills b = SeedBills();
        MessageRecorder messages;
        AnswerNextDialog<TF_Posxs_Jg>([&](TF_Posxs_Jg* d) {
            const auto guard = CloseAfter(d);
            QTest::keyClick(d, Qt::Key_F5);
        });
        const std::optional<RecalledBill> r = ShowHeldBills(nullptr);
        QVERIFY(r);
        QCOMPARE(messages.texts(), QStringList{"解挂成功！"});
        QCOMPARE(r->docNo, b.late);
        QCOMPARE(r->memberCode, QString("M01"));
        QCOMPARE(r->warehouseCode, kOtherWarehouse);
        QCOMPARE(r->total, Money::fromString("22.75"));
        QCOMPARE(r->lineCount, 2);
        QCOMPARE(Rows("select gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_dhdj, ls_zje from kzm_lsxssp order by id"),
                 (QStringList{b.late + "|10010001|8|2|1|8|16", b.late + "|10010002|2.5|3|0.9|2.25|6.75"}));
        QCOMPARE(Rows("select gl_djh from kzm_posxsd order by id"), (QStringList{b.early, b.yesterday}));

        // Opened again, the window lists what is still held and gives back
        // nothing when left.
        AnswerNextDialog<TF_Posxs_Jg>([&](TF_Posxs_Jg* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(Column(d->cxGridView, "gl_djh"), QStringList{b.early});
            d->btnExit->click();
        });
        QVERIFY(!ShowHeldBills(nullptr));
    }

    // Deleting asks first; no keeps the bill, yes deletes it with its lines
    // and the list shows the rest.
    void deleteAsksFirst()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_Posxs_Jg; });
        const Bills b = SeedBills();
        MessageRecorder messages;
        messages.answer(MsgAnswer::No);
        messages.answer(MsgAnswer::Yes);
        AnswerNextDialog<TF_Posxs_Jg>([&](TF_Posxs_Jg* d) {
            const auto guard = CloseAfter(d);
            QTest::keyClick(d, Qt::Key_F3);
            QCOMPARE(Column(d->cxGridView, "gl_djh"), (QStringList{b.late, b.early}));
            d->btnDel->click();
            QCOMPARE(Column(d->cxGridView, "gl_djh"), QStringList{b.early});
            QCOMPARE(d->Label1->text(), "单据 " + b.early + " 的详细信息");
            QVERIFY(d->isVisible());
            d->close();
        });
        QVERIFY(!ShowHeldBills(nullptr));
        QCOMPARE(messages.texts(), (QStringList{"您确定要删除单据信息吗？", "您确定要删除单据信息吗？"}));
        QCOMPARE(messages.messages().first().title, QString("信息提醒"));
        QCOMPARE(Rows("select gl_djh from kzm_posxsd order by id"), (QStringList{b.early, b.yesterday}));
        QCOMPARE(Rows("select distinct gl_djh from kzm_posxssp order by gl_djh"),
                 (QStringList{b.early, b.yesterday}));
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp"), QString("0"));
    }

    // A bill another till recalled while the list showed it: recalling or
    // deleting it says so, changes nothing and shows the list as it stands.
    void staleListRefused()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_Posxs_Jg; });
        const Bills b = SeedBills();
        MessageRecorder messages;
        AnswerNextDialog<TF_Posxs_Jg>([&](TF_Posxs_Jg* d) {
            const auto guard = CloseAfter(d);
            Must(RecallHeldBill(b.late));
            const auto before = FullDump();
            QTest::keyClick(d, Qt::Key_F5);
            QVERIFY(d->isVisible());
            QCOMPARE(Column(d->cxGridView, "gl_djh"), QStringList{b.early});
            d->cxGridView->setCurrentRow(0);
            Must(DeleteHeldBill(b.early));
            QTest::keyClick(d, Qt::Key_F3);
            QCOMPARE(Column(d->cxGridView, "gl_djh"), QStringList());
            QCOMPARE(ChangedTables(before, FullDump()), (QStringList{"kzm_posxsd", "kzm_posxssp"}));
            d->close();
        });
        QVERIFY(!ShowHeldBills(nullptr));
        QCOMPARE(messages.texts(), (QStringList{"没有找到挂单：" + b.late, "您确定要删除单据信息吗？",
                                                "没有找到挂单：" + b.early}));
    }

    // The summary lists the period's bills with their members and each
    // payable as the till asks for it (no payment places: 22.75 is asked
    // 22), the detail the focused bill's lines; both with the period.
    void printedLists()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_Posxs_Jg; });
        const Bills b = SeedBills();
        const auto restore = qScopeGuard([was = PosPaymentDecimals] { PosPaymentDecimals = was; });
        PosPaymentDecimals = "0";
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        AnswerNextDialog<TF_Posxs_Jg>([&](TF_Posxs_Jg* d) {
            const auto guard = CloseAfter(d);
            d->tdate1->setDate(QDate::currentDate().addDays(-1));
            d->btnSearch2->click();
            d->btnPrinHz->trigger();
            d->btnPrinMx->trigger();
            // Without the file in the folder "report" the summary is a plain list.
            QVERIFY(QFile::remove(db.path() + "/report/posjghzb.fr3"));
            d->btnPrinHz->trigger();
            d->close();
        });
        ShowHeldBills(nullptr);
        QCOMPARE(previews.count(), 3);
        QCOMPARE(unsupplied.faults, QStringList());
        const auto& hz = previews.shown.at(0);
        QVERIFY(hz.text.contains("解挂单据汇总表"));
        for (const QString& v : {b.late, b.early, b.yesterday, QString("李四"), QString("C7788"), QString("记录数：3"),
                                 QString("22.00"), QString("32.00")})
            QVERIFY2(hz.text.contains(v), qPrintable(v));
        QCOMPARE(hz.var("date1"), Day(-1));
        QCOMPARE(hz.var("date2"), Day(0));
        const auto& mx = previews.shown.at(1);
        QVERIFY(mx.text.contains("解挂单据明细表"));
        for (const QString& v : {b.late, QString("螺丝"), QString("垫圈"), QString("2.25"), QString("22.75")})
            QVERIFY2(mx.text.contains(v), qPrintable(v));
        QVERIFY(!mx.text.contains(b.early));
        const auto& plain = previews.shown.at(2);
        for (const QString& v : {QString("解挂单据汇总表"), QString("会员名称"), b.yesterday, QString("C7788"),
                                 QString("记录数：3"), QString("32.00")})
            QVERIFY2(plain.text.contains(v), qPrintable(v));
        QVERIFY(plain.text != hz.text);
    }
};

KZM_TEST(TestPosRecall)

} // namespace test_pos_recall

#include "test_pos_recall.moc"
