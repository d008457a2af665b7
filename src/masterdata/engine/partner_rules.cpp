/*
 * Adds, changes, copies, forbids and deletes customers and suppliers, and maintains the small name
 * lists their records draw on. Both sides share the same functions: a set of column names and
 * messages, picked by PartnerOf or DictOf, fills the SQL, and branches on the side cover the
 * differences. An add or modify goes through its checks first and only then opens a transaction
 * that clears the old default and writes. Deletes hand their check to DeleteUnlessRefused, so that
 * check and delete share one transaction.
 */
#include "masterdata/engine/partner_rules.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/textutil.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// Filled by position: the strings must keep the field order of PartnerTexts. Two swapped entries
// would still compile and put the wrong column or message into use.
const PartnerTexts kCustomer{
    QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
    QStringLiteral("kh_lxr"), QStringLiteral("kh_tele"), QStringLiteral("kh_address"), QStringLiteral("kh_note"),
    QStringLiteral("kh_lwje"), QStringLiteral("kh_default"), QStringLiteral("kh_forbid"), QStringLiteral("kh_pl"),
    QStringLiteral("kt_name"), QStringLiteral("z_name"), QStringLiteral("客户名称"),
    QStringLiteral("客户名称必须填写！"), QStringLiteral("客户已经存在！"),
    QStringLiteral("该客户已发生过业务，不能删除！"), QStringLiteral("该客户为系统内置客户，不能删除！"),
    QStringLiteral("您确定要删除当前客户吗？"), QStringLiteral("kh")};

const PartnerTexts kSupplier{
    QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
    QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address"), QStringLiteral("ghs_note"),
    QStringLiteral("ghs_lwje"), QStringLiteral("ghs_default"), QStringLiteral("ghs_forbid"), QStringLiteral("ghs_pl"),
    QStringLiteral("gt_name"), QStringLiteral("z_name"), QStringLiteral("供货商名称"),
    QStringLiteral("供货商名称必须填写！"), QStringLiteral("供货商已经存在！"),
    QStringLiteral("该供货商已发生过业务，不能删除！"), QStringLiteral("该供货商为系统内置供货商，不能删除！"),
    QStringLiteral("您确定要删除当前供货商吗？"), QStringLiteral("ghs")};

// Checked on both sides, so the customer and the supplier with this code are both kept from
// deletion.
const QString kBuiltInCode = QStringLiteral("100001");

// The input as stored: trimmed and normalised, the supplier's note cut to 64.
struct Cleaned {
    QString typed; // the trimmed name as typed
    QString name, jm, lxr, tele, address, note, type, zone, settlement;
};

// Builds the values to store without refusing anything. The typed name is kept beside its
// normalised form because CheckInput measures the typed one and searches for both; the initials
// are also taken from the typed name.
Cleaned Clean(PartnerSide side, const PartnerInput& in)
{
    Cleaned c;
    c.typed = in.name.trimmed();
    c.name = SanitizeName(c.typed);
    c.jm = SanitizeName(PinyinInitials(c.typed));
    c.lxr = SanitizeName(in.contact.trimmed());
    c.tele = SanitizeName(in.phone.trimmed());
    c.address = SanitizeName(in.address.trimmed());
    QString note = in.note.trimmed();
    // The cut comes before SanitizeName. CheckInput measures the uncut note against
    // kPartnerNoteMax, so a supplier's note within that limit is shortened here rather than
    // refused.
    if (side == PartnerSide::Supplier) note = note.left(kSupplierNoteStored);
    c.note = SanitizeName(note);
    c.type = in.type.trimmed();
    c.zone = in.zone.trimmed();
    // A customer has no settlement method: whatever the input carries is dropped, and the length
    // check then sees an empty text.
    c.settlement = side == PartnerSide::Supplier ? in.settlement.trimmed() : QString();
    return c;
}

