#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class PrintRoad;
class QLabel;
class QWidget;
class YesNoDialog;

// The progress dialog of a payment made outside the application (the card terminal, an instant
// payment) while the print road waits for the fiscalisation, and its way out: the dialog's one
// button, or Escape, asks whether to cancel; "yes" sends the payment's cancel and leaves the road
// waiting for the middleware's answer; "no" brings the progress dialog back after a short pause.
// Both dialogs are the road's progress dialog in turn, so the road takes down whichever is up when
// the fiscalisation answers, and nothing comes back once the road has ended.
class PaymentProgress : public QObject {
    Q_OBJECT
public:
    struct Spec {
        // Builds the progress dialog; its button runs `askCancel`.
        std::function<YesNoDialog*(std::function<void()> askCancel)> makeDialog;
        QString cancelQuestion; // translated
        // Sends the cancel of the payment (not awaited; its answer is not shown).
        std::function<void()> cancelPayment;
        // The object names of the progress dialog and of its confirmation (tests, style).
        QString dialogName;
        QString confirmationName;
    };

    // Shows the progress dialog on `road`; the object lives as long as the road.
    static PaymentProgress* start(PrintRoad& road, Spec spec);

    static constexpr int kReopenDelayMs = 600;

    // Shared look of the progress dialogs: the question text in the large title style, a spinner.
    static void useTitleLargeText(YesNoDialog* dialog);
    static QWidget* spinner(double diameter, double margin = 0);

private:
    PaymentProgress(PrintRoad& road, Spec spec);
    void showProgress();
    void askCancel();
    void confirmCancel();
    void declineCancel();
    // The road still waits for the fiscalisation with this payment's dialog up (or about to be).
    bool roadWaits() const;

    QPointer<PrintRoad> m_road;
    Spec m_spec;
    bool m_ended = false;
};
