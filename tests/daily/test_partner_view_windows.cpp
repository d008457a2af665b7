// The supplier and customer views as a clerk drives them: Esc and F5 with the
// pick panel shown and hidden; the note, contacts and contracts going to the
// partner shown after the register and accounts windows were opened (which
// pick partners of their own); the contact dialogs' refusals; the goods
// lines following the clicked document.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "daily/ghszhgl.h"
#include "daily/khzhgl.h"
#include "dialogs.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/partneraccounts.h"
#include "messages.h"
#include "partnerviewfixture.h"
#include "platform/grid.h"
#include "platform/openers.h"
#include "previews.h"
#include "testmain.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_partner_view_windows {

using namespace daily;
using namespace partnerview_test;

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Saves a picture of the window when KZM_WINDOW_SHOTS names a folder.
void Shoot(QWidget* w, const QString& name)
{
    // Without the variable no picture is taken and no folder is created, so the checks do not
    // depend on it.
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Sends the key where a keyboard would, to the widget that has the focus, from which an unhandled
// key travels up to its parents. Esc and F5 are thus tested together with the search field or grid
// that sees them first.
void Press(QWidget* window, Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    // With no focus, or with the focus in a different window, the key goes to the view itself and
    // not to an unrelated widget.
    if (!target || target->window() != window) target = window;
    QTest::keyClick(target, key);
    Settle();
}

// Opens the view of one side as the base type both share, so that a test can run the same steps on
// suppliers and customers. The casts are needed because the two branches of the conditional have
// different pointer types.
PartnerView* ShowView(PartnerSide side)
{
    PartnerView* w = side == PartnerSide::Supplier ? static_cast<PartnerView*>(Kept(F_GhsZhgl))
                                                    : static_cast<PartnerView*>(Kept(F_Khzhgl));
    w->show();
    // Keyboard focus follows the active window, and Press depends on that focus.
    QApplication::setActiveWindow(w);
    Settle();
    return w;
}

// The other windows pick partners of their own; they were opened by the
// view's request with the shown partner's name.
struct OtherWindows {
    // The keyword of each accounts request in the order received, so a test can tell which partner
    // the view asked for and how often.
    QStringList keywords;
    // Answers the accounts requests without opening a window. Each opener instead points the
    // program-wide partner query at partner A while the view shows partner B, so a view that took
    // its partner from that query would from then on write to the wrong one. The lambdas capture
    // this, so the object must live as long as requests can arrive.
    OtherWindows()
    {
        RegisterOpener<SupplierAccountsRequest>([this](QWidget*, const SupplierAccountsRequest& r) {
            keywords << r.keyword;
            F_DataModule->Q_Ghsxx->setSql("select * from kzm_ghsxx where ghs_sn=?", {kSupplierA});
            F_DataModule->Q_Ghsxx->open();
        });
        RegisterOpener<CustomerAccountsRequest>([this](QWidget*, const CustomerAccountsRequest& r) {
            keywords << r.keyword;
            F_DataModule->Q_Khxx->setSql("select * from kzm_khxx where kh_sn=?", {kCustomerA});
            F_DataModule->Q_Khxx->open();
        });
    }
    // Puts empty openers in place of the lambdas, which would otherwise keep a pointer to a
    // destroyed object.
    ~OtherWindows()
    {
        RegisterOpener<SupplierAccountsRequest>({});
        RegisterOpener<CustomerAccountsRequest>({});
    }
};

struct SideCase {
    PartnerSide side;
    QString typed;     // the short code typed into the search field
    QString first;     // the partner activation shows
    QString second;    // the partner typed for
    QString secondCode;
};

// Built on the first call and shared by the tests afterwards. Typing the short code must narrow
// the pick list to the second partner alone, because F5 takes the current row without any
// selection by the test.
const QList<SideCase>& Sides()
{
    static const QList<SideCase> sides = {
        {PartnerSide::Supplier, "YC", "普通供货商", "乙厂", kSupplierB},
        {PartnerSide::Customer, "BFMY", "普通客户", "北方贸易", kCustomerB},
    };
    return sides;
}

} // namespace

