#include "ofAppRunner.h"

#include "ofGraphics.h"
#include "ofSurface.h"
#include "ofUtils.h"

#include <FreeImage.h>
#include <GL/glx.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// The sound library's shutdown lives with the sound player; a program built without it
// leaves this weak reference null.
extern void ofSoundShutdown() __attribute__((weak));

namespace {
using SteadyClock = std::chrono::steady_clock;

ofBaseApp* currentApp = nullptr;        // the app the runner drives
ofAppGlutWindow* currentWindow = nullptr;  // the window opened by ofSetupOpenGL
int frameNumber = 0;                     // frames drawn so far
bool firstFrameDrawn = false;            // mouse events count only after the first frame
bool insideDraw = false;                 // the display step is running draw()
bool drivenByTests = false;              // frames come from ofStepFrameForTesting
int targetFrameRate = 60;                // frames per second the idle step paces to
int lastIdleTime = 0;                    // elapsed-time reading of the previous idle step
int mouseButtonHeld = 0;                 // the button of the last press, reported with drags
float smoothedFrameRate = 0;             // exponentially smoothed frames per second
SteadyClock::time_point lastFrameTime;   // when the previous frame was shown
bool haveLastFrameTime = false;          // lastFrameTime holds a frame
SteadyClock::time_point clockStart = SteadyClock::now();  // zero of ofGetElapsedTime*
int (*elapsedTimeSource)() = nullptr;    // replacement for GLUT's clock, null for GLUT's own
void (*sleepFunction)(int) = nullptr;    // replacement for the idle step's sleep

void realSleep(int milliseconds) { usleep((useconds_t)milliseconds * 1000u); }

void sleepFor(int milliseconds) {
    if (sleepFunction) sleepFunction(milliseconds);
    else realSleep(milliseconds);
}

// Runs at process exit: sound and image libraries closed, then the app ends and is deleted.
void runnerExitHandler() {
    if (ofSoundShutdown) ofSoundShutdown();
    FreeImage_DeInitialise();
    ofBaseApp* app = currentApp;
    currentApp = nullptr;
    if (app) {
        app->exit();
        delete app;
    }
}

// Seeds, restarts the clock, runs setup() and the first update().
void startApp(ofBaseApp* app) {
    currentApp = app;
    frameNumber = 0;
    firstFrameDrawn = false;
    insideDraw = false;
    mouseButtonHeld = 0;
    smoothedFrameRate = 0;
    haveLastFrameTime = false;
    ofSeedRandom();
    clockStart = SteadyClock::now();
    ofSurfaceBind();
    lastIdleTime = ofGetGlutElapsedTime();
    app->setup();
    app->update();
    lastIdleTime = ofGetGlutElapsedTime();
}

void registerGlutCallbacks() {
    glutIdleFunc(ofRunnerCallbacks::idle);
    glutDisplayFunc(ofRunnerCallbacks::display);
    glutKeyboardFunc(ofRunnerCallbacks::keyboard);
    glutKeyboardUpFunc(ofRunnerCallbacks::keyboardUp);
    glutSpecialFunc(ofRunnerCallbacks::special);
    glutSpecialUpFunc(ofRunnerCallbacks::specialUp);
    glutMouseFunc(ofRunnerCallbacks::mouse);
    glutMotionFunc(ofRunnerCallbacks::motion);
    glutPassiveMotionFunc(ofRunnerCallbacks::passiveMotion);
    glutReshapeFunc(ofRunnerCallbacks::reshape);
}

void countFrame() {
    SteadyClock::time_point now = SteadyClock::now();
    if (haveLastFrameTime) {
        double seconds = std::chrono::duration<double>(now - lastFrameTime).count();
        if (seconds > 0) {
            float instant = (float)(1.0 / seconds);
            smoothedFrameRate = smoothedFrameRate == 0 ? instant : 0.9f * smoothedFrameRate + 0.1f * instant;
        }
    }
    lastFrameTime = now;
    haveLastFrameTime = true;
    ++frameNumber;
    firstFrameDrawn = true;
}

// Keys that only freeglut reports through the special-key callback (Num Lock, the keypad's
// centre, Delete and the Shift, Control, Alt and Super keys on their own). Pressing Shift for a
// capital would otherwise arrive as a key of its own before the letter.
bool isModifierOnlySpecialKey(int key) { return key >= GLUT_KEY_NUM_LOCK && key <= GLUT_KEY_SUPER_R; }
}  // namespace

void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode) {
    currentWindow = window;
    window->setupOpenGL(w, h, screenMode);
}

void ofRunApp(ofBaseApp* app) {
    std::atexit(runnerExitHandler);
    drivenByTests = false;
    registerGlutCallbacks();
    startApp(app);
    glutMainLoop();
    // The main loop returns only when the window was closed.
    ofExit(0);
}

void ofRunAppForTesting(ofBaseApp* app, bool registerExitHandler) {
    if (registerExitHandler) std::atexit(runnerExitHandler);
    drivenByTests = true;
    startApp(app);
}

void ofStepFrameForTesting() {
    ofRunnerCallbacks::idle();
    ofRunnerCallbacks::display();
}

ofBaseApp* ofGetAppPtr() { return currentApp; }

bool ofIsInsideDraw() { return insideDraw; }

int ofGetIdleStepTime() { return lastIdleTime; }

