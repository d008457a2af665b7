/*
 * Keeps the fixed asset total in kzm_gdzc and the movements that explain it in kzm_zcmx. Each
 * write changes both tables in one transaction, so the total stays equal to the movements' sum. An
 * opening sets the total outright and is possible only while no other movement exists; increases
 * and decreases then adjust it by a signed amount.
 */
#include "finance/engine/gdzc_posting.h"

#include "core/document.h"
#include "core/period.h"
#include "core/query.h"
#include "core/textutil.h"
#include "finance/engine/accounts.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

// Stored in zc_lx and compared there by the opening check and the delete, so the text must not
// change once rows exist.
const QString kOpeningKind = QStringLiteral("期初资产");

// The totals row, made when it is missing.
void EnsureTotalsRow()
{
    // Without a row the updates that follow would match nothing, and the amount would be missing
    // from the total. An existing row is left untouched.
    ExecSql(QStringLiteral("insert into kzm_gdzc (zc_qcje, zc_ljje) select 0, 0 "
                           "where not exists (select 1 from kzm_gdzc)"));
}

// Shared by increase and decrease, which differ only in kind and sign. A decrease of 300 from a
// total of 1000 stores a movement of −300 and leaves 700, while the log shows 300.
Outcome<> PostAssetMovement(const PostingContext& ctx, const AssetMovement& m, const QString& kind, int sign)
{
    return RunInTransaction([&]() -> Outcome<> {
        if (m.amount.isZero()) return Outcome<>::Refused(QStringLiteral("金额必须填写！"));
        const std::optional<QString> handler = StaffName(m.handlerCode);
        if (!handler || handler->trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
        const Money amount = sign > 0 ? m.amount : -m.amount;
        ExecSql(QStringLiteral("insert into kzm_zcmx (zc_rq, zc_je, zc_lx, zc_note, u_name) values (?, ?, ?, ?, ?)"),
                {PostingDay(ctx), amount, kind, SanitizeText(m.note.trimmed()), *handler});
        EnsureTotalsRow();
        // The coalesce lets a null total count as 0; otherwise the sum would stay null.
        ExecSql(QStringLiteral("update kzm_gdzc set zc_ljje=round(coalesce(zc_ljje, 0)+?, 4)"), {amount});
        LogPosting(ctx, kind + QStringLiteral("：") + m.amount.toString());
        return Outcome<>::Ok();
    });
}

} // namespace

FixedAssetTotals ReadFixedAssetTotals()
{
    Query q(QStringLiteral("FixedAssetTotals"));
    q.setSql(QStringLiteral("select zc_qcje, zc_ljje from kzm_gdzc order by id limit 1"));
    q.open();
    // No totals row yet reads as default totals, and none is created by reading.
    if (q.isEmpty()) return {};
    return {Money::fromVariant(q.value(0, 0)), Money::fromVariant(q.value(0, 1))};
}

bool FixedAssetOpeningAllowed()
{
    // A null zc_lx needs its own test, since null <> ? is not true in SQL and such a row would be
    // overlooked.
    return !RowExists(QStringLiteral("select 1 from kzm_zcmx where zc_lx<>? or zc_lx is null"), {kOpeningKind});
}

Outcome<> OpenFixedAssets(const PostingContext& ctx, Money amount)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Checked inside the transaction, together with the writes that depend on it.
        if (!FixedAssetOpeningAllowed())
            return Outcome<>::Refused(QStringLiteral("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"));
        EnsureTotalsRow();
        ExecSql(QStringLiteral("update kzm_gdzc set zc_qcje=?, zc_ljje=?"), {amount, amount});
        // One opening only: a second row would count twice in the movements' sum.
        ExecSql(QStringLiteral("delete from kzm_zcmx where zc_lx=?"), {kOpeningKind});
        ExecSql(QStringLiteral("insert into kzm_zcmx (zc_rq, zc_je, zc_lx) values (?, ?, ?)"),
                {PostingDay(ctx), amount, kOpeningKind});
        LogPosting(ctx, QStringLiteral("固定资产期初建账：") + amount.toString());
        return Outcome<>::Ok();
    });
}

Outcome<> PostAssetIncrease(const PostingContext& ctx, const AssetMovement& m)
{
    return PostAssetMovement(ctx, m, QStringLiteral("资产增加"), 1);
}

Outcome<> PostAssetDecrease(const PostingContext& ctx, const AssetMovement& m)
{
    return PostAssetMovement(ctx, m, QStringLiteral("资产减少"), -1);
}

SqlText AssetMovementsSql(const QString& dateFrom, const QString& dateTo, const QString& kind)
{
    QString sql = QStringLiteral("select id, zc_rq, zc_lx, zc_je, u_name, zc_note, a_name from kzm_zcmx "
                                 "where zc_rq>=? and zc_rq<=?");
    SqlParams params{dateFrom, Period::endOfDay(dateTo)};
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" and zc_lx=?");
        params << kind;
    }
    sql += QStringLiteral(" order by id");
    return {sql, params};
}

} // namespace finance
