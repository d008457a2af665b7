#pragma once
// The server run of the benchmarks: the same work on a PostgreSQL server
// reached through a Unix socket.
//
// With KZM_DATABASE_HOST in the environment that server is used (port, user
// and password from the settings, as the tests' server runs set them);
// otherwise a private server is started for the run by scripts/test-server in
// a temporary directory, keeping the server's durable defaults (fsync and
// synchronous commit on, as SQLite's synchronous=FULL), and stopped at the end.
// The benchmark's databases get names of their own (kzmbench_<pid>), never the
// books the settings name.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class BenchServer {
public:
    BenchServer() = default;
    ~BenchServer(); // stops a private server
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // Finds or starts the server; false, with the reason in error(), when
    // there is none to be had (PostgreSQL not installed).
    bool start();
    QString error() const { return error_; }
    // Chooses the engine of the databases opened from now on, in this process
    // and in the processes it starts: the server, or SQLite again.
    void choose(bool server);

private:
    std::unique_ptr<QTemporaryDir> dir_; // a private server's socket folder
    QString error_;
};

// Prints the plans of the statements that read a whole table of the posting
// (a sequential scan of a table other than the warehouses) on the server;
// returns how many there are.
int PrintServerScans(const QStringList& statements);
