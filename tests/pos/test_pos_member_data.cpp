// The till's member data as the administrator keeps it: members with their
// cards and passwords, member classes, and the member figures of the goods
// that member pricing reads; each save one transaction that a refusal leaves
// untouched.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/passwords.h"
#include "fixture.h"
#include "posfixture.h"
#include "pos/engine/hyzl_rules.h"
#include "pos/engine/posxs_selehy_rules.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "pos/engine/namespace.h"

namespace test_pos_member_data {

using namespace pos;
using namespace pos_test;

namespace {

// Classes 100002 "VIP" (0.9) and 100003 "金卡" (0.8); member 8001 of VIP.
void SeedMemberData()
{
    CurrentOperatorRole = QStringLiteral("100001");
    // An empty code asks for a new row and the save numbers it: the classes become 100002 and
    // 100003 in list order. The member below names 100002, so the classes must be saved first, and
    // the role set before both, since each save checks it.
    Must(SaveMemberClasses(Till(), {{"", "VIP", Money::fromString("0.9")}, {"", "金卡", Money::fromString("0.8")}}));
    Must(SaveMembers(Till(), {{"", "8001", "王五", "100002", true, Money(100), Money(50), QStringLiteral("123")}}));
}

// Fetches the key that a save gave a new member. The key stays with the member when the card
// changes, so tests that move cards about read it beforehand and look rows up by it afterwards.
QString MemberCode(const QString& card)
{
    return QueryScalar("select hy_sn from kzm_hyxx where hy_bh=?", {card});
}

// A record with nothing set but the goods. A save also writes what is left unset, such as clearing
// the class rates and their flag, so each test adds just the figures it wants to see stored.
GoodsMemberPricing ScrewPricing()
{
    GoodsMemberPricing g;
    g.goodsCode = kScrew;
    return g;
}

} // namespace

// Each test seeds a database of its own. The operator's role is a global that outlives it, but
// SeedMemberData sets it back to the administrator, so the test that lowers the role does not
// disturb the ones after it.
class TestPosMemberData : public QObject {
    Q_OBJECT
private slots:
    // Follows one member through successive saves and reads the result back mostly through
    // FindPosMember, the till's own lookup, so that a save the till cannot use would fail here.
    void membersAreSavedAndNameThemselvesAtTheTill()
    {
        TestDatabase db;
        SeedMemberData();
        const PosMember m = Must(FindPosMember("8001", "123"));
        QCOMPARE(m.name, QStringLiteral("王五"));
        QCOMPARE(m.classRate, Money::fromString("0.9"));
        QCOMPARE(m.points, Money(100));
        // The password was given in clear, so the hashing is the save's work.
        QVERIFY(IsHashedPassword(QueryScalar("select hy_mm from kzm_hyxx where hy_bh='8001'")));

        // Edited without a password: the stored one stays; a new one replaces it.
        const QString code = MemberCode("8001");
        // std::nullopt means "leave the password alone", which differs from an empty password. The
        // new rate 0.8 shows that the rest of the record was written all the same.
        Must(SaveMembers(Till(), {{code, "8001", "王五", "100003", true, Money(90), Money(40), std::nullopt}}));
        QCOMPARE(Must(FindPosMember("8001", "123")).classRate, Money::fromString("0.8"));
        Must(SaveMembers(Till(), {{code, "8001", "王五", "100003", true, Money(90), Money(40), QStringLiteral("789")}}));
        // The old password has to stop working as soon as the new one is stored.
        QVERIFY(!FindPosMember("8001", "123"));
        QVERIFY(FindPosMember("8001", "789"));
        // Switched off, the card names nobody.
        Must(SaveMembers(Till(), {{code, "8001", "王五", "100003", false, Money(90), Money(40), std::nullopt}}));
        QVERIFY(!FindPosMember("8001", "789"));

        // Two members trading cards in one save.
        Must(SaveMembers(Till(), {{"", "8002", "赵六", "100002", true, Money(), Money(), std::nullopt}}));
        const QString other = MemberCode("8002");
        // Checked row by row against the table, each card would still belong to the other member.
        // The save must judge the cards by the list as it will stand afterwards, and write them
        // without tripping over the moment between.
        Must(SaveMembers(Till(), {{code, "8002", "王五", "100003", true, Money(90), Money(40), std::nullopt},
                                  {other, "8001", "赵六", "100002", true, Money(), Money(), std::nullopt}}));
        QCOMPARE(Rows("select hy_bh, hy_name from kzm_hyxx where hy_sn in (?, ?) order by hy_bh", {code, other}),
                 QStringList({"8001|赵六", "8002|王五"}));
        // A new member without a password is named by the empty one.
        QVERIFY(FindPosMember("8001", ""));

        // The third argument lists the keys to delete; no record needs to be saved along with it.
        Must(SaveMembers(Till(), {}, {other}));
        QVERIFY(Rows("select 1 from kzm_hyxx where hy_sn=?", {other}).isEmpty());
    }

