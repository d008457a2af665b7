#include "core/dbengine.h"

#include "core/engine.h"
#include "core/programfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <mutex>
#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace {

const char* const kNotSaved = "本次操作没有保存任何内容，窗口中的内容仍在，";

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QSqlDatabase Database(const QString& connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.isOpen()) throw DbError(QStringLiteral("数据库未连接"), {});
    return db;
}

// The engine's text when the error carries no code of its own.
int CodeFromText(const QString& text)
{
    const QString t = text.toLower();
    if (t.contains(QLatin1String("database is locked"))) return SQLITE_BUSY;
    if (t.contains(QLatin1String("is locked"))) return SQLITE_LOCKED;
    if (t.contains(QLatin1String("database or disk is full"))) return SQLITE_FULL;
    if (t.contains(QLatin1String("constraint failed"))) return SQLITE_CONSTRAINT;
    if (t.contains(QLatin1String("malformed"))) return SQLITE_CORRUPT;
    if (t.contains(QLatin1String("not a database"))) return SQLITE_NOTADB;
    if (t.contains(QLatin1String("disk i/o error"))) return SQLITE_IOERR;
    if (t.contains(QLatin1String("readonly database"))) return SQLITE_READONLY;
    return 0;
}

// What a constraint failure means for the user, from the engine's text:
// "CHECK constraint failed: length(g_name) <= 64", "NOT NULL constraint
// failed: kzm_hyxx.hy_sn", "UNIQUE constraint failed: kzm_x.a".
QString ConstraintText(const QString& engineText, QString* advice)
{
    static const QRegularExpression lengthRe(QStringLiteral("length\\((\\w+)\\)\\s*<=\\s*(\\d+)"));
    static const QRegularExpression columnRe(QStringLiteral("constraint failed:\\s*(?:\\w+\\.)?(\\w+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto m = lengthRe.match(engineText); m.hasMatch()) {
        *advice = QStringLiteral("请改短后重试。");
        return QStringLiteral("字段 %1 的内容超过了允许的长度（最多 %2 个字符）。").arg(m.captured(1), m.captured(2));
    }
    const QString column = columnRe.match(engineText).captured(1);
    const QString lower = engineText.toLower();
    if (lower.contains(QLatin1String("not null"))) {
        *advice = QStringLiteral("请填写后重试。");
        return QStringLiteral("必须填写的字段 %1 没有内容。").arg(column);
    }
    if (lower.contains(QLatin1String("unique")) || lower.contains(QLatin1String("primary key"))) {
        *advice = QStringLiteral("请修改后重试。");
        return QStringLiteral("字段 %1 的值与已有的记录重复。").arg(column);
    }
    *advice = QStringLiteral("请检查后重试。");
    return QStringLiteral("要保存的内容不符合数据表的规定。");
}

// statfs magic numbers of the file systems the program tells apart.
struct FsMagic {
    quint32 magic;
    const char* name;
};
constexpr FsMagic kFsMagic[] = {
    {0x6969, "nfs"},          {0x517B, "smb"},          {0xFF534D42, "cifs"},   {0xFE534D42, "smb2"},
    {0x01021997, "9p"},       {0x5346414F, "afs"},      {0x6B414653, "afs"},    {0x73757245, "coda"},
    {0x564C, "ncp"},          {0x00C36400, "ceph"},     {0x0BD00BD0, "lustre"}, {0x47504653, "gpfs"},
    {0x65735546, "fuse"},     {0xEF53, "ext4"},         {0x58465342, "xfs"},    {0x9123683E, "btrfs"},
    {0x01021994, "tmpfs"},    {0x794C7630, "overlay"},  {0x2FC12FC1, "zfs"},    {0x4D44, "vfat"},
    {0x5346544E, "ntfs"},     {0x2011BAB0, "exfat"},    {0xF2F52010, "f2fs"},
};

// "\040" and the like in /proc/self/mountinfo.
QString Unescape(const QByteArray& field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

// The mount type ("fuse.sshfs") of the mount holding the folder.
QString MountType(const QString& folder)
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString path = QFileInfo(folder).canonicalFilePath();
    QString best, bestType;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const int dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size()) continue;
        const QString mountPoint = Unescape(fields[4]);
        const bool holds = path == mountPoint || mountPoint == QLatin1String("/") ||
                           path.startsWith(mountPoint + QLatin1Char('/'));
        if (holds && mountPoint.size() >= best.size()) {
            best = mountPoint;
            bestType = QString::fromUtf8(fields[dash + 1]);
        }
    }
    return bestType;
}

