/*
 * Holds the bill being sold and changes it: starts and clears it, adds and removes lines, sets
 * payments and rebuilds it from stored receipts. Preferences, the settings map and the environment
 * decide what is allowed or switched on. Line changes go through invoice_lines and sums through
 * invoice_totals; after lines are added or removed, a sole payment is brought to the new sum.
 * Operations that fetch articles suspend, and the bill can change meanwhile, so they look their
 * line up again or build the result apart before touching the invoice.
 */
#include "services/data_service.h"

#include "services/invoice_lines.h"
#include "services/invoice_totals.h"
#include "services/invoice_validation.h"
#include "services/notifier.h"
#include "services/stored_receipts.h"
#include "services/translator.h"
#include "utils/env.h"
#include "utils/formats.h"
#include "utils/rounding.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcState, "esir.state")

constexpr std::array kInvoiceTypes = { InvoiceType::Normal, InvoiceType::Proforma, InvoiceType::Copy,
                                       InvoiceType::Training, InvoiceType::Advance };
constexpr std::array kTransactionTypes = { TransactionType::Sale, TransactionType::Refund };

// Walks the enum's name table, so a code counts as known only when its type has an entry there.
PaymentType paymentTypeOfCode(int code)
{
    for (const auto& [type, name] : EnumNames<PaymentType>::values) {
        if (getInt(type) == code)
            return type;
    }
    return PaymentType::Cash;
}

// The codes of an allowed-types preference. An entry that is no number is skipped (and logged):
// one damaged entry must not keep the application from starting.
template <class E, std::size_t N>
QList<int> allowedCodes(const Preferences* prefs, PrefKey<QStringList> key, const std::array<E, N>& all,
                        std::optional<E> current)
{
    QList<int> codes;
    // Absent and empty differ: without a stored list every type in the array is allowed, while a
    // stored list, even an empty one, allows just its own entries.
    const std::optional<QStringList> stored = prefs ? prefs->get(key) : std::nullopt;
    if (stored) {
        for (const QString& entry : *stored) {
            bool ok = false;
            const int code = entry.toInt(&ok, 10);
            if (ok)
                codes.append(code);
            else
                qCWarning(lcState).noquote() << "skipping" << entry << "in" << key.name << ": not a code";
        }
    } else {
        for (E value : all)
            codes.append(getInt(value));
    }
    // The type the bill already has stays among the choices even when the preference leaves it
    // out.
    if (current && !codes.contains(getInt(*current)))
        codes.append(getInt(*current));
    // unique() drops only neighbouring duplicates, so the sort must come first. Stored entries 3,
    // 0, x, 3 with a current code of 1 give 3, 0, 3, 1, then 0, 1, 3, 3 and finally 0, 1, 3.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // Reached when a stored list held no usable number and no current type was given; callers can
    // rely on at least one code.
    if (codes.isEmpty())
        codes.append(0);
    return codes;
}

// The order of the array decides, not the codes or the stored order: when only Training and
// Proforma are allowed, Proforma wins because it stands earlier in kInvoiceTypes. Codes that match
// no type lead to the first entry.
template <class E, std::size_t N>
E firstAllowed(const QList<int>& codes, const std::array<E, N>& all)
{
    for (E value : all) {
        if (codes.contains(getInt(value)))
            return value;
    }
    return all.front();
}

// Null and values that are not arrays give an empty list, so the result of setting() can be passed
// in untested.
QStringList textsOf(const Json* list)
{
    QStringList texts;
    if (!list || !list->is_array())
        return texts;
    for (const Json& entry : *list)
        texts.append(json::valueText(entry));
    return texts;
}

} // namespace

DataService& DataService::instance()
{
    static DataService* service = new DataService; // lives for the whole run
    return *service;
}

DataService::DataService() = default;

void DataService::reset()
{
    // Replaces only the inherited state. The members that DataService declares itself have to be
    // put back one by one below, so a new one needs its own line here. Connections to changed()
    // stay.
    static_cast<DataServiceState&>(*this) = DataServiceState {};
    m_middleware = StateMiddleware::notWired();
    m_deviceRetryDelay = std::chrono::seconds(1);
    m_tokenRetryDelay = std::chrono::seconds(2);
    m_creatingPosition = false;
    m_pendingSave.reset();
    unconfirmedSale.reset();
}

