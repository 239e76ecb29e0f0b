#pragma once

#include "sim_http.h"

#include <functional>
#include <vector>

namespace mwsim {

// Maps a method and a path relative to "/api/" onto a handler. Patterns are written with "{name}"
// segments ("invoices/{number}/delivery-note"); a literal segment always beats a pattern, so
// "invoices/last" wins over "invoices/{number}" whatever the order of registration.
class SimRouter
{
public:
    using Args = QStringList;
    using Handler = std::function<SimResponse(const SimRequest&, const Args&)>;

    void add(const QString& method, const QString& pattern, Handler handler);
    void get(const QString& pattern, Handler handler) { add(QStringLiteral("GET"), pattern, std::move(handler)); }
    void post(const QString& pattern, Handler handler) { add(QStringLiteral("POST"), pattern, std::move(handler)); }
    void del(const QString& pattern, Handler handler) { add(QStringLiteral("DELETE"), pattern, std::move(handler)); }

    // Null when no route matches the method and path.
    const Handler* match(const QString& method, const QStringList& segments, Args* args) const;

private:
    struct Route
    {
        QString method;
        QStringList segments;
        int literals = 0;
        Handler handler;
    };
    std::vector<Route> m_routes;
};

} // namespace mwsim
