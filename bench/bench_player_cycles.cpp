// Opens and closes clips and sounds many times and prints how far resident memory grew: a
// closed player must give everything back, so memory after many cycles stays near the figure
// after the first few.
#include "media_fixtures.h"
#include "ofMemory.h"
#include "ofSoundPlayer.h"
#include "ofVideoPlayer.h"
#include "process_memory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
constexpr int WarmUpCycles = 20;   // fills caches, plugin state and thread pools first
constexpr int MeasuredCycles = 400;  // cycles whose growth is measured (of each player kind)
constexpr double GoalRatio = 1.10;   // resident memory after all cycles / after the warm-up

// Resident memory now, in KiB, after handing freed heap back (so only live memory counts).
long residentKiB() {
    ofReturnFreedMemory();
    long long bytes = procmem::residentBytes();
    return bytes < 0 ? 0 : (long)(bytes / 1024);
}

// One cycle of each kind: a clip opened to its first frame and played a moment, a sound played.
void cycle(const std::string& clip, const std::string& sound) {
    {
        ofVideoPlayer player;
        player.loadMovie(clip);
        player.getPixels();
        player.play();
        player.idleMovie();
    }
    ofSoundPlayer soundPlayer;
    soundPlayer.loadSound(sound);
    soundPlayer.play();
    soundPlayer.getPosition();
}

// Waits a moment for opening workers to let go of the last pipelines.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }
}  // namespace

int main() {
    std::string dir = mediafix::makeScratchDir("bench-cycles");
    std::string clip = dir + "/clip.avi", sound = dir + "/tone.ogg";
    if (dir.empty() || !mediafix::writeSolidClip(clip, 320, 240, 25, 25, 60, 90, 120, true) ||
        !mediafix::writeSound(sound, 1.0)) {
        std::fprintf(stderr, "could not make the media\n");
        return 1;
    }
    for (int i = 0; i < WarmUpCycles; ++i) cycle(clip, sound);
    settle();
    long warm = residentKiB();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < MeasuredCycles; ++i) cycle(clip, sound);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    settle();
    long after = residentKiB();
    mediafix::removeTree(dir);

    double growthPerCycle = (double)(after - warm) / MeasuredCycles;
    std::printf("resident after %d warm-up cycles: %.1f MiB\n", WarmUpCycles, warm / 1024.0);
    std::printf("resident after %d more cycles (%.1f s): %.1f MiB, %.1f KiB per cycle\n", MeasuredCycles, seconds,
                after / 1024.0, growthPerCycle);
    std::printf("player cycles memory: ratio %.2f against resident after warm-up (goal %.2f)\n",
                warm > 0 ? (double)after / (double)warm : 0.0, GoalRatio);
    return 0;
}
