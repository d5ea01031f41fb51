// The program's entry: the 2048 x 768 surface in game mode, the one application object, the runner.
#include "ofMemory.h"
#include "testApp.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts /dev/null on whichever of descriptors 0, 1 and 2 the program was started without. A
// library's descriptor (a socket, say) would otherwise take the number, and the console text
// entry would wait on it for ever instead of meeting the end of input.
void openClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// Whether an X display can be opened, asked of Xlib directly so that a missing display gives our
// own message instead of GLUT's. The probe's connection stays open until GLUT has its own: an X
// server without other clients (Xvfb) resets when its last client leaves, and a connection made
// during that reset fails.
class DisplayProbe {
public:
    DisplayProbe() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        reachable = true;  // when Xlib cannot be asked, GLUT decides
        void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!xlib) return;
        using OpenDisplay = void* (*)(const char*);
        auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
        if (!openDisplay || !closeDisplay) return;
        connection = openDisplay(nullptr);
        reachable = connection != nullptr;
    }
    // Closes the probe's connection (once GLUT holds one of its own).
    void release() {
        if (connection && closeDisplay) closeDisplay(connection);
        connection = nullptr;
    }
    bool reachable = false;  // a display is named and could be opened

private:
    using CloseDisplay = int (*)(void*);
    void* connection = nullptr;           // the probe's open display, or null
    CloseDisplay closeDisplay = nullptr;  // Xlib's XCloseDisplay
};

// Says once, at start-up, when the data folder is not where the program reads it (data/ under the
// working directory): everything it shows and plays comes from there. The program carries on.
void reportMissingDataFolder() {
    struct stat info;
    const std::string folder = ofToDataPath("");
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    char here[4096];
    std::string looked = folder;
    if (getcwd(here, sizeof here)) looked = std::string(here) + "/" + folder;
    if (!looked.empty() && looked.back() == '/') looked.pop_back();
    ofLog(OF_LOG_ERROR, "no data folder at %s: start Ondaluz from the folder that holds data/ (tools/make_data.sh data makes it)",
          looked.c_str());
}

}  // namespace

int main() {
    openClosedStandardDescriptors();
    // A console whose reader went away (ondaluz | tee, tee ended) fails the write instead of
    // ending the show; the line is dropped.
    std::signal(SIGPIPE, SIG_IGN);
    ofBoundMallocArenas();
    reportMissingDataFolder();
    DisplayProbe probe;
    if (!probe.reachable) {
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
    probe.release();
    ofSetWindowTitle("Ondaluz");
    ofSetWindowPosition(0, 0);
    ofRunApp(new testApp());
    return 0;
}
