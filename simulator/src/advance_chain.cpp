/*
 * Works out how an advance payment is split over tax labels and keeps the totals of a series of
 * advances in step. The static methods turn items, payments and splits into lists of label and
 * amount. The others find a series through the ledger and write the results back to its receipts
 * there. members() gives the list of numbers that recompute(), close() and isClosed() take, so it
 * is called first.
 */
#include "advance_chain.h"

#include "fiscal_signer.h"
#include "transaction_ledger.h"

#include <QHash>
#include <QMap>

namespace mwsim {

namespace {
// A numeric totalAmount wins over quantity times unit price, so a discount already contained in
// the total is kept.
double lineAmount(const Json& item)
{
    if (item.contains("totalAmount") && item["totalAmount"].is_number()) return item["totalAmount"].get<double>();
    return js::num(item, "quantity") * js::num(item, "unitPrice");
}

double sumOf(const Json& entries, const char* key)
{
    double total = 0;
    if (!entries.is_array()) return 0;
    for (const Json& entry : entries) total += js::num(entry, key);
    return total;
}

// Adds `entries` ([{label, amount}]) into the ordered sums.
void addByLabel(QStringList& order, QHash<QString, double>& sums, const Json& entries, double sign = 1)
{
    if (!entries.is_array()) return;
    for (const Json& entry : entries) {
        const QString label = js::str(entry, "label");
        // Must be checked before the next line, because operator[] inserts the label and it would
        // then never enter the order.
        if (!sums.contains(label)) order << label;
        sums[label] += sign * js::num(entry, "amount");
    }
}

// Walks the order list because QHash has no stable order of its own. Amounts are rounded only
// here, after all additions.
Json entriesOf(const QStringList& order, const QHash<QString, double>& sums)
{
    Json out = Json::array();
    for (const QString& label : order) out.push_back(Json{{"label", js::s(label)}, {"amount", FiscalSigner::round2(sums.value(label))}});
    return out;
}
} // namespace

Json AdvanceChain::grossByLabel(const Json& items)
{
    QStringList order;
    QHash<QString, double> gross;
    if (items.is_array()) {
        for (const Json& item : items) {
            const Json labels = item.value("labels", Json::array());
            // An item without labels adds nothing to the gross, and skipping it avoids a division
            // by zero labels.
            if (!labels.is_array() || labels.empty()) continue;
            for (const Json& label : labels) {
                const QString name = label.is_string() ? QString::fromStdString(label.get<std::string>()) : QString();
                if (!gross.contains(name)) order << name;
                // An item with several labels is divided evenly: 120 with two labels adds 60 to
                // each, so the sum over labels still equals the item's amount.
                gross[name] += lineAmount(item) / double(labels.size());
            }
        }
    }
    return entriesOf(order, gross);
}

Json AdvanceChain::ownSplit(const Json& invoice, const Json& body)
{
    const Json given = body.value("advancePayment", Json(nullptr));
    if (given.is_array() && !given.empty()) {
        Json out = Json::array();
        for (const Json& entry : given) {
            // Given amounts are taken without rounding, and zero or negative entries are dropped,
            // so the result can be empty.
            if (js::num(entry, "amount") > 0) out.push_back(Json{{"label", entry.value("label", Json(""))}, {"amount", js::num(entry, "amount")}});
        }
        return out;
    }
    const Json gross = grossByLabel(invoice.value("items", Json::array()));
    const double bill = sumOf(gross, "amount");
    double paid = FiscalSigner::round2(sumOf(invoice.value("payment", Json::array()), "amount"));
    if (paid <= 0) paid = bill;
    Json out = Json::array();
    double shared = 0;
    for (size_t i = 0; i < gross.size(); ++i) {
        // The last label takes what is left, so rounding cannot make the shares differ from the
        // paid sum. With gross 150 and 50 and 100 paid, the first gets 150 / 200 * 100 = 75 and
        // the last 100 - 75 = 25.
        const bool last = i + 1 == gross.size();
        const double share = last ? FiscalSigner::round2(paid - shared)
                                  : FiscalSigner::round2(bill > 0 ? js::num(gross[i], "amount") / bill * paid : 0);
        shared += share;
        out.push_back(Json{{"label", gross[i]["label"]}, {"amount", share}});
    }
    return out;
}

// Quantity 1 with equal unit price and total, and a single label per line, means grossByLabel()
// over these lines gives the split back.
Json AdvanceChain::advanceLines(const Json& split)
{
    Json lines = Json::array();
    for (const Json& entry : split) {
        const double amount = FiscalSigner::round2(js::num(entry, "amount"));
        Json line = Json::object();
        line["name"] = "Аванс";
        line["gtin"] = nullptr;
        line["plu"] = nullptr;
        line["quantity"] = 1.0;
        line["unitPrice"] = amount;
        line["labels"] = Json::array({entry.value("label", Json(""))});
        line["totalAmount"] = amount;
        line["discount"] = 0;
        line["discountAmount"] = 0;
        line["articleUuid"] = nullptr;
        line["externalId"] = nullptr;
        lines.push_back(line);
    }
    return lines;
}

// A request without a transactionType counts as a sale; the invoiceType must be given.
bool AdvanceChain::isAdvanceSale(const Json& transaction) const
{
    const Json request = transaction.value("invoiceRequest", Json::object());
    return js::str(request, "invoiceType") == QLatin1String("Advance")
           && js::str(request, "transactionType", QStringLiteral("Sale")) == QLatin1String("Sale");
}

QStringList AdvanceChain::members(const QString& number)
{
    const auto start = m_ledger.find(number);
    if (!start || !isAdvanceSale(*start)) return {};
    const QList<QPair<QString, QString>> sales = m_ledger.advanceSales();
    QHash<QString, QString> referentOf;
    for (const auto& [sale, referent] : sales) referentOf.insert(sale, referent);
    // Walk back to the first advance, then take every advance that refers into the series.
    QString root = number;
    // Stops at a sale whose referent is not an advance sale itself. The guard ends the walk after
    // as many steps as there are sales, should the references form a cycle.
    for (int guard = 0; guard < sales.size() && referentOf.contains(referentOf.value(root)); ++guard) {
        root = referentOf.value(root);
    }
    QStringList out{root};
    // One pass is enough only if each sale is listed after the one it refers to. With A2 naming A1
    // and A3 naming A2, members("A3") walks back to A1, then collects A2 and A3.
    for (const auto& [sale, referent] : sales) {
        if (sale != root && out.contains(referent)) out << sale;
    }
    return out;
}

// Sums over the whole series first and writes in a second loop, so every member found gets the
// same totals. Numbers the ledger does not find are skipped in both loops.
void AdvanceChain::recompute(const QStringList& members, const Json& bill)
{
    double paid = 0;
    double tax = 0;
    QStringList order;
    QHash<QString, double> paidByTax;
    for (const QString& number : members) {
        const auto member = m_ledger.find(number);
        if (!member) continue;
        paid += js::num(*member, "advancePaid");
        tax += js::num(*member, "advanceTax");
        addByLabel(order, paidByTax, member->value("advancePayment", Json::array()));
    }
    const Json gross = grossByLabel(bill);
    QStringList remainingOrder;
    QHash<QString, double> remaining;
    addByLabel(remainingOrder, remaining, gross);
    // Paid amounts are subtracted from the bill per label: 1000 and 200 with 300 paid on the first
    // leaves 700 and 200. Nothing is clamped, so overpaying a label, or paying one the bill lacks,
    // leaves a negative entry.
    addByLabel(remainingOrder, remaining, entriesOf(order, paidByTax), -1);

    for (const QString& number : members) {
        auto member = m_ledger.find(number);
        if (!member) continue;
        (*member)["advancePaidTotalAmount"] = FiscalSigner::round2(paid);
        (*member)["advanceTaxTotalAmount"] = FiscalSigner::round2(tax);
        (*member)["advancePaidByTax"] = entriesOf(order, paidByTax);
        (*member)["advanceRemainingAmount"] = FiscalSigner::round2(sumOf(gross, "amount") - paid);
        (*member)["advanceRemainingByTax"] = entriesOf(remainingOrder, remaining);
        m_ledger.update(number, *member);
    }
}

// Only the remaining amounts become zero; the labels and the paid totals stay. A later recompute()
// would fill the remainder in again.
void AdvanceChain::close(const QStringList& members)
{
    for (const QString& number : members) {
        auto member = m_ledger.find(number);
        if (!member) continue;
        (*member)["advanceRemainingAmount"] = 0.0;
        Json byTax = member->value("advanceRemainingByTax", Json::array());
        for (Json& entry : byTax) entry["amount"] = 0.0;
        (*member)["advanceRemainingByTax"] = byTax;
        m_ledger.update(number, *member);
    }
}

// Asks the ledger for a settling invoice instead of looking at the zeroed amounts, since a fully
// paid series can also have nothing remaining.
bool AdvanceChain::isClosed(const QStringList& members)
{
    return m_ledger.settlesAnyOf(members);
}

} // namespace mwsim
