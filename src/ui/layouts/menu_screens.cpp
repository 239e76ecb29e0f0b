/*
 * Builds a menu's screen from a table whose keys, 1 to 4, are fixed by defaultScreens(), so
 * setFactory() can replace an entry but not add one.
 */
#include "layouts/menu_screens.h"

#include "widgets/placeholder_page.h"

#include <QHash>

namespace {

MenuScreens::Factory placeholder(const QString& screen, const QString& route)
{
    // Captures copies of both strings, since the function outlives this call.
    return [screen, route](bool) { return new PlaceholderPage(screen, route); };
}

QHash<int, MenuScreens::Factory> defaultScreens()
{
    return {
        { 1, placeholder(QStringLiteral("Transactions"), QStringLiteral("transactions")) },
        { 2, placeholder(QStringLiteral("Reports"), QStringLiteral("reports")) },
        { 3, placeholder(QStringLiteral("Info"), QStringLiteral("info")) },
        { 4, placeholder(QStringLiteral("Settings"), QStringLiteral("settings")) },
    };
}

QHash<int, MenuScreens::Factory>& factories()
{
    static QHash<int, MenuScreens::Factory> map = defaultScreens();
    return map;
}

} // namespace

void MenuScreens::setFactory(int menu, Factory factory)
{
    // An unknown number such as 0 or an empty function is ignored, so build() finds a callable
    // function in each entry.
    if (factories().contains(menu) && factory)
        factories()[menu] = std::move(factory);
}

void MenuScreens::restoreDefaults()
{
    factories() = defaultScreens();
}

QWidget* MenuScreens::build(int menu, bool showNavigation)
{
    // A lookup with operator[] would insert an empty function for an unknown number.
    const auto it = factories().constFind(menu);
    return it == factories().constEnd() ? nullptr : (*it)(showNavigation);
}
