#pragma once

#include "services/theme_colors.h"

#include <QColor>

#include <optional>

// Theme colours for tests: a fixed primary colour, or an unknown theme. The guard installs them
// for its lifetime.
class FakeThemeColors final : public ThemeColors {
public:
    explicit FakeThemeColors(std::optional<QColor> primary)
        : m_primary(primary)
    {
    }
    std::optional<QColor> primaryColor() const override { return m_primary; }

    class Scope {
    public:
        explicit Scope(std::optional<QColor> primary)
        {
            ThemeColors::install(std::make_shared<FakeThemeColors>(primary));
        }
        ~Scope() { ThemeColors::install(nullptr); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    std::optional<QColor> m_primary;
};
