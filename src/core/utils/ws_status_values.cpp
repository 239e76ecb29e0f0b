/*
 * Turns one status frame into changes of the stored values. applyFrame parses the text, picks the
 * type and its data, and works on a copy of the whole struct. Small readers convert the JSON and
 * throw WrongKind on an unexpected kind, which applyFrame catches before the copy replaces the
 * original. In a known frame type an absent or null value counts as 0, false or empty text, so it
 * resets the stored value instead of dropping the frame.
 */
#include "utils/ws_status_values.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// A frame's data of the wrong kind: the frame is dropped.
struct WrongKind {};

// Returns a reference, so the absent case needs a static null that outlives the call; a found
// value lives only as long as the frame.
const Json& dataOf(const Json& frame)
{
    static const Json null;
    const auto it = frame.find("data");
    return it == frame.end() ? null : *it;
}

// data.<key> of a frame whose data is an object, or null when either is absent.
const Json& member(const Json& data, const char* key)
{
    static const Json null;
    if (data.is_null())
        return null;
    if (!data.is_object())
        throw WrongKind {};
    const auto it = data.find(key);
    return it == data.end() ? null : *it;
}

int entryCount(const Json& list)
{
    if (list.is_null())
        return 0;
    if (!list.is_array())
        throw WrongKind {};
    return int(list.size());
}

// Accepts JSON integers only: 3.0 is a float and is refused, and 4294967296 is refused rather than
// cut down to fit an int.
int wholeNumber(const Json& value)
{
    if (value.is_null())
        return 0;
    if (!value.is_number_integer())
        throw WrongKind {};
    const auto n = value.get<qint64>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw WrongKind {};
    return int(n);
}

const Json& textOrNull(const Json& value)
{
    if (!value.is_null() && !value.is_string())
        throw WrongKind {};
    return value;
}

QString text(const Json& value)
{
    return textOrNull(value).is_null() ? QString() : QString::fromStdString(value.get<std::string>());
}

// A text read as a number; 0 when absent or no finite number.
double decimalText(const Json& value)
{
    bool ok = false;
    const double n = text(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0;
}

int integerText(const Json& value)
{
    bool ok = false;
    // Needs plain integer text within int's range: "12" gives 12, while "12.0" and "3000000000"
    // give 0.
    const int n = text(value).trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool truthValue(const Json& value)
{
    if (value.is_null())
        return false;
    if (!value.is_boolean())
        throw WrongKind {};
    return value.get<bool>();
}

} // namespace

// Has the same three lists as an alerts frame, so a reader finds empty arrays before the first one
// arrives.
Json WsStatusValues::initialAlertsMessage()
{
    Json data = Json::object();
    data["criticals"] = Json::array();
    data["warnings"] = Json::array();
    data["informations"] = Json::array();
    Json message = Json::object();
    message["data"] = std::move(data);
    message["type"] = "AlertsUpdate";
    return message;
}

bool WsStatusValues::applyFrame(const QByteArray& frameText)
{
    Json frame;
    try {
        frame = json::parse(frameText);
    } catch (const FormatException&) {
        return false;
    }
    if (!frame.is_object())
        return false;
    // A type that is absent or not a text is a type of no interest, like an unknown name.
    const auto typeIt = frame.find("type");
    const std::string type = typeIt != frame.end() && typeIt->is_string() ? typeIt->get<std::string>() : std::string();
    const Json& data = dataOf(frame);

    // Every value is read before any is stored: a dropped frame changes nothing.
    WsStatusValues next = *this;
    try {
        if (type == "AlertsUpdate") {
            next.warningsCount = entryCount(member(data, "warnings"));
            next.criticalsCount = entryCount(member(data, "criticals"));
            next.informationsCount = entryCount(member(data, "informations"));
            next.lastWsMessage = frame;
        } else if (type == "EFakturaUpdate") {
            next.purchaseInvoicesUnreadCount = wholeNumber(member(data, "purchaseInvoicesUnreadCount"));
        } else if (type == "AmountSumUpdate") {
            next.secureElementAmountSum = decimalText(data);
        } else if (type == "TaxCoreQueueSizeUpdate") {
            next.taxCoreQueueSize = integerText(data);
        } else if (type == "FisQueueSizeUpdate") {
            next.syncQueueSize = integerText(data);
        } else if (type == "StatusUpdate") {
            next.lpfrState = text(data);
        } else if (type == "VpfrModeEnabled") {
            // Null data stores false, which is no longer the same as the unset optional.
            next.vpfrModeEnabled = truthValue(data);
        }
    } catch (const WrongKind&) {
        return false;
    }
    *this = std::move(next);
    return true;
}
