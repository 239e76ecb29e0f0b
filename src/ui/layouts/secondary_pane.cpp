#include "layouts/secondary_pane.h"

#include "keyboard/escape_route.h"
#include "layouts/home_layout.h"
#include "utils/scale.h"
#include "utils/selection_area.h"
#include "utils/toast_presenter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kMaxPageWidth = 500;

} // namespace

SecondaryPane::SecondaryPane(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    // Escape on the pane's own bar closes its page, as it does inside the page.
    escape_route::onEscape(this, [this] {
        if (!m_page)
            return false;
        AdaptiveLayoutRoute::instance().pop(m_page);
        return true;
    });
    setObjectName(QStringLiteral("secondaryPane"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    refresh();
}

SecondaryPane::~SecondaryPane()
{
    release();
}

// Hands the shown page back to the route service, out of this pane's tree.
void SecondaryPane::release()
{
    if (m_page) {
        m_page->hide();
        m_page->setParent(nullptr);
    }
    m_page = nullptr;
}

void SecondaryPane::refresh()
{
    const auto current = AdaptiveLayoutRoute::instance().current();
    QWidget* page = current ? current->page.data() : nullptr;
    const bool full = current && current->fullPage;
    const bool samePage = m_frame && page == m_page && full == m_pageFull;
    if (!samePage) {
        release();
        if (m_frame) {
            m_frame->hide();
            m_frame->deleteLater();
        }
        m_page = page;
        m_pageFull = full;
        if (page && full)
            showFullPage(page);
        else
            showFramed(page);
    }
    // The leading button follows the history: back with two pages or more, else close. It is made
    // anew only when that changes, so that a redraw (every status frame brings one) leaves the
    // keyboard on it.
    if (m_appBar && !m_pageFull) {
        AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
        const QString kind = route.history().size() >= 2 ? QStringLiteral("paneBack") : QStringLiteral("paneClose");
        if (!m_leading || m_leading->objectName() != kind) {
            if (m_leading) {
                m_leading->hide();
                m_leading->deleteLater();
            }
            QToolButton* button = route.backButton(this, m_appBar);
            static_cast<QHBoxLayout*>(m_appBar->layout())->insertWidget(0, button);
            m_leading = button;
        }
        // Beside the settings tree an empty pane has nothing to close; the other menus keep the
        // close button of their empty pane.
        const bool settings = route.selectedMenu() == HomeLayout::kSettingsMenu;
        m_leading->setVisible(!m_page.isNull() || !settings);
    }
}


void SecondaryPane::showFullPage(QWidget* page)
{
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("paneFullPage"));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    page->show();
    ToastPresenter::attach(host);
    m_layout->addWidget(host);
    host->show();
    m_frame = host;
    m_appBar = nullptr;
    m_leading = nullptr;
    m_title = nullptr;
}

void SecondaryPane::showFramed(QWidget* page)
{
    // Inset by one pixel from the body, so that a white line separates the two.
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("paneFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("QWidget#paneFrame, QScrollArea#paneScroll, QWidget#paneContent"
                                        " { background: white; }"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 0, 0, 0);
    frameLayout->setSpacing(0);

    auto* appBar = new QWidget(frame);
    appBar->setObjectName(QStringLiteral("paneAppBar"));
    appBar->setFixedHeight(Scale::px(56));
    auto* barLayout = new QHBoxLayout(appBar);
    barLayout->setContentsMargins(Scale::px(4), 0, Scale::px(4), 0);
    barLayout->setSpacing(Scale::px(8));
    // A page opened as a route elsewhere names itself there in its own app bar; here it passes
    // that title as its window title.
    auto* title = new QLabel(page ? page->windowTitle() : QString(), appBar);
    title->setObjectName(QStringLiteral("paneTitle"));
    QFont font = title->font();
    font.setPixelSize(Scale::fontPx(20));
    title->setFont(font);
    title->setVisible(!title->text().isEmpty());
    barLayout->addWidget(title, 1);
    barLayout->addStretch();
    frameLayout->addWidget(appBar);

    auto* scroll = new QScrollArea(frame);
    // It only holds controls: the keyboard goes to them, and the frame shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setObjectName(QStringLiteral("paneScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("paneContent"));
    auto* contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(0, Scale::px(10), Scale::px(10), Scale::px(10));
    contentLayout->setSpacing(0);
    auto* holder = new QWidget(content);
    holder->setObjectName(QStringLiteral("panePage"));
    holder->setMaximumWidth(Scale::px(kMaxPageWidth));
    // The framed page's texts can be selected and copied.
    SelectionArea::mark(holder);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    if (page) {
        holderLayout->addWidget(page);
        page->show();
    }
    contentLayout->addStretch();
    contentLayout->addWidget(holder, 1);
    contentLayout->addStretch();
    scroll->setWidget(content);
    frameLayout->addWidget(scroll, 1);

    ToastPresenter::attach(frame);
    m_layout->addWidget(frame);
    frame->show();
    m_frame = frame;
    m_pageHolder = holder;
    m_appBar = appBar;
    m_leading = nullptr;
    m_title = title;
}
