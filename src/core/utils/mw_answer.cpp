/*
 * Parses a response body as JSON, any value or an object.
 */
#include "utils/mw_answer.h"

namespace mw_answer {

Json value(const HttpResponse& response)
{
    return json::parse(response.data);
}

Json map(const HttpResponse& response)
{
    return json::parseObject(response.data);
}

} // namespace mw_answer
