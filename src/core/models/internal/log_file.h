#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One log file of the fiscal processor.
struct LogFile {
    std::optional<QDateTime> lastModified;
    std::optional<QString> name;
    std::optional<qint64> size;

    static LogFile fromJson(const Json& map);
    Json toJson() const;
};
