#pragma once

#include "models/invoice/payment_type.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

// One round-cornered 42 x 42 payment shortcut: an icon (or the instant-payment image) on white,
// or on the theme's tertiary colour while it is highlighted.
class PaymentShortcutButton : public QAbstractButton {
    Q_OBJECT
public:
    PaymentShortcutButton(QString icon, QPixmap image, QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_icon;
    QPixmap m_image;
    bool m_highlighted = false;
};

// The payment-type shortcut row: Cash, Card, instant payment (when offered), Wire transfer and
// Others. A type button sets one payment of that type for what is still to pay; Others opens the
// payment dialog.
class PaymentShortcuts : public QWidget {
    Q_OBJECT
public:
    explicit PaymentShortcuts(QWidget* parent = nullptr);

    void refresh();
    PaymentShortcutButton* button(PaymentType type) const;
    PaymentShortcutButton* othersButton() const { return m_others; }

Q_SIGNALS:
    void othersPressed();

private:
    PaymentShortcutButton* m_cash;
    PaymentShortcutButton* m_card;
    PaymentShortcutButton* m_instant;
    PaymentShortcutButton* m_wire;
    PaymentShortcutButton* m_others;
};
