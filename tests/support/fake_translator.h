#pragma once

#include "services/translator.h"

#include <QString>

#include <memory>

// A translator for tests that shows what was asked: the key, then its arguments in key order as
// "key(name=value, ...)", so a test sees both the key and every argument.
class FakeTranslator final : public Translator {
public:
    QString translate(const QString& key, const Args& args = {}) const override;

    // Installs a FakeTranslator for the lifetime of the guard, then the default again.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};
