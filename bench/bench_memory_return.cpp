// How long giving freed memory back takes, and how long it holds up a thread that allocates
// meanwhile (as the frame loop does), on a heap shaped like a long show's: a mix of small and
// frame-sized blocks, half of them freed at random.
#include "ofMemory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr size_t HeapBytes = 160u << 20;  // about the heap of the demo show
constexpr int Returns = 20;               // returns measured
constexpr double GoalWorstHoldMs = 16.0;  // no allocation waits a whole 60 Hz frame

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Fills the heap with blocks of mixed sizes and frees every other one in random order.
std::vector<void*> fragmentHeap(std::mt19937& random) {
    std::vector<void*> blocks;
    std::uniform_int_distribution<int> kind(0, 9);
    for (size_t made = 0; made < HeapBytes;) {
        size_t size = kind(random) < 8 ? 64 + random() % 4096 : 20000 + random() % 100000;  // below the mmap cut
        void* block = std::malloc(size);
        std::memset(block, 1, size);
        blocks.push_back(block);
        made += size;
    }
    std::shuffle(blocks.begin(), blocks.end(), random);
    size_t half = blocks.size() / 2;
    for (size_t i = 0; i < half; ++i) std::free(blocks[i]);
    blocks.erase(blocks.begin(), blocks.begin() + half);
    return blocks;
}
}  // namespace

int main() {
    ofBoundMallocArenas();
    std::mt19937 random(2026);
    std::vector<void*> kept = fragmentHeap(random);

    // The returns run on a thread of their own, as in the program, while this thread (whose heap
    // was fragmented above) allocates and frees small blocks like a frame loop and notes its
    // longest wait.
    std::atomic<bool> returning{true};
    std::vector<double> durations;
    std::thread returner([&] {
        for (int i = 0; i < Returns; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Clock::time_point start = Clock::now();
            ofReturnFreedMemory();
            durations.push_back(msSince(start));
        }
        returning = false;
    });
    double worstAllocationMs = 0.0;
    while (returning.load()) {
        // Churn, as closes and opens do, then a frame's worth of small allocations.
        for (int j = 0; j < 200; ++j) {
            size_t at = random() % kept.size();
            size_t size = 64 + random() % 60000;
            Clock::time_point start = Clock::now();
            std::free(kept[at]);
            kept[at] = std::malloc(size);
            worstAllocationMs = std::max(worstAllocationMs, msSince(start));
            std::memset(kept[at], 2, size);
        }
        for (int j = 0; j < 50; ++j) {
            Clock::time_point start = Clock::now();
            void* block = std::malloc(2048 + random() % 6144);  // above the per-thread cache: takes the heap's lock
            worstAllocationMs = std::max(worstAllocationMs, msSince(start));
            std::free(block);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    returner.join();
    for (void* block : kept) std::free(block);

    std::sort(durations.begin(), durations.end());
    double median = durations[durations.size() / 2], worst = durations.back();
    std::printf("memory return on a %zu MB heap, half freed: median %.2f ms, worst %.2f ms (%d returns)\n",
                HeapBytes >> 20, median, worst, Returns);
    std::printf("longest wait of an allocation on another thread meanwhile: %.2f ms\n", worstAllocationMs);
    bool met = worstAllocationMs < GoalWorstHoldMs;
    std::printf("goal: no allocation waits %.0f ms or more (a 60 Hz frame): %s\n", GoalWorstHoldMs, met ? "met" : "missed");
    return met ? 0 : 1;
}
