/*
 * Takes a stored buyer text apart into code and number and puts it together again.
 */
#include "models/invoice/buyer_codes.h"

#include <QStringList>

namespace buyer_codes {

CodedNumber split(const QString& text, const QList<int>* known)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() >= 2) {
        bool ok = false;
        const int code = parts.first().toInt(&ok);
        // With a null list any whole number counts as a code. With kBuyerIdCodes, "99:123" fails
        // this test and comes back whole, without a code.
        if (ok && (!known || known->contains(code)))
            return { code, parts.mid(1).join(QLatin1Char(':')) };
    }
    return { std::nullopt, text };
}

std::optional<QString> join(const std::optional<int>& code, const QString& number)
{
    const QString trimmed = number.trimmed();
    // none
    if (trimmed.isEmpty())
        return std::nullopt;
    return code ? QString::number(*code) + QLatin1Char(':') + trimmed : trimmed;
}

} // namespace buyer_codes
