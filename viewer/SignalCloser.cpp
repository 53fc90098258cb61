#include "viewer/SignalCloser.h"

#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Exceptions.h"

namespace glim {

namespace {

int pipeEnds[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
}

} // namespace

TSignalCloser::TSignalCloser(QWidget *window) : window_(window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { SignalArrived(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TSignalCloser::~TSignalCloser()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    notifier_.reset();
    for (int &end : pipeEnds)
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
}

void TSignalCloser::SignalArrived()
{
    char bytes[16];
    while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) {
    }
    plat::Guard([this] {
        // Once the window has closed (and saved), a dialog still open (an error box
        // raised inside a load's completion) must not keep the program alive.
        if (!window_ || window_->close()) {
            QApplication::closeAllWindows();
            return;
        }
        // The close could not save and has told the user so; a signal asks the
        // program to end all the same (quit() would wait for the window to agree).
        QCoreApplication::exit(EXIT_FAILURE);
    });
}

} // namespace glim
