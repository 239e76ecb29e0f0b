#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// A user of the terminal. The middleware keeps the list.
//
// The PIN comes from the middleware in clear, as its protocol has it: it is written back to the
// middleware and nowhere else (the text form leaves it out).
struct Cashier {
    std::optional<qint64> id; // assigned by the middleware
    std::optional<QString> pin;
    std::optional<QString> name; // shown on invoices and screens
    std::optional<bool> isAdmin; // an administrator passes every rights check
    // {section: {right: bool}}, in the order stored. Null when the cashier has none; reading
    // fills in the default table when the middleware sends none.
    Json accessRights;

    static Cashier fromJson(const Json& map);
    Json toJson() const;

    // Whether the cashier may use `right` of `section`, or, with no right named, anything of the
    // section. The stored table is the whole truth: nothing is filled in from the defaults here.
    bool hasRights(const QString& section, const std::optional<QString>& right = std::nullopt) const;

    // A fresh copy of the default table; changing it changes nothing else.
    static Json getDefaultAccessRights();

    // "Cashier {id: 1, name: Ana, admin false}"; never shows the PIN.
    QString toString() const;
};
