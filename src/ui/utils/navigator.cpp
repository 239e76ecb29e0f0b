#include "utils/navigator.h"

#include <QLoggingCategory>
#include <QResizeEvent>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcNavigator, "esir.navigator")

QPointer<Navigator>& rootNavigator()
{
    static QPointer<Navigator> navigator;
    return navigator;
}

} // namespace

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("navigator"));
}

Navigator::~Navigator()
{
    // Overlays go first, so that the awaited dialogs among them finish before the pages die.
    const auto routes = std::exchange(m_overlays, {});
    for (const auto& route : routes)
        delete route.data();
}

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
    QWidget* old = currentPage();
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
    if (pageCount() < 2)
        return;
    removePage(currentPage());
}

bool Navigator::removePage(QWidget* page)
{
    if (!page || m_stack->indexOf(page) < 0)
        return false;
    m_stack->removeWidget(page);
    page->deleteLater();
    if (QWidget* top = m_stack->widget(m_stack->count() - 1)) {
        m_stack->setCurrentWidget(top);
        if (m_overlays.empty())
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
    if (m_overlays.empty())
        m_focusBeforeOverlays = focusWidget();
    auto* route = new OverlayRoute(content, options, this);
    route->setGeometry(rect());
    m_overlays.emplace_back(route);
    connect(route, &OverlayRoute::barrierClicked, this, [this, route] { removeOverlay(route->content()); });
    // Content deleted by its owner takes its overlay along.
    connect(route, &OverlayRoute::contentDestroyed, this, [this, route] {
        forgetOverlay(route);
        route->deleteLater();
    });
    route->show();
    route->raise();
    focusTop();
    Q_EMIT overlaysChanged();
}

bool Navigator::removeOverlay(QWidget* content)
{
    for (const auto& route : m_overlays) {
        if (route && (route->content() == content || route.data() == content)) {
            OverlayRoute* doomed = route.data();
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
    const auto before = m_overlays.size();
    std::erase_if(m_overlays, [route](const QPointer<OverlayRoute>& r) { return r.isNull() || r.data() == route; });
    if (m_overlays.size() == before)
        return;
    focusTop();
    Q_EMIT overlaysChanged();
}

void Navigator::focusTop()
{
    if (!m_overlays.empty()) {
        OverlayRoute* top = m_overlays.back().data();
        // The content chooses its first focus through its focus proxy.
        if (top && top->content())
            top->content()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_focusBeforeOverlays)
        m_focusBeforeOverlays->setFocus();
    else if (QWidget* page = currentPage())
        page->setFocus();
}
