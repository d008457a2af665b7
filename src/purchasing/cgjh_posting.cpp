/*
 * Books a purchase receipt into stock, ledgers and journals, either at once or after an audit.
 * Lines are staged in kzm_jhsp under the document number. PostPurchaseReceipt hands them straight
 * to Post; SavePendingPurchaseReceipt moves them to the waiting tables kzm_shdj and kzm_shsp, from
 * which AuditPendingPurchaseReceipt copies them back before it calls the same Post. Post opens no
 * transaction of its own: its callers do, and they commit only after every step has succeeded, so
 * an error on the way leaves nothing committed.
 */
#include "purchasing/cgjh_posting.h"

#include "core/codes.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "core/query.h"
#include "core/textutil.h"
#include "purchasing/cgjh_rules.h"

#include <QRegularExpression>

namespace {

// Goods code of the line that balances a difference between paid and payable. It stands for no
// real goods, so GoodsLines leaves it out and it never moves stock.
const QString kDiscountGoods = QStringLiteral("00000000");

// Everything a posting writes, whichever way the document arrives.
struct Posting {
    PurchaseReceipt r;
    // On direct posting this is the current operator; on audit it is the one who saved the waiting
    // receipt, not the auditor.
    QString operatorName;  // a_name of the header, journal and ledger rows
    QString ledgerText;    // k_djtxt
    QString ledgerNote;    // k_note
    QString logText;       // prefix of the log text; the count follows
    QString logSuffix;
    // False on audit, because saving the waiting receipt has already counted the purchase for the
    // handler.
    bool countHandler = true;
};

// Checks the shape only, not whether the day exists in the calendar. Post relies on this shape
// when it cuts the month out of the date.
void CheckDate(const QString& date)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!re.match(date).hasMatch()) throw DbError(QStringLiteral("无效的日期：") + date, {});
}

// Shared by direct posting, saving as waiting and auditing. The kzm_jhd test keeps one number from
// being posted twice, so it has to run before Post writes its header.
void CheckDocument(const PurchaseReceipt& r)
{
    CheckDate(r.date);
    if (r.docNo.trimmed().isEmpty()) throw DbError(QStringLiteral("单据号为空"), {});
    if (QueryScalar(QStringLiteral("select ghs_sn from kzm_ghsxx where ghs_sn=? limit 1"), {r.supplierCode}).isEmpty())
        throw DbError(QStringLiteral("供货商不存在，请重新选择供货商！"), {});
    if (QueryScalar(QStringLiteral("select ck_sn from kzm_ckxx where ck_sn=? limit 1"), {r.warehouseCode}).isEmpty())
        throw DbError(QStringLiteral("仓库不存在，请重新选择仓库！"), {});
    if (!QueryScalar(QStringLiteral("select j_sn from kzm_jhd where j_sn=? limit 1"), {r.docNo}).isEmpty())
        throw DbError(QStringLiteral("单据号%1已经保存过了").arg(r.docNo), {});
}

struct StockLine {
    QString goods;
    Money price;
    Money qty;
    Money amount;
};

// The goods lines of the document in the order the window lists them.
QList<StockLine> GoodsLines(const QString& docNo)
{
    Query q(QStringLiteral("PostingLines"));
    // Lines whose goods no longer exist are dropped here, so each line returned has a kzm_goods
    // row for PostStockLine to update.
    q.setSql(QStringLiteral("select l.g_sn, l.jh_dj, l.jh_sl, l.jh_zje from kzm_jhsp l where l.j_sn=? and l.g_sn<>? "
                            "and exists (select 1 from kzm_goods g where g.g_sn=l.g_sn) order by l.id"),
             {docNo, kDiscountGoods});
    q.open();
    QList<StockLine> lines;
    for (int i = 0; i < q.recordCount(); ++i)
        lines.append({q.text(i, 0), Money::fromVariant(q.value(i, 1)), Money::fromVariant(q.value(i, 2)),
                      Money::fromVariant(q.value(i, 3))});
    return lines;
}

