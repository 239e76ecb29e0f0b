#include "screens/sales/positions/horeca_position_delegate.h"

#include "localization/theme_applier.h"
#include "screens/sales/positions/horeca_positions_model.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kGap = 5;
constexpr double kRadius = 5;
constexpr double kBorder = 5;

QColor textOn(const QColor& background)
{
    return background.lightnessF() > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
}
} // namespace

HorecaPositionDelegate::HorecaPositionDelegate(OnDefault onDefault, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_onDefault(std::move(onDefault))
{
}

QSize HorecaPositionDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_cell;
}

QRect HorecaPositionDelegate::defaultBox(const QRect& cell)
{
    const int side = Scale::px(22);
    const int inset = Scale::px(kGap + 4);
    return { cell.left() + inset, cell.top() + inset, side, side };
}

void HorecaPositionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF card = QRectF(option.rect).adjusted(Scale::exact(kGap) / 2, Scale::exact(kGap) / 2,
        -Scale::exact(kGap) / 2, -Scale::exact(kGap) / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's place in the grid.
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), Scale::exact(2), Qt::DashLine));
        painter->drawRoundedRect(card, Scale::exact(kRadius), Scale::exact(kRadius));
    }
    if (!index.data(HorecaPositionsModel::FilledRole).toBool()) {
        painter->restore();
        return;
    }
    const QColor color = index.data(HorecaPositionsModel::ColorRole).value<QColor>();
    const QColor text = textOn(color);
    QPainterPath shape;
    shape.addRoundedRect(card, Scale::exact(kRadius), Scale::exact(kRadius));
    painter->fillPath(shape, color);
    const bool selected = index.data(HorecaPositionsModel::SelectedRole).toBool();
    if (selected) {
        const double border = Scale::exact(kBorder);
        painter->setPen(QPen(QColor(0, 0, 0, 140), border));
        painter->drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2),
            Scale::exact(kRadius), Scale::exact(kRadius));
    }
    const double pad = Scale::exact(10);
    const QRectF inner = card.adjusted(pad, pad, -pad, -pad);
    // The article icon in the middle, the name and the total below it.
    const double iconSize = std::min(std::min(inner.width(), inner.height()) * 0.3, Scale::exact(48));
    const QPixmap icon = Icons::pixmap(QStringLiteral("restaurant"), text, iconSize / Scale::factor());
    painter->drawPixmap(QRectF(inner.center().x() - iconSize / 2, inner.top() + inner.height() * 0.18, iconSize, iconSize),
        icon, QRectF(icon.rect()));
    QFont nameFont = option.font;
    nameFont.setBold(true);
    nameFont.setPixelSize(Scale::fontPx(13));
    QFont totalFont = option.font;
    totalFont.setPixelSize(Scale::fontPx(12));
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF totalMetrics(totalFont);
    double y = inner.top() + inner.height() * 0.18 + iconSize + Scale::exact(4);
    painter->setPen(text);
    const QString name = index.data(HorecaPositionsModel::NameRole).toString();
    if (!name.isEmpty() && y + nameMetrics.height() <= inner.bottom() + 1) {
        painter->setFont(nameFont);
        painter->drawText(QRectF(inner.left(), y, inner.width(), nameMetrics.height()), Qt::AlignCenter,
            nameMetrics.elidedText(name, Qt::ElideRight, inner.width()));
        y += nameMetrics.height();
    }
    const QString total = index.data(HorecaPositionsModel::TotalRole).toString();
    if (!total.isEmpty() && y + totalMetrics.height() <= card.bottom()) {
        painter->setFont(totalFont);
        painter->drawText(QRectF(inner.left(), y, inner.width(), totalMetrics.height()), Qt::AlignCenter, total);
    }
    if (selected) {
        const double check = Scale::exact(20);
        const QPixmap mark = Icons::pixmap(QStringLiteral("check"), text, 20);
        painter->drawPixmap(QRectF(inner.right() - check, inner.top(), check, check), mark, QRectF(mark.rect()));
    }
    if (index.data(HorecaPositionsModel::NamedRole).toBool()) {
        const QRectF box = defaultBox(option.rect);
        painter->setPen(QPen(text, Scale::exact(2)));
        painter->setBrush(index.data(HorecaPositionsModel::DefaultRole).toBool() ? text : Qt::transparent);
        painter->drawEllipse(box);
        if (index.data(HorecaPositionsModel::DefaultRole).toBool()) {
            const QPixmap tick = Icons::pixmap(QStringLiteral("check"), color, 16);
            painter->drawPixmap(box.adjusted(3, 3, -3, -3), tick, QRectF(tick.rect()));
        }
    }
    painter->restore();
}

bool HorecaPositionDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.data(HorecaPositionsModel::NamedRole).toBool()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && defaultBox(option.rect).contains(mouse->position().toPoint())) {
            if (m_onDefault)
                m_onDefault(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
