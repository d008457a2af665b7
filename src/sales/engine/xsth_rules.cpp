/*
 * Supports a customer return while it is being entered, up to its posting and printing. A return
 * number is reserved first; lines then gather under it in kzm_xsthsp, added singly, copied from a
 * sale or one of its lines, or moved over from the staging table kzm_tempspxf. PostCustomerReturn
 * later reads them by that number. Copying and moving run in transactions, and the copying
 * functions make all their checks before they write, so a refusal leaves the lines as they were.
 */
#include "sales/engine/xsth_rules.h"
#include "sales/engine/documentkinds.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "sales/engine/xsth_posting.h"

#include <QDate>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

const QString kReturnedBefore = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");

// Gives nullopt when the number has no header. The left joins still find a sale whose customer,
// warehouse or handler is no longer on file. Values are read by position, so the select list, the
// indexes 0 to 9 and the field order of SaleForReturn must change together.
std::optional<SaleForReturn> SaleForReturnOf(const QString& saleNo)
{
    Query q(QStringLiteral("SaleForReturn"));
    q.setSql(QStringLiteral("select d.gl_djh, d.kh_sn, k.kh_name, d.ck_sn, c.ck_name, d.u_sn, u.u_name, d.ls_note, "
                            "d.ls_yfje, d.ls_sfje from kzm_lsxsd d left join kzm_khxx k on k.kh_sn=d.kh_sn "
                            "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn "
                            "where d.gl_djh=? order by d.id limit 1"),
             {saleNo});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return SaleForReturn{q.text(0, 0), q.text(0, 1), q.text(0, 2), q.text(0, 3), q.text(0, 4), q.text(0, 5),
                         q.text(0, 6), q.text(0, 7), Money::fromVariant(q.value(0, 8)), Money::fromVariant(q.value(0, 9))};
}

// A null ls_th counts as not returned. An unknown sale also gives false, so callers have to check
// separately that the sale exists.
bool ReturnedWhole(const QString& saleNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_lsxsd where gl_djh=? and coalesce(ls_th, 0)<>0"), {saleNo});
}

// The lines of a sale (rows of kzm_lsxssp that `from` picks) as lines of a
// return in the name of the operator bound first in `params`.
LineSource SaleLinesAsReturnLines(const QString& from, const SqlParams& params)
{
    LineSource s = SaleLineColumns();
    // This placeholder stands in the column list, ahead of those in `from`, which is why the
    // operator's name must be the first parameter. The return line thus carries whoever enters the
    // return, not the operator of the sale.
    s.operatorName = QStringLiteral("?");
    s.batch.clear(); // the return line keeps no order number (t_ph)
    s.from = from;
    s.params = params;
    return s;
}

} // namespace

QString ReserveCustomerReturnNo(const QString& date)
{
    return ReserveDocNo(CustomerReturnKind(), date);
}

QString ChangeCustomerReturnDate(const QString& docNo, const QString& date)
{
    return RenumberDocument(CustomerReturnKind(), docNo, date);
}

void GiveUpCustomerReturnNo(const QString& docNo)
{
    GiveUpDocNo(docNo);
}

int CustomerReturnLineCount(const QString& docNo)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_xsthsp where gl_djh=?"), {docNo}));
}

// Leaves out the discount line as PostBody does, so the amount shown matches the one posted for a
// return without a whole sale: goods lines of 100 and 50 with a discount line of -5 give 150.
Money CustomerReturnDue(const QString& docNo)
{
    return QueryMoney(QStringLiteral("select sum(th_zje) from kzm_xsthsp where gl_djh=? and g_sn<>?"),
                      {docNo, kDiscountGoodsSn});
}

qint64 AddCustomerReturnLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price, Money qty,
                             const QString& orderNo)
{
    return CustomerReturnKind().addLine(ctx, docNo, {.goods = goodsSn, .qty = qty, .price = price, .batch = orderNo});
}

// Copies the lines but does not mark the sale; PostBody does that, and only when the return is
// posted with wholeSaleNo set. PostBody also repeats the check for an earlier whole return, since
// another one may have been posted in between.
Outcome<SaleForReturn> CopySaleToReturn(const PostingContext& ctx, const QString& saleNo, const QString& returnNo)
{
    using Result = Outcome<SaleForReturn>;
    if (!saleNo.startsWith(QLatin1String("XS")))
        return Result::Refused(QStringLiteral("单据") + saleNo +
                               QStringLiteral("不能退货，只有“XS”开头的单据才能退货！"));
    return RunInTransaction([&]() -> Outcome<SaleForReturn> {
        if (ReturnedWhole(saleNo)) return Result::Refused(kReturnedBefore);
        // The return must be empty because a whole return is posted with the sale's ls_yfje as its
        // amount due. Lines entered earlier would go into stock without adding to that amount.
        if (CustomerReturnLineCount(returnNo) > 0) return Result::Refused(QStringLiteral("请先保存本次的退货单据！"));
        const auto header = SaleForReturnOf(saleNo);
        if (!header) return Result::Refused(QStringLiteral("没有找到销售单：") + saleNo);
        CopyCustomerReturnLines(returnNo, SaleLinesAsReturnLines(QStringLiteral("kzm_lsxssp where gl_djh=? order by id"),
                                                                 {ctx.operatorName, saleNo}));
        return *header;
    });
}

