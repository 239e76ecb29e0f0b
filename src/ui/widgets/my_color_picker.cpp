#include "widgets/my_color_picker.h"

#include "utils/icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 10;
constexpr int kHeight = 100;

} // namespace

MyColorPicker::MyColorPicker(std::function<void(const QColor&)> onChanged, QList<QColor> colors,
                             std::optional<QColor> pickedColor, double size, QWidget* parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_colors(std::move(colors))
    , m_picked(std::move(pickedColor))
    , m_size(qRound(size))
    , m_scroll(new QScrollArea)
    , m_canvas(new QWidget)
{
    setObjectName(QStringLiteral("myColorPicker"));
    setFixedHeight(kHeight);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The swatches are picked by pointer; the frame itself shows no focus, so Tab passes it by.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_canvas);
    m_canvas->installEventFilter(this);
    // The grid follows the viewport, which takes its width after the picker's own resize.
    m_scroll->viewport()->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scroll);
}

int MyColorPicker::checkedIndex() const
{
    if (!m_picked)
        return -1;
    // By value, all four channels.
    for (int i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i].rgba() == m_picked->rgba())
            return i;
    }
    return -1;
}

QRect MyColorPicker::swatchRect(int index) const
{
    const int available = qMax(m_size, m_scroll->viewport()->width());
    const int columns = qMax(1, (available + kGap) / (m_size + kGap));
    return { (index % columns) * (m_size + kGap), (index / columns) * (m_size + kGap), m_size, m_size };
}

void MyColorPicker::layoutGrid()
{
    const int rows = m_colors.isEmpty() ? 0 : swatchRect(int(m_colors.size()) - 1).bottom() + 1;
    m_canvas->resize(m_scroll->viewport()->width(), rows);
}

void MyColorPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutGrid();
}

void MyColorPicker::pick(int index)
{
    if (index < 0 || index >= m_colors.size())
        return;
    const QColor color = m_colors[index];
    if (m_onChanged)
        m_onChanged(color);
    m_picked = color;
    m_canvas->update();
}

void MyColorPicker::paintGrid(QWidget* canvas)
{
    QPainter painter(canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const int checked = checkedIndex();
    for (int i = 0; i < m_colors.size(); ++i) {
        const QRectF cell = QRectF(swatchRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QColor(0xFFE0E0E0), 1));
        painter.setBrush(m_colors[i]);
        painter.drawEllipse(cell);
        if (i == checked) {
            painter.setPen(Qt::white);
            painter.setFont(Icons::font(m_size / 2));
            painter.drawText(cell, Qt::AlignCenter, Icons::glyph(QStringLiteral("check")));
        }
    }
}

bool MyColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    if (watched == m_canvas) {
        if (event->type() == QEvent::Paint) {
            paintGrid(m_canvas);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            for (int i = 0; i < m_colors.size(); ++i) {
                if (swatchRect(i).contains(at)) {
                    pick(i);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
