#pragma once

#include "localization/locale_store.h"

// Keeps the chosen locale in the preference "locale" of the state service's store.
class PreferencesLocaleStore final : public LocaleStore {
public:
    std::optional<QString> loadLocale() const override;
    void saveLocale(const QString& text) override;
};
