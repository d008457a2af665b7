/*
 * Supplies the queries behind a view of one supplier or customer: the partner list, its documents,
 * the lines of a document, its contact log and its note. Two constant descriptions hold the table
 * names, column names, prefixes and words of the two sides, and each query picks one through
 * ViewSideOf, so one function serves both. Those names are put into the SQL text itself, while
 * partner codes and document numbers are bound as parameters. The document list is drawn from the
 * ledger, and SumListedRows adds up its columns once it has been opened.
 */
#include "daily/engine/partnerview_query.h"

#include "core/ledger.h"
#include "core/query.h"
#include "core/textutil.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// These texts become part of SQL statements, so they must be fixed names and never typed input.
// The document and return prefixes also decide which table the lines of a document are read from.
// The money prefix is written out again in ViewDocumentsSql; a change has to be made in both
// places.
const PartnerViewSide kSupplierView{.side = PartnerSide::Supplier,
                                    .partnerTable = QStringLiteral("kzm_ghsxx"),
                                    .code = QStringLiteral("ghs_sn"),
                                    .name = QStringLiteral("ghs_name"),
                                    .note = QStringLiteral("ghs_note"),
                                    .forbid = QStringLiteral("ghs_forbid"),
                                    .contactTable = QStringLiteral("kzm_ghslx"),
                                    .kindColumn = QStringLiteral("zflx"),
                                    .docPrefix = QStringLiteral("CJ"),
                                    .returnPrefix = QStringLiteral("CT"),
                                    .moneyPrefix = QStringLiteral("GF"),
                                    .docWord = QStringLiteral("进货单"),
                                    .noPartner = QStringLiteral("请选择供货商！")};

// Must fill the same fields as the supplier's description. The kind column differs between the
// sides, fktype here and zflx there, and it names a result column of the document list, so readers
// of that list have to take the name from here.
const PartnerViewSide kCustomerView{.side = PartnerSide::Customer,
                                    .partnerTable = QStringLiteral("kzm_khxx"),
                                    .code = QStringLiteral("kh_sn"),
                                    .name = QStringLiteral("kh_name"),
                                    .note = QStringLiteral("kh_note"),
                                    .forbid = QStringLiteral("kh_forbid"),
                                    .contactTable = QStringLiteral("kzm_khlx"),
                                    .kindColumn = QStringLiteral("fktype"),
                                    .docPrefix = QStringLiteral("XS"),
                                    .returnPrefix = QStringLiteral("XT"),
                                    .moneyPrefix = QStringLiteral("KF"),
                                    .docWord = QStringLiteral("销售单"),
                                    .noPartner = QStringLiteral("请选择客户！")};

} // namespace

// Gives a reference to a constant that lives as long as the program, so callers may keep it.
const PartnerViewSide& ViewSideOf(PartnerSide side)
{
    return IsCustomer(side) ? kCustomerView : kSupplierView;
}

// A partner is listed only when its forbid column is exactly 0; a null there fails the comparison
// and leaves the partner out.
SqlText ViewPartnersSql(PartnerSide side)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return {QStringLiteral("select * from %1 where %2=0 order by id").arg(v.partnerTable, v.forbid), {}};
}

SqlText ViewDocumentsSql(PartnerSide side, const QString& partnerCode)
{
    const PartnerViewSide& v = ViewSideOf(side);
    const bool customer = IsCustomer(side);
    const QString kind = customer ? QStringLiteral("kh") : QStringLiteral("ghs");
    // The partner's ledger, every posted row: each document as posted (with
    // what was paid on it then), each receipt or payment and each register
    // entry with its whole amount; so its sums are what the ledger says the
    // partner was due, paid and still owes (PartnerBalanceOf).
    const SqlText rows = LedgerRowsSql(kind, QString(), QString(), partnerCode);
    // Both joins test the ledger row's type as well as its number, so a row finds a header in at
    // most one of the two tables, and the warehouse is taken from whichever matched. Receipts,
    // payments and register entries match neither; as left joins are used they stay in the list,
    // with an empty warehouse name. A number held by two headers would double its ledger row and
    // with it the sums.
    const QString docs = customer ? QStringLiteral("left join kzm_lsxsd h on y.k_djlx='XS' and h.gl_djh=y.djh "
                                                   "left join kzm_xsthd t on y.k_djlx='XT' and t.gl_djh=y.djh")
                                  : QStringLiteral("left join kzm_jhd h on y.k_djlx='CJ' and h.j_sn=y.djh "
                                                   "left join kzm_thd t on y.k_djlx='CT' and t.gl_djh=y.djh");
    // These kinds are compared with k_djlx. A customer's row of type KF or SK gets its own word
    // but the same dsort 3; a sale has 1, a return 2 and anything else 4. dsort is only handed out
    // as a column: the rows themselves are ordered by date and then id.
    const QString moneyKind = customer ? QStringLiteral("KF") : QStringLiteral("GF");
    const QString moneyWord = customer ? QStringLiteral("收款单") : QStringLiteral("付款单");
    const QString registerMoney = customer ? QStringLiteral("SK") : QStringLiteral("FK");
    const QString registerMoneyWord = customer ? QStringLiteral("收款登记") : QStringLiteral("付款登记");
    // Used for rows of no other known type: a qcje other than 0 makes the row an opening entry,
    // otherwise it is a registered due.
    const QString openingWord = customer ? QStringLiteral("期初应收") : QStringLiteral("期初应付");
    // The values are filled in by position: the first arg call takes %1 to %9, the second the
    // remaining %10 and %11, so a new marker shifts what follows. The ledger's own SQL is joined
    // on after both calls, so a percent sign in it is left alone.
    const QString dueWord = customer ? QStringLiteral("应收款登记") : QStringLiteral("应付款登记");
    // Texts and names come from the program.
    return {QStringLiteral("select y.djh, coalesce(c.ck_name, '') as ck_name, y.yfje, y.sfje, u.u_name, "
                           "case y.k_djlx when '%1' then '%2' when '%3' then '退货单' "
                           "when '%4' then '%5' when '%6' then '%7' "
                           "else case when y.qcje<>0 then '%8' else '%9' end end as %10, y.k_ghskh as %11, "
                           "case y.k_djlx when '%1' then 1 when '%3' then 2 when '%4' then 3 when '%6' then 3 else 4 end "
                           "as dsort from (")
                    .arg(v.docPrefix, v.docWord, v.returnPrefix, moneyKind, moneyWord, registerMoney,
                         registerMoneyWord, openingWord, dueWord)
                    .arg(v.kindColumn, v.code) +
                rows.sql +
                QStringLiteral(") y left join kzm_user u on u.u_sn=y.u_sn ") + docs +
                QStringLiteral(" left join kzm_ckxx c on c.ck_sn=coalesce(h.ck_sn, t.ck_sn) order by y.rq, y.id"),
            rows.params};
}

