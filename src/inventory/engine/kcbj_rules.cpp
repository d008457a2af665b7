/*
 * Finds goods whose stock is below their minimum, lists the movements behind one goods item, and
 * stores a new minimum. The two queries are only built here, as text with values in placeholder
 * order, while SetMinimumStock writes to the goods row at once. The minimum it stores in g_zdkc is
 * the one the alarm compares with.
 */
#include "inventory/engine/kcbj_rules.h"

#include "core/period.h"
#include "core/search.h"

#include "inventory/engine/namespace.h"

namespace inventory {

SqlText StockAlarmSql(const QString& warehouse, const QString& keyword)
{
    // The text is put behind "and" unchecked, so it has to be a complete condition even for an
    // empty keyword.
    const SqlText key = KeywordCondition({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
                                         keyword);
    const QString columns = QStringLiteral("g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_zdkc, ");
    // Missing values count as 0 and the comparison is strict: stock 5 with minimum 5 raises no
    // alarm, while stock -2 without a minimum does.
    if (warehouse.isEmpty())
        return {QStringLiteral("select ") + columns +
                    QStringLiteral("g.g_kc as kc, g.g_sccs, g.g_bz from kzm_goods g "
                                   "where coalesce(g.g_kc, 0)<coalesce(g.g_zdkc, 0) and ") +
                    key.sql + QStringLiteral(" order by g.g_kc, g.id"),
                key.params};
    // The warehouse is bound first, because its placeholder stands before those of the keyword.
    SqlParams params{warehouse};
    params += key.params;
    // The goods' single minimum is held against this warehouse's stock alone. With a minimum of 10
    // and stocks of 6 and 7, each warehouse raises an alarm though the total of 13 does not.
    return {QStringLiteral("select ") + columns +
                QStringLiteral("k.kc_sl as kc, g.g_sccs, g.g_bz from kzm_goods g join kzm_kcsp k on k.g_sn=g.g_sn "
                               "where k.ck_sn=? and coalesce(k.kc_sl, 0)<coalesce(g.g_zdkc, 0) and ") +
                key.sql + QStringLiteral(" order by k.kc_sl, g.id"),
            params};
}

SqlText AlarmDetailSql(const QString& goods, const QString& from, const QString& to, const QString& warehouse)
{
    // One row describes one branch of the union. in and out are SQL expressions, a line column or
    // the constant 0, so each branch fills both quantity columns. order becomes xh, which sorts
    // the kinds.
    struct Kind {
        const char* header;
        const char* lines;
        const char* join;  // header column = line column
        const char* date;
        const char* number;
        const char* text;
        const char* partner; // "ghs" or "kh"
        const char* in;
        const char* out;
        int order;
    };
    static const Kind kinds[] = {
        {"kzm_jhd", "kzm_jhsp", "j_sn", "j_jhrq", "j_sn", "进货入库", "ghs", "l.jh_sl", "0", 1},
        {"kzm_thd", "kzm_thsp", "gl_djh", "th_thrq", "gl_djh", "退货出库", "ghs", "0", "l.th_sl", 2},
        {"kzm_lsxsd", "kzm_lsxssp", "gl_djh", "ls_xsrq", "gl_djh", "销售出库", "kh", "0", "l.ls_sl", 3},
        {"kzm_xsthd", "kzm_xsthsp", "gl_djh", "th_xsrq", "gl_djh", "退货入库", "kh", "l.th_sl", "0", 4},
    };
    QStringList branches;
    SqlParams params;
    for (const Kind& k : kinds) {
        const QString partner = QString::fromLatin1(k.partner);
        // The first arg() call fills %1 to %9 in one pass and reads %10 as number ten, leaving it
        // for the second call. The partner prefix builds table and column names: "kh" gives
        // kzm_khxx, p.kh_name and h.kh_sn.
        QString sql = QStringLiteral(
                          "select h.%1 as rq, h.%2 as djh, '%3' as dnote, p.%4_name as ghskh, %5 as rksl, %6 as cksl, "
                          "h.ck_sn, c.ck_name, u.u_name, h.a_name, l.g_sn, %7 as xh "
                          "from %8 h join %9 l on l.%10=h.%10 join kzm_user u on u.u_sn=h.u_sn "
                          "left join kzm_%4xx p on p.%4_sn=h.%4_sn left join kzm_ckxx c on c.ck_sn=h.ck_sn "
                          "where l.g_sn=? and h.%1>=? and h.%1<=?")
                          .arg(QString::fromLatin1(k.date), QString::fromLatin1(k.number), QString::fromUtf8(k.text), partner,
                               QString::fromLatin1(k.in), QString::fromLatin1(k.out), QString::number(k.order),
                               QString::fromLatin1(k.header), QString::fromLatin1(k.lines))
                          .arg(QString::fromLatin1(k.join));
        // Added anew for every branch, since each has its own placeholders: three values, or four
        // with a warehouse, so 12 or 16 in all.
        params << goods << from << Period::endOfDay(to);
        if (!warehouse.isEmpty()) {
            sql += QStringLiteral(" and h.ck_sn=?");
            params << warehouse;
        }
        branches << sql;
    }
    // UNION ALL: two equal lines of one document are two lines.
    return {QStringLiteral("select * from (") + branches.join(QStringLiteral(" union all ")) +
                QStringLiteral(") d order by xh, rq"),
            params};
}

Outcome<> SetMinimumStock(const QString& goods, const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    // toInt gives 0 on failure, so without the ok test "abc", "12.5" or an empty field would be
    // taken as 0. 0 and 99999 themselves are accepted.
    if (!ok || n < 0 || n > 99999) return Outcome<>::Refused(QStringLiteral("库存下限必须是0到99999之间的整数！"));
    ExecSql(QStringLiteral("update kzm_goods set g_zdkc=? where g_sn=?"), {n, goods});
    return Outcome<>::Ok();
}

} // namespace inventory
