// Layouts at the limits the GUI keeps their counts within, in the program on the demo data:
// - the main screen with the shipped main layout plus one panel holding a 16 x 16 matrix with
//   every pad on, a scope of 2048 samples and a points editor of 512 points, against the shipped
//   main layout alone: the frame rate at the program's own 60 fps pacing (ratio of frame
//   periods, goal 1.05) and the work per frame without pacing (update, draw and presentation;
//   goal 1.10), with the same ratio of the process's processor time, steadier on a busy machine.
//   The two layouts are loaded in turn; each repetition's ratio is taken and the median reported;
// - the heap kept by each load (replaced panels are never freed, by design) of the largest
//   layout the limits allow and of the shipped main layout, measured with mallinfo2 over 50 loads;
// - the heap in use after 500 screen switches to the largest bounded layout, against a fixed
//   figure of 500 x 160 kB (goal 1.00);
// - the load times of layouts far beyond the limits (cut or refused, and shown in one line each).
// Run under an X server: xvfb-run -a -s "-screen 0 2048x768x24" ./bench_layout_bounds [repetitions] [DATA_FOLDER]
#include "bounded_layouts.h"
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofAppRunner.h"
#include "ofxGui.h"
#include "process_memory.h"
#include "testApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return (bool)out;
}

const char* kMainLayout = "gui_OZ_Eng.xml";  // the main screen's layout in English

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

struct FrameTime {
    double wallMs;  // wall time per frame
    double cpuMs;   // processor time of the process (every thread, the renderer's included) per frame
};

// Time per frame over `frames` frames of the running program.
FrameTime frameTime(int frames) {
    auto start = Clock::now();
    const double cpu0 = processCpuMs();
    for (int i = 0; i < frames; ++i) ofStepFrameForTesting();
    return {msSince(start) / frames, (processCpuMs() - cpu0) / frames};
}

// Heap kept per load of a layout, over `loads` loads after a first one.
double keptPerLoadBytes(ofxGui* gui, const std::string& file, int loads) {
    gui->loadLayout(file);
    const long long before = procmem::heapInUseBytes();
    for (int i = 0; i < loads; ++i) gui->loadLayout(file);
    return (double)(procmem::heapInUseBytes() - before) / loads;
}

