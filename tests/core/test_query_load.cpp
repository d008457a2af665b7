// Loading a query's rows: every statement gives the same field names, column
// kinds and values (type by type) as the generic query layer reads them, its
// failures the same errors, and a statement that fails part way leaves the
// query closed rather than holding the rows read before.
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "fixture.h"
#include "testmain.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cstring>
#include <limits>
#include <optional>

Q_DECLARE_METATYPE(SqlValue)

namespace dcomm_detail {
std::shared_ptr<QSqlQuery> RunStatement(const QString& conn, const QString& sql, const SqlParams& params);
}

namespace test_query_load {

namespace {

// What a statement gives: names, kinds, rows; or the error it fails with.
struct Loaded {
    QStringList names;
    QVector<ColumnKind> kinds;
    QVector<QVector<QVariant>> rows;
    std::optional<DbError> error;
};

// The rows as the generic query layer reads them, cell by cell.
Loaded ThroughGenericLayer(const QString& sql, const SqlParams& params)
{
    Loaded l;
    try {
        auto q = dcomm_detail::RunStatement(QString::fromLatin1(kMainConnection), sql, params);
        const QSqlRecord rec = q->record();
        for (int i = 0; i < rec.count(); ++i) {
            l.names << rec.fieldName(i);
            l.kinds << engine::KindOfColumn(*q, rec, i);
        }
        while (q->next()) {
            QVector<QVariant> row;
            for (int i = 0; i < rec.count(); ++i) row << q->value(i);
            l.rows << row;
        }
        q->finish();
    } catch (const DbError& e) {
        l.error = e;
    }
    return l;
}

// What an open query holds.
Loaded Held(const Query& q)
{
    Loaded l;
    l.names = q.fieldNames();
    for (int c = 0; c < q.fieldCount(); ++c) l.kinds << q.columnKind(c);
    for (int r = 0; r < q.rowCountAll(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < q.fieldCount(); ++c) row << q.rawValue(r, c);
        l.rows << row;
    }
    return l;
}

Loaded ThroughQuery(const QString& sql, const SqlParams& params)
{
    Loaded l;
    Query q(QStringLiteral("Q_Load"));
    q.setSql(sql, params);
    try {
        q.open();
    } catch (const DbError& e) {
        l.error = e;
        if (q.active() || q.rowCountAll() != 0 || q.fieldCount() != 0)
            l.error = DbError(QStringLiteral("a failed query holds rows"), sql);
        return l;
    }
    return Held(q);
}

// Equal values of equal types; a null of the same type; reals bit for bit.
QString Difference(const QVariant& want, const QVariant& got)
{
    const auto show = [](const QVariant& v) {
        return QStringLiteral("%1 %2%3").arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid"),
                                             v.toString(), v.isNull() ? QStringLiteral(" (null)") : QString());
    };
    bool same = want.metaType() == got.metaType() && want.isNull() == got.isNull();
    if (same && !want.isNull()) {
        if (want.typeId() == QMetaType::Double) {
            const double a = want.toDouble(), b = got.toDouble();
            same = std::memcmp(&a, &b, sizeof a) == 0;
        } else {
            same = want == got;
        }
    }
    return same ? QString() : QStringLiteral("want %1, got %2").arg(show(want), show(got));
}

void CompareLoads(const Loaded& want, const Loaded& got)
{
    QCOMPARE(got.error.has_value(), want.error.has_value());
    if (want.error) {
        // The server names each statement it prepared by a serial number of its own.
        static const QRegularExpression serial(QStringLiteral("qpsqlpstmt_[0-9a-f]+"));
        const auto unnumbered = [](QString s) { return s.replace(serial, QStringLiteral("qpsqlpstmt")); };
        QCOMPARE(unnumbered(got.error->message()), unnumbered(want.error->message()));
        QCOMPARE(got.error->statement(), want.error->statement());
        QCOMPARE(unnumbered(got.error->detail()), unnumbered(want.error->detail()));
        return;
    }
    QCOMPARE(got.names, want.names);
    QCOMPARE(got.kinds, want.kinds);
    QCOMPARE(got.rows.size(), want.rows.size());
    for (int r = 0; r < want.rows.size(); ++r) {
        QCOMPARE(got.rows[r].size(), want.rows[r].size());
        for (int c = 0; c < want.rows[r].size(); ++c) {
            const QString d = Difference(want.rows[r][c], got.rows[r][c]);
            if (!d.isEmpty()) QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(d)));
        }
    }
}

