#pragma once
// Helpers for the engine's tests: scratch data folders with small generated media, and a way to
// run one whole testApp scenario in a child process (the GUI manager is a process-wide singleton
// that keeps its first listener, so every scenario gets a process of its own; the child is also
// killed when it overruns its time).
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace enginetest {

inline int run(const std::string& command) { return std::system(command.c_str()); }

inline std::string shellQuote(const std::string& text) { return "'" + text + "'"; }

inline void makeFolder(const std::string& path) { run("mkdir -p " + shellQuote(path)); }

// The scratch folders of this test process, removed when it ends (child scenarios end with
// _exit and so never remove them).
struct ScratchFolders {
    std::vector<std::string> paths;
    ~ScratchFolders() {
        for (const std::string& path : paths) run("rm -rf '" + path + "'");
    }
};
inline ScratchFolders& scratchFolders() {
    static ScratchFolders folders;
    return folders;
}

// A new empty folder under the temporary directory.
inline std::string makeScratchRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ondaluz_engine_XXXXXX";
    std::string buffer = pattern;
    if (!mkdtemp(&buffer[0])) return "";
    scratchFolders().paths.push_back(buffer);
    return buffer;
}

// An MJPEG AVI clip of one colour, 64 x 48, 20 frames at 10 fps (made once per colour and process, then copied).
inline bool writeClip(const std::string& path, unsigned rgb = 0x4080c0) {
    static std::string cacheFolder;
    if (cacheFolder.empty()) cacheFolder = makeScratchRoot();
    char name[64];
    std::snprintf(name, sizeof name, "/clip_%06x.avi", rgb & 0xffffff);
    std::string cached = cacheFolder + name;
    struct stat info;
    if (stat(cached.c_str(), &info) != 0) {
        char pipeline[512];
        std::snprintf(pipeline, sizeof pipeline,
                      "gst-launch-1.0 -q videotestsrc num-buffers=20 pattern=solid-color foreground-color=0xff%06x "
                      "! video/x-raw,width=64,height=48,framerate=10/1 ! videoconvert ! jpegenc ! avimux "
                      "! filesink location=%s >/dev/null 2>&1",
                      rgb & 0xffffff, shellQuote(cached).c_str());
        if (run(pipeline) != 0) return false;
    }
    return run("cp " + shellQuote(cached) + " " + shellQuote(path)) == 0;
}

// A short WAV tone.
inline bool writeSound(const std::string& path) {
    return run("gst-launch-1.0 -q audiotestsrc num-buffers=20 ! audioconvert ! wavenc ! filesink location=" +
               shellQuote(path) + " >/dev/null 2>&1") == 0;
}

// A picture of one colour (ImageMagick).
inline bool writePicture(const std::string& path, int w, int h, const std::string& colour) {
    return run("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:" + shellQuote(colour) + " " +
               shellQuote(path) + " >/dev/null 2>&1") == 0;
}

// Collects the failures of a child scenario as text; empty means it passed.
class Report {
public:
    void check(bool ok, const std::string& what, int line) {
        if (!ok) text << "line " << line << ": " << what << "\n";
    }
    std::string str() const { return text.str(); }
    std::ostringstream text;
};
#define CHILD_CHECK(report, condition) (report).check((condition), #condition, __LINE__)
#define CHILD_CHECK_EQ(report, a, b)                                                                  \
    do {                                                                                              \
        auto childA_ = (a);                                                                           \
        auto childB_ = (b);                                                                           \
        std::ostringstream childMsg_;                                                                 \
        childMsg_ << #a << " == " << #b << " (" << childA_ << " vs " << childB_ << ")";               \
        (report).check(childA_ == childB_, childMsg_.str(), __LINE__);                                \
    } while (0)

struct ChildResult {
    bool finished = false;   // the child ended by itself within its time
    int exitCode = -1;       // its exit status (when it exited normally)
    std::string report;      // what the scenario reported (empty: every check passed)
};

// Runs body in a child process in `workingFolder` and returns its report. The child is killed
// after timeoutSeconds. Everything the scenario prints goes to the test's output.
inline ChildResult runInChild(const std::string& workingFolder, const std::function<std::string()>& body,
                              int timeoutSeconds = 120) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.report = "pipe failed";
        return result;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string report;
        if (chdir(workingFolder.c_str()) != 0) {
            report = "cannot enter " + workingFolder;
        } else {
            report = body();
        }
        if (report.empty()) report = "OK";
        ssize_t written = write(fds[1], report.data(), report.size());
        (void)written;
        close(fds[1]);
        std::fflush(stdout);
        _exit(0);  // no exit handlers: the scenario's objects die with the process
    }
    close(fds[1]);
    std::string received;
    int waited = 0;
    const int stepMs = 100;
    char buffer[4096];
    bool open = true;
    while (waited < timeoutSeconds * 1000) {
        struct pollfd p = {fds[0], POLLIN, 0};
        int ready = open ? poll(&p, 1, stepMs) : (usleep(stepMs * 1000), 0);
        if (ready > 0) {
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0) received.append(buffer, (size_t)n);
            else open = false;
        }
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            ssize_t n;
            while (open && (n = read(fds[0], buffer, sizeof buffer)) > 0) received.append(buffer, (size_t)n);
            result.finished = true;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        waited += stepMs;
    }
    if (!result.finished) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(fds[0]);
    result.report = received;
    return result;
}

// The usual expectations on a child's result.
#define EXPECT_CHILD_PASSED(result)                                           \
    do {                                                                      \
        EXPECT_TRUE((result).finished) << "scenario overran its time";        \
        EXPECT_EQ((result).exitCode, 0) << "scenario crashed";                \
        EXPECT_EQ((result).report, "OK");                                     \
    } while (0)

}  // namespace enginetest
