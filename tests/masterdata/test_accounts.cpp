// Cash and bank accounts and payment methods: the cash account, opening
// amounts, balances that postings moved, names the journal refers to,
// deletion, refused input.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/yhzh.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QPushButton>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_accounts {

using namespace masterdata;

namespace {

// The opening balance is passed as text and goes through Money::fromString, so "300.5" can be
// given as it is read back; left out, it is zero. The note is no parameter: a test that needs one
// sets it on the returned value.
AccountInput Account(const QString& type, const QString& name, const QString& balance = "0")
{
    AccountInput in;
    in.type = type;
    in.name = name;
    in.balance = Money::fromString(balance);
    return in;
}

// Reads the stored row by SQL and not through an account function or a window, so a comparison
// shows what was really written. The result is text, hence the expected values "300.5" and "1000".
QString Balance(const QString& code)
{
    return QueryScalar("select yh_zje from kzm_yhzh where yh_sn=?", {code});
}

// A posting: the journal row naming the account, and its balance moved by code.
void Post(const QString& code, const QString& amount, const QString& kind)
{
    // The journal refers to an account by its name, not by its code, so the name is looked up
    // first. This is why a posted account may not be renamed: its journal rows would no longer
    // lead to it.
    const QString name = QueryScalar("select yh_name from kzm_yhzh where yh_sn=?", {code});
    ExecSql("insert into kzm_xjyh (xj_rq, gl_djh, xj_je, xj_kmmc) values ('2024-03-01', 'CJ1', ?, ?)",
            {Money::fromString(amount), name});
    // The kind decides the direction. The tests below rely on "cg" taking the amount off (1200 -
    // 200 = 1000) and "xs" adding it (0 + 50 = 50).
    QVERIFY(AdjustBankAccount(code, Money::fromString(amount), kind));
}

} // namespace

