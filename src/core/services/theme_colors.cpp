#include "services/theme_colors.h"

namespace {

class UnknownTheme final : public ThemeColors {
public:
    std::optional<QColor> primaryColor() const override { return std::nullopt; }
};

std::shared_ptr<const ThemeColors>& installed()
{
    static std::shared_ptr<const ThemeColors> current = std::make_shared<UnknownTheme>();
    return current;
}

} // namespace

const ThemeColors& ThemeColors::instance()
{
    return *installed();
}

void ThemeColors::install(std::shared_ptr<const ThemeColors> colors)
{
    installed() = colors ? std::move(colors) : std::make_shared<UnknownTheme>();
}
