// Frame time of the main screen's output with all eight layers on: four different 640 x 480
// clips at 30 frames a second, the camera from a test source, the 3D object, a picture and the
// text, previews on. Each frame runs the parts of the update that feed the layers (clip idling,
// camera grab, light painting), the compositing, the master fader and the presentation; the
// "main screen" scenario also draws the control screen (the 1024 x 768 interface picture, the 16
// slot thumbnails, 8 clips in the browser, bank bars, LEDs and the text box) before the output.
// Baselines from the same run: the same scene with every negative on against the plain scene
// (goal 1.15x), and the plain scene against a minimal textured-quad program written here (four
// 640 x 480 textures that take a new picture each when the clips' 30 fps clock moves on, as the
// program uploads only new clip frames, and eight blended quads per frame, presented the same
// way; goals 1.1x in wall time and 1.3x in processor time). The main screen is compared with the
// minimal program drawing a stand-in control screen as well (a 1024 x 768 picture and 24
// thumbnails, 4 of them the live textures), with the same goals.
// Processor time is the whole process's (decoding and renderer threads included); the shares
// of the main thread, the renderer's threads and the others are shown beside it, and the clip
// frames uploaded per second tell that both sides upload the same frames.
// The scenarios' repetitions are interleaved; a goal's ratio is the median over the repetitions
// of the ratio within each repetition, so a change of the machine's load between repetitions
// does not count as a difference between the scenarios.
// Usage: bench_compositor [seconds per repetition, default 2] [repetitions, default 7]
//        [plain|negatives|painting|minimal|main|minimal-main: that scenario only, for profiling; prints no goals]
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofSurface.h"
#include "testApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Takes the clock as a parameter so that one helper reads both wall time (CLOCK_MONOTONIC) and the
// processor time of the whole process (CLOCK_PROCESS_CPUTIME_ID).
double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

constexpr int ClipRate = 30;                 // frames per second of the scene's clips
constexpr int ClipWidth = 640;               // size of the clips and of the minimal program's textures
constexpr int ClipHeight = 480;
constexpr int StandInThumbnails = 24;        // the stand-in control screen's thumbnails: 16 slots, 8 browser cells
constexpr int StandInLiveThumbnails = 4;     // of those, the slots of the playing clips (bank 0)

// Processor time so far of the renderer's threads (Mesa's llvmpipe rasterizers), from the
// kernel's per-thread counts (clock ticks).
double rendererThreadsCpuSeconds() {
    double ticks = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        char name[64] = {};
        FILE* comm = std::fopen((task + "/comm").c_str(), "r");
        if (!comm) continue;
        const bool named = std::fgets(name, sizeof name, comm) != nullptr;
        std::fclose(comm);
        if (!named || std::strncmp(name, "llvmpipe", 8) != 0) continue;
        FILE* stat = std::fopen((task + "/stat").c_str(), "r");
        if (!stat) continue;
        char line[1024] = {};
        const bool read = std::fgets(line, sizeof line, stat) != nullptr;
        std::fclose(stat);
        const char* rest = read ? std::strrchr(line, ')') : nullptr;  // the fields after the name
        unsigned long user = 0, system = 0;
        if (rest && std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) == 2) {
            ticks += (double)(user + system);
        }
    }
    closedir(tasks);
    return ticks / (double)sysconf(_SC_CLK_TCK);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Diagonal stripes that move, so every frame differs.
void paintMoving(int frame, int, unsigned char* rgb, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are packed without padding, three bytes per pixel. The cast makes the offset
            // size_t arithmetic from the first multiplication on.
            unsigned char* p = rgb + ((size_t)y * width + x) * 3;
            // The mask wraps the sum to 0..255, and a step of 8 per frame brings the pattern back
            // after 32 frames. For example x = 10, y = 20, frame = 3 gives v = 54 and the pixel
            // (54, 201, 27).
            const int v = (x + y + frame * 8) & 255;
            p[0] = (unsigned char)v;
            p[1] = (unsigned char)(255 - v);
            p[2] = (unsigned char)(v / 2);
        }
    }
}

enum Scenario { Plain, Negatives, Painting, MinimalQuads, ControlAndOutput, MinimalControlAndOutput, ScenarioCount };

