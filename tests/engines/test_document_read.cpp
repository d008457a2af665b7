// Reading documents by their kind: the lines each kind's posting reads back
// (as its writer wrote them, with what the posting needs of the goods), and
// the documents saved to wait for audit: their header, the audit mark and
// the list's statement. Engines only, on both database engines.
#include "core/dcomm.h"
#include "core/document.h"
#include "core/documentread.h"
#include "core/posting.h"
#include "core/query.h"
#include "fixture.h"
#include "purchasing/engine/documentkinds.h"
#include "sales/engine/documentkinds.h"

#include <QtTest>

#include "sales/engine/namespace.h"
#include "testmain.h"

namespace test_document_read {

using namespace sales;

namespace {

// Two goods: one with its labels and prices, one that no longer exists.
void SeedGoods()
{
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, g_sptm, "
            "dw_name, gg_name, color_name, gc_cid, gc_sn) "
            "values ('G1', '螺丝', 'LS', 4.125, 8, 0, 0, 3.3333, 0, 0, 0, '6901', '盒', 'M6', '红色', 2, '1000')");
}

QString Describe(const PostingLine& l)
{
    return QStringList{l.goods,          l.price.toString(),   l.qty.toString(),     l.amount.toString(),
                       l.operatorName,   l.serials,            l.batch,              l.goodsExists ? "有" : "无",
                       l.average.toString(), l.preset.toString(), l.label.name,      l.label.shortCode,
                       l.label.unit,     l.label.spec,         l.label.colour}
        .join('|');
}

// A waiting document of the flag.
void AddWaiting(const QString& no, const QString& flag, int audited, const QString& partner, const QString& account,
                const QString& note = QString())
{
    ExecSql("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, sh_note, a_name, gl_djh2, "
            "sh_th, sh_flag, sh_djzt, sh_kmmc) values (?, ?, '100001', '2024-03-15', 12.3456, 2, 0, '100002', ?, 'clerk', "
            "'P-1', 1, ?, ?, ?)",
            {no, partner, note, flag, audited, account});
}

} // namespace

