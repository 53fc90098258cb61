#pragma once
// Closes a window properly (so it saves) and ends the program when the process gets
// SIGTERM or SIGINT: the signal handler only writes a byte into a pipe, and the event
// loop reads it, closes the window and quits.
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <memory>

namespace glim {

class TSignalCloser : public QObject {
    Q_OBJECT
public:
    explicit TSignalCloser(QWidget *window);
    ~TSignalCloser() override;

private:
    void SignalArrived();

    QPointer<QWidget> window_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace glim
