#pragma once

#include <QString>

#include <optional>

class SettingsRows;

// The invoice-input section: how a bill is typed, shown and printed. Every item is a local
// preference written at once: fifteen switches (fourteen in the cloud variant, without the cash
// drawer), the bill input type and the largest amount an invoice may carry.
class InvoiceInputSetting {
public:
    static void addRows(SettingsRows& rows);

    // Turning item discounts off removes the key and clears the discount of every line of the
    // invoice being built (its total becomes quantity times unit price).
    static void disableItemDiscounts();
    // The amount typed in the maximum-amount dialog ("1.250,00"), or none when it cannot be read.
    static std::optional<double> readAmount(const QString& text);
};
