/*
 * Holds the current locale and, in installFor, switches all that depends on it together. The
 * constructor only registers the object: translator() stays null until initialize or setLocale has
 * run. initialize restores the saved choice without a signal, while setLocale signals once the new
 * translator is in place, so listeners already read the new texts.
 */
#include "localization/localization.h"

namespace {

bool isSupported(const AppLocale& locale)
{
    for (const auto& entry : kSupportedLocales()) {
        if (entry.second == locale)
            return true;
    }
    return false;
}

Localization*& activeLocalization()
{
    static Localization* active = nullptr;
    return active;
}

} // namespace

Localization* Localization::active()
{
    return activeLocalization();
}

Localization::~Localization()
{
    // A later instance may have taken the slot; its pointer must survive the end of this one.
    if (activeLocalization() == this)
        activeLocalization() = nullptr;
}

Localization::Localization(QString directory, std::shared_ptr<LocaleStore> store, QObject* parent)
    : QObject(parent)
    , m_directory(std::move(directory))
    , m_store(std::move(store))
    , m_locale(defaultLocale())
{
    activeLocalization() = this;
}

void Localization::initialize()
{
    AppLocale start = defaultLocale();
    if (m_store) {
        if (const auto saved = m_store->loadLocale()) {
            const auto parsed = AppLocale::fromPreferenceText(*saved);
            // Text can be well formed and still name an unsupported locale, such as "de_DE"; the
            // default then stays.
            if (parsed && isSupported(*parsed))
                start = *parsed;
        }
    }
    installFor(start);
}

void Localization::setLocale(const AppLocale& locale)
{
    const AppLocale chosen = isSupported(locale) ? locale : defaultLocale();
    // Saving comes before the early return, so choosing the current locale again still replaces an
    // unusable stored value.
    if (m_store)
        m_store->saveLocale(chosen.preferenceText());
    if (m_translator && chosen == m_locale)
        return;
    installFor(chosen);
    Q_EMIT localeChanged();
}

void Localization::installFor(const AppLocale& locale)
{
    m_locale = locale;
    m_translator = JsonTranslator::load(m_directory, locale);
    Translator::install(m_translator);
    m_toolkit.apply(locale);
}
