/*
 * Numbers and records cash put into or taken out of the till, and builds the totals and the goods
 * list for a shift. A movement goes through RunPosting in two steps: the first takes the document
 * number, the second writes the kzm_crk row under it. ReadHandOverSums later finds those rows by
 * the same flags, "r" for deposits and "c" for withdrawals, so writer and reader must agree on
 * them. The queries on sold bills leave out held ones through HeldBillCondition.
 */
#include "pos/engine/posxs_crk_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/query.h"

#include "pos/engine/documentkinds.h"
#include "sales/engine/documentkinds.h"

#include "pos/engine/namespace.h"

namespace pos {

namespace {

const DocumentKind& DrawerKind(DrawerMovement kind)
{
    return kind == DrawerMovement::Deposit ? DrawerDepositKind() : DrawerWithdrawalKind();
}

} // namespace

QString NextDrawerNo(DrawerMovement kind, const QString& date)
{
    return NextDocNo(DrawerKind(kind), date);
}

Outcome<QString> PostDrawerMovement(const PostingContext& ctx, DrawerMovement kind, Money amount)
{
    if (amount <= Money()) return Outcome<QString>::Refused(QStringLiteral("金额必须大于0！"));
    const DocumentKind& k = DrawerKind(kind);
    // The number is taken under the books' lock, so two tills never take the same.
    QString no;
    // This step fills `no` as well as the document to check. The writing step below holds `no` by
    // reference, so it has a number to store only because this step has run first.
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        no = NextDocNo(k, ctx.time.left(10));
        DocumentToCheck d;
        d.docNo = no;
        d.date = ctx.time.left(10);
        d.warehouseNeeded = false;
        return d;
    };
    return RunPosting<QString>(k, read, [&](const DocumentParties&) -> Outcome<QString> {
        ExecSql(QStringLiteral("insert into kzm_crk (gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name) "
                               "values (?, ?, ?, ?, '', ?)"),
                {no, ctx.time, kind == DrawerMovement::Deposit ? QStringLiteral("r") : QStringLiteral("c"), amount,
                 ctx.operatorName});
        return no;
    });
}

HandOverSums ReadHandOverSums(const QString& from, const QString& to)
{
    HandOverSums s;
    Query q(QStringLiteral("PosHandOver"));
    // An aggregate without group by gives one row even when no bill matches, so row 0 can be read
    // for an idle shift and the coalesced sums are 0. The four date pairs bind in text order:
    // returns, deposits, withdrawals, then the bills themselves.
    q.setSql(QStringLiteral("select coalesce(sum(pos_yfje), 0), coalesce(sum(pos_xj), 0), coalesce(sum(pos_czk), 0), "
                            "coalesce(sum(pos_yhk), 0), coalesce(sum(pos_djq), 0), "
                            "(select coalesce(sum(pos_yfje), 0) from kzm_posthd where pos_xsrq>=? and pos_xsrq<=?), "
                            "(select coalesce(sum(crk_je), 0) from kzm_crk where crk_flag='r' and crk_rq>=? and crk_rq<=?), "
                            "(select coalesce(sum(crk_je), 0) from kzm_crk where crk_flag='c' and crk_rq>=? and crk_rq<=?) "
                            "from kzm_posxsd where pos_xsrq>=? and pos_xsrq<=? and not ") +
                 HeldBillCondition(),
             {from, to, from, to, from, to, from, to});
    q.open();
    s.sales = Money::fromVariant(q.value(0, 0));
    s.cash = Money::fromVariant(q.value(0, 1));
    s.storedValue = Money::fromVariant(q.value(0, 2));
    s.bankCard = Money::fromVariant(q.value(0, 3));
    s.voucher = Money::fromVariant(q.value(0, 4));
    s.returns = Money::fromVariant(q.value(0, 5));
    s.deposits = Money::fromVariant(q.value(0, 6));
    s.withdrawals = Money::fromVariant(q.value(0, 7));
    return s;
}

SqlText CashierDetailSql(const QString& cashier, const QString& from, const QString& to)
{
    // Rows are grouped by goods code alone, so the name has to go through max(). The cashier is
    // matched on the line's a_name, the period on the bill's pos_xsrq.
    return {QStringLiteral("select l.g_sn, max(g.g_name) as gname, sum(l.pos_sl) as sl, sum(l.pos_zje) as zje "
                           "from kzm_posxssp l join kzm_posxsd d on d.gl_djh=l.gl_djh join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.a_name=? and d.pos_xsrq>=? and d.pos_xsrq<=? and not ") +
                HeldBillCondition(QStringLiteral("d")) + QStringLiteral(" group by l.g_sn order by l.g_sn desc"),
            {cashier, from, to}};
}

} // namespace pos
