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
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSqlDriver>
#include <QSqlDriverPlugin>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlResult>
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
// The server's own driver, from its plugin.
QSqlDriver* NewServerDriver()
{
    static QSqlDriverPlugin* const plugin = [] {
        QStringList dirs = QCoreApplication::libraryPaths();
        dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath);
        for (const QString& dir : std::as_const(dirs)) {
            QPluginLoader loader(dir + QStringLiteral("/sqldrivers/libqsqlpsql.so"));
            if (auto* found = qobject_cast<QSqlDriverPlugin*>(loader.instance())) return found;
        }
        qFatal("test server: the QPSQL plugin is missing");
    }();
    return plugin->create(QStringLiteral("QPSQL"));
}

// A session of the process's books a fixture ended with, kept for the next
// fixture's program to open again: a new server process per fixture costs
// the server more than most tests (its start, and its caches of the books'
// tables filled anew). Handed back only to an open with the same settings.
struct ParkedSession {
    QString key;
    QSqlDriver* driver = nullptr;
    QList<QPair<QString, QString>> settings; // what the driver set when it connected
};
QList<ParkedSession>& Parked()
{
    static QList<ParkedSession> parked;
    return parked;
}
bool g_parking = false; // while a fixture with kept books closes its program
QByteArray ParkedDatabase()
{
    return "kzmt_" + QByteArray::number(QCoreApplication::applicationPid());
}

void DiscardParked()
{
    for (ParkedSession& p : Parked()) {
        p.driver->close();
        delete p.driver;
    }
    Parked().clear();
}

