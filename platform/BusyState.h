#pragma once
// The busy state of a window: the one place that decides what the window does while
// one of its actions is under way.
//
// The rule:
// - Every handler of the window that acts (a click, a key, a list's menu, the
//   slideshow's tick, a load's completion) runs as an action (Act). The window is
//   busy from an action's start to its end, also while a step of it awaits a
//   worker's value (Await) or shows a modal dialog. No loop of ours waits: an
//   awaiting step returns to the event loop and goes on when the value arrives.
// - While busy the window paints, lays out, resizes and animates, and takes no
//   action: Act refuses a new one, and input to the window's widgets is dropped
//   here, not held for later (nor counted towards a double click). The pointer shows that the window is busy. Only the
//   widget named by AdmitWhileBusy (Exit) and the window's close pass.
// - Workers never touch widgets. A worker hands its value to this thread through
//   the TDelivery it was given; the awaiting step then goes on. What a worker
//   finishes on its own (a load's completion) goes through WhenIdle: it runs at
//   once when the window is idle, else once the state ends, in arrival order.
// - One cancel rule: Cancel (a close) ends the running action at once. The step that
//   awaits gets EAbort, so the rest of the action does not run; the flag its
//   transfers watch is set; a value that arrives for a cancelled wait is dropped.
#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/CancelFlag.h"
#include "platform/Exceptions.h"
#include "platform/Task.h"

namespace plat {

// One value a step waits for, shared by the step and the worker that makes it.
// Everything but the reference count is touched on the window's thread only.
template <class T> struct TWaitState {
    std::coroutine_handle<> Step;
    std::optional<T> Value;
    bool Cancelled = false;

    void Arrive(T value)
    {
        if (Cancelled || Value || !Step)
            return; // cancelled meanwhile: the value is dropped
        Value = std::move(value);
        std::exchange(Step, {}).resume();
    }
    void Cancel()
    {
        if (Cancelled || Value || !Step)
            return;
        Cancelled = true;
        std::exchange(Step, {}).resume();
    }
};

// Hands a worker's value to the window's thread; callable from any thread, once.
template <class T> class TDelivery {
public:
    explicit TDelivery(std::shared_ptr<TWaitState<T>> state) : state_(std::move(state)) {}
    void operator()(T value) const;

private:
    std::shared_ptr<TWaitState<T>> state_;
};

// Posts call to the window's thread (the application's); from any thread.
void PostToMainThread(std::function<void()> call);

template <class T> void TDelivery<T>::operator()(T value) const
{
    PostToMainThread([state = state_, value = std::move(value)]() mutable { state->Arrive(std::move(value)); });
}

class TBusyState : public QObject {
public:
    using TAction = std::function<TTask()>;

    TBusyState(QWidget *window, ErrorReporter report);
    // A running action is cancelled first.
    ~TBusyState() override;
    TBusyState(const TBusyState &) = delete;
    TBusyState &operator=(const TBusyState &) = delete;

    bool Busy() const { return running_; }
    // Runs action unless the window is busy (then it is refused and false comes back).
    // Its errors are reported; the silent abort ends it quietly.
    bool Act(const TAction &action);
    bool ActNow(const std::function<void()> &handler);
    // Runs action once the window is idle: at once when it is.
    void WhenIdle(TAction action);
    // Cancels the running action (see the rule); nothing when idle.
    void Cancel();
    // The running action's cancel flag, for the transfers it starts (a set one when idle).
    TCancelFlag CancelFlag() const { return cancel_; }
    // Whether the running action was cancelled.
    bool Cancelled() const { return running_ && cancel_->load(); }
    void AdmitWhileBusy(QWidget *widget) { admitted_ = widget; }
    // How the last action ended: true when it ran to its end.
    bool LastActionCompleted() const { return lastCompleted_; }
    // Nothing runs and nothing waits for the window to be idle.
    bool Settled() const { return !running_ && queue_.empty(); }

    // co_await Await<T>(start): start is given the delivery of the value the step waits
    // for and begins the work (a transfer, a worker's job); the step goes on with the
    // value once it arrives, or gets EAbort when the action is cancelled first.
    // Keep the awaiter in a variable of its own (auto wait = Await(...); co_await wait;):
    // GCC 12 destroys a lambda written inside a co_await expression twice.
    template <class T> auto Await(std::function<void(const TDelivery<T> &)> start);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    void Begin();
    void End(std::exception_ptr error);
    void RunQueued();
    bool Refuses(const QObject *receiver, const QEvent &event) const;

    QPointer<QWidget> window_;
    ErrorReporter report_;
    QPointer<QWidget> admitted_;
    bool running_ = false;
    bool lastCompleted_ = true;
    bool drainPosted_ = false;
    bool pressDropped_ = false; // the last press the window had was dropped
    TCancelFlag cancel_;
    std::function<void()> cancelWait_; // cancels the wait under way, if any
    std::deque<TAction> queue_;
    std::optional<QCursor> cursorBefore_;
    bool hadCursor_ = false;
};

template <class T> auto TBusyState::Await(std::function<void(const TDelivery<T> &)> start)
{
    struct TAwaiter {
        TBusyState &busy;
        std::function<void(const TDelivery<T> &)> start;
        std::shared_ptr<TWaitState<T>> state = std::make_shared<TWaitState<T>>();

        bool await_ready() const { return busy.cancel_->load(); }
        void await_suspend(std::coroutine_handle<> step)
        {
            state->Step = step;
            busy.cancelWait_ = [state = state] { state->Cancel(); };
            try {
                start(TDelivery<T>(state));
            } catch (...) {
                busy.cancelWait_ = nullptr;
                throw; // raised at the step's co_await
            }
        }
        T await_resume()
        {
            busy.cancelWait_ = nullptr;
            if (!state->Value)
                throw EAbort();
            return std::move(*state->Value);
        }
    };
    return TAwaiter{*this, std::move(start)};
}

} // namespace plat
