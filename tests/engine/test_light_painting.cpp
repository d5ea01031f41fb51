// Light painting: the exposure cycle on a controlled clock, the screen copy into the grab
// texture, the accumulated stretch and every place that snaps it back, and the drawing of the
// camera layer during an exposure.
#include "layer_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using gltest::Pixel;
using gltest::readPixel;
using namespace layertest;

namespace {

// The runCycle helper moves the clock in steps of this size, so a change is noticed up to one step
// late. The length checks use the same value as their tolerance.
constexpr uint64_t kFrameMs = 16;  // one update of the runner

// Runs for each test through the LayerFixture template argument. The grab texture gets its storage
// here at 640 by 480, and a test that enlarges the output has to allocate it again.
void applyDefaults(testApp& app) {
    resetLayers(app, 1);
    app.selectedLayer = 1;
    app.textEditMode = -1;
    app.screenGrabTexture.allocate(640, 480, GL_RGB);
}

// Paints the output region (as a drawn frame would leave it) and copies it in as an update does.
void captureOutputOf(testApp& app, int r, int g, int b) {
    startFrame();
    ofFill();
    ofSetColor(r, g, b);
    ofRect(1024, 0, (float)app.outputWidth, (float)app.outputHeight);
    // Both switches are saved and put back around the update, so a test can call this helper
    // before or after it sets up its own exposure without finding the state changed.
    const bool wasPainting = app.lightPainting;
    const int wasOn = app.layerOn[4];
    app.lightPainting = true;
    app.layerOn[4] = -1;  // the cycle does not advance while the layer is off, the copy still runs
    app.updateLightPainting();
    app.lightPainting = wasPainting;
    app.layerOn[4] = wasOn;
}

// Runs the update every 16 ms from `from` to `to` and returns the lengths of the exposures
// that began and ended in between, and of the pauses between them.
struct Cycle {
    // Lengths are in clock milliseconds, in the order in which the exposures ended. Entry i here
    // and entry i of exposureUpdates describe the same exposure.
    std::vector<uint64_t> exposures;
    std::vector<uint64_t> pauses;
    std::vector<int> exposureUpdates;  // how many updates each exposure was running after
};

// Watches lightPainting after each update and measures from one change to the next. The stretch
// before the first change and the one still open at the end are dropped, since their true length
// is unknown. With a time of 5000 and both marks at 0, the first exposure begins at 1008, the
// first multiple of 16 above 999, and ends at 5008, which records 4000.
Cycle runCycle(testApp& app, uint64_t from, uint64_t to) {
    Cycle cycle;
    bool painting = app.lightPainting;
    uint64_t since = from;
    int updates = 0;
    bool seenChange = false;
    for (uint64_t t = from; t <= to; t += kFrameMs) {
        app.timerClock = t;
        app.updateLightPainting();
        // Counted after the update, so the update that ends an exposure adds nothing to it.
        if (app.lightPainting) ++updates;
        if (app.lightPainting != painting) {
            // The first change seen just sets the starting point, because the phase before it may
            // have begun earlier than the run.
            if (seenChange) {
                if (painting) {
                    cycle.exposures.push_back(t - since);
                    cycle.exposureUpdates.push_back(updates);
                } else {
                    cycle.pauses.push_back(t - since);
                }
            }
            seenChange = true;
            painting = app.lightPainting;
            since = t;
            // The update that began the exposure already counts as its first, hence 1 and not 0.
            updates = app.lightPainting ? 1 : 0;
        }
    }
    return cycle;
}

class LightPainting : public LayerFixture<applyDefaults> {
protected:
    // Some tests install a fake clock that is shared by the whole process. Clearing it here rather
    // than at the end of those tests also covers a test that stops early on a fatal assertion.
    void TearDown() override {
        ofSetGlutElapsedTimeSource(nullptr);
        LayerFixture::TearDown();
    }
};

}  // namespace

TEST_F(LightPainting, ExposureTime5000AlternatesFourSecondsOfExposureWithOneOfPause) {
    app->layerOn[4] = 1;
    app->lightPaintTime = 5000;
    const Cycle cycle = runCycle(*app, 0, 30000);
    ASSERT_GE(cycle.exposures.size(), 4u);
    ASSERT_GE(cycle.pauses.size(), 4u);
    // Start and end are each rounded up to a 16 ms step, so an exposure may differ from 4000 by
    // one step either way. A pause can come out longer than 1000 but not shorter: from 5008 the
    // next start is due at 6008 and is seen at 6016, a pause of 1008.
    for (uint64_t length : cycle.exposures) {
        EXPECT_GE(length, 4000u - kFrameMs);
        EXPECT_LE(length, 4000u + kFrameMs);
    }
    for (uint64_t length : cycle.pauses) {
        EXPECT_GE(length, 1000u);
        EXPECT_LE(length, 1000u + kFrameMs);
    }
}

