// The camera: a stand-in test source gives frames of the size asked for; no device fails cleanly.
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofGraphics.h"
#include "ofVideoGrabber.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glob.h>
#include <thread>

namespace {
// Grabs until a new frame arrived (bounded).
bool grabUntilNew(ofVideoGrabber& grabber) {
    return waiting::waitUntil([&] { return grabber.isFrameNew(); }, waiting::kPatientSeconds, [&] { grabber.grabFrame(); }, 10);
}

bool machineHasCamera() {
    glob_t found;
    bool any = glob("/dev/video*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

class Camera : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("ONDALUZ_CAMERA_SOURCE"); }
    void useSource(const char* description) { setenv("ONDALUZ_CAMERA_SOURCE", description, 1); }
};
}  // namespace

TEST_F(Camera, StandInSourceDeliversFramesOfTheRequestedSize) {
    useSource("videotestsrc is-live=true pattern=red");
    ofVideoGrabber grabber;
    ASSERT_TRUE(grabber.initGrabber(320, 240, true));
    EXPECT_EQ(grabber.getWidth(), 320);
    EXPECT_EQ(grabber.getHeight(), 240);
    ASSERT_TRUE(grabUntilNew(grabber));
    unsigned char* pixels = grabber.getPixels();
    ASSERT_NE(pixels, nullptr);
    size_t last = ((size_t)239 * 320 + 319) * 3;
    EXPECT_GT(pixels[0], 240);
    EXPECT_LT(pixels[1], 15);
    EXPECT_GT(pixels[last], 240);
    EXPECT_LT(pixels[last + 2], 15);
    // Frames keep coming.
    EXPECT_TRUE(grabUntilNew(grabber));
}

TEST_F(Camera, SourceOfAnotherSizeIsScaledToTheRequest) {
    // A caps filter in a description needs an element after it.
    useSource("videotestsrc is-live=true pattern=blue ! video/x-raw,width=160,height=100 ! identity");
    ofVideoGrabber grabber;
    ASSERT_TRUE(grabber.initGrabber(800, 600, false));
    ASSERT_TRUE(grabUntilNew(grabber));
    EXPECT_EQ(grabber.getWidth(), 800);
    EXPECT_EQ(grabber.getHeight(), 600);
    EXPECT_GT(grabber.getPixels()[(size_t)(599 * 800 + 799) * 3 + 2], 240);
}

TEST_F(Camera, FramesAreDrawnTinted) {
    REQUIRE_GL_CONTEXT();
    useSource("videotestsrc is-live=true pattern=white");
    ofVideoGrabber grabber;
    ASSERT_TRUE(grabber.initGrabber(64, 48, true));
    ASSERT_TRUE(grabUntilNew(grabber));
    gltest::beginDirectFrame(0, 0, 0);
    ofSetColor(0, 255, 0);
    grabber.draw(1100, 100, 200, 150);
    ofSetColor(255, 255, 255);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1200, 170), 0, 255, 0, 3)) << gltest::readPixel(1200, 170);
}

TEST_F(Camera, CloseLeavesAnEmptyGrabber) {
    useSource("videotestsrc is-live=true");
    ofVideoGrabber grabber;
    ASSERT_TRUE(grabber.initGrabber(32, 24));
    ASSERT_TRUE(grabUntilNew(grabber));
    grabber.close();
    EXPECT_EQ(grabber.getWidth(), 0);
    EXPECT_EQ(grabber.getPixels(), nullptr);
    EXPECT_FALSE(grabber.isFrameNew());
    grabber.close();
    // It can be opened again.
    EXPECT_TRUE(grabber.initGrabber(32, 24));
}

TEST_F(Camera, BrokenStandInSourcesFailCleanly) {
    for (const char* description : {"nosuchelementanywhere", "videotestsrc ! ! nothing",
                                    "filesrc location=/nonexistent/file"}) {
        useSource(description);
        ofVideoGrabber grabber;
        std::string output = mediafix::capturedStdout([&] { EXPECT_FALSE(grabber.initGrabber(320, 240)) << description; });
        EXPECT_NE(output.find("OF_ERROR: ofVideoGrabber"), std::string::npos) << description << ": " << output;
        EXPECT_EQ(grabber.getWidth(), 0);
        EXPECT_EQ(grabber.getHeight(), 0);
        grabber.grabFrame();
        EXPECT_FALSE(grabber.isFrameNew());
        EXPECT_EQ(grabber.getPixels(), nullptr);
        grabber.draw(0, 0, 10, 10);
    }
}

TEST_F(Camera, WithoutADeviceTheGrabberFailsCleanly) {
    if (machineHasCamera()) GTEST_SKIP() << "this machine has a camera";
    unsetenv("ONDALUZ_CAMERA_SOURCE");
    ofVideoGrabber grabber;
    grabber.setVerbose(true);
    grabber.setDeviceID(0);
    std::string listing = mediafix::capturedStdout([&] { grabber.listDevices(); });
    EXPECT_FALSE(listing.empty());
    EXPECT_EQ(listing.find("OF_"), std::string::npos) << listing;
    std::string output = mediafix::capturedStdout([&] { EXPECT_FALSE(grabber.initGrabber(800, 600, true)); });
    EXPECT_NE(output.find("OF_ERROR: "), std::string::npos);
    EXPECT_EQ(grabber.getWidth(), 0);
    EXPECT_EQ(grabber.getHeight(), 0);
    grabber.grabFrame();
    EXPECT_FALSE(grabber.isFrameNew());
    EXPECT_EQ(grabber.getPixels(), nullptr);
    grabber.draw(0, 0, 800, 600);
    grabber.videoSettings();
}
