#pragma once

#include "models/catalogue/client.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// Finding clients by their buyer identification through the middleware's client search. The
// client record itself stays free of HTTP.
class ClientLookup {
public:
    // The clients whose `clientNumber` matches `value` ("clientNumber" "~" `value`), in the
    // middleware's order. Throws ErrorException when the search is refused; nothing is retried.
    static QCoro::Task<QList<Client>> getByProperty(QString value);
    // The same search, under the name the client form uses.
    static QCoro::Task<QList<Client>> getByClientNumber(QString value);
};
