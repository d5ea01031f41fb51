// The output compositor: layer order, opacity of layer 1, the blend state that carries from
// layer to layer, tint, the 3D object, the text layer, the previews and the image thumbnail.
// Scenes are built by setting testApp fields directly; pixels are read back from the surface.
#include "layer_fixture.h"
#include "ofxGui.h"
#include "ofxGuiSlider.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using gltest::Pixel;
using gltest::readPixel;
using namespace layertest;

namespace {

// The offsets 32 and 24 are half of a 64 x 48 box whose top left corner is (823, 414). The
// thumbnail test also probes x = 823 + 66, just past the right edge of that box.
constexpr int kThumbProbeX = 823 + 32;  // the middle of the image thumbnail
constexpr int kThumbProbeY = 414 + 24;

// The engine's defaults of the fields the compositor reads besides the layers'.
void applyDefaults(testApp& app) {
    resetLayers(app, 1);
    app.masterFader = 0.0f;
    for (int i = 0; i < 4; ++i) {
        app.bank[i] = 0;
        app.layerSpeed[i] = 1.0f;
    }
    app.textFont = 1;
    app.textX = 10;
    app.textY = 300;
    // The whole buffer is zeroed before the dots go in, so the 22 dots are followed by a zero byte
    // and no text of an earlier value remains behind them.
    std::memset(app.textBuffer, 0, sizeof app.textBuffer);
    std::memset(app.textBuffer, '.', 22);
    app.model3DScale = 1.0f;
    app.model3DAngle = 0.0f;
    app.model3DAxis = 0;
}

// Paints a rectangle with blending off, leaving the blend function as it is.
void paint(float x, float y, float w, float h, int r, int g, int b) {
    // Only the enable flag is saved and put back. The function given to startFrame stays in force
    // for the compositor, while the fill mode and the draw colour stay as set here.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    ofFill();
    ofSetColor(r, g, b);
    ofRect(x, y, w, h);
    if (blending) glEnable(GL_BLEND);
}

using Compositor = LayerFixture<applyDefaults>;

}  // namespace

TEST_F(Compositor, LayerOneAtFullOpacityReplacesTheRegionWithBlendingOff) {
    // putClip counts layers from 1 but the testApp arrays count from 0, so the clip of layer 1
    // belongs to layerOn[0]. playingClip counts from 0 as well.
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 40, 40)));
    app->layerOn[0] = 1;
    app->previewMonitor = 0;
    // An additive function in force would show any blending as a brighter result.
    startFrame(GL_ONE, GL_ONE);
    paint(1024, 0, 640, 480, 0, 100, 0);
    app->compositeOutput();
    // Green tells the two outcomes apart: 40 means the layer replaced the painted 100, while 40 +
    // 100 = 140 would mean it was added.
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 200, 40, 40, 8)) << readPixel(kOutX, kOutY);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Compositor, LayerOneBelowFullOpacityBlendsWithTheFunctionInForce) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 40, 40)));
    app->layerOn[0] = 1;
    app->previewMonitor = 0;
    // NaN compares false with every number, so a check written as opacity < 1 would take it for
    // full opacity. It has to blend just as 0.999 does.
    for (float opacity : {0.999f, std::nanf("")}) {
        app->layerOpacity[0] = opacity;
        startFrame(GL_ONE, GL_ONE);
        paint(1024, 0, 640, 480, 0, 100, 0);
        app->compositeOutput();
        // The factors (GL_ONE, GL_ONE) ignore alpha, so the opacity does not dim the layer: 200 +
        // 0, 40 + 100 and 40 + 0 give (200, 140, 40).
        EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 200, 140, 40, 8))
            << "opacity " << opacity << ": " << readPixel(kOutX, kOutY);
        // With the preview off, blending stays on for the layers that follow.
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << opacity;
    }
}

