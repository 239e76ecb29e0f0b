/*
 * Builds the text lines of an article and stacks them as elided labels without gaps. lineTexts()
 * produces the strings; the constructor walks the same list with a running index and gives each
 * line its style. The two must agree on which optional lines exist: if only one of them changes
 * its condition or order, lines get the wrong style or the index runs past the end of the list.
 */
#include "widgets/article_row/article_description.h"

#include "services/translator.h"
#include "utils/formats.h"
#include "utils/scale.h"
#include "widgets/article_row/elided_label.h"

#include <QVBoxLayout>

namespace {

const QColor kDarkGrey(0x61, 0x61, 0x61);

struct LineStyle {
    int maxLines;
    std::optional<int> pixelSize; // none: the widget's own size
    bool bold;
    bool grey;
};

ElidedLabel* styledLine(const QString& text, const LineStyle& style, QWidget* parent)
{
    auto* label = new ElidedLabel(text, style.maxLines, parent);
    QFont font = label->font();
    if (style.pixelSize)
        font.setPixelSize(Scale::fontPx(*style.pixelSize));
    font.setBold(style.bold);
    label->setFont(font);
    if (style.grey) {
        // ElidedLabel paints in the colour of its foreground role, WindowText by default, so the
        // grey has to be set there.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kDarkGrey);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

QStringList ArticleDescription::lineTexts(const Article& article, const std::optional<QString>& categoryPath)
{
    QStringList lines;
    // A name "Hleb" without a unit gives "Hleb /kom".
    lines << article.name + QStringLiteral(" /") + article.uom.value_or(QStringLiteral("kom"));
    lines << translate(QStringLiteral("price")) + QStringLiteral(": ") + getDoubleInPriceFormat(article.price)
            + QStringLiteral(" (") + article.taxGroups.join(QLatin1Char(' ')) + QStringLiteral(")");
    if (article.gtin && !article.gtin->trimmed().isEmpty())
        lines << translate(QStringLiteral("barcode")) + QStringLiteral(": ") + *article.gtin;
    // Added even without an article number, with nothing after the colon, so the constructor can
    // count on this line.
    lines << translate(QStringLiteral("sifra")) + QStringLiteral(" : ")
            + (article.articleId ? QString::number(*article.articleId) : QString());
    if (categoryPath)
        lines << translate(QStringLiteral("category")) + QStringLiteral(": ") + *categoryPath;
    return lines;
}

ArticleDescription::ArticleDescription(
    const Article& article, std::optional<QString> categoryPath, QWidget* parent)
    : QWidget(parent)
    , m_lines(lineTexts(article, categoryPath))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The same test as in lineTexts(): a barcode of white space alone counts as none and takes no
    // index.
    const bool hasBarcode = article.gtin && !article.gtin->trimmed().isEmpty();
    int index = 0;
    column->addWidget(styledLine(m_lines.at(index++), { 2, std::nullopt, true, false }, this));
    column->addWidget(styledLine(m_lines.at(index++), { 2, 12, true, true }, this));
    if (hasBarcode)
        column->addWidget(styledLine(m_lines.at(index++), { 1, 11, false, true }, this));
    column->addWidget(styledLine(m_lines.at(index++), { 1, 11, false, true }, this));
    if (categoryPath)
        column->addWidget(styledLine(m_lines.at(index++), { 1, 11, false, true }, this));
    // Takes up the spare height, so that the lines stay together at the top.
    column->addStretch(1);
}
