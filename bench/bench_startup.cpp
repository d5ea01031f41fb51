// Start-up cost on the demo data: time from process start to the first frame drawn, the set-up
// alone, the mean frame time of the next frames, and the peak memory.
// Run under an X server: xvfb-run -a -s "-screen 0 2048x768x24" ./bench_startup [DATA_FOLDER]
#include "gl_test_context.h"
#include "testApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Seconds since this process started (from /proc, 10 ms resolution).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or parentheses, so
    // counting fields is reliable only after the last closing one.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the space after it, which makes the first word read field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        // Field 22 is the start time of the process in clock ticks since boot.
        if (i == 22) startTicks = std::stoull(field);
    }
    struct timespec now;
    // The boot-time clock also counts time spent suspended, as the start time does, so the two can
    // be subtracted.
    clock_gettime(CLOCK_BOOTTIME, &now);
    double nowSeconds = now.tv_sec + now.tv_nsec / 1e9;
    // For example, 12345 ticks at 100 per second are 123.45 s; with the clock at 124.10 s the
    // process is 0.65 s old.
    return nowSeconds - (double)startTicks / (double)sysconf(_SC_CLK_TCK);
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = argc > 1 ? argv[1] : ONDALUZ_TEST_DATA;
    // mkdtemp() writes the final name over the X characters, so this must be a writable array.
    char scratch[] = "/tmp/ondaluz_bench_XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    std::string link = std::string("ln -s '") + data + "' '" + scratch + "/data'";
    // Makes the scratch folder the working directory, so the relative path "data" leads to the
    // demo data through the link.
    if (std::system(link.c_str()) != 0 || chdir(scratch) != 0) return 1;
    if (!gltest::ensureContext()) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    double contextReady = secondsSinceProcessStart();
    auto setupStart = std::chrono::steady_clock::now();
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    double setupSeconds = since(setupStart);
    ofStepFrameForTesting();
    // Waits until the first frame is really rendered before its time is taken.
    glFinish();
    double firstFrame = secondsSinceProcessStart();
    auto framesStart = std::chrono::steady_clock::now();
    const int frames = 120;
    for (int i = 0; i < frames; ++i) ofStepFrameForTesting();
    double perFrame = since(framesStart) / frames;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process start -> GL context:        %.3f s\n", contextReady);
    std::printf("set-up and first update:            %.3f s\n", setupSeconds);
    std::printf("process start -> first frame drawn: %.3f s (target 2 s)\n", firstFrame);
    std::printf("mean frame time over %d frames:    %.1f ms (paced to 16 ms)\n", frames, perFrame * 1000.0);
    // Linux reports ru_maxrss in KiB, hence the division by 1024.
    std::printf("peak resident memory:               %.1f MB\n", usage.ru_maxrss / 1024.0);
    std::printf("clips: %d folders, %d clips in folder 0, %d browser players\n", app->videoFolderCount, app->clipCount,
                app->browserPlayers.count);
    // _exit() does not flush stdio buffers, so the results must be written out here.
    std::fflush(stdout);
    std::system((std::string("rm -rf '") + scratch + "'").c_str());
    // Ends the process without running destructors or exit handlers; the app is never deleted.
    _exit(0);
}
