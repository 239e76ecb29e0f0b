#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a nested event loop and gives its result, or throws what the task
// threw. QCoro::waitFor alone loses an exception and then waits forever. Tests only.
namespace await_task_detail {

template <class T>
auto capture(QCoro::Task<T> task, std::exception_ptr& failure)
    -> QCoro::Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>>
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return true;
        } else {
            co_return std::optional<T>(co_await std::move(task));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_return {};
}

} // namespace await_task_detail

template <class T>
T awaitTask(QCoro::Task<T>&& task)
{
    std::exception_ptr failure;
    [[maybe_unused]] auto result = QCoro::waitFor(await_task_detail::capture(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}
