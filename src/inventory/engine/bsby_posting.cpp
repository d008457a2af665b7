/*
 * Stages, edits, posts and previews the lines of loss and overflow documents. Both kinds run
 * through the same code: InfoOf supplies table names, column prefix, texts and a sign, -1 for a
 * loss and 1 for an overflow. Lines are staged in kzm_tempspxf under a window's key,
 * CopyStagedLossLines prices them and moves them to the document, and PostLossOverflow later
 * writes the header, month figures, stock, expense entry and log from the stored lines. The line
 * tables must therefore be filled before posting.
 */
#include "inventory/engine/bsby_posting.h"
#include "inventory/engine/documentkinds.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/textutil.h"
#include "core/stockbook.h"

#include <QDate>
#include <QHash>

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

using Refusal = Outcome<>;

// A line of the document with the cost of the warehouse's stock row, if any.
struct LossLine {
    // The members are filled by position in LossLines, so their order has to match the columns
    // selected there.
    QString goods;
    Money qty;
    Money price;
    Money amount;
    // Kept apart from rowCost because a row with cost 0 and no row at all both give 0 there, yet
    // are valued differently.
    bool hasRow = false; // the warehouse holds a stock row of the goods
    Money rowCost;       // its kc_cbj (0 when empty)
};

// Reads the lines in id order, which decides whose price counts when a goods without a stock row
// appears more than once. The parameters follow the question marks in the text: the warehouse for
// each of the two subqueries, then the document number.
QList<LossLine> LossLines(const LossKindInfo& k, const QString& docNo, const QString& warehouse)
{
    Query q(QStringLiteral("LossPostingLines"));
    // The first stock row of (goods, warehouse) is the one the posting moves.
    q.setSql(QStringLiteral("select l.g_sn, l.%1_sl, l.%1_dj, l.%1_zje, "
                            "(select count(*) from kzm_kcsp s where s.g_sn=l.g_sn and s.ck_sn=?), "
                            "(select s.kc_cbj from kzm_kcsp s where s.g_sn=l.g_sn and s.ck_sn=? order by s.id limit 1) "
                            "from %2 l where l.gl_djh=? order by l.id")
                 .arg(k.col, k.lines),
             {warehouse, warehouse, docNo});
    q.open();
    QList<LossLine> lines;
    lines.reserve(q.recordCount());
    for (int i = 0; i < q.recordCount(); ++i)
        lines.append({q.text(i, 0), Money::fromVariant(q.value(i, 1)), Money::fromVariant(q.value(i, 2)),
                      Money::fromVariant(q.value(i, 3)), q.value(i, 4).toLongLong() > 0,
                      Money::fromVariant(q.value(i, 5))});
    return lines;
}

} // namespace

// The table is filled by position, so a field added to LossKindInfo must go into both entries at
// the same place. The entries are static, so the returned reference stays valid after the call.
const LossKindInfo& InfoOf(LossKind kind)
{
    static const LossKindInfo loss{QStringLiteral("kzm_bsd"), QStringLiteral("kzm_bssp"), QStringLiteral("bs"),
                                   QStringLiteral("bs_bsrq"), QStringLiteral("BS"),       QStringLiteral("商品报损"),
                                   QStringLiteral("报损单"),  QStringLiteral("商品报损支出"), QStringLiteral("费用"),
                                   -1};
    static const LossKindInfo overflow{QStringLiteral("kzm_byd"), QStringLiteral("kzm_bysp"), QStringLiteral("by"),
                                       QStringLiteral("by_byrq"), QStringLiteral("BY"),       QStringLiteral("商品报溢"),
                                       QStringLiteral("报溢单"),  QStringLiteral("商品报溢收入"), QStringLiteral("收入"),
                                       1};
    return kind == LossKind::Overflow ? overflow : loss;
}

QString ReserveLossNo(LossKind kind, const QString& date)
{
    return ReserveDocNo(DocumentKindOf(kind), date);
}

QString RenumberLossDocument(LossKind kind, const QString& docNo, const QString& date)
{
    return RenumberDocument(DocumentKindOf(kind), docNo, date);
}

