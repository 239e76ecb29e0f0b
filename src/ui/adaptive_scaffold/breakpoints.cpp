/*
 * Tests a window's width, converted to logical pixels, against a half-open range.
 */
#include "adaptive_scaffold/breakpoints.h"

#include "utils/scale.h"

#include <QWidget>

WidthPlatformBreakpoint::WidthPlatformBreakpoint(double begin, std::optional<double> end)
    : m_begin(begin)
    , m_end(end)
{
}

bool WidthPlatformBreakpoint::isActive(const QWidget* context) const
{
    return isActiveAt(windowWidth(context));
}

bool WidthPlatformBreakpoint::isActiveAt(double width) const
{
    // With [600, 840), 600 is active and 840 is not, so adjoining ranges cannot both match.
    return m_begin <= width && (!m_end || width < *m_end);
}

double WidthPlatformBreakpoint::windowWidth(const QWidget* context)
{
    // Only a range that includes 0 matches then.
    if (!context)
        return 0;
    // A scaled interface shows fewer logical pixels in the same window.
    return context->window()->width() / Scale::factor();
}
