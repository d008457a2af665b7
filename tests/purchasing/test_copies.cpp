// Several copies of the program on one database file: separate processes
// entering and posting receipts of the same day, a window opened while
// another copy holds lines under the next number, and the lines of a copy
// that was killed.
#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "messages.h"
#include "purchasefixture.h"
#include "purchasing/cgjh.h"
#include "testmain.h"

#include <QDateEdit>
#include <QProcess>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_copies {

using namespace purchasing;

using namespace purchase_test;

namespace {

const QString kWorker = QStringLiteral(KZM_POSTING_WORKER);

// A copy holding a number of the date with two lines under it; killed when
// the holder goes out of scope (a copy that ends without saving or closing).
struct HoldingCopy {
    QProcess p;
    QString docNo;
    HoldingCopy(const QString& folder, const QString& date)
    {
        p.start(kWorker, {"hold", folder, date});
        if (p.waitForReadyRead(60000)) docNo = QString::fromUtf8(p.readLine()).trimmed();
    }
    void kill()
    {
        p.kill();
        p.waitForFinished(30000);
    }
    ~HoldingCopy() { kill(); }
};

QString Scalar(const QString& sql)
{
    return QueryScalar(sql);
}

} // namespace

class TestCopies : public QObject {
    Q_OBJECT
private slots:
    // Two processes post 100 receipts each for the same day on one file: every
    // number once, every header equal to its lines, stock, ledger and cash in
    // step with the documents.
    void twoCopiesPostTheSameDay()
    {
        TestDatabase db;
        SeedMasterData();
        QProcess a, b;
        for (auto [p, seed] : {std::pair{&a, "11"}, std::pair{&b, "23"}})
            p->start(kWorker, {"post", db.path(), "2024-05-10", "100", seed});
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForFinished(600000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            QCOMPARE(p->readAllStandardOutput().trimmed(), QByteArray("done"));
        }

        QCOMPARE(Scalar("select count(*) from kzm_jhd"), QString("200"));
        QCOMPARE(Scalar("select count(distinct j_sn) from kzm_jhd"), QString("200"));
        QCOMPARE(Scalar("select min(j_sn) || ' ' || max(j_sn) from kzm_jhd"),
                 QString("CJ240510010001 CJ240510010200"));
        // Each header's payable is the sum of its own lines; no line without its header.
        QCOMPARE(Scalar("select count(*) from kzm_jhd h where round(h.j_yfje, 4)<>"
                        "(select round(sum(l.jh_zje), 4) from kzm_jhsp l where l.j_sn=h.j_sn)"),
                 QString("0"));
        QCOMPARE(Scalar("select count(*) from kzm_jhsp l where not exists (select 1 from kzm_jhd h where h.j_sn=l.j_sn)"),
                 QString("0"));
        QCOMPARE(Scalar("select count(*) from kzm_djyl"), QString("0"));
        // Movement journal row per line; stock per warehouse and in total is what the lines brought.
        QCOMPARE(Scalar("select count(*) from kzm_goodslist"), Scalar("select count(*) from kzm_jhsp"));
        QCOMPARE(Scalar("select count(*) from kzm_goods g where g.g_sn<>'00000000' and round(coalesce(g.g_kc, 0), 4)<>"
                        "round(coalesce((select sum(jh_sl) from kzm_jhsp l where l.g_sn=g.g_sn), 0), 4)"),
                 QString("0"));
        QCOMPARE(Scalar("select count(*) from kzm_kcsp k where round(k.kc_sl, 4)<>"
                        "round(coalesce((select sum(jh_sl) from kzm_jhsp l where l.g_sn=k.g_sn), 0), 4)"),
                 QString("0"));
        // Ledger: one row per receipt, each running balance the one before plus
        // payable minus paid, the supplier's balance the last one.
        QCOMPARE(Scalar("select count(*) from kzm_ysyfk where k_type='ghs'"), QString("200"));
        QCOMPARE(Scalar("select count(*) from kzm_ysyfk k where round(k.k_ljje, 4)<>round((select sum(k_yfje-k_sfje) "
                        "from kzm_ysyfk p where p.k_ghskh=k.k_ghskh and p.k_type='ghs' and p.id<=k.id), 4)"),
                 QString("0"));
        QCOMPARE(Scalar("select round(ghs_lwje, 4)=(select round(sum(k_yfje-k_sfje), 4) from kzm_ysyfk) "
                        "from kzm_ghsxx where ghs_sn='100002'"),
                 QString("1"));
        QCOMPARE(Scalar("select ghs_pl from kzm_ghsxx where ghs_sn='100002'"), QString("200"));
        // Cash: one journal row per receipt, the account's balance their sum.
        QCOMPARE(Scalar("select count(*) from kzm_xjyh"), QString("200"));
        QCOMPARE(Scalar("select round(yh_zje, 4)=(select round(sum(xj_je), 4) from kzm_xjyh) from kzm_yhzh "
                        "where yh_sn='100001'"),
                 QString("1"));
        QCOMPARE(Scalar("select sum(j_sfje)=-(select sum(xj_je) from kzm_xjyh) from kzm_jhd"), QString("1"));
    }

