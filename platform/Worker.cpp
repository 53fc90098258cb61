/*
 * One thread takes jobs from the front of a deque guarded by lock_; Queue appends and wakes it,
 * and the destructor sets ending_, wakes it and joins.
 */
#include "platform/Worker.h"

namespace plat {

TWorker::TWorker() : thread_([this] { Run(); }) {}

TWorker::~TWorker()
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        ending_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

void TWorker::Queue(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        jobs_.push_back(std::move(job));
    }
    queued_.notify_one();
}

void TWorker::Run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(lock_);
            queued_.wait(lock, [this] { return !jobs_.empty() || ending_; });
            // Tests the queue, not ending_, so remaining jobs run before the thread ends.
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so Queue does not wait for a job and a job may queue
        // another.
        job();
    }
}

} // namespace plat
