// The periods of the daily registers: the quotations, the lent lines (by
// line, customer and goods), the repairs of both tabs and the reminders each
// count the rows dated on the period's first and last day and leave out those
// of the days just outside: every list and every sum shows the inside days'
// rows only.
#include "core/dcomm.h"
#include "daily/engine/fcwxgl_rules.h"
#include "daily/engine/khjhgl_query.h"
#include "daily/engine/sjtx_rules.h"
#include "fixture.h"
#include "periodends.h"
#include "quotefixture.h"
#include "testmain.h"

#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_register_periods {

using namespace daily;
using namespace period_ends;
using namespace quote_test;

class TestRegisterPeriods : public QObject {
    Q_OBJECT
private slots:
    // Quotations and lent lines hold bare days, as their dialogs write them,
    // and are compared with the bare end day; the repairs and the collection
    // dates are compared with the whole end day, so a time of the last day
    // counts there as in the sales-kind lists.
    void everyListCountsBothEnds()
    {
        TestDatabase db;
        SeedQuoteBooks();
        StockRow(kScrew, "20", "1", "20", "1");
        for (const BoundaryDay& d : BoundaryDays(16)) {
            const Money a(d.amount);
            const QString n = QString::number(d.n);
            if (d.n != 3) {
                CustomerQuote({kCustomer, kScrew, a.toString(), d.date, kHandler});
                SupplierQuote({kSupplier, kScrew, a.toString(), d.date, kHandler});
                ExecSql("insert into kzm_jhgl (kh_sn, ck_sn, u_sn, gl_djh, g_sn, jh_sl, jh_rq, jh_flag, a_name) "
                        "values (?, ?, ?, ?, ?, ?, ?, 'j', 'admin')",
                        {kCustomer, kMainWarehouse, kHandler, "JH" + n, kScrew, a, d.date});
            }
            for (int state : {0, 1})
                ExecSql("insert into kzm_fcwxd (g_sn, kh_sn, wx_rq, wx_backrq, wx_sl, wx_zt, a_name, wx_note) "
                        "values (?, ?, ?, ?, ?, ?, 'admin', '')",
                        {kScrew, kCustomer, d.date, state ? "2026-05-01" : "", a, state});
            ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, "
                    "a_name, ls_qk, ls_ckrq) values (?, ?, ?, '2026-01-05', ?, 0, 0, ?, '', 'admin', 0, ?)",
                    {"XS" + n, kCustomer, kMainWarehouse, a, kHandler, d.date});
            ExecSql("insert into kzm_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
                    "values (?, '-1', 1, ?, ?, '2026-01-05', 'admin', 0)",
                    {kScrew, d.date, "提醒" + n});
        }
        const QStringList bareInside{"1", "10"};
        LentLineFilter lent;
        lent.from = kFrom;
        lent.to = kTo;
        QStringList reminderDays;
        for (const BoundaryDay& d : BoundaryDays(16))
            if (kInside.contains(QString::number(d.amount))) reminderDays << d.date;
        const QString off = ListsOffPeriod({
            {"customer quotations", CustomerQuotationsSql({kFrom, kTo, "", "", ""}), "kb_bj", bareInside},
            {"supplier quotations", SupplierQuotationsSql({kFrom, kTo, "", "", ""}), "gb_bj", bareInside},
            {"lent lines", LentLinesSql(lent), "jh_sl", bareInside},
            {"lending customers", LendingCustomersSql(lent), "jhsl", {"11"}},
            {"lent goods", LentGoodsSql(lent, ""), "jhsl", {"11"}},
            {"repairs sent", RepairListSql({false, kFrom, kTo, ""}), "wx_sl", kInside},
            {"repairs taken back", RepairListSql({true, kFrom, kTo, ""}), "wx_sl", kInside},
            {"collection reminders", CollectionReminderSql(kFrom, kTo, ""), "wfje", kInside},
            {"one-time goods reminders",
             GoodsReminderSql("", QDate(2026, 3, 15), QDate::fromString(kFrom, Qt::ISODate),
                              QDate::fromString(kTo, Qt::ISODate)),
             "tx_sj", reminderDays},
        });
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
};

KZM_TEST_GUILESS(TestRegisterPeriods)

} // namespace test_register_periods

#include "test_register_periods.moc"
