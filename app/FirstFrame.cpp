#include "app/FirstFrame.h"

#include <QEvent>
#include <QTimer>

#include "platform/Exceptions.h"

namespace current {

namespace {

// Watches the window for its first paint, hands the work to the event loop and
// goes away.
class TFirstFrameWatch : public QObject {
public:
    TFirstFrameWatch(QWidget *window, std::function<void()> work) : QObject(window), work_(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After this paint the frame is flushed in the same pass; the work comes next,
            // run as any handler is, so an error reaches the user instead of the event loop.
            QTimer::singleShot(0, parent(), [work = std::move(work_)] { plat::Guard(work); });
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void AfterFirstFrame(QWidget *window, std::function<void()> work)
{
    new TFirstFrameWatch(window, std::move(work));
}

} // namespace current
