// The production, outsourcing and department requisition lists of a period
// count the documents dated on its first and on its last day (a time of day
// on the last day included) and leave out those of the days just outside:
// every list and every sum over the period shows the inside days' rows only.
#include "core/dcomm.h"
#include "periodends.h"
#include "production/engine/bmly_query.h"
#include "production/engine/cpjgcx_query.h"
#include "production/engine/wfcx_query.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QtTest>

#include "production/engine/namespace.h"

namespace test_list_period_ends {

using namespace production;
using namespace production_test;
using namespace period_ends;

// The one processor of all seeded outsourcing orders and adjustments, and the group asked for in
// the statistics per processor.
const QString kProcessor = QStringLiteral("200001");

// Builds a document number from the day's n, not from its date: n = 3 with "JG" gives JG260300003.
// A header, its lines and the documents pointing to it call this with the same prefix and day, and
// so agree on the number.
QString Number(const char* prefix, const BoundaryDay& d)
{
    return QLatin1String(prefix) + QStringLiteral("26030000") + QString::number(d.n);
}

// On each day: a processing order of P1 from R1, a production-in document of
// P1, a requisition of R1, an outsourcing order of P1 sending R1 with its
// receipt and an adjustment sending R2, and the journal rows of the
// production-in and the requisition; every quantity and amount the day's own.
void SeedDays()
{
    // The goods come first, since the stock rows and all documents below name P1, R1 or R2.
    SeedGoods();
    StockRow("P1", kMain, "0", "1");
    StockRow("R1", kParts, "0", "1");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje) values (?, '加工厂', 'JGC', 0)", {kProcessor});
    for (const BoundaryDay& d : BoundaryDays(16)) {
        // The day's amount serves as quantity and, at a price of 1, also as total. Whichever of
        // these columns a list shows, its value tells which day the row came from.
        const Money a(d.amount);
        // Only the header carries the date. The product and material lines below have none, so a
        // list of lines can be limited to a period only through the header with the same gl_djh.
        ExecSql("insert into kzm_scjgd (gl_djh, ck_sn, de_sn, jg_scrq, u_sn) values (?, ?, ?, ?, ?)",
                {Number("JG", d), kMain, kDept, d.date, kHandler});
        ExecSql("insert into kzm_scjgdlb (gl_djh, g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb) values (?, 'P1', ?, ?, 1, ?)",
                {Number("JG", d), a, a, a});
        ExecSql("insert into kzm_scjgdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, ck_sn) "
                "values (?, 'P1', 'R1', ?, 1, ?, ?, ?, ?)",
                {Number("JG", d), a, a, a, a, kParts});
        ExecSql("insert into kzm_scrkd (gl_djh, de_sn, ck_sn, sc_rq, sc_yfje, sc_sfje, sc_flag, u_sn) "
                "values (?, ?, ?, ?, ?, ?, 1, ?)",
                {Number("SC", d), kDept, kMain, d.date, a, a, kHandler});
        ExecSql("insert into kzm_scrksp (gl_djh, g_sn, sc_dj, sc_sl, sc_zje, sc_flag) values (?, 'P1', 1, ?, ?, 1)",
                {Number("SC", d), a, a});
    }
    // A loop of its own, because ly_rq is seeded with dates from BoundaryDays(20) while the
    // documents above use BoundaryDays(16). Expected dates of requisitions must be taken with the
    // same argument.
    for (const BoundaryDay& d : BoundaryDays(20)) {
        const Money a(d.amount);
        ExecSql("insert into kzm_bmlyd (gl_djh, ck_sn, de_sn, ly_rq, ly_zje, ly_zsl, u_sn) values (?, ?, ?, ?, ?, ?, ?)",
                {Number("LY", d), kParts, kDept, d.date, a, a, kHandler});
        ExecSql("insert into kzm_bmlysp (gl_djh, g_sn, ly_sl, ly_dj, ly_zje, ly_flag) values (?, 'R1', ?, 1, ?, 1)",
                {Number("LY", d), a, a});
    }
    for (const BoundaryDay& d : BoundaryDays()) {
        const Money a(d.amount);
        // The journal rows repeat the numbers of the SC and LY documents and carry their own date
        // in gl_kdrq. Their ghs_sn holds the department, whereas in the outsourcing orders below
        // the column of that name holds the processor.
        for (const auto& [flag, number, goods] :
             {std::tuple{"sc", Number("SC", d), "P1"}, std::tuple{"ly", Number("LY", d), "R1"}})
            ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, ghs_sn) "
                    "values (?, ?, ?, ?, '', 1, ?, ?, ?)",
                    {QString::fromLatin1(flag), number, d.date, QString::fromLatin1(goods), a, a, kDept});
        // An outsourcing order keeps its date and its one product in the same row; only its
        // materials are in a table of their own.
        ExecSql("insert into kzm_wfjgd (gl_djh, g_sn, ghs_sn, de_sn, ck_sn, wf_fdrq, wf_sl, wf_dj, wf_yfje, wf_sfje, "
                "wf_shsl, wf_flag, u_sn) values (?, 'P1', ?, ?, ?, ?, ?, 1, ?, 0, ?, '0', ?)",
                {Number("WF", d), kProcessor, kDept, kMain, d.date, a, a, a, kHandler});
        ExecSql("insert into kzm_wfjgdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_zsl, pl_zcb, ck_sn) "
                "values (?, 'P1', 'R1', 1, 1, ?, ?, ?)",
                {Number("WF", d), a, a, kParts});
        // The receipt names no product; gl_djh2 ties it to the order of the same day.
        ExecSql("insert into kzm_wfshd (gl_djh, ck_sn, ws_shrq, ws_sl, ws_yfje, u_sn, gl_djh2) values (?, ?, ?, ?, ?, ?, ?)",
                {Number("WS", d), kMain, d.date, a, a, kHandler, Number("WF", d)});
        ExecSql("insert into kzm_wftzd (gl_djh, ck_sn, ghs_sn, wt_rq, u_sn) values (?, ?, ?, ?, ?)",
                {Number("WT", d), kParts, kProcessor, d.date, kHandler});
        // Adjustments send R2 while the orders send R1, so the two sources stay apart: a list of
        // R1 finds order lines only, a list of R2 adjustment lines only. Here too gl_djh2 names
        // the order being adjusted.
        ExecSql("insert into kzm_wftzdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_zsl, pl_zcb, ck_sn, gl_djh2) "
                "values (?, 'P1', 'R2', 1, 1, ?, ?, ?, ?)",
                {Number("WT", d), a, a, kParts, Number("WF", d)});
    }
}

