// Data access: scalars, errors, table drops, text forms, engine functions,
// transactions, the user's text for engine failures, and database files that
// are missing, damaged, foreign or on a network share.
#include "core/datamodule.h"
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "fixture.h"
#include "testmain.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QScopeGuard>
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>

namespace test_dcomm {

namespace {
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The book of a program folder with 400 goods and one page of their table
// damaged: its header and first cell pointers overwritten. `pageOfGoods`
// finds the page, on the open book. Gives the file's bytes as written.
QByteArray DamageGoodsPage(const QString& path, const char* pageOfGoods)
{
    int page = 0, pageSize = 0;
    {
        TF_DataModule dm(true);
        RunInTransaction([] {
            for (int i = 0; i < 400; ++i)
                ExecSql("insert into kzm_goods (g_sn, g_name) values (?, ?)",
                        {QString::number(10010000 + i), QString("商品%1").arg(i)});
        });
        page = QueryScalar(QString::fromLatin1(pageOfGoods)).toInt();
        pageSize = QueryScalar("pragma page_size").toInt();
    }
    QByteArray bytes = FileBytes(path);
    if (page <= 1 || bytes.size() < page * pageSize) qFatal("DamageGoodsPage: no page %d of the goods", page);
    for (int i = 0; i < 64; ++i) bytes[(page - 1) * pageSize + i] = char(0xFF);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("DamageGoodsPage: cannot write the book");
    return bytes;
}

struct ProbeReset {
    ~ProbeReset() { SetFileSystemProbe(nullptr); }
};

// A second copy of the program on the same file: its own connection.
class OtherCopy {
public:
    explicit OtherCopy(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "OtherCopy");
        db.setDatabaseName(path);
        QVERIFY(db.open());
    }
    ~OtherCopy()
    {
        {
            QSqlDatabase db = QSqlDatabase::database("OtherCopy", false);
            QSqlQuery(db).exec("rollback");
            db.close();
        }
        QSqlDatabase::removeDatabase("OtherCopy");
    }
    bool exec(const QString& sql) { return QSqlQuery(QSqlDatabase::database("OtherCopy", false)).exec(sql); }
};
} // namespace

