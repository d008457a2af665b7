// The till's sale screen driven by its keys: goods rung up by code, pinyin or
// barcode (a rescan raises the line), the quantity and discount panels, the
// delete and clear keys, holding a bill, paying it exactly, with change and
// with a round-off within or above the cashier's limit, the receipt, a held
// bill brought back through its window, keys and print settings set from the
// menu, and the question when the screen closes with lines on it.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/lookups.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "pdfpages.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "posfixture.h"
#include "pos/posxs.h"
#include "pos/poskey.h"
#include "pos/posprinset.h"
#include "pos/posxs_fk.h"
#include "pos/posxs_jg.h"
#include "sales/engine/wlzwkh_documents.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_posxs_window {

using namespace pos;
using namespace pos_test;

namespace {

struct Screen {
    TestDatabase db;
    MessageRecorder messages;
    TF_Posxs* w = nullptr;

    explicit Screen(const QString& roundOffLimit = QStringLiteral("1"))
    {
        SeedTill(roundOffLimit);
        ExecSql("update kzm_goods set g_sptm='6901' where g_sn=?", {kScrew});
        ExecSql("update kzm_goods set g_sptm='6902' where g_sn=?", {kWasher});
        Stock(kScrew, "10");
        Stock(kWasher, "20");
        AllowSellingWithoutStock(false);
        LoadSystemParameters();
        CurrentOperatorName = QStringLiteral("admin");
        PosAllowEditPrice = QStringLiteral("1");
        PosPaymentDecimals = QStringLiteral("2");
        w = Kept(F_Posxs);
        w->show();
        QApplication::setActiveWindow(w);
        w->tbh->setFocus();
    }
    ~Screen()
    {
        DropDialogAnswers();
        SetPrintDialogHandler({});
        SetReportObserver({});
        if (w) {
            w->closeWithoutAsking();
            delete w;
        }
        delete F_Posxs_Fk;
        delete F_Posxs_Ml;
    }

    // A key pressed where the clerk's focus is.
    void press(int key, QWidget* target = nullptr)
    {
        if (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w) QApplication::setActiveWindow(w);
        QWidget* to = target ? target : QApplication::focusWidget();
        QTest::keyClick(to ? to : w->tbh, Qt::Key(key));
    }
    void scan(const QString& text)
    {
        w->tbh->setFocus();
        QTest::keyClicks(w->tbh, text);
        press(Qt::Key_Return, w->tbh);
    }
    QStringList lines() const
    {
        return Rows("select g_sn, ls_dj, ls_sl, ls_dzl, ls_dhdj, ls_zje from kzm_lsxssp where gl_djh=? order by id",
                    {w->billNo()});
    }
};

// Caption and shown text of the fields' cells in one grid row.
QString CellsShown(const DataGrid* g, int row, const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->columnAt(i).field() == f && !g->columnAt(i).isHidden())
                out << g->columnAt(i).caption() + QLatin1Char(' ') + g->cellText(row, i);
    return out.join(QLatin1Char('|'));
}

// With KZM_WINDOW_SHOTS set to a folder, a picture of the window there.
void Shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Answers the payment: the amount tendered typed, then F5.
void PayWith(const QString& tendered, bool receipt = false)
{
    AnswerNextDialog<TF_Posxs_Fk>([tendered, receipt](TF_Posxs_Fk* d) {
        QApplication::setActiveWindow(d);
        d->chkXp->setChecked(receipt);
        d->tfkje->setFocus();
        d->tfkje->selectAll();
        QTest::keyClicks(d->tfkje, tendered);
        QTest::keyClick(d->tfkje, Qt::Key_F5);
        if (d->isVisible()) QTest::keyClick(d->tfkje, Qt::Key_Escape);
    });
}

} // namespace

