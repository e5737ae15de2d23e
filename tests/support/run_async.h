#pragma once
// Runs a coroutine to its end inside an event loop, with a time limit, for tests.

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace quillory::test {

namespace detail {

template <typename T>
struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            out->value = co_await std::move(task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    if (out->loop != nullptr) {
        out->loop->quit();
    }
}

}  // namespace detail

class AsyncTimeout : public std::runtime_error {
public:
    AsyncTimeout() : std::runtime_error("coroutine did not finish in time") {}
};

// Returns the task's value or rethrows its exception; throws AsyncTimeout when it has not
// finished within `timeout`.
template <typename T>
T runAsync(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto out = std::make_shared<detail::Outcome<T>>();
    auto driver = detail::drive<T>(std::move(task), out);
    if (!out->done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        out->loop = &loop;
        timer.start(timeout);
        loop.exec();
        out->loop = nullptr;
    }
    if (!out->done) {
        throw AsyncTimeout();
    }
    if (out->error) {
        std::rethrow_exception(out->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*out->value);
    }
}

// Processes events until `condition` holds; false when `timeout` ran out first.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Processes events for `duration` (lets timers and queued calls run).
inline void pump(std::chrono::milliseconds duration) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < duration.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}  // namespace quillory::test