// The server's driver, through which every connection of a test process
// goes: it is the plugin's own, but for a session that a fixture's program
// closes when the fixture ends, which is cleared (its transaction, prepared
// statements, locks, temporary tables and settings) and kept for the next.
class ReusingDriver : public QSqlDriver {
public:
    ReusingDriver() : inner_(NewServerDriver()) { follow(); }
    ~ReusingDriver() override { delete inner_; }

    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override
    {
        const QString key = QStringList{db, user, password, host, QString::number(port), options}.join(QChar(0));
        for (qsizetype i = 0; i < Parked().size(); ++i) {
            if (Parked()[i].key != key) continue;
            ParkedSession p = Parked().takeAt(i);
            if (QSqlQuery(p.driver->createResult()).exec(QStringLiteral("select 1"))) {
                delete inner_;
                inner_ = p.driver;
                settings_ = p.settings;
                key_ = key;
                follow();
                setOpen(true);
                setOpenError(false);
                return true;
            }
            delete p.driver;
            break;
        }
        if (inner_->isOpen()) inner_->close();
        if (!inner_->open(db, user, password, host, port, options)) {
            setLastError(inner_->lastError());
            setOpen(false);
            setOpenError(true);
            return false;
        }
        key_ = key;
        settings_.clear();
        QSqlQuery q(inner_->createResult());
        if (q.exec(QStringLiteral("select name, setting from pg_settings where source='session'")))
            while (q.next()) settings_ << qMakePair(q.value(0).toString(), q.value(1).toString());
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override
    {
        if (inner_->isOpen() && g_parking && key_.startsWith(QString::fromLatin1(ParkedDatabase()) + QChar(0)) && clear()) {
            Parked().append({key_, inner_, settings_});
            inner_ = NewServerDriver();
            follow();
        } else {
            inner_->close();
        }
        setOpen(false);
        setOpenError(false);
    }
    bool isOpen() const override { return inner_->isOpen(); }
    bool hasFeature(DriverFeature f) const override { return inner_->hasFeature(f); }
    QSqlResult* createResult() const override
    {
        inner_->setNumericalPrecisionPolicy(numericalPrecisionPolicy());
        return inner_->createResult();
    }
    bool beginTransaction() override { return forward(inner_->beginTransaction()); }
    bool commitTransaction() override { return forward(inner_->commitTransaction()); }
    bool rollbackTransaction() override { return forward(inner_->rollbackTransaction()); }
    QStringList tables(QSql::TableType type) const override { return inner_->tables(type); }
    QSqlIndex primaryIndex(const QString& table) const override { return inner_->primaryIndex(table); }
    QSqlRecord record(const QString& table) const override { return inner_->record(table); }
    QString formatValue(const QSqlField& field, bool trim) const override { return inner_->formatValue(field, trim); }
    QString escapeIdentifier(const QString& id, IdentifierType type) const override
    {
        return inner_->escapeIdentifier(id, type);
    }
    QString sqlStatement(StatementType type, const QString& table, const QSqlRecord& rec, bool prepared) const override
    {
        return inner_->sqlStatement(type, table, rec, prepared);
    }
    QVariant handle() const override { return inner_->handle(); }
    bool subscribeToNotification(const QString& name) override { return forward(inner_->subscribeToNotification(name)); }
    bool unsubscribeFromNotification(const QString& name) override
    {
        return forward(inner_->unsubscribeFromNotification(name));
    }
    QStringList subscribedToNotifications() const override { return inner_->subscribedToNotifications(); }
    bool isIdentifierEscaped(const QString& id, IdentifierType type) const override
    {
        return inner_->isIdentifierEscaped(id, type);
    }
    QString stripDelimiters(const QString& id, IdentifierType type) const override
    {
        return inner_->stripDelimiters(id, type);
    }
    int maximumIdentifierLength(IdentifierType type) const override { return inner_->maximumIdentifierLength(type); }
    bool cancelQuery() override { return inner_->cancelQuery(); }

private:
    bool forward(bool done)
    {
        if (!done) setLastError(inner_->lastError());
        return done;
    }
    void follow()
    {
        QObject::connect(inner_, &QSqlDriver::notification, this, &QSqlDriver::notification);
    }
    // The session as a new one starts: no transaction, nothing prepared,
    // held or made for the session, the driver's own settings only.
    bool clear()
    {
        QSqlQuery q(inner_->createResult());
        if (!q.exec(QStringLiteral("set client_min_messages = error"))) {
            q.exec(QStringLiteral("rollback"));
            if (!q.exec(QStringLiteral("set client_min_messages = error"))) return false;
        }
        if (!q.exec(QStringLiteral("rollback")) || !q.exec(QStringLiteral("discard all"))) return false;
        for (const auto& [name, value] : std::as_const(settings_)) {
            q.prepare(QStringLiteral("select set_config(?, ?, false)"));
            q.addBindValue(name);
            q.addBindValue(value);
            if (!q.exec()) return false;
        }
        return true;
    }

    QSqlDriver* inner_;
    QString key_;
    QList<QPair<QString, QString>> settings_;
};

// Chooses the engine before anything reads the settings.
const bool g_onServer = [] {
    if (qgetenv("KZM_TEST_ENGINE") != "postgres") return false;
    qputenv("KZM_DATABASE_ENGINE", "postgres");
    qputenv("KZM_DATABASE_NAME", ParkedDatabase());
    QSqlDatabase::registerSqlDriver(QStringLiteral("QPSQL"), new QSqlDriverCreator<ReusingDriver>);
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

QSqlDatabase AddOtherConnection(const QString& conn, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
    db.setHostName(DatabaseHost());
    db.setPort(DatabasePort());
    db.setUserName(DatabaseUser());
    db.setPassword(DatabasePassword());
    db.setDatabaseName(database);
    return db;
}

namespace {

// A connection to the server's maintenance database, kept for the process.
QSqlDatabase Maintenance()
{
    const QString conn = QStringLiteral("kzm_test_admin");
    if (!QSqlDatabase::contains(conn)) AddOtherConnection(conn, QStringLiteral("postgres"));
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

void ReadSeed(QSqlQuery& q);
QString SeedText();
void TakeSeed(const QString& text);

// What a database's comment says (the template keeps its rows there).
QString DatabaseComment(const QString& name)
{
    QSqlQuery q(Maintenance());
    q.prepare(QStringLiteral("select shobj_description(oid, 'pg_database') from pg_database where datname=?"));
    q.addBindValue(name);
    if (!q.exec()) qFatal("test server: %s", qPrintable(q.lastError().text()));
    return q.next() ? q.value(0).toString() : QString();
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
    // One that keeps no rows (made by an earlier kind of this code on a
    // server still running) is made again.
    if (DatabaseExists(name) && DatabaseComment(name).isEmpty()) {
        Admin(QStringLiteral("alter database \"%1\" with is_template false").arg(name));
        Admin(QStringLiteral("drop database \"%1\" with (force)").arg(name));
    }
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
        // What a fixture's books are brought back to, read once for the run
        // and kept with the template (its comment).
        {
            QSqlDatabase db = AddOtherConnection(QStringLiteral("kzm_test_seed"), building);
            if (!db.open()) qFatal("test server: %s", qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            ReadSeed(q);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kzm_test_seed"));
        Admin(QStringLiteral("comment on database \"%1\" is '%2'").arg(building, SeedText().replace(QLatin1Char('\''), QStringLiteral("''"))));
        Admin(QStringLiteral("alter database \"%1\" rename to \"%2\"").arg(building, name));
        Admin(QStringLiteral("alter database \"%1\" with is_template true allow_connections false").arg(name));
    }
    Admin(QStringLiteral("select pg_advisory_unlock(7305521)"));
    TakeSeed(DatabaseComment(name));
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

// A fixture's books on the server are kept for the next fixture of the
// process when they can be brought back to the template's state in place:
// making a database from the template and dropping it again costs the server
// several times as much as emptying the few tables a test wrote to. The
// server's own counts of rows written tell which tables those are, and its
// counts of its catalogue's rows written whether a definition changed (a test
// that makes old books, damages a table or upgrades the schema): then, and
// when the books were replaced (a restore), a new database is made as before.
struct KeptBooks {
    bool kept = false;     // the process database holds the template's state
    bool counted = false;  // the server counts rows written (track_counts)
    QMap<QString, QString> seed;      // per table with rows in the template: the statement that puts them back
    QMap<QString, QString> sequences; // per table: the calls that set its sequences as in the template
    QString database;                 // the books' database, as the server knows it
    QMap<QString, qint64> written;    // the server's counts after the last reset
};
KeptBooks g_books;

// Runs a statement and reads the first value of its row; empty when it fails.
QString One(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0).toString();
}

// The server's counts of rows inserted, updated and deleted, aborted writes
// included, per table of the books ("kzm.<table>") and of the database's own
// catalogue ("pg_catalog.<table>"), with the database's identity under "". The
// connection's own counts are handed over first; those of its other sessions
// are handed over when they end, which the caller waits for.
bool ReadWrites(QSqlQuery& q, QMap<QString, qint64>* out)
{
    if (!q.exec(QStringLiteral("select pg_stat_force_next_flush()"))) return false;
    if (!q.exec(QStringLiteral("select n.nspname||'.'||c.relname, pg_stat_get_tuples_inserted(c.oid)+"
                               "pg_stat_get_tuples_updated(c.oid)+pg_stat_get_tuples_deleted(c.oid) "
                               "from pg_class c join pg_namespace n on n.oid=c.relnamespace "
                               "where c.relkind='r' and not c.relisshared and n.nspname in ('kzm', 'pg_catalog') "
                               "union all select '', cast(oid as bigint) from pg_database where datname=current_database()")))
        return false;
    out->clear();
    while (q.next()) out->insert(q.value(0).toString(), q.value(1).toLongLong());
    return out->contains(QString());
}

// The template's rows and sequences, read from the books it is made of.
void ReadSeed(QSqlQuery& q)
{
    const auto fail = [&q] { qFatal("test server: the template's rows: %s", qPrintable(q.lastError().text())); };
    g_books.counted = One(q, QStringLiteral("select current_setting('track_counts')")) == QLatin1String("on");
    QStringList tables;
    if (!q.exec(QStringLiteral("select c.relname from pg_class c where c.relnamespace=cast('kzm' as regnamespace) "
                               "and c.relkind='r' and pg_relation_size(c.oid)>0 order by c.relname")))
        fail();
    while (q.next()) tables << q.value(0).toString();
    for (const QString& t : tables) {
        q.prepare(QStringLiteral("select format('insert into kzm.%1$I select * from json_populate_recordset(null::kzm.%1$I, %2$L)', "
                                 "cast(? as text), cast(json_agg(r) as text)) from kzm.\"") +
                  t + QStringLiteral("\" r having count(*)>0"));
        q.addBindValue(t);
        if (!q.exec()) fail();
        if (q.next()) g_books.seed.insert(t, q.value(0).toString());
    }
    // A table's sequences (its id's) as they stand.
    if (!q.exec(QStringLiteral("select t.relname, format('setval(%L, %s, %s)', format('kzm.%I', s.sequencename), "
                               "coalesce(s.last_value, s.start_value), cast(s.last_value is not null as text)) "
                               "from pg_sequences s join pg_class sc on sc.relname=s.sequencename "
                               "and sc.relnamespace=cast('kzm' as regnamespace) "
                               "join pg_depend d on d.objid=sc.oid and d.classid=cast('pg_class' as regclass) "
                               "and d.refclassid=cast('pg_class' as regclass) and d.deptype in ('a', 'i') "
                               "join pg_class t on t.oid=d.refobjid where s.schemaname='kzm'")))
        fail();
    while (q.next()) {
        QString& calls = g_books.sequences[q.value(0).toString()];
        calls += (calls.isEmpty() ? QString() : QStringLiteral(", ")) + q.value(1).toString();
    }
}

QJsonObject ToJson(const QMap<QString, QString>& map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

QMap<QString, QString> FromJson(const QJsonObject& o)
{
    QMap<QString, QString> map;
    for (auto it = o.begin(); it != o.end(); ++it) map.insert(it.key(), it.value().toString());
    return map;
}

QString SeedText()
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("counted"), g_books.counted},
                                                       {QStringLiteral("seed"), ToJson(g_books.seed)},
                                                       {QStringLiteral("sequences"), ToJson(g_books.sequences)}})
                                 .toJson(QJsonDocument::Compact));
}

void TakeSeed(const QString& text)
{
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    if (o.isEmpty()) qFatal("test server: the template keeps no rows to bring books back to");
    g_books.counted = o.value(QStringLiteral("counted")).toBool();
    g_books.seed = FromJson(o.value(QStringLiteral("seed")).toObject());
    g_books.sequences = FromJson(o.value(QStringLiteral("sequences")).toObject());
}

// Brings the process's books back to the template's state at the end of a
// fixture, through its own connection (the books' only one: the program
// renames and drops its database on a restore, which a connection of another
// session would block). False when they cannot be (gone, replaced, a
// definition changed, a session still holds a table): they are dropped as
// before.
bool ResetInPlace()
{
    if (!g_books.counted || g_books.database.isEmpty()) return false;
    QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
    if (!db.isValid() || !db.isOpen() || db.driverName() != QLatin1String("QPSQL")) return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A transaction the test left open is taken back (what it wrote is
    // counted all the same), without the server's notice when there is none.
    if (!q.exec(QStringLiteral("set client_min_messages = error"))) {
        q.exec(QStringLiteral("rollback"));
        if (!q.exec(QStringLiteral("set client_min_messages = error"))) return false;
    }
    q.exec(QStringLiteral("rollback"));
    // Sessions a test left open (a second workstation) end as a dropped
    // database would end them, and hand over their counts as they end.
    if (!q.exec(QStringLiteral("select count(pg_terminate_backend(pid, 5000)) from pg_stat_activity "
                               "where datname=current_database() and pid<>pg_backend_pid()")))
        return false;
    QMap<QString, qint64> now;
    if (!ReadWrites(q, &now) || QString::number(now.value(QString())) != g_books.database) return false;
    QStringList stale;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.key().isEmpty() || it.value() == g_books.written.value(it.key())) continue;
        if (!it.key().startsWith(QLatin1String("kzm."))) return false; // a definition changed
        stale << it.key().mid(4);
    }
    if (stale.isEmpty()) return true;
    QStringList names;
    QStringList sequences;
    for (const QString& t : stale) {
        names << QStringLiteral("kzm.\"%1\"").arg(t);
        if (g_books.sequences.contains(t)) sequences << g_books.sequences.value(t);
    }
    QStringList statements{QStringLiteral("begin"), QStringLiteral("set local lock_timeout = '5s'"),
                           QStringLiteral("truncate ") + names.join(QStringLiteral(", "))};
    for (const QString& t : stale)
        if (g_books.seed.contains(t)) statements << g_books.seed.value(t);
    if (!sequences.isEmpty()) statements << QStringLiteral("select ") + sequences.join(QStringLiteral(", "));
    statements << QStringLiteral("commit");
    for (const QString& sql : statements) {
        if (!q.exec(sql)) {
            qWarning("test server: the books could not be emptied: %s", qPrintable(q.lastError().text()));
            q.exec(QStringLiteral("rollback"));
            return false;
        }
    }
    // The counts the next fixture's are compared with include this reset's.
    return ReadWrites(q, &g_books.written);
}

