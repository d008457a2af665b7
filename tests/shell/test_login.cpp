// Passwords, the login, the lock screen and the password change.
#include "core/comm.h"
#include "core/dcomm.h"
#include "shell/login.h"
#include "shell/mainform.h"
#include "core/passwords.h"
#include "shell/pwdmodi.h"
#include "core/textutil.h"
#include "shell/xtsd.h"
#include "dialogs.h"
#include "messages.h"
#include "testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_login {

using namespace sales;

namespace {
// Reads a_pwd exactly as the table holds it, so a test can compare the text before and after a
// login. The name alone picks the row, which is why sameNameTwice, with two rows of one name,
// queries by role as well.
QString StoredPassword(const QString& name)
{
    return QueryScalar("select a_pwd from kzm_admin where a_name=?", {name});
}

// The password comes as a SqlValue, not a QString, so that null can be stored as well as an empty
// text. The a_sn is the same in every row added here, so two operators of one test are told apart
// by name, role or password.
void AddOperator(const QString& name, const QString& role, const SqlValue& pwd)
{
    ExecSql("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', ?, ?, ?)", {name, role, pwd});
}

// A stored text of the table: "hash:x" stands for the stored form of x.
SqlValue StoredForm(const QString& text)
{
    // The word itself is the marker for SQL null, so a clear password spelled "null" cannot be
    // written in the data table.
    if (text == "null") return SqlValue::null();
    // mid(5) drops the five characters of the marker: "hash:Pa ss" stores the hash of "Pa ss", and
    // "hash:" alone stores the hash of the empty password.
    if (text.startsWith("hash:")) return HashPassword(text.mid(5));
    return text;
}
} // namespace

