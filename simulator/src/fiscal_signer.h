#pragma once

#include "sim_json.h"

#include <QString>
#include <QStringList>

namespace mwsim {

class SimContext;

// Signs invoices like a fiscal processor: the invoice number "requestedBy-signedBy-totalCounter",
// the counters, the tax items per label from the current rates, the signed time and the journal.
class FiscalSigner
{
public:
    struct Refusal
    {
        QString message;
        Json modelState;   // [{"property", "errors": [...]}]
    };

    explicit FiscalSigner(SimContext& context)
        : m_ctx(context)
    {
    }

    // The field errors TaxCore would report, or nullopt when the invoice can be signed.
    std::optional<Refusal> validate(const Json& invoice);
    // Signs a valid invoice and returns its InvoiceResult (without images).
    Json sign(const Json& invoice);
    // The receipt journal, line by line, as printed.
    static QStringList journalLines(const Json& invoice, const Json& result);

    static double round2(double value);

private:
    Json taxItems(const Json& invoice, double* total);
    SimContext& m_ctx;
};

} // namespace mwsim
