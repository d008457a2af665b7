// A workstation and its server: connection refusals say in Chinese what
// failed and which setting to check; a mistyped database name is refused, not
// made; a connection the server dropped (a restart) is opened again by the
// next operation, and what was interrupted saved nothing and says so.
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/settings.h"
#include "fixture.h"
#include "outage.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace test_server_connection {

namespace {

using Setting = kzm_test::EnvSetting;
using kzm_test::DropSession;

QSqlDatabase Admin()
{
    return kzm_test::ServerAdmin();
}

// The user's settings file, in a folder of the test's own while it lives.
class SettingsFile {
public:
    SettingsFile() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path()); }
    ~SettingsFile()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QString path() const { return dir_.filePath(QStringLiteral("Zelvo/kzm.ini")); }
    void write(const QByteArray& lines, QFile::Permissions mode)
    {
        QDir().mkpath(QFileInfo(path()).path());
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[General]\n" + lines);
        f.close();
        QVERIFY(f.setPermissions(mode));
    }

private:
    QTemporaryDir dir_;
};

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kAllRead = kOwnerOnly | QFile::ReadGroup | QFile::ReadOther;

bool ServerHasDatabase(const QString& name)
{
    QSqlQuery q(Admin());
    q.prepare(QStringLiteral("select 1 from pg_database where datname=?"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

DbError FailureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DbError& e) {
        return e;
    }
    return DbError(QString(), QString());
}

} // namespace

class TestServerConnection : public QObject {
    Q_OBJECT
private slots:
    // The client library's words for a failed connection, told in Chinese:
    // what failed, and the settings to look at.
    void refusalsSayWhatFailed_data()
    {
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QStringList>("untold");
        const auto row = [](const char* name, const QString& text, const QStringList& told,
                            const QByteArray& user = {}, const QStringList& untold = {}) {
            QTest::newRow(name) << text << told << user << untold;
        };
        const QString at = QStringLiteral("connection to server at \"192.168.1.10\", port 5432 failed: ");
        row("password", at + "FATAL:  password authentication failed for user \"kzm\"", QStringList{"密码", "环境变量 KZM_DATABASE_PASSWORD", "KZM_DATABASE_USER"});
        row("not running", at + "Connection refused\n\tIs the server running on that host and accepting TCP/IP connections?", QStringList{"服务器没有运行", "环境变量 KZM_DATABASE_HOST", "KZM_DATABASE_PORT"});
        row("socket missing", "connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: No such file or directory\n"
               "\tIs the server running locally and accepting connections on that socket?", QStringList{"服务器没有运行", "KZM_DATABASE_HOST"});
        row("no route", at + "No route to host\n\tIs the server running on that host and accepting TCP/IP connections?", QStringList{"网络不通", "KZM_DATABASE_HOST"});
        row("no answer", at + "timeout expired", QStringList{"没有应答", "KZM_DATABASE_HOST"});
        row("unknown name", "could not translate host name \"kzmserver\" to address: Name or service not known", QStringList{"找不到这个服务器名称", "KZM_DATABASE_HOST"});
        row("database missing", at + "FATAL:  database \"kzn\" does not exist", QStringList{"没有数据库“kzn”", "KZM_DATABASE_NAME", "scripts/setup-server"});
        row("role missing", at + "FATAL:  role \"kzm\" does not exist", QStringList{"没有用户“kzm”", "KZM_DATABASE_USER"});
        row("network not let in", at + "FATAL:  no pg_hba.conf entry for host \"192.168.1.20\", user \"kzm\", database \"kzm\", no encryption", QStringList{"不接受本机的连接", "scripts/setup-server"});
        row("starting", at + "FATAL:  the database system is starting up", QStringList{"正在启动或关闭"});
        // A user the server does not know: the setting is mistyped; running
        // scripts/setup-server again would not let it in.
        row("user not let in", at + "FATAL:  no pg_hba.conf entry for host \"192.168.1.20\", user \"kzn\", database \"kzn\", no encryption", QStringList{"不接受用户“kzn”", "环境变量 KZM_DATABASE_USER", "“kzm”"}, QByteArray("kzn"), QStringList{"运行 scripts/setup-server", "不接受本机的连接"});
        row("unknown user", at + "FATAL:  role \"kzn\" does not exist", QStringList{"没有用户“kzn”", "环境变量 KZM_DATABASE_USER"}, QByteArray("kzn"), QStringList{"运行 scripts/setup-server"});
        // The server's socket folder as the host: the server lets in only
        // the computer's own user of the same name there.
        row("peer", "connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  Peer authentication failed for user \"kzm\"", QStringList{"不接受用户“kzm”", "localhost", "环境变量 KZM_DATABASE_HOST"});
        row("closed while connecting", at + "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n\tbefore or while processing the request.", QStringList{"中断了连接", "稍后再试"});
        // Whatever else the client library says stays in the log.
        row("anything else", at + "SSL error: certificate verify failed", QStringList{"KZM_DATABASE_HOST", "KZM_DATABASE_USER", "日志"});
    }
    void refusalsSayWhatFailed()
    {
        QFETCH(QString, engineText);
        QFETCH(QStringList, told);
        QFETCH(QByteArray, user);
        QFETCH(QStringList, untold);
        const Setting password("KZM_DATABASE_PASSWORD", "secret");
        const Setting host("KZM_DATABASE_HOST", "192.168.1.10");
        const Setting port("KZM_DATABASE_PORT", "5432");
        const Setting name("KZM_DATABASE_NAME", "kzn");
        const Setting userSetting("KZM_DATABASE_USER", user.isEmpty() ? QByteArray("kzm") : user);
        const QString text = engine::ConnectRefusal(engineText, QStringLiteral("kzn"));
        QVERIFY2(text.contains("192.168.1.10:5432"), qPrintable(text));
        for (const QString& t : told) QVERIFY2(text.contains(t), qPrintable(t + " in: " + text));
        for (const QString& t : untold) QVERIFY2(!text.contains(t), qPrintable(t + " not in: " + text));
        // The client library's English is the detail for the log, not the message.
        for (const char* english : {"failed", "Connection", "FATAL", "Peer", "unexpectedly", "SSL", "certificate"})
            QVERIFY2(!text.contains(english), qPrintable(text));
    }

