#include "platform/HandOver.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/BlockingCall.h"

namespace plat {

THandOver::THandOver(QObject *parent) : QObject(parent) {}

bool THandOver::Call(const std::function<void()> &call, const std::atomic<bool> &withdrawn)
{
    std::unique_lock<std::mutex> lock(lock_);
    if (withdrawn)
        return false;
    call_ = &call;
    withdrawn_ = &withdrawn;
    state_ = TState::Pending;
    QCoreApplication::postEvent(this, new QEvent(HandOverEventType()));
    changed_.wait(lock, [&] { return state_ == TState::Done || (state_ == TState::Pending && withdrawn); });
    const bool ran = state_ == TState::Done;
    state_ = TState::Free;
    call_ = nullptr;
    withdrawn_ = nullptr;
    return ran;
}

void THandOver::Wake()
{
    const std::lock_guard<std::mutex> lock(lock_);
    changed_.notify_all();
}

bool THandOver::Running() const
{
    const std::lock_guard<std::mutex> lock(lock_);
    return state_ == TState::Running;
}

bool THandOver::event(QEvent *event)
{
    if (event->type() != HandOverEventType())
        return QObject::event(event);
    RunPending();
    return true;
}

// An event whose call was withdrawn meanwhile (or that a blocking call posted again
// after its worker had gone on) finds nothing to run.
void THandOver::RunPending()
{
    std::unique_lock<std::mutex> lock(lock_);
    if (state_ != TState::Pending || *withdrawn_)
        return;
    state_ = TState::Running;
    const std::function<void()> &call = *call_;
    lock.unlock();
    // The worker is let go however the call ends.
    struct TFinish {
        THandOver &handOver;
        ~TFinish()
        {
            const std::lock_guard<std::mutex> finished(handOver.lock_);
            handOver.state_ = TState::Done;
            handOver.changed_.notify_all();
        }
    } const finish{*this};
    call();
}

} // namespace plat
