#pragma once

#include "models/errors/error_response.h"
#include "models/invoice/invoice_result.h"
#include "utils/invoice_submission.h"
#include "utils/unconfirmed_sale.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class DataService;

// The result codes of the fiscalisation call.
namespace print_result {
inline constexpr int done = 1; // fiscalised (and printed, or the PDF held for the print dialog)
// Fiscalised, and a later step failed or the answer was lost: clear the invoice. The receipt's
// number is in `DataService::lastInvoiceNumber`, or in `DataService::invoiceResponse` when the
// middleware answered with it.
inline constexpr int failedAfterFiscal = 0;
inline constexpr int needsPin = -1; // the fiscal processor needs its PIN, or the VPFR its PAC
inline constexpr int invalid = -2; // the local validation refused the invoice
// Printer not ready, refused, the sale could not be written or the status could not be read, or
// the outcome is unknown: the invoice stays.
inline constexpr int refused = -3;
} // namespace print_result

// One press of print on the state service's current invoice: printer gate, default payment, local
// validation, receipt image format, IPS QR data, submission, cloud printing and the mapping of the
// middleware's answer to a result code. Every result but `done` follows an alert (or the question
// below) the cashier has closed, except a failed USB printing (the caller shows its own dialog).
// Nothing is thrown: a failure of any step ends the press with an alert and a result.
//
// What holds when a submission ends without a readable answer (a time-out, a lost or refused
// connection, a 5xx or other answer that cannot be read; a failure before anything was sent is a
// plain refusal, never this):
// - The sale becomes the bill's unconfirmed sale (`DataService::unconfirmedSale`), with the last
//   receipt the middleware held before it was sent and the attempt's "RequestId". The middleware
//   is asked for its last receipt: when that receipt is newer and is this sale as a whole, the
//   answer is `failedAfterFiscal` with its number; otherwise `refused` after "printOutcomeUnknown".
//   No clock is compared, and when the terminal cannot tell, the receipt is not taken as found.
// - The next press of the same, unchanged bill looks again first. When the receipt is still not
//   there, the cashier is asked ("printOutcomePending"): look again (also the answer of Escape),
//   which ends the press with "printOutcomeUnknown" unless the receipt has come meanwhile; or send
//   anyway, which sends the sale again under the first attempt's "RequestId", so that a middleware
//   that is still carrying out or has carried out the first attempt answers with its outcome
//   rather than fiscalising the sale twice. A refusal of such a repeat keeps the sale unconfirmed.
// - A bill that changed is a new sale and is sent as such; clearing or replacing the bill
//   (`DataService::initInvoice`) drops its unconfirmed sale, which so never confirms another sale.
// Two limits remain: a receipt is only recognised while it is the middleware's last one (another
// terminal's receipt on top of it leaves the outcome unknown), and the "RequestId" protects a
// repeat only as far as the middleware honours it.
class PrintInvoiceFlow {
public:
    PrintInvoiceFlow(DataService& service, bool share, std::optional<QString> lumoTransactionId);

    QCoro::Task<int> run();

private:
    QCoro::Task<int> steps();
    // The press of a bill whose earlier attempt has no known outcome: the result when the press
    // ends here, none to send the sale again.
    QCoro::Task<std::optional<int>> settleUnconfirmed();
    QCoro::Task<std::optional<QString>> lookForReceipt();

    QCoro::Task<bool> printerReady();
    std::optional<QString> receiptImageFormat() const;
    void applyIpsQrData();
    InvoiceSubmission submission(std::optional<QString> format) const;

    QCoro::Task<int> fiscalised(const InvoiceResult& result);
    QCoro::Task<bool> printOnUsb(const InvoiceResult& result);
    QCoro::Task<int> refused(const ErrorResponse& error);
    QCoro::Task<int> outcomeUnknown();
    QCoro::Task<int> alreadyFiscalised(QString number);
    QCoro::Task<int> alert(QString message, int result);

    DataService& m_service;
    bool m_share;
    std::optional<QString> m_lumoTransactionId;
    bool m_repeat = false; // this press sends an unconfirmed sale again
    bool m_sending = false; // the submission has been handed to the transport
    std::optional<UnconfirmedSale> m_attempt; // this press's first attempt, until its outcome is known
};
