/*
 * Takes a sales line from its starting values through its checks to the table it is stored in. The
 * mode of the SaleLineTarget picks the branch both when values are proposed and when the line is
 * written, so one unchanged target belongs to the whole sequence of ProposeSaleLine,
 * ReviewSaleLine and WriteSaleLine. The review only reports, and the writer does not repeat its
 * checks. Staged lines wait in kzm_tempspxf until ConfirmStagedSaleLines moves them, while
 * quotation lines share one number kept in memory.
 */
#include "sales/engine/spxs_add_rules.h"
#include "sales/engine/documentkinds.h"
#include "core/exactproduct.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/textutil.h"
#include "masterdata/engine/goodslookup.h"
#include "sales/engine/spxs_lines.h"
#include "sales/engine/spxs_rules.h"

#include <QDate>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

const QString kLineGone = QStringLiteral("没有找到要修改的商品，请刷新后重试！");

// The static starts empty and lives as long as the program, shared by QuotationSaleNo and
// TakeQuotationSaleNo. It is handed out by reference so that both can change it in place.
QString& QuotationNo()
{
    static QString no;
    return no;
}

} // namespace

Outcome<> AdmitSaleGoods(Money stock)
{
    if (stock > Money()) return Outcome<>::Ok();
    if (FlagOn(AllowSaleWithoutStock) && QuantityDecimalsText != QLatin1String("1")) return Outcome<>::Ok();
    return Outcome<>::Refused(QStringLiteral("库存为零不能销售！"));
}

Money SaleLineTotal(const SaleLineFigures& f)
{
    return SaleLineAmount(f.price, f.rate, f.quantity);
}

// Leaves the quantity out, so the result is per unit: price 12.50 at rate 0.8 gives 10.00.
Money SaleDiscountedPrice(const SaleLineFigures& f)
{
    return ExactProduct({f.price, f.rate});
}

SaleLineProposal ProposeSaleLine(const SaleLineTarget& t)
{
    SaleLineProposal p;
    switch (t.mode) {
    case SaleLineMode::ModifyPending:
        p.warehouseCode = QueryScalar(
            QStringLiteral("select ck_sn from kzm_shdj where gl_djh=? and sh_flag='xs' order by id limit 1"), {t.docNo});
        break;
    case SaleLineMode::Quotation: p.warehouseCode = DefaultWarehouseCode(); break;
    default: p.warehouseCode = t.warehouseCode; break;
    }
    // Has to follow the switch, which settles the warehouse. ReviewSaleLine later parses this same
    // text as the stock limit.
    p.stockText = StockQtyText(p.warehouseCode, t.goodsCode);

    SaleLineFigures& f = p.figures;
    // Starting price for every mode. It survives when a modify mode finds no row, or when AddLive
    // or Quotation brings no price.
    f.price = QueryMoney(QStringLiteral("select g_sj from kzm_goods where g_sn=? order by id limit 1"), {t.goodsCode});
    // The three queries alias their columns to dj, dzl and sl so that one reader serves all three
    // tables. Without a matching row the figures keep their defaults.
    auto readLine = [&](const QString& sql, const SqlParams& params) {
        Query q(QStringLiteral("SaleLineProposal"));
        q.setSql(sql, params);
        q.open();
        if (q.isEmpty()) return;
        f.price = q.money(QStringLiteral("dj"));
        f.rate = q.money(QStringLiteral("dzl"));
        f.quantity = q.money(QStringLiteral("sl"));
        f.orderNo = q.str(QStringLiteral("t_ph"));
    };
    switch (t.mode) {
    case SaleLineMode::Stage: f.price = DefaultSalePrice(t.goodsCode); break;
    case SaleLineMode::ModifyStaged:
        readLine(QStringLiteral("select ts_dj as dj, ts_dzl as dzl, ts_sl as sl, t_ph from kzm_tempspxf "
                                "where id=? and yl_djh=?"),
                 {t.lineId, t.key});
        break;
    case SaleLineMode::ModifyLive:
        readLine(QStringLiteral("select ls_dj as dj, ls_dzl as dzl, ls_sl as sl, t_ph from kzm_lsxssp "
                                "where id=? and gl_djh=?"),
                 {t.lineId, t.docNo});
        break;
    case SaleLineMode::ModifyPending:
        readLine(QStringLiteral("select sh_dj as dj, sh_dzl as dzl, sh_sl as sl, t_ph from kzm_shsp "
                                "where id=? and gl_djh=?"),
                 {t.lineId, t.docNo});
        break;
    case SaleLineMode::AddLive:
    case SaleLineMode::Quotation:
        // Tests whether a price was given, not its value, so a quoted price of 0 still replaces
        // the goods' price.
        if (t.price) f.price = *t.price;
        break;
    }
    return p;
}

