#include "localization/theme_proxy_style.h"

#include <QStyleFactory>
#include <QStyleOption>

ThemeProxyStyle::ThemeProxyStyle(QColor selectedColor)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_selectedColor(selectedColor)
{
}

void ThemeProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const bool indicator = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    if (!indicator || !(option->state & State_On) || !(option->state & State_Enabled)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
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
