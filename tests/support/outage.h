#pragma once
// The server seen from a workstation as it goes away and comes back: an
// environment setting held for a while, the server ending the program's
// session (as a restart does), and an outage during which the server cannot
// be reached at all.
//
//   {
//       kzm_test::ServerOutage down; // the session ends; connecting fails
//       ... open a window: it says the server cannot be reached ...
//   }                                // the server is back
#include "core/dcomm.h"
#include "core/settings.h"
#include "fixture.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <memory>

namespace kzm_test {

// An environment variable set (or, with a null value, unset) while it lives.
class EnvSetting {
public:
    EnvSetting(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~EnvSetting()
    {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// A connection of another program (another workstation) to a database of
// the server, under the connection name given, opened when it can be.
inline QSqlDatabase OtherConnection(const QString& name, const QString& database)
{
    if (!QSqlDatabase::contains(name)) AddOtherConnection(name, database);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen()) db.open();
    return db;
}

// The server as another program sees it (its maintenance database).
inline QSqlDatabase ServerAdmin()
{
    return OtherConnection(QStringLiteral("test_admin"), QStringLiteral("postgres"));
}

// The server ends the program's session, as a restart of the server does.
inline void DropSession()
{
    const QString pid = QueryScalar(QStringLiteral("select pg_backend_pid()"));
    QSqlQuery q(ServerAdmin());
    QVERIFY2(q.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)), qPrintable(q.lastError().text()));
    for (int i = 0; i < 200; ++i) {
        QSqlQuery gone(ServerAdmin());
        gone.exec(QStringLiteral("select 1 from pg_stat_activity where pid=%1").arg(pid));
        if (!gone.next()) return;
        QThread::msleep(10);
    }
    QFAIL("the session did not end");
}

// While it lives the server cannot be reached: the program's session ended
// and connecting fails as with a server stopped (its socket is gone).
class ServerOutage {
public:
    ServerOutage()
    {
        DropSession();
        host_ = std::make_unique<EnvSetting>("KZM_DATABASE_HOST", QByteArray("/nonexistent-kzm-socket"));
    }
    // The server is back.
    void end() { host_.reset(); }

private:
    std::unique_ptr<EnvSetting> host_;
};

} // namespace kzm_test
