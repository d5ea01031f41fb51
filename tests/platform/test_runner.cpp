// The runner's start-up, frame cycle, pacing and input dispatch, driven frame by frame.
#include "gl_test_context.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofTexture.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

namespace {
// Records every call the runner makes.
class RecordingApp : public ofBaseApp {
public:
    std::vector<std::string> calls;    // slot names in call order
    std::vector<int> framesSeenInDraw; // ofGetFrameNum() during each draw
    std::vector<int> updateTimes;      // ofGetGlutElapsedTime() during each update
    std::vector<int> idleTimes;        // ofGetIdleStepTime() during each update
    std::vector<int> keys;             // keyPressed codes
    std::vector<int> releasedKeys;     // keyReleased codes
    std::vector<std::vector<int>> presses, drags, releases;  // x, y, button
    std::vector<std::vector<int>> moves;                     // x, y
    int pointerAtPress[2] = {-1, -1};  // mouseX, mouseY seen inside mousePressed
    int releasesWithoutArguments = 0;

    void setup() override { calls.push_back("setup"); }
    void update() override {
        calls.push_back("update");
        updateTimes.push_back(ofGetGlutElapsedTime());
        idleTimes.push_back(ofGetIdleStepTime());
    }
    void draw() override {
        calls.push_back("draw");
        framesSeenInDraw.push_back(ofGetFrameNum());
    }
    void keyPressed(int key) override { keys.push_back(key); }
    void keyReleased(int key) override { releasedKeys.push_back(key); }
    void mousePressed(int x, int y, int button) override {
        presses.push_back({x, y, button});
        pointerAtPress[0] = mouseX;
        pointerAtPress[1] = mouseY;
    }
    void mouseDragged(int x, int y, int button) override { drags.push_back({x, y, button}); }
    void mouseReleased(int x, int y, int button) override { releases.push_back({x, y, button}); }
    void mouseReleased() override { ++releasesWithoutArguments; }
    void mouseMoved(int x, int y) override { moves.push_back({x, y}); }
};

int fakeNow = 0;  // the fake clock, in milliseconds
int sleeps = 0;   // how often the runner slept
int fakeClock() { return fakeNow; }
void fakeSleep(int milliseconds) {
    ++sleeps;
    fakeNow += milliseconds;
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        fakeNow = 100000;
        sleeps = 0;
        ofSetGlutElapsedTimeSource(fakeClock);
        ofSetSleepFunction(fakeSleep);
        ofSetFrameRate(60);
    }
    void TearDown() override {
        ofSetGlutElapsedTimeSource(nullptr);
        ofSetSleepFunction(nullptr);
    }
    RecordingApp app;
};
}  // namespace

TEST_F(Runner, StartUpRunsSetupThenOneUpdateAndNoDraw) {
    ofRunAppForTesting(&app);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"setup", "update"}));
    EXPECT_EQ(ofGetAppPtr(), &app);
    EXPECT_EQ(ofGetFrameNum(), 0);
}

TEST_F(Runner, StartUpReseedsTheRandomGenerator) {
    ofSeedRandom(5);
    std::vector<float> fixedSequence;
    for (int i = 0; i < 4; ++i) fixedSequence.push_back(ofRandom(0, 1));
    ofSeedRandom(5);
    ofRunAppForTesting(&app);
    std::vector<float> afterStart;
    for (int i = 0; i < 4; ++i) afterStart.push_back(ofRandom(0, 1));
    EXPECT_NE(afterStart, fixedSequence);
}

TEST_F(Runner, FirstDrawSeesFrameZeroAndFramesCountUp) {
    ofRunAppForTesting(&app);
    for (int i = 0; i < 3; ++i) ofStepFrameForTesting();
    EXPECT_EQ(app.framesSeenInDraw, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ofGetFrameNum(), 3);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"setup", "update", "update", "draw", "update", "draw", "update", "draw"}));
}

TEST_F(Runner, IdleStepsAreAtLeast16MillisecondsApartOnAFakeClock) {
    ofRunAppForTesting(&app);
    for (int i = 0; i < 5; ++i) {
        fakeNow += 3;  // a frame's work takes 3 ms
        ofStepFrameForTesting();
    }
    ASSERT_EQ(app.updateTimes.size(), 6u);
    for (size_t i = 1; i < app.updateTimes.size(); ++i) {
        EXPECT_GE(app.updateTimes[i] - app.updateTimes[i - 1], 16) << "step " << i;
        // Only the rest of the frame is slept, not a whole frame more.
        EXPECT_LE(app.updateTimes[i] - app.updateTimes[i - 1], 17) << "step " << i;
    }
}

