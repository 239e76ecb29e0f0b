#pragma once

#include "services/translator.h"

#include <QSet>
#include <QString>

#include <memory>

// A translator for tests that shows what was asked: the key, then its arguments in key order as
// "key(name=value, ...)", so a test sees both the key and every argument.
class FakeTranslator final : public Translator {
public:
    // `unknownKeys`: the keys this locale pretends to have no text for.
    explicit FakeTranslator(QSet<QString> unknownKeys = {})
        : m_unknownKeys(std::move(unknownKeys))
    {
    }

    QString translate(const QString& key, const Args& args = {}) const override;
    bool contains(const QString& key) const override { return !m_unknownKeys.contains(key); }

    // Installs a FakeTranslator for the lifetime of the guard, then the default again.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    QSet<QString> m_unknownKeys;
};
