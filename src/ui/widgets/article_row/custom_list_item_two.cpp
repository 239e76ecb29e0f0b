/*
 * Lays out a tappable list row and turns mouse events into a delayed call of the tap action. A
 * left press sets m_pressed, which makes paintEvent() tint the row; the release clears it and, if
 * it was a tap, starts a timer that runs m_onTap. The arrow button calls the same action directly,
 * without passing through the row's press state.
 */
#include "widgets/article_row/custom_list_item_two.h"

#include "localization/theme_applier.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "utils/selection_area.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

CustomListItemTwo::CustomListItemTwo(QWidget* thumbnail, QWidget* body, Options options, QWidget* parent)
    : QWidget(parent)
    , m_thumbnail(thumbnail)
    , m_body(body)
    , m_onTap(std::move(options.onTap))
{
    setObjectName(QStringLiteral("customListItemTwo"));
    setFixedHeight(Scale::px(options.height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The row's texts are its face: a tap on them is a tap on the row.
    SelectionArea::markTapTarget(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, Scale::px(3), 0, Scale::px(3));
    row->setSpacing(0);
    // The row becomes the parent of the widgets handed in and so deletes them with itself.
    m_thumbnail->setParent(this);
    row->addWidget(m_thumbnail);
    row->addSpacing(Scale::px(20));
    m_body->setParent(this);
    row->addWidget(m_body, 1);
    if (!options.hideArrow) {
        m_arrow = new QToolButton(this);
        m_arrow->setObjectName(QStringLiteral("rowArrow"));
        m_arrow->setIcon(Icons::icon(QStringLiteral("arrow_right"), theme_applier::activeTheme().iconColor));
        m_arrow->setIconSize(Scale::size(24, 24));
        connect(m_arrow, &QToolButton::clicked, this, [this] {
            if (m_onTap)
                m_onTap();
        });
        row->addWidget(m_arrow);
    }
    if (options.trailing) {
        options.trailing->setParent(this);
        row->addWidget(options.trailing);
    }
}

void CustomListItemTwo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The leading picture stays square at the row's inner height.
    const int side = height() - Scale::px(6);
    // At a scale of 1 the default height of 90 leaves 84, the height less the 3 pixel margins
    // above and below.
    m_thumbnail->setFixedSize(side, side);
}

void CustomListItemTwo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void CustomListItemTwo::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before m_pressed is cleared. Dragging off the row and releasing there cancels the tap,
    // though the tint still goes away.
    const bool tapped
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    if (tapped && m_onTap) {
        // The press shows first; the row may be gone by the time the action runs.
        QPointer<CustomListItemTwo> self(this);
        // With the row as the timer's context, the call is dropped if the row is destroyed within
        // the delay.
        QTimer::singleShot(kTapDelayMs, this, [self] {
            if (self && self->m_onTap)
                self->m_onTap();
        });
    }
    QWidget::mouseReleaseEvent(event);
}

void CustomListItemTwo::paintEvent(QPaintEvent*)
{
    if (!m_pressed)
        return;
    QPainter painter(this);
    QColor splash = theme_applier::activeTheme().colorScheme.tertiary;
    splash.setAlphaF(0.25);
    // Children paint after their parent, so the tint lies behind the picture and the texts.
    painter.fillRect(rect(), splash);
}
