#pragma once

#include <QString>

#include <optional>

// The values LegacyInputData::copyWith replaces; an absent value keeps the record's own.
struct LegacyInputDataChanges {
    std::optional<double> quantity {};
    std::optional<double> price {};
    std::optional<double> discount {};
    std::optional<QString> article {};
    std::optional<QString> prevQuantity {};
    std::optional<QString> prevPrice {};
    std::optional<QString> prevDiscount {};
    std::optional<bool> showOld {};
};

// What the cash-register style keypad has typed but not yet applied (quantity, price, discount
// waiting for the article's number), and an echo of the last entry for the keypad display.
struct LegacyInputData {
    std::optional<double> quantity {};
    std::optional<double> price {};
    std::optional<double> discount; // percent
    QString article;      // the last entered article as the display shows it
    QString prevQuantity; // the last entry as displayed
    QString prevPrice;
    QString prevDiscount; // "" when it had none
    bool showOld = false; // the display shows the last entry rather than the typing in progress

    LegacyInputData copyWith(const LegacyInputDataChanges& changes) const;

    // Drops the pending quantity, price and discount in place; the echo stays.
    void clean();

    // Copies with the field read from typed text ("1.234,5": points group thousands, the comma
    // marks decimals). Text that is no number leaves the field as it was.
    LegacyInputData setQuantity(const QString& text) const;
    LegacyInputData setPrice(const QString& text) const;
    // Without a text the copy has no pending discount.
    LegacyInputData setDiscount(const std::optional<QString>& text) const;

    // The number typed on the keypad, or nothing when the text is not a finite number.
    static std::optional<double> readTypedNumber(const QString& text);

    friend bool operator==(const LegacyInputData&, const LegacyInputData&) = default;
};
