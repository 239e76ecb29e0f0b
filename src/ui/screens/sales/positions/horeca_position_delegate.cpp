/*
 * Draws the cells of the positions grid from the model's roles and handles clicks on the round
 * default box. Painting goes from the back to the front: focus frame, card, selection border,
 * default box. The box has no widget of its own; paint and editorEvent both take its place from
 * defaultBox, so the drawn circle and the clickable area stay together. The click itself is handed
 * to the callback given at construction.
 */
#include "screens/sales/positions/horeca_position_delegate.h"

#include "localization/theme_applier.h"
#include "screens/sales/positions/horeca_positions_model.h"
#include "screens/sales/tiles/common_group_card.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Half of the gap is taken off each side of a cell, so two neighbouring cards end up 5 units
// apart.
constexpr double kGap = 5;
constexpr double kRadius = 5;
constexpr double kBorder = 5;

} // namespace

HorecaPositionDelegate::HorecaPositionDelegate(OnDefault onDefault, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_onDefault(std::move(onDefault))
{
}

QSize HorecaPositionDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Every cell has the same size, whatever its content; it is 100 x 100 until setCellSize is
    // called.
    return m_cell;
}

QRect HorecaPositionDelegate::defaultBox(const QRect& cell)
{
    const int side = Scale::px(16);
    // Half the gap leads to the card's edge and 3 more units lead inside it, 5.5 in all from the
    // cell's corner.
    const int inset = Scale::px(kGap / 2 + 3);
    return { cell.left() + inset, cell.top() + inset, side, side };
}

void HorecaPositionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF card = QRectF(option.rect).adjusted(Scale::exact(kGap) / 2, Scale::exact(kGap) / 2,
        -Scale::exact(kGap) / 2, -Scale::exact(kGap) / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // This comes before the check for an empty cell, so the keyboard's place can be seen on blank
    // cells too.
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's place in the grid.
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), Scale::exact(2), Qt::DashLine));
        painter->drawRoundedRect(card, Scale::exact(kRadius), Scale::exact(kRadius));
    }
    if (!index.data(HorecaPositionsModel::FilledRole).toBool()) {
        // The early return needs its own restore to balance the save above; otherwise the changed
        // pen and hint would carry over to the next cell.
        painter->restore();
        return;
    }
    const QColor color = index.data(HorecaPositionsModel::ColorRole).value<QColor>();
    const QColor text(Qt::white);
    const bool selected = index.data(HorecaPositionsModel::SelectedRole).toBool();
    CommonGroupCard::Face face;
    face.name = index.data(HorecaPositionsModel::NameRole).toString();
    const QString stored = index.data(HorecaPositionsModel::ColorTextRole).toString();
    // Without a stored colour the face keeps its default one.
    if (!stored.isEmpty())
        face.color = stored;
    face.icon = QStringLiteral("article");
    face.trailingIcon = selected ? QStringLiteral("check") : QString();
    face.subtitle = index.data(HorecaPositionsModel::TotalRole).toString();
    CommonGroupCard::paint(*painter, card, face);
    if (selected) {
        const double border = Scale::exact(kBorder);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor(0, 0, 0, 140), border));
        // A pen is centred on its path, so the path moves in by half the border, 2.5 units, to
        // keep the whole stroke on the card.
        painter->drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2),
            Scale::exact(kRadius), Scale::exact(kRadius));
    }
    if (index.data(HorecaPositionsModel::NamedRole).toBool()) {
        const QRectF box = defaultBox(option.rect);
        painter->setPen(QPen(text, Scale::exact(2)));
        // The default position gets a white disc with a tick in the card's colour; other named
        // positions show only the white ring.
        painter->setBrush(index.data(HorecaPositionsModel::DefaultRole).toBool() ? text : Qt::transparent);
        painter->drawEllipse(box);
        if (index.data(HorecaPositionsModel::DefaultRole).toBool()) {
            const QPixmap tick = Icons::pixmap(QStringLiteral("check"), color, 12);
            painter->drawPixmap(box.adjusted(2, 2, -2, -2), tick, QRectF(tick.rect()));
        }
    }
    painter->restore();
}

bool HorecaPositionDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    // The named test matches the one in paint, so a cell without a drawn box has no hidden click
    // area. The event type is checked before the cast to QMouseEvent.
    if (event->type() == QEvent::MouseButtonRelease && index.data(HorecaPositionsModel::NamedRole).toBool()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && defaultBox(option.rect).contains(mouse->position().toPoint())) {
            if (m_onDefault)
                m_onDefault(index);
            // A release on the box counts as handled even when no callback was given, and does not
            // reach the base class.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
