#pragma once
// A blocking call (a page fetch, a download) that keeps the window alive: the call
// runs on a worker thread while the user-interface thread waits for it in a loop
// of its own. The caller still blocks, as a plain call would, but the window
// repaints, its activity indicator turns, and a close request, SIGTERM or the
// session's end is handled and cancels the call.
#include <QObject>

#include <atomic>
#include <functional>

namespace plat {

// The call: cancel is set when the wait is cancelled; a call that can stop early
// watches it (THttpClient takes it as its cancel flag).
using TBlockingWork = std::function<void(const std::atomic<bool> &cancel)>;

// Runs work on a worker thread and returns once it has ended; an exception it
// raises is raised here. Until then the calling thread
//  - repaints, lays out, deletes deferred objects, delivers queued calls and
//    handles window-system events (expose, close request) and socket notifiers
//    (the signal pipe, the session manager);
//  - takes no keyboard or mouse input: it stays queued until the wait is over;
//  - runs no timer handler of owner: the timer events of owner and of every object
//    below it in the QObject tree are held back; a timer that fell due during the
//    wait gets one timer event right after it (however many periods passed), as
//    after any busy spell. Timers outside owner's tree (an activity indicator's
//    own, a button's fade) go on.
// When the wait is cancelled (CancelBlockingCalls, or owner is destroyed) the
// cancel flag is set, the call is waited for, and EAbort unwinds the caller.
void WaitForBlockingCall(QObject *owner, const TBlockingWork &work);

// Cancels every WaitForBlockingCall under way on this thread (the window closes).
void CancelBlockingCalls();

// True while a WaitForBlockingCall waits on this thread.
bool WaitingForBlockingCall();

} // namespace plat