    // Every row spoils one thing in an otherwise valid new member, so the expected message can
    // come from that one check only. The column "twice" puts the same record in the list a second
    // time.
    void badMemberDataIsRefused_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("klass");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("balance");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QString>("refusal");
        // 0000 is the card of a member the database holds before the seeding.
        QTest::newRow("card of another member") << "0000" << "孙八" << "100002" << 0 << 0 << false << "会员编号0000已存在！";
        QTest::newRow("one card twice") << "8009" << "孙八" << "100002" << 0 << 0 << true << "会员编号8009重复！";
        // A single blank, not an empty text: the card is trimmed before it is checked.
        QTest::newRow("empty card") << " " << "孙八" << "100002" << 0 << 0 << false << "会员编号不能为空！";
        QTest::newRow("empty name") << "8009" << "" << "100002" << 0 << 0 << false << "会员姓名不能为空！";
        QTest::newRow("unknown class") << "8009" << "孙八" << "999999" << 0 << 0 << false << "请选择会员级别！";
        QTest::newRow("negative points") << "8009" << "孙八" << "100002" << -1 << 0 << false << "会员积分和卡内金额不能为负数！";
        QTest::newRow("negative balance") << "8009" << "孙八" << "100002" << 0 << -1 << false << "会员积分和卡内金额不能为负数！";
    }
    // Puts a valid edit in front of the bad record and expects both the message and an unchanged
    // database.
    void badMemberDataIsRefused()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        QFETCH(QString, klass);
        QFETCH(int, points);
        QFETCH(int, balance);
        QFETCH(bool, twice);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedMemberData();
        // Taken after the seeding, so that the comparison shows the refused save alone.
        const auto before = FullDump();
        // A valid edit of the existing member comes first: it is taken back too.
        QList<MemberRecord> rows{{MemberCode("8001"), "8001", "改名", "100003", true, Money(1), Money(1), QStringLiteral("x")},
                                 {"", card, name, klass, true, Money(points), Money(balance), std::nullopt}};
        // 8009 is not in the table, so only a check within the list itself can find this
        // duplicate.
        if (twice) rows << rows.last();
        QCOMPARE(SaveMembers(Till(), rows).refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // Both ends of the range are allowed: 1 takes nothing off and 0 gives the goods away. The
    // refused values lie just outside them.
    void classRatesStayWithinZeroAndOne_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("taken");
        QTest::newRow("none off") << "1" << true;
        QTest::newRow("free") << "0" << true;
        QTest::newRow("0.85") << "0.85" << true;
        QTest::newRow("above 1") << "1.01" << false;
        QTest::newRow("negative") << "-0.1" << false;
    }
    // Puts the same rate in the three places where one can be stored: the class, the goods' own
    // rate and the goods' rate for a class. All three must draw the same limits.
    void classRatesStayWithinZeroAndOne()
    {
        QFETCH(QString, rate);
        QFETCH(bool, taken);
        TestDatabase db;
        SeedTill();
        SeedMemberData();
        const Outcome<> r = SaveMemberClasses(Till(), {{"100002", "VIP", Money::fromString(rate)}});
        QCOMPARE(r.ok(), taken);
        if (!taken) QCOMPARE(r.refusal(), QStringLiteral("折扣率必须在0到1之间！"));
        // After a refusal the class still has the 0.9 it was seeded with.
        QCOMPARE(QueryMoney("select hl_zk from kzm_hyfl where hl_sn='100002'"),
                 taken ? Money::fromString(rate) : Money::fromString("0.9"));
        GoodsMemberPricing g = ScrewPricing();
        g.ownRate = Money::fromString(rate);
        QCOMPARE(SaveGoodsMemberPricing(Till(), {g}).ok(), taken);
        // Cleared so that the next save is judged by the class rate alone; left in, a bad own rate
        // would refuse it as well and hide a missing check.
        g.ownRate.reset();
        g.classRates = {{"100002", Money::fromString(rate)}};
        QCOMPARE(SaveGoodsMemberPricing(Till(), {g}).ok(), taken);
    }

