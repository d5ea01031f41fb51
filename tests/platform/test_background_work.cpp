// Work on the shared worker threads: results come back, jobs run side by side, a dropped result
// does not hold its caller, a forked child still gets its jobs run; and the clip library
// started on a worker before any clip opens.
#include "media_fixtures.h"
#include "ofBackgroundWork.h"
#include "ofVideoPlayer.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Waits (bounded) until the condition holds.
bool becomes(const std::function<bool()>& condition, double seconds) {
    const auto end = Clock::now() + std::chrono::milliseconds((int)(seconds * 1000));
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}
}  // namespace

TEST(BackgroundWork, EveryResultComesBackToItsCaller) {
    std::vector<std::future<int>> results;
    for (int i = 0; i < 40; ++i) results.push_back(ofRunInBackground<int>([i] { return i * i; }));
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(results[i].wait_for(std::chrono::seconds(30)), std::future_status::ready) << i;
        EXPECT_EQ(results[i].get(), i * i);
    }
}

// Two jobs that each need the other running at the same time both finish: there is more than one worker.
TEST(BackgroundWork, JobsRunSideBySide) {
    std::atomic<int> running{0};
    auto meetTheOther = [&running] {
        running += 1;
        return becomes([&running] { return running.load() >= 2; }, 30.0);
    };
    std::future<bool> first = ofRunInBackground<bool>(meetTheOther);
    std::future<bool> second = ofRunInBackground<bool>(meetTheOther);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(40)), std::future_status::ready);
    ASSERT_EQ(second.wait_for(std::chrono::seconds(40)), std::future_status::ready);
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
}

TEST(BackgroundWork, ADroppedResultDoesNotHoldItsCaller) {
    // The job holds on until the test lets it go (or a bound passes): a drop that waited for the
    // job would come back only after the bound, with the job finished.
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    {
        std::future<int> dropped = ofRunInBackground<int>([&release, &finished] {
            becomes([&release] { return release.load(); }, 30.0);
            finished = true;
            return 1;
        });
    }
    EXPECT_FALSE(finished.load()) << "dropping the result waited for the job";
    release = true;
    EXPECT_TRUE(becomes([&finished] { return finished.load(); }, 30.0));  // it still ran to its end
}

// Threads do not survive fork: a child of a process whose workers have started gets its own.
TEST(BackgroundWork, AForkedChildStillGetsItsJobsRun) {
    ASSERT_EQ(ofRunInBackground<int>([] { return 1; }).get(), 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::future<int> result = ofRunInBackground<int>([] { return 7; });
        const bool ready = result.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        _exit(ready && result.get() == 7 ? 0 : 1);
    }
    int status = 0;
    ASSERT_TRUE(becomes([&] { return waitpid(child, &status, WNOHANG) == child; }, 40.0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The library starts on a worker without any clip asking for it; clips then open as usual.
TEST(VideoLibrary, StartsOnAWorkerBeforeAnyClipOpens) {
    ASSERT_FALSE(gst_is_initialized());  // nothing in this process has used it yet
    ofVideoPlayer::startLibraryInBackground();
    EXPECT_TRUE(becomes([] { return gst_is_initialized() != FALSE; }, 30.0));
    ofVideoPlayer::startLibraryInBackground();  // started once: a second start changes nothing

    const std::string folder = mediafix::makeScratchDir("library");
    const std::string clip = folder + "/red.avi";
    ASSERT_TRUE(mediafix::writeSolidClip(clip, 64, 48, 5, 25, 230, 20, 20));
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clip));
    unsigned char* pixels = player.getPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_NEAR(pixels[0], 230, 16);
    player.closeMovie();
    mediafix::removeTree(folder);
}
