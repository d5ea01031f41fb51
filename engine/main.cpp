// The program's entry: the 2048 x 768 surface in game mode, the one application object, the runner.
#include "testApp.h"
#include <cstdio>
#include <cstdlib>

int main() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
                     "Ondaluz needs an X display (DISPLAY is not set).\n"
                     "Without a screen, run it under Xvfb:\n"
                     "  xvfb-run -a -s \"-screen 0 2048x768x24\" ./build/ondaluz\n");
        return 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 2048, 768, OF_GAME_MODE);
    ofSetWindowTitle("Ondaluz");
    ofSetWindowPosition(0, 0);
    ofRunApp(new testApp());
    return 0;
}
