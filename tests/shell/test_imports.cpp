// Every workbook import of the program, run in one program that links every
// subsystem as the shipped one does: customers, suppliers, goods, purchase
// lines, sale lines and transfer lines, each from a workbook of a few hundred
// rows. Two subsystems once had a row type of one name with two layouts, and
// whichever the linker kept broke the other's import.
#include "core/codes.h"
#include "testmain.h"
#include "core/comm.h"
#include "core/document.h"
#include "core/dcomm.h"
#include "core/xls.h"
#include "fixture.h"
#include "inventory/engine/kcdb_rules.h"
#include "masterdata/engine/import_rules.h"
#include "purchasing/engine/cgjh_import_rules.h"
#include "purchasing/engine/cgjh_rules.h"
#include "sales/engine/spxs_import_rules.h"
#include "sales/engine/spxs_rules.h"
#include "shell/subsystems.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace test_imports {

namespace {

using Cells = QList<QVariant>;
// Shared by the seeding, the workbooks and the expected counts, so changing it keeps the three in
// step.
constexpr int kRows = 300;

// A workbook whose one sheet is named like the file: the heading, then the rows.
QString Workbook(const QString& dir, const QString& file, const Cells& heading, const QList<Cells>& rows)
{
    // The sheet takes its name from the file name without the last extension, so 库存调拨单模板.xls gets
    // a sheet 库存调拨单模板. The heading is appended first and therefore becomes the top row, above the
    // data.
    xls::WorkbookWriter w;
    const int s = w.addSheet(QFileInfo(file).completeBaseName());
    w.appendRow(s, heading);
    for (const Cells& r : rows) w.appendRow(s, r);
    const QString path = QDir(dir).filePath(file);
    w.save(path);
    return path;
}

// Turns the caption strings into cells, so that the heading goes through the same appendRow as the
// data.
Cells Captions(const QStringList& captions)
{
    Cells out;
    for (const QString& c : captions) out << c;
    return out;
}

// kRows goods "9000xxxx" of a class, with stock in the main warehouse.
void SeedGoods()
{
    // The class goes in first: the goods below refer to it by both its key 10 and its code 1000.
    ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 10, '五金', '1000', 'WJ')");
    // The number is padded to seven digits behind the 9, so i = 12 gives 90000012 and the last
    // row, 299, gives 90000299. The quantity of 10 on each goods row equals the warehouse quantity
    // inserted after the loop.
    for (int i = 0; i < kRows; ++i)
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_pjjj, gc_cid, gc_sn, dw_name, gg_name) "
                "values (?, ?, '', 1, 2, 10, 1, 10, '1000', '个', 'M6')",
                {QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("零件%1").arg(i)});
    // Built by selecting from the goods just inserted, so it has to run after the loop. The filter
    // on a leading 9 picks out the seeded codes.
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) select '100001', g_sn, 10, 1, 0 from kzm_goods "
            "where g_sn like '9%'");
}

// Must build the same code as SeedGoods does for the same i; otherwise the workbook lines would
// name goods that are not in the database.
QString GoodsCode(int i)
{
    return QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
}

} // namespace

