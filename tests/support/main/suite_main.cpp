// The main() of a test folder's executable: `<executable> <suite> [QtTest options...]` runs one
// suite, as CTest does for each; without a suite it lists them. A suite is named by the stem of its
// source file or by its class name.
#include "support/suite_registry.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    esir_test::SuiteMain run = argc > 1 ? esir_test::findSuite(argv[1]) : nullptr;
    if (!run) {
        if (argc > 1)
            std::fprintf(stderr, "no suite named %s here\n", argv[1]);
        std::fprintf(stderr, "usage: %s <suite> [QtTest options]\nsuites:\n", argc > 0 ? argv[0] : "tests");
        for (const QString& name : esir_test::suiteNames())
            std::fprintf(stderr, "  %s\n", qPrintable(name));
        return 2;
    }
    // QtTest sees the program name and its own options only.
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    argv[argc - 1] = nullptr;
    return run(argc - 1, argv);
}
