// The master fader: the last drawing of every frame darkens the output region and the preview
// area towards black with the function the GUI leaves in force, and touches nothing else.
// The frame-cycle tests run the whole program's frames on the demo data.
// needs: test_data
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofAppRunner.h"
#include "testApp.h"
#include "wait_until.h"

#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using gltest::readPixel;

namespace {

// Paints the whole surface white, blending off, with source alpha in force as the GUI leaves it.
void whiteFrame() {
    gltest::beginDirectFrame(255, 255, 255);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

struct FaderCase {
    float fader;
    int expected;  // grey level inside the faded rectangles
};

class MasterFader : public ::testing::TestWithParam<FaderCase> {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        app = std::make_unique<testApp>();
        app->outputWidth = 640;
        app->outputHeight = 480;
    }
    void TearDown() override {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
    }
    std::unique_ptr<testApp> app;
};

}  // namespace

TEST_P(MasterFader, DarkensTheOutputAndThePreviewOnly) {
    const FaderCase& c = GetParam();
    app->masterFader = c.fader;
    whiteFrame();
    app->drawMasterFader();
    // Inside the output region, corners included.
    for (auto [x, y] : {std::pair{1024, 0}, std::pair{1663, 479}, std::pair{1344, 240}}) {
        EXPECT_TRUE(gltest::isNear(readPixel(x, y), c.expected, c.expected, c.expected, 2))
            << "fader " << c.fader << " at " << x << ", " << y << ": " << readPixel(x, y);
    }
    // Inside the preview area.
    for (auto [x, y] : {std::pair{191, 61}, std::pair{350, 180}}) {
        EXPECT_TRUE(gltest::isNear(readPixel(x, y), c.expected, c.expected, c.expected, 2))
            << "fader " << c.fader << " at " << x << ", " << y << ": " << readPixel(x, y);
    }
    // Just outside both.
    for (auto [x, y] : {std::pair{1023, 10}, std::pair{1664, 10}, std::pair{1100, 480}, std::pair{190, 100},
                        std::pair{351, 100}, std::pair{250, 60}, std::pair{250, 181}}) {
        EXPECT_TRUE(gltest::isNear(readPixel(x, y), 255, 255, 255, 1)) << "at " << x << ", " << y;
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

INSTANTIATE_TEST_SUITE_P(Levels, MasterFader,
                         ::testing::Values(FaderCase{0.5f, 128}, FaderCase{1.0f, 0}, FaderCase{0.25f, 191}),
                         [](const ::testing::TestParamInfo<FaderCase>& info) {
                             return "fader" + std::to_string((int)(info.param.fader * 100));
                         });

TEST_F(MasterFader, AtZeroBelowZeroOrNaNNothingIsDrawn) {
    for (float fader : {0.0f, -0.5f, std::nanf("")}) {
        app->masterFader = fader;
        whiteFrame();
        glEnable(GL_BLEND);  // and the blend state is left as it was
        app->drawMasterFader();
        EXPECT_TRUE(gltest::isNear(readPixel(1344, 240), 255, 255, 255, 0)) << fader;
        EXPECT_TRUE(gltest::isNear(readPixel(271, 121), 255, 255, 255, 0)) << fader;
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << fader;
    }
}

TEST_F(MasterFader, FollowsTheOutputSize) {
    app->outputWidth = 160;
    app->outputHeight = 120;
    app->masterFader = 1.0f;
    whiteFrame();
    app->drawMasterFader();
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 159, 119), 0, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 161, 60), 255, 255, 255));
    EXPECT_TRUE(gltest::isNear(readPixel(1100, 121), 255, 255, 255));
}

namespace {

// The mean grey level of a rectangle of the surface, sampled every 8 pixels.
double meanLevel(int x0, int y0, int w, int h) {
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y0 + h; y += 8) {
        for (int x = x0; x < x0 + w; x += 8) {
            const gltest::Pixel p = readPixel(x, y);
            sum += (p.r + p.g + p.b) / 3.0;
            ++count;
        }
    }
    return count ? sum / count : 0;
}

