#include "utils/large_route.h"

#include "adaptive_scaffold/slot_layout.h"
#include "keyboard/focus_return.h"
#include "keyboard/tab_chain.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/navigator.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QToolButton>

namespace {
Q_LOGGING_CATEGORY(lcRoute, "esir.route")
// Set on a page once it leaves the pane: it may live on until the event loop deletes it.
const char* const kRetiredProperty = "paneRetired";
// Set on the pane's back and close buttons: the keyboard on one of them is the pane's.
const char* const kPaneButtonProperty = "paneButton";
}

AdaptiveLayoutRoute& AdaptiveLayoutRoute::instance()
{
    // Lives as long as the process; it is never destroyed after the application object.
    static auto* route = new AdaptiveLayoutRoute;
    return *route;
}

const QHash<QString, int>& AdaptiveLayoutRoute::menuItems()
{
    static const QHash<QString, int> items {
        { QString(), 0 },
        { QStringLiteral("transactions"), 1 },
        { QStringLiteral("reports"), 2 },
        { QStringLiteral("info"), 3 },
        { QStringLiteral("settings"), 4 },
    };
    return items;
}

void AdaptiveLayoutRoute::setIsLarge(bool large)
{
    if (large == m_isLarge)
        return;
    m_isLarge = large;
    Q_EMIT isLargeChanged(large);
}

std::optional<LargeRouteData> AdaptiveLayoutRoute::current() const
{
    if (m_history.isEmpty())
        return std::nullopt;
    return m_history.last();
}

void AdaptiveLayoutRoute::push(QWidget* from, QWidget* page, bool fullPage, bool isSecond)
{
    if (!page)
        return;
    if (m_isLarge) {
        largePush(from, page, fullPage, isSecond);
        return;
    }
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        qCWarning(lcRoute) << "no navigator to open a page on";
        page->deleteLater();
        return;
    }
    navigator->push(page);
}

void AdaptiveLayoutRoute::largePush(QWidget* from, QWidget* page, bool fullPage, bool isSecond)
{
    if (!page)
        return;
    QWidget* opener = focus_return::opener();
    QWidget* window = from ? from->window() : QApplication::activeWindow();
    // The page shown now hides: a keyboard resting in it would pass along the window's chain to
    // the rail. The new page takes it below.
    if (QWidget* focused = window ? window->focusWidget() : nullptr; focused && holdsKeyboard(0, focused))
        focused->clearFocus();
    if (!isSecond && !m_history.isEmpty()) {
        const SlotLayout* slot = SlotLayout::enclosing(from);
        if (!slot || slot->key().isEmpty()) {
            // A control of a page that goes now cannot take the keyboard back: whoever opened that
            // page can (a report's row, for the document its form asked for).
            for (qsizetype i = m_history.size() - 1; i >= 0; --i) {
                const QWidget* gone = m_history.at(i).page;
                if (gone && gone->isAncestorOf(opener))
                    opener = m_history.at(i).opener;
            }
            clearHistory();
        }
    }
    page->hide();
    m_history.append({ page, fullPage, opener, from });
    updateClients();
    // The new page takes the keyboard on its first control, unless a dialog over the window
    // holds it (the page is then reached by Tab once the dialog closes).
    if (!page->isVisible())
        return;
    const Navigator* navigator = Navigator::of(page);
    if (navigator && navigator->overlayCount() > 0)
        return;
    // A tap leaves the keyboard on the control tapped while it still shows (a rail entry, a row
    // beside the pane).
    if (focus_return::tappedLast(opener) && focus_return::canTake(opener)) {
        opener->setFocus(Qt::MouseFocusReason);
        return;
    }
    // A page without a control of its own leaves it to the pane's close button.
    const QWidget* slot = SlotLayout::enclosing(page);
    for (QWidget* w = page; w && w != slot; w = w->parentWidget()) {
        if (focus_return::focusFirstStop(w, Qt::TabFocusReason))
            return;
    }
}

bool AdaptiveLayoutRoute::pushNamed(QWidget* from, const QString& name, const RouteArguments& arguments)
{
    if (!m_isLarge) {
        Navigator* navigator = Navigator::of(from);
        return navigator && navigator->pushNamed(name, arguments);
    }
    const auto menu = menuItems().constFind(name);
    if (menu != menuItems().constEnd()) {
        selectedMenuChanged(*menu);
        return true;
    }
    QWidget* page = RouteRegistry::instance().buildForPane(name, arguments);
    if (!page) {
        qCWarning(lcRoute) << "no route named" << name;
        return false;
    }
    largePush(from, page);
    return true;
}

