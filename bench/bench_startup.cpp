// Start-up cost on the demo data: the time from starting the program to its first frame drawn,
// against a program that links only OpenGL and GLUT and opens the same 2048 x 768 window
// (bare_glut_window, built beside this benchmark; goal: at most 3x), and the peak memory of both.
// The program side is this executable started again (fork and exec) in a role: the same window
// set-up as the program's entry, then the runner's start-up and one frame. A third side, the same
// copy with an empty application object, shows what linking and starting the whole media stack
// costs before any set-up. The sides take turns; medians are compared. Each side's time is split
// into process start (exec, dynamic linking and static constructors up to main), opening the
// window, the set-up and the first frame.
// Run under an X server: xvfb-run -a -s "-screen 0 2048x768x24" ./bench_startup [DATA_FOLDER or ""] [repetitions, default 5]
// The default data folder is the demo data that tools/make_data.sh makes (made when missing).
#include "startup_report.h"
#include "testApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const childRole = "--startup-child";  // first argument of a started copy

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

bool isFolder(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The demo data: the source tree's data folder when it has been made, else the build's copy,
// which is made here when missing.
std::string demoDataFolder() {
    const std::string source = std::string(ONDALUZ_SOURCE_DIR) + "/data";
    if (isFolder(source + "/_videos")) return source;
    const std::string built = ONDALUZ_TEST_DATA;
    if (isFolder(built + "/_videos")) return built;
    std::fprintf(stderr, "making the demo data in %s\n", built.c_str());
    const std::string command = std::string("bash '") + ONDALUZ_SOURCE_DIR + "/tools/make_data.sh' '" + built + "' >&2";
    if (std::system(command.c_str()) != 0) return "";
    return built;
}

// The started copy: opens the window as the program's entry does, runs the start-up and one frame.
int runChild(const std::string& role, int reportFd, double mainAt) {
    alarm(120);  // a start-up that hangs ends the copy instead of the benchmark
    StartupReport report;
    report.mainAt = mainAt;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 2048, 768, OF_GAME_MODE);
    ofSetWindowTitle("Ondaluz");
    ofSetWindowPosition(0, 0);
    testApp* program = role == "program" ? new testApp() : nullptr;
    ofBaseApp* app = program ? program : new ofBaseApp();
    report.setupStartAt = startupMonotonicSeconds();
    const double cpuBefore = startupClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainCpuBefore = startupClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    ofRunAppForTesting(app);
    report.setupSeconds = startupMonotonicSeconds() - report.setupStartAt;
    report.setupCpuSeconds = startupClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    report.setupMainCpuSeconds = startupClockSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpuBefore;
    ofStepFrameForTesting();
    glFinish();
    report.firstFrameAt = startupMonotonicSeconds();
    report.clipFolders = program ? program->videoFolderCount : 0;
    report.sharedObjects = startupSharedObjectCount();
    const bool written = write(reportFd, &report, sizeof report) == (ssize_t)sizeof report;
    std::fflush(stdout);
    _exit(written ? 0 : 1);  // the copy's work is done: no clean-up of players and textures
}

enum Side { GlutWindow, EmptyApp, Program, SideCount };

const char* const sideNames[SideCount] = {"GL and GLUT window", "empty application", "program"};

struct Run {
    double firstFrameSeconds = 0;   // from just before fork to the first frame drawn
    double processStartSeconds = 0; // from just before fork to main()
    double windowSeconds = 0;       // from main() to the window being open
    double setupSeconds = 0;
    double setupCpuSeconds = 0;     // processor time during the set-up, every thread
    double setupMainCpuSeconds = 0; // the same, the main thread only
    double frameSeconds = 0;        // the first frame after the start-up (idle step and display)
    double peakMiB = 0;             // the copy's peak resident memory
    int sharedObjects = 0;
    int clipFolders = 0;
    bool ok = false;
};