    // Both classes have a rate for the screw, but only VIP has a member, 8001 from the seeding.
    // That makes one deletion refused and the other allowed.
    void aClassWithMembersIsKept()
    {
        TestDatabase db;
        SeedTill();
        SeedMemberData();
        GoodsMemberPricing g = ScrewPricing();
        g.classRates = {{"100002", Money::fromString("0.7")}, {"100003", Money::fromString("0.6")}};
        Must(SaveGoodsMemberPricing(Till(), {g}));
        QCOMPARE(SaveMemberClasses(Till(), {}, {"100002"}).refusal(), QStringLiteral("该会员级别下还有会员，不能删除！"));
        Must(SaveMemberClasses(Till(), {}, {"100003"}));
        QCOMPARE(Rows("select hl_sn from kzm_hyfl order by hl_sn"), QStringList({"100001", "100002"}));
        // Deleting class 100003 took its rate of 0.6 for the screw along, while the rate of the
        // class that was kept is untouched.
        QCOMPARE(Rows("select hl_sn, hl_dxzk from kzm_dxdz where g_sn=?", {kScrew}), QStringList({"100002|0.7"}));
    }

    // What the window saves is what the till prices by.
    void savedFiguresPriceTheBill()
    {
        // Saves figures and then reprices one bill of two screws, to tie the stored columns to the
        // price asked. The second save uses a fresh record, so whatever the first one set has to
        // disappear.
        TestDatabase db;
        SeedTill();
        SeedMemberData();
        // With a sale price of 10 the expected totals can be read off directly.
        ExecSql("update kzm_goods set g_sj=10 where g_sn=?", {kScrew});
        GoodsMemberPricing g = ScrewPricing();
        g.classRates = {{"100002", Money::fromString("0.7")}};
        g.gift = true;
        g.giftPoints = Money(30);
        Must(SaveGoodsMemberPricing(Till(), {g}));
        // The test never sets the flag g_dxdz: it follows from the record having class rates. The
        // last field is empty because no own rate was given.
        QCOMPARE(Rows("select g_dxdz, g_iszp, g_zpjf, g_dzll from kzm_goods where g_sn=?", {kScrew}),
                 QStringList({"True|True|30|"}));
        const QString no = NewBill({{kScrew, "10", "2"}});
        // 10 × 0.7 × 2 = 14: the goods' rate for the class replaces the 0.9 of the class itself.
        QCOMPARE(Must(RepriceBillForMember(Till(), no, Must(FindPosMember("8001", "123")))), Money(14));

        // A special price within its period (the till's day 2024-03-15) with a
        // member price; the class rates gone with their flag.
        g = ScrewPricing();
        g.special = true;
        g.specialPrice = Money(6);
        g.memberPrice = Money(5);
        g.limited = true;
        g.start = "2024-03-01";
        // The end date is the till's own day, so the special applies only because the last day
        // still counts.
        g.end = "2024-03-15";
        g.ownRate = Money::fromString("0.95");
        Must(SaveGoodsMemberPricing(Till(), {g}));
        QCOMPARE(Rows("select g_dxdz, g_tjsp, g_tjqx, g_ks, g_js, g_dzll from kzm_goods where g_sn=?", {kScrew}),
                 QStringList({"False|True|True|2024-03-01|2024-03-15|0.95"}));
        QVERIFY(Rows("select 1 from kzm_dxdz where g_sn=?", {kScrew}).isEmpty());
        // The member price 5 × 2 = 10, and below without a member the special price 6 × 2 = 12.
        // The own rate 0.95 is stored but taken off neither.
        QCOMPARE(Must(RepriceBillForMember(Till(), no, Must(FindPosMember("8001", "123")))), Money(10));
        QCOMPARE(Must(RepriceBillForMember(Till(), no, std::nullopt)), Money(12));
    }

