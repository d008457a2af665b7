/*
 * Takes goods of a paid counter bill back, from the supervisor's authorisation to the posted
 * return. FindSoldBill and ReturnableLines give what can still come back, WithReturnQuantity
 * changes a line, and ReturnedLinesTook with ProposedRefund gives the money to offer.
 * PostPosReturn reads the bill again and works out prices, amounts and limits itself. Returns are
 * tied to their sale by pos_rjid in kzm_posthd; the quantities and money already given back are
 * summed through it, so each new return depends on what the earlier ones wrote.
 */
#include "pos/engine/posxs_th_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/documentread.h"
#include "core/ledger.h"
#include "core/numfmt.h"
#include "core/passwords.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/rights.h"
#include "core/stockbook.h"
#include "sales/engine/documentkinds.h"

#include <QHash>

#include "pos/engine/namespace.h"

namespace pos {

namespace {

const QString kQtyAboveSold = QStringLiteral("退货数量不能大于销售数量！");
const QString kNoSuchGoods = QStringLiteral("没有该商品信息,请重新你输入商品编号或条码！");

// The customer-return right: the second function of the sales group.
constexpr int kCustomerReturnRight = 2;

// Why the role may not authorise; empty when it may. The administrator's role
// always may; another role when it holds the customer-return right.
QString RoleRefusal(const QString& role)
{
    // Answered before kzm_role is read, so this role needs no row there.
    if (role == QLatin1String(AdministratorRole)) return QString();
    Query q(QStringLiteral("PosSupervisorRole"));
    q.setSql(QStringLiteral("select r_name, xsgl from kzm_role where r_sn=? order by id limit 1"), {role});
    q.open();
    const QString refused = QStringLiteral("该操作员不能授权：");
    if (q.isEmpty()) return refused + QStringLiteral("其角色（%1）不存在！").arg(role);
    if (RightGranted(q.text(0, 1), kCustomerReturnRight)) return QString();
    // A role without a name is shown by its code, so that the message still says which role was
    // refused.
    const QString name = q.text(0, 0).trimmed().isEmpty() ? role : q.text(0, 0).trimmed();
    return refused + QStringLiteral("其角色“%1”没有“顾客退货”的权限！").arg(name);
}

// The paid bill's header; nothing for a held bill or an unknown number.
std::optional<PosSoldBill> ReadSoldBill(const QString& docNo)
{
    Query q(QStringLiteral("PosSoldBill"));
    // The two sums are the money of the earlier returns and the amounts of the bill's lines. The
    // second can differ from pos_yfje, which is why TookOf works with shares.
    q.setSql(QStringLiteral("select d.gl_djh, d.pos_xsrq, coalesce(m.hy_bh, ''), d.kh_sn, d.ck_sn, d.u_sn, d.pos_yfje, "
                            "(select coalesce(sum(r.pos_yfje), 0) from kzm_posthd r where r.pos_rjid=d.gl_djh), "
                            "(select coalesce(sum(l.pos_zje), 0) from kzm_posxssp l where l.gl_djh=d.gl_djh) "
                            "from kzm_posxsd d left join kzm_hyxx m on m.hy_sn=d.hy_sn "
                            "where d.gl_djh=? and not ") +
                 HeldBillCondition(QStringLiteral("d")) + QStringLiteral(" order by d.id limit 1"),
             {docNo});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // The values stand in the order of PosSoldBill's fields. Returns are stored with negative
    // amounts, so the sum is negated: returns of -30 and -20 make 50 returned.
    return PosSoldBill{q.text(0, 0),
                       q.text(0, 1),
                       q.text(0, 2),
                       q.text(0, 3),
                       q.text(0, 4),
                       q.text(0, 5),
                       Money::fromVariant(q.value(0, 6)),
                       Money() - Money::fromVariant(q.value(0, 7)),
                       Money::fromVariant(q.value(0, 8))};
}

// Per goods, what the bill sold, and what the returns made of it so far took back.
QHash<QString, Money> SumsByGoods(const QString& sql, const QString& saleNo)
{
    Query q(QStringLiteral("PosReturnSums"));
    q.setSql(sql, {saleNo});
    q.open();
    // The queries group by goods, so each insert has its own key. Goods that are not in the result
    // read as zero through value().
    QHash<QString, Money> sums;
    for (int i = 0; i < q.recordCount(); ++i) sums.insert(q.text(i, 0), Money::fromVariant(q.value(i, 1)));
    return sums;
}

QHash<QString, Money> SoldByGoods(const QString& saleNo)
{
    // Summed because the same goods may stand on several lines of the bill.
    return SumsByGoods(QStringLiteral("select g_sn, sum(pos_sl) from kzm_posxssp where gl_djh=? group by g_sn"), saleNo);
}

QHash<QString, Money> ReturnedByGoods(const QString& saleNo)
{
    // The quantities in kzm_posthsp are positive, unlike the amounts in the return's header.
    return SumsByGoods(QStringLiteral("select l.g_sn, sum(l.pos_sl) from kzm_posthsp l join kzm_posthd h on "
                                      "h.gl_djh=l.gl_djh where h.pos_rjid=? group by l.g_sn"),
                       saleNo);
}

// Whether the returns, with `taking` more of each goods, take back all the bill sold.
bool TakesBackAll(const QHash<QString, Money>& sold, const QHash<QString, Money>& returned,
                  const QHash<QString, Money>& taking = {})
{
    // Without this a bill with no lines would pass the loop below and count as fully returned.
    if (sold.isEmpty()) return false;
    for (auto it = sold.constBegin(); it != sold.constEnd(); ++it)
        if (returned.value(it.key()) + taking.value(it.key()) < it.value()) return false;
    return true;
}

const QString kAllReturned = QStringLiteral("该销售单的商品已全部退货！");

// part × of ÷ whole, cut to cents toward zero (0 for a bill of no amount).
Money ShareInCents(Money part, Money whole, Money of)
{
    if (whole.isZero()) return Money();
    // The raw units in one cent; dividing by it and multiplying again drops what is finer.
    constexpr int64_t cent = Money::Scale / 100;
    // The product of two raw amounts can exceed 64 bits, so it is formed in 128. Multiplying
    // before dividing keeps the fraction until the cut: 33.35 × 100 ÷ 100.05 is 33.333…, cut to
    // 33.33.
    const __int128 raw = __int128(part.raw()) * of.raw() / whole.raw();
    return Money::fromRaw(int64_t(raw / cent * cent));
}

Money TookOf(const PosSoldBill& sale, Money goodsTotal, const QHash<QString, Money>& taking,
             const QHash<QString, Money>& sold, const QHash<QString, Money>& returned)
{
    // Counts what was really paid back. If an earlier return refunded less than it could have, the
    // difference is still available to the last one.
    const Money left = sale.taken - sale.returned;
    // The last return of the bill pays back what the earlier ones left, so
    // that the cents their shares were cut by are not kept.
    if (TakesBackAll(sold, returned, taking)) return left;
    // Three goods of 33.35 each, sold for 100.00 after a round-off of 0.05, give 33.33 for the
    // first and for the second return; the last one gets the remaining 33.34 above. The minimum
    // keeps the refunds together within what the bill took.
    return qMin(left, ShareInCents(goodsTotal, sale.linesTotal, sale.taken));
}

// Filled by the read step of PostPosReturn and used by PostReturnBody, so that both work on the
// same reading of the bill and the same number.
struct ReturnState {
    PosSoldBill sale;
    QString docNo;
    QString memberCode;
};

// The account whose journal row took the sale's money; "现金" when none.
QString RefundAccount(const QString& saleNo)
{
    // The journal row holds the account's name, not its code, so a second query finds the code.
    // When no account bears the name there is no code to return.
    QString name = QueryScalar(
        QStringLiteral("select xj_kmmc from kzm_xjyh where gl_djh=? and xj_dlx=? order by id limit 1"),
        {saleNo, QStringLiteral("前台销售")});
    if (name.isEmpty()) name = QStringLiteral("现金");
    return QueryScalar(QStringLiteral("select yh_sn from kzm_yhzh where yh_name=? order by id limit 1"), {name});
}

Outcome<PosReturnResult> PostReturnBody(const PostingContext& ctx, const PosReturn& r, const ReturnState& st,
                                        const DocumentParties& parties)
{
    using Result = Outcome<PosReturnResult>;
    // The checks on lines, quantities and refund come before the first insert; only the cash entry
    // can refuse later.
    if (r.lines.isEmpty()) return Result::Refused(QStringLiteral("单据中没有发生业务，不能保存！"));

    // The lines as the sold bill holds them now.
    Query sold(QStringLiteral("PosReturnSoldLines"));
    sold.setSql(QStringLiteral("select id, g_sn, pos_dj, pos_dzl, pos_sl, pos_zje from kzm_posxssp where gl_djh=?"),
                {r.saleNo});
    sold.open();
    // Leads from a sold line's id to its row in the query result.
    QHash<qint64, int> soldRow;
    for (int i = 0; i < sold.recordCount(); ++i) soldRow.insert(sold.value(i, 0).toLongLong(), i);

    // Built anew from the sold bill. Of each line asked for, only the id and the quantity are
    // used; price, rate and amount come from the database.
    QList<PosReturnLine> lines;
    QHash<QString, Money> taking;
    Money goodsTotal;
    for (const PosReturnLine& asked : r.lines) {
        const auto it = soldRow.constFind(asked.saleLineId);
        // Also refuses a line id that belongs to another bill, since only this bill's lines were
        // read.
        if (it == soldRow.constEnd()) return Result::Refused(kNoSuchGoods);
        if (asked.qty <= Money()) return Result::Refused(QStringLiteral("数量必须大于0！"));
        const int i = *it;
        PosReturnLine l;
        l.saleLineId = asked.saleLineId;
        l.goods = sold.text(i, 1);
        l.price = Money::fromVariant(sold.value(i, 2));
        l.rate = Money::fromVariant(sold.value(i, 3));
        l.sold = Money::fromVariant(sold.value(i, 4));
        l.qty = asked.qty;
        // Looks at one line by itself; what several lines or earlier returns add up to is checked
        // per goods further down.
        if (l.qty > l.sold) return Result::Refused(kQtyAboveSold);
        l.amount = ReturnLineAmount(l.price, l.rate, l.sold, Money::fromVariant(sold.value(i, 5)), l.qty);
        // Added up per goods, because the same goods, or even the same line, can be asked for more
        // than once.
        taking[l.goods] += l.qty;
        goodsTotal += l.amount;
        lines.append(l);
    }

    // Per goods: this return and the earlier ones of the bill within what it sold.
    const QHash<QString, Money> soldQty = SoldByGoods(r.saleNo);
    // Compared per goods because kzm_posthsp does not record which sold line a return came from.
    // With 5 sold on one line, two requests of 3 each pass the line check, but together they make
    // 6 and are refused here.
    const QHash<QString, Money> returnedQty = ReturnedByGoods(r.saleNo);
    for (auto it = taking.constBegin(); it != taking.constEnd(); ++it)
        if (returnedQty.value(it.key()) + it.value() > soldQty.value(it.key())) return Result::Refused(kQtyAboveSold);

    // The refund: within what the lines took of what the bill took.
    PosReturnResult res;
    res.goodsTotal = goodsTotal;
    res.took = TookOf(st.sale, goodsTotal, taking, soldQty, returnedQty);
    // Only reported to the caller. The limit is res.took, so a refund above the proposed one but
    // within the share is accepted.
    res.proposed = ProposedRefund(res.took, r.paymentDecimals);
    if (const Outcome<> ok = CheckRefund(r.refund, res.took); !ok) return Result::Refused(ok.refusal());

    const QString date = ctx.time.left(10);
    const QString& no = st.docNo;
    const Money refund = r.refund;
    // Goods worth 33.35 refunded with 33.33 give -0.02.
    const Money roundOff = refund - goodsTotal;
    Money discount;
    for (const PosReturnLine& l : lines) {
        // What the full price exceeds the amount by: price 10, quantity 2 and amount 18 add 2.
        discount += l.price * l.qty - l.amount;
        // pos_xssl is the quantity sold on the line, pos_sl the quantity coming back.
        // ReturnedByGoods sums pos_sl, which is how later returns learn of this one.
        ExecSql(QStringLiteral("insert into kzm_posthsp (gl_djh, g_sn, pos_dj, pos_xssl, pos_sl, pos_zje, pos_dzl, "
                               "pos_zhje, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {no, l.goods, l.price, l.sold, l.qty, l.amount, l.rate, l.amount, ctx.operatorName});
        // The same line also goes in as a customer-return line. The row starts at full price, so
        // the rate it was sold at is set afterwards. ReadPostingLines reads these rows back below,
        // so they must be written first.
        LineRow line = FullPriceLine(no, l.goods, l.price, l.qty, l.amount, ctx.operatorName);
        line.rate = l.rate;
        WriteCustomerReturnLineRow(line);
    }
    // The amounts are negative, as ReadSoldBill expects when it sums them. The sale's number goes
    // into pos_rjid; without it the next return would not see this one and could pay the same
    // goods back again. The refund stands whole in pos_xj, with pos_czk, pos_yhk and pos_djq at
    // zero.
    ExecSql(QStringLiteral("insert into kzm_posthd (gl_djh, hy_sn, kh_sn, ck_sn, u_sn, pos_xsrq, pos_yfje, pos_sfje, "
                           "pos_mlje, pos_yhje, pos_yhzkje, a_name, pos_note, pos_zffs, pos_xj, pos_czk, pos_yhk, "
                           "pos_djq, pos_rjid, pos_bcjf, pos_jfye, pos_zlje, pos_zjf) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 1, ?, 0, 0, 0, ?, 0, 0, 0, 0)"),
            {no, st.memberCode, st.sale.customerCode, st.sale.warehouseCode, st.sale.handlerCode, ctx.time, -refund,
             -refund, roundOff, roundOff, roundOff - discount, ctx.operatorName, -refund, r.saleNo});

    // The customer return: its lines as the posting reads them.
    const QList<PostingLine> posted = ReadPostingLines(CustomerReturnKind(), no);
    Money quantity, cost;
    QList<StockLine> stock;
    GoodsLabels labels;
    QList<MovementLine> journal;
    QList<DailyChange> changes;
    for (const PostingLine& l : posted) {
        quantity += l.qty;
        // Valued at the average cost of the posting line, not at the price it was sold for.
        cost += l.qty * l.average;
        // Goods whose row is gone move no stock and get no label, but still count in the quantity,
        // the cost and the journal.
        if (l.goodsExists) {
            labels.insert(l.goods, l.label);
            stock.append({l.goods, l.qty, l.price, l.amount, l.preset});
        }
        // Quantity and amount are negative because this reverses a sale. The profit is cost less
        // amount: one piece with average cost 6 and amount 9 gives -3. The last value is the
        // quantity again, positive this time.
        journal.append({l.goods, l.price, -l.qty, -l.amount, l.qty * l.average - l.amount, l.operatorName, l.serials,
                        l.batch, l.qty});
        if (l.qty > Money()) changes.append({l.goods, {}, {}, {}, {}, l.qty, {}});
    }
    // Uses the money paid back, not the goods' amounts, so the round-off is part of the result.
    // Cost 12 and refund 18 give -6.
    const Money profit = cost - refund;
    // Due and refunded are equal, so the return leaves nothing open. Customer, warehouse and
    // assistant are those of the sale, not of the till where the goods come back.
    WriteCustomerReturnHeader(ctx, {.docNo = no,
                                    .customerCode = st.sale.customerCode,
                                    .warehouseCode = st.sale.warehouseCode,
                                    .date = date,
                                    .due = -refund,
                                    .refunded = -refund,
                                    .handlerCode = st.sale.handlerCode,
                                    .note = QString(),
                                    .profit = profit,
                                    .till = CustomerReturnHeader::TillRefund{st.memberCode, -refund, r.saleNo}});

    CountHandler(st.sale.handlerCode, HandlerCounter::Sale);
    res.account = parties.accountName;
    // The money leaves the account that took the sale.
    const Outcome<> cash = PostCashEntry(ctx, {date, no, QStringLiteral("前台退货"), -refund, parties.handlerName,
                                               st.sale.customerCode, parties.partnerName, parties.warehouseName,
                                               parties.accountCode, QString(), parties.accountName});
    // Rows are already written here, so the refusal must be passed on to RunPosting and not
    // dropped.
    if (!cash) return Result::Refused(cash.refusal());
    // Customer ledger: due and paid back alike, so the balance stays.
    PostLedgerEntry(ctx, {QStringLiteral("kh"), st.sale.customerCode, st.sale.handlerCode, parties.accountName, -refund,
                          -refund, Money(), Money(), QStringLiteral("XT"), QStringLiteral("POS退货单"), QString(), date,
                          no});

    // Quantity, cost and refund go in positive here; StockKind::CustomerReturn tells which way
    // they count.
    AddStockFigures(ctx, StockKind::CustomerReturn, date, st.sale.warehouseCode, {quantity, cost, refund});
    AddMovementRows({QStringLiteral("xt"), no, ctx.time, parties.handlerName, st.sale.warehouseCode,
                     parties.warehouseName, st.sale.customerCode, parties.partnerName},
                    journal, labels);
    AddDailyChanges(ctx, date, changes, labels);
    // Holds only goods that still have a row, each with its returned quantity.
    MoveStock(StockKind::CustomerReturn, st.sale.warehouseCode, stock);

    LogPosting(ctx, QStringLiteral("增加POS销售退货单") + no + QStringLiteral("，共") + QString::number(lines.size()) +
                        QStringLiteral("种商品"));
    res.docNo = no;
    res.lineCount = int(lines.size());
    res.cost = cost;
    return res;
}

} // namespace

Outcome<PosSupervisor> AuthoriseSupervisor(const QString& name, const QString& password)
{
    // The operator is found and his password checked as the login does, so a
    // name matches as it matches there.
    const std::optional<OperatorRow> op =
        name.trimmed().isEmpty() ? std::nullopt : VerifyOperatorPassword(name, password);
    // An unknown name, an empty one and a wrong password get the same answer. Why a role is
    // refused is told only after the password has matched.
    if (!op) return Outcome<PosSupervisor>::Refused(QStringLiteral("用户密码不正确，请重新输入！"));
    const QString refusal = RoleRefusal(op->role);
    if (!refusal.isEmpty()) return Outcome<PosSupervisor>::Refused(refusal);
    return PosSupervisor{op->name, op->role};
}

Outcome<PosSoldBill> FindSoldBill(const QString& docNo)
{
    // ReadSoldBill skips held bills, so they are reported as not existing.
    std::optional<PosSoldBill> b = ReadSoldBill(docNo.trimmed());
    if (!b) return Outcome<PosSoldBill>::Refused(QStringLiteral("该销售单不存在！"));
    // Uses the number as the database holds it, not as it was typed.
    if (TakesBackAll(SoldByGoods(b->docNo), ReturnedByGoods(b->docNo))) return Outcome<PosSoldBill>::Refused(kAllReturned);
    return *b;
}

Outcome<QList<PosReturnLine>> ReturnableLines(const QString& saleNo, const QString& key)
{
    const QString k = key.trimmed();
    Query q(QStringLiteral("PosReturnableLines"));
    // The key may be a goods number or a barcode and can match several lines. The inner join
    // leaves out lines whose goods row is gone.
    q.setSql(QStringLiteral("select l.id, l.g_sn, g.g_name, l.pos_dj, l.pos_dzl, l.pos_sl, l.pos_zje "
                            "from kzm_posxssp l join kzm_goods g on g.g_sn=l.g_sn "
                            "where l.gl_djh=? and (l.g_sn=? or g.g_sptm=?) order by l.id"),
             {saleNo, k, k});
    q.open();
    // An empty key is refused even if the query found goods whose barcode is empty.
    if (k.isEmpty() || q.isEmpty()) return Outcome<QList<PosReturnLine>>::Refused(kNoSuchGoods);
    // What earlier returns took back of a goods comes off its lines in their order.
    QHash<QString, Money> taken = ReturnedByGoods(saleNo);
    QList<PosReturnLine> lines;
    for (int i = 0; i < q.recordCount(); ++i) {
        PosReturnLine l;
        l.saleLineId = q.value(i, 0).toLongLong();
        l.goods = q.text(i, 1);
        l.goodsName = q.text(i, 2);
        l.price = Money::fromVariant(q.value(i, 3));
        l.rate = Money::fromVariant(q.value(i, 4));
        l.sold = Money::fromVariant(q.value(i, 5));
        // A reference, so that what one line does not use up is left for the next line of the same
        // goods.
        Money& before = taken[l.goods];
        // Takes no more than the line sold. With lines of 3 and 2 and 4 already returned, the
        // first line gives up 3 and drops out; the second gives up 1 and still offers 1.
        const Money off = qBound(Money(), before, l.sold);
        before -= off;
        l.qty = l.sold - off;
        if (l.sold > Money() && l.qty <= Money()) continue;
        // An untouched line shows its stored amount; one partly returned is priced for what is
        // left of it.
        l.amount = ReturnLineAmount(l.price, l.rate, l.sold, Money::fromVariant(q.value(i, 6)), l.qty);
        lines.append(l);
    }
    if (lines.isEmpty()) return Outcome<QList<PosReturnLine>>::Refused(QStringLiteral("该商品已全部退货！"));
    return lines;
}

Money ReturnLineAmount(Money price, Money rate, Money sold, Money soldAmount, Money qty)
{
    // A whole line returns exactly the amount stored for it, which the product need not match. If
    // 3 pieces at 3.33 were stored at 10.00, all three give 10.00, while one piece at rate 1 gives
    // 3.33.
    return qty == sold ? soldAmount : price * rate * qty;
}

// Changes a copy and leaves the caller's line as it was. The line's amount is the sold amount only
// while its quantity is the whole one; after a partial quantity the product has to serve. The
// limit is what the line sold. Earlier returns are not looked at here but in PostReturnBody.
Outcome<PosReturnLine> WithReturnQuantity(const PosReturnLine& line, Money qty)
{
    if (qty <= Money()) return Outcome<PosReturnLine>::Refused(QStringLiteral("数量必须大于0！"));
    if (qty > line.sold) return Outcome<PosReturnLine>::Refused(kQtyAboveSold);
    PosReturnLine l = line;
    // The whole line keeps the amount it was sold for.
    const Money soldAmount = line.qty == line.sold ? line.amount : line.price * line.rate * line.sold;
    l.qty = qty;
    l.amount = ReturnLineAmount(line.price, line.rate, line.sold, soldAmount, qty);
    return l;
}

// For display ahead of the posting. PostPosReturn takes its own number, so the posted one may
// differ if another return came first.
QString NextPosReturnNo(const QString& date)
{
    return NextDocNo(CustomerReturnKind(), date);
}

// Goes through TookOf like the posting does, so the dialog shows the limit the posting will apply,
// unless another return of the bill is posted in between. What was already refunded comes from the
// sale passed in, the quantities from the database.
Money ReturnedLinesTook(const PosSoldBill& sale, const QList<PosReturnLine>& lines)
{
    Money goodsTotal;
    QHash<QString, Money> taking;
    for (const PosReturnLine& l : lines) {
        goodsTotal += l.amount;
        taking[l.goods] += l.qty;
    }
    return TookOf(sale, goodsTotal, taking, SoldByGoods(sale.docNo), ReturnedByGoods(sale.docNo));
}

Money ProposedRefund(Money took, int decimals)
{
    // The bound also keeps the loop short: dividing on and on would bring the unit to 0, and the
    // division below would fail.
    const int places = qBound(0, decimals, 4);
    int64_t unit = Money::Scale;
    // The unit is one whole at 0 places and a tenth at 1: 33.34 becomes 33 or 33.3, and stays
    // 33.34 at 2.
    for (int i = 0; i < places; ++i) unit /= 10;
    // Integer division cuts toward zero.
    return Money::fromRaw(took.raw() / unit * unit);
}

Outcome<> CheckRefund(Money refund, Money took)
{
    // Together with the next test this means that a return whose share is zero cannot be posted,
    // since no refund is both above 0 and within it.
    if (refund <= Money()) return Outcome<>::Refused(QStringLiteral("退货金额必须大于0！"));
    if (refund > took)
        return Outcome<>::Refused(QStringLiteral("退货金额不能大于所退商品的实收金额") + FormatAmountYuan(took) +
                                  QStringLiteral("！"));
    return Outcome<>::Ok();
}

Outcome<PosReturnResult> PostPosReturn(const PostingContext& ctx, const PosReturn& r)
{
    // Lives outside both steps: the read step fills it, and the posting step uses it through the
    // reference.
    ReturnState st;
    const std::function<Outcome<DocumentToCheck>()> read = [&]() -> Outcome<DocumentToCheck> {
        // Asked again although FindSoldBill has answered before, because another till may have
        // returned goods since the screen read the bill.
        std::optional<PosSoldBill> sale = ReadSoldBill(r.saleNo);
        if (!sale) return Outcome<DocumentToCheck>::Refused(QStringLiteral("该销售单不存在！"));
        if (TakesBackAll(SoldByGoods(r.saleNo), ReturnedByGoods(r.saleNo)))
            return Outcome<DocumentToCheck>::Refused(kAllReturned);
        st.sale = *sale;
        // PosSoldBill carries the member's card number, while the return's header needs the member
        // code.
        st.memberCode = QueryScalar(QStringLiteral("select hy_sn from kzm_posxsd where gl_djh=? order by id"), {r.saleNo});
        // The number is taken here, under the books' lock.
        st.docNo = NextDocNo(CustomerReturnKind(), ctx.time.left(10));
        DocumentToCheck d;
        d.docNo = st.docNo;
        d.date = ctx.time.left(10);
        // The parties are those of the sale, so the goods go back to the warehouse they left and
        // the money comes out of the account that received it.
        d.partner = &CustomerTable();
        d.partnerCode = st.sale.customerCode;
        d.warehouseCode = st.sale.warehouseCode;
        d.handlerCode = st.sale.handlerCode;
        d.accountCode = RefundAccount(r.saleNo);
        d.accountOffer = AccountOffer::Always;
        d.accountMissing = QStringLiteral("该销售单的收款账户不存在，不能退货！");
        return d;
    };
    // The read step must run first, since PostReturnBody relies on the bill and number it puts
    // into st. RunPosting hands over the parties it looked up from the codes given there.
    return RunPosting<PosReturnResult>(
        CustomerReturnKind(), read,
        [&](const DocumentParties& parties) { return PostReturnBody(ctx, r, st, parties); });
}

} // namespace pos
