// Cash and bank movements, expenses and income with their types, and fixed
// assets through their plain functions: the rows each writes, the balances it
// moves, its refusals (which write nothing), a failure at any statement
// leaving the books as they were, and the statements of their lists.
#include "core/dcomm.h"
#include "core/textutil.h"
#include "fixture.h"
#include "finance/engine/fyjsr_posting.h"
#include "finance/engine/gdzc_posting.h"
#include "finance/engine/xjyh_posting.h"
#include "testmain.h"

#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_cash_and_assets {

using namespace finance;

namespace {

// Plants two handlers and three account balances for the tests below. User 100001 gets a name;
// user 100002 exists with an empty one, which the handler refusals need. Account 100003 is not
// touched here and counts as 0 throughout.
void SetUpBooks()
{
    ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
    ExecSql("insert into kzm_user (u_sn, u_name, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
            "values ('100002', '', 0, 0, 0, 1, 1, 1)");
    // These openings are written straight to the balance, with no journal row behind them.
    // AccountsMatchJournal repeats the figures 1000, 500 and 0, so a change here must be made
    // there and in the expected balances too.
    ExecSql("update kzm_yhzh set yh_zje=1000 where yh_sn='100001'");
    ExecSql("update kzm_yhzh set yh_zje=500 where yh_sn='100002'");
    BooksPlanted(); // the accounts' openings
}

// Gives the balances in id order as one string, so "969.5 500 0" reads as accounts 100001, 100002
// and 100003.
QString AccountBalances()
{
    return Rows("select yh_zje from kzm_yhzh order by id").join(' ');
}

// Fields are joined by bars and rows by "; ", in the order written. The expected rows end in a bar
// because gl_djh, the last field, is empty for these postings; no rows at all give an empty
// string.
QString Journal()
{
    return Rows("select xj_dlx, xj_je, u_name, xj_kmmc, xj_note, gl_djh from kzm_xjyh order by id").join("; ");
}

// Amounts with decimals are read from text, so 3.5 never passes through a floating-point number.
Money M(const char* text)
{
    return Money::fromString(QString::fromUtf8(text));
}

// Every account holds its opening amount (1000, 500, 0) plus its journal.
bool AccountsMatchJournal()
{
    // Selects the accounts that break the rule, so an empty result means all agree: after a
    // withdrawal of 30.5, 1000 + (-30.5) must equal the stored 969.5. The coalesce matters for an
    // account without journal rows: its sum is null, the comparison would be null too, and a wrong
    // balance would go unnoticed. Journal rows are matched by account name, not code.
    return Rows("select yh_name from kzm_yhzh y where yh_zje<>case yh_sn when '100001' then 1000 when '100002' then 500 "
                "else 0 end+coalesce((select sum(xj_je) from kzm_xjyh x where x.xj_kmmc=y.yh_name), 0)")
        .isEmpty();
}

} // namespace

