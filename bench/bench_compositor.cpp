// Frames per second and CPU time per frame of the main screen's output with all eight layers
// on: four different 640 x 480 clips, the camera from a test source, the 3D object, a picture and the
// text, with the previews on. Each frame runs the parts of the update that feed the layers
// (clip idling, camera grab), the compositing, the master fader and the presentation.
// Usage: bench_compositor [seconds per scenario, default 5] [plain|negatives|painting: one scenario only]
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofSurface.h"
#include "testApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Takes the clock as a parameter so that one helper reads both wall time (CLOCK_MONOTONIC) and the
// processor time of the whole process (CLOCK_PROCESS_CPUTIME_ID).
double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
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

// Averages over one timed run. The processor time adds up every thread of the process, so
// cpuMsPerFrame can be larger than wallMsPerFrame.
struct Result {
    double fps;
    double cpuMsPerFrame;
    double wallMsPerFrame;
};

// Measures the app as the caller has configured it and resets nothing, so clips, camera and light
// painting carry on from one scenario to the next.
Result run(testApp& app, double duration) {
    // Warm-up: the first frames allocate textures and buffers.
    for (int i = 0; i < 20; ++i) {
        app.feedPlayingClips();
        app.grabCameraFrame();
        app.updateLightPainting();
        gltest::beginDirectFrame(0, 0, 0);
        app.compositeOutput();
        glDisable(GL_BLEND);
        app.drawMasterFader();
        ofSurfacePresent();
    }
    // Both clocks are read only after the warm-up, which keeps first-use allocation out of the
    // averages.
    const double wall0 = seconds(CLOCK_MONOTONIC);
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    int frames = 0;
    // The time is checked between frames, so a run ends slightly after the requested duration. The
    // averages therefore divide by the measured time.
    while (seconds(CLOCK_MONOTONIC) - wall0 < duration) {
        app.feedPlayingClips();
        app.grabCameraFrame();
        // Copies the output region as the previous frame left it, so it has to run before this
        // frame starts drawing.
        app.updateLightPainting();
        gltest::beginDirectFrame(0, 0, 0);
        // Gives the compositing the same blend state at the start of each timed frame, whatever
        // the previous one left behind.
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        app.compositeOutput();
        glDisable(GL_BLEND);
        app.drawMasterFader();
        ofSurfacePresent();
        ++frames;
    }
    // Waits for GL commands still queued, so their cost falls inside the measured time.
    glFinish();
    const double wall = seconds(CLOCK_MONOTONIC) - wall0;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    // For example, 300 frames in 5 s of wall time and 4 s of processor time give 60 fps, 13.33 ms
    // CPU and 16.67 ms wall per frame.
    return Result{frames / wall, cpu * 1000.0 / frames, wall * 1000.0 / frames};
}

}  // namespace