QString RealFileSystemType(const QString& folder)
{
#ifdef Q_OS_LINUX
    struct statfs st {};
    if (statfs(QFile::encodeName(folder).constData(), &st) != 0) return {};
    const quint32 magic = quint32(quint64(st.f_type) & 0xFFFFFFFFu);
    for (const FsMagic& m : kFsMagic) {
        if (m.magic != magic) continue;
        if (QLatin1String(m.name) == QLatin1String("fuse")) {
            // A FUSE mount is local or remote by its program: ask the mount table.
            const QString type = MountType(folder);
            return type.isEmpty() ? QStringLiteral("fuse") : type;
        }
        return QString::fromLatin1(m.name);
    }
    return QStringLiteral("0x%1").arg(magic, 0, 16);
#else
    Q_UNUSED(folder);
    return {};
#endif
}

FileSystemProbe& Probe()
{
    static FileSystemProbe probe;
    return probe;
}

// The same for the server, from the SQLSTATE of the failure.
DbError ServerError(const QString& state, const QString& engineText, const QString& statement)
{
    static const QRegularExpression columnRe(QStringLiteral("column \"(\\w+)\""));
    static const QRegularExpression keyRe(QStringLiteral("Key \\(([^)]+)\\)"));
    QString what;
    QString advice = QStringLiteral("请稍后重试。");
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01")) {
        what = QStringLiteral("数据库正被其他用户或程序占用，等待之后仍然无法写入。");
    } else if (state == QLatin1String("53100")) {
        what = QStringLiteral("数据库所在的磁盘已满（或数据库已达到允许的大小），无法写入。");
        advice = QStringLiteral("请清理磁盘空间后重试。");
    } else if (state == QLatin1String("22001") || state == QLatin1String("23514")) {
        what = QStringLiteral("要保存的内容超过了允许的长度。");
        advice = QStringLiteral("请改短后重试。");
    } else if (state == QLatin1String("23502")) {
        what = QStringLiteral("必须填写的字段 %1 没有内容。").arg(columnRe.match(engineText).captured(1));
        advice = QStringLiteral("请填写后重试。");
    } else if (state == QLatin1String("23505")) {
        what = QStringLiteral("字段 %1 的值与已有的记录重复。").arg(keyRe.match(engineText).captured(1));
        advice = QStringLiteral("请修改后重试。");
    } else {
        return DbError(QStringLiteral("数据库操作失败：%1").arg(engineText), statement, engineText);
    }
    return DbError(what + QString::fromUtf8(kNotSaved) + advice, statement, engineText);
}

sqlite3* NativeHandle(const char* connection)
{
    const QVariant h = Database(QString::fromLatin1(connection)).driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) throw DbError(QStringLiteral("数据库未连接"), {});
    return *static_cast<sqlite3* const*>(h.constData());
}

// Steps a statement of a private connection to its end, keeping the first
// column of each row when asked. The engine's error text, empty when it ran;
// `damaged` is set when the engine found the file damaged on the way.
QString StepToEnd(sqlite3* db, const QByteArray& sql, QStringList* rows = nullptr, bool* damaged = nullptr)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (rows) rows->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        }
    }
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    if (damaged) *damaged = !error.isEmpty() && (code == SQLITE_CORRUPT || code == SQLITE_NOTADB);
    return error;
}

