#pragma once
// Waiting for state that a player, a sound, the camera, a worker thread or the X server produces.
// Tests share their machine with other work (load averages of 30-80), so a wait is bounded by
// wall-clock time, generously, never by a count of tries or frames.
#include <chrono>
#include <functional>
#include <thread>

namespace waiting {

// How long a test waits for such state before it counts as never coming.
constexpr double kPatientSeconds = 30.0;

// Runs step (when given) and then tests condition, pausing pauseMs between rounds, until the
// condition holds or `seconds` have passed; true when it held.
inline bool waitUntil(const std::function<bool()>& condition, double seconds = kPatientSeconds,
                      const std::function<void()>& step = {}, int pauseMs = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (step) step();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

}  // namespace waiting
