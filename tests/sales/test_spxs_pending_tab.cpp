// The sales window's tab of the sales waiting for audit, the audit dialog, the
// difference dialog and the printing of sales: the list with its red status
// and footers, the search (values literal), deletion of a sale and of lines,
// the line commands on the waiting sale, the audit's values and its failure,
// the report's values for the sale on screen and a waiting one, copies after
// one printer dialog, and the list report over the grid's filter.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "previews.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/savemode.h"
#include "platform/report.h"
#include "salesfixture.h"
#include "sales/spxs.h"
#include "sales/spxs_check.h"
#include "sales/engine/spxs_lines.h"
#include "sales/spxs_add.h"
#include "sales/spxs_sele.h"
#include "sales/spxs_print.h"
#include "sales/spxs_save.h"
#include "sales/spxs_save_cecl.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_spxs_pending_tab {

using namespace sales;

using namespace sales_test;

const QString kNorth = QStringLiteral("100003");
const QString kNorthName = QStringLiteral("北方贸易");

// Two waiting sales of different customers and the sales window on its waiting tab. The members
// are destroyed after the destructor body, so the window and dialogs go while the database and the
// message recorder still exist.
struct TabFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Spxs* w = nullptr;
    Sale first;  // 华南商贸: screw 10 at 5 (order PO-1), washer 1 at 2
    Sale second; // 北方贸易: washer 3 at 2

    TabFixture()
    {
        SeedMasterData();
        // Automatic printing is a global that savePrintsTheSavedSale() turns on; setting it here
        // keeps it from reaching the test after it.
        AutoPrintDocument = "0";
        CompanyName = QStringLiteral("泽沃机械");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje, kh_default, kh_pl, "
                "kh_forbid) values (?, ?, 'BFMY', '赵六', '010-1', '北京', 0, 0, 0, 0)",
                {kNorth, kNorthName});
        first = MakeSale("2024-03-15", {{kScrew, "5", "10", "PO-1"}, {kWasher, "2", "1"}}, SaleSettleByPaid, "1");
        MakePending(first);
        second = MakeSale("2024-03-16", {{kWasher, "2", "3"}}, SaleSettleByPaid, "1");
        // Changed between the two calls because the MakeSale() call names no customer, and the
        // header MakePending() writes takes it from the Sale.
        second.customerCode = kNorth;
        MakePending(second);
        // The sales have to be in the database before the window is shown: tests such as
        // deleteSaleAndLines() focus a sale without searching first.
        w = Kept(F_Spxs);
        w->show();
        // Page 1 holds the waiting sales, page 0 the sale being entered.
        w->cxPage->setCurrentIndex(1);
    }
    ~TabFixture()
    {
        // The print handlers refer to locals of the test, which are destroyed before the fixture.
        // Both hooks come off first, so that closing the windows can't call into them.
        SetStatementHook(nullptr);
        SetPrintDialogHandler(nullptr);
        delete w;
        delete F_Spxs_Sele.data();
        delete F_Spxs_Add.data();
        delete F_Spxs_Check.data();
        delete F_Spxs_Save.data();
        delete F_Spxs_Save_Cecl.data();
    }
    // Walks the header query and leaves it on the first row, so a sale chosen with focus() has to
    // be focused again afterwards.
    QStringList listed() const
    {
        QStringList r;
        for (Q_Shdj()->first(); !Q_Shdj()->eof(); Q_Shdj()->next())
            r << Q_Shdj()->str("gl_djh") + "|" + Q_Shdj()->str("kh_name") + "|" + Q_Shdj()->str("sh_yfje");
        Q_Shdj()->first();
        return r;
    }
    Query* Q_Shdj() const { return w->Q_Shdj; }
    // locate() moves the header query and setShspList() then loads that sale's lines into Q_Shsp.
    // The number must be in the current list, or the check fails.
    void focus(const QString& no) { QVERIFY(w->Q_Shdj->locate("gl_djh", no)); w->setShspList(); }
};

// Needs the pdfinfo program on the path. Without it, or if its output has no "Pages:" line, the
// capture is empty and the result is 0, which fails the comparison with the copies expected.
int PdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    return re.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

