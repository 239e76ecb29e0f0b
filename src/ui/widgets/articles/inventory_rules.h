#pragma once

#include "models/catalogue/article.h"

#include <QString>

#include <optional>

// The arithmetic and texts of the inventory edit, free of widgets.
namespace inventory_rules {

// How the typed quantity changes the stock.
enum class Mode { set, add, sub };

// "set", "add" or "sub"; any other text reads as "set".
Mode modeFromText(const QString& text);
QString modeText(Mode mode);
// The screen's title key: "setQuantity", "addQuantity", "subQuantity".
QString titleKey(Mode mode);

// A typed or formatted number: blanks at both ends dropped, every "." dropped, "," read as the
// decimal point and the minus sign U+2212 as "-". None when empty, unreadable or not finite.
std::optional<double> readNumber(const QString& text);

// The quantity a save stores: `typed` (none counts 0) set, added to or subtracted from `current`.
double resultQuantity(Mode mode, double current, std::optional<double> typed);

// The highest stock a save accepts.
inline constexpr double kMaxQuantity = 1e7;

// The factor of a scale barcode's amount: grams for an article sold by the kilogram ("kg" in any
// case, blanks around it ignored), pieces otherwise.
double scaleFactor(const std::optional<QString>& uom);
// The prefixes of scale barcodes.
bool isScalePrefix(qint64 prefix);

// The log line of a saved correction, sent to the middleware.
QString logLine(const Article& saved, double quantity);

// The code as an article number: digits only (leading zeros drop out) that fit a 64-bit number;
// none for a code with other characters or too many digits.
std::optional<qint64> articleNumber(const QString& code);

// Whether `code` names `article`: not empty, and its barcode, or its number.
bool codeNames(const QString& code, const Article& article);

} // namespace inventory_rules