void DataService::setMiddleware(StateMiddleware middleware)
{
    // Calls left empty are filled from the not-wired set, so the code below can use them without
    // testing each one first.
    const StateMiddleware fallback = StateMiddleware::notWired();
    if (!middleware.getArticleByUuid)
        middleware.getArticleByUuid = fallback.getArticleByUuid;
    if (!middleware.sendToExternal)
        middleware.sendToExternal = fallback.sendToExternal;
    if (!middleware.sendRemoveExternal)
        middleware.sendRemoveExternal = fallback.sendRemoveExternal;
    if (!middleware.clearPosition)
        middleware.clearPosition = fallback.clearPosition;
    m_middleware = std::move(middleware);
}

// ---- Preferences and settings -----------------------------------------------------------------

std::optional<QString> DataService::prefText(const char* key) const
{
    return prefs ? prefs->getString(QString::fromLatin1(key)) : std::nullopt;
}

bool DataService::prefOn(PrefSwitch key) const
{
    // Comparing an empty optional with a text gives false, so a switch that was never stored, or a
    // store that is not open, reads as off.
    return prefText(key.name) == QLatin1String(pref::switchEnabled);
}

const Json* DataService::setting(std::string_view key) const
{
    if (!deviceSettings || !deviceSettings->is_object())
        return nullptr;
    // A JSON null counts as absent. The pointer leads into deviceSettings, so use it at once and
    // do not keep it across a change of the settings or a co_await.
    const Json& value = json::field(*deviceSettings, key);
    return value.is_null() ? nullptr : &value;
}

PaymentType DataService::defaultPaymentType() const
{
    // While the store is not open, the key's own fallback code takes the same way through the
    // lookup.
    return paymentTypeOfCode(prefs ? prefs->get(pref::defaultPaymentType) : pref::defaultPaymentType.fallback);
}

// ---- Invoice life cycle -------------------------------------------------------------------------

void DataService::initInvoice()
{
    invoice.items.clear();
    // One payment has to be in the list: updatePaymentAmount() adjusts only a bill with exactly
    // one, so with an empty list the lines added later would not reach any payment.
    invoice.payment = { Payment { .amount = 0, .paymentType = defaultPaymentType() } };
    invoice.referentDocumentDT.reset();
    invoice.referentDocumentNumber.reset();
    invoice.buyerCostCenterId.reset();
    invoice.buyerId.reset();
    invoice.invoiceType = getFirstAvailableInvoiceType();
    invoice.transactionType = getFirstAvailableTransactionType();
    invoice.dateAndTimeOfIssue.reset();
    invoice.email.reset();
    invoice.nbsIpsQrCodeData.reset();

    // The advance data enters the sums, so what the previous bill left here would change what is
    // still to pay on the new one.
    advancePayment.reset();
    advanceLastInvoiceNumber.reset();
    advanceLastInvoiceDateTime.reset();
    advanceAmounts.reset();
    globalDiscount = 0;
    note.clear();
    invoiceResponse.reset();
    isReadOnlyInvoice = false;
    isFinalInvoice = false;
    advanceRemaining.reset();
    isEInvoice = false;
    eInvoice.reset();
    // The unconfirmed sale belongs to the bill it was printed from; the cashier was told its
    // outcome is unknown. Kept, it could take another equal sale's press for its own.
    unconfirmedSale.reset();
    clearCurrentItem();
}

void DataService::clearInvoice()
{
    initInvoice();
    m_middleware.clearPosition();
    notifyListeners();
}

void DataService::clearCurrentItem()
{
    currentItem = emptyLine();
}

void DataService::f10IsPressed()
{
    isF10Pressed = true;
    notifyListeners();
}

void DataService::setLegacyInputFocus(bool value)
{
    const std::optional<QString> inputType = prefs ? prefs->get(pref::billInputType) : std::nullopt;
    if (!inputType || inputType->isEmpty() || *inputType == QLatin1String("standard"))
        return;
    legacyInputFocus = value;
    notifyListeners();
}

QCoro::Task<void> DataService::checkExternalApps()
{
    co_return;
}

// ---- Allowed types --------------------------------------------------------------------------------

QList<int> DataService::getAllowedInvoiceTypes(bool includeCurrent) const
{
    return allowedCodes(prefs.get(), pref::allowedInvoiceTypes, kInvoiceTypes,
                        includeCurrent ? std::optional(invoice.invoiceType) : std::nullopt);
}

QList<int> DataService::getAllowedTransactionTypes(bool includeCurrent) const
{
    return allowedCodes(prefs.get(), pref::allowedTransactionTypes, kTransactionTypes,
                        includeCurrent ? std::optional(invoice.transactionType) : std::nullopt);
}

