#include "core/dcomm.h"

#include "core/datamodule.h"
#include "core/dbengine.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/schema.h"
#include "core/settings.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Statements that change rows on a SQLite connection, prepared once on the
// engine's own handle and kept: they bind their values straight to the
// engine, without the per-value bookkeeping of the generic query layer.
// The kept statements of the program's code (KeptSql) prepared on a
// connection are theirs while its kept statements are of this generation.
quint64 g_keptGeneration = 0;

struct DirectStatements {
    // What a read gives besides its rows, as the generic layer names it: kept
    // with the statement, looked at again when the engine prepared it anew.
    struct Shape {
        QStringList names;
        QVector<ColumnKind> kinds;
        int prepared = -1; // the engine's count of preparations it was read at
    };
    // A text seen before found again by where its characters are: a text
    // kept here cannot change or go while kept, so the same place holds the
    // same text (the statements of the program's code are such texts, and a
    // text built once for many rows).
    struct Seen {
        QString text;
        sqlite3_stmt* statement = nullptr;
    };
    sqlite3* db = nullptr;
    QHash<QString, sqlite3_stmt*> byText;
    // Reads, under the caller's text (prepared with their marks named).
    QHash<QString, sqlite3_stmt*> readsByText;
    QHash<sqlite3_stmt*, Shape> shapes;
    QHash<const QChar*, Seen> seen, seenReads;
    // The handles of the kept statements (KeptSql): they stay while the
    // connection does, changes of the schema included (the engine prepares a
    // statement anew when the schema it read has changed).
    std::vector<sqlite3_stmt*> kept;
    quint64 generation = ++g_keptGeneration;
    DirectStatements() = default;
    DirectStatements(const DirectStatements&) = delete;
    DirectStatements& operator=(const DirectStatements&) = delete;
    ~DirectStatements()
    {
        clear();
        forgetKept();
    }
    void forgetKept()
    {
        for (sqlite3_stmt* s : kept) sqlite3_finalize(s);
        kept.clear();
        generation = ++g_keptGeneration;
    }
    void clear()
    {
        for (sqlite3_stmt* s : std::as_const(byText)) sqlite3_finalize(s);
        for (sqlite3_stmt* s : std::as_const(readsByText)) sqlite3_finalize(s);
        byText.clear();
        readsByText.clear();
        shapes.clear();
        seen.clear();
        seenReads.clear();
    }
};

// Statements on a server connection, prepared once on the driver's own
// handle under a name of ours and run with their values sent apart from the
// text: the driver would format every value into an EXECUTE text and read
// every cell into a variant.
struct ServerStatement {
    QByteArray name;
    bool rowsByDriver = false; // a result column of a kind only the driver reads
};
struct ServerStatements {
    PGconn* conn = nullptr;
    int backend = 0; // the server process of the session they were prepared in
    QHash<QString, ServerStatement> byText;
    // A text seen before found again by where its characters are, without
    // reading the whole text (as the SQLite statements are found).
    struct Seen {
        QString text;
        ServerStatement statement;
    };
    QHash<const QChar*, Seen> seen;
    int named = 0; // names are never used twice on a connection
    // Forgets the statements, letting the server go of them when `live`, the
    // connection's handle now, is still the session they were prepared in
    // (a handle of a closed connection is never used).
    void clear(PGconn* live)
    {
        const bool same = live && live == conn && PQbackendPID(live) == backend;
        if (same && (PQtransactionStatus(live) == PQTRANS_IDLE || PQtransactionStatus(live) == PQTRANS_INTRANS))
            for (const ServerStatement& s : std::as_const(byText))
                PQclear(PQexec(live, ("deallocate " + s.name).constData()));
        byText.clear();
        seen.clear();
    }
};

struct ConnState {
    QHash<QString, std::shared_ptr<QSqlQuery>> cache;
    std::shared_ptr<DirectStatements> direct = std::make_shared<DirectStatements>();
    std::shared_ptr<ServerStatements> server = std::make_shared<ServerStatements>();
    int txDepth = 0;
    QElapsedTimer sinceLastStatement;
    bool runSinceCheckpoint = false;
    // The file the connection was opened on, while it should stay open: a
    // server connection found broken is opened on it again.
    QString fileName;
    // A SQLite connection and its engine handle, taken from the connection
    // list and the driver once (KeptSqliteHandle): looking them up for every
    // statement takes a lock and copies. Closing the connection forgets its
    // state first, and a closed or removed connection is no longer open here.
    QSqlDatabase sqliteDb;
    sqlite3* sqlite = nullptr;
};

// (A state stays where it is while its connection does: a kept statement
// holds on to it while it runs.)
std::unordered_map<QString, ConnState>& States()
{
    static std::unordered_map<QString, ConnState> states;
    return states;
}

// The main connection's state, as found last (forgotten with its connection).
ConnState* g_mainState = nullptr;

ConnState& MainState()
{
    if (!g_mainState) g_mainState = &States()[QString::fromLatin1(kMainConnection)];
    return *g_mainState;
}

void ForgetState(const QString& conn)
{
    if (conn == QLatin1String(kMainConnection)) g_mainState = nullptr;
    States().erase(conn);
}

std::function<void(const QString&)>& Hook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// ---- The statements run (KZM_STATEMENT_LOG) ----

thread_local int g_engineStatements = 0;

struct StatementLog {
    QString folder;
    FILE* files[2] = {nullptr, nullptr}; // SQLite, the server
    QSet<QString> seen[2];               // as the caller gave them, with their mark
    QSet<QString> engineTexts;           // handed out by the engine's place
    ~StatementLog()
    {
        for (FILE* f : files)
            if (f) fclose(f);
    }
};

StatementLog* Log()
{
    static StatementLog* log = [] () -> StatementLog* {
        const QString folder = qEnvironmentVariable("KZM_STATEMENT_LOG");
        if (folder.isEmpty()) return nullptr;
        static StatementLog kept;
        kept.folder = folder;
        return &kept;
    }();
    return log;
}

// A process asked to write the statements it runs says at its start that it
// ran, whether or not it runs any: the check tells a test that ran none from
// one that did not run.
const bool g_logStarted = [] {
    if (StatementLog* log = Log()) {
        QDir().mkpath(log->folder);
        QFile(QStringLiteral("%1/started-%2").arg(log->folder).arg(QCoreApplication::applicationPid()))
            .open(QIODevice::WriteOnly);
    }
    return true;
}();

// Notes a statement that ran to its end on the connection.
void RecordRun(const QString& conn, const QString& sql)
{
    StatementLog* log = Log();
    if (!log || conn == QLatin1String(kWorkbookConnection)) return;
    const int engine = engine::IsServer() ? 1 : 0;
    const bool own = g_engineStatements > 0 || log->engineTexts.contains(sql);
    const QString key = (own ? QStringLiteral("E ") : QStringLiteral("S ")) + sql;
    if (log->seen[engine].contains(key)) return;
    log->seen[engine].insert(key);
    if (!log->files[engine]) {
        QDir().mkpath(log->folder);
        const QString name = QStringLiteral("%1/%2-%3.txt")
                                 .arg(log->folder, engine ? QStringLiteral("server") : QStringLiteral("sqlite"))
                                 .arg(QCoreApplication::applicationPid());
        log->files[engine] = fopen(QFile::encodeName(name).constData(), "a");
        if (!log->files[engine]) return;
    }
    const QByteArray line = key.simplified().toUtf8() + '\n';
    fwrite(line.constData(), 1, size_t(line.size()), log->files[engine]);
    fflush(log->files[engine]);
}

QString g_excelFile;
QString g_mainFile;     // the file name connected on the main connection
QString g_booksDamaged; // the refusal while the books are damaged
QString g_damagedFile;  // the file it concerns

void CloseConnection(const QString& conn);

// Opens a server connection again that the server dropped (a restart, the
// network broken): outside a transaction only, since the transaction went
// with the connection. Throws when it cannot, saying why and that nothing
// was saved.
void Reconnect(const QString& conn, const QString& sql)
{
    const ConnState& st = States()[conn];
    if (st.txDepth > 0) throw DbError(engine::LostConnectionText(), sql);
    const QString fileName = st.fileName;
    CloseConnection(conn);
    try {
        engine::Open(conn, fileName, nullptr);
    } catch (const DbError& e) {
        States()[conn].fileName = fileName; // tried again by the next operation
        throw DbError(e.message() + QStringLiteral("\n本次操作没有保存任何内容。"), sql, e.detail());
    }
    States()[conn].fileName = fileName;
}

