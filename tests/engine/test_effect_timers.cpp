// The main-screen update: effect timers on a controlled clock, the automatic next bank, snapshots.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"
#include "wait_until.h"

#include <cmath>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sys/resource.h>

using namespace enginetest;

namespace {

// Only timersAt changes it, so time stands still between two calls however long the test really
// takes.
int fakeNow = 0;  // the controlled GLUT clock, in ms
int fakeClock() { return fakeNow; }

std::string makeTimerData() {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/clips");
    // Several clips are written so that a step from bank 0 to bank 1 finds another clip to play.
    for (int i = 0; i < 3; ++i) writeClip(data + "/_videos/clips/c" + std::to_string(i) + ".avi", 0xff0000);
    makeFolder(data + "/_audio/none");
    makeFolder(data + "/interface");
    return root;
}

testApp* startApp() {
    // The app needs a GL context. Callers turn the null result into an error text, which ends the
    // child's test at once.
    if (!gltest::ensureContext()) return nullptr;
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    // From here on the timers see fakeNow and no longer the real clock.
    ofSetGlutElapsedTimeSource(fakeClock);
    return app;
}

// Runs the timers once at the given clock.
void timersAt(testApp* app, int now) {
    // The clock must be set before the update, because the timers read it during the call and
    // store it as their last firing.
    fakeNow = now;
    app->runEffectTimers();
}

}  // namespace

