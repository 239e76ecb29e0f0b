/*
 * Maps route names to functions that build their screens, with a placeholder page as the default
 * for each name of the table. The static table feeds both the ordered name list and the default
 * entries. Registering a route overwrites its entry, and a build looks the entry up and calls it,
 * so a change reaches later builds but not pages already made. The empty name is kept apart as the
 * home builder.
 */
#include "utils/route_registry.h"

#include "widgets/placeholder_page.h"

namespace {

// The screen each route of the table opens, for the placeholders.
const QList<std::pair<QString, QString>>& routeScreens()
{
    static const QList<std::pair<QString, QString>> screens {
        { QStringLiteral("loading"), QStringLiteral("Loader") },
        { QStringLiteral("login"), QStringLiteral("Login") },
        { QStringLiteral("intro"), QStringLiteral("IntroPage") },
        { QStringLiteral("info"), QStringLiteral("Info") },
        { QStringLiteral("reports"), QStringLiteral("Reports") },
        { QStringLiteral("transactions"), QStringLiteral("Transactions") },
        { QStringLiteral("settings"), QStringLiteral("Settings") },
        { QStringLiteral("articles"), QStringLiteral("Articles") },
        { QStringLiteral("articleForm"), QStringLiteral("ArticleEdit") },
        { QStringLiteral("help"), QStringLiteral("HelpPage") },
        { QStringLiteral("clients"), QStringLiteral("Clients") },
        { QStringLiteral("clientsForm"), QStringLiteral("ClientEdit") },
        { QStringLiteral("cardPin"), QStringLiteral("CardPin") },
    };
    return screens;
}

RouteBuilder placeholder(const QString& route, const QString& screen)
{
    // Both texts are captured by value, because the builder is stored and runs after these
    // references are gone.
    return [route, screen](const RouteArguments&) { return new PlaceholderPage(screen, route); };
}

} // namespace

RouteRegistry& RouteRegistry::instance()
{
    static RouteRegistry registry;
    return registry;
}

const QStringList& RouteRegistry::routeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto& entry : routeScreens())
            list << entry.first;
        return list;
    }();
    return names;
}

RouteRegistry::RouteRegistry()
{
    restoreDefaults();
}

void RouteRegistry::restoreDefaults()
{
    // Clearing first also drops names that were registered from outside the table.
    m_routes.clear();
    for (const auto& [route, screen] : routeScreens())
        m_routes.insert(route, { placeholder(route, screen), {} });
    // The pane shows the forms themselves rather than their edit screens.
    m_routes[QStringLiteral("articleForm")].paneBuilder = placeholder(QStringLiteral("articleForm"), QStringLiteral("ArticleForm"));
    m_routes[QStringLiteral("clientsForm")].paneBuilder = placeholder(QStringLiteral("clientsForm"), QStringLiteral("ClientForm"));
    m_home = placeholder(QString(), QStringLiteral("HomeLayout"));
}

void RouteRegistry::registerRoute(const QString& name, RouteBuilder builder, RouteBuilder paneBuilder)
{
    // A pane builder given with the empty name is dropped, since home has a single builder.
    if (name.isEmpty()) {
        setHomeBuilder(std::move(builder));
        return;
    }
    // Replaces the whole entry: registering "articleForm" without a pane builder also discards its
    // ArticleForm placeholder, and the pane then shows the main builder's page.
    m_routes.insert(name, { std::move(builder), std::move(paneBuilder) });
}

void RouteRegistry::setHomeBuilder(RouteBuilder builder)
{
    m_home = std::move(builder);
}

bool RouteRegistry::contains(const QString& name) const
{
    return m_routes.contains(name);
}

QWidget* RouteRegistry::build(const QString& name, const RouteArguments& arguments) const
{
    if (name.isEmpty())
        return m_home ? m_home(arguments) : nullptr;
    const auto it = m_routes.constFind(name);
    if (it == m_routes.constEnd() || !it->builder)
        return nullptr;
    return it->builder(arguments);
}

QWidget* RouteRegistry::buildForPane(const QString& name, const RouteArguments& arguments) const
{
    const auto it = m_routes.constFind(name);
    // The empty name gives nullptr here even when a home builder is set, unlike in build().
    if (it == m_routes.constEnd())
        return nullptr;
    // By default "clients" has no pane builder, so the pane gets the same page as build() makes.
    const RouteBuilder& builder = it->paneBuilder ? it->paneBuilder : it->builder;
    return builder ? builder(arguments) : nullptr;
}
