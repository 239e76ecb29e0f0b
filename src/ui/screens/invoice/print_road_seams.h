#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class PrintRoad;

// The method the cashier chose for an instant payment: with the code scanned from the buyer's
// phone ("IPS Pokaži") or without one ("IPS Skeniraj", the buyer scans our QR code).
struct InstantPaymentMethod {
    std::optional<QString> pokaziData;
};

// What the instant-payment step did before the fiscalisation.
struct InstantPaymentOutcome {
    enum class Status {
        NotUsed, // no method allowed: the road goes on as for any other payment
        Paid, // paid through the gateway; its progress dialog is up
        Failed, // not paid: the road shows the error and ends, nothing is fiscalised
    };
    Status status = Status::NotUsed;
    std::optional<QString> transactionId; // Paid: the gateway's transaction
    std::optional<QString> errorMessage; // Failed: the gateway's message, when it gave one
};

// The dialogs that the print road opens but other screens provide. Each is one replaceable
// function, installed by the screen that provides it; until then a default stands in that never
// fiscalises anything the cashier has not seen through.
struct PrintRoadSeams {
    using Proceed = std::function<QCoro::Task<void>()>;
    using Send = std::function<QCoro::Task<void>(QString address, QPointer<QWidget> dialog)>;

    // The advance split in the modal sheet over `context`. On confirmation it runs `proceed` (the
    // rest of the road) and waits for it; completes when the sheet has closed.
    std::function<QCoro::Task<void>(QPointer<QWidget> context, Proceed proceed)> advancePayment;
    // The choice of the instant-payment method. None ends the road: the cashier cancelled, or no
    // method is allowed (and the seam has said so).
    std::function<QCoro::Task<std::optional<InstantPaymentMethod>>(QPointer<QWidget> context)> chooseInstantPayment;
    // The gateway payment, run while the loading overlay is up. When paid, its progress dialog is
    // up through PrintRoad::showProgressDialog.
    std::function<QCoro::Task<InstantPaymentOutcome>(QPointer<PrintRoad> road, std::optional<QString> pokaziData)>
        instantPayment;
    // Puts the card terminal's progress dialog up through PrintRoad::showProgressDialog; the road
    // does not wait for it.
    std::function<void(PrintRoad& road)> cardTerminal;
    // The e-mail dialog in the modal sheet over `context`. When the cashier sends, it runs `send`
    // with the address and the dialog's own widget and waits for it (the whole road); on the wide
    // layout the road then closes the dialog's sheet, elsewhere the dialog closes itself before it
    // sends. Completes when the sheet has closed.
    std::function<QCoro::Task<void>(QPointer<QWidget> context, Send send)> emailDialog;

    static PrintRoadSeams& instance();
    // Every seam back to its default (tests).
    static void restoreDefaults();
};
