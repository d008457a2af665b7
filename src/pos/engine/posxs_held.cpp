/*
 * Moves a till bill between the open lines in kzm_lsxssp and the counter tables kzm_posxssp and
 * kzm_posxsd, and lists, deletes and purges what is put aside there. HoldBill copies the lines
 * out, writes a header and clears the open rows; RecallHeldBill does the reverse under the same
 * number. HeldBillCondition on the header tells a held bill from a paid one, so it has to be
 * tested before lines are deleted. The number's reservation ends on hold and is taken again on
 * recall.
 */
#include "pos/engine/posxs_held.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/period.h"
#include "core/query.h"
#include "core/search.h"
#include "sales/engine/documentkinds.h"
#include "pos/engine/posxs_payment.h"

#include <QDate>
#include <QStringList>

#include "pos/engine/namespace.h"

namespace pos {

namespace {

QString NoHeldBill(const QString& docNo)
{
    return QStringLiteral("没有找到挂单：") + docNo;
}

} // namespace

// A paid bill gives false as well: its header row exists but does not meet the held condition.
bool IsHeldBill(const QString& docNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_posxsd where gl_djh=? and %1").arg(HeldBillCondition()), {docNo});
}

SqlText HeldBillsSql(const QString& from, const QString& to, const QString& keyword, int paymentDecimals)
{
    // The held total has the cents the screen shows (BillTotal); the payable
    // cuts it toward zero to the payment decimals: rounded, then one unit
    // back when the rounding went away from zero.
    const int places = qBound(0, paymentDecimals, 2);
    // One step of the last place kept, used to undo a rounding away from zero. With 0 places 2.70
    // rounds to 3, which is above 2.70, so 1 comes off and 2 is payable; -2.70 rounds to -3 and
    // goes back to -2. With 1 place 2.57 becomes 2.6, then 2.5. The result has to match
    // PosPayable, or the list and the till would show different amounts.
    const QString unit = QStringList{QStringLiteral("1"), QStringLiteral("0.1"), QStringLiteral("0.01")}.at(places);
    const QString rounded = QStringLiteral("round(p.pos_yfje, %1)").arg(places);
    const QString payable = QStringLiteral("case when %1>p.pos_yfje and p.pos_yfje>0 then %1-%2 "
                                           "when %1<p.pos_yfje and p.pos_yfje<0 then %1+%2 else %1 end")
                                .arg(rounded, unit);
    // The bare first day sorts before every time of that day: a bill stamped
    // with the day alone counts as well as one stamped at midnight.
    SqlText s{QStringLiteral("select p.id, p.gl_djh, p.hy_sn, p.pos_xsrq, p.kh_sn, p.ck_sn, %2 as pos_yfje, p.pos_sfje, "
                             "p.pos_mlje, p.a_name, p.u_sn, p.pos_note, p.pos_zffs, p.pos_xj, p.pos_czk, p.pos_yhk, "
                             "p.pos_djq, p.pos_yhje, p.pos_yhzkje, p.pos_rjid, p.pos_bcjf, p.pos_jfye, p.pos_zlje, "
                             "p.pos_zjf, coalesce(h.hy_name, '') as hyname, coalesce(h.hy_bh, '') as hybh "
                             "from kzm_posxsd p left join kzm_hyxx h on h.hy_sn=p.hy_sn "
                             "where %1 and p.pos_xsrq>=? and p.pos_xsrq<=?")
                  .arg(HeldBillCondition(QStringLiteral("p")), payable),
              {from, Period::endOfDay(to)}};
    // The condition extends the where clause, so it has to be added before the order by is
    // appended. Its parameters follow the two dates already bound.
    AddKeywordCondition(s, {QStringLiteral("coalesce(h.hy_name,'')"), QStringLiteral("coalesce(h.hy_bh,'')")}, keyword);
    s.sql += QStringLiteral(" order by p.id");
    return s;
}

SqlText HeldLinesSql(const QString& docNo)
{
    // The left join keeps a line whose goods record is gone, with a null name. The price after
    // discount is worked out here from price and rate: 9.99 at 0.85 gives 8.4915.
    return {QStringLiteral("select l.*, g.g_name, round(l.pos_dj*l.pos_dzl, 4) as dhdj from kzm_posxssp l "
                           "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {docNo}};
}

Outcome<int> HoldBill(const PostingContext& ctx, const PosHold& h)
{
    return RunInTransaction([&]() -> Outcome<int> {
        const int lines = int(QueryInt(QStringLiteral("select count(*) from kzm_lsxssp where gl_djh=?"), {h.docNo}));
        if (lines == 0) return Outcome<int>::Refused(QStringLiteral("单据中没有商品，不能挂单！"));
        // Looks for a header of either sort, not only a held one, so a number that is already paid
        // cannot be put aside again.
        if (RowExists(QStringLiteral("select 1 from kzm_posxsd where gl_djh=?"), {h.docNo}))
            return Outcome<int>::Refused(QStringLiteral("单据号%1已经保存过了").arg(h.docNo));
        if (DocNoHeldElsewhere(h.docNo))
            return Outcome<int>::Refused(QStringLiteral("单据号%1正由其他用户使用，不能挂单！").arg(h.docNo));
        ConsumeDocNo(h.docNo);
        // The sum must be read while the lines are still open, since DeleteSaleLineRows clears
        // them below. It is stored in full cents; HeldBillsSql does the cut to the payment
        // decimals when it lists the bill.
        const Money total =
            BillTotal(QueryMoney(QStringLiteral("select sum(ls_zje) from kzm_lsxssp where gl_djh=?"), {h.docNo}));
        ExecSql(QStringLiteral("insert into kzm_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, "
                               "a_name, g_xlh) select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, g_xlh "
                               "from kzm_lsxssp where gl_djh=? order by id"),
                {h.docNo});
        // The note 'gd' and the payment kind left unset mark the header as held. Nothing has been
        // received yet, so pos_sfje is 0.
        ExecSql(QStringLiteral("insert into kzm_posxsd (gl_djh, hy_sn, pos_xsrq, kh_sn, pos_yfje, pos_sfje, pos_note, "
                               "a_name, u_sn, ck_sn) values (?, ?, ?, ?, ?, 0, 'gd', ?, ?, ?)"),
                {h.docNo, h.memberCode, ctx.time, h.customerCode, total, ctx.operatorName, h.handlerCode,
                 h.warehouseCode});
        DeleteSaleLineRows(h.docNo);
        return lines;
    });
}

Outcome<RecalledBill> RecallHeldBill(const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<RecalledBill> {
        Query q(QStringLiteral("PosRecall"));
        q.setSql(QStringLiteral("select kh_sn, u_sn, ck_sn, hy_sn, pos_yfje from kzm_posxsd where gl_djh=? and %1 "
                                "order by id")
                     .arg(HeldBillCondition()),
                 {docNo});
        q.open();
        if (q.recordCount() == 0) return Outcome<RecalledBill>::Refused(NoHeldBill(docNo));
        // Lines already open under this number would be mixed with the recalled ones and counted
        // in the same bill.
        if (RowExists(QStringLiteral("select 1 from kzm_lsxssp where gl_djh=?"), {docNo}))
            return Outcome<RecalledBill>::Refused(QStringLiteral("单据号%1正在使用，不能解挂！").arg(docNo));
        // Open again, the bill is this copy's like a new one: closing the
        // screen gives it up with its lines, no other copy can pay it.
        if (!ReserveKnownDocNo(docNo))
            return Outcome<RecalledBill>::Refused(QStringLiteral("单据号%1正由其他用户使用，不能解挂！").arg(docNo));
        RecalledBill b;
        b.docNo = docNo;
        b.customerCode = q.text(0, 0);
        b.handlerCode = q.text(0, 1);
        b.warehouseCode = q.text(0, 2);
        b.memberCode = q.text(0, 3);
        b.total = Money::fromString(q.text(0, 4));
        // HoldBill does not carry the price after discount into kzm_posxssp, so it is computed
        // again from price and rate. The copy must come before the deletes below, which remove its
        // source rows.
        b.lineCount = CopySaleLines(docNo, {.goods = QStringLiteral("g_sn"),
                                            .price = QStringLiteral("pos_dj"),
                                            .qty = QStringLiteral("pos_sl"),
                                            .amount = QStringLiteral("pos_zje"),
                                            .rate = QStringLiteral("pos_dzl"),
                                            .discounted = QStringLiteral("pos_zhje"),
                                            .operatorName = QStringLiteral("a_name"),
                                            .serials = QStringLiteral("g_xlh"),
                                            .unitPrice = QStringLiteral("round(pos_dj*pos_dzl, 4)"),
                                            .from = QStringLiteral("kzm_posxssp where gl_djh=? order by id"),
                                            .params = {docNo}});
        ExecSql(QStringLiteral("delete from kzm_posxssp where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_posxsd where gl_djh=? and %1").arg(HeldBillCondition()), {docNo});
        return b;
    });
}

Outcome<> DeleteHeldBill(const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<> {
        // The line delete below goes by number alone, so without this check it would also take the
        // lines of a paid bill.
        if (!IsHeldBill(docNo)) return Outcome<>::Refused(NoHeldBill(docNo));
        ExecSql(QStringLiteral("delete from kzm_posxssp where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_posxsd where gl_djh=? and %1").arg(HeldBillCondition()), {docNo});
        return Outcome<>::Ok();
    });
}

void PurgeOldHeldBills()
{
    if (!FlagOn(PosKeepTodayHeldOnly)) return;
    // Text before today's date: every time of an earlier day, none of today.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString held = HeldBillCondition();
    RunInTransaction([&] {
        // Lines go first because the subquery finds them through their headers. Were the headers
        // deleted first, it would match nothing and the lines would stay behind.
        ExecSql(QStringLiteral("delete from kzm_posxssp where gl_djh in "
                               "(select gl_djh from kzm_posxsd where %1 and pos_xsrq<?)")
                    .arg(held),
                {today});
        ExecSql(QStringLiteral("delete from kzm_posxsd where %1 and pos_xsrq<?").arg(held), {today});
    });
}

} // namespace pos
