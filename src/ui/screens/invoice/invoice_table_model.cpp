/*
 * Holds the lines of the bill and tells the view as little as possible about each change. setLines
 * compares the new list with the old one and signals only the rows in between that differ. It then
 * hands the old list to startSweeps, which notes a start time for each key that was not there
 * before. While such times exist, the ticker repaints the rows concerned, and data turns the
 * elapsed time into the progress that the delegate paints.
 */
#include "screens/invoice/invoice_table_model.h"

#include "utils/formats.h"

#include <QSet>

InvoiceTableModel::InvoiceTableModel(QObject* parent)
    : QAbstractListModel(parent)
{
    m_clock.start();
    // About 60 steps a second, but only while a line sweeps: startSweeps starts the timer and tick
    // stops it.
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, &InvoiceTableModel::tick);
}

int InvoiceTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

// The amount is part of the key, so a line whose total changes counts as new and sweeps again. Id
// "7" with 12.5 gives "712.50".
QString InvoiceTableModel::keyOf(const Item& line)
{
    return line.uniqueId() + QString::number(line.totalAmount, 'f', 2);
}

// A line "Milk" with the labels A and B reads "Milk (A,B)"; on an e-invoice without a tax category
// it reads "Milk (-)".
QString InvoiceTableModel::nameText(const Item& line, bool eInvoice)
{
    QString inParentheses;
    if (eInvoice)
        inParentheses = line.taxCategory && !line.taxCategory->isEmpty() ? *line.taxCategory : QStringLiteral("-");
    else
        inParentheses = line.labels.join(QLatin1Char(','));
    return line.name + QStringLiteral(" (") + inParentheses + QLatin1Char(')');
}

QVariant InvoiceTableModel::data(const QModelIndex& index, int role) const
{
    // Past this check the row exists, so m_lines is not empty and first() below has a line to
    // return.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Item& line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return nameText(line, m_eInvoice);
    case Qt::ToolTipRole:
        return line.name;
    case PriceRole:
        return getDoubleInPriceFormat(line.unitPrice);
    case DiscountRole:
        return line.discount == 0 ? QString() : getDoubleInPercentFormat(line.discount);
    case QuantityRole:
        return getDoubleInQuantityFormat(line.quantity);
    case TotalRole:
        return getDoubleInPriceFormat(line.totalAmount);
    case MissingCategoryRole:
        return m_eInvoice && (!line.taxCategory || line.taxCategory->isEmpty());
    case ShimmerRole: {
        const auto it = m_sweepStart.constFind(keyOf(line));
        if (it == m_sweepStart.constEnd())
            return -1.0;
        // Held at 1 when the sweep time has run out but tick has not yet removed the entry.
        return std::min(1.0, double(m_clock.elapsed() - *it) / kSweepMs);
    }
    case KeyRole:
        return keyOf(line);
    case NewestRole:
        // The first line counts as the newest, which fits a reversed bill; the delegate asks for
        // this role only then. Lines that share the first line's id count too.
        return line.uniqueId() == m_lines.first().uniqueId();
    default:
        return {};
    }
}

QHash<int, QByteArray> InvoiceTableModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(NameRole, "name");
    names.insert(PriceRole, "price");
    names.insert(DiscountRole, "discount");
    names.insert(QuantityRole, "quantity");
    names.insert(TotalRole, "total");
    names.insert(MissingCategoryRole, "missingCategory");
    names.insert(ShimmerRole, "shimmer");
    names.insert(KeyRole, "key");
    names.insert(NewestRole, "newest");
    return names;
}

bool InvoiceTableModel::anyDiscount() const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(), [](const Item& line) { return line.discount > 0; });
}

void InvoiceTableModel::setLines(const QList<Item>& lines, bool eInvoice)
{
    // Kept for startSweeps, which needs the old keys after m_lines has been replaced.
    const QList<Item> before = m_lines;
    if (eInvoice != m_eInvoice) {
        // Every name changes its parenthesis: one reset is cheaper than a change per row.
        beginResetModel();
        m_lines = lines;
        m_eInvoice = eInvoice;
        endResetModel();
        startSweeps(before);
        return;
    }
    // The rows that stay alike at both ends; what lies between them was replaced.
    const qsizetype n = m_lines.size();
    const qsizetype m = lines.size();
    qsizetype head = 0;
    while (head < n && head < m && m_lines[head] == lines[head])
        ++head;
    // Limited to what the head left over, so no row counts twice. From A B C D to A C D the head
    // is 1 and the tail 2, which leaves one old row and no new one: row 1 is removed.
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && m_lines[n - 1 - tail] == lines[m - 1 - tail])
        ++tail;
    const qsizetype oldMiddle = n - head - tail;
    const qsizetype newMiddle = m - head - tail;

    if (oldMiddle == newMiddle) {
        // Assigned before the signal, because views read the new values while they handle it. The
        // rows keep their indexes, so selection and current row stay; equal lists send nothing.
        m_lines = lines;
        if (oldMiddle > 0)
            Q_EMIT dataChanged(index(int(head)), index(int(head + oldMiddle - 1)));
    } else {
        // With unequal counts the old middle goes first and the new one comes in at the same
        // place. The begin and end calls must enclose each change to m_lines, or the view's rows
        // no longer match the model.
        if (oldMiddle > 0) {
            beginRemoveRows({}, int(head), int(head + oldMiddle - 1));
            m_lines.remove(head, oldMiddle);
            endRemoveRows();
        }
        if (newMiddle > 0) {
            beginInsertRows({}, int(head), int(head + newMiddle - 1));
            for (qsizetype i = 0; i < newMiddle; ++i)
                m_lines.insert(head + i, lines[head + i]);
            endInsertRows();
        }
    }
    startSweeps(before);
}

void InvoiceTableModel::startSweeps(const QList<Item>& before)
{
    QSet<QString> known;
    // Compared by key and not by position, so a line that only moved does not sweep.
    for (const Item& line : before)
        known.insert(keyOf(line));
    // The lines already on the bill when the panel opens do not flash.
    const bool first = !m_filled;
    // Set by the first call even if the bill is empty, so the first line added after that does
    // sweep.
    m_filled = true;
    if (first)
        return;
    const qint64 now = m_clock.elapsed();
    for (const Item& line : std::as_const(m_lines)) {
        const QString key = keyOf(line);
        // A key that is already sweeping but was absent from the old list starts over.
        if (!known.contains(key))
            m_sweepStart.insert(key, now);
    }
    if (!m_sweepStart.isEmpty() && !m_ticker.isActive())
        m_ticker.start();
}

// The keys are collected before the finished ones are erased, so a row whose sweep just ended is
// painted once more, now with -1 and in its plain colour.
void InvoiceTableModel::tick()
{
    // The rows that sweep now, and those whose sweep just ended, need painting: a change over
    // the whole list would repaint every visible row at every frame.
    const QSet<QString> touched(m_sweepStart.keyBegin(), m_sweepStart.keyEnd());
    const qint64 now = m_clock.elapsed();
    for (auto it = m_sweepStart.begin(); it != m_sweepStart.end();) {
        if (now - *it > kSweepMs)
            it = m_sweepStart.erase(it);
        else
            ++it;
    }
    if (m_sweepStart.isEmpty())
        m_ticker.stop();
    // Keys of lines that have left the bill match no row here and expire with time. Sending
    // ShimmerRole alone lets InvoiceTableView repaint without a new layout.
    for (int row = 0; row < int(m_lines.size()); ++row) {
        if (touched.contains(keyOf(m_lines[row])))
            Q_EMIT dataChanged(index(row), index(row), { ShimmerRole });
    }
}
