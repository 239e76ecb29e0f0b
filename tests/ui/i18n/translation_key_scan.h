#pragma once

#include <QSet>
#include <QString>

// The translation keys that C++ source asks for: the first argument of `translate(...)` when it is
// a string literal (of `translateOr(...)` its first two). A literal followed by `+` is the prefix of a composed key (a code is appended
// at run time). Comments are skipped; Qt's own context translations (`X::translate("ctx", ...)`)
// and other strings are not keys.
struct TranslationKeyScan {
    QSet<QString> keys;
    QSet<QString> prefixes;

    void scan(const QString& source);
};

// `source` with its comments blanked out (same length, line breaks kept). String and character
// literals stay as they are, or with `blankLiterals` keep only their quotes.
QString withoutComments(const QString& source, bool blankLiterals = false);
