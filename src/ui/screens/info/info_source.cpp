/*
 * Binds the functions of an InfoSource to the device, fiscal processor and status channel
 * utilities. Building the source reads nothing; the work happens when the info screen calls a
 * function.
 */
#include "screens/info/info_source.h"

#include "utils/lpfr_utils.h"
#include "utils/pos_mw_utils.h"
#include "utils/ws_utils.h"

InfoSource InfoSource::middleware()
{
    InfoSource source;
    source.getDevice = [] { return PosMwUtils::getDevice(); };
    source.getDebugInfo = [] { return PosMwUtils::getDebugInfo(); };
    source.getStatus = [] { return LpfrUtils::getStatus(); };
    source.getInternalStatus = [] { return LpfrUtils::getInternalStatus(); };
    source.getSettings = [] { return PosMwUtils::getSettings(); };
    // The singleton is looked up inside the lambda, so it is not touched until the first call.
    source.wsValues = [] { return WsUtils::instance().values(); };
    source.setSyncQueueSize = [](int value) { WsUtils::instance().setSyncQueueSize(value); };
    source.setSecureElementAmountSum
        = [](double value) { WsUtils::instance().setSecureElementAmountSum(value); };
    source.wsNotifier = []() -> QObject* { return &WsUtils::instance(); };
    return source;
}
