#include "sim_context.h"

#include "ws_channel.h"

#include <QDateTime>

namespace mwsim {

QString SimContext::nowIso()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

namespace {
// Callers send only the keys they change, also inside a nested block such as "lpfr": a nested
// object is merged key by key, everything else (null included) replaces the stored value.
// Printer records are the exception: each posted record replaces the record of its id whole,
// and the records of the other ids stay.
void mergeInto(Json& target, const Json& patch, bool recordsById)
{
    for (const auto& [key, value] : patch.items()) {
        const auto it = target.find(key);
        if (value.is_object() && it != target.end() && it->is_object() && !recordsById) {
            mergeInto(*it, value, key == "printerSettings");
        } else {
            target[key] = value;
        }
    }
}
} // namespace

void SimContext::mergeSettings(const Json& patch)
{
    Json current = settings();
    if (!current.is_object()) current = Json::object();
    mergeInto(current, patch, false);
    store.setValue(QStringLiteral("settings"), current);
}

int SimContext::unreadPurchaseInvoices()
{
    return store.scalar(QStringLiteral("SELECT COUNT(*) FROM einvoices WHERE kind = 'purchase' "
                                       "AND COALESCE(json_extract(data, '$.isRead'), 0) = 0"))
        .toInt();
}

std::vector<std::pair<QString, Json>> SimContext::statusSnapshot()
{
    const QString state = modes.pinRequired ? QStringLiteral("PinRequired") : status.lpfrState;
    return {
        {QStringLiteral("AlertsUpdate"), status.alerts},
        {QStringLiteral("EFakturaUpdate"), Json{{"purchaseInvoicesUnreadCount", unreadPurchaseInvoices()}}},
        {QStringLiteral("AmountSumUpdate"), js::text(status.amountSum)},
        {QStringLiteral("TaxCoreQueueSizeUpdate"), js::text(QString::number(status.taxCoreQueueSize))},
        {QStringLiteral("FisQueueSizeUpdate"), js::text(QString::number(status.fisQueueSize))},
        {QStringLiteral("StatusUpdate"), js::text(state)},
        {QStringLiteral("VpfrModeEnabled"), Json(status.vpfrModeEnabled)},
    };
}

void SimContext::pushStatus(const QString& type)
{
    if (!ws) return;
    for (const auto& [name, data] : statusSnapshot()) {
        if (name == type) ws->pushFrame(name, data);
    }
}

} // namespace mwsim

namespace mwsim {

void SimContext::sendMail(const QString& kind, const QString& to, const QString& document, const QString& format)
{
    outbox.append(Json{{"kind", js::s(kind)}, {"to", js::s(to)}, {"document", js::s(document)},
                       {"format", format.isEmpty() ? Json(nullptr) : Json(js::s(format))}});
}

} // namespace mwsim