// Refused unless the input may be written.
Outcome<> CheckInput(PartnerSide side, const PartnerInput& in, const Cleaned& c, const QString& exceptCode)
{
    // The checks run from the empty name through the lengths to the duplicate search, so the
    // database is asked only when the text itself is acceptable. Lengths are those of the trimmed
    // input, before normalising.
    const PartnerTexts& p = PartnerOf(side);
    if (c.typed.isEmpty()) return Outcome<>::Refused(p.emptyName);
    const auto tooLong = CheckTextLimits({
        {p.nameCaption, c.typed, kPartnerNameMax},
        {QStringLiteral("联系人"), in.contact.trimmed(), kPartnerContactMax},
        {QStringLiteral("联系电话"), in.phone.trimmed(), kPartnerPhoneMax},
        {QStringLiteral("联系地址"), in.address.trimmed(), kPartnerAddressMax},
        {QStringLiteral("备注"), in.note.trimmed(), kPartnerNoteMax},
        {QStringLiteral("类型"), c.type, 32},
        {QStringLiteral("所属地区"), c.zone, 32},
        {QStringLiteral("结算方式"), c.settlement, 16},
    });
    if (!tooLong) return tooLong;
    // Both spellings are searched, since rows are stored normalised but the typed form may exist
    // too. Leaving out exceptCode lets a modified partner keep its own name.
    if (RowExists(QStringLiteral("select %1 from %2 where (%3=? or %3=?) and %1<>? limit 1").arg(p.sn, p.table, p.name),
                  {c.typed, c.name, exceptCode}))
        return Outcome<>::Refused(p.exists);
    return Outcome<>::Ok();
}

// The columns that add and modify write, in the order of PartnerValues.
QStringList PartnerColumns(PartnerSide side)
{
    // Add and modify pair this list with PartnerValues by position, so a new column must go into
    // both functions at the same place, and under the same side condition.
    const PartnerTexts& p = PartnerOf(side);
    QStringList cols{p.name, p.jm, p.lxr, p.tele, p.address, p.note, p.isDefault, p.forbid, p.type, p.zone};
    if (side == PartnerSide::Supplier) cols << QStringLiteral("gj_name");
    return cols;
}

SqlParams PartnerValues(PartnerSide side, const Cleaned& c, const PartnerInput& in)
{
    // Ten values for a customer, eleven for a supplier, matching the columns one for one.
    SqlParams v{c.name, c.jm, c.lxr, c.tele, c.address, c.note, in.isDefault, in.forbidden, c.type, c.zone};
    if (side == PartnerSide::Supplier) v << c.settlement;
    return v;
}

// ---- dictionaries ----------------------------------------------------------

const PartnerDictTexts kCustomerType{
    QStringLiteral("kzm_khtype"), QStringLiteral("kt_sn"), QStringLiteral("kt_name"), QStringLiteral("kt_default"),
    QStringLiteral("客户类型"), QStringLiteral("客户类型："), QStringLiteral("客户类型设置"),
    QStringLiteral("客户类型名称必须填写！"), QStringLiteral("客户类型已经存在！"),
    QStringLiteral("该类型客户在使用，不能删除！"), QStringLiteral("您确定要删除当前类型吗？"), 32};
const PartnerDictTexts kSupplierType{
    QStringLiteral("kzm_ghstype"), QStringLiteral("gt_sn"), QStringLiteral("gt_name"), QStringLiteral("gt_default"),
    QStringLiteral("供货商类型"), QStringLiteral("供货商类型："), QStringLiteral("供货商类型设置"),
    QStringLiteral("供货商类型名称必须填写！"), QStringLiteral("供货商类型已经存在！"),
    QStringLiteral("该类型供货商在使用，不能删除！"), QStringLiteral("您确定要删除当前类型吗？"), 32};
const PartnerDictTexts kZone{
    QStringLiteral("kzm_zone"), QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_default"),
    QStringLiteral("所属地区"), QStringLiteral("所属地区："), QStringLiteral("所属地区设置"),
    QStringLiteral("地区名称必须填写！"), QStringLiteral("地区名称已经存在！"),
    QStringLiteral("该地区供货商在使用，不能删除！"), QStringLiteral("您确定要删除当前地区吗？"), 32};
