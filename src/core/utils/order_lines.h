#pragma once

#include "models/api_request/order_request.h"
#include "models/invoice/item.h"

#include <QList>
#include <QString>

#include <optional>

// The kitchen and bar order of a bill: its lines merged per article, each marked to go or not and
// sent to the kitchen or the bar.
namespace order_lines {

inline const QString kKitchen = QStringLiteral("kitchen");
inline const QString kBar = QStringLiteral("bar");

struct Line {
    Item item; // the first line of its article, with the summed quantity
    bool marked = true;
    QString destination = kKitchen;
};

// One line per distinct Item::uniqueId, in the order of each id's first line, with the quantities
// of all lines of that id summed.
QList<Item> merge(const QList<Item>& items);

// The quantity as a decimal number with at least one decimal: 2.0, 0.5, 1.25.
QString quantityText(double quantity);

// Where the terminal prints: through the middleware, or a cloud terminal's own printer.
enum class Printer { middleware, cloudUsbEscPos, cloudUsbCpcl, cloudPdf };

// The request: marked lines to "articlesForKitchen" or "articlesForBar" by destination (a list
// that receives nothing is left out), the middleware prints unless the terminal is a cloud one.
OrderRequest request(const QList<Line>& lines, bool cloud, Printer printer, const std::optional<QString>& cashier,
                     const std::optional<QString>& position);

} // namespace order_lines
