/*
 * Flattens a sales summary into one list of rows for a view: articles, taxes, payment types and
 * cashiers, each section under its heading. The constructor translates and formats every text
 * once, so the rows keep no link to the summary and a later change of language does not reach
 * them. data() then only picks from the finished rows by role.
 */
#include "screens/reports/total_details_model.h"

#include "services/translator.h"
#include "utils/formats.h"

#include <QFont>

TotalDetailsModel::TotalDetailsModel(const SummaryStatus& summary, QObject* parent)
    : QAbstractListModel(parent)
{
    const QString total = translate(QStringLiteral("total")) + QStringLiteral(": ");
    // Headings are added unconditionally, so a section without totals still shows its title.
    m_rows.append({ translate(QStringLiteral("totalByArticle")), {}, true });
    for (const TotalByArticle& row : summary.totalByArticle) {
        QString subtitle = translate(QStringLiteral("quantity")) + QStringLiteral(": ")
            + getDoubleInQuantityFormat(row.quantity) + QStringLiteral(",  ") + total
            + getDoubleInPriceFormat(row.amount) + QStringLiteral(" ,  ");
        // The barcode may arrive as text or as a number. Text is taken unchanged, which keeps
        // leading zeros; a number such as 12345 is written out by dump(). Anything else adds no
        // barcode.
        if (row.gtin.is_string() && !row.gtin.get<std::string>().empty())
            subtitle += QStringLiteral("Barcode: ") + QString::fromStdString(row.gtin.get<std::string>());
        else if (row.gtin.is_number())
            subtitle += QStringLiteral("Barcode: ") + QString::fromStdString(row.gtin.dump());
        m_rows.append({ row.articleName, subtitle });
    }
    m_rows.append({ translate(QStringLiteral("totalByTax")), {}, true });
    for (const TotalByTax& row : summary.totalByTax)
        m_rows.append({ row.label,
            translate(QStringLiteral("rate")) + QStringLiteral(": ") + getDoubleInPriceFormat(row.rate)
                + QStringLiteral("%,  ") + total + getDoubleInPriceFormat(row.amount) });
    m_rows.append({ translate(QStringLiteral("totalByPayment")), {}, true });
    // The translation key is the lower-case type, so "CASH" is looked up as "cash".
    for (const TotalByPaymentType& row : summary.totalByPaymentType)
        m_rows.append({ translate(row.paymentType.toLower()), total + getDoubleInPriceFormat(row.amount) });
    m_rows.append({ translate(QStringLiteral("totalByCashier")), {}, true });
    for (const TotalByCashier& row : summary.totalByCashier)
        m_rows.append({ row.name, total + getDoubleInPriceFormat(row.amount) });
}

int TotalDetailsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TotalDetailsModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, out-of-range and foreign indexes before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.subtitle.isEmpty() ? row.title : row.title + QLatin1Char('\n') + row.subtitle;
    case SubtitleRole:
        return row.subtitle;
    case IsHeadingRole:
        return row.heading;
    case Qt::FontRole:
        if (row.heading) {
            QFont font;
            font.setBold(true);
            // Relative to the default font: 12 points become 15.
            font.setPointSizeF(font.pointSizeF() * 1.25);
            return font;
        }
        return {};
    default:
        return {};
    }
}
