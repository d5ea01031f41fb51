// Real window-system input through GLUT's main loop: the test runs itself again on an X
// server of its own and sends pointer and key events to the window with xdotool.
#include "ofAppRunner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
// Tells the two processes apart: the test sets it for the copy of itself that it starts, and that
// copy then runs the app.
const char* const childRoleVariable = "ONDALUZ_INPUT_CHILD";

// Prints what reaches it; Escape ends the process after keyPressed has printed it.
class InputApp : public ofBaseApp {
public:
    bool eventsSent = false;  // xdotool has run
    void update() override {
        if (!eventsSent && ofGetFrameNum() >= 3) {
            // Set before the command so that the events are sent once only.
            eventsSent = true;
            // The call blocks update until xdotool has finished, so the events queue up and are
            // delivered once the main loop runs again.
            int result = std::system(
                "timeout 20 xdotool mousemove 300 200 sleep 0.1 mousedown 1 sleep 0.1 mousemove 310 205 sleep 0.1 "
                "mouseup 1 sleep 0.1 mousemove 400 300 sleep 0.1 key a sleep 0.1 key shift+b sleep 0.1 key Left sleep 0.1 key Escape");
            if (result != 0) {
                std::printf("xdotool failed\n");
                ofExit(2);
            }
        }
        // Ends the run with a readable message if Escape gets lost, well before the time limits
        // have to.
        if (ofGetFrameNum() > 3000) {
            std::printf("no escape arrived\n");
            ofExit(3);
        }
    }
    void keyPressed(int key) override { std::printf("key %d\n", key); }
    void mousePressed(int x, int y, int button) override { std::printf("press %d %d %d\n", x, y, button); }
    void mouseDragged(int x, int y, int button) override {
        std::printf("drag %d %d %d pointer %d %d\n", x, y, button, mouseX, mouseY);
    }
    void mouseReleased(int x, int y, int button) override { std::printf("release %d %d %d\n", x, y, button); }
    // Other movements on the way are left out of the output, and only the final target is
    // reported.
    void mouseMoved(int x, int y) override {
        if (x == 400 && y == 300) std::printf("moved %d %d pointer %d %d\n", x, y, mouseX, mouseY);
    }
    void exit() override { std::printf("exit ran\n"); }
};

void runChildRole() {
    // Ends this process after 60 seconds at the latest, sooner than the 90 the parent allows for
    // the whole command.
    alarm(60);
    // Standard output is a pipe here and would be buffered in blocks. Line buffering gets each
    // finished line out even if the process is killed.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 2048, 768, OF_GAME_MODE);
    ofSetWindowTitle("Ondaluz");
    ofSetWindowPosition(0, 0);
    ofRunApp(new InputApp);
}

// Returns an empty string when the command cannot be started, and ignores its exit status, so the
// caller judges by the text alone. Lines longer than 511 characters arrive in pieces and are
// joined again.
std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), (int)buffer.size(), pipe)) output += buffer.data();
    pclose(pipe);
    return output;
}
}  // namespace

TEST(RealInput, PointerAndKeysReachTheAppAndEscapeEndsIt) {
    if (std::getenv(childRoleVariable)) {
        runChildRole();
        std::_Exit(4);  // ofRunApp never returns
    }
    char self[4096];
    // readlink adds no terminating zero, so one byte is kept free for it.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    // The filter makes the child run this same test, which then takes the branch above. Standard
    // error is merged in so that a failure shows the child's messages too.
    std::string command = std::string("timeout 90 bash '" ONDALUZ_SOURCE_DIR "/tests/support/own_xserver.sh' env ") + childRoleVariable +
                          "=1 '" + self + "' --gtest_filter=RealInput.* 2>&1";
    std::string output = commandOutput(command);
    // X counts mouse buttons from 1 and GLUT from 0, so button 1 in the xdotool command arrives as
    // 0.
    EXPECT_NE(output.find("press 300 200 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("drag 310 205 0 pointer 310 205\n"), std::string::npos) << output;
    EXPECT_NE(output.find("release 310 205 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("moved 400 300 pointer 400 300\n"), std::string::npos) << output;
    // 97 and 66 are the character codes of a and B. Left is GLUT's 100 plus the offset of 256 for
    // special keys, and 27 is Escape.
    size_t keyA = output.find("key 97\n"), keyCapital = output.find("key 66\n");
    size_t keyLeft = output.find("key 356\n"), keyEscape = output.find("key 27\n");
    size_t exitRan = output.find("exit ran\n");
    ASSERT_NE(keyA, std::string::npos) << output;
    ASSERT_NE(keyCapital, std::string::npos) << output;
    // Shift held for the capital is no key of its own.
    EXPECT_EQ(output.find("key 368\n"), std::string::npos) << output;
    ASSERT_NE(keyLeft, std::string::npos) << output;
    ASSERT_NE(keyEscape, std::string::npos) << output;
    ASSERT_NE(exitRan, std::string::npos) << output;
    EXPECT_LT(keyA, keyCapital);
    EXPECT_LT(keyCapital, keyLeft);
    EXPECT_LT(keyLeft, keyEscape);
    EXPECT_LT(keyEscape, exitRan);
    EXPECT_EQ(output.find("no escape arrived"), std::string::npos) << output;
}