// The tests that loop over Sides() build a new database and message recorder in each pass and
// delete the view before the pass ends. Kept then has to make a new view for the next pass, which
// loads its partner from the new books.
class TestPartnerViewWindows : public QObject {
    Q_OBJECT
private slots:
    // The rows cover both keys with the panel shown and hidden. Esc has two stages: it first only
    // hides the panel, and closes the window only when no panel is in the way. picked tells
    // whether the view must have moved on to the second partner.
    void escAndF5_data()
    {
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("panelAfter");
        QTest::addColumn<bool>("openAfter");
        QTest::addColumn<bool>("picked");
        QTest::newRow("panel shown, F5 takes the partner") << true << int(Qt::Key_F5) << false << true << true;
        QTest::newRow("panel shown, Esc hides it") << true << int(Qt::Key_Escape) << false << true << false;
        QTest::newRow("panel hidden, F5 does nothing") << false << int(Qt::Key_F5) << false << true << false;
        QTest::newRow("panel hidden, Esc closes") << false << int(Qt::Key_Escape) << false << false << false;
    }
    void escAndF5()
    {
        QFETCH(bool, panelShown);
        QFETCH(int, key);
        QFETCH(bool, panelAfter);
        QFETCH(bool, openAfter);
        QFETCH(bool, picked);
        for (const SideCase& c : Sides()) {
            TestDatabase db;
            MessageRecorder messages;
            SeedPartnerBooks();
            PartnerView* w = ShowView(c.side);
            QVERIFY(!w->pickPanel->isVisible());
            QCOMPARE(w->lName->text(), c.first);
            if (panelShown) {
                // The panel is opened by typing, as a clerk would do it, and the typing leaves the
                // focus in the search field, where the key under test then arrives.
                w->tkey->setFocus();
                QTest::keyClicks(w->tkey, c.typed);
                Settle();
                QVERIFY(w->pickPanel->isVisible());
                // The panel takes the place of the pages while it is shown, so both are checked:
                // one must be hidden when the other is visible.
                QVERIFY(!w->cxPage->isVisible());
                QCOMPARE(w->pickGrid->rowCount(), 1);
                Shoot(w, w->objectName() + QStringLiteral("_pick"));
            }
            Press(w, Qt::Key(key));
            QCOMPARE(w->pickPanel->isVisible(), panelAfter);
            QCOMPARE(w->isVisible(), openAfter);
            // Children of a closed window do not count as visible, so the pages can be checked
            // only where the window stays open.
            if (openAfter) QVERIFY(w->cxPage->isVisible());
            QCOMPARE(w->lName->text(), picked ? c.second : c.first);
            // 100001 is the code of the partner shown on opening, on the supplier side as well as
            // on the customer side.
            QCOMPARE(w->shownCode(), picked ? c.secondCode : QStringLiteral("100001"));
            QCOMPARE(messages.texts(), QStringList{});
            delete w;
        }
    }

