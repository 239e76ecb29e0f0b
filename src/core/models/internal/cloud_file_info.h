#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One backup file kept in the cloud.
struct CloudFileInfo {
    std::optional<QString> name;
    std::optional<qint64> size; // bytes
    std::optional<QDateTime> createdAt;

    static CloudFileInfo fromJson(const Json& map);
    Json toJson() const;
};

// Decodes a JSON list of file entries, in order.
QList<CloudFileInfo> cloudFilesInfoListFromJson(const QByteArray& text);
