#pragma once

#include "models/errors/http_response.h"

#include <exception>

// Carries a failed HTTP result to a caller that wants the raw answer rather than an error record.
class HttpException : public std::exception {
public:
    explicit HttpException(HttpResponse response)
        : m_response(std::move(response))
    {
    }

    const HttpResponse& response() const { return m_response; }
    const char* what() const noexcept override { return "HttpException"; }

private:
    HttpResponse m_response;
};
