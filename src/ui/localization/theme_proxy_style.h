#pragma once

#include <QProxyStyle>

// Fusion, with check marks and radio dots drawn in the theme's selection colour while selected.
class ThemeProxyStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit ThemeProxyStyle(QColor selectedColor);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    QColor m_selectedColor;
};
