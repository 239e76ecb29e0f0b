#include "services/translator.h"

namespace {

class KeyTranslator final : public Translator {
public:
    QString translate(const QString& key, const Args& args) const override { return fill(key, args); }
};

std::shared_ptr<const Translator>& installed()
{
    static std::shared_ptr<const Translator> current = std::make_shared<KeyTranslator>();
    return current;
}

} // namespace

const Translator& Translator::instance()
{
    return *installed();
}

void Translator::install(std::shared_ptr<const Translator> translator)
{
    installed() = translator ? std::move(translator) : std::make_shared<KeyTranslator>();
}

QString Translator::fill(QString text, const Args& args)
{
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return text;
}

QString translate(const QString& key, const Translator::Args& args)
{
    return Translator::instance().translate(key, args);
}
