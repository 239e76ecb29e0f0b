#pragma once

#include "models/invoice/item.h"
#include "models/lpfr/tax_rate.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class MainInput;
class QLabel;
class QToolButton;
class QuantityItem;
class TextController;
class ActionButtons;

// `ItemQuantity`: the line edit dialog: unit price, quantity, line discount (with + and −) and
// the tax label of one line. OK checks the fields and hands the edited line to the state service;
// a refusal leaves the dialog open as it was. Enter confirms from any field, Escape cancels.
class ItemQuantity : public QFrame {
    Q_OBJECT
public:
    // `update`: `item` is a line of the invoice; otherwise a new line from a tile.
    ItemQuantity(Item item, bool update, bool eInvoice, QWidget* parent = nullptr);

    // Shows the dialog over the root navigator (the context's own when there is none).
    static ItemQuantity* open(QWidget* context, const Item& item, bool update, bool eInvoice);

    // The dialog's width in a window `windowWidth` logical pixels wide: the whole width on a
    // phone-sized window, else 420.
    static double widthFor(double windowWidth);
    // Takes its width from `window`'s, now and whenever that changes.
    void followWidthOf(QWidget* window);

    TextController* priceController() const { return m_price; }
    TextController* quantityController() const { return m_quantity; }
    TextController* discountController() const { return m_discount; }
    TextController* vatGroupController() const { return m_vatGroup; }
    QStringList selectedLabels() const { return m_selectedLabels; }

    MainInput* priceInput() const { return m_priceInput; }
    QuantityItem* quantityInput() const { return m_quantityInput; }
    MainInput* discountInput() const { return m_discountInput; }
    MainInput* vatGroupInput() const { return m_vatGroupInput; }
    QToolButton* discountPlus() const { return m_plus; }
    QToolButton* discountMinus() const { return m_minus; }
    ActionButtons* actionButtons() const { return m_actions; }

    // OK: the checks, then the edited line goes to the invoice and the dialog closes.
    void updateInvoice();
    // Cancel: closes; nothing changes.
    void closeForm();
    // Opens the tax-label pick list.
    void pickVatGroup();
    void chooseRate(const TaxRate& rate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void getPrefs();
    void build();
    void stepDiscount(bool up);
    void fitWindow();
    void setWidth(double width);

    Item m_item;
    bool m_update;
    bool m_eInvoice;
    QList<TaxRate> m_rates;
    QStringList m_selectedLabels;
    TextController* m_price;
    TextController* m_quantity;
    TextController* m_discount;
    TextController* m_vatGroup;
    MainInput* m_priceInput = nullptr;
    QuantityItem* m_quantityInput = nullptr;
    MainInput* m_discountInput = nullptr;
    MainInput* m_vatGroupInput = nullptr;
    QToolButton* m_plus = nullptr;
    QToolButton* m_minus = nullptr;
    ActionButtons* m_actions = nullptr;
    bool m_closing = false;
    double m_width = 0;
    bool m_scaleButton = false;
    QPointer<QWidget> m_window;
};
