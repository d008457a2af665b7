// The receipt and payment windows, on both sides: the mode dialog, the
// shortfall dialog (its choices, cancelling it), the question (No posts
// nothing), the posting with the window's values, the voucher's variables
// and digit cells, and their start from the accounts windows the main
// window opens.
#include "accountswindow.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/document.h"
#include "dialogs.h"
#include "finance/engine/yskdj_posting.h"
#include "masterdata/partnerpanel.h"
#include "fixture.h"
#include "messages.h"
#include "platform/combos.h"
#include "must.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "previews.h"
#include "settlementchecks.h"
#include "purchasing/wlzwghs.h"
#include "purchasing/wlzwghs_fukuan.h"
#include "sales/wlzwkh.h"
#include "sales/wlzwkh_sk.h"
#include "shell/mainform.h"
#include "shell/subsystems.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>
#include <tuple>

#include "sales/engine/namespace.h"

namespace test_settlement_windows {

using namespace sales;

namespace {

const QString kSupplier = QStringLiteral("200001");
const QString kCustomer = QStringLiteral("100002");
const QString kCustomerName = QStringLiteral("华南商贸");
const QString kHandler = QStringLiteral("100002");
const QString kHandlerName = QStringLiteral("张三");
const QString kMainWarehouse = QStringLiteral("100001");

// A customer with open sales of 100 and 200 and a supplier with open
// purchase receipts of 100 and 200, each with its line and on its ledger, all of `day`; gives
// the side's document numbers.
QStringList SeedBooks(bool supplier, const QDate& day = QDate(2024, 3, 1))
{
    CurrentOperatorName = QStringLiteral("admin");
    CompanyShortName = QStringLiteral("泽沃");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_tele, kh_address, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, ?, 'HNSM', '020-1234', '广州', 300, 0, 0, 0)",
            {kCustomer, kCustomerName});
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_tele, ghs_address, ghs_lwje, ghs_default, ghs_pl, "
            "ghs_forbid) values (?, '甲厂', 'JC', '0571-1', '杭州', 300, 0, 0, 0)",
            {kSupplier});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, ?, 0, 0, 1, 1, 1)",
            {kHandler, kHandlerName});
    const QString date = day.toString("yyyy-MM-dd"), stem = day.toString("yyMMdd") + "01000";
    const QStringList sales = {"XS" + stem + "1", "XS" + stem + "2"}, receipts = {"CJ" + stem + "1", "CJ" + stem + "2"};
    const QList<Money> amounts = {Money(100), Money(200)};
    for (int i = 0; i < 2; ++i) {
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
                "ls_qk) values (?, ?, ?, ?, ?, 0, 0, ?, '', 'admin', 1)",
                {sales[i], kCustomer, kMainWarehouse, date, amounts[i], kHandler});
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, u_sn, j_note, a_name, j_qk) "
                "values (?, ?, ?, ?, ?, 0, 0, ?, '', 'admin', 1)",
                {receipts[i], kSupplier, kMainWarehouse, date, amounts[i], kHandler});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values (?, '10010001', 1, ?)", {sales[i], amounts[i]});
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl, jh_zje) values (?, '10010001', 1, ?)", {receipts[i], amounts[i]});
        for (const auto& [kind, partner, no] : {std::tuple{QString("kh"), kCustomer, sales[i]},
                                                std::tuple{QString("ghs"), kSupplier, receipts[i]}})
            ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
                    "gl_djh) values (?, ?, 0, ?, 0, 0, ?, ?, ?, 1, ?)",
                    {partner, date, amounts[i], i == 0 ? Money(100) : Money(300), kind, no.left(2), no});
    }
    // The figures the documents posted, so that a write-off moves figures that hold.
    ExecSql("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr, a_name) "
            "values (?, 0, 300, 0, 300, 0, 300, 'admin')",
            {date});
    ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_cgje, js_xssl, js_xsje, js_xscb, js_xslr) "
            "values (?, ?, 0, 300, 0, 300, 0, 300, 0, 300)",
            {date.left(7), kMainWarehouse});
    return supplier ? receipts : sales;
}

