#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QString>

// The Material Icons font, drawn by icon name ("payment", "arrow_back"). Only the filled style
// exists: names ending in "_outlined", "_rounded" or "_sharp" draw the filled glyph.
class Icons {
public:
    // The glyph of `name` as text; empty for an unknown name.
    static QString glyph(const QString& name);
    static bool contains(const QString& name) { return !glyph(name).isEmpty(); }
    // The icon font at `pixelSize`, without fallback to other fonts.
    static QFont font(int pixelSize);
    // An icon painted in `color`, `logicalSize` pixels square (scaled).
    static QIcon icon(const QString& name, const QColor& color, double logicalSize = 24);
    static QPixmap pixmap(const QString& name, const QColor& color, double logicalSize = 24);
    static QString family();

private:
    static const QHash<QString, QString>& codepoints();
};
