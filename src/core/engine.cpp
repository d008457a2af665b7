#include "core/engine.h"

#include "core/dbengine.h"

#include "core/dcomm.h"
#include "core/programfolder.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/sqlfuncs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <optional>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dcomm_detail {
std::shared_ptr<QSqlQuery> RunStatement(const QString& conn, const QString& sql, const SqlParams& params);
// The first field of the first row as QueryScalar reads it, on the connection.
QString ScalarText(const QString& conn, const QString& sql);
void ForgetConnection(const QString& conn);
} // namespace dcomm_detail

namespace {

// How long a workstation waits for another one that is saving, in seconds.
constexpr int kLockWaitSeconds = 10;

// Lists are read whole into memory and let go again, and the engine's sorts
// grow a buffer of some megabytes each time: when the allocator hands the top
// of the heap back to the system after each of them, the next list faults
// every page in afresh, which costs more than reading the rows. The top of
// the heap is handed back only once a quarter of a gigabyte lies free there.
void KeepHeapSlack()
{
#if defined(__GLIBC__)
    static const bool kept = mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
    Q_UNUSED(kept);
#endif
}

// The books-wide write lock of the server (one per database).
constexpr qint64 kBooksLock = 7355608;

QString ErrorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

void Check(const QString& conn, const QString& sql)
{
    dcomm_detail::EngineStatements own;
    auto q = dcomm_detail::RunStatement(conn, sql, {});
    while (q->next()) {}
    q->finish();
}

void Remove(const QString& conn)
{
    dcomm_detail::ForgetConnection(conn);
    {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        if (db.isValid() && db.isOpen()) db.close();
    }
    if (QSqlDatabase::contains(conn)) QSqlDatabase::removeDatabase(conn);
}

// ---- SQLite -------------------------------------------------------------------

// Makes a new, empty database file at `path`, readable and writable by its
// owner (and by the group of a shared data folder) only.
// It is made complete under a name of its own and then put in place, so the
// data folder never holds an empty file under a database's name: such a file
// is a truncated copy and is refused. False when another copy of the program
// put its own file there first.
bool CreateDatabaseFile(const QString& path)
{
    const QFileInfo fi(path);
    const QString failed = QStringLiteral("无法创建数据库文件：") + QDir::toNativeSeparators(path);
    QDir().mkpath(fi.absolutePath());
    const QString staged = fi.absoluteDir().filePath(QStringLiteral(".%1.new%2").arg(fi.fileName()).arg(QCoreApplication::applicationPid()));
    QFile::remove(staged);
    {
        QFile f(staged);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(FilePermissionsIn(fi.absolutePath())))
            throw DbError(failed, {});
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(staged).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Switching the journal writes the file's header.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "pragma journal_mode=WAL", nullptr, nullptr, nullptr);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_IOERR;
    if (rc != SQLITE_OK || QFileInfo(staged).size() == 0) {
        QFile::remove(staged);
        throw DbError(failed, {});
    }
    // Never over a file that appeared meanwhile.
    if (QFile::rename(staged, path)) return true;
    QFile::remove(staged);
    if (!QFileInfo(path).isFile()) throw DbError(failed, {});
    return false;
}

void OpenSqliteFile(const QString& conn, const QString& path, bool* created)
{
    KeepHeapSlack();
    CheckLocalDataFolder(QFileInfo(path).absolutePath());
    const bool isNew = !QFileInfo::exists(path) && CreateDatabaseFile(path);
    const QFileInfo fi(path);
    if (!fi.isFile())
        throw DbError(QStringLiteral("数据库文件不是普通文件：") + QDir::toNativeSeparators(path), {});
    if (fi.size() == 0)
        throw DbError(QStringLiteral("数据库文件是空的（0 字节）：%1\n"
                                     "文件可能没有复制完整，或者磁盘出了故障。为免把它当作一套新帐使用，"
                                     "系统没有打开它，也没有改动它。\n"
                                     "请将最近一次的备份文件（扩展名 .DAT）复制为这个文件后重新启动系统。")
                          .arg(QDir::toNativeSeparators(path)),
                      {});
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("无法读取数据库文件：") + QDir::toNativeSeparators(path), {});
        const QByteArray header = f.read(16);
        f.close();
        if (header != QByteArray("SQLite format 3\0", 16))
            throw DbError(QStringLiteral("文件不是本系统的数据库：") + QDir::toNativeSeparators(path), {});
        if (!fi.isWritable())
            throw DbError(QStringLiteral("数据库文件不能写入：") + QDir::toNativeSeparators(path), {});
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitSeconds * 1000));
        if (!db.open()) {
            const DbError e = EngineError(db.lastError(), {});
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(conn);
            throw DbError(QStringLiteral("无法打开数据库文件：") + QDir::toNativeSeparators(path) +
                              QStringLiteral("\n") + e.message(),
                          {}, e.detail());
        }
    }
    try {
        RegisterEngineFunctions(QSqlDatabase::database(conn, false));
        // A damaged file is refused before anything could write to it.
        if (!isNew) CheckDatabaseIntegrity(conn, path, StartCheckBudgetMs());
    } catch (const DbError&) {
        Remove(conn);
        throw;
    }
    try {
        Check(conn, QStringLiteral("select count(*) from sqlite_master"));
        Check(conn, QStringLiteral("pragma journal_mode=WAL"));
        Check(conn, QStringLiteral("pragma synchronous=FULL"));
        // Checkpoints run when the program is idle (CheckpointWhenIdle); a
        // commit copies the write-ahead file into the database only when it
        // has grown to about 40 MB without an idle moment.
        Check(conn, QStringLiteral("pragma wal_autocheckpoint=10000"));
        // A page cache of up to 64 MB (taken only as pages are read): one
        // partner's or one handler's documents lie scattered over the whole
        // history, and a list read again should not read their pages again.
        Check(conn, QStringLiteral("pragma cache_size=-65536"));
    } catch (const DbError& e) {
        Remove(conn);
        throw DbError(QStringLiteral("数据库文件已损坏或不是本系统的数据库：") +
                          QDir::toNativeSeparators(path) + QStringLiteral("\n") + e.message(),
                      {});
    }
    if (created) *created = isNew;
}

