#include "translation_key_scan.h"

#include <QRegularExpression>

QString withoutComments(const QString& source, bool blankLiterals)
{
    QString out;
    out.reserve(source.size());
    enum class State { Code, LineComment, BlockComment, String, Char } state = State::Code;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < source.size() ? source.at(i + 1) : QChar();
        switch (state) {
        case State::Code:
            if (c == u'/' && next == u'/') {
                state = State::LineComment;
                out.append(QStringLiteral("  "));
                ++i;
                continue;
            }
            if (c == u'/' && next == u'*') {
                state = State::BlockComment;
                out.append(QStringLiteral("  "));
                ++i;
                continue;
            }
            // A raw string R"delim( ... )delim": copied (or blanked) whole, quotes inside and all.
            if (c == u'R' && next == u'"' && (i == 0 || !(source.at(i - 1).isLetterOrNumber() || source.at(i - 1) == u'_'))) {
                const qsizetype open = source.indexOf(u'(', i + 2);
                const QString closing = open < 0 ? QString() : u')' + source.mid(i + 2, open - i - 2) + u'"';
                const qsizetype end = open < 0 ? -1 : source.indexOf(closing, open);
                if (end >= 0) {
                    const qsizetype stop = end + closing.size();
                    out.append(QStringLiteral("R\""));
                    for (qsizetype k = i + 2; k < stop - 1; ++k)
                        out.append(blankLiterals && source.at(k) != u'\n' ? QChar(u' ') : source.at(k));
                    out.append(u'"');
                    i = stop - 1;
                    continue;
                }
            }
            if (c == u'"')
                state = State::String;
            else if (c == u'\'')
                state = State::Char;
            out.append(c);
            break;
        case State::LineComment:
            if (c == u'\n')
                state = State::Code;
            out.append(c == u'\n' ? c : QChar(u' '));
            break;
        case State::BlockComment:
            if (c == u'*' && next == u'/') {
                state = State::Code;
                out.append(u' ');
                ++i;
            }
            out.append(c == u'\n' ? c : QChar(u' '));
            break;
        case State::String:
        case State::Char:
            if (c == u'\\' && !next.isNull()) {
                out.append(blankLiterals ? QStringLiteral("  ") : QString(c) + next);
                ++i;
                break;
            }
            if ((state == State::String && c == u'"') || (state == State::Char && c == u'\'')) {
                out.append(c);
                state = State::Code;
            } else {
                out.append(blankLiterals ? QChar(u' ') : c);
            }
            break;
        }
    }
    return out;
}

namespace {

// Where the first argument of a call whose opening parenthesis is at `open` ends: the first comma
// or closing parenthesis outside nested brackets. `code` has its literals blanked.
qsizetype firstArgumentEnd(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open + 1; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u'}' || c == u']') && depth > 0)
            --depth;
        else if ((c == u')' || c == u',') && depth == 0)
            return i;
    }
    return open + 1;
}

} // namespace

void TranslationKeyScan::scan(const QString& source)
{
    // A call of the free function or of a translator object's method: not preceded by `::`
    // (QCoreApplication::translate and friends take a context first) nor by a longer name.
    // `translateOr(key, fallbackKey, ...)` asks for both of its first two arguments.
    static const QRegularExpression call(QStringLiteral(R"re((?<![\w:])translate(Or)?\()re"));
    // A key literal, plain, u"...", or wrapped in QStringLiteral / QLatin1String / QString.
    static const QRegularExpression literal(QStringLiteral(
        R"re((?:QStringLiteral|QLatin1String|QLatin1StringView|QString)\(\s*u?"((?:[^"\\]|\\.)*)"\s*\))re"
        R"re(|u?"((?:[^"\\]|\\.)*)"(?:_s|_L1)?)re"));
    // Calls and brackets are looked for where literals are blanked out, keys are read from the
    // same places in the text with its literals.
    const QString code = withoutComments(source, false);
    const QString shape = withoutComments(source, true);

    // The keys of one argument, the text between the brackets or commas at `open` and `end`.
    // Only literals at its top level count: `translate(cond ? "a" : "b")` asks for both,
    // `translate(map.value("x"))` asks for none.
    const auto scanArgument = [&](qsizetype open, qsizetype end) {
        const QString argument = code.mid(open + 1, end - open - 1);
        const QString argumentShape = shape.mid(open + 1, argument.size());
        int depth = 0;
        qsizetype i = 0;
        while (i < argument.size()) {
            const auto match = literal.match(argument, i, QRegularExpression::NormalMatch,
                                             QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch() && (i == 0 || !argument.at(i - 1).isLetterOrNumber())) {
                if (depth == 0) {
                    const QString before = argument.left(i).trimmed();
                    const QString after = argument.mid(match.capturedEnd()).trimmed();
                    if (!before.endsWith(u'+')) {
                        if (after.startsWith(u'+'))
                            prefixes.insert(match.captured(match.hasCaptured(1) ? 1 : 2));
                        else
                            keys.insert(match.captured(match.hasCaptured(1) ? 1 : 2));
                    }
                }
                i = match.capturedEnd();
                continue;
            }
            const QChar c = argumentShape.at(i);
            if (c == u'(' || c == u'{' || c == u'[')
                ++depth;
            else if (c == u')' || c == u'}' || c == u']')
                --depth;
            ++i;
        }
    };

    auto calls = call.globalMatch(shape);
    while (calls.hasNext()) {
        const QRegularExpressionMatch match = calls.next();
        const qsizetype open = match.capturedEnd() - 1;
        const qsizetype end = firstArgumentEnd(shape, open);
        scanArgument(open, end);
        if (match.hasCaptured(1) && end < shape.size() && shape.at(end) == u',')
            scanArgument(end, firstArgumentEnd(shape, end));
    }
}
