#pragma once

#include "models/invoice/item.h"
#include "screens/invoice/invoice_columns.h"

#include <QListView>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class InvoiceRowDelegate;
class InvoiceTableModel;

// The list of the invoice table: painted rows, a click on a row's delete button or the Delete key
// removes the line, a click elsewhere on the row or Enter opens it.
class InvoiceTableView : public QListView {
    Q_OBJECT
public:
    explicit InvoiceTableView(QWidget* parent = nullptr);

Q_SIGNALS:
    void deleteRequested(int row);
    void openRequested(int row);
    // The rows' width changed (the window, or the scroll bar came or went).
    void rowWidthChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
};

// The header above the rows: the column titles over the rows' columns.
class InvoiceTableHeader : public QWidget {
    Q_OBJECT
public:
    InvoiceTableHeader(QListView* view, QWidget* parent = nullptr);

    void setShowDiscount(bool show);
    bool showDiscount() const { return m_showDiscount; }
    // The article name title does not fit beside the price title: it takes a line of its own.
    bool nameOnItsOwnLine() const;
    void relayout();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont boldFont() const;
    InvoiceColumns columns(double* left) const;

    QPointer<QListView> m_view;
    bool m_showDiscount = false;
};

// `InvoiceTable`: the header, a grey divider and the rows of the current invoice.
class InvoiceTable : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceTable(QWidget* parent = nullptr);

    // Shows `lines`; the discount column shows when `discountAllowed` and some line has a
    // discount above 0.
    void setLines(const QList<Item>& lines, bool eInvoice, bool discountAllowed, bool readOnly, bool reverse);
    void scrollToEnd();

    InvoiceTableModel* model() const { return m_model; }
    InvoiceTableView* view() const { return m_view; }
    InvoiceTableHeader* header() const { return m_header; }
    bool discountColumnShown() const;

Q_SIGNALS:
    void deleteRequested(int row);
    void openRequested(int row);

private:
    InvoiceTableModel* m_model;
    InvoiceRowDelegate* m_delegate;
    InvoiceTableView* m_view;
    InvoiceTableHeader* m_header;
    QVariantAnimation m_scroll;
    bool m_readOnly = false;
};
