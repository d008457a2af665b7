/*
 * Builds the SQL for a list that mixes seventeen kinds of document, and for the goods lines of one
 * of them. Each kind goes through DjcxSelect, which yields the same twelve aliases in the same
 * order, so the results of separate statements fit one grid. Joined supplies the from clause, with
 * h as the header and the joins that bring in names. For the lines, the number's prefix picks a
 * row of a small table that says where to read, and the number is bound.
 */
#include "statistics/engine/djcx_query.h"

#include <QStringList>

#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// The names every kind reads by code, as left joins: h the header.
const char* const kDjcxUser = " left join kzm_user u on u.u_sn=h.u_sn";
const char* const kDjcxStore = " left join kzm_ckxx c on c.ck_sn=h.ck_sn";
// Supplier, customer and department all use the alias p, so a kind can take only one of these
// three joins, and its partner expression has to name a column of that same table.
const char* const kDjcxSupplier = " left join kzm_ghsxx p on p.ghs_sn=h.ghs_sn";
const char* const kDjcxCustomer = " left join kzm_khxx p on p.kh_sn=h.kh_sn";
const char* const kDjcxDept = " left join kzm_dept p on p.de_sn=h.de_sn";

// The twelve columns of one kind: number, date, due, paid, kind, note, partner,
// warehouse, original number, key; the operator and handler are the same for all.
QString DjcxSelect(const char* number, const char* date, const char* due, const char* paid, const char* kind,
                   const char* note, const char* partner, const char* store, const char* original, int dsort,
                   const QString& from)
{
    // Number, date and note are bare column names that get their "h." here. The other texts are
    // whole SQL expressions, so a constant must bring its own quotes, as '采购进货单' does. The first
    // arg call fills %1 to %9 in one pass and leaves %10 for the key. The from text is appended
    // last, so the % of a condition such as like 'LY%' is never scanned for place markers.
    return QStringLiteral("select h.%1 as djh, h.%2 as rq, %3 as yfje, %4 as sfje, %5 as zflx, h.%6 as dnote, "
                          "h.a_name as a_name, %7 as ghskh, coalesce(u.u_name, '') as u_name, %8 as ck_name, "
                          "%9 as djh2, %10 as dsort from ")
               .arg(QLatin1String(number), QLatin1String(date), QString::fromUtf8(due), QString::fromUtf8(paid),
                    QString::fromUtf8(kind), QLatin1String(note), QString::fromUtf8(partner), QString::fromUtf8(store),
                    QString::fromUtf8(original))
               .arg(dsort) +
           from;
}

// Each join text starts with a space, which is all that separates the pieces: kzm_ghsfk with user
// and supplier gives "kzm_ghsfk h left join kzm_user u ... left join kzm_ghsxx p ...". A null
// where adds no clause.
QString Joined(const char* table, std::initializer_list<const char*> joins, const char* where = nullptr)
{
    QString s = QLatin1String(table) + QStringLiteral(" h");
    for (const char* j : joins) s += QLatin1String(j);
    if (where) s += QStringLiteral(" where ") + QString::fromUtf8(where);
    return s;
}

// Dashes mark a value that the kind does not have at all. The quotes belong to the text, since it
// goes into the select as an SQL constant.
const char* const kDjcxNone = "'------'";
const char* const kDjcxNoPartner = "'---------'";
// A left join without a match gives null, which coalesce turns into an empty name; that keeps a
// missing record distinct from the dashes above.
const char* const kDjcxStoreName = "coalesce(c.ck_name, '')";
const char* const kDjcxSupplierName = "coalesce(p.ghs_name, '')";
const char* const kDjcxCustomerName = "coalesce(p.kh_name, '')";
const char* const kDjcxDeptName = "coalesce(p.de_name, '')";

// The stock documents without amounts or partner: number gl_djh, the
// warehouse of the header.
DocumentQueryKind StockKind(int dsort, const char* prefix, const char* kind, const char* table, const char* date,
                            const char* note)
{
    // The key goes in twice from one argument, as the member and as the constant dsort column, so
    // the two cannot differ. Due and paid are the constant 0.
    return {dsort, QLatin1String(prefix),
            DjcxSelect("gl_djh", date, "0", "0", kind, note, kDjcxNoPartner, kDjcxStoreName, kDjcxNone, dsort,
                       Joined(table, {kDjcxUser, kDjcxStore}))};
}

