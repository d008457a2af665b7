// The writers of sale lines and customer returns: which columns a line
// carries and which stay null, copies bound in the right order, the return
// header as the returns window and the till write it; and the price of the
// newest sales line.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "fixture.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_lines.h"
#include "sales/engine/xsth_rules.h"
#include "testmain.h"

#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_sale_line_writers {

using namespace sales;

namespace {

// The columns joined by '/', "-" for null (an amount reads without trailing zeros).
QString Shown(const QStringList& columns)
{
    QStringList shown;
    for (const QString& c : columns) shown << QStringLiteral("case when %1 is null then '-' else %1||'' end").arg(c);
    return shown.join(QStringLiteral("||'/'||"));
}

} // namespace

class TestSaleLineWriters : public QObject {
    Q_OBJECT
private slots:
    // A column left unset stays null; one set to an empty text holds the
    // empty text (the transfer lines keep their serial numbers so).
    void saleLineColumnsSetOrNull()
    {
        TestDatabase db;
        const auto row = [](LineRow r) {
            r.docNo = QStringLiteral("XS1");
            r.goods = QStringLiteral("10010001");
            r.price = r.amount = r.discounted = Money(8);
            r.qty = r.rate = Money(1);
            r.operatorName = QStringLiteral("甲");
            return WriteSaleLineRow(r);
        };
        struct Case {
            const char* name;
            qint64 id;
            const char* expected; // t_ph/ls_dhdj/ls_dhbz/ghs_sn/g_xlh
        };
        const Case cases[] = {
            {"bare", row({}), "-/-/-/-/-"},
            {"order number", row({.batch = QStringLiteral("A-1")}), "A-1/-/-/-/-"},
            {"transfer, empty serials", row({.serials = QString(), .unitPrice = Money(5), .transfer = 1,
                                              .supplier = QStringLiteral("100001")}),
             "-/5/1/100001/"},
            {"till", row({.unitPrice = Money::fromString("7.2")}), "-/7.2/-/-/-"},
        };
        for (const Case& c : cases)
            QVERIFY2(QueryScalar("select " + Shown({"t_ph", "ls_dhdj", "ls_dhbz", "ghs_sn", "g_xlh"}) +
                                     " from kzm_lsxssp where id=?",
                                 {c.id}) == QLatin1String(c.expected),
                     c.name);
        QCOMPARE(QueryScalar("select gl_djh||'/'||g_sn||'/'||ls_dj||'/'||ls_sl||'/'||ls_zje||'/'||ls_dzl||'/'||ls_zhje||'/'||"
                             "a_name from kzm_lsxssp where id=?",
                             {cases[0].id}),
                 QString("XS1/10010001/8/1/8/1/8/甲"));
        // A return line has none of a sale's transfer columns.
        LineRow transfer = FullPriceLine("XT1", "10010001", Money(8), Money(1), Money(8), "甲");
        transfer.transfer = 1;
        QVERIFY_THROWS_EXCEPTION(DbError, WriteCustomerReturnLineRow(transfer));
        QCOMPARE(QueryScalar("select count(*) from kzm_xsthsp"), QString("0"));
    }

    // Copies keep the source's order; a placeholder in the expressions (the
    // returning operator) is bound before those of the rows' condition.
    void copiesBindInOrder()
    {
        TestDatabase db;
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_yfje, ls_sfje) values ('XS1', '100001', '100001', 8, 8)");
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, t_ph) values "
                "('XS1', 'b', 2, 1, 2, 1, 2, '乙', 'P'), ('XS2', 'x', 9, 1, 9, 1, 9, '乙', null), "
                "('XS1', 'a', 3, 2, 6, 0.5, 3, '乙', null)");
        QVERIFY(CopySaleToReturn(PostingContext::Current().onBehalfOf(QStringLiteral("甲")), QStringLiteral("XS1"),
                                 QStringLiteral("XT1")));
        QCOMPARE(Rows("select " +
                      Shown({"gl_djh", "g_sn", "th_dj", "th_sl", "th_zje", "th_dzl", "th_zhje", "a_name", "t_ph", "g_xlh"}) +
                      " from kzm_xsthsp order by id"),
                 QStringList({"XT1/b/2/1/2/1/2/甲/-/-", "XT1/a/3/2/6/0.5/3/甲/-/-"}));
        QCOMPARE(CopySaleLines(QStringLiteral("XS3"), {.goods = QStringLiteral("g_sn"),
                                                       .price = QStringLiteral("th_dj"),
                                                       .qty = QStringLiteral("th_sl"),
                                                       .amount = QStringLiteral("th_zje"),
                                                       .rate = QStringLiteral("th_dzl"),
                                                       .discounted = QStringLiteral("th_zhje"),
                                                       .operatorName = QStringLiteral("a_name"),
                                                       .from = QStringLiteral("kzm_xsthsp where g_sn=?"),
                                                       .params = {QStringLiteral("a")}}),
                 1);
        QCOMPARE(Rows("select " + Shown({"g_sn", "ls_zhje", "t_ph"}) + " from kzm_lsxssp where gl_djh='XS3'"),
                 QStringList({"a/3/-"}));
    }

    // The price of the goods' newest sales line, of any sale; none before the first.
    void lastRetailPrice()
    {
        TestDatabase db;
        QCOMPARE(LastRetailPrice("10000001"), QString());
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj) values ('XS1', '10000001', 9.9), ('XS2', '10000002', 1), "
                "('XS3', '10000001', 8.5)");
        QCOMPARE(LastRetailPrice("10000001"), QString("8.5"));
    }

    // The returns window's header leaves the till's columns null; the till's
    // keeps its member, cash refund and the bill it takes back.
    void returnHeaderOfWindowAndTill()
    {
        TestDatabase db;
        CustomerReturnHeader h{.docNo = QStringLiteral("XT1"),
                               .customerCode = QStringLiteral("100001"),
                               .warehouseCode = QStringLiteral("100001"),
                               .date = QStringLiteral("2024-03-15"),
                               .due = Money(-30),
                               .refunded = Money(-10),
                               .handlerCode = QStringLiteral("100001"),
                               .note = QStringLiteral("破损"),
                               .profit = Money(4)};
        const PostingContext ctx = PostingContext::Current().onBehalfOf(QStringLiteral("甲"));
        WriteCustomerReturnHeader(ctx, h);
        h.docNo = QStringLiteral("XT2");
        h.note.clear();
        h.till = CustomerReturnHeader::TillRefund{QStringLiteral("M1"), Money(-10), QStringLiteral("XS9")};
        WriteCustomerReturnHeader(ctx, h);
        const QString common = Shown({"gl_djh", "th_yfje", "th_sfje", "th_note", "a_name", "th_qk", "th_lr"});
        const QString till = Shown({"hy_sn", "pos_zffs", "pos_xj", "pos_czk", "pos_yhje", "pos_rjid"});
        QCOMPARE(Rows("select " + common + "||'|'||" + till + " from kzm_xsthd order by id"),
                 QStringList({"XT1/-30/-10/破损/甲/0/4|-/-/-/-/-/-", "XT2/-30/-10//甲/0/4|M1/1/-10/0/0/XS9"}));
    }
};

KZM_TEST_GUILESS(TestSaleLineWriters)

} // namespace test_sale_line_writers

#include "test_sale_line_writers.moc"