SaleLineReview ReviewSaleLine(const SaleLineTarget& t, const SaleLineProposal& p, const SaleLineFigures& f)
{
    SaleLineReview r;
    if (f.rate <= Money()) {
        r.refusal = QStringLiteral("打折率错误，重新输入！");
        return r;
    }
    if (f.quantity <= Money()) {
        r.refusal = QStringLiteral("数量不能为0或负数，重新输入！");
        return r;
    }
    // Compared per unit, and equality counts: price 100 at rate 0.7 gives 70, which raises the
    // first question when the purchase price is 70.
    const Money discounted = SaleDiscountedPrice(f);
    const Money purchase =
        QueryMoney(QStringLiteral("select g_jj from kzm_goods where g_sn=? order by id limit 1"), {t.goodsCode});
    // Stock text that is not a number counts as 0, so any positive quantity then raises the stock
    // question.
    const Money stock = Money::parse(p.stockText).value_or(Money());
    if (discounted <= purchase) r.questions << QStringLiteral("打折后售价小于进价，继续销售吗？");
    // Fetched as text so that a missing cost can be told from a cost of 0: only empty text falls
    // back to the purchase price.
    const QString cost = QueryScalar(
        QStringLiteral("select kc_cbj from kzm_kcsp where ck_sn=? and g_sn=? order by id limit 1"),
        {p.warehouseCode, t.goodsCode});
    const Money costPrice = cost.isEmpty() ? purchase : Money::fromString(cost);
    // Independent of the purchase price question. With purchase price 50 and cost 60, a discounted
    // price of 55 asks only this one, and 45 asks both.
    if (discounted <= costPrice) r.questions << QStringLiteral("该商品销售价格低于其成本价格，是否继续操作？");
    if (f.quantity > stock)
        r.questions << QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗？");
    return r;
}

QString QuotationSaleNo()
{
    QString& no = QuotationNo();
    // The kept number is reused only while it is still held. A new one is stored through the
    // reference, so the next call finds it.
    if (no.isEmpty() || !HoldsDocNo(no)) no = ReserveSaleNo(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    return no;
}

QString TakeQuotationSaleNo()
{
    QString no;
    // The swap hands the number over and leaves the shared one empty in a single step, so the next
    // QuotationSaleNo reserves afresh.
    std::swap(no, QuotationNo());
    return no;
}

Outcome<qint64> WriteSaleLine(const PostingContext& ctx, const SaleLineTarget& t, const SaleLineFigures& f)
{
    const Money amount = SaleLineTotal(f);
    const QString orderNo = SanitizeName(f.orderNo.trimmed());
    // Zero affected rows is read as the line having gone, which gives the caller a refusal instead
    // of an id that no longer exists.
    auto changed = [](int rows, qint64 id) {
        return rows > 0 ? Outcome<qint64>(id) : Outcome<qint64>::Refused(kLineGone);
    };
    auto addLive = [&](const QString& docNo) {
        // The amount already contains the discount, so the rate must be set on the row as well:
        // price 10, rate 0.8 and quantity 3 store 24 beside 0.8.
        LineRow line = FullPriceLine(docNo, t.goodsCode, f.price, f.quantity, amount, ctx.operatorName);
        line.rate = f.rate;
        line.batch = orderNo;
        return Outcome<qint64>(WriteSaleLineRow(line));
    };
    switch (t.mode) {
    case SaleLineMode::Stage:
        ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, t_ph, yl_djh) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                {t.goodsCode, f.price, f.quantity, amount, f.rate, ctx.operatorName, orderNo, t.key});
        // Read directly after the insert, since a later insert would replace the value.
        return Outcome<qint64>(LastInsertId());
    case SaleLineMode::ModifyStaged:
        return changed(ExecSql(QStringLiteral("update kzm_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ts_dzl=?, t_ph=? "
                                              "where id=? and yl_djh=?"),
                               {f.price, f.quantity, amount, f.rate, orderNo, t.lineId, t.key}),
                       t.lineId);
    case SaleLineMode::ModifyLive:
        return changed(ChangeSaleLineRow(t.docNo, t.lineId,
                                         {.price = f.price,
                                          .qty = f.quantity,
                                          .amount = amount,
                                          .rate = f.rate,
                                          .discounted = amount,
                                          .batch = orderNo}),
                       t.lineId);
    case SaleLineMode::ModifyPending: {
        // The waiting sale's due follows in the same transaction.
        const auto changed = ChangePendingSaleLine(t.docNo, t.lineId, {f.price, f.rate, f.quantity, orderNo});
        if (!changed) return Outcome<qint64>::Refused(changed.refusal());
        return Outcome<qint64>(t.lineId);
    }
    case SaleLineMode::AddLive: return addLive(t.docNo);
    // The target's docNo is ignored here; the shared quotation number is used and reserved if
    // necessary.
    case SaleLineMode::Quotation: return addLive(QuotationSaleNo());
    }
    return Outcome<qint64>::Refused(kLineGone);
}

Outcome<int> ConfirmStagedSaleLines(const QString& key, StagedSaleTarget target, const QString& docNo)
{
    // The waiting sale has its own routine for copying, emptying the staging and recomputing the
    // due, so this branch leaves before the checks below, which concern a sale being entered.
    if (target == StagedSaleTarget::Pending) return CopyStagedLinesToPendingSale(key, docNo);
    return RunInTransaction([&]() -> Outcome<int> {
        // Never onto a sale that is posted or that another copy of the program enters.
        if (RowExists(QStringLiteral("select gl_djh from kzm_lsxsd where gl_djh=? limit 1"), {docNo}))
            return Outcome<int>::Refused(QStringLiteral("单据号%1已经保存过了").arg(docNo));
        if (DocNoHeldElsewhere(docNo))
            return Outcome<int>::Refused(QStringLiteral("单据号%1正由其他用户使用，不能保存！").arg(docNo));
        LineSource staged = StagedLines();
        // Lines staged by the picker carry an order number, so the batch column is named here;
        // ImportStagedSaleRows leaves it unset.
        staged.batch = QStringLiteral("t_ph");
        staged.from = QStringLiteral("kzm_tempspxf where yl_djh=? order by id");
        staged.params = {key};
        const int n = CopySaleLines(docNo, staged);
        // Must come after the copy, which reads these same rows.
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        return n;
    });
}

} // namespace sales