TEST_F(Compositor, LayerOneAtPartialOpacityFadesOverTheBlackFrameWithSourceAlpha) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 200, 200)));
    app->layerOn[0] = 1;
    app->layerOpacity[0] = 0.5f;
    startFrame();
    app->compositeOutput();
    // Source alpha gives 0.5 x 200 = 100. The frame beneath is black, so the destination factor
    // adds nothing to the result.
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 100, 100, 100, 6)) << readPixel(kOutX, kOutY);
    // The preview shows the same picture, blended the same way, and blending ends off.
    EXPECT_TRUE(gltest::isNear(readPixel(kPreviewProbeX, kPreviewProbeY), 100, 100, 100, 6))
        << readPixel(kPreviewProbeX, kPreviewProbeY);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// Blend mode 7 on layer 2 changes nothing: it is drawn with the state that layer 1 left.
struct ModeSevenCase {
    // Becomes the suffix of the GoogleTest case name, so it must be unique in the list and hold
    // only letters, digits and underscores.
    const char* name;
    int layerOneOn;        // +1 or -1
    float layerOneOpacity;
    int preview;           // previewMonitor
    bool blended;          // layer 2 is expected to blend (additively) over layer 1
};

// TEST_P needs a class that is both a fixture and a parameter source: the first base supplies app
// and the helpers, the second GetParam().
class ModeSevenOnLayerTwo : public Compositor, public ::testing::WithParamInterface<ModeSevenCase> {};

TEST_P(ModeSevenOnLayerTwo, UsesTheBlendStateThatLayerOneLeft) {
    const ModeSevenCase& c = GetParam();
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 0, 0)));
    ASSERT_TRUE(putClip(*app, 2, solidClip(0, 0, 200)));
    app->layerOn[0] = c.layerOneOn;
    app->layerOpacity[0] = c.layerOneOpacity;
    app->previewMonitor = c.preview;
    app->layerOn[1] = 1;
    app->layerComposite[1] = 7;
    // With additive factors layer 1 keeps its full red of 200 even at opacity 0.5, so red in the
    // result depends only on whether layer 2 added to it or replaced it.
    startFrame(GL_ONE, GL_ONE);
    app->compositeOutput();
    const Pixel out = readPixel(kOutX, kOutY);
    // Added, the layers read (200, 0, 200). Drawn with blending off, layer 2 covers the red and
    // leaves (0, 0, 200).
    if (c.blended) {
        EXPECT_TRUE(gltest::isNear(out, 200, 0, 200, 8)) << out;
    } else {
        EXPECT_TRUE(gltest::isNear(out, 0, 0, 200, 8)) << out;
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));  // layer 2 ends with blending off
}

// Layer 1 leaves blending on only when it is below full opacity and no preview follows it; full
// opacity or a drawn preview ends with blending off. In the layerOneOff row there is no red to add
// to, so blue alone is expected whichever state layer 2 meets.
INSTANTIATE_TEST_SUITE_P(Cases, ModeSevenOnLayerTwo,
                         ::testing::Values(ModeSevenCase{"halfOpacityNoPreview", 1, 0.5f, 0, true},
                                           ModeSevenCase{"fullOpacityNoPreview", 1, 1.0f, 0, false},
                                           ModeSevenCase{"layerOneOff", -1, 0.5f, 0, false},
                                           ModeSevenCase{"halfOpacityWithPreview", 1, 0.5f, 1, false}),
                         [](const ::testing::TestParamInfo<ModeSevenCase>& info) { return std::string(info.param.name); });

