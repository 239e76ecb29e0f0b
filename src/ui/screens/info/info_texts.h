#pragma once

#include "models/internal/internal_status.h"
#include "models/lpfr/status.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The texts and decisions of the info screen, apart from the widgets.
namespace info_texts {

inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// A date in "dd.MM.yyyy" as it is held (no zone conversion); "" when absent.
QString date(const std::optional<QDateTime>& value);
// A date of the settings map read as ISO 8601 text: "" when absent or null, "-" when it does not
// read (never the first day of 1970).
QString settingsDate(const Json& settings, const char* key);
// A text value of a map; "" when absent or null; numbers and flags as their JSON text.
QString mapText(const Json& map, const char* key);

// The entries of one alert kind ("criticals", "warnings", "informations") in the last alert
// message, each as its translation key: criticals as they are, warnings with "w" before them,
// informations with "i". Numbers count as their digits.
QStringList alertKeys(const Json& lastWsMessage, const QString& kind);

// The status channel's word when it has one, else the settings' "vpfrEnabled", else false.
bool isVpfrEnabled(const std::optional<bool>& wsMode, const std::optional<Json>& settings);
// The card PIN (or PAK) must be entered: the processor says "PinRequired" or lists "1500".
bool pinRequired(const std::optional<InternalStatus>& internalStatus, const std::optional<Status>& status);

// "<softwareVersion> (<versionCode>-<branch>)", absent parts empty.
QString lpfrVersion(const InternalStatus& status);
// The second part of "posId" split at "/" (empty without one), then " (<versionCode>-<branch>)".
QString esirVersion(const QString& posId, int versionCode, const QString& branch);
// "<width>x<height>, DPR <ratio>", each cut to a whole number.
QString screenSize(double width, double height, double devicePixelRatio);

// A package of the secure element: its "lastModified" as "dd.MM.yyyy HH:mm:ss" as written (no
// conversion to local time), or "-" when it does not read.
QString packageTime(const Json& package);

} // namespace info_texts
