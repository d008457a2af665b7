#pragma once
// Data access: the only way the program runs SQL. Every statement takes its
// values as bound parameters ("?" placeholders, in order); nothing typed by a
// user or read from stored data is ever written into statement text.

#include "core/money.h"
#include "core/outcome.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

class Query;

// A database or conversion failure. `what()` / message() is what the user
// sees; detail() keeps the engine's own text for the log.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& statement, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement), detail_(detail) {}
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    const QString& detail() const { return detail_; }

private:
    QString message_;
    QString statement_;
    QString detail_;
};

// One bound value. Text is never bound as NULL by accident: a null QString
// binds as the empty text; use SqlValue::null() for SQL NULL. Money binds as
// its value rounded to four places.
class SqlValue {
public:
    SqlValue() {}
    SqlValue(const QString& s) : v_(s.isNull() ? QStringLiteral("") : s) {}
    SqlValue(const char* s) : SqlValue(QVariant(QString::fromUtf8(s))) {}
    SqlValue(const char16_t* s) : SqlValue(QVariant(QString::fromUtf16(s))) {}
    SqlValue(int i) : v_(i) {}
    SqlValue(qint64 i) : v_(i) {}
    SqlValue(bool b) : v_(b ? 1 : 0) {}
    SqlValue(Money m) : v_(m.toDouble()) {}
    SqlValue(const QVariant& v);
    static SqlValue null() { return SqlValue(); }
    // The value as the generic query layer binds it.
    QVariant variant() const;

    // The plain kinds, held as they are: what binds without a variant.
    const int* integer() const { return std::get_if<int>(&v_); }
    const qint64* longInteger() const { return std::get_if<qint64>(&v_); }
    const double* real() const { return std::get_if<double>(&v_); }
    const QString* text() const { return std::get_if<QString>(&v_); }
    // Any other value, in its variant (null when the value is a plain kind).
    const QVariant* other() const { return std::get_if<QVariant>(&v_); }

private:
    std::variant<std::monostate, int, qint64, double, QString, QVariant> v_;
};
using SqlParams = QList<SqlValue>;

// Connection names: the current account set's business database and the catalogue.
inline constexpr const char* kMainConnection = "ADOConn";
inline constexpr const char* kCatalogConnection = "ADOConnZT";

// First field of the first row as text ("" for no row or null).
QString QueryScalar(const QString& sql, const SqlParams& params = {});
QString QueryScalarCatalog(const QString& sql, const SqlParams& params = {});
// The same first field read as a number: 0 for no row or null; a value that is
// no number throws DbError.
Money QueryMoney(const QString& sql, const SqlParams& params = {});
// A first field read as text (QueryScalar) as QueryMoney reads it; `sql` is
// the statement it came from, named by the error.
Money MoneyOfScalar(const QString& text, const QString& sql);
qint64 QueryInt(const QString& sql, const SqlParams& params = {});
// True when the statement gives at least one row.
bool RowExists(const QString& sql, const SqlParams& params = {});

// ---- Kept statements run with typed values ----
//
// The hot statements of the postings run here rather than through a list of
// general values: a statement text kept for the life of the program (a
// static KeptSql) keeps its prepared handle on a SQLite connection with it,
// its values are bound one by one as they are given, and the columns of its
// rows are read where the engine has them. On the server a statement runs
// through the general path, with the same values.
//
//     static const KeptSql insert(u"insert into kzm_log (log_time, a_name, log_note) values (?, ?, ?)");
//     Statement(insert).values(time, operatorName, text).exec();
//
//     static const KeptSql read(u"select id, kc_sl from kzm_kcsp where ck_sn=?");
//     Statement q(read);
//     q.bind(warehouse);
//     while (q.next()) use(q.int64At(0), q.moneyAt(1));
//
// A kept statement changes or reads rows: it is never a change of the schema
// nor several statements in one text.
struct sqlite3_stmt;

class KeptSql {
public:
    explicit KeptSql(const char16_t* sql) : sql_(QString::fromUtf16(sql)) {}
    explicit KeptSql(QString sql) : sql_(std::move(sql)) {}
    // A text made for one run only: its handle goes when the run ends.
    enum Once { ForOneRun };
    KeptSql(QString sql, Once) : sql_(std::move(sql)), inUse_(true) {}
    KeptSql(const KeptSql&) = delete;
    KeptSql& operator=(const KeptSql&) = delete;
    const QString& text() const { return sql_; }

private:
    friend class Statement;
    QString sql_;
    // The handle prepared on the main connection, while that connection's
    // kept statements are the ones of `generation_`; in use by a Statement.
    mutable sqlite3_stmt* prepared_ = nullptr;
    mutable quint64 generation_ = 0;
    mutable bool inUse_ = false;
    // Its columns declared as flags, as it was prepared (-1: not yet read).
    mutable quint64 flags_ = 0;
    mutable int flagsPrepared_ = -1;
};