// Production in and return, requisition and department return: the
// department as partner.
DocumentQueryKind DeptKind(int dsort, const char* prefix, const char* kind, const char* table, const char* date,
                           const char* note, const char* where)
{
    // Two kinds share one table and one key, such as SC and ST under 14, and only the where clause
    // tells them apart. Without it each document would be listed under both kinds.
    return {dsort, QLatin1String(prefix),
            DjcxSelect("gl_djh", date, "0", "0", kind, note, kDjcxDeptName, kDjcxStoreName, kDjcxNone, dsort,
                       Joined(table, {kDjcxUser, kDjcxStore, kDjcxDept}, where))};
}

// Where the lines of a kind are: table, the column matching the number, the
// quantity. An outsourcing order is its own one line.
struct DjcxLines {
    // Compared with the first two characters of the number, case included.
    const char* prefix;
    const char* table;
    // Receipts match on j_sn, every other entry on gl_djh.
    const char* number;
    const char* qty;
};
// GF and KF are absent because payments have no goods lines. SC and ST read the same table, as do
// LY and LT; there the full number is enough to find the right rows.
const DjcxLines kDjcxLines[] = {
    {"CJ", "kzm_jhsp", "j_sn", "jh_sl"},      {"CT", "kzm_thsp", "gl_djh", "th_sl"},
    {"XS", "kzm_lsxssp", "gl_djh", "ls_sl"},  {"XT", "kzm_xsthsp", "gl_djh", "th_sl"},
    {"DB", "kzm_dbsp", "gl_djh", "db_sl"},    {"BS", "kzm_bssp", "gl_djh", "bs_sl"},
    {"BY", "kzm_bysp", "gl_djh", "by_sl"},    {"SC", "kzm_scrksp", "gl_djh", "sc_sl"},
    {"ST", "kzm_scrksp", "gl_djh", "sc_sl"},  {"LY", "kzm_bmlysp", "gl_djh", "ly_sl"},
    {"LT", "kzm_bmlysp", "gl_djh", "ly_sl"},  {"CF", "kzm_cfsp", "gl_djh", "cf_sl"},
    {"KB", "kzm_kbsp", "gl_djh", "kb_sl"},    {"JG", "kzm_scjgdlb", "gl_djh", "jg_sl"},
    {"WF", "kzm_wfjgd", "gl_djh", "wf_sl"},
};

} // namespace

