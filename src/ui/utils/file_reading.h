#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// Reads the whole file at `path` on a pool thread, away from the interface; none when it cannot be
// opened.
QCoro::Task<std::optional<QByteArray>> readFileInBackground(QString path);
