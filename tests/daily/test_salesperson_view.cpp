// The salesperson view: one staff member's documents of the six kinds with
// left joins (a gone warehouse or handler leaves an empty name, not a missing
// row), the four all-time totals equal to the list's sums of each side, the
// totals' label form, the lines of a document, the diary's rules, and the
// window keeping the person it shows for the note, the diary and the
// statistics it opens.
#include "../purchasing/supplieraccountsfixture.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "daily/engine/ywygl_query.h"
#include "daily/engine/ywygl_rules.h"
#include "daily/ywygl.h"
#include "dialogs.h"
#include "fixture.h"
#include "masterdata/user.h"
#include "messages.h"
#include "platform/grid.h"
#include "previews.h"
#include "testmain.h"
#include "windowsteps.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_salesperson_view {

using namespace daily;
using namespace daily_windows_test;
using namespace supplier_accounts_test;

namespace {

const QString kGoneHandler = QStringLiteral("100099"); // the handler of B's return, no staff row
const QString kWang = QStringLiteral("100009");        // 王五: supplier payments only

// The supplier accounts' books, with 张三's own debt and payment rows to a
// supplier and a customer, and receipt A's warehouse gone.
Books SeedSalespersonBooks()
{
    const Books b = SeedBooks();
    const QString payment = "insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, "
                            "a_name, ghs_sn) values (?, '2024-03-20', ?, ?, '', '', ?, ?, 'admin', ?)";
    ExecSql(payment, {"GF2403200001", "期初欠款", Money(-50), Money(50), kHandler, kSupplier});
    ExecSql(payment, {"GF2403200002", "现金", Money(300), Money(300), kHandler, kSupplier});
    const QString receipt = "insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, "
                            "a_name, kh_sn) values (?, '2024-03-21', ?, ?, '', '', ?, ?, 'admin', '100001')";
    ExecSql(receipt, {"KF2403210001", "银行", Money::fromString("80.5"), Money::fromString("80.5"), kHandler});
    ExecSql(receipt, {"KF2403210002", "期初欠款", Money(-20), Money(20), kHandler});
    ExecSql("update kzm_jhd set ck_sn='100077' where j_sn=?", {b.receiptA});
    BooksPlanted(); // receipt A's figures stay with the warehouse it had
    return b;
}

QStringList ListRows(const QString& staff)
{
    QStringList rows;
    for (const SqlText& s : SalespersonDocumentsSql(staff))
        for (const QString& r :
             Rows("select djh, yfje, sfje, zflx, u_name, ck_name, dsort from (" + s.sql + ") l order by dsort, djh", s.params))
            rows << r;
    return rows;
}

} // namespace

class TestSalespersonView : public QObject {
    Q_OBJECT
private slots:
    // Every kind of 张三's documents, a payment row's sign deciding its
    // column, receipt A listed without its gone warehouse; the return whose
    // handler is gone is listed for his code with an empty name.
    void documentList()
    {
        TestDatabase db;
        const Books b = SeedSalespersonBooks();
        QCOMPARE(ListRows(kHandler),
                 (QStringList{b.receiptA + "|500|0|采购进货|张三||1", b.receiptB + "|200|200|采购进货|张三|主仓库|1",
                              "GF2403200001|50|0|期初欠款|张三||3", "GF2403200002|0|300|现金|张三||3",
                              "XS2403150001|50|50|商品销售|张三|主仓库|4", "XT2403150001|-5|-5|销售退货|张三|主仓库|5",
                              "KF2403210001|0|80.5|银行|张三||6", "KF2403210002|20|0|期初欠款|张三||6"}));
        QCOMPARE(ListRows(kGoneHandler), QStringList{b.returnB + "|-40|-40|采购退货||主仓库|2"});
        QCOMPARE(ListRows(kWang), (QStringList{"GF2402010001|0|70|现金|王五||3", "GF2403130001|0|30|现金|王五||3",
                                               "GF2403150002|0|0|现金|王五||3"}));
        QVERIFY(ListRows("100001").isEmpty());
    }

