// The purchase return window: the order of the save's checks and questions,
// and the close question (a return taken over from a receipt marks it also
// when it is saved from there; a refused save keeps the window open).
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "dialogs.h"
#include "messages.h"
#include "partnerdocsteps.h"
#include "platform/combos.h"
#include "purchasefixture.h"
#include "purchasing/cgth.h"
#include "purchasing/cgth_sele.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/cgth_zdth.h"
#include "platform/grid.h"
#include "masterdata/partneraccounts.h"
#include "platform/docquerytab.h"
#include "platform/openers.h"
#include "previews.h"
#include "viewedreturn.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_cgth_window {

using namespace purchasing;

using namespace purchase_test;

namespace {

struct WindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Cgth* w = nullptr;

    WindowFixture()
    {
        SeedMasterData();
        w = Kept(F_Cgth);
        w->show();
    }
    ~WindowFixture() { delete w; }
    void pickSupplier(const QString& text)
    {
        w->tghs->setText(text);
        w->showSupplierPanel();
        w->ghsFilter(text);
        w->chooseSupplier();
    }
    void addLine(const QString& goods, int price, int qty)
    {
        AddReturnLine(PostingContext::Current(), w->docNo(), goods, Money(price), Money(qty));
        w->openLines();
        w->updateBottomJe();
    }
};

const QString kConfirm = "单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！";

} // namespace

class TestCgthWindow : public QObject {
    Q_OBJECT
private slots:
    // The supplier's account panel shows the totals the purchasing engine
    // gives, as in the program.

