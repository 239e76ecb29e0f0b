#include "screens/invoice/email_road_sheet.h"

#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/signal_latch.h"
#include "widgets/email_dialog.h"
#include "widgets/viewers/page_closer.h"

#include <QTimer>

#include <memory>

namespace {

QCoro::Task<void> runRoad(PrintRoadSeams::Send send, QString address, QPointer<QWidget> dialog,
                          QPointer<SignalLatch> done)
{
    try {
        co_await send(std::move(address), dialog);
    } catch (...) {
        if (done)
            done->release();
        throw;
    }
    // The road closes the sheet it kept up on the wide layout; when it could not (its panel went
    // with the sale), the sheet must not outlive the send.
    if (dialog)
        closeEnclosingRoute(dialog);
    if (done)
        done->release();
}

} // namespace

QCoro::Task<void> openEmailSheetForRoad(QPointer<QWidget> context, PrintRoadSeams::Send send)
{
    SignalLatch roadDone;
    QPointer<SignalLatch> done(&roadDone);
    auto started = std::make_shared<bool>(false);
    auto dialogRef = std::make_shared<QPointer<QWidget>>();

    EmailDialogOptions options;
    options.onSend = [send, done, started, dialogRef](QString address, std::optional<QString>) {
        *started = true;
        startDetached(runRoad(send, std::move(address), *dialogRef, done), QStringLiteral("the e-mail road"));
    };
    auto* dialog = new EmailDialog(std::move(options));
    *dialogRef = dialog;
    QObject::connect(dialog, &EmailDialog::closeRequested, dialog, [dialog](bool sent) {
        // On the wide layout the road closes the sheet once it is done.
        if (sent && AdaptiveLayoutRoute::instance().isLarge())
            return;
        // Given up (Escape): at once, so that keys that follow closely (a scan) find the keyboard
        // back beneath. Sent: after the road has started from it.
        if (!sent) {
            closeEnclosingRoute(dialog);
            return;
        }
        QTimer::singleShot(0, dialog, [dialog] { closeEnclosingRoute(dialog); });
    });
    co_await myModal(context, dialog);
    if (*started)
        co_await roadDone.wait();
}
