// The register windows: the keys while the partner picker shows, and entries
// added, changed and deleted through the window and its entry dialog reaching
// the books, the list read again after each.
#include "core/dcomm.h"
#include "dialogs.h"
#include "finance/engine/yskdj_posting.h"
#include "finance/partnerperiod.h"
#include "finance/yskdj.h"
#include "finance/yskdj_sele.h"
#include "masterdata/partnerpanel.h"
#include "messages.h"
#include "platform/grid.h"
#include "previews.h"
#include "core/query.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_register_windows {

using namespace finance;

namespace {

bool Customers(Register r)
{
    return masterdata::IsCustomer(PartnerSideOf(r));
}

RegisterWindow* OpenWindow(Register r)
{
    RegisterWindow* w = nullptr;
    switch (r) {
    case Register::Receivable: w = Kept(F_Yskdj); break;
    case Register::Receipt: w = Kept(F_Ysksk); break;
    case Register::Payable: w = Kept(F_Yfkdj); break;
    case Register::Payment: w = Kept(F_Yfkfk); break;
    }
    w->show();
    return w;
}

// A named handler and a second partner of each side, "华东客户" and
// "华东供货商", both 100002; the seeded ones are 100001.
struct WindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    RegisterWindow* w = nullptr;

    explicit WindowFixture(Register r)
    {
        ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                "values ('100002', '华东客户', 'HDKH', 0, 0, 0, 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
                "values ('100002', '华东供货商', 'HDGHS', 0, 0, 0, 0)");
        w = OpenWindow(r);
    }
    ~WindowFixture()
    {
        DropDialogAnswers();
        delete w;
    }
    int listed() const { return w->entries()->recordCount(); }
    void post(const QString& partner, const QString& amount)
    {
        const RegisterEntry e{partner, QDate::currentDate().toString("yyyy-MM-dd"), Money::fromString(amount),
                              "100001", "100001", QString()};
        QVERIFY(bool(AddRegisterEntry(PostingContext::Current(), w->reg(), e)));
    }
    void pick(const QString& typed)
    {
        QTest::keyClicks(w->bar->partnerBox, typed);
        w->bar->confirmPicker();
    }
};

QString Scalar(const QString& sql, const SqlParams& p = {})
{
    return Money::fromString(QueryScalar(sql, p)).toString();
}

} // namespace

class TestRegisterWindows : public QObject {
    Q_OBJECT
private slots:
    void pickerKeys_data()
    {
        QTest::addColumn<int>("reg");
        QTest::newRow("customers") << int(Register::Receivable);
        QTest::newRow("suppliers") << int(Register::Payable);
    }

    // While the picker shows, F2 does not search and Esc only hides it; F5
    // takes the partner and lists its entries only. With the box emptied the
    // list covers every partner again; Esc then closes the window.
    void pickerKeys()
    {
        QFETCH(int, reg);
        WindowFixture f{Register(reg)};
        f.post("100001", "100");
        f.post("100002", "200");
        QTest::keyClick(f.w, Qt::Key_F2);
        QCOMPARE(f.listed(), 2);

        QTest::keyClicks(f.w->bar->partnerBox, "HD"); // the short code
        QVERIFY(f.w->bar->pickerShown());
        QCOMPARE(f.w->bar->panel->gridAll->rowCount(), 1);
        f.post("100001", "300");
        QTest::keyClick(f.w, Qt::Key_F2);
        QCOMPARE(f.listed(), 2);
        QTest::keyClick(f.w, Qt::Key_Escape);
        QVERIFY(!f.w->bar->pickerShown());
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.listed(), 2);

        f.w->bar->partnerBox->clear();
        QTest::keyClicks(f.w->bar->partnerBox, "hd");
        QVERIFY(f.w->bar->pickerShown());
        QTest::keyClick(f.w, Qt::Key_F5);
        QVERIFY(!f.w->bar->pickerShown());
        QCOMPARE(f.w->bar->selectedPartner(), QString("100002"));
        QCOMPARE(f.w->bar->partnerBox->text(), Customers(Register(reg)) ? QString("华东客户") : QString("华东供货商"));
        QCOMPARE(f.listed(), 1);

