/*
 * Stages quotation lines in kzm_bjtemp and turns them into saved quotation rows for either side.
 * Staged lines belong to a key and a side mark, so staging, counting, discarding and saving must
 * use the same pair. TableOf supplies the names that let one routine serve both sides. Prices are
 * checked when staged or changed, and once more by the save, inside the transaction that copies
 * the lines and clears them.
 */
#include "daily/engine/bjgl_rules.h"

#include "core/dcomm.h"
#include "core/textutil.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

QString SideMark(QuoteSide side)
{
    return side == QuoteSide::Customer ? QStringLiteral("kh") : QStringLiteral("ghs");
}

const QString kNegativePrice = QStringLiteral("报价不能为负数！");

// What differs between the two kinds of quotation rows.
struct QuoteTable {
    // These names are spliced into the SQL text, so they must stay fixed literals; values from
    // outside are bound with ? instead.
    QString table, partnerTable, partnerColumn, priceColumn, dateColumn, noteColumn, forbidColumn;
    QString noPartner, wrongPartner;
};

// The literals fill the members in the order declared, so a new column needs the same place in
// both lists.
QuoteTable TableOf(QuoteSide side)
{
    if (side == QuoteSide::Customer)
        return {QStringLiteral("kzm_khbj"), QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kb_bj"),
                QStringLiteral("kb_bjrq"), QStringLiteral("kb_note"), QStringLiteral("kh_forbid"),
                QStringLiteral("客户名称必须填写！"), QStringLiteral("客户名称不正确，重新填写！")};
    return {QStringLiteral("kzm_ghsbj"), QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("gb_bj"),
            QStringLiteral("gb_bjrq"), QStringLiteral("gb_note"), QStringLiteral("ghs_forbid"),
            QStringLiteral("供货商名称必须填写！"), QStringLiteral("供货商名称不正确，重新填写！")};
}

} // namespace

Outcome<> CheckQuotePrice(Money price)
{
    if (price < Money()) return Outcome<>::Refused(kNegativePrice);
    return Outcome<>::Ok();
}

Outcome<qint64> StageQuoteLine(const PostingContext& ctx, const QString& key, QuoteSide side, const QString& goodsSn,
                               Money price)
{
    if (const auto ok = CheckQuotePrice(price); !ok) return Outcome<qint64>::Refused(ok.refusal());
    ExecSql(QStringLiteral("insert into kzm_bjtemp (g_sn, bj_lx, ts_dj, a_name, yl_djh) values (?, ?, ?, ?, ?)"),
            {goodsSn, SideMark(side), price, ctx.operatorName, key});
    // Must directly follow the insert: another insert in between would give a different id.
    return LastInsertId();
}

Outcome<> SetStagedQuotePrice(const QString& key, qint64 id, Money price)
{
    if (const auto ok = CheckQuotePrice(price); !ok) return ok;
    // The key in the condition keeps an id from another window's staging from matching; no
    // matching row means a refusal.
    if (ExecSql(QStringLiteral("update kzm_bjtemp set ts_dj=? where id=? and yl_djh=?"), {price, id, key}) == 0)
        return Outcome<>::Refused(QStringLiteral("没有找到要修改的商品，请刷新后重试！"));
    return Outcome<>::Ok();
}

void DeleteStagedQuoteLine(const QString& key, qint64 id)
{
    // A line already gone is no error, unlike in the price change.
    ExecSql(QStringLiteral("delete from kzm_bjtemp where id=? and yl_djh=?"), {id, key});
}

int StagedQuoteCount(const QString& key, QuoteSide side)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_bjtemp where yl_djh=? and bj_lx=?"), {key, SideMark(side)}));
}

void DiscardStagedQuotes(const QString& key, QuoteSide side)
{
    ExecSql(QStringLiteral("delete from kzm_bjtemp where yl_djh=? and bj_lx=?"), {key, SideMark(side)});
}

Outcome<int> SaveQuotations(const QuoteBatch& b)
{
    const QuoteTable t = TableOf(b.side);
    if (b.partnerText.trimmed().isEmpty()) return Outcome<int>::Refused(t.noPartner);
    // Text such as "abc" with no code means the partner was typed but not picked.
    if (b.partnerCode.trimmed().isEmpty()) return Outcome<int>::Refused(t.wrongPartner);
    const bool customer = b.side == QuoteSide::Customer;
    if (customer && b.staffCode.trimmed().isEmpty()) return Outcome<int>::Refused(QStringLiteral("请选择报价人！"));
    const QString staff = customer ? b.staffCode : QString::fromLatin1(kSupplierQuoteStaff);
    // Cut last, so the limit of 64 holds for the text as stored.
    const QString note = SanitizeName(b.note.trimmed()).left(64);
    const QString mark = SideMark(b.side);
    // Partner, staff and the staged prices are read again inside the
    // transaction: another workstation may have changed them meanwhile.
    return RunInTransaction([&]() -> Outcome<int> {
        // A forbidden partner gets the same refusal as a missing one.
        if (!RowExists(QStringLiteral("select 1 from %1 where %2=? and %3=0").arg(t.partnerTable, t.partnerColumn, t.forbidColumn),
                       {b.partnerCode}))
            return Outcome<int>::Refused(t.wrongPartner);
        if (customer && !RowExists(QStringLiteral("select 1 from kzm_user where u_sn=? and coalesce(u_name, '')<>''"), {staff}))
            return Outcome<int>::Refused(QStringLiteral("请选择报价人！"));
        // One negative line refuses the whole batch, not just that line.
        if (RowExists(QStringLiteral("select 1 from kzm_bjtemp where yl_djh=? and bj_lx=? and ts_dj<0"), {b.key, mark}))
            return Outcome<int>::Refused(kNegativePrice);
        // The values follow the order of the ? marks: date, note, partner and staff are the same
        // for the whole batch, then key and mark choose the lines. Goods, price and a_name come
        // from each line, so a_name stays the operator who staged it. Three staged lines give n =
        // 3.
        const int n = ExecSql(QStringLiteral("insert into %1 (g_sn, %2, %3, %4, %5, a_name, u_sn) "
                                             "select g_sn, ts_dj, ?, ?, ?, a_name, ? from kzm_bjtemp "
                                             "where yl_djh=? and bj_lx=? order by id")
                                  .arg(t.table, t.priceColumn, t.dateColumn, t.noteColumn, t.partnerColumn),
                              {b.date, note, b.partnerCode, staff, b.key, mark});
        // Uses the same condition as the insert and shares its transaction; without it a second
        // save would write the same quotations again.
        ExecSql(QStringLiteral("delete from kzm_bjtemp where yl_djh=? and bj_lx=?"), {b.key, mark});
        return n;
    });
}

Outcome<> SetQuotationPrice(QuoteSide side, qint64 id, Money price)
{
    if (const auto ok = CheckQuotePrice(price); !ok) return ok;
    const QuoteTable t = TableOf(side);
    // The id is looked up only in the side's own table, so the wrong side could change a different
    // quotation that has the same id.
    if (ExecSql(QStringLiteral("update %1 set %2=? where id=?").arg(t.table, t.priceColumn), {price, id}) == 0)
        return Outcome<>::Refused(QStringLiteral("没有找到要修改的报价，请刷新后重试！"));
    return Outcome<>::Ok();
}

void DeleteQuotation(QuoteSide side, qint64 id)
{
    // The row count is not looked at, so deleting a quotation already gone passes silently.
    ExecSql(QStringLiteral("delete from %1 where id=?").arg(TableOf(side).table), {id});
}

} // namespace daily
