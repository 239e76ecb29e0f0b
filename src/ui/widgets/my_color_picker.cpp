/*
 * Swatches are painted by hand on one canvas widget inside a scroll area, so a swatch is only an
 * index and the rectangle that swatchRect() works out for it. The picker filters the canvas's
 * events to paint the grid and take taps, and the viewport's to lay the grid out again at a new
 * size. Taps and keys both end in pick(), which tells the caller, moves the check mark and informs
 * assistive tools. The focus ring is a separate overlay that reads the current index from the
 * picker, so it needs a repaint after a pick, a scroll or a new layout.
 */
#include "widgets/my_color_picker.h"

#include "localization/focus_ring_colour.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "widgets/color_swatches_accessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 10;
// The ring's margins come off this: the viewport is left with 100 - 2 * 3 = 94.
constexpr int kHeight = 100;
// The focus ring: 3 wide just outside the swatch (into the gap, or into the picker's margin for
// the swatches at the grid's edge), so that 2 of it stand out whole where the edge is smoothed.
constexpr int kRingReach = 3;

// Drawn over the picker so that the ring of an edge swatch is not cut by the scrolled viewport.
class SwatchRing : public QWidget {
public:
    explicit SwatchRing(MyColorPicker* picker)
        : QWidget(picker)
        , m_picker(picker)
    {
        // The ring widget covers the whole picker while shown; without this it would take the taps
        // meant for the swatches.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int index = m_picker->currentIndex();
        if (index < 0)
            return;
        const QWidget* grid = m_picker->scrollArea()->widget();
        const QRect swatch = m_picker->swatchRect(index);
        // The pen is centred on its path: moved out by 1.5, a stroke 3 wide runs from the swatch's
        // edge to 3 outside it.
        const QRectF ring = QRectF(QRect(grid->mapTo(m_picker, swatch.topLeft()), swatch.size()))
                                .adjusted(-kRingReach / 2.0, -kRingReach / 2.0, kRingReach / 2.0, kRingReach / 2.0);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(focus_ring::onGround(m_picker->palette().color(QPalette::Window)), kRingReach));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
    }

private:
    MyColorPicker* m_picker;
};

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
    , m_ring(new SwatchRing(this))
{
    color_swatches_accessible::install();
    setObjectName(QStringLiteral("myColorPicker"));
    setFixedHeight(kHeight);
    // The grid is one Tab stop, walked by the arrow keys; a tap does not take the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(translate(QStringLiteral("groupSelectColor")));
    m_current = checkedIndex() >= 0 ? checkedIndex() : (m_colors.isEmpty() ? -1 : 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_canvas);
    m_canvas->installEventFilter(this);
    // The grid follows the viewport, which takes its width after the picker's own resize.
    m_scroll->viewport()->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kRingReach, kRingReach, kRingReach, kRingReach);
    column->addWidget(m_scroll);
    // The ring is no child of the canvas and does not scroll with it, so it is redrawn at the
    // swatch's new place.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_ring, qOverload<>(&QWidget::update));
}

QString MyColorPicker::colorName(const QColor& color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toUpper();
}

// Where the list holds the same colour twice, the first one wears the mark.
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

int MyColorPicker::columns() const
{
    const int available = qMax(m_size, m_scroll->viewport()->width());
    // The last swatch of a row needs no gap after it, hence the gap added to the width. At 300
    // wide and size 42 this gives 310 / 52 = 5; a sixth would need 302.
    return qMax(1, (available + kGap) / (m_size + kGap));
}

QRect MyColorPicker::swatchRect(int index) const
{
    const int perRow = columns();
    return { (index % perRow) * (m_size + kGap), (index / perRow) * (m_size + kGap), m_size, m_size };
}

void MyColorPicker::layoutGrid()
{
    // A height in pixels, not a number of rows. bottom() is the last pixel inside the swatch,
    // hence the + 1: twelve swatches of 42 in five columns end with one at y 104, so the grid is
    // 146 high.
    const int rows = m_colors.isEmpty() ? 0 : swatchRect(int(m_colors.size()) - 1).bottom() + 1;
    m_canvas->resize(m_scroll->viewport()->width(), rows);
    // The rows change with the width: keep the swatch under the keys in view.
    if (hasFocus())
        showCurrent();
    m_ring->update();
}

void MyColorPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_ring->setGeometry(rect());
    layoutGrid();
}

void MyColorPicker::pick(int index)
{
    if (index < 0 || index >= m_colors.size())
        return;
    // Taken before m_picked changes, or the swatch that loses the mark could not be announced.
    const int before = checkedIndex();
    const QColor color = m_colors[index];
    // The caller hears of the pick first: during the call pickedColor() still gives the old
    // colour. Picking the marked swatch again calls it again. The picker must outlive the call, as
    // its members are used afterwards.
    if (m_onChanged)
        m_onChanged(color);
    m_picked = color;
    m_current = index;
    m_canvas->update();
    showCurrent();

    if (before != index) {
        QAccessible::State checked;
        checked.checked = true;
        // Both swatches changed state, the one losing the mark and the one gaining it; before is
        // -1 when nothing was marked.
        for (const int changed : { before, index }) {
            if (changed < 0)
                continue;
            QAccessibleStateChangeEvent event(this, checked);
            event.setChild(changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    // The keyboard stays on the same widget while the swatch under it changes, so Qt has no focus
    // change of its own to report.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

void MyColorPicker::showCurrent()
{
    if (m_current < 0)
        return;
    // The ring as well as the swatch.
    const QRect swatch = swatchRect(m_current);
    // Measured from the swatch's centre: at size 42 it is 21 + 3 = 24 each way.
    const int margin = m_size / 2 + kRingReach;
    m_scroll->ensureVisible(swatch.center().x(), swatch.center().y(), margin, margin);
    m_ring->update();
}

void MyColorPicker::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys on the number pad carry the keypad modifier, so that one is let through. Other
    // modifiers, and any key on an empty grid, go to the base class.
    if (m_current < 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -columns();
        break;
    case Qt::Key_Down:
        step = columns();
        break;
    case Qt::Key_Space:
        pick(m_current);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // At the grid's edge the key does nothing, and does not scroll the form either.
    const int target = m_current + step;
    // Left and Right run on across row ends: in five columns, Right goes from 4 to 5. With twelve
    // colours, Down from 8 would be 13, past the end, so the pick stays.
    if (target >= 0 && target < m_colors.size())
        pick(target);
    event->accept();
}

void MyColorPicker::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_ring->show();
    // The scroll area joined the picker after the ring was made and so lies above it; unraised,
    // the ring would be hidden beneath.
    m_ring->raise();
    showCurrent();
}

void MyColorPicker::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_ring->hide();
}

void MyColorPicker::paintGrid(QWidget* canvas)
{
    QPainter painter(canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const int checked = checkedIndex();
    for (int i = 0; i < m_colors.size(); ++i) {
        // Drawn in by half a pixel so that the outline, 1 wide, stays within the swatch's
        // rectangle and is not cut at the canvas's edge.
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
    // Not consumed: the event still goes on to its usual handling below.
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
                // The event's position and swatchRect() share the canvas's coordinates. The square
                // around the circle counts as the swatch; a release in a gap picks nothing.
                if (swatchRect(i).contains(at)) {
                    pick(i);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
