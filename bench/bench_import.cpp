// Importing goods and customers from generated workbooks in a temporary
// program folder: reading the sheet, listing the rows and importing them (one
// transaction each), with the time per 1,000 rows and the peak memory of the
// program and of the child process that reads the workbook.
//   benchmarks bench_import [rows]
#include "core/codes.h"
#include "benchdata.h"
#include "benchmain.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "masterdata/engine/import_rules.h"
#include "core/xls.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

#include "sales/engine/namespace.h"

namespace bench_import {

using namespace sales;

namespace {

// Linux reports ru_maxrss in kilobytes, so 204,800 becomes 200 MB. The value is a high-water mark:
// it never falls, and a later step shows at least the peak of the earlier ones. For
// RUSAGE_CHILDREN it is the largest single child that has ended and been waited for, not a sum. If
// the call fails, the zeroed struct gives 0.
double PeakMb(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double Measure(const char* what, int rows, const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    const double ms = t.nsecsElapsed() / 1e6;
    // The time is scaled to 1,000 rows, so 2,500 ms for 10,000 rows prints 250.0. qMax keeps a row
    // count of 0 from dividing by zero.
    std::printf("%-34s %9.1f ms  %7.1f ms per 1,000 rows  peak %.0f MB (reader %.0f MB)\n", what, ms,
                ms * 1000.0 / qMax(rows, 1), PeakMb(RUSAGE_SELF), PeakMb(RUSAGE_CHILDREN));
    return ms;
}

// The caption row comes from ImportTemplateCaptions, and the values in each data row must follow
// the same order. The generator is passed by reference and shared with WriteCustomers, so changing
// the draws here also changes the customers.
QString WriteGoods(const QString& dir, int rows, QRandomGenerator& gen)
{
    static const char16_t* words[] = {u"螺丝钉", u"垫圈", u"轴承", u"Bolt", u"法兰", u"弹簧", u"阀门", u"nut", u"齿轮", u"皮带"};
    static const char16_t* units[] = {u"个", u"套", u"盒", u"米"};
    static const char16_t* types[] = {u"成品", u"半成品", u"原材料", u"配件"};
    xls::WorkbookWriter w;
    const int s = w.addSheet(QStringLiteral("商品信息模板"));
    QList<QVariant> header;
    for (const QString& c : ImportTemplateCaptions(ImportMember::Goods)) header << c;
    w.appendRow(s, header);
    // The row number at the end of each name keeps names distinct, which matters because the goods
    // import asks for unique names. Colour is filled in every third row and the remark in every
    // tenth, so the import also meets empty cells.
    for (int i = 0; i < rows; ++i) {
        // 商品编号 商品名称 商品类型 单位 规格型号 颜色 预设进价 预设售价 最低库存 生产厂商 备注
        w.appendRow(s, {QString::number(i + 1), QString::fromUtf16(words[gen.bounded(10)]) + QString::number(i),
                        QString::fromUtf16(types[gen.bounded(4)]), QString::fromUtf16(units[gen.bounded(4)]),
                        QStringLiteral("M%1").arg(gen.bounded(4, 60)), i % 3 ? QVariant() : QVariant(QStringLiteral("银色")),
                        gen.bounded(1, 100000) / 100.0, gen.bounded(1, 200000) / 100.0, qint64(gen.bounded(0, 50)),
                        QStringLiteral("宁波标准件厂"), i % 10 ? QVariant() : QVariant(QStringLiteral("常用件"))});
    }
    const QString path = QDir(dir).filePath(QStringLiteral("商品信息模板.xls"));
    w.save(path);
    return path;
}

QString WriteCustomers(const QString& dir, int rows, QRandomGenerator& gen)
{
    static const char16_t* zones[] = {u"华东", u"华南", u"华北", u"西南"};
    static const char16_t* kinds[] = {u"批发", u"零售", u"代理"};
    xls::WorkbookWriter w;
    const int s = w.addSheet(QStringLiteral("客户模板"));
    QList<QVariant> header;
    for (const QString& c : ImportTemplateCaptions(ImportMember::Customers)) header << c;
    w.appendRow(s, header);
    // The row number makes each customer name and phone number distinct within the workbook. The
    // phone number exceeds 32 bits, hence the LL constant and the qint64 cell. The last cell is
    // left empty in every row.
    for (int i = 0; i < rows; ++i)
        w.appendRow(s, {QStringLiteral("客户有限公司%1").arg(i), QStringLiteral("联系人%1").arg(gen.bounded(1000)),
                        qint64(13800000000LL + i), QString::fromUtf16(kinds[gen.bounded(3)]),
                        QString::fromUtf16(zones[gen.bounded(4)]), QStringLiteral("某市某路%1号").arg(i), QVariant()});
    const QString path = QDir(dir).filePath(QStringLiteral("客户模板.xls"));
    w.save(path);
    return path;
}

// The table, columns and list live outside the lambdas because each timed step feeds the next: the
// sheet is read, its fields are matched to columns, the rows are listed, and the listed rows are
// imported.
void Import(ImportMember m, const QString& path, int rows, const GoodsImportOptions& goods)
{
    const QString label = m == ImportMember::Goods ? QStringLiteral("goods") : QStringLiteral("customers");
    xls::Table table;
    QList<ImportColumn> columns;
    QList<ImportRow> list;
    Measure(qPrintable(label + ": read the sheet"), rows, [&] { table = ReadImportSheet(path); });
    Measure(qPrintable(label + ": match and list"), rows, [&] {
        columns = MatchImportColumns(m, table.fields);
        list = ListImportRows(m, table, columns, true, goods);
    });
    ImportSummary s;
    Measure(qPrintable(label + ": import"), rows, [&] { s = *ImportRows(m, table, columns, list, goods); });
    // The counts show whether the timed import really stored rows, which the time alone would not
    // tell, above all for the repeated customers.
    std::printf("  %d listed, %d imported, %d failed\n", s.total, s.imported, s.failed);
}

} // namespace

int Main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    // A new database of its own: a file, or on the server one of the
    // benchmark's name.
    BenchDatabase db;
    // This class must exist before the goods import, whose options name it by key 2 and code 1000.
    ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 2, '五金', '1000', 'WJ')");

    QRandomGenerator gen(11);
    QString goodsPath, customersPath;
    // Both workbooks hold the given number of rows, so the figure per 1,000 rows is taken over
    // twice that number.
    Measure("writing the two workbooks", 2 * rows, [&] {
        goodsPath = WriteGoods(db.path(), rows, gen);
        customersPath = WriteCustomers(db.path(), rows, gen);
    });
    GoodsImportOptions goods;
    goods.classKey = 2;
    goods.classCode = QStringLiteral("1000");
    goods.autoNumber = true;
    goods.uniqueNames = true;
    Import(ImportMember::Goods, goodsPath, rows, goods);
    // Customers take no goods options, so a default set is passed.
    Import(ImportMember::Customers, customersPath, rows, {});
    // The same customers again: every row a duplicate.
    Import(ImportMember::Customers, customersPath, rows, {});
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_import