QSqlDatabase OpenDb(const QString& conn, const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(conn, false);
    if (!db.isValid() || !db.isOpen()) {
        if (const auto it = States().find(conn); engine::IsServer() && it != States().end() && !it->second.fileName.isEmpty()) {
            Reconnect(conn, sql);
            return QSqlDatabase::database(conn, false);
        }
        if (conn == QLatin1String(kCatalogConnection))
            throw DbError(QStringLiteral("帐套目录数据库未连接"), sql);
        throw DbError(QStringLiteral("数据库未连接"), sql);
    }
    return db;
}

// The server prepares only queries and changes of rows; everything else
// (transactions, settings, schema) runs as it stands, without values.
bool IsPreparable(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*\\(?\\s*(select|insert|update|delete|with|values)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

DbError Failure(const QSqlError& e, const QString& sql)
{
    // The server's lock waits and lost connections have texts of their own;
    // everything else is told the same way on both engines.
    if (engine::IsServer()) {
        const QString friendly = engine::FriendlyError(e);
        if (!friendly.isEmpty()) return DbError(friendly, sql, e.databaseText());
    }
    return EngineError(e, sql);
}

// The same for a statement of a server connection that may have broken on
// the way: the client library then tells it in its own words, without a code.
DbError Failure(const QSqlError& e, const QString& sql, bool connectionBroken)
{
    if (connectionBroken) return DbError(engine::LostConnectionText(), sql, e.databaseText());
    return Failure(e, sql);
}

// Whether the statement's first word is create, drop or alter: looked at on
// every statement, so without a regular expression.
bool IsSchemaChange(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace()) ++i;
    // Most statements are selects, inserts, updates and deletes: their first
    // letter settles it.
    if (i == sql.size()) return false;
    const char16_t first = sql.at(i).unicode() | 0x20;
    if (first != u'c' && first != u'd' && first != u'a') return false;
    const QStringView rest = QStringView(sql).mid(i);
    for (QLatin1StringView word : {QLatin1StringView("create"), QLatin1StringView("drop"), QLatin1StringView("alter")}) {
        if (!rest.startsWith(word, Qt::CaseInsensitive)) continue;
        if (rest.size() == word.size()) return true;
        const QChar next = rest.at(word.size());
        if (!next.isLetterOrNumber() && next != QLatin1Char('_')) return true;
    }
    return false;
}

PGconn* ServerHandle(const QSqlDatabase& db);

void ClearCache(const QString& conn)
{
    auto it = States().find(conn);
    if (it != States().end()) {
        it->second.cache.clear();
        it->second.direct->clear();
        const QSqlDatabase db = QSqlDatabase::database(conn, false);
        it->second.server->clear(db.isValid() && db.isOpen() ? ServerHandle(db) : nullptr);
    }
}

ConnState& StateOf(const QString& conn)
{
    return conn == QLatin1String(kMainConnection) ? MainState() : States()[conn];
}

// Notes a statement about to run on the connection: the statement hook of the
// main connection, and the clock the idle checkpoint reads.
ConnState& NoteStatementOn(ConnState& st)
{
    // Inside a transaction the connection is not idle whatever the clock
    // says: the clock starts again when the transaction ends (reading it for
    // every statement of a posting costs more than the rest of its bookkeeping).
    if (st.txDepth == 0) st.sinceLastStatement.start();
    st.runSinceCheckpoint = true;
    return st;
}

// The same for a statement on the main connection.
ConnState& NoteMainStatement(const QString& sql)
{
    if (Hook()) Hook()(sql);
    return NoteStatementOn(MainState());
}

ConnState& NoteStatement(const QString& conn, const QString& sql)
{
    if (conn == QLatin1String(kMainConnection)) return NoteMainStatement(sql);
    return NoteStatementOn(States()[conn]);
}

// Prepares (or takes from the cache) the statement, binds the values and runs it.
std::shared_ptr<QSqlQuery> Run(const QString& conn, const QString& sql, const SqlParams& params)
{
    QSqlDatabase db = OpenDb(conn, sql);
    const bool ddl = IsSchemaChange(sql);
    ConnState& st = NoteStatement(conn, sql);
    if (params.isEmpty() && engine::IsServer() && !IsPreparable(sql)) {
        auto q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->exec(sql)) {
            const QSqlError e = q->lastError();
            q->finish();
            throw Failure(e, sql, !db.isOpen());
        }
        RecordRun(conn, sql);
        if (ddl) ClearCache(conn);
        return q;
    }
    std::shared_ptr<QSqlQuery> q;
    if (!ddl) {
        auto it = st.cache.find(sql);
        if (it != st.cache.end() && it->use_count() == 1) q = *it;
    }
    if (!q) {
        q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) throw Failure(q->lastError(), sql, !db.isOpen());
        if (!ddl) {
            if (st.cache.size() > 500) st.cache.clear();
            st.cache.insert(sql, q);
        }
    }
    for (int i = 0; i < params.size(); ++i) q->bindValue(i, params[i].variant());
    if (!q->exec()) {
        const QSqlError e = q->lastError();
        q->finish();
        throw Failure(e, sql, !db.isOpen());
    }
    RecordRun(conn, sql);
    if (ddl) ClearCache(conn);
    return q;
}

QString NamedMarks(const QString& sql);
} // namespace

namespace dcomm_detail {
bool ReadRowsDirect(const QString& conn, const QString& sql, const SqlParams& params, QStringList& names,
                    QVector<ColumnKind>& kinds, RowStore& rows, qsizetype limit);
} // namespace dcomm_detail

namespace {

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// The engine handle of an open SQLite connection (null for a connection of
// another driver), as kept with the connection's state after the first look.
sqlite3* KeptSqliteHandleOf(ConnState& st, const QString& conn, const QString& sql)
{
    if (st.sqlite && st.sqliteDb.isOpen()) return st.sqlite;
    const QSqlDatabase db = OpenDb(conn, sql);
    sqlite3* handle = SqliteHandle(db);
    // (OpenDb opens a connection anew, letting `st` go, only on a server,
    // where there is no SQLite handle and `st` is not touched.)
    if (handle) {
        st.sqliteDb = db;
        st.sqlite = handle;
    }
    return handle;
}

sqlite3* KeptSqliteHandle(const QString& conn, const QString& sql)
{
    return KeptSqliteHandleOf(StateOf(conn), conn, sql);
}

// A value bound the way the generic query layer binds it on SQLite, so a
// statement gives the same rows whichever way it runs: a null (or a null text,
// bytes or date) as NULL, whole numbers and flags as integers, doubles as
// reals, bytes as a blob, everything else as its text.
bool IsNullValue(const QVariant& v)
{
    if (v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

// The UTF-8 of a statement's texts, written once into one buffer sized for
// all of them before the first is bound, so none moves: the engine reads them
// where they are instead of copying each. Lives until the statement is reset
// and its values cleared.
class BoundTexts {
public:
    explicit BoundTexts(const SqlParams& params)
    {
        qsizetype need = 0;
        for (const SqlValue& p : params)
            if (const QString* t = p.text()) need += t->size() * 3;
        buffer_.resize(std::max<qsizetype>(need, 1));
        next_ = buffer_.data();
    }
    // The text written after those before; its length in `size`.
    const char* add(const QString& text, int* size)
    {
        char* at = next_;
        next_ = encoder_.appendToBuffer(at, text);
        *size = int(next_ - at);
        return at;
    }

private:
    QVarLengthArray<char, 2048> buffer_;
    char* next_ = nullptr;
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

int BindVariant(sqlite3_stmt* s, int i, const QVariant& v, bool bytesStay);

void BindDirect(sqlite3* db, sqlite3_stmt* s, int i, const SqlValue& value, BoundTexts& texts)
{
    int rc = SQLITE_OK;
    const QVariant* other = value.other();
    if (!other) {
        // Texts go in as UTF-8, the file's own encoding, converted once here
        // rather than by the engine wherever the value is used.
        if (const QString* t = value.text()) {
            // A null text (a variant's, such as a NULL read back) is NULL.
            if (t->isNull()) {
                rc = sqlite3_bind_null(s, i);
            } else {
                int size = 0;
                const char* utf8 = texts.add(*t, &size);
                rc = sqlite3_bind_text(s, i, utf8, size, SQLITE_STATIC);
            }
        } else if (const double* d = value.real()) {
            rc = sqlite3_bind_double(s, i, *d);
        } else if (const int* n = value.integer()) {
            rc = sqlite3_bind_int64(s, i, *n);
        } else if (const qint64* l = value.longInteger()) {
            rc = sqlite3_bind_int64(s, i, *l);
        } else {
            rc = sqlite3_bind_null(s, i);
        }
        if (rc != SQLITE_OK)
            throw EngineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), {});
        return;
    }
    if (BindVariant(s, i, *other, true) != SQLITE_OK)
        throw EngineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), {});
}

