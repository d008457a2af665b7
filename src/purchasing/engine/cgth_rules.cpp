/*
 * Fills, checks and prints a purchase return whose lines stand in kzm_thsp under its number. Lines
 * come in one at a time, from the picker's staging rows or copied from a receipt, and the
 * functions share no state but those rows, so a caller passes the same number throughout. Every
 * write to kzm_thsp goes through the kind's addLine or the functions of documentkinds, while the
 * reads are written out here. The checks write nothing and answer with an Outcome; adding,
 * changing and copying lines do not run the quantity checks themselves, so the caller does.
 */
#include "purchasing/engine/cgth_rules.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/documentkinds.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

QString NextReturnNo()
{
    return NextDocNo(PurchaseReturnKind());
}

QString ReserveReturnNo(const QString& date)
{
    return ReserveDocNo(PurchaseReturnKind(), date);
}

QString ChangeReturnDate(const QString& docNo, const QString& date)
{
    // The number that comes back can differ from docNo, and the lines then stand under the new
    // one, so the caller has to go on with the result.
    return RenumberDocument(PurchaseReturnKind(), docNo, date);
}

void GiveUpReturnNo(const QString& docNo)
{
    GiveUpDocNo(docNo);
}

Money DefaultReturnPrice(const QString& goodsSn)
{
    return DefaultPurchasePrice(goodsSn);
}

Outcome<> CheckReturnGoodsStock(const QString& goodsSn)
{
    // Rounding comes before the comparison, so a remainder of 0.3 counts as 0 and is held back
    // like no stock at all, while 1.2 counts as 1 and passes.
    const Money stock = QueryMoney(QStringLiteral("select g_kc from kzm_goods where g_sn=? order by id limit 1"), {goodsSn});
    if (stock.rounded(0) > Money()) return Outcome<>::Ok();
    if (FlagOn(AllowSaleWithoutStock) && QuantityDecimalsText != QLatin1String("1")) return Outcome<>::Ok();
    return Outcome<>::Refused(QStringLiteral("库存为零不能退货！"));
}

Outcome<> CheckReturnLineValues(Money price, Money qty)
{
    // The quantity is tested first, so its message wins when both values are wrong. A price of 0
    // passes, a quantity of 0 does not.
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("退货数量必须大于0！"));
    if (price < Money()) return Outcome<>::Refused(QStringLiteral("退货单价不能小于0！"));
    return Outcome<>::Ok();
}

qint64 AddReturnLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price, Money qty, const QString& receiptNo)
{
    // The amount is not passed on: WriteReturnLine works it out as price times quantity. An empty
    // receiptNo is stored as null, which keeps the line out of CheckReturnAgainstReceipts.
    return PurchaseReturnKind().addLine(ctx, docNo, {.goods = goodsSn, .qty = qty, .price = price, .sourceNo = receiptNo});
}

void UpdateReturnLine(qint64 lineId, Money price, Money qty)
{
    UpdatePurchaseReturnLine(lineId, price, qty);
}

void DeleteReturnLine(qint64 lineId)
{
    DeletePurchaseReturnLine(lineId);
}

int ReturnLineCount(const QString& docNo)
{
    // The discount goods' line is counted as well, so a return that holds nothing else still
    // counts 1 although ReturnDue leaves that line out.
    return int(QueryInt(QStringLiteral("select count(*) from kzm_thsp where gl_djh=?"), {docNo}));
}

Money ReturnDue(const QString& docNo)
{
    // Sums the stored amounts and does not multiply again. Lines of 120 and 30 beside a discount
    // line of 10 give 150.
    return QueryMoney(QStringLiteral("select sum(th_zje) from kzm_thsp where gl_djh=? and g_sn<>?"),
                      {docNo, kDiscountGoodsSn});
}

int MoveStagingToReturn(const QString& key, const QString& docNo)
{
    // Copy and delete share one transaction: if the staging rows outlived a finished copy, the
    // next move would enter the same goods twice. The copy has to run first because it reads the
    // rows that the delete removes.
    return RunInTransaction([&] {
        const int n = CopyStagedPurchaseReturnLines(docNo, key);
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        return n;
    });
}

