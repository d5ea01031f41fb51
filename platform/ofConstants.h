#pragma once
// Constants and small types shared by the whole toolkit layer.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/freeglut.h>
#include <cstdint>
#include <string>

// Window modes accepted by ofSetupOpenGL.
enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

// Loop states of ofVideoPlayer::setLoopState.
enum ofLoopType { OF_LOOP_NONE = 1, OF_LOOP_PALINDROME = 2, OF_LOOP_NORMAL = 3 };

// Image types (channel layouts) of ofImage.
enum ofImageType { OF_IMAGE_GRAYSCALE = 0, OF_IMAGE_COLOR = 1, OF_IMAGE_COLOR_ALPHA = 2, OF_IMAGE_UNDEFINED = 3 };

// Log levels; only OF_LOG_WARNING and above are printed.
enum ofLogLevel { OF_LOG_VERBOSE = 0, OF_LOG_NOTICE = 1, OF_LOG_WARNING = 2, OF_LOG_ERROR = 3, OF_LOG_FATAL_ERROR = 4 };

// Special keys arrive as GLUT's code plus this offset.
constexpr int OF_KEY_MODIFIER = 256;
constexpr int OF_KEY_BACKSPACE = 8;
constexpr int OF_KEY_RETURN = 13;
constexpr int OF_KEY_ESC = 27;
constexpr int OF_KEY_F1 = GLUT_KEY_F1 + OF_KEY_MODIFIER;
constexpr int OF_KEY_F2 = GLUT_KEY_F2 + OF_KEY_MODIFIER;
constexpr int OF_KEY_F3 = GLUT_KEY_F3 + OF_KEY_MODIFIER;
constexpr int OF_KEY_F4 = GLUT_KEY_F4 + OF_KEY_MODIFIER;
constexpr int OF_KEY_F5 = GLUT_KEY_F5 + OF_KEY_MODIFIER;
constexpr int OF_KEY_F6 = GLUT_KEY_F6 + OF_KEY_MODIFIER;
constexpr int OF_KEY_LEFT = GLUT_KEY_LEFT + OF_KEY_MODIFIER;
constexpr int OF_KEY_UP = GLUT_KEY_UP + OF_KEY_MODIFIER;
constexpr int OF_KEY_RIGHT = GLUT_KEY_RIGHT + OF_KEY_MODIFIER;
constexpr int OF_KEY_DOWN = GLUT_KEY_DOWN + OF_KEY_MODIFIER;
constexpr int OF_KEY_PAGE_UP = GLUT_KEY_PAGE_UP + OF_KEY_MODIFIER;
constexpr int OF_KEY_PAGE_DOWN = GLUT_KEY_PAGE_DOWN + OF_KEY_MODIFIER;
constexpr int OF_KEY_HOME = GLUT_KEY_HOME + OF_KEY_MODIFIER;
constexpr int OF_KEY_END = GLUT_KEY_END + OF_KEY_MODIFIER;

// The whole drawing surface: control screen on the left, output from x = 1024.
constexpr int OF_SURFACE_WIDTH = 2048;
constexpr int OF_SURFACE_HEIGHT = 768;

// A 2D point (z is always 0). It is also the record the GUI passes with SetPoint under the
// length 24, so it holds 24 bytes: a listener may read every byte the length announces.
struct ofxVec2f {
    float x = 0;  // horizontal coordinate
    float y = 0;  // vertical coordinate
    float z = 0;  // always 0
    float unused[3] = {0, 0, 0};  // fills the record to its announced 24 bytes
    ofxVec2f() = default;
    ofxVec2f(float px, float py) : x(px), y(py) {}
};
