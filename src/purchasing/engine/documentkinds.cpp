/*
 * Says where receipts, purchase returns and supplier payments keep their numbers and lines, and
 * holds the statements that write the receipt and return tables. Each kind is registered at the
 * first call of its function, and later calls give the same reference. Single lines are inserted
 * through the writer handed over with the kind, the other changes through the functions below. The
 * statements written out here open no transaction, so a caller that needs several to succeed or
 * fail together wraps them, as CopyReceiptToReturn does.
 */
#include "purchasing/engine/documentkinds.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/lookups.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// Keeps a missing serial or receipt number as null, so that a line without one does not look as if
// it named something.
SqlValue PurchaseLineText(const QString& text)
{
    return text.isEmpty() ? SqlValue::null() : SqlValue(text);
}

qint64 WriteReceiptLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    // The amount is worked out here, so 2.50 times 4 is stored as 10.00. The id has to be read
    // straight after the insert, before another one replaces it.
    ExecSql(QStringLiteral("insert into kzm_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name, g_xlh) values (?, ?, ?, ?, ?, ?, ?)"),
            {docNo, l.price, l.qty, l.price * l.qty, l.goods, ctx.operatorName, PurchaseLineText(l.serials)});
    return LastInsertId();
}

qint64 WriteReturnLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    // The return's own number goes into gl_djh. j_sn holds the receipt the line comes from, while
    // in kzm_jhsp the same column name is the document's own number.
    ExecSql(QStringLiteral("insert into kzm_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name, j_sn, g_xlh) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {docNo, l.goods, l.price, l.qty, l.price * l.qty, ctx.operatorName, PurchaseLineText(l.sourceNo), PurchaseLineText(l.serials)});
    return LastInsertId();
}

} // namespace

const DocumentKind& ReceiptKind()
{
    // The static reference makes the registration happen once, however often the kind is asked
    // for. Waiting receipts in kzm_shdj are named as a further place where numbers of this kind
    // stand.
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("CJ"),
                                                         {QStringLiteral("kzm_jhd"), QStringLiteral("j_sn")},
                                                         {QStringLiteral("kzm_jhsp"), QStringLiteral("j_sn")},
                                                         {{QStringLiteral("kzm_shdj"), QStringLiteral("gl_djh")}},
                                                         WriteReceiptLine,
                                                         {QStringLiteral("jh_dj"), QStringLiteral("jh_sl"), QStringLiteral("jh_zje")},
                                                         QStringLiteral("cj")});
    return k;
}

const DocumentKind& PurchaseReturnKind()
{
    // AddReturnLine reaches WriteReturnLine through this entry. The three names at the end are the
    // price, quantity and amount columns, in that order.
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("CT"),
                                                         {QStringLiteral("kzm_thd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_thsp"), QStringLiteral("gl_djh")},
                                                         {},
                                                         WriteReturnLine,
                                                         {QStringLiteral("th_dj"), QStringLiteral("th_sl"), QStringLiteral("th_zje")}});
    return k;
}

const DocumentKind& SupplierPaymentKind()
{
    // Only the number's place is given, since payments have no line table here and no line writer.
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("GF"), {QStringLiteral("kzm_ghsfk"), QStringLiteral("gf_sn")}});
    return k;
}

void RegisterDocumentKinds()
{
    // Called for the registration alone, the results being dropped. Without this, a kind would
    // become known only when something first asked for it.
    ReceiptKind();
    PurchaseReturnKind();
    SupplierPaymentKind();
}

void WriteReceiptHeader(const ReceiptHeader& h)
{
    // The order follows the column lists below and not the struct: the discount comes last, after
    // the original number. Both inserts share these values, so a new column means changing the
    // list and both statements.
    const SqlParams values{h.docNo,     h.supplierCode, h.warehouseCode, h.date,         h.payable,   h.paid,
                           h.handlerCode, h.note,       h.operatorName, h.originalNo, h.discount};
    // Only a receipt made by a transfer sale fills j_dhdid and j_dhbz; its number is appended last
    // to match the final placeholder. Both forms start j_th at 0, so a new receipt is open to a
    // whole return.
    if (h.transferSaleNo.isEmpty())
        ExecSql(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                               "j_sn2, j_yhje, j_th, j_qk) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                values);
    else
        ExecSql(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                               "j_sn2, j_yhje, j_th, j_qk, j_dhdid, j_dhbz) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 1)"),
                values + SqlParams{h.transferSaleNo});
}

qint64 WriteReceiptLineRow(const ReceiptLineRow& l)
{
    // Stores the amount as given, unlike WriteReceiptLine, so the caller answers for its agreement
    // with price and quantity.
    ExecSql(QStringLiteral("insert into kzm_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name) values (?, ?, ?, ?, ?, ?)"),
            {l.docNo, l.price, l.qty, l.amount, l.goods, l.operatorName});
    return LastInsertId();
}

void UpdateReceiptLine(qint64 lineId, Money price, Money qty)
{
    // The amount is written along with its factors because the totals add up stored amounts: 12.50
    // times 3 must leave 37.50 in the row.
    ExecSql(QStringLiteral("update kzm_jhsp set jh_dj=?, jh_sl=?, jh_zje=? where id=?"), {price, qty, price * qty, lineId});
}

void DeleteReceiptLine(qint64 lineId)
{
    ExecSql(QStringLiteral("delete from kzm_jhsp where id=?"), {lineId});
}

