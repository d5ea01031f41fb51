#include "ofAppGlutWindow.h"

#include "ofSurface.h"
#include "ofUtils.h"

#include <cstdio>

namespace {
// GLUT wants a command line; the program reads none, so it gets a fixed one.
int glutArgc = 1;
char glutProgramName[] = "ondaluz";
char* glutArgv[] = {glutProgramName, nullptr};
bool glutStarted = false;  // glutInit has run in this process
}  // namespace

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode) {
    width = w;
    height = h;
    if (!glutStarted) {
        glutInit(&glutArgc, glutArgv);
        glutStarted = true;
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    // Let the main loop return control on a window close instead of killing the process
    // inside GLUT; the runner then ends through its own exit handler.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

    gameMode = false;
    if (screenMode == OF_GAME_MODE) {
        char modeString[64];
        std::snprintf(modeString, sizeof modeString, "%dx%d:32@60", w, h);
        glutGameModeString(modeString);
        if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
            glutEnterGameMode();
            gameMode = glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0;
        } else {
            ofLog(OF_LOG_ERROR, "ofAppGlutWindow: game mode %s is not available, opening a %d x %d window", modeString, w, h);
        }
    }
    if (!gameMode) {
        glutInitWindowSize(w, h);
        glutInitWindowPosition(0, 0);
        windowId = glutCreateWindow("");
        if (screenMode == OF_FULLSCREEN) glutFullScreen();
    } else {
        windowId = glutGetWindow();
    }
    ofSurfaceCreate(w, h);
}