// The list is built on the first call and shared by reference afterwards. Its order is the order
// of the rows on screen, since nothing sorts the kinds later.
const QList<DocumentQueryKind>& DocumentQueryKinds()
{
    // For GF and KF the sign chooses the column: a stored -300 gives due 300 and paid 0, a stored
    // 200 gives due 0 and paid 200. Entries written out in full hold the key twice, as first
    // member and as dsort argument, and both have to agree.
    static const QList<DocumentQueryKind> kinds = {
        {1, QStringLiteral("CJ"),
         DjcxSelect("j_sn", "j_jhrq", "h.j_yfje", "h.j_sfje", "'采购进货单'", "j_note", kDjcxSupplierName, kDjcxStoreName,
                    "h.j_sn2", 1, Joined("kzm_jhd", {kDjcxUser, kDjcxStore, kDjcxSupplier}))},
        {2, QStringLiteral("CT"),
         DjcxSelect("gl_djh", "th_thrq", "h.th_yfje", "h.th_sfje", "'采购退货单'", "th_note", kDjcxSupplierName,
                    kDjcxStoreName, "''", 2, Joined("kzm_thd", {kDjcxUser, kDjcxStore, kDjcxSupplier}))},
        {3, QStringLiteral("GF"),
         DjcxSelect("gf_sn", "gf_fkrq", "case when h.gf_fkje<0 then -h.gf_fkje else 0 end",
                    "case when h.gf_fkje>0 then h.gf_fkje else 0 end", "h.gf_fkfs", "gf_note", kDjcxSupplierName,
                    kDjcxNone, kDjcxNone, 3, Joined("kzm_ghsfk", {kDjcxUser, kDjcxSupplier}))},
        {4, QStringLiteral("XS"),
         DjcxSelect("gl_djh", "ls_xsrq", "h.ls_yfje", "h.ls_sfje", "'商品销售单'", "ls_note", kDjcxCustomerName,
                    kDjcxStoreName, "h.gl_djh2", 4, Joined("kzm_lsxsd", {kDjcxUser, kDjcxStore, kDjcxCustomer}))},
        {5, QStringLiteral("XT"),
         DjcxSelect("gl_djh", "th_xsrq", "h.th_yfje", "h.th_sfje", "'顾客退货单'", "th_note", kDjcxCustomerName,
                    kDjcxStoreName, "''", 5, Joined("kzm_xsthd", {kDjcxUser, kDjcxStore, kDjcxCustomer}))},
        {6, QStringLiteral("KF"),
         DjcxSelect("kf_sn", "kf_fkrq", "case when h.kf_fkje<0 then -h.kf_fkje else 0 end",
                    "case when h.kf_fkje>0 then h.kf_fkje else 0 end", "h.kf_fkfs", "kf_note", kDjcxCustomerName,
                    kDjcxNone, kDjcxNone, 6, Joined("kzm_khfk", {kDjcxUser, kDjcxCustomer}))},
        // A transfer stands under its sending warehouse.
        {7, QStringLiteral("DB"),
         DjcxSelect("gl_djh", "db_dbrq", "0", "0", "'库存调拨单'", "db_note", kDjcxNoPartner, kDjcxStoreName, kDjcxNone, 7,
                    Joined("kzm_kcdbd", {kDjcxUser, " left join kzm_ckxx c on c.ck_sn=h.ck_out"}))},
        StockKind(8, "BS", "'商品报损单'", "kzm_bsd", "bs_bsrq", "bs_note"),
        StockKind(9, "BY", "'商品报溢单'", "kzm_byd", "by_byrq", "by_note"),
        StockKind(10, "CF", "'商品拆分单'", "kzm_cfd", "cf_cfrq", "cf_note"),
        StockKind(11, "KB", "'商品捆绑单'", "kzm_kbd", "kb_kbrq", "kb_note"),
        StockKind(12, "JG", "'生产加工单'", "kzm_scjgd", "jg_scrq", "jg_note"),
        // An outsourcing order names its processor and no warehouse.
        {13, QStringLiteral("WF"),
         DjcxSelect("gl_djh", "wf_fdrq", "0", "0", "'外发加工单'", "wf_note", kDjcxSupplierName, kDjcxNone, kDjcxNone, 13,
                    Joined("kzm_wfjgd", {kDjcxUser, kDjcxSupplier}))},
        DeptKind(14, "SC", "'生产入库单'", "kzm_scrkd", "sc_rq", "sc_note", "h.sc_flag=1"),
        DeptKind(14, "ST", "'生产退库单'", "kzm_scrkd", "sc_rq", "sc_note", "h.sc_flag=-1"),
        DeptKind(15, "LY", "'部门领用单'", "kzm_bmlyd", "ly_rq", "ly_note", "h.gl_djh like 'LY%'"),
        DeptKind(15, "LT", "'部门退回单'", "kzm_bmlyd", "ly_rq", "ly_note", "h.gl_djh like 'LT%'"),
    };
    return kinds;
}

QList<SqlText> DocumentListSql()
{
    QList<SqlText> turns;
    // The selects hold no ? marks, so each goes out with an empty parameter list.
    for (const DocumentQueryKind& k : DocumentQueryKinds()) turns.append({k.select, {}});
    return turns;
}

std::optional<SqlText> DocumentLinesSql(const QString& docNo)
{
    const QString prefix = docNo.left(2);
    for (const DjcxLines& l : kDjcxLines) {
        if (prefix != QLatin1String(l.prefix)) continue;
        // Receipts, for example, read l.jh_sl from kzm_jhsp where l.j_sn is the number. The inner
        // join leaves out a line whose goods record is gone, and the names shown are those of the
        // goods record, not of the line.
        return SqlText{QStringLiteral("select l.%1 as sl, g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name from %2 l "
                                      "join kzm_goods g on g.g_sn=l.g_sn where l.%3=? order by l.id")
                           .arg(QLatin1String(l.qty), QLatin1String(l.table), QLatin1String(l.number)),
                       {docNo}};
    }
    // Reached by the payment prefixes GF and KF as well as by unknown ones and by an empty number.
    return std::nullopt;
}

QString DocumentDetailCaption(const QString& docNo)
{
    return docNo.isEmpty() ? QString() : QStringLiteral("单据") + docNo + QStringLiteral("的详细内容：");
}

} // namespace statistics
