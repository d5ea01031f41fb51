// Opens 91 clips the way set-up does (16 slot clips, 30 copies of the empty-cell clip for Tramova,
// 45 browser clips: every open issued first, then the first frames asked for) and, in the same
// run, the same 91 clips opened by a minimal GStreamer pipeline written here (filesrc ! decodebin
// ! videoconvert ! appsink, all set to PAUSED at once, then every preroll awaited). Each side runs
// in a fresh process, the two interleaved, so each pays its own start-up and holds only its own
// clips. Prints every repetition, the medians, and one line per goal.
//
// Usage: bench_video_open [repetitions]   (default 5)
#include "gst_support.h"
#include "media_fixtures.h"
#include "ofVideoPlayer.h"

#include <gst/app/gstappsink.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int SlotClips = 16, TramovaClips = 30, BrowserClips = 45;  // set-up's opens
constexpr int SlotClipsWithSound = 4;   // a share of the slot clips carries a sound track
constexpr double WallGoal = 1.2, MemoryGoal = 1.5;
constexpr int PrerollBoundMs = 20000;   // the baseline's wait for one clip

// The clip files of one run, in set-up's order.
struct ClipSet {
    std::vector<std::string> slots, tramova, browser;
    std::vector<std::string> all() const {
        std::vector<std::string> files = slots;
        files.insert(files.end(), tramova.begin(), tramova.end());
        files.insert(files.end(), browser.begin(), browser.end());
        return files;
    }
};

ClipSet clipSet(const std::string& dir) {
    ClipSet set;
    for (int i = 0; i < SlotClips; ++i) set.slots.push_back(dir + "/slot" + std::to_string(i) + ".avi");
    for (int i = 0; i < TramovaClips; ++i) set.tramova.push_back(dir + "/null.mov");
    for (int i = 0; i < BrowserClips; ++i) set.browser.push_back(dir + "/browser" + std::to_string(i) + ".avi");
    return set;
}

bool makeClips(const std::string& dir) {
    std::string silent = dir + "/base.avi", toned = dir + "/toned.avi";
    if (!mediafix::writeRampClip(silent, 320, 240, 75, 25) ||
        !mediafix::writeSolidClip(toned, 320, 240, 75, 25, 40, 120, 200, true) ||
        !mediafix::writeSolidClip(dir + "/null.mov", 64, 48, 25, 25, 0, 0, 0))
        return false;
    ClipSet set = clipSet(dir);
    // Copies: the clips differ only in name, every open is still a pipeline of its own.
    for (int i = 0; i < SlotClips; ++i) {
        const std::string& from = i < SlotClipsWithSound ? toned : silent;
        if (!mediafix::writeTruncatedCopy(from, set.slots[i], mediafix::fileSize(from))) return false;
    }
    for (auto& name : set.browser)
        if (!mediafix::writeTruncatedCopy(silent, name, mediafix::fileSize(silent))) return false;
    return true;
}

// A figure of this process from /proc/self/status ("VmRSS", "VmHWM", "Threads"), KiB or count.
long statusField(const char* name) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long value = 0;
    size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') value = std::atol(line + length + 1);
    std::fclose(status);
    return value;
}

double processorSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What one side measured.
struct Figures {
    double wallMs = 0;       // first open issued .. every first frame ready
    double cpuMs = 0;        // processor time of the process over the same span
    long heldKiB = 0;        // resident memory with all clips open, less the figure before the opens
    long peakKiB = 0;        // the process's peak resident memory
    long threads = 0;        // threads while every clip is open
    int ready = 0;           // clips that showed a first frame
    double oneMs = 0;        // players only: one clip opened alone to its first frame
};

