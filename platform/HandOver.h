#pragma once
// A worker's synchronous call into the user-interface thread: the worker hands a
// call over and waits until that thread has run it, as the platform's synchronous
// call from a task does. The call arrives as a posted event, so it runs between two
// handlers, never inside one, and a blocking call under way holds it back until it
// has returned (platform/BlockingCall.h).
//
// Cancel protocol: each call comes with its withdrawn flag. The owner's thread sets
// the flag and then calls Wake; a call that has not begun is then dropped (Call
// returns false without running it), at once, without the owner's thread running any
// event. A call that has begun is never interrupted: its worker waits for its end.
//
// Everything both threads touch sits behind this object's own mutex, which the thread
// sanitizer sees; Qt's queue only carries an empty event. So the hand-over needs no
// sanitizer annotations.
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace plat {

class THandOver : public QObject {
public:
    // The calls run on the thread that makes the object.
    explicit THandOver(QObject *parent = nullptr);

    // Worker side: runs call on the owner's thread and returns once it has run (true),
    // or false, without running it, when withdrawn was set before it began. The call
    // must not throw.
    bool Call(const std::function<void()> &call, const std::atomic<bool> &withdrawn);
    // Owner side: a waiting Call looks at its withdrawn flag again.
    void Wake();
    // Owner side: true while a call runs, that is, when the caller is inside it.
    bool Running() const;

protected:
    bool event(QEvent *event) override;

private:
    enum class TState { Free, Pending, Running, Done };

    void RunPending();

    mutable std::mutex lock_;
    std::condition_variable changed_;
    TState state_ = TState::Free;
    const std::function<void()> *call_ = nullptr;
    const std::atomic<bool> *withdrawn_ = nullptr;
};

} // namespace plat
