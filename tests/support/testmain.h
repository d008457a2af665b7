#pragma once
// The test files of one folder build into one program (tests/CMakeLists.txt):
// each file registers its test class under the file's name, and ctest starts
// the program once per file, with that name as the first argument, so every
// test class still runs in a process of its own:
//
//   sales_tests test_sale_posting [QtTest's options]
//
// KZM_TEST, KZM_TEST_GUILESS and KZM_TEST_APPLESS stand where QTEST_MAIN,
// QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN would, with the same application
// object; KZM_TEST_MAIN registers a main function of the file's own. Each
// file's contents live in a namespace of its own (the files of a folder
// compile together), its Q_DECLARE_METATYPE lines at global scope with the
// qualified type. A file that still uses QTEST_MAIN builds as a program of
// its own.

#include <QObject>
#include <QStringList>
#include <QTest>

namespace kzm_test {

// The application object the test class runs under.
enum class App {
    Widgets, // QApplication (QCoreApplication in the GUI-free core tests)
    Core,    // QCoreApplication
    None,    // none
};

struct Registration {
    Registration(const char* file, App app, QObject* (*make)(), void (*initMain)());
    Registration(const char* file, int (*main)(int argc, char** argv));
};

// The arguments that start the running test again in its program
// (QCoreApplication::applicationFilePath()), for a test that runs copies of
// itself as workers.
QStringList RestartArguments();

template <class T>
QObject* Make()
{
    return new T;
}

template <class T>
void InitMain()
{
    QTest::Internal::callInitMain<T>();
}

} // namespace kzm_test

#define KZM_TEST_REGISTER_(Class, app)                                                                       \
    [[maybe_unused]] const ::kzm_test::Registration kzmTestRegistration(__FILE__, ::kzm_test::App::app,    \
                                                                        ::kzm_test::Make<Class>,           \
                                                                        ::kzm_test::InitMain<Class>);
#define KZM_TEST(Class) KZM_TEST_REGISTER_(Class, Widgets)
#define KZM_TEST_GUILESS(Class) KZM_TEST_REGISTER_(Class, Core)
#define KZM_TEST_APPLESS(Class) KZM_TEST_REGISTER_(Class, None)
#define KZM_TEST_MAIN(function) \
    [[maybe_unused]] const ::kzm_test::Registration kzmTestRegistration(__FILE__, function);