    // The first column is a key that the test turns into one damaged field; a row added here needs
    // a matching line there, or the record stays valid.
    void badGoodsFiguresAreRefused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("period ends before it starts") << "period" << "特价结束日期不能早于开始日期！";
        QTest::newRow("period without dates") << "nodates" << "请输入特价的起止日期！";
        QTest::newRow("negative member price") << "price" << "价格和积分不能为负数！";
        QTest::newRow("negative gift points") << "points" << "价格和积分不能为负数！";
        QTest::newRow("unknown class") << "class" << "会员级别999999不存在！";
        QTest::newRow("unknown goods") << "goods" << "商品99999999不存在！";
    }
    // Saves a good record for the screw and a bad one for the washer in one call. The good one
    // comes first and must not be written either.
    void badGoodsFiguresAreRefused()
    {
        QFETCH(QString, what);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedTill();
        SeedMemberData();
        GoodsMemberPricing ok = ScrewPricing();
        ok.memberPrice = Money(7);
        GoodsMemberPricing bad = ScrewPricing();
        bad.goodsCode = kWasher;
        // Starts from a valid special with a whole month as its period, so each line below brings
        // in one fault alone.
        bad.special = bad.limited = true;
        bad.start = "2024-03-01";
        bad.end = "2024-03-31";
        if (what == "period") bad.end = "2024-02-29";
        // One missing date is enough; the end date is still there.
        if (what == "nodates") bad.start.clear();
        if (what == "price") bad.memberPrice = Money(-1);
        if (what == "points") bad.giftPoints = Money(-1);
        // The rate 1 is allowed, so only the unknown class can be refused.
        if (what == "class") bad.classRates = {{"999999", Money(1)}};
        if (what == "goods") bad.goodsCode = "99999999";
        const auto before = FullDump();
        QCOMPARE(SaveGoodsMemberPricing(Till(), {ok, bad}).refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    void onlyTheAdministratorSaves()
    {
        TestDatabase db;
        SeedTill();
        SeedMemberData();
        // Lowered only after the seeding, which itself saves as the administrator.
        CurrentOperatorRole = QStringLiteral("100002");
        const QString refusal = QStringLiteral("只有系统管理员才能使用此功能！");
        // Nobody else uses 8001, class 100003 has no members and the screw's record is plain, so
        // the administrator could make all three saves. The refusals therefore come from the role.
        QCOMPARE(SaveMembers(Till(), {}, {MemberCode("8001")}).refusal(), refusal);
        QCOMPARE(SaveMemberClasses(Till(), {}, {"100003"}).refusal(), refusal);
        QCOMPARE(SaveGoodsMemberPricing(Till(), {ScrewPricing()}).refusal(), refusal);
        QCOMPARE(Rows("select count(*) from kzm_hyxx where hy_bh='8001'"), QStringList({"1"}));
    }

    // Runs each of the three saves through CheckFailureAtEveryStatement, whose answer is a
    // description of what went wrong, or an empty text. The cases are chosen to make a save do
    // several kinds of writing at once.
    void eachSaveIsOneTransaction()
    {
        TestDatabase db;
        SeedTill();
        SeedMemberData();
        const QString code = MemberCode("8001");
        GoodsMemberPricing g = ScrewPricing();
        // Two class rates make the goods save write several rows, so that a failure can also fall
        // between them.
        g.classRates = {{"100002", Money::fromString("0.7")}, {"100003", Money::fromString("0.6")}};
        for (const auto& [what, save] : QList<std::pair<QString, std::function<void()>>>{
                 {"members",
                  [code] {
                      // An edit and a new member in one list. The class save below goes further
                      // and changes one class, adds one and deletes one.
                      Must(SaveMembers(Till(),
                                       {{code, "8001", "王五", "100003", true, Money(1), Money(2), QStringLiteral("9")},
                                        {"", "8002", "赵六", "100002", true, Money(), Money(), std::nullopt}}));
                  }},
                 {"classes",
                  [] { Must(SaveMemberClasses(Till(), {{"100002", "VIP", Money(1)}, {"", "银卡", Money(1)}}, {"100003"})); }},
                 {"goods", [g] { Must(SaveGoodsMemberPricing(Till(), {g})); }},
             }) {
            const QString fault = CheckFailureAtEveryStatement(save);
            QVERIFY2(fault.isEmpty(), qPrintable(what + ": " + fault));
        }
    }
};

KZM_TEST(TestPosMemberData)

} // namespace test_pos_member_data

#include "test_pos_member_data.moc"