// A value given in a variant bound as the generic query layer binds it;
// `bytesStay`: bytes outlive the statement's run and are read in place.
int BindVariant(sqlite3_stmt* s, int i, const QVariant& v, bool bytesStay)
{
    int rc = SQLITE_OK;
    if (IsNullValue(v)) {
        rc = sqlite3_bind_null(s, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(s, i, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(s, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray* b = static_cast<const QByteArray*>(v.constData());
            rc = sqlite3_bind_blob64(s, i, b->constData(), sqlite3_uint64(b->size()),
                                     bytesStay ? SQLITE_STATIC : SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(s, i, t.isEmpty() ? "" : t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    return rc;
}

// The statement of the text prepared on the engine's own handle: taken from
// the connection's kept statements, or prepared and kept (a schema change
// is prepared for one run: the caller finalizes it). Null for a text of
// nothing but blanks or comments; throws the engine's error with the
// caller's text. `read`: a read, kept apart and prepared with its marks named.
sqlite3_stmt* DirectStatement(ConnState& st, sqlite3* handle, const QString& sql, bool ddl, bool read = false)
{
    DirectStatements& d = *st.direct;
    if (d.db != handle) {
        d.clear();
        d.forgetKept();
        d.db = handle;
    }
    QHash<QString, sqlite3_stmt*>& kept = read ? d.readsByText : d.byText;
    QHash<const QChar*, DirectStatements::Seen>& seen = read ? d.seenReads : d.seen;
    if (!ddl && !sql.isEmpty()) {
        const auto it = seen.constFind(sql.constData());
        if (it != seen.constEnd() && it->text.size() == sql.size()) return it->statement;
    }
    // Only a text someone keeps is worth finding again by its place: one
    // made anew for each run never comes back at the same place.
    const auto remember = [&](sqlite3_stmt* found) {
        if (sql.isDetached()) return found;
        if (seen.size() > 500) seen.clear();
        seen.insert(sql.constData(), {sql, found});
        return found;
    };
    sqlite3_stmt* s = ddl ? nullptr : kept.value(sql);
    if (s) return sql.isEmpty() ? s : remember(s);
    // A read is prepared with its marks named, as the generic layer hands it
    // to the engine; the caller's text is what a failure tells.
    const QByteArray text = (read ? NamedMarks(sql) : sql).toUtf8();
    if (sqlite3_prepare_v3(handle, text.constData(), int(text.size()), ddl ? 0 : SQLITE_PREPARE_PERSISTENT, &s,
                           nullptr) != SQLITE_OK)
        throw EngineError(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)), sql);
    if (s && !ddl) {
        if (d.byText.size() + d.readsByText.size() > 500) d.clear();
        kept.insert(sql, s);
        if (!sql.isEmpty()) remember(s);
    }
    return s;
}

// Runs a statement that changes rows on a SQLite connection; the number of rows changed.
int ExecDirect(const QString& conn, sqlite3* handle, const QString& sql, const SqlParams& params)
{
    const bool ddl = IsSchemaChange(sql);
    ConnState& st = NoteStatement(conn, sql);
    auto fail = [&](sqlite3_stmt* s) -> DbError {
        const DbError e = EngineError(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)), sql);
        if (s) sqlite3_reset(s);
        return e;
    };
    sqlite3_stmt* s = DirectStatement(st, handle, sql, ddl);
    if (!s) return 0; // nothing but blanks or a comment
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> once(ddl ? s : nullptr, sqlite3_finalize);
    if (sqlite3_bind_parameter_count(s) != params.size()) {
        sqlite3_reset(s);
        throw DbError(QStringLiteral("语句的参数个数不符"), sql);
    }
    BoundTexts texts(params);
    // Whatever happens below, the statement lets go of the texts before they do.
    struct Clear {
        sqlite3_stmt* s;
        ~Clear() { sqlite3_clear_bindings(s); }
    } clear{s};
    try {
        for (int i = 0; i < params.size(); ++i) BindDirect(handle, s, i + 1, params[i], texts);
    } catch (const DbError& e) {
        sqlite3_reset(s);
        throw DbError(e.message(), sql, e.detail());
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) throw fail(s);
    const int changed = sqlite3_changes(handle);
    sqlite3_reset(s);
    RecordRun(conn, sql);
    if (ddl) ClearCache(conn);
    return changed;
}

PGconn* ServerHandle(const QSqlDatabase& db)
{
    // The driver names the handle's type by the structure behind the
    // library's PGconn ("pg_conn*"), or by PGconn itself.
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// The statement text the server prepares: each "?" outside single quotes
// becomes "$1", "$2", ... in order, as the driver numbers them.
QByteArray ServerText(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + sql.size() / 4);
    bool quoted = false;
    int n = 0;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('?') && !quoted) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            if (ch == QLatin1Char('\'')) quoted = !quoted;
            out += ch;
        }
    }
    return out.toUtf8();
}

