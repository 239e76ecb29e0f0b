#include "widgets/navigation_rail.h"

#include "utils/scale.h"
#include "widgets/menu_item_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The rail's narrow width: the column in which icons, logo and arrow stand in both widths.
constexpr double kColumnWidth = 72;

// A box as wide as the narrow rail with `content` centred in it. Kept at the left edge, it puts the
// logo and the arrow in the icons' column also while the rail is widened.
QWidget* inColumn(QWidget* content)
{
    auto* box = new QWidget;
    box->setFixedWidth(Scale::px(kColumnWidth));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    return box;
}

// Later, not now: the old widget may be the one whose click asked for the change.
void retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

// The controls of an end that the keyboard reaches, in order.
QList<QWidget*> stopsOf(QWidget* end)
{
    QList<QWidget*> stops;
    for (QWidget* control : end->findChildren<QWidget*>()) {
        if (control->focusPolicy() & Qt::TabFocus)
            stops << control;
    }
    return stops;
}

// The control of `replacement` that stands where `control` stood in `old`: the one of the same
// name, else the one at the same place.
QWidget* counterpartOf(QWidget* control, QWidget* old, QWidget* replacement)
{
    const QList<QWidget*> stops = stopsOf(replacement);
    if (!control->objectName().isEmpty()) {
        for (QWidget* stop : stops) {
            if (stop->objectName() == control->objectName())
                return stop;
        }
    }
    const auto at = stopsOf(old).indexOf(control);
    return at >= 0 && at < stops.size() ? stops.at(at) : nullptr;
}

} // namespace

NavigationRail::NavigationRail(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_destinationsLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("navigationRail"));
    m_layout->setContentsMargins(0, Scale::px(8), 0, Scale::px(8));
    m_layout->setSpacing(Scale::px(8));
    m_destinationsLayout->setSpacing(Scale::px(4));
    m_layout->addLayout(m_destinationsLayout);
    m_layout->addStretch();
    // Widened, the destinations keep their icons where the narrow rail has them, labels beside.
    setStyleSheet(QStringLiteral("QToolButton#railDestination[extended=\"true\"] { padding-left: %1px; }")
                      .arg(Scale::px((kColumnWidth - kBadgedIconSide) / 2) - Scale::px(2)));
}

void NavigationRail::setDestinations(const QList<NavigationRailDestination>& destinations)
{
    m_destinations = destinations;
    while (m_buttons.size() > destinations.size())
        delete m_buttons.takeLast();
    while (m_buttons.size() < destinations.size()) {
        auto* button = new MenuItemButton(this);
        button->setObjectName(QStringLiteral("railDestination"));
        button->setAutoRaise(true);
        const int index = static_cast<int>(m_buttons.size());
        connect(button, &QToolButton::clicked, this, [this, index] { Q_EMIT destinationSelected(index); });
        m_destinationsLayout->addWidget(button);
        m_buttons << button;
    }
    refreshButtons();
}

void NavigationRail::setSelectedIndex(int index)
{
    m_selected = index;
    refreshButtons();
}

void NavigationRail::setExtended(bool extended)
{
    m_extended = extended;
    refreshButtons();
}

void NavigationRail::setLeading(QWidget* leading)
{
    QPointer<QWidget> old = m_leading;
    m_leading = leading ? inColumn(leading) : nullptr;
    if (leading)
        m_layout->insertWidget(0, m_leading, 0, Qt::AlignLeft);
    replaceEnd(old, m_leading);
}

void NavigationRail::setTrailing(QWidget* trailing)
{
    QPointer<QWidget> old = m_trailing;
    m_trailing = trailing ? inColumn(trailing) : nullptr;
    if (trailing) {
        m_layout->addWidget(m_trailing, 0, Qt::AlignLeft);
        // Made later than the destinations, it would come last in the window's Tab order; it is
        // read right after them.
        QWidget* previous = m_buttons.isEmpty() ? nullptr : m_buttons.last();
        for (QWidget* control : m_trailing->findChildren<QWidget*>()) {
            if (!previous || !(control->focusPolicy() & Qt::TabFocus))
                continue;
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    replaceEnd(old, m_trailing);
}

void NavigationRail::replaceEnd(QWidget* old, QWidget* replacement)
{
    // Pressed by a key, the arrow that widens the rail is made anew under the keyboard: its
    // counterpart in the new end takes the keyboard before the old one hides, or Qt would hand it
    // on to whatever follows in the window.
    QWidget* focused = QApplication::focusWidget();
    if (old && replacement && old->isAncestorOf(focused)) {
        if (QWidget* counterpart = counterpartOf(focused, old, replacement)) {
            replacement->show();
            counterpart->setFocus(Qt::OtherFocusReason);
        }
    }
    retire(old);
}

QToolButton* NavigationRail::destinationButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void NavigationRail::refreshButtons()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        MenuItemButton* button = m_buttons.at(i);
        const NavigationRailDestination& d = m_destinations.at(i);
        const bool selected = i == m_selected;
        button->setIcon(selected && !d.selectedIcon.isNull() ? d.selectedIcon : d.icon);
        button->setIconSize(Scale::size(kBadgedIconSide, kBadgedIconSide));
        publishBadge(button, d.badge, button->iconSize());
        button->setText(d.label);
        button->setToolTip(d.label);
        button->setAvailable(d.enabled);
        button->setToolButtonStyle(m_extended ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        button->setSizePolicy(m_extended ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setMinimumHeight(Scale::px(48));
        if (button->property("selected").toBool() != selected
            || button->property("extended").toBool() != m_extended) {
            button->setProperty("selected", selected);
            button->setProperty("extended", m_extended);
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
}