    // The list as the view reads it: the kinds in their order, each by
    // number whatever the order the rows were entered in, a row repeated in
    // every column listed once.
    void listOrderAndRepeatedRows()
    {
        TestDatabase db;
        const Books b = SeedSalespersonBooks();
        const QString payment = "insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, "
                                "a_name, ghs_sn) values (?, '2024-03-20', '现金', ?, '', '', ?, ?, 'admin', ?)";
        ExecSql(payment, {"GF2403200002", Money(300), Money(300), kHandler, kSupplier});
        ExecSql(payment, {"GF2401010001", Money(10), Money(10), kHandler, kSupplier});
        Query q(QStringLiteral("SalespersonList"));
        q.setSqlInTurn(SalespersonDocumentsSql(kHandler));
        q.open();
        QStringList listed;
        for (q.first(); !q.eof(); q.next()) listed << q.str("djh") + '|' + q.str("dsort");
        QCOMPARE(listed, (QStringList{b.receiptA + "|1", b.receiptB + "|1", "GF2401010001|3", "GF2403200001|3",
                                      "GF2403200002|3", "XS2403150001|4", "XT2403150001|5", "KF2403210001|6",
                                      "KF2403210002|6"}));
    }

    // The totals are the sums of every row with the person's code: a row
    // the list dropped (a gone warehouse or handler) would change them.
    void totals_data()
    {
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QStringList>("totals");
        // 500 + 200 + a debt of 50; 200 + 300; 50 − 5 + a debt of 20; 50 − 5 + 80.5.
        QTest::newRow("every kind, a warehouse gone") << kHandler << QStringList{"750", "500", "65", "125.5"};
        QTest::newRow("handler gone") << kGoneHandler << QStringList{"-40", "-40", "0", "0"};
        QTest::newRow("payments only, one of 0") << kWang << QStringList{"0", "100", "0", "0"};
        QTest::newRow("no documents") << QString("100001") << QStringList{"0", "0", "0", "0"};
    }
    void totals()
    {
        QFETCH(QString, staff);
        QFETCH(QStringList, totals);
        TestDatabase db;
        SeedSalespersonBooks();
        Query q(QStringLiteral("SalespersonList"));
        q.setSqlInTurn(SalespersonDocumentsSql(staff));
        q.open();
        q.last();
        const SalespersonTotals t = SalespersonTotalsOf(q);
        QCOMPARE((QStringList{t.purchases.toString(), t.paidByUs.toString(), t.sales.toString(),
                              t.paidByCustomer.toString()}),
                 totals);
        QCOMPARE(q.recNo(), q.recordCount() - 1); // the list's cursor stays
    }

