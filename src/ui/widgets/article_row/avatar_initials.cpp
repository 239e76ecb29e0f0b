#include "widgets/article_row/avatar_initials.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The first character of `word`, kept whole when it is a surrogate pair.
QString firstCharacter(const QString& word)
{
    if (word.size() >= 2 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate())
        return word.left(2);
    return word.left(1);
}

} // namespace

QString avatarInitials(const QString& name)
{
    static const QString noEntry = QStringLiteral("\U0001F6AB");
    static const QRegularExpression punctuation(QStringLiteral("[,!\".-]"));
    QString cleaned = name;
    cleaned.remove(punctuation);
    QStringList words;
    for (const QString& word : cleaned.split(QLatin1Char(' '))) {
        const QString trimmed = word.trimmed();
        if (!trimmed.isEmpty() && trimmed != QLatin1String("-"))
            words << trimmed;
    }
    // A name of punctuation alone would leave an empty tile; it reads like no name at all.
    if (words.isEmpty())
        return noEntry;
    QString label = firstCharacter(words.at(0));
    if (words.size() >= 2)
        label += firstCharacter(words.at(1));
    return label;
}
