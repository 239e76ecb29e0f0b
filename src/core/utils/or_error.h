#pragma once

#include "models/errors/error_response.h"

#include <variant>

// The answer of an endpoint whose failure style is "error record": the result on success, the
// middleware's error record otherwise. Callers test it with std::get_if:
//
//   const auto answer = co_await PosMwUtils::getSettings();
//   if (const auto* error = std::get_if<ErrorResponse>(&answer)) ... show error->message
template <class T>
using OrError = std::variant<T, ErrorResponse>;

template <class T>
bool isError(const OrError<T>& answer)
{
    return std::holds_alternative<ErrorResponse>(answer);
}
