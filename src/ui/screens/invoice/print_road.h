#pragma once

#include "screens/invoice/print_road_seams.h"
#include "services/notifier.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The road from a press of print to a fiscalised receipt, for the current invoice of the state
// service, run inside the invoice panel that owns it. One press is one coroutine through the fixed
// chain _printPressed -> _printInvoice -> _printInvoiceFinal -> _printInvoiceFinal2 -> _print; the
// e-mail road enters it at _printInvoice with the invoice's address set.
//
// A press while a road runs does nothing, so a second press or F10 can never send the sale twice.
// Every step after a wait first checks that the panel still exists. The loading overlay and the
// payment progress dialog go away on every path out of the road.
class PrintRoad : public QObject {
    Q_OBJECT
public:
    // `panel`: the invoice panel whose navigator the road's dialogs open on; its parent.
    explicit PrintRoad(QWidget* panel);
    ~PrintRoad() override;

    QWidget* panel() const { return m_panel; }

    // A panel embedded in a home layout stays after a receipt; a page closes.
    void setEmbedded(bool embedded) { m_embedded = embedded; }
    bool isEmbedded() const { return m_embedded; }
    // How the panel's page closes; by default the sheet, pane page or page that holds it.
    void setClosePage(std::function<void()> closePage) { m_closePage = std::move(closePage); }

    bool isRunning() const { return m_running; }

    // Starts the road of a press of print (or of the e-mail button while printing is off);
    // nothing while a road runs. F10 comes here as well.
    void press(bool printEnabled);
    // Starts the e-mail road of the send menu; nothing while a road runs.
    void sendAsEmail();

    // The steps, each complete when its part of the road is. Callers other than press() and
    // sendAsEmail() (the advance dialog, tests) run them from inside a running road.
    QCoro::Task<void> _printPressed(bool printEnabled);
    QCoro::Task<void> _sendAsEmail();
    QCoro::Task<void> _printInvoice();
    QCoro::Task<void> _printInvoiceFinal();
    QCoro::Task<void> _printInvoiceFinal2(std::optional<QString> ipsPokaziData);
    // The fiscalisation: the result code of bill_utils::printInvoice; on 1 the position is closed
    // (a fresh invoice begins).
    QCoro::Task<int> _print(std::optional<QString> lumoTransactionId);

    // The progress dialog of a card or instant payment, over the panel; the road takes it down
    // after the fiscalisation. A cancel confirmed from inside it calls progressDialogCancelled().
    void showProgressDialog(QWidget* dialog);
    void progressDialogCancelled();
    bool progressDialogShown() const { return m_progress->shown; }
    // Hides the loading overlay of the running road (a failed instant payment shows its error).
    void hideLoadingOverlay();

    static constexpr double kMobileWidth = 635; // the "MOBILE" breakpoint

Q_SIGNALS:
    // A road that press() or sendAsEmail() started has ended, with the fiscalisation's result
    // code, or none when it ended before the fiscalisation.
    void finished(std::optional<int> result);

private:
    struct Progress {
        QPointer<QWidget> dialog;
        bool shown = false;
        void close();
    };

    QCoro::Task<void> runPress(bool printEnabled);
    QCoro::Task<void> runEmail();
    QCoro::Task<void> sendTo(QString address, QPointer<QWidget> dialog);
    // Entry points for callbacks that may outlive the road: they do nothing once it is gone.
    static QCoro::Task<void> sendToAddress(QPointer<PrintRoad> road, QString address, QPointer<QWidget> dialog);
    static QCoro::Task<void> proceedAfterAdvance(QPointer<PrintRoad> road);
    static QCoro::Task<void> closePositionAfterPrint();

    std::optional<QString> missingRight() const;
    void toast(const QString& text, ToastType type) const;
    bool isNarrow() const;
    void closePage();
    void logout();
    void actOnResult(int result, bool emailed, bool finalInvoice);
    static QCoro::Task<void> printCloudPdf();

    QPointer<QWidget> m_panel;
    bool m_embedded = false;
    bool m_running = false;
    std::function<void()> m_closePage;
    std::shared_ptr<Progress> m_progress = std::make_shared<Progress>();
    class LoadingHold* m_overlay = nullptr; // the running road's, while it is up
    std::optional<int> m_lastResult;
};
