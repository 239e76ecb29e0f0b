/*
 * Paints the payment shortcut buttons and keeps their row in step with the invoice held by the
 * DataService singleton. A click on a type button only writes that type to the service; it changes
 * no highlight itself. The highlights and the visibility of the instant-payment button come from
 * refresh(), which reads the service back, so it has to run after the payments or the offer
 * change. The constructor calls it once for the first state.
 */
#include "screens/invoice/payment_shortcuts.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "screens/invoice/invoice_choices.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

// A non-null `image` wins over `icon` when painting, so callers fill one and pass the other empty.
PaymentShortcutButton::PaymentShortcutButton(QString icon, QPixmap image, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_image(std::move(image))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The size is fixed here once, from the scale in force at construction.
    setFixedSize(sizeHint());
}

QSize PaymentShortcutButton::sizeHint() const
{
    return Scale::size(42, 42);
}

void PaymentShortcutButton::setHighlighted(bool highlighted)
{
    // refresh() sets every button each time; this test spares a repaint of those that did not
    // change.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void PaymentShortcutButton::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = theme_applier::activeTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_highlighted ? theme.colorScheme.tertiary : QColor(Qt::white);
    const focus_ring::FilledRing ring = focus_ring::ringOnFill(fill, theme.dividerColor);
    // The box is inset whether or not the button has focus, so it does not jump when focus
    // arrives. When the ring needs clear space, the inset is its width; otherwise 1 leaves room
    // for the outline.
    const double inset = ring.clearFill ? ring.ring.width() : 1;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, Scale::exact(6), Scale::exact(6));
    painter.fillPath(path, fill);
    painter.setPen(QPen(theme.dividerColor, 1));
    painter.drawPath(path);
    // Black at alpha 25 of 255 darkens the pressed fill by about a tenth. It is painted before the
    // icon, which keeps its colour.
    if (isDown())
        painter.fillPath(path, QColor(0, 0, 0, 25));

    const QColor iconColor = m_highlighted ? theme.colorScheme.secondary : QColor(Qt::gray);
    // scaled() counts device pixels, hence the factor. With a ratio of 2 and 28 left unscaled, the
    // image fits 56 x 56 device pixels; the division below turns that back into 28, and in a
    // button 42 wide it starts at (42 - 28) / 2 = 7.
    const QPixmap pixmap = m_image.isNull() ? Icons::pixmap(m_icon, iconColor, 26)
                                            : m_image.scaled(Scale::size(28, 28) * m_image.devicePixelRatio(),
                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), pixmap);
    // The ring follows the outer edge, so its corner radius is the box's plus the inset; that
    // keeps the two curves parallel.
    if (hasFocus())
        focus_ring::paint(painter, QRectF(rect()), ring.ring, Scale::exact(6) + inset);
}

void PaymentShortcutButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses it as Space does: the cashier's hand stays on the keypad.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Qt flags the keypad's Enter with KeypadModifier, so that one is masked out. Enter with Ctrl,
    // Shift or Alt goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key clicks once. Its repeats are still accepted, so they do not travel on to the
        // parent widget.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

PaymentShortcuts::PaymentShortcuts(QWidget* parent)
    : QWidget(parent)
    , m_cash(new PaymentShortcutButton(getIcons(PaymentType::Cash), {}, this))
    , m_card(new PaymentShortcutButton(getIcons(PaymentType::Card), {}, this))
    , m_instant(new PaymentShortcutButton({}, QPixmap(QStringLiteral(":/assets/images/ips-icon.png")), this))
    , m_wire(new PaymentShortcutButton(getIcons(PaymentType::WireTransfer), {}, this))
    , m_others(new PaymentShortcutButton(getIcons(PaymentType::Other), {}, this))
{
    setObjectName(QStringLiteral("paymentShortcuts"));
    m_cash->setObjectName(QStringLiteral("shortcutCash"));
    m_card->setObjectName(QStringLiteral("shortcutCard"));
    m_instant->setObjectName(QStringLiteral("shortcutInstant"));
    m_wire->setObjectName(QStringLiteral("shortcutWireTransfer"));
    m_others->setObjectName(QStringLiteral("shortcutOthers"));
    m_cash->setToolTip(translate(QStringLiteral("cash")));
    m_card->setToolTip(translate(QStringLiteral("card")));
    m_wire->setToolTip(translate(QStringLiteral("wiretransfer")));
    m_others->setToolTip(translate(QStringLiteral("others")));
    // The buttons carry no text, so a screen reader depends on the accessible name.
    m_cash->setAccessibleName(m_cash->toolTip());
    m_card->setAccessibleName(m_card->toolTip());
    m_wire->setAccessibleName(m_wire->toolTip());
    m_others->setAccessibleName(m_others->toolTip());
    // No tooltip on the instant-payment button: its picture says it.
    m_instant->setAccessibleName(translate(QStringLiteral("mobilemoney")));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Scale::px(10), Scale::px(4), Scale::px(10), Scale::px(4));
    layout->setSpacing(0);
    const QList<PaymentShortcutButton*> buttons { m_cash, m_card, m_instant, m_wire, m_others };
    // Equal cells, so that a hidden button leaves no gap.
    for (PaymentShortcutButton* button : buttons)
        layout->addWidget(button, 1, Qt::AlignCenter);

    const auto setType = [](PaymentType type) { DataService::instance().setPaymentType(type); };
    connect(m_cash, &QAbstractButton::clicked, this, [setType] { setType(PaymentType::Cash); });
    connect(m_card, &QAbstractButton::clicked, this, [setType] { setType(PaymentType::Card); });
    connect(m_instant, &QAbstractButton::clicked, this, [setType] { setType(PaymentType::MobileMoney); });
    connect(m_wire, &QAbstractButton::clicked, this, [setType] { setType(PaymentType::WireTransfer); });
    // Others sets no type: its click is passed on as a signal for the owner to act on.
    connect(m_others, &QAbstractButton::clicked, this, &PaymentShortcuts::othersPressed);
    refresh();
}

// Never null: a type without a button of its own, such as PaymentType::Other, maps to Others.
PaymentShortcutButton* PaymentShortcuts::button(PaymentType type) const
{
    switch (type) {
    case PaymentType::Cash: return m_cash;
    case PaymentType::Card: return m_card;
    case PaymentType::MobileMoney: return m_instant;
    case PaymentType::WireTransfer: return m_wire;
    default: return m_others;
    }
}

void PaymentShortcuts::refresh()
{
    using invoice_choices::singlePaymentOf;
    const DataService& data = DataService::instance();
    m_cash->setHighlighted(singlePaymentOf(data, PaymentType::Cash));
    m_card->setHighlighted(singlePaymentOf(data, PaymentType::Card));
    m_instant->setHighlighted(singlePaymentOf(data, PaymentType::MobileMoney));
    m_wire->setHighlighted(singlePaymentOf(data, PaymentType::WireTransfer));
    // Others has a test of its own and is not derived from the four highlights above. A type that
    // gets its own button must join this list too.
    m_others->setHighlighted(!data.isAnyPaymentType(
        { PaymentType::Cash, PaymentType::Card, PaymentType::MobileMoney, PaymentType::WireTransfer }));
    m_instant->setVisible(invoice_choices::instantPaymentOffered(data));
}
