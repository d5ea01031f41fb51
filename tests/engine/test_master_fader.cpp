// The master fader: the last drawing of every frame darkens the output region and the preview
// area towards black with the function the GUI leaves in force, and touches nothing else.
#include "gl_test_context.h"
#include "testApp.h"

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
                         ::testing::Values(FaderCase{0.5f, 128}, FaderCase{1.0f, 0}, FaderCase{0.25f, 191}));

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
