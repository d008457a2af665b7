#pragma once
// Test fixtures: a fresh program folder in a temporary directory and its data
// module.

#include "core/dcomm.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QSqlDatabase;
class TF_DataModule;

// A program folder laid out like the installed one: data, report, 模板文件,
// skinfiles and readme.htm. The program's folder points here while it lives.
// On the server it starts with the process's database made empty, as the
// server's set-up makes the firm's (the program never makes it).
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();
    QString path() const { return dir_.path(); }
    QString dataPath(const QString& file) const;

protected:
    // The folder alone: the test database makes the server's database itself.
    struct NoServerDatabase {};
    // `keepBooks`: the server's books a test database kept are spared.
    explicit TestProgramFolder(NoServerDatabase, bool keepBooks = false);

private:
    QTemporaryDir dir_;
    bool keepBooks_ = false;
};

// The engine of the test process. With KZM_TEST_ENGINE=postgres (ctest's
// <name>_pg runs) every database of the process lives on the test server under
// a name of its own (kzmt_<pid>...), so processes never share state and run in
// parallel; otherwise SQLite files in the program folder.
bool TestOnServer();
// Drops every server database of this test process (none on SQLite).
void DropTestDatabases();
// Drops the books a test database kept for the process's next one; called
// when the tests of the process have run.
void DropKeptBooks();

// A program folder with the data module connected to a new "data/kzm.mdb"
// (on the server: the process's database holding the template's books; when
// the fixture ends they are brought back to that state for the next fixture,
// or dropped when that cannot be done, as after a change of a definition).
// When it ends in a test that has not failed and its books posted, it runs
// the books check (books.h) and fails the test on a broken rule.
class TestDatabase : public TestProgramFolder {
public:
    TestDatabase();
    ~TestDatabase();
    TF_DataModule* dataModule() const { return dm_; }

private:
    friend void BooksPlanted();
    friend void NoBooksCheck(const char*);
    TF_DataModule* dm_ = nullptr;
    TestDatabase* outer_ = nullptr;
    QStringList planted_;
    const char* unchecked_ = nullptr;
};

// For the test database in use: the test planted its books as they stand
// (an account's opening, figures of earlier days, rows a repair mends);
// what they break now is left out of the books check.
void BooksPlanted();
// For the test database in use: the test leaves broken books on purpose (the
// posting steps tried one at a time, a repair's own faults); no books check.
// `why` says so.
void NoBooksCheck(const char* why);

// A test function that opens no books (a file format, a printed page) runs
// alike on either engine: the server's run of its program (<name>_pg) skips
// it and leaves it to the SQLite run. There the function fails when a
// statement runs on the books' connection after all (it then belongs to both
// runs: take the mark away). First in the function:
//
//     void damagedBytesNeverCrash()
//     {
//         KZM_OPENS_NO_BOOKS();
#define KZM_OPENS_NO_BOOKS()                                                                    \
    if (TestOnServer()) QSKIP("opens no books: the run on SQLite has it");                      \
    const NoBooksOpened kzmNoBooksOpened(__FILE__, __LINE__)

class NoBooksOpened {
public:
    NoBooksOpened(const char* file, int line);
    ~NoBooksOpened();
    NoBooksOpened(const NoBooksOpened&) = delete;
    NoBooksOpened& operator=(const NoBooksOpened&) = delete;

private:
    const char* file_;
    int line_;
    std::shared_ptr<QStringList> ran_ = std::make_shared<QStringList>();
};

// A connection of the test support (another program, another workstation)
// to one of the server's databases, with the settings the program uses;
// added under the connection name, not opened.
QSqlDatabase AddOtherConnection(const QString& conn, const QString& database);

// Rows of a statement on the main connection, each "a|b|c" in the text form
// of the stored values (the same on both engines).
QStringList Rows(const QString& sql, const SqlParams& params = {});

// Every table's rows, for comparing the whole database before and after.
QMap<QString, QStringList> FullDump();
// Names of the tables whose rows differ between two dumps.
QStringList ChangedTables(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b);
// The same, leaving out the tables in `allowed`.
QStringList ChangedTablesExcept(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b,
                                const QSet<QString>& allowed);
// The dump without the rows' ids, which differ between two databases when
// rows were written and deleted in one of them.
QMap<QString, QStringList> WithoutIds(const QMap<QString, QStringList>& dump);

// Runs `post` inside a transaction that is taken back, counting its
// statements; then once for each statement with that statement failing. Each
// failing run must end with the injected failure and leave every table as it
// was. Gives what went wrong, empty when nothing did; `statements`, when
// given, receives the number of statements the posting ran.
QString CheckFailureAtEveryStatement(const std::function<void()>& post, int* statements = nullptr);
