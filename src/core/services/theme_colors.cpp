/*
 * Keeps one process-wide theme object in a function-local static, which starts as a theme without
 * a colour.
 */
#include "services/theme_colors.h"

namespace {

class UnknownTheme final : public ThemeColors {
public:
    std::optional<QColor> primaryColor() const override { return std::nullopt; }
};

std::shared_ptr<const ThemeColors>& installedColors()
{
    static std::shared_ptr<const ThemeColors> current = std::make_shared<UnknownTheme>();
    return current;
}

} // namespace

const ThemeColors& ThemeColors::instance()
{
    return *installedColors();
}

void ThemeColors::install(std::shared_ptr<const ThemeColors> colors)
{
    // Null brings the unknown theme back, so instance() can dereference without a test.
    installedColors() = colors ? std::move(colors) : std::make_shared<UnknownTheme>();
}