// A failure of the server told as the driver tells it, so both ways of
// running a statement report it the same.
QSqlError ServerFailure(PGconn* c, const PGresult* r, const char* what)
{
    QString text = QString::fromUtf8(PQerrorMessage(c));
    QString code;
    if (r) {
        code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        text += QStringLiteral("(%1)").arg(code);
    }
    return QSqlError(QStringLiteral("QPSQL: ") + QLatin1StringView(what), text, QSqlError::StatementError, code);
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ServerResult = std::unique_ptr<PGresult, ResultDeleter>;

// The kinds of result column read here: truth values, whole numbers, reals
// and numerics, and texts; others (dates, times, bytes) are left to the driver.
bool ReadHere(Oid type)
{
    switch (type) {
    case 17:   // bytea
    case 702:  // abstime
    case 703:  // reltime
    case 1082: // date
    case 1083: // time
    case 1114: // timestamp
    case 1184: // timestamptz
    case 1266: // timetz
    case 2950: // uuid
        return false;
    default:
        return true;
    }
}

// The values as the texts the server reads: whole numbers and reals as the
// driver writes them, texts as UTF-8; false when one is of a kind left to the
// driver. The texts are written one after the other into one buffer sized for
// all of them first, so that none moves, each ended by a nul as the client
// library reads a text value.
struct ServerParams {
    QVarLengthArray<char, 1024> buffer;
    std::vector<const char*> values;
    std::vector<int> lengths;
    bool fill(const SqlParams& params)
    {
        const qsizetype n = params.size();
        values.assign(size_t(n), nullptr);
        lengths.assign(size_t(n), 0);
        // The most a value's text takes: a number's 32 characters (the
        // shortest text of a double that reads back the same is at most 24),
        // a text's UTF-8, and its nul.
        qsizetype need = 1;
        for (const SqlValue& p : params) {
            if (const QString* t = p.text()) need += t->size() * 3 + 1;
            else if (const QVariant* v = p.other(); v && v->typeId() == QMetaType::QString)
                need += static_cast<const QString*>(v->constData())->size() * 3 + 1;
            else need += 33;
        }
        buffer.resize(need);
        char* next = buffer.data();
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const auto put = [&](qsizetype i, char* end) {
            values[size_t(i)] = next;
            lengths[size_t(i)] = int(end - next);
            *end = '\0';
            next = end + 1;
        };
        const auto putNumber = [&](qsizetype i, const QByteArray& digits) {
            memcpy(next, digits.constData(), size_t(digits.size()));
            put(i, next + digits.size());
        };
        const auto putInteger = [&](qsizetype i, auto v) { put(i, std::to_chars(next, next + 32, v).ptr); };
        const auto putReal = [&](qsizetype i, double d) {
            if (!qIsFinite(d)) return false;
            putNumber(i, QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
            return true;
        };
        const auto putText = [&](qsizetype i, const QString& t) { put(i, utf8.appendToBuffer(next, t)); };
        for (qsizetype i = 0; i < n; ++i) {
            const SqlValue& p = params[i];
            if (const QVariant* other = p.other()) {
                const QVariant& v = *other;
                if (IsNullValue(v)) continue;
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                    putInteger(i, v.toLongLong());
                    break;
                case QMetaType::UInt:
                case QMetaType::ULongLong:
                    putInteger(i, v.toULongLong());
                    break;
                case QMetaType::Double:
                    if (!putReal(i, v.toDouble())) return false;
                    break;
                case QMetaType::QString:
                    putText(i, *static_cast<const QString*>(v.constData()));
                    break;
                default:
                    return false;
                }
            } else if (const QString* t = p.text()) {
                if (!t->isNull()) putText(i, *t);
            } else if (const double* d = p.real()) {
                if (!putReal(i, *d)) return false;
            } else if (const int* k = p.integer()) {
                putInteger(i, qint64(*k));
            } else if (const qint64* l = p.longInteger()) {
                putInteger(i, *l);
            }
        }
        return true;
    }
};

// The most values a statement sends the server apart from its text.
constexpr qsizetype kMostServerValues = 2000;

// Runs the statement on the server connection's own handle: its result, or
// null when it is left to the driver (a value or result column of a kind the
// driver reads, a statement with values that is not prepared, the driver
// still reading a result). `rows`: the caller reads the result's rows.
ServerResult RunOnServerOnce(const QString& conn, PGconn* c, const QString& sql, const SqlParams& params, bool rows)
{
    // A transaction already failed, or the driver still reading a result of
    // its own: left to the driver.
    PGTransactionStatusType state = PQtransactionStatus(c);
    if (state == PQTRANS_ACTIVE && !PQisBusy(c)) {
        // What the driver left unread of a statement it ran (its query
        // finished, its last result not taken): taken as the driver takes it
        // before it runs the next one.
        while (PGresult* left = PQgetResult(c)) PQclear(left);
        state = PQtransactionStatus(c);
    }
    if (state != PQTRANS_IDLE && state != PQTRANS_INTRANS) return nullptr;
    // A statement of very many values (bulk writes) is left to the driver,
    // which sends them written into its text: the server has been seen to
    // drop the connection preparing one of thousands.
    if (params.size() > kMostServerValues) return nullptr;
    ServerParams values;
    if (!values.fill(params)) return nullptr;
    ServerStatements& kept = *States()[conn].server;
    if (kept.conn != c || kept.backend != PQbackendPID(c)) {
        kept.byText.clear();
        kept.seen.clear();
        kept.conn = c;
        kept.backend = PQbackendPID(c);
    }
    const bool ddl = IsSchemaChange(sql);
    // The statement prepared before: found by where the text's characters
    // are when the text is one seen before, else by the text.
    std::optional<ServerStatement> known;
    if (!ddl && !sql.isEmpty()) {
        const auto at = kept.seen.constFind(sql.constData());
        if (at != kept.seen.constEnd() && at->text.size() == sql.size()) known = at->statement;
    }
    // Only a text someone keeps is worth finding again by its place: one
    // made anew for each run never comes back at the same place.
    const auto remember = [&](const ServerStatement& s) {
        if (sql.isDetached() || sql.isEmpty()) return;
        if (kept.seen.size() > 500) kept.seen.clear();
        kept.seen.insert(sql.constData(), {sql, s});
    };
    if (!known && !ddl) {
        const auto it = kept.byText.constFind(sql);
        if (it != kept.byText.constEnd()) {
            known = *it;
            remember(*it);
        }
    }
    if (!known && !IsPreparable(sql)) {
        // Transactions, settings and schema run as they stand.
        if (!params.isEmpty() || rows) return nullptr;
        NoteStatement(conn, sql);
        ServerResult r(PQexec(c, sql.toUtf8().constData()));
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw Failure(ServerFailure(c, r.get(), "Unable to create query"), sql, PQstatus(c) == CONNECTION_BAD);
        RecordRun(conn, sql);
        if (ddl) ClearCache(conn);
        return r;
    }
    if (!known) {
        // Prepared the first time it runs, and asked for the kinds of its
        // result columns (once), before it is told to the statement hook. A
        // statement the server refuses is left to the driver, which tells the
        // failure as it always has: inside a transaction its refusal here is
        // taken back first, so that the transaction is still whole.
        const bool inTransaction = PQtransactionStatus(c) == PQTRANS_INTRANS;
        const auto command = [&](const char* text) {
            const ServerResult r(PQexec(c, text));
            return PQresultStatus(r.get()) == PGRES_COMMAND_OK;
        };
        if (inTransaction && !command("savepoint kzm_prepare")) return nullptr;
        ServerStatement s;
        s.name = "kzm_s" + QByteArray::number(++kept.named);
        const ServerResult prepared(PQprepare(c, s.name.constData(), ServerText(sql).constData(), 0, nullptr));
        const ServerResult described(PQresultStatus(prepared.get()) == PGRES_COMMAND_OK
                                         ? PQdescribePrepared(c, s.name.constData())
                                         : nullptr);
        const bool ok = described && PQresultStatus(described.get()) == PGRES_COMMAND_OK;
        if (inTransaction) {
            if (!ok) command("rollback to savepoint kzm_prepare");
            if (!command("release savepoint kzm_prepare")) return nullptr;
        }
        if (!ok) return nullptr;
        for (int i = 0; i < PQnfields(described.get()); ++i)
            if (!ReadHere(PQftype(described.get(), i))) s.rowsByDriver = true;
        if (kept.byText.size() > 500) kept.clear(c);
        kept.byText.insert(sql, s);
        remember(s);
        known = s;
    }
    if (rows && known->rowsByDriver) return nullptr;
    NoteStatement(conn, sql);
    ServerResult r(PQexecPrepared(c, known->name.constData(), int(params.size()), values.values.data(),
                                  values.lengths.data(), nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw Failure(ServerFailure(c, r.get(), "Unable to create query"), sql, PQstatus(c) == CONNECTION_BAD);
    RecordRun(conn, sql);
    return r;
}

// A statement that may run again on a new connection when the server
// dropped the old one before it: a read, or the start of a transaction.
bool RunsAgainSafely(const QString& sql)
{
    static const QRegularExpression read(QStringLiteral("^\\s*\\(?\\s*select\\b"), QRegularExpression::CaseInsensitiveOption);
    return sql.compare(QLatin1String("begin"), Qt::CaseInsensitive) == 0 || read.match(sql).hasMatch();
}

PGconn* ServerConnection(const QString& conn, const QString& sql);

ServerResult RunOnServer(const QString& conn, PGconn* c, const QString& sql, const SqlParams& params, bool rows)
{
    try {
        return RunOnServerOnce(conn, c, sql, params, rows);
    } catch (const DbError&) {
        // A connection the server dropped while the program stood idle (a
        // restart) fails the first statement sent on it. Outside a
        // transaction a read, or the start of one, runs again on a new
        // connection: nothing was done on the old one.
        if (PQstatus(c) != CONNECTION_BAD || States()[conn].txDepth > 0 || !RunsAgainSafely(sql)) throw;
        return RunOnServerOnce(conn, ServerConnection(conn, sql), sql, params, rows);
    }
}

// The type the driver gives a value of a result column of the type (its
// oid), for the kinds read here.
QMetaType::Type ServerValueKind(Oid type)
{
    switch (type) {
    case 16: // bool
        return QMetaType::Bool;
    case 20: // int8
        return QMetaType::LongLong;
    case 21: // int2, int4, regproc, oid, xid, cid
    case 23:
    case 24:
    case 26:
    case 28:
    case 29:
        return QMetaType::Int;
    case 700: // float4, float8, numeric
    case 701:
    case 1700:
        return QMetaType::Double;
    default:
        return QMetaType::QString;
    }
}

// A cell of a server result as the driver gives it.
QVariant ServerValue(const PGresult* r, int row, int col)
{
    const QMetaType kind(ServerValueKind(PQftype(r, col)));
    if (PQgetisnull(r, row, col)) return QVariant(kind, nullptr);
    const char* v = PQgetvalue(r, row, col);
    switch (kind.id()) {
    case QMetaType::Bool:
        return QVariant(v[0] == 't');
    case QMetaType::LongLong: {
        const QByteArray digits = QByteArray::fromRawData(v, qsizetype(qstrlen(v)));
        if (v[0] == '-') return digits.toLongLong();
        return digits.toULongLong();
    }
    case QMetaType::Int:
        return atoi(v);
    case QMetaType::Double: {
        bool ok = false;
        double d = QByteArray::fromRawData(v, qsizetype(qstrlen(v))).toDouble(&ok);
        if (!ok) {
            if (qstricmp(v, "NaN") == 0) d = qQNaN();
            else if (qstricmp(v, "Infinity") == 0) d = qInf();
            else if (qstricmp(v, "-Infinity") == 0) d = -qInf();
            else return QVariant();
        }
        return d;
    }
    default:
        return QString::fromUtf8(v, PQgetlength(r, row, col));
    }
}

// The server connection's handle when statements run on it here.
PGconn* ServerConnection(const QString& conn, const QString& sql)
{
    if (!engine::IsServer()) return nullptr;
    return ServerHandle(OpenDb(conn, sql));
}

QString ScalarOn(const QString& conn, const QString& sql, const SqlParams& params)
{
    if (PGconn* c = ServerConnection(conn, sql)) {
        if (const ServerResult r = RunOnServer(conn, c, sql, params, true)) {
            if (PQntuples(r.get()) == 0 || PQnfields(r.get()) == 0) return {};
            return Query::textOf(ServerValue(r.get(), 0, 0), engine::KindOfServerColumn(PQftype(r.get(), 0)));
        }
    }
    // On SQLite the first row straight from the engine, as a query reads it.
    if (!engine::IsServer()) {
        QStringList names;
        QVector<ColumnKind> kinds;
        RowStore rows;
        if (dcomm_detail::ReadRowsDirect(conn, sql, params, names, kinds, rows, 1)) {
            if (rows.isEmpty() || names.isEmpty()) return {};
            return Query::textOf(rows.value(0, 0), kinds.first());
        }
    }
    auto q = Run(conn, sql, params);
    QString result;
    if (q->next()) {
        // Reuse the text form rules of the query object for the first field.
        result = Query::textOf(q->value(0), engine::KindOfColumn(*q, 0));
    }
    q->finish();
    return result;
}

bool IsPlainFileName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[^/\\\\]+$"));
    return !name.isEmpty() && re.match(name).hasMatch() && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

bool IsIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

void CloseConnection(const QString& conn)
{
    ForgetState(conn);
    {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        if (db.isValid() && db.isOpen()) db.close();
    }
    if (QSqlDatabase::contains(conn)) QSqlDatabase::removeDatabase(conn);
}

} // namespace

SqlValue::SqlValue(const QVariant& v)
{
    // The plain kinds are held as such, the same value the variant holds.
    if (v.userType() == qMetaTypeId<Money>()) v_ = v.value<Money>().toDouble();
    else if (v.typeId() == QMetaType::Bool) v_ = v.toBool() ? 1 : 0;
    else if (v.isNull()) v_ = v;
    else if (v.typeId() == QMetaType::QString) v_ = *static_cast<const QString*>(v.constData());
    else if (v.typeId() == QMetaType::Int) v_ = *static_cast<const int*>(v.constData());
    else if (v.typeId() == QMetaType::LongLong) v_ = *static_cast<const qint64*>(v.constData());
    else if (v.typeId() == QMetaType::Double) v_ = *static_cast<const double*>(v.constData());
    else v_ = v;
}

QVariant SqlValue::variant() const
{
    switch (v_.index()) {
    case 1:
        return QVariant(std::get<int>(v_));
    case 2:
        return QVariant(std::get<qint64>(v_));
    case 3:
        return QVariant(std::get<double>(v_));
    case 4:
        return QVariant(std::get<QString>(v_));
    case 5:
        return std::get<QVariant>(v_);
    default:
        return QVariant();
    }
}

QString QueryScalar(const QString& sql, const SqlParams& params)
{
    return ScalarOn(QString::fromLatin1(kMainConnection), sql, params);
}

QString QueryScalarCatalog(const QString& sql, const SqlParams& params)
{
    return ScalarOn(QString::fromLatin1(kCatalogConnection), sql, params);
}

Money QueryMoney(const QString& sql, const SqlParams& params)
{
    return MoneyOfScalar(QueryScalar(sql, params), sql);
}

Money MoneyOfScalar(const QString& text, const QString& sql)
{
    const auto m = Money::parse(text.isEmpty() ? QStringLiteral("0") : text);
    if (!m) throw DbError(QStringLiteral("不是数值：%1").arg(text), sql);
    return *m;
}

qint64 QueryInt(const QString& sql, const SqlParams& params)
{
    const QString text = QueryScalar(sql, params);
    if (text.isEmpty()) return 0;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok) throw DbError(QStringLiteral("不是整数：%1").arg(text), sql);
    return v;
}

bool RowExists(const QString& sql, const SqlParams& params)
{
    // A statement left stepped would hold its read snapshot, and a later
    // write of this connection could then not wait for another copy's.
    const QString conn = QString::fromLatin1(kMainConnection);
    if (PGconn* c = ServerConnection(conn, sql))
        if (const ServerResult r = RunOnServer(conn, c, sql, params, true)) return PQntuples(r.get()) > 0;
    if (!engine::IsServer()) {
        QStringList names;
        QVector<ColumnKind> kinds;
        RowStore rows;
        if (dcomm_detail::ReadRowsDirect(conn, sql, params, names, kinds, rows, 1)) return !rows.isEmpty();
    }
    auto q = Run(conn, sql, params);
    const bool found = q->next();
    q->finish();
    return found;
}

int ExecSqlOn(const char* connection, const QString& sql, const SqlParams& params)
{
    static const QString main = QString::fromLatin1(kMainConnection);
    const QString conn = qstrcmp(connection, kMainConnection) == 0 ? main : QString::fromLatin1(connection);
    if (!engine::IsServer()) {
        if (sqlite3* handle = KeptSqliteHandle(conn, sql)) return ExecDirect(conn, handle, sql, params);
    }
    if (PGconn* c = ServerConnection(conn, sql))
        if (const ServerResult r = RunOnServer(conn, c, sql, params, false)) return atoi(PQcmdTuples(r.get()));
    auto q = Run(conn, sql, params);
    const int n = q->numRowsAffected();
    q->finish();
    return n;
}

int ExecSql(const QString& sql, const SqlParams& params)
{
    return ExecSqlOn(kMainConnection, sql, params);
}

void OpenSelect(const QString& sql, const SqlParams& params)
{
    OpenQuery(F_DataModule->QuerySelect, sql, params);
}

void OpenQuery(Query* q, const QString& sql, const SqlParams& params)
{
    q->setSql(sql, params);
    q->open();
}

void SetQuerySql(Query* q, const QString& sql, const SqlParams& params)
{
    q->setSql(sql, params);
}

void DropTableIfExists(const QString& table)
{
    if (!IsIdentifier(table)) return;
    // Both engines know "if exists": a missing table is simply not there to
    // drop, and a failed statement never spoils the transaction around it.
    ExecSql(QStringLiteral("drop table if exists ") + table);
}

QString DataFilePath(const QString& fileName)
{
    return QDir(DataDir()).filePath(fileName);
}

void ConnectDatabase(const QString& fileName, bool* created)
{
    if (!IsPlainFileName(fileName))
        throw DbError(QStringLiteral("数据库文件名无效：") + fileName, {});
    DisconnectDatabase();
    g_mainFile = fileName;
    engine::Open(QString::fromLatin1(kMainConnection), fileName, created);
    States()[QString::fromLatin1(kMainConnection)].fileName = fileName;
}

void DisconnectDatabase()
{
    if (F_DataModule) F_DataModule->closeAllQueries(QString::fromLatin1(kMainConnection));
    CloseConnection(QString::fromLatin1(kMainConnection));
}

void ConnectCatalog(bool* created)
{
    DisconnectCatalog();
    // The catalogue is made where it is missing, on the server too.
    engine::Open(QString::fromLatin1(kCatalogConnection), QStringLiteral("codeinfo.dll"), created, true);
    States()[QString::fromLatin1(kCatalogConnection)].fileName = QStringLiteral("codeinfo.dll");
    try {
        CreateCatalogTables();
    } catch (const std::exception&) {
        DisconnectCatalog();
        throw;
    }
}

void DisconnectCatalog()
{
    if (F_DataModule) F_DataModule->closeAllQueries(QString::fromLatin1(kCatalogConnection));
    CloseConnection(QString::fromLatin1(kCatalogConnection));
}

bool ServerConnectionLost()
{
    if (!engine::IsServer()) return false;
    const auto it = States().find(QString::fromLatin1(kMainConnection));
    if (it == States().end() || it->second.fileName.isEmpty()) return false;
    QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
    return !db.isValid() || !db.isOpen();
}

bool IsCatalogConnected()
{
    QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(kCatalogConnection), false);
    return db.isValid() && db.isOpen();
}

