#include "widgets/viewers/page_closer.h"

#include "utils/large_route.h"
#include "utils/navigator.h"

#include <QWidget>

void closeOwnPage(QWidget* page)
{
    if (!page)
        return;
    if (Navigator* navigator = Navigator::of(page); navigator && navigator->removePage(page))
        return;
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    for (const LargeRouteData& entry : route.history()) {
        if (entry.page == page) {
            route.pop(page);
            return;
        }
    }
    page->hide();
    page->deleteLater();
}