// The default column is empty here, which makes add and modify leave the flag out of their
// statements and ignore isDefault.
const PartnerDictTexts kSettlement{
    QStringLiteral("kzm_ghsjsfs"), QStringLiteral("gj_sn"), QStringLiteral("gj_name"), QString(),
    QStringLiteral("结算方式名称"), QStringLiteral("结算方式名称："), QStringLiteral("结算方式设置"),
    QStringLiteral("结算方式名称必须填写！"), QStringLiteral("结算方式已经存在！"),
    QStringLiteral("该结算方式已有供货商在使用，不能删除！"), QStringLiteral("您确定要删除当前结算方式吗？"), 16};

// The partner tables that store the dictionary's names, by column.
QStringList DictUsers(PartnerDict dict)
{
    switch (dict) {
    case PartnerDict::CustomerType: return {QStringLiteral("kzm_khxx")};
    case PartnerDict::SupplierType:
    case PartnerDict::Settlement: return {QStringLiteral("kzm_ghsxx")};
    // Zones are shared: a name used by either a supplier or a customer counts as in use.
    case PartnerDict::Zone: return {QStringLiteral("kzm_ghsxx"), QStringLiteral("kzm_khxx")};
    }
    return {};
}

Outcome<> CheckDictName(PartnerDict dict, const QString& typed, const QString& exceptCode)
{
    // Works like CheckInput for a single name: the length is taken from the typed text, the
    // duplicate search covers the typed and the normalised form, and exceptCode keeps an entry
    // from colliding with itself.
    const PartnerDictTexts& d = DictOf(dict);
    if (typed.isEmpty()) return Outcome<>::Refused(d.emptyName);
    const auto tooLong = CheckTextLimits({{d.gridCaption, typed, d.maxLength}});
    if (!tooLong) return tooLong;
    if (RowExists(QStringLiteral("select %1 from %2 where (%3=? or %3=?) and %1<>? limit 1").arg(d.sn, d.table, d.name),
                  {typed, SanitizeName(typed), exceptCode}))
        return Outcome<>::Refused(d.exists);
    return Outcome<>::Ok();
}

} // namespace

const PartnerTexts& PartnerOf(PartnerSide side)
{
    return side == PartnerSide::Customer ? kCustomer : kSupplier;
}

