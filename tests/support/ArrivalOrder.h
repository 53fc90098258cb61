#pragma once
// Notes, from inside a blocking call, the order in which a hand-over, a tick of one
// timer and a click on one widget reach the application (each once). Installed on the
// application after the wait's own filter, it is asked first, before that filter
// holds the event back.
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include "platform/BlockingCall.h"

namespace testsvc {

class TArrivalOrder : public QObject {
public:
    TArrivalOrder(const QObject *timer, const QWidget *button) : timer_(timer), button_(button) {}
    QStringList Seen;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == plat::HandOverEventType())
            Note(QStringLiteral("completion"));
        else if (event->type() == QEvent::Timer && receiver == timer_)
            Note(QStringLiteral("tick"));
        else if (event->type() == QEvent::MouseButtonRelease && receiver == button_)
            Note(QStringLiteral("click"));
        return false;
    }

private:
    void Note(const QString &what)
    {
        if (!Seen.contains(what))
            Seen.append(what);
    }

    const QObject *timer_;
    const QWidget *button_;
};

} // namespace testsvc
