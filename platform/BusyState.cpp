#include "platform/BusyState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include <deque>
#include <mutex>

namespace plat {

namespace {

// The calls handed to the main thread, in the order they came. They pass through
// this queue under its own mutex, so the thread sanitizer sees every hand-over
// ordered; Qt's queued call only wakes the main thread, and each wake-up runs one
// call, so a modal dialog one of them opens still lets the next ones run.
class THandOvers {
public:
    void Post(std::function<void()> call)
    {
        {
            const std::lock_guard<std::mutex> lock(lock_);
            calls_.push_back(std::move(call));
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { RunOne(); }, Qt::QueuedConnection);
    }

private:
    void RunOne()
    {
        std::function<void()> call;
        {
            const std::lock_guard<std::mutex> lock(lock_);
            if (calls_.empty())
                return;
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        call();
    }

    std::mutex lock_;
    std::deque<std::function<void()>> calls_;
};

THandOvers &HandOvers()
{
    static THandOvers handOvers;
    return handOvers;
}

// Input that acts. Entering, leaving and hovering only change how a control looks.
bool Acts(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

void PostToMainThread(std::function<void()> call)
{
    HandOvers().Post(std::move(call));
}

TBusyState::TBusyState(QWidget *window, ErrorReporter report)
    : window_(window), report_(std::move(report)), cancel_(NewCancelFlag(true))
{
    QCoreApplication::instance()->installEventFilter(this);
}

TBusyState::~TBusyState()
{
    Cancel();
}

bool TBusyState::Act(const TAction &action)
{
    if (running_)
        return false;
    Begin();
    std::optional<TTask> step;
    try {
        step.emplace(action());
    } catch (...) {
        End(std::current_exception()); // the action failed before its first step
        return true;
    }
    Launch(std::move(*step), [this](std::exception_ptr error) { End(error); });
    return true;
}

bool TBusyState::ActNow(const std::function<void()> &handler)
{
    return Act([&handler] { return Now(handler); });
}

void TBusyState::WhenIdle(TAction action)
{
    queue_.push_back(std::move(action));
    if (!running_)
        RunQueued();
}

void TBusyState::Cancel()
{
    if (!running_)
        return;
    *cancel_ = true;
    if (cancelWait_)
        std::exchange(cancelWait_, nullptr)();
}

void TBusyState::Begin()
{
    running_ = true;
    cancel_ = NewCancelFlag(false);
    if (window_) {
        hadCursor_ = window_->testAttribute(Qt::WA_SetCursor);
        cursorBefore_ = window_->cursor();
        window_->setCursor(Qt::BusyCursor);
    }
}

void TBusyState::End(std::exception_ptr error)
{
    if (window_ && cursorBefore_) {
        if (hadCursor_)
            window_->setCursor(*cursorBefore_);
        else
            window_->unsetCursor();
    }
    cursorBefore_.reset();
    *cancel_ = true; // transfers the action left behind end too
    running_ = false;
    lastCompleted_ = !error;
    if (error)
        Guard([&error] { std::rethrow_exception(error); }, report_);
    if (!queue_.empty() && !drainPosted_) {
        // Not from inside the ending action's last step: once the event loop has it.
        drainPosted_ = true;
        QMetaObject::invokeMethod(this, [this] {
            drainPosted_ = false;
            RunQueued();
        }, Qt::QueuedConnection);
    }
}

// The waiting actions run in arrival order until one of them waits in turn.
void TBusyState::RunQueued()
{
    while (!running_ && !queue_.empty()) {
        TAction action = std::move(queue_.front());
        queue_.pop_front();
        Act(action);
    }
}

bool TBusyState::Refuses(const QObject *receiver, const QEvent &event) const
{
    if (!running_ || !Acts(event) || !receiver->isWidgetType() || !window_)
        return false;
    const auto *widget = static_cast<const QWidget *>(receiver);
    if (widget != window_ && !window_->isAncestorOf(widget))
        return false;
    return !(admitted_ && (widget == admitted_ || admitted_->isAncestorOf(widget)));
}

// Qt counts a press it delivered for its double-click detection also when the busy
// state dropped it: the first press after the busy step, at the same spot, comes as
// a double click, which a button takes for no click. It is delivered as the press it is.
bool TBusyState::eventFilter(QObject *receiver, QEvent *event)
{
    if (Refuses(receiver, *event)) {
        pressDropped_ = pressDropped_ || event->type() == QEvent::MouseButtonPress;
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && receiver->isWidgetType())
        pressDropped_ = false; // (the window's own handle sees every press first)
    if (event->type() != QEvent::MouseButtonDblClick || !std::exchange(pressDropped_, false))
        return false;
    const auto &click = static_cast<const QMouseEvent &>(*event);
    QMouseEvent press(QEvent::MouseButtonPress, click.position(), click.scenePosition(), click.globalPosition(),
                      click.button(), click.buttons(), click.modifiers(), click.pointingDevice());
    QCoreApplication::sendEvent(receiver, &press);
    return true;
}

} // namespace plat
