/*
 * Carries a reading failure as path and reason, and lets each outer level put its own key in
 * front.
 */
#include "utils/format_exception.h"

namespace {
QString compose(const QString& path, const QString& reason)
{
    return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason;
}
} // namespace

// The base is built before the members, so both texts are read before they are moved from.
FormatException::FormatException(QString path, QString reason)
    : std::runtime_error(compose(path, reason).toStdString())
    , m_path(std::move(path))
    , m_reason(std::move(reason))
{
}

QString FormatException::message() const
{
    return compose(m_path, m_reason);
}

FormatException FormatException::within(const QString& outer) const
{
    if (m_path.isEmpty())
        return FormatException(outer, m_reason);
    // An index joins without a point: "quantity" within "[2]" gives "[2].quantity", and that
    // within "items" gives "items[2].quantity".
    const QString joined = m_path.startsWith(QLatin1Char('[')) ? outer + m_path
                                                                 : outer + QLatin1Char('.') + m_path;
    return FormatException(joined, m_reason);
}
