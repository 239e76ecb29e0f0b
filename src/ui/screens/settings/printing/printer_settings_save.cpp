/*
 * Sends a map of changed settings to the middleware, then replaces the cached settings with a
 * fresh read. Both requests run in one coroutine, whose outcome tells the awaiting form whether to
 * close, stay or do nothing. The form may be destroyed during either wait, so the context is
 * checked after both, before a toast is shown or the cache is touched.
 */
#include "screens/settings/printing/printer_settings_save.h"

#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/pos_mw_utils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPrinterSave, "esir.ui.settings.printers")

} // namespace

namespace printer_settings_save {

void errorToast(QWidget* context)
{
    // The form may close right after.
    settings_save::errorToastBeforeClosing(context, translate(QStringLiteral("error")));
}

QCoro::Task<Outcome> storeAndReread(QPointer<QWidget> context, Json changes)
{
    OrError<bool> stored = false;
    try {
        stored = co_await PosMwUtils::setSettingsFromMap(std::move(changes));
    } catch (const std::exception& error) {
        qCInfo(lcPrinterSave).noquote() << "the printer settings were not sent:" << error.what();
        if (!context)
            co_return Outcome::gone;
        errorToast(context);
        co_return Outcome::stay;
    }
    if (!context)
        co_return Outcome::gone;
    // A refusal does not end the save: the read below still runs and decides the outcome.
    if (std::holds_alternative<ErrorResponse>(stored)) {
        qCInfo(lcPrinterSave) << "the middleware refused the printer settings";
        errorToast(context);
    }

    OrError<Json> map = ErrorResponse {};
    try {
        map = co_await PosMwUtils::getSettings();
    } catch (const std::exception& error) {
        qCInfo(lcPrinterSave).noquote() << "the settings were not read again:" << error.what();
        if (!context)
            co_return Outcome::gone;
        errorToast(context);
        co_return Outcome::stay;
    }
    if (!context)
        co_return Outcome::gone;
    if (auto* fresh = std::get_if<Json>(&map)) {
        // The cache is replaced before the signal, because listeners such as
        // PrintersAssignment::redraw() read their labels from it.
        DataService::instance().deviceSettings = *fresh;
        settings_save::changed();
    } else {
        errorToast(context);
    }
    co_return Outcome::close;
}

} // namespace printer_settings_save
