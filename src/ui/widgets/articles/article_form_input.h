#pragma once

#include "models/catalogue/article.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// What the article form holds when OK is pressed, and the rules that turn it into the record the
// form sends. Free of widgets, so that the rules can be tested as a table.
struct ArticleFormInput {
    QString name;
    QString price; // as shown: "1.234,50"
    bool priceLocked = false;
    QString quantity; // as shown: "−5,000", or empty
    QString articleId; // digits, or empty
    QString barcode;
    QString uom;
    QString externalId;
    QStringList taxLabels;
    QString taxCategory;
    QString taxReason;
    QString categoryUuid; // empty: none
    std::optional<QColor> color;
};

namespace article_form {

// The stock may not go beyond this in either direction.
inline constexpr double kQuantityLimit = 9999999999.999;
// A barcode that is sent must have at least this many characters.
inline constexpr int kMinBarcodeLength = 8;

// "1.234,50" -> 1234.5: every point removed, the comma read as the decimal point. Absent for an
// empty text or one that is no finite number.
std::optional<double> readPrice(const QString& text);
// The same, with the minus sign U+2212 read as "-": "−5,000" -> -5.
std::optional<double> readQuantity(const QString& text);
// The article number of a field: absent when empty or blank, or not a whole number.
std::optional<qint64> readArticleId(const QString& text);

// The colour as its ARGB value in lower-case hexadecimal digits without leading zeros.
QString colorText(const QColor& color);

// The inputs a failed check is about.
enum class Input { name, price, quantity, articleId, barcode, taxLabel, taxReason };

// A check that failed: its translated message, and the input to correct.
struct Problem {
    QString message;
    Input input;
};

// The first required input that is missing, in the form's order: the name, the price (or one that
// does not read as a number), the number when neither it nor a barcode is there, a tax label.
// None when all are there.
std::optional<Input> missingRequired(const ArticleFormInput& input);
// Name, price, barcode or number, and a tax label are there; the price reads as a number.
bool hasRequiredFields(const ArticleFormInput& input);

// The record the form sends, for the article `uuid` (the edited one's, or a fresh one).
Article buildRecord(const ArticleFormInput& input, const QString& uuid);

// The checks of a save, in order: the barcode's length and whether another article has it, whether
// the number is taken (each only for a barcode or number that differs from what the edited article
// `original` had; none for a new article), a missing exemption reason while `reasonsOffered`, and
// the quantity bounds. The first that fails, or none; throws what the duplicate search throws when
// it fails.
QCoro::Task<std::optional<Problem>> validateArticle(
    Article record, std::optional<Article> original, bool reasonsOffered);

// The inventory line sent to the middleware's log after every save.
QString inventoryLogLine(const Article& saved);

} // namespace article_form
