// SPDX-License-Identifier: GPL-3.0-or-later
// Threads that stay for the whole batch: a pool that runs the items of one job on every
// core, and a bounded queue that hands chunks from one stage to the next.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lunovid::cli {

class WorkerPool {
public:
    // extra threads beside the one that calls Run.
    explicit WorkerPool(unsigned extra);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs job(i) for every i in [0, count), the calling thread included; returns when
    // all are done. One job at a time.
    void Run(std::size_t count, const std::function<void(std::size_t)>& job);

private:
    void Work();
    void Drain(const std::function<void(std::size_t)>& job, std::size_t count);

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::uint64_t generation_ = 0;
    unsigned active_ = 0;  // workers inside a job
    bool stop_ = false;
    std::atomic<std::size_t> next_{0}, done_{0};
    std::vector<std::thread> threads_;
};

// A first-in first-out queue of at most `capacity` items; Pop waits for an item and
// gives nothing once the queue is closed and empty, Push waits for room and refuses
// once it is closed.
template <typename T>
class BoundedQueue {
public:
    explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}

    bool Push(T item) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
        if (closed_) return false;
        items_.push_back(std::move(item));
        ready_.notify_one();
        return true;
    }
    std::optional<T> Pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return closed_ || !items_.empty(); });
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        room_.notify_one();
        return item;
    }
    // An item if one is there, without waiting; nothing otherwise.
    std::optional<T> TryPop() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        room_.notify_one();
        return item;
    }
    // Adds the item if there is room, without waiting.
    bool TryPush(T item) {
        std::lock_guard lock(mutex_);
        if (closed_ || items_.size() >= capacity_) return false;
        items_.push_back(std::move(item));
        ready_.notify_one();
        return true;
    }
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_all();
        room_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<T> items_;
    std::size_t capacity_;
    bool closed_ = false;
};

}  // namespace lunovid::cli
