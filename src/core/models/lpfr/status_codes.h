#pragma once

#include <QString>

struct ErrorResponse;

// English texts of the fiscal status codes that the fiscal processor and the middleware report.
class StatusCodes {
public:
    // The text of `code`, compared exactly as text. "1999" carries its text in the error's
    // message; an unknown code gives "Status " and the code.
    static QString getDescription(const ErrorResponse& error, const QString& code);
};