Outcome<int> PostLossOverflow(const PostingContext& ctx, const LossOverflow& d)
{
    using Result = Outcome<int>;
    const LossKindInfo& k = InfoOf(d.kind);
    // These facts are checked by RunPosting, which is also given the message for a missing
    // handler; the lambda holds only what is particular to loss and overflow.
    const DocumentToCheck doc{.docNo = d.docNo,
                              .date = d.date,
                              .warehouseCode = d.warehouseCode,
                              .handlerCode = d.handlerCode,
                              .handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！")};
    return RunPosting<int>(DocumentKindOf(d.kind), doc, [&](const DocumentParties&) -> Result {
    const QList<LossLine> lines = LossLines(k, d.docNo, d.warehouseCode);
    if (lines.isEmpty()) return Result::Refused(QStringLiteral("请选择商品！"));
    const StockKind stockKind = d.kind == LossKind::Overflow ? StockKind::Overflow : StockKind::Loss;
    {
        // Checked for both kinds and before the first insert, so a refusal at this point leaves no
        // header behind. The lines are passed as stored, without the sign; stockKind tells the
        // direction.
        QList<StockLine> out;
        for (const LossLine& l : lines) out.append({l.goods, l.qty, l.price, l.amount});
        if (const Refusal ok = CheckStockOut(stockKind, d.warehouseCode, out); !ok) return Result::Refused(ok.refusal());
    }

    // Table and column names are put in from InfoOf, the values are bound. With the prefix bs,
    // %3_note becomes bs_note.
    ExecSql(QStringLiteral("insert into %1 (gl_djh, ck_sn, %2, u_sn, %3_note, a_name) values (?, ?, ?, ?, ?, ?)")
                .arg(k.header, k.dateColumn, k.col),
            {d.docNo, d.warehouseCode, d.date, d.handlerCode, d.note.trimmed(), ctx.operatorName});

    // Each line is valued at the cost of the warehouse's row after it: an
    // existing row keeps its cost; a row the document makes takes the price of
    // the line that makes it.
    const Money sign(k.sign);
    // One cost per goods, fixed by its first line. With a stock row at cost 10, a loss of 3 priced
    // at 12 gives qty -3, value -30 and total 36. With no row, overflow lines of 2 at 12 and 5 at
    // 9 are both valued at 12: the value is 84, while total sums the stored amounts, 24 + 45 = 69.
    QHash<QString, Money> cost;
    Money total, qty, value;
    QList<StockLine> stock;
    stock.reserve(lines.size());
    for (const LossLine& l : lines) {
        if (!cost.contains(l.goods)) cost.insert(l.goods, l.hasRow ? l.rowCost : l.price);
        total += l.amount;
        qty += sign * l.qty;
        value += sign * l.qty * cost.value(l.goods);
        stock.append({l.goods, l.qty, l.price, l.amount});
    }
    // The month's rows open with the stock as it stands before the document.
    MonthFigures month;
    month.stockQty = qty;
    month.stockValue = value;
    // The first seven characters of a yyyy-MM-dd date are its year and month. This has to stay
    // ahead of MoveStock, or the opening stock would already contain the document.
    AddMonthFigures(d.date.left(7), d.warehouseCode, month);
    MoveStock(stockKind, d.warehouseCode, stock);

    // Booked from the stored line amounts and not from value: amounts of 36 give -36 for a loss
    // and 36 for an overflow.
    AddExpenseEntry(ctx, {d.date, k.moneyKind, sign * total, d.handlerCode,
                          k.docName + d.docNo + QStringLiteral("成本差额"), k.moneySide});
    // The two-argument arg replaces %1 and %2 together, so a percent sign in the title or number
    // cannot be mistaken for a placeholder; the line count then fills %3.
    LogPosting(ctx, QStringLiteral("增加%1单%2，共%3种商品").arg(k.title, d.docNo).arg(lines.size()));
    return static_cast<int>(lines.size());
    });
}

// Refuses zero only, so a negative quantity passes. The three functions that write a quantity call
// it before their statement.
Outcome<> CheckLossQuantity(Money qty)
{
    if (qty.isZero()) return Refusal::Refused(QStringLiteral("数量不能为0，重新输入！"));
    return Refusal::Ok();
}

Outcome<> StageLossLine(const PostingContext& ctx, const QString& key, const QString& goods, Money qty,
                        const QString& note)
{
    if (const Refusal ok = CheckLossQuantity(qty); !ok) return ok;
    // Price and amount are staged as 0 because they are not known here; CopyStagedLossLines takes
    // the price from the goods record.
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_sl, ts_note, ts_dj, ts_zje, ts_dzl, a_name, yl_djh) "
                           "values (?, ?, ?, 0, 0, 0, ?, ?)"),
            {goods, qty, note.trimmed(), ctx.operatorName, key});
    return Refusal::Ok();
}

