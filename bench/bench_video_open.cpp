// Opens clips the way set-up does (16 slot clips, 30 copies of one clip, 45 browser clips) and
// prints how long until every one shows its first frame, next to the time of opening one clip.
#include "media_fixtures.h"
#include "ofVideoPlayer.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Processor time of the whole process (every thread), in seconds.
double processorSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakResidentKiB() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Copies a file (the clips differ only in name: every open is still a separate pipeline).
bool copyFile(const std::string& from, const std::string& to) {
    return mediafix::writeTruncatedCopy(from, to, mediafix::fileSize(from));
}
}  // namespace

int main() {
    std::string dir = mediafix::makeScratchDir("bench-open");
    std::string base = dir + "/base.avi", null = dir + "/null.avi";
    if (dir.empty() || !mediafix::writeRampClip(base, 320, 240, 75, 25) ||
        !mediafix::writeSolidClip(null, 64, 48, 5, 25, 0, 0, 0)) {
        std::fprintf(stderr, "could not make the clips\n");
        return 1;
    }
    std::vector<std::string> slotClips, browserClips;
    for (int i = 0; i < 16; ++i) slotClips.push_back(dir + "/slot" + std::to_string(i) + ".avi");
    for (int i = 0; i < 45; ++i) browserClips.push_back(dir + "/browser" + std::to_string(i) + ".avi");
    for (auto& name : slotClips) copyFile(base, name);
    for (auto& name : browserClips) copyFile(base, name);

    // Warm up the plugin registry and caches once, as the program's first open does.
    {
        ofVideoPlayer warm;
        warm.loadMovie(base);
        warm.getPixels();
    }
    double oneCpuStart = processorSeconds();
    auto oneStart = Clock::now();
    {
        ofVideoPlayer one;
        one.loadMovie(slotClips[0]);
        if (one.getPixels() == nullptr) std::fprintf(stderr, "the single clip did not open\n");
    }
    double oneClip = secondsSince(oneStart);
    double oneCpu = processorSeconds() - oneCpuStart;

    long before = peakResidentKiB();
    double allCpuStart = processorSeconds();
    auto allStart = Clock::now();
    std::vector<std::unique_ptr<ofVideoPlayer>> players;
    for (auto& name : slotClips) players.emplace_back(new ofVideoPlayer)->loadMovie(name);
    for (int i = 0; i < 30; ++i) players.emplace_back(new ofVideoPlayer)->loadMovie(null);
    for (auto& name : browserClips) players.emplace_back(new ofVideoPlayer)->loadMovie(name);
    double issued = secondsSince(allStart);
    int ready = 0;
    for (auto& player : players)
        if (player->getPixels() != nullptr) ++ready;
    double all = secondsSince(allStart);
    double allCpu = processorSeconds() - allCpuStart;
    long peak = peakResidentKiB();

    std::printf("one clip open (first frame ready): %.1f ms\n", oneClip * 1000.0);
    std::printf("%d clips: loadMovie calls %.1f ms, all first frames ready after %.1f ms (%d ready)\n",
                (int)players.size(), issued * 1000.0, all * 1000.0, ready);
    std::printf("processor time (all threads): one clip %.1f ms, %d clips %.1f ms\n", oneCpu * 1000.0,
                (int)players.size(), allCpu * 1000.0);
    std::printf("ratio all / one: %.1f (target <= 10)\n", all / oneClip);
    std::printf("peak resident memory: %.1f MiB (before the opens %.1f MiB; target < 1024)\n", peak / 1024.0,
                before / 1024.0);
    players.clear();

    // For comparison: the same opens one after the other, each waiting for its first frame.
    auto serialStart = Clock::now();
    int serialReady = 0;
    for (int i = 0; i < 91; ++i) {
        ofVideoPlayer player;
        player.loadMovie(i < 16 ? slotClips[i] : i < 46 ? null : browserClips[i - 46]);
        if (player.getPixels() != nullptr) ++serialReady;
    }
    std::printf("the same %d opens one after the other: %.1f ms\n", serialReady, secondsSince(serialStart) * 1000.0);
    mediafix::removeTree(dir);
    return 0;
}
