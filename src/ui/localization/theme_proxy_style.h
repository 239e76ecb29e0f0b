#pragma once

#include <QProxyStyle>

// Fusion, with check marks and radio dots drawn in the theme's selection colour while selected,
// and keyboard focus drawn as a ring 2 pixels wide in the theme's focus colour wherever Fusion
// would only tint a frame or dot a line: pick lists, spin boxes, sliders, check boxes, radio
// buttons and tabs. (The text fields ring through the style sheet.) The row that Enter would take
// in an open menu or drop-down list shows on a light tint inside such a ring: the theme's
// selection fill alone can stand too close to the rows around it.
class ThemeProxyStyle : public QProxyStyle {
    Q_OBJECT
public:
    ThemeProxyStyle(QColor selectedColor, QColor focusColor);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;

private:
    void drawSelectedIndicator(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const;
    void drawFocusRing(const QRect& rect, QPainter* painter) const;
    template <typename Option>
    void drawMarkedRow(ControlElement element, const Option& option, QPainter* painter, const QWidget* widget) const;

    QColor m_selectedColor;
    QColor m_focusColor;
};