// ---- PostgreSQL ---------------------------------------------------------------

// The program's own schema: its tables and the functions that give the server
// what SQLite gets from the functions registered on it (round halves to even,
// len, instr, glob, iif, group_concat, search_text). It comes before pg_catalog in the
// search path, so `round` finds the program's function first. `round` is not
// declared strict (a null still gives null): the server then writes its body
// into the calling statement instead of calling a function per value, which
// would cost a posting's statements several times their own time. The list
// can run again on a database that has an older form of it.
const char* const kServerSchema[] = {
    "create schema if not exists kzm",
    "create extension if not exists citext with schema kzm",
    R"(create or replace function kzm.round(v numeric, n integer) returns numeric
language sql immutable parallel safe as $$
select case when abs(v * power(10::numeric, n) - trunc(v * power(10::numeric, n))) = 0.5
             and mod(trunc(v * power(10::numeric, n)), 2) = 0
        then pg_catalog.round(trunc(v * power(10::numeric, n)) / power(10::numeric, n), greatest(n, 0))
        else pg_catalog.round(v, n) end $$)",
    R"(create or replace function kzm.round(v numeric) returns numeric
language sql immutable parallel safe as $$ select kzm.round(v, 0) $$)",
    R"(create or replace function kzm.round(v double precision, n integer) returns numeric
language sql immutable parallel safe as $$ select kzm.round(v::numeric, n) $$)",
    R"(create or replace function kzm.round(v double precision) returns numeric
language sql immutable parallel safe as $$ select kzm.round(v::numeric, 0) $$)",
    R"(create or replace function kzm.len(s text) returns integer
language sql immutable strict parallel safe as $$ select char_length(s) $$)",
    R"(create or replace function kzm.instr(s text, part text) returns integer
language sql immutable strict parallel safe as $$ select strpos(s, part) $$)",
    R"(create or replace function kzm.glob(pattern text, s text) returns boolean
language sql immutable strict parallel safe as $$
select s::text ~ ('^' || replace(replace(regexp_replace(pattern, '([.+(){}$|\\])', '\\\1', 'g'),
                                         '*', '.*'), '?', '.') || '$') $$)",
    R"(create or replace function kzm.iif(c boolean, a text, b text) returns text
language sql immutable parallel safe as $$ select case when c then a else b end $$)",
    R"(create or replace function kzm.iif(c boolean, a numeric, b numeric) returns numeric
language sql immutable parallel safe as $$ select case when c then a else b end $$)",
    R"(create or replace function kzm.textform(v anyelement) returns text
language sql immutable strict parallel safe as $$
select case when pg_typeof(v) = 'numeric'::regtype then trim_scale(v::text::numeric)::text else v::text end $$)",
    R"(create or replace function kzm.group_concat_step(acc text, v anyelement, sep text) returns text
language sql immutable parallel safe as $$
select case when v is null then acc else coalesce(acc || coalesce(sep, ''), '') || kzm.textform(v) end $$)",
    R"(create or replace function kzm.group_concat_step(acc text, v anyelement) returns text
language sql immutable parallel safe as $$ select kzm.group_concat_step(acc, v, ',') $$)",
    // An amount joined into a text reads as SQLite writes it: without trailing zeros.
    R"(create or replace function kzm.concat_nt(a numeric, b text) returns text
language sql immutable strict parallel safe as $$ select kzm.textform(a) || b $$)",
    R"(create or replace function kzm.concat_tn(a text, b numeric) returns text
language sql immutable strict parallel safe as $$ select a || kzm.textform(b) $$)",
    "do $$ begin create operator kzm.|| (leftarg = numeric, rightarg = text, function = kzm.concat_nt); exception when duplicate_function then null; end $$",
    "do $$ begin create operator kzm.|| (leftarg = text, rightarg = numeric, function = kzm.concat_tn); exception when duplicate_function then null; end $$",
    R"(create or replace function kzm.concat_sma_t(a smallint, b text) returns text
language sql immutable strict parallel safe as $$ select a::text || b $$)",
    R"(create or replace function kzm.concat_t_sma(a text, b smallint) returns text
language sql immutable strict parallel safe as $$ select a || b::text $$)",
    "do $$ begin create operator kzm.|| (leftarg = smallint, rightarg = text, function = kzm.concat_sma_t); exception when duplicate_function then null; end $$",
    "do $$ begin create operator kzm.|| (leftarg = text, rightarg = smallint, function = kzm.concat_t_sma); exception when duplicate_function then null; end $$",
    R"(create or replace function kzm.concat_int_t(a integer, b text) returns text
language sql immutable strict parallel safe as $$ select a::text || b $$)",
    R"(create or replace function kzm.concat_t_int(a text, b integer) returns text
