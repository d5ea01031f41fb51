// What the window shows of the surface, read back from the X server, and that reads between
// frames see the frame just shown. Every test runs itself again on an X server of its own, so
// no window of a test running in parallel covers the one it reads.
#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofSurface.h"

// After gtest: the X headers define names (None) that gtest uses.
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
const char* const ownServerVariable = "ONDALUZ_PRESENTATION_CHILD";  // set in the run on the own server

// True in the run on the test's own X server; otherwise runs the current test there (bounded)
// and reports a failure unless it passed.
bool onOwnServer() {
    if (std::getenv(ownServerVariable)) return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        ADD_FAILURE() << "cannot find the test executable";
        return false;
    }
    self[length] = '\0';
    const std::string command = std::string("timeout 90 bash '" ONDALUZ_SOURCE_DIR "/tests/support/own_xserver.sh' env ") +
                                ownServerVariable + "=1 '" + self + "' --gtest_filter=" + test->test_suite_name() +
                                "." + test->name() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), (int)buffer.size(), pipe)) output += buffer.data();
        const int status = pclose(pipe);
        EXPECT_EQ(status, 0) << output;
    }
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    return false;
}

// The colour the X server shows at (x, y) of the screen (the window sits at the origin).
gltest::Pixel screenPixel(int x, int y) {
    Display* display = glXGetCurrentDisplay();
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    gltest::Pixel pixel;
    if (!image) return pixel;
    unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    pixel.r = (int)((value >> 16) & 0xff);
    pixel.g = (int)((value >> 8) & 0xff);
    pixel.b = (int)(value & 0xff);
    pixel.a = 255;
    return pixel;
}

// Draws a frame whose top 100 rows are red and the rest blue, and shows it in the window.
void presentRedOverBlue() {
    gltest::beginDirectFrame(0, 0, 255);
    ofSetColor(255, 0, 0);
    ofFill();
    ofRect(0, 0, 2048, 100);
    ofSurfacePresent();
}
}  // namespace

TEST(Presentation, ThePresentedFrameIsShownAndStaysReadableUntilTheNextIsDrawn) {
    if (!onOwnServer()) return;
    REQUIRE_GL_CONTEXT();
    gltest::pumpEvents();
    for (int frame = 0; frame < 2; ++frame) {
        const int green = frame == 0 ? 0 : 255;
        gltest::beginDirectFrame(0, green, 0);
        ofSetColor(255, 255, 255);
        ofFill();
        ofRect(2000, 700, 48, 68);
        ofSurfacePresent();
        EXPECT_TRUE(gltest::isNear(screenPixel(10, 10), 0, green, 0)) << "frame " << frame << ": " << screenPixel(10, 10);
        EXPECT_TRUE(gltest::isNear(screenPixel(2040, 760), 255, 255, 255)) << screenPixel(2040, 760);
        // Reads between frames see the frame just shown.
        EXPECT_TRUE(gltest::isNear(gltest::readPixel(10, 10), 0, green, 0)) << gltest::readPixel(10, 10);
        EXPECT_TRUE(gltest::isNear(gltest::readPixel(2040, 760), 255, 255, 255)) << gltest::readPixel(2040, 760);
    }
}

TEST(Presentation, AWindowOfAnotherSizeShowsTheSurfaceTopLeftAlignedAndKeepsTheLastFrame) {
    if (!onOwnServer()) return;
    REQUIRE_GL_CONTEXT();
    gltest::pumpEvents();
    presentRedOverBlue();
    ofSetWindowShape(2048, 600);
    gltest::pumpEvents();
    ASSERT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 600) << "the server did not reshape the window";
    for (int frame = 0; frame < 2; ++frame) {
        presentRedOverBlue();
        // The window's top rows show the surface's top rows.
        EXPECT_TRUE(gltest::isNear(screenPixel(500, 50), 255, 0, 0)) << "frame " << frame << ": " << screenPixel(500, 50);
        EXPECT_TRUE(gltest::isNear(screenPixel(500, 300), 0, 0, 255)) << "frame " << frame << ": " << screenPixel(500, 300);
        EXPECT_TRUE(gltest::isNear(gltest::readPixel(500, 50), 255, 0, 0)) << gltest::readPixel(500, 50);
        EXPECT_TRUE(gltest::isNear(gltest::readPixel(500, 700), 0, 0, 255)) << gltest::readPixel(500, 700);
    }
    ofSetWindowShape(2048, 768);
    gltest::pumpEvents();
    presentRedOverBlue();
    EXPECT_TRUE(gltest::isNear(screenPixel(500, 50), 255, 0, 0)) << screenPixel(500, 50);
    EXPECT_TRUE(gltest::isNear(screenPixel(500, 700), 0, 0, 255)) << screenPixel(500, 700);
}
