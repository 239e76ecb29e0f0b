#pragma once

#include <optional>

class QWidget;

// A test whether a layout variant applies in a given place on screen.
class Breakpoint {
public:
    virtual ~Breakpoint() = default;
    virtual bool isActive(const QWidget* context) const = 0;
};

// Active while the window's width (logical pixels, before the interface scale) lies in
// [begin, end); without `end` there is no upper bound.
class WidthPlatformBreakpoint final : public Breakpoint {
public:
    explicit WidthPlatformBreakpoint(double begin = 0, std::optional<double> end = std::nullopt);

    bool isActive(const QWidget* context) const override;
    bool isActiveAt(double width) const;

    double begin() const { return m_begin; }
    std::optional<double> end() const { return m_end; }

    // The width the breakpoints of `context` are tested against.
    static double windowWidth(const QWidget* context);

private:
    double m_begin;
    std::optional<double> m_end;
};