const char* const scenarioKeys[ScenarioCount] = {"plain", "negatives", "painting", "minimal", "main", "minimal-main"};
const char* const scenarioNames[ScenarioCount] = {
    "all eight layers, previews on", "same, every negative on", "same, mirror and light painting",
    "minimal textured quads (4 at 30 fps, 8 quads)", "main screen: control screen and output",
    "minimal quads and stand-in control screen"};

// Where the stand-in control screen's thumbnail k is drawn: the 16 slots (bank columns, layer
// rows) as the control screen places them, then browser cells of the first row and a half.
void standInThumbnailPlace(int k, float& x, float& y) {
    if (k < 16) {
        x = 395.0f + 70.0f * (float)(k / 4);
        y = 10.0f + 192.0f * (float)(k % 4);
    } else {
        x = 10.0f + 70.0f * (float)((k - 16) % 5);
        y = 200.0f + 54.0f * (float)((k - 16) / 5);
    }
}

// The minimal program: four 640 x 480 textures drawn blended at the output and in the preview
// area, each taking a new picture when the clips' clock moves on a frame; with the control
// screen, first a 1024 x 768 picture and 24 thumbnails (still textures but for the live four).
class MinimalQuadProgram {
public:
    MinimalQuadProgram() {
        glGenTextures(4, textures);
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 2; ++k) {
                frames[i][k].resize((size_t)ClipWidth * ClipHeight * 3);
                paintMoving(i * 7 + k, 1, frames[i][k].data(), ClipWidth, ClipHeight);
            }
            makeTexture(textures[i], frames[i][0].data(), ClipWidth, ClipHeight);
        }
        std::vector<unsigned char> picture((size_t)1024 * 768 * 3);
        paintMoving(3, 1, picture.data(), 1024, 768);
        glGenTextures(1, &controlPicture);
        makeTexture(controlPicture, picture.data(), 1024, 768);
        glGenTextures(StandInThumbnails - StandInLiveThumbnails, stillThumbnails);
        for (GLuint& thumbnail : stillThumbnails) makeTexture(thumbnail, frames[0][1].data(), ClipWidth, ClipHeight);
        clockStart = seconds(CLOCK_MONOTONIC);
    }
    ~MinimalQuadProgram() {
        glDeleteTextures(4, textures);
        glDeleteTextures(1, &controlPicture);
        glDeleteTextures(StandInThumbnails - StandInLiveThumbnails, stillThumbnails);
    }

    // Draws and presents one frame; returns the textures that took a new picture.
    int frame(bool controlScreen) {
        const int uploads = uploadNewFrames();
        gltest::beginDirectFrame(0, 0, 0);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (controlScreen) drawControlScreen();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
        for (int i = 0; i < 4; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            quad(OutputLeft, 0, ClipWidth, ClipHeight);
            quad(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        ofSurfacePresent();
        return uploads;
    }

private:
    static void makeTexture(GLuint texture, const unsigned char* rgb, int width, int height) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // A new picture into each texture once per frame of the clips' clock, none in between.
    int uploadNewFrames() {
        const long clipFrame = (long)((seconds(CLOCK_MONOTONIC) - clockStart) * ClipRate);
        if (clipFrame == uploadedFrame) return 0;
        uploadedFrame = clipFrame;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < 4; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ClipWidth, ClipHeight, GL_RGB, GL_UNSIGNED_BYTE,
                            frames[i][clipFrame & 1].data());
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        return 4;
    }

    // The picture opaque, then the thumbnails; the slots of bank 0 show the live textures.
    void drawControlScreen() {
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBindTexture(GL_TEXTURE_2D, controlPicture);
        quad(0, 0, 1024, 768);
        for (int k = 0; k < StandInThumbnails; ++k) {
            float x = 0, y = 0;
            standInThumbnailPlace(k, x, y);
            glBindTexture(GL_TEXTURE_2D, k < StandInLiveThumbnails ? textures[k] : stillThumbnails[k - StandInLiveThumbnails]);
            quad(x, y, 64, 48);
        }
    }

    static void quad(float x, float y, float w, float h) {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(x, y);
        glTexCoord2f(1, 0);
        glVertex2f(x + w, y);
        glTexCoord2f(1, 1);
        glVertex2f(x + w, y + h);
        glTexCoord2f(0, 1);
        glVertex2f(x, y + h);
        glEnd();
    }
    GLuint textures[4] = {};                     // one per quad pair, live
    std::vector<unsigned char> frames[4][2];     // two pictures per texture, uploaded in turn
    GLuint controlPicture = 0;                   // the stand-in control screen's 1024 x 768 picture
    GLuint stillThumbnails[StandInThumbnails - StandInLiveThumbnails] = {};  // thumbnails that never change
    double clockStart = 0;                       // when the clips' clock started
    long uploadedFrame = -1;                     // the clips' frame the textures hold
};