void MakeTable()
{
    ExecSql(QStringLiteral("create table kzm_q (%1, t_int integer, t_n int, t_je numeric(19,4), t_name %2, "
                           "t_flag %3, t_r real, t_d varchar(10), t_txt text, t_big bigint)")
                .arg(engine::IdColumnDdl(), engine::TextTypeDdl(), engine::FlagTypeDdl()));
    const QString insert = QStringLiteral("insert into kzm_q (t_int, t_n, t_je, t_name, t_flag, t_r, t_d, t_txt, t_big) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    ExecSql(insert, {42, 7, Money::fromString(QStringLiteral("12.5")), QStringLiteral("苹果 Apple"), true, QVariant(0.1),
                     QStringLiteral("2026-12-16"), QStringLiteral("备注\n第二行"), qint64(1) << 40});
    const SqlValue null = SqlValue::null();
    ExecSql(insert, {null, null, null, null, null, null, null, null, null});
    ExecSql(insert, {-1, 0, Money::fromString(QStringLiteral("-123456789012345.6789")), QString(), false, QVariant(-2.5e-7),
                     QStringLiteral("2000-01-01"), QStringLiteral(""), std::numeric_limits<qint64>::max()});
    ExecSql(insert, {0, 1, Money::fromString(QStringLiteral("0.0001")), QStringLiteral("  空格 "), 0, QVariant(1e30),
                     QStringLiteral("2026-02-28"), QStringLiteral("'引号' \"双\""), std::numeric_limits<qint64>::min()});
}

} // namespace

