#pragma once

#include <QStyledItemDelegate>

// One import row as a card: the article name in bold, below it the outcome icon and text in the
// outcome's colour, at most three lines, the last cut with an ellipsis. Texts are drawn as plain
// text: article names and errors come from the middleware.
class ImportResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kMaxOutcomeLines = 3;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The lines `text` takes in `width`, at most kMaxOutcomeLines, the last elided when more follow.
    static QStringList outcomeLines(const QString& text, const QFont& font, int width);
};