void SetExcelFile(const QString& path)
{
    DisconnectExcelFile();
    g_excelFile = path;
}

void DisconnectExcelFile()
{
    if (F_DataModule && F_DataModule->Q_Excel) F_DataModule->Q_Excel->close();
    g_excelFile.clear();
}

QString ExcelFile()
{
    return g_excelFile;
}

bool TableExists(const QString& table)
{
    return !QueryScalar(engine::TableExistsSql(), {table})
                .isEmpty();
}

bool ColumnExists(const QString& table, const QString& column)
{
    return !QueryScalar(engine::ColumnExistsSql(), {table, column})
                .isEmpty();
}

qint64 LastInsertId()
{
    return QueryInt(engine::LastInsertIdSql());
}

Transaction::Transaction(const char* connection) : connection_(QString::fromLatin1(connection))
{
    OpenDb(connection_, QStringLiteral("begin"));
    depth_ = States()[connection_].txDepth;
    if (depth_ == 0 && connection_ == QLatin1String(kMainConnection)) {
        if (const QString refusal = BooksDamagedRefusal(); !refusal.isEmpty())
            throw DbError(refusal, QStringLiteral("begin"));
    }
    if (depth_ == 0) engine::Begin(connection);
    else ExecSqlOn(connection, QStringLiteral("savepoint sp%1").arg(depth_));
    // Looked up again: a server connection found dropped at the begin is
    // opened anew, with a state of its own.
    States()[connection_].txDepth = depth_ + 1;
}

