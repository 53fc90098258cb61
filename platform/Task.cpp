#include "platform/Task.h"

namespace plat {

namespace {

// A coroutine nobody awaits: it runs from its call and frees itself at its end.
struct TDetached {
    struct promise_type {
        TDetached get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept { std::terminate(); } // Run catches everything
    };
};

TDetached Run(TTask step, std::function<void(std::exception_ptr)> ended)
{
    std::exception_ptr error;
    try {
        co_await step;
    } catch (...) {
        error = std::current_exception(); // handed on, never dropped
    }
    ended(error);
}

} // namespace

TTask Now(std::function<void()> body)
{
    body();
    co_return;
}

void Launch(TTask step, std::function<void(std::exception_ptr error)> ended)
{
    Run(std::move(step), std::move(ended));
}

} // namespace plat
