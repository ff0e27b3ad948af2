// SPDX-License-Identifier: GPL-3.0-or-later
#include "workers.h"

namespace lunovid::cli {

// Runs the items of a job on a fixed set of threads and the calling one. Run publishes the job
// under the lock and raises generation_ to wake the workers; they and the caller then take indexes
// from the shared next_ in Drain until none is left. The job is only borrowed from the caller, so
// Run must outlast its use.
WorkerPool::WorkerPool(unsigned extra) {
    for (unsigned i = 0; i < extra; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Drain(const std::function<void(std::size_t)>& job, std::size_t count) {
    for (std::size_t i = next_++; i < count; i = next_++) {
        job(i);
        // The thread that ends the last item takes the lock, so its notice cannot fall between
        // Run's test and its wait.
        if (++done_ == count) {
            std::lock_guard lock(mutex_);
            finished_.notify_all();
        }
    }
}

void WorkerPool::Work() {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(std::size_t)>* job;
        std::size_t count;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (!job_) continue;  // woke after that job ended
            job = job_;
            count = count_;
            ++active_;
        }
        Drain(*job, count);
        {
            std::lock_guard lock(mutex_);
            --active_;
        }
        finished_.notify_all();
    }
}

void WorkerPool::Run(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    {
        // A worker still leaving the last job must be out before the counters restart.
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return active_ == 0; });
        job_ = &job;
        count_ = count;
        next_ = 0;
        done_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    Drain(job, count);
    std::unique_lock lock(mutex_);
    // All items done is not enough: a worker may still be inside Drain with the pointer to job.
    finished_.wait(lock, [&] { return done_ == count && active_ == 0; });
    job_ = nullptr;
}

}  // namespace lunovid::cli
