/*
 * Draws icons as text in an icon font. A name is looked up in a table parsed from a bundled
 * resource, which gives the single code point that the font shows as the icon; pixmap() paints it
 * onto a transparent square and icon() wraps the result. The table and the family name are
 * function-local statics, filled at the first call and shared from then on, so a failed load is
 * not tried again.
 */
#include "utils/icons.h"

#include "utils/scale.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegularExpression>

namespace {

Q_LOGGING_CATEGORY(lcIcons, "esir.icons")

const QString kFontPath = QStringLiteral(":/icons/MaterialIcons-Regular.ttf");
const QString kNamesPath = QStringLiteral(":/icons/_variables.scss");

QString loadFamily()
{
    const int id = QFontDatabase::addApplicationFont(kFontPath);
    const QStringList families = id < 0 ? QStringList {} : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCWarning(lcIcons) << "the icon font could not be loaded";
        return QStringLiteral("Material Icons");
    }
    return families.first();
}

// Cuts at most one suffix: "home_outlined" gives "home", and a name without one comes back
// unchanged.
QString baseName(QString name)
{
    for (const auto& suffix : { QStringLiteral("_outlined"), QStringLiteral("_rounded"), QStringLiteral("_sharp") }) {
        if (name.endsWith(suffix)) {
            name.chop(suffix.size());
            break;
        }
    }
    return name;
}

} // namespace

const QHash<QString, QString>& Icons::codepoints()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> result;
        QFile file(kNamesPath);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCWarning(lcIcons) << "the icon names could not be read";
            return result;
        }
        // Lines such as:	"payment": e8a1,
        static const QRegularExpression line(
            QRegularExpression::anchoredPattern(QStringLiteral("\\s*\"([a-z0-9_]+)\":\\s*([0-9a-f]+),?\\s*")));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& text : lines) {
            const auto match = line.match(text);
            if (!match.hasMatch())
                continue;
            bool ok = false;
            // The pattern does not limit the number of hex digits, so the conversion can still
            // overflow; such a line is skipped.
            const uint code = match.captured(2).toUInt(&ok, 16);
            if (ok)
                result.insert(match.captured(1), QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
        }
        return result;
    }();
    return map;
}

QString Icons::glyph(const QString& name)
{
    const auto& map = codepoints();
    // The full name is tried first, so a listed name that itself ends in a suffix keeps its own
    // glyph.
    const auto it = map.constFind(name);
    if (it != map.constEnd())
        return *it;
    return map.value(baseName(name));
}

QString Icons::family()
{
    static const QString family = loadFamily();
    return family;
}

QFont Icons::font(int pixelSize)
{
    QFont font(family());
    // Qt refuses a pixel size of zero or less, so 1 is the floor.
    font.setPixelSize(std::max(1, pixelSize));
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPixmap Icons::pixmap(const QString& name, const QColor& color, double logicalSize)
{
    const int side = Scale::px(logicalSize);
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels but painted in logical ones: a side of 24 at ratio 2
    // holds 48 by 48 pixels and is still drawn on as 24 by 24.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    const QString text = glyph(name);
    if (text.isEmpty()) {
        qCWarning(lcIcons) << "unknown icon" << name;
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(side));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, text);
    return pixmap;
}

QIcon Icons::icon(const QString& name, const QColor& color, double logicalSize)
{
    QIcon icon;
    icon.addPixmap(pixmap(name, color, logicalSize), QIcon::Normal);
    return icon;
}
