/*
 * Turns a typed or scanned code into an article, and the article with its price and quantity texts
 * into a line for the bill. findOrAdd() is the hub: it submits when the code still names the
 * loaded article; otherwise it searches, fills the texts and, for some hits, submits at once. The
 * article is held here and the typed line in the shared data service; lineToAdd() compares the
 * two, since either can change without the other. The coroutines can outlast the object, so those
 * that use members after a wait hold a QPointer and check it first.
 */
#include "screens/sales/bill_entry.h"

#include "services/data_service.h"
#include "services/translator.h"
#include "utils/article_lookup.h"
#include "utils/bill_utils.h"
#include "utils/formats.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/text_controller.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcBillEntry, "esir.sales.entry")

constexpr int kShortToastMs = 600;
constexpr int kLongToastMs = 3000;

// A whole number as the code field holds it: digits, perhaps a sign, within 64 bits.
std::optional<qint64> wholeNumber(const QString& text)
{
    // The pattern is tested first because toLongLong() by itself ignores white space around the
    // digits.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Twenty nines match the pattern but overflow 64 bits; ok turns false and the caller sees no
    // number.
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

bool samePrice(double a, double b)
{
    // Prices are compared as written with two decimals, so 149.999 and 150.0 both read "150.00"
    // and a rounding remainder does not count as a changed price.
    return QString::number(a, 'f', 2) == QString::number(b, 'f', 2);
}

QString oneQuantityText()
{
    // The comma marks decimals, so "1,000" is one with three decimals, not a thousand.
    return BillEntry::wholeQuantities() ? QStringLiteral("1") : QStringLiteral("1,000");
}

} // namespace

BillEntry::BillEntry(QObject* parent)
    : QObject(parent)
    , m_code(new TextController({}, this))
    , m_price(new TextController({}, this))
    , m_quantity(new TextController({}, this))
    , m_discount(new TextController({}, this))
{
    // The typed line lives in the shared service, so whatever an earlier entry left there is
    // dropped before this one starts.
    DataService::instance().clearCurrentItem();
}

BillEntry::~BillEntry()
{
    DataService::instance().clearCurrentItem();
}

bool BillEntry::wholeQuantities()
{
    const DataService& data = DataService::instance();
    // Without preferences quantities keep their decimals.
    return data.prefs && data.prefs->isOn(pref::disableQuantityDecimals);
}

std::optional<double> BillEntry::readNumber(const QString& text)
{
    QString plain = backToDouble(text);
    // The typographic minus (U+2212) becomes the ASCII hyphen, so that the parser meets a single
    // form of the sign.
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    return readFiniteNumber(plain);
}

QString BillEntry::priceText(double price)
{
    return getPriceInFormat(QString::number(price, 'f', 2)).value_or(QStringLiteral("0,00"));
}

bool BillEntry::codeMatchesArticle() const
{
    const QString code = m_code->text();
    if (!m_article || code.isEmpty())
        return false;
    // The barcode is compared as text, so leading zeros count here; the article number below is
    // compared by value, so "007" names article 7.
    if (m_article->gtin && *m_article->gtin == code)
        return true;
    const std::optional<qint64> number = wholeNumber(code);
    return number && m_article->articleId && *number == *m_article->articleId;
}

void BillEntry::toast(const QString& key, int durationMs)
{
    Q_EMIT toastRequested(translate(key), durationMs);
}

QCoro::Task<std::optional<Article>> BillEntry::byArticleId(qint64 number)
{
    co_return co_await ArticleLookup::getByArticleId(number);
}

// The barcode is taken by value: the coroutine frame needs its own copy, as a reference could
// dangle once the search is suspended.
QCoro::Task<std::optional<Article>> BillEntry::byGtin(QString gtin)
{
    co_return co_await ArticleLookup::getByGtin(gtin);
}

