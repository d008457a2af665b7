/*
 * Reads the defaults of a new document, opens the shared partner lists and answers small
 * single-value lookups. A default is found in two steps: DefaultRow picks a row id, then
 * ValueOfRow reads one column of that row. The code and name getters of a table share one row
 * chooser, so both come from the same row while the table is unchanged. No result is kept, so each
 * call queries again.
 */
#include "core/lookups.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/query.h"

namespace {

// The id of the first row (by id) meeting `preferred`, else of the first
// meeting `fallback`; 0 when none. Only rows with a non-empty code count, so
// a default's code and name always come from one row.
qint64 DefaultRow(const QString& table, const QString& codeColumn, const QString& preferred, const QString& fallback)
{
    // The fallback is queried only when no row meets the preferred condition.
    for (const QString& cond : {preferred, fallback}) {
        // The names and conditions become part of the statement text, so callers pass fixed
        // literals. The parentheses keep an "or" inside a condition from bypassing the test for a
        // non-empty code.
        const qint64 id = QueryInt(QStringLiteral("select id from %1 where (%2) and coalesce(%3,'')<>'' "
                                                  "order by id limit 1")
                                       .arg(table, cond, codeColumn));
        if (id > 0) return id;
    }
    return 0;
}

QString ValueOfRow(const QString& table, const QString& column, qint64 id)
{
    // DefaultRow gives 0 for no row; the default is then empty without a query.
    if (id <= 0) return {};
    return QueryScalar(QStringLiteral("select %2 from %1 where id=?").arg(table, column), {id});
}

qint64 DefaultStaffRow()
{
    return DefaultRow(QStringLiteral("kzm_user"), QStringLiteral("u_sn"), QStringLiteral("coalesce(u_name,'')=''"),
                      QStringLiteral("1=1"));
}

qint64 DefaultSupplierRow()
{
    // A null flag counts as 0. With supplier 3 default but forbidden and supplier 5 unmarked, row
    // 3 fails both conditions and the fallback gives 5.
    return DefaultRow(QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"),
                      QStringLiteral("coalesce(ghs_default,0)<>0 and coalesce(ghs_forbid,0)=0"),
                      QStringLiteral("coalesce(ghs_forbid,0)=0"));
}

qint64 DefaultCustomerRow()
{
    return DefaultRow(QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"),
                      QStringLiteral("coalesce(kh_default,0)<>0 and coalesce(kh_forbid,0)=0"),
                      QStringLiteral("coalesce(kh_forbid,0)=0"));
}

qint64 DefaultWarehouseRow()
{
    return DefaultRow(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_sn"), QStringLiteral("coalesce(ck_default,0)<>0"),
                      QStringLiteral("1=1"));
}

void OpenStandardList(Query* q, const QString& standardSql)
{
    if (!q) return;
    // Whitespace differences don't count as another statement. When this matches, nothing is read
    // again, so the list keeps the rows it has.
    if (q->active() && q->sql().simplified() == standardSql.simplified() && q->params().isEmpty()) return;
    q->setSql(standardSql);
    q->open();
}

} // namespace

QString DefaultStaffCode()
{
    return ValueOfRow(QStringLiteral("kzm_user"), QStringLiteral("u_sn"), DefaultStaffRow());
}

QString DefaultStaffName()
{
    return ValueOfRow(QStringLiteral("kzm_user"), QStringLiteral("u_name"), DefaultStaffRow());
}

QString DefaultSupplierCode()
{
    return ValueOfRow(QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"), DefaultSupplierRow());
}

QString DefaultSupplierName()
{
    return ValueOfRow(QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_name"), DefaultSupplierRow());
}

QString DefaultCustomerCode()
{
    return ValueOfRow(QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"), DefaultCustomerRow());
}

QString DefaultCustomerName()
{
    return ValueOfRow(QStringLiteral("kzm_khxx"), QStringLiteral("kh_name"), DefaultCustomerRow());
}

QString DefaultWarehouseCode()
{
    return ValueOfRow(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_sn"), DefaultWarehouseRow());
}

QString DefaultWarehouseName()
{
    return ValueOfRow(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), DefaultWarehouseRow());
}

void OpenSupplierList(Query* list)
{
    // Before the data module exists, a call without a list does nothing.
    if (!list && F_DataModule) list = F_DataModule->Q_Ghsxx;
    OpenStandardList(list, QStringLiteral("select * from kzm_ghsxx where ghs_forbid=0 order by id"));
}

void OpenCustomerList(Query* list)
{
    if (!list && F_DataModule) list = F_DataModule->Q_Khxx;
    OpenStandardList(list, QStringLiteral("select * from kzm_khxx where kh_forbid=0 order by id"));
}

bool RecordExists(const QString& table, const QString& column, const QString& condition, const SqlParams& params)
{
    // Table and column go into the statement text, hence the checks. The condition goes in as
    // written, with its own "where"; values belong in `params`.
    CheckSqlName(table);
    CheckSqlName(column);
    return !QueryScalar(QStringLiteral("select %2 from %1 %3 limit 1").arg(table, column, condition.trimmed()), params)
                .isEmpty();
}

QString ImportFieldId(const QString& caption, const QString& table)
{
    // The values bind table first, then caption, the reverse of the arguments. Among duplicate
    // captions the lowest id wins.
    return QueryScalar(QStringLiteral("select i_fieldid from kzm_import where i_tablename=? and i_fieldname=? "
                                      "order by id limit 1"),
                       {table, caption});
}
