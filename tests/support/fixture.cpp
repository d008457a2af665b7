#include "fixture.h"

#include "books.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/schema.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTest>
#include <exception>
#include <filesystem>

namespace {
std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Plain copies: QFile::copy writes each file through a temporary that it
// syncs to disk, which costs more than many a test itself.
void Copy(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::copy(FsPath(from), FsPath(to), std::filesystem::copy_options::recursive, error);
    if (error) qFatal("test folder: copying %s: %s", qPrintable(from), error.message().c_str());
}
// Chooses the engine before anything reads the settings.
const bool g_onServer = [] {
    if (qgetenv("KZM_TEST_ENGINE") != "postgres") return false;
    qputenv("KZM_DATABASE_ENGINE", "postgres");
    qputenv("KZM_DATABASE_NAME", "kzmt_" + QByteArray::number(QCoreApplication::applicationPid()));
    return true;
}();
} // namespace

namespace {
// The test database in use: the last one made that is still there.
TestDatabase* g_current = nullptr;
} // namespace

bool TestOnServer()
{
    return g_onServer;
}

namespace {

// A connection to the server's maintenance database, kept for the process.
QSqlDatabase Maintenance()
{
    const QString conn = QStringLiteral("kzm_test_admin");
    if (!QSqlDatabase::contains(conn)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
        db.setHostName(DatabaseHost());
        db.setPort(DatabasePort());
        db.setUserName(DatabaseUser());
        db.setPassword(DatabasePassword());
        db.setDatabaseName(QStringLiteral("postgres"));
    }
    QSqlDatabase db = QSqlDatabase::database(conn, false);
    if (!db.isOpen() && !db.open()) qFatal("test server: %s", qPrintable(db.lastError().text()));
    return db;
}

void Admin(const QString& sql)
{
    QSqlQuery q(Maintenance());
    if (!q.exec(sql)) qFatal("test server: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The process's books on the server.
const QByteArray& ProcessDatabase()
{
    static const QByteArray name = "kzmt_" + QByteArray::number(QCoreApplication::applicationPid());
    return name;
}

bool DatabaseExists(const QString& name)
{
    QSqlQuery q(Maintenance());
    q.prepare(QStringLiteral("select 1 from pg_database where datname=?"));
    q.addBindValue(name);
    if (!q.exec()) qFatal("test server: %s", qPrintable(q.lastError().text()));
    return q.next();
}

// The build of the core library, which makes the books: the books every
// fixture starts from are named after it, so that books of an older schema
// are never handed out.
QString CoreBuild()
{
    static const QString key = [] {
        const QFileInfo core(QStringLiteral(KZM_CORE_LIBRARY));
        QCryptographicHash h(QCryptographicHash::Sha1);
        h.addData(core.absoluteFilePath().toUtf8());
        h.addData(QByteArray::number(core.size()));
        h.addData(QByteArray::number(core.lastModified().toMSecsSinceEpoch()));
        return QString::fromLatin1(h.result().toHex().left(16));
    }();
    return key;
}

// The books every fixture starts from: every table with its seed rows, made
// once on the server by the first test process that needs them (the others
// wait for it) and kept while the server runs; each fixture copies them.
QString TemplateDatabase()
{
    return QStringLiteral("kzmtpl_") + CoreBuild();
}

void MakeTemplateOnce()
{
    static bool made = false;
    if (made) return;
    const QString name = TemplateDatabase();
    // Built under a name of this process and renamed when complete: a
    // process that dies halfway leaves no template behind.
    const QString building = QString::fromLatin1(ProcessDatabase()) + QStringLiteral("_tpl");
    Admin(QStringLiteral("select pg_advisory_lock(7305521)"));
    if (!DatabaseExists(name)) {
        qputenv("KZM_DATABASE_NAME", building.toLatin1());
        Admin(QStringLiteral("drop database if exists \"%1\" with (force)").arg(building));
        // As the server's set-up makes it: the program never makes the firm's database.
        Admin(QStringLiteral("create database \"%1\" encoding 'UTF8' template template0").arg(building));
        try {
            delete new TF_DataModule(true);
        } catch (const DbError& e) {
            qFatal("test server: the template: %s", qPrintable(e.message()));
        }
        qputenv("KZM_DATABASE_NAME", ProcessDatabase());
        Admin(QStringLiteral("alter database \"%1\" rename to \"%2\"").arg(building, name));
        Admin(QStringLiteral("alter database \"%1\" with is_template true allow_connections false").arg(name));
    }
    Admin(QStringLiteral("select pg_advisory_unlock(7305521)"));
    made = true;
}

// On SQLite the same books as a file in the build folder, made by the first
// test that needs them and copied into the data folder of each fixture after
// it: making every table anew costs a fixture more than most tests.
QString LocalTemplate()
{
    return QDir(QStringLiteral(KZM_TEST_BOOKS_DIR)).filePath(QStringLiteral("kzm-%1.mdb").arg(CoreBuild()));
}

// Keeps books just made and closed as the template: copied beside it and
// renamed, so that a process copying it meanwhile never reads half a file.
// Books whose write-ahead log is still there are not kept.
void KeepAsLocalTemplate(const QString& books)
{
    if (!QFileInfo::exists(books) || QFileInfo::exists(books + QStringLiteral("-wal"))) return;
    QDir().mkpath(QStringLiteral(KZM_TEST_BOOKS_DIR));
    const QString part = LocalTemplate() + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    std::error_code error;
    std::filesystem::copy_file(FsPath(books), FsPath(part), std::filesystem::copy_options::overwrite_existing, error);
    if (!error) std::filesystem::rename(FsPath(part), FsPath(LocalTemplate()), error);
    if (error) std::filesystem::remove(FsPath(part), error);
    // Those of earlier builds go after a day (a run of an earlier build may
    // still be copying one).
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QDir dir(QStringLiteral(KZM_TEST_BOOKS_DIR));
    for (const QFileInfo& old : dir.entryInfoList({QStringLiteral("kzm-*")}, QDir::Files))
        if (old.lastModified() < dayAgo) QFile::remove(old.absoluteFilePath());
}

// The fixture's books on SQLite: a copy of the template, or, the first time
// in this build, books made as the program makes them, closed and kept as the
// template.
void StartFromLocalTemplate(const QString& books)
{
    if (QFileInfo::exists(LocalTemplate())) {
        Copy(LocalTemplate(), books);
        return;
    }
    delete new TF_DataModule(true);
    KeepAsLocalTemplate(books);
    ClearProgramState();
}

void StartFromTemplate()
{
    MakeTemplateOnce();
    // Copied file by file: copying through the server's log page by page costs
    // the server several times as much for books of a few rows.
    Admin(QStringLiteral("create database \"%1\" template \"%2\" strategy file_copy")
              .arg(QString::fromLatin1(ProcessDatabase()), TemplateDatabase()));
}

} // namespace

void DropTestDatabases()
{
    if (!g_onServer) return;
    const QString base = DatabaseName();
    QSqlQuery q(Maintenance());
    q.exec(QStringLiteral("select datname from pg_database where datname='%1' or datname like '%1\\_%%'").arg(base));
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    // A server worker (autovacuum) may still be in a database for a moment.
    for (const QString& n : names) {
        const QString sql = QStringLiteral("drop database if exists \"%1\" with (force)").arg(n);
        for (int attempt = 0; !QSqlQuery(Maintenance()).exec(sql); ++attempt) {
            if (attempt == 100) Admin(sql);
            QThread::msleep(50);
        }
    }
}

TestProgramFolder::TestProgramFolder() : TestProgramFolder(NoServerDatabase())
{
    if (g_onServer)
        Admin(QStringLiteral("create database \"%1\" encoding 'UTF8' template template0").arg(QString::fromLatin1(ProcessDatabase())));
}

TestProgramFolder::TestProgramFolder(NoServerDatabase)
{
    const QString res = QStringLiteral(KZM_RESOURCES_DIR);
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("data"));
    for (const char* sub : {"report", "模板文件", "skinfiles"})
        Copy(QDir(res).filePath(QString::fromUtf8(sub)), root.filePath(QString::fromUtf8(sub)));
    Copy(QDir(res).filePath(QStringLiteral("readme.htm")), root.filePath(QStringLiteral("readme.htm")));
    SetProgramDir(dir_.path());
    DropTestDatabases(); // on the server the program folder starts without databases too
}

TestProgramFolder::~TestProgramFolder()
{
    SetProgramDir(QString());
    DropTestDatabases();
}

QString TestProgramFolder::dataPath(const QString& file) const
{
    return QDir(dir_.path()).filePath(QStringLiteral("data/") + file);
}

TestDatabase::TestDatabase() : TestProgramFolder(NoServerDatabase())
{
    ClearProgramState();
    if (g_onServer) StartFromTemplate();
    else StartFromLocalTemplate(dataPath(QStringLiteral("kzm.mdb")));
    dm_ = new TF_DataModule(true);
    outer_ = g_current;
    g_current = this;
}

TestDatabase::~TestDatabase()
{
    if (g_current == this) g_current = outer_;
    if (!unchecked_ && QTest::currentTestFunction() && !QTest::currentTestFailed() && std::uncaught_exceptions() == 0) {
        QStringList faults;
        try {
            if (QueryScalar(QStringLiteral("select count(*) from kzm_log")).toInt() > 0)
                for (const QString& f : BooksFaults())
                    if (!planted_.contains(f)) faults << f;
        } catch (const DbError& e) {
            faults << QStringLiteral("the check could not read the books: ") + e.message();
        }
        if (!faults.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("the books do not hold:\n  ") + faults.join(QStringLiteral("\n  "))),
                         __FILE__, __LINE__);
    }
    delete dm_;
    ClearProgramState();
}

