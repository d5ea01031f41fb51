// The start-up benchmark's baseline: a program that links only OpenGL and GLUT, opens the same
// 2048 x 768 game-mode window as the program's entry, draws and shows one cleared frame, waits
// for it to be drawn and reports through the pipe whose descriptor is its one argument.
#include "startup_report.h"

#include <GL/glut.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// GLUT gets a fixed command line, as in the program: the descriptor is not GLUT's.
int glutArgc = 1;
char glutProgramName[] = "bare_glut_window";
char* glutArgv[] = {glutProgramName, nullptr};

// The window as the program's entry opens it: game mode when the screen offers the size.
void openWindow(int width, int height) {
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    char mode[64];
    std::snprintf(mode, sizeof mode, "%dx%d:32@60", width, height);
    glutGameModeString(mode);
    bool gameMode = false;
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
        glutEnterGameMode();
        gameMode = glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0;
    }
    if (!gameMode) {
        glutInitWindowSize(width, height);
        glutInitWindowPosition(0, 0);
        glutCreateWindow("");
    }
    glutSetWindowTitle("Ondaluz");
    glutPositionWindow(0, 0);
}

// One frame: cleared to black in a pixel projection, shown, and drawn to the end.
void drawFirstFrame(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glutSwapBuffers();
    glFinish();
}

}  // namespace

int main(int argc, char** argv) {
    StartupReport report;
    report.mainAt = startupMonotonicSeconds();
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_glut_window REPORT_FD (started by bench_startup)\n");
        return 2;
    }
    alarm(120);  // a start-up that hangs ends this copy instead of the benchmark
    const int reportFd = std::atoi(argv[1]);
    openWindow(2048, 768);
    report.setupStartAt = startupMonotonicSeconds();
    drawFirstFrame(2048, 768);
    report.firstFrameAt = startupMonotonicSeconds();
    report.sharedObjects = startupSharedObjectCount();
    const bool written = write(reportFd, &report, sizeof report) == (ssize_t)sizeof report;
    _exit(written ? 0 : 1);
}
