/*
 * Gathers billing steps around the state service's invoice: printing, placing an article, reading
 * an in-store barcode, checking the change and describing a payment type. addArticle refuses at
 * once for a missing discount right or a locked price, then starts the placing without waiting, so
 * its return does not mean that the line is on the bill. Printing, barcode reading and
 * payment-type rows use DataService::instance(); the others work on the service handed to them.
 */
#include "utils/bill_utils.h"

#include "services/data_service.h"
#include "services/notifier.h"
#include "services/payment_suffix_image.h"
#include "services/print_invoice_flow.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/format_exception.h"
#include "utils/formats.h"
#include "utils/rounding.h"

namespace bill_utils {

QCoro::Task<int> printInvoice(bool share, std::optional<QString> lumoTransactionId)
{
    // The flow lives in this coroutine's frame, so run() has to be awaited here: returning its
    // task directly would destroy the flow while the task still uses it.
    PrintInvoiceFlow flow(DataService::instance(), share, std::move(lumoTransactionId));
    co_return co_await flow.run();
}

namespace {

// Missing preferences, an unset or empty input type and "standard" all count as no keypad.
bool keypadInUse(const DataService& service)
{
    const std::optional<QString> inputType = service.prefs ? service.prefs->get(pref::billInputType) : std::nullopt;
    return inputType && !inputType->isEmpty() && *inputType != QLatin1String("standard");
}

// The keypad's echo of a line just placed on the bill.
LegacyInputDataChanges echoOf(const Article& article, double price, double quantity, double discount)
{
    return {
        .article = article.name + QStringLiteral(" / ") + article.uom.value_or(QStringLiteral("kom")),
        .prevQuantity = getQuantityInFormat(QString::number(quantity, 'f', 3)).value_or(QString()),
        .prevPrice = getPriceInFormat(QString::number(price, 'f', 2)).value_or(QString()),
        .prevDiscount = discount > 0 ? getPriceInFormat(QString::number(discount, 'f', 2)).value_or(QString()) : QString(),
        .showOld = true,
    };
}

// The echo is set once the line is on the bill: set earlier, the keypad would drop it while the
// stock check keeps an empty bill empty, and a refused line has nothing to echo.
QCoro::Task<void> addLine(DataService& service, Item line, std::optional<LegacyInputDataChanges> echo)
{
    const bool placed = co_await service.addToInvoice(std::move(line), false);
    if (!placed || !echo)
        co_return;
    // Copies from the state as it is after the wait, so anything typed while the line was being
    // placed stays pending.
    service.legacyInputData = service.legacyInputData.copyWith(*echo);
    service.notifyListeners();
}

// Reads the characters from `from` up to, but not including, `to`. An empty range or a character
// other than 0 to 9 throws; the parts asked for here have at most six digits, so the conversion
// cannot overflow.
qint64 digitsAt(const QString& code, qsizetype from, qsizetype to, const QString& part)
{
    const QString digits = code.mid(from, to - from);
    bool ok = !digits.isEmpty();
    for (const QChar c : digits)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok)
        throw FormatException(part, QStringLiteral("not a decimal number: ") + digits);
    return digits.toLongLong();
}

} // namespace

bool mayChangeDiscount(const DataService& service)
{
    // Without a logged-in cashier nobody holds the right.
    const bool right = service.cashier
        && service.cashier->hasRights(QStringLiteral("invoice"), QStringLiteral("discount"));
    return right && service.prefs && service.prefs->isOn(pref::discountOnItemAllowed);
}

void addArticle(const Article& article, std::optional<double> discount, DataService& service, double price,
                double quantity)
{
    // A discount of 0 needs no right. A refusal drops the pending discount only; the typed
    // quantity and price stay for the next try.
    if (discount && *discount != 0 && !mayChangeDiscount(service)) {
        Notifier::instance().showToast(translate(QStringLiteral("discountChangeNotAllowed")));
        service.legacyInputData = service.legacyInputData.setDiscount(std::nullopt);
        return;
    }
    // The comparison is exact, so a caller must pass the article's own price unchanged, not a
    // rounded copy.
    if (article.priceLocked && price != article.price) {
        Notifier::instance().showToast(translate(QStringLiteral("priceLockedError")));
        return;
    }
    std::optional<LegacyInputDataChanges> echo;
    if (keypadInUse(service)) {
        // The typed values are used up now, so that a second tap does not take them again.
        service.legacyInputData.clean();
        echo = echoOf(article, price, quantity, discount.value_or(0));
        service.notifyListeners();
    }
    // The line is built before this returns and belongs to the task, so `article` may go away
    // afterwards; `service` is kept by reference and must outlive the task.
    startDetached(addLine(service, Item::fromArticle(article, price, discount, quantity), std::move(echo)),
                  QStringLiteral("adding an article"));
}

std::optional<QMap<QString, qint64>> getDataFromBC(const QString& code)
{
    const qsizetype length = code.size();
    if (length != 13 && length != 14)
        return std::nullopt;
    const QString prefix = code.left(2);
    const DataService& service = DataService::instance();
    // Positions count from the end, so a 14th character lengthens "plu". "2212345015007" gives ai
    // 22, plu 12345 and amount 1500. With prefix 27 and no extended format the article number
    // starts at index 5: "2712345015007" gives plu 45.
    const qsizetype start = prefix == QLatin1String("27") && !service.isExtendedBarcode27() ? 5 : 2;
    return QMap<QString, qint64> {
        { QStringLiteral("ai"), digitsAt(code, 0, 2, QStringLiteral("ai")) },
        { QStringLiteral("plu"), digitsAt(code, start, length - 6, QStringLiteral("plu")) },
        { QStringLiteral("amount"), digitsAt(code, length - 6, length - 1, QStringLiteral("amount")) },
    };
}

double getRest(const DataService& service)
{
    const double paid = service.currentPaymentSum();
    if (paid <= 0 || service.invoice.invoiceType == InvoiceType::Advance)
        return 0;
    // Negative when the payments do not cover the sum; validateRest relies on that sign.
    return rounding::money(paid - service.currentSum());
}

int validateRest(const DataService& service)
{
    const double cash = service.currentCash();
    const double change = getRest(service);
    // For a sum of 1000, cash 500 and card 1000 leave change of 500, the whole cash, hence -1;
    // cash 500 and card 700 leave 200 and pass. Card 1200 alone gives -2 below.
    if (cash > 0 && cash <= change)
        return -1;
    if (cash == 0 && change > 0)
        return -2;
    if (change < 0)
        return -3;
    return 1;
}

std::optional<PaymentTypeRow> getDataByType(PaymentType type, const QMap<PaymentType, QObject*>* controllers)
{
    const DataService& service = DataService::instance();
    if (!service.deviceSettings || !service.deviceSettings->is_object())
        return std::nullopt;
    bool allowed = false;
    const Json& list = json::field(*service.deviceSettings, "allowedPaymentTypes");
    if (list.is_array()) {
        // Only whole-number entries equal to the type's code count; entries of another kind are
        // passed over.
        for (const Json& entry : list)
            allowed = allowed || (entry.is_number_integer() && entry.get<qint64>() == getInt(type));
    }
    // Showing all methods overrides the list, but not settings that are missing, which have
    // already ended the call above.
    if (!allowed && !service.includeAllPaymentMethods())
        return std::nullopt;
    return PaymentTypeRow {
        .icon = getIcons(type),
        .suffixImage = getSuffixImage(type),
        .label = toShortString(type).toLower(),
        .controller = controllers ? controllers->value(type, nullptr) : nullptr,
        .type = type,
    };
}

} // namespace bill_utils
