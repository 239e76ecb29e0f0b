#pragma once

#include "models/errors/error_response.h"

#include <exception>
#include <string>

// Carries an error record from an endpoint wrapper to the screen that shows it. Its text is the
// record's message, nothing more.
class ErrorException : public std::exception {
public:
    explicit ErrorException(ErrorResponse errorResponse);

    const ErrorResponse& errorResponse() const { return m_errorResponse; }
    QString toString() const { return m_errorResponse.message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ErrorResponse m_errorResponse;
    std::string m_what;
};