void Transaction::commit()
{
    if (done_) return;
    const QByteArray conn = connection_.toLatin1();
    if (depth_ == 0) ExecSqlOn(conn.constData(), QStringLiteral("commit"));
    else ExecSqlOn(conn.constData(), QStringLiteral("release sp%1").arg(depth_));
    done_ = true;
    ConnState& st = States()[connection_];
    st.txDepth = depth_;
    if (depth_ == 0) st.sinceLastStatement.start();
}

Transaction::~Transaction()
{
    if (done_) return;
    const QByteArray conn = connection_.toLatin1();
    auto saved = Hook();
    Hook() = nullptr; // a rollback must never be stopped by the failure hook
    try {
        if (depth_ == 0) {
            ExecSqlOn(conn.constData(), QStringLiteral("rollback"));
        } else {
            ExecSqlOn(conn.constData(), QStringLiteral("rollback to sp%1").arg(depth_));
            ExecSqlOn(conn.constData(), QStringLiteral("release sp%1").arg(depth_));
        }
    } catch (const std::exception&) {
        // The engine may already have rolled back on its own (disk full, I/O error).
    }
    Hook() = saved;
    if (const auto it = States().find(connection_); it != States().end()) {
        it->second.txDepth = depth_;
        if (depth_ == 0) it->second.sinceLastStatement.start();
    }
}

bool CheckpointWhenIdle(int idleMs)
{
    if (engine::IsServer()) return false;
    const QString conn = QString::fromLatin1(kMainConnection);
    auto it = States().find(conn);
    if (it == States().end() || it->second.txDepth > 0 || !it->second.runSinceCheckpoint) return false;
    if (it->second.sinceLastStatement.isValid() && it->second.sinceLastStatement.elapsed() < idleMs) return false;
    QSqlDatabase db = QSqlDatabase::database(conn, false);
    if (!db.isValid() || !db.isOpen()) return false;
    // Passive: copies what no reader still needs and never waits for anyone.
    QSqlQuery q(db);
    const bool done = q.exec(QStringLiteral("pragma wal_checkpoint(PASSIVE)"));
    q.finish();
    it->second.runSinceCheckpoint = false;
    return done;
}

void SetBooksDamaged(const QString& refusal)
{
    g_booksDamaged = refusal;
    g_damagedFile = g_mainFile;
}

QString BooksDamagedRefusal()
{
    return g_mainFile == g_damagedFile ? g_booksDamaged : QString();
}

namespace {
std::function<void(bool)>& WaitNotice()
{
    static std::function<void(bool)> notice;
    return notice;
}
} // namespace

void SetWaitNotice(std::function<void(bool waiting)> notice)
{
    WaitNotice() = std::move(notice);
}

void NotifyWaiting(bool waiting)
{
    if (WaitNotice()) WaitNotice()(waiting);
}

void SetStatementHook(std::function<void(const QString& sql)> hook)
{
    Hook() = std::move(hook);
}

namespace dcomm_detail {
std::shared_ptr<QSqlQuery> RunStatement(const QString& conn, const QString& sql, const SqlParams& params)
{
    return Run(conn, sql, params);
}

QString ScalarText(const QString& conn, const QString& sql)
{
    return ScalarOn(conn, sql, {});
}

DbError StatementFailure(const QSqlError& e, const QString& sql)
{
    return Failure(e, sql);
}

} // namespace dcomm_detail

namespace {
// The text the generic layer hands SQLite for a statement with positional
// marks: each "?" outside quotes (', ", ` and [...]) becomes ":0", ":1", ... in
// order. The engine names a result column by its text, so a column that holds
// a mark is named the same either way.
QString NamedMarks(const QString& sql)
{
    if (!sql.contains(QLatin1Char('?'))) return sql;
    QString out;
    out.reserve(sql.size() + sql.size() / 4);
    QChar closing;
    int count = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (!closing.isNull()) {
            if (ch == closing) {
                if (closing == QLatin1Char(']') && i + 1 < sql.size() && sql.at(i + 1) == closing) {
                    out += ch;
                    ++i;
                } else {
                    closing = QChar();
                }
            }
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char(':') + QString::number(count++);
        } else {
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) closing = ch;
            else if (ch == QLatin1Char('[')) closing = QLatin1Char(']');
            out += ch;
        }
    }
    return out;
}

} // namespace

namespace {
// The rows of a statement on a server connection read from its result as the
// driver reads them (the names, kinds and values it gives); false when the
// statement is left to the driver.
bool ReadServerRows(const QString& conn, const QString& sql, const SqlParams& params, QStringList& names,
                    QVector<ColumnKind>& kinds, RowStore& rows)
{
    PGconn* c = ServerConnection(conn, sql);
    if (!c) return false;
    const ServerResult r = RunOnServer(conn, c, sql, params, true);
    if (!r) return false;
    const PGresult* res = r.get();
    const int n = PQnfields(res);
    names.clear();
    kinds.clear();
    names.reserve(n);
    kinds.reserve(n);
    for (int i = 0; i < n; ++i) {
        names << QString::fromUtf8(PQfname(res, i));
        kinds << engine::KindOfServerColumn(PQftype(res, i));
    }
    if (rows.columns() == 0 && rows.isEmpty()) rows.reset(n);
    const int kept = rows.columns();
    const int read = std::min(n, kept);
    // Texts are kept as their UTF-8 where the driver would decode them.
    std::vector<bool> text(size_t(std::max(read, 0)));
    for (int i = 0; i < read; ++i) text[size_t(i)] = ServerValueKind(PQftype(res, i)) == QMetaType::QString;
    const int count = PQntuples(res);
    for (int row = 0; row < count; ++row) {
        for (int i = 0; i < read; ++i) {
            if (text[size_t(i)] && !PQgetisnull(res, row, i)) {
                const char* v = PQgetvalue(res, row, i);
                const int size = PQgetlength(res, row, i);
                if (RowStore::IsPlainUtf8(v, size)) {
                    rows.addText(v, size);
                    continue;
                }
            }
            rows.addValue(ServerValue(res, row, i));
        }
        for (int i = read; i < kept; ++i) rows.addInvalid();
    }
    return true;
}
} // namespace