// Gives the new code, or the refusal found before the transaction is opened. The code is generated
// inside that transaction, together with the insert that uses it.
Outcome<QString> AddPartner(PartnerSide side, const PartnerInput& in)
{
    const PartnerTexts& p = PartnerOf(side);
    const Cleaned c = Clean(side, in);
    if (const auto ok = CheckInput(side, in, c, QString()); !ok) return Outcome<QString>::Refused(ok.refusal());
    return RunInTransaction([&]() -> Outcome<QString> {
        // Has to come before the insert, otherwise it would clear the flag of the new row as well.
        if (in.isDefault) ClearFlagOnAll(p.table, p.isDefault);
        const QString code = NextMasterCode(p.table, p.sn);
        // The code goes first because cols also starts with the code column; the other values
        // follow in PartnerColumns order.
        const SqlParams values = SqlParams{code} + PartnerValues(side, c, in);
        QStringList cols{p.sn};
        cols += PartnerColumns(side);
        QStringList marks;
        // Only bound values get a placeholder: 11 for a customer, 12 for a supplier. The balance
        // columns added below are literal zeros and must stay out of values.
        for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        // A new partner owes nothing and has no documents yet.
        cols << p.lwje << p.pl;
        marks << QStringLiteral("0") << QStringLiteral("0");
        // Only suppliers have this second balance, the one RefreshSupplierDisplayBalances
        // recalculates.
        if (side == PartnerSide::Supplier) {
            cols << QStringLiteral("ghs_lwje2");
            marks << QStringLiteral("0");
        }
        ExecSql(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(p.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        return code;
    });
}

Outcome<> ModifyPartner(PartnerSide side, const QString& code, const PartnerInput& in)
{
    const PartnerTexts& p = PartnerOf(side);
    const Cleaned c = Clean(side, in);
    // Passing the partner's own code allows saving it under an unchanged name.
    if (const auto ok = CheckInput(side, in, c, code); !ok) return ok;
    QStringList sets;
    for (const QString& col : PartnerColumns(side)) sets << col + QStringLiteral("=?");
    return RunInTransaction([&]() -> Outcome<> {
        // Clearing first leaves this partner as the one default once the update sets its flag.
        // When the input is not the default, other rows keep theirs.
        if (in.isDefault) ClearFlagOnAll(p.table, p.isDefault);
        // The code is bound last, for the where clause after the set list. The balance and the
        // code itself are not among the updated columns.
        ExecSql(QStringLiteral("update %1 set %2 where %3=?").arg(p.table, sets.join(QStringLiteral(", ")), p.sn),
                PartnerValues(side, c, in) << SqlValue(code));
        return Outcome<>::Ok();
    });
}

bool PartnerHasBusiness(PartnerSide side, const QString& code)
{
    // The sales, the customer returns, the customer receipts, the purchase
    // receipts and the purchase returns are read in whole statements: this
    // file builds its writes on table names and names no family it does not
    // own.
    const QStringList tables = side == PartnerSide::Customer ? QStringList{} : QStringList{QStringLiteral("kzm_ghsfk")};
    // The first match ends the search. For a customer the table list above is empty, so the loop
    // further down adds nothing; for a supplier it covers kzm_ghsfk.
    if (side == PartnerSide::Customer
            ? RowExists(QStringLiteral("select 1 from kzm_lsxsd where kh_sn=? limit 1"), {code}) ||
                  RowExists(QStringLiteral("select 1 from kzm_xsthd where kh_sn=? limit 1"), {code}) ||
                  RowExists(QStringLiteral("select 1 from kzm_khfk where kh_sn=? limit 1"), {code})
            : RowExists(QStringLiteral("select 1 from kzm_jhd where ghs_sn=? limit 1"), {code}) ||
                  RowExists(QStringLiteral("select 1 from kzm_thd where ghs_sn=? limit 1"), {code}))
        return true;
    const QString& sn = PartnerOf(side).sn;
    for (const QString& table : tables)
        if (RowExists(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, sn), {code})) return true;
    // A customer's ledger row counts only when its k_qcje is zero or null: a row with 500 there
    // does not make this true, a row with 0 does.
    if (side == PartnerSide::Customer)
        return RowExists(QStringLiteral("select 1 from kzm_ysyfk where k_type='kh' and k_ghskh=? "
                                        "and coalesce(k_qcje,0)=0 limit 1"),
                         {code});
    return false;
}

Outcome<> CheckPartnerDelete(PartnerSide side, const QString& code)
{
    // Any one reason is enough to refuse: the built-in code, a use in another table, a ledger row,
    // or a balance. Unlike PartnerHasBusiness, a ledger row counts here whatever its k_qcje.
    const PartnerTexts& p = PartnerOf(side);
    if (code == kBuiltInCode) return Outcome<>::Refused(p.builtIn);
    const auto business = Outcome<>::Refused(p.hasBusiness);
    // The partner's own table is excepted, since its row holds the code and would otherwise block
    // every delete.
    if (!TableUsing(p.sn, code, {p.table}).isEmpty()) return business;
    if (RowExists(QStringLiteral("select 1 from kzm_ysyfk where k_type=? and k_ghskh=? limit 1"), {p.ledgerKind, code}))
        return business;
    // A balance of either sign refuses the delete: -20 blocks it just as 20 does.
    if (!QueryMoney(QStringLiteral("select %1 from %2 where %3=? order by id limit 1").arg(p.lwje, p.table, p.sn), {code})
             .isZero())
        return business;
    return Outcome<>::Ok();
}

Outcome<> DeletePartner(PartnerSide side, const QString& code)
{
    const PartnerTexts& p = PartnerOf(side);
    // The check is passed as a function so that it runs inside the transaction, right before the
    // delete, and not on an earlier reading.
    return DeleteUnlessRefused(p.table, p.sn, code, [&] { return CheckPartnerDelete(side, code); });
}

void SetPartnerForbidden(PartnerSide side, const QString& code, bool forbidden)
{
    const PartnerTexts& p = PartnerOf(side);
    // A single update without a check: a code that matches no row changes nothing.
    ExecSql(QStringLiteral("update %1 set %2=? where %3=?").arg(p.table, p.forbid, p.sn), {forbidden, code});
}

void RefreshSupplierDisplayBalances()
{
    // The expression is tied to the supplier row being updated through kzm_ghsxx.ghs_sn, so each
    // supplier gets its own amount.
    const SqlText owed = PartnerOwedColumn(QStringLiteral("ghs"), QStringLiteral("kzm_ghsxx.ghs_sn"));
    // Rows already right are not rewritten. The null test is needed because null<>x is not true in
    // SQL. The expression stands twice in the statement, so its parameters are bound twice, in the
    // same order.
    ExecSql(QStringLiteral("update kzm_ghsxx set ghs_lwje2=%1 where ghs_lwje2 is null or ghs_lwje2<>%1").arg(owed.sql),
            owed.params + owed.params);
}

Outcome<QString> CopyPartner(PartnerSide target, const QString& sourceCode)
{
    // The source is the side opposite the target.
    const PartnerSide sourceSide = target == PartnerSide::Customer ? PartnerSide::Supplier : PartnerSide::Customer;
    const PartnerTexts& s = PartnerOf(sourceSide);
    const PartnerTexts& t = PartnerOf(target);
    Query src(QStringLiteral("PartnerCopySource"));
    src.setSql(QStringLiteral("select * from %1 where %2=? order by id limit 1").arg(s.table, s.sn), {sourceCode});
    src.open();
    // This is a success with an empty code, so a caller must look at the code and not only at the
    // outcome.
    if (src.isEmpty()) return QString(); // nothing to copy: no code, no message
    const QString name = src.str(s.name);
    // The name is compared exactly as the source stores it; an equal name on the target side
    // refuses the copy.
    if (RowExists(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(t.table, t.name), {name}))
        return Outcome<QString>::Refused(t.exists);
    return RunInTransaction([&] {
        const QString code = NextMasterCode(t.table, t.sn);
        QStringList cols{t.sn,   t.name,      t.jm,     t.lxr,   t.tele, t.address,
                         t.note, t.type,      t.zone,   t.isDefault, t.forbid, t.lwje, t.pl};
        // Nine bound values, then four zeros for the default flag, the forbid flag and the two
        // columns after them. The source's flags and balance are therefore not carried over.
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0");
        // Columns and marks grow together here: 15 of each for a supplier, still with nine bound
        // values. The settlement method starts empty, as customers have none to copy.
        if (target == PartnerSide::Supplier) {
            cols << QStringLiteral("ghs_lwje2") << QStringLiteral("gj_name");
            marks += QStringLiteral(", 0, ''");
        }
        // The initials are worked out again from the name; the other texts are taken over as
        // stored.
        ExecSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(t.table, cols.join(QStringLiteral(", ")), marks),
                {code, name, PinyinInitials(name), src.str(s.lxr), src.str(s.tele), src.str(s.address), src.str(s.note),
                 src.str(s.type), src.str(s.zone)});
        return code;
    });
}