// The players side: the calls set-up makes, in its order.
Figures openWithPlayers(const ClipSet& set) {
    {  // warm-up: plugins, the audio sink probe, the worker pool
        ofVideoPlayer warm, warmSound;
        warm.loadMovie(set.browser[0]);
        warmSound.loadMovie(set.slots[0]);
        warm.getPixels();
        warmSound.getPixels();
    }
    Figures f;
    auto oneStart = Clock::now();
    {
        ofVideoPlayer one;
        one.loadMovie(set.browser[1]);
        one.getPixels();
    }
    f.oneMs = std::chrono::duration<double, std::milli>(Clock::now() - oneStart).count();
    long before = statusField("VmRSS");
    double cpuStart = processorSeconds();
    auto start = Clock::now();
    std::vector<std::unique_ptr<ofVideoPlayer>> slots, tramova, browser;
    for (auto& name : set.slots) {
        ofVideoPlayer* p = slots.emplace_back(new ofVideoPlayer).get();
        p->loadMovie(name);
        p->setLoopState(OF_LOOP_NORMAL);
        p->idleMovie();
    }
    for (auto& name : set.tramova) {
        ofVideoPlayer* p = tramova.emplace_back(new ofVideoPlayer).get();
        p->loadMovie(name);
        p->idleMovie();
    }
    for (auto& name : set.browser) {
        ofVideoPlayer* p = browser.emplace_back(new ofVideoPlayer).get();
        p->loadMovie(name);
        p->setLoopState(OF_LOOP_NORMAL);
    }
    // The browser is drawn (paused, idled, first frames), then the slots and Tramova cells.
    for (auto& p : browser) p->setSpeed(0);
    for (auto* group : {&browser, &slots, &tramova})
        for (auto& p : *group) {
            p->idleMovie();
            if (p->getPixels() != nullptr) ++f.ready;
        }
    f.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.cpuMs = (processorSeconds() - cpuStart) * 1000.0;
    f.heldKiB = statusField("VmRSS") - before;
    f.peakKiB = statusField("VmHWM");
    f.threads = statusField("Threads");
    return f;
}

