/*
 * Books a transfer sale as purchase receipts plus one customer sale, and takes the whole set back
 * on deletion. PostTransferSale describes the checks and gives RunPosting the body, which reads
 * the lines once, lets PostReceipts write the purchase side, then settles the difference and
 * writes the sale side from the same list. DeleteTransferSale works from the stored rows: it books
 * their figures negated before it removes the rows they came from. The two directions mirror each
 * other, so a figure or counter added to one needs its counterpart in the other.
 */
#include "sales/engine/thxs_posting.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/documentkinds.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/textutil.h"

#include <QMap>
#include <QSet>

#include "sales/engine/namespace.h"

namespace sales {

namespace {


using TransferSaleResult = Outcome<TransferSalePostingResult>;

// A line of the transfer sale with what the posting needs of its goods.
struct TransferLine {
    QString goods;
    Money price;    // ls_dj
    Money qty;
    Money amount;   // ls_zje
    Money transfer; // ls_dhdj
    QString supplier;
    QString operatorName;
    // False when the goods row is gone; the prices and labels below then have no source.
    bool goodsExists = false;
    Money presetPrice; // g_jj
    Money average;     // g_pjjj
    GoodsLabel label;
};

// The left join keeps a line whose goods are missing, so its amount still counts in the
// receivable; column 7, the goods' own g_sn, is null in that case and makes goodsExists false. The
// columns are read by position and must stay in step with the field order of TransferLine.
QList<TransferLine> TransferLines(const QString& docNo)
{
    Query q(QStringLiteral("TransferSaleLines"));
    q.setSql(QStringLiteral("select l.g_sn, l.ls_dj, l.ls_sl, l.ls_zje, l.ls_dhdj, l.ghs_sn, l.a_name, g.g_sn, g.g_jj, "
                            "g.g_pjjj, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name "
                            "from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
             {docNo});
    q.open();
    QList<TransferLine> lines;
    lines.reserve(q.recordCount());
    for (int i = 0; i < q.recordCount(); ++i)
        lines.append({q.text(i, 0), Money::fromVariant(q.value(i, 1)), Money::fromVariant(q.value(i, 2)),
                      Money::fromVariant(q.value(i, 3)), Money::fromVariant(q.value(i, 4)), q.text(i, 5), q.text(i, 6),
                      !q.value(i, 7).isNull(), Money::fromVariant(q.value(i, 8)), Money::fromVariant(q.value(i, 9)),
                      {q.text(i, 10), q.text(i, 11), q.text(i, 12), q.text(i, 13), q.text(i, 14)}});
    return lines;
}

// Gives "?, ?, ?" for 3 and an empty text for 0. The callers bind one value per mark.
QString Placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Names of the suppliers by code.
QMap<QString, QString> SupplierNames(const QStringList& codes)
{
    Query q(QStringLiteral("TransferSaleSuppliers"));
    SqlParams params;
    for (const QString& c : codes) params << c;
    q.setSql(QStringLiteral("select ghs_sn, ghs_name from kzm_ghsxx where ghs_sn in (%1) order by id")
                 .arg(Placeholders(int(codes.size()))),
             params);
    q.open();
    QMap<QString, QString> names;
    // Should a code occur twice, the row with the lowest id gives the name.
    for (int i = 0; i < q.recordCount(); ++i)
        if (!names.contains(q.text(i, 0))) names.insert(q.text(i, 0), q.text(i, 1));
    return names;
}

// The receipts: one per supplier, in code order, each with the next "CJ"
// number. They are paid in full out of the account and move no stock, cost,
// supplier balance or ledger.
Outcome<QStringList> PostReceipts(const PostingContext& ctx, const TransferSale& s, const DocumentParties& state,
                                  const QList<TransferLine>& lines, Money* transferCost)
{
    // Holds pointers into lines, so that list must not change while this function runs; the caller
    // appends its discount line only afterwards.
    QMap<QString, QList<const TransferLine*>> bySupplier; // ordered by code
    // The discount goods are not bought from a supplier, so their line gets no receipt.
    for (const TransferLine& l : lines)
        if (l.goods != kDiscountGoodsSn) bySupplier[l.supplier].append(&l);
    const QMap<QString, QString> supplierNames = SupplierNames(bySupplier.keys());
    const QString note = s.docNo + QStringLiteral("调货销售商品所产生的采购单");

    QStringList receipts;
    Money quantity, total;
    int lastCount = 0;
    GoodsLabels labels;
    QList<DailyChange> changes;
    for (auto it = bySupplier.cbegin(); it != bySupplier.cend(); ++it) {
        const QString number = NextDocNo(ReceiptKind());
        Money cost;
        QList<MovementLine> journal;
        for (const TransferLine* l : it.value()) {
            const Money amount = l->transfer * l->qty;
            WriteReceiptLineRow({number, l->goods, l->transfer, l->qty, amount, l->operatorName});
            cost += amount;
            quantity += l->qty;
            if (l->goodsExists) labels.insert(l->goods, l->label);
            // The fifth value is the gap between the transfer price and the preset price over the
            // whole line: 3 pieces at 12 with a preset price of 10 give 36 − 30 = 6.
            journal.append({l->goods, l->transfer, l->qty, amount, amount - l->qty * l->presetPrice, l->operatorName,
                            QString()});
            // Only a positive quantity makes a daily change, while a negative one still enters the
            // quantity and cost sums. DeleteTransferSale applies the same test, so that it takes
            // back just what was booked here.
            if (l->qty > Money()) changes.append({l->goods, l->qty, {}, {}, {}, {}, {}});
        }
        WriteReceiptHeader({number, it.key(), s.warehouseCode, s.date, cost, cost, Money(), s.handlerCode, note,
                            ctx.operatorName, QStringLiteral(""), s.docNo});
        const QString supplierName = supplierNames.value(it.key());
        // The cost is negated because the money leaves the account. A refusal at this point comes
        // after receipt rows have been written, so it has to be handed up to RunPosting and not
        // swallowed, or a half-written purchase side would remain.
        const Outcome<> cash = PostCashEntry(ctx, {s.date, number, QStringLiteral("采购进货"), Money() - cost,
                                                   state.handlerName, it.key(), supplierName, state.warehouseName,
                                                   state.accountCode, note, state.accountName});
        if (!cash) return Outcome<QStringList>::Refused(cash.refusal());
        AddMovementRows({QStringLiteral("cj"), number, s.date, state.handlerName, s.warehouseCode, state.warehouseName,
                         it.key(), supplierName},
                        journal, labels);
        total += cost;
        lastCount = int(it.value().size());
        receipts << number;
    }
    LogPosting(ctx, s.docNo + QStringLiteral("调货销售产生采购单") + receipts.last() + QStringLiteral("，共") +
                        QString::number(lastCount) + QStringLiteral("种商品"));

    SqlParams codes;
    for (const QString& c : bySupplier.keys()) codes << c;
    // One statement covers the suppliers of the sale, so each count rises by 1 however many lines
    // the supplier has. coalesce lets a null count start from 0.
    ExecSql(QStringLiteral("update kzm_ghsxx set ghs_pl=coalesce(ghs_pl, 0)+1 where ghs_sn in (%1)")
                .arg(Placeholders(int(codes.size()))),
            codes);
    AddDailyChanges(ctx, s.date, changes, labels);
    DayFigures day;
    day.purchaseQty = quantity;
    day.purchaseAmount = total;
    AddDayFigures(ctx, s.date, day);
    MonthFigures month;
    month.purchaseQty = quantity;
    month.purchaseAmount = total;
    // The month is the first seven characters of the date: "2024-03-15" gives "2024-03". This
    // needs the date in the form "yyyy-MM-dd".
    AddMonthFigures(s.date.left(7), s.warehouseCode, month);
    *transferCost = total;
    return receipts;
}

} // namespace

TransferDifference TransferDifferenceFromCode(const QString& code)
{
    if (code == QLatin1String("yh")) return TransferDifference::Discount;
    if (code == QLatin1String("qk")) return TransferDifference::Debt;
    if (code == QLatin1String("yfk")) return TransferDifference::Prepayment;
    return TransferDifference::None;
}

namespace {

// The posting once the sale's parties are read and checked (RunPosting).
TransferSaleResult PostTransferSaleBody(const TransferSale& s, const PostingContext& ctx, const DocumentParties& state)
{
    QList<TransferLine> lines = TransferLines(s.docNo);
    if (lines.isEmpty()) return TransferSaleResult::Refused(QStringLiteral("没有选择商品信息，不能保存！"));
    // The first extra count is the number of lines whose supplier is not in the list, as asked for
    // in PostTransferSale; a single such line refuses the sale before a receipt number is drawn.
    if (state.extra.value(0)) return TransferSaleResult::Refused(SupplierTable().missing);

    TransferSalePostingResult result;
    const Outcome<QStringList> receipts = PostReceipts(ctx, s, state, lines, &result.transferCost);
    if (!receipts) return TransferSaleResult::Refused(receipts.refusal());
    result.receipts = *receipts;

    // The difference and what settles it.
    Money receivable;
    for (const TransferLine& l : std::as_const(lines))
        if (l.goods != kDiscountGoodsSn) receivable += l.amount;
    const Money d = receivable - s.paid;
    // A zero difference overrides the operator's choice. Otherwise a fully paid sale saved with
    // the prepayment choice would still get a prepayment receipt, over an amount of 0.
    const TransferDifference choice = d == Money() ? TransferDifference::None : s.choice;
    const bool above = d > Money();
    // headerDue and headerPaid go to the sale header and balanceChange to the ledger; the switch
    // changes only what the settlement needs. In each branch headerDue − balanceChange comes to
    // s.paid, which keeps the paid side of the ledger row equal to the cash row. A new branch has
    // to keep that equation.
    Money headerDue = receivable, headerPaid = s.paid, discount, balanceChange;
    QString debtDate;
    switch (choice) {
    case TransferDifference::None:
        // No choice made: the difference stays on the sale as its header
        // shows it, owed (or paid ahead) in the ledger too.
        balanceChange = d;
        break;
    // With a receivable of 100 and 95 received, the header's due falls to 95, the discount is 5
    // and the balance stays put. With 110 received there is nothing to discount, and the balance
    // moves by −10.
    case TransferDifference::Discount:
        if (above) {
            headerDue = s.paid;
            discount = d;
        } else {
            balanceChange = d;
        }
        break;
    // With a receivable of 100 and 80 received, the balance rises by 20 and the due date is kept.
    // With 105 received, the due is raised to 105, so the extra 5 counts as sales income and the
    // balance does not move.
    case TransferDifference::Debt:
        if (above) {
            balanceChange = d;
            debtDate = s.debtDate;
        } else {
            headerDue = s.paid;
        }
        break;
    // With a receivable of 100 and 70 received, the header shows 100 as paid, while the balance
    // moves by the 30 that the prepayment receipt below covers.
    case TransferDifference::Prepayment:
        headerPaid = receivable;
        balanceChange = d;
        break;
    }

    CountHandler(s.handlerCode, HandlerCounter::Sale);
    // The discount becomes a line of its own with quantity 0 and a negative price and amount, so
    // the line amounts add up to the reduced due: 100 and −5 make 95.
    if (discount > Money()) {
        const Money minus = Money() - discount;
        WriteSaleLineRow(FullPriceLine(s.docNo, kDiscountGoodsSn, minus, Money(), minus, ctx.operatorName));
        const GoodsLabels discountLabel = ReadGoodsLabels({kDiscountGoodsSn});
        // The list was read before the discount row was written, so the line is added by hand.
        // Without it the journal would lack the discount and the line count would be one short.
        TransferLine line;
        line.goods = kDiscountGoodsSn;
        line.price = line.amount = minus;
        line.operatorName = ctx.operatorName;
        line.goodsExists = discountLabel.contains(kDiscountGoodsSn);
        // With quantity 0 this average adds nothing to the cost, so the whole discount lowers the
        // profit.
        line.average = QueryMoney(QStringLiteral("select g_pjjj from kzm_goods where g_sn=?"), {kDiscountGoodsSn});
        line.label = discountLabel.value(kDiscountGoodsSn);
        lines.append(line);
    }

    WriteSaleHeader(ctx, {.docNo = s.docNo,
                          .customerCode = s.customerCode,
                          .warehouseCode = s.warehouseCode,
                          .date = s.date,
                          .due = headerDue,
                          .paid = headerPaid,
                          .discount = discount,
                          .handlerCode = s.handlerCode,
                          .note = s.note,
                          .originalNo = s.originalNo,
                          .debtDate = debtDate,
                          .transfer = true});

    // Books s.paid and not headerPaid: what a prepayment covers is not money received now and must
    // not enter the account a second time.
    const Outcome<> cash = PostCashEntry(ctx, {s.date, s.docNo, QStringLiteral("商品销售"), s.paid, state.handlerName,
                                               s.customerCode, state.partnerName, state.warehouseName,
                                               state.accountCode, s.note, state.accountName});
    if (!cash) return TransferSaleResult::Refused(cash.refusal());

    // The customer's balance moves only through the ledger: receivable less
    // what counts as paid is the change the settlement makes.
    PostLedgerEntry(ctx, {QStringLiteral("kh"), s.customerCode, s.handlerCode, state.accountName, headerDue,
                          headerDue - balanceChange, Money(), Money(), QStringLiteral("XS"),
                          QStringLiteral("商品销售单"), s.note, s.date, s.docNo});

    // Tests the local choice, not s.choice, since only the local one has been set to None for a
    // zero difference.
    if (choice == TransferDifference::Prepayment)
        AddPrepaymentDraw(ctx, CustomerSettlementSide(),
                          {.no = NextDocNo(CustomerReceiptKind()),
                           .date = s.date,
                           .docNo = s.docNo,
                           .partnerCode = s.customerCode,
                           .handlerCode = s.handlerCode,
                           .amount = d,
                           .note = s.docNo + QStringLiteral("从预付款中支付") + d.toString()});

    // Sales figures, journal and daily changes of the lines whose goods exist.
    Money quantity, cost;
    GoodsLabels labels;
    QList<MovementLine> journal;
    QList<DailyChange> changes;
    for (const TransferLine& l : std::as_const(lines)) {
        // A line without its goods row gives no quantity, cost, journal row or daily change, yet
        // its amount is still part of headerDue.
        if (!l.goodsExists) continue;
        quantity += l.qty;
        cost += l.qty * l.average;
        labels.insert(l.goods, l.label);
        // The fifth value is the profit over the average purchase price, not over the transfer
        // price: 4 pieces for 100 with an average of 18 give 100 − 72 = 28. Deletion gets the cost
        // back from these rows, so amount and profit must stay consistent.
        journal.append({l.goods, l.price, l.qty, l.amount, l.amount - l.qty * l.average, l.operatorName, QString()});
        if (l.qty > Money()) changes.append({l.goods, {}, {}, {}, l.qty, {}, {}});
    }
    DayFigures day;
    day.saleQty = quantity;
    day.saleAmount = headerDue;
    day.saleCost = cost;
    // headerDue already has the discount taken off. With a due of 95 and a cost of 72 the profit
    // is 23, the same as the journal's 28 for the goods and −5 for the discount line.
    day.saleProfit = headerDue - cost;
    AddDayFigures(ctx, s.date, day);
    MonthFigures month;
    month.saleQty = quantity;
    month.saleAmount = headerDue;
    month.saleProfit = headerDue - cost;
    month.saleCost = cost;
    AddMonthFigures(s.date.left(7), s.warehouseCode, month);
    AddMovementRows({QStringLiteral("xs"), s.docNo, s.date, state.handlerName, s.warehouseCode, state.warehouseName,
                     s.customerCode, state.partnerName},
                    journal, labels);
    AddDailyChanges(ctx, s.date, changes, labels);
    // The subselect makes this one step per goods, even for goods on several lines. It runs after
    // the discount row was written, so the discount goods are counted too; deletion uses the same
    // subselect.
    ExecSql(QStringLiteral("update kzm_goods set g_xspl=coalesce(g_xspl, 0)+1 where g_sn in "
                           "(select g_sn from kzm_lsxssp where gl_djh=?)"),
            {s.docNo});
    LogPosting(ctx, QStringLiteral("调货销售产生销售单") + s.docNo + QStringLiteral("，共") +
                        QString::number(lines.size()) + QStringLiteral("种商品"));
    result.receivable = receivable;
    result.lineCount = int(lines.size());
    return result;
}

} // namespace

Outcome<TransferSalePostingResult> PostTransferSale(const PostingContext& ctx, const TransferSale& s)
{
    // Only describes what RunPosting has to check and look up; the names found come back to the
    // body as state. The supplier count leaves out the discount goods, whose line is written
    // without a supplier.
    DocumentToCheck doc;
    doc.docNo = s.docNo;
    doc.date = s.date;
    doc.partner = &CustomerTable();
    doc.partnerCode = s.customerCode;
    doc.warehouseCode = s.warehouseCode;
    doc.handlerCode = s.handlerCode;
    doc.accountCode = s.accountCode;
    doc.accountOffer = AccountOffer::WhileCashBankKept;
    doc.accountMissing = QStringLiteral("请选择收款账户！");
    doc.handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！");
    // Every line names a supplier that is there.
    doc.extraCounts = {{QStringLiteral("select count(*) from kzm_lsxssp l where l.gl_djh=? and l.g_sn<>? and not exists "
                                       "(select 1 from kzm_ghsxx g where g.ghs_sn=l.ghs_sn)"),
                        {s.docNo, kDiscountGoodsSn}}};
    return RunPosting<TransferSalePostingResult>(SaleKind(), doc, [&](const DocumentParties& state) {
        return PostTransferSaleBody(s, ctx, state);
    });
}

// Runs in one transaction, purchase side first and sale side second. On each side the figures are
// read and booked negated while the rows still exist, because the rows are the only source for
// them. The sale document goes last, since earlier steps look up its lines.
Outcome<> DeleteTransferSale(const PostingContext& ctx, const QString& docNo, const QString& reason)
{
    return RunInTransaction([&]() -> Outcome<> {
        // The condition ls_dhbz=1 keeps the number of an ordinary sale from being deleted here.
        // The refusal comes before the first write.
        Query h(QStringLiteral("TransferSaleHeader"));
        h.setSql(QStringLiteral("select kh_sn, ck_sn, ls_xsrq, ls_yfje, u_sn from kzm_lsxsd where gl_djh=? and ls_dhbz=1 "
                                "order by id limit 1"),
                 {docNo});
        h.open();
        if (h.isEmpty()) return Outcome<>::Refused(QStringLiteral("没有找到调货销售单：") + docNo);
        const QString customer = h.text(0, 0), warehouse = h.text(0, 1), date = h.text(0, 2), handler = h.text(0, 4);
        const Money receivable = Money::fromVariant(h.value(0, 3));

        // The receipts generated for the sale, each as its rows show it.
        Query r(QStringLiteral("TransferSaleReceipts"));
        // They carry the sale's date, which finds them among the receipts of that day.
        r.setSql(QStringLiteral("select j_sn, j_jhrq, ck_sn, ghs_sn from kzm_jhd where j_jhrq=? and j_dhdid=? and j_dhbz=1 "
                                "order by id"),
                 {date, docNo});
        r.open();
        QStringList suppliers;
        for (int i = 0; i < r.recordCount(); ++i) {
            // Collected without repeats, as posting raised each supplier's count once per sale and
            // not once per receipt line.
            if (!suppliers.contains(r.text(i, 3))) suppliers << r.text(i, 3);
            const QString number = r.text(i, 0), receiptDate = r.text(i, 1);
            Query l(QStringLiteral("TransferSaleReceiptLines"));
            l.setSql(QStringLiteral("select g_sn, jh_sl, jh_zje from kzm_jhsp where j_sn=? order by id"), {number});
            l.open();
            // Summed from the stored receipt lines, so the figures taken back are those of the
            // receipt and do not depend on today's prices.
            Money qty, amount;
            QStringList goods;
            QList<DailyChange> changes;
            for (int k = 0; k < l.recordCount(); ++k) {
                const Money q = Money::fromVariant(l.value(k, 1));
                qty += q;
                amount += Money::fromVariant(l.value(k, 2));
                goods << l.text(k, 0);
                if (q > Money()) changes.append({l.text(k, 0), Money() - q, {}, {}, {}, {}, {}});
            }
            // Adding the negated sums cancels the posting: a receipt of 5 pieces for 60 is booked
            // as −5 and −60, under the receipt's own date and warehouse.
            DayFigures day;
            day.purchaseQty = Money() - qty;
            day.purchaseAmount = Money() - amount;
            AddDayFigures(ctx, receiptDate, day);
            MonthFigures month;
            month.purchaseQty = day.purchaseQty;
            month.purchaseAmount = day.purchaseAmount;
            AddMonthFigures(receiptDate.left(7), r.text(i, 2), month);
            AddDailyChanges(ctx, receiptDate, changes, ReadGoodsLabels(goods));
            // These rows are found by the receipt number, so they go only after the receipt's
            // lines have been read and its figures booked.
            TakeBackCashRows(number);
            DeleteMovementRows(QStringLiteral("cj"), number);
            DeleteReceiptDocument(number);
        }

        // Each supplier counted the transfer sale once.
        if (!suppliers.isEmpty()) {
            // Stands inside the test for an empty list because "in ()" is not valid in standard
            // SQL; a sale without receipts has no supplier to count down.
            SqlParams codes;
            for (const QString& c : std::as_const(suppliers)) codes << c;
            ExecSql(QStringLiteral("update kzm_ghsxx set ghs_pl=coalesce(ghs_pl, 0)-1 where ghs_sn in (%1)")
                        .arg(Placeholders(int(codes.size()))),
                    codes);
        }

        // The sale: its figures as its journal rows carry them (cost = amount − profit).
        const RecordedMovement recorded = ReadRecordedMovement(QStringLiteral("xs"), docNo);
        // Comes from the journal and must be read before the "xs" rows are deleted below. The
        // goods' average price may have changed since the posting, and a cost worked out anew
        // would then leave a remainder in the day's and month's figures.
        const Money qty = recorded.qty, cost = recorded.cost;
        DayFigures day;
        day.saleQty = Money() - qty;
        day.saleAmount = Money() - receivable;
        day.saleCost = Money() - cost;
        // The negated profit, −(receivable − cost): a due of 95 and a cost of 72 were booked as 23
        // and are taken back as −23.
        day.saleProfit = cost - receivable;
        AddDayFigures(ctx, date, day);
        MonthFigures month;
        month.saleQty = day.saleQty;
        month.saleAmount = day.saleAmount;
        month.saleCost = day.saleCost;
        month.saleProfit = day.saleProfit;
        AddMonthFigures(date.left(7), warehouse, month);

        Query l(QStringLiteral("TransferSaleLinesToDelete"));
        l.setSql(QStringLiteral("select g_sn, ls_sl from kzm_lsxssp where gl_djh=? order by id"), {docNo});
        l.open();
        QStringList goods;
        QList<DailyChange> changes;
        for (int k = 0; k < l.recordCount(); ++k) {
            const Money q = Money::fromVariant(l.value(k, 1));
            goods << l.text(k, 0);
            // The sold quantity is the fifth value of a daily change, the purchased one the
            // second; the sign is turned against the posting.
            if (q > Money()) changes.append({l.text(k, 0), {}, {}, {}, Money() - q, {}, {}});
        }
        AddDailyChanges(ctx, date, changes, ReadGoodsLabels(goods));

        TakeBackCashRows(docNo);
        DeletePrepaymentDraws(CustomerSettlementSide(), docNo, customer);
        TakeBackLedgerRows(QStringLiteral("kh"), customer, docNo, QStringLiteral("XS"), date);
        UncountHandler(handler, HandlerCounter::Sale);
        DeleteMovementRows(QStringLiteral("xs"), docNo);
        // Every goods of the lines counted the sale once.
        ExecSql(QStringLiteral("update kzm_goods set g_xspl=coalesce(g_xspl, 0)-1 where g_sn in "
                               "(select g_sn from kzm_lsxssp where gl_djh=?)"),
                {docNo});
        // Must follow the g_xspl update, whose subselect finds the goods through the sale lines
        // removed here.
        DeleteSaleDocument(docNo);
        QString log = QStringLiteral("删除调货销售单") + docNo + QStringLiteral("及其采购单") +
                      QString::number(r.recordCount()) + QStringLiteral("张");
        // A reason made up of blanks counts as none and leaves the log text without this part.
        if (!reason.trimmed().isEmpty()) log += QStringLiteral(",删除原因为：") + SanitizeName(reason.trimmed());
        LogPosting(ctx, log);
        return Outcome<>::Ok();
    });
}

} // namespace sales