// The device and node of a file: a file put in place of another differs.
QString FileIdOf(const QString& path)
{
#ifdef Q_OS_LINUX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
#else
    Q_UNUSED(path);
    return {};
#endif
}

// A finding about the rows themselves rather than how they are found.
bool IsRowFinding(const QString& finding)
{
    return finding.startsWith(QLatin1String("NULL value in ")) ||
           finding.startsWith(QLatin1String("CHECK constraint failed in "));
}

// The full check on a connection of its own. `opened` is told the engine's
// handle once it is open, again at the end, and nullptr before it is closed;
// answering false means the check was stopped.
FullCheckResult RunFullCheck(const QString& path, const std::function<bool(sqlite3*)>& opened)
{
    FullCheckResult r;
    QElapsedTimer timer;
    timer.start();
    r.fileId = FileIdOf(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        r.failure = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return r;
    }
    sqlite3_busy_timeout(db, 10000);
    if (opened && !opened(db)) {
        opened(nullptr);
        sqlite3_close(db);
        return r;
    }
    QStringList rows;
    bool damaged = false;
    const QString error = StepToEnd(db, "pragma integrity_check", &rows, &damaged);
    for (const QString& row : std::as_const(rows))
        for (const QString& line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("*** in database ")))
                r.findings << line;
    // Damage that stops the check half-way is a finding too.
    if (damaged) r.findings << error;
    else if (!error.isEmpty()) r.failure = error;
    if (!r.findings.isEmpty()) {
        r.damage = BookDamage::Indexes;
        for (const QString& f : std::as_const(r.findings))
            if (IsRowFinding(f)) r.damage = BookDamage::Tables;
        // Every table read in full past its indexes: a table that cannot be
        // read is damaged itself, and rebuilding indexes from it cannot help.
        QStringList tables;
        if (const QString unread = StepToEnd(db, "select name from sqlite_master where type='table'", &tables);
            !unread.isEmpty()) {
            r.damage = BookDamage::Tables;
            r.findings << QStringLiteral("sqlite_master: ") + unread;
        }
        for (const QString& table : std::as_const(tables)) {
            const QByteArray sql =
                "select * from \"" + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8() + "\" not indexed";
            if (const QString unread = StepToEnd(db, sql); !unread.isEmpty()) {
                r.damage = BookDamage::Tables;
                r.findings << table + QStringLiteral(": ") + unread;
            }
        }
    }
    if (opened && !opened(db)) {
        // Stopped on the way: what was found so far tells nothing.
        r = FullCheckResult();
        r.failure = QStringLiteral("interrupted");
        r.fileId = FileIdOf(path);
    }
    if (opened) opened(nullptr);
    sqlite3_close(db);
    r.elapsedMs = timer.elapsed();
    return r;
}

} // namespace

int ReadSchemaVersion(const char* connection)
{
    if (engine::IsServer()) {
        // The server keeps the version in a one-row table of its own, which
        // copies of the database (and their templates) carry along.
        const QString sql = QStringLiteral("select case when to_regclass('schemaversion') is null then 0 "
                                           "else (select coalesce(max(version), 0) from schemaversion) end");
        QSqlQuery q(Database(QString::fromLatin1(connection)));
        if (!q.exec(sql) || !q.next()) throw EngineError(q.lastError(), sql);
        return q.value(0).toInt();
    }
    QSqlQuery q(Database(QString::fromLatin1(connection)));
    if (!q.exec(QStringLiteral("pragma user_version")) || !q.next())
        throw EngineError(q.lastError(), QStringLiteral("pragma user_version"));
    return q.value(0).toInt();
}

void WriteSchemaVersion(int version, const char* connection)
{
    dcomm_detail::EngineStatements own;
    // A number of the program's own, never a typed value.
    if (engine::IsServer()) {
        // Inside a transaction the table and its row are undone with it.
        ExecSqlOn(connection, QStringLiteral("create table if not exists schemaversion (version integer not null)"));
        ExecSqlOn(connection, QStringLiteral("delete from schemaversion"));
        ExecSqlOn(connection, QStringLiteral("insert into schemaversion (version) values (?)"), {version});
        return;
    }
    ExecSqlOn(connection, QStringLiteral("pragma user_version=%1").arg(version));
}

