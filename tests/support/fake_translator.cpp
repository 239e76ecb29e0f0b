/*
 * Builds its text from the key and arguments alone, so even a key listed as unknown gets one; the
 * guard installs a translator with no unknown keys.
 */
#include "support/fake_translator.h"

#include <QStringList>

QString FakeTranslator::translate(const QString& key, const Args& args) const
{
    if (args.isEmpty())
        return key;
    QStringList parts;
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        parts.append(it.key() + QLatin1Char('=') + it.value());
    // Key "total" with a=1 and b=2 gives "total(a=1, b=2)".
    return key + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

FakeTranslator::Scope::Scope()
{
    Translator::install(std::make_shared<FakeTranslator>());
}

FakeTranslator::Scope::~Scope()
{
    Translator::install(nullptr);
}
