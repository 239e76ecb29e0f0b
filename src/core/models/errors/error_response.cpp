/*
 * Builds error records from JSON or from an HTTP answer, writes them, and merges findings into
 * their model state.
 */
#include "models/errors/error_response.h"

#include "models/errors/http_response.h"

ErrorResponse ErrorResponse::fromJson(const Json& json)
{
    json::expectObject(json);
    ErrorResponse e;
    e.message = json::requireString(json, "message");
    e.details = json::optString(json, "details");
    // A missing list stays empty as an optional, which addError treats differently from a list
    // without entries.
    e.modelState = json::optList<ModelState>(json, "modelState", ModelState::fromJson);
    e.statusCode = json::optInt(json, "statusCode");
    e.invoiceResponse = json::readAt(json, "invoiceResponse", [](const Json& v) -> std::optional<InvoiceResult> {
        if (v.is_null())
            return std::nullopt;
        return InvoiceResult::fromJson(v);
    });
    return e;
}

Json ErrorResponse::toJson() const
{
    Json j = Json::object();
    j["message"] = message;
    j["details"] = json::text(details);
    j["modelState"] = json::list(modelState);
    j["statusCode"] = json::integer(statusCode);
    j["invoiceResult"] = json::object(invoiceResponse);
    return j;
}

// A readable error object keeps the statusCode from its own body; the HTTP status is used only for
// the plain record.
ErrorResponse ErrorResponse::fromHttpResponse(const HttpResponse& response)
{
    const QString body = response.text();
    try {
        const Json decoded = json::parse(body.toUtf8());
        if (decoded.is_object())
            return fromJson(decoded);
    } catch (const FormatException&) {
        // not an error object: fall through to the plain record
    } catch (const Json::exception&) {
    }
    // Reached by a body that is not JSON, by JSON of another kind such as a list, and by an object
    // that fromJson rejects, for example one without a message.
    ErrorResponse e;
    e.message = body;
    e.statusCode = response.status;
    return e;
}

ErrorResponse& ErrorResponse::addError(const ModelState& entry)
{
    if (!modelState)
        return *this;
    // Adding error B to a buyerId entry holding A gives A, B; repeated codes are kept. Two entries
    // without a property also count as the same property.
    for (ModelState& existing : *modelState) {
        if (existing.property == entry.property) {
            existing.errors.append(entry.errors);
            return *this;
        }
    }
    modelState->append(entry);
    return *this;
}

ErrorResponse errorResponseFromJson(const QByteArray& text)
{
    return ErrorResponse::fromJson(json::parseObject(text));
}