// Windows a test works on directly are shown with show(), which returns at once. Where the main
// window opens a dialog modally, AnswerNextDialog must get its callback beforehand, because the
// opening call returns only after that dialog has closed. The current operator lives in globals,
// which the tests set or check around each login.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void normalise_data()
    {
        // Qt Test finds the values by column name at run time, so these names must stay the same
        // as those in the QFETCH lines of normalise().
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks around") << "  abc  " << "abc";
        QTest::newRow("tabs and line ends") << "\tab c\r\n" << "ab c";
        // A hex escape swallows all the hex digits that follow it, and "x" is not one. The literal
        // is therefore three characters, 0x01, "x" and 0x1f, of which the middle one must remain.
        QTest::newRow("control characters") << QString("\x01x\x1f") << "x";
        QTest::newRow("inner blanks stay") << "a  b" << "a  b";
        QTest::newRow("only blanks") << "   " << "";
        // The blank here is U+3000. QString::trimmed() would strip it too, so NormalisePassword
        // cannot be replaced by trimmed() without breaking this row.
        QTest::newRow("full-width blank is a character") << "　a　" << "　a　";
    }
    void normalise()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(NormalisePassword(typed), expected);
    }

    void storedForm()
    {
        // The same password is hashed twice on purpose: the two texts must differ, yet both must
        // accept it below. A stored hash can therefore be checked only through
        // MatchStoredPassword, never by hashing again and comparing.
        const QString a = HashPassword("秘密 pass");
        const QString b = HashPassword("秘密 pass");
        QVERIFY(a.startsWith("$argon2id$"));
        QVERIFY(a.size() < 128); // a_pwd is varchar(128)
        QVERIFY(a != b);         // a salt of its own each time
        QVERIFY(IsHashedPassword(a));
        QVERIFY(!IsHashedPassword("秘密 pass"));
        // The blanks around the typed text are dropped before the comparison, while the blank
        // inside counts: "秘密pass" is refused two lines further down.
        QCOMPARE(MatchStoredPassword(a, " 秘密 pass "), PasswordMatch::Accepted);
        QCOMPARE(MatchStoredPassword(b, "秘密 pass"), PasswordMatch::Accepted);
        QCOMPARE(MatchStoredPassword(a, "秘密pass"), PasswordMatch::Refused);
        // A text that has the hash prefix but no complete hash behind it must be refused, even
        // when nothing is typed.
        QCOMPARE(MatchStoredPassword("$argon2id$broken", ""), PasswordMatch::Refused);
    }

    // One operator row with a stored text; a typed password; whether it logs
    // in, and what a_pwd holds afterwards ("clear" unchanged, "hash:x" the
    // stored form of x).
    void verify_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("after");
        // A row still in clear text is turned into its hash by the first login that succeeds; a
        // refused login leaves it as it was.
        QTest::newRow("clear, typed as stored") << "abc" << "abc" << true << "hash:abc";
        QTest::newRow("clear, blanks around") << "abc" << "  abc\t" << true << "hash:abc";
        QTest::newRow("clear, wrong") << "abc" << "abd" << false << "clear";
        QTest::newRow("clear, inner blank differs") << "a bc" << "abc" << false << "clear";
        // The stored comma is full-width and the typed one half-width, and they still match. What
        // gets hashed is the typed text, "a,b(1)", not the form that was stored.
        QTest::newRow("clear in name form") << "a，b(1)" << "a,b(1)" << true << "hash:a,b(1)";
        QTest::newRow("clear in name form, typed so") << "a，b" << "a，b" << true << "hash:a，b";
        QTest::newRow("empty, empty typed") << "" << "" << true << "hash:";
        QTest::newRow("empty, blanks typed") << "" << "   " << true << "hash:";
        QTest::newRow("empty, something typed") << "" << "x" << false << "clear";
        // Null counts as an empty password, and the login replaces it with the hash of the empty
        // text.
        QTest::newRow("null, empty typed") << "null" << "" << true << "hash:";
        QTest::newRow("hashed, right") << "hash:Pa ss" << " Pa ss " << true << "hash:Pa ss";
        QTest::newRow("hashed, case differs") << "hash:Pa ss" << "pa ss" << false << "hash:Pa ss";
        // The salt is new each time, so the hash is not known when this table is built. "{stored}"
        // is a placeholder that verify() replaces with the text it reads back from the row.
        QTest::newRow("hashed, the hash typed") << "hash:abc" << "{stored}" << false << "hash:abc";
    }
    void verify()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, after);
        TestDatabase db;
        AddOperator("张三", "100001", StoredForm(stored));
        // Read back after the insert, because StoredForm may have made a hash whose text cannot be
        // worked out a second time.
        const QString before = StoredPassword("张三");
        if (typed == "{stored}") typed = before;

        const std::optional<OperatorRow> op = VerifyOperatorPassword("张三", typed);
        QCOMPARE(op.has_value(), accepted);
        if (op) {
            QCOMPARE(op->name, QString("张三"));
            QCOMPARE(op->role, QString("100001"));
        }
        // Read before the second login below, so that the checks see what the first one left in
        // the row.
        const QString now = StoredPassword("张三");
        // Applies to rows expected to stay clear and to all refusals. An accepted login on a
        // hashed row is not held to the identical text, only to a hash that still matches.
        if (after == "clear" || !accepted) {
            QCOMPARE(now, before);
        }
        if (after != "clear") {
            QVERIFY2(IsHashedPassword(now), qPrintable(now));
            // mid(5) strips the marker again, so "hash:" checks the stored text against the empty
            // password.
            QCOMPARE(MatchStoredPassword(now, after.mid(5)), PasswordMatch::Accepted);
            // A row that began as clear text or null must have been rewritten; one that began as a
            // hash has no such duty.
            if (!stored.startsWith("hash:")) QVERIFY(now != before);
            // The next login checks the hash.
            QCOMPARE(VerifyOperatorPassword("张三", typed).has_value(), accepted);
        }
    }

    // Two rows of one name: the first whose password verifies is taken.
    void sameNameTwice()
    {
        TestDatabase db;
        AddOperator("李四", "100001", "one");
        AddOperator("李四", "100009", "two");
        const auto op = VerifyOperatorPassword("李四", "two");
        QVERIFY(op.has_value());
        // The role is the only thing in the result that tells the two rows apart: 100009 shows
        // that the second row was taken after the first had refused "two".
        QCOMPARE(op->role, QString("100009"));
        // The row that was tried and refused keeps its clear text; only the row that verified may
        // be rewritten as a hash.
        QCOMPARE(QueryScalar("select a_pwd from kzm_admin where r_sn='100001' and a_name='李四'"), QString("one"));
        // An empty password is accepted for an operator whose a_pwd is empty or null, but a name
        // without a row must not be mistaken for that.
        QVERIFY(!VerifyOperatorPassword("王五", "").has_value());
    }

    // A fresh database: admin without a password logs in at once.
    void firstLogin()
    {
        TestDatabase db;
        MessageRecorder msgs;
        TF_MainForm main;
        TF_Login login;
        login.show();
        QCOMPARE(login.windowTitle(), QString("Zelvo工业进销存管理系统 ---- 操作员登录"));
        QCOMPARE(login.comAdmin->currentText(), QString("admin"));
        QVERIFY(!login.comAdmin->isEditable());
        QCOMPARE(login.tpwd->echoMode(), QLineEdit::Password);
        QVERIFY(login.RzPanel_Zt1->isVisible());
        QVERIFY(!login.RzPanel_Zt2->isVisible());

        // Wrong password: the message, the box emptied, the window stays.
        login.tpwd->setText("nonsense");
        // F5 in the password box does the work of the OK button; cancel() takes the other way and
        // clicks btnOK.
        QTest::keyClick(login.tpwd, Qt::Key_F5);
        QCOMPARE(msgs.texts(), QStringList{"用户密码不正确，请重新输入！"});
        QCOMPARE(msgs.messages()[0].title, QString("系统提示"));
        QVERIFY(login.tpwd->text().isEmpty());
        QVERIFY(login.isVisible());
        QCOMPARE(QueryScalar("select count(*) from kzm_log"), QString("0"));
        // A refused login must not touch the current operator. The test does not clear the name
        // itself, so it also needs the global to be empty on entry.
        QVERIFY(CurrentOperatorName.isEmpty());

        // Enter logs in with the empty password.
        QTest::keyClick(login.tpwd, Qt::Key_Return);
        QVERIFY(!login.isVisible());
        QVERIFY(login.loginDone());
        // A successful login publishes the operator, the role and the account set in globals that
        // the rest of the program reads, and result() gives the same name and role to the caller.
        QCOMPARE(CurrentOperatorName, QString("admin"));
        QCOMPARE(CurrentOperatorRole, QString("100001"));
        QCOMPARE(AccountSetFile, QString("kzm.mdb"));
        QCOMPARE(AccountSetName, QString("系统默认帐套"));
        QCOMPARE(AccountSetChosen, QString("0"));
        // Joining the two columns with "|" lets one scalar query check both, operator and note.
        QCOMPARE(QueryScalar("select a_name || '|' || log_note from kzm_log"), QString("admin|登录系统"));
        // The login with the empty password has already replaced the empty a_pwd of admin with a
        // hash, so the second login below runs against that hash.
        QVERIFY(IsHashedPassword(StoredPassword("admin")));
        QCOMPARE(login.result()->operatorName, QString("admin"));
        QCOMPARE(login.result()->role, QString("100001"));

        // The main window, having opened the login, shows the operator.
        AnswerNextDialog<TF_Login>([](TF_Login* l) { QTest::keyClick(l->tpwd, Qt::Key_Return); });
        QVERIFY(main.logIn(TF_MainForm::LoginMode::FirstLogin));
        // Zero means the callback was used up, so the login window really was opened by logIn().
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(main.RzStatusPane_Admin->text(), QString("操作员：admin"));
        QCOMPARE(main.RzStatusPane_Rj->text(), QString("Zelvo软件"));
        QVERIFY(main.Timer1->isActive());
        QCOMPARE(main.Timer1->interval(), 200);
        QVERIFY(!ProgramEndRequested());
    }

    // Cancelling a change of operator keeps the operator; cancelling the
    // first login ends the program.
    void cancel()
    {
        TestDatabase db;
        MessageRecorder msgs;
        AddOperator("张三", "100002", "pw");
        // The operator is set by hand instead of through a login, which keeps kzm_log empty for
        // the count after the loop.
        CurrentOperatorName = "admin";
        CurrentOperatorRole = "100001";
        TF_MainForm main;
        TF_Login login;
        for (auto how : {0, 1, 2}) { // 取消, Esc, the close box
            login.show();
            login.comAdmin->setCurrentIndex(login.comAdmin->findText("张三"));
            // The right password is in the box each time, so a way of closing that logged in by
            // mistake would show as a change of operator.
            login.tpwd->setText("pw");
            if (how == 0) login.btnCancel->click();
            else if (how == 1) QTest::keyClick(login.tpwd, Qt::Key_Escape);
            else login.close();
            QVERIFY(!login.isVisible());
            // An empty result is how the caller learns of the cancel. Closing the login window
            // does not end the program by itself; that follows from the mode given to logIn(), as
            // the last part of this test shows.
            QVERIFY(!login.result());
            QVERIFY(!ProgramEndRequested());
            QCOMPARE(CurrentOperatorName, QString("admin"));
            QCOMPARE(CurrentOperatorRole, QString("100001"));
        }
        QCOMPARE(QueryScalar("select count(*) from kzm_log"), QString("0"));

        // The main window's change of operator, cancelled.
        AnswerNextDialog<TF_Login>([](TF_Login* l) { QTest::keyClick(l->tpwd, Qt::Key_Escape); });
        QVERIFY(!main.logIn(TF_MainForm::LoginMode::ChangeOperator));
        QVERIFY(!ProgramEndRequested());
        QCOMPARE(CurrentOperatorName, QString("admin"));

        // Change of operator.
        login.show();
        login.comAdmin->setCurrentIndex(login.comAdmin->findText("张三"));
        login.tpwd->setText("pw ");
        login.btnOK->click();
        QCOMPARE(CurrentOperatorName, QString("张三"));
        QCOMPARE(CurrentOperatorRole, QString("100002"));
        QCOMPARE(QueryScalar("select a_name from kzm_log"), QString("张三"));
        // All notes of the log are joined into one text, so the typed password is looked for in
        // every entry at once.
        QVERIFY(!QueryScalar("select group_concat(log_note) from kzm_log").contains("pw"));

        AnswerNextDialog<TF_Login>([](TF_Login* l) { QTest::keyClick(l->tpwd, Qt::Key_Escape); });
        QVERIFY(!main.logIn(TF_MainForm::LoginMode::FirstLogin));
        QCOMPARE(PendingDialogAnswers(), 0);
        // This part stands last because the checks above need ProgramEndRequested() to be still
        // false.
        QVERIFY(ProgramEndRequested());
        QVERIFY(msgs.messages().isEmpty());
    }

    void lockScreen()
    {
        TestDatabase db;
        MessageRecorder msgs;
        AddOperator("张三", "100001", "secret");
        // The lock window shows this name and checks the typed password against this operator, so
        // it must be set before show().
        CurrentOperatorName = "张三";
        TF_Xtsd lock;
        QVERIFY(lock.windowFlags() & Qt::FramelessWindowHint);
        lock.show();
        QCOMPARE(lock.lAdmin->text(), QString("张三"));
        // No way out without the password.
        lock.close();
        QVERIFY(lock.isVisible());
        QTest::keyClick(lock.tpwd, Qt::Key_Escape);
        QVERIFY(lock.isVisible());
        QTest::keyClick(lock.tpwd, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(lock.isVisible());
        lock.tpwd->setText("wrong");
        QTest::keyClick(lock.tpwd, Qt::Key_F5);
        QCOMPARE(msgs.texts(), QStringList{"用户密码错误，请重新输入！"});
        QVERIFY(lock.tpwd->text().isEmpty());
        QVERIFY(lock.isVisible());
        // Another operator's password does not unlock.
        AddOperator("李四", "100001", "other");
        // "other" is a valid password in the table, but it belongs to 李四 while 张三 is the current
        // operator.
        lock.tpwd->setText("other");
        lock.btnOK->click();
        QVERIFY(lock.isVisible());
        lock.tpwd->setText("  secret ");
        QTest::keyClick(lock.tpwd, Qt::Key_F5);
        QVERIFY(!lock.isVisible());
        // The two messages come from "wrong" and "other". The refused attempts to close and the
        // final unlock add none.
        QCOMPARE(msgs.messages().size(), 2);
        // Unlocking verifies the password as a login does, so the clear "secret" is now a hash,
        // and the second unlock below is checked against that hash.
        QVERIFY(IsHashedPassword(StoredPassword("张三")));
        // Shown again, it is locked again.
        lock.show();
        // The window object is used again, so show() has to empty the box and refuse closing anew;
        // otherwise the password typed earlier would still stand there.
        QVERIFY(lock.tpwd->text().isEmpty());
        lock.close();
        QVERIFY(lock.isVisible());
        lock.tpwd->setText("secret");
        lock.btnOK->click();
        QVERIFY(!lock.isVisible());
    }

    // F2 on the main window locks the screen until the password is typed.
    void f2Locks()
    {
        TestDatabase db;
        MessageRecorder msgs;
        CurrentOperatorName = "admin";
        TF_MainForm main;
        main.show();
        // The key press below needs a main window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // A failing QVERIFY inside the callback would leave only the callback, so the findings are
        // kept in flags and checked once the lock has closed.
        bool wasLocked = false, closeRefused = false, unlocked = false;
        AnswerNextDialog<TF_Xtsd>([&](TF_Xtsd*) {
            wasLocked = F_Xtsd && F_Xtsd->isVisible() && QApplication::activeModalWidget() == F_Xtsd;
            if (!F_Xtsd) return;
            F_Xtsd->close();
            closeRefused = F_Xtsd->isVisible();
            F_Xtsd->btnOK->click(); // the empty password of admin
            unlocked = !F_Xtsd->isVisible();
            if (!unlocked) F_Xtsd->closeWithoutAsking(QDialog::Rejected); // never leave the test waiting
        });
        // This call returns only when the modal lock window has closed; the callback above runs in
        // the meantime.
        QTest::keyClick(&main, Qt::Key_F2);
        QVERIFY(wasLocked);
        QVERIFY(closeRefused);
        QVERIFY(unlocked);
        QVERIFY(msgs.messages().isEmpty());
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed") << "old" << "new1" << "new1" << "密码修改成功！";
        // Both texts are normalised before use: " old" passes as the current password, and "new1
        // " equals "new1".
        QTest::newRow("confirmation with trailing blanks") << " old" << "new1" << "new1  " << "密码修改成功！";
        QTest::newRow("confirmation differs") << "old" << "new1" << "new2" << "新密码和验证密码不一致，不能修改密码！";
        QTest::newRow("current wrong") << "olx" << "new1" << "new1" << "当前密码错误，不能修改密码！";
        // The order of the checks is fixed here: when both faults are present, the clerk sees only
        // the one about the confirmation.
        QTest::newRow("both wrong: confirmation first") << "olx" << "new1" << "new2"
                                                        << "新密码和验证密码不一致，不能修改密码！";
    }
    void changePassword()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        TestDatabase db;
        MessageRecorder msgs;
        AddOperator("张三", "100001", "old");
        CurrentOperatorName = "张三";
        TF_PwdModi w;
        w.show();
        QCOMPARE(w.aname->text(), QString("张三"));
        w.tOldPwd->setText(current);
        w.tnewpwd->setText(newPassword);
        w.tnewpwd2->setText(confirmation);
        QTest::keyClick(w.tOldPwd, Qt::Key_F5);
        QCOMPARE(msgs.texts(), QStringList{message});
        // The expected message decides all later expectations: on success the window closes and
        // only "new1" logs in, on a refusal it stays open and only "old" does.
        const bool changed = message == "密码修改成功！";
        QCOMPARE(w.isVisible(), !changed);
        QCOMPARE(VerifyOperatorPassword("张三", "new1").has_value(), changed);
        QCOMPARE(VerifyOperatorPassword("张三", "old").has_value(), !changed);
        QVERIFY(changed ? IsHashedPassword(StoredPassword("张三")) : true);
    }

    void newPasswordRefusesPunctuation()
    {
        TestDatabase db;
        TF_PwdModi w;
        w.show();
        // keyClicks sends the text as single key presses, so the boxes can refuse characters as
        // they are typed.
        QTest::keyClicks(w.tnewpwd, "a-b.c*d");
        QTest::keyClicks(w.tnewpwd2, "x@y?z");
        QTest::keyClicks(w.tOldPwd, "p-q.r");
        // "-" and "." are dropped and "*" is kept, so "a-b.c*d" becomes "abc*d". The box for the
        // confirmation drops "@" and "?" likewise.
        QCOMPARE(w.tnewpwd->text(), QString("abc*d"));
        QCOMPARE(w.tnewpwd2->text(), QString("xyz"));
        // The box for the current password takes every character typed here, since a password
        // already stored may contain them.
        QCOMPARE(w.tOldPwd->text(), QString("p-q.r"));
        QTest::keyClick(w.tOldPwd, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        w.show();
        QVERIFY(w.tnewpwd->text().isEmpty());
    }
};

KZM_TEST(TestLogin)

} // namespace test_login

#include "test_login.moc"