// How long one load of a layout text takes, in milliseconds.
double loadMs(ofxGui* gui, const std::string& file) {
    auto start = Clock::now();
    gui->loadLayout(file);
    return msSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string demo = argc > 2 ? argv[2] : ONDALUZ_TEST_DATA;
    if (!gltest::ensureContext()) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    // A data folder of links to the demo data, plus the layouts written here.
    const std::string root = mediafix::makeScratchDir("bench_layout_bounds");
    const std::string data = root + "/data";
    const std::string link = "mkdir -p '" + data + "' && for f in '" + demo + "'/*; do ln -s \"$f\" '" + data + "'/; done";
    const std::string mainText = readText(demo + "/" + kMainLayout);
    if (std::system(link.c_str()) != 0 || mainText.empty() || chdir(root.c_str()) != 0) {
        std::fprintf(stderr, "cannot make a data folder from %s\n", demo.c_str());
        return 1;
    }
    // The main layout with one more panel, at the bottom right of the control screen.
    std::string withBounded = mainText;
    std::string panel = boundedlayouts::panelLayout(boundedlayouts::matrixElement(70) +
                                                    boundedlayouts::scopeElement(80) +
                                                    boundedlayouts::pointsElement(90), 1700, 100);
    panel = panel.substr(panel.find("<OBJECT>"), panel.rfind("</UI>") - panel.find("<OBJECT>"));
    withBounded.insert(withBounded.rfind("</UI>"), panel);
    writeText(data + "/main_bounded.xml", withBounded);
    writeText(data + "/largest.xml", boundedlayouts::largestBoundedLayout());
    writeText(data + "/huge_counts.xml",
              boundedlayouts::panelLayout("<OBJECT><TYPE>MATRIX</TYPE><WIDTH>256</WIDTH><HEIGHT>256</HEIGHT>"
                                          "<XGRID>2147483647</XGRID><YGRID>2147483647</YGRID></OBJECT>"
                                          "<OBJECT><TYPE>SCOPE</TYPE><WIDTH>256</WIDTH><HEIGHT>100</HEIGHT>"
                                          "<LENGTH>2147483647</LENGTH></OBJECT>"));
    writeText(data + "/pads_20000.xml", boundedlayouts::panelLayout(boundedlayouts::matrixElement(70, 80)));
    writeText(data + "/deep_100000.xml", boundedlayouts::nestedLayout(100000));

    testApp* app = new testApp();
    ofRunAppForTesting(app);
    for (int i = 0; i < 100; ++i) ofStepFrameForTesting();  // past the splash and the frame-85 reload
    ofSetFrameRate(0);                                       // frames as fast as they draw
    ofxGui* gui = app->gui;

    std::vector<double> wallRatios, cpuRatios, rateRatios, mainMs, boundedMs, mainFps, boundedFps;
    const int frames = 60;
    for (int rep = 0; rep < repetitions; ++rep) {
        FrameTime work[2], paced[2];
        const char* files[2] = {kMainLayout, "main_bounded.xml"};
        for (int k = 0; k < 2; ++k) {
            gui->loadLayout(files[k]);
            ofSetFrameRate(0);  // as fast as the frames draw: the work per frame
            frameTime(5);
            work[k] = frameTime(frames);
            ofSetFrameRate(60);  // the program's own pacing: the frame rate a performer gets
            frameTime(5);
            paced[k] = frameTime(frames);
        }
        mainMs.push_back(work[0].wallMs);
        boundedMs.push_back(work[1].wallMs);
        mainFps.push_back(1000.0 / paced[0].wallMs);
        boundedFps.push_back(1000.0 / paced[1].wallMs);
        wallRatios.push_back(work[1].wallMs / work[0].wallMs);
        cpuRatios.push_back(work[1].cpuMs / work[0].cpuMs);
        rateRatios.push_back(paced[1].wallMs / paced[0].wallMs);
    }
    ofSetFrameRate(0);
    std::fflush(stdout);
    std::printf("main screen, %d repetitions of %d frames (medians): work per frame %.2f ms with the shipped main "
                "layout, %.2f ms with the bounded panel (processor time ratio %.2f); at the program's 60 fps pacing "
                "%.1f fps and %.1f fps\n", repetitions, frames, median(mainMs), median(boundedMs), median(cpuRatios),
                median(mainFps), median(boundedFps));

    const double keptMain = keptPerLoadBytes(gui, kMainLayout, 50);
    const double keptLargest = keptPerLoadBytes(gui, "largest.xml", 50);
    std::printf("heap kept per load: shipped main layout %.1f kB, largest bounded layout %.1f kB\n",
                keptMain / 1024.0, keptLargest / 1024.0);

    const long long before = procmem::heapInUseBytes();
    for (int i = 0; i < 500; ++i) gui->loadLayout("largest.xml");
    const double grown = (double)(procmem::heapInUseBytes() - before);
    const double allowed = 500.0 * 160 * 1024;
    std::printf("500 switches to the largest bounded layout: heap +%.1f MB\n", grown / (1024.0 * 1024.0));

    std::printf("load times: counts of 2147483647 %.1f ms, 20480 PAD elements %.1f ms, 100000 levels deep %.1f ms\n",
                loadMs(gui, "huge_counts.xml"), loadMs(gui, "pads_20000.xml"), loadMs(gui, "deep_100000.xml"));

    std::printf("bounded widgets frame rate: ratio %.2f against shipped main layout (goal 1.05)\n", median(rateRatios));
    std::printf("bounded widgets work per frame: ratio %.2f against shipped main layout (goal 1.10)\n",
                median(wallRatios));
    std::printf("500 layout switches heap: ratio %.2f against 500 x 160 kB (goal 1.00)\n", grown / allowed);
    std::fflush(stdout);
    mediafix::removeTree(root);
    _exit(0);  // the program's own exit path is not under test here
}
