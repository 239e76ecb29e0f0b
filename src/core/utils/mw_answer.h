#pragma once

#include "models/errors/http_response.h"
#include "utils/json.h"

// Reading the body of a middleware answer into what an endpoint returns. Each throws
// FormatException when the body is not JSON of the expected form.
namespace mw_answer {

// Any JSON value.
Json value(const HttpResponse& response);
// A JSON object.
Json map(const HttpResponse& response);

// A record read from a JSON object by its fromJson.
template <class T>
T record(const HttpResponse& response)
{
    return T::fromJson(map(response));
}

} // namespace mw_answer
