#pragma once

#include <QString>

#include <optional>

// Where the chosen locale is kept between runs (the preference "locale", text such as "sr_Latn_RS").
// The preferences plug in here; tests use a map.
class LocaleStore {
public:
    virtual ~LocaleStore() = default;
    virtual std::optional<QString> loadLocale() const = 0;
    virtual void saveLocale(const QString& text) = 0;
};
