/*
 * Keeps a stack of pages with a list of overlays above it, and decides which of them gets the
 * keyboard. The last widget of the QStackedWidget is the page shown; the control that opened each
 * page is kept in m_pageOpeners and taken out when the page leaves, so that focus can return to
 * it. Overlays are listed oldest first and carry their opener themselves. While an overlay is
 * open, page changes leave the keyboard alone; overlays move it through focusTop().
 */
#include "utils/navigator.h"

#include "keyboard/focus_return.h"
#include "keyboard/keyboard.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcNavigator, "esir.navigator")

QPointer<Navigator>& rootNavigator()
{
    // A QPointer, so a root that was destroyed reads as null instead of dangling.
    static QPointer<Navigator> navigator;
    return navigator;
}

} // namespace

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("navigator"));
    keyboard::install();
}

Navigator::~Navigator()
{
    // Overlays go first, so that the awaited dialogs among them finish before the pages die.
    const auto routes = std::exchange(m_overlays, {});
    // m_overlays is already empty here, so a forgetOverlay() triggered by these deletions finds
    // nothing and moves no focus. A route that died along with an earlier one reads as null, which
    // delete accepts.
    for (const auto& route : routes)
        delete route.data();
}

// The search starts at the widget itself. A null widget, or one outside any navigator, gets the
// root, which may be null too.
Navigator* Navigator::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            return navigator;
    }
    return root();
}

Navigator* Navigator::root()
{
    return rootNavigator().data();
}

void Navigator::setRoot(Navigator* navigator)
{
    rootNavigator() = navigator;
}

void Navigator::push(QWidget* page)
{
    if (!page)
        return;
    // The opener is read before the stack switches pages, because hiding the old page takes the
    // focus away from its controls.
    rememberOpener(page, focus_return::opener());
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    if (m_overlays.empty())
        page->setFocus();
    Q_EMIT pagesChanged();
}

bool Navigator::pushNamed(const QString& name, const RouteArguments& arguments)
{
    QWidget* page = RouteRegistry::instance().build(name, arguments);
    if (!page) {
        qCWarning(lcNavigator) << "no route named" << name;
        return false;
    }
    push(page);
    return true;
}

void Navigator::pushReplacement(QWidget* page)
{
    if (!page)
        return;
    // Read before the new page is added, since currentPage() is simply the last widget of the
    // stack.
    QWidget* old = currentPage();
    // The new page stands where the old one stood: closing it goes back to the old one's opener.
    rememberOpener(page, old ? takeOpener(old) : focus_return::opener());
    // The new page is in place before the old one leaves, so the page beneath does not show in
    // between.
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    if (old) {
        m_stack->removeWidget(old);
        old->deleteLater();
    }
    if (m_overlays.empty())
        page->setFocus();
    Q_EMIT pagesChanged();
}

bool Navigator::pushReplacementNamed(const QString& name, const RouteArguments& arguments)
{
    QWidget* page = RouteRegistry::instance().build(name, arguments);
    if (!page) {
        qCWarning(lcNavigator) << "no route named" << name;
        return false;
    }
    pushReplacement(page);
    return true;
}

void Navigator::pop()
{
    // The last page cannot be popped; removePage() has no such limit.
    if (pageCount() < 2)
        return;
    removePage(currentPage());
}

bool Navigator::removePage(QWidget* page)
{
    if (!page || m_stack->indexOf(page) < 0)
        return false;
    const bool wasTop = page == currentPage();
    const QPointer<QWidget> opener = takeOpener(page);
    m_stack->removeWidget(page);
    page->deleteLater();
    if (QWidget* top = m_stack->widget(m_stack->count() - 1)) {
        m_stack->setCurrentWidget(top);
        // When a page below the top leaves, a keyboard already resting on a control of the top
        // page stays there.
        const bool focusStays = !wasTop && top->isAncestorOf(QApplication::focusWidget());
        if (m_overlays.empty() && !focusStays && !focus_return::restore(opener, top))
            top->setFocus();
    }
    Q_EMIT pagesChanged();
    return true;
}

QWidget* Navigator::currentPage() const
{
    return m_stack->count() > 0 ? m_stack->widget(m_stack->count() - 1) : nullptr;
}

int Navigator::pageCount() const
{
    return m_stack->count();
}

QList<QWidget*> Navigator::pages() const
{
    QList<QWidget*> result;
    for (int i = 0; i < m_stack->count(); ++i)
        result << m_stack->widget(i);
    return result;
}

