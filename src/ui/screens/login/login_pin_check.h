#pragma once

#include "models/auth/cashier.h"

#include <QList>
#include <QString>

#include <optional>

// What a typed PIN does on the login screen: which cashier it logs in, or why it is refused.
// The PIN is compared on the terminal with the cashier list that the middleware delivers.
struct LoginDecision {
    std::optional<Cashier> cashier; // the cashier who logs in
    QString refusal; // translation key of the refusal; empty when the PIN is accepted

    bool accepted() const { return refusal.isEmpty(); }
};

class LoginPinCheck {
public:
    // `selected`: the cashier whose PIN is expected (ignored in PIN-only mode).
    // `expectedLength`: the number of PIN positions shown.
    static LoginDecision check(const QString& pin, int expectedLength, bool pinOnly,
                               const std::optional<Cashier>& selected, const QList<Cashier>& cashiers);

    // PIN-only mode: the one cashier whose PIN is `pin`. When several cashiers share it, nobody:
    // the PIN alone cannot tell who is typing, and picking one (say an administrator) would hand
    // that cashier's rights to whoever shares the PIN.
    static std::optional<Cashier> pinOnlyLogin(const QList<Cashier>& cashiers, const QString& pin);
};