// Stock of the warehouse and the goods totals, with the moving weighted
// average computed by the database from the values the rows hold before the
// line: when stock plus quantity is exactly zero the cost becomes the unit
// price. A warehouse without a stock row of the goods gets one.
void PostStockLine(const StockLine& l, const QString& warehouse, const QString& supplier)
{
    // Example: 10 in stock at 5.00 plus 10 bought for 70.00 gives (50+70)/20, a cost of 6.00. With
    // -10 in stock and 10 bought the sum is zero, and the case takes the unit price instead of
    // dividing by zero. The cost is set ahead of the quantity because some databases apply
    // assignments from left to right, and the formula needs the old quantity.
    const int changed = ExecSql(
        QStringLiteral("update kzm_kcsp set kc_cbj=case when round(coalesce(kc_sl, 0)+?, 4)=0 then ? else "
                       "round((coalesce(kc_sl, 0)*coalesce(kc_cbj, 0)+?)/(coalesce(kc_sl, 0)+?)+0.0005, 2) end, "
                       "kc_sl=round(coalesce(kc_sl, 0)+?, 4) where ck_sn=? and g_sn=?"),
        {l.qty, l.price, l.amount, l.qty, l.qty, warehouse, l.goods});
    // No row matched, so there is no earlier cost to average and the unit price becomes the cost.
    if (changed == 0)
        ExecSql(QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values (?, ?, 0, ?, ?)"),
                {l.qty, l.price, l.goods, warehouse});
    // The same average over the goods' total stock g_kc. It also counts the purchase and records
    // the latest price and supplier. No insert is needed as a fallback, since GoodsLines returns
    // only goods that exist.
    ExecSql(QStringLiteral("update kzm_goods set g_pjjj=case when round(coalesce(g_kc, 0)+?, 4)=0 then ? else "
                           "round((coalesce(g_kc, 0)*coalesce(g_pjjj, 0)+?)/(coalesce(g_kc, 0)+?)+0.0005, 2) end, "
                           "g_kc=round(coalesce(g_kc, 0)+?, 4), g_cgpl=coalesce(g_cgpl, 0)+1, g_scjj=?, ghs_sn=? "
                           "where g_sn=?"),
            {l.qty, l.price, l.amount, l.qty, l.qty, l.price, supplier, l.goods});
}