    // A statement the server's connection closed under: said as a lost
    // connection, not in the client library's words.
    void closedUnderAStatementSaysSo()
    {
        if (!engine::IsServer()) QSKIP("the server's connections");
        TestDatabase db;
        const QSqlError closed(QStringLiteral("QPSQL: Unable to create query"),
                               QStringLiteral("server closed the connection unexpectedly\n\tThis probably means the server "
                                              "terminated abnormally\n\tbefore or while processing the request."),
                               QSqlError::StatementError);
        const QString text = engine::FriendlyError(closed);
        QVERIFY2(text.contains("连接断开了") && text.contains("没有保存任何内容"), qPrintable(text));
        QVERIFY2(!text.contains("unexpectedly"), qPrintable(text));
    }

    // A DatabaseName the server cannot have (typed with a dash, or left
    // empty) is told with the value as typed, the server and the setting.
    void invalidDatabaseNameNamesTheValue()
    {
        if (!engine::IsServer()) QSKIP("the server's database names");
        TestDatabase db;
        {
            const Setting name("KZM_DATABASE_NAME", "kzm-firm");
            const DbError e = FailureOf([] { ConnectDatabase(QStringLiteral("kzm.mdb")); });
            QVERIFY2(e.message().contains("“kzm-firm”无效"), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QString("%1:%2").arg(DatabaseHost()).arg(DatabasePort())), qPrintable(e.message()));
            QVERIFY2(e.message().contains("环境变量 KZM_DATABASE_NAME"), qPrintable(e.message()));
            QVERIFY2(!e.message().contains("kzm.mdb"), qPrintable(e.message()));
        }
        {
            const Setting name("KZM_DATABASE_NAME", QByteArray());
            SettingsFile file;
            file.write("DatabaseName=\n", kOwnerOnly);
            const DbError e = FailureOf([] { ConnectDatabase(QStringLiteral("kzm.mdb")); });
            QVERIFY2(e.message().contains("没有设置") && e.message().contains("是空的"), qPrintable(e.message()));
            QVERIFY2(e.message().contains(file.path()) && e.message().contains("DatabaseName"), qPrintable(e.message()));
        }
        ConnectDatabase(QStringLiteral("kzm.mdb"));
        QCOMPARE(QueryScalar("select count(*) from kzm_admin where a_name='admin'"), QString("1"));
    }

    // A settings file holding the server's password that other users of the
    // computer can read is not used, and connecting says so, naming the file
    // and the command that mends it; the owner's alone, it is used.
    void passwordReadableByOthersRefused_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        QTest::newRow("password, readable by all") << QByteArray("DatabasePassword=secret\n") << int(kAllRead) << false;
        QTest::newRow("password, readable by the group")
            << QByteArray("DatabasePassword=secret\n") << int(kOwnerOnly | QFile::ReadGroup) << false;
        QTest::newRow("password, the owner's alone") << QByteArray("DatabasePassword=secret\n") << int(kOwnerOnly) << true;
        QTest::newRow("no password, readable by all") << QByteArray() << int(kAllRead) << true;
    }
    void passwordReadableByOthersRefused()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, mode);
        QFETCH(bool, used);
        TestDatabase db;
        const Setting page("KZM_HOME_PAGE_URL", QByteArray());
        SettingsFile file;
        file.write(lines + "HomePageUrl=https://shop.example/\n", QFile::Permissions(mode));
        QCOMPARE(HomePageUrl() == QLatin1String("https://shop.example/"), used);
        const DbError e = FailureOf([] { ConnectDatabase(QStringLiteral("kzm.mdb")); });
        if (used) {
            QCOMPARE(e.message(), QString());
            QCOMPARE(QueryScalar("select count(*) from kzm_admin where a_name='admin'"), QString("1"));
            return;
        }
        QVERIFY2(e.message().contains(QString("设置文件 %1").arg(file.path())), qPrintable(e.message()));
        QVERIFY2(e.message().contains("其他用户也能读取"), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QString("chmod 600 %1").arg(file.path())), qPrintable(e.message()));
        QCOMPARE(SettingsFileRefusal(), e.message());
        file.write(lines, kOwnerOnly);
        ConnectDatabase(QStringLiteral("kzm.mdb"));
        QCOMPARE(QueryScalar("select count(*) from kzm_admin where a_name='admin'"), QString("1"));
    }

    // A setting kept in the settings file is named with the file.
    void settingPlaceNamesTheFile()
    {
        const Setting name("KZM_DATABASE_NAME", QByteArray());
        const QString place = SettingPlace(QStringLiteral("DatabaseName"));
        QVERIFY2(place.contains("kzm.ini") && place.contains("DatabaseName"), qPrintable(place));
        const Setting set("KZM_DATABASE_NAME", "kzn");
        QCOMPARE(SettingPlace(QStringLiteral("DatabaseName")), QString("环境变量 KZM_DATABASE_NAME"));
    }

    // A mistyped database name makes no new, empty books: it is refused,
    // naming the database, the server and the setting.
    void mistypedDatabaseNameRefused()
    {
        if (!engine::IsServer()) QSKIP("the server's databases");
        TestDatabase db;
        const QString typo = DatabaseName() + QStringLiteral("_kzn");
        {
            const Setting name("KZM_DATABASE_NAME", typo.toLatin1());
            const DbError e = FailureOf([] { ConnectDatabase(QStringLiteral("kzm.mdb")); });
            QVERIFY2(e.message().contains(QString("没有数据库“%1”").arg(typo)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QString("%1:%2").arg(DatabaseHost()).arg(DatabasePort())), qPrintable(e.message()));
            QVERIFY2(e.message().contains("环境变量 KZM_DATABASE_NAME"), qPrintable(e.message()));
            QVERIFY2(e.detail().contains("does not exist"), qPrintable(e.detail()));
            QVERIFY(!ServerHasDatabase(typo));
        }
        ConnectDatabase(QStringLiteral("kzm.mdb")); // the right name opens the books again
        QCOMPARE(QueryScalar("select count(*) from kzm_admin where a_name='admin'"), QString("1"));
    }

    void serverNotRunningSaysSo()
    {
        if (!engine::IsServer()) QSKIP("the server's connections");
        TestDatabase db;
        {
            // Nothing listens on port 1 of this machine.
            const Setting host("KZM_DATABASE_HOST", "127.0.0.1");
            const Setting port("KZM_DATABASE_PORT", "1");
            const DbError e = FailureOf([] { ConnectDatabase(QStringLiteral("kzm.mdb")); });
            QVERIFY2(e.message().contains("127.0.0.1:1"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("服务器没有运行"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("环境变量 KZM_DATABASE_PORT"), qPrintable(e.message()));
        }
        ConnectDatabase(QStringLiteral("kzm.mdb"));
    }

    // The server drops the session under an idle workstation (a restart):
    // the next read, and the next posting, run on a new connection.
    void idleConnectionOpenedAgain()
    {
        if (!engine::IsServer()) QSKIP("the server's connections");
        TestDatabase db;
        const QString first = QueryScalar("select pg_backend_pid()");
        DropSession();
        QCOMPARE(QueryScalar("select count(*) from kzm_admin where a_name='admin'"), QString("1"));
        QVERIFY(QueryScalar("select pg_backend_pid()") != first);
        DropSession();
        RunInTransaction([] { ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100101', '箱')"); });
        QCOMPARE(QueryScalar("select dw_name from kzm_dw where dw_sn='100101'"), QString("箱"));
    }

    // Dropped in the middle of a posting: nothing of it is saved, the message
    // says so, and the next operation works again.
    void interruptedPostingSavedNothing()
    {
        if (!engine::IsServer()) QSKIP("the server's connections");
        TestDatabase db;
        const QString before = QueryScalar("select count(*) from kzm_dw");
        const DbError e = FailureOf([] {
            RunInTransaction([] {
                ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100101', '箱')");
                DropSession();
                ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100102', '袋')");
            });
        });
        QVERIFY2(e.message().contains("连接断开了") && e.message().contains("没有保存任何内容"), qPrintable(e.message()));
        QCOMPARE(QueryScalar("select count(*) from kzm_dw"), before);
        // A change outside a transaction is never sent twice: one the old
        // connection took says that nothing was saved; one it never took goes
        // through once, on the new connection.
        const QString insert = QStringLiteral("insert into kzm_dw (dw_sn, dw_name) values (?, '件')");
        ExecSql(insert, {"100201"});
        DropSession();
        const DbError single = FailureOf([&] { ExecSql(insert, {"100202"}); });
        QVERIFY2(single.message().contains("没有保存任何内容"), qPrintable(single.message()));
        QCOMPARE(QueryScalar("select count(*) from kzm_dw where dw_sn='100202'"), QString("0"));
        DropSession();
        ExecSql("insert into kzm_dw (dw_name, dw_sn) values ('盒', '100203')");
        QCOMPARE(QueryScalar("select count(*) from kzm_dw where dw_sn='100203'"), QString("1"));
    }

    // A posting that began on a connection opened again (the server had
    // dropped the idle one) is still one transaction: dropped again in its
    // middle, its next read is not run on yet another connection, and
    // nothing of it is saved.
    void postingBegunAfterReconnectingStaysWhole()
    {
        if (!engine::IsServer()) QSKIP("the server's connections");
        TestDatabase db;
        const QString before = QueryScalar("select count(*) from kzm_dw");
        DropSession();
        const DbError e = FailureOf([] {
            RunInTransaction([] {
                ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100101', '箱')");
                DropSession();
                QueryScalar("select count(*) from kzm_dw");
                ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100102', '袋')");
            });
        });
        QVERIFY2(e.message().contains("连接断开了") && e.message().contains("没有保存任何内容"), qPrintable(e.message()));
        QCOMPARE(QueryScalar("select count(*) from kzm_dw"), before);
    }

    // While the server cannot be reached every operation says so, and that
    // nothing was saved; once it is back, the next one connects.
    void unreachableServerSaysSoUntilBack()
    {
        if (!engine::IsServer()) QSKIP("the server's connections");
        TestDatabase db;
        DropSession();
        {
            const Setting host("KZM_DATABASE_HOST", "/nonexistent-kzm-socket");
            for (int i = 0; i < 2; ++i) {
                const DbError e = FailureOf([] { RunInTransaction([] { ExecSql("delete from kzm_dw"); }); });
                QVERIFY2(e.message().contains("无法连接数据库服务器") && e.message().contains("服务器没有运行"),
                         qPrintable(e.message()));
                QVERIFY2(e.message().contains("没有保存任何内容"), qPrintable(e.message()));
            }
        }
        QVERIFY(QueryScalar("select count(*) from kzm_dw").toInt() > 0);
    }
};

KZM_TEST_GUILESS(TestServerConnection)

} // namespace test_server_connection

#include "test_server_connection.moc"
