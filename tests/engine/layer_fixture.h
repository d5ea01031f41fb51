#pragma once
// Shared pieces of the output-layer tests (compositor, blend modes, negatives, master fader,
// camera, light painting): a known state of the layer fields, generated clips and pictures of
// one colour, frames started with a chosen blend function, and a fixture owning one testApp.
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "testApp.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace layertest {

constexpr int kOutX = 1024 + 320;         // a probe in the middle of the 640 x 480 output region
constexpr int kOutY = 240;
constexpr int kPreviewProbeX = 191 + 80;  // the middle of the preview area
constexpr int kPreviewProbeY = 61 + 60;

// A scratch folder for the generated media of this process, removed at exit.
inline const std::string& scratchFolder() {
    // Kept alive to the end of the process, so the clean-up at exit can still read it.
    static const std::string* folder = [] {
        auto* path = new std::string(mediafix::makeScratchDir("layers"));
        std::atexit([] { mediafix::removeTree(scratchFolder()); });
        return path;
    }();
    return *folder;
}

// A generated MJPEG clip of one colour at 10 frames per second, made once per colour, size and
// length; "" when it cannot be written.
inline std::string solidClip(int r, int g, int b, int w = 160, int h = 120, int frames = 20) {
    char name[128];
    std::snprintf(name, sizeof name, "/solid_%02x%02x%02x_%dx%d_%d.avi", r, g, b, w, h, frames);
    const std::string path = scratchFolder() + name;
    if (mediafix::fileSize(path) > 0) return path;
    if (!mediafix::writeSolidClip(path, w, h, frames, 10, (unsigned char)r, (unsigned char)g, (unsigned char)b)) {
        return "";
    }
    return path;
}

// The layer fields as the tests start from them: a 640 x 480 output on the main screen, every
// layer off, opaque, untinted, blend mode 0, no negative, no camera mirror.
inline void resetLayers(testApp& app, int previewMonitor) {
    app.outputWidth = 640;
    app.outputHeight = 480;
    app.screenMode = MainScreen;
    app.previewMonitor = previewMonitor;
    for (int i = 0; i < 8; ++i) {
        app.layerOn[i] = -1;
        app.layerOpacity[i] = 1.0f;
        app.layerTint[0][i] = app.layerTint[1][i] = app.layerTint[2][i] = 1.0f;
        app.layerComposite[i] = 0;
        app.layerInvert[i] = -1;
        app.layerFlags[i] = 0;
    }
}

// Opens a clip as the playing clip of video layer 1..4 (bank 0) and waits (bounded) for its first frame.
inline bool putClip(testApp& app, int layer, const std::string& path) {
    if (path.empty()) return false;
    VideoSlot& slot = app.slotPlayers[layer - 1];
    slot.reset(1);
    app.currentClip[layer - 1] = 0;
    ofVideoPlayer& player = slot.players[0];
    if (!player.loadMovie(path)) return false;
    return waiting::waitUntil([&] { return player.getPixels() != nullptr; }, waiting::kPatientSeconds,
                              [&] { player.idleMovie(); });
}

// Gives the image layer still pictures of a single colour each ({r, g, b} per picture); the first is current.
inline void putPictures(testApp& app, const std::vector<std::vector<int>>& colours, int w, int h) {
    app.images = std::make_unique<ofImage[]>(colours.size());
    for (size_t k = 0; k < colours.size(); ++k) {
        std::vector<unsigned char> pixels((size_t)w * h * 3);
        for (size_t i = 0; i < pixels.size(); i += 3) {
            pixels[i] = (unsigned char)colours[k][0];
            pixels[i + 1] = (unsigned char)colours[k][1];
            pixels[i + 2] = (unsigned char)colours[k][2];
        }
        app.images[k].setFromPixels(pixels.data(), w, h, OF_IMAGE_COLOR);
    }
    app.imageCount = (int)colours.size();
    app.currentImage = 0;
}

// Gives the image layer one still picture of a single colour.
inline void putPicture(testApp& app, int r, int g, int b, int w = 64, int h = 48) {
    putPictures(app, {{r, g, b}}, w, h);
}

// Starts a frame: black surface, pixel projection, blending off with the given function in force.
inline void startFrame(GLenum source = GL_SRC_ALPHA, GLenum destination = GL_ONE_MINUS_SRC_ALPHA) {
    gltest::beginDirectFrame(0, 0, 0);
    glDisable(GL_BLEND);
    glBlendFunc(source, destination);
}

// The blend factors in force for the colour channels.
inline GLint blendSource() {
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    return value;
}

inline GLint blendDestination() {
    GLint value = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &value);
    return value;
}

// Grabs until the camera has delivered a frame (bounded); true when one did.
inline bool waitForCameraPixels(testApp& app) {
    return waiting::waitUntil([&] { return app.grabber.getPixels() != nullptr; }, waiting::kPatientSeconds,
                              [&] { app.grabCameraFrame(); });
}

// Puts back the blend state a fresh context has, so no test sees what another left.
inline void restoreBlendState() {
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}

// Grabs until the camera reports a new frame (bounded); true when one came, so the camera's
// negative has been rebuilt from it when the negative is on.
inline bool waitForNewCameraFrame(testApp& app) {
    return waiting::waitUntil([&] { return app.grabber.isFrameNew(); }, waiting::kPatientSeconds,
                              [&] { app.grabCameraFrame(); }, 10);
}

// A fixture owning one testApp, brought to the suite's starting state by Defaults.
template <void (*Defaults)(testApp&)>
class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        app = std::make_unique<testApp>();
        Defaults(*app);
    }
    void TearDown() override {
        restoreBlendState();
        app.reset();
    }
    std::unique_ptr<testApp> app;
};

}  // namespace layertest
