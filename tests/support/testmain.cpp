// main() of a folder's test program: runs the one test file named by the
// first argument, under the application object that file asked for.
#include "testmain.h"

#include "fixture.h"

#include "core/passwords.h"

#include <QCoreApplication>
#include <QFileInfo>
#if defined(QT_WIDGETS_LIB)
#include "dialogs.h"

#include <QApplication>
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace kzm_test {
namespace {

// Holds either main alone, or make and initMain with an app kind; Run tells the two apart by
// whether main is set.
struct Entry {
    QByteArray name; // the file's name without folder and suffix
    const char* file = nullptr;
    App app = App::None;
    QObject* (*make)() = nullptr;
    void (*initMain)() = nullptr;
    int (*main)(int, char**) = nullptr;
};

std::vector<Entry>& Entries()
{
    // Registrations are globals of other source files, built in no fixed order before main(). A
    // local static exists from the first call, so whichever registers first finds the list ready.
    static std::vector<Entry> entries;
    return entries;
}

QByteArray& Running()
{
    static QByteArray name;
    return name;
}

void Add(Entry e)
{
    // Only the last suffix goes: "sales/test_sale_posting.cpp" becomes "test_sale_posting". The
    // folder is lost too, so names must be unique across the whole program; a second one aborts
    // before main() starts.
    e.name = QFileInfo(QString::fromLocal8Bit(e.file)).completeBaseName().toLocal8Bit();
    for (const Entry& other : Entries()) {
        if (other.name == e.name) {
            std::fprintf(stderr, "%s: registered twice (%s, %s)\n", e.name.constData(), other.file, e.file);
            std::abort();
        }
    }
    Entries().push_back(e);
}

template <class Application>
int RunUnder(const Entry& e, int argc, char** argv)
{
    Application app(argc, argv);
    if constexpr (!std::is_same_v<Application, QCoreApplication>) app.setAttribute(Qt::AA_Use96Dpi, true);
#if defined(QT_WIDGETS_LIB)
    if constexpr (std::is_same_v<Application, QApplication>) WatchDialogs();
#endif
    // Declared after app, so the test object is destroyed while the application still exists.
    std::unique_ptr<QObject> test(e.make());
    QTest::setMainSourcePath(e.file);
    return QTest::qExec(test.get(), argc, argv);
}

int Run(const Entry& e, int argc, char** argv)
{
    // Must come first: an entry with its own main has null make and initMain.
    if (e.main) return e.main(argc, argv);
    // Runs before the application object is built, so the test class can set what has to be in
    // place by then.
    e.initMain();
    switch (e.app) {
    case App::Widgets:
#if defined(QT_WIDGETS_LIB)
        return RunUnder<QApplication>(e, argc, argv);
#elif defined(QT_GUI_LIB)
        return RunUnder<QGuiApplication>(e, argc, argv);
#else
        return RunUnder<QCoreApplication>(e, argc, argv);
#endif
    case App::Core:
        return RunUnder<QCoreApplication>(e, argc, argv);
    case App::None:
        break;
    }
    std::unique_ptr<QObject> test(e.make());
    QTest::setMainSourcePath(e.file);
    return QTest::qExec(test.get(), argc, argv);
}

} // namespace

Registration::Registration(const char* file, App app, QObject* (*make)(), void (*initMain)())
{
    Entry e;
    e.file = file;
    e.app = app;
    e.make = make;
    e.initMain = initMain;
    Add(e);
}

Registration::Registration(const char* file, int (*main)(int, char**))
{
    Entry e;
    e.file = file;
    e.main = main;
    Add(e);
}

QStringList RestartArguments()
{
    // A caller appends its own arguments. For a race worker the new process gets program, name,
    // "--worker", n and folder; main() takes the name out, which leaves the argc of 4 that
    // RaceMain checks for.
    return {QString::fromLocal8Bit(Running())};
}

} // namespace kzm_test

int main(int argc, char** argv)
{
    using namespace kzm_test;
    const Entry* found = nullptr;
    if (argc >= 2) {
        for (const Entry& e : Entries())
            if (e.name == argv[1]) found = &e;
    }
    if (!found) {
        std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:\n", argc ? argv[0] : "tests");
        for (const Entry& e : Entries()) std::fprintf(stderr, "  %s\n", e.name.constData());
        return 2;
    }
    // Set before Run, since the test may call RestartArguments.
    Running() = found->name;
    UseLeastPasswordCosts();
    // The test sees its program without the name, as if it had one of its own.
    std::vector<char*> args(argv, argv + argc);
    args.erase(args.begin() + 1);
    // Counted before the closing null that argv must end with: "sales_tests test_sale_posting -v2"
    // gives n = 2.
    int n = int(args.size());
    args.push_back(nullptr);
    const int status = Run(*found, n, args.data());
    DropKeptBooks();
    return status;
}
