/*
 * Writes, changes and deletes sales and customer returns in their tables, and registers the
 * document kinds that number them. A single line travels as a LineRow through RowColumns into an
 * insert with bound values; copied lines travel as a LineSource through SourceColumns into an
 * insert from a select. Both paths take their column names from the same two lists, so sales and
 * returns share the code that builds the statement. Posting reaches the same line writers through
 * the function stored in each kind. Deletions by date go to the shared document code, and
 * RegisterDocumentKinds passes them on to the administration.
 */
#include "sales/engine/documentkinds.h"
#include "admin/engine/maintenance.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "purchasing/engine/documentkinds.h"

#include <QStringList>
#include <array>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// The column names of a kind of line, in the order of LineRow's columns
// every line has: number, goods, price, quantity, amount, rate, discounted
// amount, operator.
using LineNames = std::array<const char*, 8>;
// The position is the key: RowColumns and SourceColumns pair these names with values by index, so
// a reordered name would still compile and write into the wrong column.
const LineNames kSaleLineNames{"gl_djh", "g_sn", "ls_dj", "ls_sl", "ls_zje", "ls_dzl", "ls_zhje", "a_name"};
const LineNames kReturnLineNames{"gl_djh", "g_sn", "th_dj", "th_sl", "th_zje", "th_dzl", "th_zhje", "a_name"};

// The columns of lines to insert and their values or expressions: the
// columns every line has, then those set.
struct InsertColumns {
    // names and values grow in step, one entry per column. params grows only where the value is a
    // "?", in the order of the question marks.
    QStringList names;
    QStringList values;
    SqlParams params;

    void add(const char* name, const SqlValue& v)
    {
        names << QLatin1String(name);
        values << QStringLiteral("?");
        params << v;
    }
    // An unset value leaves its column out of the insert altogether, rather than binding a null.
    template <class T> void addSet(const char* name, const std::optional<T>& v)
    {
        if (v) add(name, SqlValue(*v));
    }
    // The expression becomes part of the SQL text as it stands, so a value it needs is written as
    // "?" and supplied through the source's params.
    void expression(const char* name, const QString& e)
    {
        if (e.isEmpty()) return;
        names << QLatin1String(name);
        values << e;
    }
    // "(columns) values (?, …)" or "(columns) select expressions from …".
    QString valuesClause() const
    {
        // The two-argument arg() fills both places in one pass, so a "%1" inside a name or
        // expression is not replaced again. Two bound columns give "(gl_djh, g_sn) values (?, ?)".
        return QStringLiteral("(%1) values (%2)").arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    }
    QString selectClause(const QString& from) const
    {
        return QStringLiteral("(%1) select %2 from %3")
            .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), from);
    }
};

// The row's columns: those every line has, its order number and serials.
InsertColumns RowColumns(const LineNames& n, const LineRow& l)
{
    InsertColumns c;
    // Same order as LineNames, from the document number to the operator.
    const SqlValue v[] = {l.docNo, l.goods, l.price, l.qty, l.amount, l.rate, l.discounted, l.operatorName};
    for (size_t i = 0; i < n.size(); ++i) c.add(n[i], v[i]);
    c.addSet("t_ph", l.batch);
    c.addSet("g_xlh", l.serials);
    return c;
}

// The source's columns: the number bound first, then its expressions.
InsertColumns SourceColumns(const LineNames& n, const QString& docNo, const LineSource& s)
{
    InsertColumns c;
    // The number is the first "?" of the select, so it has to be the first parameter, ahead of
    // those the source brings.
    c.add(n[0], docNo);
    // Seven expressions for names 1 to 7, hence the index i - 1 below; name 0 is the number bound
    // above.
    const QString* e[] = {&s.goods, &s.price, &s.qty, &s.amount, &s.rate, &s.discounted, &s.operatorName};
    for (size_t i = 1; i < n.size(); ++i) c.expression(n[i], *e[i - 1]);
    c.expression("t_ph", s.batch);
    c.expression("g_xlh", s.serials);
    return c;
}

