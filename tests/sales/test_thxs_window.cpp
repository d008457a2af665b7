// The transfer sale window: the way in from the sales window, a line entered
// by barcode through the line dialog (supplier from the list, quantity 0
// refused), the customer taken from the list only, the difference dialog's
// texts and its answer reaching the posting, and the query tab's deletion.
#include "core/comm.h"
#include "core/dcomm.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/combos.h"
#include "sales/spxs.h"
#include "sales/spxs_save_cecl.h"
#include "sales/thxs.h"
#include "sales/engine/thxs_lines.h"
#include "sales/thxs_sele.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_thxs_window {

using namespace sales;

using namespace sales_test;

namespace {

struct Fixture {
    TestDatabase db;
    MessageRecorder messages;
    Fixture()
    {
        SeedMasterData();
        AutoPrintDocument = "0";
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
                "values ('200001', '甲厂', 'JC', 0, 0, 0, 0)");
    }
    ~Fixture()
    {
        SetTransferDifferenceDialog({});
        DropDialogAnswers();
    }
};

} // namespace

class TestThxsWindow : public QObject {
    Q_OBJECT
private slots:
    // "调货销售" on the sales window asks for the transfer sale to follow and
    // closes it; when the close is cancelled (unsaved lines, Cancel) nothing
    // follows.
    void wayInFromTheSalesWindow()
    {
        Fixture f;
        TF_Spxs* s = Kept(F_Spxs);
        s->show();
        auto* button = s->findChild<QPushButton*>("btnThxs");
        QVERIFY(button);
        button->click();
        QCOMPARE(s->takeNext(), TF_Spxs::Next::TransferSale);
        QVERIFY(!s->isVisible());

        s->show();
        s->tSptm->setText("6901");
        s->tSptmEnter();
        QCOMPARE(s->lineCount(), 1);
        f.messages.answer(MsgAnswer::Cancel);
        button->click();
        QCOMPARE(s->takeNext(), TF_Spxs::Next::Nothing);
        QVERIFY(s->isVisible());
        f.messages.answer(MsgAnswer::No);
        s->close();
        delete s;
    }

    void differenceTexts()
    {
        const TransferDifferenceTexts above = DifferenceTextsFor(Money::fromString("20.5"));
        QCOMPARE(above.first, QString("该单据对客户优惠20.50 元"));
        QCOMPARE(above.second, QString("该单据客户欠款20.50 元"));
        QVERIFY(above.dueDate);
        QCOMPARE(above.lead, QString("调货销售的实收金额小于应收金额，"));
        const TransferDifferenceTexts below = DifferenceTextsFor(Money(-8));
        QCOMPARE(below.first, QString("该单据客户预存8.00 元"));
        QCOMPARE(below.second, QString("该单据我方得利8.00 元"));
        QVERIFY(!below.dueDate);
        QCOMPARE(below.lead, QString("调货销售的实收金额大于应收金额，"));
    }

