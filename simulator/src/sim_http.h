#pragma once

#include "sim_json.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace mwsim {

// One received request, taken out of the HTTP server's classes so that handlers, the journal
// and delayed execution do not depend on the connection still being there.
struct SimRequest
{
    QString method;                 // "GET", "POST", "DELETE", ...
    QString path;                   // decoded, relative to "/api/" (e.g. "device/", "invoices/last")
    QStringList segments;           // decoded path segments; a trailing slash gives a last empty one
    QString rawQuery;               // as received
    QMap<QString, QString> query;   // decoded query values
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The order in which the API requests arrived (from 1), so that a later request (a cancel)
    // can reach one that is still held back.
    quint64 serial = 0;

    QByteArray header(const QByteArray& name) const;
    QString queryValue(const QString& key, const QString& fallback = {}) const
    {
        return query.value(key, fallback);
    }
    bool queryFlag(const QString& key) const { return query.value(key) == QLatin1String("true"); }
    // The body as JSON; a discarded value when it is not JSON.
    Json json() const { return js::parse(body); }
};

struct SimResponse
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // An answer whose request changed the state even though it is not a success (for example
    // fiscalised but not printed): a repeated RequestId gets the same answer again.
    bool carriedOut = false;

    static SimResponse json(const Json& value, int status = 200);
    static SimResponse text(const QString& value, int status = 200);
    static SimResponse bytes(const QByteArray& value, const QByteArray& contentType, int status = 200);
    static SimResponse empty(int status = 200);
    // The middleware's error record: {"message", "details", "modelState", "statusCode"}.
    static SimResponse error(int status, const QString& message, bool withStatusCode = true);
    static SimResponse notFound(const QString& what);
    static SimResponse badRequest(const QString& message);

    bool isSuccess() const { return status >= 200 && status <= 299; }
};

} // namespace mwsim
