/*
 * Settles the run by comparing what the cashier was told with the receipts the simulator holds.
 * Receipts and sales are matched by the tag at the end of the first line's name, read back from
 * the stored request. count() first groups the new receipts by tag, then goes through the sales
 * and turns each disagreement into a figure and a line of findings. receiptsOf() makes the same
 * match for a single sale while the run is still going on. Both need the simulator running, since
 * without it there are no receipts to see.
 */
#include "soak_tally.h"

#include "soak_middleware.h"

#include "utils/formats.h"
#include "utils/rounding.h"

namespace {

// The sale a receipt belongs to: the tag that ends the name of its lines.
QString tagOf(const mwsim::Json& request)
{
    // An empty tag means the receipt cannot be matched, and count() books it as stray.
    if (!request.contains("items") || !request.at("items").is_array() || request.at("items").empty())
        return {};
    const mwsim::Json& name = request.at("items").at(0).value("name", mwsim::Json());
    if (!name.is_string())
        return {};
    // Takes the text after the last space: a line named "Coffee S0007" gives "S0007".
    return QString::fromStdString(name.get<std::string>()).section(QLatin1Char(' '), -1);
}

// The receipt's lines against the lines shown on screen before the press.
QString billDifference(const mwsim::Json& request, const SoakCashier::ShownBill& shown)
{
    // Relies on "items" being there, which holds because count() passes only requests in which
    // tagOf() found a tag.
    const mwsim::Json& items = request.at("items");
    // Sizes are compared first, as the loop below indexes both lists by the same position. Lines
    // must therefore also be in the same order.
    if (qsizetype(items.size()) != shown.lines.size())
        return QStringLiteral("%1 lines on the receipt, %2 on screen").arg(items.size()).arg(shown.lines.size());
    double sum = 0;
    for (qsizetype i = 0; i < shown.lines.size(); ++i) {
        const Item& line = shown.lines.at(i);
        const mwsim::Json& item = items.at(size_t(i));
        const QString name = QString::fromStdString(item.value("name", std::string()));
        const double quantity = item.value("quantity", 0.0);
        const double total = item.value("totalAmount", 0.0);
        // Quantities are compared with a relative tolerance and amounts after rounding to money,
        // so the noise of floating point is not reported as a difference.
        if (name != line.name || !qFuzzyCompare(quantity, line.quantity)
            || rounding::money(total) != rounding::money(line.totalAmount))
            return QStringLiteral("line %1: %2 x%3 = %4 on the receipt, %5 x%6 = %7 on screen")
                .arg(i)
                .arg(name)
                .arg(quantity)
                .arg(total)
                .arg(line.name)
                .arg(line.quantity)
                .arg(line.totalAmount);
        sum += total;
    }
    // The unrounded line totals are added and only the sum is rounded. The screen text is matched
    // by its end, which leaves room for a label before the amount.
    const QString total = getDoubleInPriceFormat(rounding::money(sum));
    if (!shown.totalText.endsWith(total))
        return QStringLiteral("receipt total %1, screen \"%2\"").arg(total, shown.totalText);
    return {};
}

QString toldName(SoakTally::Told told)
{
    switch (told) {
    case SoakTally::Told::succeeded: return QStringLiteral("succeeded");
    case SoakTally::Told::found: return QStringLiteral("found");
    case SoakTally::Told::failed: return QStringLiteral("failed");
    case SoakTally::Told::unresolved: return QStringLiteral("unresolved");
    }
    return {};
}

} // namespace

SoakTally::Figures SoakTally::count(SoakMiddleware& middleware, const QStringList& before) const
{
    Figures figures;
    figures.sales = int(m_sales.size());
    figures.findings = m_findings;
    // Taken before the loops below add their own lines, so it counts only what finding() reported.
    figures.screenFaults = int(m_findings.size());

    QHash<QString, QStringList> byTag;
    QHash<QString, mwsim::Json> requests;
    for (const QString& line : middleware.receipts()) {
        // Receipts from before the run are left out by comparing whole search lines, not just
        // numbers.
        if (before.contains(line))
            continue;
        const QString number = line.section(QLatin1Char(','), 0, 0);
        const std::optional<mwsim::Json> request = middleware.receiptRequest(number);
        const QString tag = request ? tagOf(*request) : QString();
        if (tag.isEmpty()) {
            ++figures.stray;
            figures.findings.append(QStringLiteral("receipt %1 belongs to no sale").arg(number));
            continue;
        }
        byTag[tag].append(number);
        requests.insert(number, *request);
    }

    for (const Sale& sale : m_sales) {
        const QStringList numbers = byTag.value(sale.tag);
        const int found = int(numbers.size());
        const QString what = QStringLiteral("sale %1 (%2, told %3)").arg(sale.tag, soak::faultName(sale.fault), toldName(sale.told));
        figures.found += found;
        // Nothing can be expected of an unsettled sale, so the other checks are skipped. Its
        // receipts are already in found, which can therefore exceed expected.
        if (sale.told == Told::unresolved) {
            ++figures.unresolved;
            figures.findings.append(what + QStringLiteral(": never settled"));
            continue;
        }
        const int expected = sale.told == Told::failed ? 0 : 1;
        figures.expected += expected;
        if (expected == 1 && found == 0) {
            ++figures.lost;
            figures.findings.append(what + QStringLiteral(": no receipt"));
        }
        // Counts the surplus: three receipts for one sale add 2. A sale told failed with two
        // receipts adds 1 here and 1 to toldWrong below.
        if (found > 1) {
            figures.doubled += found - 1;
            figures.findings.append(what + QStringLiteral(": receipts ") + numbers.join(QStringLiteral(", ")));
        }
        if (expected == 0 && found > 0) {
            ++figures.toldWrong;
            figures.findings.append(what + QStringLiteral(": fiscalised as ") + numbers.join(QStringLiteral(", ")));
        }
        // Also strikes when the sale has no receipt at all, so a named number with nothing behind
        // it counts as lost and as told wrong.
        if (sale.number && !numbers.contains(*sale.number)) {
            ++figures.toldWrong;
            figures.findings.append(what + QStringLiteral(": the screen named ") + *sale.number);
        }
        // The bill is compared only when there is exactly one receipt; with more, it would be
        // unclear which one the screen stands for.
        if (found == 1 && expected == 1) {
            const QString difference = billDifference(requests.value(numbers.first()), sale.shown);
            if (!difference.isEmpty()) {
                ++figures.billMismatches;
                figures.findings.append(what + QStringLiteral(": ") + difference);
            }
        }
    }
    return figures;
}

QStringList SoakTally::receiptsOf(SoakMiddleware& middleware, const QStringList& before, const QString& tag)
{
    QStringList numbers;
    for (const QString& line : middleware.receipts()) {
        if (before.contains(line))
            continue;
        const QString number = line.section(QLatin1Char(','), 0, 0);
        // The request is fetched for each new receipt, because the tag is read from it and not
        // from the search line.
        const std::optional<mwsim::Json> request = middleware.receiptRequest(number);
        if (request && tagOf(*request) == tag)
            numbers.append(number);
    }
    return numbers;
}

QString SoakTally::faultsLine() const
{
    QStringList parts;
    for (auto it = m_faults.cbegin(); it != m_faults.cend(); ++it)
        parts.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    // QHash has no fixed order, so the parts are sorted as text to make the line the same for the
    // same counts, such as "dropped 3, none 12".
    parts.sort();
    return parts.join(QStringLiteral(", "));
}
