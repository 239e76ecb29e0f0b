/*
 * Draws a text wrapped to the widget's width, with at least one line allowed. Measuring and
 * painting both go through layoutLines(), so the height asked for matches the lines drawn at the
 * same width.
 */
#include "widgets/article_row/elided_label.h"
#include "utils/wrapped_lines.h"

#include <QFontMetrics>
#include <QPainter>

ElidedLabel::ElidedLabel(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(qMax(1, maxLines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QStringList ElidedLabel::layoutLines(int width) const
{
    // Without a usable width the text counts as one unbroken line.
    if (width <= 0 || m_text.isEmpty())
        return m_text.isEmpty() ? QStringList() : QStringList { m_text };
    return wrappedLines(m_text, font(), width, m_maxLines);
}

QStringList ElidedLabel::visibleLines() const
{
    return layoutLines(width());
}

int ElidedLabel::heightForWidth(int width) const
{
    // An empty text still takes the height of one line.
    const int count = qMax<qsizetype>(1, layoutLines(width).size());
    return QFontMetrics(font()).lineSpacing() * count;
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { qMin(metrics.horizontalAdvance(m_text), 400), metrics.lineSpacing() };
}

QSize ElidedLabel::minimumSizeHint() const
{
    return { 0, QFontMetrics(font()).lineSpacing() };
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics(font());
    // drawText() takes the baseline, so the first line starts one ascent down.
    int y = metrics.ascent();
    for (const QString& line : layoutLines(width())) {
        // Stops at the first line whose top is at or below the bottom edge; a line that fits only
        // in part is still drawn.
        if (y - metrics.ascent() >= height())
            break;
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}
