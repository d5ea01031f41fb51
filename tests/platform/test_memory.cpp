// The cap on malloc arenas: threads that allocate at the same time share a bounded set of arenas.
#include "ofMemory.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Starts `threads` threads that each allocate while all of them are alive (so none can take
// over an arena another one left), and returns the arena count seen while they all live.
int arenasWhileThreadsAllocate(int threads) {
    std::mutex mutex;
    std::condition_variable changed;
    int allocated = 0;
    bool release = false;
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&] {
            void* block = std::malloc(4096);
            std::unique_lock<std::mutex> lock(mutex);
            ++allocated;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            lock.unlock();
            std::free(block);
        });
    }
    int count;
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return allocated == threads; });
        count = ofMallocArenaCount();
        release = true;
    }
    changed.notify_all();
    for (std::thread& t : pool) t.join();
    return count;
}
}  // namespace

TEST(MallocArenas, ManyAllocatingThreadsShareTheBoundedArenas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator has no glibc arenas";
#endif
    if (std::getenv("MALLOC_ARENA_MAX") != nullptr) GTEST_SKIP() << "MALLOC_ARENA_MAX set in the environment";
    ofBoundMallocArenas();
    int arenas = arenasWhileThreadsAllocate(24);
    ASSERT_GT(arenas, 0) << "malloc_info gave no arena";
    EXPECT_LE(arenas, ofMallocArenaLimit);
    // Threads that come and go later still find no new arena.
    EXPECT_LE(arenasWhileThreadsAllocate(24), ofMallocArenaLimit);
}