    void theShownPartnerKeepsItsNoteContactsAfterOtherWindows()
    {
        for (const SideCase& c : Sides()) {
            TestDatabase db;
            MessageRecorder messages;
            SeedPartnerBooks();
            // Declared before the view is shown, so that its openers are in place for the button
            // clicks below.
            OtherWindows others;
            PartnerView* w = ShowView(c.side);
            QTest::keyClicks(w->tkey, c.typed);
            Press(w, Qt::Key_F5);
            QCOMPARE(w->shownCode(), c.secondCode);
            QVERIFY(w->btnAccounts2->isVisible());

            // The accounts (both buttons) and the register, which change the
            // program-wide partner and the shared lists.
            w->btnAccounts->click();
            w->btnAccounts2->click();
            QCOMPARE(others.keywords, (QStringList{c.second, c.second}));
            if (c.side == PartnerSide::Supplier)
                AnswerNextDialog<TF_Ghsgl>([](TF_Ghsgl* d) { d->close(); });
            else
                AnswerNextDialog<TF_Khgl>([](TF_Khgl* d) { d->close(); });
            w->btnRegister->click();
            // Shows that the register really opened. An answer left over would mean that the click
            // opened no such dialog, and it could be spent on a later one.
            QCOMPARE(PendingDialogAnswers(), 0);
            QCOMPARE(w->lName->text(), c.second);

            // The note.
            w->cxPage->setCurrentIndex(1);
            Settle();
            QCOMPARE(w->tnote->toPlainText(), QString("旧备注"));
            // The blanks around the text are deliberate: the note is stored trimmed, as 每月对账.
            w->tnote->setPlainText(QStringLiteral("  每月对账  "));
            w->btnSave->click();
            QCOMPARE(PartnerNote(c.side, c.secondCode), QString("每月对账"));
            // Partner A is the one the openers put into the shared query, so an unchanged note
            // there shows that the save went by the partner on screen.
            QCOMPARE(PartnerNote(c.side, c.side == PartnerSide::Supplier ? kSupplierA : kCustomerA), QString("旧备注"));

            // A contact added, changed and deleted through the dialogs.
            const auto fill = [](ContactDialog* d, const QString& text) {
                QCOMPARE(d->comUser->currentText(), QString("张三"));
                d->tnote->setPlainText(text);
                d->btnOk->click();
            };
            if (c.side == PartnerSide::Supplier)
                AnswerNextDialog<TF_Ghslx_Add>([&](TF_Ghslx_Add* d) { fill(d, "谈价格"); });
            else
                AnswerNextDialog<TF_Khlx_Add>([&](TF_Khlx_Add* d) { fill(d, "谈价格"); });
            w->btnAdd->click();
            const QString table = ViewSideOf(c.side).contactTable, code = PartnerOf(c.side).sn;
            // Table and column names cannot be bound as parameters, so they are put into the text.
            // The code column is selected along with the note to show which partner the contact
            // was stored for.
            const QString rows = QStringLiteral("select %1, lx_note from %2 order by id").arg(code, table);
            QCOMPARE(Rows(rows), QStringList{c.secondCode + "|谈价格"});
            QCOMPARE(w->cxGrid21View->rowCount(), 1);
            Shoot(w, w->objectName() + QStringLiteral("_notes"));
            if (c.side == PartnerSide::Supplier)
                AnswerNextDialog<TF_Ghslx_Modi>([&](TF_Ghslx_Modi* d) {
                    // The change dialog must open with the stored text, not with an empty field or
                    // what the add dialog last held.
                    QCOMPARE(d->tnote->toPlainText(), QString("谈价格"));
                    fill(d, "改期");
                });
            else
                AnswerNextDialog<TF_Khlx_Modi>([&](TF_Khlx_Modi* d) {
                    QCOMPARE(d->tnote->toPlainText(), QString("谈价格"));
                    fill(d, "改期");
                });
            w->btnModi->click();
            QCOMPARE(Rows(rows), QStringList{c.secondCode + "|改期"});
            // The first click is answered with No and must leave the row in place; the second,
            // answered with Yes, removes it.
            messages.answer(MsgAnswer::No);
            w->btnDele->click();
            QCOMPARE(Rows(rows).size(), 1);
            messages.answer(MsgAnswer::Yes);
            w->btnDele->click();
            QCOMPARE(Rows(rows), QStringList{});
            // The recorder has been running since the start of the pass, so exactly these two
            // texts also mean that saving the note and the contacts raised no message.
            QCOMPARE(messages.texts(), (QStringList{"您确定要删除该联系信息吗？", "您确定要删除该联系信息吗？"}));
            QCOMPARE(w->cxGrid21View->rowCount(), 0);

            // The contracts tab lists through the store; the picture of each tab.
            w->cxPage->setCurrentIndex(2);
            Settle();
            QCOMPARE(w->title->text(), QString("合同管理目录"));
            Shoot(w, w->objectName() + QStringLiteral("_contracts"));
            w->cxPage->setCurrentIndex(0);
            Settle();
            Shoot(w, w->objectName());
            delete w;
            // The register windows go with each pass, while the contact dialogs are deleted after
            // the loop. A pass opens only the register of its own side; the other pointer is null,
            // which delete accepts.
            delete F_Ghsgl.data();
            delete F_Khgl.data();
        }
        delete F_Ghslx_Add.data();
        delete F_Ghslx_Modi.data();
        delete F_Khlx_Add.data();
        delete F_Khlx_Modi.data();
    }

