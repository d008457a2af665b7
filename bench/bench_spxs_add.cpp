// The sales goods picker over 50,000 goods (each with stock in the main
// warehouse): showing it (flat list), each tab, the keyword filter, and the
// same filter on a plain grid of as many rows for comparison. Prints
// milliseconds.
#include "benchdata.h"
#include "benchmain.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "platform/grid.h"
#include "sales/spxs_add.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "sales/engine/namespace.h"

namespace bench_spxs_add {

using namespace sales;

namespace {
// Runs the work once, prints its time and returns it, so Main can set two figures against each
// other. Only what finishes before the call returns is counted; work left queued for the event
// loop falls outside the figure. 2,500,000 ns gives 2.5 ms.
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

// The steps depend on their order: each measurement starts from the tab, check box and keyword the
// one before it left.
int Main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set is kept, so the run can also use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
    // A new database of its own: a file, or on the server one of the
    // benchmark's name.
    BenchDatabase db;
    TF_DataModule& dm = *F_DataModule;
    CurrentOperatorName = QStringLiteral("admin");

    {
        static const char16_t* words[] = {u"螺丝钉", u"垫圈", u"轴承", u"Bolt", u"法兰", u"弹簧", u"阀门", u"nut", u"齿轮", u"皮带"};
        // The fixed seed repeats the same names and quantities from run to run, which keeps the
        // figures comparable.
        QRandomGenerator gen(42);
        // One transaction spans all the inserts; otherwise each of the 100,000 and more would
        // commit by itself.
        Transaction tx;
        ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 10, '五金', '1000', 'WJ')");
        for (int i = 0; i < rows; ++i) {
            // Pads to seven digits, so i = 42 gives "10000042". Codes of equal length sort as text
            // in the order of their numbers.
            const QString code = QStringLiteral("1%1").arg(i, 7, 10, QChar('0'));
            // The upper bound is exclusive, so 0 to 999 times 10000, and zero stock occurs. The
            // same quantity goes into the goods row and its stock row, so the two agree.
            const Money qty = Money::fromRaw(gen.bounded(0, 1000) * 10000);
            ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_jy, g_xspl, g_cgpl, dw_name, gg_name, "
                    "gc_sn) values (?, ?, ?, 1, 2, ?, 0, ?, ?, '个', ?, '1000')",
                    {code, QString::fromUtf16(words[gen.bounded(10)]) + QString::number(gen.bounded(100000)),
                     QStringLiteral("JM%1").arg(i), qty, int(gen.bounded(500)), int(gen.bounded(500)),
                     QStringLiteral("M%1").arg(int(gen.bounded(30)))});
            ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', ?, ?, 1, 0)", {code, qty});
            // Goods 0, 500, 1000 and so on get a journal row: 100 of them for 50,000 goods.
            if (i % 500 == 0)
                ExecSql("insert into kzm_goodslist (g_sn, gl_flag, gl_kdrq, gl_djh) values (?, 'cj', '2024-03-01', 'CJ')",
                        {code});
        }
        tx.commit();
    }

    std::printf("goods: %d\n", rows);
    TF_Spxs_Add w;
    // The warehouse code must match the one the stock rows were written with.
    w.request = {StagedSaleTarget::Sale, QStringLiteral("XS1"), QStringLiteral("100001"), QStringLiteral("主仓库"), {}, {}};
    Measure("show (flat list of the warehouse)", [&] { w.show(); });
    std::printf("  rows listed: %d\n", w.cxGridView->rowCount());
    // QTabWidget signals a change only when the index really changes, so selecting the tab already
    // shown would time nothing.
    Measure("tab \"商品列表\" (one class, all goods)", [&] { w.cxPage->setCurrentIndex(1); });
    Measure("tab \"最近商品\"", [&] { w.cxPage->setCurrentIndex(w.recentTab); });
    Measure("tab \"商品清单\" again", [&] { w.cxPage->setCurrentIndex(0); });
    // The filters below then run over all goods, as in the plain grid.
    Measure("check box: all goods, by code", [&] { w.chkCk->click(); });
    const double picker = Measure("filter \"bolt\" (picker)", [&] { w.tkey->setText(QStringLiteral("bolt")); });
    std::printf("  rows shown: %d\n", w.cxGridView->rowCount());
    Measure("filter \"螺丝\" (picker)", [&] { w.tkey->setText(QStringLiteral("螺丝")); });
    Measure("clear filter (picker)", [&] { w.tkey->clear(); });
    w.closeWithoutAsking();

    // The same rows in a plain grid filtered the same way.
    Query* q = dm.query("Q_BenchPlain");
    DataGrid grid(nullptr, "cxGridPlain");
    grid.addColumn("g_sn", "商品编号").count("商品数：");
    grid.addColumn("g_name", "商品名称", 150);
    grid.addColumn("dw_name", "单位");
    grid.addColumn("gg_name", "规格型号");
    grid.addColumn("color_name", "颜色");
    grid.addColumn("g_sj", "预设售价").money();
    grid.addColumn("kc_sl", "库存数").quantity();
    // The generated codes, g_jm and gg_name values never contain "bolt", so its matches come from
    // g_name, about one row in ten.
    grid.setKeywordFields({"g_name", "g_jm", "g_sn", "gg_name"});
    grid.resize(1000, 600);
    grid.show();
    // Loaded before the clock starts, so the figure covers filtering alone. The alias fills the
    // kc_sl column without a join.
    OpenQuery(q, "select g.*, g.g_kc as kc_sl from kzm_goods g order by g.g_sn");
    grid.setQuery(q);
    const double plain = Measure("filter \"bolt\" (plain grid)", [&] { grid.filterKeyword(QStringLiteral("bolt")); });
    std::printf("  rows shown: %d\n", grid.rowCount());
    // 30 ms against 20 ms prints 1.50. The limit is only printed and doesn't affect the exit code.
    std::printf("picker filter / plain grid filter: %.2f (limit 2.00)\n", plain > 0 ? picker / plain : 0.0);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_spxs_add
