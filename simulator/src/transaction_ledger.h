#pragma once

#include "sim_json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mwsim {

class SimStore;

// The stored fiscal transactions: each one as the TransactionResponse the middleware gives back
// (without the image, which is rendered per request), with columns for the receipt search.
class TransactionLedger
{
public:
    explicit TransactionLedger(SimStore& store)
        : m_store(store)
    {
    }

    // `transaction` is {"invoiceRequest", "invoiceResponse", advance fields...}.
    void store(const Json& transaction);
    std::optional<Json> find(const QString& number);
    std::optional<Json> last();
    void update(const QString& number, const Json& transaction);
    // Every advance sale as (number, reference document number), oldest first.
    QList<QPair<QString, QString>> advanceSales();
    // Whether a stored receipt names one of `numbers` as the last advance it settles.
    bool settlesAnyOf(const QStringList& numbers);

    // The receipt search of the transactions screen: one line per receipt,
    // "number,invoiceTypeCode,transactionTypeCode,time,amount".
    QStringList search(const Json& filter, bool descending);

private:
    SimStore& m_store;
};

} // namespace mwsim
