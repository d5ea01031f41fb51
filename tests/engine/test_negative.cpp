// Negatives of video frames and still pictures: inverted colours, the right way up, buffers that
// grow to the frame, and grey and RGBA pictures read by their own channel count.
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "testApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using gltest::Pixel;
using gltest::readPixel;

namespace {

constexpr int kOutX = 1024 + 320;
constexpr int kOutY = 240;
constexpr int kPreviewProbeX = 191 + 80;
constexpr int kPreviewProbeY = 61 + 60;

const std::string& scratchFolder() {
    // Kept alive to the end of the process, so the clean-up at exit can still read it.
    static const std::string* folder = [] {
        auto* path = new std::string(mediafix::makeScratchDir("negative"));
        std::atexit([] { mediafix::removeTree(scratchFolder()); });
        return path;
    }();
    return *folder;
}

// A generated MJPEG clip of one colour, made once per colour and size.
std::string solidClip(int r, int g, int b, int w, int h) {
    char name[128];
    std::snprintf(name, sizeof name, "/solid_%02x%02x%02x_%dx%d.avi", r, g, b, w, h);
    const std::string path = scratchFolder() + name;
    if (mediafix::fileSize(path) > 0) return path;
    if (!mediafix::writeSolidClip(path, w, h, 10, 10, (unsigned char)r, (unsigned char)g, (unsigned char)b)) return "";
    return path;
}

void applyDefaults(testApp& app) {
    app.outputWidth = 640;
    app.outputHeight = 480;
    app.screenMode = MainScreen;
    app.previewMonitor = 1;
    for (int i = 0; i < 8; ++i) {
        app.layerOn[i] = -1;
        app.layerOpacity[i] = 1.0f;
        app.layerTint[0][i] = app.layerTint[1][i] = app.layerTint[2][i] = 1.0f;
        app.layerComposite[i] = 0;
        app.layerInvert[i] = -1;
        app.layerFlags[i] = 0;
    }
    // As set-up leaves them: sized to the output.
    app.videoNegativeBuffer.assign((size_t)640 * 480 * 3, 0);
    app.imageNegativeBuffer.assign((size_t)640 * 480 * 3, 0);
}

bool putClip(testApp& app, int layer, const std::string& path) {
    if (path.empty()) return false;
    VideoSlot& slot = app.slotPlayers[layer - 1];
    slot.reset(1);
    app.currentClip[layer - 1] = 0;
    ofVideoPlayer& player = slot.players[0];
    if (!player.loadMovie(path)) return false;
    for (int i = 0; i < 500 && player.getPixels() == nullptr; ++i) {
        player.idleMovie();
        if (player.getPixels() == nullptr) usleep(10000);
    }
    return player.getPixels() != nullptr;
}

// A picture whose top half and bottom half differ, with 1, 3 or 4 channels.
void putTwoTonePicture(testApp& app, int channels, const unsigned char top[4], const unsigned char bottom[4],
                       int w = 40, int h = 30) {
    std::vector<unsigned char> pixels((size_t)w * h * channels);
    for (int y = 0; y < h; ++y) {
        const unsigned char* tone = y < h / 2 ? top : bottom;
        for (int x = 0; x < w; ++x) std::memcpy(&pixels[((size_t)y * w + x) * channels], tone, channels);
    }
    const int type = channels == 1 ? OF_IMAGE_GRAYSCALE : channels == 3 ? OF_IMAGE_COLOR : OF_IMAGE_COLOR_ALPHA;
    app.images = std::make_unique<ofImage[]>(1);
    app.images[0].setFromPixels(pixels.data(), w, h, type);
    app.imageCount = 1;
    app.currentImage = 0;
}

void startFrame() {
    gltest::beginDirectFrame(0, 0, 0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

class Negative : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        app = std::make_unique<testApp>();
        applyDefaults(*app);
    }
    void TearDown() override {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        app.reset();
    }
    std::unique_ptr<testApp> app;
};

}  // namespace

TEST_F(Negative, VideoLayerShowsTheInvertedFrameAtTheOutputAndThePreview) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 60, 20, 160, 120)));
    app->layerOn[0] = 1;
    app->layerInvert[0] = 1;
    startFrame();
    app->compositeOutput();
    const unsigned char* frame = app->playingClip(0)->getPixels();
    const Pixel out = readPixel(kOutX, kOutY);
    EXPECT_TRUE(gltest::isNear(out, 255 - frame[0], 255 - frame[1], 255 - frame[2], 2)) << out;
    EXPECT_TRUE(gltest::isNear(out, 55, 195, 235, 8)) << out;
    EXPECT_TRUE(gltest::isNear(readPixel(kPreviewProbeX, kPreviewProbeY), 255 - frame[0], 255 - frame[1], 255 - frame[2], 2));
    EXPECT_EQ(app->videoNegativeTexture.getWidth(), 160);
    EXPECT_EQ(app->videoNegativeTexture.getHeight(), 120);
}