InvoiceType DataService::getFirstAvailableInvoiceType() const
{
    // The current type is left out because initInvoice() asks while the previous bill's type is
    // still in place; that type must not count as allowed for the new bill.
    return firstAllowed(getAllowedInvoiceTypes(false), kInvoiceTypes);
}

TransactionType DataService::getFirstAvailableTransactionType() const
{
    return firstAllowed(getAllowedTransactionTypes(false), kTransactionTypes);
}

// ---- Sums and payments ----------------------------------------------------------------------------

std::optional<double> DataService::advancePaid() const
{
    if (!advanceAmounts)
        return std::nullopt;
    return advanceAmounts->value(QStringLiteral("advancePaid"));
}

double DataService::currentSum() const
{
    return invoice_totals::currentSum(invoice);
}

double DataService::currentToBePaidSum() const
{
    return invoice_totals::currentToBePaidSum(invoice, advancePaid());
}

double DataService::currentPaymentSum() const
{
    return invoice_totals::currentPaymentSum(invoice, advancePaid());
}

double DataService::currentCash() const
{
    return invoice_totals::currentCash(invoice);
}

double DataService::instantPaymentAmount() const
{
    // The first MobileMoney payment on the bill decides, even when its amount is 0; the
    // calculations below are then not reached.
    for (const Payment& payment : invoice.payment) {
        if (payment.paymentType == PaymentType::MobileMoney)
            return payment.amount;
    }
    // An amount is worked out only for a bill without any payment whose default type is
    // MobileMoney. A payment of another type means that nothing is asked for.
    if (!invoice.payment.isEmpty() || defaultPaymentType() != PaymentType::MobileMoney)
        return 0;
    // A sum of 1500 with an advance of 500 already paid leaves 1000 to ask for.
    if (invoice.invoiceType == InvoiceType::Normal)
        return rounding::money(currentSum() - advancePaid().value_or(0));
    // An advance bill asks for the total of its advance parts instead of the sum of its lines;
    // without parts that is 0.
    if (invoice.invoiceType == InvoiceType::Advance) {
        double sum = 0;
        for (const AdvancePayment& part : advancePayment.value_or(QList<AdvancePayment> {}))
            sum += part.amount;
        return rounding::money(sum);
    }
    return 0;
}

bool DataService::hasInstantPaymentForIps() const
{
    // A fresh bill whose payment is MobileMoney still gives false, as that payment starts at 0,
    // until a line raises it.
    return (invoice.invoiceType == InvoiceType::Normal || invoice.invoiceType == InvoiceType::Advance)
        && invoice.transactionType == TransactionType::Sale && instantPaymentAmount() > 0;
}

bool DataService::isCardTerminalInvoice() const
{
    return invoice_totals::hasPaymentType(invoice, PaymentType::Card);
}

bool DataService::isAnyPaymentType(const QList<PaymentType>& types) const
{
    return invoice_totals::isAnyPaymentType(invoice, types);
}

void DataService::setPaymentType(PaymentType type)
{
    // Replaces the whole list, so a bill split over several payments ends up with this single one.
    invoice.payment = { Payment { .amount = currentToBePaidSum(), .paymentType = type } };
    notifyListeners();
}

void DataService::setPayments(const QList<Payment>& payments)
{
    invoice.payment.clear();
    invoice.payment.append(payments);
    notifyListeners();
}

void DataService::updatePaymentAmount()
{
    // With several payments nothing tells which one should take the difference, so a split stays
    // as it is, and an empty list stays empty. This return does not notify, which is why callers
    // that changed lines notify themselves as well.
    if (invoice.payment.size() != 1)
        return;
    const PaymentType type = invoice.payment.first().paymentType;
    invoice.payment = { Payment { .amount = currentToBePaidSum(), .paymentType = type } };
    notifyListeners();
}

// ---- Configuration reads --------------------------------------------------------------------------

bool DataService::isCloud() const
{
    // Only the exact text true switches it on; other spellings, such as TRUE or 1, read as off.
    return Env::value(QStringLiteral("CLOUD"), QStringLiteral("false")) == QLatin1String("true");
}

bool DataService::isCloudPdfPrinter() const
{
    const Json* printer = setting("printerName");
    return isCloud() && printer && json::valueText(*printer) == QLatin1String("PDF");
}