// The kept statement of a text made from names the program chooses (a
// table's, a kind of document's), filed under `key`, which names what the
// text is made of: made by `make` the first time. The caller holds it while
// it runs (the file is emptied once it holds very many).
std::shared_ptr<KeptSql> KeptFor(const QString& key, const std::function<QString()>& make);

// A text bound to many runs of statements (a document's number, date or
// party on each of its lines): converted to UTF-8 the first time a SQLite
// statement binds it, and bound as that for every run after. It binds the
// same value as the text itself; it must live as long as the runs that
// bind it.
class RepeatedText {
public:
    explicit RepeatedText(QString text) : text_(std::move(text)) {}
    RepeatedText(const RepeatedText&) = delete;
    RepeatedText& operator=(const RepeatedText&) = delete;
    const QString& text() const { return text_; }
    // True when `other` is this same text held (not merely equal to it).
    bool holds(const QString& other) const
    {
        return other.constData() == text_.constData() && other.size() == text_.size();
    }

private:
    friend class Statement;
    QString text_;
    mutable QByteArray utf8_;
    mutable bool encoded_ = false;
};

class Statement {
public:
    // On the main connection; throws DbError when it is not connected.
    explicit Statement(const KeptSql& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The next value, in the order of the marks. A text binds as UTF-8 (a null
    // text as the empty text, as SqlValue does), Money as its value (four
    // places), an absent Money and bindNull() as NULL.
    Statement& bind(const QString& text);
    Statement& bind(Money value);
    Statement& bind(const std::optional<Money>& value);
    Statement& bind(int value);
    Statement& bind(qint64 value);
    Statement& bindNull();
    Statement& bind(const RepeatedText& text);
    // A general value, bound as the general path binds it.
    Statement& bind(const SqlValue& value);
    template <class... V>
    Statement& values(const V&... v)
    {
        (bind(v), ...);
        return *this;
    }

    // Runs a statement that changes rows; the number of rows changed.
    int exec();
    // Runs a read the first time, then moves to its next row; false after
    // the last (the statement then lets go of its read).
    bool next();
    // Columns of the current row, as the general reads give them: a number
    // read as Money as Money::fromVariant reads it (a NULL as 0), a column read
    // as text as Query::text gives it (a NULL as the null text).
    qint64 int64At(int column) const;
    Money moneyAt(int column) const;
    QString textAt(int column) const;
    bool isNullAt(int column) const;
    // The column as the general reads give it (Query::value).
    QVariant valueAt(int column) const;

private:
    void start();
    void finish();
    const char* utf8(const QString& text, int* size);
    [[noreturn]] void fail() const;

    const KeptSql& sql_;
    sqlite3_stmt* s_ = nullptr; // null on the server
    bool own_ = false;          // prepared for this run alone (the kept one was in use)
    int marks_ = 0;
    int bound_ = 0;
    quint64 flags_ = 0; // the columns declared as flags
    bool started_ = false;
    // Texts bound on SQLite stay where they are until the run ends.
    char inline_[1024];
    qsizetype used_ = 0;
    QList<QByteArray> more_;
    // On the server: the values, and the rows read through the general path.
    SqlParams params_;
    Query* rows_ = nullptr;
    int row_ = -1;
};

// A statement with its bound values, as rules hand them to windows.
struct SqlText {
    QString sql;
    SqlParams params;
};
// Runs a statement; returns the number of rows it changed.
int ExecSql(const QString& sql, const SqlParams& params = {});
int ExecSqlOn(const char* connection, const QString& sql, const SqlParams& params = {});
// Opens the shared select cursor QuerySelect on the statement.
void OpenSelect(const QString& sql, const SqlParams& params = {});
// Loads the statement into the query and opens it.
void OpenQuery(Query* q, const QString& sql, const SqlParams& params = {});
// Closes the query and replaces its statement; opens nothing.
void SetQuerySql(Query* q, const QString& sql, const SqlParams& params = {});
// Drops the table when it exists; never fails.
void DropTableIfExists(const QString& table);
// Closes the main connection if open and connects the file in the folder
// "data". A missing file is created (readable by its owner only) and
// `created` is set. A data folder on a network file system, and a file that
// is empty, cannot be read, is not a database or is damaged, throw a DbError
// naming it and leave the file untouched.
void ConnectDatabase(const QString& fileName, bool* created = nullptr);
void DisconnectDatabase();
// The account-set catalogue "data/codeinfo.dll". A file without the catalogue
// table gets it, with the row of the built-in account set.
void ConnectCatalog(bool* created = nullptr);
void DisconnectCatalog();
bool IsCatalogConnected();
// True while the books' server cannot be reached: the connection went (a
// restart, the network) and could not be opened again. The next operation
// tries again; a window that could not read its data while so reads it on
// its next use.
bool ServerConnectionLost();
// The workbook that Q_Excel reads; connecting happens when Q_Excel is opened.
void SetExcelFile(const QString& path);
void DisconnectExcelFile();
QString ExcelFile();
// Full path of a file in the folder "data".
QString DataFilePath(const QString& fileName);
// True when a table has a column of that name (schema probes, upgrades).
bool ColumnExists(const QString& table, const QString& column);
bool TableExists(const QString& table);
// The id the database gave the last inserted row on the main connection.
qint64 LastInsertId();

// One database transaction on the main connection. Nested transactions become
// savepoints, so a posting that calls other routines stays one unit: any
// exception before commit() rolls everything back.
class Transaction {
public:
    explicit Transaction(const char* connection = kMainConnection);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    QString connection_;
    int depth_;
    bool done_ = false;
};

// SQLite keeps committed changes in its write-ahead file and copies them into
// the database file at a checkpoint. Checkpoints are kept off the commits of
// the users' work: this runs one when the main connection has been idle for
// `idleMs` (no statement, no open transaction) and something ran since the
// last one. Called from a timer of the user interface; true when it ran.
bool CheckpointWhenIdle(int idleMs);

// While the books are known to be damaged, every outermost transaction on
// the main connection refuses with `refusal` (a DbError) before it writes
// anything, so no posting or save can spread the damage. It concerns the
// database file connected when it was said: connecting that file again keeps
// it, another file is not concerned. An empty text: the books are sound again
// (repaired, or a backup restored).
void SetBooksDamaged(const QString& refusal);
QString BooksDamagedRefusal();

namespace dcomm_detail {
template <class T>
struct IsOutcome : std::false_type {};
template <class T>
struct IsOutcome<Outcome<T>> : std::true_type {};
} // namespace dcomm_detail

// Runs `work` in one transaction on the connection (the main connection:
// under the books' write lock; inside another transaction: a savepoint of it)
// and gives back what `work` gives. Commits when `work` returns — when it
// gives an Outcome, only if that holds a value, so a refusal leaves nothing
// written — and rolls back and rethrows when it throws.
//
//     const int n = RunInTransaction([&] { ExecSql(…); return ExecSql(…); });
template <class F>
decltype(auto) RunInTransactionOn(const char* connection, F&& work)
{
    using R = std::invoke_result_t<F&>;
    Transaction t(connection);
    if constexpr (std::is_void_v<R>) {
        work();
        t.commit();
    } else {
        R result = work();
        if constexpr (dcomm_detail::IsOutcome<R>::value) {
            if (result) t.commit();
        } else {
            t.commit();
        }
        return result;
    }
}

template <class F>
decltype(auto) RunInTransaction(F&& work)
{
    return RunInTransactionOn(kMainConnection, std::forward<F>(work));
}

// Told when a transaction starts to wait for another workstation (true) and
// when the wait ends (false), so that the user interface can show it.
void SetWaitNotice(std::function<void(bool waiting)> notice);
void NotifyWaiting(bool waiting);

// Test hook: when set, called before every statement runs on the main
// connection; it may throw to simulate a failure in the middle of a posting.
void SetStatementHook(std::function<void(const QString& sql)> hook);

// The statements run, when the environment variable KZM_STATEMENT_LOG names a
// folder: each text that ran to its end without an error, written once per
// process into <folder>/<engine>-<process>.txt ("sqlite" or "server"), one a
// line with its blanks made single, "E " before a statement of the engine's
// own place in core (it runs on that engine only) and "S " before any other.
// The suite's check reads them to tell that every statement of the program
// ran on the server as well as on SQLite.
namespace dcomm_detail {
// While one lives, the statements run are the engine's own.
class EngineStatements {
public:
    EngineStatements();
    ~EngineStatements();
    EngineStatements(const EngineStatements&) = delete;
    EngineStatements& operator=(const EngineStatements&) = delete;
};
// A statement text the engine's place hands out for its callers to run:
// recorded as the engine's own wherever it runs.
QString EngineText(const QString& sql);
} // namespace dcomm_detail