    // Without a partner shown nothing can be added; with no named staff the
    // contact dialog refuses and stays open.
    void refusalsOfTheViewAndItsDialogs()
    {
        for (const SideCase& c : Sides()) {
            TestDatabase db;
            MessageRecorder messages;
            SeedPartnerBooks();
            const PartnerViewSide& v = ViewSideOf(c.side);
            // Forbidding every partner leaves the view with none to show when it opens, hence the
            // empty code and the empty figure below.
            ExecSql(QStringLiteral("update %1 set %2=1").arg(v.partnerTable, v.forbid));
            PartnerView* w = ShowView(c.side);
            QCOMPARE(w->shownCode(), QString());
            QVERIFY(!w->btnAccounts2->isVisible());
            QCOMPARE(w->lPayable->text(), QString());
            w->cxPage->setCurrentIndex(1);
            w->btnAdd->click();
            w->cxPage->setCurrentIndex(2);
            TriggerMenuItem(w->PopupMenu_Tree, QStringLiteral("增加合同(&X)"));
            // One refusal comes from adding a contact and one from adding a contract, both with
            // the side's own wording.
            QCOMPARE(messages.texts(), (QStringList{v.noPartner, v.noPartner}));
            delete w;

            // The partners are allowed again and the staff lose their names instead, so the next
            // refusals can come only from the dialog. The messages are cleared to count those
            // alone.
            ExecSql(QStringLiteral("update %1 set %2=0").arg(v.partnerTable, v.forbid));
            ExecSql("update kzm_user set u_name=''");
            messages.clear();
            w = ShowView(c.side);
            // Tries OK twice, each time with one thing missing. First there is text but no named
            // staff to choose. Then the text is emptied and 张三 gets his name back in the table
            // while the dialog is open, so the second OK passes the handler check and stops at the
            // missing text. The dialog must stay visible both times, and the exit button finally
            // ends it so that the click on btnAdd can return.
            const auto refuse = [&](ContactDialog* d) {
                QCOMPARE(d->comUser->count(), 0);
                d->tnote->setPlainText(QStringLiteral("回访"));
                d->btnOk->click();
                QVERIFY(d->isVisible());
                d->tnote->clear();
                ExecSql("update kzm_user set u_name='张三' where u_sn=?", {kHandler});
                d->btnOk->click();
                QVERIFY(d->isVisible());
                d->btnExit->click();
            };
            w->cxPage->setCurrentIndex(1);
            if (c.side == PartnerSide::Supplier)
                AnswerNextDialog<TF_Ghslx_Add>([&](TF_Ghslx_Add* d) { refuse(d); });
            else
                AnswerNextDialog<TF_Khlx_Add>([&](TF_Khlx_Add* d) { refuse(d); });
            w->btnAdd->click();
            QCOMPARE(messages.texts(), (QStringList{"请选择经办人！", "联系内容必须填写！"}));
            // Neither refused attempt may leave a contact row behind.
            QCOMPARE(Rows(QStringLiteral("select count(*) from %1").arg(v.contactTable)), QStringList{"0"});
            delete w;
        }
        delete F_Ghslx_Add.data();
        delete F_Khlx_Add.data();
    }

    // The customer view's third figure is captioned 未收金额 with no customer
    // shown yet as after one is picked.
    void customerRestCaptionBeforeAndAfterAPick()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedPartnerBooks();
        // The sale is booked before the customers are forbidden. It comes to 100 × 10 = 1000 with
        // 400 received, which is the 600.00 expected once the customer is picked.
        Sell(kCustomerB, "100", "10", "400");
        ExecSql("update kzm_khxx set kh_forbid=1");
        PartnerView* w = ShowView(PartnerSide::Customer);
        QCOMPARE(w->shownCode(), QString());
        QCOMPARE((QStringList{w->chae->text(), w->lRest->text()}), (QStringList{"未收金额：", ""}));
        delete w;

