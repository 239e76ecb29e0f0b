/*
 * Opens content over the current screen and turns its closing into the completion of a coroutine.
 * Each dialog follows one pattern: find a Navigator, connect a latch to the widget's destroyed
 * signal, show the overlay, then wait. Choices travel through callbacks that run before the
 * overlay is removed, so a result is in place when the waiting caller resumes. The last functions
 * are separate from the dialogs and derive the start of a reference number from the last receipt
 * or the fiscal status.
 */
#include "utils/builders_sheets.h"

#include "adaptive_scaffold/breakpoints.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/clock.h"
#include "utils/date_reader.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/signal_latch.h"
#include "utils/text_controller.h"
#include "widgets/modal_sheet.h"
#include "widgets/select_dialog.h"
#include "widgets/time_selector.h"

#include <QVBoxLayout>

namespace {

// A context that has been destroyed counts as none and leads to the root. The result can be null,
// and callers have to check it.
Navigator* navigatorFor(const QPointer<QWidget>& context)
{
    return context ? Navigator::of(context) : Navigator::root();
}

// Falls back from the context's window to the root's, and to 800 when neither exists, so that the
// dialog heights derived from it stay usable.
int windowHeight(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    if (!window && Navigator::root())
        window = Navigator::root()->window();
    return window ? window->height() : 800;
}

} // namespace

QCoro::Task<void> myModal(QPointer<QWidget> context, QWidget* content, ModalOptions options)
{
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    // The pane is tried before any navigator is looked up, so this path works without one.
    if (route.isLarge() && !options.asModalOnLarge && route.selectedMenu() > 0) {
        route.push(context, content, options.fullPage, true);
        co_return;
    }
    QPointer<Navigator> navigator = navigatorFor(context);
    if (!navigator) {
        // The caller has given the content away by this point, so it is deleted here when nothing
        // can show it.
        delete content;
        co_return;
    }
    auto* sheet = new ModalSheet(content, options.anchor, options.backgroundColor);
    SignalLatch closed;
    // Destruction is the one event shared by a press outside, a removal by the content itself and
    // the end of the window, so the wait ends in each case.
    QObject::connect(sheet, &QObject::destroyed, &closed, &SignalLatch::release);
    QObject::connect(sheet, &ModalSheet::outsidePressed, navigator, [navigator, sheet] {
        navigator->removeOverlay(sheet);
    });
    navigator->showOverlay(sheet, { OverlayPlacement::Bottom, true });
    co_await closed.wait();
    // Runs after the sheet was destroyed, so the callback must not reach for the sheet.
    if (options.onClose)
        options.onClose();
}

int dialogWidthFor(const QWidget* context)
{
    const double width = WidthPlatformBreakpoint::windowWidth(context ? context : Navigator::root());
    // The fraction is cut off, not rounded: a width of 599 gives 479, while 600 already gives the
    // fixed 500.
    return width < kTabletWidth ? int(width * 0.8) : 500;
}

QCoro::Task<void> showSelectDialog(QPointer<QWidget> context, QList<SelectItem> items,
                                   std::function<void(const SelectItem&)> onSelect, QString selectedKey,
                                   QString title)
{
    QPointer<Navigator> navigator = navigatorFor(context);
    if (!navigator)
        co_return;
    auto* dialog = new SelectDialog(items, selectedKey, title);
    dialog->setFixedSize(dialogWidthFor(context), int(windowHeight(context) * 0.75));
    SignalLatch closed;
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    // The callback comes first because the item is a reference that may belong to the dialog, and
    // removing the overlay can end the dialog. The navigator is checked again afterwards, since
    // the callback may have closed the window. Closing without a choice never gets here.
    QObject::connect(dialog, &SelectDialog::chosen, navigator, [navigator, dialog, onSelect](const SelectItem& item) {
        if (onSelect)
            onSelect(item);
        if (navigator)
            navigator->removeOverlay(dialog);
    });
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    co_await closed.wait();
}

