#include "layouts/theme_logo.h"

#include "utils/env.h"
#include "utils/scale.h"

#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>

namespace {

constexpr double kLogoWidth = 50;

// The rail is rebuilt on every status change: the logo is decoded once per size.
QPixmap scaledLogo(const QString& path, int width)
{
    static QHash<QString, QPixmap> cache;
    const QString key = path + QLatin1Char('@') + QString::number(width);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QImage image = QImageReader(path).read();
    const QPixmap pixmap = image.isNull()
        ? QPixmap()
        : QPixmap::fromImage(image.scaledToWidth(width, Qt::SmoothTransformation));
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace

QString ThemeLogo::imagePath(const QString& themeKey)
{
    // Theme keys are plain names ("blue", "deepPurple"); anything else is not a theme.
    static const QRegularExpression plainName(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]+")));
    const QString trimmed = themeKey.trimmed();
    const QString key = plainName.match(trimmed).hasMatch() ? trimmed : QStringLiteral("orange");
    return QStringLiteral(":/assets/images/%1.png").arg(key);
}

ThemeLogo::ThemeLogo(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("themeLogo"));
    setAlignment(Qt::AlignCenter);
    const int width = Scale::px(kLogoWidth);
    QPixmap logo = scaledLogo(imagePath(Env::value(QStringLiteral("THEME"), QString())), width);
    // A theme without a logo of its own shows the default theme's.
    if (logo.isNull())
        logo = scaledLogo(imagePath(QString()), width);
    if (!logo.isNull()) {
        m_hasImage = true;
        setPixmap(logo);
        setFixedSize(logo.size());
    } else {
        setFixedSize(width, width);
    }
}