class TestAccounts : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and after each data row, also when a check
    // failed, so program state left by one run does not reach the next.
    void cleanup() { ClearProgramState(); }

    // Account 100001 is the cash account. An empty refusal() means success, so its opening amount
    // may be set although modifying and deleting it are refused.
    void cashAccount()
    {
        TestDatabase db;
        QCOMPARE(ModifyAccount("100001", Account("现金", "现金", "5")).refusal(), QStringLiteral("“现金”不能修改！"));
        QCOMPARE(DeleteAccount("100001").refusal(), QStringLiteral("“现金”不能删除！"));
        QCOMPARE(SetAccountOpeningAmount("100001", Money::fromString("300.5")).refusal(), QString());
        QCOMPARE(Balance("100001"), QStringLiteral("300.5"));
        // No other account may take its name.
        QCOMPARE(AddAccount(Account("现金", "现金")).refusal(), QStringLiteral("账户名称不能重复！"));
        // The same name rule holds on the modify path, where the clash is with another row and not
        // with the account's own name.
        QCOMPARE(ModifyAccount("100002", Account("银行", "现金")).refusal(), QStringLiteral("账户名称不能重复！"));
    }

    // Once a posting has named an account, its opening amount, balance and
    // name are the postings'; type and note may still change.
    void postedAccountKeepsBalanceAndName()
    {
        TestDatabase db;
        // The starting data ends at code 100003, so the first account added here gets 100004.
        const QString code = AddAccount(Account("银行", "农行帐号", "1000")).value();
        QCOMPARE(code, QStringLiteral("100004"));
        QCOMPARE(Balance(code), QStringLiteral("1000"));
        QVERIFY(!AccountHasJournal(code));
        // Without a posting, the balance in the input is taken over as the new opening amount:
        // 1000 becomes 1200.
        QCOMPARE(ModifyAccount(code, Account("银行", "农行帐号", "1200")).refusal(), QString()); // no posting yet
        QCOMPARE(Balance(code), QStringLiteral("1200"));

        // The balance goes from 1200 to 1000, while a dialog opened earlier would still hold 1200.
        // The modify below uses just that difference.
        Post(code, "200", "cg");
        QCOMPARE(Balance(code), QStringLiteral("1000"));
        QCOMPARE(SetAccountOpeningAmount(code, Money::fromString("5000")).refusal(),
                 QStringLiteral("该银行账户已有业务发生，不能建立期初帐！"));
        // The input carries 1200 although 1000 is stored. The save must succeed and still leave
        // 1000, because writing the figure back would undo the posting of 200. The blanks around
        // the type test that it is trimmed.
        AccountInput in = Account(" 全部银行合计 ", "农行帐号", "1200"); // the figure the dialog showed
        in.note = QStringLiteral("基本户");
        QCOMPARE(ModifyAccount(code, in).refusal(), QString());
        QCOMPARE(Balance(code), QStringLiteral("1000"));
        QCOMPARE(QueryScalar("select yh_type || '/' || yh_note from kzm_yhzh where yh_sn=?", {code}),
                 QStringLiteral("全部银行合计/基本户"));
        // Only the name differs from what is stored in a way that is refused here. The query after
        // it proves that the refusal came before the row was written.
        QCOMPARE(ModifyAccount(code, Account("银行", "农行新帐号")).refusal(),
                 QStringLiteral("该银行账户已有业务发生，不能修改账户名称！"));
        QCOMPARE(QueryScalar("select yh_name from kzm_yhzh where yh_sn=?", {code}), QStringLiteral("农行帐号"));
        QCOMPARE(DeleteAccount(code).refusal(), QStringLiteral("该银行账户已有业务发生，不能删除！"));
    }

    // The reference is an insert statement with one placeholder for the account's name; an empty
    // one means that nothing refers to the account. An empty message means that the deletion is
    // expected to succeed.
    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("reference"); // ? the account's name
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("message");
        QTest::newRow("unused") << QString() << "0" << QString();
        QTest::newRow("journal") << "insert into kzm_xjyh (gl_djh, xj_kmmc) values ('X1', ?)" << "0"
                                 << "该银行账户已有业务发生，不能删除！";
        // A pending document names the account in sh_kmmc without any journal row, so looking at
        // the journal alone would let this account go.
        QTest::newRow("pending document") << "insert into kzm_shdj (gl_djh, sh_kmmc) values ('CJ1', ?)" << "0"
                                          << "该银行账户已有业务发生，不能删除！";
        // Nothing refers to the account here, so the balance alone refuses the deletion. Any
        // amount other than zero is enough, even 0.01.
        QTest::newRow("opening amount") << QString() << "0.01" << "该银行账户余额不为零，不能删除！";
    }
    void deleteRefusals()
    {
        QFETCH(QString, reference);
        QFETCH(QString, balance);
        QFETCH(QString, message);
        TestDatabase db;
        const QString code = AddAccount(Account("银行", "中行帐号", balance)).value();
        if (!reference.isEmpty()) ExecSql(reference, {QStringLiteral("中行帐号")});
        // The check and the deletion must give the same answer. The check runs first and must
        // change nothing, or the deletion after it would no longer find the account.
        QCOMPARE(CheckAccountDelete(code).refusal(), message);
        QCOMPARE(DeleteAccount(code).refusal(), message);
        // The account's own row is counted: 0 after a deletion, 1 after a refusal.
        QCOMPARE(QueryScalar("select count(*) from kzm_yhzh where yh_sn=?", {code}), message.isEmpty() ? "0" : "1");
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // With both fields empty the name is reported, which fixes the order of the checks: name
        // before type.
        QTest::newRow("both empty") << "" << "" << "账户名称必须填写！";
        QTest::newRow("no type") << " " << "招行帐号" << "账户类型必须填写！";
        // 17 characters are one more than the limit of 16.
        QTest::newRow("name too long") << "银行" << QString(17, 'n') << "账户名称不能超过16个字符！";
        // The blanks around the name must be cut off before names are compared; otherwise this
        // would pass as a new name beside the existing one.
        QTest::newRow("name taken") << "银行" << " 工行帐号 " << "账户名称不能重复！";
    }
    // Each row tries the same bad input twice, as a new account and as a change to 100003, since
    // both paths must apply the same rules.
    void badInputWritesNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestDatabase db;
        QCOMPARE(AddAccount(Account(type, name, "10")).refusal(), message);
        // The starting data holds three accounts, so a fourth would mean that the refused one was
        // stored.
        QCOMPARE(QueryScalar("select count(*) from kzm_yhzh"), QStringLiteral("3"));
        QCOMPARE(ModifyAccount("100003", Account(type, name, "10")).refusal(), message);
        // Name and balance are joined into one text: the old name followed by 0. The 10 from the
        // input must not appear.
        QCOMPARE(QueryScalar("select yh_name || yh_zje from kzm_yhzh where yh_sn='100003'"), QStringLiteral("建行帐号0"));
    }

    void storedTexts()
    {
        TestDatabase db;
        const QString code = AddAccount(Account("银行(对公)", "招行-1")).value();
        QCOMPARE(QueryScalar("select yh_type || '/' || yh_name from kzm_yhzh where yh_sn=?", {code}),
                 QStringLiteral("银行(对公)/招行-1")); // names keep ( ) -
        // Payment method names are stored with the ASCII comma turned into the full-width one and
        // the outer blanks removed. The result is tested with ok() before *m is read, as it holds
        // a code only on success.
        const auto m = AddPaymentMethod(" 支票,电汇 ");
        QVERIFY(m.ok());
        QCOMPARE(QueryScalar("select fk_name from kzm_fkfs where fk_sn=?", {*m}), QStringLiteral("支票，电汇"));
        QCOMPARE(AddPaymentMethod("  ").refusal(), QStringLiteral("付款方式必须填写！"));
        QCOMPARE(AddPaymentMethod(QString(33, 'x')).refusal(), QStringLiteral("付款方式不能超过32个字符！"));
        // Two methods exist from the start and one was added. The blank name and the one of 33
        // characters added nothing.
        QCOMPARE(QueryScalar("select count(*) from kzm_fkfs"), QStringLiteral("3"));
        DeletePaymentMethod(*m);
        QCOMPARE(QueryScalar("select count(*) from kzm_fkfs"), QStringLiteral("2"));
    }

    // The list window: the cash account is refused before any dialog; the
    // opening amount is refused once the journal names the account.
    void listWindow()
    {
        TestDatabase db;
        MessageRecorder rec;
        // After Kept the global F_Yhzh points to the window, so the lines below can use it
        // directly.
        Kept(F_Yhzh)->show();
        QCOMPARE(F_Yhzh->cxGrid->rowCount(), 3);
        // The footer under the type column shows the number of rows and not a type.
        QCOMPARE(F_Yhzh->cxGrid->footerDisplay("yh_type"), QStringLiteral("3"));
        // The buttons act on the current record of Q_Yhzh, so a test chooses an account by
        // locating it there.
        F_DataModule->query("Q_Yhzh")->locate("yh_sn", QStringLiteral("100001"));
        F_Yhzh->btnModi->click();
        F_Yhzh->btnDele->click();
        // The whole list is compared, not just its end: each click gives exactly one message, and
        // no question was asked before the refusal.
        QCOMPARE(rec.texts(), QStringList({"“现金”不能修改！", "“现金”不能删除！"}));
        Post("100002", "50", "xs");
        F_DataModule->query("Q_Yhzh")->locate("yh_sn", QStringLiteral("100002"));
        F_Yhzh->btnQcje->click();
        QCOMPARE(rec.lastText(), QStringLiteral("该银行账户已有业务发生，不能建立期初帐！"));
        // The modify dialog shows the posted account with name and balance locked.
        bool nameOpen = true, balanceOpen = true, stillShown = true;
        Money shown;
        // The answer must be registered before run() is called, because run() does not return
        // while the dialog is open. What the answer sees is kept in variables and checked
        // afterwards. They start as true, so the test also fails if the answer never runs.
        AnswerNextDialog<TF_Yhzh_Modi>([&](TF_Yhzh_Modi* d) {
            nameOpen = d->tname->isEnabled();
            balanceOpen = d->tje->isEnabled();
            shown = d->tje->value();
            d->tnote->setText("收款户");
            d->btnSave->click();
            stillShown = d->isVisible();
            if (stillShown) d->closeWithoutAsking(); // never leave the test waiting
        });
        // run() returns the code of the saved account, which tells a save from a dialog that was
        // just closed.
        QCOMPARE(Kept(F_Yhzh_Modi)->run(QStringLiteral("100002")), std::optional<QString>(QStringLiteral("100002")));
        QVERIFY(!nameOpen);
        QVERIFY(!balanceOpen);
        QCOMPARE(shown, Money(50));
        QVERIFY(!stillShown);
        // The list must show the new note at once, with the modified account still its current
        // record.
        QCOMPARE(F_DataModule->query("Q_Yhzh")->str("yh_note"), QStringLiteral("收款户"));
        QCOMPARE(Balance("100002"), QStringLiteral("50"));
        // Both windows are deleted while the database still exists; db is destroyed only at the
        // end of the function.
        delete F_Yhzh_Modi;
        delete F_Yhzh;
    }
};

KZM_TEST(TestAccounts)

} // namespace test_accounts

#include "test_accounts.moc"