TEST_F(Compositor, BlendModeZeroInheritsTheFunctionThatThePreviousLayerSet) {
    ASSERT_TRUE(putClip(*app, 2, solidClip(128, 0, 0)));
    ASSERT_TRUE(putClip(*app, 3, solidClip(0, 128, 0)));
    app->previewMonitor = 0;
    app->layerOn[1] = 1;
    app->layerComposite[1] = 1;  // (GL_SRC_COLOR, GL_ONE)
    app->layerOn[2] = 1;
    // Mode 0 sets no function of its own. If it switched to plain replacement, layer 3 would wipe
    // out the red and the blue and leave (0, 128, 0).
    app->layerComposite[2] = 0;
    startFrame();
    paint(1024, 0, 640, 480, 0, 0, 100);
    app->compositeOutput();
    // Per channel: source x source + destination, for layer 2 and again for layer 3.
    const Pixel out = readPixel(kOutX, kOutY);
    // 128 / 255 x 128 is about 64, which layer 2 adds to red and layer 3 to green. Neither clip
    // has blue, so the painted 100 stays.
    EXPECT_TRUE(gltest::isNear(out, 64, 64, 100, 8)) << out;
    EXPECT_EQ(blendSource(), GL_SRC_COLOR);
    EXPECT_EQ(blendDestination(), GL_ONE);
}

TEST_F(Compositor, BlendModeFiveDiffersBetweenAVideoLayerAndTheCameraRow) {
    ASSERT_TRUE(putClip(*app, 2, solidClip(200, 200, 200)));
    app->previewMonitor = 0;
    app->layerOn[1] = 1;
    app->layerComposite[1] = 5;
    startFrame();
    paint(1024, 0, 640, 480, 100, 100, 100);
    app->compositeOutput();
    // (1 - dst) x src + dst x dst = 0.608 x 200 + 0.392 x 100
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 161, 161, 161, 8)) << readPixel(kOutX, kOutY);
    EXPECT_EQ(blendDestination(), GL_DST_COLOR);
    // The mode is applied directly, so no camera picture is needed. Only the destination factor
    // differs from the video layer: with GL_ONE the same two colours would give 122 + 100 = 222
    // instead of 161.
    app->applyBlendMode(5, CameraVariant);
    EXPECT_EQ(blendSource(), GL_ONE_MINUS_DST_COLOR);
    EXPECT_EQ(blendDestination(), GL_ONE);
}

TEST_F(Compositor, TintAndOpacityColourTheLayer) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(255, 255, 255)));
    app->layerOn[0] = 1;
    // The first index of layerTint is the channel (red, green, blue) and the second the layer.
    // White times these tints gives 0.5 x 255 = 128, 0.25 x 255 = 64 and 255.
    app->layerTint[0][0] = 0.5f;
    app->layerTint[1][0] = 0.25f;
    app->layerTint[2][0] = 1.0f;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 128, 64, 255, 6)) << readPixel(kOutX, kOutY);

    // The image layer multiplies its picture by its tint too.
    putPicture(*app, 200, 100, 255);
    // The white clip goes off so that the second frame holds the image alone.
    app->layerOn[0] = -1;
    app->layerOn[6] = 1;
    app->layerTint[0][6] = 0.5f;
    app->layerTint[1][6] = 1.0f;
    app->layerTint[2][6] = 0.2f;
    startFrame();
    app->compositeOutput();
    // 200 x 0.5, 100 x 1.0 and 255 x 0.2 give (100, 100, 51).
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 100, 100, 51, 3)) << readPixel(kOutX, kOutY);
}

TEST_F(Compositor, LayersAreDrawnInOrderWithTheImageOverTheVideo) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 0, 0)));
    putPicture(*app, 0, 200, 0);
    app->layerOn[0] = 1;
    app->layerOn[6] = 1;
    startFrame();
    app->compositeOutput();
    // Pure green shows both the order and the covering: red would be left if the video came last
    // or if the image were blended with it.
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 0, 200, 0, 4)) << readPixel(kOutX, kOutY);
    EXPECT_TRUE(gltest::isNear(readPixel(kPreviewProbeX, kPreviewProbeY), 0, 200, 0, 4));
    // Nothing lands outside the output region.
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 645, 10), 0, 0, 0)) << readPixel(1024 + 645, 10);
    // The output covers 640 columns from x = 1024 and 480 rows from y = 0. This probe lies just
    // below it and the one before just to its right.
    EXPECT_TRUE(gltest::isNear(readPixel(1100, 485), 0, 0, 0)) << readPixel(1100, 485);
}

