// Lines put on a sale at once: each sheet row's verdict, the staging, the
// import with its counts in one transaction, the copy of a purchase receipt
// onto a sale and a transfer sale, the windows behind the sales and transfer
// windows' hidden "导入、导出", and the shipped template.
#include "core/codes.h"
#include "core/datamodule.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/grid.h"
#include "core/xls.h"
#include "sales/spxs.h"
#include "sales/spxs_import.h"
#include "sales/engine/spxs_import_rules.h"
#include "sales/engine/spxs_lines.h"
#include "sales/thxs.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_spxs_import {

using namespace sales;

using namespace sales_test;

namespace {

using Cells = QList<QVariant>;
const Cells kHeader = {"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"};

QString Workbook(const QString& dir, const QList<Cells>& rows, const QString& file = QStringLiteral("商品销售单模板.xls"))
{
    xls::WorkbookWriter w;
    const int s = w.addSheet(QFileInfo(file).completeBaseName());
    w.appendRow(s, kHeader);
    for (const Cells& r : rows) w.appendRow(s, r);
    const QString path = QDir(dir).filePath(file);
    w.save(path);
    return path;
}

// code, name, price, quantity; the discount column holds a rate the import ignores.
Cells Row(const QVariant& code, const QVariant& name, const QVariant& price, const QVariant& qty)
{
    return {code, name, "个", "M6", "红色", price, 0.5, qty};
}

const QString kOther = QStringLiteral("clerk");

// A posted purchase receipt with its lines: code, price, quantity.
void Receipt(const QString& no, const QString& supplier, const QList<std::tuple<QString, QString, QString>>& lines)
{
    ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_yhje, j_th, j_qk) "
            "values (?, ?, '100001', '2026-03-01', 100, 60, ?, '', ?, 5, 0, 0)",
            {no, supplier, kHandler, kOther});
    for (const auto& [goods, price, qty] : lines)
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name) values (?, ?, ?, ?, ?, ?)",
                {no, goods, Money::fromString(price), Money::fromString(qty),
                 Money::fromString(price) * Money::fromString(qty), kOther});
}

void Suppliers()
{
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values ('200001', '甲厂', 'JC', 0, 0, 0, 0)");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values ('200002', '乙厂', 'YC', 0, 0, 0, 0)");
    ExecSql("update kzm_goods set ghs_sn='200002' where g_sn=?", {kScrew});
    ExecSql("update kzm_goods set ghs_sn='999999' where g_sn=?", {kWasher}); // no longer in the list
}

const char* kLines = "select g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, ls_dhdj, ls_dhbz, ghs_sn "
                     "from kzm_lsxssp where gl_djh=? order by id";

} // namespace

