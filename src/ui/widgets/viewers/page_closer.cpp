/*
 * Closes a page or sheet for callers that do not know which route shows it, trying the Navigator
 * and the secondary pane's history in turn. closeOwnPage() expects the page itself;
 * closeEnclosingRoute() takes a widget inside and finds its holder by ancestry.
 */
#include "widgets/viewers/page_closer.h"

#include "utils/large_route.h"
#include "utils/navigator.h"

#include <QWidget>

void closeOwnPage(QWidget* page)
{
    if (!page)
        return;
    // A Navigator may be found that does not hold the page; a false answer moves on to the
    // history.
    if (Navigator* navigator = Navigator::of(page); navigator && navigator->removePage(page))
        return;
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    for (const LargeRouteData& entry : route.history()) {
        if (entry.page == page) {
            route.pop(page);
            return;
        }
    }
    // Deletion waits for the event loop, so a page can ask for this from its own slot.
    page->hide();
    page->deleteLater();
}

void closeEnclosingRoute(QWidget* widget)
{
    if (!widget)
        return;
    Navigator* navigator = Navigator::of(widget);
    if (navigator) {
        for (QWidget* overlay : navigator->overlays()) {
            if (overlay == widget || overlay->isAncestorOf(widget)) {
                navigator->removeOverlay(overlay);
                return;
            }
        }
    }
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    for (const LargeRouteData& entry : route.history()) {
        if (entry.page && (entry.page == widget || entry.page->isAncestorOf(widget))) {
            route.pop(entry.page);
            return;
        }
    }
    if (!navigator || navigator->pageCount() < 2)
        return;
    for (QWidget* page : navigator->pages()) {
        if (page == widget || page->isAncestorOf(widget)) {
            navigator->removePage(page);
            return;
        }
    }
}
