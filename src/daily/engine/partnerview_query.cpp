#include "daily/engine/partnerview_query.h"

#include "core/query.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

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

// The tables and columns of one side's three kinds of rows.
struct KindTables {
    QString docTable, docNo, docDue, docPaid;
    QString retTable, retDue, retPaid;
    QString moneyTable, moneyNo, moneyAmount, moneyMode;
};

KindTables TablesOf(PartnerSide side)
{
    if (IsCustomer(side))
        return {QStringLiteral("kzm_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("ls_yfje"),
                QStringLiteral("ls_sfje"),   QStringLiteral("kzm_xsthd"), QStringLiteral("th_yfje"),
                QStringLiteral("th_sfje"),   QStringLiteral("kzm_khfk"),  QStringLiteral("kf_sn"),
                QStringLiteral("kf_fkje"),   QStringLiteral("kf_fkfs")};
    return {QStringLiteral("kzm_jhd"),   QStringLiteral("j_sn"),     QStringLiteral("j_yfje"),
            QStringLiteral("j_sfje"),    QStringLiteral("kzm_thd"),  QStringLiteral("th_yfje"),
            QStringLiteral("th_sfje"),   QStringLiteral("kzm_ghsfk"), QStringLiteral("gf_sn"),
            QStringLiteral("gf_fkje"),   QStringLiteral("gf_fkfs")};
}

} // namespace

const PartnerViewSide& ViewSideOf(PartnerSide side)
{
    return IsCustomer(side) ? kCustomerView : kSupplierView;
}

SqlText ViewPartnersSql(PartnerSide side)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return {QStringLiteral("select * from %1 where %2=0 order by id").arg(v.partnerTable, v.forbid), {}};
}

// Each kind's rows in the order they were entered: the partner's index
// holds the id right after the code, so the engine reads them in that order
// and sorts nothing. Names come from the program.
QList<SqlText> ViewDocumentsSql(PartnerSide side, const QString& partnerCode)
{
    const PartnerViewSide& v = ViewSideOf(side);
    const KindTables t = TablesOf(side);
    // A document or return header with its warehouse and handler names.
    const auto headers = [&](const QString& table, const QString& no, const QString& due, const QString& paid,
                             const QString& word, int dsort) {
        return QStringLiteral("select h.%1 as djh, c.ck_name, coalesce(h.%2, 0) as yfje, coalesce(h.%3, 0) as sfje, "
                              "u.u_name, '%4' as %5, h.%6, %7 as dsort "
                              "from %8 h left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn "
                              "where h.%6=? order by h.id")
            .arg(no, due, paid, word, v.kindColumn, v.code, QString::number(dsort), table);
    };
    const QString documents = headers(t.docTable, t.docNo, t.docDue, t.docPaid, v.docWord, 1);
    const QString returns =
        headers(t.retTable, QStringLiteral("gl_djh"), t.retDue, t.retPaid, QStringLiteral("退货单"), 2);
    const QString money =
        QStringLiteral("select f.%1 as djh, '' as ck_name, "
                       "case when f.%2<0 then -f.%2 else 0 end as yfje, case when f.%2>0 then f.%2 else 0 end as sfje, "
                       "u.u_name, f.%3 as %4, f.%5, 3 as dsort "
                       "from %6 f left join kzm_user u on u.u_sn=f.u_sn where f.%5=? order by f.id")
            .arg(t.moneyNo, t.moneyAmount, t.moneyMode, v.kindColumn, v.code, t.moneyTable);
    return {{documents, {partnerCode}}, {returns, {partnerCode}}, {money, {partnerCode}}};
}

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
        return std::nullopt;
    }
    return SqlText{QStringLiteral("select l.g_sn, g.g_name, g.dw_name, l.%1_dj as dj, l.%1_sl as sl, l.%1_zje as zje "
                                  "from %2 l left join kzm_goods g on g.g_sn=l.g_sn where l.%3=? order by l.id")
                       .arg(prefix, table, key),
                   {docNo}};
}

SqlText ContactLogSql(PartnerSide side, const QString& partnerCode)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return {QStringLiteral("select l.id, l.lx_rq, l.lx_note, l.u_sn, l.%1, u.u_name from %2 l "
                           "join kzm_user u on u.u_sn=l.u_sn where l.%1=? order by l.id")
                .arg(v.code, v.contactTable),
            {partnerCode}};
}

ViewTotals SumListedRows(const Query& documents)
{
    ViewTotals t;
    const int payable = documents.fieldIndex(QStringLiteral("yfje"));
    const int paid = documents.fieldIndex(QStringLiteral("sfje"));
    if (payable < 0 || paid < 0) return t;
    for (int r = 0; r < documents.recordCount(); ++r) {
        t.payable += Money::fromVariant(documents.value(r, payable));
        t.paid += Money::fromVariant(documents.value(r, paid));
        ++t.rows;
    }
    return t;
}

QString PartnerNote(PartnerSide side, const QString& partnerCode)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return QueryScalar(QStringLiteral("select %1 from %2 where %3=? order by id limit 1").arg(v.note, v.partnerTable, v.code),
                       {partnerCode});
}

} // namespace daily