TEST_F(LightPainting, TheFirstExposureBeginsOnceMoreThan999msHavePassed) {
    app->layerOn[4] = 1;
    app->lightPaintTime = 5000;
    app->timerClock = 999;
    app->updateLightPainting();
    EXPECT_FALSE(app->lightPainting);
    app->timerClock = 1000;
    app->updateLightPainting();
    EXPECT_TRUE(app->lightPainting);
    // It ends when 5000 ms have passed since the last end (the start of the program here).
    app->timerClock = 4999;
    app->updateLightPainting();
    EXPECT_TRUE(app->lightPainting);
    app->timerClock = 5000;
    app->updateLightPainting();
    EXPECT_FALSE(app->lightPainting);
    // Both marks take the clock value of the end, so the next pause and the next exposure time are
    // counted from 5000.
    EXPECT_EQ(app->lightPaintStart, 5000u);
    EXPECT_EQ(app->lightPaintEnd, 5000u);
}

TEST_F(LightPainting, ExposureTime800GivesOneFrameExposuresOncePerSecond) {
    app->layerOn[4] = 1;
    app->lightPaintTime = 800;
    const Cycle cycle = runCycle(*app, 0, 10000);
    ASSERT_GE(cycle.exposures.size(), 5u);
    // The exposure time is already over when the pause ends. A start at 1008 is therefore followed
    // by an end at the very next update, 1024, which gives a length of 16 ms and one update with
    // painting on.
    for (size_t i = 0; i < cycle.exposures.size(); ++i) {
        EXPECT_EQ(cycle.exposures[i], kFrameMs) << i;
        EXPECT_EQ(cycle.exposureUpdates[i], 1) << i;
    }
    for (uint64_t length : cycle.pauses) {
        EXPECT_GE(length, 1000u - kFrameMs);
        EXPECT_LE(length, 1000u + kFrameMs);
    }
}

TEST_F(LightPainting, TimesZeroAndOneRunNoCycle) {
    app->layerOn[4] = 1;
    for (uint64_t time : {0u, 1u}) {
        // Both starting states are tried, because a time of 0 or 1 must neither begin an exposure
        // nor end one that was switched on by hand.
        for (bool painting : {false, true}) {
            app->lightPaintTime = time;
            app->lightPainting = painting;
            // With both marks at 0 the clock runs up to 19500 ms past them, far beyond the waits
            // that would flip the state in a running cycle.
            app->lightPaintStart = app->lightPaintEnd = 0;
            for (uint64_t t = 0; t < 20000; t += 500) {
                app->timerClock = t;
                app->updateLightPainting();
                ASSERT_EQ(app->lightPainting, painting) << "time " << time << " at " << t;
            }
        }
    }
}

TEST_F(LightPainting, WithTheCameraLayerOffTheCycleDoesNotAdvance) {
    app->layerOn[4] = -1;
    app->lightPaintTime = 5000;
    app->lightPainting = true;
    // At this clock value an exposure would be long over and a pause too, so an unchanged flag in
    // both directions shows that the layer switch holds the cycle.
    app->timerClock = 100000;
    app->updateLightPainting();
    EXPECT_TRUE(app->lightPainting);
    app->lightPainting = false;
    app->updateLightPainting();
    EXPECT_FALSE(app->lightPainting);
}

TEST_F(LightPainting, SwitchingPaintingOffDoesNotLastWhileTheCycleRuns) {
    app->layerOn[4] = 1;
    app->lightPaintTime = 5000;
    app->lightPaintEnd = 10000;
    app->lightPaintStart = 10000;
    app->lightPainting = false;  // the performer switched it off
    // This is 1000 ms after both marks, just past the 999 ms pause, so the cycle turns painting on
    // again whatever the performer chose.
    app->timerClock = 11000;
    app->updateLightPainting();
    EXPECT_TRUE(app->lightPainting);
}

