#pragma once

#include <QMap>
#include <QString>

#include <memory>

// Looks up the text of a translation key in the current locale. Placeholders are written {name}
// and filled from `args`. The ui installs the real one at start; tests install fakes.
class Translator {
public:
    using Args = QMap<QString, QString>;

    virtual ~Translator() = default;
    virtual QString translate(const QString& key, const Args& args = {}) const = 0;
    // Whether the locale has a text of its own for `key`. A translator that cannot tell (the
    // default one, fakes) answers true, so callers keep asking for the key itself.
    virtual bool contains(const QString& /*key*/) const { return true; }

    // The installed translator; before anything is installed, one that shows keys as they are
    // (with their placeholders filled), so core code never needs to check.
    static const Translator& instance();
    static void install(std::shared_ptr<const Translator> translator);

    // Fills {name} placeholders of `text` from `args`; unknown placeholders stay as they are.
    static QString fill(QString text, const Args& args);
};

// Shorthand for Translator::instance().translate(key, args).
QString translate(const QString& key, const Translator::Args& args = {});

// For keys composed from a code that arrives from outside (a status, an HTTP code): the text of
// `key`, or of `fallbackKey` with the same arguments when the locale has no text for `key`, so the
// cashier never reads a bare key.
QString translateOr(const QString& key, const QString& fallbackKey, const Translator::Args& args = {});
