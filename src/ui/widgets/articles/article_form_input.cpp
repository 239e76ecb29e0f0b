/*
 * Turns the text of the article form into an Article and judges it before and during a save. The
 * readers give an absent value where a text is blank or no number, and both missingRequired() and
 * buildRecord() rest on them, so a field is judged and stored by the same reading. A save first
 * asks missingRequired(), then builds the record, then awaits validateArticle(), which searches
 * the catalogue for duplicates. inventoryLogLine() words the log entry from a finished record.
 */
#include "widgets/articles/article_form_input.h"

#include "services/translator.h"
#include "utils/formats.h"
#include "utils/pos_mw_utils.h"
#include "utils/rounding.h"

namespace {

std::optional<QString> nonEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The articles whose `property` equals `value`.
QCoro::Task<QList<Article>> searchEqual(QString property, QString value)
{
    Filter filter;
    filter.type = QStringLiteral("AND");
    filter.conditions = { Condition { property, QStringLiteral("=="), value } };
    SearchRequest request;
    request.filter = std::move(filter);
    co_return co_await PosMwUtils::searchArticles(std::move(request));
}

} // namespace

namespace article_form {

std::optional<double> readPrice(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return readFiniteNumber(backToDouble(text.trimmed()));
}

std::optional<double> readQuantity(const QString& text)
{
    // Works on a copy so that the caller's text stays as shown. "−5,000" becomes "-5,000" here,
    // and readPrice() turns that into -5.
    QString plain = text;
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    return readPrice(plain);
}

std::optional<qint64> readArticleId(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The ok flag tells a real 0 from a failure: for "12a", or a number too large for 64 bits,
    // toLongLong() also returns 0.
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString colorText(const QColor& color)
{
    // The alpha is the top byte: opaque red gives "ffff0000". With an alpha of 0x0a the leading
    // zero drops out and seven digits remain.
    return QString::number(color.rgba(), 16);
}

std::optional<Input> missingRequired(const ArticleFormInput& input)
{
    if (input.name.trimmed().isEmpty())
        return Input::name;
    if (!readPrice(input.price))
        return Input::price;
    // Either of the two identifies the article, so this fails only when both are blank.
    if (input.barcode.trimmed().isEmpty() && input.articleId.trimmed().isEmpty())
        return Input::articleId;
    if (input.taxLabels.isEmpty())
        return Input::taxLabel;
    return std::nullopt;
}

bool hasRequiredFields(const ArticleFormInput& input)
{
    return !missingRequired(input);
}

Article buildRecord(const ArticleFormInput& input, const QString& uuid)
{
    Article a;
    a.uuid = uuid;
    a.status = 1;
    a.articleId = readArticleId(input.articleId);
    a.name = input.name.trimmed();
    // The 0.0 stands in only for a text without a readable price, which missingRequired() reports
    // before save() gets here.
    a.price = readPrice(input.price).value_or(0.0);
    a.priceLocked = input.priceLocked;
    a.taxGroups = input.taxLabels;
    a.gtin = input.barcode.trimmed();
    a.uom = nonEmpty(input.uom);
    a.taxCategory = input.taxCategory.trimmed();
    a.taxReason = input.taxReason;
    // An empty field leaves the quantity absent, which is not the same as 0: validateArticle()
    // then skips the bounds and the log line says "null".
    a.qty = readQuantity(input.quantity);
    if (!input.categoryUuid.isEmpty())
        a.categoryUuid = input.categoryUuid;
    a.externalId = nonEmpty(input.externalId);
    // An unset or invalid colour leaves the record's own default untouched.
    if (input.color && input.color->isValid())
        a.color = colorText(*input.color);
    return a;
}

QCoro::Task<std::optional<Problem>> validateArticle(
    Article record, std::optional<Article> original, bool reasonsOffered)
{
    const QString gtin = record.gtin.value_or(QString());
    const QString originalGtin = original ? original->gtin.value_or(QString()) : QString();
    // An unchanged barcode is skipped because the search would find the edited article itself and
    // report it as a duplicate. For a new article there is no original, so a barcode that is there
    // gets checked.
    if (!gtin.isEmpty() && (!original || gtin != originalGtin)) {
        // Comes before the search, so a barcode of seven characters is refused without a request.
        if (gtin.size() < kMinBarcodeLength)
            co_return Problem { translate(QStringLiteral("errorGtinLength")), Input::barcode };
        const QList<Article> hits = co_await searchEqual(QStringLiteral("gtin"), gtin);
        if (!hits.isEmpty()) {
            co_return Problem { translate(QStringLiteral("errorGtinExist"),
                                    { { QStringLiteral("p"), hits.constFirst().name }, { QStringLiteral("p1"), gtin } }),
                Input::barcode };
        }
    }
    // Compares the optionals themselves: a number given to an article that had none counts as
    // changed, and a removed number needs no search.
    if (record.articleId && (!original || record.articleId != original->articleId)) {
        const QString number = QString::number(*record.articleId);
        const QList<Article> hits = co_await searchEqual(QStringLiteral("articleId"), number);
        if (!hits.isEmpty()) {
            co_return Problem { translate(QStringLiteral("errorArticleIdExist"),
                                    { { QStringLiteral("p"), hits.constFirst().name }, { QStringLiteral("p1"), number } }),
                Input::articleId };
        }
    }
    if (!record.taxCategory.value_or(QString()).isEmpty() && reasonsOffered
        && record.taxReason.value_or(QString()).isEmpty()) {
        co_return Problem { translate(QStringLiteral("errorTaxReasonNull")), Input::taxReason };
    }
    // The bounds themselves are allowed: exactly 9999999999.999 passes, in either direction.
    if (record.qty && (*record.qty > kQuantityLimit || *record.qty < -kQuantityLimit))
        co_return Problem { translate(QStringLiteral("errorAmount")), Input::quantity };
    co_return std::nullopt;
}

QString inventoryLogLine(const Article& saved)
{
    // The article number is the preferred reference; the barcode takes its place only when there
    // is no number.
    const QString reference = saved.articleId ? QString::number(*saved.articleId) : saved.gtin.value_or(QString());
    const QString quantity = saved.qty ? rounding::shortestText(*saved.qty) : QStringLiteral("null");
    return QStringLiteral("INVENTORY: Article update - Quantity for article ") + reference + QLatin1Char(' ')
        + saved.name + QStringLiteral(" set to: ") + quantity + QLatin1Char(' ');
}

} // namespace article_form
