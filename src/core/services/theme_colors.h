#pragma once

#include <QColor>

#include <memory>
#include <optional>

// The colours of the configured theme, as far as core code needs them (the default colour of an
// article or category). The ui installs the real one at start; tests install fakes.
class ThemeColors {
public:
    virtual ~ThemeColors() = default;
    // The first colour of the configured theme; nullopt when the theme is not known.
    virtual std::optional<QColor> primaryColor() const = 0;

    // The installed colours; before anything is installed, a theme that is not known.
    static const ThemeColors& instance();
    static void install(std::shared_ptr<const ThemeColors> colors);
};