language sql immutable strict parallel safe as $$ select a || b::text $$)",
    "do $$ begin create operator kzm.|| (leftarg = integer, rightarg = text, function = kzm.concat_int_t); exception when duplicate_function then null; end $$",
    "do $$ begin create operator kzm.|| (leftarg = text, rightarg = integer, function = kzm.concat_t_int); exception when duplicate_function then null; end $$",
    R"(create or replace function kzm.concat_big_t(a bigint, b text) returns text
language sql immutable strict parallel safe as $$ select a::text || b $$)",
    R"(create or replace function kzm.concat_t_big(a text, b bigint) returns text
language sql immutable strict parallel safe as $$ select a || b::text $$)",
    "do $$ begin create operator kzm.|| (leftarg = bigint, rightarg = text, function = kzm.concat_big_t); exception when duplicate_function then null; end $$",
    "do $$ begin create operator kzm.|| (leftarg = text, rightarg = bigint, function = kzm.concat_t_big); exception when duplicate_function then null; end $$",
    "create or replace aggregate kzm.total(numeric) (sfunc = numeric_add, stype = numeric, initcond = '0')",
    "create or replace aggregate kzm.group_concat(anyelement) (sfunc = kzm.group_concat_step, stype = text)",
    "create or replace aggregate kzm.group_concat(anyelement, text) (sfunc = kzm.group_concat_step, stype = text)",
};

// The body of kzm.search_text, the server's form of SearchText: one
// translate made of the same list of changes, the replaced characters first
// and the dropped ones after them (translate drops the characters of its
// second text that have no counterpart in the third). Most names hold none of
// these characters; for them a test of one pattern, cheaper than translate,
// gives the text as it is. Not strict, like `round`, so that the server writes
// the body into the searching statement (a null still gives null). The
// start-up compares the stored body with this one, so a change of the rule
// reaches every database.
QString SearchTextBody()
{
    QString from, to, dropped, any;
    for (const auto& c : SearchTextChanges()) {
        any += QLatin1Char('\\') + QChar::fromLatin1(c.first);
        if (c.second.isEmpty()) {
            dropped += QChar::fromLatin1(c.first);
        } else {
            from += QChar::fromLatin1(c.first);
            to += c.second;
        }
    }
    auto literal = [](QString s) { return QLatin1Char('\'') + s.replace(u'\'', QLatin1String("''")) + QLatin1Char('\''); };
    return QStringLiteral(" select (case when s ~ %1 then pg_catalog.translate(s, %2, %3) else s end)::kzm.citext ")
        .arg(literal(QLatin1Char('[') + any + QLatin1Char(']')), literal(from + dropped), literal(to));
}

QString SearchTextFunctionSql()
{
    return QStringLiteral("create or replace function kzm.search_text(s text) returns kzm.citext "
                          "language sql immutable parallel safe as $$") +
           SearchTextBody() + QStringLiteral("$$");
}

bool IsServerName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

void AddServerConnection(const QString& conn, const QString& database)
{
    KeepHeapSlack();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
    db.setHostName(DatabaseHost());
    db.setPort(DatabasePort());
    db.setUserName(DatabaseUser());
    db.setPassword(DatabasePassword());
    db.setDatabaseName(database);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=kzm"));
}

QString ServerPlace()
{
    return QStringLiteral("%1:%2").arg(DatabaseHost()).arg(DatabasePort());
}

// Runs `work` on a connection to the server's maintenance database.
template <class Work>
void OnMaintenance(Work&& work)
{
    const QString conn = QStringLiteral("kzm_maintenance");
    Remove(conn);
    AddServerConnection(conn, QStringLiteral("postgres"));
    if (!QSqlDatabase::database(conn, false).open()) {
        const QString msg = ErrorText(QSqlDatabase::database(conn, false).lastError());
        Remove(conn);
        throw DbError(engine::ConnectRefusal(msg, QStringLiteral("postgres")), {}, msg);
    }
    try {
        work(conn);
    } catch (...) {
        Remove(conn);
        throw;
    }
    Remove(conn);
}

bool ServerDatabaseExists(const QString& conn, const QString& database)
{
    auto q = dcomm_detail::RunStatement(conn, QStringLiteral("select 1 from pg_database where datname=?"), {database});
    const bool found = q->next();
    q->finish();
    return found;
}

