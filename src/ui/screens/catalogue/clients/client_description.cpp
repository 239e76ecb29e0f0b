/*
 * Builds the display lines of a client row from the record, skipping those without a value, and
 * can reduce them to bare texts. Both calls share one path, so texts() keeps the order and the
 * omissions of lines().
 */
#include "screens/catalogue/clients/client_description.h"

#include "services/translator.h"

#include <QStringList>

QList<ClientDescription::Line> ClientDescription::lines(const Client& client)
{
    QList<Line> out;
    out.append({ Kind::name, client.clientName, 2 });
    const QString street = client.street.value_or(QString());
    const QString city = client.city.value_or(QString());
    if (!street.isEmpty() || !city.isEmpty()) {
        const QString place = street + (street.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char(' ') + city;
        out.append({ Kind::address, translate(QStringLiteral("address")) + QStringLiteral(": ") + place, 2 });
    }
    // An unset number and an empty one are both left out. The test also guards the dereference, as
    // only a set value can be non-empty.
    if (!client.clientNumber.value_or(QString()).isEmpty())
        out.append({ Kind::clientNumber, translate(QStringLiteral("clientNumber")) + QStringLiteral(": ") + *client.clientNumber, 1 });
    if (!client.email.value_or(QString()).isEmpty())
        out.append({ Kind::email, translate(QStringLiteral("email")) + QStringLiteral(": ") + *client.email, 1 });
    return out;
}

QStringList ClientDescription::texts(const Client& client)
{
    QStringList out;
    for (const Line& line : lines(client))
        out << line.text;
    return out;
}