// A hit by article number just fills the form, even with submit set, so that price and quantity
// can still be edited; a second call then finds the code matching and adds the line. Hits by
// barcode or weight barcode go on the bill in the same call when submit is set.
QCoro::Task<LookupOutcome> BillEntry::findOrAdd(bool showError, bool submit)
{
    QPointer<BillEntry> self(this);
    const QString code = m_code->text();
    // An emptied code field still takes this branch while an article is loaded; with a valid
    // quantity, submitArticle() then refuses it and asks for the code.
    if (m_article && (code.isEmpty() || codeMatchesArticle())) {
        const std::optional<double> amount = readNumber(m_quantity->text());
        if (!m_quantity->text().isEmpty() && amount && *amount > 0) {
            const bool placed = co_await submitArticle();
            co_return LookupOutcome { 0, placed };
        }
        toast(QStringLiteral("errorAmount"), kLongToastMs);
        Q_EMIT focusRequested(BillField::quantity);
        co_return LookupOutcome { 0, false };
    }
    if (code.isEmpty())
        co_return LookupOutcome {};

    // The former article goes before the search starts, so that a code that finds nothing cannot
    // be added under it.
    m_article.reset();
    const std::optional<qint64> number = wholeNumber(code);
    if (!number) {
        if (showError)
            toast(QStringLiteral("articleNotExist"), kLongToastMs);
        // Selected, as after a code that found nothing: the next scan replaces it.
        Q_EMIT codeSelectionRequested();
        co_return LookupOutcome {};
    }

    try {
        // Article number, then barcode, then an in-store weight or price barcode. The barcode search
        // is asked at once beside the number's, so that a scan waits for one round trip, not two;
        // a number hit still wins.
        QCoro::Task<std::optional<Article>> barcodeSearch = byGtin(code);
        std::optional<Article> found = co_await byArticleId(*number);
        if (!self)
            co_return LookupOutcome {};
        if (found) {
            m_article = std::move(found);
            // Overwrites the price and quantity texts with the article's price and a quantity of
            // one.
            fillForm(false);
            co_return LookupOutcome { 1, false };
        }
        found = co_await std::move(barcodeSearch);
        if (!self)
            co_return LookupOutcome {};
        if (found) {
            m_article = std::move(found);
            // Typed texts are kept here: with "2,000" in the quantity field before the scan, two
            // pieces go on the bill.
            fillForm(true);
            const bool placed = submit ? co_await submitArticle() : false;
            co_return LookupOutcome { 2, placed };
        }
        // Result 0 falls through to the not-found handling below; 3 and -1 end the look-up here.
        const LookupOutcome weighed = co_await weightBarcode(code, submit);
        if (!self || weighed.result != 0)
            co_return weighed;
    } catch (const std::exception& error) {
        // A refused search ends the look-up quietly; the typed texts stay.
        qCWarning(lcBillEntry) << "article look-up failed:" << error.what();
        co_return LookupOutcome {};
    }

    m_article.reset();
    if (showError && isShown())
        toast(QStringLiteral("articleNotExist"), kShortToastMs);
    Q_EMIT codeSelectionRequested();
    co_return LookupOutcome { 0, false };
}

// 0 when the code is no weight barcode of ours or names no article.
QCoro::Task<LookupOutcome> BillEntry::weightBarcode(QString code, bool submit)
{
    QPointer<BillEntry> self(this);
    std::optional<QMap<QString, qint64>> parts;
    try {
        parts = bill_utils::getDataFromBC(code);
    } catch (const std::exception&) {
        parts.reset(); // a part that is not digits: not such a barcode
    }
    // A missing "ai" entry reads as 0, which the prefix test below turns away like any other
    // unlisted prefix.
    const qint64 prefix = parts ? parts->value(QStringLiteral("ai")) : 0;
    if (!parts || (prefix != 20 && prefix != 27 && prefix != 28))
        co_return LookupOutcome { 0, false };
    const qint64 plu = parts->value(QStringLiteral("plu"));
    const std::optional<Article> found = co_await byArticleId(plu);
    if (!self)
        co_return LookupOutcome { -1, false };
    if (!found)
        co_return LookupOutcome { 0, false };

    // Trimmed and lowered, so that " KG " counts as kilograms too.
    const QString unit = found->uom.value_or(QString()).trimmed().toLower();
    const double factor = unit == QLatin1String("kg") || unit == QStringLiteral("кг") ? 0.001 : 1.0;
    // For an article sold by the kilogram the coded amount counts thousandths: 1250 becomes 1.25.
    // For other units it is taken as it stands.
    const double amount = double(parts->value(QStringLiteral("amount"))) * factor;
    m_article = found;
    DataService::instance().currentItem = Item::fromArticle(*found, found->price, std::nullopt, amount);
    // The scanned code gives way to the article's number, so that codeMatchesArticle() holds and a
    // later confirm adds this article instead of searching again.
    m_code->setText(QString::number(plu));
    if (m_price->text().isEmpty())
        m_price->setText(priceText(found->price));
    // Unlike the price, a quantity typed beforehand is replaced: the barcode carries its own.
    m_quantity->setText(getDoubleInQuantityFormat(amount));
    Q_EMIT changed();
    const bool placed = submit ? co_await submitArticle() : false;
    co_return LookupOutcome { 3, placed };
}

// With keepTyped only the empty texts are filled; without it both are overwritten. Does nothing
// when no article is loaded.
void BillEntry::fillForm(bool keepTyped)
{
    if (!m_article)
        return;
    // The quantity of 1 is provisional; submitArticle() sets the one read from the text.
    DataService::instance().currentItem = Item::fromArticle(*m_article, m_article->price, std::nullopt, 1);
    if (!keepTyped || m_price->text().isEmpty())
        m_price->setText(priceText(m_article->price));
    if (!keepTyped || m_quantity->text().isEmpty())
        m_quantity->setText(oneQuantityText());
    Q_EMIT changed();
}

// The price and quantity of the returned line do not matter to the caller: submitArticle()
// overwrites both from the texts.
Item BillEntry::lineToAdd() const
{
    const Item& typed = DataService::instance().currentItem;
    // The bill may have been cleared since the article was found, and the typed line with it.
    if (m_article && typed.articleUuid != std::optional(m_article->uuid))
        return Item::fromArticle(*m_article, m_article->price, std::nullopt, 1);
    return typed;
}

