/*
 * Keeps routes in the order they are added and finds one by testing them all on method, segment
 * count and then segment by segment. The values caught by the winning pattern go to the caller in
 * path order.
 */
#include "sim_router.h"

namespace mwsim {

namespace {
bool isParameter(const QString& segment)
{
    return segment.startsWith(QLatin1Char('{')) && segment.endsWith(QLatin1Char('}'));
}
} // namespace

void SimRouter::add(const QString& method, const QString& pattern, Handler handler)
{
    Route route;
    route.method = method;
    route.segments = pattern.split(QLatin1Char('/'));
    for (const auto& segment : std::as_const(route.segments)) {
        if (!isParameter(segment)) ++route.literals;
    }
    route.handler = std::move(handler);
    m_routes.push_back(std::move(route));
}

const SimRouter::Handler* SimRouter::match(const QString& method, const QStringList& segments,
                                           Args* args) const
{
    const Route* best = nullptr;
    for (const auto& route : m_routes) {
        if (route.method != method || route.segments.size() != segments.size()) continue;
        bool ok = true;
        for (qsizetype i = 0; i < segments.size() && ok; ++i) {
            const QString& want = route.segments.at(i);
            // A parameter needs text: "invoices/" splits into "invoices" and "", so it does not
            // match "invoices/{number}".
            ok = isParameter(want) ? !segments.at(i).isEmpty() : want == segments.at(i);
        }
        // Strictly greater, so on equal literal counts the route added first stays.
        if (ok && (!best || route.literals > best->literals)) best = &route;
    }
    if (!best) return nullptr;
    args->clear();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (isParameter(best->segments.at(i))) args->append(segments.at(i));
    }
    return &best->handler;
}

} // namespace mwsim
