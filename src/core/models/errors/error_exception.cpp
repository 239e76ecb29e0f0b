/*
 * Copies the message to UTF-8 so that what() can return a pointer owned by the exception.
 */
#include "models/errors/error_exception.h"

ErrorException::ErrorException(ErrorResponse errorResponse)
    : m_errorResponse(std::move(errorResponse))
    , m_what(m_errorResponse.message.toStdString())
{
}
