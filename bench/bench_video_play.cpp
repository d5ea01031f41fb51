// Plays 4 clips at 640 x 480 while 16 paused players are idled every frame, draws them all,
// and prints the frame rate it sustains and the CPU time per frame (decoders included).
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofGraphics.h"
#include "ofVideoPlayer.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Adds user and system time over every thread, so decoder threads inside the process are counted.
// Only differences between two calls are used.
double cpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main() {
    if (!gltest::ensureContext()) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    std::string dir = mediafix::makeScratchDir("bench-play");
    std::string big = dir + "/big.avi", small = dir + "/small.avi";
    // The tests stop at the first failure, so no clip is written when the scratch folder could not
    // be made.
    if (dir.empty() || !mediafix::writeRampClip(big, 640, 480, 125, 25) ||
        !mediafix::writeRampClip(small, 320, 240, 50, 25)) {
        std::fprintf(stderr, "could not make the clips\n");
        return 1;
    }
    std::vector<std::unique_ptr<ofVideoPlayer>> playing, paused;
    for (int i = 0; i < 4; ++i) {
        playing.emplace_back(new ofVideoPlayer);
        playing.back()->loadMovie(big);
        playing.back()->setLoopState(OF_LOOP_NORMAL);
        // Starts the four players at 0, 0.2, 0.4 and 0.6 of the clip, so they do not decode the
        // same pictures in step.
        playing.back()->setPosition(0.2f * i);
        playing.back()->play();
    }
    for (int i = 0; i < 16; ++i) {
        paused.emplace_back(new ofVideoPlayer);
        // These are loaded but never told to play; they stand for clips that are open and waiting.
        paused.back()->loadMovie(small);
    }
    const int frames = 600;
    int newFrames = 0;
    // One frame of work, shared by the unthrottled and the paced loop so that their costs compare
    // directly.
    auto drawFrame = [&]() {
        gltest::beginDirectFrame(0, 0, 0);
        ofSetColor(255, 255, 255);
        for (int i = 0; i < 16; ++i) {
            paused[i]->idleMovie();
            // A grid of four columns and four rows: player 6 lands at x = 200, y = 80.
            paused[i]->draw((float)(i % 4) * 100, (float)(i / 4) * 80, 96, 72);
        }
        for (int i = 0; i < 4; ++i) {
            playing[i]->play();       // the engine repeats these every frame
            playing[i]->setSpeed(1);
            playing[i]->idleMovie();
            // Asked right after idleMovie(), which is where a player takes its next frame; a clip
            // slower than the drawing loop answers no on many passes.
            if (playing[i]->isFrameNew()) ++newFrames;
            // Two by two tiles that fill 1024 x 768 from x = 1024 on; player 3 lands at x = 1536,
            // y = 384.
            playing[i]->draw(1024.0f + (i % 2) * 512, (float)(i / 2) * 384, 512, 384);
        }
        // Makes each frame wait for its own rendering, so both the frame rate and the deadline
        // test include it.
        glFinish();
    };
    double cpuStart = cpuSeconds();
    auto start = Clock::now();
    for (int frame = 0; frame < frames; ++frame) drawFrame();
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = cpuSeconds() - cpuStart;
    std::printf("%d frames in %.2f s: %.0f frames per second unthrottled (target 60)\n", frames, wall, frames / wall);
    std::printf("CPU time per frame (all threads, decoders included): %.2f ms; frame budget at 60 fps 16.7 ms\n",
                cpu / frames * 1000.0);
    // Printed before the paced loop adds to newFrames. For example, 1000 new frames in 10 s are
    // 1000 / 4 / 10 = 25 per clip per second.
    std::printf("new clip frames taken per playing clip per second: %.1f (clips run at 25)\n",
                newFrames / 4.0 / wall);

    // Paced at 60 frames per second, as the program runs: the cost of one frame in that rhythm.
    const int pacedFrames = 300;
    int late = 0;
    double pacedCpuStart = cpuSeconds();
    auto tick = Clock::now();
    for (int frame = 0; frame < pacedFrames; ++frame) {
        // The deadline moves on from the previous deadline, not from the present time, so small
        // delays do not add up to a slower rhythm.
        tick += std::chrono::microseconds(16667);
        drawFrame();
        // Tested before the sleep, and a delay can carry over: a 40 ms frame followed by 4 ms
        // frames ends at 40, 44 and 48 ms against deadlines of 16.7, 33.3 and 50 ms, which counts
        // two as late.
        if (Clock::now() > tick) ++late;
        std::this_thread::sleep_until(tick);
    }
    double pacedCpu = cpuSeconds() - pacedCpuStart;
    std::printf("paced at 60 fps: CPU time per frame %.2f ms, %d of %d frames over budget\n",
                pacedCpu / pacedFrames * 1000.0, late, pacedFrames);

    // The same rhythm without drawing: what decoding, colour conversion and the idles cost alone.
    double idleCpuStart = cpuSeconds();
    // Restarts the rhythm from now, so lateness left by the drawing loop does not shorten the
    // first sleeps here.
    tick = Clock::now();
    for (int frame = 0; frame < pacedFrames; ++frame) {
        tick += std::chrono::microseconds(16667);
        for (auto& player : paused) player->idleMovie();
        for (auto& player : playing) player->idleMovie();
        std::this_thread::sleep_until(tick);
    }
    std::printf("paced at 60 fps without drawing: CPU time per frame %.2f ms (decoders and idles)\n",
                (cpuSeconds() - idleCpuStart) / pacedFrames * 1000.0);
    // Closes the players before the clips they opened are deleted.
    playing.clear();
    paused.clear();
    mediafix::removeTree(dir);
    return 0;
}
