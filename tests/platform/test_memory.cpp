// The cap on malloc arenas: threads that allocate at the same time share a bounded set of arenas.
// Freed memory in the middle of a heap goes back to the system, at once or after closes.
#include "ofMemory.h"
#include "process_memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using procmem::residentBytes;

// Allocates 64 MB of 32 KB blocks (below the size glibc maps on its own, so they come from the
// heap), each followed by a small block that stays, then frees the big ones: their pages are free
// but sit between blocks in use, where glibc does not hand them back by itself. Returns the small
// blocks.
constexpr long long FreedMiddle = 64LL << 20;
std::vector<void*> leaveFreedPagesMidHeap() {
    std::vector<void*> big, pins;
    for (long long made = 0; made < FreedMiddle; made += 32 << 10) {
        void* block = std::malloc(32 << 10);
        std::memset(block, 1, 32 << 10);  // make its pages resident
        big.push_back(block);
        pins.push_back(std::malloc(64));
    }
    for (void* block : big) std::free(block);
    return pins;
}

void freeAll(std::vector<void*>& blocks) {
    for (void* block : blocks) std::free(block);
    blocks.clear();
}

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

TEST(MemoryReturn, FreePagesInTheMiddleOfTheHeapGoBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator has no glibc heaps";
#endif
    std::vector<void*> pins = leaveFreedPagesMidHeap();
    long long before = residentBytes();
    ASSERT_GT(before, FreedMiddle) << "the freed pages should still be resident";
    ofReturnFreedMemory();
    long long after = residentBytes();
    EXPECT_LT(after, before - FreedMiddle * 3 / 4) << "resident " << (before >> 20) << " MB -> " << (after >> 20) << " MB";
    freeAll(pins);
}

TEST(MemoryReturn, ABurstOfRequestsGivesOneReturnAfterItAndTheMemoryGoesBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator has no glibc heaps";
#endif
    const std::uint64_t returnsBefore = ofMemoryReturnsRun();
    std::vector<void*> pins = leaveFreedPagesMidHeap();
    long long before = residentBytes();
    // Forty closes 25 ms apart, as a browser page makes them: nothing goes back while they come.
    for (int i = 0; i < 40; ++i) {
        ofRequestMemoryReturn();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(ofMemoryReturnsRun(), returnsBefore) << "a return ran in the middle of the burst";
    // Bounded wait: the quiet time plus at most one spacing, with room for a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ofMemoryReturnQuietMs + ofMemoryReturnSpacingMs + 20000);
    while (ofMemoryReturnsRun() == returnsBefore && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(ofMemoryReturnsRun(), returnsBefore) << "no return ran after the requests";
    long long after = residentBytes();
    EXPECT_LT(after, before - FreedMiddle * 3 / 4) << "resident " << (before >> 20) << " MB -> " << (after >> 20) << " MB";
    // The burst was answered once: no second return follows it.
    std::this_thread::sleep_for(std::chrono::milliseconds(ofMemoryReturnQuietMs + 500));
    EXPECT_EQ(ofMemoryReturnsRun(), returnsBefore + 1);
    EXPECT_GE(ofMemoryReturnRequests(), 40u);
    freeAll(pins);
}