// Each test builds its own database and plants the books anew, so no test or data row depends on
// what another posted. QtTest runs movements and expenseAndIncome once for each row of the slot
// with the same name plus _data.
class TestCashAndAssets : public QObject {
    Q_OBJECT
private slots:
    // An empty refusal means the posting must succeed. Refused rows expect the opening balances
    // "1000 500 0" and an empty journal, which is how they show that nothing was written. The "to"
    // column is read for transfers alone.
    void movements_data()
    {
        QTest::addColumn<QString>("what");   // out, in, transfer
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("accounts");
        QTest::addColumn<QString>("journal");
        // Money going out is journalled as a negative amount: 1000 - 30.5 = 969.5.
        QTest::newRow("withdrawal") << "out" << "100001" << "" << "100001" << "30.5" << "" << "969.5 500 0"
                                    << "现金银行付款|-30.5|张三|现金|借款(a-b)|";
        // A withdrawal may overdraw: account 100003 goes from 0 to -20. Transfers are stricter,
        // see the row above the balance.
        QTest::newRow("withdrawal beyond the balance") << "out" << "100003" << "" << "100001" << "20" << ""
                                                       << "1000 500 -20" << "现金银行付款|-20|张三|建行帐号|借款(a-b)|";
        // A negative withdrawal is accepted and puts money in, 500 + 5 = 505, yet its row keeps
        // the withdrawal's kind 现金银行付款.
        QTest::newRow("negative withdrawal") << "out" << "100002" << "" << "100001" << "-5" << "" << "1000 505 0"
                                             << "现金银行付款|5|张三|工行帐号|借款(a-b)|";
        QTest::newRow("deposit") << "in" << "100002" << "" << "100001" << "12" << "" << "1000 512 0"
                                 << "现金银行收款|12|张三|工行帐号|借款(a-b)|";
        // A transfer writes two rows of one kind, the outgoing one first, and they cancel out: the
        // accounts still total 1500.
        QTest::newRow("transfer") << "transfer" << "100001" << "100003" << "100001" << "400" << "" << "600 500 400"
                                  << "现金银行转账|-400|张三|现金|借款(a-b)|; 现金银行转账|400|张三|建行帐号|借款(a-b)|";
        // The full 500 is the largest amount that may leave account 100002; one cent more is
        // refused further down.
        QTest::newRow("transfer of the whole balance") << "transfer" << "100002" << "100001" << "100001" << "500" << ""
                                                       << "1500 0 0"
                                                       << "现金银行转账|-500|张三|工行帐号|借款(a-b)|; "
                                                          "现金银行转账|500|张三|现金|借款(a-b)|";
        QTest::newRow("zero withdrawal") << "out" << "100001" << "" << "100001" << "0" << "金额必须填写！"
                                         << "1000 500 0" << "";
        // User 100002 exists but has an empty name. The journal keeps the handler's name, so this
        // is refused in the same words as a missing handler.
        QTest::newRow("handler without a name") << "in" << "100001" << "" << "100002" << "5" << "请选择经办人！"
                                                << "1000 500 0" << "";
        QTest::newRow("no handler") << "out" << "100001" << "" << "" << "5" << "请选择经办人！" << "1000 500 0" << "";
        QTest::newRow("no account out") << "out" << "" << "" << "100001" << "5" << "请选择出款账户！" << "1000 500 0" << "";
        // A code that matches no account is refused just like the empty code of the row before.
        QTest::newRow("no account in") << "in" << "999" << "" << "100001" << "5" << "请选择进款账户！" << "1000 500 0" << "";
        QTest::newRow("transfer within one account") << "transfer" << "100001" << "100001" << "100001" << "5"
                                                     << "出款、入款不能为同一个账户！" << "1000 500 0" << "";
        // Unlike a withdrawal, a transfer refuses negative amounts as well as zero, with one
        // message for both.
        QTest::newRow("transfer of 0") << "transfer" << "100001" << "100002" << "100001" << "0" << "金额必须大于0！"
                                       << "1000 500 0" << "";
        QTest::newRow("negative transfer") << "transfer" << "100001" << "100002" << "100001" << "-1"
                                           << "金额必须大于0！" << "1000 500 0" << "";
        // One cent over the 500 in the account, the other side of the limit that the whole-balance
        // transfer reaches.
        QTest::newRow("transfer above the balance") << "transfer" << "100002" << "100001" << "100001" << "500.01"
                                                    << "转出的金额不能大于出款账户中的金额！" << "1000 500 0" << "";
        QTest::newRow("transfer without handler") << "transfer" << "100002" << "100001" << "" << "5"
                                                  << "请选择经办人！" << "1000 500 0" << "";
        QTest::newRow("transfer to no account") << "transfer" << "100002" << "" << "100001" << "5"
                                                << "请选择转入账户！" << "1000 500 0" << "";
    }