        ExecSql("update kzm_khxx set kh_forbid=0");
        // A new view is needed because the first one was opened while no customer was allowed.
        w = ShowView(PartnerSide::Customer);
        QTest::keyClicks(w->tkey, "BFMY");
        Press(w, Qt::Key_F5);
        QCOMPARE(w->shownCode(), kCustomerB);
        QCOMPARE((QStringList{w->chae->text(), w->lRest->text()}), (QStringList{"未收金额：", "600.00"}));
        delete w;
    }

    // The balance of the partner picked, and the goods lines following the
    // clicked row: a receipt lists its goods, a payment none.
    void documentsAndLines()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedPartnerBooks();
        const QString receipt = Receive(kSupplierB, "10", "100", "400");
        Pay(kSupplierB, receipt, "100", Shortfall::Owed);
        // The handler is removed after both documents are booked, so the checks below also require
        // that documents whose handler is gone are still listed.
        ExecSql("delete from kzm_user where u_sn=?", {kHandler});
        PartnerView* w = ShowView(PartnerSide::Supplier);
        QCOMPARE(w->chae->text(), QString("我方预支："));
        QTest::keyClicks(w->tkey, "YC");
        Press(w, Qt::Key_F5);
        // The receipt of 10 × 100 gives 1,000.00. The 400 paid with it and the later 100 make
        // 500.00, so 500.00 is still owed and the caption changes from 我方预支： to 未付金额.
        QCOMPARE((QStringList{w->lPayable->text(), w->lPaid->text(), w->chae->text(), w->lRest->text()}),
                 (QStringList{"1,000.00", "500.00", "未付金额", "500.00"}));
        QCOMPARE(w->cxGrid11View->rowCount(), 2);
        // The footer equals the receipt alone: the payment is a row of its own but adds nothing to
        // yfje.
        QCOMPARE(w->cxGrid11View->footerValue("yfje"), Money(1000));
        QCOMPARE(w->cxGrid12View->rowCount(), 1);
        Shoot(w, w->objectName() + QStringLiteral("_documents"));
        // Row 1 is the payment. It has no goods, so the query for the lines is closed and not
        // merely empty. Going back to row 0 must open it again with the receipt's one line.
        w->cxGrid11View->setCurrentRow(1);
        w->showDocumentLines();
        QVERIFY(!w->lines()->active());
        w->cxGrid11View->setCurrentRow(0);
        w->showDocumentLines();
        QCOMPARE(w->cxGrid12View->rowCount(), 1);

        // The preview of the row stood on, only from the documents tab.
        PreviewRecorder previews;
        w->previewDocument();
        QCOMPARE(previews.count(), 1);
        QVERIFY(previews.last().text.contains("螺丝"));
        QCOMPARE(previews.last().var("ghsName"), QString("乙厂"));
        w->cxGrid11View->setCurrentRow(1);
        // The menu item must preview the row stood on now, the payment, whose number starts with
        // GF, and not the receipt shown before.
        TriggerMenuItem(w->barPopupMenu, QStringLiteral("查看单据(&Z)"));
        QCOMPARE(previews.count(), 2);
        QVERIFY(previews.last().var("djh").startsWith("GF"));
        // Away from the documents tab the call does nothing, so the count stays at 2.
        w->cxPage->setCurrentIndex(1);
        w->previewDocument();
        QCOMPARE(previews.count(), 2);
        delete w;
    }

    // A purchase return's form shows what the supplier refunds: its amounts,
    // stored negative, in words without "负" (as a customer return's).
    void purchaseReturnPreviewsItsRefund()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedPartnerBooks();
        Receive(kSupplierB, "10", "100", "400");
        const QString ret = ReturnToSupplier(kSupplierB, "10", "2", "20");
        PartnerView* w = ShowView(PartnerSide::Supplier);
        QTest::keyClicks(w->tkey, "YC");
        Press(w, Qt::Key_F5);
        PreviewRecorder previews;
        // Previews every row of the list, so the test does not depend on where the return stands
        // among the documents. Its form is then found by its number.
        for (int row = 0; row < w->cxGrid11View->rowCount(); ++row) {
            w->cxGrid11View->setCurrentRow(row);
            w->previewDocument();
        }
        QStringList returns;
        for (const auto& p : previews.shown)
            if (p.var("gldjh") == ret) returns << p.var("yf") + '|' + p.var("sf");
        // Both amounts are the 20 refunded for the 2 pieces, in words and without a sign. The list
        // also requires that exactly one previewed form carries the return's number.
        QCOMPARE(returns, QStringList{"贰拾元整|贰拾元整"});
        delete w;
    }
};

KZM_TEST(TestPartnerViewWindows)

} // namespace test_partner_view_windows

#include "test_partner_view_windows.moc"