// Writes all the books for one document from the lines staged in kzm_jhsp. It must run inside the
// caller's transaction, as the steps depend on each other and a part of them alone would leave
// stock and ledger apart.
PostingResult Post(const Posting& p)
{
    const PurchaseReceipt& r = p.r;
    CheckDocument(r);
    // Read before the discount line is added. An empty list alone is no error: the check that
    // follows refuses only a number without any line in kzm_jhsp.
    const QList<StockLine> lines = GoodsLines(r.docNo);
    if (lines.isEmpty()
        && QueryScalar(QStringLiteral("select j_sn from kzm_jhsp where j_sn=? limit 1"), {r.docNo}).isEmpty())
        throw DbError(QStringLiteral("单据中没有业务发生，不能保存！"), {});

    // The number's reservation ends with the posting; the payable is what the
    // lines under the number add up to, whatever the caller saw.
    ConsumeDocNo(r.docNo);
    // Must come before step 1. With lines of 1000.00 and 950.00 paid the difference is -50.00;
    // once the discount line is in, the lines would add up to 950.00 and the difference would
    // vanish.
    const Money payable = ReceiptPayable(r.docNo);
    const bool byPaid = r.settleMode == SettleByPaid;
    const Money difference = r.paid - payable;
    // The first seven characters give the month key: 2024-03-15 becomes 2024-03.
    const QString month = r.date.left(7);

    // 1. The discount line that balances a difference.
    if (r.balanceDifference)
        ExecSql(QStringLiteral("insert into kzm_jhsp (j_sn, g_sn, a_name, jh_dj, jh_sl, jh_zje) values (?, ?, ?, ?, 0, ?)"),
                {r.docNo, kDiscountGoods, p.operatorName, difference, difference});

    // 2. Header.
    const Money due = byPaid ? r.paid : payable;
    // Example with 1000.00 payable and 950.00 paid: settled by the paid amount, 950.00 is due,
    // 50.00 is discount and the supplier's balance stays. Otherwise 1000.00 is due, the discount
    // is zero and the balance below grows by 50.00.
    const Money discount = byPaid ? payable - r.paid : Money();
    ExecSql(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                           "j_sn2, j_yhje, j_th, j_qk) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
            {r.docNo, r.supplierCode, r.warehouseCode, r.date, due, r.paid, r.handlerCode, r.note, p.operatorName,
             r.originalNo, discount});

    // 3. Cash/bank journal, also for nothing paid; 4. the account's balance.
    ExecSql(QStringLiteral("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, "
                           "xj_kmmc, xj_note, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.date, r.docNo, QStringLiteral("采购进货"), -r.paid, r.handlerName, r.supplierName, r.supplierCode,
             r.warehouseName, r.accountName, r.note, p.operatorName});
    // The journal row above holds the payment as a negative amount, while this call takes the
    // positive amount together with the kind of movement.
    AdjustBankAccount(r.accountCode, r.paid, QStringLiteral("cg"));

    // 5. Running balance; 6. ledger row; 7. supplier; 8. later rows.
    Money balance = LedgerBalanceBefore(r.supplierCode, QStringLiteral("ghs"), 0, r.date);
    // Paying more than the payable makes this negative and lowers the balance: 1000.00 payable and
    // 1020.00 paid takes 20.00 off.
    if (!byPaid) balance += payable - r.paid;
    ExecSql(QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                           "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) "
                           "values (?, ?, ?, ?, ?, 0, 0, ?, ?, 'ghs', 'CJ', ?, ?, 1, ?, ?)"),
            {r.supplierCode, p.operatorName, r.handlerCode, r.accountName, r.paid, balance, due, p.ledgerText,
             p.ledgerNote, r.date, r.docNo});
    ExecSql(QStringLiteral("update kzm_ghsxx set ghs_pl=coalesce(ghs_pl, 0)+1, ghs_lwje=? where ghs_sn=?"),
            {balance, r.supplierCode});
    // Comes after the insert, so that the new row is in the ledger when the balances from this
    // date on are worked out again. A receipt may be dated earlier than rows already there.
    RecomputeLedgerFrom(r.supplierCode, QStringLiteral("ghs"), r.date);

    // 9. Day row; 10. the day's figures.
    EnsureAnalysisDay(r.date);
    // Sums all lines under the number; the discount line has quantity 0 and does not change the
    // result.
    const Money quantity =
        Money::fromString(QueryScalar(QStringLiteral("select sum(jh_sl) from kzm_jhsp where j_sn=?"), {r.docNo}));
    // The day's figures take the amount due, the month's summary below the full payable. In the
    // example settled by paid, the day gains 950.00 and the month 1000.00.
    ExecSql(QStringLiteral("update kzm_tempyyfx set yy_cgsl=round(coalesce(yy_cgsl, 0)+?, 4), "
                           "yy_cgje=round(coalesce(yy_cgje, 0)+?, 4) where yy_rq=?"),
            {quantity, due, r.date});

    // 11. The month's stock summary, before the stock moves.
    EnsureStockMonth(month);
    ExecSql(QStringLiteral("update kzm_kcjs set js_sl=round(coalesce(js_sl, 0)+?, 4), js_zje=round(coalesce(js_zje, 0)+?, 4), "
                           "js_cgsl=round(coalesce(js_cgsl, 0)+?, 4), js_cgje=round(coalesce(js_cgje, 0)+?, 4) "
                           "where js_rq=? and ck_sn=?"),
            {quantity, payable, quantity, due, month, r.warehouseCode});

    // 12. Movement journal, one row per line that has its header, goods,
    // handler, warehouse and supplier.
    ExecSql(QStringLiteral(
                "insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, "
                "gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, "
                "g_xlh) "
                "select 'cj', l.j_sn, h.j_jhrq, l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                "l.jh_dj, l.jh_sl, l.jh_zje, round(coalesce(l.jh_zje, 0)-coalesce(l.jh_sl, 0)*coalesce(g.g_jj, 0), 4), "
                "u.u_name, l.a_name, h.ck_sn, c.ck_name, h.ghs_sn, s.ghs_name, l.jh_sl, '', 0, l.g_xlh "
                "from kzm_jhsp l join kzm_jhd h on h.j_sn=l.j_sn join kzm_goods g on g.g_sn=l.g_sn "
                "join kzm_user u on u.u_sn=h.u_sn join kzm_ckxx c on c.ck_sn=h.ck_sn "
                "join kzm_ghsxx s on s.ghs_sn=h.ghs_sn where l.j_sn=? order by l.id"),
            {r.docNo});

    // 13. Daily change rows of the lines that bring goods in.
    ExecSql(QStringLiteral("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name) "
                           "select h.j_jhrq, l.g_sn, g.g_name, l.jh_sl, 0, 0, 0, 0, 0, h.a_name "
                           "from kzm_jhsp l join kzm_jhd h on h.j_sn=l.j_sn join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.j_sn=? and l.jh_sl>0 order by l.id"),
            {r.docNo});

    // 14. Stock and cost, line by line.
    for (const StockLine& l : lines) PostStockLine(l, r.warehouseCode, r.supplierCode);

    // 15. Handler; 16. log.
    if (p.countHandler) CountStaffPurchase(r.handlerCode);
    // The count covers the goods lines read at the start, without the discount line.
    WriteLog(p.logText + QString::number(lines.size()) + p.logSuffix);

    PostingResult result;
    result.lineCount = int(lines.size());
    result.payable = payable;
    return result;
}

} // namespace