std::optional<SettlementPosted> Run(bool supplier, const QString& doc)
{
    return supplier ? purchasing::RunSupplierPayment(kSupplier, doc, kMainWarehouse) : RunCustomerReceipt(kCustomer, doc);
}

// With KZM_SHOTS set to a folder, a picture of the window there.
void Shoot(QWidget* w, const QString& name)
{
    if (!qEnvironmentVariableIsEmpty("KZM_SHOTS")) w->grab().save(qEnvironmentVariable("KZM_SHOTS") + "/" + name + ".png");
}

// Money entered in the side's register (收款登记, 付款登记) for its partner.
void EnterMoney(bool supplier, const QString& date, Money amount)
{
    Must(finance::AddRegisterEntry(PostingContext::Current(),
                                   supplier ? finance::Register::Payment : finance::Register::Receipt,
                                   {supplier ? kSupplier : kCustomer, date, amount, kHandler, QStringLiteral("100001"),
                                    QString()}));
}

// A clerk opens the side's accounts window (往来账务) from the main window;
// `act` works in it as it stands shown. Whether it was shown.
bool InAccountsWindow(bool supplier, const std::function<void(masterdata::PartnerAccountsFrame*)>& act)
{
    CurrentOperatorRole = QStringLiteral("100001");
    TF_MainForm main;
    const auto cleanUp = qScopeGuard([] {
        DropDialogAnswers();
        delete F_WlzwKh.data();
        delete purchasing::F_WlzwGhs.data();
    });
    bool shown = false;
    AnswerNextDialogMatching(
        [](QWidget* d) { return dynamic_cast<masterdata::PartnerAccountsFrame*>(d) != nullptr; },
        [&](QWidget* d) {
            shown = true;
            auto* w = dynamic_cast<masterdata::PartnerAccountsFrame*>(d);
            // The window the main window shows is the active one, as on a desktop.
            QApplication::setActiveWindow(w);
            act(w);
            w->close();
        });
    main.groupButton(supplier ? 1 : 2)->click();
    main.functionButton(supplier ? "btn_Menu1_Btn3" : "btn_Menu2_Btn5")->click();
    return shown;
}

// Fills the window's amount and clicks "确定".
void Confirm(masterdata::SettlementWindow* w, const QString& amount)
{
    w->tfkje->setValue(Money::fromString(amount));
    w->btnOK->click();
}

} // namespace

class TestSettlementWindows : public QObject {
    Q_OBJECT
private slots:
    // The account panels show the totals the engines give, as in the program.
    void initTestCase() { RegisterSubsystems(); }

    void sides_data()
    {
        QTest::addColumn<bool>("supplier");
        QTest::newRow("customer receipt") << false;
        QTest::newRow("supplier payment") << true;
    }

