/*
 * Reads the command line into SimOptions and checks the values before the program uses them.
 * Parsing stops at the first problem and hands back a message for the caller to show, so nothing
 * is printed and the process is not ended here.
 */
#include "sim_options.h"

#include <QCommandLineParser>

namespace mwsim {

// Returns true only when the program should start. A request for help also returns false, with
// help set to true to tell it from an error. The first argument is taken as the program name.
// After a failure options may be partly filled, since fields are assigned as they are checked.
bool SimOptions::parse(const QStringList& arguments, SimOptions* options, QString* message, bool* help)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A stand-in for the POS middleware: HTTP and the status WebSocket on 127.0.0.1, "
        "fiscal signing, a demo shop and a control API under /_sim/ for tests."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Shows this help."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (default 3566)."),
                                  QStringLiteral("PORT"), QStringLiteral("3566"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("SQLite file that keeps the state between runs "
                                               "(default: in memory)."),
                                QStringLiteral("FILE"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seeds the data: 'demo' loads a small shop "
                                                 "(only into an empty database)."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption seedArticles(QStringLiteral("seed-articles"),
                                          QStringLiteral("Adds N generated articles (up to 100000)."),
                                          QStringLiteral("N"));
    const QCommandLineOption serial(QStringLiteral("serial"),
                                    QStringLiteral("Requires this X-Malvo-SerialNumber header."),
                                    QStringLiteral("SN"));
    const QCommandLineOption apiKey(QStringLiteral("api-key"),
                                    QStringLiteral("Requires 'Authorization: Bearer KEY'."),
                                    QStringLiteral("KEY"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Logs no requests."));
    parser.addOptions({helpOption, port, db, seed, seedArticles, serial, apiKey, quiet});

    *help = false;
    // parse reports errors to the caller, whereas process would print them and exit.
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return false;
    }
    // Comes before the value checks, so help is shown even next to a bad port.
    if (parser.isSet(helpOption)) {
        *help = true;
        *message = parser.helpText();
        return false;
    }
    bool ok = false;
    // toUInt fails on text and negative numbers, and the range check keeps the cast to 16 bits
    // from wrapping: 65536 would become 0. Port 0 itself is accepted.
    const uint portValue = parser.value(port).toUInt(&ok);
    if (!ok || portValue > 65535) {
        *message = QStringLiteral("--port must be a number from 0 to 65535");
        return false;
    }
    options->port = quint16(portValue);
    options->databasePath = parser.value(db);
    options->seed = parser.value(seed);
    if (!options->seed.isEmpty() && options->seed != QLatin1String("demo")) {
        *message = QStringLiteral("--seed knows only 'demo'");
        return false;
    }
    // Without this test the empty value of an absent option would fail the number check and stop
    // every ordinary start.
    if (parser.isSet(seedArticles)) {
        const int count = parser.value(seedArticles).toInt(&ok);
        if (!ok || count < 0 || count > 1000000) {
            *message = QStringLiteral("--seed-articles must be a number from 0 to 1000000");
            return false;
        }
        options->seedArticles = count;
    }
    options->serialNumber = parser.value(serial);
    options->apiKey = parser.value(apiKey);
    // True when exactly one of the two is empty: a serial number without a key is refused, while
    // both or neither pass.
    if (options->serialNumber.isEmpty() != options->apiKey.isEmpty()) {
        *message = QStringLiteral("--serial and --api-key go together");
        return false;
    }
    options->logRequests = !parser.isSet(quiet);
    return true;
}

} // namespace mwsim