bool DataService::isCloudUsbPrinter() const
{
    const Json* printer = setting("printerName");
    return isCloud() && printer && json::valueText(*printer) == QLatin1String("USB");
}

bool DataService::isCloudCpclPrinter() const
{
    const Json* type = setting("printerType");
    return isCloud() && type && json::valueText(*type) == QLatin1String("Cpcl");
}

QStringList DataService::getAvailablePrinters() const
{
    // In the cloud the settings are not asked. These are the same texts that isCloudPdfPrinter()
    // and isCloudUsbPrinter() compare the chosen printer with.
    if (isCloud())
        return { QStringLiteral("PDF"), QStringLiteral("USB") };
    return textsOf(setting("availablePrinters"));
}

QStringList DataService::getAvailablePrinterTypes() const
{
    return textsOf(setting("availablePrinterTypes"));
}

bool DataService::hasLimitedPaymentTypes() const
{
    const Json* allowed = setting("allowedPaymentTypes");
    // One to six entries are a limit. A missing or empty list, a value that is no array, and a
    // list of seven or more entries all count as unlimited.
    return allowed && allowed->is_array() && !allowed->empty() && allowed->size() < 7;
}

bool DataService::includeAllPaymentMethods() const
{
    return hasLimitedPaymentTypes() && prefOn(pref::persistPaymentTypes);
}

bool DataService::isLumoEnabled() const
{
    // Tests presence, not content: all three settings have to be there and not be null.
    return setting("lumoUrl") && setting("lumoTerminalId") && setting("lumoTerminalApiKey");
}

double DataService::getMaxInvoiceAmount() const
{
    return prefs ? prefs->get(pref::maxInvoiceAmount) : pref::maxInvoiceAmount.fallback;
}

bool DataService::isHorecaEnabled() const
{
    return prefOn(pref::openAccounts);
}

bool DataService::groupArticlesOnInvoice() const
{
    return prefOn(pref::groupArticlesOnInvoice);
}

bool DataService::inventoryCheck() const
{
    return prefOn(pref::inventoryCheck);
}

bool DataService::showQuantityOnArticleCard() const
{
    return prefOn(pref::showQuantityOnArticleCard);
}

bool DataService::isExtendedBarcode27() const
{
    return prefs ? prefs->get(pref::extendedBarcode27) : pref::extendedBarcode27.fallback;
}

void DataService::setExtendedBarcode27(bool value)
{
    // Without an open store the value is dropped and the getter goes on giving the fallback.
    // Listeners are not told.
    if (prefs)
        prefs->set(pref::extendedBarcode27, value);
}

// ---- Local validation -----------------------------------------------------------------------------

std::optional<QString> DataService::validateInvoice() const
{
    return errorResponseToString(_validateInvoiceRequest(invoice));
}

// Static, with the invoice as its parameter: it checks what it is handed, not the service's
// current bill.
ErrorResponse DataService::_validateInvoiceRequest(const Invoice& invoice)
{
    return invoice_validation::validateInvoiceRequest(invoice);
}

std::optional<QString> DataService::errorResponseToString(const ErrorResponse& error)
{
    return invoice_validation::errorResponseToString(error);
}

// ---- Lines ----------------------------------------------------------------------------------------

