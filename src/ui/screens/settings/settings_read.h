#pragma once

#include "utils/json.h"
#include "utils/or_error.h"

#include <QCoroTask>
#include <QString>

#include <exception>

// Fresh reads of the middleware settings map for the forms that show middleware settings of their
// own; never throws.
namespace settings_read {

// GET "settings". Any failure (an error record, an answer that is no map, the transport) comes back
// as an error record.
QCoro::Task<OrError<Json>> load();

// The failure that `failure` holds as an error record: the record of a refusal, the exception's own
// text otherwise.
ErrorResponse errorRecordOf(const std::exception_ptr& failure);

// The text of the toast for a failed read: the status code, a blank and the message.
QString failureText(const ErrorResponse& error);

// A text of the map; `fallback` when the key is absent or holds no text.
QString text(const Json& map, std::string_view key, const QString& fallback = {});

} // namespace settings_read