void BooksPlanted()
{
    if (!g_current) qFatal("BooksPlanted: no test database");
    g_current->planted_ = BooksFaults();
}

void NoBooksCheck(const char* why)
{
    if (!g_current) qFatal("NoBooksCheck: no test database");
    g_current->unchecked_ = why;
}

QStringList Rows(const QString& sql, const SqlParams& params)
{
    Query q(QStringLiteral("Dump"));
    q.setSql(sql, params);
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) cells << q.text(i, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// One statement for the whole database (a check of every statement of a
// posting dumps it a few hundred times): one row, a column per table with
// its rows joined in id order. On the server a row reads as its own text
// form, and the statement reads only the tables that have ever held a row
// (a table's file stays empty until its first row): planning a statement of
// every table costs the server far more than running it, again on each new
// connection and after each change of a table's definition. SQLite has no
// text form of a row, so there each row lists its columns, read from the
// catalogue first.
QMap<QString, QStringList> FullDump()
{
    const QStringList tables = SchemaTables();
    QSqlQuery q(QSqlDatabase::database(QString::fromLatin1(kMainConnection), false));
    q.setForwardOnly(true);
    const auto run = [&q](const QString& sql) {
        if (!q.exec(sql)) throw DbError(q.lastError().text(), sql);
    };
    QStringList columns;
    QStringList read = tables; // the tables the statement reads, in its order
    if (g_onServer) {
        // The books' tables the connection sees and whether their files hold
        // a page.
        run(QStringLiteral("select c.relname, pg_relation_size(c.oid)>0 from pg_class c "
                           "where c.relkind in ('r', 'p') and c.relnamespace<>'pg_catalog'::regnamespace "
                           "and pg_table_is_visible(c.oid)"));
        QMap<QString, bool> stored;
        while (q.next()) stored.insert(q.value(0).toString(), q.value(1).toBool());
        // A table that is missing is read all the same, so that the
        // statement fails as it would on every table.
        read.clear();
        for (const QString& t : tables)
            if (stored.value(t, true)) read << t;
        for (const QString& t : read)
            columns << QStringLiteral("(select string_agg(cast(dump_row as text), chr(30) order by dump_row.id) "
                                      "from %1 dump_row)")
                           .arg(t);
        if (!read.isEmpty()) run(QStringLiteral("select ") + columns.join(QStringLiteral(", ")));
    } else {
        QMap<QString, QStringList> fields;
        for (const QString& row : Rows(QStringLiteral("select m.name, p.name from sqlite_master m "
                                                      "join pragma_table_info(m.name) p where m.type='table' "
                                                      "order by m.name, p.cid"))) {
            const qsizetype bar = row.indexOf(QLatin1Char('|'));
            fields[row.left(bar)] << QStringLiteral("quote(%1)").arg(row.mid(bar + 1));
        }
        for (const QString& t : tables)
            columns << QStringLiteral("(select group_concat(r, char(30)) from (select %2 as r from %1 order by id))")
                           .arg(t, fields.value(t).join(QStringLiteral("||'|'||")));
        run(QStringLiteral("select ") + columns.join(QStringLiteral(", ")));
    }
    QMap<QString, QStringList> all;
    for (const QString& t : tables) all.insert(t, QStringList());
    if (read.isEmpty()) return all;
    if (!q.next() || q.record().count() != read.size()) qFatal("FullDump: no row of %d tables", int(read.size()));
    for (int i = 0; i < read.size(); ++i) {
        const QVariant rows = q.value(i);
        if (!rows.isNull()) all.insert(read.at(i), rows.toString().split(QChar(0x1e)));
    }
    return all;
}

QStringList ChangedTables(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b)
{
    QStringList out;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value()) out << it.key();
    return out;
}

