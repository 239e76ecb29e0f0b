#include "screens/login/login_pin_check.h"

#include <algorithm>

LoginDecision LoginPinCheck::check(const QString& pin, int expectedLength, bool pinOnly,
                                   const std::optional<Cashier>& selected, const QList<Cashier>& cashiers)
{
    if (pin.isEmpty())
        return { std::nullopt, QStringLiteral("requiredPin") };
    const QString wrong = QStringLiteral("wrongPIN");
    if (pin.size() != expectedLength)
        return { std::nullopt, wrong };
    if (pinOnly) {
        auto cashier = pinOnlyLogin(cashiers, pin);
        if (cashier)
            return { std::move(cashier), QString() };
        // A right PIN that two cashiers share is refused too, but not as a wrong one.
        const auto holders = std::count_if(cashiers.cbegin(), cashiers.cend(),
            [&pin](const Cashier& other) { return other.pin && *other.pin == pin; });
        return { std::nullopt, holders > 1 ? QStringLiteral("sharedPIN") : wrong };
    }
    // A cashier record without a PIN (or no cashier at all) matches nothing.
    if (!selected || !selected->pin || *selected->pin != pin)
        return { std::nullopt, wrong };
    return { selected, QString() };
}

std::optional<Cashier> LoginPinCheck::pinOnlyLogin(const QList<Cashier>& cashiers, const QString& pin)
{
    std::optional<Cashier> found;
    for (const Cashier& cashier : cashiers) {
        if (!cashier.pin || *cashier.pin != pin)
            continue;
        if (found)
            return std::nullopt;
        found = cashier;
    }
    return found;
}
