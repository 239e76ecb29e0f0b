#pragma once

// Several QtTest suites share one executable per test folder (see cmake/EsirTest.cmake). A suite
// still ends with QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN as usual: the wrapper those
// macros expand to is redefined here so that, instead of a main(), it registers the suite under the
// name of its source file (without folder and extension) and under its class name. The folder's
// main() runs the suite named by its first argument. This header reaches every suite through the
// tests' precompiled header, after <QTest>; it names no macro that a suite's build defines, since
// the compiler would then refuse the precompiled header. The names it defines carry the class name,
// so that the suites of a folder can share one unity unit.

#include <QTest>

// Widget suites are watched for a keyboard resting on nothing (keyboard_rest_watch.h).
#ifdef QT_WIDGETS_LIB
#include "support/keyboard_rest_watch.h"
#define ESIR_SUITE_WATCH_START() esir_test::keyboard_rest::start()
#define ESIR_SUITE_VERDICT(result) esir_test::keyboard_rest::verdict(result)
#else
#define ESIR_SUITE_WATCH_START()
#define ESIR_SUITE_VERDICT(result) (result)
#endif

namespace esir_test {

using SuiteMain = int (*)(int argc, char* argv[]);

// Records `run` under the stem of `sourceFile` and under `className`; gives true so that it can
// initialise a static.
bool registerSuite(const char* sourceFile, const char* className, SuiteMain run);
// The suite registered under `name` (a source file stem or a class name), or nullptr.
SuiteMain findSuite(const char* name);
// "stem (ClassName)" of every registered suite, sorted.
QStringList suiteNames();

} // namespace esir_test

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                         \
    static int esirSuiteMain_##TestObject(int argc, char* argv[])                                   \
    {                                                                                               \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                     \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                          \
        __VA_ARGS__                                                                                 \
        TestObject tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        ESIR_SUITE_WATCH_START();                                                                   \
        return ESIR_SUITE_VERDICT(QTest::qExec(&tc, argc, argv));                                   \
    }                                                                                               \
    [[maybe_unused]] static const bool esirSuiteRegistered_##TestObject                             \
        = esir_test::registerSuite(__FILE__, #TestObject, &esirSuiteMain_##TestObject);
