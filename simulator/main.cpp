/*
 * Reads the options, starts the simulator server and hands over to the Qt event loop, which serves
 * until it quits. The exit code is 0 after help, 2 for refused options and 1 when the server
 * cannot start.
 */
#include "sim_options.h"
#include "sim_server.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // Receipts are drawn with fonts, which need a GUI application; it never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("esir-mw-sim"));

    mwsim::SimOptions options;
    QString message;
    bool help = false;
    if (!mwsim::SimOptions::parse(QCoreApplication::arguments(), &options, &message, &help)) {
        QTextStream(help ? stdout : stderr) << message << '\n';
        return help ? 0 : 2;
    }

    mwsim::SimServer server(options);
    QString error;
    if (!server.start(&error)) {
        QTextStream(stderr) << "esir-mw-sim: " << error << '\n';
        return 1;
    }
    // Qt::endl also flushes, so a process reading this through a pipe gets the address at once.
    QTextStream(stdout) << "esir-mw-sim listening on " << server.baseUrl() << Qt::endl;
    return app.exec();
}
