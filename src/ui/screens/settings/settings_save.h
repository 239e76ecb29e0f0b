#pragma once

#include "utils/json.h"
#include "utils/or_error.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The one way every settings section saves, in three forms:
//  - local switch: a preference "enabled"/"disabled" written at once (writeSwitch);
//  - local choice: a preference written at once (the section writes it through the store);
//  - middleware setting: only the changed keys are posted (sendSettings).
// After any change the section calls changed(), and every settings view redraws from the stored
// values.
namespace settings_save {

// Tells every settings view (the screen, its tiles, the sheets and pane pages) to redraw.
class Bus : public QObject {
    Q_OBJECT
public:
    static Bus& instance();
Q_SIGNALS:
    void changed();
};
void changed();

// Local switch.
void writeSwitch(const QString& key, bool on);
// Whether a stored switch reads as on ("enabled"); absent is off.
bool switchOn(const QString& key);

// The value of a key of the middleware settings map; null when the map or the key is absent.
Json setting(std::string_view key);

// Writes every key of `changes` into DataService::deviceSettings, as the middleware keeps them: an
// object value (the "lpfr" block) merges key by key, any other value replaces. Creates the map when
// none was read yet.
void mergeIntoDeviceSettings(const Json& changes);

// The error toast of a form that closes right after it: shown in the message area of the window
// that holds `form`, not in the one of the sheet or pane page the form sits in, which closes with
// the form and would take the toast along.
void errorToastBeforeClosing(QWidget* form, const QString& text);

// POST "settings" with `changes`; never throws. A failure of any kind (an error record, a body that
// cannot be read, the transport) comes back as an error record.
QCoro::Task<OrError<bool>> post(Json changes);

// Middleware setting: posts `changes`. On success the keys go into the settings map, the views
// redraw, and the answer is true. On failure an alert titled "error" shows the translation of
// `messageKey` (only while `context` still exists) and nothing changes locally. Never throws.
QCoro::Task<bool> sendSettings(QPointer<QWidget> context, Json changes, QString messageKey);

} // namespace settings_save
