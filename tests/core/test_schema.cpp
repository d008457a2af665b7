// The database schema: every table as its description declares it, the seed
// rows, the rebuilds used by data clearing, and the numbered upgrades that an
// older database gets when it is opened.
#include "core/datamodule.h"
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/schema.h"
#include "fixture.h"
#include "testmain.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace test_schema {

namespace {

// What the engine makes of a declared type: its type name in the catalogue,
// whether it refuses null, its default, and for text its width (0: none).
struct EngineColumn {
    QString type;
    bool notNull = false;
    QString defaultValue;
    int width = 0;
    bool isText = false;
};

EngineColumn EngineFormOf(const QString& declared)
{
    static const QRegularExpression textRe("^n?varchar \\((\\d+)\\)( not null)?$");
    if (declared == "money") return {"numeric(19,4)", false, "", 0, false};
    if (declared == "int" || declared == "integer") return {"INT", false, "", 0, false};
    if (declared == "bit" || declared == "bit not null") return {"bit", true, "0", 0, false};
    if (declared == "datetime") return {"datetime", false, "", 0, false};
    if (declared == "text") return {"TEXT", false, "", 0, true};
    if (declared == "blob") return {"BLOB", false, "", 0, false};
    const auto m = textRe.match(declared);
    if (!m.hasMatch()) qFatal("declared type without engine form: %s", qPrintable(declared));
    return {"TEXT", !m.captured(2).isEmpty(), "", m.captured(1).toInt(), true};
}

// Every row of a statement, each as its fields' text forms.
QList<QStringList> RowFields(const QString& sql, const SqlParams& params = {})
{
    Query q("TestRows");
    OpenQuery(&q, sql, params);
    QList<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList r;
        for (int c = 0; c < q.fieldCount(); ++c) r << q.field(q.fieldName(c)).asString();
        rows << r;
    }
    return rows;
}

// The whole content of a table, ids included.
QString Dump(const QString& table)
{
    QStringList out;
    for (const QStringList& r : RowFields("select * from " + table + " order by id")) out << r.join('|');
    return out.join('\n');
}

QString Count(const QString& table)
{
    return QueryScalar("select count(*) from " + table);
}

QString Today()
{
    return QDate::currentDate().toString("yyMMdd");
}

// Throws on the first statement that starts with the text.
// The engine's own description of the schema: table names only, or every
// table, index and column with its definition.
QString SchemaShapeSql(bool tableNames)
{
    if (engine::IsServer())
        return tableNames ? "select table_name from information_schema.tables where table_schema='kzm' "
                            "and table_type='BASE TABLE' and table_name like 'kzm%' order by 1"
                          : "select table_name, column_name, data_type, coalesce(column_default, ''), is_nullable "
                            "from information_schema.columns where table_schema='kzm' order by 1, 2";
    return tableNames ? "select name from sqlite_master where type='table' and name like 'kzm%' order by name"
                      : "select type, name, sql from sqlite_master order by name";
}

void FailAt(const QString& start)
{
    SetStatementHook([start](const QString& sql) {
        if (sql.startsWith(start)) throw DbError("注入的故障", sql);
    });
}

struct HookReset {
    ~HookReset() { SetStatementHook(nullptr); }
};

// The names of a table's indexes, one row each, in name order.
QList<QStringList> IndexNames(const QString& table)
{
    return RowFields(engine::IsServer()
                         ? "select indexname from pg_indexes where tablename=? order by indexname"
                         : "select name from sqlite_master where type='index' and tbl_name=? order by name",
                     {table});
}

