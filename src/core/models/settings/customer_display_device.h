#pragma once

#include "utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A protocol that the middleware speaks with a customer display.
struct CustomerDisplayProtocol {
    QString name;
    // True: the display needs its columns and rows set.
    std::optional<bool> requiresSettingTextSize;
    // Present (even empty): the protocol takes a code page. Numbers are kept as their decimal text.
    std::optional<QStringList> availableCodePages;

    static CustomerDisplayProtocol fromJson(const Json& map);
    Json toJson() const;
};

// A display device that the middleware offers ("availableDisplayDevices"). A device is known by
// its handler together with its name.
struct CustomerDisplayDevice {
    std::optional<QString> handler;
    QString name;
    QList<CustomerDisplayProtocol> protocols;
    std::optional<QString> connectionType;

    // On a serial port: its connection type is "Rs232".
    bool isRs232() const { return connectionType.value_or(QString()) == QLatin1String("Rs232"); }

    static CustomerDisplayDevice fromJson(const Json& map);
    Json toJson() const;
};