class TestDocumentRead : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        purchasing::RegisterDocumentKinds();
        sales::RegisterDocumentKinds();
    }

    // Each kind reads back, in the order entered, the lines its writer wrote
    // under the number and no other number's: its own price, quantity and
    // amount columns, the order number where its lines carry one, and the
    // goods' labels and costs (none for goods that are gone).
    void postingLinesOfEachKind_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("batch");
        QTest::newRow("receipt") << "CJ" << "";
        QTest::newRow("purchase return") << "CT" << "";
        QTest::newRow("sale") << "XS" << "B1";
        QTest::newRow("customer return") << "XT" << "B1";
    }
    void postingLinesOfEachKind()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, batch);
        TestDatabase db;
        SeedGoods();
        const DocumentKind* kind = FindDocumentKind(prefix);
        QVERIFY(kind);
        const QString no = ReserveDocNo(*kind, "2024-03-15");
        const QString other = ReserveDocNo(*kind, "2024-03-15");
        const auto ctx = PostingContext::OnBehalfOf("clerk");
        AddDocumentLine(ctx, no, {.goods = "G9", .qty = Money(2), .price = Money::fromString("0.5"), .batch = "B9"});
        AddDocumentLine(ctx, other, {.goods = "G1", .qty = Money(7), .price = Money(7)});
        AddDocumentLine(ctx, no, {.goods = "G1", .qty = Money::fromString("1.25"), .price = Money::fromString("2.0004"),
                                  .serials = "S1", .batch = "B1"});
        const QList<PostingLine> lines = ReadPostingLines(*kind, no);
        QStringList read;
        for (const PostingLine& l : lines) read << Describe(l);
        QCOMPARE(read, (QStringList{"G9|0.5|2|1|clerk||" + (batch.isEmpty() ? QString() : QString("B9")) + "|无|0|0|||||",
                                    "G1|2.0004|1.25|2.5005|clerk|S1|" + batch + "|有|3.3333|4.125|螺丝|LS|盒|M6|红色"}));
        QVERIFY(ReadPostingLines(*kind, "CJ000000000000").isEmpty());
    }

    // A kind whose posting reads no lines is refused, not read from a guessed table.
    void kindsWithoutLineColumnsAreRefused()
    {
        TestDatabase db;
        const DocumentKind* receipts = FindDocumentKind("KF");
        QVERIFY(receipts);
        QVERIFY_THROWS_EXCEPTION(DbError, ReadPostingLines(*receipts, "KF240315010001"));
        QVERIFY_THROWS_EXCEPTION(DbError, ReadWaitingHeader(*receipts, "KF240315010001"));
    }

    // The audit reads only a document of its own kind that still waits; the
    // account is the first of the name the waiting row keeps.
    void waitingHeaderOfItsKindOnly()
    {
        TestDatabase db;
        ExecSql("insert into kzm_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note) values ('100009', '', '工行帐号', 0, '')");
        AddWaiting("CJ240315010001", "cj", 0, "100009", "工行帐号");
        AddWaiting("XS240315010001", "xs", 0, "100002", "没有的帐户");
        AddWaiting("XS240315010002", "xs", 1, "100002", "现金");
        const DocumentKind& receipt = *FindDocumentKind("CJ");
        const DocumentKind& sale = *FindDocumentKind("XS");

        const auto h = ReadWaitingHeader(receipt, "CJ240315010001");
        QVERIFY(h);
        QCOMPARE(QStringList({h->docNo, h->partnerCode, h->warehouseCode, h->handlerCode, h->operatorName, h->date,
                              h->originalNo, h->payable.toString(), h->accountCode}),
                 QStringList({"CJ240315010001", "100009", "100001", "100002", "clerk", "2024-03-15", "P-1", "12.3456",
                              "100002"}));
        QCOMPARE(ReadWaitingHeader(sale, "XS240315010001")->accountCode, QString());
        // Another kind's number, an audited one, none at all.
        QVERIFY(!ReadWaitingHeader(sale, "CJ240315010001"));
        QVERIFY(!ReadWaitingHeader(sale, "XS240315010002"));
        QVERIFY(!ReadWaitingHeader(receipt, "CJ240315019999"));

        // The mark touches the kind's waiting row alone.
        MarkWaitingAudited(sale, "CJ240315010001", "审核");
        MarkWaitingAudited(receipt, "CJ240315010001", "审核");
        QCOMPARE(Rows("select gl_djh, sh_djzt, coalesce(sh_note, '') from kzm_shdj order by id"),
                 (QStringList{"CJ240315010001|1|审核", "XS240315010001|0|", "XS240315010002|1|"}));
        QVERIFY(!ReadWaitingHeader(receipt, "CJ240315010001"));
    }

    // The list: the kind's waiting documents, newest first, by partner (name,
    // short code or code) and keyword (number, warehouse, note), typed text
    // matched literally.
    void waitingList_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("listed");
        const QString a = "XS240315010001", b = "XS240315010002";
        QTest::newRow("all, newest first") << "" << "" << QStringList{b + "|北方贸易|10.3456|未审核", a + "|华南商贸|10.3456|未审核"};
        QTest::newRow("partner name") << "华南" << "" << QStringList{a + "|华南商贸|10.3456|未审核"};
        QTest::newRow("partner short code") << "bfmy" << "" << QStringList{b + "|北方贸易|10.3456|未审核"};
        QTest::newRow("partner code") << "100003" << "" << QStringList{b + "|北方贸易|10.3456|未审核"};
        QTest::newRow("number") << "" << "010001" << QStringList{a + "|华南商贸|10.3456|未审核"};
        QTest::newRow("warehouse") << "" << "主仓" << QStringList{b + "|北方贸易|10.3456|未审核", a + "|华南商贸|10.3456|未审核"};
        QTest::newRow("note, literally") << "" << "5%" << QStringList{b + "|北方贸易|10.3456|未审核"};
        QTest::newRow("wildcard is no wildcard") << "" << "_" << QStringList{};
        QTest::newRow("both") << "华南" << "5%" << QStringList{};
    }
    void waitingList()
    {
        QFETCH(QString, partner);
        QFETCH(QString, keyword);
        QFETCH(QStringList, listed);
        TestDatabase db;
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm) values ('100002', '华南商贸', 'HNSM'), "
                "('100003', '北方贸易', 'BFMY')");
        AddWaiting("XS240315010001", "xs", 0, "100002", "现金", "整单");
        AddWaiting("XS240315010002", "xs", 0, "100003", "现金", "折让5%");
        AddWaiting("XS240315010003", "xs", 1, "100003", "现金");
        AddWaiting("CJ240315010001", "cj", 0, "100002", "现金");
        const SqlText s = WaitingDocumentsSql(*FindDocumentKind("XS"), CustomerTable(), partner, keyword);
        Query q("WaitingList");
        q.setSql(s.sql, s.params);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << QStringList{q.str("gl_djh"), q.str("kh_name"), q.money("wfje").toString(), q.str("status")}.join('|');
        QCOMPARE(rows, listed);
    }
};

KZM_TEST_GUILESS(TestDocumentRead)

} // namespace test_document_read

#include "test_document_read.moc"