namespace {
qint64 g_startCheckBudgetMs = 1000;
// What a file may hold, per millisecond of the budget, to be checked whole:
// far less than a slow disk reads in the time.
constexpr qint64 kWholeCheckBytesPerMs = 8 * 1024;

// Stops the statement running on a connection once the budget is spent.
struct Deadline {
    QElapsedTimer clock;
    qint64 budgetMs;
    bool passed = false;
    static int Tick(void* self)
    {
        auto* d = static_cast<Deadline*>(self);
        if (d->clock.elapsed() >= d->budgetMs) d->passed = true;
        return d->passed ? 1 : 0;
    }
};

// The findings of the structure check on the connection's handle; within a
// budget, table by table as CheckDatabaseIntegrity says.
QStringList QuickCheck(sqlite3* db, qint64 budgetMs)
{
    QStringList findings;
    Deadline deadline{{}, budgetMs};
    const auto check = [&](const QByteArray& sql) {
        QStringList rows;
        const QString error = StepToEnd(db, sql, &rows);
        for (const QString& row : std::as_const(rows))
            if (row != QLatin1String("ok")) findings << row;
        // A check the budget stopped found nothing; any other failure is one.
        if (!error.isEmpty() && !deadline.passed) findings << error;
    };
    if (budgetMs < 0) {
        check("pragma quick_check");
        return findings;
    }
    // The schema always: the tables are found through it.
    check("pragma quick_check(sqlite_schema)");
    if (!findings.isEmpty()) return findings;
    deadline.clock.start();
    sqlite3_progress_handler(db, 1000, &Deadline::Tick, &deadline);
    // A file the budget reads many times over is checked whole, in one pass:
    // a check of each table on its own costs a small file three times as much.
    QStringList pages, pageSize;
    StepToEnd(db, "pragma page_count", &pages);
    StepToEnd(db, "pragma page_size", &pageSize);
    if (pages.value(0).toLongLong() * pageSize.value(0).toLongLong() <= budgetMs * kWholeCheckBytesPerMs) {
        check("pragma quick_check");
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        return findings;
    }
    // Each table's size by its last row, which its key finds at once.
    QStringList tables;
    StepToEnd(db, "select name from sqlite_schema where type='table' and name not like 'sqlite\\_%' escape '\\'", &tables);
    QList<QPair<qint64, QByteArray>> bySize;
    for (const QString& table : std::as_const(tables)) {
        const QByteArray quoted = '"' + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8() + '"';
        QStringList last;
        bool damaged = false;
        const QString error = StepToEnd(db, "select max(rowid) from " + quoted, &last, &damaged);
        if (damaged) findings << table + QStringLiteral(": ") + error;
        bySize.append({last.value(0).toLongLong(), quoted});
    }
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& t : std::as_const(bySize)) {
        if (deadline.passed) break;
        check("pragma quick_check(" + t.second + ")");
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return findings;
}
} // namespace

qint64 StartCheckBudgetMs()
{
    return g_startCheckBudgetMs;
}

void SetStartCheckBudgetMs(qint64 ms)
{
    g_startCheckBudgetMs = ms;
}

void CheckDatabaseIntegrity(const QString& connection, const QString& path, qint64 budgetMs)
{
    const QStringList findings = QuickCheck(NativeHandle(connection.toLatin1().constData()), budgetMs);
    if (findings.isEmpty()) return;
    throw DbError(QStringLiteral("数据库文件已损坏：%1\n"
                                 "为免损坏扩大，系统没有使用这个文件，也没有向它写入任何内容。\n"
                                 "请将最近一次的备份文件（扩展名 .DAT）复制为这个文件后重新启动系统。")
                      .arg(Native(path)),
                  {}, findings.join(QLatin1Char('\n')));
}

