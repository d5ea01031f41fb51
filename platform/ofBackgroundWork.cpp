#include "ofBackgroundWork.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
// Workers that take queued jobs for as long as the process lives. A pool is never destroyed:
// its idle workers simply end with the process.
class WorkerPool {
public:
    WorkerPool() {
        // Few threads: the machine also decodes clips while set-up waits.
        const unsigned count = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
        for (unsigned i = 0; i < count; ++i) std::thread([this] { work(); }).detach();
    }
    void queue(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

private:
    [[noreturn]] void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    std::mutex mutex;                        // guards jobs
    std::condition_variable wake;            // a job was queued
    std::deque<std::function<void()>> jobs;  // waiting jobs, oldest first
};

// The pool of this process, started at the first job. A forked child gets a pool of its own:
// the parent's workers do not exist in it.
WorkerPool& processPool() {
    static std::mutex mutex;
    static WorkerPool* pool = nullptr;
    static pid_t owner = 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (!pool || owner != getpid()) {
        pool = new WorkerPool();
        owner = getpid();
    }
    return *pool;
}
}  // namespace

void ofQueueBackgroundJob(std::function<void()> job) { processPool().queue(std::move(job)); }