// The program's own frames on the demo data: set-up, then the runner's update and draw.
class FrameCycle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!gltest::ensureContext()) return;
        folder = mediafix::makeScratchDir("frame_cycle");
        const std::string data = folder + "/data";
        if (symlink(ONDALUZ_TEST_DATA, data.c_str()) != 0) return;
        if (chdir(folder.c_str()) != 0) return;
        app = new testApp();
        ::testing::internal::CaptureStdout();
        ofRunAppForTesting(app, false);
        for (int i = 0; i < 90; ++i) ofStepFrameForTesting();  // past the splash and the frame-85 reload
        ::testing::internal::GetCapturedStdout();
        // Layer 1 alone, on a clip of one grey.
        const std::string clip = folder + "/grey.avi";
        if (!mediafix::writeSolidClip(clip, 160, 120, 20, 10, 200, 200, 200)) return;
        VideoSlot& slot = app->slotPlayers[app->bank[0] * 4];
        slot.reset(1);
        app->currentClip[app->bank[0] * 4] = 0;
        slot.players[0].loadMovie(clip);
        for (int i = 0; i < 8; ++i) {
            app->layerOn[i] = i == 0 ? 1 : -1;
            app->layerInvert[i] = -1;
            app->layerOpacity[i] = 1.0f;
            app->layerTint[0][i] = app->layerTint[1][i] = app->layerTint[2][i] = 1.0f;
        }
        app->previewMonitor = 1;
        app->masterFader = 0.0f;
        ready = true;
    }
    // The app stays with the runner to the end of the process; only the scratch folder goes
    // (the link to the demo data is removed, not followed).
    static void TearDownTestSuite() {
        if (!folder.empty()) mediafix::removeTree(folder);
    }
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        ASSERT_TRUE(ready) << "the program did not start on the demo data";
        app->screenMode = MainScreen;
        app->masterFader = 0.0f;
        app->layerOpacity[0] = 1.0f;
        app->outputMirrorView = 0;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) ofStepFrameForTesting();
    }
    static testApp* app;
    static std::string folder;
    static bool ready;
};

testApp* FrameCycle::app = nullptr;
std::string FrameCycle::folder;
bool FrameCycle::ready = false;

}  // namespace

TEST_F(FrameCycle, TheFaderIsTheLastDrawingOverTheOutputAndThePreview) {
    frames(3);
    const double output = meanLevel(1024, 0, 640, 480);
    const double preview = meanLevel(191, 61, 160, 120);
    const gltest::Pixel control = readPixel(600, 300);
    EXPECT_NEAR(output, 200, 8);
    EXPECT_NEAR(preview, 200, 8);
    app->masterFader = 0.5f;
    frames(2);
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), output * 0.5, 6);
    EXPECT_NEAR(meanLevel(191, 61, 160, 120), preview * 0.5, 6);
    app->masterFader = 1.0f;
    frames(2);
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), 0, 1);
    EXPECT_NEAR(meanLevel(191, 61, 160, 120), 0, 1);
    EXPECT_TRUE(readPixel(600, 300) == control) << "the control screen is not faded";
}

TEST_F(FrameCycle, LayerOneBlendsWithTheFunctionTheGuiLeftInForce) {
    app->layerOpacity[0] = 0.5f;
    frames(3);
    // Source alpha over the black frame: half the grey.
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), 100, 8);
}

TEST_F(FrameCycle, TheOutputMirrorViewShowsTheOutputUnfaded) {
    app->masterFader = 1.0f;
    app->outputMirrorView = 1;
    frames(2);
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), 0, 1);
    // The mirror view covers the control screen with the output as composited (the preview
    // area, faded afterwards, excepted).
    EXPECT_NEAR(meanLevel(500, 300, 400, 300), 200, 10);
    app->outputMirrorView = 0;
}

TEST_F(FrameCycle, LightPaintingFeedsTheLastDrawnFrameBackIntoTheOutput) {
    setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=black", 1);
    ::testing::internal::CaptureStdout();
    if (!app->cameraReady) app->initCamera();
    ::testing::internal::GetCapturedStdout();
    app->layerOn[4] = 1;
    app->layerTint[0][4] = app->layerTint[1][4] = app->layerTint[2][4] = 1.0f;
    app->cameraMirror = 0;
    app->lightPaintTime = 0;  // no automatic cycle
    app->lightPaintFeedback = false;
    app->lightPainting = false;
    waiting::waitUntil([] { return app->grabber.getPixels() != nullptr; }, waiting::kPatientSeconds, [] { frames(1); }, 10);
    ASSERT_NE(app->grabber.getPixels(), nullptr);
    frames(2);
    // Without an exposure a black camera blended with the mode of the layout adds nothing here.
    app->layerComposite[4] = 1;
    frames(2);
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), 200, 8);
    // Each frame of an exposure shows the last drawn output squared (black live picture):
    // 200 -> 157 -> 97.
    app->lightPainting = true;
    frames(1);
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), 157, 6);
    frames(1);
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), 97, 6);
    app->lightPainting = false;
    app->layerOn[4] = -1;
    frames(1);
    EXPECT_NEAR(meanLevel(1024, 0, 640, 480), 200, 8);
}