void ClearReceiptLines(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_jhsp where j_sn=?"), {docNo});
}

int CopyStagedReceiptLines(const QString& docNo, const QString& key)
{
    // Inserting in id order gives the new lines ascending ids in the picker's order, which the
    // views sorted by id then show. The staging rows stay; clearing them is up to the caller.
    return ExecSql(QStringLiteral("insert into kzm_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name) "
                                  "select ?, ts_dj, ts_sl, ts_zje, g_sn, a_name from kzm_tempspxf "
                                  "where yl_djh=? order by id"),
                   {docNo, key});
}

int CopyWaitingReceiptLines(const QString& docNo)
{
    // The waiting receipt's number is taken over as the receipt's number, so both carry the same
    // one.
    return ExecSql(QStringLiteral("insert into kzm_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name) "
                                  "select gl_djh, sh_dj, sh_sl, sh_zje, g_sn, a_name from kzm_shsp where gl_djh=? order by id"),
                   {docNo});
}

void MarkReceiptReturned(const QString& docNo)
{
    // Sets the mark that makes CopyReceiptToReturn refuse this receipt from then on.
    ExecSql(QStringLiteral("update kzm_jhd set j_th=1 where j_sn=?"), {docNo});
}

void ChangeSettledReceipt(const QString& docNo, const SettledDocumentChange& c)
{
    // The column names are matched by position: number, paid, payable, discount, note. Paid stands
    // before payable here, the reverse of the header insert.
    UpdateSettledDocument({"kzm_jhd", "j_sn", "j_sfje", "j_yfje", "j_yhje", "j_note"}, c, docNo);
}

void DeleteReceiptDocument(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_jhsp where j_sn=?"), {docNo});
    ExecSql(QStringLiteral("delete from kzm_jhd where j_sn=?"), {docNo});
}

void DeleteDatedReceiptDocuments(const DatedRows& rows)
{
    DeleteDatedDocuments(ReceiptKind(), "j_jhrq", rows);
}

void WritePurchaseReturnHeader(const PurchaseReturnHeader& h)
{
    // The amounts are stored with the sign the caller gives them. They must arrive negative,
    // because the document list of returns turns the sign when it shows them.
    ExecSql(QStringLiteral("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, "
                           "th_qk) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {h.docNo, h.supplierCode, h.warehouseCode, h.date, h.payable, h.received, h.handlerCode, h.note,
             h.operatorName});
}

void UpdatePurchaseReturnLine(qint64 lineId, Money price, Money qty)
{
    // j_sn is left alone, so a line taken from a receipt stays tied to it and its new quantity is
    // counted against that receipt.
    ExecSql(QStringLiteral("update kzm_thsp set th_dj=?, th_sl=?, th_zje=? where id=?"), {price, qty, price * qty, lineId});
}

void DeletePurchaseReturnLine(qint64 lineId)
{
    ExecSql(QStringLiteral("delete from kzm_thsp where id=?"), {lineId});
}

int CopyStagedPurchaseReturnLines(const QString& docNo, const QString& key)
{
    // No j_sn is written, as goods picked from stock name no receipt. The amount is taken over
    // from the staging row and not multiplied again.
    return ExecSql(QStringLiteral("insert into kzm_thsp (gl_djh, th_dj, th_sl, th_zje, g_sn, a_name) "
                                  "select ?, ts_dj, ts_sl, ts_zje, g_sn, a_name from kzm_tempspxf "
                                  "where yl_djh=? order by id"),
                   {docNo, key});
}

int CopyReceiptLinesToPurchaseReturn(const QString& returnNo, const QString& operatorName, const QString& receiptNo)
{
    // Of lines with quantities 5 and 0 and a discount line of 0, the first and the last are
    // copied. The operator is the one making the return, not the one on the receipt's line.
    return ExecSql(QStringLiteral("insert into kzm_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name, j_sn) "
                                  "select ?, g_sn, jh_dj, jh_sl, jh_zje, ?, j_sn from kzm_jhsp "
                                  "where j_sn=? and (jh_sl>0 or g_sn=?) order by id"),
                   {returnNo, operatorName, receiptNo, kDiscountGoodsSn});
}

int CopyReceiptLineToPurchaseReturn(const QString& returnNo, const QString& operatorName, qint64 receiptLineId)
{
    // Takes the line with its full received quantity and without a quantity condition; a smaller
    // one is set afterwards through UpdatePurchaseReturnLine.
    return ExecSql(QStringLiteral("insert into kzm_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name, j_sn) "
                                  "select ?, g_sn, jh_dj, jh_sl, jh_zje, ?, j_sn from kzm_jhsp where id=?"),
                   {returnNo, operatorName, receiptLineId});
}

void DeletePurchaseReturnDocument(const QString& docNo)
{
    // Lines and header go together: lines left without a header would no longer count as posted in
    // CheckReturnAgainstReceipts and would look like a return still being entered.
    ExecSql(QStringLiteral("delete from kzm_thsp where gl_djh=?"), {docNo});
    ExecSql(QStringLiteral("delete from kzm_thd where gl_djh=?"), {docNo});
}

void DeleteDatedPurchaseReturnDocuments(const DatedRows& rows)
{
    // The kind supplies the tables, so only the header's date column has to be named here.
    DeleteDatedDocuments(PurchaseReturnKind(), "th_thrq", rows);
}

} // namespace purchasing