class TestSpxsImport : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DropDialogAnswers(); }

    // A row of the sheet → its status and note; a later check replaces an
    // earlier one, and a cell that is no number is a verdict, not the end of
    // the reading (the row after it is still read).
    void eachRowIsJudged_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("note");
        const QVariant none;
        const QVariant screw(kScrew), washer(kWasher);
        QTest::newRow("correct") << screw << QVariant("螺丝") << QVariant(8.5) << QVariant(10) << 0 << "可顺利导入";
        QTest::newRow("code as a number, name padded") << QVariant(qint64(10010001)) << QVariant(" 螺丝 ") << QVariant("8")
                                                       << QVariant("2.5") << 0 << "可顺利导入";
        QTest::newRow("other name") << screw << QVariant("螺钉") << QVariant(8) << QVariant(1) << 1 << "商品名称和编号不一致";
        QTest::newRow("no name") << washer << none << QVariant(2) << QVariant(1) << 1 << "商品名称和编号不一致";
        QTest::newRow("unknown goods with a name") << QVariant("99999999") << QVariant("螺丝") << QVariant(8) << QVariant(1)
                                                   << 2 << "商品不存在";
        QTest::newRow("discount goods") << QVariant(kDiscount) << QVariant("优惠商品") << QVariant(8) << QVariant(1) << 2
                                        << "商品不存在";
        QTest::newRow("unknown, no quantity") << QVariant("99999999") << none << QVariant(8) << none << 2 << "数量不能为空";
        QTest::newRow("zero quantity") << screw << QVariant("螺丝") << QVariant(8) << QVariant(0) << 2 << "数量不能为零或负数";
        QTest::newRow("negative quantity") << washer << QVariant("垫圈") << QVariant(2) << QVariant(-3) << 2
                                           << "数量不能为零或负数";
        QTest::newRow("quantity text") << screw << QVariant("螺丝") << QVariant(8) << QVariant("十个") << 2 << "数量不是数字";
        QTest::newRow("no price") << washer << QVariant("垫圈") << none << QVariant(3) << 2 << "单价不能为空";
        QTest::newRow("zero price") << washer << QVariant("垫圈") << QVariant(0) << QVariant(3) << 2 << "单价不能为零或负数";
        QTest::newRow("price text") << screw << QVariant("螺丝") << QVariant("八元") << QVariant(1) << 2 << "单价不是数字";
        QTest::newRow("other name, then zero price") << screw << QVariant("螺钉") << QVariant(-1) << QVariant(1) << 2
                                                     << "单价不能为零或负数";
        QTest::newRow("quantity text, then no price") << screw << QVariant("螺丝") << none << QVariant("x") << 2
                                                      << "单价不能为空";
        QTest::newRow("blank row") << none << none << none << none << 2 << "单价不能为空";
    }

    void eachRowIsJudged()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, name);
        QFETCH(QVariant, price);
        QFETCH(QVariant, qty);
        QFETCH(int, status);
        QFETCH(QString, note);
        TestDatabase db;
        SeedMasterData();
        const auto rows = ReadSaleWorkbook(Workbook(db.path(), {Row(code, name, price, qty), Row(kWasher, "垫圈", 2, 1)}));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        const SaleImportVerdict v = JudgeSaleImportRow(rows->at(0));
        QCOMPARE(v.status, status);
        QCOMPARE(v.note, note);
        QCOMPARE(JudgeSaleImportRow(rows->at(1)).status, 0);
    }

    // A one-sheet workbook is read whatever the clerk named the file; of
    // several sheets the one named after the file; a code typed as a number
    // comes back with its leading zeros; any other workbook is refused.
    void workbookIsReadBySheetName()
    {
        TestDatabase db;
        const QString refusal = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
        const QString path = Workbook(db.path(), {Row(kScrew, "螺丝", 8, 1)}, QStringLiteral("三月销售.xls"));
        const auto rows = ReadSaleWorkbook(path);
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->at(0).code, kScrew);
        QCOMPARE(rows->at(0).price, QString("8"));
        QCOMPARE(rows->at(0).quantity, QString("1"));
        const QString renamed = QDir(db.path()).filePath("商品销售单_2024年3月.xls");
        QVERIFY(QFile::copy(path, renamed));
        const auto own = ReadSaleWorkbook(renamed);
        QVERIFY(own);
        QCOMPARE(own->size(), 1);
        QCOMPARE(own->at(0).code, kScrew);
        const auto zeros = ReadSaleWorkbook(Workbook(db.path(), {Row(qint64(120001), "螺丝", 8, 1)}, QStringLiteral("零.xls")));
        QVERIFY(zeros);
        QCOMPARE(zeros->at(0).code, QString("00120001"));
        xls::WorkbookWriter two;
        two.appendRow(two.addSheet(QStringLiteral("一月")), kHeader);
        two.appendRow(two.addSheet(QStringLiteral("二月")), kHeader);
        two.save(QDir(db.path()).filePath("销售.xls"));
        QCOMPARE(ReadSaleWorkbook(QDir(db.path()).filePath("销售.xls")).refusal(), refusal);
        QCOMPARE(ReadSaleWorkbook(QDir(db.path()).filePath("无此文件.xls")).refusal(), refusal);
        QFile text(QDir(db.path()).filePath("文本.xls"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("商品编号\t商品名称\n");
        text.close();
        QCOMPARE(ReadSaleWorkbook(text.fileName()).refusal(), refusal);
    }

    // Every row is staged with its verdict and counted; the import adds the
    // rows of status 0 after the sale's lines, in sheet order, at rate 1
    // whatever the discount column says, and empties only this window's
    // staging (another window's rows of the same operator stay); the counts
    // are those of the file read.
    void stageThenImport()
    {
        TestDatabase db;
        SeedMasterData();
        const QString no = ReserveSaleNo("2026-03-02");
        AddSaleLine(PostingContext::Current(), no, kWasher, Money(2));
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, ghs_sn, a_name, yl_djh) values (?, 1, '0', 'admin', 'K-other')",
                {kWasher});
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values (?, 4, 'admin', ?)", {kScrew, no}); // an earlier file's row
        const SaleImportCounts c = StageSaleImportRows(PostingContext::Current(), no,
            *ReadSaleWorkbook(Workbook(db.path(), {Row(kScrew, "螺丝", 8.5, 10), Row(kWasher, "垫圈", "2", "3"),
                                                   Row("99999999", "无", 1, 1), Row(kScrew, "螺丝", 8, 0),
                                                   Row(kScrew, "螺钉", 8, 1), Row(kWasher, "垫圈", 2, "十个"),
                                                   Row(kScrew, "螺丝", "8.125", "3")})));
        QCOMPARE(c.rows, 7);
        QCOMPARE(c.failures, 4);
        QCOMPARE(Rows("select g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, ghs_sn, ts_note from kzm_tempspxf where yl_djh=? "
                      "order by id", {no}),
                 (QStringList{kScrew + "|8.5|10|1|85|0|可顺利导入", kWasher + "|2|3|1|6|0|可顺利导入",
                              "99999999|1|1|1|1|2|商品不存在", kScrew + "|8|0|1|0|2|数量不能为零或负数",
                              kScrew + "|8|1|1|8|1|商品名称和编号不一致", kWasher + "|2||1||2|数量不是数字",
                              kScrew + "|8.125|3|1|24.375|0|可顺利导入"}));

        const auto n = ImportStagedSaleRows(no, no, c);
        QVERIFY(n);
        QCOMPARE(*n, 3);
        QCOMPARE(SaleImportSummary(c), QString("导入完毕\n\n共7条记录\n\n成功导入3条\n\n失败4条"));
        QCOMPARE(Rows("select g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name from kzm_lsxssp where gl_djh=? order by id",
                      {no}),
                 (QStringList{kWasher + "|2|1|2|1|2|admin", kScrew + "|8.5|10|85|1|85|admin",
                              kWasher + "|2|3|6|1|6|admin", kScrew + "|8.125|3|24.375|1|24.375|admin"}));
        QCOMPARE(SaleDue(no), Money::fromString("117.375"));
        QCOMPARE(Rows("select yl_djh, g_sn from kzm_tempspxf"), QStringList{"K-other|" + kWasher});
    }

    // Nothing read, a number this copy does not hold: refused, nothing written.
    void importRefusals()
    {
        TestDatabase db;
        SeedMasterData();
        const QString no = ReserveSaleNo("2026-03-02");
        const SaleImportCounts c = StageSaleImportRows(PostingContext::Current(), no, {{kScrew, "螺丝", "8", "1"}});
        QCOMPARE(ImportStagedSaleRows(no, no, {}).refusal(), QString("模板中没有数据，不能进行导入操作！"));
        const QString gone = ReserveSaleNo("2026-03-02");
        GiveUpSaleNo(gone);
        QVERIFY(!ImportStagedSaleRows(no, gone, c));
        QCOMPARE(SaleLineCount(no) + SaleLineCount(gone), 0);
        QCOMPARE(Rows("select g_sn from kzm_tempspxf"), QStringList{kScrew});
    }

    // The import, the staging and the receipt copy are each one transaction:
    // a failure at any statement leaves every table as it was.
    void failureAtEveryStatement()
    {
        TestDatabase db;
        SeedMasterData();
        Suppliers();
        const QString no = ReserveSaleNo("2026-03-02");
        AddSaleLine(PostingContext::Current(), no, kWasher, Money(2));
        const auto rows = QList<SaleImportRow>{
            {kScrew, "螺丝", "8", "2"}, {kWasher, "垫圈", "2", "1"}, {"99999999", "", "1", "1"}};
        const SaleImportCounts c = StageSaleImportRows(PostingContext::Current(), no, rows);
        Receipt("CJ2603010100001", "200001", {{kScrew, "4", "10"}, {kDiscount, "-5", "1"}, {kWasher, "1", "3"}});
        int statements = 0;
        QString err = CheckFailureAtEveryStatement([&] { Must(ImportStagedSaleRows(no, no, c)); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(statements >= 3);
        err = CheckFailureAtEveryStatement([&] { (void)StageSaleImportRows(PostingContext::Current(), no, rows); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(statements >= 4);
        for (const ReceiptCopyTarget target : {ReceiptCopyTarget::Sale, ReceiptCopyTarget::TransferSale}) {
            err = CheckFailureAtEveryStatement([&] { Must(CopyReceiptLines(PostingContext::Current(), "CJ2603010100001", no, target)); }, &statements);
            QVERIFY2(err.isEmpty(), qPrintable(err));
            QVERIFY(statements >= 2);
        }
    }

    // A receipt's goods lines copied at the goods' preset sale price, the
    // discount goods and goods no longer there left out; onto a transfer sale
    // with the receipt's price as transfer price, the mark and the goods' own
    // supplier, the receipt's when the goods' is not in the supplier list (the
    // line would be neither shown nor posted). The operator copying enters the lines.
    void receiptCopy()
    {
        TestDatabase db;
        SeedMasterData();
        Suppliers();
        Receipt("CJ2603010100001", "200001",
                {{kScrew, "4", "10"}, {kDiscount, "-5", "1"}, {"77777777", "3", "1"}, {kWasher, "1.5", "2.5"}});
        Receipt("CJ2603010100002", "200001", {{kScrew, "9", "1"}});
        const QString sale = ReserveSaleNo("2026-03-02");
        AddSaleLine(PostingContext::Current(), sale, kWasher, Money(2));
        QCOMPARE(Must(CopyReceiptLines(PostingContext::Current(), "CJ2603010100001", sale, ReceiptCopyTarget::Sale)), 2);
        QCOMPARE(Rows(kLines, {sale}), (QStringList{kWasher + "|2|1|2|1|2|admin|||", kScrew + "|8|10|80|1|80|admin|0|0|",
                                                    kWasher + "|2|2.5|5|1|5|admin|0|0|"}));
        const QString transfer = ReserveSaleNo("2026-03-02");
        QCOMPARE(Must(CopyReceiptLines(PostingContext::Current(), "CJ2603010100001", transfer, ReceiptCopyTarget::TransferSale)), 2);
        QCOMPARE(Rows(kLines, {transfer}), (QStringList{kScrew + "|8|10|80|1|80|admin|4|1|200002",
                                                        kWasher + "|2|2.5|5|1|5|admin|1.5|1|200001"}));
        QCOMPARE(Must(CopyReceiptLines(PostingContext::Current(), "CJ0000000000000", transfer, ReceiptCopyTarget::TransferSale)), 0);
        GiveUpSaleNo(transfer);
        QVERIFY(!CopyReceiptLines(PostingContext::Current(), "CJ2603010100002", transfer, ReceiptCopyTarget::TransferSale));
        QCOMPARE(SaleLineCount(transfer), 0);
    }

    // The sales window's hidden "导入、导出" → "从Excel导入商品销售单(&E)": F5
    // before a reading, a file that is no workbook, then two files one after
    // the other, each with its own counts; the lines join the sale.
    void salesWindowImportsWorkbooks()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedMasterData();
        const QString first = Workbook(db.path(), {Row(kScrew, "螺丝", 8, 10), Row("nope", "x", 1, 1)}, "一月.xls");
        const QString second = Workbook(db.path(), {Row(kWasher, "垫圈", 2, 3), Row(kWasher, "垫圈", 2, 4),
                                                    Row(kScrew, "螺丝", 8, 0)}, "二月.xls");
        TF_Spxs* w = Kept(F_Spxs);
        w->show();
        auto* inOut = w->findChild<QPushButton*>("btnInOut");
        QVERIFY(inOut);
        QVERIFY(!inOut->isVisibleTo(w));
        const QList<QAction*> items = inOut->menu()->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QString("从Excel导入商品销售单(&E)"));

        QStringList seen;
        bool nextEnabledBefore = true;
        int shownRows = -1;
        AnswerNextDialog<TF_Spxs_Import>([&](TF_Spxs_Import* d) {
            seen << QString::number(d->pages->currentIndex());
            nextEnabledBefore = d->btnNext3->isEnabled();
            d->btnImport->click();
            seen << messages.lastText();
            d->readFile(QDir(db.path()).filePath("无此文件.xls"));
            seen << messages.lastText();
            d->readFile(first);
            d->btnNext3->click();
            seen << QString::number(d->pages->currentIndex());
            shownRows = d->cxGrid1View->rowCount();
            seen << d->cxGrid1View->cellText(0, 2) << d->cxGrid1View->cellText(1, 7);
            d->btnImport->click();
        });
        items[0]->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(!nextEnabledBefore);
        QCOMPARE(shownRows, 2);
        QCOMPARE(seen, (QStringList{"0", "模板中没有数据，不能进行导入操作！",
                                    "您没有安装Excel或导入文件不是Excel，不能进行导入操作！", "1", "螺丝", "商品不存在"}));
        QCOMPARE(messages.lastText(), QString("导入完毕\n\n共2条记录\n\n成功导入1条\n\n失败1条"));
        QCOMPARE(w->lineCount(), 1);
        delete F_Spxs_Import.data();

        AnswerNextDialog<TF_Spxs_Import>([&](TF_Spxs_Import* d) {
            d->readFile(second);
            d->btnImport->click();
        });
        items[0]->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(messages.lastText(), QString("导入完毕\n\n共3条记录\n\n成功导入2条\n\n失败1条"));
        QCOMPARE(Rows("select g_sn, ls_sl from kzm_lsxssp where gl_djh=? order by id", {w->docNo()}),
                 (QStringList{kScrew + "|10", kWasher + "|3", kWasher + "|4"}));
        QVERIFY(w->btnModi->isVisibleTo(w));
        QCOMPARE(Rows("select count(*) from kzm_tempspxf"), QStringList{"0"});

        // A file read and left without importing leaves no staged rows behind.
        delete F_Spxs_Import.data();
        AnswerNextDialog<TF_Spxs_Import>([&](TF_Spxs_Import* d) {
            d->readFile(second);
            d->close();
        });
        items[0]->trigger();
        QCOMPARE(Rows("select count(*) from kzm_tempspxf"), QStringList{"0"});
        QCOMPARE(w->lineCount(), 3);
        delete F_Spxs_Import.data();
        delete w;
    }

    // "从采购进货单导入商品(&Z)" on the sales and transfer windows: the receipts
    // newest first, found by supplier short code, the focused one copied.
    void receiptListCopiesTheFocusedReceipt()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedMasterData();
        Suppliers();
        Receipt("CJ2603010100001", "200001", {{kScrew, "4", "10"}});
        Receipt("CJ2603010100002", "200002", {{kWasher, "1", "3"}, {kScrew, "4", "1"}});
        TF_Spxs* w = Kept(F_Spxs);
        w->show();
        QStringList seen;
        AnswerNextDialog<TF_Spxs_Cgd_Import>([&](TF_Spxs_Cgd_Import* d) {
            for (int r = 0; r < d->cxGrid2View->rowCount(); ++r) seen << d->cxGrid2View->cellText(r, 2);
            seen << d->cxGrid2View->cellText(0, 5);
            d->tkey->setText(" jc ");
            d->btnCx->click();
            seen << QString::number(d->cxGrid2View->rowCount());
            d->btnOK->click();
        });
        w->findChild<QPushButton*>("btnInOut")->menu()->actions().at(1)->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(seen, (QStringList{"CJ2603010100002", "CJ2603010100001", "40.00", "1"}));
        QCOMPARE(Rows("select g_sn, ls_dj, ls_sl from kzm_lsxssp where gl_djh=?", {w->docNo()}),
                 QStringList{kScrew + "|8|10"});
        QCOMPARE(w->lineCount(), 1);
        delete w;
        delete F_Spxs_Cgd_Import.data();

        TF_Thxs* t = Kept(F_Thxs);
        t->show();
        AnswerNextDialog<TF_Spxs_Cgd_Import>([&](TF_Spxs_Cgd_Import* d) { d->btnOK->click(); });
        t->findChild<QPushButton*>("btnInOut")->menu()->actions().at(0)->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select g_sn, ls_dhdj, ls_dhbz, ghs_sn from kzm_lsxssp where gl_djh=? order by id", {t->docNo()}),
                 (QStringList{kWasher + "|1|1|200002", kScrew + "|4|1|200002"}));
        QCOMPARE(t->lineCount(), 2);
        QVERIFY(!t->tkh->isEnabled());
        QVERIFY(!t->btnSeleGhs->isVisibleTo(t));
        delete t;
        delete F_Spxs_Cgd_Import.data();
    }

    // The shipped template is our writer's output and reads back with the
    // price and quantity in the columns the import takes.
    void shippedTemplate()
    {
        const QString shipped = QStringLiteral(KZM_RESOURCES_DIR "/模板文件/") + SaleTemplateFile();
        if (qEnvironmentVariableIsSet("KZM_WRITE_TEMPLATES")) WriteSaleTemplate(shipped);
        QTemporaryDir dir;
        const QString fresh = dir.filePath(SaleTemplateFile());
        WriteSaleTemplate(fresh);
        QFile a(fresh), b(shipped);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(shipped));
        QVERIFY(a.readAll() == b.readAll());
        const xls::Table t = xls::ReadTable(shipped, QStringLiteral("商品销售单模板"));
        QCOMPARE(t.fields, SaleTemplateCaptions());
        QCOMPARE(t.fields.indexOf("单价"), 5);
        QCOMPARE(t.fields.indexOf("数量"), 7);
        QVERIFY(t.rows.isEmpty());
        const auto rows = ReadSaleWorkbook(shipped);
        QVERIFY(rows);
        QVERIFY(rows->isEmpty());
    }
};

KZM_TEST(TestSpxsImport)

} // namespace test_spxs_import

#include "test_spxs_import.moc"
