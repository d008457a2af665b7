// The waiting-documents tab and the audit dialog alone, on a small kind of
// documents of their own: the list of the kind's waiting documents and the
// lines of the focused one, the partner chooser, the line buttons as the
// owner offers them, the owner's changes with the list searched again on the
// same document, the request the audit gets, the printed list of the rows
// shown, F2 on the current tab only; the dialog's layout by its spec and its
// posting: a refusal shown with the dialog left open, a posting that goes
// through closes it and gives the values, a cancel gives nothing.
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/lookups.h"
#include "core/posting.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/pendingaudit.h"
#include "platform/pendingtab.h"
#include "platform/report.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace test_pendingtab {

namespace {

// Waiting documents of the flag "tz".
const DocumentKind& TestKind()
{
    // Built once and kept for the whole run: the fixture's spec stores the address of this object,
    // so it must outlive every call that returns it.
    static const DocumentKind k{QStringLiteral("TZ"), {QStringLiteral("kzm_jhd"), QStringLiteral("j_sn")}, {}, {}, {}, {},
                                QStringLiteral("tz")};
    return k;
}

// Only number, partner, flag, state and amount due vary. The fixed values come back in the tests:
// the paid amount 1 in the audit request and the printed sums, and P-1, the date, the note and the
// clerk in the expected request string. Changing one here changes those expectations too.
void AddWaiting(const QString& no, const QString& partner, const QString& flag, int audited, const QString& due)
{
    ExecSql("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, sh_note, a_name, gl_djh2, "
            "sh_th, sh_flag, sh_djzt, sh_kmmc) values (?, ?, '100001', '2024-03-15', ?, 1, 0, '100002', '备注', 'clerk', "
            "'P-1', 1, ?, ?, '现金')",
            {no, partner, Money::fromString(due), flag, audited});
}

// The price is fixed at 2, so the line amount follows from the quantity. Quantities 1 and 2 on the
// first document give 2 + 4 = 6, and quantity 4 on the second gives 8, which are the amounts due
// the fixture passes to AddWaiting.
void AddLine(const QString& no, const QString& goods, const QString& qty)
{
    ExecSql("insert into kzm_shsp (gl_djh, g_sn, sh_dj, sh_sl, sh_zje, sh_dzl, sh_zhje, a_name) values (?, ?, 2, ?, ?, 1, 0, 'clerk')",
            {no, goods, Money::fromString(qty), Money::fromString(qty) * Money(2)});
}

// A form with two pages, the second of them the tab under test, and an owner that writes each
// request into calls. The database is declared before the form, so it is there when the form is
// built and still there when the form is destroyed.
struct TabFixture {
    TestDatabase db;
    MessageRecorder messages;
    TForm form{QStringLiteral("F_Test"), QStringLiteral("测试")};
    QTabWidget* pages = new QTabWidget(&form);
    PendingTab* tab = nullptr;
    QStringList calls; // what the owner was asked to do
    // Read through the callbacks each time they are asked, so a test may flip them after the tab
    // is built; the new value shows once the lines are loaded again.
    bool canAdd = true, canChange = true;
    // Empty means the deletion succeeds; any other text is returned as the reason for a refusal.
    QString refusal;   // what the owner's deletions answer

    TabFixture()
    {
        // The documents name 100002 as their handler, and the audit request is expected to carry
        // this name instead of the number.
        ExecSql("insert into kzm_user (u_sn, u_name) values ('100002', '张三')");
        // The short codes matter as much as the names: the search test finds the first partner by
        // typing hdwj.
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) values ('100009', '华东五金', 'HDWJ', 0), "
                "('100010', '北方五金', 'BFWJ', 0)");
        ExecSql("insert into kzm_goods (g_sn, g_name, dw_name) values ('G1', '螺丝', '盒'), ('G2', '垫圈', '套')");
        // This document and the next one are the only two that belong in the list. They have
        // different partners, amounts and numbers of lines, so a mix-up between them shows in
        // every test.
        AddWaiting("TZ240315010001", "100009", "tz", 0, "6");
        AddLine("TZ240315010001", "G1", "1");
        AddLine("TZ240315010001", "G2", "2");
        AddWaiting("TZ240315010002", "100010", "tz", 0, "8");
        AddLine("TZ240315010002", "G2", "4");
        // The right flag but already audited, so it must stay out of the list; the next one is not
        // audited but carries another flag and must stay out too.
        AddWaiting("TZ240315010003", "100010", "tz", 1, "9"); // audited
        AddWaiting("CJ240315010001", "100010", "cj", 0, "9"); // another kind

