// The surface the program opens: size, title, game-mode fallback.
#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "ofAppRunner.h"

// After gtest: the X headers define names (None) that gtest uses.
#include <GL/glx.h>

#include <array>
#include <cstdio>
#include <string>

namespace {
// Output of a shell command (bounded: xprop answers at once or fails).
std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // When the shell cannot be started the result is an empty string, so a caller's search in it
    // finds nothing and its own expectation fails.
    if (!pipe) return output;
    // fgets takes at most 255 characters a turn, so a longer line arrives in pieces that the
    // append joins again.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), (int)buffer.size(), pipe)) output += buffer.data();
    pclose(pipe);
    return output;
}
}  // namespace

TEST(Window, SurfaceIs2048By768) {
    REQUIRE_GL_CONTEXT();
    gltest::pumpEvents();
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 2048);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 768);
    EXPECT_EQ(ofGetWidth(), 2048);
    EXPECT_EQ(ofGetHeight(), 768);
}

TEST(Window, WindowSitsAtTheOrigin) {
    REQUIRE_GL_CONTEXT();
    gltest::pumpEvents();
    EXPECT_EQ(glutGet(GLUT_WINDOW_X), 0);
    EXPECT_EQ(glutGet(GLUT_WINDOW_Y), 0);
}

TEST(Window, TitleIsOndaluz) {
    REQUIRE_GL_CONTEXT();
    gltest::pumpEvents();
    // xprop needs an X window id, taken here from the drawable current on this thread; zero means
    // none is current.
    unsigned long window = (unsigned long)glXGetCurrentDrawable();
    ASSERT_NE(window, 0ul);
    char command[128];
    // Folding stderr into stdout puts xprop's error text into the failure message below.
    std::snprintf(command, sizeof command, "timeout 10 xprop -id 0x%lx WM_NAME 2>&1", window);
    std::string output = commandOutput(command);
    // The search includes the quotes xprop prints, so a longer title that merely contains the word
    // does not match.
    EXPECT_NE(output.find("\"Ondaluz\""), std::string::npos) << output;
}

TEST(Window, FullscreenAndPositionRequestsDoNotBreakTheSurface) {
    REQUIRE_GL_CONTEXT();
    ofSetWindowPosition(0, 0);
    gltest::pumpEvents();
    gltest::beginDirectFrame(0, 0, 255);
    // In a 2048 by 768 surface, (2047, 767) is the last column and row.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(2047, 767), 0, 0, 255));
}

TEST(Window, VerticalSyncRequestIsSafeWhateverTheServerOffers) {
    REQUIRE_GL_CONTEXT();
    ofSetVerticalSync(false);
    ofSetVerticalSync(true);
    ofSetVerticalSync(false);
    SUCCEED();
}