// ---- dictionaries ------------------------------------------------------------

const PartnerDictTexts& DictOf(PartnerDict dict)
{
    switch (dict) {
    case PartnerDict::CustomerType: return kCustomerType;
    case PartnerDict::SupplierType: return kSupplierType;
    case PartnerDict::Zone: return kZone;
    case PartnerDict::Settlement: return kSettlement;
    }
    // Reached only by a value that none of the cases names.
    return kZone;
}

Outcome<QString> AddDictEntry(PartnerDict dict, const QString& name, bool isDefault)
{
    const PartnerDictTexts& d = DictOf(dict);
    const QString typed = name.trimmed();
    if (const auto ok = CheckDictName(dict, typed, QString()); !ok) return Outcome<QString>::Refused(ok.refusal());
    return RunInTransaction([&]() -> Outcome<QString> {
        const bool withDefault = !d.isDefault.isEmpty();
        // Cleared before the insert, so the new entry's own flag survives.
        if (withDefault && isDefault) ClearFlagOnAll(d.table, d.isDefault);
        const QString code = NextMasterCode(d.table, d.sn);
        // Two statements are needed because a dictionary without a default column has no third
        // column to name.
        if (withDefault)
            ExecSql(QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)").arg(d.table, d.sn, d.name, d.isDefault),
                    {code, SanitizeName(typed), isDefault});
        else
            ExecSql(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(d.table, d.sn, d.name),
                    {code, SanitizeName(typed)});
        return code;
    });
}