// The prefix of the number selects the table, its key column and the start of its column names. A
// customer's XS number reads ls_dj, ls_sl and ls_zje from kzm_lsxssp by gl_djh; a supplier's CJ
// number reads jh_dj, jh_sl and jh_zje from kzm_jhsp by j_sn. Only the given side's prefixes are
// tried, so a CJ number asked for on the customer side finds nothing.
std::optional<SqlText> ViewDocumentLinesSql(PartnerSide side, const QString& docNo)
{
    const PartnerViewSide& v = ViewSideOf(side);
    QString table, key, prefix;
    if (docNo.startsWith(v.docPrefix)) {
        table = IsCustomer(side) ? QStringLiteral("kzm_lsxssp") : QStringLiteral("kzm_jhsp");
        key = IsCustomer(side) ? QStringLiteral("gl_djh") : QStringLiteral("j_sn");
        prefix = IsCustomer(side) ? QStringLiteral("ls") : QStringLiteral("jh");
    } else if (docNo.startsWith(v.returnPrefix)) {
        table = IsCustomer(side) ? QStringLiteral("kzm_xsthsp") : QStringLiteral("kzm_thsp");
        key = QStringLiteral("gl_djh");
        prefix = QStringLiteral("th");
    } else {
        // Receipts, payments and register entries have no goods lines; the caller must test for
        // this before using the result.
        return std::nullopt;
    }
    // Whatever the table, the columns come out as dj, sl and zje, so one grid can show all four
    // kinds. Goods that are no longer registered keep their line, without name and unit.
    return SqlText{QStringLiteral("select l.g_sn, g.g_name, g.dw_name, l.%1_dj as dj, l.%1_sl as sl, l.%1_zje as zje "
                                  "from %2 l left join kzm_goods g on g.g_sn=l.g_sn where l.%3=? order by l.id")
                       .arg(prefix, table, key),
                   {docNo}};
}

// The partner's code column has the same name in the contact table as in the partner table, so one
// marker fills both the selected column and the condition. The inner join leaves out entries whose
// user does not exist.
SqlText ContactLogSql(PartnerSide side, const QString& partnerCode)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return {QStringLiteral("select l.id, l.lx_rq, l.lx_note, l.u_sn, l.%1, u.u_name from %2 l "
                           "join kzm_user u on u.u_sn=l.u_sn where l.%1=? order by l.id")
                .arg(v.code, v.contactTable),
            {partnerCode}};
}

// Adds what the query holds, so a filtered list gives the totals of the filter and not the
// partner's balance. Rows of 100 due with 60 paid and 0 due with 40 paid give 100, 100 and a count
// of 2.
ViewTotals SumListedRows(const Query& documents)
{
    ViewTotals t;
    const int payable = documents.fieldIndex(QStringLiteral("yfje"));
    const int paid = documents.fieldIndex(QStringLiteral("sfje"));
    // Without both columns the totals stay at zero, and the row count too, even if the query has
    // rows.
    if (payable < 0 || paid < 0) return t;
    for (int r = 0; r < documents.recordCount(); ++r) {
        t.payable += Money::fromVariant(documents.value(r, payable));
        t.paid += Money::fromVariant(documents.value(r, paid));
        ++t.rows;
    }
    return t;
}

// Should a code occur twice in the partner table, the record with the lowest id supplies the note.
QString PartnerNote(PartnerSide side, const QString& partnerCode)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return QueryScalar(QStringLiteral("select %1 from %2 where %3=? order by id limit 1").arg(v.note, v.partnerTable, v.code),
                       {partnerCode});
}

} // namespace daily
