// The periods of the daily registers: the quotations, the lent lines (by
// line, customer and goods), the repairs of both tabs and the reminders each
// count the rows dated on the period's first and last day and leave out those
// of the days just outside; the amounts add up to the rows listed.
#include "core/dcomm.h"
#include "core/query.h"
#include "daily/engine/fcwxgl_rules.h"
#include "daily/engine/khjhgl_query.h"
#include "daily/engine/sjtx_rules.h"
#include "fixture.h"
#include "quotefixture.h"
#include "testmain.h"

#include <QtTest>
#include <algorithm>

#include "daily/engine/namespace.h"

namespace test_register_periods {

using namespace daily;
using namespace quote_test;

namespace {

// The column's values of every row, sorted: which rows, not their order.
QStringList Sorted(const SqlText& s, const QString& column)
{
    Query q("PeriodRows");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.str(column);
    std::sort(out.begin(), out.end());
    return out;
}

QString Total(const SqlText& s, const QString& column)
{
    return QueryMoney(QStringLiteral("select sum(%1) from (%2) as t").arg(column, s.sql), s.params).toString();
}

} // namespace

class TestRegisterPeriods : public QObject {
    Q_OBJECT
private slots:
    // Each day its own amount (1, 2, 4, …), so a total shows which days
    // counted. Quotations and lent lines hold bare days, written as the
    // dialogs give them; the repairs and the collection dates hold a day, and
    // a row with a time of the last day counts as the sales-kind lists do.
    void everyListCountsBothEnds()
    {
        TestDatabase db;
        SeedQuoteBooks();
        StockRow(kScrew, "20", "1", "20", "1");
        const QStringList days{"2024-02-29", "2024-03-01", "2024-03-31", "2024-03-31 17:45", "2024-04-01"};
        const QStringList bareDays{"2024-02-29", "2024-03-01", "2024-03-31", "2024-04-01"};
        for (int i = 0; i < days.size(); ++i) {
            const Money w(1 << i);
            const QString d = days[i];
            if (bareDays.contains(d)) {
                CustomerQuote({kCustomer, kScrew, w.toString(), d, kHandler});
                SupplierQuote({kSupplier, kScrew, w.toString(), d, kHandler});
                ExecSql("insert into kzm_jhgl (kh_sn, ck_sn, u_sn, gl_djh, g_sn, jh_sl, jh_rq, jh_flag, a_name) "
                        "values (?, ?, ?, ?, ?, ?, ?, 'j', 'admin')",
                        {kCustomer, kMainWarehouse, kHandler, "JH" + QString::number(i), kScrew, w, d});
            }
            for (int state : {0, 1})
                ExecSql("insert into kzm_fcwxd (g_sn, kh_sn, wx_rq, wx_backrq, wx_sl, wx_zt, a_name, wx_note) "
                        "values (?, ?, ?, ?, ?, ?, 'admin', '')",
                        {kScrew, kCustomer, d, state ? "2024-05-01" : "", w * Money(state ? 100 : 1), state});
            ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, "
                    "a_name, ls_qk, ls_ckrq) values (?, ?, ?, '2024-01-05', ?, 0, 0, ?, '', 'admin', 0, ?)",
                    {"XS" + QString::number(i), kCustomer, kMainWarehouse, w, kHandler, d});
            ExecSql("insert into kzm_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
                    "values (?, '-1', 1, ?, ?, '2024-01-05', 'admin', 0)",
                    {kScrew, d, "提醒" + QString::number(i)});
        }
        const QString from = "2024-03-01", to = "2024-03-31";
        const QStringList bareInside{"2024-03-01", "2024-03-31"};
        const QStringList inside{"2024-03-01", "2024-03-31", "2024-03-31 17:45"};
        LentLineFilter lent;
        lent.from = from;
        lent.to = to;
        const struct {
            const char* list;
            SqlText sql;
            const char* key;
            QStringList keys;
            const char* amount;
            const char* total;
        } lists[] = {
            {"customer quotations", CustomerQuotationsSql({from, to, "", "", ""}), "kb_bjrq", bareInside, "kb_bj", "6"},
            {"supplier quotations", SupplierQuotationsSql({from, to, "", "", ""}), "gb_bjrq", bareInside, "gb_bj", "6"},
            {"lent lines", LentLinesSql(lent), "jh_rq", bareInside, "jh_sl", "6"},
            {"lending customers", LendingCustomersSql(lent), "khsn", {kCustomer}, "jhsl", "6"},
            {"lent goods", LentGoodsSql(lent, ""), "gsn", {kScrew}, "jhsl", "6"},
            {"repairs sent", RepairListSql({false, from, to, ""}), "wx_rq", inside, "wx_sl", "14"},
            {"repairs taken back", RepairListSql({true, from, to, ""}), "wx_rq", inside, "wx_sl", "1400"},
            {"collection reminders", CollectionReminderSql(from, to, ""), "ls_ckrq", inside, "wfje", "14"},
            {"one-time goods reminders", GoodsReminderSql("", QDate(2024, 3, 15), QDate(2024, 3, 1), QDate(2024, 3, 31)),
             "tx_sj", inside, "", ""},
        };
        for (const auto& l : lists) {
            const QStringList got = Sorted(l.sql, l.key);
            QVERIFY2(got == l.keys, qPrintable(QString("%1: %2").arg(l.list, got.join(", "))));
            if (*l.amount) QCOMPARE(Total(l.sql, l.amount), QString(l.total));
        }
    }
};

KZM_TEST_GUILESS(TestRegisterPeriods)

} // namespace test_register_periods

#include "test_register_periods.moc"