// Starts the side's program inside a scratch folder that links the data folder.
Run startCopy(Side side, const std::string& data) {
    Run run;
    char scratch[] = "/tmp/ondaluz_bench_XXXXXX";
    if (!mkdtemp(scratch)) return run;
    const std::string link = std::string(scratch) + "/data";
    if (symlink(data.c_str(), link.c_str()) != 0) return run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return run;
    self[length] = '\0';
    const double start = startupMonotonicSeconds();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (chdir(scratch) != 0) _exit(2);
        // The copy's console output (the program's log lines) is not the benchmark's.
        if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
        const std::string fd = std::to_string(fds[1]);
        if (side == GlutWindow) {
            execl(BARE_GLUT_WINDOW, BARE_GLUT_WINDOW, fd.c_str(), (char*)nullptr);
        } else {
            const char* role = side == Program ? "program" : "empty";
            execl(self, self, childRole, role, fd.c_str(), (char*)nullptr);
        }
        _exit(3);
    }
    close(fds[1]);
    StartupReport report;
    const bool reported = child > 0 && read(fds[0], &report, sizeof report) == (ssize_t)sizeof report;
    close(fds[0]);
    int status = 0;
    struct rusage usage{};
    if (child > 0) wait4(child, &status, 0, &usage);
    std::system((std::string("rm -rf '") + scratch + "'").c_str());
    run.ok = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.firstFrameSeconds = report.firstFrameAt - start;
    run.processStartSeconds = report.mainAt - start;
    run.windowSeconds = report.setupStartAt - report.mainAt;
    run.setupSeconds = report.setupSeconds;
    run.setupCpuSeconds = report.setupCpuSeconds;
    run.setupMainCpuSeconds = report.setupMainCpuSeconds;
    run.frameSeconds = report.firstFrameAt - report.setupStartAt - report.setupSeconds;
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.sharedObjects = report.sharedObjects;
    run.clipFolders = report.clipFolders;
    return run;
}

// One measure of every side, in the order of Side.
struct Measure {
    const char* name;
    double Run::*field;
    int decimals;                          // printed after the point
    std::vector<double> values[SideCount];
};

}  // namespace

int main(int argc, char** argv) {
    const double mainAt = startupMonotonicSeconds();
    if (argc == 4 && std::strcmp(argv[1], childRole) == 0) return runChild(argv[2], std::atoi(argv[3]), mainAt);
    const std::string data = argc > 1 && argv[1][0] ? argv[1] : demoDataFolder();  // "" also means the default
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (data.empty() || !isFolder(data)) {
        std::fprintf(stderr, "no data folder\n");
        return 1;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    Measure measures[] = {
        {"start -> first frame drawn", &Run::firstFrameSeconds, 3, {}},
        {"  process start, linking -> main", &Run::processStartSeconds, 3, {}},
        {"  main -> window open", &Run::windowSeconds, 3, {}},
        {"  set-up and first update", &Run::setupSeconds, 3, {}},
        {"    its processor time, all threads", &Run::setupCpuSeconds, 3, {}},
        {"    its processor time, main thread", &Run::setupMainCpuSeconds, 3, {}},
        {"  first frame after start-up", &Run::frameSeconds, 3, {}},
        {"peak resident memory (MB)", &Run::peakMiB, 1, {}},
    };
    int clipFolders = 0;
    int sharedObjects[SideCount] = {};
    for (int rep = 0; rep < repetitions; ++rep) {
        // Each side starts first in turn.
        for (int k = 0; k < SideCount; ++k) {
            const Side side = (Side)((rep + k) % SideCount);
            const Run run = startCopy(side, data);
            if (!run.ok) {
                std::fprintf(stderr, "the %s copy did not report its first frame\n", sideNames[side]);
                return 1;
            }
            for (Measure& measure : measures) measure.values[side].push_back(run.*measure.field);
            sharedObjects[side] = run.sharedObjects;
            if (side == Program) clipFolders = run.clipFolders;
        }
    }
    std::printf("data folder: %s (%d clip folders)\n", data.c_str(), clipFolders);
    std::printf("%d repetitions, the sides in turn; seconds: median [min, max]\n", repetitions);
    std::printf("%-36s%24s%24s%24s\n", "", sideNames[GlutWindow], sideNames[EmptyApp], sideNames[Program]);
    for (const Measure& measure : measures) {
        std::printf("%-36s", measure.name);
        for (int s = 0; s < SideCount; ++s) {
            const int d = measure.decimals;
            std::printf("  %7.*f [%.*f, %.*f]", d, median(measure.values[s]), d, minimum(measure.values[s]), d,
                        maximum(measure.values[s]));
        }
        std::printf("\n");
    }
    std::printf("%-36s", "shared objects mapped");
    for (int s = 0; s < SideCount; ++s) std::printf("%9d%15s", sharedObjects[s], "");
    std::printf("\n");
    const std::vector<double>& bare = measures[0].values[GlutWindow];
    const std::vector<double>& program = measures[0].values[Program];
    const double ratio = median(bare) > 0 ? median(program) / median(bare) : 0.0;
    std::printf("startup: ratio %.2f against GL and GLUT window (goal 3.00)\n", ratio);
    return 0;
}