QStringList ChangedTablesExcept(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b,
                                const QSet<QString>& allowed)
{
    QStringList out;
    for (const QString& t : ChangedTables(a, b))
        if (!allowed.contains(t)) out << t;
    return out;
}

QMap<QString, QStringList> WithoutIds(const QMap<QString, QStringList>& dump)
{
    QMap<QString, QStringList> out;
    for (auto it = dump.begin(); it != dump.end(); ++it) {
        QStringList rows;
        for (const QString& r : it.value()) {
            const QChar separator = r.startsWith(QLatin1Char('(')) ? QLatin1Char(',') : QLatin1Char('|');
            rows << r.mid(r.indexOf(separator) + 1);
        }
        out.insert(it.key(), rows);
    }
    return out;
}

QString CheckFailureAtEveryStatement(const std::function<void()>& post, int* count)
{
    const auto before = FullDump();
    int statements = 0;
    {
        Transaction probe;
        SetStatementHook([&](const QString&) { ++statements; });
        try {
            post();
        } catch (...) {
            SetStatementHook(nullptr);
            throw;
        }
        SetStatementHook(nullptr);
    }
    if (count) *count = statements;
    if (FullDump() != before) return QStringLiteral("the counting run was not taken back");
    if (statements == 0) return QStringLiteral("no statement ran");
    for (int failAt = 1; failAt <= statements; ++failAt) {
        int n = 0;
        SetStatementHook([&](const QString& sql) {
            if (++n == failAt) throw DbError(QStringLiteral("injected failure"), sql);
        });
        bool failed = false;
        try {
            post();
        } catch (const DbError& e) {
            failed = e.message() == QStringLiteral("injected failure");
        }
        SetStatementHook(nullptr);
        if (!failed) return QStringLiteral("statement %1 of %2 did not fail").arg(failAt).arg(statements);
        const auto after = FullDump();
        if (after != before)
            return QStringLiteral("failure at statement %1 changed %2").arg(failAt).arg(ChangedTables(before, after).join(", "));
    }
    return {};
}
