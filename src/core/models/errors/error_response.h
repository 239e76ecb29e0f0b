#pragma once

#include "models/errors/model_state.h"
#include "models/invoice/invoice_result.h"
#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct HttpResponse;

// The error body of the middleware and the fiscal processor; the local invoice validation reports
// its findings in the same form.
struct ErrorResponse {
    QString message;
    std::optional<QString> details;
    std::optional<QList<ModelState>> modelState;
    std::optional<qint64> statusCode;
    std::optional<InvoiceResult> invoiceResponse; // a fiscal result that came with the error

    static ErrorResponse fromJson(const Json& json);
    // Writes the fiscal result under "invoiceResult" (it is read from "invoiceResponse").
    Json toJson() const;

    // Never fails: a body that is no readable error object becomes the message, with the HTTP
    // status as statusCode.
    static ErrorResponse fromHttpResponse(const HttpResponse& response);

    // Merges an entry into the model state: its errors join the first entry of the same property,
    // or it is appended. Without a model state list nothing changes. Returns this record.
    ErrorResponse& addError(const ModelState& entry);
};

// Decodes JSON text holding an object and reads it. Throws FormatException.
ErrorResponse errorResponseFromJson(const QByteArray& text);