// AnswerNextDialog() is called before the step that opens the dialog, and its callback works on
// the dialog while that step runs. PendingDialogAnswers() being 0 afterwards shows that the dialog
// really came up and the callback was used.
class TestSpxsPendingTab : public QObject {
    Q_OBJECT
private slots:
    // The customer's account panel shows the totals the sales engine gives,
    // as in the program.

    void listShowsTheWaitingSales()
    {
        TabFixture f;
        // Newest first; an audited sale and a waiting purchase are not listed.
        ExecSql("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, u_sn, sh_flag, sh_djzt, sh_yfje, sh_sfje) "
                "values ('CJ240101010001', '100002', '100001', '100002', 'cj', 0, 1, 0)");
        ExecSql("update kzm_shdj set sh_djzt=1 where gl_djh=?", {f.second.docNo});
        f.w->btnSearch2Click();
        QCOMPARE(f.listed(), QStringList{f.first.docNo + "|华南商贸|52"});
        // The table is changed behind the window, so the search has to run again to show it.
        ExecSql("update kzm_shdj set sh_djzt=0 where gl_djh=?", {f.second.docNo});
        f.w->btnSearch2Click();
        QCOMPARE(f.listed(), (QStringList{f.second.docNo + "|北方贸易|6", f.first.docNo + "|华南商贸|52"}));
        DataGrid* g = f.w->cxGrid2View;
        QCOMPARE(g->footerDisplay("gl_djh"), QString("记录数："));
        QCOMPARE(g->footerDisplay("sh_rq"), QString("2"));
        QCOMPARE(g->footerValue("sh_yfje"), Money(58));
        // Still owed on the two sales: 52 - 1 and 6 - 1 make 51 + 5 = 56.
        QCOMPARE(g->footerValue("wfje"), Money(56));
        // The status "未审核" in red, the other cells not.
        int status = -1;
        // The column is found by its field, so the test does not depend on the column order. A
        // missing one leaves -1.
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->columnAt(c).field() == "status") status = c;
        QCOMPARE(g->cellText(0, status), QString("未审核"));
        QCOMPARE(g->cellTone(0, status), GridTone::Red);
        QCOMPARE(g->cellTone(0, 0), GridTone::None);
        // The lines of the focused sale, with their footer.
        QCOMPARE(f.w->ghsname->text(), kNorthName);
        // The search puts the focus on the first row, the newest sale, so the one washer line of
        // 北方贸易 is loaded without a click.
        QCOMPARE(f.w->Q_Shsp->recordCount(), 1);
        f.focus(f.first.docNo);
        QCOMPARE(f.w->ghsname->text(), kCustomerName);
        QCOMPARE(f.w->cxGrid3View->footerDisplay("g_sn"), QString("2"));
        QCOMPARE(f.w->cxGrid3View->footerValue("sh_zje"), Money(52));
    }

    void searchByCustomerAndKeyword_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << "" << "" << 2;
        QTest::newRow("customer name") << "北方" << "" << 1;
        QTest::newRow("customer short code") << "hnsm" << "" << 1;
        QTest::newRow("customer code") << "100003" << "" << 1;
        // The texts 全部客户 and 当前客户 stand for no customer filter; matched as names they would find
        // nothing.
        QTest::newRow("all customers") << "全部客户" << "" << 2;
        QTest::newRow("customers of the list") << "当前客户" << "" << 2;
        // The number carries the month and day, so 0315 fits the first sale and not the second,
        // dated 03-16.
        QTest::newRow("number") << "" << "0315" << 1;
        QTest::newRow("note") << "" << "待审" << 2;
        QTest::newRow("warehouse") << "" << "主仓" << 2;
        // Customer and keyword must both match: 北方 fits the second sale and 0315 the first, so no
        // sale has both.
        QTest::newRow("both") << "北方" << "0315" << 0;
        // Typed wildcards match themselves.
        QTest::newRow("percent") << "%" << "" << 0;
        QTest::newRow("underscore") << "" << "_" << 0;
    }

    void searchByCustomerAndKeyword()
    {
        QFETCH(QString, customer);
        QFETCH(QString, keyword);
        QFETCH(int, rows);
        TabFixture f;
        f.w->tGhsName->setText(customer);
        f.w->tchkKey->setText(keyword);
        f.w->btnSearch2Click();
        QCOMPARE(f.Q_Shdj()->recordCount(), rows);
        if (rows == 0) {
            // With no sale found, the lines query is closed and the name cleared, so nothing of a
            // sale listed before stays on screen or can be deleted.
            QVERIFY(!f.w->Q_Shsp->active());
            QVERIFY(!f.w->btnDelSh->isEnabled());
            QCOMPARE(f.w->ghsname->text(), QString());
        }
    }

    void customerChooser()
    {
        TabFixture f;
        f.w->tGhsName->setText("北方");
        // setText() does not emit textEdited, which Qt keeps for typing, so the signal that opens
        // the chooser is sent by hand.
        emit f.w->tGhsName->textEdited("北方");
        QVERIFY(f.w->RzPanel_Kh2->isVisible());
        QCOMPARE(f.w->cxGridKh2->query()->recordCount(), 1);
        // F5 takes the customer and searches.
        QTest::keyClick(f.w, Qt::Key_F5);
        QVERIFY(!f.w->RzPanel_Kh2->isVisible());
        QCOMPARE(f.w->tGhsName->text(), kNorthName);
        // The list has changed without a call of btnSearch2Click(), so F5 did both the choosing
        // and the search.
        QCOMPARE(f.listed(), QStringList{f.second.docNo + "|北方贸易|6"});
        // "查询全部客户" puts the text and hides the chooser.
        f.w->btnSearchGhs->click();
        QVERIFY(f.w->RzPanel_Kh2->isVisible());
        f.w->chkAllKh->click();
        QCOMPARE(f.w->tGhsName->text(), QString("全部客户"));
        QVERIFY(!f.w->RzPanel_Kh2->isVisible());
        f.w->btnSearch2Click();
        QCOMPARE(f.Q_Shdj()->recordCount(), 2);
        // Esc hides the chooser, the window stays.
        f.w->btnSearchGhs->click();
        QTest::keyClick(f.w, Qt::Key_Escape);
        QVERIFY(!f.w->RzPanel_Kh2->isVisible());
        QVERIFY(f.w->isVisible());
    }

    void deleteSaleAndLines()
    {
        TabFixture f;
        f.focus(f.first.docNo);
        // No keeps the sale.
        f.messages.answer(MsgAnswer::No);
        f.w->btnDelDjClick();
        // The list is unchanged after a No. That answer holds for one question: the deletes below
        // queue none and go through.
        QCOMPARE(f.Q_Shdj()->recordCount(), 2);
        // A line deleted: the due follows, the paid amount stays, the sale stays focused.
        QVERIFY(f.w->Q_Shsp->locate("g_sn", kScrew));
        // Removes the screw line of 50 from the due of 52, which leaves 2 against the 1 already
        // paid.
        f.w->btnDelShClick();
        QCOMPARE(f.messages.lastText(), QString("您确定要删除当前选中的商品吗？"));
        QCOMPARE(f.w->Q_Shdj->str("gl_djh"), f.first.docNo);
        QCOMPARE(f.w->Q_Shdj->str("sh_yfje"), QString("2"));
        QCOMPARE(f.w->Q_Shdj->str("sh_sfje"), QString("1"));
        QCOMPARE(f.w->Q_Shsp->recordCount(), 1);
        // The last line takes the sale.
        f.w->btnDelShClick();
        // listed() also leaves the query on its first row, here the remaining sale, which is what
        // the next delete works on.
        QCOMPARE(f.listed(), QStringList{f.second.docNo + "|北方贸易|6"});
        // The other sale deleted whole.
        f.w->btnDelDjClick();
        QCOMPARE(f.messages.lastText(), QString("您确定要删除“待审核”单据吗？"));
        QCOMPARE(f.Q_Shdj()->recordCount(), 0);
        QCOMPARE(Rows("select count(*) from kzm_shdj"), QStringList{"0"});
        QCOMPARE(Rows("select count(*) from kzm_shsp"), QStringList{"0"});
    }

    // Adding and changing lines open the goods picker and the line dialog on
    // the waiting sale, in its own warehouse; what they write reaches the
    // waiting sale, not the sale on screen.
    void lineCommandsTakeTheWaitingSale()
    {
        TabFixture f;
        // Another warehouse than the one MakeSale() gave, so the checks below prove that the
        // dialogs get the code stored with the waiting sale.
        ExecSql("update kzm_shdj set ck_sn='100009' where gl_djh=?", {f.first.docNo});
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name) values ('100009', '二号仓')");
        f.w->btnSearch2Click();
        f.focus(f.first.docNo);
        QVERIFY(f.w->btnAddSh->isEnabled());
        QVERIFY(f.w->btnModiSh->isEnabled());
        QVERIFY(f.w->btnDelSh->isEnabled());

        // The callbacks copy the request out, since the checks on it run after the dialog has
        // closed. An empty optional means the callback did not get that far.
        std::optional<SaleLineTarget> line;
        QString lineCustomer;
        AnswerNextDialog<TF_Spxs_Sele>([&](TF_Spxs_Sele* d) {
            // If the callback ends with the dialog still open, for example because OK was refused,
            // the guard cancels it so that btnModiShClick() can return. After an accepted OK the
            // dialog is hidden and the guard does nothing.
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->btnCancel->click();
            });
            line = d->request;
            lineCustomer = d->customerCode;
            d->tgsj->setValue(Money(10));
            d->tdzl->setValue(Money::fromString("0.8"));
            d->tsl->setValue(Money(3));
            d->tph->setText("PO-2");
            d->btnOK->click();
        });
        QVERIFY(f.w->Q_Shsp->locate("g_sn", kScrew));
        f.w->btnModiShClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(line);
        QVERIFY(line->mode == SaleLineMode::ModifyPending);
        QCOMPARE(line->docNo, f.first.docNo);
        QCOMPARE(line->goodsCode, kScrew);
        QCOMPARE(line->warehouseCode, QString("100009"));
        QCOMPARE(lineCustomer, kCustomer);
        // 10 × 0.8 × 3 = 24 for the changed screw line, plus the washer's 2.
        QCOMPARE(f.w->Q_Shdj->str("sh_yfje"), QString("26"));
        QCOMPARE(f.w->Q_Shsp->str("sh_zje"), QString("24"));

        std::optional<SalePickerRequest> goods;
        AnswerNextDialog<TF_Spxs_Add>([&](TF_Spxs_Add* p) {
            auto leave = qScopeGuard([p] {
                if (p->isVisible()) p->closeWithoutAsking();
            });
            goods = p->request;
            // Takes the place of picking goods by hand: the row is put in the staging table under
            // the picker's own key, where its OK finds it. 2 × 4 = 8 raises the due from 26 to 34.
            ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                    "values (?, 2, 4, 8, 1, ?, ?)",
                    {kWasher, PostingContext::Current().operatorName, p->stagingKey()});
            p->btnOK->click();
        });
        f.w->btnAddShClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(goods);
        QVERIFY(goods->target == StagedSaleTarget::Pending);
        QCOMPARE(goods->docNo, f.first.docNo);
        QCOMPARE(goods->warehouseCode, QString("100009"));
        QCOMPARE(goods->warehouseName, QString("二号仓"));
        QCOMPARE(goods->customerCode, kCustomer);
        QCOMPARE(f.w->Q_Shdj->str("gl_djh"), f.first.docNo);
        QCOMPARE(f.w->Q_Shdj->str("sh_yfje"), QString("34"));
        QCOMPARE(f.w->Q_Shsp->recordCount(), 3);
        // The sale on screen was not touched.
        QCOMPARE(f.w->lineCount(), 0);
    }

    void auditDialogShowsTheSaleAndPostsIt()
    {
        TabFixture f;
        StockRow(kScrew, "20", "5", "20", "5");
        StockRow(kWasher, "20", "1", "20", "1");
        // The paid amount, note and original number get values of their own, so that the dialog's
        // fields can't pass by showing defaults. The search after it brings them into the list.
        ExecSql("update kzm_shdj set sh_note='整单', gl_djh2='P-9', sh_sfje=12 where gl_djh=?", {f.first.docNo});
        f.w->btnSearch2Click();
        f.focus(f.first.docNo);
        AnswerNextDialog<TF_Spxs_Check>([&](TF_Spxs_Check* d) {
            QCOMPARE(d->lDjh->text(), f.first.docNo);
            QCOMPARE(d->lKh->text(), kCustomerName);
            QCOMPARE(d->lRq->text(), QString("2024-03-15"));
            QCOMPARE(d->lCk->text(), QString("主仓库"));
            QCOMPARE(d->lUser->text(), kHandlerName);
            QCOMPARE(d->lCzy->text(), QString("clerk"));
            QCOMPARE(d->lYsje->text(), QString("52.00"));
            QCOMPARE(d->lSn2->text(), QString("P-9"));
            QCOMPARE(d->tsfje->value(), Money(12));
            // The settlement mode the sale was saved with (MakePending swaps it).
            QCOMPARE(d->comJsfs->currentIndex(), 1);
            QCOMPARE(d->tnote->toPlainText(), QString("整单"));
            d->tsfje->setValue(Money(50));
            // Index 0 settles by the paid amount: of the 52 due, 50 is posted as due and paid, and
            // the 2 left goes to ls_yhje.
            d->comJsfs->setCurrentIndex(0);
            QTest::keyClick(d, Qt::Key_F5);
        });
        f.w->btnCheckClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        // Posted with the dialog's values: paid 50 by the paid amount, the rest a discount.
        QCOMPARE(Rows("select gl_djh, ls_yfje, ls_sfje, ls_yhje, ls_note from kzm_lsxsd"),
                 QStringList{f.first.docNo + "|50|50|2|整单"});
        QCOMPARE(f.listed(), QStringList{f.second.docNo + "|北方贸易|6"});
    }

    void auditFailureChangesNothingAndSaysSo()
    {
        TabFixture f;
        f.focus(f.first.docNo);
        const auto before = FullDump();
        AnswerNextDialog<TF_Spxs_Check>([&](TF_Spxs_Check* d) {
            // The hook set next fails the insert into kzm_goodslist, so the audit has to undo what
            // it wrote before that and leave the dialog open for another try.
            ExpectErrorBox(QStringLiteral("disk full"));
            SetStatementHook([](const QString& sql) {
                if (sql.startsWith("insert into kzm_goodslist")) throw DbError("disk full", sql);
            });
            d->btnOK->click();
            // Off again, so the second click is refused for the sale's status and not by the hook.
            SetStatementHook(nullptr);
            QVERIFY(d->isVisible());
            QVERIFY(!f.messages.messages().isEmpty());
            QVERIFY2(f.messages.lastText().contains("disk full"), qPrintable(f.messages.lastText()));
            // Audited meanwhile elsewhere: refused, still open.
            ExecSql("update kzm_shdj set sh_djzt=1 where gl_djh=?", {f.first.docNo});
            // Cleared so that the count below is of the second click alone.
            f.messages.clear();
            d->btnOK->click();
            QCOMPARE(f.messages.messages().size(), 1);
            QVERIFY(d->isVisible());
            // Puts the status back, since the dump compared at the end was taken with the sale
            // still waiting.
            ExecSql("update kzm_shdj set sh_djzt=0 where gl_djh=?", {f.first.docNo});
            QTest::keyClick(d, Qt::Key_Escape);
        });
        f.w->btnCheckClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(FullDump(), before);
        QCOMPARE(f.Q_Shdj()->recordCount(), 2);
    }

    void saveModeDialog_data()
    {
        QTest::addColumn<bool>("audited");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("result");
        QTest::newRow("audited, yes") << true << "F5" << true << "post";
        QTest::newRow("audited, no") << true << "F5" << false << "";
        QTest::newRow("unaudited, yes") << false << "F5" << true << "pending";
        QTest::newRow("unaudited, no") << false << "F5" << false << "";
        // The answer is not used: Esc leaves before the question is put, so the test also expects
        // no message.
        QTest::newRow("Esc") << false << "Esc" << true << "";
    }

    void saveModeDialog()
    {
        QFETCH(bool, audited);
        QFETCH(QString, key);
        QFETCH(bool, yes);
        QFETCH(QString, result);
        MessageRecorder messages;
        messages.answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        AnswerNextDialog<TF_Spxs_Save>([&](TF_Spxs_Save* d) {
            (audited ? d->rChk : d->rNoChk)->setChecked(true);
            QTest::keyClick(d, key == "Esc" ? Qt::Key_Escape : Qt::Key_F5);
        });
        const auto mode = AskSaleSaveMode();
        const QString got = !mode ? QString() : *mode == SaveMode::Post ? QString("post") : QString("pending");
        QCOMPARE(got, result);
        QCOMPARE(messages.messages().size(), key == "Esc" ? 0 : 1);
        if (key != "Esc")
            QVERIFY(messages.lastText().startsWith(audited ? "单据保存后不能再修改" : "单据保存后处于“未审核”状态"));
        // The choice stays for the next showing; Esc then cancels whatever it is.
        AnswerNextDialog<TF_Spxs_Save>([&](TF_Spxs_Save* d) {
            QCOMPARE(d->rChk->isChecked(), audited);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(!AskSaleSaveMode());
        QCOMPARE(PendingDialogAnswers(), 0);
        // The dialog object outlives its showing and keeps the choice; deleting it starts the next
        // data row afresh.
        delete F_Spxs_Save.data();
    }

    void differenceDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        // Tells whether the reminder date can be edited: it belongs to qk and is disabled for yfk
        // and yh.
        QTest::addColumn<bool>("dateEnabled");
        QTest::newRow("Esc") << "esc" << "" << true;
        QTest::newRow("F5 with the default") << "f5" << "qk" << true;
        QTest::newRow("prepayment") << "yfk" << "yfk" << false;
        QTest::newRow("discount") << "yh" << "yh" << false;
    }

    void differenceDialog()
    {
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(bool, dateEnabled);
        MessageRecorder messages;
        bool enabled = false;
        AnswerNextDialog<TF_Spxs_Save_Cecl>([&](TF_Spxs_Save_Cecl* d) {
            QVERIFY(d->rQk->isChecked());
            QCOMPARE(d->tdate->date(), QDate::currentDate());
            QVERIFY(d->tdate->isVisible());
            if (action == "yfk") d->rYfk->setChecked(true);
            if (action == "yh") d->rYh->setChecked(true);
            d->tdate->setDate(QDate(2030, 1, 2));
            // Read in the callback, after the radio button is set, because the key press that
            // follows closes the dialog.
            enabled = d->tdate->isEnabled();
            QTest::keyClick(d, action == "esc" ? Qt::Key_Escape : Qt::Key_F5);
        });
        const auto r = AskDifferenceChoice();
        QCOMPARE(enabled, dateEnabled);
        QCOMPARE(r ? DifferenceChoiceCode(r->choice) : QString(), code);
        // setDate() also works on a disabled editor, so the date comes back with yfk and yh as
        // well.
        if (r) QCOMPARE(r->reminder, QDate(2030, 1, 2));
        // The opener's captions and the reminder hidden; the next showing
        // starts from today.
        AnswerNextDialog<TF_Spxs_Save_Cecl>([](TF_Spxs_Save_Cecl* d) {
            QCOMPARE(d->rYfk->text(), QString("从供货商预付款中扣除"));
            QCOMPARE(d->rYh->text(), QString("该单据对我方优惠"));
            QVERIFY(!d->tdate->isVisible());
            QCOMPARE(d->tdate->date(), QDate::currentDate());
            d->rQk->setChecked(true);
            d->btnOK->click();
        });
        DifferenceRequest captions;
        captions.prepaymentCaption = "从供货商预付款中扣除";
        captions.showReminder = false;
        QCOMPARE(DifferenceChoiceCode(AskDifferenceChoice(captions)->choice), QString("qk"));
        QCOMPARE(PendingDialogAnswers(), 0);
        // As with the save dialog, this gives a fresh object to the next data row, which expects
        // rQk checked at the start.
        delete F_Spxs_Save_Cecl.data();
    }

    // The report's values: the window's for the sale on screen, the header's
    // for a waiting one; text prints as typed; the discounted price.
    void reportValues_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("sale on screen") << false;
        QTest::newRow("waiting sale") << true;
    }

    void reportValues()
    {
        QFETCH(bool, pending);
        TabFixture f;
        // The note holds an apostrophe, a placeholder in double braces and a tag, so it would come
        // out changed if it were pasted into SQL, filled in as a template or read as HTML.
        const QString note = QStringLiteral("O'Brien {{khName}} <b>");
        Report r;
        if (pending) {
            ExecSql("update kzm_shdj set sh_note=?, sh_sfje=12.5 where gl_djh=?", {note, f.first.docNo});
            // 10 × 0.8 gives the discounted price 8.00 looked for in the report. The line amounts
            // and the header's due are left alone, so the due still prints as 52.
            ExecSql("update kzm_shsp set sh_dzl=0.8, sh_dj=10 where gl_djh=? and g_sn=?", {f.first.docNo, kWasher});
            f.w->btnSearch2Click();
            f.focus(f.first.docNo);
            f.w->setPrinPara(r, SalePrintSource::Pending);
        } else {
            f.w->cxPage->setCurrentIndex(0);
            f.w->tkh->setText(kCustomerName);
            f.w->showCustomerPanel();
            f.w->khFilter(kCustomerName);
            f.w->chooseCustomer();
            f.w->tSptm->setText("6901");
            f.w->tSptmEnter();
            // 10 × 0.8 × 5 = 40 is written straight to the line, so openLines() and
            // updateBottomJe() have to follow to bring the window's lines and totals up to it.
            ExecSql("update kzm_lsxssp set ls_dj=10, ls_dzl=0.8, ls_sl=5, ls_zje=40 where gl_djh=?", {f.w->docNo()});
            f.w->openLines();
            f.w->updateBottomJe();
            // Rounds to 12.50, so the amount in words is 壹拾贰元伍角, the same as for the waiting
            // sale's 12.5.
            f.w->tssje->setValue(Money::fromString("12.499"));
            f.w->tnote->setText(note);
            f.w->dateCg->setDate(QDate(2024, 3, 15));
            f.w->setPrinPara(r, SalePrintSource::Open);
        }
        const QString text = r.renderText();
        const QString no = pending ? f.first.docNo : f.w->docNo();
        // setPrinPara() also loads the shared print query, so it must be on the sale chosen by the
        // source and not on the other one.
        QCOMPARE(F_DataModule->Q_GoodsPrin->str("gl_djh"), no);
        for (const QString& part :
             {QString("泽沃机械"), QString("单号：") + no, QString("开单日期：2024-03-15"), QString("仓库名称：主仓库"),
              QString("经办人：张三"), QString("联系人"), QString("王五"), QString("020-1234"), QString("广州"),
              QString("备注：") + note, QString("实收金额（大写）：壹拾贰元伍角"), QString("8.00")})
            QVERIFY2(text.contains(part), qPrintable(part + "\n" + text));
        QVERIFY(text.contains(QString("客户名称\n") + kCustomerName));
        QVERIFY2(text.contains(pending ? "应收金额（大写）：伍拾贰元" : "应收金额（大写）：肆拾元"), qPrintable(text));
    }

    void printCopiesAfterOneDialog_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void printCopiesAfterOneDialog()
    {
        QFETCH(int, copies);
        QFETCH(int, dialogs);
        TabFixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("sale.pdf");
        int shown = 0;
        // Turns the print into a PDF file and accepts, so the copies can be counted as pages;
        // returning false would cancel the print, as savePrintsTheSavedSale() does.
        SetPrintDialogHandler([&](QPrinter* p) {
            ++shown;
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        });
        // No lines: nothing at all.
        f.w->printDj(copies);
        QCOMPARE(shown, 0);
        f.w->tSptm->setText("6901");
        f.w->tSptmEnter();
        const QString no = f.w->docNo();
        f.w->printDj(copies);
        QCOMPARE(shown, dialogs);
        // The sale fits on one page, so the page count is the number of copies. Without a dialog
        // nothing may be written, not even an empty file.
        if (dialogs) QCOMPARE(PdfPages(pdf), copies);
        else QVERIFY(!QFile::exists(pdf));
        // Printing leaves the sale on screen as it was.
        QCOMPARE(f.w->docNo(), no);
        QCOMPARE(f.w->lineCount(), 1);
    }

    // Automatic printing after either save: after the commit, one printer
    // dialog for the copies, from the rows saved.
    void savePrintsTheSavedSale_data()
    {
        QTest::addColumn<bool>("audited");
        QTest::newRow("posted") << true;
        QTest::newRow("waiting for audit") << false;
    }

    void savePrintsTheSavedSale()
    {
        QFETCH(bool, audited);
        TabFixture f;
        StockRow(kWasher, "20", "1", "20", "1");
        f.w->cxPage->setCurrentIndex(0);
        f.w->tkh->setText(kNorthName);
        f.w->showCustomerPanel();
        f.w->khFilter(kNorthName);
        f.w->chooseCustomer();
        f.w->tSptm->setText("6902");
        f.w->tSptmEnter();
        // Kept from before the save, since the window takes a new number once the sale is saved.
        const QString no = f.w->docNo();
        AutoPrintDocument = "1";
        AutoPrintCopies = "2";
        int shown = 0;
        QStringList printed;
        // Runs inside the save command, when the print is about to start, and looks the sale up in
        // the table the save writes. Printing before the save would find no row there.
        SetPrintDialogHandler([&](QPrinter*) {
            ++shown;
            printed = Rows(audited ? "select gl_djh from kzm_lsxsd where gl_djh=?" : "select gl_djh from kzm_shdj where gl_djh=?",
                           {no});
            Query* q = F_DataModule->Q_GoodsPrin;
            printed << q->str("gl_djh") + "|" + q->str("g_sn") + "|" + q->str("ls_zje") + "|" +
                           QString::number(q->recordCount());
            // Cancels, so no page goes to a printer; the save must still count as done, and with
            // two copies set the dialog may come up just once.
            return false;
        });
        AnswerNextDialog<TF_Spxs_Save>([audited](TF_Spxs_Save* d) {
            (audited ? d->rChk : d->rNoChk)->setChecked(true);
            d->btnOKClick();
        });
        // Has to exist before the save, so that it collects names the report asks for and doesn't
        // get during the print.
        UnsuppliedNames unsupplied;
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(shown, 1);
        QCOMPARE(unsupplied.faults, QStringList()); // the form gets every name it prints
        QCOMPARE(printed, (QStringList{no, no + "|10010002|2|1"}));
        // Posting leaves the fixture's two waiting sales; saving unaudited adds a third.
        QCOMPARE(f.Q_Shdj()->recordCount(), audited ? 2 : 3);
        QVERIFY(f.w->docNo() != no);
    }

    void listReportFollowsTheGridFilter()
    {
        TabFixture f;
        Report r;
        f.w->loadPendingListReport(r);
        QString text = r.renderText();
        QVERIFY(text.contains("销售审核单据清单"));
        QVERIFY(text.contains(f.first.docNo) && text.contains(f.second.docNo));
        // Due 52 + 6 = 58 and paid 1 + 1 = 2.
        QVERIFY2(text.contains("合计\n58.00\n2.00"), qPrintable(text));
        // Filters the rows shown in the grid and not the query, so the report has to follow the
        // grid to give 6.00 and 1.00.
        f.w->cxGrid2View->filterKeyword(kNorthName);
        QCOMPARE(f.w->cxGrid2View->rowCount(), 1);
        Report filtered;
        f.w->loadPendingListReport(filtered);
        text = filtered.renderText();
        QVERIFY(text.contains(f.second.docNo));
        QVERIFY(!text.contains(f.first.docNo));
        QVERIFY2(text.contains("合计\n6.00\n1.00"), qPrintable(text));
        // "查询当前列表中的客户" shows the whole list again.
        f.w->btnSearchGhs->click();
        f.w->chkListKh->click();
        QCOMPARE(f.w->cxGrid2View->rowCount(), 2);
    }
};

KZM_TEST(TestSpxsPendingTab)

} // namespace test_spxs_pending_tab

#include "test_spxs_pending_tab.moc"
