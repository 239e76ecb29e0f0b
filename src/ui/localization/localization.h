#pragma once

#include "localization/json_translator.h"
#include "localization/locale_store.h"
#include "localization/toolkit_locale.h"

#include <QObject>

#include <memory>

// The translation lookup of the running application: the current locale, its translations
// installed as the process's Translator, Qt's own side of it (ToolkitLocale), and the locale kept
// in the LocaleStore between runs.
class Localization : public QObject {
    Q_OBJECT
public:
    // The embedded translation files.
    static QString defaultDirectory() { return QStringLiteral(":/translations"); }

    explicit Localization(QString directory = defaultDirectory(), std::shared_ptr<LocaleStore> store = nullptr,
                          QObject* parent = nullptr);
    ~Localization() override;

    // The lookup the application runs on: the one made last and still alive; nullptr before any.
    // Screens that switch the language reach it here.
    static Localization* active();

    // Restores the saved locale (the start locale when none was saved or it is not supported)
    // and installs its translations.
    void initialize();

    // Switches to `locale`, or to the fallback locale when it is not supported, saves the choice
    // and installs the translations. Emits localeChanged when the locale changes.
    void setLocale(const AppLocale& locale);

    AppLocale locale() const { return m_locale; }
    std::shared_ptr<const JsonTranslator> translator() const { return m_translator; }
    const ToolkitLocale& toolkit() const { return m_toolkit; }

Q_SIGNALS:
    void localeChanged();

private:
    void installFor(const AppLocale& locale);

    QString m_directory;
    std::shared_ptr<LocaleStore> m_store;
    AppLocale m_locale;
    std::shared_ptr<const JsonTranslator> m_translator;
    ToolkitLocale m_toolkit;
};
