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

// Runs the runner's start-up (exit handler aside) without entering the main loop, then
// frames by hand: for tests that drive the app frame by frame.
void ofRunAppForTesting(ofBaseApp* app);
// One idle step (with its 16 ms pacing) followed by one display step.
void ofStepFrameForTesting();
// The app the runner drives (null before ofRunApp).
ofBaseApp* ofGetAppPtr();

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
void ofSetGlutElapsedTimeSource(int (*source)());
// Ends the process through the exit handlers.
void ofExit(int status = 0);
