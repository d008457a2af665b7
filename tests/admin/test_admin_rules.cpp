// Operators, roles and their rights texts, company data and parameters.
#include "admin/engine/admin_rules.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/passwords.h"
#include "core/rights.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>

#include "admin/engine/namespace.h"

namespace test_admin_rules {

using namespace admin;

namespace {

// Sets the two globals that the rules read as the current operator. No password is checked and no
// matching row in kzm_admin is needed, so a test can act under any role code. The setting stays
// until the next call, so calls must come in the order of the steps they guard.
void LogInAs(const QString& name, const QString& role)
{
    CurrentOperatorName = name;
    CurrentOperatorRole = role;
}

// A second role holding every right of the settings group (operators among them).
QString AddClerkRole()
{
    // AddRole refuses everyone but the administrator, so the helper logs in first. That login is
    // still in force when it returns; a test that wants to act as the clerk must call LogInAs
    // again.
    LogInAs("admin", AdministratorRole);
    RightTicks ticks = AllTicks(false);
    for (bool& t : ticks[7]) t = true;
    const auto code = AddRole("文员", ticks);
    // QVERIFY can't be used here, because on failure it does a plain return and this function
    // returns a QString. qFatal ends the run, so no test goes on with a role that was never
    // created.
    if (!code) qFatal("role");
    return *code;
}

// One password fills both boxes, so they match by default. Passing "" leaves both empty, which
// ModifyOperator takes as keeping the stored password.
OperatorInput Operator(const QString& name, const QString& role, const QString& pwd = "pw 1")
{
    return {name, role, pwd, pwd, Money(5)};
}

} // namespace

// Each test opens its own TestDatabase, so rows written by one are not seen by the next. Refusals
// are compared as exact texts, which also pins down which of several checks answers first.
class TestAdminRules : public QObject {
    Q_OBJECT
private slots:
    void rightsTextsHaveTheLengthOfTheirGroups()
    {
        TestDatabase db;
        LogInAs("admin", AdministratorRole);
        // Each group's column holds one character for each of its rights, in list order. A right
        // put in the middle of a group would shift the meaning of the texts already stored, so
        // these lengths and the column order are pinned.
        const QList<int> lengths = {5, 6, 14, 7, 6, 12, 12, 13};
        const QStringList columns = {"cggl", "xsgl", "scjg", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"};
        QCOMPARE(RightGroups().size(), 8);
        for (int g = 0; g < 8; ++g) {
            QCOMPARE(RightGroups()[g].rights.size(), lengths[g]);
            QCOMPARE(QString::fromLatin1(RightGroups()[g].column), columns[g]);
        }

        const auto none = AddRole("空角色", AllTicks(false));
        const auto all = AddRole("全选", AllTicks(true));
        RightTicks some = AllTicks(false);
        some[0][0] = true;   // 采购进货
        some[7][10] = true;  // 清除日志
        some[2][13] = true;  // 部门退回 (last of its group)
        const auto mixed = AddRole("部分", some);
        QVERIFY(none && all && mixed);
        QStringList zeros, ones;
        for (int n : lengths) zeros << QString(n, '0'), ones << QString(n, '1');
        QCOMPARE(RoleRightsTexts(*none), zeros);
        QCOMPARE(RoleRightsTexts(*all), ones);
        // The index in the group is the position in the text: some[7][10] gives ten zeros, a 1 and
        // two zeros, and some[2][13] is the fourteenth and last character of its group.
        QCOMPARE(RoleRightsTexts(*mixed), QStringList({"10000", "000000", "00000000000001", "0000000", "000000",
                                                       "000000000000", "000000000000", "0000000000100"}));
        // Reopening ticks exactly what was saved.
        QCOMPARE(TicksFromTexts(RoleRightsTexts(*mixed)), some);

        // A short stored text opens with the rest clear and is saved back at full length.
        ExecSql("update kzm_role set wlzk='', qtcz='1' where r_sn=?", {*mixed});
        // The empty wlzk must come back as six clear ticks and the qtcz text "1" as one tick
        // followed by twelve clear ones. Lists of the stored length would leave later positions
        // without an entry.
        const RightTicks read = TicksFromTexts(RoleRightsTexts(*mixed));
        QVERIFY(read[4] == QList<bool>(6, false));
        QVERIFY(ModifyRole(*mixed, "部分", read));
        QCOMPARE(RoleRightsTexts(*mixed)[4], QString("000000"));
        QCOMPARE(RoleRightsTexts(*mixed)[7], QString("1000000000000"));

        // The effect is read at the next right check.
        LogInAs("someone", *mixed);
        // HasRight counts from 1, so right 1 is the first character of "1000000000000". Right 11
        // was ticked as some[7][10] in the first save and was lost when the text was cut to "1".
        QVERIFY(HasRight(RightGroup::Settings, 1));
        QVERIFY(!HasRight(RightGroup::Settings, 11));
    }

    void builtInRoleAndRolesInUse()
    {
        TestDatabase db;
        const QString clerk = AddClerkRole();
        QCOMPARE(ModifyRole(AdministratorRole, "x", AllTicks(false)).refusal(), QString("系统管理员不能修改！"));
        // The in-use message comes before the built-in one.
        QCOMPARE(DeleteRole(AdministratorRole).refusal(), QString("该角色已在使用，不能删除！"));
        QVERIFY(AddOperator(Operator("张三", clerk)));
        QCOMPARE(DeleteRole(clerk).refusal(), QString("该角色已在使用，不能删除！"));
        QCOMPARE(AddRole("  ", AllTicks(true)).refusal(), QString("角色名称必须填写！"));
        // Two roles may carry the same name.
        const auto second = AddRole("文员", AllTicks(false));
        QVERIFY(second);
        // A role nobody uses goes.
        QVERIFY(DeleteRole(*second));
        QCOMPARE(QueryScalar("select count(*) from kzm_role where r_sn=?", {*second}), QString("0"));
        // Roles are edited by the administrator alone.
        LogInAs("张三", clerk);
        // The clerk holds every right of the settings group and is still refused, so editing roles
        // depends on the role code and not on a tick.
        QCOMPARE(AddRole("新角色", AllTicks(true)).refusal(), QString("只有系统管理员才能使用此功能！"));
        QCOMPARE(QueryScalar("select count(*) from kzm_role where r_name='新角色'"), QString("0"));
    }

    void onlyTheAdministratorGivesTheAdministratorRole()
    {
        TestDatabase db;
        const QString clerk = AddClerkRole();
        QVERIFY(AddOperator(Operator("张三", clerk)));
        // Two kinds of key are in play: ModifyOperator takes the row's id, while CopyOperator and
        // DeleteOperator take the code from a_sn, which is also what AddOperator returns.
        const qint64 self = QueryInt("select id from kzm_admin where a_name='张三'");
        const QString boss = *AddOperator(Operator("老板", AdministratorRole));
        // The snapshot is taken before the five refused calls and compared after them. It includes
        // a_pwd, so a password written before the refusal would show up as well.
        const QStringList before = Rows("select a_sn, a_name, r_sn, a_pwd from kzm_admin order by id");

        LogInAs("张三", clerk);
        const QString refusal = AdministratorRoleRefusal();
        QCOMPARE(AddOperator(Operator("李四", AdministratorRole)).refusal(), refusal);
        // The clerk tries to raise its own role. The password boxes are empty, so the role is the
        // only change asked for.
        QCOMPARE(ModifyOperator(self, Operator("张三", AdministratorRole, "")).refusal(), refusal);
        // Nor may the clerk take over an administrator by changing its password.
        const qint64 bossId = QueryInt("select id from kzm_admin where a_sn=?", {boss});
        // The role asked for here is the clerk's own, which would be allowed. The refusal
        // therefore has to come from the role the operator already has in the database.
        QCOMPARE(ModifyOperator(bossId, Operator("老板", clerk, "new")).refusal(), refusal);
        // Copying is open to the clerk, but the copy carries the administrator role, so pasting it
        // would create one more administrator.
        QCOMPARE(PasteOperator(CopyOperator(boss)).refusal(), refusal);
        QCOMPARE(DeleteOperator(boss).refusal(), refusal);
        QCOMPARE(Rows("select a_sn, a_name, r_sn, a_pwd from kzm_admin order by id"), before);
        // Ordinary operators stay the clerk's to manage.
        QVERIFY(AddOperator(Operator("李四", clerk)));

        LogInAs("admin", AdministratorRole);
        // This is the same input that was refused to the clerk above; only the login has changed.
        QVERIFY(ModifyOperator(self, Operator("张三", AdministratorRole, "")));
        QCOMPARE(QueryScalar("select r_sn from kzm_admin where id=?", {self}), QString(AdministratorRole));
    }

    void operatorsAndTheirPasswords()
    {
        TestDatabase db;
        const QString clerk = AddClerkRole();
        // Name and password are typed with spaces around them. The checks below find the operator
        // as "王五" and accept "secret", so the outer spaces are part of neither.
        const auto code = AddOperator(Operator(" 王五 ", clerk, "  secret "));
        QVERIFY(code);
        const QString stored = QueryScalar("select a_pwd from kzm_admin where a_sn=?", {*code});
        QVERIFY(IsHashedPassword(stored));
        QVERIFY(stored.startsWith("$argon2id$"));
        QVERIFY(!stored.contains("secret"));
        QVERIFY(VerifyOperatorPassword("王五", "secret"));
        QCOMPARE(QueryScalar("select a_zreoje from kzm_admin where a_sn=?", {*code}).toDouble(), 5.0);

        const qint64 id = QueryInt("select id from kzm_admin where a_sn=?", {*code});
        struct Case {
            OperatorInput in;
            QString refusal;
        };
        // The entry with "a" and "" shows that one empty box is a mismatch and not a wish to keep
        // the password; that needs both boxes empty.
        const QList<Case> cases = {
            {Operator("", clerk), "用户名称必须填写！"},
            {{"王五", clerk, "a", "", Money(0)}, "两次密码输入不一致！"},
            {Operator("admin", clerk), "用户名称不能重复！"},
        };
        for (const Case& c : cases) QCOMPARE(ModifyOperator(id, c.in).refusal(), c.refusal);
        QCOMPARE(AddOperator(Operator("王五", clerk)).refusal(), QString("用户名称不能重复！"));

        // Both boxes empty keep the password; a typed one replaces it.
        QVERIFY(ModifyOperator(id, Operator("王五", clerk, "")));
        // Comparing the stored text is stricter than verifying the password: hashing the same
        // password again with a new salt would give a different text.
        QCOMPARE(QueryScalar("select a_pwd from kzm_admin where id=?", {id}), stored);
        QVERIFY(ModifyOperator(id, Operator("王五", clerk, "other")));
        QVERIFY(!VerifyOperatorPassword("王五", "secret"));
        QVERIFY(VerifyOperatorPassword("王五", "other"));

        QCOMPARE(CheckOperatorModify("admin").refusal(), QString("系统管理员不能修改！"));
        QCOMPARE(DeleteOperator("100001").refusal(), QString("系统管理员不能删除！"));
        // Business comes first, also for admin.
        ExecSql("insert into kzm_jhd (j_sn, j_jhrq, a_name, j_qk) values ('CJ1', '2026-01-01', 'admin', 0)");
        // The same call gave the built-in message a moment ago. The bill is tied to the operator
        // by a_name, not by the code 100001.
        QCOMPARE(DeleteOperator("100001").refusal(), QString("该操作员已发生过业务，不能删除！"));
        QVERIFY(DeleteOperator(*code));
        QCOMPARE(QueryScalar("select count(*) from kzm_admin where a_sn=?", {*code}), QString("0"));
    }

    void pasteAddsTheNewCodeToTheCopiedName()
    {
        TestDatabase db;
        LogInAs("admin", AdministratorRole);
        // The copy is only a value with the prefix already in its name. PasteOperator appends the
        // new code, giving "复制 admin100002" and then "复制 admin100003", so one copy can be pasted
        // repeatedly without breaking the rule of unique names.
        const CopiedOperator copy = CopyOperator("100001");
        QCOMPARE(copy.name, QString("复制 admin"));
        const auto first = PasteOperator(copy);
        const auto second = PasteOperator(copy);
        QVERIFY(first && second);
        // The bar at the end of each row is followed by an empty a_pwd: the role is copied, the
        // password is not. The new operator then logs in with an empty one.
        QCOMPARE(Rows("select a_sn, a_name, r_sn, a_pwd from kzm_admin where a_sn<>'100001' order by id"),
                 QStringList({"100002|复制 admin100002|100001|", "100003|复制 admin100003|100001|"}));
        QVERIFY(VerifyOperatorPassword("复制 admin100002", ""));
    }

    void parametersSaveKeepsTheColumnsTheWindowDoesNotShow()
    {
        TestDatabase db;
        ExecSql("update kzm_xtcs set cs_djzddy=1, cs_djzddysl=3, cs_xsdj=1, cs_possk=1");
        const QString hidden = "select cs_djzddy, cs_djzddysl, cs_xsdj, cs_possk, cs_shdj, cs_tmscff from kzm_xtcs";
        const QStringList keep = Rows(hidden);

        // Starting from the loaded values matters: fields not set below, such as saleWithoutStock,
        // are written back as they were read.
        SystemParameters p = LoadParameters();
        p.purchasePrice = 2;
        p.editSalesPrice = false;
        p.cashBank = true;
        p.amountDecimals = 3;
        p.quantityDecimals = 4;
        p.posDecimals = 1;
        QVERIFY(SaveSystemSettings({"某'公司", "简名", "123", ""}, p));
        QCOMPARE(Rows(hidden), keep);
        QCOMPARE(QueryScalar("select count(*) from kzm_xtcs"), QString("1"));
        QCOMPARE(Rows("select cs_barcode, cs_zerocost, cs_barunique from kzm_xtcs"), QStringList({"False|False|False"}));
        const SystemParameters back = LoadParameters();
        QCOMPARE(back.purchasePrice, 2);
        QCOMPARE(back.editSalesPrice, false);
        QCOMPARE(back.cashBank, true);
        QCOMPARE(back.saleWithoutStock, p.saleWithoutStock);
        QCOMPARE(back.amountDecimals, 3);
        QCOMPARE(back.quantityDecimals, 4);
        QCOMPARE(back.posDecimals, 1);
        // The straight apostrophe typed in the name is stored as ‘, so the text read back differs
        // from the text entered.
        QCOMPARE(LoadCompanyData().name, QString("某‘公司"));
        // AmountDecimals is a global copy of the parameter. It is loaded again here before the new
        // value 3 is expected in it.
        LoadSystemParameters();
        QCOMPARE(AmountDecimals, 3);

        // A missing short name writes nothing.
        const QStringList company = Rows("select * from kzm_company");
        QCOMPARE(SaveSystemSettings({"全名", " ", "", ""}, SystemParameters{}).refusal(), QString("公司信息必须填写！"));
        QCOMPARE(Rows("select * from kzm_company"), company);
    }
};

KZM_TEST_GUILESS(TestAdminRules)

} // namespace test_admin_rules

#include "test_admin_rules.moc"