Outcome<> ModifyDictEntry(PartnerDict dict, const QString& code, const QString& name, bool isDefault)
{
    const PartnerDictTexts& d = DictOf(dict);
    const QString typed = name.trimmed();
    // The entry's own code is left out of the duplicate search, so changing only the default flag
    // is not refused.
    if (const auto ok = CheckDictName(dict, typed, code); !ok) return ok;
    return RunInTransaction([&]() -> Outcome<> {
        if (!d.isDefault.isEmpty()) {
            // Other entries lose the flag only when this one takes it; saving with isDefault false
            // just clears this entry's own.
            if (isDefault) ClearFlagOnAll(d.table, d.isDefault);
            ExecSql(QStringLiteral("update %1 set %2=?, %3=? where %4=?").arg(d.table, d.name, d.isDefault, d.sn),
                    {SanitizeName(typed), isDefault, code});
        } else {
            ExecSql(QStringLiteral("update %1 set %2=? where %3=?").arg(d.table, d.name, d.sn), {SanitizeName(typed), code});
        }
        return Outcome<>::Ok();
    });
}

Outcome<> CheckDictDelete(PartnerDict dict, const QString& code)
{
    const PartnerDictTexts& d = DictOf(dict);
    // Partners store the entry's name and not its code, so the code is turned into the name before
    // the search.
    const QString name =
        QueryScalar(QStringLiteral("select %1 from %2 where %3=? order by id limit 1").arg(d.name, d.table, d.sn), {code});
    // With no such entry, or a nameless one, there is nothing to search for and the delete is
    // allowed.
    if (name.isEmpty()) return Outcome<>::Ok();
    // The partner tables call the column by the same name as the dictionary, so d.name serves
    // both. For a zone, z_name is searched in the supplier table first, then in the customer
    // table.
    for (const QString& table : DictUsers(dict))
        if (RowExists(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, d.name), {name}))
            return Outcome<>::Refused(d.inUse);
    return Outcome<>::Ok();
}

Outcome<> DeleteDictEntry(PartnerDict dict, const QString& code)
{
    const PartnerDictTexts& d = DictOf(dict);
    // The usage search runs again within the delete's transaction.
    return DeleteUnlessRefused(d.table, d.sn, code, [&] { return CheckDictDelete(dict, code); });
}

// ---- info box ------------------------------------------------------------------

PartnerInfo LoadPartnerInfo(const QString& kind, const QString& code)
{
    const bool supplier = kind == QLatin1String("ghs");
    // Any kind other than "ghs" and "kh" gives an empty result without touching the database.
    if (!supplier && kind != QLatin1String("kh")) return {};
    const PartnerTexts& p = PartnerOf(supplier ? PartnerSide::Supplier : PartnerSide::Customer);
    Query q(QStringLiteral("PartnerInfo"));
    q.setSql(QStringLiteral("select %1, %2, %3, %4, %5 from %6 where %7=? order by id limit 1")
                 .arg(p.name, p.lxr, p.tele, p.address, p.note, p.table, p.sn),
             {code});
    q.open();
    PartnerInfo info;
    if (!q.isEmpty()) {
        info.found = true;
        info.name = q.str(p.name);
        info.contact = q.str(p.lxr);
        info.phone = q.str(p.tele);
        info.address = q.str(p.address);
        info.note = q.str(p.note);
    }
    // Read even when no partner row was found, so found alone tells whether the texts are filled.
    info.balance = PartnerBalanceOf(kind, code);
    return info;
}

} // namespace masterdata