TEST_F(Compositor, AVideoLayerThatIsOnResumesItsPausedClip) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(10, 10, 10)));
    ASSERT_TRUE(putClip(*app, 2, solidClip(20, 20, 20)));
    ofVideoPlayer* one = app->playingClip(0);
    ofVideoPlayer* two = app->playingClip(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    one->setSpeed(0.0f);  // a speed of exactly 0 pauses the clip
    two->setSpeed(0.0f);
    // Taken after the pause, so a later difference can only come from the clip running again.
    const float twoBefore = two->getPosition();
    app->layerOn[0] = 1;
    startFrame();
    app->compositeOutput();
    // Layer 1 plays again: its position moves on; layer 2, off, stays where it was.
    const float before = one->getPosition();
    // The position moves only as time passes and the player is idled, so the check is repeated for
    // a bounded time. A slow machine then takes longer instead of failing on the first look.
    const bool moved = waiting::waitUntil([&] { return one->getPosition() > before; }, waiting::kPatientSeconds,
                                          [&] { one->idleMovie(); }, 10);
    EXPECT_TRUE(moved);
    // Time has passed during the wait. Idling the clip once gives it the chance to advance, so an
    // unchanged position means it is still paused and not just out of date.
    two->idleMovie();
    EXPECT_NEAR(two->getPosition(), twoBefore, 0.01f);
}

TEST_F(Compositor, ThumbnailShowsTheCurrentPictureOnTheMainScreenOnly) {
    putPicture(*app, 30, 60, 220);
    app->layerOn[6] = -1;  // the thumbnail does not need the image layer on
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kThumbProbeX, kThumbProbeY), 30, 60, 220, 3))
        << readPixel(kThumbProbeX, kThumbProbeY);
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 0, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(823 + 66, 414 + 24), 0, 0, 0));

    // The picture stays loaded and current, so a black probe in the second frame is due to the
    // screen mode alone.
    app->screenMode = PreferencesScreen;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kThumbProbeX, kThumbProbeY), 0, 0, 0));
}

TEST_F(Compositor, NoPicturesMeansNoThumbnailAndNoImageLayer) {
    app->imageCount = 0;
    app->layerOn[6] = 1;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kThumbProbeX, kThumbProbeY), 0, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 0, 0, 0));
    // A current picture past the end of the list draws nothing rather than reading past it.
    putPicture(*app, 200, 200, 200);
    // Layer 7 is still on from the first half and a picture is now loaded, so only the index can
    // keep the output black.
    app->currentImage = 3;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 0, 0, 0));
}

TEST_F(Compositor, PreviewOffKeepsThePreviewAreaEmpty) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 0, 0)));
    putPicture(*app, 0, 200, 0);
    app->layerOn[0] = 1;
    app->layerOn[6] = 1;
    app->previewMonitor = 0;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kPreviewProbeX, kPreviewProbeY), 0, 0, 0));
    // The output still shows the image over the video, so previewMonitor removes the small copy
    // without touching the real one.
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 0, 200, 0, 4));
}

TEST_F(Compositor, PreferencesScreenDrawsTheOutputButNoVideoOrImagePreview) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(200, 0, 0)));
    ASSERT_TRUE(putClip(*app, 2, solidClip(0, 0, 200)));
    putPicture(*app, 0, 200, 0);
    app->screenMode = PreferencesScreen;
    app->layerOn[0] = 1;
    app->layerOn[1] = 1;
    app->layerComposite[1] = 1;
    app->layerOn[6] = 1;
    app->layerComposite[6] = 1;
    startFrame();
    app->compositeOutput();
    // previewMonitor is left as the fixture sets it, and the tests above do see a preview with
    // that setting. The empty area therefore comes from the screen mode.
    EXPECT_TRUE(gltest::isNear(readPixel(kPreviewProbeX, kPreviewProbeY), 0, 0, 0))
        << readPixel(kPreviewProbeX, kPreviewProbeY);
    // Red, then blue and green added with (src x src + dst).
    EXPECT_TRUE(gltest::isNear(readPixel(kOutX, kOutY), 200, 157, 157, 10)) << readPixel(kOutX, kOutY);
}

