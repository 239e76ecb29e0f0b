#pragma once

#include "screens/invoice/instant_payment_dialogs.h"
#include "screens/invoice/print_road_seams.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class FrameSource;
class PrintRoad;

// The instant payment (NBS IPS) through the payment gateway, as the print road's two seams: the
// choice of the method before the road puts its spinner up, and the payment itself under it.
// The gateway's status is read only here, so a sale without an instant payment never depends on
// the gateway being reachable.
class InstantPayment {
public:
    // The chooseInstantPayment seam: asks the terminal (camera) and the gateway (modes) which
    // methods there are, and lets the cashier choose when both are; "IPS Pokaži" opens the scanner
    // for the buyer's code. None ends the road (cancelled, nothing allowed, nothing scanned).
    static QCoro::Task<std::optional<InstantPaymentMethod>> chooseMethod(QPointer<QWidget> context);
    // The instantPayment seam: asks the gateway for the payment; when it is under way, puts the
    // progress dialog up on the road and answers the transaction, which the fiscalisation names.
    static QCoro::Task<InstantPaymentOutcome> pay(QPointer<PrintRoad> road, std::optional<QString> pokaziData);

    // Where the scanner takes its pictures: the camera unless set (tests feed their own frames).
    static void setFrameSourceFactory(std::function<FrameSource*()> factory);

    // How long after the scanner page has gone without handing a code over the choice ends: the
    // page hands a code over 100 ms after closing.
    static constexpr int kScannerGraceMs = 300;

private:
    struct Methods {
        bool skeniraj = false; // the buyer scans our code
        bool pokazi = false; // we scan the buyer's code: a camera and the gateway's leave
    };
    static QCoro::Task<Methods> readMethods();
    static QCoro::Task<InstantPaymentDialogs::Method> askMethod(QPointer<QWidget> context);
    static QCoro::Task<std::optional<QString>> scanBuyerCode(QPointer<QWidget> context);
    static QCoro::Task<void> cancelAtGateway(QString transactionId);
};
