/*
 * Reads and writes terminal users and answers which functions they may use. The rights table
 * travels as JSON text inside the record: fromJson() decodes it or puts in the default table,
 * toJson() encodes it again, and hasRights() looks at the decoded form. A cashier read without a
 * table is therefore written back with the default one.
 */
#include "models/auth/cashier.h"

#include "models/auth/access_rights.h"

namespace {

// The middleware carries the table as a text that holds its JSON; a missing table, or the text
// null, means the defaults.
Json readAccessRights(const Json& map)
{
    const QString path = QStringLiteral("accessRights");
    const Json& v = json::field(map, "accessRights");
    if (v.is_null())
        return accessRights::defaultTable();
    const QString text = json::asString(v, path);
    Json decoded;
    try {
        decoded = json::parse(text.toUtf8());
    } catch (const FormatException&) {
        // Rethrown with the field's path, so the error names accessRights instead of a place
        // inside the nested text.
        throw FormatException(
            path, QStringLiteral("the text does not hold the JSON of an access-rights table"));
    }
    if (decoded.is_null())
        return accessRights::defaultTable();
    if (!decoded.is_object())
        throw FormatException(
            path, QStringLiteral("expected an access-rights table, got %1").arg(json::typeName(decoded)));
    return decoded;
}

bool isTrue(const Json& value)
{
    // The number 1 and the text "true" do not count, so an entry of the wrong type denies the
    // right.
    return value.is_boolean() && value.get<bool>();
}

} // namespace

Cashier Cashier::fromJson(const Json& map)
{
    json::expectObject(map);
    Cashier c;
    c.id = json::optInt(map, "id");
    c.pin = json::optString(map, "pin");
    c.name = json::optString(map, "name");
    c.isAdmin = json::optBool(map, "isAdmin");
    c.accessRights = readAccessRights(map);
    return c;
}

Json Cashier::toJson() const
{
    Json out = Json::object();
    out["id"] = json::integer(id);
    out["pin"] = json::text(pin);
    out["name"] = json::text(name);
    out["isAdmin"] = json::boolean(isAdmin);
    // Encoded to a text first, because readAccessRights() takes the field as a text and decodes
    // it.
    out["accessRights"] = json::dump(accessRights).toStdString();
    return out;
}

bool Cashier::hasRights(const QString& section, const std::optional<QString>& right) const
{
    // A missing isAdmin counts as false. This test comes before the table check so that an
    // administrator passes even with a null table.
    if (isAdmin.value_or(false))
        return true;
    if (!accessRights.is_object())
        return false;
    const Json& rights = json::field(accessRights, section.toStdString());
    // A section that is not a table of rights, or a right that is not a truth value, grants
    // nothing.
    if (!rights.is_object())
        return false;
    // With no right named, one true entry is enough: {"a": false, "b": true} passes, while an
    // empty section does not.
    if (!right) {
        for (const Json& value : rights)
            if (isTrue(value))
                return true;
        return false;
    }
    return isTrue(json::field(rights, right->toStdString()));
}

Json Cashier::getDefaultAccessRights()
{
    return accessRights::defaultTable();
}

QString Cashier::toString() const
{
    const QString admin
        = isAdmin ? (*isAdmin ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
    return QStringLiteral("Cashier {id: %1, name: %2, admin %3}")
        .arg(
            id ? QString::number(*id) : QStringLiteral("null"), name.value_or(QStringLiteral("null")), admin);
}