namespace ofRunnerCallbacks {
void idle() {
    int period = targetFrameRate > 0 ? 1000 / targetFrameRate : 0;
    int now = ofGetGlutElapsedTime();
    // Sleep only the rest of the frame; a few rounds cover a sleep that woke early.
    for (int round = 0; round < 4 && now - lastIdleTime < period; ++round) {
        sleepFor(period - (now - lastIdleTime));
        now = ofGetGlutElapsedTime();
    }
    lastIdleTime = now;
    if (currentApp) currentApp->update();
    if (!drivenByTests) glutPostRedisplay();
}

void display() {
    ofSurfaceBind();
    glViewport(0, 0, ofSurfaceWidth(), ofSurfaceHeight());
    ofClearToBackground();
    ofSetupScreen();
    if (currentApp) {
        insideDraw = true;
        currentApp->draw();
        insideDraw = false;
    }
    ofSurfacePresent();
    countFrame();
}

void keyboard(unsigned char key, int, int) {
    if (currentApp) currentApp->keyPressed(key);
    if (key == OF_KEY_ESC) ofExit(0);
}

void keyboardUp(unsigned char key, int, int) {
    if (currentApp) currentApp->keyReleased(key);
}

void special(int key, int, int) {
    if (currentApp && !isModifierOnlySpecialKey(key)) currentApp->keyPressed(key + OF_KEY_MODIFIER);
}

void specialUp(int key, int, int) {
    if (currentApp && !isModifierOnlySpecialKey(key)) currentApp->keyReleased(key + OF_KEY_MODIFIER);
}

void mouse(int button, int state, int x, int y) {
    if (!currentApp || !firstFrameDrawn) return;
    // Wheel steps arrive as presses of buttons 3 and 4; nothing in the program uses them.
    if (button > 2) return;
    currentApp->mouseX = x;
    currentApp->mouseY = y;
    if (state == GLUT_DOWN) {
        mouseButtonHeld = button;
        currentApp->mousePressed(x, y, button);
    } else {
        currentApp->mouseReleased(x, y, button);
        currentApp->mouseReleased();
    }
}

void motion(int x, int y) {
    if (!currentApp || !firstFrameDrawn) return;
    currentApp->mouseX = x;
    currentApp->mouseY = y;
    currentApp->mouseDragged(x, y, mouseButtonHeld);
}

void passiveMotion(int x, int y) {
    if (!currentApp || !firstFrameDrawn) return;
    currentApp->mouseX = x;
    currentApp->mouseY = y;
    currentApp->mouseMoved(x, y);
}

void reshape(int w, int h) {
    if (currentApp) currentApp->windowResized(w, h);
}
}  // namespace ofRunnerCallbacks

int ofGetFrameNum() { return frameNumber; }
float ofGetFrameRate() { return smoothedFrameRate; }
void ofSetFrameRate(int fps) { targetFrameRate = fps; }

void ofSetVerticalSync(bool on) {
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    int interval = on ? 1 : 0;
    // Only an extension the server advertises may be called: an unadvertised one can end the process.
    if (ofGlxExtensionAdvertised("GLX_EXT_swap_control")) {
        using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
        auto function = (SwapIntervalExt)glXGetProcAddressARB((const GLubyte*)"glXSwapIntervalEXT");
        GLXDrawable drawable = glXGetCurrentDrawable();
        if (function && drawable) function(display, drawable, interval);
    } else if (ofGlxExtensionAdvertised("GLX_MESA_swap_control")) {
        using SwapIntervalMesa = int (*)(unsigned);
        auto function = (SwapIntervalMesa)glXGetProcAddressARB((const GLubyte*)"glXSwapIntervalMESA");
        if (function) function((unsigned)interval);
    } else if (ofGlxExtensionAdvertised("GLX_SGI_swap_control") && on) {
        // The SGI form cannot switch the interval off, only set one.
        using SwapIntervalSgi = int (*)(int);
        auto function = (SwapIntervalSgi)glXGetProcAddressARB((const GLubyte*)"glXSwapIntervalSGI");
        if (function) function(interval);
    }
}

void ofSetFullscreen(bool on) {
    if (!currentWindow || currentWindow->gameMode || glutGetWindow() == 0) return;
    if (on) glutFullScreen();
    else glutLeaveFullScreen();
}

void ofSetWindowPosition(int x, int y) {
    if (!currentWindow || currentWindow->gameMode || glutGetWindow() == 0) return;
    glutPositionWindow(x, y);
}

void ofSetWindowTitle(const char* title) {
    if (glutGetWindow() == 0 || title == nullptr) return;
    glutSetWindowTitle(title);
}

void ofSetWindowShape(int w, int h) {
    if (!currentWindow || currentWindow->gameMode || glutGetWindow() == 0) return;
    glutReshapeWindow(w, h);
}

int ofGetWidth() { return currentWindow ? currentWindow->width : ofSurfaceWidth(); }
int ofGetHeight() { return currentWindow ? currentWindow->height : ofSurfaceHeight(); }

float ofGetElapsedTimef() {
    return std::chrono::duration<float>(SteadyClock::now() - clockStart).count();
}

int ofGetElapsedTimeMillis() {
    return (int)std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - clockStart).count();
}

int ofGetGlutElapsedTime() {
    if (elapsedTimeSource) return elapsedTimeSource();
    return glutGet(GLUT_ELAPSED_TIME);
}

void ofSetGlutElapsedTimeSource(int (*source)()) { elapsedTimeSource = source; }

void ofSetSleepFunction(void (*sleeper)(int)) { sleepFunction = sleeper; }

void ofExit(int status) { std::exit(status); }
