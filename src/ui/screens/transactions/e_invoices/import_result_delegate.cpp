/*
 * Draws an import row as a rounded card and works out the height it needs. sizeHint() and paint()
 * both take the text width from textWidthFor() and break the outcome with outcomeLines(). The gaps
 * of 6 below the title and 8 beside the icon are written out in more than one place, so a change
 * to either has to be made in each.
 */
#include "screens/transactions/e_invoices/import_result_delegate.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "screens/transactions/e_invoices/import_results_model.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "utils/wrapped_lines.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace {

// Unscaled sizes; the layout sums pass them through Scale::px().
constexpr double kCardMargin = 6;
constexpr double kCardPadding = 12;
constexpr double kOutcomeIcon = 20;

// Prefers the widget's width, as the option's rectangle need not hold the row's final width while
// sizes are being asked for. If Scale::px() leaves sizes unchanged, a width of 400 gives 400 - 36
// - 28 = 336, while 120 gives 56 and is raised to 80.
int textWidthFor(const QStyleOptionViewItem& option)
{
    const int width = option.widget ? option.widget->width() : option.rect.width();
    const int inner = width - Scale::px((kCardMargin + kCardPadding) * 2) - Scale::px(kOutcomeIcon + 8);
    return qMax(Scale::px(80), inner);
}

} // namespace

QStringList ImportResultDelegate::outcomeLines(const QString& text, const QFont& font, int width)
{
    return wrappedLines(text, font, width, kMaxOutcomeLines);
}

QSize ImportResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QFont bold = option.font;
    bold.setBold(true);
    // An empty outcome still counts as one line, so the card keeps room below its title.
    const int lines = qMax<int>(1, int(outcomeLines(index.data(ImportResultsModel::OutcomeTextRole).toString(), option.font,
                                                    textWidthFor(option)).size()));
    // Title, gap, outcome lines, then margin and padding for top and bottom: (6 + 12) * 2 = 36
    // before scaling.
    const int height = QFontMetrics(bold).height() + Scale::px(6) + lines * QFontMetrics(option.font).lineSpacing()
        + Scale::px((kCardMargin + kCardPadding) * 2);
    return { Scale::px(300), height };
}

void ImportResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view paints its rows with a shared painter, so the pen, font and render hint set here
    // are put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = option.palette;
    const QRect card = option.rect.adjusted(Scale::px(kCardMargin), Scale::px(kCardMargin), -Scale::px(kCardMargin),
                                            -Scale::px(kCardMargin));
    QPainterPath path;
    path.addRoundedRect(card, Scale::px(8), Scale::px(8));
    painter->fillPath(path, palette.color(QPalette::Base));
    // The ring takes the place of the card's edge.
    const QColor edge = palette.color(QPalette::Mid);
    painter->setPen(option.state & QStyle::State_HasFocus
            ? QPen(focus_ring::onLight(theme_applier::activeTheme(), { edge, palette.color(QPalette::Base) }), Scale::px(2))
            : QPen(edge, 1));
    painter->drawPath(path);

    const QRect inner = card.adjusted(Scale::px(kCardPadding), Scale::px(kCardPadding), -Scale::px(kCardPadding),
                                      -Scale::px(kCardPadding));
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    painter->setFont(bold);
    painter->setPen(palette.color(QPalette::Text));
    const QRect title(inner.left(), inner.top(), inner.width(), boldMetrics.height());
    // Cut with the metrics of the bold font it is drawn in; those of the normal font would let a
    // long name run past the edge.
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(index.data(ImportResultsModel::ArticleNameRole).toString(), Qt::ElideRight, title.width()));

    const QColor color = index.data(ImportResultsModel::OutcomeColorRole).value<QColor>();
    const int icon = Scale::px(kOutcomeIcon);
    const int top = title.bottom() + Scale::px(6);
    Icons::icon(index.data(ImportResultsModel::OutcomeIconRole).toString(), color, kOutcomeIcon)
        .paint(painter, QRect(inner.left(), top, icon, icon));
    const int textLeft = inner.left() + icon + Scale::px(8);
    // The room left in the card wins when the row is narrower than the widget or when the minimum
    // of 80 does not fit.
    const int width = qMin(textWidthFor(option), inner.right() - textLeft);
    painter->setFont(option.font);
    painter->setPen(color);
    const int lineSpacing = QFontMetrics(option.font).lineSpacing();
    int y = top;
    for (const QString& line : outcomeLines(index.data(ImportResultsModel::OutcomeTextRole).toString(), option.font, width)) {
        painter->drawText(QRect(textLeft, y, width, lineSpacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineSpacing;
    }
    painter->restore();
}