DbError EngineError(const QSqlError& error, const QString& statement)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.driverText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    if (engine::IsServer()) return ServerError(error.nativeErrorCode(), text, statement);
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return EngineError(ok ? code : 0, text, statement);
}

DbError EngineError(int code, const QString& engineText, const QString& statement)
{
    int primary = code & 0xFF;
    if (primary == 0 || primary == SQLITE_ERROR) {
        if (const int fromText = CodeFromText(engineText)) primary = fromText;
    }
    QString what;
    QString advice = QStringLiteral("请稍后重试。");
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        what = QStringLiteral("数据库正被其他用户或程序占用，等待之后仍然无法写入。");
        break;
    case SQLITE_FULL:
        what = QStringLiteral("数据库所在的磁盘已满（或数据库已达到允许的大小），无法写入。");
        advice = QStringLiteral("请清理磁盘空间后重试。");
        break;
    case SQLITE_CONSTRAINT:
        what = ConstraintText(engineText, &advice);
        break;
    case SQLITE_TOOBIG:
        what = QStringLiteral("要保存的内容太长，超过了数据库允许的大小。");
        advice = QStringLiteral("请改短后重试。");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        what = QStringLiteral("数据库文件已损坏，无法读写。");
        advice = QStringLiteral("请从备份恢复数据库。");
        break;
    case SQLITE_IOERR:
        what = QStringLiteral("读写数据库文件时出错（磁盘或文件系统故障）。");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        what = QStringLiteral("数据库文件不允许写入。");
        advice = QStringLiteral("请检查文件的权限后重试。");
        break;
    case SQLITE_CANTOPEN:
        what = QStringLiteral("无法打开数据库文件。");
        break;
    case SQLITE_NOMEM:
        what = QStringLiteral("内存不足。");
        break;
    default:
        // A statement the engine refused for any other reason: the engine's
        // words are the only precise ones, shown after ours.
        return DbError(QStringLiteral("数据库操作失败：%1").arg(engineText), statement, engineText);
    }
    return DbError(what + QString::fromUtf8(kNotSaved) + advice, statement, engineText);
}

QString FileSystemType(const QString& folder)
{
    if (Probe()) return Probe()(folder);
    return RealFileSystemType(folder);
}

bool IsNetworkFileSystem(const QString& type)
{
    static const QStringList network{
        QStringLiteral("nfs"),    QStringLiteral("nfs4"),   QStringLiteral("smb"),    QStringLiteral("smbfs"),
        QStringLiteral("smb2"),   QStringLiteral("smb3"),   QStringLiteral("cifs"),   QStringLiteral("9p"),
        QStringLiteral("afs"),    QStringLiteral("coda"),   QStringLiteral("ncp"),    QStringLiteral("ncpfs"),
        QStringLiteral("ceph"),   QStringLiteral("lustre"), QStringLiteral("gpfs"),   QStringLiteral("davfs"),
    };
    // FUSE programs that reach another machine.
    static const QStringList remoteFuse{
        QStringLiteral("sshfs"),     QStringLiteral("rclone"),     QStringLiteral("s3fs"),
        QStringLiteral("gvfsd-fuse"), QStringLiteral("curlftpfs"), QStringLiteral("davfs"),
        QStringLiteral("glusterfs"), QStringLiteral("ceph-fuse"),  QStringLiteral("smbnetfs"),
        QStringLiteral("gcsfuse"),   QStringLiteral("juicefs"),    QStringLiteral("mfs"),
    };
    const QString t = type.trimmed().toLower();
    if (network.contains(t)) return true;
    if (t.startsWith(QLatin1String("fuse."))) return remoteFuse.contains(t.mid(5));
    return false;
}

void SetFileSystemProbe(FileSystemProbe probe)
{
    Probe() = std::move(probe);
}

