#include "screens/settings/settings_page.h"

#include "keyboard/first_focus.h"
#include "services/translator.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/scale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

SettingsPage::SettingsPage(const QString& titleKey, QWidget* body, QWidget* parent)
    : QWidget(parent)
    , m_titleKey(titleKey)
    , m_heading(new QLabel(translate(titleKey)))
    , m_body(body)
{
    setObjectName(QStringLiteral("settingsPage_") + titleKey);
    // Named as its heading: the keyboard may rest on the page while its form loads.
    setAccessibleName(m_heading->text());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(8), Scale::px(8), Scale::px(8), Scale::px(8));
    column->setSpacing(Scale::px(8));
    m_heading->setObjectName(QStringLiteral("settingsPageHeading"));
    m_heading->setWordWrap(true);
    m_heading->setAlignment(Qt::AlignHCenter);
    QFont font = m_heading->font();
    font.setPixelSize(Scale::fontPx(20));
    font.setBold(true);
    m_heading->setFont(font);
    column->addWidget(m_heading);

    auto* scroll = new QScrollArea(this);
    // It only holds controls: the keyboard goes to them, and the frame shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    body->setMaximumWidth(Scale::px(600));
    // Rows keep their height at the top; a body that should fill the page says so by its policy.
    row->addWidget(body, 100, Qt::AlignTop);
    row->addStretch(1);
    scroll->setWidget(centring);
    column->addWidget(scroll, 1);
    setFocusProxy(body);
    // Opened in a sheet or beside the tree, the page gives the keyboard to its first control.
    focusFirstChildWhenShown(this);
}

void SettingsPage::closeContaining(QWidget* widget)
{
    if (!widget)
        return;
    if (Navigator* navigator = Navigator::of(widget)) {
        for (QWidget* overlay : navigator->overlays()) {
            if (overlay == widget || overlay->isAncestorOf(widget)) {
                navigator->removeOverlay(overlay);
                return;
            }
        }
    }
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    for (const LargeRouteData& page : route.history()) {
        if (page.page && (page.page == widget || page.page->isAncestorOf(widget))) {
            route.pop(widget);
            return;
        }
    }
}

void SettingsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_heading->setText(translate(m_titleKey));
        setAccessibleName(m_heading->text());
    }
}