    // Lines, supplier (picked, not only typed), handler, warehouse; then the
    // missing-stock question, then the confirmation; nothing is posted before.
    void saveChecksComeInOrder()
    {
        WindowFixture f;
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.texts(), QStringList{"没有可保存的商品！"});
        f.addLine(kScrew, 4, 2);
        f.w->tghs->setEnabled(true);
        f.w->tghs->setText("  ");
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));
        f.w->tghs->setText(kSupplierName);
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));
        f.pickSupplier(kSupplierName);
        f.w->comUser->setCurrentIndex(f.w->comUser->count() - 1); // "新增经办人....."
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.lastText(), QString("请选择经办人！"));
        f.w->comUser->setCurrentIndex(0);
        f.w->comCk->setCurrentIndex(-1);
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.lastText(), QString("请选择仓库！"));
        f.w->comCk->setCurrentIndex(0);
        // No stock row of the goods in the warehouse: asked first; No ends the save.
        f.messages.clear();
        f.messages.answer(MsgAnswer::No);
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.texts(),
                 QStringList{"当前仓库中商品‘螺丝’不存在，\r\n\r\n退货将会出现负库存，是否继续？"});
        // Yes, then No to the confirmation: still nothing.
        f.messages.clear();
        f.messages.answer(MsgAnswer::Yes);
        f.messages.answer(MsgAnswer::No);
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.messages().size(), 2);
        QCOMPARE(f.messages.lastText(), kConfirm);
        QCOMPARE(QueryScalar("select count(*) from kzm_thd"), QString("0"));
        // Both Yes: posted, and a new return is on screen.
        const QString no = f.w->docNo();
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(Rows("select gl_djh, ghs_sn, th_yfje from kzm_thd"), QStringList{no + "|100002|-8"});
        QCOMPARE(f.w->lineCount(), 0);
        QVERIFY(f.w->docNo() != no);
    }

    // The close question with a return taken over from a whole receipt.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refuseSave");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("marked");
        QTest::newRow("yes, saved: closes, receipt marked") << int(MsgAnswer::Yes) << false << false << "1";
        QTest::newRow("yes, save refused: stays open") << int(MsgAnswer::Yes) << true << true << "0";
        QTest::newRow("no: lines removed, closes") << int(MsgAnswer::No) << false << false << "0";
        QTest::newRow("cancel: stays open") << int(MsgAnswer::Cancel) << false << true << "0";
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, refuseSave);
        QFETCH(bool, open);
        QFETCH(QString, marked);
        WindowFixture f;
        PurchaseReceipt r = MakeReceipt(QDate::currentDate().toString("yyyy-MM-dd"), {{kScrew, "5", "4"}},
                                        SettleRestPayable, "0");
        Must(PostPurchaseReceipt(PostingContext::Current(), r));
        QVERIFY(f.w->takeReceipt({r.docNo, 0}));
        QCOMPARE(f.w->supplierCode(), kSupplier);
        QCOMPARE(f.w->lineCount(), 1);
        QCOMPARE(f.w->yfje->text(), QString("20.00"));
        const QString no = f.w->docNo();
        if (refuseSave) f.w->comUser->setCurrentIndex(-1);
        f.messages.answer(MsgAnswer(answer));
        f.w->close();
        QCOMPARE(f.messages.messages().first().text, QString("当前单据还未保存，是否保存？"));
        QCOMPARE(f.w->isVisible(), open);
        QCOMPARE(QueryScalar("select j_th from kzm_jhd where j_sn=?", {r.docNo}), marked);
        QCOMPARE(ReturnLineCount(no), answer == int(MsgAnswer::No) ? 0 : 1);
        if (refuseSave) {
            QCOMPARE(f.messages.lastText(), QString("请选择经办人！"));
            // Saved later from the open window, the receipt is marked all the same.
            f.w->comUser->setCurrentIndex(0);
            QVERIFY(f.w->btnOKClick());
            QCOMPARE(QueryScalar("select j_th from kzm_jhd where j_sn=?", {r.docNo}), QString("1"));
        }
    }

    // The header as the save reads it. Typing a supplier opens the list over
    // the lines, the balance panel hidden; confirming takes the supplier with
    // its balance. The warehouse, handler, date, note, the amount received and
    // its account go into the posted return; while the return has lines its
    // supplier and warehouse stay as they are.
    void headerGoesIntoTheReturn()
    {
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        QVERIFY(f.w->RzPanel_Ghs1->isVisible());
        f.w->tghs->selectAll();
        QTest::keyClicks(f.w->tghs, kSupplier); // by its code
        QVERIFY(f.w->RzPanelGhs->isVisible());
        QVERIFY(!f.w->RzPanel_Ghs1->isVisible());
        QVERIFY(!f.w->supplierPicked());
        f.w->chooseSupplier();
        QVERIFY(!f.w->RzPanelGhs->isVisible());
        QCOMPARE(f.w->tghs->text(), kSupplierName);
        QCOMPARE(f.w->supplierCode(), kSupplier);
        QVERIFY(f.w->RzPanel_Ghs1->isVisible());

        const QString header = FillHeader(f.w, QDate::currentDate().addDays(-1), kHandler, "随货退回");
        QVERIFY(!header.isEmpty());
        f.addLine(kScrew, 4, 2);
        QVERIFY(!f.w->tghs->isEnabled());
        QVERIFY(!f.w->btnSeleGhs->isVisible());
        QVERIFY(!f.w->comCk->isEnabled());
        QCOMPARE(f.w->yfje->text(), QString("8.00"));
        QCOMPARE(f.w->tsfje->value(), Money(8));
        f.w->tsfje->setValue(Money(5));
        ExecSql("update kzm_xtcs set cs_xjyh=1"); // the account panel is offered
        QVERIFY(SelectComboCode(f.w->comYhzh, "100002"));

        f.messages.answer(MsgAnswer::Yes);
        f.messages.answer(MsgAnswer::Yes);
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(Rows("select ghs_sn, ck_sn, th_thrq, u_sn, th_note, th_yfje, th_sfje from kzm_thd"),
                 QStringList{kSupplier + "|" + header + "|-8|-5"});
        QCOMPARE(Rows("select yh_sn, yh_zje from kzm_yhzh where yh_sn='100002'"), QStringList{"100002|5"});
        // A new return: the default supplier, no balance shown, the fields open again.
        QVERIFY(f.w->tghs->isEnabled());
        QVERIFY(!f.w->RzPanel_Ghs1->isVisible());
        QCOMPARE(f.w->tnote->text(), QString());
    }

    // The supplier accounts item stays disabled until a window takes it; then
    // it hands over the supplier as typed and that it comes from a return.
    void supplierAccountsGoThroughTheOpener()
    {
        WindowFixture f;
        QMenu* menu = f.w->findChild<QPushButton*>("btnDetail")->menu();
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == "供货商往来帐务(&X)") item = a;
        QVERIFY(item);
        emit menu->aboutToShow();
        QVERIFY(!item->isEnabled());

        std::optional<SupplierAccountsRequest> got;
        RegisterOpener<SupplierAccountsRequest>([&](QWidget*, const SupplierAccountsRequest& r) { got = r; });
        f.pickSupplier(kSupplierName);
        emit menu->aboutToShow();
        QVERIFY(item->isEnabled());
        item->trigger();
        RegisterOpener<SupplierAccountsRequest>({});
        QVERIFY(got);
        QCOMPARE(got->keyword, kSupplierName);
        QVERIFY(got->fromReturnWindow());
    }

    // Opened from the purchase receipt on a supplier's returns: the query tab
    // searching the supplier; the next plain showing is on the entry tab.
    void openedOnTheQueryTabForASupplier()
    {
        WindowFixture f;
        f.w->close();
        struct Shown {
            int tab = -1;
            QString typed = "?";
        };
        auto answer = [](Shown& shown) {
            AnswerNextDialog<TF_Cgth>([&shown](TF_Cgth* w) {
                shown = {w->cxPage->currentIndex(), w->tchkKey->text()};
                w->close();
            });
        };
        Shown forSupplier, plain;
        answer(forSupplier);
        f.w->run({kSupplierName});
        answer(plain);
        f.w->exec();
        QCOMPARE(forSupplier.tab, 1);
        QCOMPARE(forSupplier.typed, kSupplierName);
        QCOMPARE(plain.tab, 0);
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The return being entered prints what is due back, positive; so does a
    // posted return viewed from the query tab (documents, summary journal or
    // detail list), although the books hold its amounts negative: a refund
    // under 应退/实退 never prints "负".
    void printedAmountsOfEnteredAndPostedReturns()
    {
        WindowFixture f;
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        f.addLine(kScrew, 4, 2);
        f.pickSupplier(kSupplierName);
        f.messages.answer(MsgAnswer::Yes);
        f.messages.answer(MsgAnswer::Yes);
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(Rows("select th_yfje, th_sfje from kzm_thd"), QStringList{"-8|-8"});

        f.addLine(kScrew, 5, 3);
        f.w->previewDj();
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.last().var("yf"), QString("壹拾伍元整"));
        QCOMPARE(previews.last().var("sf"), QString("壹拾伍元整"));

        f.w->cxPage->setCurrentIndex(1);
        DocQueryTab* q = f.w->queryTab;
        q->setPeriod(QDate::currentDate(), QDate::currentDate());
        for (const auto v : {DocQueryTab::View::Documents, DocQueryTab::View::Summary, DocQueryTab::View::Detail}) {
            q->setView(v);
            q->runQuery();
            const int before = previews.count();
            f.w->btnViewClick();
            QCOMPARE(previews.count(), before + 1);
            QCOMPARE(previews.last().var("yf"), QString("捌元整"));
            QCOMPARE(previews.last().var("sf"), QString("捌元整"));
            QCOMPARE(previews.last().var("ghsName"), kSupplierName);
        }
        QCOMPARE(unsupplied.faults, QStringList());
    }

    // "查看单据" previews the return listed with its own supplier, warehouse,
    // handler, date, note and lines, not the return on screen.
    void viewedReturnIsTheListedOne()
    {
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        f.addLine(kScrew, 4, 2);
        f.w->tnote->setText("坏件");
        const QString warehouse = f.w->comCk->currentText();
        const QString handler = f.w->comUser->currentText();
        f.messages.answer(MsgAnswer::Yes); // the warehouse has no stock row of the goods
        f.messages.answer(MsgAnswer::Yes);
        QVERIFY(f.w->btnOKClick());
        f.addLine(kWasher, 1, 3);
        f.w->rbDj->setChecked(true);
        f.w->btnSearch2Click();
        QCOMPARE(f.w->cxGrid2->rowCount(), 1);

        PreviewRecorder::Shown shown;
        TF_Cgth* w = f.w;
        CheckViewedReturn([w] { w->btnViewClick(); },
                          {"ghsName", kSupplierName, warehouse, handler, QStringLiteral("螺丝"), QStringLiteral("垫圈")}, shown);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(shown.var("Note"), QString("坏件"));
        // The return on screen kept its own lines.
        QCOMPARE(f.w->lineCount(), 1);
    }

    // The picker's staged lines become the return's lines; a line changed
    // through its dialog, which starts at it; a single line of a receipt of
    // the return's supplier joins the lines already there.
    void linesStagedChangedAndTaken()
    {
        WindowFixture f;
        f.pickSupplier(kSupplierName);
        AddStagingLine(PostingContext::Current(), f.w->docNo(), kScrew, Money(5), Money(4));
        QCOMPARE(MoveStagingToReturn(f.w->docNo(), f.w->docNo()), 1);
        QCOMPARE(StagingLineCount(f.w->docNo()), 0);
        f.w->openLines();
        QCOMPARE(f.w->lineCount(), 1);
        AnswerNextDialog<TF_Cgth_Sele>([](TF_Cgth_Sele* d) {
            const auto confirm = qScopeGuard([d] { d->btnOK->click(); });
            QCOMPARE(d->tsl->value(), Money(4));
            QCOMPARE(d->tgpjjj->value(), Money(5));
            d->tsl->setValue(Money(3));
        });
        f.w->btnModiClick();
        QCOMPARE(Rows("select g_sn, th_dj, th_sl, th_zje from kzm_thsp where gl_djh=?", {f.w->docNo()}),
                 QStringList{kScrew + "|5|3|15"});
        QCOMPARE(f.w->yfje->text(), QString("15.00"));

        PurchaseReceipt r = MakeReceipt(QDate::currentDate().toString("yyyy-MM-dd"), {{kWasher, "1", "6"}},
                                        SettleRestPayable, "0");
        Must(PostPurchaseReceipt(PostingContext::Current(), r));
        const qint64 line = QueryInt("select id from kzm_jhsp where j_sn=?", {r.docNo});
        QVERIFY(f.w->takeReceipt({r.docNo, line}));
        QCOMPARE(f.w->lineCount(), 2);
        QCOMPARE(f.messages.texts(), QStringList());
    }

    // In the document query a receipt that had its whole return saved shows
    // its type in red; the others don't.
    void returnedReceiptReadsRed()
    {
        WindowFixture f;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        PurchaseReceipt a = MakeReceipt(today, {{kScrew, "5", "4"}}, SettleRestPayable, "0");
        Must(PostPurchaseReceipt(PostingContext::Current(), a));
        PurchaseReceipt b = MakeReceipt(today, {{kScrew, "5", "2"}}, SettleRestPayable, "0");
        Must(PostPurchaseReceipt(PostingContext::Current(), b));
        QVERIFY(f.w->takeReceipt({a.docNo, 0}));
        f.messages.answer(MsgAnswer::Yes);
        QVERIFY(f.w->btnOKClick());

        TF_Cgth_Zdth q;
        q.setPeriod(QDate::currentDate(), QDate::currentDate());
        q.rbDj->setChecked(true);
        q.btnSearch2Click();
        DataGrid* g = q.cxGrid2View;
        QCOMPARE(g->rowCount(), 2);
        {
            // A listed receipt previewed as it printed.
            PreviewRecorder previews;
            q.queryTab->showDocument(b.docNo);
            QCOMPARE(previews.count(), 1);
            QCOMPARE(previews.last().var("ghsName"), QString(kSupplierName));
            QVERIFY2(previews.last().text.contains("螺丝"), qPrintable(previews.last().text));
        }
        const int type = 8; // "单据类型"
        QCOMPARE(g->columnAt(type).field(), QString("gtype"));
        for (int r = 0; r < g->rowCount(); ++r) {
            const bool returned = g->cellText(r, 0) == a.docNo;
            QCOMPARE(g->cellTone(r, type), returned ? GridTone::Red : GridTone::None);
            QCOMPARE(g->cellTone(r, 0), GridTone::None);
        }
    }
};

KZM_TEST(TestCgthWindow)

} // namespace test_cgth_window

#include "test_cgth_window.moc"