Outcome<> CheckReturnSave(const ReturnSaveCheck& c)
{
    if (c.lineCount <= 0) return Outcome<>::Refused(QStringLiteral("没有可保存的商品！"));
    // Text alone is not enough, because a name changed by hand no longer stands for the supplier
    // last picked from the list.
    if (c.supplierText.trimmed().isEmpty() || !c.supplierPicked) return Outcome<>::Refused(QStringLiteral("请选择供货商！"));
    // The list's entry for adding a new handler is a text like the others but names nobody, so it
    // counts as no choice.
    if (c.handlerText.isEmpty() || c.handlerText == QStringLiteral("新增经办人....."))
        return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
    if (c.warehouseText.isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
    return Outcome<>::Ok();
}

QString MissingStockQuestion(const QString& docNo, const QString& warehouseCode)
{
    // Looks for a stock row, not for a quantity: goods with a row of 0 in the warehouse raise no
    // question here. Goods without a card are named by their code through the coalesce.
    const QString name = QueryScalar(
        QStringLiteral("select coalesce(g.g_name, l.g_sn) from kzm_thsp l left join kzm_goods g on g.g_sn=l.g_sn "
                       "where l.gl_djh=? and l.g_sn<>? and not exists "
                       "(select 1 from kzm_kcsp k where k.ck_sn=? and k.g_sn=l.g_sn) order by l.id limit 1"),
        {docNo, kDiscountGoodsSn, warehouseCode});
    if (name.isEmpty()) return {};
    return QStringLiteral("当前仓库中商品‘") + name + QStringLiteral("’不存在，\r\n\r\n退货将会出现负库存，是否继续？");
}

namespace {

const QString kReturnedBefore = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");

// Reads the header with the names it refers to. The left joins keep a receipt whose supplier,
// warehouse or handler row is gone, so nullopt means that no header has this number.
std::optional<ReceiptForReturn> ReceiptToReturn(const QString& receiptNo)
{
    Query q(QStringLiteral("ReturnReceipt"));
    q.setSql(QStringLiteral("select d.j_sn, d.ghs_sn, s.ghs_name, c.ck_name, u.u_name, d.j_note, d.j_yfje, d.j_sfje "
                            "from kzm_jhd d left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                            "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn "
                            "where d.j_sn=? order by d.id limit 1"),
             {receiptNo});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // The values are filled in by position, so the select list and the fields of ReceiptForReturn
    // must keep the same order.
    return ReceiptForReturn{q.text(0, 0), q.text(0, 1), q.text(0, 2), q.text(0, 3), q.text(0, 4), q.text(0, 5),
                            Money::fromVariant(q.value(0, 6)), Money::fromVariant(q.value(0, 7))};
}

} // namespace

Outcome<ReceiptForReturn> CopyReceiptToReturn(const PostingContext& ctx, const QString& receiptNo, const QString& returnNo)
{
    return RunInTransaction([&]() -> Outcome<ReceiptForReturn> {
        // A null j_th counts as not returned. Copying does not set the mark; that is done by
        // MarkReceiptReturned.
        if (RowExists(QStringLiteral("select 1 from kzm_jhd where j_sn=? and coalesce(j_th, 0)<>0"), {receiptNo}))
            return Outcome<ReceiptForReturn>::Refused(kReturnedBefore);
        // The header is looked up before the copy, so a number without one is refused before a
        // line has been written.
        const auto header = ReceiptToReturn(receiptNo);
        if (!header) return Outcome<ReceiptForReturn>::Refused(QStringLiteral("没有找到进货单：") + receiptNo);
        CopyReceiptLinesToPurchaseReturn(returnNo, ctx.operatorName, receiptNo);
        return *header;
    });
}

Outcome<ReceiptForReturn> CopyReceiptLineToReturn(const PostingContext& ctx, qint64 receiptLineId, const QString& returnNo)
{
    return RunInTransaction([&]() -> Outcome<ReceiptForReturn> {
        // Goes from the line's id to its receipt number and from there to the header. Unlike the
        // whole copy, j_th is not looked at, so how much may still go back is decided by
        // CheckReturnAgainstReceipts.
        const QString receiptNo = QueryScalar(QStringLiteral("select j_sn from kzm_jhsp where id=?"), {receiptLineId});
        const auto header = receiptNo.isEmpty() ? std::nullopt : ReceiptToReturn(receiptNo);
        if (!header) return Outcome<ReceiptForReturn>::Refused(QStringLiteral("没有找到进货单的这一行商品"));
        CopyReceiptLineToPurchaseReturn(returnNo, ctx.operatorName, receiptLineId);
        return *header;
    });
}

Outcome<> CheckReturnAgainstReceipts(const QString& docNo, const QString& supplierCode)
{
    // Per receipt and goods of the return's lines: received, returned by posted
    // returns, and returned now.
    Query q(QStringLiteral("ReturnAgainstReceipts"));
    // Groups by receipt and goods, so two lines of 3 from the same receipt are compared as 6. A
    // return counts as posted when kzm_thd has its header, and the first bound docNo keeps this
    // return out of the earlier ones. The order by the lowest line id makes the refusal name the
    // earliest line that fails.
    q.setSql(QStringLiteral(
                 "select l.j_sn, l.g_sn, sum(l.th_sl), "
                 "(select sum(r.jh_sl) from kzm_jhsp r where r.j_sn=l.j_sn and r.g_sn=l.g_sn), "
                 "(select sum(p.th_sl) from kzm_thsp p where p.j_sn=l.j_sn and p.g_sn=l.g_sn and p.gl_djh<>? "
                 "and exists (select 1 from kzm_thd h where h.gl_djh=p.gl_djh)), "
                 "(select d.ghs_sn from kzm_jhd d where d.j_sn=l.j_sn order by d.id limit 1), "
                 "(select g.g_name from kzm_goods g where g.g_sn=l.g_sn order by g.id limit 1) "
                 "from kzm_thsp l where l.gl_djh=? and l.j_sn is not null and l.j_sn<>'' and l.g_sn<>? "
                 "group by l.j_sn, l.g_sn order by min(l.id)"),
             {docNo, docNo, kDiscountGoodsSn});
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) {
        const QString receipt = q.text(i, 0);
        const QString goods = q.text(i, 6).isEmpty() ? q.text(i, 1) : q.text(i, 6);
        // The supplier code is read from the receipt's header, so null here is taken as no header.
        // This must precede the supplier comparison, which would otherwise give the wrong message.
        if (q.value(i, 5).isNull()) return Outcome<>::Refused(QStringLiteral("没有找到进货单：") + receipt);
        if (q.text(i, 5) != supplierCode)
            return Outcome<>::Refused(QStringLiteral("进货单%1不是当前供货商的单据，不能退货！").arg(receipt));
        const Money now = Money::fromVariant(q.value(i, 2));
        const Money received = Money::fromVariant(q.value(i, 3));
        const Money before = Money::fromVariant(q.value(i, 4));
        // With 10 received and 7 returned before, 3 now makes 10 and passes, while 4 makes 11 and
        // is refused with 3 left.
        if (before + now > received) {
            // When 12 of 10 are already back, the remainder is -2, and the message shows 0
            // instead.
            const Money left = received - before;
            return Outcome<>::Refused(QStringLiteral("商品‘%1’的退货数量超过了进货单%2的进货数量：进货%3，已退%4，"
                                                     "最多还能退%5！")
                                          .arg(goods, receipt, received.toString(), before.toString(),
                                               (left > Money() ? left : Money()).toString()));
        }
    }
    return Outcome<>::Ok();
}