namespace dcomm_detail {
bool ReadRowsDirect(const QString& conn, const QString& sql, const SqlParams& params, QStringList& names,
                    QVector<ColumnKind>& kinds, RowStore& rows)
{
    return ReadRowsDirect(conn, sql, params, names, kinds, rows, -1);
}

bool ReadRowsDirect(const QString& conn, const QString& sql, const SqlParams& params, QStringList& names,
                    QVector<ColumnKind>& kinds, RowStore& rows, qsizetype limit)
{
    if (engine::IsServer()) return ReadServerRows(conn, sql, params, names, kinds, rows);
    // A text of several statements is refused by the generic layer: left to it.
    if (sql.contains(QLatin1Char(';'))) return false;
    sqlite3* handle = KeptSqliteHandle(conn, sql);
    if (!handle) return false;
    const bool ddl = IsSchemaChange(sql);
    ConnState& st = NoteStatement(conn, sql);
    sqlite3_stmt* s = DirectStatement(st, handle, sql, ddl, true);
    if (!s) return false; // nothing but blanks or a comment: as the generic layer tells it
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> once(ddl ? s : nullptr, sqlite3_finalize);
    BoundTexts texts(params);
    // Whatever happens below, the statement lets go of its read of the file
    // and of the texts before they go.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() { sqlite3_reset(s); sqlite3_clear_bindings(s); }
    } reset{s};
    if (sqlite3_bind_parameter_count(s) != params.size())
        throw EngineError(0, QStringLiteral("Parameter count mismatch"), sql);
    try {
        for (int i = 0; i < params.size(); ++i) BindDirect(handle, s, i + 1, params[i], texts);
    } catch (const DbError& e) {
        throw DbError(e.message(), sql, e.detail());
    }
    const int n = sqlite3_column_count(s);
    const int prepared = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
    DirectStatements::Shape fresh;
    DirectStatements::Shape& shape = ddl ? fresh : st.direct->shapes[s];
    if (shape.prepared != prepared || shape.names.size() != n) {
        shape.names.clear();
        shape.kinds.clear();
        shape.names.reserve(n);
        shape.kinds.reserve(n);
        for (int i = 0; i < n; ++i) {
            // Names as the generic layer gives them: double quotes dropped.
            shape.names << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(s, i))).remove(u'"');
            shape.kinds << Query::kindOfDeclType(QByteArray(sqlite3_column_decltype(s, i)));
        }
        shape.prepared = prepared;
    }
    names = shape.names;
    kinds = shape.kinds;
    // Rows go after those already held, in the store's columns: a statement
    // of fewer columns leaves the others without a value.
    if (rows.columns() == 0 && rows.isEmpty()) rows.reset(n);
    const int kept = rows.columns();
    const int read = std::min(n, kept);
    // A text the engine could not give.
    const auto outOfMemory = [&] {
        throw EngineError(SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)), sql);
    };
    int rc = SQLITE_DONE;
    for (qsizetype taken = 0; (limit < 0 || taken < limit) && (rc = sqlite3_step(s)) == SQLITE_ROW; ++taken) {
        for (int i = 0; i < read; ++i) {
            // The cell's own value, read without taking the connection's
            // lock on every call: a connection is only ever used by the
            // thread that opened it.
            sqlite3_value* v = sqlite3_column_value(s, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                rows.addInteger(qint64(sqlite3_value_int64(v)));
                break;
            case SQLITE_FLOAT:
                rows.addReal(sqlite3_value_double(v));
                break;
            case SQLITE_NULL:
                rows.addNull();
                break;
            case SQLITE_BLOB: {
                const char* b = static_cast<const char*>(sqlite3_value_blob(v));
                rows.addValue(QByteArray(b, sqlite3_value_bytes(v)));
                break;
            }
            default: {
                // The file's own UTF-8, kept to be decoded when read; any other
                // text takes the engine's own conversion now, as the generic
                // layer reads every text.
                const auto* u = reinterpret_cast<const char*>(sqlite3_value_text(v));
                if (!u) outOfMemory();
                const int size = sqlite3_value_bytes(v);
                if (RowStore::IsPlainUtf8(u, size)) {
                    rows.addText(u, size);
                    break;
                }
                // (Taken as it stands: fromUtf16 would drop a leading byte order mark.)
                const auto* w = static_cast<const QChar*>(sqlite3_value_text16(v));
                if (!w) outOfMemory();
                rows.addValue(QString(w, sqlite3_value_bytes16(v) / 2));
                break;
            }
            }
        }
        for (int i = read; i < kept; ++i) rows.addInvalid();
        rc = SQLITE_DONE; // the rows asked for are read
    }
    if (rc != SQLITE_DONE)
        throw EngineError(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)), sql);
    RecordRun(conn, sql);
    if (ddl) ClearCache(conn);
    return true;
}

void ForgetConnection(const QString& conn)
{
    ForgetState(conn);
}

EngineStatements::EngineStatements()
{
    ++g_engineStatements;
}

EngineStatements::~EngineStatements()
{
    --g_engineStatements;
}

QString EngineText(const QString& sql)
{
    if (StatementLog* log = Log()) log->engineTexts.insert(sql);
    return sql;
}
} // namespace dcomm_detail

// ---- Kept statements run with typed values ----

namespace {
const QString& MainConnectionName()
{
    static const QString main = QString::fromLatin1(kMainConnection);
    return main;
}

// A text cell as the general reads decode it (RowStore): plain UTF-8 as
// such, any other text through the engine's own conversion; never null.
QString ColumnText(sqlite3_value* v)
{
    const auto* u = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int size = sqlite3_value_bytes(v);
    // (Codes, dates and numbers are ASCII: read without decoding.)
    if (u && size && RowStore::AsciiPrefix(u, size) == size) return QString::fromLatin1(u, size);
    if (u && RowStore::IsPlainUtf8(u, size)) return size ? QString::fromUtf8(u, size) : QStringLiteral("");
    const auto* w = static_cast<const QChar*>(sqlite3_value_text16(v));
    if (!w) throw EngineError(SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)), QString());
    const int units = sqlite3_value_bytes16(v) / 2;
    return units ? QString(w, units) : QStringLiteral("");
}

// A column read the way the general reads hold it (RowStore): whole numbers,
// reals, a NULL as a null text, texts, bytes.
QVariant ColumnValue(sqlite3_stmt* s, int c)
{
    sqlite3_value* v = sqlite3_column_value(s, c);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return ColumnText(v);
    }
}

// Whether a column declared so reads as a flag (Query::kindOfDeclType).
bool DeclaredBit(const char* decl)
{
    if (!decl) return false;
    while (*decl == ' ' || *decl == '\t' || *decl == '\n' || *decl == '\r') ++decl;
    return qstrnicmp(decl, "bit", 3) == 0;
}
} // namespace

std::shared_ptr<KeptSql> KeptFor(const QString& key, const std::function<QString()>& make)
{
    static QHash<QString, std::shared_ptr<KeptSql>> kept;
    static QMutex keptMutex;
    QMutexLocker lock(&keptMutex);
    if (kept.size() >= 512 && !kept.contains(key)) kept.clear();
    std::shared_ptr<KeptSql>& made = kept[key];
    if (!made) made = std::make_shared<KeptSql>(make());
    return made;
}