// Posts the staged lines at once, without an audit. An error thrown by Post passes through to the
// caller before commit() is reached.
PostingResult PostPurchaseReceipt(const PurchaseReceipt& r)
{
    Posting p;
    p.r = r;
    p.operatorName = CurrentOperatorName;
    p.ledgerText = QStringLiteral("采购进货单");
    p.ledgerNote = r.note.trimmed();
    p.logText = QStringLiteral("增加进货单") + r.docNo + QStringLiteral("，共");
    p.logSuffix = QStringLiteral("种商品");
    Transaction t;
    const PostingResult result = Post(p);
    t.commit();
    return result;
}

// Parks the receipt for audit: neither stock nor ledgers nor cash are touched here. Returns the
// number of lines moved, which includes any line that GoodsLines would leave out.
int SavePendingPurchaseReceipt(const PurchaseReceipt& r)
{
    Transaction t;
    CheckDocument(r);
    // CheckDocument looks only among posted receipts, so the waiting ones need their own test for
    // a number already used.
    if (!QueryScalar(QStringLiteral("select gl_djh from kzm_shdj where gl_djh=? limit 1"), {r.docNo}).isEmpty())
        throw DbError(QStringLiteral("单据号%1已经保存过了").arg(r.docNo), {});
    const int lines = QueryScalar(QStringLiteral("select count(*) from kzm_jhsp where j_sn=?"), {r.docNo}).toInt();
    if (lines == 0) throw DbError(QStringLiteral("单据中没有业务发生，不能保存！"), {});
    ConsumeDocNo(r.docNo);
    // ReceiptPayable reads the staged lines, so this insert has to come before they are deleted.
    // Of the account only its name is kept, which is why the audit looks the code up again. State
    // 0 in sh_djzt marks the receipt as waiting.
    ExecSql(QStringLiteral("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, sh_note, "
                           "a_name, gl_djh2, sh_th, sh_flag, sh_djzt, sh_kmmc) "
                           "values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 'cj', 0, ?)"),
            {r.docNo, r.supplierCode, r.warehouseCode, r.date, ReceiptPayable(r.docNo), r.paid, r.handlerCode, r.note,
             CurrentOperatorName, r.originalNo, r.settleMode, r.accountName});
    // Copied in id order, so the waiting lines keep the order in which they were entered.
    ExecSql(QStringLiteral("insert into kzm_shsp (gl_djh, g_sn, sh_dj, sh_sl, sh_zje, sh_dzl, sh_zhje, a_name) "
                           "select j_sn, g_sn, jh_dj, jh_sl, jh_zje, 0, 0, a_name from kzm_jhsp where j_sn=? order by id"),
            {r.docNo});
    WriteLog(QStringLiteral("增加未审核进货单") + r.docNo + QStringLiteral("，共") + QString::number(lines) +
             QStringLiteral("种商品"));
    // The lines now live in kzm_shsp; the audit brings them back under the same number.
    ExecSql(QStringLiteral("delete from kzm_jhsp where j_sn=?"), {r.docNo});
    // Counted here once; the audit switches this step off through countHandler.
    CountStaffPurchase(r.handlerCode);
    t.commit();
    return lines;
}