        PendingTab::Spec spec{.kind = &TestKind(),
                              .partner = &SupplierTable(),
                              .documents = F_DataModule->ownQuery(&form, QStringLiteral("Q_TzDocs")),
                              .lines = F_DataModule->ownQuery(&form, QStringLiteral("Q_TzLines")),
                              .partnerQuery = QStringLiteral("Q_TzPartners"),
                              .openPartners = [](Query* q) { OpenSupplierList(q); },
                              .partnerColumns =
                                  [](DataGrid* g) {
                                      // One column is shown, but the typed text is looked up in
                                      // two fields, so a partner can be found by name or by short
                                      // code.
                                      g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("名称"));
                                      g->setKeywordFields({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")});
                                  },
                              .pickPartner = QStringLiteral("btnPick"),
                              .partnerPanel = QStringLiteral("PanelP"),
                              .allPartners = QStringLiteral("chkAllP"),
                              .listPartners = QStringLiteral("chkListP"),
                              .partnerGrid = QStringLiteral("gridP"),
                              .partnerOk = QStringLiteral("btnPOK"),
                              .partnerExit = QStringLiteral("btnPExit"),
                              .partnerLabel = QStringLiteral("lP"),
                              .partnerCaption = QStringLiteral("单位："),
                              .partnerShown = QStringLiteral("单位是："),
                              .allCaption = QStringLiteral("全部单位"),
                              .listCaption = QStringLiteral("列表单位"),
                              .allText = QStringLiteral("全部"),
                              .listText = QStringLiteral("列表"),
                              .partnerColumn = QStringLiteral("单位"),
                              .dueColumn = QStringLiteral("应付"),
                              .paidColumn = QStringLiteral("实付"),
                              .hint = QStringLiteral("说明"),
                              .listTitle = QStringLiteral("测试审核单据清单")};
        // The tab does not exist yet at this point. The lambda keeps the fixture and reads its tab
        // member when it runs, by which time the member has been set.
        spec.showDocument = [this] { calls << "view " + tab->cxGrid2View->query()->str("gl_djh"); };
        // Only records the call and gives the answer; no document is removed from the tables here.
        spec.deleteDocument = [this](const QString& no) {
            calls << "delete " + no;
            return refusal.isEmpty() ? Outcome<>::Ok() : Outcome<>::Refused(refusal);
        };
        // Joins all the values of the request into one string with bars, so that a single
        // comparison in the test covers every one of them and their order.
        spec.audit = [this](const PendingAuditRequest& r) {
            calls << QStringList{"audit",         r.docNo,        r.originalNo,          r.date,
                                 r.partnerName,   r.warehouseName, r.handlerName,        r.operatorName,
                                 r.due.toString(), r.paid.toString(), QString::number(r.settleMode), r.note}
                         .join('|');
            // Stands in for the real posting: the document gets the audited state, so the search
            // that follows no longer lists it. Without this the test could not tell whether the
            // list was searched again.
            ExecSql("update kzm_shdj set sh_djzt=1 where gl_djh=?", {r.docNo});
            return true;
        };
        // The new line has quantity 5, unlike the lines from the constructor, so the tests can
        // tell it from the other G1 line of the same document.
        spec.addLines = [this](const QString& no) {
            calls << "add " + no;
            AddLine(no, "G1", "5");
        };
        // Works on the row the line grid's query stands on. The goods number in the log therefore
        // shows which line was focused when the tab asked for the change.
        spec.changeLine = [this] {
            calls << "change " + tab->cxGrid3View->query()->str("g_sn");
            ExecSql("update kzm_shsp set sh_sl=9 where id=?", {tab->cxGrid3View->query()->field("id").asInt64()});
        };
        spec.deleteLine = [this](const QString& no, qint64 id) {
            // The goods number is read from the table by the id, before the delete below, because
            // afterwards the row would be gone. The log thus shows which line the tab really
            // meant.
            calls << "delete line " + no + " " + QueryScalar("select g_sn from kzm_shsp where id=?", {id});
            if (refusal.isEmpty()) ExecSql("delete from kzm_shsp where id=?", {id});
            return refusal.isEmpty() ? Outcome<>::Ok() : Outcome<>::Refused(refusal);
        };
        spec.canAddLines = [this] { return canAdd; };
        spec.canChangeLines = [this] { return canChange; };
        pages->addTab(new QWidget, QStringLiteral("单据"));
        // The spec is handed over only now, with every callback already assigned above.
        tab = new PendingTab(&form, spec);
        pages->addTab(tab, QStringLiteral("待审核"));
        (new QVBoxLayout(&form))->addWidget(pages);
        // The form is shown and the tab made current before the first search: the tests check
        // visibility and send keys to the form, and F2 counts only on the current page.
        form.show();
        pages->setCurrentIndex(1);
        tab->search();
    }
    // Clears the statement hook, which is shared beyond this object, so that none stays set for
    // the next test.
    ~TabFixture() { SetStatementHook(nullptr); }

