#pragma once
// For tests that hold the clip opens in the queue (ofVideoPlayer::setOpenWorkers(0)) and then
// make a call that may wait on one of them.
#include "ofVideoPlayer.h"

#include <chrono>
#include <thread>

// Lets the held opens go a little after it is made, while the test's thread may be waiting on
// them; what the test checks must not depend on when that happens. Joins when it goes.
class LateRelease {
public:
    LateRelease()
        : releaser([] {
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
              ofVideoPlayer::setOpenWorkers(-1);
          }) {}
    ~LateRelease() { releaser.join(); }
    LateRelease(const LateRelease&) = delete;
    LateRelease& operator=(const LateRelease&) = delete;

private:
    std::thread releaser;  // restores the normal number of workers
};