Outcome<> ChangeStagedLossLine(const QString& key, qint64 id, Money qty, const QString& note)
{
    if (const Refusal ok = CheckLossQuantity(qty); !ok) return ok;
    // The key is matched as well as the id, so a line staged under another window is left alone.
    // Ok is returned even when no row matched.
    ExecSql(QStringLiteral("update kzm_tempspxf set ts_sl=?, ts_note=? where id=? and yl_djh=?"),
            {qty, note.trimmed(), id, key});
    return Refusal::Ok();
}

Outcome<> ChangeLossLine(LossKind kind, const QString& docNo, qint64 id, Money qty, const QString& note)
{
    if (const Refusal ok = CheckLossQuantity(qty); !ok) return ok;
    const LossKindInfo& k = InfoOf(kind);
    // The amount is worked out from the bound quantity, since a standard update reads the old
    // column values on the right-hand side. At a price of 2.35, changing the quantity to 3 stores
    // 7.05; an empty price counts as 0.
    ExecSql(QStringLiteral("update %1 set %2_sl=?, %2_zje=round(coalesce(%2_dj, 0)*?, 4), %2_note=? "
                           "where id=? and gl_djh=?")
                .arg(k.lines, k.col),
            {qty, qty, SanitizeName(note.trimmed()), id, docNo});
    return Refusal::Ok();
}

void DeleteLossLine(LossKind kind, const QString& docNo, qint64 id)
{
    // The document number guards against an id that belongs to another document.
    ExecSql(QStringLiteral("delete from %1 where id=? and gl_djh=?").arg(InfoOf(kind).lines), {id, docNo});
}

int CopyStagedLossLines(const QString& key, LossKind kind, const QString& docNo)
{
    const LossKindInfo& k = InfoOf(kind);
    // Copying and clearing share one transaction, so a failure between them cannot leave the lines
    // both on the document and still staged.
    return RunInTransaction([&] {
        // Prices each line at the goods' current g_jj: 4 pieces at 2.5 are stored with the amount
        // 10, an empty price gives 0. The join skips staged lines whose goods record is gone, so
        // the returned count covers only lines really inserted. Ordering by s.id is meant to carry
        // the staging order over to the document.
        const int n = ExecSql(
            QStringLiteral("insert into %1 (gl_djh, g_sn, %2_sl, %2_dj, %2_zje, %2_note, a_name, g_xlh) "
                           "select ?, s.g_sn, s.ts_sl, coalesce(g.g_jj, 0), round(coalesce(g.g_jj, 0)*coalesce(s.ts_sl, 0), 4), "
                           "s.ts_note, s.a_name, s.g_xlh from kzm_tempspxf s "
                           "join kzm_goods g on g.g_sn=s.g_sn where s.yl_djh=? order by s.id")
                .arg(k.lines, k.col),
            {docNo, key});
        ClearScratch(key);
        return n;
    });
}

// Rebuilds the preview rows of the document and returns the sum of its line amounts, 0 when it has
// no lines. The old rows are deleted first, as a second preview would otherwise list every line
// twice.
Money FillLossPreview(LossKind kind, const QString& docNo)
{
    const LossKindInfo& k = InfoOf(kind);
    return RunInTransaction([&] {
        ExecSql(QStringLiteral("delete from kzm_cfsptmp where yl_djh=?"), {docNo});
        // The rows are keyed by the document number, the same value the delete uses. tmp_kc is the
        // goods' g_kc after the line: from 10, a loss of 3 shows 7 and an overflow of 3 shows 13.
        // Each line starts from the full g_kc, so two lines of one goods do not add up.
        ExecSql(QStringLiteral("insert into kzm_cfsptmp (g_sn, g_name, tmp_cksl, tmp_ckje, tmp_currkc, tmp_kc, yl_djh) "
                               "select l.g_sn, g.g_name, l.%2_sl, l.%2_dj, coalesce(g.g_kc, 0), "
                               "coalesce(g.g_kc, 0)%3coalesce(l.%2_sl, 0), l.gl_djh "
                               "from %1 l join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                    .arg(k.lines, k.col, k.sign < 0 ? QStringLiteral("-") : QStringLiteral("+")),
                {docNo});
        return QueryMoney(QStringLiteral("select coalesce(sum(%2_zje), 0) from %1 where gl_djh=?").arg(k.lines, k.col),
                          {docNo});
    });
}

} // namespace inventory
