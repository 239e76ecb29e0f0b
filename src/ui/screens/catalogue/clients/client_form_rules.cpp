/*
 * Holds the rules of the client form as plain functions without state: the checks of single
 * inputs, the building of the record to send, and the decision whether a search hit is the same
 * client. The form runs the checks first; the save then settles the uuid, partly through
 * identifiedUuid(), and passes it to buildRecord().
 */
#include "screens/catalogue/clients/client_form_rules.h"

#include "models/invoice/buyer_codes.h"

#include <QRegularExpression>

namespace client_form {

// Lengths 8 and 13 pass, 7 and 14 fail. Spaces count, as the text is not trimmed here.
std::optional<QString> checkIdentificationNumber(const QString& text)
{
    if (text.isEmpty() || (text.size() >= 8 && text.size() <= 13))
        return std::nullopt;
    return QStringLiteral("errorLongMbr");
}

std::optional<QString> checkBuyerIdNumber(const QString& text)
{
    // An empty text passes. A tab (0x09) or a letter such as "č" (0x10d) fails.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return QStringLiteral("errorBuyerIdFormat");
    }
    return std::nullopt;
}

std::optional<QString> checkEmail(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Anchored so that the whole text must match; otherwise an address inside other text would
    // pass. As a domain "shop.rs" passes, while "shop" has no dot and "shop.c" ends in a single
    // letter.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "(([^<>()\\[\\]\\\\.,;:\\s@\"]+(\\.[^<>()\\[\\]\\\\.,;:\\s@\"]+)*)|(\".+\"))"
        "@((\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\])|(([a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,}))")));
    if (pattern.match(text).hasMatch())
        return std::nullopt;
    return QStringLiteral("errorEmailFormat");
}

Client buildRecord(const Input& input, const QString& uuid)
{
    // Starts from an empty record, not from the client that was opened: a field added to Client is
    // lost on save unless it is also set here.
    Client client;
    client.uuid = uuid;
    client.status = 1;
    client.clientName = input.name.trimmed();
    client.clientNumber = buyer_codes::join(input.buyerIdCode, input.buyerIdNumber);
    client.street = input.street.trimmed();
    client.city = input.city.trimmed();
    client.email = input.email.trimmed();
    client.phone = input.phone.trimmed();
    client.identificationNumber = input.identificationNumber.trimmed();
    client.cir = input.cir;
    const QString externalId = input.externalId.trimmed();
    if (!externalId.isEmpty())
        client.externalId = externalId;
    return client;
}

std::optional<QString> identifiedUuid(const QList<Client>& found, const QString& clientNumber)
{
    // Several hits are as useless as none, because nothing says which one is meant.
    if (found.size() != 1)
        return std::nullopt;
    const Client& hit = found.constFirst();
    // A search for "10:123" whose single hit is "10:1234" ends here without a uuid.
    if (hit.clientNumber.value_or(QString()) != clientNumber || !hit.uuid || hit.uuid->isEmpty())
        return std::nullopt;
    return hit.uuid;
}

} // namespace client_form
