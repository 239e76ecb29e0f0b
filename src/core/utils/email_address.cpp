/*
 * Matches the whole text against one pattern, compiled on the first call and kept.
 */
#include "utils/email_address.h"

#include <QRegularExpression>

bool isEmailAddress(const QString& text)
{
    // anchoredPattern: "$" alone would also accept a trailing line feed.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(
            R"((([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,})))")),
        QRegularExpression::UseUnicodePropertiesOption);
    return !text.isEmpty() && pattern.match(text).hasMatch();
}
