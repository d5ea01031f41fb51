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
    // The condition only reads the flag; grabFrame, passed as the step, is what can bring a frame
    // in, so both lambdas work on the same grabber. Callers assert the result before they touch
    // any pixels.
    return waiting::waitUntil([&] { return grabber.isFrameNew(); }, waiting::kPatientSeconds, [&] { grabber.grabFrame(); }, 10);
}

// Looks for device nodes by name without opening them, so a node counts as a camera even if
// nothing can be captured from it.
bool machineHasCamera() {
    glob_t found;
    // glob returns a nonzero code when no path matches, so "no match" and "error" both mean no
    // camera, and gl_pathc is read only after a success.
    bool any = glob("/dev/video*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

class Camera : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("ONDALUZ_CAMERA_SOURCE"); }
    // The last argument, 1, overwrites an existing value, which lets one test go through several
    // sources in a loop.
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
    // Byte offset of the bottom right pixel in tightly packed RGB: (239 * 320 + 319) * 3 = 230397,
    // three bytes before the end of the 230400-byte frame. Row padding or a short frame would show
    // here.
    size_t last = ((size_t)239 * 320 + 319) * 3;
    // Red must be high in byte 0 and low in the green and blue bytes, which also fixes the channel
    // order as RGB. The margins leave room for colour conversion.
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
    // The offset is (599 * 800 + 799) * 3 + 2 = 1439999, the very last byte of an 800 by 600 RGB
    // frame: the blue of the corner pixel. A 160 by 100 picture copied without scaling would not
    // reach it.
    EXPECT_GT(grabber.getPixels()[(size_t)(599 * 800 + 799) * 3 + 2], 240);
}

TEST_F(Camera, FramesAreDrawnTinted) {
    REQUIRE_GL_CONTEXT();
    // White frames multiplied by the current colour give exactly that colour, so the tint can be
    // read straight from the surface.
    useSource("videotestsrc is-live=true pattern=white");
    ofVideoGrabber grabber;
    ASSERT_TRUE(grabber.initGrabber(64, 48, true));
    ASSERT_TRUE(grabUntilNew(grabber));
    gltest::beginDirectFrame(0, 0, 0);
    ofSetColor(0, 255, 0);
    grabber.draw(1100, 100, 200, 150);
    ofSetColor(255, 255, 255);
    // The picture covers x 1100 to 1300 and y 100 to 250, so this point lies well inside it.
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
    // A second close finds nothing open and must be harmless.
    grabber.close();
    // It can be opened again.
    EXPECT_TRUE(grabber.initGrabber(32, 24));
}

TEST_F(Camera, BrokenStandInSourcesFailCleanly) {
    // The first two descriptions cannot be built into a pipeline; the third is well formed, but
    // its file cannot be opened.
    for (const char* description : {"nosuchelementanywhere", "videotestsrc ! ! nothing",
                                    "filesrc location=/nonexistent/file"}) {
        useSource(description);
        ofVideoGrabber grabber;
        std::string output = mediafix::capturedStdout([&] { EXPECT_FALSE(grabber.initGrabber(320, 240)) << description; });
        EXPECT_NE(output.find("OF_ERROR: ofVideoGrabber"), std::string::npos) << description << ": " << output;
        EXPECT_EQ(grabber.getWidth(), 0);
        EXPECT_EQ(grabber.getHeight(), 0);
        // The calls of a frame loop may still reach a grabber that failed to open; they must leave
        // it without a frame or pixels.
        grabber.grabFrame();
        EXPECT_FALSE(grabber.isFrameNew());
        EXPECT_EQ(grabber.getPixels(), nullptr);
        grabber.draw(0, 0, 10, 10);
    }
}

TEST_F(Camera, WithoutADeviceTheGrabberFailsCleanly) {
    // With a real device the grabber could open, and the failure expected below would not come
    // about.
    if (machineHasCamera()) GTEST_SKIP() << "this machine has a camera";
    // TearDown clears the variable only after a test, so a value inherited from the calling shell
    // has to go here.
    unsetenv("ONDALUZ_CAMERA_SOURCE");
    ofVideoGrabber grabber;
    grabber.setVerbose(true);
    grabber.setDeviceID(0);
    std::string listing = mediafix::capturedStdout([&] { grabber.listDevices(); });
    EXPECT_FALSE(listing.empty());
    // Finding no devices is an ordinary answer to a listing, so none of its lines may carry a log
    // level prefix.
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

// Set up as the program opens its camera (listing, device, grabber): the listing shows real
// devices only, and one line then names the stand-in that replaces them.
TEST_F(Camera, TheConsoleNamesTheStandInOnceAfterTheDeviceListing) {
    const char* source = "videotestsrc is-live=true pattern=ball";
    const std::string line =
        std::string("ofVideoGrabber: using ONDALUZ_CAMERA_SOURCE ") + source + " in place of a capture device\n";
    useSource(source);
    ofVideoGrabber grabber;
    grabber.setVerbose(true);
    const std::string listing = mediafix::capturedStdout([&] { grabber.listDevices(); });
    EXPECT_EQ(listing.find("ONDALUZ_CAMERA_SOURCE"), std::string::npos) << listing;
    if (!machineHasCamera()) {
        EXPECT_NE(listing.find("no capture devices found\n"), std::string::npos) << listing;
    }
    grabber.setDeviceID(0);
    const std::string opening = mediafix::capturedStdout([&] { EXPECT_TRUE(grabber.initGrabber(160, 120, false)); });
    EXPECT_NE(opening.find(line), std::string::npos) << opening;
    // First and last match at the same position means a single occurrence. Two failed searches
    // would be equal as well, which is why the line itself is looked for first.
    EXPECT_EQ(opening.find("ONDALUZ_CAMERA_SOURCE"), opening.rfind("ONDALUZ_CAMERA_SOURCE")) << "said once: " << opening;
}

TEST_F(Camera, NoStandInLineWithoutTheVariable) {
    unsetenv("ONDALUZ_CAMERA_SOURCE");
    ofVideoGrabber grabber;
    // The result is left unchecked because it depends on whether the machine has a camera; only
    // the console text matters.
    const std::string opening = mediafix::capturedStdout([&] { grabber.initGrabber(160, 120, false); });
    EXPECT_EQ(opening.find("ONDALUZ_CAMERA_SOURCE"), std::string::npos) << opening;
}