QCoro::Task<bool> DataService::addToInvoice(Item item, bool update)
{
    // The refusals here and below return before anything on the bill has changed, so a refused
    // item needs no undoing.
    if (isReadOnlyInvoice) {
        Notifier::instance().showToast(translate(QStringLiteral("readOnlyInvoice")), ToastType::warning);
        co_return false;
    }
    // A line of an e-invoice needs a tax category; one that is unset and one that is empty are
    // refused alike.
    if (isEInvoice && (!item.taxCategory || item.taxCategory->isEmpty())) {
        Notifier::instance().showToast(
            translate(QStringLiteral("eInvoice_articleCategory"), { { QStringLiteral("p"), item.name } }),
            ToastType::error);
        co_return false;
    }
    // A new line gets the bill's discount on top of its own: 10 on the bill and 5 on the item make
    // 15. An edited line is left out, else each edit would add the bill's percentage again. The
    // amount is worked out after the percentage it depends on.
    if (globalDiscount > 0 && !update) {
        item.discount = globalDiscount + item.discount;
        item.discountAmount = item.discountValue();
    }

    // The index serves twice: it names the line to merge into and, during an edit, the line whose
    // old quantity no longer counts against the stock.
    qsizetype found = invoice_lines::findMergeable(invoice.items, item);

    // Items without an article have no stock to compare with and skip the test.
    if (inventoryCheck() && item.articleUuid) {
        const QString uuid = *item.articleUuid;
        const std::optional<Article> article = co_await m_middleware.getArticleByUuid(uuid);
        // An article that was not found, or that has no quantity, counts as a stock of 0, so a
        // positive quantity is refused.
        const double stock = article ? article->qty.value_or(0) : 0;
        // The bill may have changed while the article was fetched: look again.
        found = invoice_lines::findMergeable(invoice.items, item);
        // All lines of the article draw on the same stock, so they count together. In an edit the
        // old quantity comes off again: with 3 on the edited line, 2 on another and 4 newly typed,
        // 4 + 5 - 3 = 6 are wanted.
        double wanted = item.quantity + invoice_lines::quantityOfArticle(invoice.items, uuid);
        if (found >= 0 && update)
            wanted -= invoice.items[found].quantity;
        // Rounded before the comparison, because adding doubles leaves small remainders: 0.1 + 0.2
        // comes out slightly above 0.3 and would otherwise be refused against a stock of 0.3.
        if (stock < rounding::quantity(wanted)) {
            Notifier::instance().showToast(translate(QStringLiteral("inventoryError"),
                                                     { { QStringLiteral("p"),
                                                         getDoubleInQuantityNoDecimalsFormat(stock) } }));
            co_return false;
        }
    }

    if (!groupArticlesOnInvoice() || found < 0) {
        // Priced as a copy, since the item itself goes to sendToExternal() below as it was given.
        Item line = item;
        invoice_lines::price(line);
        if (reverseReceiptItems)
            invoice.items.prepend(std::move(line));
        else
            invoice.items.append(std::move(line));
    } else {
        Item& line = invoice.items[found];
        // With 2 on the line and 3 in the item, an edit gives 3 and an addition gives 5. The unit
        // price and discount come from the newer item in both cases, so the line has to be priced
        // again afterwards.
        line.quantity = update ? item.quantity : rounding::quantity(line.quantity + item.quantity);
        line.unitPrice = item.unitPrice;
        line.discount = item.discount;
        invoice_lines::price(line);
        // Brings the changed line to the front, where a new line would go in this order. The move
        // shifts the lines before it, so the reference taken above must not be used after it.
        if (reverseReceiptItems)
            invoice.items.move(found, 0);
    }

    // Has to follow the line change, as the payment is set from the sum of the lines.
    updatePaymentAmount();
    // Passes on the item as added, with its own quantity, not the merged line.
    m_middleware.sendToExternal(item);
    shimmerToggle = !shimmerToggle;
    notifyListeners();
    co_return true;
}

void DataService::removeItemFromInvoice(const Item& item)
{
    invoice.items.removeOne(item);
    // Done before the test for an emptied bill, so that a refund or final invoice that is kept
    // without lines still has its sole payment adjusted.
    updatePaymentAmount();
    // An emptied refund or final invoice keeps its reference and advance data.
    if (invoice.items.isEmpty() && invoice.transactionType != TransactionType::Refund && !isFinalInvoice)
        clearInvoice();
    m_middleware.sendRemoveExternal(item);
    notifyListeners();
}

void DataService::calculateDiscount(double percent)
{
    // Remembered for later: the lines already on the bill get the percentage here, and those added
    // afterwards get it in addToInvoice().
    globalDiscount = percent;
    invoice_lines::applyBillDiscount(invoice.items, percent);
    notifyListeners();
}

void DataService::removeTaxFromArticles()
{
    // The condition does the work: zeroRate() changes the lines and gives false when there is no
    // zero rate to move them to. Without a fiscal status it is not called, as the rates come from
    // there.
    if (!lpfrStatus || !invoice_lines::zeroRate(invoice.items, *lpfrStatus))
        return;
    updatePaymentAmount();
    notifyListeners();
}

// ---- Stored receipts ------------------------------------------------------------------------------

void DataService::setAdvanceAmountsFrom(const TransactionResponse& transaction)
{
    advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), transaction.advancePaid },
                                      { QStringLiteral("advanceTax"), transaction.advanceTax } };
    advancePayment = transaction.advancePayment;
}

