#include "widgets/navigation_rail.h"

#include "utils/scale.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Later, not now: the old widget may be the one whose click asked for the change.
void retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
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
}

void NavigationRail::setDestinations(const QList<NavigationRailDestination>& destinations)
{
    m_destinations = destinations;
    while (m_buttons.size() > destinations.size())
        delete m_buttons.takeLast();
    while (m_buttons.size() < destinations.size()) {
        auto* button = new QToolButton(this);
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
    retire(m_leading);
    m_leading = leading;
    if (leading)
        m_layout->insertWidget(0, leading, 0, Qt::AlignHCenter);
}

void NavigationRail::setTrailing(QWidget* trailing)
{
    retire(m_trailing);
    m_trailing = trailing;
    if (trailing)
        m_layout->addWidget(trailing, 0, Qt::AlignHCenter);
}

QToolButton* NavigationRail::destinationButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void NavigationRail::refreshButtons()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton* button = m_buttons.at(i);
        const NavigationRailDestination& d = m_destinations.at(i);
        const bool selected = i == m_selected;
        button->setIcon(selected && !d.selectedIcon.isNull() ? d.selectedIcon : d.icon);
        button->setIconSize(Scale::size(24, 24));
        button->setText(d.label);
        button->setToolTip(d.label);
        button->setToolButtonStyle(m_extended ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        button->setSizePolicy(m_extended ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setMinimumHeight(Scale::px(48));
        if (button->property("selected").toBool() != selected) {
            button->setProperty("selected", selected);
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
}
