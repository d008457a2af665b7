/*
 * Runs the scripts/test-server script to start and stop a private PostgreSQL server, and hands its
 * address to the data layer through KZM_DATABASE_* environment variables, which child processes
 * inherit too. start() has to succeed before choose(true) is of use, and the destructor stops what
 * start() began. PrintServerScans() works on the open connection: it prepares each statement,
 * reads its plan and reports the sequential scans of larger tables.
 */
#include "benchserver.h"

#include "core/dcomm.h"
#include "core/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace {

const char* const kTestServer = KZM_SOURCE_DIR "/scripts/test-server";

// Waits up to three minutes for the script. A script that cannot be started, times out, crashes or
// exits with a nonzero code gives false. The output is filled in either way, with the error stream
// merged in, so start() can show it as the reason.
bool RunTestServer(const QString& command, const QString& dir, QString* output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DURABLE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sh"), {QString::fromUtf8(kTestServer), command, dir});
    const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output) *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

// The statement with its "?" placeholders numbered as the server's "$n"
// (quoted texts are left alone), and how many there are.
QString Numbered(const QString& sql, int* count)
{
    QString out;
    bool quoted = false;
    int n = 0;
    for (QChar c : sql) {
        // A doubled quote inside a text flips the flag twice and so changes nothing. For example,
        // "a=? and b='?' and c=?" becomes "a=$1 and b='?' and c=$2", with a count of 2.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted) out += QStringLiteral("$%1").arg(++n);
        else out += c;
    }
    *count = n;
    return out;
}

} // namespace

BenchServer::~BenchServer()
{
    // The script needs the folder to find the server, so the stop comes before the member's own
    // destructor removes the directory.
    if (dir_) RunTestServer(QStringLiteral("stop"), dir_->path(), nullptr);
}

bool BenchServer::start()
{
    // With a host already set, dir_ stays null and the destructor stops nothing. A second call
    // after a successful start also ends here, since the host is set below.
    if (!qEnvironmentVariableIsEmpty("KZM_DATABASE_HOST")) return true;
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kzmbench-XXXXXX"));
    // The server runs as an unprivileged user when started by root: it must
    // reach its socket folder.
    QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    QString output;
    if (!RunTestServer(QStringLiteral("start"), dir_->path(), &output)) {
        error_ = output.isEmpty() ? QStringLiteral("the server did not start") : output;
        // A start that failed halfway may have left something running. Dropping dir_ afterwards
        // keeps the destructor from stopping it again.
        RunTestServer(QStringLiteral("stop"), dir_->path(), nullptr);
        dir_.reset();
        return false;
    }
    // PostgreSQL clients take a host that is an absolute path as the folder of the Unix socket.
    qputenv("KZM_DATABASE_HOST", QDir(dir_->path()).filePath(QStringLiteral("sock")).toLocal8Bit());
    qputenv("KZM_DATABASE_PORT", "5432");
    qputenv("KZM_DATABASE_USER", "kzm");
    return true;
}

void BenchServer::choose(bool server)
{
    qputenv("KZM_DATABASE_ENGINE", server ? "postgres" : "sqlite");
    if (server) qputenv("KZM_DATABASE_NAME", "kzmbench_" + QByteArray::number(QCoreApplication::applicationPid()));
}

int PrintServerScans(const QStringList& statements)
{
    // Each statement's generic plan: the one the server uses for it whatever
    // the values are.
    ExecSql(QStringLiteral("set plan_cache_mode = force_generic_plan"));
    int scans = 0;
    static const QRegularExpression seqScan(QStringLiteral("Seq Scan on (\\w+)"));
    for (const QString& sql : statements) {
        int params = 0;
        const QString numbered = Numbered(sql, &params);
        if (!QRegularExpression(QStringLiteral("^\\s*(select|insert|update|delete|with)\\b"),
                                QRegularExpression::CaseInsensitiveOption)
                 .match(numbered)
                 .hasMatch())
            continue;
        // The execute needs one argument per parameter, and the generic plan does not depend on
        // them: two parameters give "(null, null)", none gives no parentheses.
        QStringList nulls;
        for (int i = 0; i < params; ++i) nulls << QStringLiteral("null");
        QStringList plan;
        try {
            ExecSql(QStringLiteral("prepare kzm_bench_plan as ") + numbered);
            Query q(QStringLiteral("Plan"));
            q.setSql(QStringLiteral("explain execute kzm_bench_plan") +
                     (params ? QStringLiteral("(") + nulls.join(QStringLiteral(", ")) + QStringLiteral(")") : QString()));
            q.open();
            for (int i = 0; i < q.recordCount(); ++i) plan << q.text(i, 0);
            ExecSql(QStringLiteral("deallocate kzm_bench_plan"));
        } catch (const DbError& e) {
            std::printf("  (no plan: %s)\n", qPrintable(e.message().left(120)));
            // Works whether or not the prepare went through, so the plan's name is free for the
            // next statement.
            try { ExecSql(QStringLiteral("deallocate all")); } catch (const DbError&) {}
            continue;
        }
        for (const QString& line : std::as_const(plan)) {
            const auto m = seqScan.match(line);
            if (!m.hasMatch() || m.captured(1) == QLatin1String("kzm_ckxx")) continue;
            // Small master tables are read whole where that is cheaper.
            const qint64 rows =
                QueryInt(QStringLiteral("select greatest(reltuples, 0)::bigint from pg_class where relname=?"), {m.captured(1)});
            // The row count is the server's estimate; an unknown one, stored as a negative number,
            // counts as 0 and is passed over here.
            if (rows < 1000) continue;
            std::printf("  scan: %s (%lld rows)\n      in: %s\n", qPrintable(line.trimmed()), (long long)rows,
                        qPrintable(sql.left(160)));
            ++scans;
        }
    }
    ExecSql(QStringLiteral("reset plan_cache_mode"));
    std::printf("  %lld statements, %d table scans\n", (long long)statements.size(), scans);
    return scans;
}