QWidget* buildDateTimeAlertDialog(QWidget* context, TextController* controller,
                                  std::function<void(const QDateTime&)> onSelected)
{
    // An absent controller or empty text starts at the current time. Text that can't be read
    // leaves this without a value instead, and the selector receives it that way.
    std::optional<QDateTime> initial;
    if (controller && !controller->text().isEmpty())
        initial = checkDateFormat(*controller);
    else
        initial = Clock::now();
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("dateTimeDialog"));
    card->setFixedSize(dialogWidthFor(context), int(windowHeight(context) * 0.7));
    TimeSelectorOptions selector;
    selector.timeTitle = translate(QStringLiteral("selectTime"));
    selector.dateTitle = translate(QStringLiteral("selectDate"));
    selector.dateLabels = { translate(QStringLiteral("day")), translate(QStringLiteral("month")),
                            translate(QStringLiteral("year")) };
    selector.timeLabels = { translate(QStringLiteral("hour")), translate(QStringLiteral("minute")),
                            translate(QStringLiteral("second")) };
    selector.initialDateTime = initial;
    // The callback may itself close the dialog, so the card is reached through a guarded pointer
    // once it has run.
    QPointer<QWidget> guard(card);
    selector.onSelected = [guard, onSelected](const QDateTime& moment) {
        if (onSelected)
            onSelected(moment);
        if (guard) {
            // Leaves the moment on the card as a property, set before the removal so that it can
            // still be read while the card closes.
            guard->setProperty("selectedMoment", moment);
            if (Navigator* navigator = Navigator::of(guard))
                navigator->removeOverlay(guard);
        }
    };
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TimeSelector(selector));
    return card;
}

QCoro::Task<std::optional<QDateTime>> showDateTimeDialog(QPointer<QWidget> context, TextController* controller,
                                                         std::function<void(const QDateTime&)> onSelected)
{
    QPointer<Navigator> navigator = navigatorFor(context);
    if (!navigator)
        co_return std::nullopt;
    // Shared between this coroutine and the callback stored in the card. It is filled before the
    // caller's onSelected runs and before the card goes, and it stays empty when the dialog closes
    // without a choice.
    auto result = std::make_shared<std::optional<QDateTime>>();
    QWidget* card = buildDateTimeAlertDialog(context, controller, [result, onSelected](const QDateTime& moment) {
        *result = moment;
        if (onSelected)
            onSelected(moment);
    });
    SignalLatch closed;
    QObject::connect(card, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(card, { OverlayPlacement::Center, true });
    co_await closed.wait();
    co_return *result;
}

std::optional<QDateTime> checkDateFormat(const TextController& controller)
{
    return readLenientDateTime(controller.text());
}

QString getRefNrPrefix(const std::optional<TransactionResponse>& transaction, const std::optional<Status>& lpfrStatus)
{
    if (transaction && transaction->invoiceResponse.invoiceNumber) {
        const QStringList parts = transaction->invoiceResponse.invoiceNumber->split(QLatin1Char('-'));
        // Exactly three parts are required: "AB-CD-17" gives "AB-CD-", while "AB-17" falls through
        // to the status, where a uid of "XY" gives "XY-XY-".
        if (parts.size() == 3)
            return parts[0] + QLatin1Char('-') + parts[1] + QLatin1Char('-');
    }
    if (lpfrStatus && lpfrStatus->uid)
        return *lpfrStatus->uid + QLatin1Char('-') + *lpfrStatus->uid + QLatin1Char('-');
    return {};
}

QCoro::Task<QString> lastRefNrPrefix()
{
    std::optional<TransactionResponse> last;
    try {
        last = co_await PosMwUtils::getLastTransaction();
    } catch (const std::exception&) {
        // A failed request is not passed on to the caller; the prefix then rests on the status
        // alone.
        last.reset();
    }
    // The status is read after the wait, so a change made during the request is taken into
    // account.
    co_return getRefNrPrefix(last, DataService::instance().lpfrStatus);
}
