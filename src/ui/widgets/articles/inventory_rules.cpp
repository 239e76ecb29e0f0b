/*
 * Holds the calculations and text conversions behind the inventory form as plain functions without
 * shared state. readNumber turns a text into a number, resultQuantity applies it to the stock, and
 * codeNames, built on articleNumber, decides whether a code belongs to an article.
 */
#include "widgets/articles/inventory_rules.h"

#include "utils/rounding.h"

#include <cmath>

namespace inventory_rules {

Mode modeFromText(const QString& text)
{
    if (text == QLatin1String("add"))
        return Mode::add;
    if (text == QLatin1String("sub"))
        return Mode::sub;
    return Mode::set;
}

QString modeText(Mode mode)
{
    switch (mode) {
    case Mode::add:
        return QStringLiteral("add");
    case Mode::sub:
        return QStringLiteral("sub");
    case Mode::set:
        break;
    }
    return QStringLiteral("set");
}

QString titleKey(Mode mode)
{
    return modeText(mode) + QStringLiteral("Quantity");
}

std::optional<double> readNumber(const QString& text)
{
    QString plain = text.trimmed();
    // The dots must go before the comma becomes one, or the decimal point would be lost too:
    // "1.234,50" turns into "1234,50", then "1234.50".
    plain.remove(QLatin1Char('.'));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double resultQuantity(Mode mode, double current, std::optional<double> typed)
{
    const double q = typed.value_or(0);
    switch (mode) {
    case Mode::add:
        return current + q;
    case Mode::sub:
        return current - q;
    case Mode::set:
        break;
    }
    return q;
}

double scaleFactor(const std::optional<QString>& uom)
{
    return uom && uom->trimmed().toLower() == QLatin1String("kg") ? 0.001 : 1;
}

bool isScalePrefix(qint64 prefix)
{
    return prefix == 20 || prefix == 27 || prefix == 28;
}

QString logLine(const Article& saved, double quantity)
{
    // Without a number the barcode stands in, and without either the reference is empty.
    const QString reference
        = saved.articleId ? QString::number(*saved.articleId) : saved.gtin.value_or(QString());
    return QStringLiteral("INVENTORY: Quantity update - Quantity for article ") + reference + QLatin1Char(' ')
        + saved.name + QStringLiteral(" set to: ") + rounding::shortestText(quantity) + QLatin1Char(' ');
}

std::optional<qint64> articleNumber(const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    // toLongLong alone would also take a sign or surrounding blanks.
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = code.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

bool codeNames(const QString& code, const Article& article)
{
    if (code.isEmpty())
        return false;
    // The barcode is compared as text, so its leading zeros count; the number is compared by
    // value, so "0042" names article 42.
    if (article.gtin && code == *article.gtin)
        return true;
    const std::optional<qint64> number = articleNumber(code);
    return number && article.articleId && *number == *article.articleId;
}

} // namespace inventory_rules