// The texts are checked in the order code, price, quantity, and the first that fails gets the
// message and the focus while the texts stay. A changed locked price is different: it empties the
// form.
QCoro::Task<bool> BillEntry::submitArticle()
{
    const std::optional<double> price = readNumber(m_price->text());
    const std::optional<double> amount = readNumber(m_quantity->text());
    if (m_code->text().isEmpty()) {
        toast(QStringLiteral("requiredArticle"), kShortToastMs);
        Q_EMIT focusRequested(BillField::code);
        co_return false;
    }
    if (m_price->text().isEmpty() || !price) {
        toast(QStringLiteral("requiredPrice"), kShortToastMs);
        Q_EMIT focusRequested(BillField::price);
        co_return false;
    }
    if (m_quantity->text().isEmpty()) {
        toast(QStringLiteral("requiredQuantity"), kShortToastMs);
        Q_EMIT focusRequested(BillField::quantity);
        co_return false;
    }
    if (!amount || *amount <= 0) {
        toast(QStringLiteral("errorAmount"), kShortToastMs);
        Q_EMIT focusRequested(BillField::quantity);
        co_return false;
    }
    // A price typed before a barcode hit must not undercut a locked price.
    if (m_article && m_article->priceLocked && !samePrice(*price, m_article->price)) {
        if (isShown())
            toast(QStringLiteral("priceLockedError"), kLongToastMs);
        clearForm();
        co_return false;
    }

    Item line = lineToAdd();
    line.unitPrice = *price;
    // An empty or unreadable discount leaves the line's discount as lineToAdd() gave it.
    if (const std::optional<double> discount = readNumber(m_discount->text());
        !m_discount->text().isEmpty() && discount)
        line.discount = *discount;
    line.quantity = *amount;
    DataService& data = DataService::instance();
    // The task starts running here and is awaited last, so the form is emptied for the next code
    // without waiting for the service. The line is a separate copy, untouched by the clearing, and
    // no member is used after the wait, so no QPointer is needed.
    QCoro::Task<bool> adding = data.addToInvoice(std::move(line), false);
    data.clearCurrentItem();
    clearForm();
    co_return co_await std::move(adding);
}

void BillEntry::clearForm()
{
    m_code->clear();
    m_price->clear();
    m_quantity->clear();
    DataService::instance().clearCurrentItem();
    m_discount->clear();
    m_article.reset();
    Q_EMIT focusRequested(BillField::code);
    // Sent last, with the texts and the article gone, so that listeners redraw from the empty
    // state and find the price unlocked.
    Q_EMIT changed();
}

// With price and quantity both empty, the first call finds the article and fills them, and the
// second adds it. With either one typed, a single call does whatever the form is ready for.
QCoro::Task<void> BillEntry::checkKey()
{
    QPointer<BillEntry> self(this);
    if (m_quantity->text().isEmpty() && m_price->text().isEmpty()) {
        const LookupOutcome found = co_await findOrAdd(true, false);
        // Nothing was found or the quantity was refused; a second call would repeat the message.
        if (!self || found.result < 1)
            co_return;
    }
    co_await findOrAdd(true, true);
}

QCoro::Task<std::optional<KeypadEntryResult>> BillEntry::keypadEntry(KeypadEntry entry)
{
    QPointer<BillEntry> self(this);
    // The hidden form starts empty: a price or quantity left from an entry that found nothing must
    // not go onto this line unseen.
    m_price->clear();
    m_quantity->clear();
    m_discount->clear();
    m_article.reset();
    m_code->setText(entry.plu);
    // Submitting is held back so that the keypad's own values can replace the filled ones first.
    co_await findOrAdd(true, false);
    if (!self)
        co_return std::nullopt;
    if (!entry.price.isEmpty())
        m_price->setText(entry.price);
    if (!entry.quantity.isEmpty())
        m_quantity->setText(entry.quantity);
    if (!entry.discount.isEmpty())
        m_discount->setText(entry.discount);
    if (m_article && m_article->priceLocked) {
        const std::optional<double> typed = readNumber(m_price->text());
        // A price that cannot be read counts as a changed one. Checking here ends the entry before
        // its result is put together.
        if (!typed || !samePrice(*typed, m_article->price)) {
            if (isShown())
                toast(QStringLiteral("priceLockedError"), kLongToastMs);
            clearForm();
            co_return std::nullopt;
        }
    }
    // Copied before the line is submitted, because submitArticle() empties the texts and the
    // article.
    KeypadEntryResult result { m_quantity->text(), m_price->text(), m_discount->text(), m_code->text(),
        m_article };
    // With an article loaded this goes on to submit it; showError is off so that a not-found
    // message from the first call is not repeated.
    const LookupOutcome added = co_await findOrAdd(false, true);
    // The echo tells of a line on the bill: nothing to tell when none went on it.
    if (!added.placed)
        co_return std::nullopt;
    co_return result;
}
