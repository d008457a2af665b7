// The data grid: footer sums and counts, keyword filter, sorting, the current
// row shared with the query, formats and the export of what is shown.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "platform/filedialogs.h"
#include "platform/grid.h"
#include "core/xls.h"
#include "testmain.h"

#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace test_grid {

namespace {

// Goods lines: id, code, name, unit price, quantity, amount (money columns hold doubles, as stored).
void LoadLines(Query& q)
{
    QVector<QVector<QVariant>> rows = {
        {1, "G001", "螺丝钉", 0.1, 3.0, 0.3},
        {2, "G002", "Bolt large", 0.2, 1.0, 0.2},
        {3, "G003", "垫圈", QVariant(), 2.5, 1234.5},
        {4, "G004", "bolt small", 1.05, 10.0, 10.5},
        {5, "G005", "阿胶", 0.7, 1.0, 0.7},
    };
    q.loadRows({"id", "g_sn", "g_name", "jh_dj", "jh_sl", "jh_zje"},
               {ColumnKind::Integer, ColumnKind::Text, ColumnKind::Text, ColumnKind::Money, ColumnKind::Money,
                ColumnKind::Money},
               rows);
}

void Declare(DataGrid& g)
{
    g.addColumn("id", "编号").hidden();
    g.addColumn("g_name", "商品名称", 120).count("记录数：");
    g.addColumn("g_sn", "商品编号");
    g.addColumn("jh_dj", "单价").money();
    g.addColumn("jh_sl", "数量").quantity().sum();
    g.addColumn("jh_zje", "总金额").money().sum("合计：");
}

// The grid exported to a workbook and read back: its sheet.
xls::Sheet ExportedSheet(DataGrid& g)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.xls");
    ExportGridToExcel(path, &g);
    return xls::Workbook::open(path).sheetAt(0);
}

// What a spreadsheet shows for a number in a cell format of the kinds the
// export writes: General (the number as it stands, at most four places), or
// a first section of "0", "#,##0" with places and literal text in quotes.
QString ShownBySpreadsheet(const QString& format, double v)
{
    QString section = format.section(u';', v < 0 ? 1 : 0, v < 0 ? 1 : 0);
    if (section.isEmpty() && v < 0 && !format.isEmpty()) section = u'-' + format.section(u';', 0, 0);
    if (format.isEmpty() || format.compare("General", Qt::CaseInsensitive) == 0) return Money::fromDouble(v).toString();
    static const QRegularExpression number(QStringLiteral("(#,##)?0(\\.(0+))?"));
    const auto m = number.match(section);
    if (!m.hasMatch()) return section;
    const int places = int(m.captured(3).size());
    QString digits = QString::number(std::abs(v), 'f', places);
    if (m.capturedLength(1)) {
        const qsizetype point = digits.contains(u'.') ? digits.indexOf(u'.') : digits.size();
        for (qsizetype i = point - 3; i > 0; i -= 3) digits.insert(i, u',');
    }
    QString out = section.left(m.capturedStart()) + digits + section.mid(m.capturedEnd());
    out.remove(u'"');
    return out;
}

