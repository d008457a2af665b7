// The sales window: the order of the save's refusals (a customer typed rather
// than picked is refused), parking and unparking with two operators,
// renumbering on a date change, and the close question's three answers.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "closequestion.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "partnerdocsteps.h"
#include "platform/combos.h"
#include "platform/savemode.h"
#include "sales/spxs.h"
#include "sales/engine/spxs_lines.h"
#include "sales/engine/spxs_rules.h"
#include "sales/spxs_save.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_spxs_window {

using namespace sales;

namespace {

const QString kCustomer = QStringLiteral("100002");
const QString kCustomerName = QStringLiteral("华南商贸");

struct WindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Spxs* w = nullptr;

    WindowFixture()
    {
        CurrentOperatorName = QStringLiteral("admin");
        AutoPrintDocument = "0";
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje, kh_default, kh_pl, "
                "kh_forbid) values (?, ?, 'HNSM', '王五', '020-5678', '广州', 0, 0, 0, 0)",
                {kCustomer, kCustomerName});
        ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100002', '张三', 0, 0, 1, 1, 1)");
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, g_sptm, "
                "dw_name, gc_cid, gc_sn) values ('10010001', '螺丝', 'LS', 4, 8, 0, 0, 0, 0, 0, 0, '6901', '盒', 2, '1000')");
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, g_sptm, "
                "dw_name, gc_cid, gc_sn) values ('10010002', '垫圈', 'DQ', 1, 2, 0, 0, 0, 0, 0, 0, '6902', '套', 2, '1000')");
        w = Kept(F_Spxs);
        w->show();
    }
    ~WindowFixture()
    {
        SetStatementHook(nullptr);
        delete w;
        delete F_Spxs_Save.data();
    }
    void scan(const QString& code) { ScanBarcode(w, code); }
    void pickCustomer(const QString& text) { PickPartnerByTyping(w, text); }
    void answerSaveDialog(bool audited)
    {
        AnswerNextDialog<TF_Spxs_Save>([audited](TF_Spxs_Save* d) {
            (audited ? d->rChk : d->rNoChk)->setChecked(true);
            d->btnOKClick();
        });
    }
    QStringList parked() const
    {
        // The window's own parked lines as "mine", another window's as "other".
        return Rows("select case when yl_djh='K-other' then 'other' else 'mine' end as w, g_sn, t_ph "
                    "from kzm_lsxssptemp where ls_flag='XS' order by w, g_sn");
    }
};

} // namespace

class TestSpxsWindow : public QObject {
    Q_OBJECT
private slots:
    void saveRefusalsComeInOrder()
    {
        WindowFixture f;
        f.w->btnOKClick();
        QCOMPARE(f.messages.texts(), QStringList{"单据中没有业务发生，不能保存！"});
        f.scan("6901");
        f.w->tkh->setText("   ");
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
        // A customer's name typed, not picked from the list, is refused: the
        // sale would book the customer picked before under the name typed.
        f.w->tkh->setText(kCustomerName);
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
        f.pickCustomer(kCustomerName);
        QCOMPARE(f.w->customerCode(), kCustomer);
        QVERIFY(f.w->customerPicked());
        // A name changed after the pick is refused as well.
        f.w->tkh->setText(kCustomerName + "X");
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
        f.w->tkh->setText(kCustomerName);
        f.w->comUser->setCurrentIndex(-1);
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择经办人！"));
        f.w->comUser->setCurrentIndex(0);
        f.w->comCk->setCurrentIndex(-1);
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择仓库！"));
        // Each refusal was the only box; nothing was asked or written.
        QCOMPARE(f.messages.messages().size(), 6);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_shdj"), QString("0"));
        QCOMPARE(f.w->lineCount(), 1);
    }

    // The same question on the sales side: "按实付款结算" with nothing
    // received asks before the whole sale goes off as a discount.
    void wholeWriteOffAskedFirst()
    {
        WindowFixture f;
        f.pickCustomer(kCustomerName);
        f.scan("6901");
        const QString no = f.w->docNo();
        f.w->tssje->setValue(Money());
        const QString asked = QStringLiteral("实收金额为0.00，按“按实付款结算”保存将把应收金额 8.00 元全部记为优惠金额。\n"
                                             "是否继续保存？");
        f.messages.answer(MsgAnswer::No);
        bool saveAsked = false;
        AnswerDialogIfShown<TF_Spxs_Save>([&saveAsked](TF_Spxs_Save* d) {
            saveAsked = true;
            d->close();
        });
        f.w->btnOKClick();
        QVERIFY(!saveAsked);
        DropDialogAnswers();
        QCOMPARE(f.messages.texts(), QStringList{asked});
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd"), QString("0"));
        QCOMPARE(f.w->docNo(), no);
        f.messages.clear();
        f.answerSaveDialog(true);
        f.w->btnOKClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(f.messages.texts().first(), asked); // then the save's own confirmation
        QCOMPARE(Rows("select ls_yfje, ls_sfje, ls_yhje from kzm_lsxsd where gl_djh=?", {no}), QStringList{"0|0|8"});
    }

