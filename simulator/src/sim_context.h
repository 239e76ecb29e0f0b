#pragma once

#include "fiscal_state.h"
#include "payment_holds.h"
#include "sim_json.h"
#include "sim_options.h"
#include "sim_store.h"

#include <QList>

#include <utility>
#include <vector>

namespace mwsim {

class WsChannel;

// What every endpoint family shares: the options, the store, the fiscal switches, the values of
// the status channel and the channel itself.
class SimContext
{
public:
    explicit SimContext(SimOptions options)
        : options(std::move(options))
    {
    }

    SimOptions options;
    SimStore store;
    FiscalModes modes;
    StatusValues status;
    WsChannel* ws = nullptr;
    QList<Json> displayEvents;
    QList<Json> outbox;               // the e-mails the middleware sent, oldest first
    quint64 requestSerial = 0;        // the serial of the last API request received
    quint64 eftPosCancelSerial = 0;   // the serial of the last card-terminal cancel
    PaymentHolds paymentHolds;        // fiscalisations waiting for the terminal or the buyer

    // The time as the fiscal processor writes it: local time with its UTC offset.
    static QString nowIso();

    Json settings() { return store.value(QStringLiteral("settings"), Json::object()); }
    void mergeSettings(const Json& patch);
    Json device() { return store.value(QStringLiteral("device"), Json::object()); }
    Json taxRates() { return store.value(QStringLiteral("fiscal.taxRates"), defaultTaxRates()); }

    int unreadPurchaseInvoices();
    // The current value of each status frame, in the order "GetAll" pushes them.
    std::vector<std::pair<QString, Json>> statusSnapshot();
    // Pushes one status frame type with its current value to every client.
    void pushStatus(const QString& type);
    // Puts an e-mail into the outbox: `kind` ("receipt", "deliveryNote", "eInvoice", "report"),
    // the address exactly as received and what it carries.
    void sendMail(const QString& kind, const QString& to, const QString& document, const QString& format = {});
};

} // namespace mwsim
