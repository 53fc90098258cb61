#pragma once
// One handler at a time. A blocking call (a page fetch, a download, the grid fill)
// holds the user-interface thread as a plain call would, yet the window stays alive:
// the call runs on a worker thread while this thread waits for it in a loop of its own.
//
// The rule every handler of ours relies on: while a blocking call waits, only
//  - painting, layout and resizing,
//  - the window's close and SIGTERM (window-system events and socket notifiers), and
//  - the call's own progress (the activity indicator turns on a timer of its own,
//    which belongs to no window)
// run. Everything else of ours that falls due meanwhile waits, and runs right after
// the blocking call returns (once the handler that made it has ended), in the order it
// fell due, as a message queue delivers it:
//  - the calls workers hand over (THandOver: the loader's completion step),
//  - the timer ticks of the owner and of every object below it in the QObject tree
//    (a timer that fell due several times ticks once),
//  - keyboard and mouse input, whether from the window system (Qt keeps it queued,
//    in its order) or sent to a widget below the owner (entering, leaving and
//    hovering pass: they only change how a control looks).
// So none of our handlers ever starts inside another one's blocking call, and none
// needs to ask whether one is under way.
//
// A modal dialog (the connection question, an error report) is no blocking call: as
// on the platform the program comes from, its loop runs timers and hand-overs while
// input goes to the dialog alone. A completion that runs there and starts a new page
// fetch (Generate after a failed load) fetches at once, inside the dialog's loop, as
// the platform's would: the fetch is a blocking call of its own, so the open dialog
// only repaints until it ends, and when it fails in turn its question opens above
// the one already open. The dialog's answer then goes to the action that asked it.
#include <QEvent>
#include <QObject>

#include <atomic>
#include <functional>

namespace plat {

// The call: cancel is set when the wait is cancelled; a call that can stop early
// watches it (THttpClient takes it as its cancel flag).
using TBlockingWork = std::function<void(const std::atomic<bool> &cancel)>;

// Runs work on a worker thread and returns once it has ended; an exception it
// raises is raised here. Until then the calling thread follows the rule above, for
// owner's tree. When the wait is cancelled (CancelBlockingCalls, or owner is
// destroyed) the cancel flag is set, the call is waited for, and EAbort unwinds
// the caller.
void WaitForBlockingCall(QObject *owner, const TBlockingWork &work);

// Cancels every WaitForBlockingCall under way on this thread (the window closes).
void CancelBlockingCalls();

// True while a WaitForBlockingCall waits on this thread.
bool WaitingForBlockingCall();

// The type of the event that carries a hand-over's call (THandOver): a blocking call
// holds it back, whatever its receiver.
QEvent::Type HandOverEventType();

} // namespace plat
