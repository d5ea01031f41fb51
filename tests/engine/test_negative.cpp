// Negatives of video frames and still pictures: inverted colours, the right way up, buffers that
// grow to the frame, and grey and RGBA pictures read by their own channel count.
#include "layer_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using gltest::Pixel;
using gltest::readPixel;
using namespace layertest;

namespace {

void applyDefaults(testApp& app) {
    resetLayers(app, 1);
    // As set-up leaves them: sized to the output.
    app.videoNegativeBuffer.assign((size_t)640 * 480 * 3, 0);
    app.imageNegativeBuffer.assign((size_t)640 * 480 * 3, 0);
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

using Negative = LayerFixture<applyDefaults>;

}  // namespace

TEST_F(Negative, VideoLayerShowsTheInvertedFrameAtTheOutputAndThePreview) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 60, 20, 160, 120, 10)));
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
        ASSERT_TRUE(putClip(*app, 2, solidClip(10, 250, 100, c.w, c.h, 10))) << c.w << " x " << c.h;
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
    ASSERT_TRUE(putClip(*app, 1, solidClip(100, 100, 100, 160, 120, 10)));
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

TEST_F(Negative, TwoVideoLayersNegatedInOneFrameEachShowTheirOwnNegative) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 60, 20, 160, 120, 10)));
    ASSERT_TRUE(putClip(*app, 2, solidClip(20, 120, 250, 160, 120, 10)));
    app->layerOn[0] = 1;
    app->layerInvert[0] = 1;
    app->layerOn[1] = 1;
    app->layerInvert[1] = 1;
    app->layerComposite[1] = 1;  // (GL_SRC_COLOR, GL_ONE): layer 2's negative squared, added to layer 1's
    app->previewMonitor = 0;
    const unsigned char* one = app->playingClip(0)->getPixels();
    const unsigned char* two = app->playingClip(1)->getPixels();
    auto expected = [&](int ch) {
        const float n1 = (255 - one[ch]) / 255.0f;
        const float n2 = (255 - two[ch]) / 255.0f;
        return (int)std::lround(std::min(1.0f, n2 * n2 + n1) * 255.0f);
    };
    // Several frames: each layer refills the texture that the other layer left.
    for (int frame = 0; frame < 3; ++frame) {
        startFrame();
        app->compositeOutput();
        const Pixel out = readPixel(kOutX, kOutY);
        EXPECT_TRUE(gltest::isNear(out, expected(0), expected(1), expected(2), 3)) << "frame " << frame << ": " << out;
    }
    // Layer 1 alone, drawn after layer 2 had filled the texture, shows its own negative again.
    app->layerOn[1] = -1;
    startFrame();
    app->compositeOutput();
    const Pixel alone = readPixel(kOutX, kOutY);
    EXPECT_TRUE(gltest::isNear(alone, 255 - one[0], 255 - one[1], 255 - one[2], 2)) << alone;
}

TEST_F(Negative, PictureNegativeFollowsTheCurrentPictureFrameAfterFrame) {
    // Pictures of the same size: the texture is kept, only its contents change.
    putPictures(*app, {{10, 20, 30}, {200, 150, 100}}, 40, 30);
    app->layerOn[6] = 1;
    app->layerInvert[6] = 1;
    app->previewMonitor = 0;
    struct Step {
        int picture;
        int r, g, b;  // the negative expected at the output
    };
    for (Step step : {Step{0, 245, 235, 225}, Step{0, 245, 235, 225}, Step{1, 55, 105, 155}, Step{1, 55, 105, 155},
                      Step{0, 245, 235, 225}}) {
        app->currentImage = step.picture;
        startFrame();
        app->compositeOutput();
        const Pixel out = readPixel(kOutX, kOutY);
        EXPECT_TRUE(gltest::isNear(out, step.r, step.g, step.b, 2)) << "picture " << step.picture << ": " << out;
        EXPECT_EQ(app->imageNegativeBuffer[0], 255 - app->images[step.picture].getPixels()[0]);
    }
    // Switching the negative off and on again shows the picture, then its negative.
    app->layerInvert[6] = -1;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 10, 20, 30, 2)) << readPixel(kOutX, kOutY);
    app->layerInvert[6] = 1;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 245, 235, 225, 2)) << readPixel(kOutX, kOutY);
}

TEST_F(Negative, EveryVideoLayerNegatedInOneFrameShowsItsOwnNegativeWhicheverLayersAreNegated) {
    // Four clips of different colours, each adding a quarter of its picture (or negative) at the
    // output and the preview: layer 1 blends over the black frame, layers 2-4 add (GL_SRC_ALPHA, GL_ONE).
    const int colours[4][3] = {{230, 20, 20}, {20, 230, 20}, {20, 20, 230}, {200, 200, 200}};
    const unsigned char* frames[4] = {};
    for (int layer = 0; layer < 4; ++layer) {
        ASSERT_TRUE(putClip(*app, layer + 1, solidClip(colours[layer][0], colours[layer][1], colours[layer][2])));
        frames[layer] = app->playingClip(layer)->getPixels();
        app->layerOn[layer] = 1;
        app->layerOpacity[layer] = 0.25f;
        app->layerComposite[layer] = 6;
    }
    // Frame after frame a different set of layers is negated, so each negative texture goes to
    // another layer than in the frame before it (bit k set: layer k + 1 negated).
    for (int negated : {0xF, 0xA, 0x5, 0x0, 0xF, 0x8, 0x3, 0xF}) {
        for (int layer = 0; layer < 4; ++layer) app->layerInvert[layer] = (negated >> layer) & 1 ? 1 : -1;
        startFrame();
        app->compositeOutput();
        int expected[3] = {0, 0, 0};
        for (int ch = 0; ch < 3; ++ch) {
            for (int layer = 0; layer < 4; ++layer) {
                const int value = (negated >> layer) & 1 ? 255 - frames[layer][ch] : frames[layer][ch];
                expected[ch] += (int)std::lround(value * 0.25f);
            }
        }
        for (const Pixel& seen : {readPixel(kOutX, kOutY), readPixel(kPreviewProbeX, kPreviewProbeY)}) {
            EXPECT_TRUE(gltest::isNear(seen, expected[0], expected[1], expected[2], 4))
                << "negated layers 0x" << std::hex << negated << std::dec << ": " << seen << ", expected ("
                << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
        }
    }
}
