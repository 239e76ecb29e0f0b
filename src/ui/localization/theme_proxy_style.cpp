#include "localization/theme_proxy_style.h"

#include "localization/focus_ring_colour.h"
#include "utils/scale.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace {

bool hasKeyboard(const QStyleOption* option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

bool isMarkedRow(const QStyleOption* option)
{
    return (option->state & QStyle::State_Selected) && (option->state & QStyle::State_Enabled);
}

// The list of an open drop-down, whose rows are drawn as item view rows where the drop-down has a
// plain item delegate (otherwise they are drawn as menu rows).
bool isDropDownList(const QWidget* widget)
{
    return widget && widget->parentWidget() && widget->parentWidget()->inherits("QComboBoxPrivateContainer");
}

} // namespace

ThemeProxyStyle::ThemeProxyStyle(QColor selectedColor, QColor focusColor)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_selectedColor(selectedColor)
    , m_focusColor(focusColor)
{
}

void ThemeProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        if ((option->state & State_On) && (option->state & State_Enabled)) {
            drawSelectedIndicator(element, option, painter, widget);
            return;
        }
        break;
    case PE_FrameFocusRect:
        // A button rings along its own edge (the style sheet's border): a second frame round its
        // label would only cut into the letters.
        if (qobject_cast<const QAbstractButton*>(widget))
            return;
        // Fusion's dotted or tinted frame does not stand out from a light ground.
        drawFocusRing(option->rect, painter);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // A check box or radio button rings its whole row rather than its label alone, which can be
    // short beside a wide row.
    if (element == CE_MenuItem && isMarkedRow(option)) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType != QStyleOptionMenuItem::Separator) {
            drawMarkedRow(element, *item, painter, widget);
            return;
        }
    }
    if (element == CE_ItemViewItem && isMarkedRow(option) && isDropDownList(widget)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            drawMarkedRow(element, *item, painter, widget);
            return;
        }
    }
    if ((element == CE_CheckBox || element == CE_RadioButton) && hasKeyboard(option)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton plain(*button);
            plain.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            drawFocusRing(option->rect, painter);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // The current tab of a tab bar that holds the keyboard (its shape, which a style sheet that
    // styles the tabs' texts still leaves to this style).
    if (element == CE_TabBarTabShape && hasKeyboard(option))
        drawFocusRing(option->rect, painter);
}

void ThemeProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_ComboBox || control == CC_SpinBox || control == CC_Slider) && hasKeyboard(option))
        drawFocusRing(option->rect, painter);
}

QRect ThemeProxyStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                     const QWidget* widget) const
{
    // A slider's groove and handle keep clear of its ends, where the ring runs: a filled groove
    // reaching the edge would break the ring where their colours meet. Drawing and hit-testing
    // both come through here, so the handle is where it is drawn.
    if (control == CC_Slider) {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            QStyleOptionSlider inside(*slider);
            const int clear = Scale::px(3);
            inside.rect = slider->orientation == Qt::Horizontal ? slider->rect.adjusted(clear, 0, -clear, 0)
                                                                : slider->rect.adjusted(0, clear, 0, -clear);
            return QProxyStyle::subControlRect(control, &inside, part, widget);
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

void ThemeProxyStyle::drawSelectedIndicator(PrimitiveElement element, const QStyleOption* option,
                                            QPainter* painter, const QWidget* widget) const
{
    // Fusion paints the mark in the text colour darkened by a fifth: hand it the selection colour
    // lightened by as much. The option is copied as its own type so that nothing is sliced off.
    const QColor mark = m_selectedColor.lighter(120);
    const auto drawWith = [&](auto copy) {
        copy.palette.setColor(QPalette::Text, mark);
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    };
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        drawWith(QStyleOptionButton(*button));
    else if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option))
        drawWith(QStyleOptionViewItem(*item));
    else
        drawWith(QStyleOption(*option));
}

template <typename Option>
void ThemeProxyStyle::drawMarkedRow(ControlElement element, const Option& option, QPainter* painter,
                                    const QWidget* widget) const
{
    // A light tint of the selection colour, its text as on any row, and the ring round it.
    Option marked(option);
    QColor tint = option.palette.color(QPalette::Highlight);
    tint.setAlpha(40);
    const QColor fill = focus_ring::over(tint, option.palette.color(QPalette::Base));
    marked.palette.setColor(QPalette::Highlight, fill);
    marked.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::Text));
    QProxyStyle::drawControl(element, &marked, painter, widget);
    // A menu's rows reach under its frame (a line of at least a pixel): the ring stays inside it.
    QRect ringed = option.rect;
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        const int frame = std::max(1, proxy()->pixelMetric(PM_MenuPanelWidth, &option, widget));
        ringed &= menu->rect().adjusted(frame, frame, -frame, -frame);
    }
    focus_ring::paint(*painter, QRectF(ringed), focus_ring::ringOver({ fill }));
}

void ThemeProxyStyle::drawFocusRing(const QRect& rect, QPainter* painter) const
{
    const int width = Scale::px(2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(m_focusColor, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = width / 2.0;
    painter->drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
}
