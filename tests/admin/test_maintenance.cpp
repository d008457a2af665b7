// Backup and restore, the log, year-end closing and data clearing.
#include "admin/engine/maintenance.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/rights.h"
#include "core/schema.h"
#include "fixture.h"
#include "sales/engine/documentkinds.h"
#include "testmain.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "admin/engine/namespace.h"

namespace test_maintenance {

using namespace admin;

namespace {

// Sets the process-wide operator and account set that the engine's checks and file names read. The
// role outlives a test, so tests that switch CurrentOperatorRole rely on the next one calling this
// again.
void LogInAsAdministrator()
{
    CurrentOperatorName = "admin";
    CurrentOperatorRole = AdministratorRole;
    AccountSetName = "系统默认帐套";
    AccountSetFile = "kzm.mdb";
}

// Rows of every table, to show that nothing changed.
QMap<QString, QStringList> Dump()
{
    QMap<QString, QStringList> all;
    // Ordering by id makes two dumps comparable with ==, since a plain select promises no row
    // order.
    for (const QString& t : SchemaTables()) all.insert(t, Rows(QStringLiteral("select * from %1 order by id").arg(t)));
    return all;
}

QString CountOf(const QString& table)
{
    return QueryScalar(QStringLiteral("select count(*) from %1").arg(table));
}

// Reads the first column of the first row from a database file through its own connection, leaving
// the program's connection alone. A file that won't open, a failing statement or an empty result
// gives a null string, which differs from an expected "0" as well as "1".
QString ScalarInFile(const QString& file, const QString& sql)
{
    QString v;
    {
        // The inner block ends the life of the query and the database handle before
        // removeDatabase, which Qt requires: a connection still in use when removed is reported
        // and its queries stop working.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) v = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("peek");
    return v;
}

// Documents of 2024 and 2025 in several kinds, partners with and without balances.
void SeedBusiness()
{
    // Three balances for the opening rows of a year-end closing: positive (100), zero and negative
    // (-30.5). The partner with zero must get no opening row.
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje, ghs_default, ghs_forbid) values "
            "('200001', '甲厂', 100, 0, 0), ('200002', '乙厂', 0, 0, 0)");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_lwje, kh_default, kh_forbid) values ('300001', '丙店', -30.5, 0, 0)");
    for (const char* y : {"2024", "2025"}) {
        const QString d = QString(y) + "-06-01";
        // The two-digit year ends every document number, as in CJ24 and CJ25, so a test can tell
        // from the number alone which year a surviving row belongs to.
        const QString s = QString(y).right(2);
        ExecSql("insert into kzm_jhd (j_sn, j_jhrq, j_yfje, a_name, j_qk) values (?, ?, 100, 'admin', 0)", {"CJ" + s, d});
        // Two lines for one receipt, so a quantity of 10 comes from summing 4 and 6 while the
        // number of documents stays 1.
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl) values (?, 'g1', 4), (?, 'g1', 6)", {"CJ" + s, "CJ" + s});
        // The return's amount is stored negative. The closing reports it as 20.
        ExecSql("insert into kzm_thd (gl_djh, th_thrq, th_yfje, th_qk) values (?, ?, -20, 0)", {"CT" + s, d});
        ExecSql("insert into kzm_thsp (gl_djh, g_sn, th_sl) values (?, 'g1', 2)", {"CT" + s});
        // Sales carry a time of day, unlike the other documents here, so year and day limits have
        // to cope with both forms of the date column.
        ExecSql("insert into kzm_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_qk) values (?, ?, 70, 0)", {"XS" + s, d + " 10:00:00"});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl) values (?, 'g1', 3)", {"XS" + s});
        ExecSql("insert into kzm_kcdbd (gl_djh, db_dbrq) values (?, ?)", {"DB" + s, d});
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl) values (?, 'g1', 5)", {"DB" + s});
        ExecSql("insert into kzm_goodslist (gl_djh, g_sn, gl_sl, gl_kdrq) values (?, 'g1', 1, ?)", {"CJ" + s, d});
        ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_type, k_ghskh, k_ljje) values (?, ?, 'ghs', '200001', 1)", {"CJ" + s, d});
        ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl) values (?, '100001', 1)", {QString(y) + "-06"});
        // A receipt and a sale waiting for audit, the sale's audited already.
        ExecSql("insert into kzm_shdj (gl_djh, sh_rq, sh_flag, sh_djzt) values (?, ?, 'cj', 0), (?, ?, 'xs', 1)",
                {"WJ" + s, d, "WX" + s, d});
        ExecSql("insert into kzm_shsp (gl_djh, g_sn, sh_sl) values (?, 'g1', 1), (?, 'g1', 2)", {"WJ" + s, "WX" + s});
    }
}

} // namespace