void Navigator::showOverlay(QWidget* content, const OverlayOptions& options)
{
    if (!content)
        return;
    auto* route = new OverlayRoute(content, options, this);
    route->setOpener(focus_return::opener());
    route->setGeometry(rect());
    // Listed before focusTop() runs, because keyboardLayer() finds the new content through this
    // list.
    m_overlays.emplace_back(route);
    connect(route, &OverlayRoute::barrierClicked, this, [this, route] { removeOverlay(route->content()); });
    // Content deleted by its owner takes its overlay along.
    connect(route, &OverlayRoute::contentDestroyed, this, [this, route] {
        // The route is still emitting its signal here, so it is deleted later and not at once.
        forgetOverlay(route);
        route->deleteLater();
    });
    route->show();
    route->raise();
    if (options.takesKeyboard)
        focusTop(nullptr);
    Q_EMIT overlaysChanged();
}

bool Navigator::removeOverlay(QWidget* content)
{
    for (const auto& route : m_overlays) {
        if (route && (route->content() == content || route.data() == content)) {
            // The loop variable refers to an element that forgetOverlay() erases, so the pointer
            // is copied first and the loop is left right after.
            OverlayRoute* doomed = route.data();
            // Forgotten before it hides: for the top overlay, the keyboard has then been handed on
            // before Qt would pass it along by itself.
            forgetOverlay(doomed);
            doomed->hide();
            doomed->deleteLater();
            return true;
        }
    }
    return false;
}

QList<QWidget*> Navigator::overlays() const
{
    QList<QWidget*> result;
    for (const auto& route : m_overlays) {
        if (route && route->content())
            result << route->content();
    }
    return result;
}

QWidget* Navigator::keyboardLayer() const
{
    // Searched from the top down, passing over overlays that do not take the keyboard. With such a
    // spinner over a dialog, the dialog is the layer.
    for (auto route = m_overlays.crbegin(); route != m_overlays.crend(); ++route) {
        if (*route && (*route)->content() && (*route)->options().takesKeyboard)
            return (*route)->content();
    }
    return currentPage();
}

// True when the topmost overlay is not the layer that has the keyboard, as with a spinner that
// does not take it.
bool Navigator::waitShowsOver(const QWidget* control)
{
    const Navigator* navigator = control ? Navigator::of(control) : nullptr;
    // Navigator::of() can fall back to a root in another window, whose overlays do not cover this
    // control.
    if (!navigator || navigator->window() != control->window())
        return false;
    const QList<QWidget*> shown = navigator->overlays();
    return !shown.isEmpty() && shown.constLast() != navigator->keyboardLayer();
}

void Navigator::resizeEvent(QResizeEvent* event)
{
    m_stack->setGeometry(QRect(QPoint(0, 0), event->size()));
    for (const auto& route : m_overlays) {
        if (route)
            route->setGeometry(QRect(QPoint(0, 0), event->size()));
    }
}

void Navigator::forgetOverlay(OverlayRoute* route)
{
    const auto found = std::find_if(m_overlays.begin(), m_overlays.end(),
                                    [route](const QPointer<OverlayRoute>& r) { return r.data() == route; });
    if (found == m_overlays.end()) {
        std::erase_if(m_overlays, [](const QPointer<OverlayRoute>& r) { return r.isNull(); });
        return;
    }
    const bool wasTop = std::next(found) == m_overlays.end();
    const QPointer<QWidget> opener = route->opener();
    // An overlay opened from inside the leaving one (a spinner over a dialog) goes back, when it
    // closes, to where the leaving one came from.
    for (auto above = std::next(found); above != m_overlays.end(); ++above) {
        // An overlay whose opener is null, for instance because it was deleted, inherits this one
        // as well.
        if (*above && (!(*above)->opener() || route->isAncestorOf((*above)->opener())))
            (*above)->setOpener(opener);
    }
    m_overlays.erase(found);
    std::erase_if(m_overlays, [](const QPointer<OverlayRoute>& r) { return r.isNull(); });
    // An overlay leaving from beneath another one does not disturb the keyboard.
    if (wasTop)
        focusTop(opener);
    Q_EMIT overlaysChanged();
}

void Navigator::rememberOpener(QWidget* page, QWidget* opener)
{
    // Entries of deleted pages are dropped on the way, and an older entry for the same page is
    // replaced, so a page has at most one.
    std::erase_if(m_pageOpeners, [page](const PageOpener& entry) { return !entry.page || entry.page == page; });
    m_pageOpeners.push_back({ page, opener });
}

QWidget* Navigator::takeOpener(QWidget* page)
{
    QWidget* opener = nullptr;
    std::erase_if(m_pageOpeners, [page, &opener](const PageOpener& entry) {
        if (entry.page == page)
            opener = entry.opener;
        return !entry.page || entry.page == page;
    });
    return opener;
}

void Navigator::focusTop(QWidget* opener)
{
    // A top overlay whose route or content is already gone leaves the keyboard untouched.
    if (!m_overlays.empty() && (!m_overlays.back() || !m_overlays.back()->content()))
        return;
    QWidget* layer = keyboardLayer();
    if (!layer || focus_return::restore(opener, layer))
        return;
    // A layer that holds no control yet (a form still loading) takes the keys itself.
    layer->setFocus(Qt::OtherFocusReason);
}