// An index's name as a new book names it: the table, then its columns.
QString IndexName(const QString& table, QString columns)
{
    return "ix_" + table + "_" + columns.remove(' ').replace(',', '_');
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
    // One database for the cases that leave it as they found it.
    std::unique_ptr<TestDatabase> shared_;
    void useSharedDatabase()
    {
        if (!shared_) shared_ = std::make_unique<TestDatabase>();
    }

private slots:
    void init()
    {
        const QByteArray f = QTest::currentTestFunction();
        if (f != "tableLayout" && f != "seedValues") shared_.reset();
    }
    void cleanupTestCase() { shared_.reset(); }

    // The tables, and the ones a rebuild of the business tables keeps: losing
    // master data there, or keeping documents, would be a fault.
    void catalogue()
    {
        TestDatabase db;
        QStringList expected = SchemaTables();
        QCOMPARE(expected.size(), 151);
        QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), 151);
        QCOMPARE(SchemaKeptTables(),
                 QString("kzm_goodsclass kzm_goods kzm_color kzm_dw kzm_ggxh kzm_ckxx kzm_user kzm_ghsxx kzm_ghstype "
                         "kzm_zone kzm_khxx kzm_khtype kzm_kcsp kzm_posprint kzm_gnb kzm_posfont kzm_skin kzm_admin "
                         "kzm_company kzm_role kzm_mryt kzm_xtcs kzm_hyfl kzm_hyxx kzm_hyjbxx")
                     .split(' '));
        // The new database holds exactly these tables, at the latest version.
        QStringList present;
        for (const QStringList& r : RowFields(SchemaShapeSql(true))) present << r[0];
        expected.sort();
        QCOMPARE(present, expected);
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
    }

    // Columns that other tables and the numbering rely on: code widths, the
    // two codes that refuse null, amounts, the one date-time column.
    void keyColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("declared");
        const char* const rows[][3] = {
            {"kzm_goods", "g_sn", "varchar (32)"},       {"kzm_goodsclass", "gc_sn", "varchar (16)"},
            {"kzm_ghsxx", "ghs_sn", "varchar (8)"},      {"kzm_khxx", "kh_sn", "varchar (8)"},
            {"kzm_jhd", "j_sn", "varchar (16)"},         {"kzm_ysyfk", "gl_djh", "varchar (16)"},
            {"kzm_hyxx", "hy_sn", "varchar (8) not null"}, {"kzm_lsfdxx", "fd_sn", "varchar (8) not null"},
            {"kzm_kcsp", "kc_sl", "money"},              {"kzm_kcsp", "kc_cbj", "money"},
            {"kzm_goodsremind", "gr_time", "datetime"}, {"kzm_role", "wlzk", "varchar (64)"},
            {"kzm_bmlyd", "ly_zje", "money"},            {"kzm_ghsjsfs", "gj_name", "nvarchar (16)"},
        };
        for (const auto& r : rows) QTest::addRow("%s.%s", r[0], r[1]) << r[0] << r[1] << r[2];
    }
    void keyColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, declared);
        QString found;
        for (const SchemaColumn& c : SchemaColumns(table))
            if (c.name == column) found = c.declared;
        QCOMPARE(found, declared);
    }

    void tableLayout_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString& t : SchemaTables()) QTest::newRow(qPrintable(t)) << t;
    }

    // Every table as its description declares it, read back from the
    // database's catalogue: id the increasing key, the columns in order with
    // the engine form of their declared types, the indexes, the seed rows;
    // flags that default to false, text widths that refuse a longer value
    // while comparing without regard to case, ids never handed out twice.
    void tableLayout()
    {
        QFETCH(QString, table);
        useSharedDatabase();
        const QList<SchemaColumn> columns = SchemaColumns(table);
        QStringList notNullText; // columns a test row must fill
        for (const SchemaColumn& c : columns) {
            const EngineColumn e = EngineFormOf(c.declared);
            if (e.notNull && e.isText) notNullText << c.name;
        }
        if (!engine::IsServer()) { // the server's types are its own; the behaviour below is the same
        const QList<QStringList> info =
            RowFields("select name, type, \"notnull\", coalesce(dflt_value, ''), pk from pragma_table_info(?) order by cid",
                 {table});
        QCOMPARE(info.size(), columns.size() + 1);
        QCOMPARE(info[0], (QStringList{"id", "INTEGER", "0", "", "1"}));
        for (int i = 0; i < columns.size(); ++i) {
            const EngineColumn e = EngineFormOf(columns[i].declared);
            QCOMPARE(info[i + 1], (QStringList{columns[i].name, e.type, e.notNull ? "1" : "0", e.defaultValue, "0"}));
        }

        QStringList indexes;
        for (const QStringList& ix : RowFields("select name, \"unique\" from pragma_index_list(?) order by name", {table})) {
            QStringList cols;
            for (const QStringList& c : RowFields("select name from pragma_index_info(?) order by seqno", {ix[0]})) cols << c[0];
            indexes << (ix[1] == "1" ? QStringLiteral("unique ") : QString()) + cols.join(", ");
        }
        QStringList described;
        for (const QString& ix : SchemaIndexes(table)) described << ix.simplified().replace(" ,", ",");
        indexes.sort();
        described.sort();
        QCOMPARE(indexes, described);
        }

        QCOMPARE(Count(table), QString::number(SchemaSeedCount(table)));

        Transaction tx; // rolled back at the end
        auto insert = [&](const QString& column, const QString& value) {
            QStringList cols = notNullText, marks;
            SqlParams values;
            for (const QString& c : notNullText) values << (c == column ? value : QString("x"));
            if (!column.isEmpty() && !cols.contains(column)) {
                cols << column;
                values << value;
            }
            for (int i = 0; i < cols.size(); ++i) marks << "?";
            Transaction one; // a refused row leaves the outer unit usable on either engine
            if (cols.isEmpty()) ExecSql("insert into " + table + " default values");
            else ExecSql("insert into " + table + " (" + cols.join(", ") + ") values (" + marks.join(", ") + ")", values);
            const qint64 id = LastInsertId();
            one.commit();
            return id;
        };
        const qint64 plain = insert({}, {});
        ExecSql("delete from " + table + " where id=?", {plain});
        const qint64 next = insert({}, {});
        QVERIFY(next > plain);
        for (const SchemaColumn& c : columns) {
            const EngineColumn e = EngineFormOf(c.declared);
            const QString field = QueryScalar("select " + c.name + " from " + table + " where id=?", {next});
            if (e.type == "bit") QCOMPARE(field, QString("False"));
            if (!e.isText) continue;
            const int width = e.width ? e.width : 300;
            const QString full(width, QChar(0x8D27)); // characters, not bytes, count
            const qint64 id = insert(c.name, full);
            QCOMPARE(QueryScalar("select " + c.name + " from " + table + " where id=?", {id}), full);
            if (e.width) QVERIFY_THROWS_EXCEPTION(DbError, insert(c.name, full + QChar(0x8D27)));
            const qint64 ascii = insert(c.name, QString(qMin(width, 8), 'a'));
            QCOMPARE(QueryScalar("select id from " + table + " where " + c.name + "=?", {QString(qMin(width, 8), 'A')}),
                     QString::number(ascii));
        }
    }

    void seedValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        auto add = [](const char* table, int row, const char* column, const QString& value) {
            QTest::addRow("%s %d %s", table, row, column) << QString(table) << row << QString(column) << value;
        };
        add("kzm_skin", 1, "skin_name", "iMaginary");
        add("kzm_goodsclass", 1, "gc_name", "所有类别");
        add("kzm_goodsclass", 1, "gc_pid", "0");
        add("kzm_goodsclass", 1, "gc_cid", "1");
        add("kzm_goodsclass", 1, "gc_sn", "");
        add("kzm_goods", 1, "g_sn", "00000000");
        add("kzm_goods", 1, "g_name", "优惠商品");
        add("kzm_goods", 1, "g_bz", "在销售或进货有优惠时,平衡商品总额!");
        add("kzm_goods", 1, "g_jy", "True");
        add("kzm_goods", 1, "g_dzll", "1");
        add("kzm_goods", 1, "gc_cid", "2");
        add("kzm_goods", 1, "ghs_sn", "100001");
        add("kzm_goods", 1, "g_tssp", "False");
        add("kzm_color", 2, "color_jm", "MKE B");
        add("kzm_ggxh", 2, "gg_name", "40*8cm");
        add("kzm_ckxx", 1, "ck_name", "主仓库");
        add("kzm_ckxx", 1, "ck_default", "True");
        add("kzm_ckxx", 1, "ck_pos", "False");
        add("kzm_ckxx", 2, "ck_sn", "100002");
        add("kzm_ckxx", 2, "ck_default", "False");
        add("kzm_ckxx", 2, "ck_fzr", "");
        add("kzm_ckxx", 2, "ck_note", "各种配料");
        add("kzm_import", 1, "i_fieldid", "g_sn");
        add("kzm_import", 11, "i_fieldname", "颜色");
        add("kzm_import", 12, "i_tablename", "kzm_ghsxx");
        add("kzm_import", 26, "i_fieldid", "hy_bh");
        add("kzm_import", 41, "i_fieldname", "联系地址");
        add("kzm_import", 47, "i_fieldid", "db_sl");
        add("kzm_import", 47, "i_tablename", "kzm_dbsp");
        add("kzm_user", 1, "u_sn", "100001");
        add("kzm_user", 1, "u_name", "");
        add("kzm_user", 1, "u_kc", "True");
        add("kzm_fkfs", 2, "fk_name", "银行转帐");
        add("kzm_yhzh", 1, "yh_type", "现金 ");
        add("kzm_yhzh", 3, "yh_type", "全部银行合计 ");
        add("kzm_yhzh", 3, "yh_name", "建行帐号");
        add("kzm_dept", 4, "de_name", "其他部门");
        add("kzm_ghsxx", 1, "ghs_name", "普通供货商");
        add("kzm_ghsxx", 1, "ghs_default", "True");
        add("kzm_ghsxx", 1, "ghs_forbid", "False");
        add("kzm_ghsxx", 1, "ghs_note", "普通供货商为一些零碎的,不固定的商品供货商");
        add("kzm_ghstype", 3, "gt_name", "C级供货商");
        add("kzm_zone", 2, "z_name", "地市区域");
        add("kzm_khxx", 1, "kh_name", "普通客户");
        add("kzm_khxx", 1, "kh_lwje", "0");
        add("kzm_khtype", 1, "kt_default", "False");
        add("kzm_ghsjsfs", 1, "gj_name", "月结");
        add("kzm_gdzc", 1, "zc_ljje", "0");
        add("kzm_posprint", 1, "pp_bt1", "Zelvo旗舰店");
        add("kzm_posprint", 1, "pp_jz2", "管理软件 Zelvo是专家");
        add("kzm_posprint", 1, "pp_khs", "2");
        add("kzm_posprint", 1, "pp_bzxx", "True");
        add("kzm_gnb", 1, "gn_name", "付款");
        add("kzm_gnb", 1, "gn_jz", "187");
        add("kzm_gnb", 6, "gn_name", "全清");
        add("kzm_gnb", 10, "gn_jz", "120");
        add("kzm_posfont", 1, "font_size", "14");
        add("kzm_tmdy", 1, "tm_title", "Zelvo软件标题");
        add("kzm_tmdy", 1, "tm_codetype", "14");
        add("kzm_tmdy", 1, "tm_footalign", "0");
        add("kzm_admin", 1, "a_sn", "100001");
        add("kzm_admin", 1, "a_name", "admin");
        add("kzm_admin", 1, "r_sn", "100001");
        add("kzm_admin", 1, "a_pwd", "");
        add("kzm_company", 1, "c_name", "Dravenco");
        add("kzm_company", 1, "c_jc", "Zelvo软件");
        add("kzm_company", 1, "c_address", "");
        add("kzm_fd", 1, "fd_name", "Zelvo旗舰店");
        add("kzm_role", 1, "r_name", "系统管理员");
        add("kzm_role", 1, "cggl", QString(32, '1'));
        add("kzm_role", 1, "wlzk", QString(32, '1'));
        add("kzm_role", 1, "qtcz", QString(32, '1'));
        add("kzm_mryt", 1, "mr_state", "0");
        add("kzm_mryt", 16, "mr_rq", "2011-1-1");
        add("kzm_mryt", 7, "mr_ts",
            "在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“商品信息”"
            "按钮，在出现的窗口中选择建立商品期初帐。");
        add("kzm_mryt", 11, "mr_ts", "系统对商品成本价，采用加权平均算法! ");
        add("kzm_mryt", 12, "mr_ts",
            "\"在统计报表中点击\"\"供应商统计\"\",可以查询供货商的供货情况,帐务情况以及该供货商所供商品的销售情况!");
        add("kzm_mryt", 13, "mr_ts", "\"在统计报表中点击\"\"客户销售统计\"\",可以查询客户的帐务情况以及该客户的商品销售情况! ");
        add("kzm_xtcs", 1, "cs_xgdj", "True");
        add("kzm_xtcs", 1, "cs_ysdh", "False");
        add("kzm_xtcs", 1, "cs_xsws", "2");
        add("kzm_xtcs", 1, "cs_djzddysl", "1");
        add("kzm_xtcs", 1, "cs_posrq", "True");
        add("kzm_xtcs", 1, "cs_cgyh", "");
        add("kzm_txdisp", 1, "t_mryt", "1");
        add("kzm_txdisp", 1, "t_sjtx", "0");
        add("kzm_hyfl", 1, "hl_name", "无卡客户");
        add("kzm_hyfl", 1, "hl_zk", "1");
        add("kzm_hyxx", 1, "hy_sn", "100001");
        add("kzm_hyxx", 1, "hy_bh", "0000");
        add("kzm_hyxx", 1, "hh_sn", "100001");
        add("kzm_hyxx", 1, "hy_status", "False");
        add("kzm_jfsz", 1, "jf_jsrjf", "10");
        add("kzm_jfsz", 1, "jf_djjf", "True");
        add("kzm_jfsz", 1, "jf_dbrq1", "");
        add("kzm_hyyh", 1, "hh_note", "实际款=所付存款*1");
        add("kzm_hyzdy", 1, "hz_name", "电子邮件 ");
        add("kzm_hyzdy", 6, "hz_sn", "100006");
    }

    void seedValues()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, value);
        useSharedDatabase();
        QCOMPARE(QueryScalar("select " + column + " from " + table + " order by id limit 1 offset ?", {row - 1}), value);
    }

    // Ids grow on every insert and a deleted id is never handed out again.
    void idsNeverReused()
    {
        TestDatabase db;
        for (const char* table : {"kzm_skin", "kzm_dw"}) {
            ExecSql(QString("insert into %1 default values").arg(table));
            const qint64 last = LastInsertId();
            ExecSql(QString("delete from %1 where id=?").arg(table), {last});
            ExecSql(QString("insert into %1 default values").arg(table));
            QVERIFY(LastInsertId() > last);
        }
    }

    void createAllOnIncompleteDatabase()
    {
        TestDatabase db;
        DropTableIfExists("kzm_jhd");
        DropTableIfExists("kzm_ysyfk");
        ExecSql("insert into kzm_goods (g_sn, g_name) values ('10010001', '螺丝')");
        ExecSql("insert into kzm_log (log_note) values ('x')");
        CreateAllTables();
        for (const QString& t : SchemaTables())
            QVERIFY2(Count(t) == QString::number(SchemaSeedCount(t)), qPrintable(t));
        QCOMPARE(QueryScalar("select id from kzm_goods"), QString("1"));
    }

    // Twice gives what once gives; kept tables keep their rows and ids.
    void recreateBusinessTables()
    {
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10010001', '螺丝', 5)");
        ExecSql("delete from kzm_dw where id=1");
        ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl) values ('10010001', '100001', 5)");
        ExecSql("insert into kzm_hyxx (hy_sn, hy_name) values ('100002', '张三')");
        ExecSql("update kzm_posfont set font_size='18'");
        ExecSql("insert into kzm_jhd (j_sn, j_yfje) values ('CJ130101010001', 10)");
        ExecSql("insert into kzm_fkfs (fk_sn, fk_name) values ('100003', '支票')");
        ExecSql("update kzm_yhzh set yh_zje=100");
        ExecSql("insert into kzm_ysyfk (gl_djh) values ('YS130101010001')");
        QMap<QString, QString> before;
        for (const QString& t : SchemaTables()) before[t] = Dump(t);

        RecreateBusinessTables();
        QMap<QString, QString> once;
        for (const QString& t : SchemaTables()) once[t] = Dump(t);
        RecreateBusinessTables();
        for (const QString& t : SchemaTables()) QVERIFY2(Dump(t) == once[t], qPrintable(t));

        const QStringList kept = SchemaKeptTables();
        for (const QString& t : SchemaTables()) {
            if (kept.contains(t)) QVERIFY2(once[t] == before[t], qPrintable(t));
            else QVERIFY2(Count(t) == QString::number(SchemaSeedCount(t)), qPrintable(t));
        }
        QCOMPARE(QueryScalar("select group_concat(id) from kzm_fkfs"), QString("1,2"));
        QCOMPARE(QueryScalar("select sum(yh_zje) from kzm_yhzh"), QString("0"));
        QCOMPARE(QueryScalar("select min(id) from kzm_dw"), QString("2"));
    }

    void resetKeepGoods()
    {
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10010001', '螺丝', 5)");
        ExecSql("update kzm_goods set g_kc=-2 where g_sn='00000000'");
        ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl) values ('10010001', '100001', 5)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name) values ('100002', '甲厂')");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name) values ('100002', '乙店')");
        ExecSql("insert into kzm_ghstype (gt_sn, gt_name) values ('100004', 'D级供货商')");
        ExecSql("insert into kzm_zone (z_sn, z_name) values ('100004', '外省')");
        ExecSql("insert into kzm_khtype (kt_sn, kt_name) values ('100004', 'D级客户')");
        ExecSql("insert into kzm_hyxx (hy_sn, hy_name) values ('100002', '张三')");
        ExecSql("insert into kzm_hyfl (hl_sn, hl_name) values ('100002', '金卡')");
        ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100003', '箱')");
        ExecSql("insert into kzm_user (u_sn, u_name) values ('100002', '李四')");
        ExecSql("insert into kzm_jhd (j_sn) values ('CJ130101010001')");
        const QString classes = Dump("kzm_goodsclass"), units = Dump("kzm_dw"), staff = Dump("kzm_user"),
                      memberClasses = Dump("kzm_hyfl");

        ResetKeepGoods();
        QCOMPARE(RowFields("select id, g_sn, g_kc from kzm_goods order by id"),
                 (QList<QStringList>{{"1", "00000000", "0"}, {"2", "10010001", "0"}}));
        for (const char* t : {"kzm_kcsp", "kzm_ghsxx", "kzm_khxx", "kzm_ghstype", "kzm_zone", "kzm_khtype",
                              "kzm_hyxx", "kzm_jhd"})
            QVERIFY2(Count(t) == QString::number(SchemaSeedCount(t)), t);
        QCOMPARE(QueryScalar("select ghs_name from kzm_ghsxx"), QString("普通供货商"));
        QCOMPARE(Dump("kzm_goodsclass"), classes);
        QCOMPARE(Dump("kzm_dw"), units);
        QCOMPARE(Dump("kzm_user"), staff);
        QCOMPARE(Dump("kzm_hyfl"), memberClasses);
    }

    // A statement failing in the middle leaves everything as it was and the
    // message names the table.
    void failureRollsBack_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failingStatement");
        QTest::addColumn<QString>("table");
        QTest::newRow("create all, create") << "all" << "create table kzm_jhd " << "kzm_jhd";
        QTest::newRow("create all, seed") << "all" << "insert into kzm_xtcs" << "kzm_xtcs";
        QTest::newRow("create all, index") << "all" << "create index ix_kzm_kcjs" << "kzm_kcjs";
        QTest::newRow("recreate, seed") << "recreate" << "insert into kzm_fkfs" << "kzm_fkfs";
        QTest::newRow("recreate, last") << "recreate" << "create table kzm_ysyfk " << "kzm_ysyfk";
        QTest::newRow("reset, goods") << "reset" << "update kzm_goods set g_kc=0" << "kzm_goods";
        QTest::newRow("reset, members") << "reset" << "create table kzm_hyxx " << "kzm_hyxx";
        QTest::newRow("one table") << "one" << "insert into kzm_gnb" << "kzm_gnb";
    }

    void failureRollsBack()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failingStatement);
        QFETCH(QString, table);
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10010001', '螺丝', 5)");
        ExecSql("insert into kzm_jhd (j_sn) values ('CJ130101010001')");
        ExecSql("insert into kzm_fkfs (fk_sn, fk_name) values ('100003', '支票')");
        ExecSql("insert into kzm_hyxx (hy_sn, hy_name) values ('100002', '张三')");
        ExecSql("delete from kzm_gnb where id=3");
        ExecSql("update kzm_xtcs set cs_xsws=3");
        QMap<QString, QString> before;
        for (const QString& t : SchemaTables()) before[t] = Dump(t);
        const QList<QStringList> schemaBefore = RowFields(SchemaShapeSql(false));

        HookReset reset;
        FailAt(failingStatement);
        try {
            if (operation == "all") CreateAllTables();
            else if (operation == "recreate") RecreateBusinessTables();
            else if (operation == "reset") ResetKeepGoods();
            else CreateTable("kzm_gnb");
            QFAIL("no failure");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(table), qPrintable(e.message()));
            QVERIFY2(e.message().contains("注入的故障"), qPrintable(e.message()));
        }
        SetStatementHook(nullptr);
        for (const QString& t : SchemaTables()) QVERIFY2(Dump(t) == before[t], qPrintable(t));
        QCOMPARE(RowFields(SchemaShapeSql(false)), schemaBefore);
    }

    void unknownTableRefused()
    {
        TestDatabase db;
        QVERIFY_THROWS_EXCEPTION(DbError, CreateTable("kzm_nothere"));
    }

    // A database from before the ledger: two suppliers and a customer with
    // balances get numbered opening rows; every role gets the rights of the
    // receivables and payables group.
    void upgradeAddsLedger()
    {
        TestDatabase db;
        DropTableIfExists("kzm_ysyfk");
        ExecSql("alter table kzm_role drop column wlzk");
        ExecSql("insert into kzm_role (r_sn, r_name, cggl) values ('100002', '业务员', '11')");
        ExecSql("update kzm_ghsxx set ghs_lwje=50.5");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje) values ('100002', '甲厂', 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje) values ('100003', '乙厂', -30)");
        ExecSql("update kzm_khxx set kh_lwje=20.25");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_lwje) values ('100002', '丙店', 0)");
        ExecSql("insert into kzm_user (u_sn, u_name) values ('100002', '李四')");
        WriteSchemaVersion(0);

        UpgradeSchema();
        const QString d = Today();
        QCOMPARE(RowFields("select gl_djh, k_djlx, k_type, k_ghskh, k_yfje, k_ljje, k_sfje, k_yhje, k_qcje, k_rq, "
                      "k_fkfs, k_djtxt, k_flag, u_sn, a_name, k_note from kzm_ysyfk order by id"),
                 (QList<QStringList>{
                     {"YF" + d + "010001", "YF", "ghs", "100001", "-50.5", "-50.5", "0", "0", "0", "2013-01-01",
                      "期初金额", "期初金额", "1", "100001", "admin", ""},
                     {"YF" + d + "010002", "YF", "ghs", "100003", "30", "30", "0", "0", "0", "2013-01-01", "期初金额",
                      "期初金额", "1", "100001", "admin", ""},
                     {"YS" + d + "010001", "YS", "kh", "100001", "20.25", "20.25", "0", "0", "0", "2013-01-01",
                      "期初金额", "期初金额", "1", "100001", "admin", ""}}));
        QCOMPARE(RowFields("select wlzk from kzm_role order by id"),
                 (QList<QStringList>{{QString(16, '1')}, {QString(16, '1')}}));
        // The added column is like the one a new database has.
        if (!engine::IsServer())
            QCOMPARE(QueryScalar("select type from pragma_table_info('kzm_role') where name='wlzk'"), QString("TEXT"));
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("update kzm_role set wlzk=?", {QString(65, '1')}));
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());

        // Later starts find the ledger and leave it alone.
        ExecSql("update kzm_ghsxx set ghs_lwje=1");
        UpgradeSchema();
        QCOMPARE(Count("kzm_ysyfk"), QString("3"));
    }

    // Books whose scratch rows were kept by operator get each row's window
    // key (yl_djh, indexed, as a new book has it); the rows kept by the
    // operator belong to no window and go; the quotation lines' index by
    // operator goes.
    void scratchRowsGetTheirWindowsKey()
    {
        TestDatabase db;
        QMap<QString, QList<QStringList>> fresh;
        for (const QString& t : SchemaScratchTables()) {
            fresh[t] = IndexNames(t);
            ExecSql("drop index " + IndexName(t, "yl_djh"));
            ExecSql("alter table " + t + " drop column yl_djh");
            ExecSql("insert into " + t + " default values");
        }
        ExecSql("create index ix_kzm_bjtemp_a_name on kzm_bjtemp (a_name)");
        ExecSql("insert into kzm_tempyyfx (yy_rq) values ('2024-03-01')");
        const QString kept = Dump("kzm_tempyyfx");
        WriteSchemaVersion(25);
        UpgradeSchema();
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
        for (const QString& t : SchemaScratchTables()) {
            QCOMPARE(IndexNames(t), fresh[t]);
            QCOMPARE(Count(t), QString("0"));
            ExecSql("insert into " + t + " (yl_djh) values ('CJ240301010001')");
        }
        QCOMPARE(Dump("kzm_tempyyfx"), kept);
    }

    // Books from before the partner lists read the ledger by partner get the
    // ledger's indexes a new book has (on a server also the one over keys
    // compared as bytes), and the lists read through them.
    void ledgerIndexesOfThePartnerLists()
    {
        TestDatabase db;
        const bool server = engine::IsServer();
        // On the server, what each index holds, as the server writes it out.
        const auto indexes = [&] {
            QStringList out;
            for (const QStringList& r :
                 server ? RowFields("select indexdef from pg_indexes where tablename='kzm_ysyfk' order by indexname")
                        : IndexNames("kzm_ysyfk"))
                out << r.join('|');
            return out;
        };
        const QStringList fresh = indexes();
        QCOMPARE(fresh.size(), server ? 6 : 4); // four described; the server's key and its own
        ExecSql("drop index " + IndexName("kzm_ysyfk", "k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje"));
        if (server) ExecSql("drop index ix_kzm_ysyfk_partner_keys");
        WriteSchemaVersion(27);
        UpgradeSchema();
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
        QCOMPARE(indexes(), fresh);
        if (!server) return;
        // A server's book whose partner keys did not hold the running
        // balance gets them as a new book has them.
        QVERIFY2(fresh.join("\n").contains("INCLUDE (k_ljje, k_type, k_ghskh, k_rq)"), qPrintable(fresh.join("\n")));
        ExecSql("drop index ix_kzm_ysyfk_partner_keys");
        ExecSql("create index ix_kzm_ysyfk_partner_keys on kzm_ysyfk ((lower(k_type::text) collate \"C\"), "
                "(lower(k_ghskh::text) collate \"C\"), (k_rq::text collate \"C\"), id)");
        WriteSchemaVersion(29);
        UpgradeSchema();
        QCOMPARE(indexes(), fresh);
    }

    // Member passwords stored hashed: a database whose member password held
    // 16 characters keeps every member row and id and takes a hash after the upgrade.
    void memberPasswordsWidened()
    {
        TestDatabase db;
        const QString hash = QString(128, 'h');
        ExecSql("update kzm_hyxx set hy_mm=?", {hash});
        ExecSql("update kzm_hyxx set hy_mm='123'");
        engine::WidenTextColumn("kzm_hyxx", "hy_mm", 16);
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("update kzm_hyxx set hy_mm=?", {hash}));
        ExecSql("insert into kzm_hyxx (hy_sn, hy_bh, hy_status, hy_sj, hy_qx, hy_cg, hy_mm) values ('100002', '8001', 1, 0, 0, 0, 'x')");
        ExecSql("delete from kzm_hyxx where hy_sn='100001'");
        const QString rows = Dump("kzm_hyxx");
        WriteSchemaVersion(9);
        UpgradeSchema();
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
        QCOMPARE(Dump("kzm_hyxx"), rows);
        ExecSql("update kzm_hyxx set hy_mm=?", {hash});
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("update kzm_hyxx set hy_mm=?", {hash + "h"}));
        // Ids go on from where they were.
        ExecSql("insert into kzm_hyxx (hy_sn, hy_status, hy_sj, hy_qx, hy_cg) values ('100003', 1, 0, 0, 0)");
        QCOMPARE(QueryInt("select count(*) from kzm_hyxx where id>(select min(id) from kzm_hyxx)"), qint64(1));
    }

    // A database whose partner and handler columns of the document and
    // money tables were indexed one column each, or whose partner indexes
    // lack the id and whose name and partner tables are indexed by code
    // alone, or whose handler indexes hold no document columns, or whose
    // goods are indexed by code alone, or whose purchase receipts and returns
    // are indexed by date alone, or whose journal is indexed by goods code
    // alone, gets the indexes a new one has, in place of those.
    void partnerListIndexesReplaced_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("older"); // table|index columns in place of the new ones
        QTest::newRow("one column each") << 13
                                         << QStringList{"kzm_jhd|ghs_sn", "kzm_thd|ghs_sn", "kzm_ghsfk|ghs_sn",
                                                        "kzm_lsxsd|kh_sn", "kzm_xsthd|kh_sn", "kzm_khfk|kh_sn",
                                                        "kzm_lsxsd|u_sn", "kzm_xsthd|u_sn", "kzm_ckxx|ck_sn",
                                                        "kzm_user|u_sn", "kzm_khxx|kh_sn", "kzm_ghsxx|ghs_sn",
                                                        "kzm_jhd|u_sn", "kzm_thd|u_sn", "kzm_ghsfk|u_sn", "kzm_khfk|u_sn",
                                                        "kzm_goods|g_sn", "kzm_jhd|j_jhrq", "kzm_thd|th_thrq",
                                                        "kzm_goodslist|g_sn"};
        QTest::newRow("partner indexes without the id")
            << 14
            << QStringList{"kzm_jhd|ghs_sn, j_sn, ck_sn, u_sn, j_yfje, j_sfje",
                           "kzm_thd|ghs_sn, gl_djh, ck_sn, u_sn, th_yfje, th_sfje",
                           "kzm_ghsfk|ghs_sn, gf_sn, u_sn, gf_fkje, gf_fkfs",
                           "kzm_lsxsd|kh_sn, gl_djh, ck_sn, u_sn, ls_yfje, ls_sfje",
                           "kzm_xsthd|kh_sn, gl_djh, ck_sn, u_sn, th_yfje, th_sfje",
                           "kzm_khfk|kh_sn, kf_sn, u_sn, kf_fkje, kf_fkfs", "kzm_ckxx|ck_sn", "kzm_user|u_sn",
                           "kzm_khxx|kh_sn", "kzm_ghsxx|ghs_sn", "kzm_jhd|u_sn", "kzm_thd|u_sn", "kzm_ghsfk|u_sn",
                           "kzm_khfk|u_sn", "kzm_lsxsd|u_sn, ls_xsrq", "kzm_xsthd|u_sn, th_xsrq", "kzm_goods|g_sn",
                           "kzm_jhd|j_jhrq", "kzm_thd|th_thrq", "kzm_goodslist|g_sn"};
        QTest::newRow("handler indexes without the documents' columns")
            << 17
            << QStringList{"kzm_jhd|u_sn", "kzm_thd|u_sn", "kzm_ghsfk|u_sn", "kzm_khfk|u_sn", "kzm_lsxsd|u_sn, ls_xsrq",
                           "kzm_xsthd|u_sn, th_xsrq", "kzm_goods|g_sn", "kzm_jhd|j_jhrq", "kzm_thd|th_thrq",
                           "kzm_goodslist|g_sn"};
        QTest::newRow("goods indexed by code alone")
            << 18 << QStringList{"kzm_goods|g_sn", "kzm_jhd|j_jhrq", "kzm_thd|th_thrq", "kzm_goodslist|g_sn"};
        QTest::newRow("purchase dates indexed alone")
            << 19 << QStringList{"kzm_jhd|j_jhrq", "kzm_thd|th_thrq", "kzm_goodslist|g_sn"};
        QTest::newRow("journal goods indexed by code alone") << 21 << QStringList{"kzm_goodslist|g_sn"};
    }
    void partnerListIndexesReplaced()
    {
        QFETCH(int, version);
        QFETCH(QStringList, older);
        TestDatabase db;
        const QStringList tables = {"kzm_jhd",  "kzm_thd",  "kzm_ghsfk", "kzm_lsxsd", "kzm_xsthd", "kzm_khfk",
                                    "kzm_ckxx", "kzm_user", "kzm_khxx",  "kzm_ghsxx", "kzm_goods", "kzm_goodslist"};
        QMap<QString, QList<QStringList>> fresh;
        for (const QString& t : tables) fresh[t] = IndexNames(t);
        // Each older index takes the place of the new one of its table that
        // begins with the same column.
        for (const QString& o : older) {
            const QString table = o.section('|', 0, 0), columns = o.section('|', 1);
            const QString lead = columns.section(',', 0, 0);
            for (const QString& ix : SchemaIndexes(table))
                if (ix.section(',', 0, 0) == lead && ix != lead) ExecSql("drop index " + IndexName(table, ix));
            ExecSql("create index " + IndexName(table, columns) + " on " + table + " (" + columns + ")");
        }
        bool differs = false;
        for (const QString& t : tables) differs = differs || IndexNames(t) != fresh[t];
        QVERIFY(differs);
        WriteSchemaVersion(version);
        UpgradeSchema();
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
        for (const QString& t : tables) QCOMPARE(IndexNames(t), fresh[t]);
    }

    // Books whose production document lines were indexed by number alone,
    // and whose departments were not indexed, get the indexes a new book
    // has in their place.
    void productionLineIndexesReplaced()
    {
        TestDatabase db;
        const QStringList tables = {"kzm_scjgdlb", "kzm_scrksp", "kzm_bmlysp", "kzm_dept"};
        QMap<QString, QList<QStringList>> fresh;
        for (const QString& t : tables) {
            fresh[t] = IndexNames(t);
            for (const QString& ix : SchemaIndexes(t)) {
                const QString lead = ix.section(',', 0, 0);
                if (lead != "gl_djh" && lead != "de_sn") continue;
                ExecSql("drop index " + IndexName(t, ix));
                if (lead == "gl_djh") ExecSql("create index " + IndexName(t, lead) + " on " + t + " (" + lead + ")");
            }
        }
        for (const QString& t : tables) QVERIFY(IndexNames(t) != fresh[t]);
        WriteSchemaVersion(14);
        UpgradeSchema();
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
        for (const QString& t : tables) QCOMPARE(IndexNames(t), fresh[t]);
    }

    void upgradeWithoutBalances()
    {
        TestDatabase db;
        DropTableIfExists("kzm_ysyfk");
        ExecSql("alter table kzm_role drop column wlzk");
        UpgradeAddLedger();
        QCOMPARE(Count("kzm_ysyfk"), QString("0"));
        QCOMPARE(QueryScalar("select wlzk from kzm_role"), QString(16, '1'));
        QCOMPARE(QueryScalar("select gl_djh from kzm_ysyfk limit 1"), QString());
    }

    // Databases made before versions were kept (version 0) by this program,
    // with or without the changes of the upgrades, reach the latest version
    // when they are opened; each change is made only where it is missing, and
    // the rows already there stay as they are. Opened again, nothing runs.
    void oldDatabasesUpgradeOnce_data()
    {
        QTest::addColumn<QString>("lacks");
        QTest::newRow("nothing") << "";
        QTest::newRow("ledger and its rights") << "ledger rights";
        QTest::newRow("ledger, rights kept") << "ledger";
        QTest::newRow("requisition amount") << "amount";
        QTest::newRow("receipt of return lines") << "returned";
        QTest::newRow("requisition quantity") << "quantity";
        QTest::newRow("payment and receipt numbers") << "payment numbers";
        QTest::newRow("contract files") << "contract files";
        QTest::newRow("all of them") << "ledger rights amount returned quantity payment numbers contract files";
    }
    void oldDatabasesUpgradeOnce()
    {
        QFETCH(QString, lacks);
        TestProgramFolder folder;
        QMap<QString, QString> before;
        {
            TF_DataModule dm(true);
            ExecSql("update kzm_khxx set kh_lwje=8");
            ExecSql("update kzm_role set wlzk='10'");
            ExecSql("insert into kzm_bmlyd (gl_djh, ly_zje) values ('LY130101010001', 3)");
            ExecSql("insert into kzm_bmlyd (gl_djh, ly_zje) values ('LT130101010001', -2)");
            ExecSql("insert into kzm_bmlyd (gl_djh, ly_zje) values ('LY130101010002', 0)");
            ExecSql("insert into kzm_bmlysp (gl_djh, g_sn, ly_sl, ly_flag) values ('LY130101010001', 'A', 2, 1), "
                    "('LY130101010001', 'B', 1.5, 1), ('LT130101010001', 'A', 2, -1), ('LY130101019999', 'A', 7, 1)");
            ExecSql("insert into kzm_ysyfk (gl_djh, k_type, k_ghskh) values ('YS130101010009', 'kh', '100001')");
            ExecSql("insert into kzm_thsp (gl_djh, g_sn, th_sl) values ('CT130101010001', '10000001', 2)");
            if (lacks.contains("ledger")) DropTableIfExists("kzm_ysyfk");
            if (lacks.contains("rights")) ExecSql("alter table kzm_role drop column wlzk");
            if (lacks.contains("amount")) ExecSql("alter table kzm_bmlyd drop column ly_zje");
            if (lacks.contains("quantity")) ExecSql("alter table kzm_bmlyd drop column ly_zsl");
            if (lacks.contains("returned")) {
                ExecSql("drop index if exists ix_kzm_thsp_j_sn");
                ExecSql("alter table kzm_thsp drop column j_sn");
            }
            if (lacks.contains("payment numbers")) {
                ExecSql("drop index ix_kzm_ghsfk_gf_sn");
                ExecSql("drop index ix_kzm_khfk_kf_sn");
            }
            if (lacks.contains("contract files")) DropTableIfExists("kzm_htwj");
            WriteSchemaVersion(0);
            for (const QString& t : SchemaTables())
                if (TableExists(t)) before[t] = Dump(t);
        }
        {
            TF_DataModule dm(true);
            QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
            for (const QString& t : SchemaTables()) {
                if (t == "kzm_ysyfk" && lacks.contains("ledger")) continue;
                if (t == "kzm_role" && lacks.contains("rights")) continue;
                if (t == "kzm_bmlyd" && (lacks.contains("amount") || lacks.contains("quantity"))) continue;
                if (t == "kzm_thsp" && lacks.contains("returned")) continue;
                QVERIFY2(Dump(t) == before[t], qPrintable(t));
            }
            // The payment and receipt numbers' indexes are there, as a new book has them.
            QVERIFY(IndexNames("kzm_ghsfk").contains(QStringList{"ix_kzm_ghsfk_gf_sn"}));
            QVERIFY(IndexNames("kzm_khfk").contains(QStringList{"ix_kzm_khfk_kf_sn"}));
            // The contracts' files have their table, with its index, as in a new book.
            QVERIFY(TableExists("kzm_htwj"));
            QVERIFY(IndexNames("kzm_htwj").contains(QStringList{"ix_kzm_htwj_ht_path_hw_part"}));
            if (lacks.contains("ledger"))
                QCOMPARE(RowFields("select gl_djh, k_yfje from kzm_ysyfk"),
                         (QList<QStringList>{{"YS" + Today() + "010001", "8"}}));
            QCOMPARE(QueryScalar("select wlzk from kzm_role"), lacks.contains("rights") ? QString(16, '1') : QString("10"));
            const bool amount = !lacks.contains("amount");
            QCOMPARE(RowFields("select gl_djh, coalesce(ly_zje, -1) from kzm_bmlyd order by id"),
                     (QList<QStringList>{{"LY130101010001", amount ? "3" : "-1"},
                                         {"LT130101010001", amount ? "-2" : "-1"},
                                         {"LY130101010002", amount ? "0" : "-1"}}));
            // The quantity comes from the document's own signed lines where it
            // was missing; a document without lines has none.
            const bool filled = lacks.contains("quantity");
            QCOMPARE(RowFields("select gl_djh, coalesce(ly_zsl, -99) from kzm_bmlyd order by id"),
                     (QList<QStringList>{{"LY130101010001", filled ? "3.5" : "-99"},
                                         {"LT130101010001", filled ? "-2" : "-99"},
                                         {"LY130101010002", "-99"}}));
            // Return lines from before keep their values; their receipt is unknown.
            QCOMPARE(RowFields("select gl_djh, g_sn, th_sl, coalesce(j_sn, '-') from kzm_thsp"),
                     (QList<QStringList>{{"CT130101010001", "10000001", "2", "-"}}));
            ExecSql("update kzm_thsp set j_sn='CJ130101010001'");
            if (!engine::IsServer())
                QCOMPARE(QueryScalar("select type from pragma_table_info('kzm_bmlyd') where name='ly_zje'"),
                         QString("numeric(19,4)"));
            for (const QString& t : SchemaTables()) before[t] = Dump(t);
        }
        // Opened again: the version is there, nothing is written.
        QStringList written;
        {
            HookReset reset;
            SetStatementHook([&](const QString& sql) {
                static const QRegularExpression write("^\\s*(begin|savepoint|alter|create|drop|insert|update|delete|"
                                                      "pragma\\s+user_version\\s*=)",
                                                      QRegularExpression::CaseInsensitiveOption);
                if (write.match(sql).hasMatch()) written << sql;
            });
            TF_DataModule dm(true);
            SetStatementHook(nullptr);
            QCOMPARE(written, QStringList());
            for (const QString& t : SchemaTables()) QVERIFY2(Dump(t) == before[t], qPrintable(t));
        }
    }

    // A step that fails leaves the version and every row as they were, the
    // start is refused with the table named, and the next start tries again.
    void failedUpgradeChangesNothing()
    {
        TestProgramFolder folder;
        QMap<QString, QString> before;
        QList<QStringList> schemaBefore;
        auto snapshot = [&] {
            QMap<QString, QString> m;
            for (const QString& t : SchemaTables())
                if (TableExists(t)) m[t] = Dump(t);
            return m;
        };
        {
            TF_DataModule dm(true);
            DropTableIfExists("kzm_ysyfk");
            ExecSql("alter table kzm_role drop column wlzk");
            ExecSql("alter table kzm_bmlyd drop column ly_zje");
            ExecSql("update kzm_khxx set kh_lwje=8");
            WriteSchemaVersion(0);
            before = snapshot();
            schemaBefore = RowFields(SchemaShapeSql(false));
        }
        {
            HookReset reset;
            FailAt("update kzm_ysyfk");
            try {
                TF_DataModule dm(true);
                QFAIL("a failed upgrade must refuse the database");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains("kzm_ysyfk"), qPrintable(e.message()));
                QVERIFY2(e.message().contains("没有改动任何内容"), qPrintable(e.message()));
            }
            QVERIFY(!F_DataModule);
        }
        ConnectDatabase("kzm.mdb"); // only opened: no upgrade
        // The first step had succeeded: it is kept with its version.
        QCOMPARE(ReadSchemaVersion(), 1);
        QVERIFY(ColumnExists("kzm_bmlyd", "ly_zje"));
        QVERIFY(!TableExists("kzm_ysyfk"));
        QVERIFY(!ColumnExists("kzm_role", "wlzk"));
        QMap<QString, QString> after = snapshot();
        QCOMPARE(after.keys(), before.keys());
        for (const QString& t : before.keys())
            if (t != "kzm_bmlyd") QVERIFY2(after[t] == before[t], qPrintable(t));
        DisconnectDatabase();

        TF_DataModule dm(true); // the next start tries again
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
        QCOMPARE(Count("kzm_ysyfk"), QString("1"));
    }

    // A step that cannot be made names its table; the version stays.
    void upgradeFailureNamesTable()
    {
        TestDatabase db;
        DropTableIfExists("kzm_bmlyd");
        WriteSchemaVersion(0);
        try {
            UpgradeSchema();
            QFAIL("no failure");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("kzm_bmlyd"), qPrintable(e.message()));
        }
        QCOMPARE(ReadSchemaVersion(), 0);
    }

    // A database of a later version than this program knows is not used.
    void laterVersionRefused()
    {
        TestProgramFolder folder;
        {
            TF_DataModule dm(true);
            WriteSchemaVersion(LatestSchemaVersion() + 1);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, TF_DataModule(true));
        ConnectDatabase("kzm.mdb");
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion() + 1);
        DisconnectDatabase();
    }

    // The version is part of the transaction that stores it.
    void versionRolledBack()
    {
        TestDatabase db;
        try {
            Transaction t;
            WriteSchemaVersion(7);
            QCOMPARE(ReadSchemaVersion(), 7);
            throw std::runtime_error("stop");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(ReadSchemaVersion(), LatestSchemaVersion());
    }

    // The server's own functions in an older form (a strict `round`, which the
    // server cannot write into the calling statement) are replaced when the
    // database is opened; the operators already there stay and still work.
    void serverFunctionsRenewedOnOpen()
    {
        if (!engine::IsServer()) QSKIP("the server's functions only");
        TestDatabase db;
        ExecSql("alter function kzm.round(numeric, integer) strict");
        const QString strictRounds = "select count(*) from pg_proc where pronamespace='kzm'::regnamespace "
                                     "and proname='round' and proisstrict";
        QCOMPARE(QueryScalar(strictRounds), QString("1"));
        ConnectDatabase("kzm.mdb");
        QCOMPARE(QueryScalar(strictRounds), QString("0"));
        QCOMPARE(RowFields("select round(0.125, 2) as a, round(2.5) as b, round(-3.5) as c, round(null, 2) as d, 1.5 || '个' as e"),
                 (QList<QStringList>{{"0.12", "2", "-4", "", "1.5个"}}));
    }

    // A new database file, and one whose first set-up never finished, get
    // every table. (On the server the set-up makes the database empty, and
    // the program its tables.)
    void newDatabaseFiles()
    {
        TestProgramFolder folder;
        {
            bool created = false;
            ConnectDatabase("kzm.mdb", &created);
            QCOMPARE(created, !engine::IsServer());
            DisconnectDatabase();
        }
        {
            TF_DataModule dm(true);
            QCOMPARE(QueryScalar("select a_name from kzm_admin"), QString("admin"));
            ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100003', '箱')");
        }
        TF_DataModule dm(true); // an existing database is only opened
        QCOMPARE(Count("kzm_dw"), QString("3"));
    }

    void catalogFile()
    {
        TestProgramFolder folder;
        bool created = false;
        ConnectCatalog(&created);
        QVERIFY(created);
        QCOMPARE(QueryScalarCatalog("select count(*) from kzm_xtzt"), QString("1"));
        QCOMPARE(QueryScalarCatalog("select zt_dbname from kzm_xtzt where zt_sn='100001'"), QString("kzm.mdb"));
        QCOMPARE(QueryScalarCatalog("select zt_default from kzm_xtzt"), QString("True"));
        QCOMPARE(QueryScalarCatalog("select zt_name from kzm_xtzt"), QString("系统默认帐套"));
        ExecSqlOn(kCatalogConnection, "insert into kzm_xtzt (zt_sn, zt_name) values ('100002', '分店')");
        DisconnectCatalog();
        ConnectCatalog(&created);
        QVERIFY(!created);
        QCOMPARE(QueryScalarCatalog("select group_concat(zt_sn) from kzm_xtzt"), QString("100001,100002"));
        DisconnectCatalog();
    }
};

KZM_TEST(TestSchema)

} // namespace test_schema

#include "test_schema.moc"
