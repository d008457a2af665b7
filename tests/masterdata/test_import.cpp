// Importing customers, suppliers and goods from workbooks written by our
// writer: matching, listing, the four counts, codes, dictionaries, cells that
// fail their row, files that cannot be read, one transaction, the wizards and
// the shipped templates.
//
// The templates under resources/模板文件 are our writer's output; running this
// program with KZM_WRITE_TEMPLATES=1 writes them again.
#include "core/codes.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/ghsgl.h"
#include "masterdata/goodsclass.h"
#include "masterdata/engine/import_rules.h"
#include "masterdata/khgl.h"
#include "masterdata/mdimport.h"
#include "core/xls.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_import {

using namespace masterdata;

namespace {

using Cells = QList<QVariant>;

// Writes a workbook whose sheet is named like the file (or `sheet`).
QString Workbook(const QString& dir, const QString& file, const QList<Cells>& rows, const QString& sheet = {})
{
    // The sheet name defaults to the file name without its last suffix, the name the reader looks
    // for when a workbook holds several sheets. A test that passes `sheet` creates a mismatch on
    // purpose.
    xls::WorkbookWriter w;
    const int s = w.addSheet(sheet.isEmpty() ? QFileInfo(file).completeBaseName() : sheet);
    for (const Cells& r : rows) w.appendRow(s, r);
    const QString path = QDir(dir).filePath(file);
    w.save(path);
    return path;
}

// The order fixes the position of every cell in the customer rows built on this header, so a row
// needs its seven cells in this order. Moving a caption shifts the data of each test that uses it.
const Cells kCustomerHeader = {"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"};

// Flattens each row to "key|state|status" so that a whole list compares in one step. The state is
// printed as its number: in the expected texts 2 is an imported row, 3 a failed one, and 1 a row
// the import left alone.
QStringList States(const QList<ImportRow>& rows)
{
    QStringList out;
    for (const ImportRow& r : rows) out << QStringLiteral("%1|%2|%3").arg(r.key).arg(int(r.state)).arg(r.status);
    return out;
}

// The order is total/imported/failed/cancelled, so "11/6/3/2" reads as 11 listed, 6 imported, 3
// failed and 2 unticked.
QString Summary(const ImportSummary& s)
{
    return QStringLiteral("%1/%2/%3/%4").arg(s.total).arg(s.imported).arg(s.failed).arg(s.cancelled);
}

// Lists and imports a member's workbook the way the wizard does.
struct Run {
    xls::Table table;
    QList<ImportColumn> columns;
    QList<ImportRow> rows;
    // The steps depend on each other: the captions come from the sheet, and the rows are listed
    // through the matched columns. The results stay open as members so that a test can change the
    // map or the ticks before it calls ImportRows, which writes state and status back into `rows`.
    // An unreadable file throws DbError from here.
    Run(ImportMember m, const QString& path, const GoodsImportOptions& goods = {})
    {
        table = ReadImportSheet(path);
        columns = MatchImportColumns(m, table.fields);
        rows = ListImportRows(m, table, columns, true, goods);
    }
};

// Adds class 10 with code 1000 below class 1 and returns its id. It needs an open TestDatabase,
// and the goods tests repeat the code "1000" in their options, so both must change together.
qint64 LeafClass()
{
    ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 10, '五金', '1000', 'WJ')");
    return 10;
}

} // namespace