TEST_F(Negative, NegativeBufferGrowsToAFrameLargerThanTheOutput) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1280, 720}, Case{854, 480}, Case{318, 240}}) {
        ASSERT_TRUE(putClip(*app, 2, solidClip(10, 250, 100, c.w, c.h))) << c.w << " x " << c.h;
        app->layerOn[1] = 1;
        app->layerInvert[1] = 1;
        startFrame();
        app->compositeOutput();
        EXPECT_GE(app->videoNegativeBuffer.size(), (size_t)c.w * c.h * 3) << c.w;
        EXPECT_EQ(app->videoNegativeTexture.getWidth(), c.w);
        EXPECT_EQ(app->videoNegativeTexture.getHeight(), c.h);
        const unsigned char* frame = app->playingClip(1)->getPixels();
        const size_t last = ((size_t)c.w * c.h - 1) * 3;
        EXPECT_EQ(app->videoNegativeBuffer[last], 255 - frame[last]) << c.w;
        EXPECT_EQ(app->videoNegativeBuffer[last + 2], 255 - frame[last + 2]) << c.w;
        // An odd row length in bytes is uploaded without skew: the far corner is inverted too.
        const Pixel corner = readPixel(1024 + 636, 476);
        // (A skewed upload would rotate the channels of later rows.)
        EXPECT_TRUE(gltest::isNear(corner, 245, 5, 155, 10)) << c.w << ": " << corner;
    }
}

TEST_F(Negative, TheTextureIsReallocatedOnlyWhenTheFrameSizeChanges) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(100, 100, 100, 160, 120)));
    app->layerOn[0] = 1;
    app->layerInvert[0] = 1;
    startFrame();
    app->compositeOutput();
    const unsigned int texture = app->videoNegativeTexture.textureId;
    const size_t capacity = app->videoNegativeBuffer.size();
    startFrame();
    app->compositeOutput();
    EXPECT_EQ(app->videoNegativeTexture.textureId, texture);
    EXPECT_EQ(app->videoNegativeBuffer.size(), capacity);
}

TEST_F(Negative, EmptyPlayerWithTheNegativeOnDrawsNothingAndSurvives) {
    app->slotPlayers[0].reset(1);  // a player that never opened a clip
    app->currentClip[0] = 0;
    app->layerOn[0] = 1;
    app->layerInvert[0] = 1;
    app->slotPlayers[1].reset(0);  // and a slot with no player at all
    app->layerOn[1] = 1;
    app->layerInvert[1] = 1;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 0, 0, 0));
}

struct PictureCase {
    const char* name;
    int channels;
    unsigned char top[4];
    unsigned char bottom[4];
    unsigned char expectedTop[3];     // the negative drawn over black with source alpha
    unsigned char expectedBottom[3];
};

class PictureNegative : public Negative, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureNegative, ShowsTheInvertedPictureTheRightWayUp) {
    const PictureCase& c = GetParam();
    putTwoTonePicture(*app, c.channels, c.top, c.bottom);
    app->layerOn[6] = 1;
    app->layerInvert[6] = 1;
    startFrame();
    app->compositeOutput();
    const Pixel top = readPixel(kOutX, 100);
    const Pixel bottom = readPixel(kOutX, 380);
    EXPECT_TRUE(gltest::isNear(top, c.expectedTop[0], c.expectedTop[1], c.expectedTop[2], 3)) << top;
    EXPECT_TRUE(gltest::isNear(bottom, c.expectedBottom[0], c.expectedBottom[1], c.expectedBottom[2], 3)) << bottom;
    // The preview shows the negative too.
    const Pixel preview = readPixel(kPreviewProbeX, 61 + 20);
    EXPECT_TRUE(gltest::isNear(preview, c.expectedTop[0], c.expectedTop[1], c.expectedTop[2], 3)) << preview;
    EXPECT_GE(app->imageNegativeBuffer.size(), (size_t)40 * 30 * 3);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, PictureNegative,
    ::testing::Values(PictureCase{"rgb", 3, {200, 100, 0, 0}, {0, 50, 255, 0}, {55, 155, 255}, {255, 205, 0}},
                      PictureCase{"grey", 1, {40, 0, 0, 0}, {230, 0, 0, 0}, {215, 215, 215}, {25, 25, 25}},
                      // The alpha channel is kept: the half-transparent bottom shows half its negative.
                      PictureCase{"rgba", 4, {200, 100, 0, 255}, {0, 50, 255, 128}, {55, 155, 255}, {128, 103, 0}}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST_F(Negative, PictureNegativeShowsWhetherOrNotThePreviewIsOn) {
    const unsigned char top[4] = {10, 20, 30, 0};
    putTwoTonePicture(*app, 3, top, top);
    app->layerOn[6] = 1;
    app->layerInvert[6] = 1;
    app->previewMonitor = 0;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 245, 235, 225, 2)) << readPixel(kOutX, kOutY);
    EXPECT_TRUE(gltest::isNear(readPixel(kPreviewProbeX, kPreviewProbeY), 0, 0, 0));
}

TEST_F(Negative, APictureLargerThanTheOutputGrowsTheBuffer) {
    const unsigned char tone[4] = {0, 0, 0, 0};
    putTwoTonePicture(*app, 3, tone, tone, 1500, 900);
    app->layerOn[6] = 1;
    app->layerInvert[6] = 1;
    startFrame();
    app->compositeOutput();
    EXPECT_GE(app->imageNegativeBuffer.size(), (size_t)1500 * 900 * 3);
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 255, 255, 255, 1));
}
