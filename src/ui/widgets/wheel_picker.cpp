/*
 * Fills a list with centred, equally high rows and keeps the current one in the middle of the
 * view. A change of row, by the user or through select(), centres the item and then emits
 * selectedIndexChanged.
 */
#include "widgets/wheel_picker.h"

#include "localization/theme_applier.h"

WheelPicker::WheelPicker(const QStringList& items, int initialIndex, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("wheelPicker"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont wheelFont = font();
    wheelFont.setPixelSize(42);
    const QColor primary = theme_applier::activeTheme().colorScheme.primary;
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, this);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint({ 0, kItemHeight });
        item->setFont(wheelFont);
        item->setForeground(primary);
    }
    // Runs before the connection below, so the initial row is not reported as a selection.
    select(initialIndex);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            scrollToItem(item(row), QAbstractItemView::PositionAtCenter);
            Q_EMIT selectedIndexChanged(row);
        }
    });
}

void WheelPicker::select(int index)
{
    // An index outside the list leaves the selection as it was.
    if (index < 0 || index >= count())
        return;
    setCurrentRow(index);
    // Needed even with the handler above: choosing the row that is already current emits no
    // change, yet must centre it again.
    scrollToItem(item(index), QAbstractItemView::PositionAtCenter);
}
