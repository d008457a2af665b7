/*
 * Keeps the lines of a purchase receipt in three places: the open receipt in kzm_jhsp, the
 * picker's staging rows in kzm_tempspxf and waiting receipts in kzm_shsp. Staged rows move on into
 * either of the other two, and leave staging in the same transaction. Numbering is handed to the
 * shared document routines with ReceiptKind(), and changes to a waiting receipt run inside
 * ChangeWhileWaiting. The save check and the print queries at the end write nothing.
 */
#include "purchasing/engine/cgjh_rules.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "core/waitingdocs.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/documentkinds.h"

#include <functional>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QString NextReceiptNo()
{
    return NextDocNo(ReceiptKind());
}

QString NextReceiptNoForDate(const QString& date)
{
    return NextDocNo(ReceiptKind(), date);
}

QString ReserveReceiptNo(const QString& date)
{
    return ReserveDocNo(ReceiptKind(), date);
}

QString ChangeReceiptDate(const QString& docNo, const QString& date)
{
    return RenumberDocument(ReceiptKind(), docNo, date);
}

void GiveUpReceiptNo(const QString& docNo)
{
    GiveUpDocNo(docNo);
}

namespace {
// The one number shared by QuotationReceiptNo and TakeQuotationReceiptNo. It is returned by
// reference so that both can replace it in place, and it lasts as long as the program runs.
QString& QuotationNo()
{
    static QString no;
    return no;
}
} // namespace

QString QuotationReceiptNo()
{
    QString& no = QuotationNo();
    // A number still held is reused, so lines added one after another gather under the same
    // receipt. A new one is reserved, for today, only when none is kept or this copy no longer
    // holds the kept one.
    if (no.isEmpty() || !HoldsDocNo(no)) no = ReserveReceiptNo(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    return no;
}

QString TakeQuotationReceiptNo()
{
    QString no;
    // The swap hands the number out and leaves the shared one empty, so a second call returns an
    // empty string and the next quotation line reserves a fresh number. The reservation itself is
    // not ended here; it passes to the caller.
    std::swap(no, QuotationNo());
    return no;
}

Money DefaultPurchasePrice(const QString& goodsSn)
{
    // The average price also serves every rule value other than "1" and "2". A column name cannot
    // be bound as a parameter, so it is put into the text, and it must stay one of these three
    // literals.
    QString column = QStringLiteral("g_pjjj");
    if (PurchasePriceRule == QLatin1String("1")) column = QStringLiteral("g_scjj");
    else if (PurchasePriceRule == QLatin1String("2")) column = QStringLiteral("g_jj");
    return QueryMoney(QStringLiteral("select %1 from kzm_goods where g_sn=? order by id limit 1").arg(column), {goodsSn});
}

qint64 AddReceiptLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price, Money qty)
{
    // Price and quantity are both Money, so swapping them would still compile; the named fields
    // keep them apart.
    return ReceiptKind().addLine(ctx, docNo, {.goods = goodsSn, .qty = qty, .price = price});
}

int ReceiptLineCount(const QString& docNo)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_jhsp where j_sn=?"), {docNo}));
}

Money ReceiptPayable(const QString& docNo)
{
    return QueryMoney(QStringLiteral("select sum(jh_zje) from kzm_jhsp where j_sn=? and g_sn<>?"), {docNo, kDiscountGoodsSn});
}

Outcome<qint64> AddReceiptLineByBarcode(const PostingContext& ctx, const QString& docNo, const QString& barcode)
{
    const QString goods = GoodsByBarcode(barcode);
    if (goods.isEmpty()) return Outcome<qint64>::Refused(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    return AddReceiptLine(ctx, docNo, goods, DefaultPurchasePrice(goods), Money(1));
}

qint64 AddStagingLine(const PostingContext& ctx, const QString& key, const QString& goodsSn, Money price, Money qty)
{
    // The amount is stored with the row, so price, quantity and amount have to be written
    // together: price 2.5 and quantity 4 store 10.
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                           "values (?, ?, ?, ?, 1, ?, ?)"),
            {goodsSn, price, qty, price * qty, ctx.operatorName, key});
    return LastInsertId();
}

void UpdateStagingLine(const QString& key, qint64 id, Money price, Money qty)
{
    // The key is matched as well as the id, so an id staged under another key changes nothing.
    ExecSql(QStringLiteral("update kzm_tempspxf set ts_dj=?, ts_sl=?, ts_zje=? where id=? and yl_djh=?"),
            {price, qty, price * qty, id, key});
}

void DeleteStagingLine(const QString& key, qint64 id)
{
    ExecSql(QStringLiteral("delete from kzm_tempspxf where id=? and yl_djh=?"), {id, key});
}

int StagingLineCount(const QString& key)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_tempspxf where yl_djh=?"), {key}));
}

namespace {

// Copies the key's staging lines (`copy`, giving how many) and empties the
// key's staging list.
int MoveStaging(const QString& key, const std::function<int()>& copy)
{
    // Copy and delete succeed or fail together: if the copy throws, the rows stay staged and
    // nothing is moved twice on the next try. The count returned is the copy's.
    return RunInTransaction([&] {
        const int n = copy();
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        return n;
    });
}

} // namespace

int MoveStagingToReceipt(const QString& key, const QString& docNo)
{
    return MoveStaging(key, [&] { return CopyStagedReceiptLines(docNo, key); });
}

