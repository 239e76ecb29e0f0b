/*
 * Merges stored access rights with the defaults; workingCopy ends by calling applyAtLeastOne, so
 * its result already obeys that rule.
 */
#include "screens/settings/cashier_rights_table.h"

#include "models/auth/cashier.h"

namespace cashier_rights {

QStringList shownSections()
{
    return { QStringLiteral("invoice"), QStringLiteral("transactions"), QStringLiteral("info"),
        QStringLiteral("reports"), QStringLiteral("settings") };
}

Json workingCopy(const Json& stored)
{
    const Json defaults = Cashier::getDefaultAccessRights();
    Json out = defaults;
    if (stored.is_object()) {
        // Replaces whole sections, so default rights missing from a stored section are lost here;
        // the merge below brings them back for the shown ones.
        for (const auto& [section, rights] : stored.items())
            out[section] = rights;
    }
    for (const QString& name : shownSections()) {
        const std::string section = name.toStdString();
        Json merged = defaults.contains(section) ? defaults.at(section) : Json::object();
        const Json& own = out[section];
        // A shown section stored as something other than an object falls back to its defaults.
        if (own.is_object()) {
            for (const auto& [right, value] : own.items())
                merged[right] = value;
        }
        out[section] = std::move(merged);
    }
    applyAtLeastOne(out);
    return out;
}

void applyAtLeastOne(Json& rights)
{
    Json& invoice = rights["invoice"];
    if (!invoice.is_object())
        invoice = Json::object();
    // A missing or non-boolean right counts as off.
    const auto on = [&invoice](const char* key) {
        return invoice.contains(key) && invoice.at(key).is_boolean() && invoice.at(key).get<bool>();
    };
    if (!on("Normal") && !on("Proforma") && !on("Copy") && !on("Training") && !on("Advance"))
        invoice["Normal"] = true;
    if (!on("Sale") && !on("Refund"))
        invoice["Sale"] = true;
}

} // namespace cashier_rights
