#pragma once

// Checks of how a screen is laid out, for widget suites: texts that are cut, and badges that hide
// their icons. Header-only: it needs QtWidgets, which only the widget suites link.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRectF>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace layout_checks {

// A short name for a widget in a failure message: class, object name and text.
inline QString describe(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1#%2 \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text.left(60));
}

// The width a single-line text needs in `widget`'s font; the widest line when it holds line feeds.
inline int textWidth(const QWidget* widget, const QString& text, bool rich)
{
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(widget->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        return static_cast<int>(document.idealWidth() + 0.99);
    }
    int widest = 0;
    const QFontMetrics metrics(widget->font());
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Every shown label without word wrap, and every shown button, that is narrower than its text:
// the text is cut. Labels that elide on purpose say so with the property "elides" = true.
inline QStringList cutTexts(const QWidget* root)
{
    QStringList found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(root));
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible() || widget->width() <= 0 || widget->property("elides").toBool())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            const bool rich = label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
            if (room < textWidth(label, label->text(), rich))
                found << describe(label, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (button->text().isEmpty())
                continue;
            // An icon-only tool button (a field's icon) never shows its text: that text is its name.
            const auto* tool = qobject_cast<const QToolButton*>(button);
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                continue;
            // A button shows its text in full at its own size hint; narrower, something is cut.
            if (button->width() < button->sizeHint().width() - 1)
                found << describe(button, button->text());
        }
    }
    return found;
}

// A badge stands at a corner of its icon when it covers at most that corner's quarter of the glyph:
// whatever of the glyph it covers lies in one quadrant.
inline bool badgeAtCorner(const QRectF& glyph, const QRectF& badge)
{
    const QRectF covered = glyph.intersected(badge);
    if (covered.isEmpty())
        return true;
    const QPointF centre = glyph.center();
    const bool oneColumn = covered.left() >= centre.x() - 0.01 || covered.right() <= centre.x() + 0.01;
    const bool oneRow = covered.top() >= centre.y() - 0.01 || covered.bottom() <= centre.y() + 0.01;
    return oneColumn && oneRow;
}

// Every shown widget whose badge covers more than a corner of its icon. Widgets that paint a badge
// over an icon publish the two rectangles as the properties "badgeIconRect" (the glyph) and
// "badgeRect", in the same coordinates.
inline QStringList misplacedBadges(const QWidget* root)
{
    QStringList found;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        const QVariant glyph = widget->property("badgeIconRect");
        const QVariant badge = widget->property("badgeRect");
        if (!glyph.isValid() || !badge.isValid())
            continue;
        if (!badgeAtCorner(glyph.toRectF(), badge.toRectF()))
            found << describe(widget, QStringLiteral("badge over the icon"));
    }
    return found;
}

// Both checks at once, each finding on a line of its own.
inline QString problems(const QWidget* root)
{
    return (cutTexts(root) + misplacedBadges(root)).join(QLatin1Char('\n'));
}

} // namespace layout_checks
