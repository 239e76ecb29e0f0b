#pragma once

#include <QCoroTask>
#include <QCoroTimer>

#include <chrono>
#include <exception>
#include <type_traits>

namespace retry_detail {
template <class> struct TaskResult;
template <class T> struct TaskResult<QCoro::Task<T>> {
    using type = T;
};
} // namespace retry_detail

// Runs `action` (a callable returning QCoro::Task<T>) until it succeeds, at most `attempts` times
// (attempts, not repeats), waiting `delay` between two attempts. The last failure reaches the
// caller as it was thrown. retry(150, fetch, 1s) makes at most 150 attempts, 1 s apart.
template <class Action>
auto retry(int attempts, Action action, std::chrono::milliseconds delay)
    -> QCoro::Task<typename retry_detail::TaskResult<std::invoke_result_t<Action&>>::type>
{
    using T = typename retry_detail::TaskResult<std::invoke_result_t<Action&>>::type;
    for (;;) {
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await action();
                co_return;
            } else {
                co_return co_await action();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (attempts <= 1)
            std::rethrow_exception(failure);
        --attempts;
        co_await QCoro::sleepFor(delay);
    }
}
