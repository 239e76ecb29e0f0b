#pragma once

#include <QProcess>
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

} // namespace esir_test
