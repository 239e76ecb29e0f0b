#pragma once

#include "models/errors/error_response.h"
#include "models/invoice/invoice.h"

#include <QString>

#include <optional>

// The checks the fiscal processor makes on an invoice request, run locally before sending so that
// the cashier learns at once what to mend. Findings use the processor's own status codes.
namespace invoice_validation {

// An error with an empty model state when the invoice passes. Line findings are all reported on
// the paths of the first line ("items[0].name"), as the processor does.
ErrorResponse validateInvoiceRequest(const Invoice& invoice);

// The text of a fiscal, printer or HTTP status code: "printErr" + code with `description` as {p};
// a code the locale does not name gets the general "printError" text instead of a bare key.
QString printErrText(const QString& code, const QString& description);

// One translated line per code (`printErrText` of the code, with the code's description as {p}, a blank and
// the translated property), joined by "\n"; absent without findings.
std::optional<QString> errorResponseToString(const ErrorResponse& error);

} // namespace invoice_validation
