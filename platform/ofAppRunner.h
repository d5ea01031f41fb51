#pragma once
// The runner: window set-up, the main loop and the frame/time queries.
#include "ofConstants.h"
#include "ofBaseApp.h"
#include "ofAppGlutWindow.h"
#include <cstdint>

// Creates the GL context through the window (mode OF_WINDOW, OF_FULLSCREEN or OF_GAME_MODE).
void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode);
// Registers the exit handler and callbacks, seeds the random generator, restarts the clock,
// calls setup() and update() once, then enters the GLUT main loop (never returns).
void ofRunApp(ofBaseApp* app);

// Runs the runner's start-up without entering the main loop and without registering the GLUT
// callbacks, for tests that drive the app frame by frame (ofStepFrameForTesting) and call the
// callbacks of ofRunnerCallbacks directly. The exit handler is registered only when asked for
// (it deletes the app at process exit); a later call replaces the app and starts the frame
// count again.
void ofRunAppForTesting(ofBaseApp* app, bool registerExitHandler = false);
// One idle step (with its 16 ms pacing) followed by one display step.
void ofStepFrameForTesting();
// The app the runner drives (null before ofRunApp).
ofBaseApp* ofGetAppPtr();

// The runner's GLUT callbacks; tests may call them directly.
namespace ofRunnerCallbacks {
void idle();                                   // paced update() and a redisplay request
void display();                                // clear, pixel set-up, draw(), swap, frame count
void keyboard(unsigned char key, int x, int y);
void keyboardUp(unsigned char key, int x, int y);
void special(int key, int x, int y);
void specialUp(int key, int x, int y);
void mouse(int button, int state, int x, int y);
void motion(int x, int y);
void passiveMotion(int x, int y);
void reshape(int w, int h);
}  // namespace ofRunnerCallbacks

// The elapsed-time reading (ofGetGlutElapsedTime) at which the latest idle step ended its
// wait; update() runs right after it.
int ofGetIdleStepTime();
// True while the display step runs draw().
bool ofIsInsideDraw();

int ofGetFrameNum();          // frames drawn so far; 0 in the first draw
float ofGetFrameRate();       // smoothed frames per second
void ofSetFrameRate(int fps); // target rate; 60 gives the 16 ms idle pacing
void ofSetVerticalSync(bool on);  // only through an advertised GLX swap-interval extension
void ofSetFullscreen(bool on);     // ignored in game mode
void ofSetWindowPosition(int x, int y);
void ofSetWindowTitle(const char* title);
void ofSetWindowShape(int w, int h);
int ofGetWidth();
int ofGetHeight();
float ofGetElapsedTimef();
int ofGetElapsedTimeMillis();
// GLUT's elapsed milliseconds (glutGet(GLUT_ELAPSED_TIME)), behind a seam tests can replace.
int ofGetGlutElapsedTime();
// Replaces the elapsed-time source of ofGetGlutElapsedTime (null restores GLUT's clock).
// The idle step's pacing reads the same source.
void ofSetGlutElapsedTimeSource(int (*source)());
// Replaces how the idle step sleeps the rest of a frame (null restores the real sleep);
// a fake clock's test advances its clock here.
void ofSetSleepFunction(void (*sleeper)(int milliseconds));
// Ends the process through the exit handlers.
void ofExit(int status = 0);