TEST_F(Runner, NoSleepWhenTheFrameAlreadyTookLongEnough) {
    ofRunAppForTesting(&app);
    int sleepsBefore = sleeps;
    fakeNow += 40;
    ofStepFrameForTesting();
    EXPECT_EQ(sleeps, sleepsBefore);
    EXPECT_EQ(app.updateTimes.back(), fakeNow);
}

TEST_F(Runner, IdleStepsAreAtLeast16MillisecondsApartOnTheRealClock) {
    ofSetGlutElapsedTimeSource(nullptr);
    ofSetSleepFunction(nullptr);
    ofRunAppForTesting(&app);
    for (int i = 0; i < 4; ++i) ofStepFrameForTesting();
    // The pacing is measured from the end of one idle step's wait to the next: a reading taken
    // inside update() may come later on a loaded machine.
    ASSERT_EQ(app.idleTimes.size(), 5u);
    for (size_t i = 1; i < app.idleTimes.size(); ++i) {
        EXPECT_GE(app.idleTimes[i] - app.idleTimes[i - 1], 16) << "step " << i;
        EXPECT_GE(app.updateTimes[i], app.idleTimes[i]);
    }
}

TEST_F(Runner, MouseEventsBeforeTheFirstFrameAreIgnored) {
    ofRunAppForTesting(&app);
    ofRunnerCallbacks::mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 20);
    ofRunnerCallbacks::motion(11, 21);
    ofRunnerCallbacks::mouse(GLUT_LEFT_BUTTON, GLUT_UP, 12, 22);
    ofRunnerCallbacks::passiveMotion(13, 23);
    EXPECT_TRUE(app.presses.empty());
    EXPECT_TRUE(app.drags.empty());
    EXPECT_TRUE(app.releases.empty());
    EXPECT_TRUE(app.moves.empty());
    EXPECT_EQ(app.mouseX, 0);
    EXPECT_EQ(app.mouseY, 0);

    ofStepFrameForTesting();
    ofRunnerCallbacks::mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 20);
    ASSERT_EQ(app.presses.size(), 1u);
    EXPECT_EQ(app.presses[0], (std::vector<int>{10, 20, 0}));
}

TEST_F(Runner, PointerIsStoredBeforeEveryMouseCallback) {
    ofRunAppForTesting(&app);
    ofStepFrameForTesting();
    ofRunnerCallbacks::passiveMotion(300, 400);
    EXPECT_EQ(app.mouseX, 300);
    EXPECT_EQ(app.mouseY, 400);
    ASSERT_EQ(app.moves.size(), 1u);
    ofRunnerCallbacks::mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 50, 60);
    EXPECT_EQ(app.pointerAtPress[0], 50);
    EXPECT_EQ(app.pointerAtPress[1], 60);
    ofRunnerCallbacks::motion(55, 66);
    ASSERT_EQ(app.drags.size(), 1u);
    EXPECT_EQ(app.drags[0], (std::vector<int>{55, 66, 2}));
    ofRunnerCallbacks::mouse(GLUT_RIGHT_BUTTON, GLUT_UP, 57, 68);
    ASSERT_EQ(app.releases.size(), 1u);
    EXPECT_EQ(app.releases[0], (std::vector<int>{57, 68, 2}));
    EXPECT_EQ(app.releasesWithoutArguments, 1);
    EXPECT_EQ(app.mouseX, 57);
    EXPECT_EQ(app.mouseY, 68);
}

TEST_F(Runner, ButtonsKeepGlutNumbersAndWheelStepsAreDropped) {
    ofRunAppForTesting(&app);
    ofStepFrameForTesting();
    ofRunnerCallbacks::mouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 1, 2);
    ofRunnerCallbacks::mouse(3, GLUT_DOWN, 5, 6);
    ofRunnerCallbacks::mouse(3, GLUT_UP, 5, 6);
    ofRunnerCallbacks::mouse(4, GLUT_DOWN, 7, 8);
    ASSERT_EQ(app.presses.size(), 1u);
    EXPECT_EQ(app.presses[0][2], 1);
    EXPECT_TRUE(app.releases.empty());
    EXPECT_EQ(app.mouseX, 1);
}