class TestDcomm : public QObject {
    Q_OBJECT
private:
    static void makeTable()
    {
        ExecSql(QString("create table kzm_t (%1, t_name %2, t_je numeric(19,4), t_flag %3 not null default 0, t_n int)")
                    .arg(engine::IdColumnDdl(), engine::TextTypeDdl(), engine::FlagTypeDdl()));
    }

private slots:
    void scalarsAndErrors()
    {
        TestDatabase db;
        makeTable();
        QCOMPARE(QueryScalar("select t_name from kzm_t"), QString());          // no row
        ExecSql("insert into kzm_t (t_name, t_je) values (?, ?)", {SqlValue::null(), Money::fromString("1.5")});
        QCOMPARE(QueryScalar("select t_name from kzm_t"), QString());          // null
        QCOMPARE(QueryScalar("select t_je from kzm_t"), QString("1.5"));
        QVERIFY_THROWS_EXCEPTION(DbError, QueryScalar("select nothere from kzm_t"));
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("insert into kzm_missing values (1)"));
        // A typed value never becomes statement text.
        const QString evil = "x'; drop table kzm_t; --";
        ExecSql("insert into kzm_t (t_name) values (?)", {evil});
        QCOMPARE(QueryScalar("select t_name from kzm_t where t_name=?", {evil}), evil);
        QVERIFY(TableExists("kzm_t"));
        // An empty QString binds as empty text, not null.
        ExecSql("insert into kzm_t (t_name) values (?)", {QString()});
        QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name=''"), QString("1"));
    }

    // Every kind of value a statement binds reaches the engine as the same
    // value, however the statement runs (the server's own handle writes the
    // values' texts itself): texts as given, a null text as null, whole
    // numbers and reals of every size, plain or in a variant.
    void valuesOfEveryKindBind()
    {
        TestDatabase db;
        makeTable();
        struct Case {
            SqlValue name;
            SqlValue amount;
            QString nameRead, amountRead;
        };
        const QList<Case> cases{
            {QStringLiteral("欠款2016-01-19:KF160119010001收款10元"), Money::fromString("16371.52"),
             QStringLiteral("欠款2016-01-19:KF160119010001收款10元"), QStringLiteral("16371.52")},
            {QString(), Money::fromString("-2470.75"), QStringLiteral(""), QStringLiteral("-2470.75")},
            {SqlValue(QVariant(QString())), Money(1500000), QString(), QStringLiteral("1500000")},
            {SqlValue(QVariant(QStringLiteral("ü'x"))), SqlValue(QVariant(1e6)), QStringLiteral("ü'x"), QStringLiteral("1000000")},
            {QStringLiteral("a"), SqlValue(QVariant(0.1)), QStringLiteral("a"), QStringLiteral("0.1")},
            {QStringLiteral("b"), Money::fromString("0.0001"), QStringLiteral("b"), QStringLiteral("0.0001")},
            {QStringLiteral("c"), SqlValue(QVariant(12345678.9)), QStringLiteral("c"), QStringLiteral("12345678.9")},
            {QStringLiteral("d"), 7, QStringLiteral("d"), QStringLiteral("7")},
            {QStringLiteral("e"), qint64(-9000000000), QStringLiteral("e"), QStringLiteral("-9000000000")},
            {QStringLiteral("f"), SqlValue(QVariant(3u)), QStringLiteral("f"), QStringLiteral("3")},
            {QStringLiteral("g"), SqlValue(QVariant(-0.5)), QStringLiteral("g"), QStringLiteral("-0.5")},
            {QStringLiteral("h"), SqlValue::null(), QStringLiteral("h"), QString()},
        };
        for (const Case& c : cases) {
            ExecSql("delete from kzm_t");
            ExecSql("insert into kzm_t (t_name, t_je) values (?, ?)", {c.name, c.amount});
            QCOMPARE(QueryScalar("select t_name from kzm_t"), c.nameRead);
            QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name is null"),
                     QString(c.nameRead.isNull() ? "1" : "0"));
            QCOMPARE(QueryScalar("select t_je from kzm_t"), c.amountRead);
            // The same kept statement once more, its values found by them.
            if (!c.nameRead.isNull())
                QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name=?", {c.name}), QString("1"));
        }
    }

    // A kept statement binds each kind of value as the general path binds
    // it: the same values stored (money rounded to four places, large and
    // negative amounts, NULLs, texts of every script and length), and its
    // columns read back as the general reads give them.
    void keptStatementsBindAndRead()
    {
        TestDatabase db;
        makeTable();
        struct Case {
            const char* what;
            std::function<void(Statement&)> bind; // t_name, t_je, t_n
            SqlParams general;                    // the same values
        };
        const QString longText = QStringLiteral("欠款2016-01-19:KF160119010001收款10元，客户〈华东〉备注：第三季度结清");
        // Texts bound to many runs: converted once, the same values each run.
        const RepeatedText repeated(longText), repeatedNull{QString()};
        const QList<Case> cases{
            {"text of 32+ characters, CJK",
             [&](Statement& s) { s.values(longText, Money::fromString("16371.52"), 7); },
             {longText, Money::fromString("16371.52"), 7}},
            {"amount over a million",
             [](Statement& s) { s.values(QStringLiteral("a"), Money::fromString("1500000.5"), qint64(2000000000)); },
             {QStringLiteral("a"), Money::fromString("1500000.5"), qint64(2000000000)}},
            {"negative amount",
             [](Statement& s) { s.values(QStringLiteral("b"), Money::fromString("-2470.75"), -3); },
             {QStringLiteral("b"), Money::fromString("-2470.75"), -3}},
            {"amount rounded to four places",
             [](Statement& s) { s.values(QStringLiteral("c"), Money::fromString("0.00005"), 0); },
             {QStringLiteral("c"), Money::fromString("0.00005"), 0}},
            {"empty and null text",
             [](Statement& s) { s.bind(QString()).bind(std::optional<Money>()).bindNull(); },
             {QString(), SqlValue::null(), SqlValue::null()}},
            {"null in a general value",
             [](Statement& s) { s.values(SqlValue(QVariant(QString())), std::optional<Money>(Money(3)), SqlValue(QVariant(5))); },
             {SqlValue(QVariant(QString())), Money(3), SqlValue(QVariant(5))}},
            {"repeated text, first run",
             [&](Statement& s) { s.values(repeated, Money(1), 1); },
             {longText, Money(1), 1}},
            {"repeated text, runs after",
             [&](Statement& s) { s.values(repeated, Money(2), 2); },
             {longText, Money(2), 2}},
            {"repeated null text is the empty text",
             [&](Statement& s) { s.values(repeatedNull, Money(), 3); },
             {QString(), Money(), 3}},
            {"ASCII head, CJK and a character beyond the basic plane after",
             [](Statement& s) { s.values(QStringLiteral("KF160119010001收款\U00020000元"), Money(4), 4); },
             {QStringLiteral("KF160119010001收款\U00020000元"), Money(4), 4}},
            {"an accented letter in the middle of four ASCII ones",
             [](Statement& s) { s.values(QStringLiteral("100001 caf\u00e9 12"), Money(5), 5); },
             {QStringLiteral("100001 caf\u00e9 12"), Money(5), 5}},
            {"quotes stay values",
             [](Statement& s) { s.values(QStringLiteral("x'; drop table kzm_t; --"), Money(), 1); },
             {QStringLiteral("x'; drop table kzm_t; --"), Money(), 1}},
        };
        static const KeptSql insert(u"insert into kzm_t (t_name, t_je, t_n) values (?, ?, ?)");
        static const KeptSql read(u"select t_name, t_je, t_n, id from kzm_t order by id");
        for (const Case& c : cases) {
            ExecSql("delete from kzm_t");
            ExecSql("insert into kzm_t (t_name, t_je, t_n) values (?, ?, ?)", c.general);
            Statement typed(insert);
            c.bind(typed);
            QCOMPARE(typed.exec(), 1);
            // Both rows alike, column by column, in what the engine holds.
            for (const char* column : {"t_name", "t_je", "t_n"}) {
                const QString sql = QStringLiteral("select %1 from kzm_t order by id").arg(column);
                Query q("rows");
                q.setSql(sql);
                q.open();
                QCOMPARE(q.recordCount(), 2);
                QVERIFY2(q.value(0, 0) == q.value(1, 0) && q.value(0, 0).isNull() == q.value(1, 0).isNull(),
                         qPrintable(QStringLiteral("%1, %2: %3 against %4")
                                        .arg(c.what, column, q.value(0, 0).toString(), q.value(1, 0).toString())));
            }
            // Read back in place as the general read gives them.
            Query general("general");
            general.setSql(read.text());
            general.open();
            Statement rows(read);
            int row = 0;
            while (rows.next()) {
                for (int col = 0; col < 3; ++col) {
                    QCOMPARE(rows.textAt(col), general.text(row, col));
                    QCOMPARE(rows.textAt(col).isNull(), general.text(row, col).isNull());
                    QCOMPARE(rows.isNullAt(col), general.value(row, col).isNull());
                    QCOMPARE(rows.valueAt(col), general.value(row, col));
                }
                QCOMPARE(rows.moneyAt(1), Money::fromVariant(general.value(row, 1)));
                QCOMPARE(rows.int64At(2), general.value(row, 2).toLongLong());
                QCOMPARE(rows.int64At(3), general.value(row, 3).toLongLong());
                ++row;
            }
            QCOMPARE(row, 2);
            QVERIFY(!rows.next()); // stays at its end
        }
        QCOMPARE(QueryScalar("select t_je from kzm_t where t_name=?", {QStringLiteral("x'; drop table kzm_t; --")}),
                 QString("0"));
        ExecSql("delete from kzm_t");
        Statement(insert).values(QStringLiteral("r"), Money::fromString("0.00015"), 1).exec();
        QCOMPARE(QueryScalar("select t_je from kzm_t"), QString("0.0002"));
    }

    // A kept statement that fails says so as the general path does, leaves
    // nothing written, and runs again afterwards; the statement hook sees it
    // first and can stop it; a run inside a run of the same statement and a
    // transaction given up behave as on the general path.
    void keptStatementFailures()
    {
        TestDatabase db;
        makeTable();
        // (The first line: the server's goes on to name the statement it prepared.)
        const auto messageOf = [](const std::function<void()>& run) {
            try {
                run();
            } catch (const DbError& e) {
                return e.message().section(u'\n', 0, 0);
            }
            return QStringLiteral("(no failure)");
        };
        // Refused by the engine when prepared, and when run.
        static const KeptSql missing(u"insert into kzm_t (t_nothere) values (?)");
        QCOMPARE(messageOf([] { Statement(missing).bind(1).exec(); }),
                 messageOf([] { ExecSql(missing.text(), {1}); }));
        static const KeptSql notNull(u"insert into kzm_t (t_name, t_flag) values (?, ?)");
        const QString refused = messageOf([] { ExecSql(notNull.text(), {QStringLiteral("n"), SqlValue::null()}); });
        QVERIFY(refused != QStringLiteral("(no failure)"));
        QCOMPARE(messageOf([] { Statement(notNull).values(QStringLiteral("n")).bindNull().exec(); }), refused);
        QCOMPARE(QueryInt("select count(*) from kzm_t"), 0);
        // Too few values.
        QVERIFY(messageOf([] { Statement(notNull).values(QStringLiteral("n")).exec(); }) != "(no failure)");
        QCOMPARE(Statement(notNull).values(QStringLiteral("n"), 0).exec(), 1);

        // The hook sees the text first; a failure there stops the statement.
        QStringList seen;
        SetStatementHook([&](const QString& sql) {
            seen << sql;
            if (sql.contains("values ('stop'")) throw DbError("stopped", sql);
        });
        auto unhook = qScopeGuard([] { SetStatementHook(nullptr); });
        static const KeptSql stop(u"insert into kzm_t (t_name, t_flag) values ('stop', ?)");
        QCOMPARE(messageOf([] { Statement(stop).bind(1).exec(); }), QStringLiteral("stopped"));
        QCOMPARE(seen, QStringList{stop.text()});
        QCOMPARE(QueryInt("select count(*) from kzm_t where t_name='stop'"), 0);
        unhook.dismiss();
        SetStatementHook(nullptr);
        QCOMPARE(Statement(stop).bind(1).exec(), 1);

        // Rows read while the same statement runs inside: each run its own.
        static const KeptSql names(u"select t_name from kzm_t where t_flag>=? order by id");
        QStringList outer, inner;
        Statement o(names);
        o.bind(0);
        while (o.next()) {
            outer << o.textAt(0);
            Statement i(names);
            i.bind(1);
            while (i.next()) inner << i.textAt(0);
        }
        QCOMPARE(outer, (QStringList{"n", "stop"}));
        QCOMPARE(inner, (QStringList{"stop", "stop"}));

        // Given up with its transaction.
        {
            Transaction t;
            Statement(notNull).values(QStringLiteral("gone"), 0).exec();
        }
        QCOMPARE(QueryInt("select count(*) from kzm_t where t_name='gone'"), 0);
    }

    void dropTable()
    {
        TestDatabase db;
        DropTableIfExists("kzm_never");           // nothing happens, nothing thrown
        DropTableIfExists("bad name; drop x");    // not a table name: ignored
        makeTable();
        DropTableIfExists("kzm_t");
        QVERIFY(!TableExists("kzm_t"));
    }

    void textForms()
    {
        TestDatabase db;
        makeTable();
        ExecSql("insert into kzm_t (t_name, t_je, t_flag, t_n) values ('a', ?, 1, 7)", {Money::fromString("12.5000")});
        ExecSql("insert into kzm_t (t_name) values ('b')");
        Query* q = db.dataModule()->query("Q_Test");
        OpenQuery(q, "select t_name, t_je, t_flag, t_n, t_je*3 as x, 0.1+0.2 as y from kzm_t order by id");
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(q->str("t_je"), QString("12.5"));
        QCOMPARE(q->str("t_flag"), QString("True"));
        QCOMPARE(q->str("t_n"), QString("7"));
        QCOMPARE(q->str("x"), QString("37.5"));
        QCOMPARE(q->str("y"), QString("0.3"));
        q->next();
        QCOMPARE(q->str("t_je"), QString());     // null
        QCOMPARE(q->str("t_flag"), QString("False"));
        QCOMPARE(q->money("t_je"), Money(0));
        QVERIFY(!q->field("t_flag").asBoolean());
        QVERIFY_THROWS_EXCEPTION(DbError, q->str("nosuch"));
        // Names compare without case for Latin letters.
        QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name='A'"), QString("1"));
    }

    void queryCursorFilterAndEdits()
    {
        TestDatabase db;
        makeTable();
        for (const char* n : {"苹果", "香蕉", "Apple pie"}) ExecSql("insert into kzm_t (t_name) values (?)", {n});
        Query* q = db.dataModule()->query("Q_Test");
        OpenQuery(q, "select * from kzm_t order by id");
        int seen = 0;
        for (q->first(); !q->eof(); q->next()) ++seen;
        QCOMPARE(seen, 3);
        QVERIFY(q->locate("t_name", "香蕉"));
        QCOMPARE(q->recNo(), 1);
        q->setKeywordFilter({"t_name"}, "apple");
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->model()->rowCount(), 1);
        q->clearFilter();
        // Edits are written back by id.
        q->locate("t_name", "苹果");
        q->edit();
        q->setValue("t_je", Money::fromString("3.25"));
        q->post();
        QCOMPARE(QueryScalar("select t_je from kzm_t where t_name='苹果'"), QString("3.25"));
        q->append();
        q->setValue("t_name", "梨");
        q->post();
        QVERIFY(q->field("id").asInteger() > 3);
        QCOMPARE(QueryScalar("select count(*) from kzm_t"), QString("4"));
        q->deleteRecord();
        QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name='梨'"), QString("0"));
        QCOMPARE(q->recordCount(), 3);
    }

    void engineFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("round half even 2.345") << "select round(2.345, 2)" << "2.34";
        QTest::newRow("round 2.355") << "select round(2.355, 2)" << "2.36";
        QTest::newRow("round to integer") << "select round(2.5)" << "2";
        QTest::newRow("round integer stays") << "select round(7, 2)" << "7";
        QTest::newRow("round null") << "select round(null, 2)" << "";
        QTest::newRow("len") << "select len('进销存abc')" << "6";
        QTest::newRow("iif") << "select iif(1>2, 'a', 'b')" << "b";
        QTest::newRow("sum no rows") << "select sum(x) from (select 1 as x where 1>2) as t" << "";
        QTest::newRow("total no rows") << "select total(x) from (select 1 as x where 1>2) as t" << "0";
        QTest::newRow("sum integers") << "select sum(x) from (select 2 as x union all select 3) as t" << "5";
    }
    void engineFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestDatabase db;
        QCOMPARE(QueryScalar(sql), expected);
    }

    void exactSums()
    {
        TestDatabase db;
        makeTable();
        {
            Transaction t;
            for (int i = 0; i < 10000; ++i) ExecSql("insert into kzm_t (t_je) values (?)", {Money::fromString("0.1")});
            t.commit();
        }
        QCOMPARE(QueryScalar("select sum(t_je) from kzm_t"), QString("1000"));
        QCOMPARE(QueryScalar("select sum(t_je)=1000 from kzm_t"), QString("1"));
        QCOMPARE(QueryScalar("select sum(t_je) - sum(t_je*1) from kzm_t"), QString("0"));
        QCOMPARE(QueryScalar("select avg(t_je) from kzm_t"), QString("0.1"));
    }

    void transactions()
    {
        TestDatabase db;
        makeTable();
        // A failure in the middle rolls back everything before it.
        try {
            RunInTransaction([] {
                ExecSql("insert into kzm_t (t_name) values ('one')");
                {
                    Transaction inner;   // a nested unit becomes a savepoint
                    ExecSql("insert into kzm_t (t_name) values ('two')");
                    inner.commit();
                }
                ExecSql("insert into kzm_nowhere values (1)");
            });
            QFAIL("expected failure");
        } catch (const DbError&) {
        }
        QCOMPARE(QueryScalar("select count(*) from kzm_t"), QString("0"));
        // An inner unit rolled back leaves the outer one's work.
        RunInTransaction([] {
            ExecSql("insert into kzm_t (t_name) values ('kept')");
            try {
                Transaction inner;
                ExecSql("insert into kzm_t (t_name) values ('dropped')");
                throw std::runtime_error("stop");
            } catch (const std::runtime_error&) {
            }
        });
        QCOMPARE(QueryScalar("select group_concat(t_name) from kzm_t"), QString("kept"));
        // The statement hook injects a failure.
        SetStatementHook([](const QString& sql) {
            if (sql.contains("'second'")) throw DbError("磁盘已满", sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, RunInTransaction([] {
            ExecSql("insert into kzm_t (t_name) values ('first')");
            ExecSql("insert into kzm_t (t_name) values ('second')");
        }));
        SetStatementHook(nullptr);
        QCOMPARE(QueryScalar("select count(*) from kzm_t"), QString("1"));
    }

    // A unit gives back what its work gives. A rule's refusal leaves nothing
    // of the unit written (inside another unit: only its own savepoint); the
    // rule's value and a plain value are kept.
    void transactionGivesWhatItsWorkGives()
    {
        TestDatabase db;
        makeTable();
        const Outcome<int> refused = RunInTransaction([]() -> Outcome<int> {
            ExecSql("insert into kzm_t (t_name) values ('refused')");
            return Outcome<int>::Refused("不能保存");
        });
        QCOMPARE(refused.refusal(), QString("不能保存"));
        const Outcome<> outer = RunInTransaction([]() -> Outcome<> {
            ExecSql("insert into kzm_t (t_name) values ('outer')");
            const Outcome<> inner = RunInTransaction([]() -> Outcome<> {
                ExecSql("insert into kzm_t (t_name) values ('inner')");
                return Outcome<>::Refused("内层拒绝");
            });
            return inner ? Outcome<>::Refused("内层不该通过") : Outcome<>::Ok();
        });
        QVERIFY2(outer.ok(), qPrintable(outer.refusal()));
        const Outcome<int> kept = RunInTransaction([]() -> Outcome<int> {
            ExecSql("insert into kzm_t (t_name) values ('kept')");
            return 7;
        });
        QCOMPARE(*kept, 7);
        const int n = RunInTransaction([] { return ExecSql("insert into kzm_t (t_name) values ('plain')"); });
        QCOMPARE(n, 1);
        QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name not in ('outer', 'kept', 'plain')"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_t"), QString("3"));
    }

    void newDatabaseFile()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestDatabase db;
        const QFileInfo fi(db.dataPath("kzm.mdb"));
        QVERIFY(fi.exists());
        QCOMPARE(fi.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        QCOMPARE(QueryScalar("pragma journal_mode"), QString("wal"));
        // Reconnecting closes first, then connects.
        ConnectDatabase("kzm.mdb");
        QCOMPARE(QueryScalar("select 1"), QString("1"));
        QVERIFY_THROWS_EXCEPTION(DbError, ConnectDatabase("../escape.mdb"));
    }

    // Statements run on the file connected now: after another file is
    // connected they reach that one, and with none connected they are refused.
    void statementsFollowTheConnectedFile()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestDatabase db;
        ExecSql("update kzm_company set c_jc='甲'");
        QCOMPARE(QueryScalar("select c_jc from kzm_company"), QString("甲"));
        ConnectDatabase("second.mdb");
        QCOMPARE(QueryScalar("select count(*) from sqlite_master"), QString("0"));
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("update kzm_company set c_jc='乙'"));
        ExecSql("create table kzm_t (t_name text)");
        ExecSql("insert into kzm_t (t_name) values (?)", {"second"});
        // A kept statement forgets the handle of the file it ran on before.
        static const KeptSql name(u"select t_name from kzm_t order by rowid");
        const auto names = [] {
            QStringList out;
            Statement s(name);
            while (s.next()) out << s.textAt(0);
            return out;
        };
        QCOMPARE(names(), QStringList{"second"});
        ConnectDatabase("third.mdb");
        ExecSql("create table kzm_t (t_name text)");
        ExecSql("insert into kzm_t (t_name) values ('third')");
        QCOMPARE(names(), QStringList{"third"});
        ConnectDatabase("second.mdb");
        QCOMPARE(names(), QStringList{"second"});
        DisconnectDatabase();
        QVERIFY_THROWS_EXCEPTION(DbError, names());
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("insert into kzm_t (t_name) values ('none')"));
        QVERIFY_THROWS_EXCEPTION(DbError, QueryScalar("select count(*) from kzm_t"));
        ConnectDatabase("kzm.mdb");
        QCOMPARE(QueryScalar("select c_jc from kzm_company"), QString("甲"));
        QCOMPARE(QueryScalar("select count(*) from sqlite_master where name='kzm_t'"), QString("0"));
        ConnectDatabase("second.mdb");
        QCOMPARE(QueryScalar("select t_name from kzm_t"), QString("second"));
        ConnectDatabase("kzm.mdb");
    }

    // The idle checkpoint waits for the connection to be idle: never inside a
    // transaction, however long it has been since its last statement, and
    // only once the time asked has passed since the transaction ended.
    void checkpointOnlyWhenIdle()
    {
        if (engine::IsServer()) QSKIP("checkpoints of the embedded engine");
        TestDatabase db;
        CheckpointWhenIdle(0);
        {
            Transaction t;
            ExecSql("update kzm_company set c_jc='甲'");
            QThread::msleep(150);
            QVERIFY(!CheckpointWhenIdle(100));
            t.commit();
        }
        QVERIFY(!CheckpointWhenIdle(100));
        QThread::msleep(150);
        QVERIFY(CheckpointWhenIdle(100));
        QVERIFY(!CheckpointWhenIdle(0)); // nothing ran since
        // A transaction given up counts the same as one committed.
        {
            Transaction t;
            ExecSql("update kzm_company set c_jc='乙'");
            QThread::msleep(150);
        }
        QVERIFY(!CheckpointWhenIdle(100));
        QThread::msleep(150);
        QVERIFY(CheckpointWhenIdle(100));
        QCOMPARE(QueryScalar("select c_jc from kzm_company"), QString("甲"));
    }

    // In a data folder shared by a group (setgid, as the package's) the books
    // and their journal files are the group's to read and write, nobody else's.
    void booksOfASharedFolder()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestProgramFolder folder;
        const QString data = folder.dataPath("");
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 02770) == 0);
        TF_DataModule dm(true);
        ExecSql("update kzm_company set c_jc='甲'"); // the journal files are written
        struct stat dir {};
        QVERIFY(::stat(QFile::encodeName(data).constData(), &dir) == 0);
        for (const char* file : {"kzm.mdb", "kzm.mdb-wal", "kzm.mdb-shm"}) {
            struct stat st {};
            QVERIFY2(::stat(QFile::encodeName(folder.dataPath(file)).constData(), &st) == 0, file);
            QCOMPARE(st.st_mode & 0777, mode_t(0660));
            QCOMPARE(st.st_gid, dir.st_gid);
        }
    }

    // On a large file the check at start stays within its budget: what it
    // leaves, the full check after the login reads, and finds damage there.
    void checkBeyondTheBudgetLeftToTheFullCheck()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestProgramFolder folder;
        const QString path = folder.dataPath("kzm.mdb");
        // The table's first leaf: its root and last leaf are read to tell the
        // table's size, which finds damage there at once.
        DamageGoodsPage(path, "select pageno from dbstat where name='kzm_goods' and path='/000/'");
        const qint64 budget = StartCheckBudgetMs();
        const auto restore = qScopeGuard([budget] { SetStartCheckBudgetMs(budget); });
        SetStartCheckBudgetMs(0); // spent at once: the schema alone is read
        ConnectDatabase("kzm.mdb");
        DisconnectDatabase();
        const FullCheckResult r = CheckDatabaseFileFully(path);
        QVERIFY(r.damage != BookDamage::None);
        QVERIFY(!r.findings.isEmpty());
        // With a budget the file is small beside (the start's) it is checked
        // whole; with one below what the file holds (8 KB a millisecond), table
        // by table. Either finds the damage at once.
        QVERIFY(QFileInfo(path).size() > 100 * 8 * 1024);
        for (const qint64 ms : {budget, qint64(100)}) {
            SetStartCheckBudgetMs(ms);
            QVERIFY_THROWS_EXCEPTION(DbError, ConnectDatabase("kzm.mdb"));
        }
    }

    void badDatabaseFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("not a database") << QByteArray("Standard Old DB\0\0\0\0 old access file", 36) << false;
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(400, '\x7f') << false;
        QTest::newRow("unreadable") << QByteArray("SQLite format 3\0", 16) << true;
    }
    void badDatabaseFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, unreadable);
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        if (unreadable && geteuid() == 0) QSKIP("root reads every file");
        TestProgramFolder folder;
        const QString path = folder.dataPath("kzm.mdb");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (unreadable) QFile::setPermissions(path, QFileDevice::WriteOwner);
        const QByteArray before = content;
        try {
            TF_DataModule dm(true);
            QFAIL("a bad database file must not connect");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("kzm.mdb"), qPrintable(e.message()));
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // untouched
        QVERIFY(!QFile::exists(path + "-wal"));
    }

    // An empty file (a copy cut short, a failed disk) is no new book: the
    // account set and the catalogue are refused naming the file and the way
    // back, and the file stays as it was; only a missing file is made anew,
    // never left empty under its name.
    void emptyDatabaseFileRefused()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestProgramFolder folder;
        for (const QString name : {"kzm.mdb", "codeinfo.dll"}) {
            const QString path = folder.dataPath(name);
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            try {
                if (name == "kzm.mdb") TF_DataModule dm(true);
                else ConnectCatalog();
                QFAIL("an empty database file must not connect");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
                QVERIFY2(e.message().contains("0 字节"), qPrintable(e.message()));
                QVERIFY2(e.message().contains("备份"), qPrintable(e.message()));
            }
            QCOMPARE(QFileInfo(path).size(), 0);
            QVERIFY(!QFile::exists(path + "-wal"));
            QVERIFY(QFile::remove(path));
        }
        QVERIFY(!F_DataModule);
        // Missing: made anew, and nothing else is left in the folder.
        bool created = false;
        ConnectDatabase("kzm.mdb", &created);
        QVERIFY(created);
        QVERIFY(QFileInfo(folder.dataPath("kzm.mdb")).size() > 0);
        DisconnectDatabase();
        QCOMPARE(QDir(QDir(folder.path()).filePath("data")).entryList(QDir::Files | QDir::Hidden), QStringList({"kzm.mdb"}));
        ConnectDatabase("kzm.mdb", &created);
        QVERIFY(!created);
        DisconnectDatabase();
    }

    // The user reads what happened and that nothing was saved, in Chinese; the
    // engine's own words stay in the detail for the log.
    void engineErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("locked") << SQLITE_BUSY << "database is locked" << "占用";
        QTest::newRow("table locked") << SQLITE_LOCKED << "database table is locked" << "占用";
        QTest::newRow("busy snapshot") << (SQLITE_BUSY | (2 << 8)) << "database is locked" << "占用";
        QTest::newRow("full") << SQLITE_FULL << "database or disk is full" << "磁盘已满";
        QTest::newRow("too long") << SQLITE_CONSTRAINT << "CHECK constraint failed: length(g_name) <= 64"
                                  << "字段 g_name 的内容超过了允许的长度（最多 64 个字符）";
        QTest::newRow("not null") << SQLITE_CONSTRAINT << "NOT NULL constraint failed: kzm_hyxx.hy_sn"
                                  << "必须填写的字段 hy_sn 没有内容";
        QTest::newRow("unique") << SQLITE_CONSTRAINT << "UNIQUE constraint failed: kzm_x.gl_djh" << "gl_djh 的值与已有的记录重复";
        QTest::newRow("damaged") << SQLITE_CORRUPT << "database disk image is malformed" << "已损坏";
        QTest::newRow("read only") << SQLITE_READONLY << "attempt to write a readonly database" << "不允许写入";
        QTest::newRow("no code, locked") << 0 << "database is locked" << "占用";
        QTest::newRow("no code, full") << 0 << "database or disk is full" << "磁盘已满";
        QTest::newRow("other") << SQLITE_ERROR << "no such table: kzm_x" << "数据库操作失败：no such table: kzm_x";
    }
    void engineErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, engineText);
        QFETCH(QString, expected);
        const DbError e = EngineError(code, engineText, "insert into kzm_x values (1)");
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        if (!QByteArray(QTest::currentDataTag()).startsWith("other"))
            QVERIFY2(e.message().contains("本次操作没有保存"), qPrintable(e.message()));
        QCOMPARE(e.detail(), engineText);
        QCOMPARE(e.statement(), QString("insert into kzm_x values (1)"));
    }

    // Real failures of the engine reach the caller in those words, and the
    // transaction they happened in leaves nothing behind.
    void engineFailures()
    {
        if (engine::IsServer()) QSKIP("SQLite's own limits and locks");
        TestDatabase db;
        makeTable();
        ExecSql("insert into kzm_t (t_name) values ('kept')");
        auto refused = [](const std::function<void()>& work, const QString& expected) {
            try {
                RunInTransaction([&] {
                    ExecSql("insert into kzm_t (t_name) values ('first of the unit')");
                    work();
                });
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
                QVERIFY2(e.message().contains("本次操作没有保存"), qPrintable(e.message()));
                QVERIFY2(!e.detail().isEmpty(), qPrintable(e.message()));
                QCOMPARE(QueryScalar("select group_concat(t_name) from kzm_t"), QString("kept"));
                return;
            }
            QFAIL("the statement should have failed");
        };

        // Too long for its column.
        refused([] { ExecSql("insert into kzm_dw (dw_name) values (?)", {QString(65, QChar(0x7BB1))}); },
                "字段 dw_name 的内容超过了允许的长度（最多 64 个字符）");
        // A code that must be filled.
        refused([] { ExecSql("insert into kzm_hyxx (hy_name) values ('张三')"); }, "hy_sn");

        // The disk (here: the file's allowed size) is full.
        const int pages = QueryScalar("pragma page_count").toInt();
        QueryScalar(QString("pragma max_page_count=%1").arg(pages + 2));
        refused(
            [] {
                for (int i = 0; i < 200; ++i)
                    ExecSql("insert into kzm_log (log_note) values (?)", {QString(200, QChar(0x65E5))});
            },
            "磁盘已满");
        QueryScalar("pragma max_page_count=1073741823");
        QCOMPARE(QueryScalar("select count(*) from kzm_log"), QString("0"));

        // Another copy holds the write lock longer than we wait.
        QueryScalar("pragma busy_timeout=100");
        {
            OtherCopy other(db.dataPath("kzm.mdb"));
            QVERIFY(other.exec("begin immediate"));
            QVERIFY(other.exec("insert into kzm_dw (dw_sn, dw_name) values ('100009', '箱')"));
            try {
                Transaction t;
                QFAIL("the lock should have been refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains("占用"), qPrintable(e.message()));
                QVERIFY2(e.message().contains("本次操作没有保存"), qPrintable(e.message()));
                QVERIFY2(e.detail().contains("locked"), qPrintable(e.detail()));
            }
            try {
                ExecSql("insert into kzm_t (t_name) values ('alone')");
                QFAIL("the lock should have been refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains("占用"), qPrintable(e.message()));
            }
        }
        QCOMPARE(QueryScalar("select group_concat(t_name) from kzm_t"), QString("kept"));
        QCOMPARE(QueryScalar("select count(*) from kzm_dw where dw_sn='100009'"), QString("0"));
        ExecSql("insert into kzm_t (t_name) values ('after')"); // the lock is gone, work goes on
    }

    // A database with a damaged page is refused when it is opened: the message
    // names the file and the way back (a backup), and the file is not written.
    void damagedPageRefused()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestProgramFolder folder;
        const QString path = folder.dataPath("kzm.mdb");
        const QByteArray bytes = DamageGoodsPage(path, "select rootpage from sqlite_master where name='kzm_goods'");
        try {
            TF_DataModule dm(true);
            QFAIL("a damaged database must not be used");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
            QVERIFY2(e.message().contains("已损坏"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("备份"), qPrintable(e.message()));
            QVERIFY(!e.detail().isEmpty());
        }
        QVERIFY(!F_DataModule);
        QCOMPARE(FileBytes(path), bytes);
    }

    void networkFileSystems_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("network");
        for (const char* t : {"nfs", "nfs4", "smb", "cifs", "smb2", "smb3", "9p", "afs", "coda", "ncp", "ceph",
                              "fuse.sshfs", "fuse.rclone", "fuse.gvfsd-fuse", "NFS"})
            QTest::newRow(t) << QString(t) << true;
        for (const char* t : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "vfat", "fuse", "fuseblk", "fuse.ntfs-3g",
                              "fuse.exfat", ""})
            QTest::newRow(t[0] ? t : "unknown") << QString(t) << false;
    }
    void networkFileSystems()
    {
        QFETCH(QString, type);
        QFETCH(bool, network);
        QCOMPARE(IsNetworkFileSystem(type), network);
    }

    // A data folder on a network share is refused at start, before a new
    // database file is made there or an existing one is opened.
    void networkDataFolderRefused()
    {
        if (engine::IsServer()) QSKIP("the data folder of the embedded engine");
        // The real check on this machine's temporary folder: local.
        TestProgramFolder folder;
        const QString here = FileSystemType(folder.path());
        QVERIFY(!IsNetworkFileSystem(here));
#ifdef Q_OS_LINUX
        QVERIFY(!here.isEmpty());
#endif
        ProbeReset reset;
        QStringList asked;
        SetFileSystemProbe([&](const QString& dir) {
            asked << dir;
            return QString("nfs");
        });
        auto refusedAtStart = [&] {
            try {
                TF_DataModule dm(true);
                QFAIL("a data folder on a network share must be refused");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains("网络文件系统（nfs）"), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QDir::toNativeSeparators(folder.dataPath(""))
                                                  .chopped(1)),
                         qPrintable(e.message()));
                QVERIFY2(e.message().contains("服务器数据库"), qPrintable(e.message()));
            }
            QVERIFY(!F_DataModule);
        };
        refusedAtStart();
        QVERIFY(!asked.isEmpty());
        QVERIFY(!QFile::exists(folder.dataPath("kzm.mdb")));
        QVERIFY_THROWS_EXCEPTION(DbError, ConnectCatalog());
        QVERIFY(!QFile::exists(folder.dataPath("codeinfo.dll")));

        SetFileSystemProbe(nullptr);
        { TF_DataModule dm(true); }
        const QByteArray bytes = FileBytes(folder.dataPath("kzm.mdb"));
        SetFileSystemProbe([](const QString&) { return QString("nfs"); });
        refusedAtStart();
        QCOMPARE(FileBytes(folder.dataPath("kzm.mdb")), bytes);
    }

    // The scalar and row reads leave no read snapshot open: after another copy
    // wrote, this connection can still start writing.
    void readsLeaveNoSnapshot()
    {
        if (engine::IsServer()) QSKIP("read snapshots of the embedded engine");
        TestDatabase db;
        OtherCopy other(db.dataPath("kzm.mdb"));
        const QList<std::function<void()>> reads = {
            [] { QVERIFY(RowExists("select id from kzm_dw")); },
            [] { QueryScalar("select dw_name from kzm_dw order by id"); },
            [] { QueryInt("select count(*) from kzm_dw"); },
            [] { QueryMoney("select count(*) from kzm_dw"); },
        };
        int n = 0;
        for (const auto& read : reads) {
            read();
            QVERIFY(other.exec(QStringLiteral("insert into kzm_dw (dw_sn, dw_name) values ('20000%1', '件')").arg(++n)));
            Transaction t; // begin immediate: fails at once on a stale snapshot
            ExecSql("insert into kzm_log (log_note) values ('x')");
            t.commit();
        }
    }
};

KZM_TEST_GUILESS(TestDcomm)

} // namespace test_dcomm

#include "test_dcomm.moc"