// Each test seeds every boundary day, then describes each list as a case: a name for the report,
// the query, the column to read and the values expected. kInside stands for a row per inside day,
// kInsideSum for those days added up in a summary.
class TestListPeriodEnds : public QObject {
    Q_OBJECT
private slots:
    void productionListsCountBothEnds()
    {
        TestDatabase db;
        SeedDays();
        // Only the two ends of the period are given; the other members keep their defaults, so a
        // missing row can be put down to the dates.
        const ProductionQuery q{kFrom, kTo};
        // The lists that open a summary row need the values of its group. Money(1) is the unit
        // cost and price seeded on every day, so all days fall into one group and none is lost for
        // a reason other than its date.
        const QList<ListCase> cases{
            {"produced summary", ProducedSummarySql(q), "jgsl", kInsideSum},
            {"produced lines of a goods", ProducedLinesOfGoodsSql(q, "P1", Money(1)), "jg_sl", kInside},
            {"produced lines", ProducedLinesSql(q), "jg_sl", kInside},
            {"material summary", MaterialSummarySql(q), "zsl", kInsideSum},
            {"material lines of a group", MaterialLinesOfGroupSql(q, "R1", Money(1), kParts), "pl_zsl", kInside},
            {"material lines", MaterialLinesSql(q), "pl_zsl", kInside},
            {"products per department", DeptProductsSql(q), "zsl", kInsideSum},
            {"product lines of a department", DeptProductLinesSql(q, kDept, "P1"), "jg_sl", kInside},
            {"materials per department", DeptMaterialsSql(q), "zsl", kInsideSum},
            {"material lines of a department", DeptMaterialLinesSql(q, kDept, "R1"), "pl_zsl", kInside},
            {"production documents", DeptDocumentsSql(DeptDocKind::Production, q), "zje", kInside},
            {"production summary", DeptDocSummarySql(DeptDocKind::Production, q), "zje", kInsideSum},
            {"production lines of a goods", DeptDocLinesOfGoodsSql(DeptDocKind::Production, q, kDept, "P1"), "qje",
             kInside},
            {"production journal", DeptDocJournalSql(DeptDocKind::Production, q), "gl_zje", kInside},
            {"requisition documents", DeptDocumentsSql(DeptDocKind::Requisition, q), "zsl", kInside},
            {"requisition summary", DeptDocSummarySql(DeptDocKind::Requisition, q), "zje", kInsideSum},
            {"requisition lines of a goods", DeptDocLinesOfGoodsSql(DeptDocKind::Requisition, q, kDept, "R1"), "qje",
             kInside},
            {"requisition journal", DeptDocJournalSql(DeptDocKind::Requisition, q), "gl_zje", kInside},
        };
        // The result is a text that is empty when no list is off; QVERIFY2 prints it on failure,
        // so the report says more than that a check failed.
        const QString off = ListsOffPeriod(cases);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    void requisitionListsCountBothEnds()
    {
        TestDatabase db;
        SeedDays();
        const DepartmentQuery q{DepartmentKind::Requisition, kFrom, kTo, QString(), QString()};
        // The detail list reads gl_zje, a journal column, while the others read the requisition's
        // own tables, so both sources of dates are covered. The last case checks the dates
        // themselves, with BoundaryDays(20) as in the seeding of ly_rq.
        const QList<ListCase> cases{
            {"documents", DepartmentDocumentsSql(q), "zje", kInside},
            {"summary", DepartmentSummarySql(q), "zje", kInsideSum},
            {"summary lines", DepartmentSummaryLinesSql(q, "R1", kDept), "ly_zje", kInside},
            {"detail", DepartmentDetailSql(q), "gl_zje", kInside},
            {"dates of the documents", DepartmentDocumentsSql(q), "ly_rq",
             {kFrom, kTo, BoundaryDays(20)[3].date}},
        };
        const QString off = ListsOffPeriod(cases);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    void outsourcingListsCountBothEnds()
    {
        TestDatabase db;
        SeedDays();
        const OutsourcingQuery q{kFrom, kTo};
        // A copy with the processor set, for the list of adjustable order lines. Every seeded
        // order belongs to this processor, so the restriction takes no row away and the same
        // inside days are expected.
        OutsourcingQuery ofProcessor = q;
        ofProcessor.processor = kProcessor;
        // A material summary has two rows, R1 from the orders and R2 from the adjustments, and
        // each adds up to 111 over the inside days. An outside day counted for either material
        // would change its total.
        const QStringList bothMaterials{"111", "111"};
        // Not const like the lists in the other tests, because the loop below adds five cases per
        // grouping: 11 here and 10 there make 21.
        QList<ListCase> cases{
            {"orders", OutsourcedOrdersSql(q, false), "wf_sl", kInside},
            {"material summary", OutsourcedMaterialSummarySql(q), "zsl", bothMaterials},
            {"order material lines", OutsourcedMaterialLinesSql(q, "R1"), "pl_zsl", kInside},
            {"adjusted material lines", OutsourcedMaterialLinesSql(q, "R2"), "pl_zsl", kInside},
            {"order lines", OutsourcedOrderLinesSql(q), "pl_zsl", kInside},
            {"receipts", OutsourcingReceiptsSql(q), "ws_sl", kInside},
            {"adjustable order lines", AdjustableOrderLinesSql(ofProcessor), "pl_zsl", kInside},
            {"adjustments", AdjustmentHeadersSql(q), "wt_rq", {kFrom, kTo, BoundaryDays()[3].date}},
            {"adjustment summary", AdjustmentSummarySql(q), "zsl", kInsideSum},
            {"adjustment lines of a material", AdjustmentLinesOfMaterialSql(q, "R2"), "pl_zsl", kInside},
            {"adjustment detail", AdjustmentDetailSql(q), "pl_zsl", kInside},
        };
        // The group code must fit the grouping: kDept is the de_sn of the seeded orders,
        // kProcessor their ghs_sn. Asking one grouping with the other's code would find no lines.
        for (const auto& [by, group, name] : {std::tuple{OutsourcingGroup::Department, kDept, "department"},
                                              std::tuple{OutsourcingGroup::Processor, kProcessor, "processor"}}) {
            // Goes into the case names, so that a failing list tells which of the two groupings it
            // belongs to.
            const QString of = QString::fromLatin1(name);
            cases << ListCase{"product statistics per " + of, OutsourcedProductStatsSql(by, q), "zsl", kInsideSum}
                  << ListCase{"orders of a product per " + of, OutsourcedProductOrdersSql(by, q, group, "P1"), "wf_sl",
                              kInside}
                  << ListCase{"material statistics per " + of, OutsourcedMaterialStatsSql(by, q), "zsl", bothMaterials}
                  << ListCase{"order material lines per " + of, OutsourcedMaterialStatLinesSql(by, q, group, "R1"),
                              "pl_zsl", kInside}
                  << ListCase{"adjusted material lines per " + of, OutsourcedMaterialStatLinesSql(by, q, group, "R2"),
                              "pl_zsl", kInside};
        }
        const QString off = ListsOffPeriod(cases);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
};

// The tests only build queries and run them on the database; no widget is made, so the guiless
// macro is enough.
KZM_TEST_GUILESS(TestListPeriodEnds)

} // namespace test_list_period_ends

#include "test_list_period_ends.moc"
