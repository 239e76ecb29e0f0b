#pragma once

#include "utils/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// How the printer set-up and the printer assignment store their keys: POST "settings" with
// `changes`, then read the whole map again into DataService::deviceSettings, so that the printer
// names and ids show as the middleware keeps them. A refused POST or a refused read shows the error
// toast and the form still closes; a request that fails or an answer that cannot be read shows the
// toast and keeps the form open with the cashier's edits. When `context` has left the screen before
// an answer, the save stops there without a toast. Never throws.
namespace printer_settings_save {

enum class Outcome {
    close, // stored, or refused by the middleware: the form closes
    stay, // a request failed: the form stays open
    gone, // the form left the screen meanwhile
};

QCoro::Task<Outcome> storeAndReread(QPointer<QWidget> context, Json changes);

// The error toast over `context`.
void errorToast(QWidget* context);

} // namespace printer_settings_save