    Query* docs() const { return tab->cxGrid2View->query(); }
    Query* lines() const { return tab->cxGrid3View->query(); }
    // Gives one entry for each row the grid shows, made of columns 0 and 2, the document number
    // and the partner's name, as in "TZ240315010002|北方五金". The indexes depend on the column order
    // of the tab's grid.
    QStringList listed() const
    {
        QStringList r;
        for (int row = 0; row < tab->cxGrid2View->rowCount(); ++row)
            r << tab->cxGrid2View->cellText(row, 0) + "|" + tab->cxGrid2View->cellText(row, 2);
        return r;
    }
    QStringList lineGoods() const
    {
        QStringList r;
        // A search without a result closes the line query, so there are no rows to read and the
        // answer is an empty list.
        if (!lines()->active()) return r;
        // The goods number is taken from the cell, but the quantity from the query, so it compares
        // as 1 however the grid formats it. The grid's row index is used for the query as well,
        // which holds while both show the same rows in the same order.
        for (int row = 0; row < tab->cxGrid3View->rowCount(); ++row)
            r << tab->cxGrid3View->cellText(row, 1) + "|" + Money::fromVariant(lines()->value(row, lines()->fieldIndex("sh_sl"))).toString();
        return r;
    }
    // Moves the document query to the number and then loads its lines explicitly, so a test need
    // not wait for the grid to react.
    void focus(const QString& no)
    {
        QVERIFY(docs()->locate("gl_djh", no));
        tab->loadLines();
    }
};

} // namespace