// Turns an empty text into "not set", so that addSet skips the column instead of storing an empty
// string.
std::optional<QString> TextOrNone(const QString& t)
{
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// A line of a sale (discount rate 1) or, with a transfer price, of a transfer sale.
qint64 WriteSaleDocumentLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    // The amount is worked out here: price 12.50 and quantity 4 store 50.00 as both amount and
    // discounted amount. With a transfer price, price remains the selling price and the transfer
    // price goes into unitPrice; the line's batch is then not written.
    LineRow row = FullPriceLine(docNo, l.goods, l.price, l.qty, l.price * l.qty, ctx.operatorName);
    row.serials = TextOrNone(l.serials);
    if (l.transferPrice) {
        row.unitPrice = *l.transferPrice;
        row.transfer = 1;
        row.supplier = l.supplier;
    } else {
        row.batch = TextOrNone(l.batch);
    }
    return WriteSaleLineRow(row);
}

qint64 WriteCustomerReturnLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    // Transfer price and supplier of the posted line are not taken over, as the return writer
    // throws when either is set.
    LineRow row = FullPriceLine(docNo, l.goods, l.price, l.qty, l.price * l.qty, ctx.operatorName);
    row.batch = TextOrNone(l.batch);
    row.serials = TextOrNone(l.serials);
    return WriteCustomerReturnLineRow(row);
}

} // namespace

const DocumentKind& SaleKind()
{
    // The static reference registers the kind on the first call and returns that same object
    // afterwards. The function pointer in the list is how the shared posting writes a line of this
    // kind.
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("XS"),
                                                         {QStringLiteral("kzm_lsxsd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_lsxssp"), QStringLiteral("gl_djh")},
                                                         {{QStringLiteral("kzm_shdj"), QStringLiteral("gl_djh")},
                                                          {QStringLiteral("kzm_posxsd"), QStringLiteral("gl_djh")},
                                                          {QStringLiteral("kzm_lsxssptemp"), QStringLiteral("gl_djh")}},
                                                         WriteSaleDocumentLine,
                                                         {QStringLiteral("ls_dj"), QStringLiteral("ls_sl"), QStringLiteral("ls_zje"),
                                                          QStringLiteral("t_ph")},
                                                         QStringLiteral("xs")});
    return k;
}

QString HeldBillCondition(const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // The null payment kind counts as 0 through coalesce. The outer brackets let callers join the
    // condition with others; alias "p" gives "(p.pos_note='gd' and coalesce(p.pos_zffs, 0)=0)".
    return QStringLiteral("(%1pos_note='gd' and coalesce(%1pos_zffs, 0)=0)").arg(a);
}

const DocumentKind& CustomerReturnKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("XT"),
                                                         {QStringLiteral("kzm_xsthd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_xsthsp"), QStringLiteral("gl_djh")},
                                                         {},
                                                         WriteCustomerReturnLine,
                                                         {QStringLiteral("th_dj"), QStringLiteral("th_sl"), QStringLiteral("th_zje"),
                                                          QStringLiteral("t_ph")}});
    return k;
}

const DocumentKind& CustomerReceiptKind()
{
    // Receipts have a number column but no lines, so the line table, line writer and line columns
    // are left at their defaults.
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("KF"), {QStringLiteral("kzm_khfk"), QStringLiteral("kf_sn")}});
    return k;
}

