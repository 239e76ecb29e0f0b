#pragma once

#include <QString>
#include <QStringList>

namespace mwsim {

struct SimOptions
{
    quint16 port = 3566;
    QString databasePath;        // empty: in memory
    QString seed;                // "demo" or empty
    int seedArticles = 0;        // extra generated articles (large catalogues)
    QString serialNumber;        // with apiKey: requests must carry both
    QString apiKey;
    bool logRequests = true;

    bool requiresAuth() const { return !serialNumber.isEmpty() && !apiKey.isEmpty(); }

    // Parses the command line; false with a message (or the help text) to print.
    static bool parse(const QStringList& arguments, SimOptions* options, QString* message, bool* help);
};

} // namespace mwsim