void StartFromTemplate()
{
    MakeTemplateOnce();
    // Copied file by file: copying through the server's log page by page costs
    // the server several times as much for books of a few rows.
    Admin(QStringLiteral("create database \"%1\" template \"%2\" strategy file_copy")
              .arg(QString::fromLatin1(ProcessDatabase()), TemplateDatabase()));
    // Nothing written yet: a new database starts without counts.
    g_books.written.clear();
    QSqlQuery q(Maintenance());
    q.prepare(QStringLiteral("select cast(oid as text) from pg_database where datname=?"));
    q.addBindValue(QString::fromLatin1(ProcessDatabase()));
    g_books.database = q.exec() && q.next() ? q.value(0).toString() : QString();
}

// Drops the process's databases; its books are spared when `keepBooks` and
// they were kept.
void DropDatabases(bool keepBooks)
{
    if (!g_onServer) return;
    if (!keepBooks) g_books.kept = false;
    const QString base = DatabaseName();
    QSqlQuery q(Maintenance());
    q.exec(QStringLiteral("select datname from pg_database where datname='%1' or datname like '%1\\_%%'").arg(base));
    QStringList names;
    while (q.next())
        if (!(g_books.kept && q.value(0).toString() == QString::fromLatin1(ProcessDatabase()))) names << q.value(0).toString();
    if (names.contains(QString::fromLatin1(ProcessDatabase()))) {
        g_books.database.clear();
        DiscardParked();
    }
    // A server worker (autovacuum) may still be in a database for a moment.
    for (const QString& n : names) {
        const QString sql = QStringLiteral("drop database if exists \"%1\" with (force)").arg(n);
        for (int attempt = 0; !QSqlQuery(Maintenance()).exec(sql); ++attempt) {
            if (attempt == 100) Admin(sql);
            QThread::msleep(50);
        }
    }
}

} // namespace