void AdaptiveLayoutRoute::pop(QWidget* from)
{
    if (m_isLarge) {
        // The page that holds `from` leaves, with every page opened above it. A caller whose page
        // has already left (a late answer, a second close) must not close whatever is on top now.
        // A caller outside the pane (the body, or no widget) closes the page on top.
        qsizetype at = pageIndexHolding(from);
        if (at < 0) {
            if (isInRetiredPage(from))
                return;
            at = m_history.isEmpty() ? 0 : m_history.size() - 1;
        }
        closeFrom(at);
        return;
    }
    if (Navigator* navigator = Navigator::of(from))
        navigator->pop();
}

qsizetype AdaptiveLayoutRoute::pageIndexHolding(const QWidget* widget) const
{
    for (qsizetype i = 0; widget && i < m_history.size(); ++i) {
        const QWidget* page = m_history.at(i).page;
        if (page && (page == widget || page->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

bool AdaptiveLayoutRoute::isInRetiredPage(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kRetiredProperty).toBool())
            return true;
    }
    return false;
}

void AdaptiveLayoutRoute::cleanHistory()
{
    clearHistory();
    updateClients();
}

void AdaptiveLayoutRoute::selectedMenuChanged(int index)
{
    if (index == 0 && !(m_mayOpenHome && m_mayOpenHome()))
        return;
    m_selectedMenu = index;
    clearHistory();
    updateClients();
}

void AdaptiveLayoutRoute::setSelectedMenu(int index)
{
    if (index == m_selectedMenu)
        return;
    m_selectedMenu = index;
    clearHistory();
}

QToolButton* AdaptiveLayoutRoute::backButton(QWidget* from, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    const bool back = m_history.size() >= 2;
    const QColor color = QApplication::palette().color(QPalette::WindowText);
    button->setObjectName(back ? QStringLiteral("paneBack") : QStringLiteral("paneClose"));
    button->setIcon(Icons::icon(back ? QStringLiteral("arrow_back") : QStringLiteral("close"), color));
    button->setToolTip(translate(back ? QStringLiteral("back") : QStringLiteral("close")));
    button->setAccessibleName(button->toolTip());
    button->setProperty(kPaneButtonProperty, true);
    // The button sits in the pane's own bar (or a viewer's), not always inside a page: back closes
    // the page on top when it is pressed.
    Q_UNUSED(from)
    connect(button, &QToolButton::clicked, this, [this, back] {
        if (back && !m_history.isEmpty())
            pop(m_history.last().page);
        else
            closeFrom(0);
    });
    return button;
}

void AdaptiveLayoutRoute::closeFrom(qsizetype index)
{
    if (index < 0 || index >= m_history.size()) {
        updateClients();
        return;
    }
    const LargeRouteData first = m_history.at(index);
    // Hiding a page that holds the keyboard would pass it on along the window's chain, to
    // whatever comes next there (a rail entry): it is given back below instead. The window's own
    // focus is asked, which stays while another window is active.
    QWidget* window = first.page ? first.page->window() : nullptr;
    QWidget* focused = window ? window->focusWidget() : nullptr;
    const bool heldInside = holdsKeyboard(index, focused);
    if (heldInside && focused)
        focused->clearFocus();
    while (m_history.size() > index)
        retire(m_history.takeLast());
    updateClients();
    if (!window || !heldInside || window->focusWidget())
        return;
    // Back to the opener wherever it still shows: the page below, or the screen beside the pane,
    // which nothing covers. Else the first stop of the page below, else of the screen that asked.
    QWidget* beneath = m_history.isEmpty() ? nullptr : m_history.last().page.data();
    if (!focus_return::restore(first.opener, nullptr) && !focus_return::focusFirstStop(beneath)
        && !focus_return::focusFirstStop(first.origin))
        focusNeighbourInChain(window, true);
}

bool AdaptiveLayoutRoute::holdsKeyboard(qsizetype index, const QWidget* focused) const
{
    if (focused && focused->property(kPaneButtonProperty).toBool())
        return true;
    // A busy button that lost the keyboard while it worked (a form saving) counts as holding it.
    const QWidget* holder = focus_return::opener();
    for (qsizetype i = qMax<qsizetype>(index, 0); i < m_history.size(); ++i) {
        const QWidget* page = m_history.at(i).page;
        if (page && ((focused && (page == focused || page->isAncestorOf(focused))) || page->isAncestorOf(holder)))
            return true;
    }
    return false;
}

void AdaptiveLayoutRoute::updateClients()
{
    Q_EMIT changed();
}

void AdaptiveLayoutRoute::reset()
{
    clearHistory();
    m_isLarge = false;
    m_selectedMenu = 0;
    m_mayOpenHome = [] { return false; };
}

void AdaptiveLayoutRoute::clearHistory()
{
    const auto entries = std::exchange(m_history, {});
    for (const auto& entry : entries)
        retire(entry);
}

void AdaptiveLayoutRoute::retire(const LargeRouteData& entry)
{
    if (entry.page) {
        entry.page->setProperty(kRetiredProperty, true);
        entry.page->hide();
        entry.page->deleteLater();
    }
}
