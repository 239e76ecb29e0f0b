#pragma once

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>

// Paints one line of the invoice table: the delete button, the name (at most three lines), and
// below it the unit price, discount, quantity and total in their columns, then a grey divider.
class InvoiceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit InvoiceRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setShowDiscount(bool show) { m_showDiscount = show; }
    bool showDiscount() const { return m_showDiscount; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // With reversed bills only the newest line sweeps to the primary colour; the others stay in
    // the text colour.
    void setHighlightFirstOnly(bool firstOnly) { m_highlightFirstOnly = firstOnly; }
    // The width rows are laid out for (the view's viewport).
    void setRowWidth(int width)
    {
        if (width != m_rowWidth)
            m_heights.clear();
        m_rowWidth = width;
    }

    // Where the delete button of a row of `rowRect` lies.
    static QRect deleteRect(const QRect& rowRect);

    static constexpr int kMaxNameLines = 3;

private:
    QColor m_textColor;
    bool m_showDiscount = false;
    bool m_readOnly = false;
    bool m_highlightFirstOnly = false;
    int m_rowWidth = 300;
    // Row heights by name text at m_rowWidth: a long bill lays out again after every change.
    mutable QHash<QString, int> m_heights;
};
