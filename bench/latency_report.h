#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

// The per-step times a latency benchmark collects, and the line it prints at the end.
namespace latency_report {

inline std::vector<double>& samples()
{
    static std::vector<double> all;
    return all;
}

inline double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto at = std::min(values.size() - 1, static_cast<size_t>(p * double(values.size() - 1) + 0.5));
    return values.at(at);
}

// "<what>, <count> <unit>: median …, p95 …, max …" (nothing when no step ran).
inline void print(const char* what, const char* unit)
{
    const std::vector<double>& all = samples();
    if (all.empty())
        return;
    std::printf("%s, %zu %s: median %.2f ms, p95 %.2f ms, max %.2f ms\n", what, all.size(), unit,
                percentile(all, 0.5), percentile(all, 0.95), percentile(all, 1.0));
}

} // namespace latency_report
