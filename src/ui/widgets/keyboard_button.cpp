/*
 * Paints a single keypad key and turns mouse input into a tap or a long press. Pressing the left
 * button starts a timer; its timeout runs longPress(), while an earlier release inside the key
 * runs press(). m_longPressed carries the outcome from the timeout to the release, so that one
 * touch does not do both. A tap on a text key appends to the shared controller, and one on an icon
 * key only calls back.
 */
#include "widgets/keyboard_button.h"

#include "localization/theme_applier.h"
#include "utils/icons.h"
#include "utils/text_controller.h"
#include "widgets/primitives/painted_button_accessible.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

KeyboardButton::KeyboardButton(KeyboardButtonOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_longPressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("keyboardButton"));
    // A button to a screen reader, named by its caption; icon and glyph keys get a name from
    // whoever knows what they mean.
    painted_button_accessible::expose(staticMetaObject.className(),
        { [](QWidget* key) { static_cast<KeyboardButton*>(key)->press(); },
            [](const QWidget* key) { return static_cast<const KeyboardButton*>(key)->text(); } });
    setCursor(Qt::PointingHandCursor);
    // Without a focus policy a tap leaves the focus in the field being typed into.
    setFocusPolicy(Qt::NoFocus);
    if (m_options.round)
        setMinimumSize(80, 80);
    else
        setFixedSize(qRound(m_options.width), qRound(m_options.height));
    m_longPressTimer->setSingleShot(true);
    m_longPressTimer->setInterval(kLongPressMs);
    connect(m_longPressTimer, &QTimer::timeout, this, [this] {
        // Set before the callback runs, so the release that follows is already known not to be a
        // tap.
        m_longPressed = true;
        longPress();
    });
}

QColor KeyboardButton::color() const
{
    if (m_options.color)
        return *m_options.color;
    const ColorScheme& scheme = theme_applier::activeTheme().colorScheme;
    return isIconKey() ? scheme.tertiary : scheme.primary;
}

QSize KeyboardButton::sizeHint() const
{
    if (m_options.round)
        return { 80, 80 };
    return { qRound(m_options.width), qRound(m_options.height) };
}

void KeyboardButton::setKeySize(double width, double height)
{
    m_options.width = width;
    m_options.height = height;
    // A round key keeps its size, since only its minimum is set and the layout may let it grow.
    if (!m_options.round)
        setFixedSize(qRound(width), qRound(height));
    update();
}

// The callback gets the whole new text after an append and nothing for an icon key or without a
// controller. A text key refused for its length does not call back at all.
void KeyboardButton::press()
{
    if (isIconKey() || !m_options.controller) {
        if (m_options.onPressed)
            m_options.onPressed(std::nullopt);
        return;
    }
    const QString old = m_options.controller->text();
    // The length is checked before the append: with a limit of 4, a text of 3 characters still
    // takes the key and one of 4 does not.
    if (m_options.maxLength && old.size() >= *m_options.maxLength)
        return;
    const QString now = old + m_options.text;
    m_options.controller->setText(now);
    if (m_options.onPressed)
        m_options.onPressed(now);
}

void KeyboardButton::longPress()
{
    if (m_options.onLongPress)
        m_options.onLongPress();
}

void KeyboardButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_longPressed = false;
    m_longPressTimer->start();
}

void KeyboardButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_longPressTimer->stop();
    // A long press is not also a tap.
    if (!m_longPressed && rect().contains(event->position().toPoint()))
        press();
    m_longPressed = false;
}

void KeyboardButton::hideEvent(QHideEvent* event)
{
    // A key that goes away under the finger is no long press.
    m_longPressTimer->stop();
    m_longPressed = false;
    QWidget::hideEvent(event);
}

void KeyboardButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    const QRectF area = rect();
    if (m_options.round) {
        // The shorter side sets the diameter, so the key stays a circle in a cell that is not
        // square.
        const double side = qMin(area.width(), area.height());
        painter.drawEllipse(QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
    } else {
        painter.drawRoundedRect(area, 4, 4);
    }
    // Half the key height, but at least 24: a height of 40 gives 24, a height of 80 gives 40.
    const int glyphSize = m_options.round ? 36 : qMax(24, qRound(m_options.height / 2));
    painter.setPen(Qt::white);
    if (isIconKey()) {
        painter.setFont(Icons::font(glyphSize));
        painter.drawText(area, Qt::AlignCenter, Icons::glyph(m_options.icon));
    } else {
        QFont font = this->font();
        font.setBold(true);
        font.setPixelSize(glyphSize);
        // Scaled down until the caption fits the key.
        while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(m_options.text) > area.width() - 4)
            font.setPixelSize(font.pixelSize() - 1);
        painter.setFont(font);
        // The shrinking stops at 8 pixels; a caption still too wide then is cut with an ellipsis,
        // within the same 4-pixel margin the loop used.
        const QString caption = QFontMetrics(font).elidedText(m_options.text, Qt::ElideRight, int(area.width()) - 4);
        painter.drawText(area, Qt::AlignCenter, caption);
    }
    if (!m_options.subtitle.isEmpty()) {
        QFont small = this->font();
        small.setPixelSize(14);
        small.setBold(false);
        painter.setFont(small);
        painter.drawText(area.adjusted(0, 0, -5, -5), Qt::AlignRight | Qt::AlignBottom, m_options.subtitle);
    }
}