        f.w->bar->partnerBox->clear();
        QTest::keyClick(f.w, Qt::Key_F2);
        QCOMPARE(f.listed(), 3);
        QTest::keyClick(f.w, Qt::Key_Escape);
        QVERIFY(!f.w->isVisible());
    }

    void entriesThroughTheWindow_data()
    {
        QTest::addColumn<int>("reg");
        QTest::addColumn<QString>("noPartner");
        QTest::addColumn<QString>("zero");
        QTest::addColumn<QString>("amountField");
        QTest::addColumn<QString>("balance");  // the partner's after 150
        QTest::addColumn<QString>("account");  // 现金 after 150
        QTest::newRow("应收款") << int(Register::Receivable) << "请选择客户！" << "应收款不能为0！" << "k_yfje" << "150"
                             << "0";
        QTest::newRow("收款") << int(Register::Receipt) << "请选择客户！" << "收款不能为0！" << "k_sfje" << "-150"
                            << "150";
        QTest::newRow("应付款") << int(Register::Payable) << "请选择供货商！" << "应付款不能为0！" << "k_yfje" << "150"
                             << "0";
        QTest::newRow("付款") << int(Register::Payment) << "请选择供货商！" << "付款不能为0！" << "k_sfje" << "-150"
                            << "-150";
    }

    // Refusals write nothing; an entry added, changed and deleted through the
    // window reaches the ledger, the partner, the account and its journal,
    // and the list shows each change at once.
    void entriesThroughTheWindow()
    {
        QFETCH(int, reg);
        QFETCH(QString, noPartner);
        QFETCH(QString, zero);
        QFETCH(QString, amountField);
        QFETCH(QString, balance);
        QFETCH(QString, account);
        const Register r = Register(reg);
        const RegisterSpec& s = SpecOf(r);
        WindowFixture f(r);
        const QString balanceSql = Customers(r) ? "select kh_lwje from kzm_khxx where kh_sn='100002'"
                                                : "select ghs_lwje from kzm_ghsxx where ghs_sn='100002'";

        f.w->btn_AddClick();
        QCOMPARE(f.messages.lastText(), noPartner);
        QCOMPARE(PendingDialogAnswers(), 0);

        f.pick("HD");
        QStringList refusals;
        MessageRecorder* messages = &f.messages;
        AnswerNextDialog<RegisterEntryDialog>([&refusals, messages](RegisterEntryDialog* d) {
            d->btnOKClick(); // amount 0
            d->tgsj->setValue(Money(100));
            d->comUser->setCurrentIndex(-1);
            d->btnOKClick();
            refusals = messages->texts();
            refusals << QueryScalar("select count(*) from kzm_ysyfk");
            d->comUser->setCurrentIndex(0);
            d->btnOKClick();
        });
        f.messages.clear();
        f.w->btn_AddClick();
        QCOMPARE(refusals, (QStringList{zero, "经办人不能为空！", "0"}));
        QCOMPARE(f.listed(), 1);
        QCOMPARE(f.w->entries()->money(amountField), Money(100));
        const QString docNo = f.w->entries()->str("gl_djh");
        QVERIFY(docNo.startsWith(s.docKind));

        // Changed to 150 in the dialog opened on the listed entry.
        QString shown;
        AnswerNextDialog<RegisterEntryDialog>([&shown](RegisterEntryDialog* d) {
            shown = d->windowTitle() + "|" + d->gldjh->text() + "|" + d->tgsj->value().toString();
            d->tgsj->setValue(Money(150));
            d->btnOKClick();
        });
        f.w->btn_ModiClick();
        QCOMPARE(shown, s.changeCaption + "|" + docNo + "|100");
        QCOMPARE(f.w->entries()->money(amountField), Money(150));
        QCOMPARE(Scalar(balanceSql), balance);
        QCOMPARE(Scalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), account);
        QCOMPARE(Rows("select xj_je, xj_kmmc from kzm_xjyh where gl_djh=?", {docNo}),
                 s.money ? QStringList{account + "|现金"} : QStringList{});

        // The printed list of what is shown.
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        f.w->btn_PrinClick();
        QCOMPARE(previews.count(), 1);
        QVERIFY(previews.last().text.contains(s.listTitle));
        QVERIFY(previews.last().text.contains(docNo));
        QVERIFY(previews.last().text.contains("金额合计：150.00"));
        QCOMPARE(unsupplied.faults, QStringList());

        // Deleted after the question: nothing of the entry is left.
        f.messages.clear();
        f.w->btn_DeleClick();
        QCOMPARE(f.messages.texts(), QStringList{s.deleteQuestion});
        QCOMPARE(f.listed(), 0);
        QCOMPARE(QueryScalar("select count(*) from kzm_ysyfk"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_xjyh"), QString("0"));
        QCOMPARE(Scalar(balanceSql), QString("0"));
        QCOMPARE(Scalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("0"));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The books' first staff member has no name: no register offers him as
    // the handler, the first named one stands preselected, and a save with
    // no handler chosen is refused with "经办人不能为空！", writing nothing.
    void blankHandlerRefused_data()
    {
        QTest::addColumn<int>("reg");
        QTest::newRow("应收款") << int(Register::Receivable);
        QTest::newRow("收款") << int(Register::Receipt);
        QTest::newRow("应付款") << int(Register::Payable);
        QTest::newRow("付款") << int(Register::Payment);
    }
    void blankHandlerRefused()
    {
        QFETCH(int, reg);
        const Register r = Register(reg);
        WindowFixture f(r);
        ExecSql("update kzm_user set u_name=null where u_sn='100001'");
        ExecSql("insert into kzm_user (u_sn, u_name, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                "values ('100002', '李四', 0, 0, 0, 1, 1, 1)");
        f.pick("HD");
        QStringList items, refusals;
        QString preselected;
        MessageRecorder* messages = &f.messages;
        AnswerNextDialog<RegisterEntryDialog>([&](RegisterEntryDialog* d) {
            const auto guard = CloseAfter(d);
            for (int i = 0; i < d->comUser->count(); ++i) items << d->comUser->itemText(i);
            preselected = d->comUser->currentText();
            d->tgsj->setValue(Money(100));
            d->comUser->setCurrentIndex(-1);
            d->btnOKClick();
            refusals = messages->texts();
        });
        f.messages.clear();
        f.w->btn_AddClick();
        QCOMPARE(items, (QStringList{"李四", "新增经办人....."}));
        QCOMPARE(preselected, QString("李四"));
        QCOMPARE(refusals, QStringList{"经办人不能为空！"});
        QCOMPARE(QueryScalar("select count(*) from kzm_ysyfk"), QString("0"));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // An entry listed here and deleted at another workstation: "修改" opens no
    // dialog and "删除" gives nothing back to the account twice; both say so
    // and the list is read again.
    void entryGoneElsewhere()
    {
        WindowFixture f{Register::Receipt};
        f.post("100002", "80");
        f.w->btnSearch1Click();
        QCOMPARE(f.listed(), 1);
        const qint64 id = f.w->entries()->field("id").asInt64();
        QVERIFY(bool(DeleteRegisterEntry(PostingContext::Current(), Register::Receipt, id)));
        QCOMPARE(Scalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("0"));

        f.w->btn_ModiClick();
        QCOMPARE(f.messages.texts(), QStringList{"该记录已经不存在，请重新查询！"});
        f.messages.clear();
        f.w->btn_DeleClick();
        QCOMPARE(f.messages.texts(), (QStringList{"您确定要删除该应收款信息吗？", "该记录已经不存在，请重新查询！"}));
        QCOMPARE(f.listed(), 0);
        QCOMPARE(Scalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("0"));
    }
};

KZM_TEST(TestRegisterWindows)

} // namespace test_register_windows

#include "test_register_windows.moc"