class TestQueryLoad : public QObject {
    Q_OBJECT
private slots:
    void sameValuesAsGenericLayer_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<SqlParams>("params");
        QTest::addColumn<bool>("sqliteOnly");
        const SqlParams none;
        QTest::newRow("every column") << "select * from kzm_q order by id" << none << false;
        QTest::newRow("aliases, duplicates, expressions")
            << "select t_name as 名称, t_je as je, t_je as je, t_n + 1, t_je * 2 as x, 0.1 + 0.2 as y, "
               "t_flag as t_flag, id from kzm_q order by id"
            << none << false;
        QTest::newRow("quoted names") << "select t_name as \"名 称\", t_n as \"a\"\"b\" from kzm_q order by id"
                                      << none << false;
        QTest::newRow("zero rows") << "select * from kzm_q where 1 = 0" << none << false;
        QTest::newRow("aggregates") << "select count(*), sum(t_je), max(t_d), min(t_r), avg(t_n) from kzm_q"
                                    << none << false;
        QTest::newRow("aggregates over no row")
            << "select count(*) as n, sum(t_je) as s, max(t_name) as m from kzm_q where id < 0" << none << false;
        QTest::newRow("group by") << "select t_flag, count(*) as n, sum(t_je) as je from kzm_q group by t_flag "
                                     "order by t_flag"
                                  << none << false;
        QTest::newRow("bound values")
            << "select id, t_name, t_je from kzm_q where t_je >= ? and t_name <> ? and t_d between ? and ? "
               "and t_int <> ? order by id"
            << SqlParams{Money::fromString(QStringLiteral("-200000000000000")), QStringLiteral("梨"),
                         QStringLiteral("2000-01-01"), QStringLiteral("2026-12-31"), qint64(99)}
            << false;
        QTest::newRow("marks in names and quotes")
            << "select t_je * ?, '?' as q, t_n+? from kzm_q where t_name <> ? order by id"
            << SqlParams{2, 3, QStringLiteral("?")} << false;
        QTest::newRow("empty text bound") << "select id from kzm_q where t_txt = ? order by id"
                                          << SqlParams{QString()} << false;
        QTest::newRow("bound values read back")
            << "select ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"
            << SqlParams{7, qint64(1) << 50, true, false, Money::fromString(QStringLiteral("3.25")), QVariant(2.5),
                         QStringLiteral("中文"), QString(), SqlValue::null(), QVariant(QByteArray("\x01\x00\xff", 3)),
                         QVariant(QDate(2026, 1, 2))}
            << true;
        QTest::newRow("storage classes")
            << "select 1, 1.5, 'text', x'00ff', null, cast('12' as integer), typeof(t_je), t_je || '' from kzm_q "
               "order by id"
            << none << true;
        QTest::newRow("texts of bytes no UTF-8")
            << "select cast(x'e88bb9ff' as text), cast(x'c0af' as text), cast(x'41efbfbd42' as text), "
               "cast(x'61006200' as text), cast(x'e8' as text), ''"
            << none << true;
        // Long lists: texts that repeat, that never repeat, that stop repeating
        // part way, long ones, empty ones and nulls, all in one column or apart.
        const QString numbers = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<3000) ");
        const QString longText = QStringLiteral("长").repeated(60);
        QTest::newRow("long list of texts")
            << numbers + QStringLiteral("select i, 'No' || i as no, "
                                        "case when i%5=0 then null when i%5=1 then '' else '名称' || (i%7) end as name, "
                                        "case when i<700 then 'A' else 'B' || i end as later, "
                                        "case when i%3=0 then '%1' else '%1' || (i%3) end as long_text, "
                                        "case when i%2=0 then 'x' else 'x' || (i%1500) end as half, "
                                        "'同一' as same from n order by i")
                             .arg(longText)
            << none << false;
        // Texts of one length, more of them than a column remembers, repeating
        // in an order that brings different ones to the same place.
        QTest::newRow("long list of texts of one length")
            << numbers + QStringLiteral("select 'c' || (10000 + (i*7919)%2000) as code, 'n' || (10000 + i%600) as near, "
                                        "case when i%2=0 then 'a' || (10000 + i%1024) else 'a' || (10000 + (i+512)%1024) "
                                        "end as apart from n order by i")
            << none << false;
        QTest::newRow("long list of texts of bytes no UTF-8 and of mixed kinds")
            << numbers + QStringLiteral("select case i%5 when 0 then cast(x'e88bb9ff' as text) "
                                        "when 1 then cast(x'c0af' as text) when 2 then cast(x'41efbfbd42' as text) "
                                        "when 3 then i%4 else '苹果' end, "
                                        "case when i%2=0 then i%3 when i%3=0 then 0.5 else cast(i%3 as text) end from n")
            << none << true;
        // Texts kept as the file's bytes and decoded when read: those at the
        // edges of UTF-8 (the first and last of each length, noncharacters,
        // the replacement mark itself) and those that are none (overlong
        // forms, surrogates, beyond U+10FFFF, cut sequences, stray
        // continuation bytes), alone and after runs of plain letters.
        QTest::newRow("texts at the edges of UTF-8")
            << "select cast(x'c280' as text), cast(x'dfbf' as text), cast(x'e0a080' as text), "
               "cast(x'ed9fbf' as text), cast(x'ee8080' as text), cast(x'efbfbe' as text), cast(x'efbfbf' as text), "
               "cast(x'f0908080' as text), cast(x'f48fbfbf' as text), cast(x'efbfbd' as text), "
               "cast(x'e080af' as text), cast(x'c1bf' as text), cast(x'eda080' as text), cast(x'edbfbf' as text), "
               "cast(x'f08f8080' as text), cast(x'f4908080' as text), cast(x'f5808080' as text), "
               "cast(x'f888808080' as text), cast(x'80' as text), cast(x'bf41' as text), cast(x'e88b' as text), "
               "cast(x'f09f98' as text), cast(x'e841' as text), cast(x'e8bf41' as text), "
               "cast(x'41424344454647e88b' as text), cast(x'414243444546474849e88bb9' as text), "
               "cast(x'4142434445464748ff' as text), cast(x'41424344454647484142434445464748' as text), "
               "cast(x'e88bb900e88bb9' as text), cast(x'efbbbf41' as text)"
            << none << true;
        QTest::newRow("no such column") << "select nothere from kzm_q" << none << false;
        QTest::newRow("no such table") << "select * from kzm_nothere" << none << false;
        QTest::newRow("syntax") << "select from where" << none << false;
        QTest::newRow("two statements") << "select 1; select 2" << none << true;
        QTest::newRow("too many values") << "select id from kzm_q where id = ?" << SqlParams{1, 2} << true;
    }

    void sameValuesAsGenericLayer()
    {
        QFETCH(QString, sql);
        QFETCH(SqlParams, params);
        QFETCH(bool, sqliteOnly);
        TestDatabase db;
        if (sqliteOnly && engine::IsServer()) QSKIP("a statement of the embedded engine");
        MakeTable();
        const Loaded want = ThroughGenericLayer(sql, params);
        // Twice: the second run takes the statement prepared by the first.
        for (int run = 0; run < 2; ++run) CompareLoads(want, ThroughQuery(sql, params));
        if (QTest::currentTestFailed()) return;
        // The statement reads nothing after it: a write waits on no reader.
        ExecSql(QStringLiteral("update kzm_q set t_n = t_n"));
    }

    // Values a caller or a worksheet loads read back as they were given:
    // type, value and whether null, whatever their kind; a short row is
    // filled with values of no type, a long one cut to the fields.
    void loadedRowsReadBackAsGiven()
    {
        const QVector<QVariant> given = {QVariant(),
                                         QVariant(QMetaType::fromType<QString>()),
                                         QVariant(QString()),
                                         QVariant(QStringLiteral("")),
                                         QVariant(QStringLiteral("苹果 Apple")),
                                         QVariant(int(7)),
                                         QVariant(qint64(1) << 40),
                                         QVariant(std::numeric_limits<qint64>::min()),
                                         QVariant(0.1),
                                         QVariant(-0.0),
                                         QVariant(QMetaType::fromType<double>()),
                                         QVariant(QMetaType::fromType<qlonglong>()),
                                         QVariant(true),
                                         QVariant(QByteArray("\x00\xff", 2)),
                                         QVariant(QByteArray()),
                                         QVariant(QDate(2026, 12, 16)),
                                         QVariant::fromValue(Money::fromString(QStringLiteral("12.5")))};
        QStringList names;
        for (int c = 0; c < given.size(); ++c) names << QStringLiteral("f%1").arg(c);
        QVector<QVariant> reversed(given.rbegin(), given.rend());
        QVector<QVariant> longer = given;
        longer << QVariant(QStringLiteral("cut"));
        Query q(QStringLiteral("Q_Rows"));
        q.loadRows(names, QVector<ColumnKind>(names.size(), ColumnKind::Other), {given, reversed, given.mid(0, 2), longer});
        QCOMPARE(q.rowCountAll(), 4);
        QCOMPARE(q.recordCount(), 4);
        const QVector<QVector<QVariant>> want = {given, reversed, given.mid(0, 2) + QVector<QVariant>(given.size() - 2),
                                                 given};
        for (int r = 0; r < want.size(); ++r) {
            for (int c = 0; c < names.size(); ++c) {
                for (const QVariant& got : {q.rawValue(r, c), q.value(r, c)}) {
                    const QString d = Difference(want[r][c], got);
                    if (!d.isEmpty()) QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(d)));
                }
            }
        }
        QVERIFY(!q.rawValue(0, names.size()).isValid());
        QVERIFY(!q.rawValue(4, 0).isValid());
        q.setRecNo(1);
        QCOMPARE(q.field(QStringLiteral("f12")).value(), QVariant(QStringLiteral("苹果 Apple")));
        QVERIFY(q.field(QStringLiteral("f15")).isNull());
        QVERIFY(!q.field(QStringLiteral("f13")).isNull());
    }

    // Edits, appended and deleted rows over a long list read from the table:
    // afterwards the query holds what the table reads afresh (in the text form
    // of each value, and null where null), the changed rows changed and every
    // other row and cell as it was; the filters and locate read the changes.
    void editsOverHeldRows()
    {
        TestDatabase db;
        MakeTable();
        {
            Transaction t;
            for (int i = 0; i < 300; ++i)
                ExecSql(QStringLiteral("insert into kzm_q (t_n, t_name, t_txt, t_je, t_r) values (?, ?, ?, ?, ?)"),
                        {i, QStringLiteral("名称%1 Name").arg(i % 7), i % 3 ? SqlValue(QStringLiteral("备注%1").arg(i)) : SqlValue::null(),
                         Money::fromString(QStringLiteral("%1.25").arg(i)), QVariant(i / 8.0)});
            t.commit();
        }
        const QString sql = QStringLiteral("select id, t_name, t_n, t_je, t_txt, t_r, t_d from kzm_q order by id");
        Query q(QStringLiteral("Q_Edit"));
        q.setSql(sql);
        q.open();
        const auto holdsTable = [&](const char* step) {
            const Loaded fresh = ThroughGenericLayer(sql, {});
            if (q.rowCountAll() != fresh.rows.size())
                return QStringLiteral("%1: %2 rows held, %3 in the table").arg(QLatin1String(step)).arg(q.rowCountAll()).arg(fresh.rows.size());
            for (int r = 0; r < fresh.rows.size(); ++r) {
                for (int c = 0; c < fresh.names.size(); ++c) {
                    const QVariant held = q.rawValue(r, c), want = fresh.rows[r][c];
                    const ColumnKind k = q.columnKind(c);
                    if (held.isNull() != want.isNull() || Query::textOf(held, k) != Query::textOf(want, k))
                        return QStringLiteral("%1: row %2 column %3: held %4, table %5")
                            .arg(QLatin1String(step)).arg(r).arg(c).arg(Query::textOf(held, k), Query::textOf(want, k));
                }
            }
            return QString();
        };
        QString d;

        q.setRecNo(150);
        const qint64 edited = q.field(QStringLiteral("id")).asInt64();
        const QString before = q.str(QStringLiteral("t_name"));
        q.edit();
        q.setValue(QStringLiteral("t_name"), QStringLiteral("改过的名称"));
        q.setValue(QStringLiteral("t_txt"), SqlValue::null());
        q.setValue(QStringLiteral("t_d"), QStringLiteral("2026-12-16"));
        QCOMPARE(q.str(QStringLiteral("t_name")), QStringLiteral("改过的名称")); // the edit is read while editing
        q.post();
        QVERIFY2((d = holdsTable("edit")).isEmpty(), qPrintable(d));
        QCOMPARE(q.str(QStringLiteral("t_name")), QStringLiteral("改过的名称"));
        QVERIFY(q.field(QStringLiteral("t_txt")).isNull());
        QVERIFY(before != q.str(QStringLiteral("t_name")));

        q.setRecNo(10);
        const QString kept = q.str(QStringLiteral("t_name"));
        q.edit();
        q.setValue(QStringLiteral("t_name"), QStringLiteral("不留"));
        q.cancel();
        QCOMPARE(q.str(QStringLiteral("t_name")), kept);
        QVERIFY2((d = holdsTable("cancel")).isEmpty(), qPrintable(d));

        q.append();
        q.setValue(QStringLiteral("t_name"), QStringLiteral("新行 New"));
        q.setValue(QStringLiteral("t_n"), 5);
        q.setValue(QStringLiteral("t_txt"), QString());
        q.post();
        QVERIFY2((d = holdsTable("append")).isEmpty(), qPrintable(d));
        QCOMPARE(q.recNo(), q.recordCount() - 1);
        QCOMPARE(q.str(QStringLiteral("t_name")), QStringLiteral("新行 New"));
        QCOMPARE(q.str(QStringLiteral("t_txt")), QString());
        QVERIFY(!q.field(QStringLiteral("t_txt")).isNull()); // the empty text, not null
        const qint64 added = q.field(QStringLiteral("id")).asInt64();

        q.setRecNo(20);
        q.deleteRecord();
        QVERIFY2((d = holdsTable("delete")).isEmpty(), qPrintable(d));
        q.append();
        q.setValue(QStringLiteral("t_name"), QStringLiteral("删后新行"));
        q.post();
        QVERIFY2((d = holdsTable("append after a deletion")).isEmpty(), qPrintable(d));
        q.setRecNo(q.recordCount() - 3);
        q.deleteRecord();
        QVERIFY2((d = holdsTable("delete near the end")).isEmpty(), qPrintable(d));

        q.setKeywordFilter({QStringLiteral("t_txt"), QStringLiteral("t_name")}, QStringLiteral("改过"));
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(QStringLiteral("id")).asInt64(), edited);
        q.setKeywordFilter({QStringLiteral("t_name")}, QStringLiteral("name"));
        QCOMPARE(q.recordCount(), int(QueryInt(QStringLiteral("select count(*) from kzm_q where lower(t_name) like '%name%'"))));
        q.setKeywordFilter({QStringLiteral("t_txt")}, QStringLiteral("备注29"));
        QCOMPARE(q.recordCount(), int(QueryInt(QStringLiteral("select count(*) from kzm_q where t_txt like '%备注29%'"))));
        QVERIFY(q.recordCount() > 1);
        q.clearFilter();
        q.setFilter([](const Query& r, int row) { return r.rawValue(row, 4).isNull(); });
        QCOMPARE(q.recordCount(), int(QueryInt(QStringLiteral("select count(*) from kzm_q where t_txt is null"))));
        q.clearFilter();
        QVERIFY(q.locate(QStringLiteral("t_name"), QStringLiteral("改过的名称")));
        QCOMPARE(q.field(QStringLiteral("id")).asInt64(), edited);
        QVERIFY(q.locate(QStringLiteral("t_name"), QStringLiteral("新行 new"), true));
        QCOMPARE(q.field(QStringLiteral("id")).asInt64(), added);
        QVERIFY(!q.locate(QStringLiteral("t_name"), QStringLiteral("新行 new")));
        q.setRecNo(150);
        const qint64 at = q.field(QStringLiteral("id")).asInt64();
        q.refresh();
        QVERIFY2((d = holdsTable("refresh")).isEmpty(), qPrintable(d));
        QCOMPARE(q.field(QStringLiteral("id")).asInt64(), at);
    }

    // A list over many blocks of the query's store: rows of a few thousand,
    // texts repeated and distinct, short and long (one longer than a block),
    // read back as the generic layer reads them; deletions at the first row,
    // around the blocks' boundaries and near the end, and an appended row,
    // leave what the table reads afresh; opened again and again it holds the
    // same rows.
    void rowsOverManyBlocks()
    {
        TestDatabase db;
        MakeTable();
        {
            Transaction t;
            const QString insert =
                QStringLiteral("insert into kzm_q (t_n, t_name, t_txt, t_r) values (?, ?, ?, ?)");
            for (int i = 0; i < 5000; ++i) {
                const SqlValue txt = i % 5 == 0   ? SqlValue::null()
                                     : i == 2500  ? SqlValue(QString(40000, QChar(u'长')))
                                     : i % 7 == 0 ? SqlValue(QStringLiteral("较长的备注 %1 ").arg(i).repeated(12))
                                                  : SqlValue(QStringLiteral("备注%1").arg(i));
                ExecSql(insert, {i, QStringLiteral("名称%1").arg(i % 300), txt, QVariant(i / 4.0)});
            }
            t.commit();
        }
        const QString sql = QStringLiteral("select id, t_n, t_name, t_txt, t_r from kzm_q order by id");
        Query q(QStringLiteral("Q_Blocks"));
        q.setSql(sql);
        q.open();
        CompareLoads(ThroughGenericLayer(sql, {}), Held(q));
        if (QTest::currentTestFailed()) return;
        for (const int row : {0, 1022, 1023, 2046, 3000, 4990}) {
            q.setRecNo(row);
            q.deleteRecord();
            CompareLoads(ThroughGenericLayer(sql, {}), Held(q));
            if (QTest::currentTestFailed()) return;
        }
        q.append();
        q.setValue(QStringLiteral("t_name"), QStringLiteral("新行"));
        q.setValue(QStringLiteral("t_n"), 5);
        q.post();
        const Loaded fresh = ThroughGenericLayer(sql, {});
        QCOMPARE(q.rowCountAll(), fresh.rows.size());
        for (int c = 0; c < fresh.names.size(); ++c)
            QCOMPARE(Query::textOf(q.rawValue(q.rowCountAll() - 1, c), q.columnKind(c)),
                     Query::textOf(fresh.rows.last()[c], q.columnKind(c)));
        for (int run = 0; run < 3; ++run) {
            q.close();
            q.open();
            CompareLoads(fresh, Held(q));
            if (QTest::currentTestFailed()) return;
        }
    }

    // Statements run in turn: one list of their rows, each statement's after
    // those of the one before and as that statement gives them, the columns
    // named and kinded by the first (the second's differ); a reopening runs
    // them all again. One that fails leaves the query closed, holding nothing,
    // and names itself; a plain statement given afterwards runs alone.
    void statementsInTurn()
    {
        TestDatabase db;
        MakeTable();
        const SqlText first{QStringLiteral("select id, t_name, t_je from kzm_q where id in (3, 1) order by id desc"), {}};
        const SqlText second{QStringLiteral("select id, t_d as d, 0 as z from kzm_q where id = ?"), {2}};
        const SqlText none{QStringLiteral("select id, t_name, t_je from kzm_q where id < 0"), {}};
        Loaded want = ThroughGenericLayer(first.sql, first.params);
        want.rows += ThroughGenericLayer(second.sql, second.params).rows;
        QCOMPARE(want.rows.size(), 3);
        Query q(QStringLiteral("Q_Load"));
        q.setSqlInTurn({none, first, none, second});
        for (int run = 0; run < 2; ++run) {
            if (run == 0) q.open();
            else q.refresh();
            CompareLoads(want, Held(q));
            if (QTest::currentTestFailed()) return;
        }

        const SqlText failing{QStringLiteral("select nothere from kzm_q"), {}};
        q.setSqlInTurn({first, failing, second});
        try {
            q.open();
            QFAIL("a list whose second statement fails opened");
        } catch (const DbError& e) {
            QCOMPARE(e.statement(), failing.sql);
        }
        QVERIFY(!q.active());
        QCOMPARE(q.rowCountAll(), 0);
        QCOMPARE(q.fieldCount(), 0);
        q.setSql(second.sql, second.params);
        q.open();
        QCOMPARE(q.rowCountAll(), 1);
        QCOMPARE(q.fieldNames(), (QStringList{"id", "d", "z"}));
    }

    // A row the engine fails to give fails the statement: the query holds
    // nothing and tells the statement.
    void failurePartWay()
    {
        TestDatabase db;
        if (engine::IsServer()) QSKIP("the server fails before the first row");
        MakeTable();
        Query q(QStringLiteral("Q_Load"));
        q.setSql(QStringLiteral("select id, abs(t_big) from kzm_q order by id"));
        try {
            q.open();
            QFAIL("a statement that failed on its fourth row opened");
        } catch (const DbError& e) {
            QCOMPARE(e.statement(), q.sql());
            QVERIFY2(e.detail().contains(QStringLiteral("overflow")), qPrintable(e.detail()));
        }
        QVERIFY(!q.active());
        QCOMPARE(q.rowCountAll(), 0);
        QCOMPARE(q.fieldCount(), 0);
        // The connection is usable again at once, the same statement with it.
        q.setSql(QStringLiteral("select id, abs(t_big) from kzm_q where id < ? order by id"), {4});
        q.open();
        QCOMPARE(q.recordCount(), 3);
        ExecSql(QStringLiteral("delete from kzm_q where id = 4"));
        QCOMPARE(QueryScalar(QStringLiteral("select count(*) from kzm_q")), QStringLiteral("3"));
    }

    // Values bound to a written row are stored as given, whichever way the
    // statement runs: texts with quotes, backslashes, marks and other
    // scripts, the empty text apart from NULL, amounts at the ends of their
    // range, whole numbers beyond 32 bits, reals; and a statement run again
    // takes its new values.
    void boundValuesStoredAsGiven_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<SqlValue>("value");
        QTest::addColumn<QString>("stored"); // as QueryScalar reads it; "<null>" for SQL NULL
        QTest::newRow("text") << "t_name" << SqlValue(QStringLiteral("苹果 Apple")) << "苹果 Apple";
        QTest::newRow("quotes and marks") << "t_name" << SqlValue(QStringLiteral("a'b''c ? $1 \"d\""))
                                          << "a'b''c ? $1 \"d\"";
        QTest::newRow("backslashes") << "t_txt" << SqlValue(QStringLiteral("C:\\数据\\n\\\\")) << "C:\\数据\\n\\\\";
        QTest::newRow("lines and tabs") << "t_txt" << SqlValue(QStringLiteral("一\n二\t三\r")) << "一\n二\t三\r";
        QTest::newRow("empty text") << "t_txt" << SqlValue(QString()) << "";
        QTest::newRow("null") << "t_txt" << SqlValue::null() << "<null>";
        QTest::newRow("amount") << "t_je" << SqlValue(Money::fromString(QStringLiteral("-98765432109.8765")))
                                << "-98765432109.8765";
        QTest::newRow("small amount") << "t_je" << SqlValue(Money::fromString(QStringLiteral("0.0001"))) << "0.0001";
        QTest::newRow("whole amount") << "t_je" << SqlValue(Money(100000)) << "100000";
        QTest::newRow("integer") << "t_int" << SqlValue(-2147483647) << "-2147483647";
        QTest::newRow("big integer") << "t_big" << SqlValue(std::numeric_limits<qint64>::min())
                                     << QString::number(std::numeric_limits<qint64>::min());
        QTest::newRow("flag") << "t_flag" << SqlValue(true) << "True";
        QTest::newRow("real") << "t_r" << SqlValue(QVariant(0.5)) << "0.5";
        // Texts longer than a statement's usual room for its values.
        QTest::newRow("long text") << "t_txt" << SqlValue(QString(3000, QChar(0x6570)) + QStringLiteral("end"))
                                   << QString(3000, QChar(0x6570)) + QStringLiteral("end");
        // Values as a row read gives them.
        QTest::newRow("null text of a row") << "t_txt" << SqlValue(QVariant(QMetaType::fromType<QString>()))
                                            << "<null>";
        QTest::newRow("text of a row") << "t_name" << SqlValue(QVariant(QStringLiteral("梨"))) << "梨";
        QTest::newRow("whole number of a row") << "t_big" << SqlValue(QVariant(qint64(1) << 40))
                                               << QString::number(qint64(1) << 40);
    }

    void boundValuesStoredAsGiven()
    {
        QFETCH(QString, column);
        QFETCH(SqlValue, value);
        QFETCH(QString, stored);
        TestDatabase db;
        MakeTable();
        const QString insert = QStringLiteral("insert into kzm_q (t_n, %1) values (?, ?)").arg(column);
        ExecSql(insert, {100, value});
        ExecSql(insert, {101, SqlValue(QStringLiteral("0"))}); // the same statement, other values
        const QString read = QStringLiteral("select %1, %1 is null from kzm_q where t_n=?").arg(column);
        Query q(QStringLiteral("Q_Load"));
        q.setSql(read, {100});
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(0, 1).toBool() ? QStringLiteral("<null>") : q.text(0, 0), stored);
        QCOMPARE(QueryScalar(QStringLiteral("select %1 from kzm_q where t_n=?").arg(column), {100}),
                 stored == QLatin1String("<null>") ? QString() : stored);
        QVERIFY(RowExists(QStringLiteral("select 1 from kzm_q where t_n=?"), {101}));
        QVERIFY(!RowExists(QStringLiteral("select 1 from kzm_q where t_n=?"), {102}));
        QCOMPARE(ExecSql(QStringLiteral("update kzm_q set t_d=? where t_n>=?"), {QStringLiteral("x"), 100}), 2);
    }

    // On the server the program's statements run on the connection's own
    // handle, each prepared once under a name of ours: in a transaction
    // whose start ran a statement of the driver's, and again in the next.
    void serverStatementsPreparedOnce()
    {
        TestDatabase db;
        if (!engine::IsServer()) QSKIP("the server's own handle");
        MakeTable();
        const auto prepared = [] {
            return QueryInt(QStringLiteral("select count(*) from pg_prepared_statements where name like 'kzm_s%'"));
        };
        const QString insert = QStringLiteral("insert into kzm_q (t_n, t_name) values (?, ?)");
        RunInTransaction([&] { ExecSql(insert, {600, QStringLiteral("a")}); });
        const qint64 kept = prepared();
        QVERIFY2(kept >= 2, qPrintable(QString::number(kept))); // the insert and the count
        RunInTransaction([&] { ExecSql(insert, {601, QStringLiteral("b")}); });
        QCOMPARE(prepared(), kept);
        QCOMPARE(QueryScalar(QStringLiteral("select count(*) from kzm_q where t_n in (600, 601)")), QStringLiteral("2"));
    }

    // A statement of thousands of values (as bulk writes make) runs, and the
    // connection goes on working after it.
    void manyValuesInOneStatement()
    {
        TestDatabase db;
        MakeTable();
        constexpr int rows = 4000;
        QString sql = QStringLiteral("insert into kzm_q (t_n, t_name, t_je, t_big) values ");
        SqlParams values;
        for (int i = 0; i < rows; ++i) {
            sql += i ? QStringLiteral(", (?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?)");
            values << 1000 + i << QStringLiteral("行%1").arg(i) << Money(i) << qint64(i) * 3;
        }
        QCOMPARE(ExecSql(sql, values), rows);
        QCOMPARE(QueryScalar(QStringLiteral("select count(*) from kzm_q where t_n>=1000")), QString::number(rows));
        QCOMPARE(QueryScalar(QStringLiteral("select t_name from kzm_q where t_n=?"), {1000 + rows - 1}),
                 QStringLiteral("行%1").arg(rows - 1));
    }

    // Every statement is told to the statement hook once, whichever way it
    // runs: a statement the engine refuses, one whose rows only the generic
    // layer reads, one prepared before; a refused statement inside a
    // transaction fails with the engine's own words for it, and the
    // transaction takes nothing of the unit.
    void statementsToldOnceAndFailuresAsTheyAre()
    {
        TestDatabase db;
        MakeTable();
        QStringList told;
        SetStatementHook([&](const QString& sql) { told << sql; });
        struct Unhook {
            ~Unhook() { SetStatementHook(nullptr); }
        } unhook;
        const QString count = QStringLiteral("select count(*) from kzm_q where t_n=?");
        const QString dated = engine::IsServer() ? QStringLiteral("select current_date, id from kzm_q where t_n=?")
                                                 : QStringLiteral("select date('now'), id from kzm_q where t_n=?");
        const QString missing = QStringLiteral("select nothere from kzm_q where t_n=?");
        const QString insert = QStringLiteral("insert into kzm_q (t_n, t_name) values (?, ?)");
        for (int run = 0; run < 2; ++run) {
            told.clear();
            QCOMPARE(QueryScalar(count, {7}), QStringLiteral("1"));
            Query q(QStringLiteral("Q_Load"));
            q.setSql(dated, {7});
            q.open();
            QCOMPARE(q.recordCount(), 1);
            QString failure;
            try {
                RunInTransaction([&] {
                    ExecSql(insert, {500, QStringLiteral("unit")});
                    QueryScalar(missing, {7});
                });
            } catch (const DbError& e) {
                failure = e.detail();
            }
            QVERIFY2(failure.contains(QStringLiteral("nothere")), qPrintable(failure));
            QCOMPARE(QueryScalar(QStringLiteral("select count(*) from kzm_q where t_n=500")), QStringLiteral("0"));
            QCOMPARE(told.count(count), 1);
            QCOMPARE(told.count(dated), 1);
            QCOMPARE(told.count(missing), 1);
            QCOMPARE(told.count(insert), 1);
        }
        // The connection goes on working after the failures.
        ExecSql(insert, {501, QStringLiteral("after")});
        QCOMPARE(QueryScalar(QStringLiteral("select t_name from kzm_q where t_n=501")), QStringLiteral("after"));
    }
};

KZM_TEST_GUILESS(TestQueryLoad)

} // namespace test_query_load

#include "test_query_load.moc"
