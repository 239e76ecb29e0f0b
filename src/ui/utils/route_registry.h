#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

// The arguments of a named route: a map of texts to values.
using RouteArguments = QVariantMap;
// Builds the screen of a route; the caller owns the result.
using RouteBuilder = std::function<QWidget*(const RouteArguments&)>;

// The named routes of the application. Every name of the route table starts with a plain
// placeholder page; the screens replace their entry as they are built. A route may have a
// second builder for the secondary pane of the wide layout, where the page receives its
// arguments directly (the forms of articles and clients).
class RouteRegistry {
public:
    static RouteRegistry& instance();

    // The route table's names, in table order.
    static const QStringList& routeNames();

    void registerRoute(const QString& name, RouteBuilder builder, RouteBuilder paneBuilder = {});
    // The route "", which the table leaves out: the home layout.
    void setHomeBuilder(RouteBuilder builder);
    // Puts every route back to its placeholder.
    void restoreDefaults();

    // True for the names of the table (not for "").
    bool contains(const QString& name) const;
    // The screen of `name` ("" builds the home layout); nullptr for any other name.
    QWidget* build(const QString& name, const RouteArguments& arguments = {}) const;
    // The page of `name` as the secondary pane shows it; nullptr for an unknown name.
    QWidget* buildForPane(const QString& name, const RouteArguments& arguments = {}) const;

private:
    RouteRegistry();

    struct Entry {
        RouteBuilder builder;
        RouteBuilder paneBuilder;
    };
    QHash<QString, Entry> m_routes;
    RouteBuilder m_home;
};