    // The sales window's difference dialog carries the transfer sale's
    // captions; its choice comes back as the posting's, with the due date
    // only where the dialog shows one.
    void differenceDialogAnswers()
    {
        Fixture f;
        QStringList shown;
        bool dateShown = false;
        AnswerNextDialog<TF_Spxs_Save_Cecl>([&](TF_Spxs_Save_Cecl* d) {
            shown = QStringList{d->lText1->text(), d->rYh->text(), d->rQk->text()};
            dateShown = d->tdate->isVisible();
            d->rQk->setChecked(true);
            d->tdate->setDate(QDate(2030, 1, 2));
            QTest::keyClick(d, Qt::Key_F5);
        });
        auto owed = AskTransferDifference(Money(4));
        QCOMPARE(shown, QStringList({"调货销售的实收金额小于应收金额，", "该单据对客户优惠4.00 元", "该单据客户欠款4.00 元"}));
        QVERIFY(dateShown);
        QVERIFY(owed);
        QCOMPARE(int(owed->choice), int(TransferDifference::Debt));
        QCOMPARE(owed->debtDate, QString("2030-01-02"));
        delete F_Spxs_Save_Cecl.data(); // shown afresh each time, as the sales tests do

        AnswerNextDialog<TF_Spxs_Save_Cecl>([&](TF_Spxs_Save_Cecl* d) {
            shown = QStringList{d->lText1->text(), d->rYh->text(), d->rQk->text()};
            dateShown = d->tdate->isVisible();
            d->rYh->setChecked(true);
            QTest::keyClick(d, Qt::Key_F5);
        });
        auto deposit = AskTransferDifference(Money(-3));
        QCOMPARE(shown, QStringList({"调货销售的实收金额大于应收金额，", "该单据客户预存3.00 元", "该单据我方得利3.00 元"}));
        QVERIFY(!dateShown);
        QVERIFY(deposit);
        QCOMPARE(int(deposit->choice), int(TransferDifference::Discount));
        QVERIFY(deposit->debtDate.isEmpty());
        delete F_Spxs_Save_Cecl.data();

        AnswerNextDialog<TF_Spxs_Save_Cecl>([](TF_Spxs_Save_Cecl* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(!AskTransferDifference(Money(4)));
        QCOMPARE(PendingDialogAnswers(), 0);
        delete F_Spxs_Save_Cecl.data();
    }

    // Line rules: a supplier not in the list and quantity 0 are refused.
    void lineRefusals()
    {
        Fixture f;
        const QString no = ReserveSaleNo("2024-03-15");
        const auto unknown = AddTransferLine(PostingContext::Current(), no, {kScrew, "999999", Money(6), Money(10), Money(1), {}});
        QVERIFY(!unknown);
        QCOMPARE(unknown.refusal(), QString("请选择供货商！"));
        const auto zero = AddTransferLine(PostingContext::Current(), no, {kScrew, "200001", Money(6), Money(10), Money(), {}});
        QVERIFY(!zero);
        QCOMPARE(zero.refusal(), QString("数量不能为0！"));
        QVERIFY(AddTransferLine(PostingContext::Current(), no, {kScrew, "200001", Money(6), Money(10), Money(-1), {}}));
    }

    // A line by barcode through the dialog, a typed customer refused, the
    // difference answered as a debt, posted; then deleted from the query tab.
    void enterPostAndDelete()
    {
        Fixture f;
        TF_Thxs* w = Kept(F_Thxs);
        w->show();
        bool typedSupplier = true;
        AnswerNextDialog<TF_Thxs_Sele>([&typedSupplier](TF_Thxs_Sele* d) {
            typedSupplier = d->comGhs->isEditable();
            SelectComboCode(d->comGhs, "200001");
            d->tdhdj->setValue(Money(6));
            d->tsl->setValue(Money(3));
            d->btnOKClick();
        });
        w->tSptm->setText("6901");
        w->tSptmEnter();
        QVERIFY(!typedSupplier);
        QCOMPARE(w->lineCount(), 1);
        QCOMPARE(w->lysje->text(), QString("24.00"));
        QCOMPARE(Rows("select ghs_sn, ls_dhdj, ls_sl, ls_dj from kzm_lsxssp"), QStringList({"200001|6|3|8"}));
        // Changed through its dialog, which shows the line as it was saved.
        AnswerNextDialog<TF_Thxs_Sele>([](TF_Thxs_Sele* d) {
            const auto confirm = qScopeGuard([d] { d->btnOKClick(); });
            QCOMPARE(CurrentComboCode(d->comGhs), QString("200001"));
            QCOMPARE(d->tdhdj->value(), Money(6));
            QCOMPARE(d->tsl->value(), Money(3));
            d->tdhdj->setValue(Money(7));
        });
        w->btnModiClick();
        QCOMPARE(Rows("select ghs_sn, ls_dhdj, ls_sl, ls_dj from kzm_lsxssp"), QStringList({"200001|7|3|8"}));
        QCOMPARE(w->lysje->text(), QString("24.00"));

        // A typed name: the sale would go to the customer last taken.
        w->tkh->setText(kCustomerName);
        f.messages.clear();
        QVERIFY(!w->btnOKClick());
        QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
        w->takeCustomer(kCustomer, kCustomerName);

        w->tssje->setValue(Money(20));
        Money asked;
        SetTransferDifferenceDialog([&](QWidget*, Money d) -> std::optional<TransferDifferenceAnswer> {
            asked = d;
            return TransferDifferenceAnswer{TransferDifference::Debt, "2024-12-31"};
        });
        const QString no = w->docNo();
        QVERIFY(w->btnOKClick());
        QCOMPARE(asked, Money(4));
        QCOMPARE(Rows("select ls_yfje, ls_sfje, ls_ckrq, ls_dhbz from kzm_lsxsd where gl_djh=?", {no}),
                 QStringList({"24|20|2024-12-31|1"}));
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QString("4"));
        QVERIFY(w->docNo() != no);
        QCOMPARE(w->lineCount(), 0);

        w->tdate1->setDate(QDate(2020, 1, 1));
        w->tdate2->setDate(QDate::currentDate());
        w->search();
        QCOMPARE(w->Q_Dhxsd->recordCount(), 1);
        f.messages.answer(MsgAnswer::Yes);
        w->deleteClick();
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd"), QString("0"));
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QString("0"));
        QCOMPARE(PendingDialogAnswers(), 0);
        w->close();
        delete w;
    }
};

KZM_TEST(TestThxsWindow)

} // namespace test_thxs_window

#include "test_thxs_window.moc"
