#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

// Paints one row of the client and company lists, 90 high: a rounded initials tile of the name,
// the text lines (each wrapped to its own number of lines, the last cut with an ellipsis; lines
// that no longer fit are left out) and, at the right, an arrow or an add button.
class ContactRowPainter {
public:
    static constexpr double kRowHeight = 90;

    enum class Trailing { none, arrow, add };

    struct TextLine {
        QString text;
        double pixelSize = 12;
        bool bold = false;
        int maxLines = 1;
    };

    static void paint(QPainter* painter, const QStyleOptionViewItem& option, const QString& avatarName,
                      const QList<TextLine>& lines, Trailing trailing);
    // Where the trailing button lies in a row at `row` (to hit-test a click on the add button).
    static QRect trailingRect(const QRect& row);
};