    // The parked sale is the window's own: another window's, under the same
    // login, is neither asked about, taken nor dropped.
    void parkAndUnparkKeepToTheWindow()
    {
        WindowFixture f;
        // Another window's parked sale.
        ExecSql("insert into kzm_lsxssptemp (g_sn, ls_dj, ls_sl, ls_zje, a_name, ls_dzl, ls_zhje, ls_flag, t_ph, yl_djh) "
                "values ('10010002', 2, 5, 10, 'admin', 1, 10, 'XS', 'B-7', 'K-other')");
        f.scan("6901");
        f.scan("6902");
        ExecSql("update kzm_lsxssp set t_ph='A-1' where g_sn='10010001'");
        const QString no = f.w->docNo();
        // The other window's parked sale asks nothing and stays.
        QVERIFY(HasParkedSale("K-other"));
        f.w->parkClick();
        QVERIFY(f.messages.messages().isEmpty());
        QCOMPARE(f.w->lineCount(), 0);
        QCOMPARE(SaleLineCount(no), 0);
        QCOMPARE(f.w->lysje->text(), QString());
        QCOMPARE(f.parked(), (QStringList{"mine|10010001|A-1", "mine|10010002|", "other|10010002|B-7"}));

        // The lines menu offers unparking only now.
        QMenu m;
        f.w->fillLinesMenu(&m);
        const QList<QAction*> park = m.actions().at(4)->menu()->actions();
        QVERIFY(!park.at(0)->isEnabled());
        QVERIFY(park.at(1)->isEnabled());

        // Parking again asks before the window's parked sale is replaced; No keeps it.
        f.scan("6902");
        f.messages.answer(MsgAnswer::No);
        f.w->parkClick();
        QCOMPARE(f.messages.lastText(), QString("暂存本单数据会清除上一次暂存的单据信息，确定要暂存本单据数据吗？"));
        QCOMPARE(f.w->lineCount(), 1);

        // Unparking appends the window's lines, with their order number.
        f.w->unparkClick();
        QCOMPARE(Rows("select g_sn, t_ph, a_name from kzm_lsxssp where gl_djh=? order by id", {no}),
                 (QStringList{"10010002||admin", "10010001|A-1|admin", "10010002||admin"}));
        QCOMPARE(f.w->lysje->text(), QString("12.00"));
        QCOMPARE(f.parked(), QStringList{"other|10010002|B-7"});

        // Closing drops only the window's parked sale.
        f.w->parkClick();
        QCOMPARE(f.parked().size(), 4);
        f.w->close();
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.parked(), QStringList{"other|10010002|B-7"});
    }

    void dateChangeRenumbersAndMovesLines()
    {
        WindowFixture f;
        f.scan("6901");
        const QString before = f.w->docNo();
        f.w->dateCg->setDate(QDate(2024, 3, 15));
        QCOMPARE(f.w->docNo(), QString("XS240315010001"));
        QCOMPARE(SaleLineCount("XS240315010001"), 1);
        QCOMPARE(SaleLineCount(before), 0);
        QCOMPARE(f.w->lineCount(), 1);
        // A failing move leaves the number and the lines where they were.
        ExpectErrorBox(QStringLiteral("disk full"));
        SetStatementHook([](const QString& sql) {
            if (sql.startsWith("update kzm_lsxssp")) throw DbError("disk full", sql);
        });
        f.w->dateCg->setDate(QDate(2024, 3, 16));
        SetStatementHook(nullptr);
        QCOMPARE(f.w->docNo(), QString("XS240315010001"));
        QCOMPARE(SaleLineCount("XS240315010001"), 1);
        QCOMPARE(f.w->lineCount(), 1);
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp"), QString("1"));
    }

    void closeQuestion_data() { AddCloseQuestionRows(); }

    void closeQuestion()
    {
        const auto [answer, refuseSave, open, linesLeft] = FetchCloseQuestionCase();
        WindowFixture f;
        f.pickCustomer(kCustomerName);
        f.scan("6901");
        const QString no = f.w->docNo();
        if (refuseSave) f.w->tkh->clear();
        else if (answer == MsgAnswer::Yes) f.answerSaveDialog(false);
        f.messages.answer(answer);
        f.w->close();
        QCOMPARE(f.messages.messages().first().text, QString("当前单据还未保存，是否保存？"));
        QCOMPARE(f.w->isVisible(), open);
        QCOMPARE(SaleLineCount(no), linesLeft);
        if (refuseSave) QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
        if (answer == MsgAnswer::Yes && !refuseSave)
            QCOMPARE(Rows("select gl_djh, ghs_sn, sh_flag from kzm_shdj"), QStringList{no + "|" + kCustomer + "|xs"});
        QCOMPARE(PendingDialogAnswers(), 0);
    }
};

KZM_TEST(TestSpxsWindow)

} // namespace test_spxs_window

#include "test_spxs_window.moc"