// The baseline: decodebin's video pad goes to the converter.
void linkVideo(GstElement*, GstPad* pad, gpointer convert) {
    GstPad* sinkPad = gst_element_get_static_pad(static_cast<GstElement*>(convert), "sink");
    if (!gst_pad_is_linked(sinkPad)) {
        GstCaps* caps = gst_pad_query_caps(pad, nullptr);
        if (caps != nullptr && gst_caps_get_size(caps) > 0 &&
            g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/"))
            gst_pad_link(pad, sinkPad);
        if (caps != nullptr) gst_caps_unref(caps);
    }
    gst_object_unref(sinkPad);
}

GstElement* minimalPipeline(const std::string& file) {
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* decode = gst_element_factory_make("decodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    g_object_set(source, "location", file.c_str(), nullptr);
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", nullptr);
    g_object_set(sink, "caps", caps, "max-buffers", 1, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(pipeline), source, decode, convert, sink, nullptr);
    gst_element_link(source, decode);
    gst_element_link(convert, sink);
    g_signal_connect(decode, "pad-added", G_CALLBACK(linkVideo), convert);
    return pipeline;
}

Figures openMinimal(const ClipSet& set) {
    {  // the same warm-up
        for (const std::string& file : {set.browser[0], set.slots[0]}) {
            GstElement* warm = minimalPipeline(file);
            gst_element_set_state(warm, GST_STATE_PAUSED);
            gst_element_get_state(warm, nullptr, nullptr, (GstClockTime)PrerollBoundMs * GST_MSECOND);
            gst_element_set_state(warm, GST_STATE_NULL);
            gst_object_unref(warm);
        }
    }
    Figures f;
    long before = statusField("VmRSS");
    double cpuStart = processorSeconds();
    auto start = Clock::now();
    std::vector<GstElement*> pipelines;
    for (const std::string& file : set.all()) {
        pipelines.push_back(minimalPipeline(file));
        gst_element_set_state(pipelines.back(), GST_STATE_PAUSED);
    }
    for (GstElement* pipeline : pipelines) {
        if (gst_element_get_state(pipeline, nullptr, nullptr, (GstClockTime)PrerollBoundMs * GST_MSECOND) !=
            GST_STATE_CHANGE_SUCCESS)
            continue;
        GstIterator* sinks = gst_bin_iterate_sinks(GST_BIN(pipeline));
        GValue item = G_VALUE_INIT;
        if (gst_iterator_next(sinks, &item) == GST_ITERATOR_OK) {
            GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(g_value_get_object(&item)), 0);
            if (sample != nullptr) {
                ++f.ready;
                gst_sample_unref(sample);
            }
            g_value_unset(&item);
        }
        gst_iterator_free(sinks);
    }
    f.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.cpuMs = (processorSeconds() - cpuStart) * 1000.0;
    f.heldKiB = statusField("VmRSS") - before;
    f.peakKiB = statusField("VmHWM");
    f.threads = statusField("Threads");
    for (GstElement* pipeline : pipelines) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    return f;
}

// Runs one side in a fresh process of this program and reads its figures back.
bool runSide(const std::string& self, const std::string& side, const std::string& dir, Figures& f) {
    std::string command = "'" + self + "' --side " + side + " '" + dir + "'";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return false;
    int got = std::fscanf(child, "%lf %lf %ld %ld %ld %d %lf", &f.wallMs, &f.cpuMs, &f.heldKiB, &f.peakKiB,
                          &f.threads, &f.ready, &f.oneMs);
    return pclose(child) == 0 && got == 7;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--side") {
        if (!gstsupport::ensureInit()) return 1;
        ClipSet set = clipSet(argv[3]);
        Figures f = std::string(argv[2]) == "players" ? openWithPlayers(set) : openMinimal(set);
        std::printf("%.3f %.3f %ld %ld %ld %d %.3f\n", f.wallMs, f.cpuMs, f.heldKiB, f.peakKiB, f.threads, f.ready,
                    f.oneMs);
        std::fflush(stdout);
        std::_Exit(0);  // skip tearing down the open clips: not part of the figure
    }
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string dir = mediafix::makeScratchDir("bench-open");
    if (dir.empty() || !makeClips(dir)) {
        std::fprintf(stderr, "could not make the clips\n");
        return 1;
    }
    std::string self = argv[0];
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) self.assign(path, (size_t)length);

    const int total = SlotClips + TramovaClips + BrowserClips;
    std::printf("%d opens: %d slot clips (%d with sound), %d empty-cell clips, %d browser clips; %d repetitions\n",
                total, SlotClips, SlotClipsWithSound, TramovaClips, BrowserClips, repetitions);
    std::vector<double> wall[2], held[2], one;
    const char* sides[2] = {"players", "minimal"};
    bool ok = true;
    for (int rep = 0; rep < repetitions && ok; ++rep) {
        for (int s = 0; s < 2; ++s) {
            // Alternate which side goes first, so neither always runs on a warmer machine.
            int side = (rep % 2 == 0) ? s : 1 - s;
            Figures f;
            if (!runSide(self, sides[side], dir, f)) {
                std::fprintf(stderr, "the %s side did not finish\n", sides[side]);
                ok = false;
                break;
            }
            std::printf("run %d %-8s: %7.1f ms wall, %7.1f ms processor, %6.1f MiB held, peak %6.1f MiB, %3ld threads, %d/%d ready\n",
                        rep + 1, sides[side], f.wallMs, f.cpuMs, f.heldKiB / 1024.0, f.peakKiB / 1024.0, f.threads,
                        f.ready, total);
            if (f.ready != total) ok = false;
            wall[side].push_back(f.wallMs);
            if (side == 0) one.push_back(f.oneMs);
            held[side].push_back((double)f.heldKiB);
        }
    }
    mediafix::removeTree(dir);
    if (!ok) return 1;
    for (int side = 0; side < 2; ++side)
        std::printf("%-8s wall min %.1f ms, median %.1f ms; held min %.1f MiB, median %.1f MiB\n", sides[side],
                    minimum(wall[side]), median(wall[side]), minimum(held[side]) / 1024.0, median(held[side]) / 1024.0);
    std::printf("players: one clip alone opens in %.1f ms (median); all %d take %.1fx that\n",
                median(one), total, median(wall[0]) / median(one));
    std::printf("video open wall time: ratio %.2f against minimal decodebin pipeline (goal %.2f)\n",
                median(wall[0]) / median(wall[1]), WallGoal);
    std::printf("video open memory: ratio %.2f against minimal decodebin pipeline (goal %.2f)\n",
                median(held[0]) / median(held[1]), MemoryGoal);
    return 0;
}
