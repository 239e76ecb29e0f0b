/*
 * Draws a cashier as a card with the name and one or two icons, and turns clicks on those icons
 * into signals. Painting and hit testing take their rectangles from the same two functions, so an
 * icon and its clickable square stay together. Both also ask the model's AdminRole, since an
 * administrator's row has no rights icon. The signals carry only the row number; acting on it is
 * left to the receiver.
 */
#include "screens/settings/cashier_row_delegate.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "screens/settings/cashiers_model.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kIcon = 24;

} // namespace

// With unscaled sizes, a row 400 wide and 60 high at the origin has right() 399 and its centre at
// y 29, so the square of 40 starts at x 351 and y 9.
QRect CashierRowDelegate::editArea(const QRect& rect)
{
    const int size = Scale::px(kIcon + 16);
    return { rect.right() - Scale::px(8) - size, rect.center().y() - size / 2, size, size };
}

QRect CashierRowDelegate::rightsArea(const QRect& rect)
{
    // A shift of 44 for a square of 40 leaves a gap of 4 between the two targets, before scaling.
    return editArea(rect).translated(-Scale::px(kIcon + 20), 0);
}

void CashierRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppTheme& theme = theme_applier::activeTheme();
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(Scale::px(4), Scale::px(3), -Scale::px(4), -Scale::px(3));
    // The ring takes the place of the card's divider-coloured edge.
    painter->setPen(focused ? QPen(focus_ring::onLight(theme, { theme.dividerColor }), Scale::px(2))
                            : QPen(theme.dividerColor));
    painter->setBrush(theme.cardColor);
    painter->drawRoundedRect(card, Scale::px(8), Scale::px(8));
    const bool admin = index.data(CashiersModel::AdminRole).toBool();
    const QRect edit = editArea(option.rect);
    // An administrator's name may run up to the edit icon, as the place of the rights icon is
    // free.
    const int right = admin ? edit.left() : rightsArea(option.rect).left();
    // The width gives up 16 for the left inset and 4 more to stay clear of the icon area.
    const QRect text(card.left() + Scale::px(16), card.top(), right - card.left() - Scale::px(20), card.height());
    painter->setPen(theme.textColor);
    painter->setFont(option.font);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    const int icon = Scale::px(kIcon);
    const auto drawIcon = [&](const QString& name, const QRect& area) {
        const QRect at(area.center().x() - icon / 2, area.center().y() - icon / 2, icon, icon);
        painter->drawPixmap(at, Icons::pixmap(name, theme.colorScheme.primary, kIcon));
    };
    drawIcon(QStringLiteral("edit"), edit);
    if (!admin)
        drawIcon(QStringLiteral("admin_panel_settings"), rightsArea(option.rect));
    painter->restore();
}

QSize CashierRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), Scale::px(60)));
    return size;
}

bool CashierRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!index.isValid())
        return false;
    const bool admin = index.data(CashiersModel::AdminRole).toBool();
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint at = mouse->position().toPoint();
        if (editArea(option.rect).contains(at)) {
            Q_EMIT editRequested(index.row());
            return true;
        }
        // Without the admin test, a click on the empty place would request rights for a row that
        // shows no such icon.
        if (!admin && rightsArea(option.rect).contains(at)) {
            Q_EMIT rightsRequested(index.row());
            return true;
        }
        // A click elsewhere is not consumed, so the view can treat it as a click on the row.
        return false;
    }
    return false;
}