TEST(Model3DScale, FollowsTheSmallerSideOfTheOutput) {
    struct Case {
        int width, height;
        float factor;
        float expected;
    };
    // The expected value is 0.3 x the smaller side x the scale: 0.3 x 768 = 230.4 for the wide
    // output, and 0.3 x 1080 x 0.5 = 162 for the half-scale one. A scale of 0 gives 0.
    const Case cases[] = {
        {3072, 768, 1.0f, 230.4f}, {160, 120, 1.0f, 36.0f}, {640, 480, 1.0f, 144.0f},
        {1920, 1080, 0.5f, 162.0f}, {640, 480, 0.0f, 0.0f},
    };
    auto app = std::make_unique<testApp>();
    for (const Case& c : cases) {
        app->outputWidth = c.width;
        app->outputHeight = c.height;
        app->model3DScale = c.factor;
        EXPECT_FLOAT_EQ(app->model3DScaleFactor(), c.expected) << c.width << " x " << c.height << " scale " << c.factor;
    }
}

TEST_F(Compositor, TheObjectLayerLeavesThePixelProjectionAsItWas) {
    // Whatever the model draws, the transformation is undone before the layers after it.
    app->layerOn[5] = 1;
    // Axis, angle and scale are all set away from neutral, so a transformation left in place would
    // visibly shift, turn or enlarge the image drawn next.
    app->model3DAxis = 1;
    app->model3DAngle = 45.0f;
    app->model3DScale = 1.3f;
    putPicture(*app, 0, 0, 200);
    app->layerOn[6] = 1;
    startFrame();
    app->compositeOutput();
    // Two opposite corners inside the region must be covered and a point just right of it must
    // stay black. Together they catch an image that is moved, shrunk or enlarged.
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 2, 2), 0, 0, 200, 3)) << readPixel(1026, 2);
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 637, 477), 0, 0, 200, 3)) << readPixel(1661, 477);
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 645, 2), 0, 0, 0));
}

// Counts the lit pixels of a rectangle of the surface.
static int litPixels(int x0, int y0, int w, int h) {
    std::vector<unsigned char> rgb((size_t)w * h * 3);
    // The default alignment of 4 pads each row to a multiple of four bytes. The buffer has no room
    // for padding, so with some widths glReadPixels would write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom of the 768-row surface, while callers pass the top edge.
    // For y0 = 200 and h = 110 the read starts at row 768 - 200 - 110 = 458.
    glReadPixels(x0, 768 - y0 - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int lit = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        // The three channels are summed, so a grey counts as lit only above 20 per channel and
        // faint glyph edges are left out.
        if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 60) ++lit;
    }
    return lit;
}

TEST_F(Compositor, TextLayerDrawsOnlyForFamiliesOneToSix) {
    const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(fontFile)) GTEST_SKIP() << "no DejaVu font on this machine";
    app->fontAriblk64.loadFont(fontFile, 64, true, true, false);
    // Family 1 draws with fontAriblk64, as the later text tests show by loading only that one, and
    // this second font serves family 6. The same file does for both, since only the number of lit
    // pixels matters.
    app->fontTimesbd64.loadFont(fontFile, 64, true, true, false);
    ASSERT_TRUE(app->fontAriblk64.isLoaded());
    std::strcpy(app->textBuffer, "HHHH");
    app->layerOn[7] = 1;
    struct Case {
        int family;
        bool draws;
    };
    // Both ends of the valid range, the values just outside it, and a negative one, which a check
    // of the upper limit alone would let through.
    for (Case c : {Case{1, true}, Case{6, true}, Case{0, false}, Case{7, false}, Case{-3, false}}) {
        app->textFont = c.family;
        startFrame();
        app->compositeOutput();
        // The baseline sits at (1024 + 10, 300): the glyphs lie above it.
        const int lit = litPixels(1024, 200, 400, 110);
        if (c.draws) EXPECT_GT(lit, 500) << "family " << c.family;
        else EXPECT_EQ(lit, 0) << "family " << c.family;
    }
}

