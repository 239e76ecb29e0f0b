/*
 * Checks control numbers by reducing a digit string modulo 97, either over all digits of a text or
 * over a reference's part after its two control digits.
 */
#include "utils/mod97.h"

namespace {

int mod97(const QString& digits)
{
    int r = 0;
    // Reducing at each digit keeps r at 96 or less, so a step reaches at most 969 and long texts
    // cannot overflow.
    for (const QChar c : digits)
        r = (r * 10 + (c.unicode() - u'0')) % 97;
    return r;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool validateMod97(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (isAsciiDigit(c))
            digits.append(c);
    }
    if (digits.isEmpty())
        return false;
    return mod97(digits) == 1;
}

bool validateMod97ReferenceNumber(const QString& text)
{
    QString compact;
    for (const QChar c : text) {
        if (!c.isSpace() && c != u'-')
            compact.append(c);
    }
    compact = compact.toUpper();
    if (compact.size() < 3)
        return false;

    bool ok = false;
    const int control = compact.left(2).toInt(&ok, 10);
    if (!ok)
        return false;
    const QString rest = compact.mid(2);
    if (rest.size() > 20)
        return false;

    QString digits;
    for (const QChar c : rest) {
        if (isAsciiDigit(c))
            digits.append(c);
        else if (c >= u'A' && c <= u'Z')
            digits.append(QString::number(c.unicode() - u'A' + 10));
        else
            return false;
    }
    // For "20123", 123 leaves 26, 2600 leaves 78, and 98 - 78 gives 20.
    return control == 98 - (mod97(digits) * 100) % 97;
}
