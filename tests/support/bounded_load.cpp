#include "bounded_load.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace boundedload {

bool makeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

bool returnsWithin(const std::string& fifoPath, double seconds, const std::function<void()>& load) {
    std::packaged_task<void()> task(load);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    bool inTime = done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
    // A loader may open the file more than once: each open is released until the load returns.
    for (int attempt = 0; !inTime && attempt < 100; ++attempt) {
        int writer = open(fifoPath.c_str(), O_RDWR | O_NONBLOCK);
        if (writer >= 0) close(writer);
        if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
    }
    if (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        std::fprintf(stderr, "a load of %s could not be released: ending the test process\n", fifoPath.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    worker.join();
    done.get();  // passes on an exception the load threw
    return inTime;
}

}  // namespace boundedload