// Rebuilds the receipt from the waiting tables and posts it through Post. Paid amount, settlement
// mode and note come from the auditor, the rest from the stored header.
PostingResult AuditPendingPurchaseReceipt(const PendingAudit& a)
{
    Transaction t;
    Query h(QStringLiteral("PendingHeader"));
    // The state condition makes a second audit of the same number fail with the error below. The
    // left joins still find a header whose supplier or warehouse is gone, so that CheckDocument
    // can refuse it with the fitting message.
    h.setSql(QStringLiteral("select d.gl_djh, d.ghs_sn, s.ghs_name, d.ck_sn, c.ck_name, d.u_sn, u.u_name, d.a_name, "
                            "d.sh_rq, d.sh_yfje, d.gl_djh2, d.sh_kmmc from kzm_shdj d "
                            "left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                            "left join kzm_user u on u.u_sn=d.u_sn "
                            "where d.gl_djh=? and d.sh_flag='cj' and d.sh_djzt=0 order by d.id limit 1"),
             {a.docNo});
    h.open();
    if (h.isEmpty()) throw DbError(QStringLiteral("没有找到待审核的进货单：") + a.docNo, {});
    // Cut to 64 characters before it is cleaned; the same text then goes into the waiting header,
    // the posted header and the ledger.
    const QString note = SanitizeText(a.note.trimmed().left(64));

    Posting p;
    PurchaseReceipt& r = p.r;
    r.docNo = a.docNo;
    r.supplierCode = h.str(QStringLiteral("ghs_sn"));
    r.supplierName = h.str(QStringLiteral("ghs_name"));
    r.warehouseCode = h.str(QStringLiteral("ck_sn"));
    r.warehouseName = h.str(QStringLiteral("ck_name"));
    r.handlerCode = h.str(QStringLiteral("u_sn"));
    r.handlerName = h.str(QStringLiteral("u_name"));
    r.date = h.str(QStringLiteral("sh_rq"));
    // Serves only the comparison with the paid amount below; Post works out its own payable from
    // the lines.
    r.payable = h.money(QStringLiteral("sh_yfje"));
    r.paid = a.paid;
    r.settleMode = a.settleMode;
    r.accountName = h.str(QStringLiteral("sh_kmmc"));
    // The pending row keeps the account's name; its first account of that name moves.
    r.accountCode = QueryScalar(QStringLiteral("select yh_sn from kzm_yhzh where yh_name=? order by id limit 1"),
                                {r.accountName});
    r.note = note;
    r.originalNo = h.str(QStringLiteral("gl_djh2"));
    p.operatorName = h.str(QStringLiteral("a_name"));
    p.ledgerText = QStringLiteral("采购进货单审核");
    p.ledgerNote = note;
    p.logText = QStringLiteral("进货单") + a.docNo + QStringLiteral("通过审核，共");
    p.logSuffix = QStringLiteral("种商品");
    p.countHandler = false;

    if (a.paid > r.payable)
        ExecSql(QStringLiteral("update kzm_shdj set sh_sfje=? where gl_djh=? and sh_flag='cj'"), {a.paid, a.docNo});
    // Lines left in kzm_jhsp under this number by an abandoned document are not part of it.
    ExecSql(QStringLiteral("delete from kzm_jhsp where j_sn=?"), {a.docNo});
    // GoodsLines and ReceiptPayable read kzm_jhsp only, so the lines must be back there before
    // Post runs. Inserting in id order keeps the line order, because GoodsLines sorts by the new
    // ids.
    ExecSql(QStringLiteral("insert into kzm_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name) "
                           "select gl_djh, sh_dj, sh_sl, sh_zje, g_sn, a_name from kzm_shsp where gl_djh=? order by id"),
            {a.docNo});
    // Closed in the same transaction as the posting: if Post throws, this change is not committed
    // either and the receipt stays waiting.
    ExecSql(QStringLiteral("update kzm_shdj set sh_djzt=1, sh_note=? where gl_djh=? and sh_flag='cj'"), {note, a.docNo});
    const PostingResult result = Post(p);
    t.commit();
    return result;
}
