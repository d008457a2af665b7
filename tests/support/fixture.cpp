#include "fixture.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/schema.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = QDir(to).filePath(rel);
        if (QFileInfo(src).isDir()) QDir().mkpath(dst);
        else QFile::copy(src, dst);
    }
}
// Chooses the engine before anything reads the settings.
const bool g_onServer = [] {
    if (qgetenv("KZM_TEST_ENGINE") != "postgres") return false;
    qputenv("KZM_DATABASE_ENGINE", "postgres");
    qputenv("KZM_DATABASE_NAME", "kzmt_" + QByteArray::number(QCoreApplication::applicationPid()));
    return true;
}();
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

// The process's books are made once with every table and its seed rows; each
// fixture then starts from a copy of them.
const QByteArray& ProcessDatabase()
{
    static const QByteArray name = "kzmt_" + QByteArray::number(QCoreApplication::applicationPid());
    return name;
}

QString TemplateDatabase()
{
    return QStringLiteral("kzmtpl_%1").arg(QCoreApplication::applicationPid());
}

bool g_templateMade = false;

// Drops the template when the application object ends (Qt still running).
void DropTemplate()
{
    QSqlQuery(Maintenance()).exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(TemplateDatabase()));
    QSqlDatabase::database(QStringLiteral("kzm_test_admin"), false).close();
}

void StartFromTemplate()
{
    if (!g_templateMade) {
        qputenv("KZM_DATABASE_NAME", TemplateDatabase().toLatin1());
        Admin(QStringLiteral("drop database if exists \"%1\" with (force)").arg(TemplateDatabase()));
        delete new TF_DataModule(true);
        qputenv("KZM_DATABASE_NAME", ProcessDatabase());
        g_templateMade = true;
        qAddPostRoutine(DropTemplate);
    }
    Admin(QStringLiteral("create database \"%1\" template \"%2\"").arg(QString::fromLatin1(ProcessDatabase()), TemplateDatabase()));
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

TestProgramFolder::TestProgramFolder()
{
    const QString res = QStringLiteral(KZM_RESOURCES_DIR);
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("data"));
    for (const char* sub : {"report", "模板文件", "skinfiles"})
        CopyTree(QDir(res).filePath(QString::fromUtf8(sub)), root.filePath(QString::fromUtf8(sub)));
    QFile::copy(QDir(res).filePath(QStringLiteral("readme.htm")), root.filePath(QStringLiteral("readme.htm")));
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

TestDatabase::TestDatabase()
{
    ClearProgramState();
    if (g_onServer) StartFromTemplate();
    dm_ = new TF_DataModule(true);
}

TestDatabase::~TestDatabase()
{
    delete dm_;
    ClearProgramState();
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

QMap<QString, QStringList> FullDump()
{
    QMap<QString, QStringList> all;
    for (const QString& t : SchemaTables()) all.insert(t, Rows(QStringLiteral("select * from %1 order by id").arg(t)));
    return all;
}

QStringList ChangedTables(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b)
{
    QStringList out;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value()) out << it.key();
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