// The class is declared in a .cpp file, so the moc include at the end of the file is needed for
// its slots to be found. Most tests open a TestDatabase of their own, so no test relies on rows
// left by another.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot after every test function and after every data row, also when the
    // test failed, so state left by an early return does not reach the next one.
    void cleanup() { ClearProgramState(); }

    // The result has one entry per caption in worksheet order, also for captions that match
    // nothing. An index into it is therefore the worksheet column, which later tests use when they
    // change a target.
    void columnsMatchTheFieldMapByCaption()
    {
        TestDatabase db;
        const auto kh = MatchImportColumns(ImportMember::Customers, {"客户名称", "电话", "所属地区", "备注"});
        QCOMPARE(kh.size(), 4);
        QCOMPARE(kh[0].fieldId, QString("kh_name"));
        QCOMPARE(kh[1].fieldId, QString()); // no map row: takes no part
        QCOMPARE(kh[2].fieldId, QString("z_name"));
        QCOMPARE(kh[3].fieldId, QString("kh_note"));
        // The same caption maps per table.
        QCOMPARE(MatchImportColumns(ImportMember::Suppliers, {"备注"})[0].fieldId, QString("ghs_note"));
        QCOMPARE(MatchImportColumns(ImportMember::Goods, {"备注", "客户名称"})[0].fieldId, QString("g_bz"));
        QCOMPARE(MatchImportColumns(ImportMember::Goods, {"客户名称"})[0].fieldId, QString());
        // Every caption of a template maps to a column of its table.
        for (ImportMember m : {ImportMember::Customers, ImportMember::Suppliers, ImportMember::Goods})
            for (const ImportColumn& c : MatchImportColumns(m, ImportTemplateCaptions(m)))
                QVERIFY2(!c.fieldId.isEmpty(), qPrintable(c.caption));
    }

    // Ten listed rows, two unticked, one duplicate: 10 records, 7 imported,
    // 1 failed, 2 cancelled; a row without a name is not listed, a name of
    // blanks is listed and fails.
    void customersCountTickedDuplicateAndFailedRows()
    {
        TestDatabase db;
        QList<Cells> rows{kCustomerHeader};
        // The phone goes in as a number, not as text, and must come back as plain digits such as
        // 13800000001. The blanks around type and region show that the two are treated
        // differently: the type is trimmed, the region is kept as typed.
        for (int i = 1; i <= 6; ++i) rows << Cells{QStringLiteral("客户%1").arg(i), "王五", qint64(13800000000 + i), " 批发 ", " 华东 ", "上海", ""};
        rows << Cells{QVariant(), "无名", "", "", "", "", ""}; // not listed
        rows << Cells{"客户1", "", "", "", "", "", ""};          // duplicate in the workbook
        rows << Cells{"   ", "", "", "", "", "", ""};            // blanks only
        rows << Cells{"普通客户", "", "", "", "", "", ""};        // the seed customer
        rows << Cells{"甲", "", "", "", "", "", ""} << Cells{"乙", "", "", "", "", "", ""};
        Run run(ImportMember::Customers, Workbook(db.path(), "客户模板.xls", rows));
        QCOMPARE(run.rows.size(), 11);
        // Positions count listed rows, not worksheet rows. The row with the empty name cell is
        // left out, so 0 to 5 are the numbered customers, 6 the duplicate, 7 the blanks, 8 the
        // seed customer, and 9 and 10 are 甲 and 乙.
        run.rows[9].ticked = false;
        run.rows[10].ticked = false;
        const auto r = ImportRows(ImportMember::Customers, run.table, run.columns, run.rows);
        QVERIFY(r);
        // Of the 11 listed rows the six numbered customers go in; the duplicate, the blank name
        // and the seed customer fail; the two unticked rows count as cancelled. 6 + 3 + 2 gives
        // the total again.
        QCOMPARE(Summary(*r), QString("11/6/3/2"));
        QCOMPARE(ImportSummaryText(*r), QString("导入完毕\n\n共11条记录\n\n成功导入6条\n\n失败3条\n\n取消导入2条"));
        QCOMPARE(States(run.rows).mid(5), (QStringList{
            "客户6|2|导入成功", "客户1|3|导入失败,客户已经存在!", "   |3|导入失败,客户名称不能为空!",
            "普通客户|3|导入失败,客户已经存在!", "甲|1|", "乙|1|"}));
        // Codes follow the seed customer; types trimmed, regions as typed;
        // no balance, no ledger.
        QCOMPARE(Rows("select kh_sn, kh_name, kh_jm, kh_tele, kt_name, z_name, kh_lwje, kh_default, kh_forbid from kzm_khxx "
                      "where kh_sn in ('100002', '100007') order by kh_sn"),
                 (QStringList{"100002|客户1|KH1|13800000001|批发| 华东 |0|False|False", "100007|客户6|KH6|13800000006|批发| 华东 |0|False|False"}));
        // The pattern would also find an untrimmed " 批发 ", so a single result proves both the
        // trimming and that six customers of one type share one dictionary row.
        QCOMPARE(Rows("select kt_name from kzm_khtype where kt_name like '%批发%'"), QStringList{"批发"});
        QCOMPARE(Rows("select z_name from kzm_zone where z_name like '%华东%'"), QStringList{" 华东 "});
        QCOMPARE(QueryScalar("select count(*) from kzm_ysyfk"), QString("0"));
    }

    // The columns stand in another order than in the customer workbook and some are absent, so
    // values can reach the right fields only through their captions.
    void suppliersGetCodesTypesAndNoBalance()
    {
        TestDatabase db;
        const QString path = Workbook(db.path(), "供货商模板.xls",
                                      {{"联系人", "供货商名称", "供货商类型", "联系地址"},
                                       {"李", "甲厂", "原料", "杭州"},
                                       {"赵", "乙厂", "原料", QVariant()}});
        Run run(ImportMember::Suppliers, path);
        // Read before the import, because afterwards the next free code has moved on. It also
        // serves as the lower bound that keeps existing suppliers out of the query below.
        const QString first = NextMasterCode("kzm_ghsxx", "ghs_sn");
        const auto r = ImportRows(ImportMember::Suppliers, run.table, run.columns, run.rows);
        QVERIFY(r);
        QCOMPARE(Summary(*r), QString("2/2/0/0"));
        // The second supplier must get the code right after the first. Its empty address cell is
        // stored as empty text and does not fail the row.
        QCOMPARE(Rows("select ghs_sn, ghs_name, ghs_lxr, gt_name, ghs_address, ghs_lwje, ghs_lwje2 from kzm_ghsxx "
                      "where ghs_sn>=? order by ghs_sn", {first}),
                 (QStringList{first + "|甲厂|李|原料|杭州|0|0",
                              QString::number(first.toInt() + 1) + "|乙厂|赵|原料||0|0"}));
        QCOMPARE(Rows("select gt_name from kzm_ghstype where gt_name='原料'"), QStringList{"原料"});
    }

    // Goods with numbering on: consecutive codes of the class, none used by
    // failed or cancelled rows; Chinese text, decimals and empty cells; the
    // type; the dictionaries; cells that fail their row name the column.
    void goodsNumberedInTheClass()
    {
        TestDatabase db;
        const qint64 cls = LeafClass();
        const QList<Cells> rows{
            {"商品编号", "商品名称", "商品类型", "单位", "规格型号", "颜色", "预设进价", "预设售价", "最低库存", "生产厂商", "备注"},
            {"x", "六角螺栓", "半成品", "盒", "M8×30", "银色", 12.5, qint64(20), qint64(5), "宁波标准件厂", "常用"},
            {"x", "垫片", "", "个", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {"x", "弹簧", "配件", "只", "", "", "0.125", "", "", "", ""},
            {"x", "坏价格", "成品", "个", "", "", "十二元", "", "", "", ""},
            {"x", "坏库存", "成品", "个", "", "", "", "", 1.5, "", ""},
            {"x", "无单位", "成品", "  ", "", "", "", "", "", "", ""},
            {"", "无编号", "成品", "个", "", "", "", "", "", "", ""},
            {"x", QString(65, QChar(u'长')), "成品", "个", "", "", "", "", "", "", ""},
            {"x", "取消的", "成品", "个", "", "", "", "", "", "", ""},
            {"x", "原料", "原材料", "个", "", "", "", "", "", "", ""},
        };
        // The options are filled by position: class id, class code, numbering on, unique names
        // off. With numbering on, the "x" in the code column is replaced by a code of the class.
        GoodsImportOptions o{cls, "1000", true, false};
        Run run(ImportMember::Goods, Workbook(db.path(), "商品信息模板.xls", rows), o);
        // Asking for the next code does not use it up: the listing has already shown the same code
        // in its preview, and the import must still start with it.
        const QString first = NextGoodsCode(cls);
        QCOMPARE(run.rows.size(), 10);
        QCOMPARE(run.rows[0].key, "[" + first + "]六角螺栓"); // the preview
        // Row 8 is 取消的, which stands between a failed row and the last good one. The gap it would
        // leave in the codes is what the check of consecutive numbers looks for.
        run.rows[8].ticked = false;
        const auto r = ImportRows(ImportMember::Goods, run.table, run.columns, run.rows, o);
        QVERIFY(r);
        // Imported are 六角螺栓, 垫片, 弹簧 and 原料; the bad price, the fractional stock, the blank unit,
        // the empty code and the name of 65 characters fail; one row is unticked.
        QCOMPARE(Summary(*r), QString("10/4/5/1"));
        // The leading "[digits]" is cut off because the preview codes depend on the database. An
        // empty type and the unknown 配件 both fall back to 成品 and say so in the status, yet count
        // as imported. An empty code cell fails its row even though numbering would supply a code.
        QCOMPARE(States(run.rows).mid(1).replaceInStrings(QRegularExpression("^\\[\\d+\\]"), ""), (QStringList{
            "垫片|2|类型未定义,默认为成品", "弹簧|2|类型未定义,默认为成品", "坏价格|3|导入失败,预设进价不是数字!",
            "坏库存|3|导入失败,最低库存必须是整数!", "无单位|3|导入失败,单位不能为空!",
            "无编号|3|导入失败,商品编号不能为空!", QString(65, QChar(u'长')) + "|3|导入失败,商品名称超过64个字符!",
            "取消的|1|", "原料|2|导入成功"}));
        // The codes are plain numbers, so the four imported goods must hold c to c + 3 without a
        // gap. The purchase price fills four columns, hence 12.5 four times in the first line,
        // while stock stays 0.
        const qint64 c = first.toLongLong();
        QCOMPARE(Rows("select g_sn, g_name, g_lx, dw_name, gg_name, color_name, g_jj, g_scjj, g_cbj, g_pjjj, g_sj, g_zdkc, "
                      "g_sccs, g_bz, g_kc, gc_cid, gc_sn, ghs_sn from kzm_goods where gc_cid=? order by g_sn", {cls}),
                 (QStringList{
                     QString("%1|六角螺栓|半成品|盒|M8×30|银色|12.5|12.5|12.5|12.5|20|5|宁波标准件厂|常用|0|%2|1000|100001").arg(c).arg(cls),
                     QString("%1|垫片|成品|个|||0|0|0|0|0|0|||0|%2|1000|100001").arg(c + 1).arg(cls),
                     QString("%1|弹簧|成品|只|||0.125|0.125|0.125|0.125|0|0|||0|%2|1000|100001").arg(c + 2).arg(cls),
                     QString("%1|原料|原材料|个|||0|0|0|0|0|0|||0|%2|1000|100001").arg(c + 3).arg(cls)}));
        // Sorted here because the query gives no order. The expected list follows QString's
        // comparison by character code, not by pinyin.
        QStringList units = Rows("select dw_name from kzm_dw where dw_name in ('盒', '个', '只')");
        units.sort();
        QCOMPARE(units, (QStringList{"个", "只", "盒"}));
        QCOMPARE(Rows("select gg_name from kzm_ggxh where gg_name='M8×30'"), QStringList{"M8×30"});
        QCOMPARE(Rows("select color_name from kzm_color where color_name='银色'"), QStringList{"银色"});
        // Importing goods records no stock: the minimum stock of 5 goes to the goods row alone.
        QCOMPARE(QueryScalar("select count(*) from kzm_kcsp"), QString("0"));

        // The same workbook again: every item a second time under new codes.
        Run again(ImportMember::Goods, Workbook(db.path(), "商品信息模板.xls", rows), o);
        const auto r2 = ImportRows(ImportMember::Goods, again.table, again.columns, again.rows, o);
        // The fresh listing ticks every row again, so 取消的 now goes in with the four from before.
        // The same five rows fail as in the first run.
        QCOMPARE(r2->imported, 5);
        // The first import used c to c + 3 and the second c + 4 to c + 8, so failed rows again
        // took no code.
        QCOMPARE(QueryScalar("select max(g_sn) from kzm_goods where gc_cid=?", {cls}), QString::number(c + 8));
    }

    void goodsWithTheirOwnCodesAndUniqueNames()
    {
        TestDatabase db;
        const qint64 cls = LeafClass();
        // This item holds both the code A-1 and the name 旧货, so the first two worksheet rows each
        // clash with it on one of the two checks.
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, gc_cid, gc_sn, dw_name) values ('A-1', '旧货', 'JH', ?, '1000', '个')", {cls});
        const QString path = Workbook(db.path(), "商品信息模板.xls",
                                      {{"商品编号", "商品名称", "单位"},
                                       {"A-1", "新货", "个"},     // code taken
                                       {"A-2", "旧货", "个"},     // name taken
                                       {"A-3", "新货", "个"},
                                       {"A-4", "新货", "个"},     // name taken in this import
                                       {QVariant(), "无编号", "个"}}); // not listed without numbering
        // Numbering is off and unique names are on. The code column is now used as typed, and a
        // row without a code is not listed at all, whereas with numbering on it is listed and
        // fails.
        GoodsImportOptions o{cls, "1000", false, true};
        Run run(ImportMember::Goods, path, o);
        QCOMPARE(run.rows.size(), 4);
        QCOMPARE(run.rows[0].key, QString("[A-1]新货"));
        const auto r = ImportRows(ImportMember::Goods, run.table, run.columns, run.rows, o);
        // Only A-3 goes in. A-4 fails because the name check also sees rows written earlier in the
        // same import.
        QCOMPARE(Summary(*r), QString("4/1/3/0"));
        QCOMPARE(States(run.rows), (QStringList{"[A-1]新货|3|导入失败,商品编号已经存在!",
                                                "[A-2]旧货|3|导入失败,商品名称已经存在!",
                                                "[A-3]新货|2|类型未定义,默认为成品",
                                                "[A-4]新货|3|导入失败,商品名称已经存在!"}));
        // Names may repeat when the box is not ticked.
        o.uniqueNames = false;
        Run run2(ImportMember::Goods, path, o);
        // The workbook runs against the result of the first import. A-1 still clashes, and A-3 now
        // clashes with its own earlier import; A-2 and A-4, which failed by name before, go in.
        QCOMPARE(ImportRows(ImportMember::Goods, run2.table, run2.columns, run2.rows, o)->imported, 2);
        QCOMPARE(run2.rows[2].status, QString("导入失败,商品编号已经存在!"));
    }

    // A later worksheet column naming the same target wins; a column whose
    // target was cleared takes no part.
    void theColumnMapAsChosen()
    {
        TestDatabase db;
        const QString path = Workbook(db.path(), "客户模板.xls",
                                      {{"客户名称", "联系人", "别名"}, {"甲公司", "张", "甲"}});
        Run run(ImportMember::Customers, path);
        // Columns 0 and 2 now both name kh_name, so the later one supplies the name: 甲, not 甲公司.
        run.columns[2].fieldId = "kh_name";
        run.columns[1].fieldId.clear();
        // The rows were listed through the old map and hold the old keys, so any change of the map
        // needs a new listing before the import.
        run.rows = ListImportRows(ImportMember::Customers, run.table, run.columns, true);
        QCOMPARE(run.rows[0].key, QString("甲"));
        QVERIFY(ImportRows(ImportMember::Customers, run.table, run.columns, run.rows));
        // The contact 张 is not stored because its column lost its target; the field stays empty.
        QCOMPARE(Rows("select kh_name, kh_lxr from kzm_khxx where kh_name='甲'"), QStringList{"甲|"});

        // No name column: nothing listed, and the import says so.
        run.columns[0].fieldId.clear();
        run.columns[2].fieldId.clear();
        run.rows = ListImportRows(ImportMember::Customers, run.table, run.columns, true);
        QVERIFY(run.rows.isEmpty());
        // An empty list is refused through the result and does not throw, so a caller has to check
        // the result before reading the counts.
        const auto r = ImportRows(ImportMember::Customers, run.table, run.columns, run.rows);
        QCOMPARE(r.refusal(), QString("模板中没有数据，不能进行导入操作！"));
    }

    // A database failure in the middle undoes every row and leaves the list
    // as it was; so does a cancel from the progress.
    void oneTransaction()
    {
        TestDatabase db;
        QList<Cells> rows{kCustomerHeader};
        for (int i = 1; i <= 5; ++i) rows << Cells{QStringLiteral("客户%1").arg(i), "", "", "新类型", "", "", ""};
        Run run(ImportMember::Customers, Workbook(db.path(), "客户模板.xls", rows));
        // The customer type is part of the snapshot because the import also adds dictionary rows.
        // A rollback that covered the customers alone would leave 新类型 behind.
        const QStringList before = Rows("select * from kzm_khxx order by id") + Rows("select * from kzm_khtype order by id");
        int inserts = 0;
        // The hook sees the text of every statement. It throws at the fourth customer insert, when
        // three customers and their type are already written, so there is something to undo.
        SetStatementHook([&](const QString& sql) {
            if (sql.startsWith("insert into kzm_khxx") && ++inserts == 4) throw DbError("磁盘已满", sql);
        });
        // The outcome is kept in a flag and checked after the hook is gone. A failing check inside
        // the try block would return from the test with the hook still set.
        bool thrown = false;
        try {
            (void)ImportRows(ImportMember::Customers, run.table, run.columns, run.rows);
        } catch (const DbError&) {
            thrown = true;
        }
        // The hook must go before the lambda's captured counter leaves scope and before the second
        // import, which would otherwise run through it as well.
        SetStatementHook({});
        QVERIFY(thrown);
        QCOMPARE(Rows("select * from kzm_khxx order by id") + Rows("select * from kzm_khtype order by id"), before);
        // Success marks of the rows that were undone must not remain in the list. The next import
        // uses the same rows and depends on finding them untouched.
        for (const ImportRow& r : run.rows) QCOMPARE(r.state, ImportState::Listed);

        // The progress function receives the number of rows done and cancels by returning false.
        // Here that happens at 3 of 5, so again with rows already written. A cancel comes back as
        // a refusal, not as an exception.
        const auto r = ImportRows(ImportMember::Customers, run.table, run.columns, run.rows, {},
                                  [](int done) { return done < 3; });
        QCOMPARE(r.refusal(), QString("导入已取消，没有导入任何数据。"));
        QCOMPARE(Rows("select * from kzm_khxx order by id") + Rows("select * from kzm_khtype order by id"), before);
        for (const ImportRow& row : run.rows) QCOMPARE(row.state, ImportState::Listed);
    }

    // Files that cannot be read: a message naming the file; the sheet and
    // file names are never statement text.
    void unreadableFiles_data()
    {
        // The columns are declared in the order in which the rows below stream their values, and
        // unreadableFiles fetches them by these names.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << "客户模板.xls" << QByteArray("客户名称,联系人\n甲,乙\n") << "不是Excel 97-2003 工作簿";
        QTest::newRow("xlsx") << "客户模板.xls" << QByteArray("PK\x03\x04 rest of a zip", 20) << "新版Excel格式(.xlsx)";
        QByteArray damaged("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        damaged += QByteArray(1500, '\x7F');
        QTest::newRow("damaged") << "客户模板.xls" << damaged << "";
        QTest::newRow("missing") << "没有的文件.xls" << QByteArray() << "找不到Excel文件";
    }

    void unreadableFiles()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // The "missing" row brings no bytes, so its file is never created and the reader meets a
        // path that does not exist.
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        try {
            (void)ReadImportSheet(path);
            // Reached only when the read did not throw; QFAIL then ends the test as failed.
            QFAIL("read");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // Of several sheets the one named like the file is read; a workbook of
    // one sheet is read whatever the clerk named the file.
    void theSheetIsNamedLikeTheFile()
    {
        TestDatabase db;
        xls::WorkbookWriter two;
        two.appendRow(two.addSheet("Sheet1"), {"客户名称"});
        two.appendRow(two.addSheet("Sheet2"), {"客户名称"});
        // The name contains a quote and a whole SQL statement. If it were ever pasted into
        // statement text, the query would break or the customer table would be gone.
        const QString path = QDir(db.path()).filePath("客户';drop table kzm_khxx;--.xls");
        two.save(path);
        try {
            (void)ReadImportSheet(path);
            QFAIL("read");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("没有名为“客户';drop table kzm_khxx;--”的工作表"), qPrintable(e.message()));
        }
        // A sheet of that odd name is simply read.
        const QString odd = Workbook(db.path(), "客户';drop table kzm_khxx;--.xls", {{"客户名称"}, {"甲"}});
        // The workbook just written replaces the one with two sheets at the same path. Its single
        // sheet bears the odd name.
        Run run(ImportMember::Customers, odd);
        QVERIFY(ImportRows(ImportMember::Customers, run.table, run.columns, run.rows));
        // The seed customer and 甲 make 2, which also shows that the table still exists.
        QCOMPARE(QueryScalar("select count(*) from kzm_khxx"), QString("2"));
        // Sheet and file name differ here, and the workbook is still read because it has one sheet
        // only.
        Run own(ImportMember::Customers, Workbook(db.path(), "客户_2024年3月.xls", {{"客户名称"}, {"乙"}}, "客户模板"));
        QVERIFY(ImportRows(ImportMember::Customers, own.table, own.columns, own.rows));
        QCOMPARE(QueryScalar("select count(*) from kzm_khxx"), QString("3"));
    }

    // The customer list's "导入" opens the wizard; a file is read, the rows
    // listed and imported; the list shows the new customer; importing again
    // needs a fresh list.
    void customerWizard()
    {
        TestDatabase db;
        MessageRecorder messages;
        const QString path = Workbook(db.path(), "客户模板.xls",
                                      {{"客户名称", "电话"}, {"甲公司", "1"}, {"乙公司", "2"}, {"丙公司", "3"}});
        TF_Khgl* list = Kept(F_Khgl);
        list->show();
        // The answer is queued before the click that opens the dialog, because the click returns
        // only after the wizard is closed. A failing QCOMPARE in the lambda leaves the lambda
        // alone, not the test function.
        AnswerNextDialog<TF_Khgl_Import>([&](TF_Khgl_Import* w) {
            QCOMPARE(w->pages->currentWidget(), w->pageColumns);
            QVERIFY(!w->btnNext->isEnabled());
            w->openWorkbook(path);
            QVERIFY(w->btnNext->isEnabled());
            QCOMPARE(w->groupColumns->title(), QString("请选择要导入的字段（共2个字段）"));
            // 电话 is not a caption of the field map, so its column starts unticked and without a
            // target. Choosing one in the combo box ticks it, as checked below.
            QCOMPARE(w->gridColumns->item(1, 0)->checkState(), Qt::Unchecked);
            // "电话" matches nothing until a target is chosen for it.
            auto* combo = qobject_cast<QComboBox*>(w->gridColumns->cellWidget(1, 3));
            QVERIFY(combo);
            combo->setCurrentIndex(combo->findData("kh_tele"));
            QCOMPARE(w->gridColumns->item(1, 0)->checkState(), Qt::Checked);
            w->btnNext->click();
            QCOMPARE(w->pages->currentWidget(), w->pageRows);
            QCOMPARE(w->lRows->text(), QString("选择要导入的 客户资料（共3条记录）"));
            w->gridRows->item(1, 0)->setCheckState(Qt::Unchecked);
            w->btnImport->click();
            QCOMPARE(messages.lastText(), QString("导入完毕\n\n共3条记录\n\n成功导入2条\n\n失败0条\n\n取消导入1条"));
            QCOMPARE(w->gridRows->item(0, 3)->text(), QString("导入成功"));
            QCOMPARE(w->gridRows->item(1, 3)->text(), QString());
            // The rows now carry results, so the button stays off until they are listed again; a
            // second click cannot import the same list twice.
            QVERIFY(!w->btnImport->isEnabled());
            // Back and forward lists the rows afresh.
            w->findChild<QPushButton*>("btnRowsPrev")->click();
            // Listing afresh also brings back the tick of 乙公司, which was removed in the first
            // round.
            w->btnNext->click();
            QVERIFY(w->btnImport->isEnabled());
            w->btnImport->click();
            // 甲公司 and 丙公司 exist from the first round and fail as duplicates; only 乙公司, unticked
            // before, is new. That gives 1 imported, 2 failed and 0 cancelled.
            QCOMPARE(messages.lastText(), QString("导入完毕\n\n共3条记录\n\n成功导入1条\n\n失败2条\n\n取消导入0条"));
            w->close();
        });
        list->btnImport->click();
        // An answer still waiting would mean that the wizard never opened and that none of the
        // checks in the lambda ran.
        QCOMPARE(PendingDialogAnswers(), 0);
        // Codes follow the order of import, so 乙公司 comes last although it is second in the
        // workbook.
        QCOMPARE(Rows("select kh_name, kh_tele from kzm_khxx where kh_name like '%公司' order by kh_sn"),
                 (QStringList{"甲公司|1", "丙公司|3", "乙公司|2"}));
        // Looks in the query behind the list, not in the table, so it fails if the list was not
        // refreshed after the import.
        QVERIFY(PartnerQuery(PartnerSide::Customer)->locate("kh_name", "乙公司"));
        // A file that cannot be read leaves the wizard as it was.
        AnswerNextDialog<TF_Khgl_Import>([&](TF_Khgl_Import* w) {
            // Without clearing, the last message could still be one from the first wizard.
            messages.clear();
            w->openWorkbook(db.path() + "/nothing.xls");
            QVERIFY(messages.lastText().contains("nothing.xls"));
            QVERIFY(!w->btnNext->isEnabled());
            w->close();
        });
        list->btnImport->click();
        delete F_Khgl_Import;
        delete F_Khgl;
    }

    void goodsWizardChoosesALeafClass()
    {
        TestDatabase db;
        MessageRecorder messages;
        const qint64 parent = LeafClass();
        // The new class 11 hangs below class 10, which thereby stops being a leaf and can no
        // longer take goods.
        ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (?, 11, '螺丝', '1000100', 'LS')", {parent});
        const qint64 leaf = 11;
        TF_Spxxgl_Import* w = Kept(F_Spxxgl_Import);
        w->show();
        // Unlike the customer wizard, this one starts with an introduction and asks for the class
        // before it shows the columns.
        QCOMPARE(w->pages->currentWidget(), w->pageIntro);
        w->btnStart->click();
        QCOMPARE(w->pages->currentWidget(), w->pageClass);
        // The wizard has already settled on the leaf class, so Next is enabled without a choice by
        // the user.
        QCOMPARE(w->lClass->text(), QString("螺丝"));
        QVERIFY(w->btnClassNext->isEnabled());
        w->classTree->selectKey(parent); // has a sub-class
        QVERIFY(!w->btnClassNext->isEnabled());
        w->classTree->selectKey(leaf);
        w->btnClassNext->click();
        QCOMPARE(w->pages->currentWidget(), w->pageColumns);
        w->openWorkbook(Workbook(db.path(), "商品信息模板.xls",
                                 {Cells{"商品编号", "商品名称", "单位"}, {"1", "十字螺丝", "盒"}, {"2", "一字螺丝", "盒"}}));
        w->btnNext->click();
        QCOMPARE(w->rows().size(), 2);
        w->btnImport->click();
        QCOMPARE(messages.lastText(), QString("导入完毕\n\n共2条记录\n\n成功导入2条\n\n失败0条\n\n取消导入0条"));
        // The goods carry the id and the code of the class chosen in the tree, 11 and 1000100, not
        // those of its parent.
        QCOMPARE(Rows("select g_name, gc_cid, gc_sn from kzm_goods where gc_cid=? order by g_sn", {leaf}),
                 (QStringList{QString("十字螺丝|%1|1000100").arg(leaf), QString("一字螺丝|%1|1000100").arg(leaf)}));
        delete w;
    }

    // The shipped templates are our writer's output and read back with their
    // sheet named like the file and the captions in the first row.
    void shippedTemplates()
    {
        const QDir shipped(QStringLiteral(KZM_RESOURCES_DIR "/模板文件"));
        QTemporaryDir dir;
        for (ImportMember m : {ImportMember::Customers, ImportMember::Suppliers, ImportMember::Goods}) {
            const QString file = ImportTemplateFile(m);
            // When the variable is set, the shipped file is rewritten before it is compared, so
            // such a run tests the new files against the same writer.
            if (qEnvironmentVariableIsSet("KZM_WRITE_TEMPLATES")) WriteImportTemplate(m, shipped.filePath(file));
            const QString fresh = dir.filePath(file);
            WriteImportTemplate(m, fresh);
            QFile a(fresh), b(shipped.filePath(file));
            QVERIFY(a.open(QIODevice::ReadOnly));
            QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(b.fileName()));
            // The comparison is byte for byte, so the writer must give the same output on every
            // run. A change in the writer or in the captions fails here until the templates are
            // written again.
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(file));
            const xls::Table t = ReadImportSheet(shipped.filePath(file));
            QCOMPARE(t.fields, ImportTemplateCaptions(m));
            // A template holds its caption row and nothing else, so a user who imports it
            // unchanged gets no rows.
            QVERIFY(t.rows.isEmpty());
        }
    }
};

KZM_TEST(TestImport)

} // namespace test_import

#include "test_import.moc"