    void movements()
    {
        QFETCH(QString, what);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, handler);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QFETCH(QString, accounts);
        QFETCH(QString, journal);
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        // The outer spaces must be gone in the journal, while the brackets and hyphen stay as
        // typed. Type names and entry notes behave differently: there half-width signs come back
        // full-width.
        const QString note = " 借款(a-b) ";
        const Money a = Money::fromString(amount);
        // Starts as a success only so that the branches can assign to it; one of them always
        // replaces it.
        Outcome<> done = Outcome<>::Ok();
        if (what == "out") done = PostWithdrawal(ctx, {from, handler, a, note});
        else if (what == "in") done = PostDeposit(ctx, {from, handler, a, note});
        else done = PostTransfer(ctx, {from, to, handler, a, note});
        QCOMPARE(done.refusal(), refusal);
        QCOMPARE(AccountBalances(), accounts);
        QCOMPARE(Journal(), journal);
        // Checked after refusals too, so a balance moved without its journal row, or a row without
        // its balance, fails either way.
        QVERIFY(AccountsMatchJournal());
        // Rows keep the day without the time. Selecting distinct dates also proves that both rows
        // of a transfer carry the same day.
        if (!journal.isEmpty())
            QCOMPARE(Rows("select distinct xj_rq from kzm_xjyh"), QStringList{ctx.time.left(10)});
    }

    // An account's journal of a period: by the name the rows keep, the whole
    // last day, one handler's rows when asked.
    void accountJournal()
    {
        TestDatabase db;
        SetUpBooks();
        // Each row outside the expected result fails one condition only: a day too early, another
        // account, a day too late. They are inserted directly and move no balance, so
        // AccountsMatchJournal would not hold here.
        for (const auto& [date, account, handler] : QList<std::tuple<QString, QString, QString>>{
                 {"2026-02-28", "现金", "张三"}, {"2026-03-01", "现金", "张三"}, {"2026-03-31 17:00", "现金", "李四"},
                 {"2026-03-15", "工行帐号", "张三"}, {"2026-04-01", "现金", "张三"}})
            ExecSql("insert into kzm_xjyh (xj_rq, xj_kmmc, u_name, xj_je) values (?, ?, ?, 1)", {date, account, handler});
        // Relies on the date being the second column of the statement.
        auto dates = [](const SqlText& s) {
            QStringList out;
            for (const QString& r : Rows(s.sql, s.params)) out << r.split('|')[1];
            return out;
        };
        // As text, "2026-03-31 17:00" sorts after "2026-03-31", so a plain comparison with the end
        // date would lose this row.
        QCOMPARE(dates(AccountJournalSql("现金", "2026-03-01", "2026-03-31")),
                 (QStringList{"2026-03-01", "2026-03-31 17:00"}));
        QCOMPARE(dates(AccountJournalSql("现金", "2026-03-01", "2026-03-31", "张三")), QStringList{"2026-03-01"});
        // A period whose end lies before its start lists nothing; the dates are not swapped.
        QCOMPARE(dates(AccountJournalSql("现金", "2026-03-31", "2026-03-01")), QStringList{});
        QCOMPARE(Rows(AccountListSql().sql).size(), 3);
    }

    // The lists of a period count rows dated on its first day and on its
    // last, not those of the days just outside.
    void periodsCountBothEnds()
    {
        TestDatabase db;
        SetUpBooks();
        const QStringList dates{"2026-02-28", "2026-03-01", "2026-03-31", "2026-04-01"};
        // Each date gets one entry and one asset movement of 1, so a sum or row count tells
        // directly how many days were counted.
        for (const QString& d : dates) {
            ExecSql("insert into kzm_yyfy (fy_rq, fy_lx, fy_je, u_sn, fy_sc) values (?, '房租', 1, '100001', '费用')", {d});
            ExecSql("insert into kzm_zcmx (zc_rq, zc_lx, zc_je) values (?, '资产增加', 1)", {d});
        }
        const QStringList inside{"2026-03-01", "2026-03-31"};
        const struct {
            const char* list;
            SqlText sql;
            int dateColumn;
        } lists[] = {
            {"entries of a type", EntriesOfTypeSql("房租", "2026-03-01", "2026-03-31"), 1},
            {"movements of assets", AssetMovementsSql("2026-03-01", "2026-03-31"), 1},
            {"movements of a kind", AssetMovementsSql("2026-03-01", "2026-03-31", "资产增加"), 1},
        };
        for (const auto& l : lists) {
            QStringList got;
            for (const QString& r : Rows(l.sql.sql, l.sql.params)) got << r.split('|').at(l.dateColumn);
            QVERIFY2(got == inside, qPrintable(QString("%1: %2").arg(l.list, got.join(", "))));
        }
        // Two entries of 1 fall inside, hence 2. The note and type id are empty because 房租 was
        // never added as a type here; the entries alone carry its name.
        const SqlText summary = EntrySummarySql("2026-03-01", "2026-03-31");
        QCOMPARE(Rows(summary.sql, summary.params), QStringList{"房租||费用|2|"});
    }

    // Types: one name over both sides, compared as stored; deleting a type
    // leaves its entries, which still show in the summary.
    void entryTypes()
    {
        TestDatabase db;
        SetUpBooks();
        // The outcome holds the new type's id. The name is stored trimmed and with full-width
        // brackets, as 房租（店面）.
        const qint64 rent = *AddEntryType(EntrySide::Expense, " 房租(店面) ", " 每月 ");
        QVERIFY(AddEntryType(EntrySide::Income, "利息", ""));
        // Typed with half-width brackets, the name still clashes, since it is compared in its
        // stored form. The next line shows that the other side's names count as well.
        QCOMPARE(AddEntryType(EntrySide::Income, "房租(店面)", "").refusal(), QString("类型已经存在，不能加入！"));
        QCOMPARE(AddEntryType(EntrySide::Expense, "利息", "").refusal(), QString("类型已经存在，不能加入！"));
        QCOMPARE(AddEntryType(EntrySide::Expense, "  ", "").refusal(), QString("请输入类型名称！"));
        const SqlText expenses = EntryTypesSql(EntrySide::Expense);
        QCOMPARE(Rows(expenses.sql, expenses.params), QStringList{QString("%1|房租（店面）|0|每月").arg(rent)});

        const PostingContext ctx = PostingContext::Current();
        // The type is given here as it is stored, with full-width brackets.
        QVERIFY(PostExpenseIncome(ctx, {EntrySide::Expense, "房租（店面）", M("800"), "100001", "100002", "三月"}));
        QVERIFY(PostExpenseIncome(ctx, {EntrySide::Income, "利息", M("3.5"), "100001", "100001", ""}));
        const QString today = ctx.time.left(10);
        const SqlText all = EntrySummarySql(today, today);
        // Expenses enter the sum as negative amounts, 800 becoming -800, and income as positive
        // ones.
        QCOMPARE(Rows(all.sql, all.params), (QStringList{QString("房租（店面）|每月|费用|-800|%1").arg(rent),
                                                         QString("利息||收入|3.5|%1").arg(rent + 1)}));
        DeleteEntryType(rent);
        const SqlText expensesOnly = EntrySummarySql(today, today, "费用");
        // The entry keeps the type's name and not its id, so after the deletion only the note and
        // id, which came from the type, turn empty.
        QCOMPARE(Rows(expensesOnly.sql, expensesOnly.params), QStringList{"房租（店面）||费用|-800|"});
        const SqlText entries = EntriesOfTypeSql("房租（店面）", today, today, "100001");
        QCOMPARE(Rows(entries.sql, entries.params).size(), 1);
    }

    void expenseAndIncome_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("accounts");
        // An expense is negated in both the entry and the journal and may overdraw the account:
        // 500 - 800 = -300. The journal note puts the type in front of the typed note, whose plus
        // sign becomes full-width.
        QTest::newRow("expense") << false << "房租" << "800" << "100001" << "100002" << "" << "房租|-800|100001|费用"
                                 << "费用付款|-800|张三|工行帐号|[名目：房租]三月＋四月|" << "1000 -300 0";
        // The sign is turned here too: -20 becomes +20 and the account rises to 1020.
        QTest::newRow("negative expense") << false << "房租" << "-20" << "100001" << "100001" << ""
                                          << "房租|20|100001|费用" << "费用付款|20|张三|现金|[名目：房租]三月＋四月|"
                                          << "1020 500 0";
        QTest::newRow("income") << true << "利息" << "3.5" << "100001" << "100003" << "" << "利息|3.5|100001|收入"
                                << "收入收款|3.5|张三|建行帐号|[名目：利息]三月＋四月|" << "1000 500 3.5";
        QTest::newRow("zero") << false << "房租" << "0" << "100001" << "100001" << "金额必须填写！" << "" << ""
                              << "1000 500 0";
        // 利息 exists, but as an income type; a type is accepted only on its own side.
        QTest::newRow("income type as expense") << false << "利息" << "5" << "100001" << "100001" << "请选择费用类型！"
                                                << "" << "" << "1000 500 0";
        QTest::newRow("no income type") << true << "" << "5" << "100001" << "100001" << "请选择收入类型！" << "" << ""
                                        << "1000 500 0";
        QTest::newRow("handler without a name") << false << "房租" << "5" << "100002" << "100001" << "请选择经办人！"
                                                << "" << "" << "1000 500 0";
        QTest::newRow("no account") << true << "利息" << "5" << "100001" << "" << "请选择收入账户！" << "" << ""
                                    << "1000 500 0";
        QTest::newRow("expense without account") << false << "房租" << "5" << "100001" << "x" << "请选择付款账户！"
                                                 << "" << "" << "1000 500 0";
    }

    void expenseAndIncome()
    {
        QFETCH(bool, income);
        QFETCH(QString, type);
        QFETCH(QString, amount);
        QFETCH(QString, handler);
        QFETCH(QString, account);
        QFETCH(QString, refusal);
        QFETCH(QString, entry);
        QFETCH(QString, journal);
        QFETCH(QString, accounts);
        TestDatabase db;
        SetUpBooks();
        // Both types must exist before posting, or the successful rows would be refused for their
        // type.
        QVERIFY(AddEntryType(EntrySide::Expense, "房租", ""));
        QVERIFY(AddEntryType(EntrySide::Income, "利息", ""));
        const PostingContext ctx = PostingContext::Current();
        const Outcome<qint64> posted = PostExpenseIncome(
            ctx, {income ? EntrySide::Income : EntrySide::Expense, type, Money::fromString(amount), handler, account,
                  " 三月+四月 "});
        QCOMPARE(posted.refusal(), refusal);
        QCOMPARE(Rows("select fy_lx, fy_je, u_sn, fy_sc from kzm_yyfy").join("; "), entry);
        QCOMPARE(Journal(), journal);
        QCOMPARE(AccountBalances(), accounts);
        QVERIFY(AccountsMatchJournal());
        // On success the outcome holds the entry's id, by which the voucher is read back. An
        // expense of 800 is stored as -800 but must read 800 again, and the negative one must read
        // -20.
        if (posted) {
            // The reprinted voucher reads the amount the way its title says.
            const std::optional<EntryVoucher> v = ReadEntryVoucher(*posted);
            QVERIFY(v);
            QCOMPARE(v->amount.toString(), Money::fromString(amount).toString());
            QCOMPARE(v->handlerName, QString("张三"));
            QCOMPARE(v->note, QString("三月＋四月"));
        }
    }

    // The opening may be entered again until the first movement and then
    // replaces the earlier one; afterwards it is refused.
    void fixedAssets()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        QVERIFY(OpenFixedAssets(ctx, Money(90000)));
        QVERIFY(OpenFixedAssets(ctx, Money(100000)));
        // A single row remains: the second opening took the place of the 90000 and was not added
        // to it.
        QCOMPARE(Rows("select zc_lx, zc_je from kzm_zcmx"), QStringList{"期初资产|100000"});
        QVERIFY(PostAssetIncrease(ctx, {Money(5000), "100001", " 机床(二手) "}));
        QVERIFY(PostAssetDecrease(ctx, {Money(2000), "100001", ""}));
        QCOMPARE(ReadFixedAssetTotals().opening, Money(100000));
        // 100000 + 5000 - 2000 = 103000.
        QCOMPARE(ReadFixedAssetTotals().total, Money(103000));
        QCOMPARE(OpenFixedAssets(ctx, Money(1)).refusal(),
                 QString("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"));
        QVERIFY(!FixedAssetOpeningAllowed());
        QCOMPARE(PostAssetIncrease(ctx, {Money(), "100001", ""}).refusal(), QString("金额必须填写！"));
        QCOMPARE(PostAssetDecrease(ctx, {Money(1), "100002", ""}).refusal(), QString("请选择经办人！"));
        // A decrease may exceed what is there: 103000 - 200000 = -97000.
        QVERIFY(PostAssetDecrease(ctx, {Money(200000), "100001", ""}));
        QCOMPARE(ReadFixedAssetTotals().total, Money(-97000));
        // The plain sum of the rows equals the total, so decreases are stored as negative amounts.
        QCOMPARE(QueryScalar("select sum(zc_je) from kzm_zcmx"), QString("-97000"));
        const QString today = ctx.time.left(10);
        const SqlText increases = AssetMovementsSql(today, today, "资产增加");
        QCOMPARE(Rows(increases.sql, increases.params).size(), 1);
        QCOMPARE(Rows("select zc_note, u_name from kzm_zcmx where zc_lx='资产增加'"), QStringList{"机床（二手）|张三"});
        const SqlText all = AssetMovementsSql(today, today);
        // The opening, one increase and two decreases; the refused calls left no row.
        QCOMPARE(Rows(all.sql, all.params).size(), 4);
    }

    // Each posting is one transaction: a failure at any statement leaves
    // every table as it was.
    void failuresLeaveNothing()
    {
        TestDatabase db;
        SetUpBooks();
        // Added outside the checked postings, since the expense below is refused without its type.
        QVERIFY(AddEntryType(EntrySide::Expense, "房租", ""));
        const PostingContext ctx = PostingContext::Current();
        // All postings run on one database in this order. The asset opening must stay ahead of the
        // increase, because an opening is refused once a movement exists.
        const QList<QPair<const char*, std::function<void()>>> postings{
            {"withdrawal", [&] { QVERIFY(PostWithdrawal(ctx, {"100001", "100001", Money(5), ""})); }},
            {"deposit", [&] { QVERIFY(PostDeposit(ctx, {"100002", "100001", Money(5), ""})); }},
            {"transfer", [&] { QVERIFY(PostTransfer(ctx, {"100001", "100002", "100001", Money(5), ""})); }},
            {"expense", [&] { QVERIFY(PostExpenseIncome(ctx, {EntrySide::Expense, "房租", Money(5), "100001", "100001", ""})); }},
            {"asset opening", [&] { QVERIFY(OpenFixedAssets(ctx, Money(5))); }},
            {"asset increase", [&] { QVERIFY(PostAssetIncrease(ctx, {Money(5), "100001", ""})); }},
        };
        for (const auto& [name, post] : postings) {
            int statements = 0;
            QCOMPARE(CheckFailureAtEveryStatement(post, &statements), QString());
            // Guards against an empty check: if hardly any statements were counted, the failures
            // would have proved nothing about the posting.
            QVERIFY2(statements >= 3, name);
        }
    }
};

KZM_TEST_GUILESS(TestCashAndAssets)

} // namespace test_cash_and_assets

#include "test_cash_and_assets.moc"