// Sets the layer fields a scenario differs in.
void configure(testApp& app, Scenario scenario) {
    for (int i = 0; i < 8; ++i) app.layerInvert[i] = scenario == Negatives ? 1 : -1;
    const bool painting = scenario == Painting;
    app.cameraMirror = painting ? 1 : 0;
    app.lightPainting = painting;
    app.lightPaintFeedback = painting;
    app.lightPaintStretchX = painting ? 1.0f : 0.0f;
    app.lightPaintStretchSpeed = painting ? 0.1f : 0.0f;
}

// The playing clips that took a new frame in their last idle step.
int newClipFrames(testApp& app) {
    int count = 0;
    for (int layer = 0; layer < 4; ++layer) {
        if (ofVideoPlayer* clip = app.playingClip(layer)) count += clip->isFrameNew() ? 1 : 0;
    }
    return count;
}

// One frame of the program's output, after its control screen when asked; returns the clip
// frames uploaded.
int programFrame(testApp& app, bool controlScreen) {
    app.feedPlayingClips();
    int uploads = newClipFrames(app);
    app.grabCameraFrame();
    app.updateLightPainting();
    gltest::beginDirectFrame(0, 0, 0);
    if (controlScreen) {
        app.drawMainControlScreen();  // idles the slots' clips again: a frame may arrive here
        uploads += newClipFrames(app);
        app.drawBrowserSection();
    }
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    app.compositeOutput();
    glDisable(GL_BLEND);
    app.drawMasterFader();
    ofSurfacePresent();
    return uploads;
}

struct Sample {
    double wallMs;          // wall time per frame
    double cpuMs;           // processor time of the process (every thread) per frame
    double mainCpuMs;       // processor time of the main thread per frame
    double rendererCpuMs;   // processor time of the renderer's threads per frame
    double otherCpuMs;      // processor time of every other thread (decoding, camera, workers) per frame
    double uploadsPerSecond;  // clip frames uploaded per second
};

bool isMinimal(Scenario scenario) { return scenario == MinimalQuads || scenario == MinimalControlAndOutput; }

// While the minimal program runs, the program's media must not run beside it (their decoding
// and camera threads would be counted to the minimal program and take processor from it): the
// layers' clips are paused and the camera is closed; both start again for the program.
void setProgramMediaRunning(testApp& app, bool running) {
    static bool mediaRunning = true;  // the scene starts with its clips playing and the camera open
    if (running == mediaRunning) return;
    mediaRunning = running;
    for (int layer = 0; layer < 4; ++layer) {
        if (ofVideoPlayer* clip = app.playingClip(layer)) {
            clip->setPaused(!running);
            clip->idleMovie();  // applies the state now
        }
    }
    if (running) app.grabber.initGrabber(app.cameraRequestWidth, app.cameraRequestHeight, true);  // waits for a frame
    else app.grabber.close();
}

// Runs a scenario for a while after a short warm-up (which allocates its textures and buffers).
Sample runScenario(testApp& app, MinimalQuadProgram& minimal, Scenario scenario, double duration) {
    const bool controlScreen = scenario == ControlAndOutput || scenario == MinimalControlAndOutput;
    auto frame = [&] { return isMinimal(scenario) ? minimal.frame(controlScreen) : programFrame(app, controlScreen); };
    setProgramMediaRunning(app, !isMinimal(scenario));
    if (!isMinimal(scenario)) configure(app, scenario);
    for (int i = 0; i < 10; ++i) frame();
    glFinish();
    const double wall0 = seconds(CLOCK_MONOTONIC);
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainCpu0 = seconds(CLOCK_THREAD_CPUTIME_ID);
    const double rendererCpu0 = rendererThreadsCpuSeconds();
    int frames = 0;
    long uploads = 0;
    while (seconds(CLOCK_MONOTONIC) - wall0 < duration) {
        uploads += frame();
        ++frames;
    }
    glFinish();
    const double wall = seconds(CLOCK_MONOTONIC) - wall0;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double mainCpu = seconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu0;
    const double rendererCpu = rendererThreadsCpuSeconds() - rendererCpu0;
    const double perFrame = 1000.0 / frames;
    return Sample{wall * perFrame, cpu * perFrame, mainCpu * perFrame, rendererCpu * perFrame,
                  std::max(0.0, cpu - mainCpu - rendererCpu) * perFrame,  // below 0 only by the ticks' rounding
                  uploads / wall};
}

