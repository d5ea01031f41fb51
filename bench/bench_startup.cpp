// Start-up cost on the demo data: the time from starting the program to its first frame drawn,
// against a bare window program started the same way in the same run (goal: at most 3x), and
// the peak memory of both. Both are this executable started again (fork and exec) in a role:
// the same window set-up as the program's entry, then the runner's start-up and one frame, with
// the application object (set-up reading the data folder) or an empty one. Repetitions of the
// two alternate; medians are compared.
// Run under an X server: xvfb-run -a -s "-screen 0 2048x768x24" ./bench_startup [DATA_FOLDER or ""] [repetitions, default 5]
// The default data folder is the demo data that tools/make_data.sh makes (made when missing).
#include "testApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const childRole = "--startup-child";  // first argument of a started copy

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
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

// What a started copy reports through its pipe.
struct ChildReport {
    double setupStartAt = 0;    // monotonic time when the window was open and the start-up began
    double setupSeconds = 0;    // the runner's start-up (set-up and first update)
    double firstFrameAt = 0;    // monotonic time when the first frame had been drawn
    int clipFolders = 0;        // clip folders the program listed (0 for the bare window)
};

// The started copy: opens the window as the program's entry does, runs the start-up and one frame.
int runChild(const std::string& role, int reportFd) {
    alarm(120);  // a start-up that hangs ends the copy instead of the benchmark
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 2048, 768, OF_GAME_MODE);
    ofSetWindowTitle("Ondaluz");
    ofSetWindowPosition(0, 0);
    testApp* program = role == "program" ? new testApp() : nullptr;
    ofBaseApp* app = program ? program : new ofBaseApp();
    ChildReport report;
    report.setupStartAt = monotonicSeconds();
    ofRunAppForTesting(app);
    report.setupSeconds = monotonicSeconds() - report.setupStartAt;
    ofStepFrameForTesting();
    glFinish();
    report.firstFrameAt = monotonicSeconds();
    report.clipFolders = program ? program->videoFolderCount : 0;
    const bool written = write(reportFd, &report, sizeof report) == (ssize_t)sizeof report;
    std::fflush(stdout);
    _exit(written ? 0 : 1);  // the copy's work is done: no clean-up of players and textures
}

struct Run {
    double firstFrameSeconds = 0;  // from just before fork to the first frame drawn
    double windowSeconds = 0;      // from just before fork to the window being open
    double setupSeconds = 0;
    double frameSeconds = 0;       // the first frame after the start-up (idle step and display)
    double peakMiB = 0;            // the copy's peak resident memory
    int clipFolders = 0;
    bool ok = false;
};

// Starts a copy of this executable in the role, inside a scratch folder that links the data folder.
Run startCopy(const std::string& role, const std::string& data) {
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
    const double start = monotonicSeconds();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (chdir(scratch) != 0) _exit(2);
        // The copy's console output (the program's log lines) is not the benchmark's.
        if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
        const std::string fd = std::to_string(fds[1]);
        execl(self, self, childRole, role.c_str(), fd.c_str(), (char*)nullptr);
        _exit(3);
    }
    close(fds[1]);
    ChildReport report;
    const bool reported = child > 0 && read(fds[0], &report, sizeof report) == (ssize_t)sizeof report;
    close(fds[0]);
    int status = 0;
    struct rusage usage{};
    if (child > 0) wait4(child, &status, 0, &usage);
    std::system((std::string("rm -rf '") + scratch + "'").c_str());
    run.ok = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.firstFrameSeconds = report.firstFrameAt - start;
    run.windowSeconds = report.setupStartAt - start;
    run.setupSeconds = report.setupSeconds;
    run.frameSeconds = report.firstFrameAt - report.setupStartAt - report.setupSeconds;
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.clipFolders = report.clipFolders;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], childRole) == 0) return runChild(argv[2], std::atoi(argv[3]));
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
    std::vector<double> bareFirst, programFirst, bareWindow, programWindow, programSetup, bareFrame, programFrame;
    std::vector<double> barePeak, programPeak;
    int clipFolders = 0;
    for (int rep = 0; rep < repetitions; ++rep) {
        // The two alternate, each starting every other repetition.
        for (int k = 0; k < 2; ++k) {
            const bool program = (rep + k) % 2 == 1;
            const Run run = startCopy(program ? "program" : "bare", data);
            if (!run.ok) {
                std::fprintf(stderr, "the %s copy did not report its first frame\n", program ? "program" : "bare window");
                return 1;
            }
            if (program) {
                programFirst.push_back(run.firstFrameSeconds);
                programWindow.push_back(run.windowSeconds);
                programSetup.push_back(run.setupSeconds);
                programFrame.push_back(run.frameSeconds);
                programPeak.push_back(run.peakMiB);
                clipFolders = run.clipFolders;
            } else {
                bareFirst.push_back(run.firstFrameSeconds);
                bareWindow.push_back(run.windowSeconds);
                bareFrame.push_back(run.frameSeconds);
                barePeak.push_back(run.peakMiB);
            }
        }
    }
    std::printf("data folder: %s (%d clip folders)\n", data.c_str(), clipFolders);
    std::printf("%d repetitions, alternating                     median      min\n", repetitions);
    std::printf("bare window: start -> first frame drawn       %7.3f s  %7.3f s\n", median(bareFirst), minimum(bareFirst));
    std::printf("program: start -> first frame drawn           %7.3f s  %7.3f s\n", median(programFirst),
                minimum(programFirst));
    std::printf("bare window: start -> window open             %7.3f s  %7.3f s\n", median(bareWindow), minimum(bareWindow));
    std::printf("program: start -> window open                 %7.3f s  %7.3f s\n", median(programWindow),
                minimum(programWindow));
    std::printf("program: set-up and first update              %7.3f s  %7.3f s\n", median(programSetup),
                minimum(programSetup));
    std::printf("bare window: first frame after start-up       %7.3f s  %7.3f s\n", median(bareFrame), minimum(bareFrame));
    std::printf("program: first frame after start-up           %7.3f s  %7.3f s\n", median(programFrame),
                minimum(programFrame));
    std::printf("bare window: peak resident memory             %7.1f MB\n", median(barePeak));
    std::printf("program: peak resident memory                 %7.1f MB\n", median(programPeak));
    const double ratio = median(bareFirst) > 0 ? median(programFirst) / median(bareFirst) : 0.0;
    std::printf("startup: ratio %.2f against bare window (goal 3.00)\n", ratio);
    return 0;
}