Statement::Statement(const KeptSql& sql) : sql_(sql)
{
    if (engine::IsServer()) return;
    const QString& conn = MainConnectionName();
    ConnState* st = &MainState();
    sqlite3* handle = KeptSqliteHandleOf(*st, conn, sql.sql_);
    if (!handle) return; // another driver: the general path
    DirectStatements& d = *st->direct;
    if (d.db != handle) {
        d.clear();
        d.forgetKept();
        d.db = handle;
    }
    if (!sql.inUse_ && sql.prepared_ && sql.generation_ == d.generation) {
        s_ = sql.prepared_;
    } else {
        const QByteArray text = sql.sql_.toUtf8();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
                SQLITE_OK ||
            !s) {
            const DbError e =
                EngineError(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)), sql.sql_);
            sqlite3_finalize(s);
            throw e;
        }
        s_ = s;
        if (sql.inUse_) {
            // The same statement run inside a run of it: prepared for this run alone.
            own_ = true;
        } else {
            d.kept.push_back(s);
            sql.prepared_ = s;
            sql.generation_ = d.generation;
            sql.flagsPrepared_ = -1;
        }
    }
    if (!own_) sql.inUse_ = true;
    marks_ = sqlite3_bind_parameter_count(s_);
    // The columns declared as flags, which read as text in their own way: as
    // the engine prepared the statement last (it prepares it anew when the
    // schema changed).
    const int prepared = sqlite3_stmt_status(s_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (own_ || sql.flagsPrepared_ != prepared) {
        quint64 flags = 0;
        const int n = std::min(sqlite3_column_count(s_), 64);
        for (int c = 0; c < n; ++c)
            if (DeclaredBit(sqlite3_column_decltype(s_, c))) flags |= quint64(1) << c;
        if (own_) {
            flags_ = flags;
            return;
        }
        sql.flags_ = flags;
        sql.flagsPrepared_ = prepared;
    }
    flags_ = sql.flags_;
}

Statement::~Statement()
{
    if (s_) {
        // Every run binds all its values anew: the texts bound here are not
        // read again.
        sqlite3_reset(s_);
        if (own_) sqlite3_finalize(s_);
        else sql_.inUse_ = false;
    }
    delete rows_;
}

void Statement::fail() const
{
    sqlite3* db = sqlite3_db_handle(s_);
    const DbError e = EngineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), sql_.sql_);
    sqlite3_reset(s_);
    throw e;
}

const char* Statement::utf8(const QString& text, int* size)
{
    thread_local QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype most = text.size() * 3;
    if (used_ + most <= qsizetype(sizeof(inline_))) {
        char* at = inline_ + used_;
        // The ASCII head (all of a code, a date or a number) as it stands;
        // the rest, from a character boundary, through the encoder.
        const QChar* u = text.constData();
        const qsizetype n = text.size();
        qsizetype i = 0;
        // (Four characters at a time while they are all ASCII.)
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, u + i, sizeof w);
            if (w & 0xff80ff80ff80ff80ULL) break;
            for (int k = 0; k < 4; ++k) at[i + k] = char(u[i + k].unicode());
        }
        for (; i < n && u[i].unicode() < 0x80; ++i) at[i] = char(u[i].unicode());
        char* end = i == n ? at + n : encoder.appendToBuffer(at + i, QStringView(text).mid(i));
        used_ = end - inline_;
        *size = int(end - at);
        return at;
    }
    more_.append(text.toUtf8());
    *size = int(more_.constLast().size());
    return more_.constLast().isNull() ? "" : more_.constLast().constData();
}

Statement& Statement::bind(const QString& text)
{
    if (!s_) {
        params_.append(SqlValue(text));
        return *this;
    }
    if (++bound_ > marks_) return *this;
    int size = 0;
    const char* u = utf8(text, &size);
    if (sqlite3_bind_text(s_, bound_, u, size, SQLITE_STATIC) != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bind(const RepeatedText& text)
{
    if (!s_) {
        params_.append(SqlValue(text.text_));
        return *this;
    }
    if (++bound_ > marks_) return *this;
    if (!text.encoded_) {
        text.utf8_ = text.text_.toUtf8();
        text.encoded_ = true;
    }
    const char* u = text.utf8_.isNull() ? "" : text.utf8_.constData();
    if (sqlite3_bind_text(s_, bound_, u, int(text.utf8_.size()), SQLITE_STATIC) != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bind(Money value)
{
    if (!s_) {
        params_.append(SqlValue(value));
        return *this;
    }
    if (++bound_ > marks_) return *this;
    if (sqlite3_bind_double(s_, bound_, value.toDouble()) != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bind(const std::optional<Money>& value)
{
    return value ? bind(*value) : bindNull();
}

Statement& Statement::bind(int value)
{
    return bind(qint64(value));
}

Statement& Statement::bind(qint64 value)
{
    if (!s_) {
        params_.append(SqlValue(value));
        return *this;
    }
    if (++bound_ > marks_) return *this;
    if (sqlite3_bind_int64(s_, bound_, value) != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bind(const SqlValue& value)
{
    if (!s_) {
        params_.append(value);
        return *this;
    }
    if (const QString* t = value.text()) return t->isNull() ? bindNull() : bind(*t);
    if (const double* d = value.real()) {
        if (++bound_ > marks_) return *this;
        if (sqlite3_bind_double(s_, bound_, *d) != SQLITE_OK) fail();
        return *this;
    }
    if (const int* n = value.integer()) return bind(qint64(*n));
    if (const qint64* l = value.longInteger()) return bind(*l);
    const QVariant* other = value.other();
    if (!other) return bindNull();
    if (++bound_ > marks_) return *this;
    if (BindVariant(s_, bound_, *other, false) != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bindNull()
{
    if (!s_) {
        params_.append(SqlValue::null());
        return *this;
    }
    if (++bound_ > marks_) return *this;
    if (sqlite3_bind_null(s_, bound_) != SQLITE_OK) fail();
    return *this;
}

int Statement::exec()
{
    if (!s_) return ExecSql(sql_.sql_, params_);
    const QString& conn = MainConnectionName();
    NoteMainStatement(sql_.sql_);
    if (bound_ != marks_) throw DbError(QStringLiteral("语句的参数个数不符"), sql_.sql_);
    int rc;
    while ((rc = sqlite3_step(s_)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) fail();
    const int changed = sqlite3_changes(sqlite3_db_handle(s_));
    sqlite3_reset(s_);
    RecordRun(conn, sql_.sql_);
    return changed;
}

bool Statement::next()
{
    if (!s_) {
        if (!rows_) {
            rows_ = new Query(QStringLiteral("KeptSql"));
            rows_->setSql(sql_.sql_, params_);
            rows_->open();
        }
        return ++row_ < rows_->recordCount();
    }
    const QString& conn = MainConnectionName();
    if (!started_) {
        NoteMainStatement(sql_.sql_);
        if (bound_ != marks_) throw EngineError(0, QStringLiteral("Parameter count mismatch"), sql_.sql_);
    }
    if (row_ == -2) return false; // read to its end
    const int rc = sqlite3_step(s_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail();
    if (!started_) {
        started_ = true;
        RecordRun(conn, sql_.sql_);
    }
    if (rc == SQLITE_ROW) {
        ++row_;
        return true;
    }
    // The read lets go of the file at once, as the general reads do.
    sqlite3_reset(s_);
    row_ = -2;
    return false;
}

// (The cells are read as values of the row, without taking the connection's
// lock on every call: a connection is only ever used by the thread that
// opened it.)

qint64 Statement::int64At(int column) const
{
    if (!s_) return rows_->value(row_, column).toLongLong();
    sqlite3_value* v = sqlite3_column_value(s_, column);
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return sqlite3_value_int64(v);
    return ColumnValue(s_, column).toLongLong();
}

Money Statement::moneyAt(int column) const
{
    if (!s_) return Money::fromVariant(rows_->value(row_, column));
    sqlite3_value* v = sqlite3_column_value(s_, column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT:
        return Money::fromDouble(sqlite3_value_double(v));
    case SQLITE_INTEGER:
        return Money::fromInt64(sqlite3_value_int64(v));
    case SQLITE_NULL:
        return Money();
    default:
        return Money::fromVariant(ColumnValue(s_, column));
    }
}

QString Statement::textAt(int column) const
{
    if (!s_) return rows_->text(row_, column);
    sqlite3_value* v = sqlite3_column_value(s_, column);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return QString();
    if (type == SQLITE_TEXT && !(column < 64 && (flags_ >> column & 1))) return ColumnText(v);
    return Query::textOf(ColumnValue(s_, column), Query::kindOfDeclType(QByteArray(sqlite3_column_decltype(s_, column))));
}

bool Statement::isNullAt(int column) const
{
    if (!s_) return rows_->value(row_, column).isNull();
    return sqlite3_value_type(sqlite3_column_value(s_, column)) == SQLITE_NULL;
}

QVariant Statement::valueAt(int column) const
{
    if (!s_) return rows_->value(row_, column);
    return ColumnValue(s_, column);
}
