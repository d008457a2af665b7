#pragma once
// Test fixtures: a fresh program folder in a temporary directory, its data
// module, and a recorder that answers message boxes.
#include "platform/msgbox.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TF_DataModule;

// A program folder laid out like the installed one: data, report, 模板文件,
// skinfiles and readme.htm. The program's folder points here while it lives.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();
    QString path() const { return dir_.path(); }
    QString dataPath(const QString& file) const;

private:
    QTemporaryDir dir_;
};

// The engine of the test process. With KZM_TEST_ENGINE=postgres (ctest's
// <name>_pg runs) every database of the process lives on the test server under
// a name of its own (kzmt_<pid>...), so processes never share state and run in
// parallel; otherwise SQLite files in the program folder.
bool TestOnServer();
// Drops every server database of this test process (none on SQLite).
void DropTestDatabases();

// A program folder with the data module connected to a new "data/kzm.mdb"
// (on the server: a new database, dropped again when the fixture ends).
class TestDatabase : public TestProgramFolder {
public:
    TestDatabase();
    ~TestDatabase();
    TF_DataModule* dataModule() const { return dm_; }

private:
    TF_DataModule* dm_ = nullptr;
};

// Records every message box and answers questions from a queue (Yes when empty).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    void answer(MsgAnswer a) { answers_ << a; }
    const QList<MsgRecord>& messages() const { return messages_; }
    QString lastText() const { return messages_.isEmpty() ? QString() : messages_.last().text; }
    QStringList texts() const;
    void clear() { messages_.clear(); }

private:
    QList<MsgRecord> messages_;
    QList<MsgAnswer> answers_;
};