QString Quoted(const QString& name)
{
    if (!IsServerName(name)) throw DbError(QStringLiteral("数据库名称无效：") + name, {});
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Why an account set's file has no database name on the server: the
// DatabaseName setting as typed (empty, or not a name the server takes),
// else the set's own file name.
DbError BadDatabaseName(const QString& fileName)
{
    const QString typed = DatabaseName();
    const QString place = SettingPlace(QStringLiteral("DatabaseName"));
    const QString rule = QStringLiteral("数据库名称只能由小写英文字母、数字和下划线组成，不能以数字开头，最长 63 个字符"
                                        "（服务器上的 scripts/setup-server 建立的数据库默认是“kzm”）。");
    if (typed.isEmpty())
        return DbError(QStringLiteral("没有设置数据库服务器 %1 上的数据库名称：%2 是空的。请在那里写上数据库名称。")
                               .arg(ServerPlace(), place) + rule,
                       {});
    if (!IsServerName(typed.toLower()))
        return DbError(QStringLiteral("数据库名称“%1”无效，数据库服务器 %2 上不会有这个名称的数据库。请检查 %3：")
                               .arg(typed, ServerPlace(), place) + rule,
                       {});
    return DbError(QStringLiteral("帐套文件“%1”不能作为数据库服务器 %2 上的数据库名称（与 %3 中的“%4”合起来无效或太长）。")
                       .arg(fileName, ServerPlace(), place, typed),
                   {});
}

// True when the client library's text says the database asked for is not there.
bool SaysDatabaseMissing(const QString& engineText)
{
    static const QRegularExpression re(QStringLiteral("database \"[^\"]*\" does not exist"));
    return re.match(engineText).hasMatch();
}

void OpenServer(const QString& conn, const QString& fileName, bool* created, bool createOnServer)
{
    const QString database = engine::ServerDatabaseOf(fileName);
    if (database.isEmpty()) throw BadDatabaseName(fileName);
    bool isNew = false;
    AddServerConnection(conn, database);
    if (!QSqlDatabase::database(conn, false).open()) {
        const QString msg = ErrorText(QSqlDatabase::database(conn, false).lastError());
        Remove(conn);
        // The firm's books are never made here: a database missing is a
        // setting mistyped or a server not set up. Only the catalogue of
        // account sets is made when it is first needed.
        if (!createOnServer || !SaysDatabaseMissing(msg)) throw DbError(engine::ConnectRefusal(msg, database), {}, msg);
        OnMaintenance([&](const QString& m) {
            if (ServerDatabaseExists(m, database)) return;
            Check(m, QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(Quoted(database)));
        });
        isNew = true;
        AddServerConnection(conn, database);
        if (!QSqlDatabase::database(conn, false).open()) {
            const QString again = ErrorText(QSqlDatabase::database(conn, false).lastError());
            Remove(conn);
            throw DbError(engine::ConnectRefusal(again, database), {}, again);
        }
    }
    try {
        Check(conn, QStringLiteral("set client_min_messages to warning"));
        Check(conn, QStringLiteral("set lock_timeout to '%1s'").arg(kLockWaitSeconds));
        // The books of a firm stay in the server's memory: a row found through
        // an index costs little more than one read in order. With the default
        // (made for spinning disks) the planner reads whole master tables to
        // join a document's few lines.
        Check(conn, QStringLiteral("set random_page_cost to 1.1"));
        Check(conn, QStringLiteral("set search_path to kzm, pg_catalog"));
        bool ready = false;
        {
            auto q = dcomm_detail::RunStatement(
                conn, QStringLiteral("select 1 from pg_proc p join pg_namespace n on n.oid=p.pronamespace "
                                     "where n.nspname='kzm' and p.proname='group_concat'") +
                          QStringLiteral(" and not exists (select 1 from pg_proc r where r.pronamespace=n.oid "
                                         "and r.proname='round' and r.proisstrict)"
                                         " and exists (select 1 from pg_proc f where f.pronamespace=n.oid "
                                         "and f.proname='search_text' and f.prosrc=?)"),
                {SearchTextBody()});
            ready = q->next();
            q->finish();
        }
        if (!ready) {
            Check(conn, QStringLiteral("begin"));
            try {
                Check(conn, QStringLiteral("select pg_advisory_xact_lock(%1)").arg(kBooksLock));
                for (const char* s : kServerSchema) Check(conn, QString::fromUtf8(s));
                Check(conn, SearchTextFunctionSql());
                Check(conn, QStringLiteral("commit"));
            } catch (...) {
                try { Check(conn, QStringLiteral("rollback")); } catch (...) {}
                throw;
            }
        }
    } catch (const DbError& e) {
        Remove(conn);
        throw DbError(QStringLiteral("无法准备数据库 %1：%2").arg(database, e.message()), e.statement());
    }
    if (created) *created = isNew;
}

QString ServerTool(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        path = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(path).isExecutable()) return path;
    }
    throw DbError(QStringLiteral("找不到数据库工具 %1，请安装 PostgreSQL 客户端").arg(name), {});
}

// Runs a server tool; the password goes through the environment of the
// child only, never on its command line.
void RunTool(const QString& tool, const QStringList& args, const QString& what)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), DatabasePassword());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList all{QStringLiteral("-h"), DatabaseHost(), QStringLiteral("-p"), QString::number(DatabasePort()),
                    QStringLiteral("-U"), DatabaseUser(), QStringLiteral("--no-password")};
    all << args;
    p.start(ServerTool(tool), all);
    if (!p.waitForStarted(10000)) throw DbError(QStringLiteral("%1失败：无法启动 %2").arg(what, tool), {});
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The tool's own words go to the log; the user reads what they mean.
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (err.contains(QLatin1String("connection to server")) || err.contains(QLatin1String("could not translate host")))
            throw DbError(QStringLiteral("%1失败：%2").arg(what, engine::ConnectRefusal(err, DatabaseName())), {}, err);
        throw DbError(QStringLiteral("%1失败：数据库工具 %2 没有完成，详细原因已记入程序的日志。").arg(what, tool), {}, err);
    }
}

} // namespace