// Opens the clip into a player that stays where it is, as the slots of other banks and the
// browser's cells do (they show their first frame and take no new ones).
void openStill(ofVideoPlayer& player, const std::string& clip) {
    player.loadMovie(clip);
    player.setLoopState(OF_LOOP_NORMAL);
    player.idleMovie();
}

// What the main control screen shows beside the output: the interface picture, the text box's
// font, the slots of banks 1 to 3 and 8 clips in the browser (the layers' clips again).
void buildControlScreen(testApp& app, const std::string& folder, const char* fontFile) {
    std::vector<unsigned char> picture((size_t)1024 * 768 * 3);
    paintMoving(3, 1, picture.data(), 1024, 768);
    app.interface.setFromPixels(picture.data(), 1024, 768, OF_IMAGE_COLOR);
    app.fontAriblk18.loadFont(fontFile, 18, true, true, false);
    const auto clip = [&](int k) { return folder + "/clip" + std::to_string(k % 4) + ".avi"; };
    for (int slot = 4; slot < 16; ++slot) {
        app.slotPlayers[slot].reset(1);
        app.currentClip[slot] = 0;
        openStill(app.slotPlayers[slot].players[0], clip(slot));
    }
    const int browserClips = StandInThumbnails - 16;
    app.browserPlayers.reset(browserClips);
    for (int k = 0; k < browserClips; ++k) openStill(app.browserPlayers.players[k], clip(k));
    app.clipCount = browserClips;
    app.browserEntries = browserClips;
    app.browserOriginX = 10;
    app.browserOriginY = 200;
    app.clipBrowser = 1;
}

// Builds the scene: every layer on, four clips, the camera, the model, a picture and the text,
// and the control screen around them.
bool buildScene(testApp& app, const std::string& folder) {
    app.outputWidth = 640;
    app.outputHeight = 480;
    app.screenMode = MainScreen;
    app.previewMonitor = 1;
    app.masterFader = 0.3f;
    for (int i = 0; i < 8; ++i) {
        app.layerOn[i] = 1;
        app.layerOpacity[i] = 0.8f;
        app.layerTint[0][i] = app.layerTint[1][i] = app.layerTint[2][i] = 1.0f;
        app.layerComposite[i] = i % 7;
        app.layerInvert[i] = -1;
    }
    app.videoNegativeBuffer.assign((size_t)640 * 480 * 3, 0);
    app.imageNegativeBuffer.assign((size_t)640 * 480 * 3, 0);
    for (int layer = 0; layer < 4; ++layer) {
        const std::string clip = folder + "/clip" + std::to_string(layer) + ".avi";
        // Each layer's stripes are shifted, so no two layers (nor their negatives) look alike.
        const auto paintLayer = [layer](int frame, int count, unsigned char* rgb, int width, int height) {
            paintMoving(frame + layer * 7, count, rgb, width, height);
        };
        if (!mediafix::writeClip(clip, ClipWidth, ClipHeight, 60, ClipRate, paintLayer)) {
            std::fprintf(stderr, "could not make %s\n", clip.c_str());
            return false;
        }
        app.slotPlayers[layer].reset(1);
        app.currentClip[layer] = 0;
        app.slotPlayers[layer].players[0].loadMovie(clip);
        app.slotPlayers[layer].players[0].setLoopState(OF_LOOP_NORMAL);
        app.slotPlayers[layer].players[0].play();
    }
    setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=ball", 1);
    app.initCamera();
    app.grabber.setVerbose(false);  // the camera is opened again between scenarios, without the details
    const std::string model = folder + "/cube.3ds";
    mediafix::write3ds(model);
    app.model3D.loadModel(model, 1.0f);
    app.model3DScale = 1.0f;
    app.model3DAxis = 1;
    app.model3DAngle = 30.0f;
    std::vector<unsigned char> picture((size_t)800 * 600 * 3);
    paintMoving(0, 1, picture.data(), 800, 600);
    app.images = std::make_unique<ofImage[]>(1);
    app.images[0].setFromPixels(picture.data(), 800, 600, OF_IMAGE_COLOR);
    app.imageCount = 1;
    const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    app.fontAriblk64.loadFont(fontFile, 64, true, true, false);
    app.textFont = 1;
    app.textX = 10;
    app.textY = 300;
    std::strcpy(app.textBuffer, "Ondaluz bench");
    buildControlScreen(app, folder, fontFile);
    return true;
}

