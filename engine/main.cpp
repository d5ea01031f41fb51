// The program's entry: the 2048 x 768 surface in game mode, the one application object, the runner.
#include "testApp.h"
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// Whether an X display can be opened (asked of Xlib directly, so that a missing display gives our
// own message instead of GLUT's). When Xlib cannot be asked, GLUT decides.
bool displayReachable() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!xlib) return true;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    if (!openDisplay || !closeDisplay) return true;
    void* connection = openDisplay(nullptr);
    if (!connection) return false;
    closeDisplay(connection);
    return true;
}

}  // namespace

int main() {
    if (!displayReachable()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "Ondaluz needs an X display (%s%s).\n"
                     "Without a screen, run it under Xvfb:\n"
                     "  xvfb-run -a -s \"-screen 0 2048x768x24\" ./build/ondaluz\n",
                     display && *display ? "cannot open DISPLAY=" : "DISPLAY is not set",
                     display && *display ? display : "");
        return 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 2048, 768, OF_GAME_MODE);
    ofSetWindowTitle("Ondaluz");
    ofSetWindowPosition(0, 0);
    ofRunApp(new testApp());
    return 0;
}