TEST_F(LightPainting, ClockDifferencesAreUnsigned) {
    // A start that lies after the clock wraps to a huge difference: the exposure ends at once.
    app->layerOn[4] = 1;
    app->lightPaintTime = 5000;
    app->lightPainting = true;
    app->lightPaintStart = 20000;
    app->lightPaintEnd = 20000;
    // As unsigned 64-bit values, 3000 - 20000 gives 2^64 - 17000, which is far above the exposure
    // time of 5000.
    app->timerClock = 3000;
    app->updateLightPainting();
    EXPECT_FALSE(app->lightPainting);
    EXPECT_EQ(app->lightPaintEnd, 3000u);
    // A huge time (a negative one converted) starts an exposure that never ends by itself.
    app->lightPaintTime = UINT64_MAX - 1000;
    // The exposure above ended at 3000, so 4001 is 1001 ms later and the pause is over.
    app->timerClock = 4001;
    app->updateLightPainting();
    EXPECT_TRUE(app->lightPainting);
    app->timerClock = 4000000000ull;
    app->updateLightPainting();
    EXPECT_TRUE(app->lightPainting);
}

TEST_F(LightPainting, TheUpdateCopiesTheOutputAsTheLastFrameLeftIt) {
    captureOutputOf(*app, 200, 30, 90);
    // A new frame: the camera layer during an exposure draws the copy at the output.
    app->layerOn[4] = 1;
    app->lightPainting = true;
    app->previewMonitor = 0;
    startFrame();
    app->compositeOutput();
    // The first two points lie near opposite corners of the 640 by 480 output, so the copy must
    // fill it and not just a part. The third lies five pixels to the right of the output and must
    // stay black.
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 5, 5), 200, 30, 90, 2)) << readPixel(1029, 5);
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 634, 474), 200, 30, 90, 2)) << readPixel(1658, 474);
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 645, 10), 0, 0, 0));
}

TEST_F(LightPainting, AnOutputPastTheSurfaceIsCopiedWithoutHarm) {
    // Starting at x 1024, this output would reach x 4096. The texture is enlarged to the same
    // size, while the blue rectangle covers just the first 1024 pixels of it.
    app->outputWidth = 3072;
    app->outputHeight = 768;
    app->screenGrabTexture.allocate(3072, 768, GL_RGB);
    app->lightPainting = true;
    startFrame();
    ofSetColor(0, 0, 255);
    ofRect(1024, 0, 1024, 768);
    app->updateLightPainting();
    startFrame();
    app->layerOn[4] = 1;
    app->previewMonitor = 0;
    app->compositeOutput();
    // The part of the output that lies on the surface shows what was there.
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 300, 300), 0, 0, 255, 2)) << readPixel(1324, 300);
}

TEST_F(LightPainting, FeedbackStretchGrowsPerFrameAndSnapsBackAtTheEnd) {
    captureOutputOf(*app, 0, 200, 0);
    app->layerOn[4] = 1;
    app->previewMonitor = 0;
    app->lightPainting = true;
    app->lightPaintFeedback = true;
    app->lightPaintStretchX = 2.0f;
    app->lightPaintStretchY = 1.0f;
    app->lightPaintStretchSpeed = 1.5f;
    // No update runs inside the loop, so each frame draws the same green copy and the stretch
    // alone changes. Every frame adds stretch times speed, which is 2 x 1.5 = 3 across and 1 x 1.5
    // = 1.5 down.
    for (int frame = 1; frame <= 11; ++frame) {
        startFrame();
        app->compositeOutput();
        EXPECT_FLOAT_EQ(app->lightPaintAccX, 3.0f * frame);
        EXPECT_FLOAT_EQ(app->lightPaintAccY, 1.5f * frame);
    }
    // Frame 11 drew the picture with the stretch of ten frames: 30 by 15 pixels larger.
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 640 + 27, 100), 0, 200, 0, 2)) << readPixel(1691, 100);
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 640 + 33, 100), 0, 0, 0)) << readPixel(1697, 100);
    EXPECT_TRUE(gltest::isNear(readPixel(1100, 480 + 12), 0, 200, 0, 2)) << readPixel(1100, 492);
    EXPECT_TRUE(gltest::isNear(readPixel(1100, 480 + 18), 0, 0, 0)) << readPixel(1100, 498);

    // The exposure ends: the stretch is gone.
    app->lightPaintTime = 5000;
    app->lightPaintStart = 0;
    app->timerClock = 6000;
    app->updateLightPainting();
    EXPECT_FALSE(app->lightPainting);
    EXPECT_EQ(app->lightPaintAccX, 0.0f);
    EXPECT_EQ(app->lightPaintAccY, 0.0f);
}

// Stretch and speed are set to the same values as in the feedback test, so sums that stay at zero
// after five frames come from the feedback switch alone.
TEST_F(LightPainting, WithoutFeedbackThePictureKeepsTheOutputSize) {
    app->layerOn[4] = 1;
    app->lightPainting = true;
    app->lightPaintFeedback = false;
    app->lightPaintStretchX = 2.0f;
    app->lightPaintStretchY = 1.0f;
    app->lightPaintStretchSpeed = 1.5f;
    for (int frame = 0; frame < 5; ++frame) {
        startFrame();
        app->compositeOutput();
    }
    EXPECT_EQ(app->lightPaintAccX, 0.0f);
    EXPECT_EQ(app->lightPaintAccY, 0.0f);
}