void DataService::copyInvoice(TransactionResponse transaction)
{
    // Moves out the request alone; the response, the advance data and the original items read
    // further down are separate members and are still whole.
    invoice = std::move(transaction.invoiceRequest);
    stored_receipts::takeDiscountOutOfUnitPrices(invoice.items);
    invoice.invoiceType = InvoiceType::Copy;
    // The copy refers to the receipt it was made from by that receipt's number and time.
    invoice.referentDocumentNumber = transaction.invoiceResponse.invoiceNumber;
    invoice.referentDocumentDT = transaction.invoiceResponse.sdcDateTime;
    setAdvanceAmountsFrom(transaction);
    // Stored original items take the place of the lines prepared above, and are used as they
    // stand, without the discount step. Without them the prepared lines remain.
    if (transaction.originalItems && !transaction.originalItems->isEmpty())
        invoice.items = *transaction.originalItems;
    // A copy drops the reference to the last advance invoice, whereas duplicates and refunds carry
    // it over from the transaction.
    advanceLastInvoiceNumber.reset();
    advanceLastInvoiceDateTime.reset();
}

QCoro::Task<void> DataService::duplicateInvoice(TransactionResponse transaction)
{
    // Built apart and put in place at once: the invoice may change while articles are fetched.
    Invoice duplicate = std::move(transaction.invoiceRequest);
    QList<Item> lines;
    lines.reserve(duplicate.items.size());
    // as_const keeps the loop from detaching the list, which would copy the lines if it is shared.
    for (const Item& line : std::as_const(duplicate.items)) {
        std::optional<Article> article;
        // Articles are fetched one after another, which keeps the lines in order. A line without
        // an article, or whose article is not found, goes over with the tax category and reason it
        // had.
        if (line.articleUuid)
            article = co_await m_middleware.getArticleByUuid(*line.articleUuid);
        if (article)
            lines.append(line.copyWith({ .taxCategory = article->taxCategory, .taxReason = article->taxReason }));
        else
            lines.append(line);
    }
    stored_receipts::takeDiscountOutOfUnitPrices(lines);
    duplicate.items = std::move(lines);
    if (transaction.originalItems && !transaction.originalItems->isEmpty())
        duplicate.items = *transaction.originalItems;

    // Nothing is awaited from here on, so the bill and its advance data change together and no
    // other code on this thread sees one without the other.
    invoice = std::move(duplicate);
    setAdvanceAmountsFrom(transaction);
    advanceLastInvoiceNumber = transaction.advanceLastInvoiceNumber;
    advanceLastInvoiceDateTime = transaction.advanceLastInvoiceDateTime;
}

void DataService::refundPayment()
{
    // With this switch on, the refund keeps the payments of the original receipt.
    if (prefOn(pref::refundCopyPaymentType))
        return;
    const std::optional<QStringList> preferred = prefs ? prefs->get(pref::allowedPaymentTypes) : std::nullopt;
    // A stored preference replaces the device setting entirely, even when it is empty; Cash is
    // then not found in it and the default type is used. The codes are compared as text.
    const QStringList allowed = preferred ? *preferred : textsOf(setting("allowedPaymentTypes"));
    const PaymentType type
        = allowed.contains(QString::number(getInt(PaymentType::Cash))) ? PaymentType::Cash : defaultPaymentType();
    // Takes the full sum of the lines, not currentToBePaidSum(), so an advance already paid is not
    // subtracted.
    invoice.payment = { Payment { .amount = currentSum(), .paymentType = type } };
}

void DataService::refundInvoice(TransactionResponse transaction)
{
    invoice = std::move(transaction.invoiceRequest);
    stored_receipts::takeDiscountOutOfUnitPrices(invoice.items);
    invoice.transactionType = TransactionType::Refund;
    invoice.referentDocumentNumber = transaction.invoiceResponse.invoiceNumber;
    invoice.referentDocumentDT = transaction.invoiceResponse.sdcDateTime;
    // The refund of an advance receipt keeps the payments stored with it.
    if (invoice.invoiceType != InvoiceType::Advance)
        refundPayment();
    // The stored time of issue belongs to the receipt being refunded, so the refund starts without
    // one.
    invoice.dateAndTimeOfIssue.reset();
    advancePayment = transaction.advancePayment;
    // As in copyInvoice(), original items that were stored win over the lines taken from the
    // request.
    if (transaction.originalItems && !transaction.originalItems->isEmpty())
        invoice.items = *transaction.originalItems;
    advanceLastInvoiceNumber = transaction.advanceLastInvoiceNumber;
    advanceLastInvoiceDateTime = transaction.advanceLastInvoiceDateTime;
}