void WriteSaleHeader(const PostingContext& ctx, const SaleHeader& h)
{
    // Of the 23 columns, ls_th and ls_qk are literal zeros and 21 are bound: eleven before the
    // zeros, ten after. A new column needs its place in the names, the question marks and the
    // values below alike.
    static const KeptSql insert(
        u"insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
        u"gl_djh2, ls_th, ls_qk, ls_ckrq, ls_dhbz, ls_lr, hy_sn, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, "
        u"pos_rjid) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::optional<SaleHeader::TillPayment>& t = h.till;
    // A till bill's columns; NULL on any other sale.
    const SqlValue tillText = t ? SqlValue(QString()) : SqlValue::null();
    // Picks one amount of the till payment by member pointer, or none when the sale has no till
    // part.
    const auto tillMoney = [&](Money SaleHeader::TillPayment::*m) {
        return t ? std::optional<Money>((*t).*m) : std::nullopt;
    };
    Statement(insert)
        .values(h.docNo, h.customerCode, h.warehouseCode, h.date, h.due, h.paid, h.discount, h.handlerCode, h.note,
                ctx.operatorName, h.originalNo ? SqlValue(*h.originalNo) : SqlValue::null(), h.debtDate,
                h.transfer ? SqlValue(1) : SqlValue::null(), h.profit, tillText, t ? SqlValue(t->kind) : SqlValue::null(),
                tillMoney(&SaleHeader::TillPayment::cash), tillMoney(&SaleHeader::TillPayment::storedValue),
                tillMoney(&SaleHeader::TillPayment::bankCard), tillMoney(&SaleHeader::TillPayment::voucher),
                tillText)
        .exec();
}

// The amount is taken as given and not checked against price times quantity, so a caller may pass
// one it has rounded. The optional columns stay unset.
LineRow FullPriceLine(const QString& docNo, const QString& goods, Money price, Money qty, Money amount,
                      const QString& operatorName)
{
    return {.docNo = docNo,
            .goods = goods,
            .price = price,
            .qty = qty,
            .amount = amount,
            .rate = Money(1),
            .discounted = amount,
            .operatorName = operatorName};
}

// `from` is left empty and has to be filled before copying, or the select would end without a
// table.
LineSource StagedLines()
{
    return {.goods = QStringLiteral("g_sn"),
            .price = QStringLiteral("ts_dj"),
            .qty = QStringLiteral("ts_sl"),
            .amount = QStringLiteral("ts_zje"),
            .rate = QStringLiteral("ts_dzl"),
            .discounted = QStringLiteral("ts_zje"),
            .operatorName = QStringLiteral("a_name"),
            .from = QString()};
}

// The expressions are matched by position, so this source can also fill the th_ columns of a
// return. Serials, transfer price, transfer mark and supplier are not copied unless the caller
// adds them.
LineSource SaleLineColumns()
{
    return {.goods = QStringLiteral("g_sn"),
            .price = QStringLiteral("ls_dj"),
            .qty = QStringLiteral("ls_sl"),
            .amount = QStringLiteral("ls_zje"),
            .rate = QStringLiteral("ls_dzl"),
            .discounted = QStringLiteral("ls_zhje"),
            .operatorName = QStringLiteral("a_name"),
            .batch = QStringLiteral("t_ph")};
}

qint64 WriteSaleLineRow(const LineRow& l)
{
    InsertColumns c = RowColumns(kSaleLineNames, l);
    c.addSet("ls_dhdj", l.unitPrice);
    c.addSet("ls_dhbz", l.transfer);
    c.addSet("ghs_sn", l.supplier);
    ExecSql(QStringLiteral("insert into kzm_lsxssp ") + c.valuesClause(), c.params);
    // Has to follow the insert directly: another insert in between would change the id returned.
    return LastInsertId();
}

int CopySaleLines(const QString& docNo, const LineSource& s)
{
    InsertColumns c = SourceColumns(kSaleLineNames, docNo, s);
    c.expression("ls_dhdj", s.unitPrice);
    c.expression("ls_dhbz", s.transfer);
    c.expression("ghs_sn", s.supplier);
    // Parameters bind in the order of the text: the number, then placeholders in the expressions
    // in column order, then those in `from`. With "kzm_tempspxf where yl_djh=?" the number comes
    // first and the yl_djh value second.
    return ExecSql(QStringLiteral("insert into kzm_lsxssp ") + c.selectClause(s.from), c.params + s.params);
}

int ChangeSaleLineRow(const QString& docNo, qint64 lineId, const LineChange& c)
{
    QStringList sets;
    SqlParams params;
    // Takes each optional of the change and adds column and value together, so the two lists stay
    // aligned. Nothing is recalculated: a caller that changes price or quantity also has to set
    // the amounts that follow from it.
    const auto set = [&](const char* column, const auto& v) {
        if (!v) return;
        sets << QLatin1String(column) + QStringLiteral("=?");
        params << SqlValue(*v);
    };
    set("ls_dj", c.price);
    set("ls_sl", c.qty);
    set("ls_zje", c.amount);
    set("ls_dzl", c.rate);
    set("ls_zhje", c.discounted);
    set("ls_dhdj", c.unitPrice);
    set("t_ph", c.batch);
    set("g_xlh", c.serials);
    set("ghs_sn", c.supplier);
    // Without this an empty change would build an update with nothing after "set", which is not
    // valid SQL.
    if (sets.isEmpty()) return 0;
    // The id and number come last because the where clause follows the set list. Price and
    // quantity alone bind as price, quantity, id, number.
    params << lineId << docNo;
    return ExecSql(QStringLiteral("update kzm_lsxssp set %1 where id=? and gl_djh=?").arg(sets.join(QStringLiteral(", "))),
                   params);
}

int DeleteSaleLineRow(const QString& docNo, qint64 lineId)
{
    return ExecSql(QStringLiteral("delete from kzm_lsxssp where id=? and gl_djh=?"), {lineId, docNo});
}

int DeleteSaleLineRows(const QString& docNo)
{
    return ExecSql(QStringLiteral("delete from kzm_lsxssp where gl_djh=?"), {docNo});
}

void MarkSaleReturned(const QString& docNo)
{
    ExecSql(QStringLiteral("update kzm_lsxsd set ls_th=1 where gl_djh=?"), {docNo});
}

void SetSaleDebtDate(const QString& docNo, const QString& date)
{
    ExecSql(QStringLiteral("update kzm_lsxsd set ls_ckrq=? where gl_djh=?"), {date, docNo});
}

void DeleteSaleDocument(const QString& docNo)
{
    // Lines go first, so that a stop between the two statements leaves a header without lines
    // rather than lines without a header.
    DeleteSaleLineRows(docNo);
    ExecSql(QStringLiteral("delete from kzm_lsxsd where gl_djh=?"), {docNo});
}

void DeleteDatedSaleDocuments(const DatedRows& rows)
{
    // The date column is passed separately because the registered kind names the tables and number
    // columns but not the date.
    DeleteDatedDocuments(SaleKind(), "ls_xsrq", rows);
}

void ChangeSettledSale(const QString& docNo, const SettledDocumentChange& c)
{
    // The names are positional, with paid (ls_sfje) ahead of due (ls_yfje), the reverse of their
    // order in the sale header.
    UpdateSettledDocument({"kzm_lsxsd", "gl_djh", "ls_sfje", "ls_yfje", "ls_yhje", "ls_note"}, c, docNo);
}

void WriteCustomerReturnHeader(const PostingContext& ctx, const CustomerReturnHeader& h)
{
    const std::optional<CustomerReturnHeader::TillRefund>& t = h.till;
    // A till refund is paid in cash: pos_xj takes the amount, while pos_czk, pos_yhk, pos_djq and
    // pos_yhje get this zero. Without a till part they are all null.
    const SqlValue zero = t ? SqlValue(Money()) : SqlValue::null();
    ExecSql(QStringLiteral("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, "
                           "a_name, th_qk, th_lr, hy_sn, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, pos_yhje, "
                           "pos_rjid) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {h.docNo, h.customerCode, h.warehouseCode, h.date, h.due, h.refunded, h.handlerCode, h.note,
             ctx.operatorName, h.profit, t ? SqlValue(t->memberCode) : SqlValue::null(),
             t ? SqlValue(1) : SqlValue::null(), t ? SqlValue(t->cash) : SqlValue::null(), zero, zero, zero, zero,
             t ? SqlValue(t->saleNo) : SqlValue::null()});
}

namespace {

// A return line carries none of a sale's transfer and till columns.
void CheckReturnColumns(bool saleOnly)
{
    // Throwing before any SQL runs keeps such a value from being dropped unnoticed, as the return
    // insert has no column for it.
    if (saleOnly) throw DbError(QStringLiteral("顾客退货单的商品行没有调货或前台的列"), {});
}

} // namespace

qint64 WriteCustomerReturnLineRow(const LineRow& l)
{
    // These test whether a value is set, not what it is: a transfer of 0 is refused just like 1.
    CheckReturnColumns(l.unitPrice || l.transfer || l.supplier);
    const InsertColumns c = RowColumns(kReturnLineNames, l);
    ExecSql(QStringLiteral("insert into kzm_xsthsp ") + c.valuesClause(), c.params);
    return LastInsertId();
}

int CopyCustomerReturnLines(const QString& docNo, const LineSource& s)
{
    // For a source, "set" means a non-empty expression. SaleLineColumns passes as it stands, and
    // is refused once a unit price, transfer mark or supplier is added.
    CheckReturnColumns(!s.unitPrice.isEmpty() || !s.transfer.isEmpty() || !s.supplier.isEmpty());
    const InsertColumns c = SourceColumns(kReturnLineNames, docNo, s);
    return ExecSql(QStringLiteral("insert into kzm_xsthsp ") + c.selectClause(s.from), c.params + s.params);
}

void UpdateCustomerReturnLine(const QString& docNo, qint64 lineId, Money price, Money qty, const QString& orderNo)
{
    // A unit refunded at 90 with quantity 2 stores price 90, amount 180 and rate 1. An empty order
    // number is written as null, which clears one stored earlier.
    ExecSql(QStringLiteral("update kzm_xsthsp set th_dj=?, th_sl=?, th_zje=?, th_dzl=1, t_ph=? where id=? and gl_djh=?"),
            {price, qty, price * qty, orderNo.isEmpty() ? SqlValue::null() : SqlValue(orderNo), lineId, docNo});
}

void DeleteCustomerReturnLine(const QString& docNo, qint64 lineId)
{
    ExecSql(QStringLiteral("delete from kzm_xsthsp where id=? and gl_djh=?"), {lineId, docNo});
}

void DeleteCustomerReturnDocument(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_xsthsp where gl_djh=?"), {docNo});
    ExecSql(QStringLiteral("delete from kzm_xsthd where gl_djh=?"), {docNo});
}

void DeleteDatedCustomerReturnDocuments(const DatedRows& rows)
{
    DeleteDatedDocuments(CustomerReturnKind(), "th_xsrq", rows);
}

void RegisterDocumentKinds()
{
    // Called for their effect: the first call of each registers its kind, and the returned
    // reference is not needed here.
    SaleKind();
    CustomerReturnKind();
    CustomerReceiptKind();
    // Sales depends on the administration and not the other way round, so the deletions are handed
    // over as functions.
    admin::SetSaleDeletion(DeleteDatedSaleDocuments);
    admin::SetCustomerReturnDeletion(DeleteDatedCustomerReturnDocuments);
    // The purchasing engine sits beside the administration, which cannot
    // call it: its deletions of dated receipts and purchase returns are
    // handed over from here.
    admin::SetReceiptDeletion(purchasing::DeleteDatedReceiptDocuments);
    admin::SetPurchaseReturnDeletion(purchasing::DeleteDatedPurchaseReturnDocuments);
}

} // namespace sales