class TestPendingTab : public QObject {
    Q_OBJECT
private slots:
    // The kind's waiting documents newest first, by partner and keyword, with
    // the focused one's partner and lines; a search that finds nothing closes
    // the lines and offers no line button.
    void listsTheWaitingDocumentsOfItsKind_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("listed");
        // The higher number comes first, as both documents have the same date.
        QTest::newRow("all") << "" << "" << QStringList{"TZ240315010002|北方五金", "TZ240315010001|华东五金"};
        // The text is the allText of the spec. It must be taken as no restriction and not searched
        // for as a partner's name; the listText in the next row likewise.
        QTest::newRow("the chooser's all") << "全部" << "" << QStringList{"TZ240315010002|北方五金", "TZ240315010001|华东五金"};
        QTest::newRow("the chooser's list") << "列表" << "" << QStringList{"TZ240315010002|北方五金", "TZ240315010001|华东五金"};
        // Lower case typed against the stored HDWJ: the match ignores case.
        QTest::newRow("short code") << "hdwj" << "" << QStringList{"TZ240315010001|华东五金"};
        QTest::newRow("keyword") << "" << "010002" << QStringList{"TZ240315010002|北方五金"};
        // Partner and keyword apply together. 华东 fits only the first document and 010002 only the
        // second, so nothing is left.
        QTest::newRow("nothing") << "华东" << "010002" << QStringList{};
    }
    void listsTheWaitingDocumentsOfItsKind()
    {
        QFETCH(QString, partner);
        QFETCH(QString, keyword);
        QFETCH(QStringList, listed);
        TabFixture f;
        f.tab->tPartner->setText(partner);
        f.tab->tchkKey->setText(keyword);
        f.tab->search();
        QCOMPARE(f.listed(), listed);
        if (listed.isEmpty()) {
            QVERIFY(!f.lines()->active());
            QCOMPARE(f.tab->lPartner->text(), QString());
            for (QPushButton* b : {f.tab->btnAddSh, f.tab->btnModiSh, f.tab->btnDelSh}) QVERIFY(!b->isEnabled());
            return;
        }
        // Right after a search the first row is the focused one, so the label shows that row's
        // partner.
        QCOMPARE(f.tab->lPartner->text(), listed.first().section('|', 1));
        // The last one listed, focused.
        const bool first = listed.last().startsWith("TZ240315010001");
        // In the rows that list both documents, the last one is not the one the search focused, so
        // this really moves the focus; lines, label and footer below must all follow it.
        f.focus(listed.last().section('|', 0, 0));
        QCOMPARE(f.lineGoods(), (first ? QStringList{"G1|1", "G2|2"} : QStringList{"G2|4"}));
        QCOMPARE(f.tab->lPartner->text(), listed.last().section('|', 1));
        // The footer sums the line amounts: 2 + 4 = 6 for the first document, 4 × 2 = 8 for the
        // second.
        QCOMPARE(f.tab->cxGrid3View->footerValue("sh_zje"), Money(first ? 6 : 8));
        QCOMPARE(f.messages.texts(), QStringList{});
    }

    // The line buttons and their menu items follow the lines and what the
    // owner can offer.
    void lineButtonsFollowTheOwner_data()
    {
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<bool>("canChange");
        QTest::newRow("both") << true << true;
        QTest::newRow("no picker") << false << true;
        QTest::newRow("no line dialog") << true << false;
    }
    void lineButtonsFollowTheOwner()
    {
        QFETCH(bool, canAdd);
        QFETCH(bool, canChange);
        TabFixture f;
        // The fixture has already searched with both flags true. Loading the lines again in focus
        // is what makes the buttons take up the new values, so the flags must be set before it.
        f.canAdd = canAdd;
        f.canChange = canChange;
        f.focus("TZ240315010001");
        QCOMPARE(f.tab->btnAddSh->isEnabled(), canAdd);
        QCOMPARE(f.tab->btnModiSh->isEnabled(), canChange);
        // The spec has no flag for deleting, so with lines present this button is on in every
        // case.
        QVERIFY(f.tab->btnDelSh->isEnabled());
        const QList<QAction*> items = f.tab->cxGrid3View->actions();
        // The menu holds add, change and delete in this order, and the checks below go by index.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->isEnabled(), canAdd);
        QCOMPARE(items[1]->isEnabled(), canChange);
        QVERIFY(items[2]->isEnabled());
        // What is not offered is not done, by key, menu or call.
        f.tab->addLines();
        f.tab->changeLine();
        // When both are allowed, the change follows a search made after the added lines and still
        // falls on G1, the first line.
        QStringList expected;
        if (canAdd) expected << "add TZ240315010001";
        if (canChange) expected << "change G1";
        QCOMPARE(f.calls, expected);
    }

    // After each change of the owner the list is searched again and stays on
    // the document (and the line) that was focused; a refusal is shown; a
    // question declined changes nothing.
    void changesKeepTheFocus()
    {
        TabFixture f;
        f.focus("TZ240315010001");
        f.tab->addLines();
        QCOMPARE(f.docs()->str("gl_djh"), QString("TZ240315010001"));
        QCOMPARE(f.lineGoods(), (QStringList{"G1|1", "G2|2", "G1|5"}));
        // Leaves the first line on purpose: if the tab went back to the top after the change, the
        // check for G2 below would fail.
        QVERIFY(f.lines()->locate("g_sn", "G2"));
        f.tab->changeLine();
        QCOMPARE(f.lines()->str("g_sn"), QString("G2"));
        QCOMPARE(f.lineGoods(), (QStringList{"G1|1", "G2|9", "G1|5"}));

        // The prepared No is used up by the next question. That deletion never reaches the owner,
        // so it leaves no entry in calls.
        f.messages.answer(MsgAnswer::No);
        f.tab->deleteLine();
        f.refusal = "不能删除";
        f.tab->deleteLine();
        QCOMPARE(f.messages.lastText(), QString("不能删除"));
        f.refusal.clear();
        // The refused deletion was aimed at G2, but this one takes G1, the first line, as the log
        // at the end of the test shows. The line with quantity 1 goes and the added one with 5
        // stays.
        f.tab->deleteLine();
        QCOMPARE(f.docs()->str("gl_djh"), QString("TZ240315010001"));
        QCOMPARE(f.lineGoods(), (QStringList{"G2|9", "G1|5"}));

        f.messages.answer(MsgAnswer::No);
        f.tab->deleteDocument();
        f.refusal = "已审核";
        f.tab->deleteDocument();
        QCOMPARE(f.messages.lastText(), QString("已审核"));
        // Five entries for seven requests: the two that were declined are missing, while the two
        // refused ones are there, because the owner was asked and said no.
        QCOMPARE(f.calls, (QStringList{"add TZ240315010001", "change G2", "delete line TZ240315010001 G2",
                                       "delete line TZ240315010001 G1", "delete TZ240315010001"}));
    }

    // The audit gets the focused document's request; the list is searched again after it.
    void auditGetsTheFocusedDocument()
    {
        TabFixture f;
        f.focus("TZ240315010001");
        f.tab->btnCheck->click();
        // After the names come the amount due 6, the paid amount 1, the settlement index 1 and the
        // note.
        QCOMPARE(f.calls, QStringList{"audit|TZ240315010001|P-1|2024-03-15|华东五金|主仓库|张三|clerk|6|1|1|备注"});
        // The audited document has left the list, so the focus cannot stay on it. It passes to the
        // one that remains, as the view button shows next.
        QCOMPARE(f.listed(), QStringList{"TZ240315010002|北方五金"});
        f.tab->btnView->click();
        QCOMPARE(f.calls.last(), QString("view TZ240315010002"));
    }

    // The chooser lists the partners as typed; F5 takes one and searches,
    // "all" puts its text and searches, Esc hides it.
    void partnerChooser()
    {
        TabFixture f;
        f.tab->tPartner->setText("北方");
        // QLineEdit sends textEdited only for the user's own typing, not for setText, so the
        // signal is raised here by hand to open the chooser.
        emit f.tab->tPartner->textEdited("北方");
        QVERIFY(f.tab->partnerPanel->isVisible());
        QCOMPARE(f.tab->cxGridPartners->rowCount(), 1);
        // Sent to the form and not to the panel: while the chooser is open, the key must reach it
        // from the window.
        QTest::keyClick(&f.form, Qt::Key_F5);
        QVERIFY(!f.tab->partnerPanel->isVisible());
        QCOMPARE(f.tab->tPartner->text(), QString("北方五金"));
        QCOMPARE(f.listed(), QStringList{"TZ240315010002|北方五金"});
        f.tab->btnPickPartner->click();
        // The box now holds 北方五金, yet the button lists every partner instead of only those that
        // match the text.
        QCOMPARE(f.tab->cxGridPartners->rowCount(), 3); // with the books' own
        f.tab->chkAll->click();
        QCOMPARE(f.tab->tPartner->text(), QString("全部"));
        QVERIFY(!f.tab->partnerPanel->isVisible());
        QCOMPARE(f.listed().size(), 2);
        f.tab->btnPickPartner->click();
        // Esc must be used up by the open chooser; if it went on to the form, the window would
        // close too, which the last check rules out.
        QTest::keyClick(&f.form, Qt::Key_Escape);
        QVERIFY(!f.tab->partnerPanel->isVisible());
        QVERIFY(f.form.isVisible());
    }

    // F2 searches while the tab is the current one only.
    void f2OnTheCurrentTabOnly()
    {
        TabFixture f;
        // Added behind the tab's back, so the count changes from 2 to 3 only if a new search
        // really runs.
        AddWaiting("TZ240315010004", "100009", "tz", 0, "1");
        f.pages->setCurrentIndex(0);
        QTest::keyClick(&f.form, Qt::Key_F2);
        QCOMPARE(f.listed().size(), 2);
        f.pages->setCurrentIndex(1);
        QTest::keyClick(&f.form, Qt::Key_F2);
        QCOMPARE(f.listed().size(), 3);
    }

    // The printed list holds the rows the grid shows, with their sums.
    void listReportOfTheRowsShown()
    {
        TabFixture f;
        // Hides a row in the grid without a new search, so the report has to go by what the grid
        // shows and not by the query's result.
        f.tab->cxGrid2View->filterKeyword("北方");
        Report r;
        f.tab->loadListReport(r);
        const QString text = r.renderText();
        QVERIFY(text.contains("测试审核单据清单"));
        QVERIFY(text.contains("TZ240315010002") && !text.contains("TZ240315010001"));
        // The sums are those of the one row left, 8 due and 1 paid. With both rows they would be
        // 14 and 2.
        QVERIFY2(text.contains("合计\n8.00\n1.00"), qPrintable(text));
    }

    // The dialog by its spec: the information in its rows, the posting with
    // the auditor's values; a refusal keeps it open, a posting closes it.
    void auditDialog_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("posted") << "" << false;
        QTest::newRow("refused, then cancelled") << "库存不足" << true;
        QTest::newRow("cancelled") << "" << true;
    }
    void auditDialog()
    {
        QFETCH(QString, refusal);
        QFETCH(bool, cancel);
        TestDatabase db;
        MessageRecorder messages;
        QList<AuditValues> posts;
        using I = PendingAuditDialog::Info;
        PendingAuditDialog::Spec spec{.instanceName = "F_TestCheck",
                                      .partnerCaption = "单位：",
                                      .partnerName = "lP",
                                      .dueCaption = "应付：",
                                      .dueName = "lD",
                                      .paidCaption = "实付：",
                                      .settleKind = "cg",
                                      .rows = {{I::DocNo, I::Date}, {I::Partner}, {I::Warehouse, I::Handler},
                                               {I::Operator, I::Due}, {I::OriginalNo}},
                                      .post = [&](const AuditValues& a) {
                                          // Recorded before the answer is given, so a refused
                                          // attempt counts as well; the size check at the end
                                          // relies on it.
                                          posts << a;
                                          return refusal.isEmpty() ? Outcome<>::Ok() : Outcome<>::Refused(refusal);
                                      }};
        // The pointer turns null if the dialog is destroyed while it runs, so the delete at the
        // end cannot hit it twice.
        QPointer<PendingAuditDialog> dialog = new PendingAuditDialog(spec, nullptr);
        // Has to be registered before the dialog is run, since the call below comes back only
        // after the dialog has closed.
        AnswerNextDialog<PendingAuditDialog>([&](PendingAuditDialog* d) {
            QCOMPARE(d->findChild<QLabel*>("lP")->text(), QString("华东五金"));
            QCOMPARE(d->findChild<QLabel*>("lD")->text(), QString("1,234.50"));
            QCOMPARE(d->lDjh->text(), QString("TZ1"));
            QCOMPARE(d->lSn2->text(), QString("P-1"));
            QCOMPARE(d->tsfje->value(), Money(1000));
            QCOMPARE(d->comJsfs->currentIndex(), 1);
            QCOMPARE(d->tnote->toPlainText(), QString("原备注"));
            // All three values are changed from what the request brought, so the check at the end
            // proves that the entered ones are posted.
            d->tsfje->setValue(Money(1200));
            d->comJsfs->setCurrentIndex(0);
            d->tnote->setPlainText("审核");
            if (cancel && refusal.isEmpty()) {
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            QTest::keyClick(d, Qt::Key_F5);
            if (!refusal.isEmpty()) {
                QVERIFY(d->isVisible());
                QCOMPARE(messages.lastText(), refusal);
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        const auto posted = RunPendingAudit(dialog, {"TZ1", "P-1", "2024-03-15", "华东五金", "主仓库", "张三", "clerk",
                                                     Money::fromString("1234.5"), Money(1000), 1, "原备注"});
        // Zero means the prepared answer was used. Otherwise the checks inside it would never have
        // run and the test would pass without them.
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(posted.has_value(), !cancel);
        // One attempt when posted, one when refused and then cancelled, none when cancelled at
        // once.
        QCOMPARE(posts.size(), cancel && refusal.isEmpty() ? 0 : 1);
        if (!posts.isEmpty()) {
            const AuditValues& a = posts.first();
            QCOMPARE(QStringList({a.docNo, a.paid.toString(), QString::number(a.settleMode), a.note}),
                     QStringList({"TZ1", "1200", "0", "审核"}));
        }
        delete dialog.data();
    }
};

KZM_TEST(TestPendingTab)

} // namespace test_pendingtab

#include "test_pendingtab.moc"