namespace engine {

namespace {
// The choice as read when a connection was last opened: asked on every
// statement, so the settings file is not read again each time.
std::optional<bool> g_server;
}

int RowsPerStatement()
{
    return IsServer() ? 40 : 1;
}

bool IsServer()
{
    if (!g_server) g_server = ServerChosen();
    return *g_server;
}

bool ServerChosen()
{
    const QString e = DatabaseEngine();
    return e == QLatin1String("postgres") || e == QLatin1String("postgresql") || e == QLatin1String("pg");
}

QString ConnectRefusal(const QString& engineText, const QString& database)
{
    const QString t = engineText.toLower();
    const QString place = ServerPlace();
    const auto says = [&](std::initializer_list<const char*> texts) {
        for (const char* x : texts)
            if (t.contains(QLatin1String(x))) return true;
        return false;
    };
    const QString host = SettingPlace(QStringLiteral("DatabaseHost"));
    if (says({"password authentication failed", "no password supplied"}))
        return QStringLiteral("数据库服务器 %1 拒绝了用户“%2”的密码。请检查 %3 是否与服务器上为这个用户设置的密码一致"
                              "（用户名见 %4）。")
            .arg(place, DatabaseUser(), SettingPlace(QStringLiteral("DatabasePassword")),
                 SettingPlace(QStringLiteral("DatabaseUser")));
    const QString userPlace = SettingPlace(QStringLiteral("DatabaseUser"));
    // The user scripts/setup-server makes and lets in unless told otherwise.
    const QString setupUser = QStringLiteral("kzm");
    if (says({"role \"", "user \""}) && says({"does not exist"}))
        return QStringLiteral("数据库服务器 %1 上没有用户“%2”。请检查 %3 是否写错"
                              "（服务器上的 scripts/setup-server 建立的用户默认是“%4”）。")
            .arg(place, DatabaseUser(), userPlace, setupUser);
    if (SaysDatabaseMissing(engineText))
        return QStringLiteral("数据库服务器 %1 上没有数据库“%2”。请检查 %3 是否写错；本系统不会自行建立数据库，"
                              "第一次使用前请在服务器上运行 scripts/setup-server 建立它。")
            .arg(place, database, SettingPlace(QStringLiteral("DatabaseName")));
    // The rule scripts/setup-server writes lets in its own user only: another
    // name is refused as if the computer were, and running it again would
    // not help.
    if (says({"no pg_hba.conf entry"}) && DatabaseUser() != setupUser)
        return QStringLiteral("数据库服务器 %1 不接受用户“%2”从本机连接。请检查 %3 是否写错"
                              "（服务器上的 scripts/setup-server 只让它建立的用户连入，默认是“%4”）。")
            .arg(place, DatabaseUser(), userPlace, setupUser);
    if (says({"peer authentication failed", "ident authentication failed"}))
        return QStringLiteral("数据库服务器 %1 只让与本机登录用户同名的用户经套接字文件夹连入，不接受用户“%2”。"
                              "请把 %3 改为 localhost（或服务器的地址），用密码连接。")
            .arg(place, DatabaseUser(), host);
    if (says({"no pg_hba.conf entry"}))
        return QStringLiteral("数据库服务器 %1 不接受本机的连接。请在服务器上运行 scripts/setup-server，"
                              "并给出服务器的网络地址，让本网络的工作站连入。")
            .arg(place);
    if (says({"connection refused"}) || (says({"no such file or directory"}) && says({"socket"})))
        return QStringLiteral("无法连接数据库服务器 %1：服务器没有运行，或者没有在这个地址和端口上接受连接。"
                              "请确认服务器已经启动，再检查 %2 和 %3。")
            .arg(place, host, SettingPlace(QStringLiteral("DatabasePort")));
    if (says({"no route to host", "network is unreachable"}))
        return QStringLiteral("无法连接数据库服务器 %1：网络不通，没有到达这个地址的路由。请检查本机的网络连接和 %2。")
            .arg(place, host);
    if (says({"timeout expired", "timed out"}))
        return QStringLiteral("无法连接数据库服务器 %1：服务器没有应答。请检查网络连接、服务器是否开着，以及 %2。")
            .arg(place, host);
    if (says({"could not translate host name", "name or service not known", "temporary failure in name resolution"}))
        return QStringLiteral("无法连接数据库服务器 %1：找不到这个服务器名称。请检查 %2。").arg(place, host);
    if (says({"the database system is starting up", "the database system is shutting down",
              "the database system is in recovery mode", "not yet accepting connections"}))
        return QStringLiteral("数据库服务器 %1 正在启动或关闭，暂时不能连接。请稍后再试。").arg(place);
    if (says({"too many connections", "remaining connection slots are reserved"}))
        return QStringLiteral("数据库服务器 %1 的连接数已满。请稍后再试，或者请管理员增加服务器允许的连接数。").arg(place);
    if (says({"server closed the connection unexpectedly", "connection reset by peer", "terminating connection"}))
        return QStringLiteral("数据库服务器 %1 在连接时中断了连接（服务器可能正在重新启动）。请稍后再试；"
                              "仍然不能连接时，请管理员查看服务器的日志。")
            .arg(place);
    // The client library's own words are the error's detail, for the log.
    return QStringLiteral("无法连接数据库服务器 %1。请确认服务器已经启动，再检查 %2、%3、%4 和 %5；"
                          "详细原因已记入程序的日志。")
        .arg(place, host, SettingPlace(QStringLiteral("DatabasePort")), userPlace,
             SettingPlace(QStringLiteral("DatabasePassword")));
}

QString ServerDatabaseOf(const QString& fileName)
{
    const QString base = DatabaseName().toLower();
    if (!IsServerName(base)) return {};
    const QString lower = fileName.toLower();
    if (lower == QLatin1String("kzm.mdb")) return base;
    if (lower == QLatin1String("codeinfo.dll")) return base + QStringLiteral("_zt");
    const QString stem = QFileInfo(lower).completeBaseName();
    const QString name = base + QLatin1Char('_') + stem;
    return IsServerName(name) && name.size() <= 60 ? name : QString();
}

void Open(const QString& conn, const QString& fileName, bool* created, bool createOnServer)
{
    dcomm_detail::EngineStatements own;
    if (const QString refusal = SettingsFileRefusal(); !refusal.isEmpty()) throw DbError(refusal, {});
    g_server.reset(); // the settings may have changed since the last connection
    if (IsServer()) OpenServer(conn, fileName, created, createOnServer);
    else OpenSqliteFile(conn, DataFilePath(fileName), created);
}

QString IdColumnDdl()
{
    return IsServer() ? QStringLiteral("id integer generated by default as identity primary key")
                      : QStringLiteral("id integer constraint StatePrimary primary key autoincrement");
}

QString FlagTypeDdl()
{
    return IsServer() ? QStringLiteral("smallint") : QStringLiteral("bit");
}

QString TextTypeDdl()
{
    return IsServer() ? QStringLiteral("citext") : QStringLiteral("text collate nocase");
}

QString DateTimeTypeDdl()
{
    return IsServer() ? QStringLiteral("text") : QStringLiteral("datetime");
}

QString CaselessKeySql(const QString& expr)
{
    return IsServer() ? QStringLiteral("(lower(%1::text) collate \"C\")").arg(expr) : expr;
}

QString TextKeySql(const QString& expr)
{
    return IsServer() ? QStringLiteral("(%1::text collate \"C\")").arg(expr) : expr;
}

QString BytesTypeDdl()
{
    return IsServer() ? QStringLiteral("bytea") : QStringLiteral("blob");
}

void WidenTextColumn(const QString& table, const QString& column, int width)
{
    dcomm_detail::EngineStatements own;
    // Table and column names come from the program's schema, never from input.
    const QString check = QStringLiteral("check (length(%1) <= %2)").arg(column).arg(width);
    if (IsServer()) {
        const QString constraint = table + QLatin1Char('_') + column + QStringLiteral("_check");
        ExecSql(QStringLiteral("alter table %1 drop constraint if exists %2").arg(table, constraint));
        ExecSql(QStringLiteral("alter table %1 add constraint %2 %3").arg(table, constraint, check));
        return;
    }
    const QString ddl =
        QueryScalar(QStringLiteral("select sql from sqlite_master where type='table' and name=?"), {table});
    static const QRegularExpression anyCheck(QStringLiteral("check \\(length\\((\\w+)\\) <= (\\d+)\\)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString widened = ddl;
    QRegularExpressionMatchIterator it = anyCheck.globalMatch(ddl);
    QList<QRegularExpressionMatch> found;
    while (it.hasNext()) found.prepend(it.next());
    for (const QRegularExpressionMatch& m : std::as_const(found))
        if (m.captured(1) == column) widened.replace(m.capturedStart(), m.capturedLength(), check);
    if (ddl.isEmpty() || widened == ddl) return;
    const QString wide = table + QStringLiteral("__wide");
    Query indexes(QStringLiteral("WidenIndexes"));
    indexes.setSql(QStringLiteral("select sql from sqlite_master where type='index' and tbl_name=? and sql is not null"),
                   {table});
    indexes.open();
    static const QRegularExpression head(QStringLiteral("^\\s*create\\s+table\\s+\"?\\w+\"?"),
                                         QRegularExpression::CaseInsensitiveOption);
    widened.replace(head, QStringLiteral("create table ") + wide);
    ExecSql(widened);
    ExecSql(QStringLiteral("insert into %1 select * from %2").arg(wide, table));
    ExecSql(QStringLiteral("drop table %1").arg(table));
    ExecSql(QStringLiteral("alter table %1 rename to %2").arg(wide, table));
    for (int i = 0; i < indexes.recordCount(); ++i) ExecSql(indexes.text(i, 0));
}

QString CountTablesSql()
{
    // The server's own catalogue: its standard views cost a fresh connection
    // tens of milliseconds, and every connect asks.
    return dcomm_detail::EngineText(
        IsServer() ? QStringLiteral("select count(*) from pg_tables where schemaname='kzm'")
                   : QStringLiteral("select count(*) from sqlite_master where type='table'"));
}

QString TableExistsSql()
{
    return dcomm_detail::EngineText(
        IsServer() ? QStringLiteral("select table_name from information_schema.tables "
                                    "where table_schema='kzm' and table_name=lower(?)")
                   : QStringLiteral("select name from sqlite_master where type='table' and name=? collate nocase"));
}

QString ColumnExistsSql()
{
    return dcomm_detail::EngineText(
        IsServer() ? QStringLiteral("select column_name from information_schema.columns "
                                    "where table_schema='kzm' and table_name=lower(?) and column_name=lower(?)")
                   : QStringLiteral("select name from pragma_table_info(?) where name=? collate nocase"));
}

QString TablesWithColumnSql()
{
    return dcomm_detail::EngineText(
        IsServer() ? QStringLiteral("select table_name from information_schema.columns "
                                    "where table_schema='kzm' and column_name=lower(?)")
                   : QStringLiteral("select m.name from sqlite_master m join pragma_table_info(m.name) p "
                                    "on p.name=? collate nocase where m.type='table'"));
}

QString LastInsertIdSql()
{
    return dcomm_detail::EngineText(IsServer() ? QStringLiteral("select lastval()")
                                               : QStringLiteral("select last_insert_rowid()"));
}

void Begin(const char* conn)
{
    dcomm_detail::EngineStatements own;
    if (!IsServer()) {
        ExecSqlOn(conn, QStringLiteral("begin immediate"));
        return;
    }
    // Running balances, stock and average costs stay right without a retry:
    // the lock is taken before the unit reads anything it changes. Readers are
    // never blocked.
    ExecSqlOn(conn, QStringLiteral("begin"));
    try {
        const QString c = QString::fromLatin1(conn);
        // On the connection's own handle, the text kept: a statement of every posting.
        static const QString tryLock = QStringLiteral("select pg_try_advisory_xact_lock(%1)").arg(kBooksLock);
        // (A truth value reads as 1 or 0, as a comparison on SQLite.)
        const QString taken = dcomm_detail::ScalarText(c, tryLock);
        const bool got = taken == QLatin1String("1") || taken == QLatin1String("True");
        if (!got) {
            NotifyWaiting(true);
            try {
                Check(c, QStringLiteral("select pg_advisory_xact_lock(%1)").arg(kBooksLock));
            } catch (...) {
                NotifyWaiting(false);
                throw;
            }
            NotifyWaiting(false);
        }
    } catch (...) {
        try { ExecSqlOn(conn, QStringLiteral("rollback")); } catch (...) {}
        throw;
    }
}

QString FriendlyError(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    const QString busy = QStringLiteral("其他工作站正在保存数据，已等待 %1 秒仍未完成。本次操作没有保存任何内容，请稍后再试。")
                             .arg(kLockWaitSeconds);
    if (IsServer()) {
        if (code == QLatin1String("55P03")) return busy;
        if (code == QLatin1String("40001") || code == QLatin1String("40P01"))
            return QStringLiteral("与其他工作站同时保存数据发生冲突，本次操作没有保存任何内容，请重试。");
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")) return LostConnectionText();
        // A connection the server closed under a statement is told by the
        // client library in its own words, without a code.
        const QString text = e.databaseText() + QLatin1Char(' ') + e.driverText();
        if (text.contains(QLatin1String("server closed the connection unexpectedly")) ||
            text.contains(QLatin1String("no connection to the server")))
            return LostConnectionText();
        return {};
    }
    if (code == QLatin1String("5") || code == QLatin1String("6")) return busy;
    return {};
}

QString WaitingText()
{
    return QStringLiteral("正在等待另一台工作站保存完成（最多 %1 秒）……").arg(kLockWaitSeconds);
}

QString LostConnectionText()
{
    return QStringLiteral("与数据库服务器 %1 的连接断开了（服务器重新启动过，或者网络中断），本次操作没有保存任何内容。"
                          "服务器恢复后，下一次操作会重新连接。")
        .arg(ServerPlace());
}

ColumnKind KindOfColumn(const QSqlQuery& q, int col)
{
    return KindOfColumn(q, IsServer() ? q.record() : QSqlRecord(), col);
}

ColumnKind KindOfColumn(const QSqlQuery& q, const QSqlRecord& rec, int col)
{
    if (IsServer()) return KindOfServerColumn(rec.field(col).typeID());
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return ColumnKind::Other;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    if (!stmt) return ColumnKind::Other;
    return Query::kindOfDeclType(QByteArray(sqlite3_column_decltype(stmt, col)));
}

ColumnKind KindOfServerColumn(int type)
{
    // Flags are smallint on the server; integers int or bigint; a
    // comparison (bool) reads as 1 or 0 as it does on SQLite.
    switch (type) {
    case 21: // int2
        return ColumnKind::Bit;
    case 16:
    case 20:
    case 23:
        return ColumnKind::Integer;
    case 700:
    case 701:
        return ColumnKind::Real;
    case 1700:
        return ColumnKind::Money;
    case 25:
    case 1042:
    case 1043:
        return ColumnKind::Text;
    default:
        return ColumnKind::Other;
    }
}

namespace {

// Dumps the server's database into the target file (pg_dump's custom
// format), written beside it first: a failed dump leaves the target as it was.
void DumpServerDatabase(const QString& database, const QString& target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    try {
        RunTool(QStringLiteral("pg_dump"),
                {QStringLiteral("--format=custom"), QStringLiteral("--file=") + part, QStringLiteral("--dbname=") + database},
                QStringLiteral("备份数据库"));
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw DbError(QStringLiteral("备份数据库失败：无法写入 ") + QDir::toNativeSeparators(target), {});
    }
}

} // namespace

void BackupTo(const char* conn, const QString& target)
{
    dcomm_detail::EngineStatements own;
    if (!IsServer()) {
        // A consistent copy of the open database, including what the journal holds.
        ExecSqlOn(conn, QStringLiteral("vacuum into ?"), {target});
        return;
    }
    const QString database = QSqlDatabase::database(QString::fromLatin1(conn), false).databaseName();
    if (!IsServerName(database)) throw DbError(QStringLiteral("数据库未连接"), {});
    DumpServerDatabase(database, target);
}

void RestoreInto(const QString& backup, const QString& fileName)
{
    dcomm_detail::EngineStatements own;
    if (!QFileInfo(backup).isFile())
        throw DbError(QStringLiteral("备份文件不存在：") + QDir::toNativeSeparators(backup), {});
    if (!IsServer()) {
        // The backup is checked as a database of its own before it replaces the file.
        const QString target = DataFilePath(fileName);
        const QString staged = target + QStringLiteral(".restore");
        QFile::remove(staged);
        if (!QFile::copy(backup, staged) || !QFile::setPermissions(staged, FilePermissionsIn(QFileInfo(target).absolutePath()))) {
            QFile::remove(staged);
            throw DbError(QStringLiteral("恢复数据库失败：无法复制 ") + QDir::toNativeSeparators(backup), {});
        }
        const QString conn = QStringLiteral("kzm_restore_check");
        try {
            OpenSqliteFile(conn, staged, nullptr);
            auto q = dcomm_detail::RunStatement(conn, QStringLiteral("pragma quick_check"), {});
            const QString result = q->next() ? q->value(0).toString() : QString();
            q->finish();
            Remove(conn);
            if (result != QLatin1String("ok"))
                throw DbError(QStringLiteral("备份文件已损坏：") + QDir::toNativeSeparators(backup), {});
        } catch (...) {
            Remove(conn);
            QFile::remove(staged);
            throw;
        }
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
        // One rename replaces the file: the database is the old one or the new
        // one at every moment, never missing.
        if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(staged);
            throw DbError(QStringLiteral("恢复数据库失败：无法写入 ") + QDir::toNativeSeparators(target), {});
        }
        return;
    }
    const QString database = ServerDatabaseOf(fileName);
    if (database.isEmpty()) throw BadDatabaseName(fileName);
    const QString staged = database + QStringLiteral("_restore");
    const QString old = database + QStringLiteral("_replaced");
    OnMaintenance([&](const QString& m) {
        Check(m, QStringLiteral("drop database if exists %1").arg(Quoted(staged)));
        Check(m, QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(Quoted(staged)));
    });
    try {
        RunTool(QStringLiteral("pg_restore"),
                {QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--single-transaction"),
                 QStringLiteral("--dbname=") + staged, backup},
                QStringLiteral("恢复数据库"));
        // The loaded copy must hold the program's tables before it replaces anything.
        const QString conn = QStringLiteral("kzm_restore_check");
        AddServerConnection(conn, staged);
        bool ok = QSqlDatabase::database(conn, false).open();
        if (ok) {
            try {
                auto q = dcomm_detail::RunStatement(
                    conn, QStringLiteral("select count(*) from information_schema.tables where table_schema='kzm'"), {});
                ok = q->next() && q->value(0).toLongLong() > 0;
                q->finish();
            } catch (const DbError&) {
                ok = false;
            }
        }
        Remove(conn);
        if (!ok) throw DbError(QStringLiteral("备份文件不是本系统的数据库：") + QDir::toNativeSeparators(backup), {});
        OnMaintenance([&](const QString& m) {
            Check(m, QStringLiteral("drop database if exists %1").arg(Quoted(old)));
            if (ServerDatabaseExists(m, database))
                Check(m, QStringLiteral("alter database %1 rename to %2").arg(Quoted(database), Quoted(old)));
            Check(m, QStringLiteral("alter database %1 rename to %2").arg(Quoted(staged), Quoted(database)));
            Check(m, QStringLiteral("drop database if exists %1").arg(Quoted(old)));
        });
    } catch (...) {
        try {
            OnMaintenance([&](const QString& m) {
                Check(m, QStringLiteral("drop database if exists %1").arg(Quoted(staged)));
            });
        } catch (...) {}
        throw;
    }
}

void DropDatabase(const QString& fileName)
{
    dcomm_detail::EngineStatements own;
    if (!IsServer()) {
        const QString path = DataFilePath(fileName);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        if (QFile::exists(path) && !QFile::remove(path))
            throw DbError(QStringLiteral("无法删除数据库文件：") + QDir::toNativeSeparators(path), {});
        return;
    }
    const QString database = ServerDatabaseOf(fileName);
    if (database.isEmpty()) throw BadDatabaseName(fileName);
    OnMaintenance([&](const QString& m) {
        Check(m, QStringLiteral("drop database if exists %1").arg(Quoted(database)));
    });
}

bool DatabaseExists(const QString& fileName)
{
    dcomm_detail::EngineStatements own;
    if (!IsServer()) return QFileInfo(DataFilePath(fileName)).isFile();
    const QString database = ServerDatabaseOf(fileName);
    if (database.isEmpty()) return false;
    bool found = false;
    OnMaintenance([&](const QString& m) { found = ServerDatabaseExists(m, database); });
    return found;
}

void BackupDatabaseFile(const QString& fileName, const QString& target)
{
    dcomm_detail::EngineStatements own;
    if (!DatabaseExists(fileName)) throw DbError(QStringLiteral("帐套数据库不存在：") + fileName, {});
    if (!IsServer()) {
        const QString conn = QStringLiteral("kzm_set_copy");
        Remove(conn);
        // Opening checks the file; the copy takes what its journal holds too.
        OpenSqliteFile(conn, DataFilePath(fileName), nullptr);
        try {
            dcomm_detail::RunStatement(conn, QStringLiteral("vacuum into ?"), {target})->finish();
        } catch (...) {
            Remove(conn);
            throw;
        }
        Remove(conn);
        return;
    }
    const QString database = ServerDatabaseOf(fileName);
    if (database.isEmpty()) throw BadDatabaseName(fileName);
    DumpServerDatabase(database, target);
}

void CopyDatabase(const QString& fromFile, const QString& toFile)
{
    dcomm_detail::EngineStatements own;
    if (!IsServer() && !QFileInfo(DataFilePath(fromFile)).isFile())
        throw DbError(QStringLiteral("帐套数据库不存在：") + fromFile, {});
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw DbError(QStringLiteral("无法建立临时目录"), {});
    const QString copy = scratch.filePath(QStringLiteral("copy"));
    try {
        BackupDatabaseFile(fromFile, copy);
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        RestoreInto(copy, toFile);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    QFile::remove(copy);
    if (!IsServer()) QFile::setPermissions(DataFilePath(toFile), FilePermissionsIn(DataDir()));
}

} // namespace engine
