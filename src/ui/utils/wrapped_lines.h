#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// `text` broken into lines of `width` pixels at word boundaries (inside a word that does not fit),
// each line trimmed, at most `maxLines` of them: the last one allowed takes all the rest of the
// text, its white space folded, cut with an ellipsis where it does not fit.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines);
