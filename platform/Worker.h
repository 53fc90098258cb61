#pragma once
// The one long-lived thread that decodes and scales pictures. Jobs run one after
// another in the order they were queued; a job returns its value by handing it to
// the window's thread itself (TBusyState::Deliver), never by touching a widget.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class TWorker {
public:
    TWorker();
    // Runs the jobs still queued (a cancelled job ends quickly), then joins.
    ~TWorker();
    TWorker(const TWorker &) = delete;
    TWorker &operator=(const TWorker &) = delete;

    // Queues a job; it must not throw.
    void Queue(std::function<void()> job);

private:
    void Run();

    std::mutex lock_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> jobs_; // guarded by lock_
    bool ending_ = false;                    // guarded by lock_
    std::thread thread_;                     // last: starts once everything above is made
};

} // namespace plat
