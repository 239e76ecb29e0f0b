/*
 * Turns a fiscal status code into English text. getDescription takes the text of the general error
 * from the ErrorResponse, looks other codes up in a fixed table, and falls back to a text that
 * shows the code itself.
 */
#include "models/lpfr/status_codes.h"

#include "models/errors/error_response.h"

#include <array>
#include <utility>

namespace {

// The size must match the number of entries. Too small does not compile; too large leaves null
// pairs at the end, which an empty code would match.
constexpr std::array<std::pair<const char*, const char*>, 25> kDescriptions = { {
    { "0000", "Command is executed without warnings or errors" },
    { "0100", "PIN code is correct" },
    { "0210", "Internet connection is available" },
    { "0220", "Internet connection is not available" },
    { "1100", "Storage is 90% percent full" },
    { "1300", "Secure element card is not inserted in the E-SDC smart card reader" },
    { "1400", "Audit is required" },
    { "1500", "PIN code is required" },
    { "2100", "PIN code is invalid" },
    { "2110", "Smart card is locked" },
    { "2210", "Secure element is locked" },
    { "2220", "Secure element communication failed" },
    { "2230", "Secure element protocol mismatch" },
    { "2310", "Invalid tax labels" },
    { "2400", "SDC is not fully configured for invoice signing" },
    { "2800", "Field is required" },
    { "2801", "Field value is too long" },
    { "2802", "Field value is too short" },
    { "2803", "Invalid field value length" },
    { "2804", "Field value is out of range" },
    { "2805", "Invalid field value" },
    { "2806", "Invalid data format" },
    { "2807", "List is too short" },
    { "2808", "List is too long" },
    { "3100", "If refund, payments sum must be less than invoice sum" },
} };

constexpr const char* kGeneralError = "1999";

} // namespace

QString StatusCodes::getDescription(const ErrorResponse& error, const QString& code)
{
    if (code == QLatin1String(kGeneralError))
        return error.message;
    for (const auto& [c, text] : kDescriptions) {
        if (code == QLatin1String(c))
            return QString::fromLatin1(text);
    }
    // A code that is not in the table still shows up for the user: "9999" gives "Status 9999".
    return QStringLiteral("Status ") + code;
}
