/*
 * Small helpers that reach from a bill-entry widget to the Navigator above it or to the cash
 * drawer; none keeps any state between calls.
 */
#include "screens/sales/sales_actions.h"

#include "services/translator.h"
#include "utils/builders.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "widgets/scanner/qr_code_view.h"

namespace sales_actions {

bool isOnTop(const QWidget* widget)
{
    const Navigator* navigator = Navigator::of(widget);
    if (!navigator || !navigator->isAncestorOf(widget))
        return true;
    const QWidget* page = navigator->currentPage();
    return navigator->overlayCount() == 0 && page && (page == widget || page->isAncestorOf(widget));
}

void openScanner(QWidget* from, std::function<void(const QString&)> onScanned)
{
    Navigator* navigator = Navigator::of(from);
    if (!navigator)
        return;
    navigator->push(new QRViewExample(std::move(onScanned), QString()));
}

QCoro::Task<void> openCashDrawer(QPointer<QWidget> context)
{
    // The widget may be destroyed while this waits. The QPointer then reads null, so `context` is
    // tested after the wait, not before it.
    const bool opened = co_await PosMwUtils::getOpenDrawer();
    if (!opened && context && context->isVisible())
        showToast(translate(QStringLiteral("openDrawerError")),
            ToastOptions().inContext(context).withDuration(kDefaultToastMs));
}

} // namespace sales_actions