    // For the document: the mode dialog offers it; a shortfall asks its
    // choice, and the posting takes the window's values.
    void forDocumentShortWrittenOff_data() { sides_data(); }
    void forDocumentShortWrittenOff()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        const QStringList docs = SeedBooks(supplier);
        MessageRecorder messages;
        QString shown;
        AnswerNextDialog<masterdata::SettlementModeDialog>([&](masterdata::SettlementModeDialog* d) {
            QCOMPARE(d->rDj->text(), "为单据" + docs[0] + (supplier ? "付款" : "收款"));
            QVERIFY(d->rDj->isChecked());
            if (!qEnvironmentVariableIsEmpty("KZM_SHOTS"))
                d->grab().save(qEnvironmentVariable("KZM_SHOTS") + (supplier ? "/payment_mode.png" : "/receipt_mode.png"));
            d->btnOK->click();
        });
        AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
            QCOMPARE(w->qkje->text(), QString("100.00"));
            QCOMPARE(w->cxGrid->query()->recordCount(), 2);
            QCOMPARE(w->comUser->currentText(), kHandlerName);
            AnswerNextDialog<masterdata::ShortfallDialog>([&](masterdata::ShortfallDialog* d) {
                QVERIFY(d->rYfk);
                // The amount in the one written form, its unit after a space.
                QCOMPARE(d->rQk->text(), supplier ? QString("该单据我方欠款40.00 元") : QString("该单据客户欠款40.00 元"));
                QCOMPARE(d->rYh->text(), supplier ? QString("该单据对我方欠款40.00 元进行核销")
                                                  : QString("该单据对客户欠款40.00 元进行核销"));
                QVERIFY(d->rQk->isChecked());
                if (!qEnvironmentVariableIsEmpty("KZM_SHOTS"))
                    d->grab().save(qEnvironmentVariable("KZM_SHOTS") +
                                   (supplier ? "/payment_shortfall.png" : "/receipt_shortfall.png"));
                d->rYh->setChecked(true);
                QVERIFY(!d->tdate->isEnabled());
                d->btnOK->click();
            });
            const QString opened = w->ldjh->text();
            QVERIFY(HoldsDocNo(opened));
            w->tdate->setDate(QDate(2024, 3, 20));
            shown = w->ldjh->text();
            QVERIFY(shown.startsWith(supplier ? "GF240320" : "KF240320"));
            // The number shown is this copy's own; the first date's is given up.
            QVERIFY(HoldsDocNo(shown));
            QVERIFY(!HoldsDocNo(opened));
            Confirm(w, "60");
        });
        const std::optional<SettlementPosted> posted = Run(supplier, docs[0]);
        QVERIFY(posted);
        // Posted under the number the window showed, its reservation ended.
        QCOMPARE(posted->docNo, shown);
        QVERIFY(!HoldsDocNo(shown));
        QCOMPARE(posted->credited, QStringList{docs[0]});
        QCOMPARE(messages.lastText(), QString("单据保存后不能修改，是否确认保存？\n\n管理员可以在往来账目中删除错误的单据！"));
        QCOMPARE(posted->partnerBalance, Money(200));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // A clerk opens 往来账务 from the main window and, on the first tab as it
    // opens, presses F6: the mode dialog offers the highlighted document,
    // money spread over the open documents pays the oldest; a click of the
    // button on the other document pays that one. The list is read again
    // after each, and the stored documents, receipt rows and ledger follow.
    void startedFromTheAccountsWindow_data() { sides_data(); }
    void startedFromTheAccountsWindow()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QStringList docs = SeedBooks(supplier, QDate::currentDate());
        const QString partner = supplier ? kSupplier : kCustomer, kind = supplier ? "ghs" : "kh";
        const QString verb = supplier ? "付款" : "收款";
        MessageRecorder messages;
        // The documents' outstanding amounts, by number, as the list shows them.
        const auto owed = [](masterdata::PartnerAccountsFrame* w) {
            QMap<QString, Money> out;
            Query* q = w->documents();
            for (int r = 0; r < q->recordCount(); ++r)
                out[q->text(r, q->fieldIndex("djh"))] = Money::fromVariant(q->value(r, q->fieldIndex("wfje")));
            return out;
        };
        QVERIFY(InAccountsWindow(supplier, [&](masterdata::PartnerAccountsFrame* w) {
            QCOMPARE(w->cxPage->currentIndex(), 0);
            QVERIFY(w->btn_FuKuan->isVisible());
            QCOMPARE(w->btn_FuKuan->text(), verb + "(F6)");
            auto* grid = w->findChild<DataGrid*>(supplier ? "cxGrid1View" : "cxGrid11View");
            QVERIFY(grid);
            QCOMPARE(ShownNumbers(grid).size(), 2);
            // A row stands highlighted as the window opens: F6 acts on it.
            QVERIFY(grid->currentRow() >= 0);
            const QString highlighted = ShownNumbers(grid)[grid->currentRow()];
            Shoot(w, w->objectName());

            QString offered;
            AnswerNextDialog<masterdata::SettlementModeDialog>([&](masterdata::SettlementModeDialog* m) {
                offered = m->rDj->text();
                m->rZd->setChecked(true);
                m->btnOK->click();
            });
            AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* s) {
                // What the partner owes, above the open documents' own
                // figures, which never share its caption.
                QCOMPARE(s->qkjeCaption->text(), QString("欠款金额："));
                QCOMPARE(s->qkje->text(), QString("300.00"));
                QCOMPARE(s->cxGrid->column("yfje")->caption(), supplier ? QString("单据应付") : QString("单据应收"));
                QCOMPARE(s->cxGrid->column("sfje")->caption(), supplier ? QString("单据实付") : QString("单据实收"));
                QCOMPARE(s->cxGrid->column("wfje")->caption(), QString("单据欠款"));
                s->tfkje->setValue(Money(100));
                Shoot(s, s->objectName() + "_spread");
                // 200 stays owed.
                AnswerNextDialog<masterdata::ShortfallDialog>([](masterdata::ShortfallDialog* d) {
                    QVERIFY(d->rQk->isChecked());
                    d->btnOK->click();
                });
                Confirm(s, "100");
            });
            PressAtFocus(w, Qt::Key_F6);
            QCOMPARE(PendingDialogAnswers(), 0);
            QCOMPARE(offered, "为单据" + highlighted + verb);
            QCOMPARE(owed(w), (QMap<QString, Money>{{docs[0], Money()}, {docs[1], Money(200)}}));

            // The clerk stands on the other document and clicks the button.
            QVERIFY(StandOn(w, docs[1]));
            AnswerNextDialog<masterdata::SettlementModeDialog>([&](masterdata::SettlementModeDialog* m) {
                offered = m->rDj->text();
                QVERIFY(m->rDj->isChecked());
                m->btnOK->click();
            });
            AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* s) {
                QCOMPARE(s->qkjeCaption->text(), QString("单据欠款：")); // what this document owes
                QCOMPARE(s->qkje->text(), QString("200.00"));
                Confirm(s, "200");
            });
            w->btn_FuKuan->click();
            QCOMPARE(PendingDialogAnswers(), 0);
            QCOMPARE(offered, "为单据" + docs[1] + verb);
            QCOMPARE(owed(w), (QMap<QString, Money>{{docs[0], Money()}, {docs[1], Money()}}));
        }));
        QCOMPARE(PendingDialogAnswers(), 0);

        // Stored: both documents paid in full, two receipt or payment rows
        // holding 100 and 200 against them, the ledger down to 0 by two rows.
        const QString paidSql = supplier ? "select coalesce(sum(j_yfje - j_sfje), 0) from kzm_jhd where ghs_sn=?"
                                         : "select coalesce(sum(ls_yfje - ls_sfje), 0) from kzm_lsxsd where kh_sn=?";
        QCOMPARE(QueryMoney(paidSql, {partner}), Money());
        const QString rows = supplier ? "select count(*) from kzm_ghsfk where ghs_sn=? and gf_fkrq like ?"
                                      : "select count(*) from kzm_khfk where kh_sn=? and kf_fkrq like ?";
        QCOMPARE(QueryInt(rows, {partner, today + "%"}), 2);
        QCOMPARE(QueryMoney("select coalesce(sum(fk_je), 0) from kzm_fkmx where gl_djh in (?, ?)", {docs[0], docs[1]}),
                 Money(300));
        QCOMPARE(QueryMoney("select coalesce(sum(k_sfje), 0) from kzm_ysyfk where k_ghskh=? and k_type=?", {partner, kind}),
                 Money(300));
        QCOMPARE(LedgerBalanceBefore(partner, kind, 0, today), Money());
        const auto balance = PartnerBalanceOf(kind, partner);
        QVERIFY(balance);
        QCOMPARE(balance->unpaid, Money());
        QCOMPARE(messages.texts().count(QString("单据保存后不能修改，是否确认保存？\n\n管理员可以在往来账目中删除错误的单据！")), 2);
    }

    // The partner's account panel of the document windows: money entered in
    // the register reaches the ledger but no document; the three figures are
    // the ledger's, so the money counts as paid and the panel adds up.
    void partnerPanelAddsUp_data() { sides_data(); }
    void partnerPanelAddsUp()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        SeedBooks(supplier);
        const auto entered =
            finance::AddRegisterEntry(PostingContext::Current(), supplier ? finance::Register::Payment : finance::Register::Receipt,
                                      {supplier ? kSupplier : kCustomer, QStringLiteral("2024-03-05"), Money(120),
                                       kHandler, QStringLiteral("100001"), QString()});
        QVERIFY2(entered, qPrintable(entered.refusal()));
        // The panel's button takes the menu over.
        auto* menu = new QMenu;
        const auto side = supplier ? masterdata::PartnerSide::Supplier : masterdata::PartnerSide::Customer;
        masterdata::PartnerAccountPanel panel(side, {"urlYfje", "urlSfje", "urlWfje", "btnDetail"}, menu, nullptr);
        panel.showFor(supplier ? kSupplier : kCustomer);
        QStringList texts;
        for (QLabel* l : panel.findChildren<QLabel*>()) texts << l->text();
        const QStringList captions = supplier ? QStringList{"应付金额：", "实付金额：", "未付金额："}
                                              : QStringList{"应收金额：", "实收金额：", "未收金额："};
        for (const QString& c : captions) QVERIFY2(texts.contains(c), qPrintable(c + " / " + texts.join(',')));
        QCOMPARE(panel.lPayable->text(), QString("300.00 元"));
        QCOMPARE(panel.lPaid->text(), QString("120.00 元"));
        QCOMPARE(panel.lUnpaid->text(), QString("180.00 元"));
    }

    // Money entered in the register before: a partner paid ahead is owed
    // nothing, so the window a clerk opens from the accounts window (F6, the
    // spread) starts the amount at 0 under a line saying what was paid ahead.
    void partnerInCreditStartsAtNothing_data() { sides_data(); }
    void partnerInCreditStartsAtNothing()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        SeedBooks(supplier, QDate::currentDate());
        EnterMoney(supplier, QDate::currentDate().toString("yyyy-MM-dd"), Money(350));
        MessageRecorder messages;
        bool shown = false;
        QVERIFY(InAccountsWindow(supplier, [&](masterdata::PartnerAccountsFrame* w) {
            AnswerNextDialog<masterdata::SettlementModeDialog>([](masterdata::SettlementModeDialog* m) {
                m->rZd->setChecked(true);
                m->btnOK->click();
            });
            AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* s) {
                shown = true;
                QCOMPARE(s->qkje->text(), QString("-50.00"));
                QCOMPARE(s->tfkje->value(), Money());
                QVERIFY(s->lCredit->isVisible());
                QCOMPARE(s->lCredit->text(), supplier ? QString("我方已预付该供货商50.00 元，没有欠款。")
                                                      : QString("该客户有预付款50.00 元，没有欠款。"));
                Shoot(s, s->objectName() + "_in_credit");
                // The window's own check has nothing to refuse: the clerk types what comes in.
                Confirm(s, "30");
            });
            PressAtFocus(w, Qt::Key_F6);
            QCOMPARE(PendingDialogAnswers(), 0);
        }));
        QVERIFY(shown);
        QCOMPARE(PartnerBalanceOf(supplier ? "ghs" : "kh", supplier ? kSupplier : kCustomer)->unpaid, Money(-80));
    }

    // After money entered in the register the spread's write-off is not
    // offered, and one document's offers what the ledger still has owed
    // (owing 50 after 250 entered, 10 for the document of 200 writes off 40,
    // not 190); the document loses what the ledger does.
    void writeOffOfferedAsFarAsTheLedgerOwes_data() { sides_data(); }
    void writeOffOfferedAsFarAsTheLedgerOwes()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        const QStringList docs = SeedBooks(supplier);
        EnterMoney(supplier, QStringLiteral("2024-03-05"), Money(250));
        MessageRecorder messages;
        AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
            QCOMPARE(w->qkje->text(), QString("50.00"));
            AnswerNextDialog<masterdata::ShortfallDialog>([&](masterdata::ShortfallDialog* d) {
                QVERIFY(!d->rYh->isEnabled());
                d->btnCancel->click();
            });
            Confirm(w, "10");
            w->close();
        });
        QVERIFY(!Run(supplier, QString()));
        AnswerNextDialog<masterdata::SettlementModeDialog>([](masterdata::SettlementModeDialog* m) { m->btnOK->click(); });
        AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
            QCOMPARE(w->qkje->text(), QString("200.00"));
            AnswerNextDialog<masterdata::ShortfallDialog>([&](masterdata::ShortfallDialog* d) {
                QVERIFY(d->rYh->isEnabled());
                QVERIFY2(d->rYh->text().contains("40.00 元"), qPrintable(d->rYh->text()));
                QVERIFY2(d->rQk->text().contains("190.00 元"), qPrintable(d->rQk->text()));
                Shoot(d, supplier ? "payment_write_off_capped" : "receipt_write_off_capped");
                d->rYh->setChecked(true);
                d->btnOK->click();
            });
            Confirm(w, "10");
        });
        const std::optional<SettlementPosted> posted = Run(supplier, docs[1]);
        QVERIFY(posted);
        QCOMPARE(posted->partnerBalance, Money());
        QCOMPARE(settlement_test::DocumentAmounts(supplier ? "select j_sfje, j_yfje, j_yhje from kzm_jhd where j_sn=?"
                                                           : "select ls_sfje, ls_yfje, ls_yhje from kzm_lsxsd where gl_djh=?",
                                                  docs[1]),
                 QString("10|160|40"));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // Cancelling the shortfall dialog or answering No posts nothing and
    // leaves the window open.
    void nothingPosted_data()
    {
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<bool>("cancelShortfall");
        QTest::newRow("receipt, shortfall cancelled") << false << true;
        QTest::newRow("receipt, answered No") << false << false;
        QTest::newRow("payment, shortfall cancelled") << true << true;
        QTest::newRow("payment, answered No") << true << false;
    }
    void nothingPosted()
    {
        QFETCH(bool, supplier);
        QFETCH(bool, cancelShortfall);
        TestDatabase db;
        SeedBooks(supplier);
        const auto before = FullDump();
        MessageRecorder messages;
        if (!cancelShortfall) messages.answer(MsgAnswer::No);
        AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
            AnswerNextDialog<masterdata::ShortfallDialog>([&](masterdata::ShortfallDialog* d) {
                QVERIFY(!d->rYfk);
                QVERIFY(d->rYh->isEnabled());
                if (cancelShortfall) d->btnCancel->click();
                else d->btnOK->click();
            });
            Confirm(w, "120");
            QVERIFY(w->isVisible());
            w->close();
        });
        QVERIFY(!Run(supplier, QString()));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // With cash and bank kept, an account deleted in another copy of the
    // program while the window is open: F5 refuses with the side's text
    // before the shortfall dialog and the question, and the account has left
    // the box; another account chosen, the receipt posts into it.
    void goneAccountRefusedBeforeAsking_data() { sides_data(); }
    void goneAccountRefusedBeforeAsking()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        SeedBooks(supplier);
        ExecSql("update kzm_xtcs set cs_xjyh=1");
        MessageRecorder messages;
        QStringList seen;
        AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
            QVERIFY(SelectComboCode(w->comYhzh, "100002"));
            ExecSql("delete from kzm_yhzh where yh_sn='100002'");
            Confirm(w, "300");
            seen = messages.texts();
            QCOMPARE(FindComboCode(w->comYhzh, "100002"), -1);
            QVERIFY(w->isVisible());
            QVERIFY(SelectComboCode(w->comYhzh, "100003"));
            w->btnOK->click();
        });
        const std::optional<SettlementPosted> posted = Run(supplier, QString());
        QCOMPARE(seen, QStringList{supplier ? "请选择付款账户！" : "请选择收款账户！"});
        QVERIFY(posted);
        QVERIFY(!QueryMoney("select yh_zje from kzm_yhzh where yh_sn='100003'").isZero());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // An amount of 0 is refused with the side's text before any dialog.
    void zeroRefused_data() { sides_data(); }
    void zeroRefused()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        SeedBooks(supplier);
        MessageRecorder messages;
        AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
            Confirm(w, "0");
            QCOMPARE(messages.lastText(), supplier ? QString("付款金额不能为负数！") : QString("收款金额不能为负数！"));
            w->close();
        });
        QVERIFY(!Run(supplier, QString()));
    }

    // The account box follows the books' setting as it stands, also when
    // another copy changed it after this one logged in.
    void accountBoxFollowsTheBooks_data() { sides_data(); }
    void accountBoxFollowsTheBooks()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        SeedBooks(supplier);
        LoadSystemParameters();
        for (const bool kept : {true, false}) {
            ExecSql("update kzm_xtcs set cs_xjyh=?", {kept ? 1 : 0});
            AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
                QCOMPARE(w->comYhzh->isVisibleTo(w), kept);
                w->close();
            });
            QVERIFY(!Run(supplier, QString()));
        }
    }

    // The voucher prints the window's values: the partner, the amount in
    // capitals and in its digit cells, every name its template reads.
    void voucher_data() { sides_data(); }
    void voucher()
    {
        QFETCH(bool, supplier);
        TestDatabase db;
        SeedBooks(supplier);
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
            w->tfkje->setValue(Money::fromString("1234.56"));
            w->tnote->setText("三月货款");
            w->btnPrin->click();
            if (!qEnvironmentVariableIsEmpty("KZM_SHOTS")) {
                const QString dir = qEnvironmentVariable("KZM_SHOTS");
                w->grab().save(dir + (supplier ? "/payment.png" : "/receipt.png"));
                Report r;
                r.loadFromFile(Report::templatePath(supplier ? "ghsfukuan.fr3" : "khsk.fr3"));
                const auto v = w->voucherVariables();
                for (auto it = v.cbegin(); it != v.cend(); ++it) r.setVariable(it.key(), it.value());
                r.exportPdf(dir + (supplier ? "/payment.pdf" : "/receipt.pdf"));
            }
            w->close();
        });
        QVERIFY(!Run(supplier, QString()));
        QCOMPARE(previews.count(), 1);
        const auto& v = previews.last();
        QCOMPARE(v.var("bTitle"), supplier ? QString("泽沃付款单") : QString("泽沃收款单"));
        QCOMPARE(v.var(supplier ? "ghsName" : "khName"), supplier ? QString("甲厂") : kCustomerName);
        QCOMPARE(v.var("sf"), QString("壹仟贰佰叁拾肆元伍角陆分"));
        QCOMPARE((QStringList{v.var("fen"), v.var("jiao"), v.var("yuan"), v.var("shi"), v.var("bai"), v.var("qian"),
                              v.var("wan"), v.var("shiwan")}),
                 (QStringList{"6", "5", "4", "3", "2", "1", "￥", ""}));
        QCOMPARE(v.var("pnote"), QString("三月货款"));
        QCOMPARE(v.var("uname"), kHandlerName);
        QCOMPARE(unsupplied.faults, QStringList());
    }
};

KZM_TEST(TestSettlementWindows)

} // namespace test_settlement_windows

#include "test_settlement_windows.moc"