// Unlike the whole copy, this accepts a return that already has lines, so lines of several sales
// can be gathered under one number.
Outcome<SaleForReturn> CopySaleLineToReturn(const PostingContext& ctx, qint64 saleLineId, const QString& returnNo)
{
    using Result = Outcome<SaleForReturn>;
    return RunInTransaction([&]() -> Outcome<SaleForReturn> {
        const QString saleNo = QueryScalar(QStringLiteral("select gl_djh from kzm_lsxssp where id=?"), {saleLineId});
        // An empty sale number skips the header lookup and ends in the same refusal as a sale
        // without a header.
        const auto header = saleNo.isEmpty() ? std::nullopt : SaleForReturnOf(saleNo);
        if (!header) return Result::Refused(QStringLiteral("没有找到销售单的这一行商品"));
        if (ReturnedWhole(saleNo)) return Result::Refused(kReturnedBefore);
        CopyCustomerReturnLines(returnNo,
                                SaleLinesAsReturnLines(QStringLiteral("kzm_lsxssp where id=?"), {ctx.operatorName, saleLineId}));
        return *header;
    });
}

// The customer's details are read from kzm_khxx at printing time. If the customer is not on file,
// the name shown in the window is printed and the contact fields stay empty. The refund is rounded
// to two decimals before it is put into words, so 12.344 is worded as 12.34; due is used as the
// caller passes it.
QHash<QString, QString> CustomerReturnReportVariables(const CustomerReturnPrintout& p, Money due)
{
    const CustomerReturn& r = p.values;
    Query c(QStringLiteral("PrintCustomer"));
    c.setSql(QStringLiteral("select kh_name, kh_lxr, kh_tele, kh_address from kzm_khxx where kh_sn=? order by id limit 1"),
             {r.customerCode});
    c.open();
    const bool found = !c.isEmpty();
    return {
        {QStringLiteral("comName"), CompanyName},
        {QStringLiteral("comTele"), CompanyPhone},
        {QStringLiteral("comAddress"), CompanyAddress},
        {QStringLiteral("khName"), found ? c.str(QStringLiteral("kh_name")) : p.names.partner.trimmed()},
        {QStringLiteral("khLxr"), found ? c.str(QStringLiteral("kh_lxr")) : QString()},
        {QStringLiteral("khTele"), found ? c.str(QStringLiteral("kh_tele")) : QString()},
        {QStringLiteral("khAddress"), found ? c.str(QStringLiteral("kh_address")) : QString()},
        {QStringLiteral("ckName"), p.names.warehouse},
        {QStringLiteral("jhDate"), r.date},
        {QStringLiteral("Note"), r.note},
        {QStringLiteral("uName"), p.names.handler},
        {QStringLiteral("yf"), AmountInCapitalsOnForm(due)},
        {QStringLiteral("sf"), AmountInCapitalsOnForm(r.refund.rounded(2))},
    };
}

// The caller binds the return number to the single placeholder.
QString CustomerReturnPrintLinesSql()
{
    return QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm from kzm_xsthsp l "
                          "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id");
}

// Parks a line under `key` (yl_djh) until MoveStagedToCustomerReturn takes it over. The discount
// rate is fixed at 1, so the amount is simply price times quantity: 20 × 3 = 60. The returned id
// is what UpdateStagedCustomerReturnLine needs to find the line again, and it must be fetched
// before any other insert.
qint64 StageCustomerReturnLine(const PostingContext& ctx, const QString& key, const QString& goodsSn, Money price,
                               Money qty, const QString& orderNo)
{
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, t_ph, yl_djh) "
                           "values (?, ?, ?, ?, 1, ?, ?, ?)"),
            {goodsSn, price, qty, price * qty, ctx.operatorName,
             orderNo.isEmpty() ? SqlValue::null() : SqlValue(orderNo), key});
    return LastInsertId();
}

// The amount is recomputed with price and quantity so that the three stay consistent. Matching on
// the key as well as the id keeps lines staged under another key untouched.
void UpdateStagedCustomerReturnLine(const QString& key, qint64 id, Money price, Money qty, const QString& orderNo)
{
    ExecSql(QStringLiteral("update kzm_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, t_ph=? where id=? and yl_djh=?"),
            {price, qty, price * qty, orderNo.isEmpty() ? SqlValue::null() : SqlValue(orderNo), id, key});
}

int MoveStagedToCustomerReturn(const QString& key, const QString& docNo)
{
    return RunInTransaction([&] {
        // Counted before the delete, after which the result would be 0. Copy and delete share the
        // transaction, so a failure leaves the lines staged and none of them is moved twice.
        const int n = int(QueryInt(QStringLiteral("select count(*) from kzm_tempspxf where yl_djh=?"), {key}));
        LineSource staged = StagedLines();
        // Staged lines keep their order number, whereas lines copied from a sale have it cleared.
        staged.batch = QStringLiteral("t_ph");
        staged.serials = QStringLiteral("g_xlh");
        staged.from = QStringLiteral("kzm_tempspxf where yl_djh=? order by id");
        staged.params = {key};
        CopyCustomerReturnLines(docNo, staged);
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        return n;
    });
}

Outcome<> CheckCustomerReturnLineValues(Money qty)
{
    // Only zero is refused. A negative quantity such as -1 passes, and PostBody then writes no
    // daily change for that line.
    if (qty == Money()) return Outcome<>::Refused(QStringLiteral("数量不能为0！"));
    return Outcome<>::Ok();
}

} // namespace sales