    // A window opened while another copy holds lines under the next number
    // takes a number of its own and leaves those lines alone; its date
    // changes never land on that number either.
    void windowLeavesAnotherCopysLines()
    {
        TestDatabase db;
        SeedMasterData();
        MessageRecorder messages;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        HoldingCopy other(db.path(), today);
        QVERIFY(other.docNo.startsWith("CJ"));
        QCOMPARE(ReceiptLineCount(other.docNo), 2);

        TF_Cgjh* w = Kept(F_Cgjh);
        w->show();
        QVERIFY(w->docNo() > other.docNo);
        QCOMPARE(w->lineCount(), 0);
        QCOMPARE(ReceiptLineCount(other.docNo), 2);
        // Away to another day and back: a new number of today, never the other copy's.
        w->tSptm->setText("6901");
        w->tSptmEnter();
        w->dateCg->setDate(QDate::currentDate().addDays(-1));
        w->dateCg->setDate(QDate::currentDate());
        QVERIFY(w->docNo() != other.docNo);
        QCOMPARE(w->lineCount(), 1);
        QCOMPARE(ReceiptLineCount(other.docNo), 2);
        // Closing without saving gives up only the window's own number and lines.
        const QString own = w->docNo();
        messages.answer(MsgAnswer::No);
        w->close();
        QCOMPARE(ReceiptLineCount(own), 0);
        QCOMPARE(ReceiptLineCount(other.docNo), 2);
        QVERIFY(!HoldsDocNo(other.docNo));
        delete w;
    }

    // A copy killed with lines entered: they are never merged into another
    // receipt, by a new number or by a date change onto that day; the next
    // start of a copy on this workstation discards them with the number.
    void killedCopysLinesAreNotMerged()
    {
        TestDatabase db;
        SeedMasterData();
        HoldingCopy killed(db.path(), "2024-05-10");
        QCOMPARE(killed.docNo, QString("CJ240510010001"));
        killed.kill();

        const QString fresh = ReserveReceiptNo("2024-05-10");
        QCOMPARE(fresh, QString("CJ240510010002"));
        QCOMPARE(ReceiptLineCount(fresh), 0);
        const QString other = ReserveReceiptNo("2024-05-11");
        AddReceiptLine(PostingContext::Current(), other, kScrew, Money(5), Money(1));
        const QString moved = ChangeReceiptDate(other, "2024-05-10");
        QCOMPARE(moved, QString("CJ240510010003"));
        QCOMPARE(ReceiptLineCount(moved), 1);
        QCOMPARE(ReceiptLineCount(killed.docNo), 2);
        // Posting a number does not pick up the killed copy's lines either.
        PurchaseReceipt r = MakeReceipt("2024-05-10", {{kWasher, "2", "3"}}, SettleRestPayable, "0");
        Must(PostPurchaseReceipt(PostingContext::Current(), r));
        QCOMPARE(Scalar("select j_yfje from kzm_jhd"), QString("6"));
        QCOMPARE(ReceiptLineCount(killed.docNo), 2);

        QCOMPARE(GiveUpAbandonedDocNos(), 1);
        QCOMPARE(ReceiptLineCount(killed.docNo), 0);
        QCOMPARE(Scalar("select group_concat(yl_djh) from (select yl_djh from kzm_djyl order by yl_djh) r"),
                 QString("CJ240510010002,CJ240510010003"));
    }
};

KZM_TEST(TestCopies)

} // namespace test_copies

#include "test_copies.moc"
