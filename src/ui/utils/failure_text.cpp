/*
 * Rethrows the stored exception to learn its type, and picks the text by the first handler that
 * matches.
 */
#include "utils/failure_text.h"

#include "models/errors/error_exception.h"
#include "utils/format_exception.h"

QString failureText(const std::exception_ptr& failure)
{
    // Rethrowing a null pointer is undefined, so no failure gives empty text.
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const ErrorException& error) {
        return error.toString();
    } catch (const FormatException& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
