/*
 * Builds endpoint addresses from a replaceable source function and sends log lines as JSON frames
 * through WsUtils.
 */
#include "utils/pos_mw_utils.h"

#include "utils/ws_utils.h"

namespace {

std::function<QString()>& apiUrlSource()
{
    // Constructed on first call, so it is usable whatever the order of static initialisation.
    static std::function<QString()> source;
    return source;
}

} // namespace

QString PosMwUtils::apiUrl()
{
    const auto& source = apiUrlSource();
    // Without a source the base is empty, and address() returns the bare path.
    return source ? source() : QString();
}

void PosMwUtils::setApiUrlSource(std::function<QString()> source)
{
    apiUrlSource() = std::move(source);
}

QString PosMwUtils::address(const QString& path)
{
    return apiUrl() + path;
}

void PosMwUtils::postLogMessage(const QString& message)
{
    Json frame = Json::object();
    frame["type"] = "Log";
    frame["data"] = Json { { "level", "Info" }, { "message", message } };
    WsUtils::sendMessage(QString::fromUtf8(json::dump(frame)));
}