QHash<QString, QString> ReturnReportVariables(const ReturnPrintout& p, Money due)
{
    const PurchaseReturn& r = p.values;
    // The supplier's details are read at printing time. Without a supplier row the name falls back
    // to the printout's own text and the contact fields stay empty, which is why every read of the
    // query is guarded by `found`.
    Query s(QStringLiteral("PrintSupplier"));
    s.setSql(QStringLiteral("select ghs_name, ghs_lxr, ghs_tele, ghs_address from kzm_ghsxx where ghs_sn=? "
                            "order by id limit 1"),
             {r.supplierCode});
    s.open();
    const bool found = !s.isEmpty();
    return {
        {QStringLiteral("comName"), CompanyName},
        {QStringLiteral("comTele"), CompanyPhone},
        {QStringLiteral("comAddress"), CompanyAddress},
        {QStringLiteral("ghsName"), found ? s.str(QStringLiteral("ghs_name")) : p.names.partner.trimmed()},
        {QStringLiteral("ghsLxr"), found ? s.str(QStringLiteral("ghs_lxr")) : QString()},
        {QStringLiteral("ghsTele"), found ? s.str(QStringLiteral("ghs_tele")) : QString()},
        {QStringLiteral("ghsAddress"), found ? s.str(QStringLiteral("ghs_address")) : QString()},
        {QStringLiteral("ckName"), p.names.warehouse},
        {QStringLiteral("jhDate"), r.date},
        {QStringLiteral("Note"), r.note},
        {QStringLiteral("uName"), p.names.handler},
        {QStringLiteral("yf"), AmountInCapitalsOnForm(due)},
        {QStringLiteral("sf"), AmountInCapitalsOnForm(r.received.rounded(2))},
    };
}

void OpenReturnPrintLines(const QString& docNo)
{
    // Fills a dataset of the data module, so opening another return replaces these lines. The
    // discount goods' line is included, though ReturnDue leaves it out, so the printed amounts
    // need not add up to the sum due.
    OpenQuery(F_DataModule->Q_GoodsPrin,
              QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.th_dj, l.th_sl, l.th_zje, l.a_name, g.g_name, g.dw_name, "
                             "g.gg_name, g.color_name from kzm_thsp l left join kzm_goods g on g.g_sn=l.g_sn "
                             "where l.gl_djh=? order by l.id"),
              {docNo});
}

} // namespace purchasing
