#pragma once
// The GLUT window: game mode when GLUT can give it, else a plain window at (0, 0).
#include "ofConstants.h"

class ofAppGlutWindow {
public:
    // Opens the window (GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH) of the given size and mode.
    void setupOpenGL(int w, int h, int screenMode);
    bool isGameMode() const { return gameMode; }
    int width = 0;          // surface width in pixels
    int height = 0;         // surface height in pixels
    bool gameMode = false;  // true when GLUT entered game mode
    int windowId = 0;       // GLUT window id (0 in game mode)
};
