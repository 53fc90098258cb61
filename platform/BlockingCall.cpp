#include "platform/BlockingCall.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Exceptions.h"

namespace plat {

namespace {

// The cancel flags of the waits under way on this thread, innermost last.
thread_local std::vector<std::atomic<bool> *> waits;

// Input that acts: presses, releases, moves, the wheel, keys. Entering, leaving and
// hovering only change how a control looks, and an enter must never come after its
// leave, so they pass.
bool ActsAsInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        return false;
    default:
        return event.isInputEvent();
    }
}

// Installed on the application for the length of one wait, it sees every event of
// this thread first and holds back what the rule defers: hand-over calls, and the
// timer ticks and input addressed to owner or anything below it. When the wait
// ends, each held event is posted again in the order it came (a timer that came
// several times once, at its first place), so the handlers run as soon as the
// caller's step is over, in their order, or are held again by a wait that starts
// before then.
class THold : public QObject {
public:
    explicit THold(QObject *owner) : owner_(owner)
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~THold() override
    {
        for (THeld &held : held_)
            if (!held.receiver.isNull())
                QCoreApplication::postEvent(held.receiver.data(), held.event.release());
    }
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == HandOverEventType() ||
            ((event->type() == QEvent::Timer || ActsAsInput(*event)) && BelowOwner(receiver))) {
            Hold(receiver, *event);
            return true;
        }
        return false;
    }

private:
    struct THeld {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    bool BelowOwner(const QObject *receiver) const
    {
        for (const QObject *object = receiver; object != nullptr; object = object->parent())
            if (object == owner_)
                return true;
        return false;
    }

    void Hold(QObject *receiver, const QEvent &event)
    {
        if (event.type() == QEvent::Timer && HoldsTick(receiver, static_cast<const QTimerEvent &>(event).timerId()))
            return;
        held_.push_back(THeld{receiver, std::unique_ptr<QEvent>(event.clone())});
    }

    bool HoldsTick(const QObject *receiver, int timerId) const
    {
        return std::any_of(held_.cbegin(), held_.cend(), [&](const THeld &held) {
            return held.receiver == receiver && held.event->type() == QEvent::Timer &&
                   static_cast<const QTimerEvent &>(*held.event).timerId() == timerId;
        });
    }

    QPointer<QObject> owner_;
    std::vector<THeld> held_;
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
        const THold hold(owner);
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

QEvent::Type HandOverEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace plat
