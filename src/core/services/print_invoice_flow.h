#pragma once

#include "models/errors/error_response.h"
#include "models/invoice/invoice_result.h"
#include "utils/invoice_submission.h"

#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <optional>

class DataService;

// The result codes of the fiscalisation call.
namespace print_result {
inline constexpr int done = 1; // fiscalised (and printed, or the PDF held for the print dialog)
inline constexpr int failedAfterFiscal = 0; // fiscalised, a later step failed: clear the invoice
inline constexpr int needsPin = -1; // the fiscal processor needs its PIN, or the VPFR its PAC
inline constexpr int invalid = -2; // the local validation refused the invoice
inline constexpr int refused = -3; // printer not ready, refused, or the outcome is unknown
} // namespace print_result

// One press of print on the state service's current invoice: printer gate, default payment, local
// validation, receipt image format, IPS QR data, submission, cloud printing and the mapping of the
// middleware's answer to a result code. Every result but `done` follows an alert the cashier has
// closed, except a failed USB printing (the caller shows its own dialog).
//
// A submission that ends without an answer (time-out, lost connection, unreadable answer) may
// have been fiscalised all the same. Before it is reported as refused, the last stored receipt is
// compared with the sale: when it is this sale, the answer is `failedAfterFiscal` with its number,
// so the sale is never fiscalised twice. Otherwise the sale is remembered as unconfirmed, and the
// next press of the same sale looks again before anything is sent.
class PrintInvoiceFlow {
public:
    PrintInvoiceFlow(DataService& service, bool share, std::optional<QString> lumoTransactionId);

    QCoro::Task<int> run();

private:
    QCoro::Task<bool> printerReady();
    void fillDefaultPayment();
    std::optional<QString> receiptImageFormat() const;
    void applyIpsQrData();
    InvoiceSubmission submission(std::optional<QString> format) const;

    QCoro::Task<int> fiscalised(const InvoiceResult& result);
    QCoro::Task<bool> printOnUsb(const InvoiceResult& result);
    QCoro::Task<int> refused(const ErrorResponse& error);
    // The number of the stored receipt of the unconfirmed sale, when there is one.
    QCoro::Task<std::optional<QString>> confirmedReceipt();
    QCoro::Task<int> outcomeUnknown();
    QCoro::Task<int> alreadyFiscalised(QString number);
    QCoro::Task<int> alert(QString message, int result);

    DataService& m_service;
    bool m_share;
    std::optional<QString> m_lumoTransactionId;
    QDateTime m_pressedAt;
};
