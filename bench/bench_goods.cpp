// The goods list over 50,000 goods in a temporary program folder: opening the
// window (class tree, list query, grid and footers), the keyword search, the
// class filter, the footer sum, reloading after a save, and one save of a
// goods item with opening stock. Prints milliseconds.
//   benchmarks bench_goods [goods count]
#include "core/codes.h"
#include "benchdata.h"
#include "benchmain.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "masterdata/goodsclass.h"
#include "masterdata/spxxgl.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "sales/engine/namespace.h"

namespace bench_goods {

using namespace sales;

namespace {

// Pending events are drained before the clock is read, so repaints and queued updates that the
// work leaves behind count toward its figure. The work runs once, and anything it prints comes out
// ahead of the timing line.
void Measure(const char* what, const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    QApplication::processEvents();
    std::printf("%-46s %9.1f ms\n", what, t.nsecsElapsed() / 1e6);
}

} // namespace

int Main(int argc, char** argv)
{
    // The platform must be set before QApplication is constructed, since that is when Qt loads its
    // platform plugin. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 50000;
    // A new database of its own: a file, or on the server one of the
    // benchmark's name.
    BenchDatabase db;
    TF_DataModule& dm = *F_DataModule;

    // Ten top-level classes with five subclasses each.
    QList<QPair<qint64, QString>> classes;
    {
        // One query serves every creation. The class code is read from q straight after each
        // CreateGoodsClass, which relies on q standing on the new row at that point.
        Query* q = dm.ADOQueryGoodsClass;
        q->open();
        for (int i = 0; i < 10; ++i) {
            const qint64 top = CreateGoodsClass(q, 1).value();
            // Each top-level class is followed by its five subclasses, so the 60 entries have
            // top-level ones at indexes 0, 6, 12 and so on. The filter steps and the saved item
            // below pick classes by index and depend on this order.
            classes << qMakePair(top, q->str("gc_sn"));
            for (int j = 0; j < 5; ++j) {
                const qint64 sub = CreateGoodsClass(q, top).value();
                classes << qMakePair(sub, q->str("gc_sn"));
            }
        }
    }
    static const char16_t* words[] = {u"螺丝钉", u"垫圈", u"轴承", u"Bolt", u"法兰", u"弹簧", u"阀门", u"nut", u"齿轮", u"皮带"};
    static const char16_t* units[] = {u"个", u"套", u"盒", u"米"};
    // The fixed seed gives the same goods for the same count, which keeps timings comparable
    // between runs.
    QRandomGenerator gen(7);
    {
        QElapsedTimer t;
        t.start();
        // A single transaction spans all the inserts, so the build does not pay for a commit per
        // row.
        Transaction tx;
        for (int i = 0; i < count; ++i) {
            const auto& c = classes[gen.bounded(int(classes.size()))];
            const QString name = QString::fromUtf16(words[gen.bounded(10)]) + QString::number(gen.bounded(100000));
            const Money price = Money::fromRaw(gen.bounded(1, 10000000));
            // The twelve values fill the placeholders in column order; g_zdkc and g_lx are
            // literals in the SQL. Codes count up from 10000000 and so stay distinct, while names
            // may repeat. g_jy is true for one item in twenty, 2,500 of 50,000, which gives the
            // later reload with forbidden goods extra rows to show.
            ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_zdkc, g_kc, g_pjjj, g_jy, gc_cid, gc_sn, "
                    "dw_name, gg_name, g_lx) values (?,?,?,?,?,0,?,?,?,?,?,?,?,'成品')",
                    {QStringLiteral("%1").arg(i + 10000000), name, PinyinInitials(name), price, price * Money(2),
                     Money::fromRaw(gen.bounded(0, 1000) * 10000), price, i % 20 == 0, SqlValue(c.first), c.second,
                     QString::fromUtf16(units[gen.bounded(4)]), QStringLiteral("M%1").arg(gen.bounded(4, 30))});
        }
        tx.commit();
        std::printf("goods: %d in %d classes (built in %.0f ms)\n", count, int(classes.size()),
                    t.nsecsElapsed() / 1e6);
    }

    Query* goods = GoodsListQuery();
    Measure("list query alone (usable goods)", [&] { OpenQuery(goods, GoodsListSql(false)); });
    std::printf("  rows: %d\n", goods->recordCount());
    // The baseline query is closed so that its rows are not still open while the window is
    // measured.
    goods->close();

    // Sizing happens outside the timed step, so show() lays out the window at a fixed size and the
    // resize is not counted.
    Kept(F_Spxxgl)->resize(1180, 660);
    Measure("open the goods list window (tree, list, grid)", [&] { F_Spxxgl->show(); });
    DataGrid* grid = F_Spxxgl->cxGrid;
    Measure("footer sum of 当前库存", [&] { std::printf("  sum %s, ", qPrintable(grid->footerDisplay("g_kc"))); });
    // Setting the text is all that starts the search, the same path as typing in the field.
    Measure("search \"螺丝\"", [&] { F_Spxxgl->tkey->setText(QStringLiteral("螺丝")); });
    std::printf("  rows shown: %d, stock %s\n", grid->rowCount(), qPrintable(grid->footerDisplay("g_kc")));
    Measure("search \"bolt1\" (any case)", [&] { F_Spxxgl->tkey->setText(QStringLiteral("bolt1")); });
    std::printf("  rows shown: %d\n", grid->rowCount());
    // Emptying the keyword lets the class filter steps start from the unsearched list.
    Measure("clear the search", [&] { F_Spxxgl->tkey->clear(); });
    Measure("class filter (a top-level class and below)", [&] { F_Spxxgl->filterByClass(classes[0].second); });
    std::printf("  rows shown: %d, stock %s\n", grid->rowCount(), qPrintable(grid->footerDisplay("g_kc")));
    Measure("class filter (a subclass)", [&] { F_Spxxgl->filterByClass(classes[1].second); });
    std::printf("  rows shown: %d\n", grid->rowCount());
    Measure("root: every goods item", [&] { F_Spxxgl->filterByClass(QString()); });
    Measure("sort by name", [&] { grid->sortByColumn(1, Qt::AscendingOrder); });
    Measure("show forbidden goods too (reload)", [&] { F_Spxxgl->chkDisp->setChecked(true); });
    std::printf("  rows: %d\n", grid->rowCount());

    // The code stays empty here. NextGoodsCode fills it through the captured reference, and both
    // AddGoods and the delete check then use it, so those steps must keep their order.
    GoodsInput in;
    in.classKey = classes[3].first;
    in.classCode = classes[3].second;
    in.name = QStringLiteral("新商品");
    in.unit = QStringLiteral("个");
    in.purchasePrice = Money::fromString("3.25");
    in.openingQty = Money(12);
    in.warehouse = QStringLiteral("100001");
    Measure("next goods code", [&] { in.code = NextGoodsCode(in.classKey); });
    Measure("save one goods item with opening stock", [&] { (void)AddGoods(in); });
    Measure("reload the list after the save", [&] { F_Spxxgl->reloadGoods(); });
    Measure("delete check of a goods item (every table)", [&] { GoodsInUseTable(in.code); });

    F_Spxxgl->close();
    // The window is deleted by hand while the database and the QApplication still exist; both are
    // locals that go away only when Main returns.
    delete F_Spxxgl;
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_goods
