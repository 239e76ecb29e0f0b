#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

namespace esir_test {

// Runs a tool (xdotool, xset) to its end without blocking the event loop, so that the window keeps
// taking the server's events meanwhile; returns what it wrote, or nothing when it failed.
inline std::optional<QString> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The path of xdotool where a suite can drive a real X server (the xcb platform, a display, the
// tool); else why it cannot, as `skip`.
inline QString xdotoolOnRealX(QString& skip)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        skip = QStringLiteral("needs the xcb platform on a real X server");
        return {};
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        skip = QStringLiteral("needs DISPLAY");
        return {};
    }
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        skip = QStringLiteral("needs xdotool");
    return xdotool;
}

} // namespace esir_test