// Each test function makes its own database, writes a workbook into that database's folder, reads
// it back with the subsystem's own reader and compares row counts after the import.
class TestImports : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function.
    void initTestCase() { RegisterSubsystems(); }

    // The member travels as an int and is cast back in the test; the table is the one whose growth
    // is measured.
    void masterDataImports_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("table");
        QTest::newRow("customers") << int(masterdata::ImportMember::Customers) << "kzm_khxx";
        QTest::newRow("suppliers") << int(masterdata::ImportMember::Suppliers) << "kzm_ghsxx";
        QTest::newRow("goods") << int(masterdata::ImportMember::Goods) << "kzm_goods";
    }
    void masterDataImports()
    {
        QFETCH(int, member);
        QFETCH(QString, table);
        using namespace masterdata;
        const auto m = ImportMember(member);
        TestDatabase db;
        CurrentOperatorName = "admin";
        ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 10, '五金', '1000', 'WJ')");
        const QStringList captions = ImportTemplateCaptions(m);
        QList<Cells> rows;
        // The column's caption decides the cell: one ending in 名称 gets a name with the row number,
        // 商品编号 gets a code and 单位 a unit, and other columns stay empty. Row 5 thus holds 导入5, X5
        // and 个 where those columns exist, and no two rows share a name.
        for (int i = 0; i < kRows; ++i) {
            Cells r;
            for (const QString& c : captions)
                r << (c.endsWith(QStringLiteral("名称"))   ? QVariant(QStringLiteral("导入%1").arg(i))
                      : c == QStringLiteral("商品编号") ? QVariant(QStringLiteral("X%1").arg(i))
                      : c == QStringLiteral("单位")     ? QVariant(QStringLiteral("个"))
                                                          : QVariant());
            rows << r;
        }
        const QString path = Workbook(db.path(), ImportTemplateFile(m), Captions(captions), rows);
        // Counted before the import, so the final check measures only the rows added, whatever the
        // table held at the start.
        const qint64 before = QueryInt(QStringLiteral("select count(*) from %1").arg(table));
        const xls::Table sheet = ReadImportSheet(path);
        const QList<ImportColumn> columns = MatchImportColumns(m, sheet.fields);
        // Key and code must match the class inserted above. The options are passed for customers
        // and suppliers as well, since the three members share this path.
        GoodsImportOptions goods;
        goods.classKey = 10;
        goods.classCode = "1000";
        QList<masterdata::ImportRow> listed = ListImportRows(m, sheet, columns, true, goods);
        QCOMPARE(listed.size(), kRows);
        const auto r = ImportRows(m, sheet, columns, listed, goods);
        // A failed check leaves the test function here, so the result is dereferenced below only
        // when the import was not refused.
        QVERIFY2(r, qPrintable(r.refusal()));
        QVERIFY2(r->imported == kRows, qPrintable(listed.value(0).status + " / " + ImportSummaryText(*r)));
        QCOMPARE(QueryInt(QStringLiteral("select count(*) from %1").arg(table)), before + kRows);
    }

    void purchaseLines()
    {
        using namespace purchasing;
        TestDatabase db;
        CurrentOperatorName = "admin";
        SeedGoods();
        QList<Cells> rows;
        // Code, name, unit and specification repeat what SeedGoods stored for the same i.
        for (int i = 0; i < kRows; ++i) rows << Cells{GoodsCode(i), QStringLiteral("零件%1").arg(i), "个", "M6", "", 3, 2};
        const QString path = Workbook(db.path(), PurchaseTemplateFile(), Captions(PurchaseTemplateCaptions()), rows);
        // The one reserved number ties the steps together: the rows are added under it and counted
        // by it.
        const QString no = ReserveReceiptNo("2026-03-02");
        const QList<PurchaseImportRow> reviewed = ReviewPurchaseRows(ReadPurchaseSheet(path));
        QCOMPARE(reviewed.size(), kRows);
        const auto r = AddPurchaseRows(PostingContext::Current(), no, reviewed);
        QVERIFY2(r, qPrintable(r.refusal()));
        QCOMPARE(r->added, kRows);
        QCOMPARE(ReceiptLineCount(no), kRows);
    }

    void saleLines()
    {
        using namespace sales;
        TestDatabase db;
        CurrentOperatorName = "admin";
        SeedGoods();
        QList<Cells> rows;
        for (int i = 0; i < kRows; ++i)
            rows << Cells{GoodsCode(i), QStringLiteral("零件%1").arg(i), "个", "M6", "", 5, 1, 2};
        const QString path = Workbook(db.path(), SaleTemplateFile(), Captions(SaleTemplateCaptions()), rows);
        const QString no = ReserveSaleNo("2026-03-02");
        const auto read = ReadSaleWorkbook(path);
        QVERIFY2(read, qPrintable(read.refusal()));
        QCOMPARE(read->size(), kRows);
        // Sale lines go in two steps, staging under the document number and then importing what
        // was staged. The counts from the first step are handed to the second, and the check
        // between them stops the test if any row failed to stage.
        const SaleImportCounts counts = StageSaleImportRows(PostingContext::Current(), no, *read);
        QCOMPARE(counts.failures, 0);
        const auto added = ImportStagedSaleRows(no, no, counts);
        QVERIFY2(added, qPrintable(added.refusal()));
        QCOMPARE(*added, kRows);
        QCOMPARE(SaleLineCount(no), kRows);
    }

    void transferLines()
    {
        using namespace inventory;
        TestDatabase db;
        CurrentOperatorName = "admin";
        SeedGoods();
        QList<Cells> rows;
        // Six cells in the order of the headings written out below; the quantity of 1 stays within
        // the 10 in stock.
        for (int i = 0; i < kRows; ++i) rows << Cells{GoodsCode(i), QStringLiteral("零件%1").arg(i), "个", "M6", "", 1};
        const QString path = Workbook(db.path(), QStringLiteral("库存调拨单模板.xls"),
                                      {"商品编号", "商品名称", "单位", "规格型号", "颜色", "数量"}, rows);
        const QString no = ReserveTransferNo("2026-03-02");
        const auto read = ReadTransferWorkbook(path);
        QVERIFY2(read, qPrintable(read.refusal()));
        QCOMPARE(read->size(), kRows);
        const TransferImportCounts counts = StageImportRows(PostingContext::Current(), no, *read);
        QCOMPARE(counts.failures, 0);
        QCOMPARE(ImportStagedRows(PostingContext::Current(), no, no), kRows);
        // Counts the stored lines themselves, besides the number the import returned. The cast is
        // there because QCOMPARE wants both sides of the same type.
        QCOMPARE(QueryInt("select count(*) from kzm_dbsp where gl_djh=?", {no}), qint64(kRows));
    }
};

KZM_TEST(TestImports)

} // namespace test_imports

#include "test_imports.moc"
