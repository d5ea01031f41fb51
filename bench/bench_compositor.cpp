// Frame time of the main screen's output with all eight layers on: four different 640 x 480
// clips, the camera from a test source, the 3D object, a picture and the text, previews on. Each
// frame runs the parts of the update that feed the layers (clip idling, camera grab, light
// painting), the compositing, the master fader and the presentation.
// Baselines from the same run: the same scene with every negative on against the plain scene
// (goal 1.15x), and the plain scene against a minimal textured-quad program written here (four
// uploads of 640 x 480 and eight blended quads per frame, presented the same way; goal 1.1x).
// The scenarios' repetitions are interleaved; a goal's ratio is the median over the repetitions
// of the ratio within each repetition, so a change of the machine's load between repetitions
// does not count as a difference between the scenarios.
// Usage: bench_compositor [seconds per repetition, default 2] [repetitions, default 7]
//        [plain|negatives|painting|minimal: that scenario only, for profiling; prints no goals]
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofSurface.h"
#include "testApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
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
            unsigned char* p = rgb + ((size_t)y * width + x) * 3;
            const int v = (x + y + frame * 8) & 255;
            p[0] = (unsigned char)v;
            p[1] = (unsigned char)(255 - v);
            p[2] = (unsigned char)(v / 2);
        }
    }
}

enum Scenario { Plain, Negatives, Painting, MinimalQuads, ScenarioCount };

const char* const scenarioKeys[ScenarioCount] = {"plain", "negatives", "painting", "minimal"};
const char* const scenarioNames[ScenarioCount] = {
    "all eight layers, previews on", "same, every negative on", "same, mirror and light painting",
    "minimal textured quads (4 uploads, 8 quads)"};

// The minimal program: four 640 x 480 textures refilled every frame and drawn blended at the
// output and in the preview area.
class MinimalQuadProgram {
public:
    MinimalQuadProgram() {
        glGenTextures(4, textures);
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 2; ++k) {
                frames[i][k].resize((size_t)640 * 480 * 3);
                paintMoving(i * 7 + k, 1, frames[i][k].data(), 640, 480);
            }
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 640, 480, 0, GL_RGB, GL_UNSIGNED_BYTE, frames[i][0].data());
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~MinimalQuadProgram() { glDeleteTextures(4, textures); }

    void frame(int number) {
        for (int i = 0; i < 4; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, frames[i][number & 1].data());
        }
        gltest::beginDirectFrame(0, 0, 0);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
        for (int i = 0; i < 4; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            quad(OutputLeft, 0, 640, 480);
            quad(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        ofSurfacePresent();
    }

private:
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
    GLuint textures[4] = {};                     // one per quad pair
    std::vector<unsigned char> frames[4][2];     // two pictures per texture, uploaded in turn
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

// One frame of the program's output.
void programFrame(testApp& app) {
    app.feedPlayingClips();
    app.grabCameraFrame();
    app.updateLightPainting();
    gltest::beginDirectFrame(0, 0, 0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    app.compositeOutput();
    glDisable(GL_BLEND);
    app.drawMasterFader();
    ofSurfacePresent();
}

struct Sample {
    double wallMs;  // wall time per frame
    double cpuMs;   // processor time of the process (every thread) per frame
};

// Runs a scenario for a while after a short warm-up (which allocates its textures and buffers).
Sample runScenario(testApp& app, MinimalQuadProgram& minimal, Scenario scenario, double duration) {
    int number = 0;
    auto frame = [&] {
        if (scenario == MinimalQuads) minimal.frame(number);
        else programFrame(app);
        ++number;
    };
    if (scenario != MinimalQuads) configure(app, scenario);
    for (int i = 0; i < 10; ++i) frame();
    glFinish();
    const double wall0 = seconds(CLOCK_MONOTONIC);
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    int frames = 0;
    while (seconds(CLOCK_MONOTONIC) - wall0 < duration) {
        frame();
        ++frames;
    }
    glFinish();
    const double wall = seconds(CLOCK_MONOTONIC) - wall0;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    return Sample{wall * 1000.0 / frames, cpu * 1000.0 / frames};
}

// Builds the scene: every layer on, four clips, the camera, the model, a picture and the text.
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
        if (!mediafix::writeClip(clip, 640, 480, 60, 30, paintLayer)) {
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
    return true;
}

// The median over the repetitions of the scenario's wall time per frame against the baseline's.
double medianRatio(const std::vector<Sample>& scenario, const std::vector<Sample>& baseline) {
    std::vector<double> ratios;
    for (size_t i = 0; i < scenario.size() && i < baseline.size(); ++i) {
        if (baseline[i].wallMs > 0) ratios.push_back(scenario[i].wallMs / baseline[i].wallMs);
    }
    return median(ratios);
}

void printGoal(const char* name, const std::vector<Sample>& scenario, const std::vector<Sample>& baseline,
               const char* baselineName, double goal) {
    std::printf("%s: ratio %.2f against %s (goal %.2f)\n", name, medianRatio(scenario, baseline), baselineName, goal);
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
    std::printf("%d repetitions of %.1f s each, interleaved; wall and processor time per frame\n", repetitions, duration);
    std::printf("scenario                                        median wall ms  min wall ms  median cpu ms\n");
    for (int s = 0; s < ScenarioCount; ++s) {
        if (samples[s].empty()) continue;
        std::vector<double> wall, cpu;
        for (const Sample& sample : samples[s]) {
            wall.push_back(sample.wallMs);
            cpu.push_back(sample.cpuMs);
        }
        std::printf("%-46s  %12.2f  %11.2f  %13.2f\n", scenarioNames[s], median(wall),
                    *std::min_element(wall.begin(), wall.end()), median(cpu));
    }
    std::printf("target: 60 fps (16.7 ms per frame)\n");
    if (only.empty()) {
        printGoal("negatives", samples[Negatives], samples[Plain], "plain scene", 1.15);
        printGoal("plain", samples[Plain], samples[MinimalQuads], "minimal textured quads", 1.10);
    }
    std::fflush(stdout);
    minimal.reset();
    app.reset();
    mediafix::removeTree(folder);
    return 0;
}
