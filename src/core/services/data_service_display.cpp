// Customer-display events of the state service, sent through the middleware.
#include "services/data_service.h"

#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"

namespace {

// "Coffee /kom" gives "Coffee " and "kom": the unit is the part after the last "/".
std::pair<QString, QString> nameAndUnit(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return { QString(), name };
    return { name.left(slash), name.mid(slash + 1) };
}

Json lineEvent(const QString& name, Json quantity, Json amount, double total)
{
    const auto [itemName, itemUnit] = nameAndUnit(name);
    Json event = Json::object();
    event["event"] = "ReceiptUpdated";
    event["itemName"] = json::text(itemName);
    event["itemUnit"] = json::text(itemUnit);
    event["itemQuantity"] = std::move(quantity);
    event["itemAmount"] = std::move(amount);
    event["totalAmount"] = json::number(total);
    return event;
}

QCoro::Task<void> sendEvent(Json event)
{
    co_await PosMwUtils::postDisplayEvent(std::move(event));
}

} // namespace

void DataService::postDisplayEvent(Json event)
{
    const Json* enabled = setting("displayEnabled");
    if (!enabled || !enabled->is_boolean() || !enabled->get<bool>())
        return;
    startDetached(sendEvent(std::move(event)), QStringLiteral("the customer display event"));
}

void DataService::_sendToExternal(const Item& item)
{
    // The line as the invoice now holds it (grouping may have added to an existing one).
    const Item* line = &item;
    for (const Item& candidate : std::as_const(invoice.items)) {
        if (candidate.name == item.name && candidate.unitPrice == item.unitPrice) {
            line = &candidate;
            break;
        }
    }
    postDisplayEvent(lineEvent(item.name, json::number(line->quantity), json::number(line->quantity * item.unitPrice),
                               currentSum()));
}

void DataService::_sendRemoveExternal(const Item& item)
{
    postDisplayEvent(lineEvent(item.name, json::number(0.0), Json(0), currentSum()));
}

void DataService::cleanExternal()
{
    postDisplayEvent(Json { { "event", "Welcome" } });
}
