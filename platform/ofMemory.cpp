#include "ofMemory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

void ofBoundMallocArenas() {
    if (std::getenv("MALLOC_ARENA_MAX") != nullptr) return;  // glibc already follows the setting
    mallopt(M_ARENA_MAX, ofMallocArenaLimit);
}

int ofMallocArenaCount() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr) return -1;
    int status = malloc_info(0, out);
    std::fclose(out);
    int count = -1;
    if (status == 0 && text != nullptr) {
        // Each arena is one <heap nr="..."> element of the report.
        count = 0;
        for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++count;
    }
    std::free(text);
    return count;
}

bool ofReturnFreedMemory() { return malloc_trim(0) != 0; }

namespace {
using Clock = std::chrono::steady_clock;

// The thread that gives memory back, and what it waits on.
struct MemoryReturner {
    std::mutex mutex;                     // guards the fields below
    std::condition_variable requested;    // signalled on every request
    bool pending = false;                 // a request came since the last return
    Clock::time_point lastRequest;        // when the latest request came
    Clock::time_point lastReturn;         // when the latest return ended (epoch before the first)
    std::atomic<std::uint64_t> requests{0};  // requests made since the start
    std::atomic<std::uint64_t> returns{0};   // returns run since the start

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            requested.wait(lock, [this] { return pending; });
            // Wait out the burst of closes, then the spacing since the previous return.
            for (;;) {
                Clock::time_point due = std::max(lastRequest + std::chrono::milliseconds(ofMemoryReturnQuietMs),
                                                 lastReturn + std::chrono::milliseconds(ofMemoryReturnSpacingMs));
                if (Clock::now() >= due) break;
                requested.wait_until(lock, due);
            }
            pending = false;
            lock.unlock();
            ofReturnFreedMemory();
            lock.lock();
            lastReturn = Clock::now();
            returns.fetch_add(1);
        }
    }
};

// Made on the first request and never destroyed: the thread may still wait on it while the
// process ends.
MemoryReturner& returner() {
    static MemoryReturner* made = [] {
        auto* state = new MemoryReturner();
        std::thread([state] { state->run(); }).detach();
        return state;
    }();
    return *made;
}
}  // namespace

void ofRequestMemoryReturn() {
    MemoryReturner& state = returner();
    state.requests.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.pending = true;
        state.lastRequest = Clock::now();
    }
    state.requested.notify_one();
}

std::uint64_t ofMemoryReturnRequests() { return returner().requests.load(); }

std::uint64_t ofMemoryReturnsRun() { return returner().returns.load(); }
