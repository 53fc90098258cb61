#include "platform/BlockingCall.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "platform/Exceptions.h"

namespace plat {

namespace {

// The cancel flags of the waits under way on this thread, innermost last.
thread_local std::vector<std::atomic<bool> *> waits;

// Installed on the application, it sees every event of this thread first and
// holds back the timer events addressed to owner or anything below it. When the
// wait ends, each timer that fell due meanwhile gets one timer event (however
// many periods passed), so its handler runs as soon as the caller's step is over
// rather than a whole period later.
class TimerHold : public QObject {
public:
    explicit TimerHold(QObject *owner) : owner_(owner)
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerHold() override
    {
        for (const HeldTick &tick : held_)
            if (!tick.receiver.isNull())
                QCoreApplication::postEvent(tick.receiver.data(), new QTimerEvent(tick.timerId));
    }
    TimerHold(const TimerHold &) = delete;
    TimerHold &operator=(const TimerHold &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Timer || owner_.isNull())
            return false;
        for (const QObject *object = receiver; object != nullptr; object = object->parent())
            if (object == owner_) {
                Hold(receiver, static_cast<QTimerEvent *>(event)->timerId());
                return true;
            }
        return false;
    }

private:
    struct HeldTick {
        QPointer<QObject> receiver;
        int timerId;
    };

    void Hold(QObject *receiver, int timerId)
    {
        const bool known = std::any_of(held_.cbegin(), held_.cend(), [&](const HeldTick &tick) {
            return tick.receiver == receiver && tick.timerId == timerId;
        });
        if (!known)
            held_.push_back(HeldTick{receiver, timerId});
    }

    QPointer<QObject> owner_;
    std::vector<HeldTick> held_;
};

// The worker thread; leaving the scope before it is done (an exception) cancels it;
// it is always joined.
class Worker {
public:
    Worker(const TBlockingWork &work, std::atomic<bool> &cancel)
        : cancel_(cancel), dispatcher_(QAbstractEventDispatcher::instance())
    {
        thread_ = std::thread([this, &work] {
            try {
                work(cancel_);
            } catch (...) {
                error_ = std::current_exception();
            }
            done_ = true;
            if (dispatcher_ != nullptr)
                dispatcher_->wakeUp(); // ends the waiting processEvents at once
        });
    }
    ~Worker()
    {
        if (!done_)
            cancel_ = true;
        thread_.join();
    }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    bool Done() const { return done_; }
    std::exception_ptr Error() const { return error_; }

private:
    std::atomic<bool> &cancel_;
    QAbstractEventDispatcher *dispatcher_;
    std::atomic<bool> done_{false};
    std::exception_ptr error_;
    std::thread thread_;
};

// Keeps a wait's cancel flag in the list for as long as the wait lasts.
class Registration {
public:
    explicit Registration(std::atomic<bool> &cancel) : cancel_(cancel) { waits.push_back(&cancel_); }
    ~Registration() { waits.erase(std::find(waits.begin(), waits.end(), &cancel_)); }
    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;

private:
    std::atomic<bool> &cancel_;
};

} // namespace

void WaitForBlockingCall(QObject *owner, const TBlockingWork &work)
{
    std::atomic<bool> cancel{false};
    std::exception_ptr error;
    {
        const Registration registration(cancel);
        const TimerHold hold(owner);
        const QMetaObject::Connection ownerGone =
            owner != nullptr ? QObject::connect(owner, &QObject::destroyed, [&cancel] { cancel = true; })
                             : QMetaObject::Connection();
        const Worker worker(work, cancel);
        while (!worker.Done())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        QObject::disconnect(ownerGone);
        error = worker.Error();
    }
    if (cancel)
        Abort();
    if (error)
        std::rethrow_exception(error);
}

void CancelBlockingCalls()
{
    for (std::atomic<bool> *cancel : waits)
        *cancel = true;
}

bool WaitingForBlockingCall()
{
    return !waits.empty();
}

} // namespace plat
