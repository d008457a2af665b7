// The purchase receipt window: the order of the save's refusals, the close
// question, barcode entry, renumbering on a date change, and a save that posts.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "closequestion.h"
#include "dialogs.h"
#include "messages.h"
#include "partnerdocsteps.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "purchasefixture.h"
#include "previews.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_ghs.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/cgjh_pending.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_cgjh_window {

using namespace purchasing;

using namespace purchase_test;

namespace {

struct WindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Cgjh* w = nullptr;

    WindowFixture()
    {
        SeedMasterData();
        AutoPrintDocument = "0";
        w = Kept(F_Cgjh);
        w->show();
    }
    ~WindowFixture()
    {
        SetPrintDialogHandler(nullptr);
        delete w;
    }
    void scan(const QString& code) { ScanBarcode(w, code); }
    void pickSupplier(const QString& text) { PickPartnerByTyping(w, text); }
    // Answers the save-mode dialog when it opens.
    void answerSaveDialog(bool audited)
    {
        AnswerNextDialog<TF_Cgjh_Save>([audited](TF_Cgjh_Save* d) {
            (audited ? d->rbChecked : d->rbUnchecked)->setChecked(true);
            d->btnOKClick();
        });
    }
};

} // namespace

class TestCgjhWindow : public QObject {
    Q_OBJECT
private slots:
    void saveRefusalsComeInOrder()
    {
        WindowFixture f;
        // Nothing else is asked or written while a check fails.
        f.w->btnOKClick();
        QCOMPARE(f.messages.texts(), QStringList{"单据中没有业务发生，不能保存！"});
        f.scan("6901");
        f.w->tghs->setText("   ");
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));
        // A supplier typed but not picked from the list is refused too.
        f.w->tghs->setText(kSupplierName);
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));
        f.pickSupplier(kSupplierName);
        QCOMPARE(f.w->supplierCode(), kSupplier);
        f.w->comUser->setCurrentIndex(-1);
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择经办人！"));
        f.w->comUser->setCurrentIndex(0);
        f.w->comCk->setCurrentIndex(-1);
        f.w->btnOKClick();
        QCOMPARE(f.messages.lastText(), QString("请选择仓库！"));
        QCOMPARE(f.messages.messages().size(), 5);
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd"), QString("0"));
    }

    void barcodeAddsALinePerScan()
    {
        WindowFixture f;
        f.scan("6901");
        f.scan(" 6901 ");
        f.scan("");
        QCOMPARE(f.messages.texts(), QStringList{"没有找到与该条码匹配的商品，请检查！"});
        QCOMPARE(f.w->lineCount(), 2);
        QVERIFY(f.w->tSptm->text().isEmpty());
        // The warehouse is fixed while the document has lines.
        QVERIFY(!f.w->comCk->isEnabled());
        QVERIFY(f.w->btnModi->isVisibleTo(f.w));
    }

    void dateChangeRenumbersAndMovesLines()
    {
        WindowFixture f;
        f.scan("6901");
        const QString before = f.w->docNo();
        f.w->dateCg->setDate(QDate(2024, 3, 15));
        QCOMPARE(f.w->docNo(), QString("CJ240315010001"));
        QCOMPARE(ReceiptLineCount("CJ240315010001"), 1);
        QCOMPARE(ReceiptLineCount(before), 0);
        QCOMPARE(f.w->lineCount(), 1);
    }

    void savePostsAndPreparesTheNext()
    {
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        f.w->dateCg->setDate(QDate(2024, 3, 15));
        f.scan("6901");
        f.scan("6902");
        QCOMPARE(f.w->yfje->text(), QString("0.00"));
        // Automatic printing after the posting: one printer dialog for the copies.
        AutoPrintDocument = "1";
        AutoPrintCopies = "2";
        int dialogs = 0;
        QString printedNo;
        SetPrintDialogHandler([&](QPrinter*) {
            ++dialogs;
            printedNo = F_DataModule->Q_GoodsPrin->str("j_sn");
            return false;
        });
        UnsuppliedNames unsupplied;
        f.answerSaveDialog(true);
        f.w->btnOKClick();
        QCOMPARE(dialogs, 1);
        QCOMPARE(unsupplied.faults, QStringList()); // the form gets every name it prints
        QCOMPARE(printedNo, QString("CJ240315010001"));
        QCOMPARE(Rows("select j_sn, ghs_sn, j_jhrq from kzm_jhd"), QStringList{"CJ240315010001|100002|2024-03-15"});
        QCOMPARE(QueryScalar("select count(*) from kzm_goodslist"), QString("2"));
        // A new document: today's number, no lines, the default supplier.
        QCOMPARE(f.w->lineCount(), 0);
        QVERIFY(f.w->docNo() != "CJ240315010001");
        QCOMPARE(f.w->tghs->text(), QString("普通供货商"));
    }

    // No copies configured: the posting prints nothing and the next document
    // starts as after any save.
    void automaticPrintWithoutCopiesPrintsNothing()
    {
        for (const char* copies : {"0", "-1"}) {
            WindowFixture f;
            f.pickSupplier(kSupplierName);
            f.scan("6901");
            const QString no = f.w->docNo();
            AutoPrintDocument = "1";
            AutoPrintCopies = copies;
            int dialogs = 0;
            SetPrintDialogHandler([&](QPrinter*) {
                ++dialogs;
                return false;
            });
            f.answerSaveDialog(true);
            f.w->btnOKClick();
            QCOMPARE(dialogs, 0);
            QCOMPARE(QueryScalar("select count(*) from kzm_jhd where j_sn=?", {no}), QString("1"));
            QCOMPARE(f.w->lineCount(), 0);
            QVERIFY(f.w->docNo() != no);
        }
    }

    // "按实付款结算" with nothing paid would write the whole receipt off as a
    // discount: the clerk is asked first, the amount named; No keeps the
    // receipt on screen with the amount to enter, Yes saves it as settled.
    // Less written off, or the rest owed, is saved without a question.
    void wholeWriteOffAskedFirst_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("answer"); // -1: nothing asked
        QTest::addColumn<QString>("saved"); // j_yfje|j_sfje|j_yhje, empty: nothing saved
        QTest::newRow("settled by paid, nothing paid, no") << 0 << "0" << int(MsgAnswer::No) << "";
        QTest::newRow("settled by paid, nothing paid, yes") << 0 << "0" << int(MsgAnswer::Yes) << "0|0|1000";
        QTest::newRow("settled by paid, part paid") << 0 << "600" << -1 << "600|600|400";
        QTest::newRow("rest owed, nothing paid") << 1 << "0" << -1 << "1000|0|0";
    }
    void wholeWriteOffAskedFirst()
    {
        QFETCH(int, mode);
        QFETCH(QString, paid);
        QFETCH(int, answer);
        QFETCH(QString, saved);
        WindowFixture f;
        ExecSql("update kzm_goods set g_pjjj=1000 where g_sptm='6901'");
        f.pickSupplier(kSupplierName);
        f.scan("6901");
        const QString no = f.w->docNo();
        QCOMPARE(f.w->yfje->text(), QString("1,000.00"));
        QCOMPARE(f.w->comJsfs->currentText(), QString("按实付款结算")); // a new receipt's mode
        f.w->comJsfs->setCurrentIndex(mode);
        f.w->tsfje->setValue(Money::fromString(paid));
        if (answer >= 0) f.messages.answer(MsgAnswer(answer));
        // The save's own dialog comes only when the save goes on.
        bool saveAsked = false;
        AnswerDialogIfShown<TF_Cgjh_Save>([&saveAsked, post = !saved.isEmpty()](TF_Cgjh_Save* d) {
            saveAsked = true;
            if (!post) {
                d->close();
                return;
            }
            d->rbChecked->setChecked(true);
            d->btnOKClick();
        });
        f.w->btnOKClick();
        QCOMPARE(saveAsked, !saved.isEmpty());
        DropDialogAnswers();
        // Asked first, before the save's own confirmation.
        const QString question = QStringLiteral("实付金额为0.00，按“按实付款结算”保存将把应付金额 1,000.00 元全部记为优惠金额。\n"
                                                 "是否继续保存？");
        QCOMPARE(f.messages.texts().count(question), answer < 0 ? 0 : 1);
        if (answer >= 0) QCOMPARE(f.messages.texts().first(), question);
        QCOMPARE(Rows("select j_yfje, j_sfje, j_yhje from kzm_jhd where j_sn=?", {no}),
                 saved.isEmpty() ? QStringList() : QStringList{saved});
        if (saved.isEmpty()) {
            QCOMPARE(f.w->docNo(), no);
            QCOMPARE(f.w->lineCount(), 1);
            QCOMPARE(f.w->focusWidget(), static_cast<QWidget*>(f.w->tsfje));
        }
    }

    void pendingSaveAndAuditFromTheTab()
    {
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        f.scan("6901");
        const QString no = f.w->docNo();
        f.answerSaveDialog(false);
        f.w->btnOKClick();
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd"), QString("0"));
        QCOMPARE(f.w->Q_Shdj->recordCount(), 1);
        QCOMPARE(f.w->Q_Shsp->recordCount(), 1);
        {
            // The waiting receipt previewed from its lines as it will print.
            PreviewRecorder previews;
            f.w->btnViewClick();
            QCOMPARE(previews.count(), 1);
            QCOMPARE(previews.last().var("ghsName"), QString(kSupplierName));
            QVERIFY2(previews.last().text.contains("螺丝"), qPrintable(previews.last().text));
        }
        // The audit dialog shows the waiting receipt it was opened for;
        // cancelled, nothing is posted.
        AnswerNextDialog<TF_Cgjh_Check>([&](TF_Cgjh_Check* d) {
            QCOMPARE(d->lDjh->text(), no);
            QCOMPARE(d->lGhs->text(), QString(kSupplierName));
            d->btnCancel->click();
        });
        f.w->btnCheckClick();
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd"), QString("0"));
        QCOMPARE(f.w->Q_Shdj->recordCount(), 1);
        AnswerNextDialog<TF_Cgjh_Check>([](TF_Cgjh_Check* d) { d->saveCheckedValueTab2(); });
        f.w->btnCheckClick();
        QCOMPARE(Rows("select j_sn from kzm_jhd"), QStringList{no});
        QCOMPARE(f.w->Q_Shdj->recordCount(), 0);
    }

    // The tab still shows a receipt that another copy of the program audited
    // meanwhile: deleting a line or the receipt from it is refused with the
    // reason, the audited receipt kept whole, and the list read again.
    void waitingTabRefusesAReceiptAuditedElsewhere_data()
    {
        QTest::addColumn<bool>("wholeReceipt");
        QTest::newRow("delete a line") << false;
        QTest::newRow("delete the receipt") << true;
    }

    void waitingTabRefusesAReceiptAuditedElsewhere()
    {
        QFETCH(bool, wholeReceipt);
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        f.scan("6901");
        f.scan("6902");
        const QString no = f.w->docNo();
        f.answerSaveDialog(false);
        f.w->btnOKClick();
        QCOMPARE(f.w->Q_Shsp->recordCount(), 2);
        const QString shots = qEnvironmentVariable("KZM_WINDOW_SHOTS");
        const auto shootScreen = [&](const QString& name) {
            QTest::qWait(300);
            QDir().mkpath(shots);
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(name + ".png"));
        };
        const QString shot = wholeReceipt ? "F_Cgjh_waiting_delete_receipt" : "F_Cgjh_waiting_delete_line";
        if (!shots.isEmpty()) {
            f.w->cxPage->setCurrentIndex(1);
            QVERIFY(QTest::qWaitForWindowExposed(f.w));
            shootScreen(shot + "_before");
        }
        Must(AuditPendingPurchaseReceipt(PostingContext::Current(), {no, Money(0), SettleByPaid, "审核"}));
        const auto before = FullDump();
        f.messages.clear();
        if (wholeReceipt) f.w->btnDelDjClick();
        else f.w->btnDelShClick();
        QCOMPARE(f.messages.lastText(), QString("该单据已经审核或删除，不能修改！"));
        if (!shots.isEmpty()) {
            // The box the clerk meets, over the window, as the screen shows it.
            const std::unique_ptr<QMessageBox> box = MakeMessageBox(f.messages.messages().last(), f.w);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            shootScreen(shot + "_refused");
        }
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        QCOMPARE(Rows("select j_sn from kzm_jhd"), QStringList{no});
        QCOMPARE(f.w->Q_Shdj->recordCount(), 0);
    }

    // The supplier's card lists its quotations; one taken adds a line at the
    // quoted price.
    void quotationTakenFromTheSupplierCard()
    {
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        ExecSql("insert into kzm_ghsbj (g_sn, gb_bj, ghs_sn, gb_bjrq, a_name) values (?, 3.5, ?, '2026-01-05', 'admin')",
                {kWasher, kSupplier});
        AnswerNextDialog<TF_Cgjh_Ghs>([](TF_Cgjh_Ghs* d) {
            const auto close = qScopeGuard([d] { if (d->isVisible()) d->btnCancel->click(); });
            QCOMPARE(d->lName->text(), QString(kSupplierName));
            QCOMPARE(d->cxGridBj->rowCount(), 1);
            QCOMPARE(d->cxGridBj->query()->str("g_name"), QString("垫圈"));
            d->takeQuotation();
        });
        AnswerNextDialog<TF_Cgjh_Sele>([](TF_Cgjh_Sele* d) {
            const auto confirm = qScopeGuard([d] { d->btnOK->click(); });
            QCOMPARE(d->tdj->value(), Money::fromString("3.5"));
            d->tsl->setValue(Money(4));
        });
        f.w->supplierCardClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select g_sn, jh_dj, jh_sl from kzm_jhsp where j_sn=?", {f.w->docNo()}),
                 QStringList{kWasher + "|3.5|4"});
    }

    void closeQuestion_data() { AddCloseQuestionRows(); }

    void closeQuestion()
    {
        const auto [answer, refuseSave, open, linesLeft] = FetchCloseQuestionCase();
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        f.scan("6901");
        const QString no = f.w->docNo();
        if (refuseSave) f.w->tghs->clear();
        else if (answer == MsgAnswer::Yes) f.answerSaveDialog(false);
        f.messages.answer(answer);
        f.w->close();
        QCOMPARE(f.messages.messages().first().text, QString("当前单据还未保存，是否保存？"));
        QCOMPARE(f.w->isVisible(), open);
        QCOMPARE(ReceiptLineCount(no), linesLeft);
        if (refuseSave) QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));
    }

    // The default warehouse is chosen by its code: another warehouse of the
    // same name listed before it is not taken for it.
    void defaultWarehouseByCode()
    {
        TestDatabase db;
        SeedMasterData();
        ExecSql("update kzm_ckxx set ck_default=0");
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name, ck_jm, ck_default, ck_pos) values ('100009', '主仓库', 'ZCK', 1, 0)");
        TF_Cgjh* w = Kept(F_Cgjh);
        w->show();
        QCOMPARE(CurrentComboCode(w->comCk), QString("100009"));
        delete w;
    }
};

KZM_TEST(TestCgjhWindow)

} // namespace test_cgjh_window

#include "test_cgjh_window.moc"
