/*
 * Paints a tax row as text with a switch and turns clicks and keys into changes of the check
 * state. The delegate keeps no state of its own: painting reads the check state from the index,
 * and flipping writes the opposite back through the model's setData, whose change signal brings
 * the repaint.
 */
#include "screens/settings/tax_rate_delegate.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "utils/scale.h"
#include "widgets/toggle_switch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

void TaxRateDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppTheme& theme = theme_applier::activeTheme();
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    painter->save();
    QColor tint = theme.colorScheme.primary;
    tint.setAlpha(focused ? 40 : 20);
    if (focused || option.state.testFlag(QStyle::State_MouseOver))
        painter->fillRect(option.rect, tint);
    const QSize switchSize = ToggleSwitch::defaultSize();
    // If Scale::px returned its argument, a switch 50 wide in a row from x 0 to 399 would start at
    // 337 and the text would end at 325, so the two never touch.
    const QRect switchArea(option.rect.right() - Scale::px(12) - switchSize.width(),
        option.rect.center().y() - switchSize.height() / 2, switchSize.width(), switchSize.height());
    const QRect textArea = option.rect.adjusted(Scale::px(16), 0, -(switchSize.width() + Scale::px(24)), 0);
    painter->setPen(theme.textColor);
    painter->setFont(option.font);
    painter->drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, index.data().toString());
    ToggleSwitch::paint(*painter, QRectF(switchArea), index.data(Qt::CheckStateRole).toInt() == Qt::Checked,
        option.state.testFlag(QStyle::State_Enabled), false);
    // The tint alone is too faint on the light ground: the ring shows the keyboard's row.
    if (focused) {
        const QColor base = option.palette.color(QPalette::Base);
        // Both grounds the ring may lie on are passed: the plain base and the base under the focus
        // tint.
        focus_ring::paint(*painter, QRectF(option.rect), focus_ring::ringOver({ base, focus_ring::over(tint, base) }));
    }
    painter->restore();
}

QSize TaxRateDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Sets a minimum height only; taller text keeps its own height.
    size.setHeight(qMax(size.height(), Scale::px(48)));
    return size;
}

bool TaxRateDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&, const QModelIndex& index)
{
    // The base class is not called, so the whole row reacts and not just a check box area.
    bool flip = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        flip = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        flip = key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (!flip || !index.isValid())
        return false;
    // The new value comes from the model and not from what was painted, so each event flips the
    // current state.
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
