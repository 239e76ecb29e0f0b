/*
 * Looks up request headers and builds the responses that handlers return, with the error helpers
 * all ending in the JSON builder.
 */
#include "sim_http.h"

namespace mwsim {

QByteArray SimRequest::header(const QByteArray& name) const
{
    // HTTP header names ignore case. The first match wins, and a missing header looks the same as
    // an empty one.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

SimResponse SimResponse::json(const Json& value, int status)
{
    // The last value is carriedOut; a handler that needs it must set it on the finished response.
    return {status, "application/json; charset=utf-8", js::dump(value), false};
}

SimResponse SimResponse::text(const QString& value, int status)
{
    return {status, "text/plain; charset=utf-8", value.toUtf8(), false};
}

SimResponse SimResponse::bytes(const QByteArray& value, const QByteArray& contentType, int status)
{
    return {status, contentType, value, false};
}

SimResponse SimResponse::empty(int status)
{
    return {status, {}, {}, false};
}

SimResponse SimResponse::error(int status, const QString& message, bool withStatusCode)
{
    Json body = Json::object();
    body["message"] = js::s(message);
    if (withStatusCode) body["statusCode"] = status;
    return json(body, status);
}

SimResponse SimResponse::notFound(const QString& what)
{
    return error(404, what + QStringLiteral(" not found"));
}

SimResponse SimResponse::badRequest(const QString& message)
{
    return error(400, message);
}

} // namespace mwsim