TEST_F(Runner, PlainKeysArriveAsBytesAndSpecialKeysWithTheModifierOffset) {
    ofRunAppForTesting(&app);
    ofRunnerCallbacks::keyboard('a', 0, 0);
    ofRunnerCallbacks::keyboard('A', 0, 0);
    ofRunnerCallbacks::keyboard(8, 0, 0);
    ofRunnerCallbacks::keyboard(13, 0, 0);
    ofRunnerCallbacks::keyboard(233, 0, 0);
    ofRunnerCallbacks::special(GLUT_KEY_F1, 0, 0);
    ofRunnerCallbacks::special(GLUT_KEY_LEFT, 0, 0);
    ofRunnerCallbacks::special(GLUT_KEY_END, 0, 0);
    ofRunnerCallbacks::keyboardUp('a', 0, 0);
    ofRunnerCallbacks::specialUp(GLUT_KEY_DOWN, 0, 0);
    EXPECT_EQ(app.keys, (std::vector<int>{97, 65, 8, 13, 233, 257, 356, 363}));
    EXPECT_EQ(app.releasedKeys, (std::vector<int>{97, 359}));
    EXPECT_EQ(OF_KEY_PAGE_UP, 360);
    EXPECT_EQ(OF_KEY_F6, 262);
}

TEST_F(Runner, ModifierKeysOnTheirOwnAreNotKeys) {
    ofRunAppForTesting(&app);
    for (int key : {GLUT_KEY_NUM_LOCK, GLUT_KEY_BEGIN, GLUT_KEY_DELETE, GLUT_KEY_SHIFT_L, GLUT_KEY_SHIFT_R, GLUT_KEY_CTRL_L,
                    GLUT_KEY_CTRL_R, GLUT_KEY_ALT_L, GLUT_KEY_ALT_R, GLUT_KEY_SUPER_L, GLUT_KEY_SUPER_R}) {
        ofRunnerCallbacks::special(key, 0, 0);
        ofRunnerCallbacks::specialUp(key, 0, 0);
    }
    // Shift held for a capital: only the letter arrives.
    ofRunnerCallbacks::special(GLUT_KEY_SHIFT_L, 0, 0);
    ofRunnerCallbacks::keyboard('B', 0, 0);
    // The keys on either side of that range still arrive.
    ofRunnerCallbacks::special(GLUT_KEY_INSERT, 0, 0);
    ofRunnerCallbacks::special(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(app.keys, (std::vector<int>{66, GLUT_KEY_INSERT + 256, GLUT_KEY_F12 + 256}));
    EXPECT_TRUE(app.releasedKeys.empty());
}

TEST_F(Runner, DisplayStepClearsToTheBackgroundAndSetsPixelCoordinates) {
    struct PaintingApp : RecordingApp {
        void draw() override {
            RecordingApp::draw();
            ofSetColor(255, 255, 255);
            ofRect(1024, 0, 10, 10);
        }
    } painter;
    ofBackground(0, 40, 0);
    ofRunAppForTesting(&painter);
    // Leave a transformation behind: the display step must reset it.
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(100, 100, 0);
    ofStepFrameForTesting();
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1028, 4), 255, 255, 255)) << gltest::readPixel(1028, 4);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1128, 104), 0, 40, 0)) << gltest::readPixel(1128, 104);
    ofBackground(0, 0, 0);
}

namespace {
// Paints the output region in a new colour every frame and grabs it in update and draw.
class GrabbingApp : public ofBaseApp {
public:
    std::vector<gltest::Pixel> grabbedInUpdate;   // centre of the grab made in update
    std::vector<gltest::Pixel> grabbedInDraw;     // centre of the grab made during draw
    std::vector<gltest::Pixel> textureInUpdate;   // centre of the loadScreenData copy made in update
    ofImage grab;
    ofTexture texture;
    static gltest::Pixel colourOfFrame(int frame) {
        static const gltest::Pixel colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        return colours[frame % 4];
    }
    static gltest::Pixel centreOf(ofImage& image) {
        unsigned char* p = image.getPixels() + ((size_t)(image.getHeight() / 2) * image.getWidth() + image.getWidth() / 2) * 3;
        return gltest::Pixel{p[0], p[1], p[2], 255};
    }
    void setup() override { texture.allocate(64, 48, GL_RGB); }
    void update() override {
        grab.grabScreen(1024, 0, 64, 48);
        grabbedInUpdate.push_back(centreOf(grab));
        texture.loadScreenData(1024, 0, 64, 48);
        // Show the copy at the left, read it back, then restore nothing: draw clears anyway.
        ofSetColor(255, 255, 255);
        texture.draw(0, 700, 64, 48);
        textureInUpdate.push_back(gltest::readPixel(32, 724));
    }
    void draw() override {
        gltest::Pixel colour = colourOfFrame(ofGetFrameNum());
        ofSetColor(colour.r, colour.g, colour.b);
        ofRect(1024, 0, 64, 48);
        grab.grabScreen(1024, 0, 64, 48);
        grabbedInDraw.push_back(centreOf(grab));
    }
};
}  // namespace

