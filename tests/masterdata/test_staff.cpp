// Staff: deletion only while nothing names the member, refused input, the
// list window and the scopes of the handler combos.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/user.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "previews.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_staff {

using namespace masterdata;

namespace {

// Sets only the name; the other fields keep StaffInput's defaults. The combo test relies on those
// defaults leaving the purchase, sales and stock scopes switched on.
StaffInput Member(const QString& name)
{
    StaffInput in;
    in.name = name;
    return in;
}

// Joins an entry's caption and its stored data as "text/data", so comparing one list checks
// wording, code and order together.
QStringList Items(const QComboBox& c)
{
    QStringList l;
    for (int i = 0; i < c.count(); ++i) l << c.itemText(i) + QLatin1Char('/') + c.itemData(i).toString();
    return l;
}

} // namespace

// The tests start from a fresh TestDatabase that already holds one unnamed member, 100001. That is
// why the first member added gets 100002 and why row counts are one higher than the number of
// additions.
class TestStaff : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also when the test failed, so
    // program state does not leak into the next one.
    void cleanup() { ClearProgramState(); }

    // Qt Test runs deleteRefusedWhileInUse once per row here. Some tables refer to a member by
    // code and others by name, so the check has to look for both.
    void deleteRefusedWhileInUse_data()
    {
        QTest::addColumn<QString>("reference"); // ?1 the code, ?2 the name
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("purchase receipt") << "insert into kzm_jhd (j_sn, u_sn) values ('CJ1', ?1)" << true;
        QTest::newRow("purchase return") << "insert into kzm_thd (gl_djh, u_sn) values ('CT1', ?1)" << true;
        QTest::newRow("sale") << "insert into kzm_lsxsd (gl_djh, u_sn) values ('XS1', ?1)" << true;
        QTest::newRow("pending document") << "insert into kzm_shdj (gl_djh, u_sn) values ('CJ2', ?1)" << true;
        QTest::newRow("expense") << "insert into kzm_yyfy (fy_lx, u_sn) values ('房租', ?1)" << true;
        QTest::newRow("payment") << "insert into kzm_ghsfk (gf_sn, u_sn) values ('GF1', ?1)" << true;
        QTest::newRow("cash journal by name") << "insert into kzm_xjyh (gl_djh, u_name) values ('X1', ?2)" << true;
        QTest::newRow("fixed asset by name") << "insert into kzm_zcmx (zc_lx, u_name) values ('买入', ?2)" << true;
        // The journal has a row, but under another name, so the deletion must go through. A check
        // that only asked whether the table had rows would fail here.
        QTest::newRow("another member's name")
            << "insert into kzm_xjyh (gl_djh, u_name) values ('X1', '别人')" << false;
    }
    void deleteRefusedWhileInUse()
    {
        QFETCH(QString, reference);
        QFETCH(bool, refused);
        TestDatabase db;
        const QString code = AddStaff(Member(QStringLiteral("张三"))).value();
        QCOMPARE(code, QStringLiteral("100002"));
        if (!reference.isEmpty()) {
            QString sql = reference;
            SqlParams params;
            // Parameters are bound by position once the markers become plain "?". A statement
            // using both markers would therefore need ?1 before ?2; the rows above use one at a
            // time.
            if (sql.contains("?1")) params << code;
            if (sql.contains("?2")) params << QStringLiteral("张三");
            sql.replace("?1", "?").replace("?2", "?");
            ExecSql(sql, params);
        }
        // An outcome that succeeded has an empty refusal, so the same comparison serves the
        // allowed and the refused rows.
        const QString message = refused ? QStringLiteral("该员工已发生过业务，不能删除！") : QString();
        // The check runs before the deletion because a successful DeleteStaff removes the member
        // it asks about. Both must give the same message.
        QCOMPARE(CheckStaffDelete(code).refusal(), message);
        QCOMPARE(DeleteStaff(code).refusal(), message);
        QCOMPARE(QueryScalar("select count(*) from kzm_user where u_sn=?", {code}), refused ? "1" : "0");
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "" << "员工姓名必须填写！";
        QTest::newRow("blanks") << "  " << "" << "员工姓名必须填写！";
        // The blanks around the name must be trimmed before the comparison, otherwise " 李四 " would
        // pass as a new name.
        QTest::newRow("taken") << " 李四 " << "" << "员工姓名不能重复！";
        QTest::newRow("taken in other case") << "tom" << "" << "员工姓名不能重复！";
        // 17 characters, one above the limit of 16.
        QTest::newRow("name too long") << QString(17, QChar(0x5F20)) << "" << "员工姓名不能超过16个字符！";
        // The name is valid and unused, so only the note, at 101 characters against a limit of
        // 100, can cause the refusal.
        QTest::newRow("note too long") << "王五" << QString(101, 'n') << "备注不能超过100个字符！";
    }
    void badInputWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(QString, message);
        TestDatabase db;
        QVERIFY(AddStaff(Member("李四")));
        QVERIFY(AddStaff(Member("Tom")));
        // A third member under a name of its own, so that the "taken" rows collide with somebody
        // else when ModifyStaff is given the same input.
        const QString other = AddStaff(Member("待改")).value();
        StaffInput in = Member(name);
        in.note = note;
        QCOMPARE(AddStaff(in).refusal(), message);
        // The seed member plus the three added above make 4; a fifth row would mean that the
        // refused AddStaff had written.
        QCOMPARE(QueryScalar("select count(*) from kzm_user"), QStringLiteral("4"));
        QCOMPARE(ModifyStaff(other, in).refusal(), message);
        QCOMPARE(QueryScalar("select u_name from kzm_user where u_sn=?", {other}), QStringLiteral("待改"));
    }

    void modifyKeepsCountersAndOwnName()
    {
        TestDatabase db;
        StaffInput in = Member("赵六");
        in.commission = Money::fromString("5.5");
        in.phone = QStringLiteral("0571-1");
        const QString code = AddStaff(in).value();
        // The two counters are not set through StaffInput here, so they are written straight to
        // the table. The different values 7 and 3 would reveal a reset as well as a swap.
        ExecSql("update kzm_user set u_cgpl=7, u_xspl=3 where u_sn=?", {code});
        // The input still carries the name, rate and phone from the addition; only the duty and
        // the sales scope change before it is sent again.
        in.duty = QStringLiteral("采购员");
        in.sales = false;
        QCOMPARE(ModifyStaff(code, in).refusal(), QString()); // its own name is no duplicate
        Query row("Row");
        row.setSql("select * from kzm_user where u_sn=?", {code});
        row.open();
        // The input has no such value: ZL are the pinyin initials of 赵六, derived from the name.
        QCOMPARE(row.str("u_jm"), QStringLiteral("ZL"));
        QCOMPARE(row.money("u_tc"), Money::fromString("5.5"));
        QCOMPARE(row.str("u_tele"), QStringLiteral("0571-1"));
        QCOMPARE(row.str("u_duty"), QStringLiteral("采购员"));
        QCOMPARE(row.integer("u_cgpl"), 7);
        QCOMPARE(row.integer("u_xspl"), 3);
        QVERIFY(!row.field("u_xs").asBoolean());
    }

    // Each document offers the staff of its scope; the unnamed seed member
    // is never offered but stays the default handler.
    void handlerCombosFollowTheScope()
    {
        TestDatabase db;
        StaffInput buyer = Member("采购甲");
        // With sales and stock off, the buyer is left with the purchase scope alone. The seller
        // below is the reverse, so each list must leave one of them out.
        buyer.sales = false;
        buyer.stock = false;
        QVERIFY(AddStaff(buyer));
        StaffInput seller = Member("销售乙");
        seller.purchase = false;
        QVERIFY(AddStaff(seller));
        QComboBox purchase, sales, stock;
        FillStaffCombo(&purchase, StaffScope::Purchase);
        FillStaffCombo(&sales, StaffScope::Sales);
        FillStaffCombo(&stock, StaffScope::Stock);
        // The last entry offers to add a handler and carries -1 instead of a staff code, so code
        // reading the combo has to tell the two apart.
        QCOMPARE(Items(purchase), QStringList({"采购甲/100002", "新增经办人...../-1"}));
        QCOMPARE(Items(sales), QStringList({"销售乙/100003", "新增经办人...../-1"}));
        QCOMPARE(Items(stock), QStringList({"销售乙/100003", "新增经办人...../-1"}));
        // QComboBox makes the first item added to an empty box current, so filling must reset the
        // selection for nothing to be chosen.
        QCOMPARE(purchase.currentIndex(), -1);
        QCOMPARE(DefaultStaffCode(), QStringLiteral("100001"));
    }

    void listWindow()
    {
        TestDatabase db;
        MessageRecorder rec;
        StaffInput a = Member("张三");
        a.phone = QStringLiteral("139");
        a.commission = Money::fromString("5.5");
        QVERIFY(AddStaff(a));
        StaffInput b = Member("李四");
        b.phone = QStringLiteral("138");
        QVERIFY(AddStaff(b));
        Kept(F_User)->show();
        QCOMPARE(F_User->cxGrid->rowCount(), 2); // the unnamed seed member is not listed
        QCOMPARE(F_User->cxGrid->footerDisplay("u_name"), QStringLiteral("合计人数：2"));
        // The search dialog: name OR phone.
        F_User->strname = QStringLiteral("zs");
        F_User->strtele = QStringLiteral("138");
        // "zs" matches 张三 by initials and "138" matches the phone of 李四. Joined by OR they give 2
        // rows; joined by AND they would give none.
        F_User->runSearchFilter();
        QCOMPARE(F_User->cxGrid->rowCount(), 2);
        F_User->strtele.clear();
        // The empty phone must drop out of the condition. If it matched everything, both rows
        // would stay instead of just 张三.
        F_User->runSearchFilter();
        QCOMPARE(F_User->cxGrid->rowCount(), 1);
        F_User->btnAllClick();
        QCOMPARE(F_User->cxGrid->rowCount(), 2);
        QCOMPARE(F_User->cxGrid->cellText(0, 2), QStringLiteral("5.50%"));
        // Changed through its dialog, which starts at what was saved.
        QVERIFY(F_User->cxGrid->query()->locate("u_name", QStringLiteral("张三")));
        // The answer is set up before the click below, because the dialog is opened and closed
        // within that click and the saved duty is read right after it.
        AnswerNextDialog<TF_User_Modi>([](TF_User_Modi* d) {
            // A failing QCOMPARE returns from the lambda at once. The guard still clicks OK then,
            // so the dialog cannot stay open and block the run; normally it fires after the duty
            // has been entered.
            const auto save = qScopeGuard([d] { d->btnOK->click(); });
            QCOMPARE(d->tname->text(), QStringLiteral("张三"));
            QCOMPARE(d->ttele->text(), QStringLiteral("139"));
            d->tduty->setText("组长");
        });
        F_User->btnModi->click();
        QCOMPARE(QueryScalar("select u_duty from kzm_user where u_name='张三'"), QStringLiteral("组长"));
        { // the printed list shows the rate the same way
            PreviewRecorder previews;
            F_User->btnPrintClick();
            QCOMPARE(previews.count(), 1);
            QVERIFY(previews.last().text.contains(QStringLiteral("员工信息")));
            QVERIFY(previews.last().text.contains(QStringLiteral("5.50%")));
        }
        // Applies to the next question only. The second click finds no prepared answer and the
        // deletion goes ahead, which leaves one row.
        rec.answer(MsgAnswer::No);
        F_User->btnDele->click();
        QCOMPARE(rec.lastText(), QStringLiteral("您确定要删除当前员工吗？"));
        F_User->btnDele->click();
        QCOMPARE(F_User->cxGrid->rowCount(), 1);
        // The window is reached through a global pointer and would outlive this test, so it is
        // destroyed while the database still exists.
        delete F_User;
    }
};

KZM_TEST(TestStaff)

} // namespace test_staff

#include "test_staff.moc"
