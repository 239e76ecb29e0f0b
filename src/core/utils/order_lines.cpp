/*
 * Folds a bill's items into one line per article and turns the marked lines into a kitchen and bar
 * request. Merging works on items alone, while the request step takes lines that already carry a
 * mark and a destination. No state is kept between calls.
 */
#include "utils/order_lines.h"

#include "utils/rounding.h"

#include <QHash>
#include <QLocale>

namespace order_lines {

QList<Item> merge(const QList<Item>& items)
{
    QList<Item> merged;
    QHash<QString, qsizetype> at;
    for (const Item& item : items) {
        const QString id = item.uniqueId();
        const auto found = at.constFind(id);
        if (found == at.cend()) {
            // Maps the id to the index the item is about to get, so this must run before the
            // append changes merged.size().
            at.insert(id, merged.size());
            merged << item;
        } else {
            // Rounded as the bill rounds, so that 0,1 and 0,2 make 0,3 and not 0.30000000000000004.
            merged[*found].quantity = rounding::quantity(merged[*found].quantity + item.quantity);
        }
    }
    return merged;
}

QString quantityText(double quantity)
{
    // Shortest form that reads back as the same double: 2 gives "2" and gains ".0", while 1.25 and
    // exponent forms such as "1e+20" stay as they are.
    QString text = QString::number(quantity, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

OrderRequest request(const QList<Line>& lines, bool cloud, Printer printer, const std::optional<QString>& cashier,
                     const std::optional<QString>& position)
{
    OrderRequest order;
    order.print = !cloud;
    switch (printer) {
    case Printer::cloudPdf:
        order.receiptImageFormat = QStringLiteral("Pdf");
        break;
    case Printer::cloudUsbCpcl:
        order.receiptImageFormat = QStringLiteral("Cpcl");
        break;
    case Printer::cloudUsbEscPos:
        order.receiptImageFormat = QStringLiteral("EscPos");
        break;
    case Printer::middleware:
        break;
    }
    order.cashier = cashier;
    order.position = position;
    for (const Line& line : lines) {
        if (!line.marked)
            continue;
        std::optional<QList<ArticlesForOrder>>* list = nullptr;
        if (line.destination == kKitchen)
            list = &order.articlesForKitchen;
        else if (line.destination == kBar)
            list = &order.articlesForBar;
        // A marked line with any other destination is dropped silently.
        if (!list)
            continue;
        ArticlesForOrder article;
        article.name = line.item.name;
        article.quantity = line.item.quantity;
        article.gtin = line.item.gtin;
        article.plu = line.item.plu;
        // Created only with its first article, so a destination without lines stays unset rather
        // than empty.
        if (!*list)
            *list = QList<ArticlesForOrder> {};
        (*list)->append(article);
    }
    return order;
}

} // namespace order_lines