TEST_F(LightPainting, TheFeedbackKeySnapsTheStretchBack) {
    app->lightPaintFeedback = true;
    app->lightPaintAccX = 30.0f;
    app->lightPaintAccY = 15.0f;
    app->keyPressed('F');
    EXPECT_FALSE(app->lightPaintFeedback);
    EXPECT_EQ(app->lightPaintAccX, 0.0f);
    EXPECT_EQ(app->lightPaintAccY, 0.0f);
    // Switching feedback on keeps whatever there is.
    app->lightPaintAccX = 6.0f;
    app->keyPressed('F');
    EXPECT_TRUE(app->lightPaintFeedback);
    EXPECT_EQ(app->lightPaintAccX, 6.0f);
}

TEST_F(LightPainting, TheFeedbackIconSnapsTheStretchBackWhenItSwitchesFeedbackOff) {
    app->lightPaintFeedback = true;
    app->lightPaintAccX = 30.0f;
    app->lightPaintAccY = 15.0f;
    // Both clicks hit the same icon. The first switches feedback off and clears the sums, the
    // second switches it on and must leave the new value alone.
    app->mousePressed(846, 38, 0);
    EXPECT_FALSE(app->lightPaintFeedback);
    EXPECT_EQ(app->lightPaintAccX, 0.0f);
    EXPECT_EQ(app->lightPaintAccY, 0.0f);
    app->lightPaintAccX = 6.0f;
    app->mousePressed(846, 38, 0);
    EXPECT_TRUE(app->lightPaintFeedback);
    EXPECT_EQ(app->lightPaintAccX, 6.0f);
}

TEST_F(LightPainting, TheCameraSwitchOnTheControlScreenKeepsTheStretch) {
    // A generated test picture stands in for a real device, so switching the layer on can open a
    // camera on any machine with the source element.
    setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=black", 1);
    app->lightPaintAccX = 12.0f;
    ::testing::internal::CaptureStdout();
    // Unlike the backspace key, this switch turns the layer on without touching the accumulated
    // stretch.
    app->mousePressed(825, 15, 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app->layerOn[4], 1);
    EXPECT_TRUE(app->cameraReady);
    EXPECT_EQ(app->lightPaintAccX, 12.0f);
}

TEST_F(LightPainting, TheCameraKeySnapsTheStretchBackWhenItSwitchesTheLayerOn) {
    setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=black", 1);
    // Layers are selected from 1 and stored from 0, so selecting layer 5 makes the key act on
    // layerOn[4].
    app->selectedLayer = 5;
    app->lightPaintAccX = 12.0f;
    app->lightPaintAccY = 6.0f;
    ::testing::internal::CaptureStdout();
    app->keyPressed(OF_KEY_BACKSPACE);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app->layerOn[4], 1);
    EXPECT_EQ(app->lightPaintAccX, 0.0f);
    EXPECT_EQ(app->lightPaintAccY, 0.0f);
    // Switching it off keeps the stretch.
    app->lightPaintAccX = 9.0f;
    app->keyPressed(OF_KEY_BACKSPACE);
    EXPECT_EQ(app->layerOn[4], -1);
    EXPECT_EQ(app->lightPaintAccX, 9.0f);
}

TEST_F(LightPainting, TheMainScreenUpdateRunsTheCycleOnTheGlutClock) {
    // Static because the clock source is a lambda without captures, which cannot read an ordinary
    // local variable.
    static uint64_t fakeNow = 0;
    ofSetGlutElapsedTimeSource([] { return (int)fakeNow; });
    app->layerOn[4] = 1;
    app->lightPaintTime = 5000;
    fakeNow = 500;
    app->updateMainScreen();
    EXPECT_EQ(app->timerClock, 500u);
    EXPECT_FALSE(app->lightPainting);
    // The pause counted from 0 is over at 1200, and at 5100 the exposure time of 5000 is over as
    // well. The end mark takes the clock of that update, 5100, and not the moment when the time
    // ran out.
    fakeNow = 1200;
    app->updateMainScreen();
    EXPECT_TRUE(app->lightPainting);
    fakeNow = 5100;
    app->updateMainScreen();
    EXPECT_FALSE(app->lightPainting);
    EXPECT_EQ(app->lightPaintEnd, 5100u);
}

