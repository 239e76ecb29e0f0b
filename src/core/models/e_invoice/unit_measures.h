#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// An entry of the e-invoice system's unit-of-measure code list (PascalCase keys).
struct UnitMeasures {
    QString code;
    Json symbol; // kept exactly as read
    std::optional<QString> nameEng;
    std::optional<QString> nameSrbLtn; // Serbian, Latin script
    std::optional<QString> nameSrbCyr; // Serbian, Cyrillic script
    std::optional<bool> isOnShortList;

    static UnitMeasures fromJson(const Json& map);
    Json toJson() const;
};

// Decodes a JSON list of unit entries.
QList<UnitMeasures> unitMeasuresFromJson(const QByteArray& text);
