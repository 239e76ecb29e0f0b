#include "suite_registry.h"

#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <cstdlib>

namespace esir_test {

namespace {

struct Suite {
    QString className;
    SuiteMain run = nullptr;
};

// Built on first use: registrations run during static initialisation, in no set order.
QMap<QString, Suite>& suitesByStem()
{
    static QMap<QString, Suite> registry;
    return registry;
}

} // namespace

bool registerSuite(const char* sourceFile, const char* className, SuiteMain run)
{
    const QString stem = QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName();
    if (suitesByStem().contains(stem)) {
        // Two suites under one name would leave one of them silently unrun.
        std::fprintf(stderr, "suite %s is registered twice\n", qPrintable(stem));
        std::abort();
    }
    suitesByStem().insert(stem, Suite { QString::fromUtf8(className), run });
    return true;
}

SuiteMain findSuite(const char* name)
{
    const QString wanted = QString::fromUtf8(name);
    const auto& suites = suitesByStem();
    if (const auto it = suites.constFind(wanted); it != suites.cend())
        return it->run;
    for (const Suite& suite : suites) {
        if (suite.className == wanted)
            return suite.run;
    }
    return nullptr;
}

QStringList suiteNames()
{
    QStringList names;
    for (auto it = suitesByStem().cbegin(); it != suitesByStem().cend(); ++it)
        names.append(it.key() + QStringLiteral(" (") + it->className + QLatin1Char(')'));
    return names;
}

} // namespace esir_test