int main(int argc, char** argv) {
    const double duration = argc > 1 ? std::atof(argv[1]) : 5.0;
    const std::string only = argc > 2 ? argv[2] : "";  // empty: every scenario
    // The name must match exactly; any other word runs no scenario and prints just the heading and
    // the target.
    auto wanted = [&](const char* name) { return only.empty() || only == name; };
    if (!gltest::ensureContext()) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    const std::string folder = mediafix::makeScratchDir("bench_compositor");
    auto app = std::make_unique<testApp>();
    app->outputWidth = 640;
    app->outputHeight = 480;
    app->screenMode = MainScreen;
    app->previewMonitor = 1;
    app->masterFader = 0.3f;
    for (int i = 0; i < 8; ++i) {
        app->layerOn[i] = 1;
        app->layerOpacity[i] = 0.8f;
        app->layerTint[0][i] = app->layerTint[1][i] = app->layerTint[2][i] = 1.0f;
        // Layers 0 to 6 take blend modes 0 to 6, one each, and layer 7 takes mode 0 again, so
        // every mode is part of the measurement.
        app->layerComposite[i] = i % 7;
        // Negatives are on at 1; -1 turns them off.
        app->layerInvert[i] = -1;
    }
    for (int layer = 0; layer < 4; ++layer) {
        const std::string clip = folder + "/clip" + std::to_string(layer) + ".avi";
        // Each layer's stripes are shifted, so no two layers (nor their negatives) look alike.
        const auto paintLayer = [layer](int frame, int count, unsigned char* rgb, int width, int height) {
            // Seven frames of shift move the stripes by 56 levels per layer, so the four clips
            // start at 0, 56, 112 and 168.
            paintMoving(frame + layer * 7, count, rgb, width, height);
        };
        if (!mediafix::writeClip(clip, 640, 480, 60, 30, paintLayer)) {
            std::fprintf(stderr, "could not make %s\n", clip.c_str());
            return 1;
        }
        app->slotPlayers[layer].reset(1);
        app->currentClip[layer] = 0;
        app->slotPlayers[layer].players[0].loadMovie(clip);
        // Looping keeps new frames coming when the run outlasts the clip.
        app->slotPlayers[layer].players[0].setLoopState(OF_LOOP_NORMAL);
        app->slotPlayers[layer].players[0].play();
    }
    // Has to be set before initCamera() opens the grabber; the last argument replaces a value
    // already in the environment.
    setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=ball", 1);
    app->initCamera();
    const std::string model = folder + "/cube.3ds";
    mediafix::write3ds(model);
    app->model3D.loadModel(model, 1.0f);
    app->model3DScale = 1.0f;
    app->model3DAxis = 1;
    app->model3DAngle = 30.0f;
    std::vector<unsigned char> picture((size_t)800 * 600 * 3);
    paintMoving(0, 1, picture.data(), 800, 600);
    app->images = std::make_unique<ofImage[]>(1);
    app->images[0].setFromPixels(picture.data(), 800, 600, OF_IMAGE_COLOR);
    app->imageCount = 1;
    const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    app->fontAriblk64.loadFont(fontFile, 64, true, true, false);
    app->textFont = 1;
    app->textX = 10;
    app->textY = 300;
    std::strcpy(app->textBuffer, "Ondaluz bench");

    std::printf("scenario                                   fps     cpu ms/frame  wall ms/frame\n");
    if (wanted("plain")) {
        const Result plain = run(*app, duration);
        std::printf("all eight layers, previews on            %6.1f   %8.2f      %8.2f\n", plain.fps,
                    plain.cpuMsPerFrame, plain.wallMsPerFrame);
    }
    if (wanted("negatives")) {
        for (int i = 0; i < 8; ++i) app->layerInvert[i] = 1;
        const Result negatives = run(*app, duration);
        std::printf("same, every negative on                  %6.1f   %8.2f      %8.2f\n", negatives.fps,
                    negatives.cpuMsPerFrame, negatives.wallMsPerFrame);
    }
    // Runs even when the negatives scenario was skipped, so painting has the same starting state
    // alone or in a full run.
    for (int i = 0; i < 8; ++i) app->layerInvert[i] = -1;
    app->cameraMirror = 1;
    app->lightPainting = true;
    app->lightPaintFeedback = true;
    // While an exposure lasts, the feedback widens the drawn picture by 1.0 * 0.1 = 0.1 pixel per
    // frame, about 6 pixels over 60 frames.
    app->lightPaintStretchX = 1.0f;
    app->lightPaintStretchSpeed = 0.1f;
    if (wanted("painting")) {
        const Result painting = run(*app, duration);
        std::printf("same, mirror and light painting          %6.1f   %8.2f      %8.2f\n", painting.fps,
                    painting.cpuMsPerFrame, painting.wallMsPerFrame);
    }
    std::printf("target: 60 fps (16.7 ms per frame)\n");
    // Destroys the app and its players first, while the clip files they opened still exist.
    app.reset();
    mediafix::removeTree(folder);
    return 0;
}
