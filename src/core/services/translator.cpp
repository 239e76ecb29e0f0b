/*
 * Holds the process-wide translator and the placeholder filling that goes with it. Until install
 * supplies another, a key serves as its own text. The free functions fetch the installed
 * translator on each call, so a replacement takes effect with the next text.
 */
#include "services/translator.h"

#include <QRegularExpression>

namespace {

class KeyTranslator final : public Translator {
public:
    QString translate(const QString& key, const Args& args) const override { return fill(key, args); }
};

std::shared_ptr<const Translator>& installedTranslator()
{
    static std::shared_ptr<const Translator> current = std::make_shared<KeyTranslator>();
    return current;
}

} // namespace

const Translator& Translator::instance()
{
    return *installedTranslator();
}

void Translator::install(std::shared_ptr<const Translator> translator)
{
    installedTranslator() = translator ? std::move(translator) : std::make_shared<KeyTranslator>();
}

QString Translator::fill(QString text, const Args& args)
{
    if (args.isEmpty())
        return text;
    // One pass over the text, so a value that itself contains "{name}" is never filled again.
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto value = args.constFind(m.captured(1));
        // An unknown name leaves `last` where it was, so its braces are copied later as plain
        // text. With "Sum {a} of {b}" and only b given, {a} is passed over, then "Sum {a} of " is
        // copied in one piece and b's value follows.
        if (value == args.cend())
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += *value;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString translate(const QString& key, const Translator::Args& args)
{
    return Translator::instance().translate(key, args);
}

QString translateOr(const QString& key, const QString& fallbackKey, const Translator::Args& args)
{
    const Translator& translator = Translator::instance();
    return translator.translate(translator.contains(key) ? key : fallbackKey, args);
}