class TestPosxsWindow : public QObject {
    Q_OBJECT
private slots:
    // Code, pinyin and barcode each find the goods in the warehouse; one hit
    // is added at once, a second scan raises the line, several hits show the
    // list and Enter takes the focused one.
    void ringsUpByKeys()
    {
        Screen s;
        QCOMPARE(s.w->pos_Status->text(), QStringLiteral("待销售状态"));
        // The program's one name, as the main window's status bar shows it.
        QCOMPARE(s.w->findChild<QLabel*>("RzStatusPane_Soft")->text(), QStringLiteral("Zelvo软件"));
        QVERIFY(s.w->comCk->isEnabled());
        // F1 hides the key help and shows it again.
        s.press(Qt::Key_F1);
        QVERIFY(!s.w->RzPanel_Bottom2->isVisible());
        s.press(Qt::Key_F1);
        QVERIFY(s.w->RzPanel_Bottom2->isVisible());
        s.scan("ls");      // typed lower case, looked up upper case
        s.scan("6901");    // the same goods by barcode
        QCOMPARE(s.lines(), QStringList{"10010001|8|2|1|8|16"});
        QCOMPARE(s.w->hjje->text(), QStringLiteral("16.00"));
        QCOMPARE(s.w->pos_Status->text(), QStringLiteral("销售状态"));
        QVERIFY(!s.w->comCk->isEnabled());

        // Quantity first, then the goods: "数量" (F2) focuses it.
        s.press(Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.w->tsl));
        s.w->tsl->selectAll();
        QTest::keyClicks(s.w->tsl, "3");
        s.press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.w->tbh));
        s.scan("1001"); // both goods: the list, nothing added yet
        QVERIFY(s.w->RzPanel_Goods->isVisible());
        Shoot(s.w, "F_Posxs_goods");
        QCOMPARE(s.lines().size(), 1);
        s.w->cxGrid1->setCurrentRow(1);
        s.press(Qt::Key_Return, s.w->cxGrid1->view());
        QCOMPARE(s.lines(), (QStringList{"10010001|8|2|1|8|16", "10010002|2|3|1|2|6"}));
        QVERIFY(!s.w->RzPanel_Goods->isVisible());
        QCOMPARE(s.w->tsl->value(), Money(1));

        s.messages.clear();
        s.scan("XYZ");
        QCOMPARE(s.messages.texts(), QStringList{"仓库里没有所查询的商品信息，请重新输入！"});
        // More than the warehouse holds is refused while the books sell only stock.
        s.messages.clear();
        s.w->tsl->setValue(Money(9));
        s.scan("LS");
        QCOMPARE(s.messages.texts(), QStringList{"库存不足，不能销售！"});
        QCOMPARE(s.lines().size(), 2);
    }

    // The quantity panel (F4) and the discount panel (F7) change the focused
    // line; their refusals keep the panel; Delete while typing deletes the
    // focused line and Page Down clears the bill after the question.
    void editsLinesByKeys()
    {
        Screen s;
        ExecSql("update kzm_goods set g_sj=10 where g_sn=?", {kScrew});
        s.scan("LS");
        s.scan("DQ");
        s.w->cxGrid2->setCurrentRow(0);
        s.press(Qt::Key_F4);
        QVERIFY(s.w->RzPanel_Spsl->isVisible());
        Shoot(s.w, "F_Posxs_quantity");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.w->xsl));
        s.w->xsl->selectAll();
        QTest::keyClicks(s.w->xsl, "2");
        s.press(Qt::Key_Return);
        QVERIFY(!s.w->RzPanel_Spsl->isVisible());
        QCOMPARE(s.lines().first(), QStringLiteral("10010001|10|2|1|10|20"));

        s.w->cxGrid2->setCurrentRow(0);
        s.press(Qt::Key_F7);
        QVERIFY(s.w->RzPanel_Xgdj->isVisible());
        Shoot(s.w, "F_Posxs_discount");
        s.w->dzl2->selectAll();
        QTest::keyClicks(s.w->dzl2, "0.9");
        s.press(Qt::Key_F5);
        QCOMPARE(s.lines().first(), QStringLiteral("10010001|10|2|0.9|9|18"));
        QCOMPARE(s.w->hjje->text(), QStringLiteral("20.00"));
        // The grid shows the price charged beside the price before the discount.
        QCOMPARE(CellsShown(s.w->cxGrid2, 0, {"ls_dj", "ls_dzl", "ls_dhdj", "ls_sl", "ls_zje"}),
                 QStringLiteral("原价 10.00|折扣 0.90|折后价 9.00|数量 2|金额 18.00"));

        // A price of 0 is refused and the panel stays; Esc leaves the line.
        s.messages.clear();
        s.w->cxGrid2->setCurrentRow(0);
        s.press(Qt::Key_F7);
        s.w->spyj2->setValue(Money());
        s.press(Qt::Key_F5);
        QCOMPARE(s.messages.texts(), QStringList{"单价必须大于0，请重新输入！"});
        QVERIFY(s.w->RzPanel_Xgdj->isVisible());
        s.press(Qt::Key_Escape);
        QVERIFY(!s.w->RzPanel_Xgdj->isVisible());
        QVERIFY(s.w->isVisible());
        QCOMPARE(s.lines().first(), QStringLiteral("10010001|10|2|0.9|9|18"));

        // Prices closed to the cashier: the discount key is refused, the
        // answer saying which setting opens them and where it is.
        s.messages.clear();
        PosAllowEditPrice = QStringLiteral("0");
        s.press(Qt::Key_F7);
        QCOMPARE(s.messages.texts(), QStringList{"您不能修改商品单价！\n如需修改，请在主窗口的“系统设置 → 系统设置 → "
                                                 "系统参数”中勾选“POS前端允许修改单价和折扣”。"});
        QVERIFY(!s.w->RzPanel_Xgdj->isVisible());

        // Delete typed in the code edit deletes the focused line.
        s.w->tbh->setFocus();
        QTest::keyClicks(s.w->tbh, "12");
        s.w->cxGrid2->setCurrentRow(1);
        s.press(Qt::Key_Delete, s.w->tbh);
        QCOMPARE(s.lines(), QStringList{"10010001|10|2|0.9|9|18"});
        // Page Down clears after the question: No keeps, Yes clears.
        s.messages.answer(MsgAnswer::No);
        s.press(Qt::Key_PageDown);
        QCOMPARE(s.lines().size(), 1);
        s.press(Qt::Key_PageDown);
        QCOMPARE(s.messages.lastText(), QStringLiteral("您确定要删除所有信息吗？"));
        QCOMPARE(s.lines(), QStringList());
        QCOMPARE(s.w->pos_Status->text(), QStringLiteral("待销售状态"));
    }

    // Paying: F5 (and the "付款" key however it is bound) opens the payment;
    // what is posted, the change, and a new bill afterwards.
    void paysExactlyAndWithChange_data()
    {
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("payKey");
        QTest::newRow("exactly, by F5") << "18" << "0" << int(Qt::Key_F5);
        QTest::newRow("with change, by the pay key") << "50" << "32" << int(Qt::Key_Equal);
        QTest::newRow("F5 with the pay key rebound") << "20" << "2" << int(Qt::Key_F5);
    }
    void paysExactlyAndWithChange()
    {
        QFETCH(QString, tendered);
        QFETCH(QString, change);
        QFETCH(int, payKey);
        Screen s;
        if (QByteArray(QTest::currentDataTag()).contains("rebound")) {
            ExecSql("update kzm_gnb set gn_jz=192 where gn_name='付款'");
            s.w->loadKey();
        }
        s.scan("LS");
        s.scan("DQ");
        s.w->tsl->setValue(Money(4));
        s.scan("DQ");
        const QString no = s.w->billNo();
        Shoot(s.w, "F_Posxs_lines");
        PayWith(tendered);
        s.press(payKey);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(s.messages.texts(), QStringList());
        QCOMPARE(Rows("select gl_djh, pos_yfje, pos_sfje, pos_mlje, pos_zlje, pos_zffs, pos_xj from kzm_posxsd"),
                 QStringList{QString("%1|18|18|0|%2|1|%3").arg(no, change, tendered)});
        QCOMPARE(Rows("select gl_djh, ls_yfje, ls_sfje, kh_sn, ck_sn, u_sn from kzm_lsxsd"),
                 QStringList{QString("%1|18|18|%2|%3|%4").arg(no, DefaultCustomerCode(), kMainWarehouse, kAssistant)});
        QCOMPARE(Rows("select g_sn, kc_sl from kzm_kcsp where ck_sn=? order by g_sn", {kMainWarehouse}),
                 (QStringList{"10010001|9", "10010002|15"}));
        // A new bill under a new number, the paid one never handed out again.
        QVERIFY(s.w->billNo() != no);
        QVERIFY(!s.w->billNo().isEmpty());
        QCOMPARE(s.lines(), QStringList());
        QCOMPARE(s.w->pos_Status->text(), QStringLiteral("待销售状态"));
        // The change given stays on the screen until the next goods is rung up.
        Shoot(s.w, QStringLiteral("F_Posxs_change_") + change);
        QVERIFY(s.w->zlje->isVisibleTo(s.w));
        QCOMPARE(s.w->zlje->text(), FormatAmount(Money::fromString(change)));
        s.scan("XYZ"); // nothing found: not yet a scan
        QVERIFY(s.w->zlje->isVisibleTo(s.w));
        s.scan("LS");
        QVERIFY(!s.w->zlje->isVisibleTo(s.w));
        QVERIFY(!s.w->zljeCaption->isVisibleTo(s.w));
    }

    // The customer button beside the name is reached with Tab and opened
    // with Enter or Space; Esc closes the panel and the code edit has the focus.
    void customerButtonByKeyboard()
    {
        Screen s;
        QVERIFY(!s.w->zlje->isVisibleTo(s.w)); // no change before a payment
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
            s.w->tkh->setFocus();
            s.press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.w->btnSeleGhs));
            s.press(key);
            QVERIFY(s.w->RzPanelKh->isVisible());
            s.press(Qt::Key_Escape);
            QVERIFY(!s.w->RzPanelKh->isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.w->tbh));
        }
        QVERIFY(s.w->isVisible());
    }

    // Too little tendered and a round-off above the cashier's limit are
    // refused in the dialog and nothing is posted; a round-off within it
    // comes off the payable.
    void refusesShortPaymentAndExcessRoundOff()
    {
        Screen s(QStringLiteral("0.5"));
        ExecSql("update kzm_goods set g_sj=12.34 where g_sn=?", {kScrew});
        s.scan("LS");
        const QString no = s.w->billNo();
        QStringList seen;
        MessageRecorder* msgs = &s.messages;
        AnswerNextDialog<TF_Posxs_Fk>([&seen, msgs](TF_Posxs_Fk* d) {
            QApplication::setActiveWindow(d);
            seen << d->yfje->text();
            Shoot(d, "F_Posxs_Fk");
            d->tfkje->setValue(Money::fromString("12"));
            QTest::keyClick(d->tfkje, Qt::Key_F5);
            seen << msgs->lastText();
            // Above the limit: refused, the round-off dialog stays.
            AnswerNextDialog<TF_Posxs_Ml>([&seen, msgs](TF_Posxs_Ml* m) {
                QApplication::setActiveWindow(m);
                Shoot(m, "F_Posxs_Ml");
                m->tmlje->setValue(Money::fromString("0.6"));
                QTest::keyClick(m->tmlje, Qt::Key_Return);
                seen << msgs->lastText() << (m->isVisible() ? "stays" : "closed");
                m->tmlje->setValue(Money::fromString("0.34"));
                QTest::keyClick(m->tmlje, Qt::Key_Return);
            });
            QTest::keyClick(d->tfkje, Qt::Key_F3);
            QApplication::setActiveWindow(d);
            d->tfkje->setFocus();
            seen << d->tfkje->value().toString() << d->tzlje->text();
            QTest::keyClick(d->tfkje, Qt::Key_F5);
        });
        s.press(Qt::Key_F5);
        QCOMPARE(seen, (QStringList{"12.34", "付款金额不足，不能保存！", "您的最大抹零金额为0.5元，不能超过这一数值！", "stays",
                                    "12", "0.00"}));
        QCOMPARE(Rows("select gl_djh, pos_yfje, pos_sfje, pos_mlje from kzm_posxsd"),
                 QStringList{no + "|12|12|0.34"});
        QCOMPARE(Rows("select k_yfje, k_sfje, k_note from kzm_ysyfk where gl_djh=?", {no}),
                 QStringList{"12.34|12.34|抹零金额0.34 元"});
    }

    // With no payment places (the seeded setting) a bill of 2.50 is paid 2:
    // the payment shows the 0.50 as 抹零 beside the payable, the receipt
    // prints it, and the sale keeps it as written off beside its lines'
    // 2.50, where the customer's accounts read it.
    void writesOffTheCentsThePayableCuts()
    {
        Screen s;
        PosPaymentDecimals = QStringLiteral("0");
        ExecSql("update kzm_goods set g_sj=2.5 where g_sn=?", {kScrew});
        s.scan("LS");
        QCOMPARE(s.w->hjje->text(), QStringLiteral("2.50"));
        const QString no = s.w->billNo();
        QString receipt;
        SetReportObserver([&](const Report& r) { receipt = r.renderText(); });
        const QString pdf = QDir(s.db.path()).filePath("receipt.pdf");
        SetPrintDialogHandler([pdf](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        });
        QStringList shown;
        AnswerNextDialog<TF_Posxs_Fk>([&shown](TF_Posxs_Fk* d) {
            QApplication::setActiveWindow(d);
            shown << d->yfje->text() << d->tfkje->text() << d->tmlje->text() << d->tzlje->text();
            Shoot(d, "F_Posxs_Fk_writtenOff");
            d->chkXp->setChecked(true);
            QTest::keyClick(d->tfkje, Qt::Key_F5);
        });
        s.press(Qt::Key_F5);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(shown, (QStringList{"2.00", "2.00", "0.50", "0.00"}));
        QVERIFY2(receipt.contains(QStringLiteral("抹零：0.50")), qPrintable(receipt));
        QCOMPARE(Rows("select pos_yfje, pos_sfje, pos_mlje, pos_yhje from kzm_posxsd where gl_djh=?", {no}),
                 QStringList{"2|2|0.5|0.5"});
        QCOMPARE(Rows("select ls_yfje, ls_sfje, ls_yhje from kzm_lsxsd where gl_djh=?", {no}), QStringList{"2|2|0.5"});
        QCOMPARE(Rows("select sum(ls_zje) from kzm_lsxssp where gl_djh=?", {no}), QStringList{"2.5"});
        const SqlText accounts = CustomerDocumentsSql(TodayText(), TodayText(), QString());
        QCOMPARE(Rows("select yfje, sfje, yhje, wfje from (" + accounts.sql + ") d where djh=?", accounts.params + SqlParams{no}),
                 QStringList{"2.5|2|0.5|0"});
    }

    // Holding empties the screen under a new number; the held bill keeps the
    // lines, customer, assistant and warehouse.
    void holdEmptiesTheScreen()
    {
        Screen s;
        s.scan("LS");
        s.scan("DQ");
        const QString no = s.w->billNo();
        // The customer found in the panel by its pinyin and taken with F5.
        s.w->btnSeleGhs->click();
        QVERIFY(s.w->RzPanelKh->isVisible());
        QTest::keyClicks(s.w->tkey, "HNSM");
        QCOMPARE(s.w->cxGridKh->rowCount(), 1);
        s.press(Qt::Key_F5, s.w->tkey);
        QVERIFY(!s.w->RzPanelKh->isVisible());
        QCOMPARE(s.w->tkh->text(), QStringLiteral("华南商贸"));
        s.press(Qt::Key_F8);
        QCOMPARE(s.messages.texts(), (QStringList{"您确定挂单吗？", "挂单成功！"}));
        QCOMPARE(Rows("select gl_djh, pos_note, pos_yfje, kh_sn, u_sn, ck_sn from kzm_posxsd"),
                 QStringList{QString("%1|gd|10|%2|%3|%4").arg(no, kCustomer, kAssistant, kMainWarehouse)});
        // The new bill starts with the default customer again.
        QCOMPARE(s.w->currentCustomerSn(), DefaultCustomerCode());
        QCOMPARE(Rows("select g_sn, pos_sl from kzm_posxssp where gl_djh=? order by id", {no}),
                 (QStringList{"10010001|1", "10010002|1"}));
        QVERIFY(s.w->billNo() != no);
        QCOMPARE(s.lines(), QStringList());
        QCOMPARE(s.w->hjje->text(), QString());
        QCOMPARE(s.w->pos_Status->text(), QStringLiteral("待销售状态"));
        // A recall is refused while the new bill has lines.
        s.scan("LS");
        s.messages.clear();
        s.press(Qt::Key_F9);
        QCOMPARE(s.messages.texts(), QStringList{"系统处于销售状态，不能解挂！"});
    }

    // The recall key on an empty bill opens the held bills; F5 there brings
    // the bill back onto the screen under its number, with its lines, total
    // and customer, and it is paid as any bill.
    void recallsAHeldBillThroughItsWindow()
    {
        Screen s;
        const auto drop = qScopeGuard([] { delete F_Posxs_Jg; });
        s.scan("LS");
        s.scan("DQ");
        const QString no = s.w->billNo();
        const QStringList rung = s.lines();
        s.w->btnSeleGhs->click();
        QTest::keyClicks(s.w->tkey, "HNSM");
        s.press(Qt::Key_F5, s.w->tkey);
        s.press(Qt::Key_F8);
        QVERIFY(s.w->billNo() != no);
        s.messages.clear();
        bool listed = false;
        AnswerNextDialog<TF_Posxs_Jg>([&](TF_Posxs_Jg* d) {
            const auto guard = CloseAfter(d);
            QApplication::setActiveWindow(d);
            QCOMPARE(d->cxGridView->rowCount(), 1);
            QCOMPARE(d->Label1->text(), "单据 " + no + " 的详细信息");
            listed = true;
            d->cxGridView->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        });
        s.press(Qt::Key_F9);
        QVERIFY(listed);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(s.messages.texts(), QStringList{"解挂成功！"});
        QCOMPARE(s.w->billNo(), no);
        QVERIFY(HoldsDocNo(no));
        QCOMPARE(s.lines(), rung);
        QCOMPARE(s.w->hjje->text(), QStringLiteral("10.00"));
        QCOMPARE(s.w->pos_Status->text(), QStringLiteral("销售状态"));
        QVERIFY(!s.w->comCk->isEnabled());
        QCOMPARE(CxComboItemCode(s.w->comCk, s.w->comCk->currentIndex()), kMainWarehouse);
        QCOMPARE(s.w->currentCustomerSn(), kCustomer);
        QCOMPARE(s.w->tkh->text(), QStringLiteral("华南商贸"));
        QCOMPARE(Rows("select gl_djh from kzm_posxsd"), QStringList());
        Shoot(s.w, QStringLiteral("posxs_recalled"));
        PayWith("10");
        s.press(Qt::Key_F5);
        QCOMPARE(Rows("select gl_djh, pos_yfje, kh_sn, ck_sn from kzm_posxsd"),
                 QStringList{QString("%1|10|%2|%3").arg(no, kCustomer, kMainWarehouse)});
        QVERIFY(s.w->billNo() != no);
    }

    void keysFromTheMenu_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("确定") << true;
        QTest::newRow("退出") << false;
    }

    // A key set in the key dialog is the screen's at once, in the help and on
    // the keyboard, however the dialog is closed (each key is stored as it is
    // pressed). The print settings opened from the screen offer printing
    // after the payment.
    void keysFromTheMenu()
    {
        QFETCH(bool, confirmed);
        Screen s;
        const auto drop = qScopeGuard([] {
            delete F_PosKey;
            delete F_PosPrinSet;
        });
        auto* help = s.w->findChild<QLabel*>("jg");
        QVERIFY(help);
        QCOMPARE(help->text(), QStringLiteral("F9"));
        AnswerNextDialog<TF_PosKey>([&](TF_PosKey* d) {
            const auto guard = CloseAfter(d);
            d->btnStart->click();
            QTest::keyClick(d->tjg, Qt::Key_F11);
            QCOMPARE(d->tjg->text(), QStringLiteral("F11"));
            (confirmed ? d->btnSave : d->btnExit)->click();
        });
        TriggerMenuItem(s.w->PopupMenu_Set, QStringLiteral("快捷键设置(&U)"));
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(help->text(), QStringLiteral("F11"));
        // With a line on the bill the recall refuses, so only the bound key speaks.
        s.scan("LS");
        s.messages.clear();
        s.press(Qt::Key_F9);
        QCOMPARE(s.messages.texts(), QStringList());
        s.press(Qt::Key_F11);
        QCOMPARE(s.messages.texts(), QStringList{"系统处于销售状态，不能解挂！"});

        bool offered = false;
        AnswerNextDialog<TF_PosPrinSet>([&](TF_PosPrinSet* d) {
            const auto guard = CloseAfter(d);
            offered = d->chkZjdy->isEnabled();
            d->close();
        });
        TriggerMenuItem(s.w->PopupMenu_Set, QStringLiteral("打印设置(&V)"));
        QVERIFY(offered);
    }

    // Closing with lines asks: Yes pays (a payment left open keeps the screen
    // and the bill), No deletes the lines, Cancel stays.
    void closeQuestion()
    {
        Screen s;
        s.scan("LS");
        const QString no = s.w->billNo();
        s.messages.answer(MsgAnswer::Cancel);
        s.press(Qt::Key_Escape);
        QVERIFY(s.w->isVisible());
        s.messages.answer(MsgAnswer::Yes);
        AnswerNextDialog<TF_Posxs_Fk>([](TF_Posxs_Fk* d) {
            QApplication::setActiveWindow(d);
            QTest::keyClick(d->tfkje, Qt::Key_Escape);
        });
        s.press(Qt::Key_Escape);
        QVERIFY(s.w->isVisible());
        QCOMPARE(s.lines().size(), 1);
        QCOMPARE(s.w->billNo(), no);
        s.messages.answer(MsgAnswer::No);
        s.press(Qt::Key_Escape);
        QVERIFY(!s.w->isVisible());
        QCOMPARE(Rows("select gl_djh from kzm_lsxssp"), QStringList());
        QVERIFY(!HoldsDocNo(no));
    }

    void paymentTakesTheReceiptSettings_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("afterPayment");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("shownCopies");
        QTest::newRow("two copies") << true << "0" << "2" << false << 2;
        QTest::newRow("print after payment") << true << "1" << "1" << true << 1;
        QTest::newRow("no copies stored") << true << "1" << "" << true << 1;
        QTest::newRow("zero copies") << true << "0" << "0" << false << 1;
        QTest::newRow("more than the box holds") << true << "0" << "250" << false << 99;
        QTest::newRow("no settings row") << false << "" << "" << false << 1;
    }

    // The payment presets "打印小票" and its copies from the stored receipt
    // settings.
    void paymentTakesTheReceiptSettings()
    {
        QFETCH(bool, stored);
        QFETCH(QString, afterPayment);
        QFETCH(QString, copies);
        QFETCH(bool, ticked);
        QFETCH(int, shownCopies);
        Screen s;
        if (stored) ExecSql("update kzm_posprint set pp_zjdy=?, pp_fs=?", {afterPayment.toInt(), copies});
        else ExecSql("delete from kzm_posprint");
        s.scan("LS");
        bool seen = false;
        AnswerNextDialog<TF_Posxs_Fk>([&](TF_Posxs_Fk* d) {
            const auto guard = CloseAfter(d);
            QApplication::setActiveWindow(d);
            QCOMPARE(d->chkXp->isChecked(), ticked);
            QCOMPARE(d->txp->value(), shownCopies);
            seen = true;
            QTest::keyClick(d->tfkje, Qt::Key_Escape);
        });
        s.press(Qt::Key_F5);
        QVERIFY(seen);
        QCOMPARE(s.lines().size(), 1);
    }

    // The roll chosen in the receipt settings ("小票纸宽") is the roll the
    // receipt is laid out for: 58 mm wide, its text inside the 48 mm the
    // printer prints, at its 8 pt; 80 mm as before. On both the cashier who
    // took the money (the operator at the till) is the 收银员, the shop
    // assistant the 营业员.
    void printsOnTheRollChosen_data()
    {
        QTest::addColumn<int>("roll");
        QTest::addColumn<double>("printable");
        QTest::newRow("58 mm") << 58 << 48.0;
        QTest::newRow("80 mm") << 80 << 72.0;
    }
    void printsOnTheRollChosen()
    {
        QFETCH(int, roll);
        QFETCH(double, printable);
        Screen s;
        const auto drop = qScopeGuard([] { delete F_PosPrinSet; });
        AnswerNextDialog<TF_PosPrinSet>([roll](TF_PosPrinSet* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->comZk->currentText(), QStringLiteral("80毫米")); // the seeded roll
            d->comZk->setCurrentIndex(d->comZk->findText(QStringLiteral("%1毫米").arg(roll)));
            d->btnSave->click();
        });
        TriggerMenuItem(s.w->PopupMenu_Set, QStringLiteral("打印设置(&V)"));
        QCOMPARE(Rows("select pp_zk from kzm_posprint"), QStringList{QString::number(roll)});
        s.scan("LS");
        const QString pdf = QDir(s.db.path()).filePath("receipt.pdf");
        SetPrintDialogHandler([pdf](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        });
        AnswerNextDialog<TF_Posxs_Fk>([](TF_Posxs_Fk* d) {
            QApplication::setActiveWindow(d);
            d->chkXp->setChecked(true);
            QTest::keyClick(d->tfkje, Qt::Key_F5);
        });
        s.press(Qt::Key_F5);
        QCOMPARE(PendingDialogAnswers(), 0);
        const QList<PdfPage> pages = ReadPdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        for (const char* who : {"收银员：admin", "营业员：张三"})
            QVERIFY2(pages[0].text.contains(QString::fromUtf8(who)), qPrintable(pages[0].text));
        QVERIFY2(!pages[0].text.contains(QStringLiteral("收银员：张三")), qPrintable(pages[0].text));
        if (const QString keep = qEnvironmentVariable("KZM_SLIP_PDF"); !keep.isEmpty()) {
            const QString name = QStringLiteral("%1/slip-%2mm-till.pdf").arg(keep).arg(roll);
            QFile::remove(name);
            QFile::copy(pdf, name);
        }
        const qreal pt = 72 / 25.4;
        QVERIFY2(qAbs(pages[0].size.width() - roll * pt) < 1.5, qPrintable(QString::number(pages[0].size.width() / pt)));
        const qreal side = (roll - printable) / 2;
        QCOMPARE(WordsOutside(pages, QMarginsF(side, 0, side, 0)), QStringList());
        Report sample;
        sample.setTemplate(QStringLiteral("{{page size=A4 orientation=portrait margins=10}}<p style=\"font-size:8pt\">单号</p>"));
        sample.exportPdf(QDir(s.db.path()).filePath("sample.pdf"));
        const QList<qreal> sizes =
            PrintedPoints(pages, QStringLiteral("螺丝"), ReadPdfPages(QDir(s.db.path()).filePath("sample.pdf")), 8);
        QCOMPARE(sizes.size(), 1);
        QVERIFY2(qAbs(sizes.first() - 8) < 0.15, qPrintable(QString::number(sizes.first())));
    }

    // "打印小票" prints the receipt of the bill without a dialog, as many
    // copies as asked, with what was paid.
    void printsTheReceipt()
    {
        Screen s;
        // The drawer opens after a cash payment when the settings say so.
        ExecSql("update kzm_posprint set pp_dkqx=1");
        const QString drawer = QDir(s.db.path()).filePath("drawer.bin");
        qputenv("KZM_CASH_DRAWER_COMMAND", QString("tee \"%1\"").arg(drawer).toUtf8());
        const auto unset = qScopeGuard([] { qunsetenv("KZM_CASH_DRAWER_COMMAND"); });
        s.scan("LS");
        QString text;
        int copies = 0;
        SetReportObserver([&](const Report& r) { text = r.renderText(); });
        const QString pdf = QDir(s.db.path()).filePath("receipt.pdf");
        SetPrintDialogHandler([&](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            copies = 1;
            return true;
        });
        AnswerNextDialog<TF_Posxs_Fk>([](TF_Posxs_Fk* d) {
            QApplication::setActiveWindow(d);
            d->chkXp->setChecked(true);
            d->tfkje->setValue(Money(10));
            QTest::keyClick(d->tfkje, Qt::Key_F5);
        });
        s.press(Qt::Key_F5);
        QCOMPARE(copies, 1);
        for (const char* part : {"螺丝", "现金结账", "找零：2.00", "Zelvo旗舰店", "张三"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QByteArray pulse("\x1b\x70\x00\x19\xfa", 5);
        QFile pulsed(drawer);
        QVERIFY(pulsed.open(QIODevice::ReadOnly));
        QCOMPARE(pulsed.readAll(), pulse);
        pulsed.close();
        // And on the "钱箱" key (F6).
        QFile::remove(drawer);
        s.press(Qt::Key_F6);
        QVERIFY(pulsed.open(QIODevice::ReadOnly));
        QCOMPARE(pulsed.readAll(), pulse);
        if (const QString keep = qEnvironmentVariable("KZM_RECEIPT_PDF"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(pdf, keep);
        }
    }
};

KZM_TEST(TestPosxsWindow)

} // namespace test_posxs_window

#include "test_posxs_window.moc"
