/*
 * Asks the middleware for its last receipt and sorts the answer into a receipt, none yet, or not
 * known.
 */
#include "utils/last_receipt.h"

#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/pos_mw_utils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcLastReceipt, "esir.print")

constexpr int kNotFound = 404;

} // namespace

std::optional<QString> LastReceipt::number() const
{
    if (!known || !receipt)
        return std::nullopt;
    // A receipt without a number gives an empty text, which keeps it apart from having no receipt.
    return receipt->invoiceResponse.invoiceNumber.value_or(QString());
}

QCoro::Task<LastReceipt> LastReceipt::read()
{
    const HttpResponse response
        = co_await HttpUtils::getFromApi(PosMwUtils::address(QStringLiteral("invoices/last")));
    // Tested before isSuccess, which would otherwise turn "none yet" into "not known".
    if (response.status == kNotFound)
        co_return LastReceipt { .known = true, .receipt = std::nullopt };
    if (!response.isSuccess())
        co_return LastReceipt {};
    try {
        co_return LastReceipt { .known = true, .receipt = mw_answer::record<TransactionResponse>(response) };
    } catch (const std::exception& e) {
        // Logged, then reported as not known, so an unreadable receipt is not mistaken for a
        // missing one.
        qCWarning(lcLastReceipt).noquote() << "the last receipt cannot be read:" << e.what();
    }
    co_return LastReceipt {};
}
