#pragma once

#include "utils/json.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// An entry of a pick list. Entries are equal by key, which the list shows and compares.
struct SelectItem {
    QString key;
    std::optional<QString> text;
    // A value carried along, such as the tax label behind a shown "label (rate%)".
    std::optional<QString> hiddenText;

    Json toJson() const;
    // The key, a blank and the text.
    QString toString() const;

    friend bool operator==(const SelectItem& a, const SelectItem& b) { return a.key == b.key; }
};

inline size_t qHash(const SelectItem& item, size_t seed = 0) noexcept
{
    return qHash(item.key, seed);
}