// Each test that needs books builds its own TestDatabase, so rows don't carry over. The operator's
// role, the statement hook and the registered deletions are process-wide and do, which is why
// tests set or restore them.
class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    // Registers the owners' deletions once before the first test. Closing a year and clearing a
    // date range throw a DbError when one of them is absent.
    void initTestCase() { sales::RegisterDocumentKinds(); }

    void backupNamesWithAndWithoutATrailingSeparator()
    {
        // Single-digit month, day, minute and second show the zero padding: 3 March 2026, 14:05:09
        // becomes 26_03_03_14_05_09.
        const QDateTime at(QDate(2026, 3, 3), QTime(14, 5, 9));
        for (const QString& folder : {QString("/srv/bak"), QString("/srv/bak/")})
            QCOMPARE(BackupFileName(folder, "系统默认帐套", at), QString("/srv/bak/系统默认帐套26_03_03_14_05_09.DAT"));
        // A trailing backslash counts as a separator too, so no slash is put after it.
        QCOMPARE(BackupFileName("D:\\bak\\", "系统默认帐套", at), QString("D:\\bak\\系统默认帐套26_03_03_14_05_09.DAT"));
    }

    void backupSettingsRefuseWhatTheyCannotKeep()
    {
        TestDatabase db;
        // A path of blanks counts as empty.
        QCOMPARE(SaveBackupSettings({true, 2, "  ", false}).refusal(), QString("备份路径必须填写！"));
        // The slash plus kBackupPathMax letters is one character too long. The accepted path
        // further down has one letter fewer and so sits exactly on the limit.
        QCOMPARE(SaveBackupSettings({true, 2, "/" + QString(kBackupPathMax, 'a'), false}).refusal(),
                 QString("备份路径不能超过200个字符！"));
        // Neither refused call may have stored anything, not even the fields that were valid.
        QVERIFY(!LoadBackupSettings());
        const QString path = "/" + QString(kBackupPathMax - 1, 'a');
        QVERIFY(SaveBackupSettings({true, 30, path, true}));
        const auto s = LoadBackupSettings();
        QVERIFY(s);
        QCOMPARE(s->path, path);
        // The 30 hours handed in come back as 24, the upper limit of the interval, without a
        // refusal.
        QCOMPARE(s->hours, 24);
        QVERIFY(s->autoBackup && s->onExit);
    }

    void backupIsAPrivateCheckedCopy()
    {
        TestDatabase db;
        LogInAsAdministrator();
        ExecSql("insert into kzm_log (log_note, a_name) values ('备份前', 'admin')");
        const auto file = BackupDatabase(db.path());
        QVERIFY2(file, qPrintable(file.refusal()));
        QVERIFY(QFileInfo(*file).fileName().startsWith("系统默认帐套"));
        // Masks out the owner's bits and expects nothing to remain: group and others may neither
        // read nor write the copy, which holds the whole books.
        QCOMPARE(QFile::permissions(*file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        // The server's backup is not an SQLite file, so the row can be looked up inside the copy
        // just for the file engine.
        if (!TestOnServer())
            QCOMPARE(ScalarInFile(*file, "select count(*) from kzm_log where log_note='备份前'"), QString("1"));
        // A folder that is not there is a failure, not a completion.
        const auto missing = BackupDatabase(db.path() + "/nowhere");
        QVERIFY(!missing);
        QVERIFY(missing.refusal().startsWith("备份失败"));
        // A failed backup must not leave its partial file behind. The Hidden flag makes the
        // listing include names that begin with a dot.
        QCOMPARE(QDir(db.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void backupWhileAnotherConnectionWritesIsConsistent()
    {
        if (TestOnServer()) QSKIP("the server's copy is pg_dump's snapshot; this checks the SQLite file copy");
        TestDatabase db;
        LogInAsAdministrator();
        ExecSql("insert into kzm_log (log_note, a_name) values ('已提交', 'admin')");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "writer");
            other.setDatabaseName(db.dataPath("kzm.mdb"));
            QVERIFY(other.open());
            QSqlQuery w(other);
            // "begin immediate" takes the write lock at once, so the backup below runs while
            // another connection holds an open write transaction.
            QVERIFY(w.exec("begin immediate"));
            for (int i = 0; i < 500; ++i) QVERIFY(w.exec("insert into kzm_log (log_note, a_name) values ('未提交', 'x')"));
            const auto file = BackupDatabase(db.path());
            QVERIFY2(file, qPrintable(file.refusal()));
            // The commit comes after the backup has finished. The 500 rows are therefore in the
            // books by the time the copy is examined, yet must be absent from it.
            QVERIFY(w.exec("commit"));
            // The copy has to be sound page by page and match one committed state: none of the
            // open transaction's rows, and the row committed before it.
            QCOMPARE(ScalarInFile(*file, "pragma integrity_check"), QString("ok"));
            QCOMPARE(ScalarInFile(*file, "select count(*) from kzm_log where log_note='未提交'"), QString("0"));
            QCOMPARE(ScalarInFile(*file, "select count(*) from kzm_log where log_note='已提交'"), QString("1"));
            other.close();
        }
        QSqlDatabase::removeDatabase("writer");
    }

    void restoreRefusesWhatIsNotABackupOfThisSystem()
    {
        if (TestOnServer()) QSKIP("on the server a backup is a pg_dump archive, checked by pg_restore (core test_backup)");
        TestDatabase db;
        LogInAsAdministrator();
        ExecSql("insert into kzm_log (log_note, a_name) values ('留下', 'admin')");
        const auto good = BackupDatabase(db.path());
        QVERIFY(good);
        // Taken after the backup, so that anything the backup itself might write is not mistaken
        // for a change made by a refused restore.
        const QMap<QString, QStringList> before = Dump();

        const QString text = db.path() + "/text.DAT";
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database at all");
        }
        const QString damaged = db.path() + "/damaged.DAT";
        {
            QFile::copy(*good, damaged);
            QFile f(damaged);
            // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file
            // and test a different kind of damage.
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            QVERIFY(size > 8192);
            // Keep the header, ruin the pages behind it.
            f.seek(4096);
            // Overwrites half of what follows the first 4096 bytes: in a file of 12288 bytes, the
            // 4096 bytes from offset 4096 to 8191. The length and the header stay as they were, so
            // a look at the file's start or size can't reveal the damage.
            f.write(QByteArray(int(size - 4096) / 2, '\x5a'));
        }
        // A perfectly sound SQLite database with none of this system's tables. An integrity check
        // passes it, so the refusal has to come from looking at what the file contains.
        const QString foreign = db.path() + "/foreign.db";
        {
            QSqlDatabase o = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            o.setDatabaseName(foreign);
            QVERIFY(o.open());
            QSqlQuery q(o);
            QVERIFY(q.exec("create table notes (id integer primary key, body text)"));
            o.close();
        }
        QSqlDatabase::removeDatabase("foreign");

        // Every refusal must give a reason and leave the program connected to unchanged books; the
        // dump after each one reads through the main connection and so shows both.
        for (const QString& file : {text, damaged, foreign, db.path() + "/missing.DAT"}) {
            const auto r = RestoreDatabase(file);
            QVERIFY2(!r, qPrintable(file));
            QVERIFY(!r.refusal().isEmpty());
            QCOMPARE(Dump(), before);
        }
        // The working file of a restore lies in the data folder, and a refused restore has to
        // remove it again.
        QCOMPARE(QDir(db.path() + "/data").entryList({"*.restore"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void restoreReplacesTheDatabaseAndReconnects()
    {
        TestDatabase db;
        LogInAsAdministrator();
        ExecSql("insert into kzm_log (log_note, a_name) values ('备份前', 'admin')");
        const auto file = BackupDatabase(db.path());
        QVERIFY2(file, qPrintable(file.refusal()));
        // Written after the backup, so it must vanish with the restore.
        ExecSql("insert into kzm_log (log_note, a_name) values ('备份后', 'admin')");
        const auto r = RestoreDatabase(*file);
        QVERIFY2(r, qPrintable(r.refusal()));
        // The test does not reconnect by itself. That this query works at all shows that
        // RestoreDatabase opened the replaced database again.
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='备份后'"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='备份前'"), QString("1"));
        if (!TestOnServer())
            QCOMPARE(QFile::permissions(db.dataPath("kzm.mdb")) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void logFiltersAndEmptying()
    {
        TestDatabase db;
        LogInAsAdministrator();
        // Empties the log first so that the counts and lists below cover just the three rows
        // inserted here.
        ExecSql("delete from kzm_log");
        ExecSql("insert into kzm_log (log_time, a_name, log_note) values "
                "('2026-03-01 23:59:59', '张三', '保存采购进货单'), ('2026-03-02 00:00:00', 'admin', '登录系统'), "
                "('2026-02-28 10:00:00', 'admin', '张三的单据')");
        auto notes = [](const LogFilter& f) {
            const SqlText s = LogQuery(f);
            QStringList r;
            // Takes everything from the fourth column on, so a note that itself contains the
            // separator would stay whole.
            for (const QString& row : Rows(s.sql, s.params)) r << row.section('|', 3);
            return r;
        };
        // One day as both ends takes in 23:59:59 of that day and leaves out 00:00:00 of the next.
        QCOMPARE(notes({"2026-03-01", "2026-03-01", ""}), QStringList({"保存采购进货单"}));
        // The search text matches the operator's name in one row and the note in the other. The
        // February row comes first although it was inserted last.
        QCOMPARE(notes({"2026-02-01", "2026-03-31", "张三"}), QStringList({"张三的单据", "保存采购进货单"}));
        // A percent sign is searched for as a character, not as a wildcard. No row contains one,
        // so the list is empty instead of complete.
        QCOMPARE(notes({"2026-02-01", "2026-03-31", "%"}), QStringList());

        // Thirteen flags with a single zero, the eleventh: a role that has nearly every right is
        // still refused.
        ExecSql("insert into kzm_role (r_sn, r_name, qtcz) values ('100002', '查看', '1111111111011')");
        CurrentOperatorRole = "100002";
        QCOMPARE(ClearLog().refusal(), QString("您没有权限进行清除日志！"));
        QCOMPARE(CountOf("kzm_log"), QString("3"));
        CurrentOperatorRole = AdministratorRole;
        QVERIFY(ClearLog());
        // Zero also means that the clearing leaves no entry about itself in the log.
        QCOMPARE(CountOf("kzm_log"), QString("0"));
    }

    // The log lists and the clearing of a date range deletes the rows of the
    // range's first and last day, stamped with a time or not, with their
    // lines, and keeps those of the days just outside.
    void periodsCountBothEnds()
    {
        TestDatabase db;
        LogInAsAdministrator();
        ExecSql("delete from kzm_log");
        // The index of each stamp becomes the document number or note of its rows, so 1 to 3 lie
        // in March and 0 and 4 just outside. Compared as text, "2026-03-31 17:45" is greater than
        // "2026-03-31", so a plain comparison with the last day would miss it.
        const QStringList stamps{"2026-02-28 23:59", "2026-03-01", "2026-03-31", "2026-03-31 17:45", "2026-04-01"};
        const QStringList outside{"0", "4"};
        for (int i = 0; i < stamps.size(); ++i) {
            const QString n = QString::number(i);
            ExecSql("insert into kzm_log (log_time, a_name, log_note) values (?, 'admin', ?)", {stamps[i], n});
            ExecSql("insert into kzm_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_qk) values (?, ?, 1, 0)", {n, stamps[i]});
            // Two lines per sale, hence each surviving number appears twice in the expected list
            // for kzm_lsxssp.
            ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl) values (?, 'g1', 1), (?, 'g1', 2)", {n, n});
            ExecSql("insert into kzm_jhd (j_sn, j_jhrq, j_yfje, a_name, j_qk) values (?, ?, 1, 'admin', 0)", {n, stamps[i]});
            ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl) values (?, 'g1', 1)", {n});
            ExecSql("insert into kzm_xjyh (xj_rq, gl_djh, xj_je) values (?, ?, 1)", {stamps[i], n});
            ExecSql("insert into kzm_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note) "
                    "values ('g1', 1, '300001', ?, '100001', 'admin', ?)",
                    {stamps[i], n});
            ExecSql("insert into kzm_goodslist (gl_djh, g_sn, gl_sl, gl_kdrq) values (?, 'g1', 1, ?)", {n, stamps[i]});
            ExecSql("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkje, kh_sn, u_sn, a_name) "
                    "values (?, ?, 1, '300001', '100001', 'admin')",
                    {n, stamps[i]});
        }
        BooksPlanted(); // rows of every kind planted for the clearing, no posted books
        const SqlText log = LogQuery({"2026-03-01", "2026-03-31", ""});
        QCOMPARE(Rows("select log_note from (" + log.sql + ") as t order by log_note", log.params),
                 (QStringList{"1", "2", "3"}));

        ClearData(ClearMode::DateRange, "2026-03-01", "2026-03-31");
        // Pairs each table with the column that received the index, which is the note where the
        // row has no number of its own.
        const struct {
            const char* table;
            const char* key;
            QStringList left;
        } tables[] = {
            {"kzm_log", "log_note", outside},
            {"kzm_lsxsd", "gl_djh", outside},
            {"kzm_lsxssp", "gl_djh", {"0", "0", "4", "4"}},
            {"kzm_jhd", "j_sn", outside},
            {"kzm_jhsp", "j_sn", outside},
            {"kzm_xjyh", "gl_djh", outside},
            {"kzm_khbj", "kb_note", outside},
            {"kzm_goodslist", "gl_djh", outside},
            {"kzm_khfk", "kf_sn", outside},
        };
        for (const auto& t : tables)
            QCOMPARE(Rows(QStringLiteral("select %1 from %2 order by %1").arg(t.key, t.table)), t.left);
    }

    // A month's stock summary row is one figure for the whole month: clearing
    // days takes it only when every day of that month lies in the span.
    void clearingDaysTakesTheMonthRowsOfWholeMonthsOnly()
    {
        // In ascending order, because the expected rows are built by walking this list and
        // compared with a query sorted by month.
        const QStringList months{"2023-02", "2024-02", "2024-04", "2024-05", "2024-06",
                                 "2024-07", "2024-12", "2025-01", "2025-02"};
        // For example, 15 May to 10 July contains June whole but just parts of May and July, so
        // June alone goes. February needs the 29th in 2024 and the 28th in 2023, and a span whose
        // end precedes its start removes nothing.
        const struct {
            const char* from;
            const char* to;
            QStringList gone;
        } cases[] = {
            {"2024-05-01", "2024-06-30", {"2024-05", "2024-06"}},
            {"2024-05-15", "2024-07-10", {"2024-06"}},
            {"2024-06-03", "2024-06-20", {}},
            {"2024-06-01", "2024-06-30", {"2024-06"}},
            {"2024-06-01", "2024-06-29", {}},
            {"2024-06-02", "2024-06-30", {}},
            {"2024-06-01", "2024-06-01", {}},
            {"2024-04-30", "2024-07-01", {"2024-05", "2024-06"}},
            {"2024-02-01", "2024-02-29", {"2024-02"}},
            {"2024-02-01", "2024-02-28", {}},
            {"2023-02-01", "2023-02-28", {"2023-02"}},
            {"2024-11-15", "2025-02-27", {"2024-12", "2025-01"}},
            {"2024-12-01", "2025-01-31", {"2024-12", "2025-01"}},
            {"2023-01-01", "2025-12-31", months},
            {"2024-07-31", "2024-05-01", {}},
        };
        for (const auto& c : cases) {
            // A fresh database for each span, since the rows removed by one case would be missing
            // from the next.
            TestDatabase db;
            LogInAsAdministrator();
            for (const QString& m : months)
                ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl) values (?, '100001', 1), (?, '100002', 2)", {m, m});
            ClearData(ClearMode::DateRange, c.from, c.to);
            QStringList left;
            for (const QString& m : months)
                if (!c.gone.contains(m)) left << m << m;
            const QStringList rows = Rows("select js_rq from kzm_kcjs order by js_rq, ck_sn");
            // Puts the span and the remaining months in the message, because a bare comparison
            // inside the loop would not tell which case failed.
            QVERIFY2(rows == left, qPrintable(QStringLiteral("%1…%2 left %3").arg(c.from, c.to, rows.join(' '))));
        }
    }

    void yearEndClosingRowByRow()
    {
        TestDatabase db;
        LogInAsAdministrator();
        SeedBusiness();
        QList<int> seen;
        // Collects the progress reports; more than three must arrive, so the closing reports along
        // the way and not just at its end.
        const auto r = CloseYear("2024", [&](int done, int) { seen << done; });
        QVERIFY2(r, qPrintable(r.refusal()));
        QVERIFY(seen.size() > 3);

        // The totals follow from the 2024 seed: one receipt of 100 with 4 + 6 = 10 pieces, one
        // return of 20 with 2, one sale of 70 with 3 and one transfer of 5. The 2025 documents
        // have the same figures, so counting them too would double every total.
        QCOMPARE(Rows("select nj_year, nj_cgds, nj_cgje, nj_cgsl, nj_cgthds, nj_cgthje, nj_cgthsl, nj_xsds, nj_xsje, "
                      "nj_xssl, nj_dbds, nj_dbsl, nj_bsds from kzm_nj"),
                 QStringList({"2024|1|100|10|1|20|2|1|70|3|1|5|0"}));
        QCOMPARE(QueryScalar("select nj_jsrq from kzm_nj"), QDate::currentDate().toString("yyyy-MM-dd"));
        const SqlText list = ClosedYearsQuery();
        // The list shows purchases net of returns: 10 - 2 = 8 pieces and 100 - 20 = 80. Sales stay
        // at 3 and 70.
        QCOMPARE(Rows("select cgsl, cgje, xssl, xsje from (" + list.sql + ") t"), QStringList({"8|80|3|70"}));

        // Documents of 2024 are gone with their lines; 2025 stays.
        struct Left {
            const char* table;
            const char* column;
        };
        for (const Left& l : {Left{"kzm_jhd", "j_sn"}, Left{"kzm_jhsp", "j_sn"}, Left{"kzm_thd", "gl_djh"},
                              Left{"kzm_thsp", "gl_djh"}, Left{"kzm_lsxsd", "gl_djh"}, Left{"kzm_lsxssp", "gl_djh"},
                              Left{"kzm_kcdbd", "gl_djh"}, Left{"kzm_dbsp", "gl_djh"}, Left{"kzm_goodslist", "gl_djh"}}) {
            const QStringList left = Rows(QStringLiteral("select distinct %1 from %2").arg(l.column, l.table));
            // Exactly one distinct number must remain. This also guards the access to left[0]
            // below, as a failed comparison leaves the test at once.
            QCOMPARE(left.size(), 1);
            QVERIFY2(left[0].endsWith("25"), l.table);
        }
        // The waiting documents of 2024 of both kinds, audited or not, with their lines.
        QCOMPARE(Rows("select gl_djh from kzm_shdj order by gl_djh"), QStringList({"WJ25", "WX25"}));
        QCOMPARE(Rows("select gl_djh from kzm_shsp order by gl_djh"), QStringList({"WJ25", "WX25"}));
        QCOMPARE(Rows("select js_rq from kzm_kcjs"), QStringList({"2025-06"}));
        // The ledger holds one opening row per partner with a balance, whatever the dates were.
        const QString today = QDate::currentDate().toString("yyMMdd");
        // Both years' ledger rows are replaced, the 2025 one included. 200001 gets 100 and 300001
        // gets -30.5, each numbered by its kind, the closing day and 010001, while 200002 with a
        // zero balance gets no row.
        QCOMPARE(Rows("select k_ghskh, k_type, k_djlx, gl_djh, k_rq, k_ljje, k_yfje, k_fkfs, a_name from kzm_ysyfk order by id"),
                 QStringList({"200001|ghs|YF|YF" + today + "010001|2013-01-01|100|100|期初金额|admin",
                              "300001|kh|YS|YS" + today + "010001|2013-01-01|-30.5|-30.5|期初金额|admin"}));

        QCOMPARE(CloseYear("2024").refusal(), QString("2024年已经结算过了，不能重复结算！"));
        // An earlier year may still be closed after a later one.
        QVERIFY(CloseYear("2023"));
        CurrentOperatorRole = "100002";
        // 2025 has not been closed yet, so this refusal can come from the operator's role alone.
        QCOMPARE(CloseYear("2025").refusal(), QString("只有系统管理员才能使用此功能！"));
    }

    void failedYearEndLeavesTheDatabaseAsItWas()
    {
        TestDatabase db;
        LogInAsAdministrator();
        SeedBusiness();
        const QMap<QString, QStringList> before = Dump();
        // Makes one particular deletion of the closing fail by its opening words. Whatever the
        // closing has already written by then must be rolled back.
        SetStatementHook([](const QString& sql) {
            if (sql.startsWith("delete from kzm_goodslist")) throw DbError("注入的故障", sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, (void)CloseYear("2024"));
        // The hook stays installed until replaced, so it is removed here; otherwise later closings
        // and clearings would fail on the same statement.
        SetStatementHook({});
        QCOMPARE(Dump(), before);
    }

    // Without an owner's deletion handed over, closing and clearing throw
    // inside their transaction and leave every row as it was.
    void withoutAnOwnersDeletionNothingIsDeleted()
    {
        TestDatabase db;
        LogInAsAdministrator();
        SeedBusiness();
        const QMap<QString, QStringList> before = Dump();
        // Holds the setters themselves, so the loop can take away one owner's deletion at a time
        // and name that owner in a failure message.
        const struct {
            const char* owner;
            void (*handOver)(DatedDeletion);
        } owners[] = {
            {"sales", SetSaleDeletion},
            {"customer returns", SetCustomerReturnDeletion},
            {"receipts", SetReceiptDeletion},
            {"purchase returns", SetPurchaseReturnDeletion},
        };
        const struct {
            const char* what;
            std::function<void()> run;
        } runs[] = {
            {"year-end closing", [] { (void)CloseYear("2024"); }},
            {"date range clearing", [] { ClearData(ClearMode::DateRange, "2024-01-01", "2025-12-31"); }},
        };
        // Restores the registrations however the test ends, including the early return of a failed
        // check, because later tests in this process close and clear too.
        const auto registered = qScopeGuard([] { sales::RegisterDocumentKinds(); });
        for (const auto& o : owners) {
            // Registers all of them again before one is removed, so each round lacks a single
            // deletion and not those of the earlier rounds as well.
            sales::RegisterDocumentKinds();
            o.handOver(nullptr);
            for (const auto& r : runs) {
                const QString what = QStringLiteral("%1 without the %2' deletion").arg(r.what, o.owner);
                QVERIFY_THROWS_EXCEPTION(DbError, r.run());
                QVERIFY2(Dump() == before, qPrintable(what));
            }
        }
    }

    void eachClearingModeKeepsWhatItShould()
    {
        TestDatabase db;
        LogInAsAdministrator();
        SeedBusiness();
        // The stock figure 99 deliberately disagrees with the warehouse rows below, 4 + 6 = 10, so
        // a recalculation becomes visible. g2 has no warehouse row and must keep its 7.
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('g1', '螺丝', 99), ('g2', '螺母', 7)");
        ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl) values ('g1', '100001', 4), ('g1', '100002', 6)");
        ExecSql("insert into kzm_log (log_time, a_name, log_note) values ('2025-06-01 23:59:59', 'admin', 'x')");
        ExecSql("insert into kzm_posthd (gl_djh, pos_xsrq) values ('PT1', '2025-06-01 23:59:59')");
        ExecSql("insert into kzm_posthsp (gl_djh, g_sn, pos_sl) values ('PT1', 'g1', 1)");
        // Gives the administrator a password so that the last step can show it being emptied.
        ExecSql("update kzm_admin set a_pwd='$argon2id$x'");
        // Contracts of both kinds with their files kept in the books (server books).
        ExecSql("insert into kzm_htgl (ht_sn, ht_rq, ht_path, ghs_sn) values "
                "('100001', '2025-06-01', 'db:ghsht/200001/100001_1.doc', '200001'), "
                "('100002', '2024-06-01', 'db:ghsht/200001/100002_1.doc', '200001')");
        ExecSql("insert into kzm_khhtgl (ht_sn, ht_rq, ht_path, kh_sn) values "
                "('100001', '2025-06-01', 'db:khht/300001/100001_1.doc', '300001')");
        // The first file is stored in two parts; clearing its contract has to remove both.
        ExecSql("insert into kzm_htwj (ht_path, hw_part) values ('db:ghsht/200001/100001_1.doc', 0), "
                "('db:ghsht/200001/100001_1.doc', 1), ('db:ghsht/200001/100002_1.doc', 0), "
                "('db:khht/300001/100001_1.doc', 0)");
        const QMap<QString, QStringList> seeded = Dump();

        // 删除指定时间的营业信息: that day only, up to 23:59:59; stock untouched.
        ClearData(ClearMode::DateRange, "2025-06-01", "2025-06-01");
        QCOMPARE(Rows("select j_sn from kzm_jhd"), QStringList({"CJ24"}));
        QCOMPARE(Rows("select j_sn from kzm_jhsp"), QStringList({"CJ24", "CJ24"}));
        QCOMPARE(Rows("select gl_djh from kzm_lsxsd"), QStringList({"XS24"}));
        QCOMPARE(Rows("select gl_djh from kzm_dbsp"), QStringList({"DB24"}));
        QCOMPARE(Rows("select gl_djh from kzm_thsp"), QStringList({"CT24"}));
        QCOMPARE(Rows("select gl_djh from kzm_shdj order by gl_djh"), QStringList({"WJ24", "WX24"}));
        QCOMPARE(Rows("select gl_djh from kzm_shsp order by gl_djh"), QStringList({"WJ24", "WX24"}));
        for (const char* t : {"kzm_posthd", "kzm_posthsp"}) QCOMPARE(CountOf(t), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='x'"), QString("0"));
        // A contract of that day goes with its file; the other's stays.
        QCOMPARE(Rows("select ht_sn from kzm_htgl"), QStringList({"100002"}));
        QCOMPARE(Rows("select distinct ht_path from kzm_htwj"), QStringList({"db:ghsht/200001/100002_1.doc"}));
        QCOMPARE(Dump()["kzm_kcsp"], seeded["kzm_kcsp"]);
        // The seed has a ledger row dated on the cleared day, and it stays: clearing a date range
        // leaves the partner ledger alone.
        QCOMPARE(Dump()["kzm_ysyfk"], seeded["kzm_ysyfk"]);

        // 保留基本信息，并将库存信息转为期初建账
        ClearData(ClearMode::KeepMasterDataAndStock);
        for (const char* t : {"kzm_jhd", "kzm_jhsp", "kzm_lsxsd", "kzm_ysyfk", "kzm_goodslist"}) QCOMPARE(CountOf(t), QString("0"));
        // g1 now shows 10, the sum over its warehouses, in place of 99. The name filter leaves out
        // goods the schema brings along.
        QCOMPARE(Rows("select g_sn, g_kc from kzm_goods where g_sn like 'g%' order by g_sn"), QStringList({"g1|10", "g2|7"}));
        const QMap<QString, QStringList> now = Dump();
        // kzm_goods is exempt because its stock figure has just been recalculated. The other kept
        // tables must match the seed exactly, even after two clearings.
        for (const QString& kept : SchemaKeptTables())
            if (kept != "kzm_goods") QCOMPARE(now[kept], seeded[kept]);

        // 保留基本信息
        SeedBusiness();
        ClearData(ClearMode::KeepMasterData);
        QCOMPARE(CountOf("kzm_jhd"), QString("0"));
        QCOMPARE(Rows("select g_sn, g_kc from kzm_goods where g_sn like 'g%' order by g_sn"), QStringList({"g1|10", "g2|7"}));
        QCOMPARE(CountOf("kzm_kcsp"), QString("2"));

        // 删除所有数据: only admin without password is left.
        ClearData(ClearMode::Everything);
        QCOMPARE(CountOf("kzm_goods"), QString::number(SchemaSeedCount("kzm_goods")));
        QCOMPARE(CountOf("kzm_kcsp"), QString("0"));
        // Nothing between the two bars means an empty password; the administrator's role number is
        // kept.
        QCOMPARE(Rows("select a_name, a_pwd, r_sn from kzm_admin"), QStringList({"admin||100001"}));
    }

    void safetyBackupStaysOutOfTheProgramFolder()
    {
        TestDatabase db;
        LogInAsAdministrator();
        // Automatic backup is switched off here, yet the configured folder still decides where the
        // safety copy goes.
        QVERIFY(SaveBackupSettings({false, 1, db.path() + "/bak", false}));
        // The folder must exist beforehand, since BackupDatabase reports a missing folder as a
        // failure and the test wants a completed copy.
        QVERIFY(QDir().mkpath(db.path() + "/bak"));
        const auto file = SafetyBackup();
        QVERIFY2(file, qPrintable(file.refusal()));
        QCOMPARE(QFileInfo(*file).absolutePath(), QFileInfo(db.path() + "/bak").absoluteFilePath());
        // The safety copy has its own prefix and the ending .Dat, where an ordinary backup starts
        // with the account set's name and ends in .DAT, so the two can be told apart in one
        // folder.
        QVERIFY(QFileInfo(*file).fileName().startsWith("系统数据库"));
        QVERIFY(QFileInfo(*file).fileName().endsWith(".Dat"));
    }
};

KZM_TEST_GUILESS(TestMaintenance)

} // namespace test_maintenance

#include "test_maintenance.moc"
