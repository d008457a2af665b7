// Lines of a purchase receipt imported from a workbook: each row's review,
// the lines added and the counts, the receipt window's import command, and
// the shipped template.
#include "core/datamodule.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/engine/import_rules.h"
#include "core/xls.h"
#include "purchasefixture.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_import.h"
#include "purchasing/engine/cgjh_import_rules.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_cgjh_import {

using namespace purchasing;

using namespace purchase_test;

namespace {

using Cells = QList<QVariant>;
// The order matches the positions that Row fills and that shippedTemplate checks in the shipped
// template: "单价" at index 5, "数量" at index 6.
const Cells kHeader = {"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"};

// Writes the rows as given to the single sheet of a new workbook in dir and returns its path. No
// header is added here, so callers pass kHeader as the first row. The sheet takes the file name
// without its extension.
QString Workbook(const QString& dir, const QList<Cells>& rows, const QString& file = QStringLiteral("采购进货单模板.xls"))
{
    xls::WorkbookWriter w;
    const int s = w.addSheet(QFileInfo(file).completeBaseName());
    for (const Cells& r : rows) w.appendRow(s, r);
    const QString path = QDir(dir).filePath(file);
    w.save(path);
    return path;
}

// code, name, price, quantity
Cells Row(const QVariant& code, const QVariant& name, const QVariant& price, const QVariant& qty)
{
    // Unit, specification and colour stay empty; rows built this way still pass the review, so it
    // doesn't depend on those three cells.
    return {code, name, QVariant(), QVariant(), QVariant(), price, qty};
}

} // namespace

