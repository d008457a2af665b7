#include "daily/engine/ywygl_query.h"

#include "core/query.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// The salesperson's documents of one kind, repeated rows listed once; every
// select filters on the staff code itself so that each uses the handler
// column alone. Table and column names come from the program.
QString HeaderKind(const char* table, const char* number, const char* due, const char* paid, const char* word,
                   int dsort)
{
    return QStringLiteral("select distinct d.%1 as djh, d.%2 as yfje, d.%3 as sfje, '%4' as zflx, u.u_name as u_name, "
                          "w.ck_name as ck_name, d.u_sn as u_sn, %5 as dsort from %6 d "
                          "left join kzm_user u on u.u_sn=d.u_sn left join kzm_ckxx w on w.ck_sn=d.ck_sn "
                          "where d.u_sn=?")
        .arg(QLatin1String(number), QLatin1String(due), QLatin1String(paid), QString::fromUtf8(word),
             QString::number(dsort), QLatin1String(table));
}

// A money kind: a negative amount is due, a positive one paid; the payment's
// mode as its kind text.
QString MoneyKind(const char* table, const char* number, const char* amount, const char* mode, int dsort)
{
    return QStringLiteral("select distinct d.%1 as djh, case when d.%2<0 then -d.%2 else 0 end as yfje, "
                          "case when d.%2>0 then d.%2 else 0 end as sfje, d.%3 as zflx, u.u_name as u_name, "
                          "'' as ck_name, d.u_sn as u_sn, %4 as dsort from %5 d "
                          "left join kzm_user u on u.u_sn=d.u_sn where d.u_sn=?")
        .arg(QLatin1String(number), QLatin1String(amount), QLatin1String(mode), QString::number(dsort),
             QLatin1String(table));
}

QStringList SalespersonKinds()
{
    return {HeaderKind("kzm_jhd", "j_sn", "j_yfje", "j_sfje", "采购进货", 1),
            HeaderKind("kzm_thd", "gl_djh", "th_yfje", "th_sfje", "采购退货", 2),
            MoneyKind("kzm_ghsfk", "gf_sn", "gf_fkje", "gf_fkfs", 3),
            HeaderKind("kzm_lsxsd", "gl_djh", "ls_yfje", "ls_sfje", "商品销售", 4),
            HeaderKind("kzm_xsthd", "gl_djh", "th_yfje", "th_sfje", "销售退货", 5),
            MoneyKind("kzm_khfk", "kf_sn", "kf_fkje", "kf_fkfs", 6)};
}

} // namespace

SqlText NamedStaffSql()
{
    return {QStringLiteral("select id, u_sn, u_name, u_jm, u_duty, u_tele, u_address, u_note from kzm_user "
                           "where coalesce(u_name, '')<>'' order by id"),
            {}};
}

QList<SqlText> SalespersonDocumentsSql(const QString& staffSn)
{
    // A row of one kind never equals a row of another (dsort tells them
    // apart), so leaving out repeated rows kind by kind leaves out what one
    // union of the kinds would; the engine sorts each kind's few rows alone.
    QList<SqlText> kinds;
    for (const QString& select : SalespersonKinds()) kinds.append({select + QStringLiteral(" order by djh"), {staffSn}});
    return kinds;
}

SqlText SalespersonDocumentLinesSql(const QString& docNo)
{
    struct Lines {
        const char* prefix;
        const char* table;
        const char* qty;
        const char* price;
        const char* amount;
        const char* key;
    };
    static const Lines kLines[] = {
        {"CJ", "kzm_jhsp", "jh_sl", "jh_dj", "jh_zje", "j_sn"},
        {"CT", "kzm_thsp", "th_sl", "th_dj", "th_zje", "gl_djh"},
        {"XS", "kzm_lsxssp", "ls_sl", "ls_dj", "ls_zje", "gl_djh"},
        {"XT", "kzm_xsthsp", "th_sl", "th_dj", "th_zje", "gl_djh"},
    };
    const QString prefix = docNo.left(2);
    for (const Lines& l : kLines) {
        if (prefix != QLatin1String(l.prefix)) continue;
        return {QStringLiteral("select s.g_sn, g.g_name, g.dw_name, s.%2 as dj, s.%1 as sl, s.%3 as zje from %4 s "
                               "left join kzm_goods g on g.g_sn=s.g_sn where s.%5=? order by s.id")
                    .arg(QLatin1String(l.qty), QLatin1String(l.price), QLatin1String(l.amount), QLatin1String(l.table),
                         QLatin1String(l.key)),
                {docNo}};
    }
    return {};
}

SalespersonTotals SalespersonTotalsOf(const Query& documents)
{
    const int due = documents.fieldIndex(QStringLiteral("yfje")), paid = documents.fieldIndex(QStringLiteral("sfje")),
              kind = documents.fieldIndex(QStringLiteral("dsort"));
    SalespersonTotals t;
    for (int row = 0; row < documents.recordCount(); ++row) {
        const Money d = Money::fromVariant(documents.value(row, due)), p = Money::fromVariant(documents.value(row, paid));
        if (documents.value(row, kind).toInt() <= 3) {
            t.purchases += d;
            t.paidByUs += p;
        } else {
            t.sales += d;
            t.paidByCustomer += p;
        }
    }
    return t;
}

SqlText SalespersonDiarySql(const QString& staffSn)
{
    return {QStringLiteral("select id, rz_rq, rz_note, u_sn from kzm_ywyrz where u_sn=? order by id"), {staffSn}};
}

QString StaffNote(const QString& staffSn)
{
    return QueryScalar(QStringLiteral("select u_note from kzm_user where u_sn=?"), {staffSn});
}

} // namespace daily
