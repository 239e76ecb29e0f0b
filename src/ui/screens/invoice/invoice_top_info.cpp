/*
 * Shows up to six label and value rows about the current invoice and hides those without data. The
 * constructor builds all the rows once, hidden, and refresh() then only changes their texts and
 * visibility through set(), so no widget is created or deleted later. When no row is left, the
 * whole widget hides too. Each row has a fixed index, which ties the order on screen to the calls
 * in refresh().
 */
#include "screens/invoice/invoice_top_info.h"

#include "services/data_service.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Must match the indexes 0 to 5 used in refresh(): set() indexes m_lines directly, so a seventh
// line needs a higher count here first.
constexpr int kLineCount = 6;

// Converts to the local time zone for display: 10:15:00 UTC reads 12:15:00 where the clock is two
// hours ahead. A missing time gives an empty text.
QString dateTimeText(const std::optional<QDateTime>& value)
{
    return value ? value->toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

} // namespace

InvoiceTopInfo::InvoiceTopInfo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceTopInfo"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(10), 0, Scale::px(10), 0);
    column->setSpacing(Scale::px(2));
    QFont small = font();
    small.setPixelSize(Scale::fontPx(12));
    for (int i = 0; i < kLineCount; ++i) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(row);
        auto* value = new QLabel(row);
        for (QLabel* text : { label, value }) {
            text->setFont(small);
            text->setWordWrap(true);
        }
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label, 1);
        layout->addWidget(value, 1);
        // Rows start hidden, so one that has no data yet takes no space in the column.
        row->hide();
        column->addWidget(row);
        m_lines.append({ row, label, value });
    }
    refresh();
}

void InvoiceTopInfo::set(int index, const std::optional<QString>& label, const QString& value)
{
    // A missing label is the sign to hide the row. The old texts then stay in the hidden labels,
    // which is why readers must check the row's visibility first.
    const Line& line = m_lines[index];
    line.row->setVisible(label.has_value());
    if (!label)
        return;
    line.label->setText(*label);
    line.value->setText(value);
}

void InvoiceTopInfo::refresh()
{
    const DataService& data = DataService::instance();
    const Invoice& invoice = data.invoice;
    // Turns the presence of a value into the optional label set() expects. Presence alone decides:
    // a buyer id that is set but empty still shows its row, with an empty value.
    const auto when = [](bool present, const QString& key) -> std::optional<QString> {
        return present ? std::optional<QString>(translate(key)) : std::nullopt;
    };

    // This row depends on the final-invoice flag, not on its value, so it also appears without an
    // advance number and then shows "-".
    std::optional<QString> finalLabel;
    if (data.isFinalInvoice)
        finalLabel = translate(QStringLiteral("finalInvoice")) + QStringLiteral(" - ")
            + translate(QStringLiteral("Advance")).toLower() + QLatin1Char(':');
    const QString lastAdvance = data.advanceLastInvoiceNumber.value_or(QString());
    set(0, finalLabel, lastAdvance.isEmpty() ? QStringLiteral("-") : lastAdvance);
    set(1, when(invoice.dateAndTimeOfIssue.has_value(), QStringLiteral("dateAndTimeOfIssueShort")),
        dateTimeText(invoice.dateAndTimeOfIssue));
    set(2, when(invoice.buyerId.has_value(), QStringLiteral("buyerIdLabel")), invoice.buyerId.value_or(QString()));
    set(3, when(invoice.buyerCostCenterId.has_value(), QStringLiteral("buyerCostCenterId")),
        invoice.buyerCostCenterId.value_or(QString()));
    set(4, when(invoice.referentDocumentNumber.has_value(), QStringLiteral("refDocNr")),
        invoice.referentDocumentNumber.value_or(QString()));
    set(5, when(invoice.referentDocumentDT.has_value(), QStringLiteral("referentDocumentDT")),
        dateTimeText(invoice.referentDocumentDT));
    bool any = false;
    // isHidden() tells whether the row itself was hidden. isVisible() would be false for all rows
    // while a parent is not shown yet, and the widget would then hide itself for good reasons it
    // does not have.
    for (const Line& line : std::as_const(m_lines))
        any = any || !line.row->isHidden();
    setVisible(any);
}

QStringList InvoiceTopInfo::shownLines() const
{
    // Works before the window is shown as well, since it asks isHidden() as refresh() does.
    QStringList out;
    for (const Line& line : m_lines) {
        if (!line.row->isHidden())
            out.append(line.label->text() + QLatin1Char('|') + line.value->text());
    }
    return out;
}