class TestCgjhImport : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and after each data row, also when one has
    // failed, so no case starts from the program state of the one before.
    void cleanup() { ClearProgramState(); }

    // State 0 is a row that can be imported, 1 a known code whose name differs, 2 a row refused
    // for its goods, quantity or price. The cells are QVariants because a workbook may hold the
    // same value as a number or as text.
    void eachRowIsReviewed_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("hint");
        const QVariant none;
        QTest::newRow("correct") << QVariant(kScrew) << QVariant("螺丝") << QVariant(4.25) << QVariant(10) << 0 << "可顺利导入";
        // The code comes as a number, price and quantity as text, and the name with blanks around
        // it; none of this may count against the row.
        QTest::newRow("code as a number") << QVariant(qint64(10010001)) << QVariant(" 螺丝 ") << QVariant("4") << QVariant("2.5") << 0 << "可顺利导入";
        // A code typed into a General cell: its leading zeros come back.
        QTest::newRow("code without its zeros") << QVariant(qint64(120001)) << QVariant("扳手") << QVariant(9) << QVariant(1) << 0 << "可顺利导入";
        QTest::newRow("other name") << QVariant(kScrew) << QVariant("螺钉") << QVariant(4) << QVariant(1) << 1 << "商品名称和编号不一致";
        QTest::newRow("unknown goods") << QVariant("99999999") << QVariant("螺丝") << QVariant(4) << QVariant(1) << 2 << "商品不存在";
        // Two faults in one row: the missing quantity is reported before the unknown goods.
        QTest::newRow("unknown, no quantity") << QVariant("99999999") << none << QVariant(4) << none << 2 << "数量不能为空";
        QTest::newRow("zero") << QVariant(kScrew) << QVariant("螺丝") << QVariant(4) << QVariant(0) << 2 << "数量不能为零或负数";
        QTest::newRow("negative") << QVariant(kWasher) << QVariant("垫圈") << QVariant(4) << QVariant(-3) << 2 << "数量不能为零或负数";
        QTest::newRow("quantity text") << QVariant(kScrew) << QVariant("螺丝") << QVariant(4) << QVariant("十个") << 2 << "数量不是数字";
        QTest::newRow("price text") << QVariant(kScrew) << QVariant("螺丝") << QVariant("四元") << QVariant(1) << 2 << "单价不是数字";
        QTest::newRow("negative price") << QVariant(kScrew) << QVariant("螺丝") << QVariant(-4) << QVariant(1) << 2 << "单价不能为负数";
        // An empty price is accepted, unlike an empty quantity; correctRowsBecomeLines shows that
        // such a line is written at price 0.
        QTest::newRow("no price") << QVariant(kWasher) << QVariant("垫圈") << none << QVariant(3) << 0 << "可顺利导入";
        QTest::newRow("blank row") << none << none << none << none << 2 << "数量不能为空";
    }

    void eachRowIsReviewed()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, name);
        QFETCH(QVariant, price);
        QFETCH(QVariant, qty);
        QFETCH(int, state);
        QFETCH(QString, hint);
        TestDatabase db;
        SeedMasterData();
        // The goods for the "code without its zeros" row: the cell holds the number 120001, which
        // has to be found as the eight-digit 00120001.
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_jy, g_sptm, dw_name, "
                "gg_name, color_name, gc_cid, gc_sn) values ('00120001', '扳手', 'BS', 9, 12, 0, 0, 0, 0, 0, '6903', '把', '', '', 2, '0012')");
        // A row after it keeps a blank row inside the data.
        const auto rows = ReviewPurchaseRows(ReadPurchaseSheet(
            Workbook(db.path(), {kHeader, Row(code, name, price, qty), Row(kWasher, "垫圈", 1, 1)})));
        // The header isn't counted, and a blank first row still is, so rows[0] is the row under
        // test in each case.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(int(rows[0].state), state);
        QCOMPARE(rows[0].hint, hint);
    }

    // Only correct rows become lines, after the lines already there, in row
    // order; the same goods twice gives two lines; the counts say how many
    // were added and refused.
    void correctRowsBecomeLines()
    {
        TestDatabase db;
        SeedMasterData();
        const QString docNo = ReserveReceiptNo("2026-03-02");
        // A line already on the receipt: it has to stay first in the result, and it adds 1 to the
        // payable amount.
        AddReceiptLine(PostingContext::Current(), docNo, kWasher, Money(1), Money(1));
        const QString other = ReserveReceiptNo("2026-03-02");
        // Rows two and three are refused, one for a name that differs (state 1) and one for an
        // unknown code (state 2), which leaves three of five to add.
        const auto rows = ReviewPurchaseRows(ReadPurchaseSheet(Workbook(
            db.path(), {kHeader, Row(kScrew, "螺丝", 4.5, 10), Row(kScrew, "螺钉", 4, 1), Row("nope", "x", 1, 1),
                        Row(kWasher, "垫圈", QVariant(), "2.5"), Row(kScrew, "螺丝", "4.125", 3)})));
        const auto r = AddPurchaseRows(PostingContext::Current(), docNo, rows);
        QVERIFY(r);
        QCOMPARE(r->total, 5);
        QCOMPARE(r->added, 3);
        QCOMPARE(PurchaseImportSummaryText(*r), QString("导入完毕\n\n共5条记录\n\n成功导入3条\n\n失败2条"));
        QCOMPARE(Rows("select g_sn, jh_dj, jh_sl, jh_zje, a_name from kzm_jhsp where j_sn=? order by id", {docNo}),
                 (QStringList{kWasher + "|1|1|1|admin", kScrew + "|4.5|10|45|admin", kWasher + "|0|2.5|0|admin",
                              kScrew + "|4.125|3|12.375|admin"}));
        // The old line counts too: 1 + 45 + 0 + 12.375 = 58.375.
        QCOMPARE(ReceiptPayable(docNo), Money::fromString("58.375"));
        QCOMPARE(ReceiptLineCount(other), 0);
        // Nothing read, nothing to add; a number this copy does not hold is refused.
        QCOMPARE(AddPurchaseRows(PostingContext::Current(), docNo, {}).refusal(), QString("模板中没有数据，不能进行导入操作！"));
        // The rows are the same ones accepted above, so the refusal can only come from the number
        // given up here.
        GiveUpReceiptNo(other);
        QVERIFY(!AddPurchaseRows(PostingContext::Current(), other, rows));
        QCOMPARE(ReceiptLineCount(other), 0);
    }

    // The receipt window's "导入、导出" → "从Excel导入采购进货单(&E)": the lines
    // join the receipt and its totals.
    void receiptWindowImportsLines()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedMasterData();
        const QString path = Workbook(db.path(), {kHeader, Row(kScrew, "螺丝", 4, 10), Row("nope", "x", 1, 1)});
        TF_Cgjh* w = Kept(F_Cgjh);
        w->show();
        // The answer is set up before the menu command is triggered, because it runs while the
        // dialog is open; the check for pending answers afterwards proves that the dialog did
        // appear.
        AnswerNextDialog<TF_Cgjh_Import>([&](TF_Cgjh_Import* d) {
            QCOMPARE(d->pages->currentWidget(), d->page1);
            QVERIFY(!d->btnNext->isEnabled());
            // F5 before a reading.
            d->btnImport->click();
            QCOMPARE(messages.lastText(), QString("模板中没有数据，不能进行导入操作！"));
            // No such file was written. The message has to name it, and the dialog must still take
            // a good workbook afterwards.
            d->openWorkbook(db.path() + "/采购.xlsx");
            QVERIFY(messages.lastText().contains("采购.xlsx"));
            d->openWorkbook(path);
            d->btnNext->click();
            QCOMPARE(d->pages->currentWidget(), d->page2);
            QCOMPARE(d->gridRows->rowCount(), 2);
            // Grid columns aren't workbook columns: the name is at 2 here but at 1 in the sheet,
            // and the review's hint is at 7.
            QCOMPARE(d->gridRows->item(0, 2)->text(), QString("螺丝"));
            QCOMPARE(d->gridRows->item(1, 7)->text(), QString("商品不存在"));
            d->btnImport->click();
        });
        auto* menu = w->btnInOut->menu();
        QVERIFY(menu);
        menu->actions().constFirst()->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(messages.lastText(), QString("导入完毕\n\n共2条记录\n\n成功导入1条\n\n失败1条"));
        QCOMPARE(w->lineCount(), 1);
        QCOMPARE(Rows("select g_sn, jh_sl from kzm_jhsp where j_sn=?", {w->docNo()}), QStringList{kScrew + "|10"});
        QVERIFY(w->btnModi->isVisibleTo(w));
        QCOMPARE(w->yfje->text().remove(',').remove(QChar(u'￥')).toDouble(), 40.0);
        delete F_Cgjh_Import;
        delete w;
    }

    // The shipped template must equal, byte for byte, what WritePurchaseTemplate produces now, so
    // the writer's output has to be the same on each run. After a change to the template, run this
    // once with KZM_WRITE_TEMPLATES set: the shipped file is then rewritten before the comparison.
    void shippedTemplate()
    {
        const QString shipped = QStringLiteral(KZM_RESOURCES_DIR "/模板文件/") + PurchaseTemplateFile();
        if (qEnvironmentVariableIsSet("KZM_WRITE_TEMPLATES")) WritePurchaseTemplate(shipped);
        QTemporaryDir dir;
        const QString fresh = dir.filePath(PurchaseTemplateFile());
        WritePurchaseTemplate(fresh);
        QFile a(fresh), b(shipped);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(shipped));
        QVERIFY(a.readAll() == b.readAll());
        // Reading the shipped file through the import's own reader shows that the captions users
        // fill in are the ones the import finds.
        const xls::Table t = ReadPurchaseSheet(shipped);
        QCOMPARE(t.fields, PurchaseTemplateCaptions());
        QCOMPARE(t.fields.indexOf("单价"), 5);
        QCOMPARE(t.fields.indexOf("数量"), 6);
    }
};

KZM_TEST(TestCgjhImport)

} // namespace test_cgjh_import

#include "test_cgjh_import.moc"
