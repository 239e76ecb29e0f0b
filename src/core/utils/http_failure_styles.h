#pragma once

#include "models/errors/error_response.h"
#include "models/errors/http_response.h"

#include <QString>

#include <optional>

// What an endpoint wrapper does with an answer outside 200..299. Each endpoint uses one style:
//
//   throws         throwIfFailed(response)
//   error record   if (auto error = errorRecordIfFailed(response)) return *error;
//   null / false / empty
//                  if (!response.isSuccess()) return {};   (null, false, empty list or text)
//   HttpException  throwHttpExceptionIfFailed(response, address)
//   retry          throwRetryIfFailed(response, subject)
//   none           no test: the body is decoded whatever the status
namespace http_failure {

// Throws ErrorException with ErrorResponse::fromHttpResponse of the answer: the body's own error
// record, or a record whose message is the body text and whose status code is the HTTP status.
// A body fetched as raw bytes is read as UTF-8 text.
void throwIfFailed(const HttpResponse& response);

// The error record decoded from the body of a failed answer; absent on success. A body that is not
// an error object throws FormatException.
std::optional<ErrorResponse> errorRecordIfFailed(const HttpResponse& response);

// The log line "Status:" + subject + " " + status + " " + body.
QString statusLogLine(const QString& subject, const HttpResponse& response);

// Logs statusLogLine(address, response) and throws HttpException with the whole answer.
void throwHttpExceptionIfFailed(const HttpResponse& response, const QString& address);

// Logs statusLogLine(subject, response) and throws std::runtime_error("Error, retry!"), on which
// the caller tries again. The wrapper names its own subject (the device read passes its address and
// a blank, which gives the two blanks of its log line).
void throwRetryIfFailed(const HttpResponse& response, const QString& subject);

inline constexpr const char* kRetryMessage = "Error, retry!";

} // namespace http_failure