    void totalLabelText_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("exactly 0: empty") << "0" << "";
        QTest::newRow("rounds to 0: empty") << "0.0040" << "";
        QTest::newRow("whole") << "750" << "750";
        QTest::newRow("no thousands separator") << "1234567" << "1234567";
        QTest::newRow("trailing zero dropped") << "125.50" << "125.5";
        QTest::newRow("below 1: no leading zero") << "0.5" << ".5";
        QTest::newRow("two decimals, half up") << "12.345" << "12.35";
        QTest::newRow("negative") << "-40" << "-40";
        QTest::newRow("negative below 1") << "-0.25" << "-.25";
    }
    void totalLabelText()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(TotalLabelText(Money::fromString(amount)), text);
    }

    // The lines of a receipt, a sale and a return by the number's prefix;
    // payments and receipts have none.
    void documentLines()
    {
        TestDatabase db;
        const Books b = SeedSalespersonBooks();
        const auto lines = [](const QString& no) {
            const SqlText s = SalespersonDocumentLinesSql(no);
            return s.sql.isEmpty() ? QStringList{"none"} : Rows(s.sql, s.params);
        };
        QCOMPARE(lines(b.receiptA), QStringList{"10010001|螺丝|盒|10|50|500"});
        QCOMPARE(lines(b.returnB), QStringList{"10010002|垫圈|套|2|20|40"});
        QCOMPARE(lines("XS2403150001"), QStringList{"10010002|垫圈|套|5|10|50"});
        QCOMPARE(lines("XT2403150001"), QStringList{"10010002|垫圈|套|5|1|5"});
        QCOMPARE(lines("GF2403200001"), QStringList{"none"});
        QCOMPARE(lines("KF2403210001"), QStringList{"none"});
        QCOMPARE(lines(""), QStringList{"none"});
    }

    // Add, modify and delete; a blank text is refused and writes nothing.
    void diaryRules()
    {
        TestDatabase db;
        SeedSalespersonBooks();
        for (const QString& blank : {QString(), QString("  \n ")}) {
            const auto r = AddDiaryEntry(kHandler, {"2024-03-01", blank});
            QVERIFY(!r);
            QCOMPARE(r.refusal(), QString("日志内容必须填写！"));
        }
        QVERIFY(Rows("select id from kzm_ywyrz").isEmpty());
        const qint64 id = Must(AddDiaryEntry(kHandler, {"2024-03-02", "  拜访'客户' (华南)  "}));
        const qint64 other = Must(AddDiaryEntry(kWang, {"2024-03-03", "电话"}));
        const QString diary = "select rz_rq, rz_note, u_sn from kzm_ywyrz order by id";
        QCOMPARE(Rows(diary), (QStringList{"2024-03-02|拜访‘客户‘ (华南)|100002", "2024-03-03|电话|100009"}));
        QCOMPARE(ModifyDiaryEntry(id, {"2024-03-05", " "}).refusal(), QString("日志内容必须填写！"));
        QVERIFY(ModifyDiaryEntry(id, {"2024-03-05", "回访"}));
        QCOMPARE(Rows(diary), (QStringList{"2024-03-05|回访|100002", "2024-03-03|电话|100009"}));
        DeleteDiaryEntry(id);
        QCOMPARE(Rows(diary), QStringList{"2024-03-03|电话|100009"});
        QCOMPARE(ModifyDiaryEntry(id, {"2024-03-05", "回访"}).refusal(), QString("该日志已不存在！"));
        QCOMPARE(Rows("select id from kzm_ywyrz"), QStringList{QString::number(other)});
    }

    // The window starts on the first named staff member with his totals in
    // the label form; the list's footer sums are those of the list.
    void windowShowsFirstStaffMember()
    {
        TestDatabase db;
        SeedSalespersonBooks();
        TF_Ywygl* w = Kept(F_Ywygl);
        w->show();
        Settle();
        Shoot(w, "F_Ywygl");
        QCOMPARE(w->u_name->text(), QString("张三"));
        QCOMPARE(w->staffCode(), kHandler);
        QCOMPARE((QStringList{w->cgje->text(), w->wfyf->text(), w->xsje->text(), w->khyf->text()}),
                 (QStringList{"750", "500", "65", "125.5"}));
        QCOMPARE(w->cxGrid11View->rowCount(), 8);
        QCOMPARE(w->cxGrid11View->footerValue("yfje"), Money(750 + 65));
        // The first row is receipt A: its lines are shown; a payment row has none.
        QCOMPARE(w->cxGrid12View->rowCount(), 1);
        w->cxGrid11View->setCurrentRow(2);
        Settle();
        QVERIFY(!w->cxGrid12View->query()->active());
        // Every listed document previews its own printed form.
        {
            PreviewRecorder previews;
            QStringList titles;
            for (int row = 0; row < w->cxGrid11View->rowCount(); ++row) {
                w->cxGrid11View->setCurrentRow(row);
                w->btnChaKan->trigger();
                QCOMPARE(previews.count(), row + 1);
                const auto& v = previews.last();
                // A voucher by its number and title, a document by its amounts in words.
                titles << (v.var("djh").isEmpty() ? v.var("yf") + '|' + v.var("sf")
                                                  : v.var("djh") + '|' + v.var("bTitle").right(3));
            }
            // A customer return prints its amounts without the negative marker.
            const QStringList expected = {"伍佰元整|零元整",          "贰佰元整|贰佰元整",
                                          "GF2403200001|付款单",        "GF2403200002|付款单",
                                          "伍拾元整|伍拾元整",          "伍元整|伍元整",
                                          "KF2403210001|收款单",        "KF2403210002|收款单"};
            for (int i = 0; i < expected.size(); ++i) QCOMPARE(titles.value(i), expected.at(i));
        }
        // 王五 has payments only: the sales side is exactly 0 and shows empty.
        w->tkey->setText("王");
        w->tkeyKeyUp();
        QVERIFY(w->RzPanel_Ywy->isVisible());
        QCOMPARE(w->cxGridYwyView->rowCount(), 1);
        Press(w, Qt::Key_F5);
        QVERIFY(!w->RzPanel_Ywy->isVisible());
        QCOMPARE((QStringList{w->u_name->text(), w->cgje->text(), w->wfyf->text(), w->xsje->text(), w->khyf->text()}),
                 (QStringList{"王五", "", "100", "", ""}));
        // Esc hides the lookup first, then closes the window.
        w->btnSearch->click();
        QVERIFY(w->RzPanel_Ywy->isVisible());
        Press(w, Qt::Key_Escape);
        QVERIFY(!w->RzPanel_Ywy->isVisible());
        QVERIFY(w->isVisible());
        Press(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        delete w;
    }

    // After the staff window and the statistics were opened, the note and a
    // new diary entry still go to the person shown, and the statistics were
    // asked for him by name.
    void writesGoToThePersonShown()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedSalespersonBooks();
        TF_Ywygl* w = Kept(F_Ywygl);
        QStringList asked;
        w->openPurchaseStats = [&](QWidget*, const statistics::SalespersonStatsRequest& r) { asked << "cg:" + r.staffName; };
        w->openSalesStats = [&](QWidget*, const statistics::SalespersonStatsRequest& r) { asked << "xs:" + r.staffName; };
        w->show();
        Settle();
        w->tkey->setText("王");
        w->tkeyKeyUp();
        w->btnGhs1OK->click();
        QCOMPARE(w->staffCode(), kWang);
        // The staff window, where another member is focused and closed again.
        AnswerNextDialog("F_User", [](QDialog* d) { d->close(); });
        w->btnYwygl->click();
        TriggerMenuItem(w->PopupMenu_Yj, "采购业绩 (&Y)");
        TriggerMenuItem(w->PopupMenu_Yj, "销售业绩(&Z)");
        QCOMPARE(asked, (QStringList{"cg:王五", "xs:王五"}));
        QCOMPARE(w->u_name->text(), QString("王五"));

        w->cxPage->setCurrentIndex(1);
        Settle();
        w->tnote->setPlainText("  只跑供货商  ");
        w->btnSave->click();
        AnswerNextDialog<TF_Ywyrz_Add>([](TF_Ywyrz_Add* d) {
            d->tnote->setPlainText(" ");
            d->btnOk->click(); // refused: stays open
            d->tdate->setDate(QDate(2024, 3, 9));
            d->tnote->setPlainText("送样品");
            d->btnOk->click();
        });
        w->btnAdd->click();
        QCOMPARE(messages.texts(), QStringList{"日志内容必须填写！"});
        QCOMPARE(Rows("select rz_rq, rz_note, u_sn from kzm_ywyrz"), QStringList{"2024-03-09|送样品|100009"});
        QCOMPARE(Rows("select u_sn, u_note from kzm_user where u_note<>'' order by u_sn"),
                 QStringList{"100009|只跑供货商"});
        QCOMPARE(w->cxGrid21View->rowCount(), 1);
        Shoot(w, "F_Ywygl_diary");

        AnswerNextDialog<TF_Ywyrz_Modi>([](TF_Ywyrz_Modi* d) {
            QCOMPARE(d->tnote->toPlainText(), QString("送样品"));
            QCOMPARE(d->tdate->date(), QDate(2024, 3, 9));
            Shoot(d, "F_Ywyrz_Modi");
            d->tnote->setPlainText("送样品两件");
            d->btnOk->click();
        });
        w->btnModi->click();
        QCOMPARE(Rows("select rz_rq, rz_note, u_sn from kzm_ywyrz"), QStringList{"2024-03-09|送样品两件|100009"});
        messages.answer(MsgAnswer::No);
        w->btnDele->click();
        QCOMPARE(Rows("select count(*) from kzm_ywyrz"), QStringList{"1"});
        w->btnDele->click();
        QCOMPARE(messages.lastText(), QString("您确定要删除该日志信息吗？"));
        QCOMPARE(Rows("select count(*) from kzm_ywyrz"), QStringList{"0"});
        QCOMPARE(w->cxGrid21View->rowCount(), 0);
        QCOMPARE(PendingDialogAnswers(), 0);
        w->close();
        delete w;
        delete masterdata::F_User.data();
        delete F_Ywyrz_Add.data();
        delete F_Ywyrz_Modi.data();
    }
};

KZM_TEST(TestSalespersonView)

} // namespace test_salesperson_view

#include "test_salesperson_view.moc"
