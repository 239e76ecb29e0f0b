/*
 * Turns stored colour texts into paintable colours and into the form the middleware gets. paint()
 * completes and checks the text, and turns to the theme's colour, then to a fixed one, when it
 * cannot be used.
 */
#include "models/catalogue/catalogue_color.h"

#include "services/theme_colors.h"

namespace catalogueColor {

namespace {

constexpr QRgb kFallback = 0xFFFFA500; // opaque orange

QColor fallback()
{
    return themeDefault().value_or(QColor::fromRgba(kFallback));
}

bool isHex(const QString& text)
{
    // Sixteen digits fill 64 bits, so the conversion in paint() cannot overflow. Checking each
    // character also keeps out a "0x" prefix, which toULongLong() would accept.
    if (text.isEmpty() || text.size() > 16)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

} // namespace

QColor paint(const std::optional<QString>& color)
{
    if (!color)
        return fallback();
    // "FFA500" becomes "ffFFA500", which is opaque; eight digits already carry their alpha.
    const QString text = color->size() == 8 ? *color : QStringLiteral("ff") + *color;
    if (!isHex(text))
        return fallback();
    // Only the low 32 bits make the colour: alpha, red, green, blue from the top down.
    const quint64 value = text.toULongLong(nullptr, 16);
    // fromRgba() keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFu));
}

std::optional<QString> written(const std::optional<QString>& color)
{
    if (color && color->size() == 8)
        return color->right(6);
    return color;
}

std::optional<QColor> themeDefault()
{
    return ThemeColors::instance().primaryColor();
}

} // namespace catalogueColor
