#pragma once
// A few worker threads shared by the process, for work that set-up can overlap with its other
// waits (decoding pictures, rasterising fonts). The work must not touch OpenGL or print:
// whatever needs the GL thread or the console is done by the caller once it takes the result.
#include <functional>
#include <future>
#include <memory>

// Queues the job; jobs start in the order they were queued, on the first free worker. A job
// still running when the process ends is cut short with it.
void ofQueueBackgroundJob(std::function<void()> job);

// Runs work on a worker and hands its result over through the future. Dropping the future
// does not wait: the work still runs and its result is discarded.
template <typename Result>
std::future<Result> ofRunInBackground(std::function<Result()> work) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    ofQueueBackgroundJob([task] { (*task)(); });
    return result;
}