void DropTestDatabases()
{
    DropDatabases(false);
}

void DropKeptBooks()
{
    if (g_books.kept) DropDatabases(false);
}

TestProgramFolder::TestProgramFolder() : TestProgramFolder(NoServerDatabase())
{
    if (g_onServer)
        Admin(QStringLiteral("create database \"%1\" encoding 'UTF8' template template0").arg(QString::fromLatin1(ProcessDatabase())));
}

TestProgramFolder::TestProgramFolder(NoServerDatabase, bool keepBooks) : keepBooks_(keepBooks)
{
    const QString res = QStringLiteral(KZM_RESOURCES_DIR);
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("data"));
    for (const char* sub : {"report", "模板文件", "skinfiles"})
        Copy(QDir(res).filePath(QString::fromUtf8(sub)), root.filePath(QString::fromUtf8(sub)));
    Copy(QDir(res).filePath(QStringLiteral("readme.htm")), root.filePath(QStringLiteral("readme.htm")));
    SetProgramDir(dir_.path());
    // On the server the program folder starts without databases too (but for
    // the books a test database keeps, which hold the template's state).
    DropDatabases(keepBooks_);
}

TestProgramFolder::~TestProgramFolder()
{
    SetProgramDir(QString());
    DropDatabases(keepBooks_);
}

QString TestProgramFolder::dataPath(const QString& file) const
{
    return QDir(dir_.path()).filePath(QStringLiteral("data/") + file);
}

TestDatabase::TestDatabase() : TestProgramFolder(NoServerDatabase(), true)
{
    ClearProgramState();
    if (g_books.kept) g_books.kept = false; // in use: any other fixture drops them
    else if (g_onServer) StartFromTemplate();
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
    // On the server the books are brought back to the template's state for
    // the process's next fixture, or dropped as before.
    if (g_onServer && !outer_) g_books.kept = ResetInPlace();
    g_parking = g_books.kept;
    delete dm_;
    g_parking = false;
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

NoBooksOpened::NoBooksOpened(const char* file, int line) : file_(file), line_(line)
{
    SetStatementHook([ran = ran_](const QString& sql) { *ran << sql; });
}

NoBooksOpened::~NoBooksOpened()
{
    SetStatementHook(nullptr);
    if (ran_->isEmpty() || QTest::currentTestFailed()) return;
    QTest::qFail(qPrintable(QStringLiteral("marked as opening no books, but ran %1 statement(s), the first: %2")
                                .arg(ran_->size())
                                .arg(ran_->first())),
                 file_, line_);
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
