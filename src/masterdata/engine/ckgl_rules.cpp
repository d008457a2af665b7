/*
 * Keeps the register kzm_ckxx and composes the SQL of its lists. Adding and modifying share one
 * check of the input, which runs before the transaction opens, so a refused input changes nothing.
 * Inside the transaction the flags of the other warehouses go first and the row is written after
 * them. Deleting hangs on a chain of usage tests that callers can also ask for by themselves. The
 * two list builders run nothing: they return the text together with its parameters, in matching
 * order.
 */
#include "masterdata/engine/ckgl_rules.h"

#include "core/codes.h"
#include "core/ledger.h"
#include "core/search.h"
#include "core/textutil.h"

#include <QDate>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// Every list statement is this head, an optional where part and the order; the order brings its
// own leading space, so the pieces can simply be joined.
const QString kListHead = QStringLiteral("select * from kzm_ckxx");
const QString kListOrder = QStringLiteral(" order by id desc");

// The limits are measured on the trimmed text, with the same trimming that Values does before
// storing. A name of nothing but spaces trims to empty and is refused.
Outcome<> Check(const WarehouseInput& in)
{
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome<>::Refused(QStringLiteral("仓库名称必须填写！"));
    return CheckTextLimits({
        {QStringLiteral("仓库名称"), name, kWarehouseNameMax},
        {QStringLiteral("负责人"), in.keeper.trimmed(), kWarehouseKeeperMax},
        {QStringLiteral("联系电话"), in.phone.trimmed(), kWarehousePhoneMax},
        {QStringLiteral("仓库地址"), in.address.trimmed(), kWarehouseAddressMax},
        {QStringLiteral("备注"), in.note.trimmed(), kWarehouseNoteMax},
    });
}

// The order is a contract with both statements that use it: the insert columns after ck_sn and the
// set list of the update. A new column has to go to the same place in all three. The short code
// comes from the trimmed name, before SanitizeName.
SqlParams Values(const WarehouseInput& in)
{
    const QString name = in.name.trimmed();
    return {SanitizeName(name),
            SanitizeName(in.keeper.trimmed()),
            SanitizeName(in.phone.trimmed()),
            SanitizeName(in.address.trimmed()),
            SanitizeName(in.note.trimmed()),
            SanitizeName(PinyinInitials(name)),
            in.isDefault,
            in.isPos};
}

// Has to run before the row is written; run afterwards it would wipe the flag just set. An
// unticked flag leaves the other warehouses as they are.
void ClearFlags(const WarehouseInput& in)
{
    if (in.isDefault) ClearFlagOnAll(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_default"));
    if (in.isPos) ClearFlagOnAll(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_pos"));
}

} // namespace

Outcome<QString> AddWarehouse(const WarehouseInput& in)
{
    if (const auto c = Check(in); !c) return Outcome<QString>::Refused(c.refusal());
    return RunInTransaction([&]() -> Outcome<QString> {
        ClearFlags(in);
        // Taken inside the transaction, so that finding the code and inserting the row belong
        // together.
        const QString code = NextMasterCode(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_sn"));
        ExecSql(QStringLiteral("insert into kzm_ckxx (ck_sn, ck_name, ck_fzr, ck_tele, ck_address, ck_note, ck_jm, "
                               "ck_default, ck_pos) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                SqlParams{code} + Values(in));
        // A month without rows gets them for every warehouse at once (the new one
        // included); otherwise the new warehouse joins the month with its (empty) stock.
        const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
        EnsureStockMonthRow(month, code);
        return code;
    });
}

Outcome<> ModifyWarehouse(const QString& code, const WarehouseInput& in)
{
    if (const auto c = Check(in); !c) return c;
    return RunInTransaction([&]() -> Outcome<> {
        ClearFlags(in);
        // The code fills the ninth placeholder, so it is appended behind the eight values.
        ExecSql(QStringLiteral("update kzm_ckxx set ck_name=?, ck_fzr=?, ck_tele=?, ck_address=?, ck_note=?, ck_jm=?, "
                               "ck_default=?, ck_pos=? where ck_sn=?"),
                Values(in) << SqlValue(code));
        return Outcome<>::Ok();
    });
}

// The first test that hits decides which text the user sees, so stock is reported even for a
// built-in warehouse.
Outcome<> CheckWarehouseDelete(const QString& code)
{
    if (RowExists(QStringLiteral("select 1 from kzm_kcsp where ck_sn=? limit 1"), {code}))
        return Outcome<>::Refused(QStringLiteral("该仓库中有商品，不能删除！"));
    if (code == QLatin1String("100001") || code == QLatin1String("100002"))
        return Outcome<>::Refused(QStringLiteral("该仓库为系统内置仓库，不能删除！"));
    const auto business = Outcome<>::Refused(QStringLiteral("该仓库已发生过业务，不能删除！"));
    // The register is left out because the warehouse's own row would count as a use and block each
    // delete.
    if (!TableUsing(QStringLiteral("ck_sn"), code, {QStringLiteral("kzm_ckxx"), QStringLiteral("kzm_kcjs")}).isEmpty())
        return business;
    // Transfers name their two warehouses in columns of their own.
    for (const char* column : {"ck_out", "ck_in"})
        if (!TableUsing(QString::fromLatin1(column), code, {}).isEmpty()) return business;
    return Outcome<>::Ok();
}

Outcome<> DeleteWarehouse(const QString& code)
{
    // The check goes in as a callback, so it runs when DeleteUnlessRefused asks for it and not on
    // an answer the window got earlier.
    return DeleteUnlessRefused(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_sn"), code,
                               [&] { return CheckWarehouseDelete(code); });
}

SqlText WarehouseListSql(const QString& keyword)
{
    const QString k = SearchKeyword(keyword);
    // Without a keyword there is no where part at all, and the whole register is listed.
    if (k.isEmpty()) return {kListHead + kListOrder, {}};
    const SqlText any = KeywordCondition({QStringLiteral("ck_name"), QStringLiteral("ck_jm"), QStringLiteral("ck_fzr"),
                                          QStringLiteral("ck_tele"), QStringLiteral("ck_address")},
                                         k);
    return {kListHead + QStringLiteral(" where ") + any.sql + kListOrder, any.params};
}

SqlText WarehouseSearchSql(const QString& name, const QString& keeper, const QString& phone, const QString& address)
{
    QStringList conds;
    SqlParams params;
    // Adds the condition of one field, or nothing when the field is blank. Text and parameters
    // grow in the same call, which keeps the placeholders in step with their values: a name and a
    // phone typed give two conditions joined by "and", the name's parameters first.
    auto add = [&](const QString& typed, const QStringList& columns) {
        const QString v = SearchKeyword(typed);
        if (v.isEmpty()) return;
        const SqlText c = KeywordCondition(columns, v);
        conds << c.sql;
        params += c.params;
    };
    add(name, {QStringLiteral("ck_name"), QStringLiteral("ck_jm")});
    add(keeper, {QStringLiteral("ck_fzr")});
    add(phone, {QStringLiteral("ck_tele")});
    add(address, {QStringLiteral("ck_address")});
    QString sql = kListHead;
    if (!conds.isEmpty()) sql += QStringLiteral(" where ") + conds.join(QStringLiteral(" and "));
    return {sql + kListOrder, params};
}

} // namespace masterdata
