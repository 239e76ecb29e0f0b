#pragma once

#include "sim_json.h"

#include <QString>
#include <QStringList>

namespace mwsim {

class TransactionLedger;

// The bookkeeping of a series of advance receipts for one bill: a first advance sale, and next
// advances that name an earlier advance of the series as their reference document. Every member
// carries the totals of the whole series: what was paid and taxed over all its advances, and what
// is left to pay of the bill, in all and per tax label.
class AdvanceChain
{
public:
    explicit AdvanceChain(TransactionLedger& ledger)
        : m_ledger(ledger)
    {
    }

    // The advance split of a submission: its "advancePayment" entries ({label, amount}) when
    // given, else the paid amount (the payments, or the bill when nothing is paid) shared over the
    // bill's tax labels by their gross amounts.
    static Json ownSplit(const Json& invoice, const Json& body);
    // The lines an advance receipt is signed with: one per tax label of the split.
    static Json advanceLines(const Json& split);
    // The gross amount of the items per tax label, in first-seen order: [{label, amount}].
    static Json grossByLabel(const Json& items);

    // The advance sales of the series that `number` belongs to, oldest first; empty when it is
    // not an advance sale.
    QStringList members(const QString& number);
    // Writes the series totals into every member; `bill` is the series' bill (its items).
    void recompute(const QStringList& members, const Json& bill);
    // A final invoice has settled the series: nothing of it remains open.
    void close(const QStringList& members);
    // Whether a final invoice has already settled the series.
    bool isClosed(const QStringList& members);

private:
    bool isAdvanceSale(const Json& transaction) const;
    TransactionLedger& m_ledger;
};

} // namespace mwsim