TEST_F(LightPainting, EveryToggleOfTheBlinkTimerSnapsTheStretchBack) {
    static uint64_t fakeNow = 0;
    ofSetGlutElapsedTimeSource([] { return (int)fakeNow; });
    setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=black", 1);
    app->blinkTimer[4].period = 100;
    app->blinkTimer[4].lastFired = 0;
    ::testing::internal::CaptureStdout();
    // The clock moves 1000 ms per pass against a period of 100, so the timer fires in each one.
    // Odd passes switch the layer on and even ones off. The sums are refilled every time, so the
    // switch-off is shown to clear them too.
    for (int toggle = 1; toggle <= 3; ++toggle) {
        app->lightPaintAccX = 12.0f * toggle;
        app->lightPaintAccY = 6.0f * toggle;
        fakeNow = 1000u * toggle;
        app->updateMainScreen();
        EXPECT_EQ(app->layerOn[4], toggle % 2 == 1 ? 1 : -1) << toggle;
        EXPECT_EQ(app->lightPaintAccX, 0.0f) << toggle;
        EXPECT_EQ(app->lightPaintAccY, 0.0f) << toggle;
    }
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(app->cameraReady);
    // The camera opened with the first switch-on only.
    const size_t first = printed.find("Ondaluz asked for");
    EXPECT_NE(first, std::string::npos) << printed;
    // Searching from one character after the first match shows that the message was printed once,
    // although the third pass switched the layer on again.
    EXPECT_EQ(printed.find("Ondaluz asked for", first + 1), std::string::npos) << printed;
}

// During an exposure, with a camera delivering one colour.
class ExposureDrawing : public LightPainting {
protected:
    void SetUp() override {
        LightPainting::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // checked here before the camera is opened.
        if (HasFatalFailure()) return;
        setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=solid-color foreground-color=0xffb45a28", 1);
        app->layerOn[4] = 1;
        ::testing::internal::CaptureStdout();
        app->initCamera();
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(waitForCameraPixels(*app));
        // The picture has a single colour, so its first three bytes serve as the red, green and
        // blue of every pixel.
        live = app->grabber.getPixels();
    }
    // src x src + acc x acc per channel (bytes).
    static int mix(float source, int accumulated) {
        const float s = source / 255.0f;
        const float a = (float)accumulated / 255.0f;
        return (int)std::lround(std::min(1.0f, s * s + a * a) * 255.0f);
    }
    const unsigned char* live = nullptr;
};

TEST_F(ExposureDrawing, LivePictureBlendsOverTheAccumulatedOneWhateverModeAndOpacity) {
    captureOutputOf(*app, 100, 100, 100);
    app->lightPainting = true;
    app->previewMonitor = 1;
    // Mode 6 and an opacity of 0.1 would change the result clearly if they were used. The expected
    // values leave them out and halve only the green, for the tint.
    app->layerComposite[4] = 6;
    app->layerOpacity[4] = 0.1f;
    app->layerTint[1][4] = 0.5f;  // the tint still colours the live picture
    startFrame();
    app->compositeOutput();
    const Pixel out = readPixel(1344, 240);
    EXPECT_TRUE(gltest::isNear(out, mix(live[0], 100), mix(live[1] * 0.5f, 100), mix(live[2], 100), 4))
        << out << " live " << (int)live[0] << "," << (int)live[1] << "," << (int)live[2];
    // Neither mirror nor negative: the preview shows the accumulated picture only.
    EXPECT_TRUE(gltest::isNear(readPixel(271, 121), 100, 100, 100, 2)) << readPixel(271, 121);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(app->lightPainting);
}

TEST_F(ExposureDrawing, NegativeDuringAnExposureAlsoReachesThePreview) {
    app->layerInvert[4] = 1;
    // Waiting after the negative is switched on makes sure that a frame has arrived with the
    // switch already set.
    ASSERT_TRUE(waitForNewCameraFrame(*app)) << "no new camera frame";
    captureOutputOf(*app, 50, 50, 50);
    app->lightPainting = true;
    startFrame();
    app->compositeOutput();
    // The pixels are fetched again, since the pointer from the set-up predates the new frame.
    live = app->grabber.getPixels();
    const Pixel preview = readPixel(271, 121);
    EXPECT_TRUE(gltest::isNear(preview, mix(255 - live[0], 50), mix(255 - live[1], 50), mix(255 - live[2], 50), 4))
        << preview;
    // With the mirror on, the negative is not shown.
    app->cameraMirror = 1;
    startFrame();
    app->compositeOutput();
    const Pixel mirrored = readPixel(1344, 240);
    EXPECT_TRUE(gltest::isNear(mirrored, mix(live[0], 50), mix(live[1], 50), mix(live[2], 50), 4)) << mirrored;
}
