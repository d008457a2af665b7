// The data grid over 100,000 rows: loading from the database, sorting,
// keyword filtering, footer sums and the .xls export. Prints milliseconds.
#include "benchmain.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/settings.h"
#include "platform/grid.h"
#include "core/xls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace bench_grid {

namespace {
// Only the call itself is timed. No events are processed, so painting that a step merely schedules
// is left out of its figure, and painting has a step of its own.
double Measure(const char* what, const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%-44s %9.1f ms\n", what, ms);
    return ms;
}
} // namespace

int Main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Server mode is refused before the temporary folder and the data module are created, and the
    // exit code is 1.
    if (engine::IsServer()) {
        std::printf("bench_grid measures the embedded engine\n");
        return 1;
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    // Declared before dm, the folder is destroyed after it, so the files are removed only once the
    // data module is gone.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data");
    // The program folder is switched before the data module is built, so that the module starts
    // out in the temporary folder.
    SetProgramDir(dir.path());
    TF_DataModule dm(true);

    ExecSql("create table bench_lines (id integer primary key autoincrement, g_sn varchar(16), g_name varchar(64),"
            " dw_name varchar(8), jh_dj numeric(19,4), jh_sl numeric(19,4), jh_zje numeric(19,4))");
    {
        static const char16_t* words[] = {u"螺丝钉", u"垫圈", u"轴承", u"Bolt", u"法兰", u"弹簧", u"阀门", u"nut", u"齿轮", u"皮带"};
        QRandomGenerator gen(42);
        Transaction tx;
        for (int i = 0; i < rows; ++i) {
            const Money price = Money::fromRaw(gen.bounded(1, 10000000));
            const Money qty = Money::fromRaw(gen.bounded(1, 1000) * 10000);
            // Codes are padded to seven digits, so row 42 becomes G0000042. Text order therefore
            // equals insertion order up to 10,000,000 rows. The amount is the product of price and
            // quantity.
            ExecSql("insert into bench_lines (g_sn, g_name, dw_name, jh_dj, jh_sl, jh_zje) values (?,?,?,?,?,?)",
                    {QStringLiteral("G%1").arg(i, 7, 10, QChar('0')),
                     QString::fromUtf16(words[gen.bounded(10)]) + QString::number(gen.bounded(100000)),
                     QStringLiteral("个"), price, qty, price * qty});
        }
        tx.commit();
    }

    Query* q = dm.query("Q_Bench");
    // The grid is declared after dm and is thus destroyed first, while the query it shows still
    // exists.
    DataGrid grid(nullptr, "cxGrid1");
    // The order of these calls fixes the column numbers that the sort steps use: 0 is the code, 1
    // the name and 5 the amount.
    grid.addColumn("g_sn", "商品编号").count("记录数：");
    grid.addColumn("g_name", "商品名称", 140);
    grid.addColumn("dw_name", "单位");
    grid.addColumn("jh_dj", "单价").money();
    grid.addColumn("jh_sl", "数量").quantity().sum();
    grid.addColumn("jh_zje", "总金额").money().sum();
    grid.setKeywordFields({"g_sn", "g_name", "dw_name"});
    grid.resize(1000, 600);
    grid.show();

    std::printf("rows: %d\n", rows);
    Measure("load (open query, grid, footers)", [&] {
        OpenQuery(q, "select * from bench_lines order by id");
        grid.setQuery(q);
    });
    Measure("sort by name (text, pinyin order)", [&] { grid.sortByColumn(1, Qt::AscendingOrder); });
    Measure("sort by amount descending", [&] { grid.sortByColumn(5, Qt::DescendingOrder); });
    Measure("sort by code", [&] { grid.sortByColumn(0, Qt::AscendingOrder); });
    // The generated names spell it Bolt, so the lower-case keyword finds them only if matching
    // ignores case. The sort by code is still in force.
    Measure("filter \"bolt\" (sorted, footers)", [&] { grid.filterKeyword("bolt"); });
    std::printf("  rows shown: %d, amount sum %s\n", grid.rowCount(), qPrintable(grid.footerValue("jh_zje").toString()));
    Measure("filter \"螺丝\"", [&] { grid.filterKeyword(QStringLiteral("螺丝")); });
    // With the filter gone, the footer, paint and export steps below work on all rows again.
    Measure("clear filter", [&] { grid.filterKeyword(QString()); });
    Measure("footer sums alone (quantity, amount)", [&] { grid.column("jh_zje")->sum(); });
    Measure("change a column's format", [&] { grid.column("jh_dj")->format(QStringLiteral("0.000")); });
    // repaint() paints before it returns, unlike update(), so the time covers the painting. It
    // needs the grid to be visible, hence the show() above.
    Measure("paint", [&] { grid.repaint(); });
    const QString path = dir.filePath("导出.xls");
    Measure("export .xls (all rows, 6 columns)", [&] { ExportGridToExcel(path, &grid); });
    // 1,048,576 bytes make one MB here, so a file of 5,242,880 bytes prints as 5.0.
    std::printf("  file: %.1f MB\n", QFileInfo(path).size() / 1048576.0);
    Measure("read back (libfreexl, first sheet)", [&] { xls::Workbook::open(path); });
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_grid