// The ratios within each repetition of the scenario's time per frame against the baseline's.
std::vector<double> repetitionRatios(const std::vector<Sample>& scenario, const std::vector<Sample>& baseline,
                                     double Sample::*time) {
    std::vector<double> ratios;
    for (size_t i = 0; i < scenario.size() && i < baseline.size(); ++i) {
        if (baseline[i].*time > 0) ratios.push_back(scenario[i].*time / baseline[i].*time);
    }
    return ratios;
}

// The goal line: the median of the ratios within the repetitions; their range on a line before.
void printGoal(const char* name, const std::vector<Sample>& scenario, const std::vector<Sample>& baseline,
               const char* baselineName, double goal, double Sample::*time = &Sample::wallMs) {
    std::vector<double> ratios = repetitionRatios(scenario, baseline, time);
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %s: ratios within the repetitions %.2f .. %.2f\n", name, ratios.front(), ratios.back());
    std::printf("%s: ratio %.2f against %s (goal %.2f)\n", name, median(ratios), baselineName, goal);
}

// One column of the table: the median, minimum and maximum over the repetitions.
void printSpread(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& sample : samples) values.push_back(sample.*field);
    std::printf("  %6.2f [%5.2f,%6.2f]", median(values), *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const double duration = argc > 1 ? std::atof(argv[1]) : 2.0;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const std::string only = argc > 3 ? argv[3] : "";  // empty: every scenario
    if (!gltest::ensureContext()) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    const std::string folder = mediafix::makeScratchDir("bench_compositor");
    auto app = std::make_unique<testApp>();
    if (!buildScene(*app, folder)) return 1;
    auto minimal = std::make_unique<MinimalQuadProgram>();

    // Each repetition runs every scenario once, starting one scenario later than the last.
    std::vector<Sample> samples[ScenarioCount];
    for (int rep = 0; rep < repetitions; ++rep) {
        for (int k = 0; k < ScenarioCount; ++k) {
            const Scenario scenario = (Scenario)((rep + k) % ScenarioCount);
            if (!only.empty() && only != scenarioKeys[scenario]) continue;
            samples[scenario].push_back(runScenario(*app, *minimal, scenario, duration));
        }
    }
    std::fflush(stderr);
    std::printf("%d repetitions of %.1f s each, interleaved; per frame in ms, median [min, max]\n", repetitions, duration);
    std::printf("%-46s  %21s  %21s  %21s  %21s  %21s  %s\n", "scenario", "wall", "cpu, whole process",
                "cpu, main thread", "cpu, renderer threads", "cpu, other threads", "clip uploads/s");
    for (int s = 0; s < ScenarioCount; ++s) {
        if (samples[s].empty()) continue;
        std::printf("%-46s", scenarioNames[s]);
        printSpread(samples[s], &Sample::wallMs);
        printSpread(samples[s], &Sample::cpuMs);
        printSpread(samples[s], &Sample::mainCpuMs);
        printSpread(samples[s], &Sample::rendererCpuMs);
        printSpread(samples[s], &Sample::otherCpuMs);
        std::vector<double> uploads;
        for (const Sample& sample : samples[s]) uploads.push_back(sample.uploadsPerSecond);
        std::printf("  %8.1f\n", median(uploads));
    }
    std::printf("target: 60 fps (16.7 ms per frame)\n");
    if (only.empty()) {
        const char* minimalName = "minimal textured quads";
        const char* standInName = "minimal quads and stand-in control screen";
        printGoal("negatives", samples[Negatives], samples[Plain], "plain scene", 1.15);
        printGoal("plain", samples[Plain], samples[MinimalQuads], minimalName, 1.10);
        printGoal("plain cpu", samples[Plain], samples[MinimalQuads], minimalName, 1.30, &Sample::cpuMs);
        printGoal("main screen", samples[ControlAndOutput], samples[MinimalControlAndOutput], standInName, 1.10);
        printGoal("main screen cpu", samples[ControlAndOutput], samples[MinimalControlAndOutput], standInName, 1.30, &Sample::cpuMs);
    }
    std::fflush(stdout);
    minimal.reset();
    app.reset();
    mediafix::removeTree(folder);
    return 0;
}
