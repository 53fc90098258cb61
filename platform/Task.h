#pragma once
// A step of an action, written as a C++20 coroutine. Where the step waits for a
// transfer it says co_await, and the step's caller goes on from its own co_await
// once the step has ended. An exception, the silent abort among them, leaves a step
// at its co_await as it leaves a plain call. A step is lazy: nothing of it runs until
// it is awaited, or started as an action (Launch, TBusyState::Act).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace plat {

class [[nodiscard]] TTask {
public:
    struct promise_type;
    using THandle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> Caller = std::noop_coroutine();
        std::exception_ptr Error;

        TTask get_return_object() { return TTask(THandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct TBackToCaller {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(THandle step) noexcept { return step.promise().Caller; }
                void await_resume() noexcept {}
            };
            return TBackToCaller{};
        }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };

    TTask(TTask &&other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TTask &operator=(TTask &&) = delete;
    TTask(const TTask &) = delete;
    ~TTask()
    {
        if (handle_)
            handle_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept
    {
        handle_.promise().Caller = caller;
        return handle_;
    }
    void await_resume() const
    {
        if (handle_.promise().Error)
            std::rethrow_exception(handle_.promise().Error);
    }

private:
    explicit TTask(THandle handle) : handle_(handle) {}
    THandle handle_;
};

// Runs step as a plain call would: a step written for a handler that has nothing to
// wait for (its whole body runs before this returns; an exception leaves here).
TTask Now(std::function<void()> body);

// Starts step; ended runs once it has ended (it may have waited meanwhile), with the
// exception that left it, or null when it ran to its end. ended must not throw.
void Launch(TTask step, std::function<void(std::exception_ptr error)> ended);

} // namespace plat