QStringList Names(const DataGrid& g)
{
    QStringList l;
    for (int r = 0; r < g.rowCount(); ++r) l << g.cellText(r, 1);
    return l;
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        AmountDecimals = 2;
        QuantityDecimals = 2;
    }

    void footerSumsAreExactAndFollowTheFilter()
    {
        Query q("Q_Lines");
        LoadLines(q);
        DataGrid g;
        Declare(g);
        g.setQuery(&q);
        QCOMPARE(g.footerValue("jh_zje"), Money::fromString("1246.2"));
        QCOMPARE(g.footerDisplay("jh_zje"), QStringLiteral("合计：1,246.20"));
        QCOMPARE(g.footerDisplay("g_name"), QStringLiteral("记录数：5"));
        QCOMPARE(g.footerValue("jh_sl"), Money::fromString("17.5"));

        g.setKeywordFields({"g_name", "g_sn"});
        g.filterKeyword("BOLT");
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(g.footerValue("jh_zje"), Money::fromString("10.7"));
        QCOMPARE(g.footerDisplay("g_name"), QStringLiteral("记录数：2"));

        g.filterKeyword("g003"); // another field of the keyword set
        QCOMPARE(Names(g), QStringList({"垫圈"}));
        g.filterKeyword("  ");
        QCOMPARE(g.rowCount(), 5);

        // An edit that is cancelled leaves the footer as it was.
        q.first();
        q.edit();
        q.setValue("jh_zje", Money::fromString("0.35"));
        q.cancel(); // no table behind this query: only the buffer changed
        QCOMPARE(g.footerValue("jh_zje"), Money::fromString("1246.2"));
    }

    void formatsFollowConfiguredDecimals_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("two places") << 2 << "1,234.50" << "2.5";
        QTest::newRow("three places") << 3 << "1,234.500" << "2.500";
        QTest::newRow("six is not applied") << 6 << "1,234.50" << "2.5";
    }
    void formatsFollowConfiguredDecimals()
    {
        QFETCH(int, places);
        QFETCH(QString, amount);
        QFETCH(QString, quantity);
        AmountDecimals = places;
        QuantityDecimals = places;
        Query q("Q_Lines");
        LoadLines(q);
        DataGrid g;
        Declare(g);
        g.setQuery(&q);
        QCOMPARE(g.cellText(2, 3), QString()); // a null price shows empty
        QCOMPARE(g.cellText(2, 5), amount);
        QCOMPARE(g.cellText(2, 4), quantity);
    }

    void sortingKeepsTheQueryCursorInStep()
    {
        Query q("Q_Lines");
        LoadLines(q);
        DataGrid g;
        Declare(g);
        g.setQuery(&q);

        g.sortByColumn(5, Qt::DescendingOrder); // amount
        QCOMPARE(Names(g), QStringList({"垫圈", "bolt small", "阿胶", "螺丝钉", "Bolt large"}));
        g.sortByColumn(3, Qt::AscendingOrder); // price, the null first
        QCOMPARE(g.cellText(0, 1), QStringLiteral("垫圈"));
        g.sortByColumn(1, Qt::AscendingOrder); // names: Chinese by pinyin, Latin without regard to case
        QCOMPARE(Names(g), QStringList({"阿胶", "垫圈", "螺丝钉", "Bolt large", "bolt small"}));

        // Grid to query: the record under the chosen row becomes current.
        g.setCurrentRow(1);
        QCOMPARE(q.str("g_name"), QStringLiteral("垫圈"));
        g.view()->setCurrentIndex(g.view()->model()->index(0, 1));
        QCOMPARE(q.str("g_name"), QStringLiteral("阿胶"));
        // Query to grid.
        QVERIFY(q.locate("g_sn", "G001"));
        QCOMPARE(g.currentRow(), 2);
        QTRY_COMPARE(g.view()->currentIndex().row(), 2);

        // A column changed afterwards: the order and the current row stand,
        // the text and the footer follow.
        g.column("jh_zje")->format("0.000");
        g.column("jh_sl")->sum("共：");
        QCOMPARE(Names(g), QStringList({"阿胶", "垫圈", "螺丝钉", "Bolt large", "bolt small"}));
        QCOMPARE(g.cellText(2, 5), QStringLiteral("0.300"));
        QCOMPARE(g.footerDisplay("jh_sl"), QStringLiteral("共：17.5"));
        QCOMPARE(g.currentRow(), 2);
        QCOMPARE(g.view()->currentIndex().row(), 2);

        // Filtering keeps the order; restoring the query order.
        g.setKeywordFields({"g_name"});
        g.filterKeyword("o");
        QCOMPARE(Names(g), QStringList({"Bolt large", "bolt small"}));
        g.sortByColumn(-1);
        g.filterKeyword("");
        QCOMPARE(Names(g), QStringList({"螺丝钉", "Bolt large", "垫圈", "bolt small", "阿胶"}));
    }

    // Colour rules read the row behind the shown position, so they follow
    // sorting and filtering; the column's own rule comes before the row's.
    void toneRulesFollowTheRow()
    {
        Query q("Q_Lines");
        LoadLines(q);
        DataGrid g;
        Declare(g);
        g.setQuery(&q);
        g.column("jh_sl")->toneWhen(GridTone::Green, [](const GridRow& r) { return r.number("jh_sl") >= 10; });
        g.addRowTone(GridTone::Red, [](const GridRow& r) { return r.value("jh_dj").isNull(); });
        g.addRowTone(GridTone::Green, [](const GridRow& r) { return r.text("g_sn") == "G004"; });

        auto tones = [&](int column) {
            QStringList l;
            for (int r = 0; r < g.rowCount(); ++r) {
                const GridTone t = g.cellTone(r, column);
                l << (t == GridTone::Red ? "R" : t == GridTone::Green ? "G" : "-");
            }
            return l.join("");
        };
        QCOMPARE(tones(1), QStringLiteral("--RG-"));
        QCOMPARE(tones(4), QStringLiteral("--RG-"));
        g.sortByColumn(5, Qt::DescendingOrder); // 垫圈, bolt small, 阿胶, 螺丝钉, Bolt large
        QCOMPARE(tones(1), QStringLiteral("RG---"));
        QCOMPARE(g.view()->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), g.alertColor());
        QCOMPARE(g.view()->model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), g.goodColor());
        QVERIFY(!g.view()->model()->index(2, 1).data(Qt::ForegroundRole).isValid());

        // The red column style wins over every rule.
        g.column("g_sn")->red();
        QCOMPARE(tones(2), QStringLiteral("RRRRR"));
        g.setKeywordFields({"g_name"});
        g.filterKeyword("bolt");
        QCOMPARE(tones(1), QStringLiteral("G-"));
    }

    void exportWritesWhatIsShown()
    {
        Query q("Q_Lines");
        LoadLines(q);
        DataGrid g;
        Declare(g);
        g.column("g_sn")->band("商品");
        g.column("g_name")->band("商品");
        g.setQuery(&q);
        g.setKeywordFields({"g_name"});
        g.filterKeyword("bolt");
        g.sortByColumn(5, Qt::DescendingOrder);
        QTemporaryDir dir;
        const QString path = dir.filePath("进货明细.xls");
        ExportGridToExcel(path, &g);

        const xls::Workbook wb = xls::Workbook::open(path);
        QCOMPARE(wb.sheetNames(), QStringList({"进货明细"}));
        const xls::Sheet& s = wb.sheetAt(0);
        QCOMPARE(s.columnCount, 5); // the hidden id is left out
        QCOMPARE(s.text(0, 0), QStringLiteral("商品"));
        QCOMPARE(s.text(1, 0), QStringLiteral("商品名称"));
        QCOMPARE(s.text(1, 4), QStringLiteral("总金额"));
        QCOMPARE(s.text(2, 0), QStringLiteral("bolt small"));
        QCOMPARE(s.value(2, 4).toDouble(), 10.5); // a number, not its display text
        QCOMPARE(s.format(2, 4), QStringLiteral("#,##0.00;-#,##0.00")); // shown as 10.50
        QCOMPARE(s.format(2, 2), QStringLiteral("#,##0.00;-#,##0.00"));
        QCOMPARE(s.format(2, 3), QString()); // as the grid shows them: 10, 2.5 (no places configured)
        QCOMPARE(s.text(3, 0), QStringLiteral("Bolt large"));
        // The footer's captions have no free cell on their left: a row of
        // their own above the totals, which are numbers.
        QCOMPARE(s.text(4, 0), QStringLiteral("记录数："));
        QCOMPARE(s.text(4, 4), QStringLiteral("合计："));
        QCOMPARE(s.value(5, 0).toLongLong(), 2);
        QCOMPARE(s.text(5, 3), QStringLiteral("11"));
        QCOMPARE(s.value(5, 4).toDouble(), 10.7);
        QCOMPARE(s.format(5, 4), QStringLiteral("#,##0.00;-#,##0.00"));
        QCOMPARE(s.format(5, 3), QString());
        QCOMPARE(s.rowCount(), 6);
    }

    // The export command asks where to save (an .xls by default); a cancelled
    // chooser writes nothing, an empty grid asks nothing.
    void exportCommandAsksWhereToSave()
    {
        Query q("Q_Lines");
        LoadLines(q);
        DataGrid g;
        Declare(g);
        g.setQuery(&q);
        QTemporaryDir dir;
        QList<FileDialogRequest> asked;
        QString answer;
        SetFileDialogHandler([&](const FileDialogRequest& r) {
            asked << r;
            return answer;
        });
        QVERIFY(!ExportGridWithDialog(&g));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(int(asked[0].kind), int(FileDialogKind::Save));
        QCOMPARE(asked[0].defaultSuffix, QString("xls"));
        // Nothing chosen yet in this run: the chooser starts in the home folder.
        QCOMPARE(asked[0].start, QDir::homePath());
        QVERIFY(QDir(dir.path()).isEmpty());
        answer = dir.filePath("明细.xls");
        QVERIFY(ExportGridWithDialog(&g));
        QCOMPARE(xls::Workbook::open(answer).sheetAt(0).rowCount(), 8);
        // The next one starts where the last file went, a bare name there too.
        QVERIFY(ExportGridWithDialog(&g));
        QCOMPARE(asked[2].start, dir.path());
        AskOpenFile(nullptr, QString(), QStringLiteral("商品列表.xls"), QString());
        QCOMPARE(asked[3].start, QDir(dir.path()).filePath("商品列表.xls"));
        AskFolder(nullptr, QString(), QStringLiteral("/tmp"));
        QCOMPARE(asked[4].start, QStringLiteral("/tmp"));
        q.loadRows({"id"}, {ColumnKind::Integer}, {});
        QVERIFY(!ExportGridWithDialog(&g));
        QCOMPARE(asked.size(), 5);
        SetFileDialogHandler(nullptr);
    }

    // Quantity columns carry the configured decimals without separators, as
    // the grid shows them; where none are configured they show each value as
    // it stands (General).
    void exportQuantityFormats_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("format");
        QTest::newRow("whole, none configured") << 2 << 12345.0 << "";
        QTest::newRow("a half, none configured") << 0 << 1234.5 << "";
        QTest::newRow("three configured") << 3 << 12345.0 << "0.000;-0.000";
    }
    void exportQuantityFormats()
    {
        QFETCH(int, places);
        QFETCH(double, qty);
        QFETCH(QString, format);
        QuantityDecimals = places;
        Query q("Q_Qty");
        q.loadRows({"g_name", "sl"}, {ColumnKind::Text, ColumnKind::Money}, {{"螺栓", qty}, {"螺母", 7.0}});
        DataGrid g;
        g.addColumn("g_name", "商品名称");
        g.addColumn("sl", "数量").quantity().sum();
        g.setQuery(&q);
        const xls::Sheet s = ExportedSheet(g);
        QCOMPARE(s.format(1, 1), format);
        QCOMPARE(s.format(3, 1), format); // the total
        QCOMPARE(s.value(1, 1).toDouble(), qty);
    }

    // A workbook cell shows what the grid shows, as a number: each kind of
    // column with values whose places differ, large whole numbers and a sum;
    // the cell's number format rendered as a spreadsheet renders it gives the
    // grid's text for every row and for the total.
    void exportCellsShowWhatTheGridShows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("format"); // of the first cell
        QTest::newRow("quantity, none configured") << "quantity" << 0 << "";
        QTest::newRow("quantity, three places") << "quantity" << 3 << "0.000;-0.000";
        QTest::newRow("money") << "money" << 2 << "#,##0.00;-#,##0.00";
        QTest::newRow("integer as it stands") << "plain" << 2 << "";
        QTest::newRow("integer with separators") << "grouped" << 2 << "#,##0";
    }
    void exportCellsShowWhatTheGridShows()
    {
        QFETCH(QString, kind);
        QFETCH(int, places);
        QFETCH(QString, format);
        QuantityDecimals = places;
        const QVector<double> values = {2, 1, 12344, 2.5, -1234.75};
        QVector<QVector<QVariant>> rows;
        for (double v : values) rows.append({QStringLiteral("螺栓"), kind == "money" || kind.startsWith("q") ? QVariant(v) : QVariant(qint64(v))});
        Query q("Q_Kinds");
        q.loadRows({"g_name", "v"}, {ColumnKind::Text, kind == "money" || kind.startsWith("q") ? ColumnKind::Money : ColumnKind::Integer},
                   rows);
        DataGrid g;
        g.addColumn("g_name", "商品名称");
        GridColumn& c = g.addColumn("v", "数值");
        if (kind == "quantity") c.quantity();
        else if (kind == "money") c.money();
        else if (kind == "grouped") c.format(",0");
        c.sum();
        g.setQuery(&q);
        const xls::Sheet s = ExportedSheet(g);
        QCOMPARE(s.format(1, 1), format);
        for (int r = 0; r < g.rowCount(); ++r) {
            const QVariant cell = s.value(r + 1, 1);
            QVERIFY2(cell.typeId() == QMetaType::Double, qPrintable(cell.toString()));
            QCOMPARE(ShownBySpreadsheet(s.format(r + 1, 1), cell.toDouble()), g.cellText(r, 1));
        }
        const int total = g.rowCount() + 1;
        QCOMPARE(s.value(total, 1).typeId(), QMetaType::Double);
        QCOMPARE(ShownBySpreadsheet(s.format(total, 1), s.value(total, 1).toDouble()), g.footerDisplay("v"));
    }

    // Dates as date cells; a footer caption in the free cell on its left.
    void exportDatesAndOneFooterRow()
    {
        Query q("Q_Days");
        q.loadRows({"d_rq", "d_sj", "d_note", "d_je"},
                   {ColumnKind::Text, ColumnKind::Text, ColumnKind::Text, ColumnKind::Money},
                   {{"2024-03-15", "2024-03-15 08:30:00", "2024-03-15", 385.0},
                    {"2024-12-31", QVariant(), "见合同", 1000.5}});
        DataGrid g;
        g.addColumn("d_rq", "日期");
        g.addColumn("d_sj", "时间");
        g.addColumn("d_note", "备注");
        g.addColumn("d_je", "金额").money().sum("合计：");
        g.setQuery(&q);
        const xls::Sheet s = ExportedSheet(g);
        QCOMPARE(s.value(1, 0), QVariant(QDate(2024, 3, 15)));
        QCOMPARE(s.format(1, 0), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(s.value(1, 1), QVariant(QDateTime(QDate(2024, 3, 15), QTime(8, 30))));
        QCOMPARE(s.value(2, 0), QVariant(QDate(2024, 12, 31)));
        QCOMPARE(s.value(1, 2), QVariant(QStringLiteral("2024-03-15"))); // a column with other text stays text
        QCOMPARE(s.format(1, 3), QStringLiteral("#,##0.00;-#,##0.00"));
        QCOMPARE(s.text(3, 2), QStringLiteral("合计："));
        QCOMPARE(s.value(3, 3).toDouble(), 1385.5);
        QCOMPARE(s.rowCount(), 4);
    }

    void tickBoxPostsToTheTable()
    {
        TestDatabase db;
        ExecSql("create table kzm_gridtest (id integer primary key autoincrement, i_sele bit, i_name varchar(20))");
        ExecSql("insert into kzm_gridtest (i_sele, i_name) values (0, 'a'), (1, 'b')");
        Query* q = db.dataModule()->query("Q_GridTest");
        OpenQuery(q, "select * from kzm_gridtest order by id");
        DataGrid g;
        g.addColumn("i_sele", "选择").checkBox().sum(); // the footer counts the ticked rows
        g.addColumn("i_name", "名称");
        g.setQuery(q);
        QCOMPARE(g.footerValue("i_sele"), Money::fromInt64(1));
        QAbstractItemModel* m = g.view()->model();
        QCOMPARE(m->data(m->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(QueryScalar("select i_sele from kzm_gridtest where i_name='a'"), QStringLiteral("True"));
        QCOMPARE(m->data(m->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(g.footerValue("i_sele"), Money::fromInt64(2)); // the posted row is summed again
    }
};

KZM_TEST(TestGrid)

} // namespace test_grid

#include "test_grid.moc"
