#include "widgets/settings_tap_row.h"

#include "keyboard/focus_return.h"
#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "utils/selection_area.h"
#include "widgets/primitives/painted_button_accessible.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace {

// A row whose pane page gave way to the page it opened leaves the keyboard on that page's first
// stop: hidden with its page, the row would pass it along the window's chain to the rail.
void keyboardToOpenedPage(const QPointer<SettingsTapRow>& row)
{
    if (!row || row->isVisible())
        return;
    const auto current = AdaptiveLayoutRoute::instance().current();
    QWidget* page = current ? current->page.data() : nullptr;
    if (page && page->isVisible() && !page->isAncestorOf(QApplication::focusWidget()))
        focus_return::focusFirstStop(page);
}

} // namespace

SettingsTapRow::SettingsTapRow(QWidget* parent)
    : QFrame(parent)
    , m_row(new QHBoxLayout(this))
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_mark(new QLabel(this))
{
    setObjectName(QStringLiteral("settingsTapRow"));
    // A screen reader hears a button named after the title, not a frame.
    painted_button_accessible::expose("SettingsTapRow",
        { [](QWidget* row) { Q_EMIT static_cast<SettingsTapRow*>(row)->tapped(); },
            [](const QWidget* row) { return static_cast<const SettingsTapRow*>(row)->titleLabel()->text(); } });
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A tap on the title opens the row like a tap anywhere else on it.
    SelectionArea::markTapTarget(this);
    setMinimumHeight(Scale::px(48));
    m_row->setContentsMargins(Scale::px(16), Scale::px(6), Scale::px(12), Scale::px(6));
    m_row->setSpacing(Scale::px(12));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Scale::px(2));
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    m_subtitle->setVisible(false);
    QPalette secondary = m_subtitle->palette();
    secondary.setColor(QPalette::WindowText, theme_applier::activeTheme().secondaryTextColor);
    m_subtitle->setPalette(secondary);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_row->addLayout(texts, 1);
    m_trailingAt = m_row->count();
    m_row->addWidget(m_mark);
    m_mark->setVisible(false);
}

void SettingsTapRow::setTitle(const QString& text)
{
    m_title->setText(text);
}

void SettingsTapRow::setSubtitle(const QString& text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
    setAccessibleDescription(text);
}

void SettingsTapRow::setMark(Mark mark)
{
    m_markKind = mark;
    QString icon;
    switch (mark) {
    case Mark::none:
        break;
    case Mark::arrow:
        icon = QStringLiteral("arrow_forward_ios");
        break;
    case Mark::expand:
        icon = QStringLiteral("expand_more");
        break;
    case Mark::collapse:
        icon = QStringLiteral("expand_less");
        break;
    }
    m_mark->setVisible(!icon.isEmpty());
    if (!icon.isEmpty())
        m_mark->setPixmap(
            Icons::pixmap(icon, theme_applier::activeTheme().iconColor, mark == Mark::arrow ? 16 : 24));
}

void SettingsTapRow::setLeading(QWidget* widget)
{
    m_row->insertWidget(0, widget);
    ++m_trailingAt;
}

void SettingsTapRow::setLargeTitle(bool large)
{
    QFont font = m_title->font();
    font.setPixelSize(Scale::fontPx(large ? 18 : 15));
    font.setBold(large);
    m_title->setFont(font);
}

void SettingsTapRow::addTrailing(QWidget* widget)
{
    m_row->insertWidget(m_trailingAt++, widget);
    // A control that takes the keyboard itself (a pick list) is named after the row's title, which
    // a screen reader would otherwise never hear with it.
    if (widget->focusPolicy() & Qt::TabFocus)
        m_title->setBuddy(widget);
}

void SettingsTapRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        tap();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void SettingsTapRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_enterTaps) {
            event->ignore();
            return;
        }
        event->accept();
        tap();
        return;
    case Qt::Key_Space:
        event->accept();
        tap();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void SettingsTapRow::tap()
{
    const QPointer<SettingsTapRow> self(this);
    Q_EMIT tapped();
    keyboardToOpenedPage(self);
}

void SettingsTapRow::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QColor tint = theme_applier::activeTheme().colorScheme.primary;
    tint.setAlpha(40);
    painter.fillRect(rect(), tint);
    // The tint alone is too faint on a light ground: the ring is what shows the keyboard. It is
    // set off from the tint inside it as well as from the row's own ground.
    const QColor ground = palette().color(backgroundRole());
    focus_ring::paint(painter, QRectF(rect()), focus_ring::ringOver({ ground, focus_ring::over(tint, ground) }));
}