TEST_F(Compositor, TextLeavesTheBlendStateItFound) {
    const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(fontFile)) GTEST_SKIP() << "no DejaVu font on this machine";
    app->fontAriblk64.loadFont(fontFile, 64, true, true, false);
    std::strcpy(app->textBuffer, "HH");
    app->layerOn[7] = 1;
    // An additive function is chosen so that a text layer which set its own blending and did not
    // restore it would be noticed below.
    startFrame(GL_ONE, GL_ONE);
    app->compositeOutput();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(blendSource(), GL_ONE);
    EXPECT_EQ(blendDestination(), GL_ONE);
}

TEST_F(Compositor, TextIsNotClippedToTheOutputRegion) {
    const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(fontFile)) GTEST_SKIP() << "no DejaVu font on this machine";
    app->fontAriblk64.loadFont(fontFile, 64, true, true, false);
    std::strcpy(app->textBuffer, "HHHHHHHHHH");
    app->layerOn[7] = 1;
    // The region shrinks to 160 x 120, so the rows 200 to 309 counted below lie wholly outside it.
    // Clipping the text to the region would bring the count to 0.
    app->outputWidth = 160;
    app->outputHeight = 120;
    app->textX = 10;
    app->textY = 300;  // below the 120 rows of the output
    startFrame();
    app->compositeOutput();
    EXPECT_GT(litPixels(1024, 200, 600, 110), 500);
}