void CheckLocalDataFolder(const QString& folder)
{
    // A folder not made yet will be made in its nearest existing parent.
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing) break;
        existing = parent;
    }
    const QString type = FileSystemType(existing);
    if (!IsNetworkFileSystem(type)) return;
    throw DbError(QStringLiteral("数据文件夹“%1”位于网络文件系统（%2）上。\n"
                                 "本系统的数据库文件不能在网络共享上安全地使用：多台电脑同时写入会损坏数据，"
                                 "因此没有打开它。\n请把数据文件夹放在本机的磁盘上；"
                                 "几台工作站共用一套帐时，请使用服务器数据库。")
                      .arg(Native(folder), type),
                  {}, type);
}

FullCheckResult CheckDatabaseFileFully(const QString& path)
{
    return RunFullCheck(path, {});
}

bool IsFileChecked(const FullCheckResult& r, const QString& path)
{
    return r.fileId == FileIdOf(path);
}

struct BackgroundFullCheck::State {
    std::mutex lock;
    sqlite3* db = nullptr;
    bool stopped = false;
    FullCheckResult result;
};

BackgroundFullCheck::BackgroundFullCheck() = default;

BackgroundFullCheck::~BackgroundFullCheck()
{
    stop();
}

void BackgroundFullCheck::start(const QString& path, QObject* receiver, std::function<void(const FullCheckResult&)> done)
{
    stop();
    auto state = std::make_shared<State>();
    state_ = state;
    thread_ = QThread::create([state, path] {
#ifdef Q_OS_LINUX
        // The lowest share of the processor and of the disk: the user's work
        // comes first.
        const auto thread = pid_t(syscall(SYS_gettid));
        setpriority(PRIO_PROCESS, thread, 19);
        constexpr int kIoprioWhoProcess = 1, kIoprioClassIdle = 3, kIoprioClassShift = 13;
        syscall(SYS_ioprio_set, kIoprioWhoProcess, thread, kIoprioClassIdle << kIoprioClassShift);
#endif
        state->result = RunFullCheck(path, [state](sqlite3* db) {
            std::lock_guard<std::mutex> hold(state->lock);
            state->db = db;
            return !state->stopped;
        });
    });
    QObject::connect(thread_, &QThread::finished, receiver, [state, done = std::move(done)] {
        {
            std::lock_guard<std::mutex> hold(state->lock);
            if (state->stopped) return;
        }
        done(state->result);
    });
    thread_->start(QThread::LowPriority);
}

bool BackgroundFullCheck::running() const
{
    return thread_ && thread_->isRunning();
}

void BackgroundFullCheck::stop()
{
    if (!thread_) return;
    {
        std::lock_guard<std::mutex> hold(state_->lock);
        state_->stopped = true;
        if (state_->db) sqlite3_interrupt(state_->db);
    }
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    state_.reset();
}

QString DatabaseFilePath(const char* connection)
{
    return Database(QString::fromLatin1(connection)).databaseName();
}

void CopyDatabaseAsIs(const QString& target, const char* connection)
{
    sqlite3* source = NativeHandle(connection);
    const QString failed = QStringLiteral("备份失败：无法写入 ") + Native(target);
    {
        // Created empty and private first (its owner's, or a shared folder's
        // group's), so the copy is never readable by others.
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !f.setPermissions(FilePermissionsIn(QFileInfo(target).absolutePath())))
            throw DbError(failed, {});
    }
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    QString detail;
    if (rc == SQLITE_OK) {
        // The pages are copied as they are; no table or index is read.
        if (sqlite3_backup* b = sqlite3_backup_init(copy, "main", source, "main")) {
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    if (rc != SQLITE_OK) detail = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    if (sqlite3_close(copy) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_IOERR;
    if (rc != SQLITE_OK) {
        QFile::remove(target);
        throw DbError(failed, {}, detail);
    }
}

void RebuildIndexes(const char* connection)
{
    dcomm_detail::EngineStatements own;
    // Each index is emptied and filled again from its table.
    ExecSqlOn(connection, QStringLiteral("reindex"));
}
