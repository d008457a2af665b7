/*
 * Checks and stores operators, roles with their rights, company data and system parameters. A
 * change is first passed through checks that return the first refusal they meet, and SQL that
 * writes runs after them. Where a new code is needed, taking the code and inserting the row share
 * one transaction. Rights are handled as ticks but stored as texts of 0 and 1, one column per
 * group, with RightGroups fixing the order for both directions. Several checks also depend on who
 * is logged in, through IsAdministrator.
 */
#include "admin/engine/admin_rules.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/passwords.h"
#include "core/query.h"
#include "core/rights.h"
#include "core/schema.h"
#include "core/textutil.h"

#include "admin/engine/namespace.h"

namespace admin {

namespace {

// Compared with the stored a_name by exact case. Both the modify and the delete check recognise
// the built-in operator by this name, not by its code or role.
const QString kAdminName = QStringLiteral("admin");

// The column name becomes part of the SQL text because a placeholder can stand for a value but not
// for a column. Pass fixed names alone, as the callers do with id and a_sn; the key itself is
// bound.
QString RoleOfOperator(const QString& column, const SqlValue& key)
{
    return QueryScalar(QStringLiteral("select r_sn from kzm_admin where %1=? order by id limit 1").arg(column), {key});
}

// Shared by add and modify. The argument name is the sanitised form that will be stored, while the
// empty and length checks look at the trimmed input. exceptId is the row to leave out of the
// duplicate search: modify passes its own id so that an operator can keep its name, and add passes
// -1 to match against the existing operators.
Outcome<> CheckOperatorInput(const OperatorInput& in, const QString& name, qint64 exceptId)
{
    const QString typed = in.name.trimmed();
    if (typed.isEmpty()) return Outcome<>::Refused(QStringLiteral("用户名称必须填写！"));
    if (typed.size() > kOperatorNameMax)
        return Outcome<>::Refused(QStringLiteral("用户名称不能超过%1个字符！").arg(kOperatorNameMax));
    // Both entries are normalised before they are compared and measured, because the normalised
    // form is the one that gets hashed.
    if (NormalisePassword(in.password) != NormalisePassword(in.confirm))
        return Outcome<>::Refused(QStringLiteral("两次密码输入不一致！"));
    if (NormalisePassword(in.password).size() > kOperatorPasswordMax)
        return Outcome<>::Refused(QStringLiteral("用户密码不能超过%1个字符！").arg(kOperatorPasswordMax));
    if (RowExists(QStringLiteral("select 1 from kzm_admin where a_name=? and id<>? limit 1"), {name, exceptId}))
        return Outcome<>::Refused(QStringLiteral("用户名称不能重复！"));
    if (in.role.isEmpty() || !RowExists(QStringLiteral("select 1 from kzm_role where r_sn=?"), {in.role}))
        return Outcome<>::Refused(QStringLiteral("请选择所属角色！"));
    // This covers giving the administrator role. Changing an operator who already holds it is
    // checked separately in ModifyOperator.
    if (in.role == QLatin1String(AdministratorRole) && !IsAdministrator())
        return Outcome<>::Refused(AdministratorRoleRefusal());
    return Outcome<>::Ok();
}

} // namespace

QString AdministratorRoleRefusal()
{
    return QStringLiteral("只有系统管理员才能设置系统管理员！");
}

Outcome<QString> AddOperator(const OperatorInput& in)
{
    const QString name = SanitizeName(in.name.trimmed());
    if (const auto ok = CheckOperatorInput(in, name, -1); !ok) return Outcome<QString>::Refused(ok.refusal());
    // Hashed before the transaction opens, since Argon2id is slow by design and would otherwise
    // hold the transaction open for that time.
    const QString hash = HashPassword(NormalisePassword(in.password));
    return RunInTransaction([&]() -> Outcome<QString> {
        // The code is taken in the same transaction as the insert, so both succeed or fail
        // together.
        const QString code = NextMasterCode(QStringLiteral("kzm_admin"), QStringLiteral("a_sn"));
        ExecSql(QStringLiteral("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values (?, ?, ?, ?, ?)"),
                {code, name, in.role, hash, in.roundOff.rounded(2)});
        return code;
    });
}

Outcome<> CheckOperatorModify(const QString& name)
{
    if (name == kAdminName) return Outcome<>::Refused(QStringLiteral("系统管理员不能修改！"));
    return Outcome<>::Ok();
}

// Passes three gates in order: the operator must not be the built-in one, the role it holds now
// must be open to the current user, and the new input must be valid. The first two look at the
// stored row, not at what was typed.
Outcome<> ModifyOperator(qint64 id, const OperatorInput& in)
{
    // Read from the database because in.name may already hold a new name, which would hide that
    // this is the built-in operator.
    const QString current = QueryScalar(QStringLiteral("select a_name from kzm_admin where id=?"), {id});
    if (const auto ok = CheckOperatorModify(current); !ok) return ok;
    if (RoleOfOperator(QStringLiteral("id"), id) == QLatin1String(AdministratorRole) && !IsAdministrator())
        return Outcome<>::Refused(AdministratorRoleRefusal());
    const QString name = SanitizeName(in.name.trimmed());
    if (const auto ok = CheckOperatorInput(in, name, id); !ok) return ok;
    const QString typed = NormalisePassword(in.password);
    // Tested after normalising, so an entry that normalises to nothing also keeps the stored hash.
    // The column a_pwd is then left out of the update altogether.
    if (typed.isEmpty()) {
        ExecSql(QStringLiteral("update kzm_admin set a_name=?, r_sn=?, a_zreoje=? where id=?"),
                {name, in.role, in.roundOff.rounded(2), id});
    } else {
        ExecSql(QStringLiteral("update kzm_admin set a_name=?, r_sn=?, a_zreoje=?, a_pwd=? where id=?"),
                {name, in.role, in.roundOff.rounded(2), HashPassword(typed), id});
    }
    return Outcome<>::Ok();
}

// The purchase and sales documents searched here refer to an operator by name, not by code, so the
// name is looked up first. The name is bound twice, once for each half of the union.
Outcome<> CheckOperatorDelete(const QString& code)
{
    const QString name = QueryScalar(QStringLiteral("select a_name from kzm_admin where a_sn=? order by id limit 1"), {code});
    if (RowExists(QStringLiteral("select 1 from kzm_jhd where a_name=? union all select 1 from kzm_lsxsd where a_name=?"),
                  {name, name}))
        return Outcome<>::Refused(QStringLiteral("该操作员已发生过业务，不能删除！"));
    if (name == kAdminName) return Outcome<>::Refused(QStringLiteral("系统管理员不能删除！"));
    if (RoleOfOperator(QStringLiteral("a_sn"), code) == QLatin1String(AdministratorRole) && !IsAdministrator())
        return Outcome<>::Refused(AdministratorRoleRefusal());
    return Outcome<>::Ok();
}

// Runs the check itself, so a caller need not have called CheckOperatorDelete before.
Outcome<> DeleteOperator(const QString& code)
{
    if (const auto ok = CheckOperatorDelete(code); !ok) return ok;
    ExecSql(QStringLiteral("delete from kzm_admin where a_sn=?"), {code});
    return Outcome<>::Ok();
}

// An unknown code gives a CopiedOperator with empty texts and no refusal, so a caller that must
// tell the difference has to look at the fields.
CopiedOperator CopyOperator(const QString& code)
{
    CopiedOperator c;
    Query q(QStringLiteral("CopyOperator"));
    q.setSql(QStringLiteral("select a_name, r_sn, a_pwd, a_zreoje from kzm_admin where a_sn=? order by id limit 1"), {code});
    q.open();
    if (!q.eof()) {
        c.name = QStringLiteral("复制 ") + q.str(QStringLiteral("a_name"));
        c.role = q.str(QStringLiteral("r_sn"));
        // This is the stored hash, not a password. PasteOperator inserts it unchanged, so the new
        // operator has the same password as the copied one; hashing it again would make that
        // password fail.
        c.storedPassword = q.str(QStringLiteral("a_pwd"));
        c.roundOff = q.money(QStringLiteral("a_zreoje"));
    }
    return c;
}

// Does not go through CheckOperatorInput, so the administrator role has to be checked here. The
// role is the one held at the time of copying.
Outcome<QString> PasteOperator(const CopiedOperator& copy)
{
    if (copy.role == QLatin1String(AdministratorRole) && !IsAdministrator())
        return Outcome<QString>::Refused(AdministratorRoleRefusal());
    return RunInTransaction([&]() -> Outcome<QString> {
        const QString code = NextMasterCode(QStringLiteral("kzm_admin"), QStringLiteral("a_sn"));
        // The new code at the end tells copies of one operator apart. A source name of 16
        // characters grows to 19 with the prefix and to 25 with a six-digit code, which fits in
        // 32. Anything longer is cut from the right, where the code stands.
        ExecSql(QStringLiteral("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values (?, ?, ?, ?, ?)"),
                {code, (copy.name + code).left(32), copy.role, copy.storedPassword, copy.roundOff});
        return code;
    });
}

// ---- Roles ----

const QList<RightGroupInfo>& RightGroups()
{
    // Positions here are a storage format: the place of a caption in its group is the place of its
    // digit in the stored text. Putting a caption in the middle would shift the meaning of rights
    // already stored, while one added at the end reads as clear for existing roles. Captions are
    // split at spaces, so a caption must not contain one. The order of the groups must match the
    // column lists in AddRole and ModifyRole.
    static const QList<RightGroupInfo> groups = {
        {RightGroup::Purchase, QStringLiteral("采购管理"),
         QStringLiteral("采购进货 采购退货 往来账务 采购单据查询 当前库存查询").split(' ')},
        {RightGroup::Sales, QStringLiteral("销售管理"),
         QStringLiteral("商品销售 顾客退货 往来账务 销售单据查询 当前库存查询 POS销售").split(' ')},
        {RightGroup::Production, QStringLiteral("生产加工"),
         QStringLiteral("产品配料 产品加工 领料退料 报损报溢 生产查询 库存变动情况 外发加工 外发收货 物料调整 外发查询 "
                        "生产入库 部门领用 生产退库 部门退回")
             .split(' ')},
        {RightGroup::Inventory, QStringLiteral("库存管理"),
         QStringLiteral("库存调拨 库存盘点 库存报损报溢 库存报警查询 拆分、捆绑 库存变动情况 库存成本统计").split(' ')},
        {RightGroup::Accounts, QStringLiteral("往来帐款"),
         QStringLiteral("应收登记 收款登记 应收帐表 应付登记 付款登记 应付帐表").split(' ')},
        {RightGroup::Statistics, QStringLiteral("统计报表"),
         QStringLiteral("供货商供货统计 商品采购统计 业务员采购统计 客户销售统计 商品销售统计 业务员销售统计 库存变动查询 "
                        "库存成本统计 营业分析 商品销售排行 单据查询 库存查询")
             .split(' ')},
        {RightGroup::Daily, QStringLiteral("日常管理"),
         QStringLiteral("供货商管理 客户综合管理 合同管理 客户借货管理 业务员管理 报价管理 费用及收入 现金银行 固定资产 "
                        "财务报表 库存变动查询 维修管理")
             .split(' ')},
        {RightGroup::Settings, QStringLiteral("其它操作"),
         QStringLiteral("商品管理 供货商设置 客户设置 员工设置 仓库设置 操作员设置 更换皮肤 系统设置 备份/恢复数据库 查看日志 "
                        "清除日志 商品期初建账 报表设计")
             .split(' ')},
    };
    return groups;
}

// Walks the groups, not the ticks, so missing ticks become 0 and surplus ones are dropped. For the
// five purchase rights, the ticks true, false, true give "10100".
QStringList RightsTexts(const RightTicks& ticks)
{
    QStringList texts;
    const auto& groups = RightGroups();
    for (int g = 0; g < groups.size(); ++g) {
        QString s;
        for (int p = 0; p < groups[g].rights.size(); ++p)
            s += (g < ticks.size() && p < ticks[g].size() && ticks[g][p]) ? QLatin1Char('1') : QLatin1Char('0');
        texts << s;
    }
    return texts;
}

// The reverse of RightsTexts, with each row as long as its group. A stored "11" for the five
// purchase rights gives two ticks set and three clear. Any character other than 1 counts as clear,
// and characters beyond the group are ignored.
RightTicks TicksFromTexts(const QStringList& texts)
{
    RightTicks ticks;
    const auto& groups = RightGroups();
    for (int g = 0; g < groups.size(); ++g) {
        QList<bool> row;
        const QString s = g < texts.size() ? texts[g] : QString();
        for (int p = 0; p < groups[g].rights.size(); ++p) row << (p < s.size() && s[p] == QLatin1Char('1'));
        ticks << row;
    }
    return ticks;
}

// Each row gets the length of its group, so the result can be indexed like that of TicksFromTexts.
RightTicks AllTicks(bool on)
{
    RightTicks ticks;
    for (const auto& g : RightGroups()) ticks << QList<bool>(g.rights.size(), on);
    return ticks;
}

// An unknown code gives an empty list, which TicksFromTexts turns into ticks that are all clear.
// The columns are read by the names in RightGroups, so a group added there must also be added to
// this select.
QStringList RoleRightsTexts(const QString& code)
{
    Query q(QStringLiteral("RoleRights"));
    q.setSql(QStringLiteral("select cggl, xsgl, scjg, kcgl, wlzk, tjgl, rcgl, qtcz from kzm_role where r_sn=? "
                            "order by id limit 1"),
             {code});
    q.open();
    QStringList texts;
    if (!q.eof())
        for (const auto& g : RightGroups()) texts << q.str(QString::fromLatin1(g.column));
    return texts;
}

namespace {

// On success the outcome carries the trimmed and sanitised name, which is what callers must store.
// The administrator check sits here too, so AddRole and ModifyRole both get it through this call.
Outcome<QString> CheckRoleName(const QString& name)
{
    const QString typed = name.trimmed();
    if (typed.isEmpty()) return Outcome<QString>::Refused(QStringLiteral("角色名称必须填写！"));
    if (typed.size() > 16) return Outcome<QString>::Refused(QStringLiteral("角色名称不能超过16个字符！"));
    if (!IsAdministrator()) return Outcome<QString>::Refused(QStringLiteral("只有系统管理员才能使用此功能！"));
    return SanitizeName(typed);
}

} // namespace

Outcome<QString> AddRole(const QString& name, const RightTicks& ticks)
{
    const auto clean = CheckRoleName(name);
    if (!clean) return clean;
    // Holds one text per group, eight in all, which is what makes the fixed indexes 0 to 7 below
    // valid.
    const QStringList r = RightsTexts(ticks);
    return RunInTransaction([&]() -> Outcome<QString> {
        const QString code = NextMasterCode(QStringLiteral("kzm_role"), QStringLiteral("r_sn"));
        ExecSql(QStringLiteral("insert into kzm_role (r_sn, r_name, cggl, xsgl, scjg, kcgl, wlzk, tjgl, rcgl, qtcz) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {code, *clean, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
        return code;
    });
}

Outcome<> CheckRoleModify(const QString& code)
{
    if (code == QLatin1String(AdministratorRole)) return Outcome<>::Refused(QStringLiteral("系统管理员不能修改！"));
    return Outcome<>::Ok();
}

// The built-in role is refused first, whoever is logged in. All eight rights columns are
// rewritten, so the caller has to pass the full set of ticks: a group left out is stored as zeros.
Outcome<> ModifyRole(const QString& code, const QString& name, const RightTicks& ticks)
{
    if (const auto ok = CheckRoleModify(code); !ok) return ok;
    const auto clean = CheckRoleName(name);
    if (!clean) return Outcome<>::Refused(clean.refusal());
    const QStringList r = RightsTexts(ticks);
    ExecSql(QStringLiteral("update kzm_role set r_name=?, cggl=?, xsgl=?, scjg=?, kcgl=?, wlzk=?, tjgl=?, rcgl=?, qtcz=? "
                           "where r_sn=?"),
            {*clean, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], code});
    return Outcome<>::Ok();
}

// An administrator role that some operator holds is reported as in use; the text about the
// built-in role appears when nobody holds it.
Outcome<> CheckRoleDelete(const QString& code)
{
    if (RowExists(QStringLiteral("select 1 from kzm_admin where r_sn=?"), {code}))
        return Outcome<>::Refused(QStringLiteral("该角色已在使用，不能删除！"));
    if (code == QLatin1String(AdministratorRole)) return Outcome<>::Refused(QStringLiteral("系统管理员不能删除！"));
    if (!IsAdministrator()) return Outcome<>::Refused(QStringLiteral("只有系统管理员才能使用此功能！"));
    return Outcome<>::Ok();
}

Outcome<> DeleteRole(const QString& code)
{
    if (const auto ok = CheckRoleDelete(code); !ok) return ok;
    ExecSql(QStringLiteral("delete from kzm_role where r_sn=?"), {code});
    return Outcome<>::Ok();
}

// ---- Company data and system parameters ----

namespace {

// Empty, 0, False and f in any case mean off, and everything else means on. So "1", "True" and "t"
// are on, but so is "00".
bool Flag(const QString& text)
{
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
             text.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0);
}

// Keeps a number of decimals to one digit: 12 becomes 9 and -3 becomes 0. It is applied on loading
// as well as on saving.
int Digit(int v)
{
    return qBound(0, v, 9);
}

} // namespace

// Without a row the four texts stay empty, and SaveSystemSettings would refuse them unless both
// names are filled in.
CompanyData LoadCompanyData()
{
    CompanyData c;
    Query q(QStringLiteral("CompanyData"));
    q.setSql(QStringLiteral("select c_name, c_jc, c_tele, c_address from kzm_company order by id limit 1"));
    q.open();
    if (!q.eof()) {
        c.name = q.str(QStringLiteral("c_name"));
        c.shortName = q.str(QStringLiteral("c_jc"));
        c.phone = q.str(QStringLiteral("c_tele"));
        c.address = q.str(QStringLiteral("c_address"));
    }
    return c;
}

// The defaults of SystemParameters apply when there is no row at all. In an existing row an empty
// column reads as off or 0: an empty cs_kc gives saleWithoutStock false although its default is
// true, and an empty cs_xsws gives 0 decimals, not 2.
SystemParameters LoadParameters()
{
    SystemParameters p;
    Query q(QStringLiteral("Parameters"));
    q.setSql(QStringLiteral("select * from kzm_xtcs order by id limit 1"));
    q.open();
    if (!q.eof()) {
        auto f = [&](const char* c) { return Flag(q.str(QString::fromLatin1(c))); };
        auto n = [&](const char* c) { return q.str(QString::fromLatin1(c)).toInt(); };
        p.purchasePrice = qBound(0, n("cs_cgdj"), 2);
        p.editSalesPrice = f("cs_xgdj");
        p.saleWithoutStock = f("cs_kc");
        p.originalDocNo = f("cs_ysdh");
        p.autoGoodsCode = f("cs_spbh");
        p.returnSupplierGoodsOnly = f("cs_ct");
        p.returnSoldGoodsOnly = f("cs_xt");
        p.specialPricePoints = f("cs_tjcyjf");
        p.posEditPrice = f("cs_posdj");
        p.cashBank = f("cs_xjyh");
        p.posHeldTodayOnly = f("cs_poshooktoday");
        p.posDecimals = Digit(n("cs_posfkws"));
        p.amountDecimals = Digit(n("cs_xsws"));
        p.quantityDecimals = Digit(n("cs_cbjs"));
    }
    return p;
}

// Phone and address may be blank. Company data and parameters are written in one transaction, so a
// database failure in the second update also undoes the first.
Outcome<> SaveSystemSettings(const CompanyData& company, const SystemParameters& p)
{
    if (company.name.trimmed().isEmpty() || company.shortName.trimmed().isEmpty())
        return Outcome<>::Refused(QStringLiteral("公司信息必须填写！"));
    return RunInTransaction([&]() -> Outcome<> {
        ExecSql(QStringLiteral("update kzm_company set c_name=?, c_jc=?, c_tele=?, c_address=?"),
                {SanitizeName(company.name.trimmed()), SanitizeName(company.shortName.trimmed()),
                 SanitizeName(company.phone.trimmed()), SanitizeName(company.address.trimmed())});
        // The parameter row is changed in place: the columns this window does not
        // show keep their values.
        if (!RowExists(QStringLiteral("select 1 from kzm_xtcs")))
            CreateTable(QStringLiteral("kzm_xtcs"));
        // The values are bound by position and must follow the column list. The three false values
        // belong to cs_barcode, cs_zerocost and cs_barunique, which are therefore switched off at
        // each save. There is no where clause, so the update reaches every row, including the
        // first one by id that LoadParameters reads.
        ExecSql(QStringLiteral("update kzm_xtcs set cs_cgdj=?, cs_xgdj=?, cs_kc=?, cs_ysdh=?, cs_spbh=?, cs_ct=?, cs_xt=?, "
                               "cs_tjcyjf=?, cs_posdj=?, cs_xjyh=?, cs_poshooktoday=?, cs_barcode=?, cs_zerocost=?, "
                               "cs_barunique=?, cs_posfkws=?, cs_xsws=?, cs_cbjs=?"),
                {qBound(0, p.purchasePrice, 2), p.editSalesPrice, p.saleWithoutStock, p.originalDocNo, p.autoGoodsCode,
                 p.returnSupplierGoodsOnly, p.returnSoldGoodsOnly, p.specialPricePoints, p.posEditPrice, p.cashBank,
                 p.posHeldTodayOnly, false, false, false, Digit(p.posDecimals), Digit(p.amountDecimals),
                 Digit(p.quantityDecimals)});
        return Outcome<>::Ok();
    });
}

} // namespace admin