// The bounding box, in top-left surface pixels, of the lit pixels of a rectangle.
struct Box {
    // An empty box starts inside out, so the first lit pixel replaces all four values. If nothing
    // is lit, right stays -1, which the caller checks before comparing edges.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

static Box litBox(int x0, int y0, int w, int h) {
    std::vector<unsigned char> rgb((size_t)w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, 768 - y0 - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    Box box;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const unsigned char* p = &rgb[((size_t)row * w + col) * 3];
            // A sum of up to 30 passes for black, so nearly black pixels do not widen the box.
            if (p[0] + p[1] + p[2] <= 30) continue;
            const int x = x0 + col;
            // Row 0 of the data is the bottom row of the rectangle. With y0 = 0 and h = 768 it
            // becomes y = 767, and the last row becomes y = 0.
            const int y = y0 + (h - 1 - row);
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Where the corners of a -1..1 cube land under the pixel projection, translated and scaled.
static Box projectedCube(float cx, float cy, float scale) {
    // Sets the pixel projection first, because the matrices read below must hold that projection
    // plus this translation and scale and nothing else.
    ofSetupScreen();
    glTranslatef(cx, cy, 0.0f);
    glScalef(scale, scale, scale);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Drops the translation and scale again, so they do not leak into what is drawn after this
    // call.
    ofSetupScreen();
    Box box;
    // The three bits of the counter choose the sign of x, y and z: corner 5 is (1, -1, 1). All
    // eight are needed, since in perspective the near and far faces land at different sizes.
    for (int corner = 0; corner < 8; ++corner) {
        GLdouble wx = 0, wy = 0, wz = 0;
        gluProject(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1, model, projection, viewport, &wx, &wy, &wz);
        const int x = (int)std::lround(wx);
        // gluProject measures y from the bottom of the window, so it is turned round to match the
        // top-left coordinates of litBox.
        const int y = (int)std::lround(768.0 - wy);
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}

TEST_F(Compositor, TheObjectIsCentredAndScaledByTheSmallerSideOfTheOutput) {
    const std::string model = scratchFolder() + "/cube.3ds";
    ASSERT_TRUE(mediafix::write3ds(model));
    ::testing::internal::CaptureStdout();
    app->model3D.loadModel(model, 1.0f);
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(app->model3D.isLoaded());
    app->layerOn[5] = 1;
    // projectedCube applies no rotation, so the drawn cube must not be turned either or the two
    // boxes would differ.
    app->model3DAngle = 0.0f;
    struct Case {
        int width, height;
        float scale;
    };
    // The scale factors are 144, 36 and 72, with centres at (1344, 240), (1104, 60) and (1344,
    // 240). Size and centre are thus tested both with the output and with the scale alone.
    for (Case c : {Case{640, 480, 1.0f}, Case{160, 120, 1.0f}, Case{640, 480, 0.5f}}) {
        app->outputWidth = c.width;
        app->outputHeight = c.height;
        app->model3DScale = c.scale;
        startFrame();
        app->compositeOutput();
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        // The search covers far more than the output region, so parts of the object drawn in a
        // wrong place widen the box and fail the comparison.
        const Box lit = litBox(1024, 0, 1024, 768);
        const Box want = projectedCube((float)(1024 + c.width / 2), (float)(c.height / 2), app->model3DScaleFactor());
        ASSERT_GE(lit.right, 0) << "nothing drawn at " << c.width << " x " << c.height;
        EXPECT_NEAR(lit.left, want.left, 3) << c.width << " scale " << c.scale;
        EXPECT_NEAR(lit.right, want.right, 3) << c.width << " scale " << c.scale;
        EXPECT_NEAR(lit.top, want.top, 3) << c.width << " scale " << c.scale;
        EXPECT_NEAR(lit.bottom, want.bottom, 3) << c.width << " scale " << c.scale;
    }
}

TEST_F(Compositor, PlayingPositionsArePushedForTheVideoLayersThatAreOn) {
    ASSERT_TRUE(putClip(*app, 1, solidClip(90, 90, 90)));
    ASSERT_TRUE(putClip(*app, 3, solidClip(30, 30, 30)));
    ofVideoPlayer* three = app->playingClip(2);
    three->setPosition(0.5f);
    three->idleMovie();
    // A panel with a position slider for each video layer, ids 24..27.
    app->gui = ofxGui::resetForTesting(app.get());
    app->gui->isActive = true;
    ofxGuiPanel* panel = app->gui->addPanel(1, "positions", 0, 0, 0, 0);
    ofxGuiSlider* position[4];
    // Each slider starts at 0.77, a value the expected pushes do not give, so an untouched slider
    // can be told from an updated one. The id 24 + n ties it to layer index n.
    for (int n = 0; n < 4; ++n) position[n] = panel->addSlider(24 + n, "position", 100, 10, 0.0f, 1.0f, 0.77f, 0, 0);
    app->layerOn[0] = 1;
    app->layerOn[1] = 1;  // on, but its slot holds no clip
    app->layerOn[2] = 1;
    app->layerOn[3] = -1;
    startFrame();
    app->compositeOutput();
    EXPECT_NEAR(position[0]->value, app->playingClip(0)->getPosition(), 0.02f);
    EXPECT_GE(position[0]->value, 0.0f);
    // -1 lies below every real position, so a layer without a clip cannot be confused with a clip
    // standing at its start.
    EXPECT_FLOAT_EQ(position[1]->value, -1.0f);  // no clip
    // The wider tolerance leaves room for the clip to have moved on since it was set to 0.5.
    EXPECT_NEAR(position[2]->value, 0.5f, 0.06f);
    EXPECT_FLOAT_EQ(position[3]->value, 0.77f);  // off: nothing pushed
    app->gui = ofxGui::resetForTesting(app.get());
    // The pointer is cleared last, so the app goes into the fixture's clean-up without a gui.
    app->gui = nullptr;
}