TEST_F(Runner, GrabInUpdateSeesTheLastFrameDrawnAndInDrawTheFrameSoFar) {
    GrabbingApp grabber;
    gltest::beginDirectFrame(0, 0, 0);
    ofRunAppForTesting(&grabber);
    for (int i = 0; i < 5; ++i) ofStepFrameForTesting();
    // Updates: one at start-up, then one before each of the frames 0..4.
    ASSERT_EQ(grabber.grabbedInUpdate.size(), 6u);
    ASSERT_EQ(grabber.grabbedInDraw.size(), 5u);
    EXPECT_EQ(grabber.grabbedInUpdate[1], (gltest::Pixel{0, 0, 0, 255})) << "nothing drawn yet";
    for (int frame = 0; frame < 4; ++frame) {
        // The update that follows frame n (the one before frame n + 1) sees frame n.
        EXPECT_EQ(grabber.grabbedInUpdate[frame + 2], GrabbingApp::colourOfFrame(frame)) << "frame " << frame;
        EXPECT_EQ(grabber.textureInUpdate[frame + 2], GrabbingApp::colourOfFrame(frame)) << "frame " << frame;
        EXPECT_EQ(grabber.grabbedInDraw[frame], GrabbingApp::colourOfFrame(frame)) << "frame " << frame;
    }
}

TEST_F(Runner, FrameRateIsMeasured) {
    ofRunAppForTesting(&app);
    for (int i = 0; i < 3; ++i) ofStepFrameForTesting();
    EXPECT_GT(ofGetFrameRate(), 0.0f);
}

TEST_F(Runner, GlutClockSeamCanBeRestored) {
    fakeNow = 123;
    EXPECT_EQ(ofGetGlutElapsedTime(), 123);
    ofSetGlutElapsedTimeSource(nullptr);
    EXPECT_GE(ofGetGlutElapsedTime(), 0);
    EXPECT_NE(ofGetGlutElapsedTime(), 123 - 1000000);
}

namespace {
// Reports its end on standard error so the parent of a death test can see it.
class ExitReportingApp : public ofBaseApp {
public:
    void keyPressed(int key) override { std::fprintf(stderr, "pressed %d\n", key); }
    void exit() override { std::fprintf(stderr, "exit ran\n"); }
    ~ExitReportingApp() override { std::fprintf(stderr, "app deleted\n"); }
};
}  // namespace

TEST(RunnerExit, EscapeReachesTheAppThenEndsTheProcessThroughTheExitHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!gltest::ensureContext()) std::_Exit(3);
            ofRunAppForTesting(new ExitReportingApp, true);
            ofRunnerCallbacks::keyboard(27, 0, 0);
            std::fprintf(stderr, "still running\n");
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "pressed 27\nexit ran\napp deleted");
}

namespace {
// Runs a few frames in the real GLUT main loop, then ends the process from update().
class MainLoopApp : public ofBaseApp {
public:
    int updates = 0;                 // update() calls so far
    int draws = 0;                   // draw() calls so far
    int previousUpdateTime = -1;     // GLUT time of the previous update
    int shortestGap = 1 << 30;       // smallest gap between two updates of the main loop
    void setup() override { std::fprintf(stderr, "setup at frame %d\n", ofGetFrameNum()); }
    void update() override {
        int now = ofGetIdleStepTime();
        // The gap from the start-up update to the first idle update is paced too.
        if (previousUpdateTime >= 0) shortestGap = std::min(shortestGap, now - previousUpdateTime);
        previousUpdateTime = now;
        ++updates;
        if (draws >= 6) {
            std::fprintf(stderr, "updates %d draws %d shortest gap ok %d\n", updates, draws, shortestGap >= 16 ? 1 : 0);
            ofExit(0);
        }
    }
    void draw() override {
        if (draws == 0) std::fprintf(stderr, "first draw sees frame %d\n", ofGetFrameNum());
        ++draws;
    }
    void exit() override { std::fprintf(stderr, "exit ran\n"); }
};
}  // namespace

TEST(RunnerMainLoop, RunsInGlutsLoopAndFallsBackToAWindowWithoutGameMode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);     // never hang, whatever happens in the loop
            dup2(2, 1);    // log lines go to standard output; let the parent see them
            ofAppGlutWindow window;
            ofSetupOpenGL(&window, 2048, 768, OF_GAME_MODE);
            if (!window.isGameMode()) std::fprintf(stderr, "windowed\n");
            ofSetWindowTitle("Ondaluz");
            ofSetWindowPosition(0, 0);
            ofRunApp(new MainLoopApp);
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(0),
        "(OF_ERROR: [^\n]*game mode[^\n]*\nwindowed\n|^)setup at frame 0\nfirst draw sees frame 0\nupdates [0-9]+ draws [0-9]+ shortest gap ok 1\nexit ran");
}