TEST(EffectTimers, FiringRulesOfStepAndBlinkTimers) {
    std::string root = makeTimerData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // Step: period 500, last firing 1000 -> not at 1500, at 1501. Blink: at 1500.
        app->stepTimer[0] = {500, 1000};
        // Each pair is the period and the time of the last firing. At 1500 exactly 500 ms have
        // passed: enough for the blink timer, which fires when the period is reached, but not for
        // the step timer, which needs more than the period.
        app->blinkTimer[2] = {500, 1000};
        timersAt(app, 1500);
        CHILD_CHECK_EQ(report, app->bank[0], 0);
        // Blinking flips the sign of layerOn, so 1 here means the layer started at -1.
        CHILD_CHECK_EQ(report, app->layerOn[2], 1);
        CHILD_CHECK_EQ(report, app->blinkTimer[2].lastFired, (uint64_t)1500);
        timersAt(app, 1501);
        // 1501 - 1000 is 501, the first value above the period.
        CHILD_CHECK_EQ(report, app->bank[0], 1);
        CHILD_CHECK_EQ(report, app->stepTimer[0].lastFired, (uint64_t)1501);
        CHILD_CHECK_EQ(report, app->timerClock, (uint64_t)1501);
        // Period 1: the step timer never fires, the blink timer toggles every update.
        app->resetEffectTimers();
        app->stepTimer[1] = {1, 0};
        app->blinkTimer[5] = {1, 0};
        int before = app->layerOn[5];
        for (int k = 1; k <= 6; ++k) {
            // The clock moves by 1 ms per call, which is just the blink timer's period. Odd calls
            // give the flipped sign and even calls the first one again.
            timersAt(app, 5000 + k);
            CHILD_CHECK_EQ(report, app->layerOn[5], k % 2 ? -before : before);
        }
        CHILD_CHECK_EQ(report, app->bank[1], 0);
        // Bank 3 steps to 0.
        app->bank[3] = 3;
        // There are four banks, 0 to 3, so the step from the last one wraps around.
        app->stepTimer[3] = {10, 0};
        timersAt(app, 6000);
        CHILD_CHECK_EQ(report, app->bank[3], 0);
        // A period from 0 beats per minute never elapses.
        app->resetEffectTimers();
        // Zero and negative tempos must both give a period that cannot elapse, and not a division
        // by zero or a negative period that would fire at once.
        app->stepTimer[2].period = bpmToPeriodMs(0.0f);
        app->colorTimer[0].period = bpmToPeriodMs(-5.0f);
        // The largest value an int clock can hold, with the last firing at 0, is the longest wait
        // that can be tried.
        timersAt(app, 2147483647);
        CHILD_CHECK_EQ(report, app->bank[2], 0);
        CHILD_CHECK_EQ(report, app->colorTimer[0].lastFired, (uint64_t)0);
        // Period 0 is off for every timer.
        app->resetEffectTimers();
        int on = app->layerOn[0];
        timersAt(app, 10000);
        CHILD_CHECK_EQ(report, app->layerOn[0], on);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(EffectTimers, RandomPlayheadWaitsWhileItsLayerIsOff) {
    std::string root = makeTimerData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        app->layerOn[1] = -1;
        app->playheadRandomTimer[1] = {100, 0};
        // The period has long passed, but the last firing stays at 0 while the layer is off. The
        // timer is therefore still due and fires at 1001, the first update with the layer on,
        // without waiting another 100 ms.
        timersAt(app, 1000);
        CHILD_CHECK_EQ(report, app->playheadRandomTimer[1].lastFired, (uint64_t)0);
        app->layerOn[1] = 1;
        timersAt(app, 1001);
        CHILD_CHECK_EQ(report, app->playheadRandomTimer[1].lastFired, (uint64_t)1001);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(EffectTimers, ColourInvertAnd3DTimersPickFromTheirRanges) {
    std::string root = makeTimerData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        app->colorTimer[7] = {2, 0};
        app->invertTimer[3] = {2, 0};
        app->scale3DTimer = {2, 0};
        app->rotate3DTimer = {2, 0};
        app->layerOpacity[7] = 0.25f;
        // Start values no firing can give, so the first firing must be seen to change them
        // (white and 1.0, the set-up values, are also legal results).
        for (int c = 0; c < 3; ++c) app->layerTint[c][7] = 0.5f;
        app->model3DScale = -1.0f;
        app->model3DAngle = 1000.0f;
        app->model3DAxis = 7;
        int inverted = app->layerInvert[3];
        bool axes[3] = {false, false, false};
        std::set<int> colours;      // table rows the colour timer picked
        std::set<float> scales;     // scales the 3D scale timer picked
        for (int k = 1; k <= 300; ++k) {
            const float previousScale = app->model3DScale;
            timersAt(app, 10 * k);
            if (app->model3DScale == previousScale) report.text << "the scale timer did not pick at step " << k << "\n";
            scales.insert(app->model3DScale);
            for (int t = 0; t < 8; ++t) {
                const auto& c = randomColorTable[t];
                if (c[0] == app->layerTint[0][7] && c[1] == app->layerTint[1][7] && c[2] == app->layerTint[2][7]) {
                    colours.insert(t == 6 ? 4 : t);  // magenta stands twice
                }
            }
            bool inTable = false;
            for (const auto& c : randomColorTable) {
                inTable |= c[0] == app->layerTint[0][7] && c[1] == app->layerTint[1][7] && c[2] == app->layerTint[2][7];
            }
            if (!inTable) report.text << "tint not in the table at step " << k << "\n";
            CHILD_CHECK_EQ(report, app->layerInvert[3], k % 2 ? -inverted : inverted);
            CHILD_CHECK(report, app->model3DScale >= 0.0f && app->model3DScale < 1.5f);
            CHILD_CHECK(report, app->model3DAngle >= -360.0f && app->model3DAngle < 360.0f);
            if (app->model3DAxis >= 0 && app->model3DAxis <= 2) axes[app->model3DAxis] = true;
        }
        CHILD_CHECK_EQ(report, app->layerOpacity[7], 0.25f);
        // 300 firings: every colour of the table turns up, and the scale keeps changing.
        CHILD_CHECK_EQ(report, (int)colours.size(), 7);
        CHILD_CHECK(report, scales.size() > 250);
        CHILD_CHECK(report, axes[0] && axes[1]);
        CHILD_CHECK(report, !axes[2]);
        // The colour timer of a layer whose period is 1 never fires.
        app->resetEffectTimers();
        app->layerTint[0][1] = 0.5f;
        app->colorTimer[1] = {1, 0};
        timersAt(app, 99999);
        CHILD_CHECK_EQ(report, app->layerTint[0][1], 0.5f);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(EffectTimers, BlinkPausesAndResumesTheVideoLayer) {
    std::string root = makeTimerData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        ofVideoPlayer* clip = app->playingClip(0);
        CHILD_CHECK(report, clip != nullptr);
        if (!clip) return report.str();
        clip->play();
        app->blinkTimer[0] = {100, 0};
        timersAt(app, 1000);
        CHILD_CHECK_EQ(report, app->layerOn[0], -1);
        // Paused: the position stands still over a few updates.
        float paused = clip->getPosition();
        // Keeps serving the player for about 200 ms, so a clip that was still running would have
        // the chance to move on.
        for (int i = 0; i < 20; ++i) {
            clip->idleMovie();
            usleep(10000);
        }
        CHILD_CHECK(report, std::fabs(clip->getPosition() - paused) < 0.02f);
        // 1100 - 1000 is exactly the period, which is enough for a blink timer, and the layer
        // comes back on.
        timersAt(app, 1100);
        CHILD_CHECK_EQ(report, app->layerOn[0], 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(EffectTimers, AutomaticNextBankNearTheClipsEnd) {
    std::string root = makeTimerData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // Layer 2 is off: its bank advances all the same.
        app->autoNextBank[1] = 1;
        ofVideoPlayer* clip = app->playingClip(1);
        CHILD_CHECK(report, clip != nullptr);
        if (!clip) return report.str();
        // The next bank's clip stands in its middle, so its start at 0.01 must come from the switch.
        ofVideoPlayer* next = app->slotClip(1 * 4 + 1);
        CHILD_CHECK(report, next != nullptr && next != clip);
        if (!next) return report.str();
        next->play();  // it played before and was paused when its bank was left
        next->setPaused(true);
        next->setPosition(0.6f);
        CHILD_CHECK(report, std::fabs(next->getPosition() - 0.6f) < 0.005f);
        // A paused clip stands where it was sought: just below the threshold, then just above it.
        clip->setPaused(true);
        for (float below : {0.5f, 0.9749f}) {
            clip->setPosition(below);
            CHILD_CHECK(report, clip->getPosition() <= 0.975f);
            app->autoAdvanceBanks();
            CHILD_CHECK_EQ(report, app->bank[1], 0);
        }
        clip->setPosition(0.9751f);
        CHILD_CHECK(report, (double)clip->getPosition() > 0.975);
        app->autoAdvanceBanks();
        CHILD_CHECK_EQ(report, app->bank[1], 1);
        CHILD_CHECK(report, app->playingClip(1) == next);
        // It starts at 0.01 and plays on at once, so a busy machine may already see it a little later;
        // without the start it would still stand at 0.6.
        const float started = next->getPosition();
        CHILD_CHECK(report, started >= 0.005f && started < 0.3f);
        // The layer is off, yet the new bank's clip was unpaused: it moves on (bounded wait).
        waiting::waitUntil([&] { return next->getPosition() >= 0.1f; }, waiting::kPatientSeconds,
                           [&] { next->idleMovie(); }, 10);
        CHILD_CHECK(report, next->getPosition() >= 0.1f);
        // A layer without a clip never switches.
        app->autoNextBank[2] = 1;
        app->slotPlayers[2].reset(0);
        app->autoAdvanceBanks();
        CHILD_CHECK_EQ(report, app->bank[2], 0);
        // Bank 3 advances to 0, and the marker is drawn under the new bank's thumbnail.
        gltest::beginDirectFrame();
        app->bank[0] = 3;
        app->stepBankWithMarker(0);
        CHILD_CHECK_EQ(report, app->bank[0], 0);
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(395 + 32, 58 + 3), 0, 255, 0));
        app->bank[3] = 1;
        app->stepBankWithMarker(3);
        CHILD_CHECK_EQ(report, app->bank[3], 2);
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(395 + 140 + 32, 58 + 576 + 3), 0, 255, 0));
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(395 + 70 + 32, 58 + 576 + 3), 0, 0, 0));
        // Any other index steps no bank and draws nothing.
        gltest::beginDirectFrame();
        const int banks[4] = {app->bank[0], app->bank[1], app->bank[2], app->bank[3]};
        for (int layer : {9, 4, -1}) app->stepBankWithMarker(layer);
        for (int i = 0; i < 4; ++i) CHILD_CHECK_EQ(report, app->bank[i], banks[i]);
        for (int b = 0; b < 4; ++b) {
            CHILD_CHECK(report, gltest::isNear(gltest::readPixel(395 + 70 * b + 32, 58 + 3), 0, 0, 0));
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(EffectTimers, SnapshotWritesNumberedBitmapsWithoutOverwriting) {
    std::string root = makeTimerData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        ofStepFrameForTesting();
        // An earlier run's snapshot_001.bmp stays as it was.
        { std::ofstream("data/snapshot_001.bmp") << "earlier run"; }
        // Three requests give the numbers 0, 2 and 3, because 1 is taken. The counter therefore
        // ends at 4, one past the last number used.
        for (int k = 0; k < 3; ++k) {
            app->snapshotRequest = true;
            // One update serves one request and clears the flag, so the flag has to be set again
            // for each picture.
            app->update();
            CHILD_CHECK(report, !app->snapshotRequest);
        }
        for (const char* name : {"data/snapshot_000.bmp", "data/snapshot_002.bmp", "data/snapshot_003.bmp"}) {
            std::ifstream in(name, std::ios::binary);
            char magic[2] = {0, 0};
            // The array starts as zeros, so a missing or empty file fails the check for the
            // letters BM just as a wrong format does.
            in.read(magic, 2);
            if (!(magic[0] == 'B' && magic[1] == 'M')) report.text << name << " is not a bitmap\n";
        }
        std::ifstream earlier("data/snapshot_001.bmp");
        std::string text;
        std::getline(earlier, text);
        CHILD_CHECK_EQ(report, text, "earlier run");
        CHILD_CHECK_EQ(report, app->snapshotCounter, 4);
        // From 1000 on the number has four digits.
        app->snapshotCounter = 1000;
        // The number is padded to at least three digits, as in 000, and a longer one is written in
        // full and not cut to three.
        app->snapshotRequest = true;
        app->update();
        CHILD_CHECK(report, access("data/snapshot_1000.bmp", F_OK) == 0);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// A snapshot that cannot be written whole (here: files may not grow past 64 KB, as on a nearly
// full disk) leaves no file and no scrap behind, says why, and the show goes on: the next
// snapshot, once there is room, is written complete under the next number.
TEST(EffectTimers, SnapshotThatCannotBeWrittenLeavesNothingAndSaysWhy) {
    std::string root = makeTimerData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        ofStepFrameForTesting();
        { std::ofstream("data/snapshot_000.bmp") << "earlier run"; }
        // A scrap a crashed run left: it is no snapshot and does not use up its number.
        { std::ofstream("data/.snapshot_002.bmp.1-0.part") << "scrap"; }
        auto entries = [] {
            std::set<std::string> names;
            if (DIR* dir = opendir("data")) {
                while (struct dirent* entry = readdir(dir)) names.insert(entry->d_name);
                closedir(dir);
            }
            return names;
        };
        const std::set<std::string> before = entries();

        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit unlimited;
        getrlimit(RLIMIT_FSIZE, &unlimited);
        struct rlimit small = unlimited;
        small.rlim_cur = 64 * 1024;
        CHILD_CHECK(report, setrlimit(RLIMIT_FSIZE, &small) == 0);
        testing::internal::CaptureStdout();
        app->snapshotRequest = true;
        app->update();
        const std::string output = testing::internal::GetCapturedStdout();
        setrlimit(RLIMIT_FSIZE, &unlimited);

        CHILD_CHECK(report, output.find("OF_ERROR: snapshot snapshot_001.bmp could not be written: File too large\n") !=
                                std::string::npos);
        if (output.find("could not be written") == std::string::npos) report.text << "output: " << output << "\n";
        CHILD_CHECK(report, entries() == before);
        CHILD_CHECK(report, !app->snapshotRequest);
        CHILD_CHECK_EQ(report, app->snapshotCounter, 2);

        app->snapshotRequest = true;
        app->update();
        struct stat info;
        CHILD_CHECK(report, stat("data/snapshot_002.bmp", &info) == 0);
        CHILD_CHECK_EQ(report, (long long)info.st_size, 54ll + 3ll * app->outputWidth * app->outputHeight);
        std::ifstream earlier("data/snapshot_000.bmp");
        std::string text;
        std::getline(earlier, text);
        CHILD_CHECK_EQ(report, text, "earlier run");
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