Outcome<int> MoveStagingToPending(const QString& key, const QString& docNo)
{
    return ChangeWhileWaiting(ReceiptKind(), docNo, [&]() -> Outcome<int> {
        const int n = MoveStaging(key, [&] {
            // These entries are SQL expressions read from the staging table, which is why rate and
            // discounted can be the constant 0. The key fills the placeholder in the from text,
            // and ordering by id keeps the staging order.
            return CopyWaitingLines(docNo, {.goods = QStringLiteral("g_sn"),
                                            .price = QStringLiteral("ts_dj"),
                                            .qty = QStringLiteral("ts_sl"),
                                            .amount = QStringLiteral("ts_zje"),
                                            .rate = QStringLiteral("0"),
                                            .discounted = QStringLiteral("0"),
                                            .operatorName = QStringLiteral("a_name"),
                                            .from = QStringLiteral("kzm_tempspxf where yl_djh=? order by id"),
                                            .params = {key}});
        });
        // Must follow the move, since the payable is taken from the lines now in the receipt.
        RecomputePendingPayable(docNo);
        return n;
    });
}

Outcome<> UpdatePendingLine(const QString& docNo, qint64 id, Money price, Money qty)
{
    return ChangeWhileWaiting(ReceiptKind(), docNo, [&]() -> Outcome<> {
        // A count of 0 means the id is not a line of this receipt; the payable is then left as it
        // is and the result is still Ok.
        if (ChangeWaitingLine(docNo, id, {.price = price, .qty = qty, .amount = price * qty}) > 0)
            RecomputePendingPayable(docNo);
        return Outcome<>::Ok();
    });
}

Outcome<bool> DeletePendingLine(const QString& docNo, qint64 id)
{
    return ChangeWhileWaiting(ReceiptKind(), docNo, [&]() -> Outcome<bool> {
        // False says that the receipt still exists, not that the deletion failed; an unknown line
        // ends here too.
        if (DeleteWaitingLine(docNo, id) == 0) return false;
        // Any remaining line keeps the receipt, a discount line included, because goods are not
        // filtered here.
        if (RowExists(QStringLiteral("select 1 from kzm_shsp where gl_djh=? limit 1"), {docNo})) {
            RecomputePendingPayable(docNo);
            return false;
        }
        DeleteWaitingHeader(ReceiptKind(), docNo);
        return true;
    });
}

void RecomputePendingPayable(const QString& docNo)
{
    RecomputeWaitingDue(ReceiptKind(), docNo);
}

Outcome<> DeletePendingReceipt(const QString& docNo)
{
    return ChangeWhileWaiting(ReceiptKind(), docNo, [&]() -> Outcome<> {
        DeleteWaitingDocument(ReceiptKind(), docNo);
        return Outcome<>::Ok();
    });
}

Outcome<> CheckReceiptSave(const ReceiptSaveCheck& c)
{
    if (c.lineCount <= 0) return Outcome<>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
    if (c.supplierText.trimmed().isEmpty() || !c.supplierPicked) return Outcome<>::Refused(QStringLiteral("请选择供货商！"));
    // The combo's entry for adding a new handler is text too, so it is ruled out by name.
    if (c.handlerText.isEmpty() || c.handlerText == QStringLiteral("新增经办人....."))
        return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
    if (c.warehouseText.isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
    return Outcome<>::Ok();
}

QHash<QString, QString> ReceiptReportVariables(const ReceiptPrintout& p)
{
    const PurchaseReceipt& r = p.values;
    Query s(QStringLiteral("PrintSupplier"));
    s.setSql(QStringLiteral("select ghs_lxr, ghs_tele, ghs_address from kzm_ghsxx where ghs_sn=? order by id limit 1"),
             {r.supplierCode});
    s.open();
    // A supplier no longer in the table leaves the three contact fields empty, and the receipt can
    // still be printed with the name the window showed.
    const bool found = !s.isEmpty();
    return {
        {QStringLiteral("comName"), CompanyName},
        {QStringLiteral("comTele"), CompanyPhone},
        {QStringLiteral("comAddress"), CompanyAddress},
        {QStringLiteral("ghsName"), p.names.partner.trimmed()},
        {QStringLiteral("ghsLxr"), found ? s.str(QStringLiteral("ghs_lxr")) : QString()},
        {QStringLiteral("ghsTele"), found ? s.str(QStringLiteral("ghs_tele")) : QString()},
        {QStringLiteral("ghsAddress"), found ? s.str(QStringLiteral("ghs_address")) : QString()},
        {QStringLiteral("ckName"), p.names.warehouse},
        {QStringLiteral("jhDate"), r.date},
        {QStringLiteral("Note"), r.note},
        {QStringLiteral("uName"), p.names.handler},
        {QStringLiteral("yf"), AmountInCapitalsOnForm(p.payable)},
        {QStringLiteral("sf"), AmountInCapitalsOnForm(r.paid.rounded(2))},
    };
}

void OpenReceiptPrintLines(const QString& docNo, bool pending)
{
    // Both queries give the same field names, sh_dj appearing as jh_dj for example, so one
    // template serves both. The left join keeps lines whose goods no longer exist, with empty
    // goods fields.
    const QString sql =
        pending ? QStringLiteral("select l.id, l.gl_djh as j_sn, l.sh_dj as jh_dj, l.sh_sl as jh_sl, l.sh_zje as jh_zje, "
                                 "l.g_sn, l.a_name, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_shsp l "
                                 "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                : QStringLiteral("select l.id, l.j_sn, l.jh_dj, l.jh_sl, l.jh_zje, l.g_sn, l.a_name, g.g_name, g.dw_name, "
                                 "g.gg_name, g.color_name from kzm_jhsp l left join kzm_goods g on g.g_sn=l.g_sn "
                                 "where l.j_sn=? order by l.id");
    OpenQuery(F_DataModule->Q_GoodsPrin, sql, {docNo});
}

} // namespace purchasing
