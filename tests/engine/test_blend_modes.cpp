// The blend-mode table in both variants: the GL state each row leaves, and the colours each
// mode gives on a known background for the image layer (layer variant) and the camera layer
// (camera variant, fed by a solid-colour test source).
#include "layer_fixture.h"

#include <algorithm>
#include <cmath>

using gltest::Pixel;
using gltest::readPixel;
using namespace layertest;

namespace {

// A colour as GL sees it, 0..1 per channel.
struct Colour {
    float r, g, b, a;
};

// One blend factor for one channel, as GL computes it.
float factor(GLenum f, float src, float srcAlpha, float dst, float dstAlpha) {
    switch (f) {
    case GL_ZERO: return 0.0f;
    case GL_ONE: return 1.0f;
    case GL_SRC_COLOR: return src;
    case GL_ONE_MINUS_SRC_COLOR: return 1.0f - src;
    case GL_DST_COLOR: return dst;
    case GL_ONE_MINUS_DST_COLOR: return 1.0f - dst;
    case GL_SRC_ALPHA: return srcAlpha;
    case GL_ONE_MINUS_SRC_ALPHA: return 1.0f - srcAlpha;
    case GL_DST_ALPHA: return dstAlpha;
    default: return 0.0f;
    }
}

// The 0..255 result of blending source over destination with a function.
Pixel blended(GLenum sf, GLenum df, Colour s, Colour d) {
    auto channel = [&](float sc, float dc) {
        const float v = sc * factor(sf, sc, s.a, dc, d.a) + dc * factor(df, sc, s.a, dc, d.a);
        return (int)std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f);
    };
    Pixel p;
    p.r = channel(s.r, d.r);
    p.g = channel(s.g, d.g);
    p.b = channel(s.b, d.b);
    return p;
}

Colour fromBytes(int r, int g, int b, float a = 1.0f) {
    return Colour{(float)r / 255.0f, (float)g / 255.0f, (float)b / 255.0f, a};
}

void applyDefaults(testApp& app) {
    resetLayers(app, 0);
    app.textFont = 1;
}

// A black frame with the output painted in the background colour, blending off and (ONE, ONE)
// in force, so that a row that sets no function shows up as an addition.
void startFrameOn(int r, int g, int b) {
    gltest::beginDirectFrame(0, 0, 0);
    glDisable(GL_BLEND);
    ofFill();
    ofSetColor(r, g, b);
    ofRect(1024, 0, 640, 480);
    glBlendFunc(GL_ONE, GL_ONE);
}

struct ExpectedRow {
    int mode;
    GLenum layerSource, layerDestination;    // what the layer variant leaves in force
    GLenum cameraSource, cameraDestination;  // what the camera variant leaves in force
};

// With (GL_ONE, GL_ONE) in force beforehand: rows 0 and outside 0..6 leave it.
const ExpectedRow kRows[] = {
    {0, GL_ONE, GL_ONE, GL_ONE, GL_ONE},
    {1, GL_SRC_COLOR, GL_ONE, GL_SRC_COLOR, GL_ONE},
    {2, GL_SRC_COLOR, GL_DST_COLOR, GL_SRC_COLOR, GL_DST_COLOR},
    {3, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR},
    {4, GL_SRC_COLOR, GL_DST_ALPHA, GL_SRC_COLOR, GL_DST_ALPHA},
    {5, GL_ONE_MINUS_DST_COLOR, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_ONE},
    {6, GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE},
    {7, GL_ONE, GL_ONE, GL_ONE, GL_ONE},
    {-1, GL_ONE, GL_ONE, GL_ONE, GL_ONE},
    {1000, GL_ONE, GL_ONE, GL_ONE, GL_ONE},
};

std::string rowName(const ::testing::TestParamInfo<ExpectedRow>& info) {
    return info.param.mode < 0 ? "minus" + std::to_string(-info.param.mode) : "mode" + std::to_string(info.param.mode);
}

class BlendRow : public ::testing::TestWithParam<ExpectedRow> {
protected:
    void SetUp() override { REQUIRE_GL_CONTEXT(); }
    void TearDown() override { restoreBlendState(); }
};

}  // namespace

TEST(BlendModeTable, RowsMatchBothVariants) {
    for (const ExpectedRow& row : kRows) {
        if (row.mode < 0 || row.mode > 6) continue;
        const BlendModeRow& layer = blendModeTable[LayerVariant][row.mode];
        const BlendModeRow& camera = blendModeTable[CameraVariant][row.mode];
        EXPECT_EQ(layer.setsFunction, row.mode != 0) << row.mode;
        EXPECT_EQ(camera.setsFunction, row.mode != 0) << row.mode;
        if (row.mode == 0) continue;
        EXPECT_EQ(layer.source, row.layerSource) << row.mode;
        EXPECT_EQ(layer.destination, row.layerDestination) << row.mode;
        EXPECT_EQ(camera.source, row.cameraSource) << row.mode;
        EXPECT_EQ(camera.destination, row.cameraDestination) << row.mode;
    }
}

TEST_P(BlendRow, SwitchesBlendingOnAndSetsTheRowsFunction) {
    const ExpectedRow& row = GetParam();
    auto app = std::make_unique<testApp>();
    for (BlendVariant variant : {LayerVariant, CameraVariant}) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        app->applyBlendMode(row.mode, variant);
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "variant " << variant;
        const GLint source = variant == LayerVariant ? (GLint)row.layerSource : (GLint)row.cameraSource;
        const GLint destination = variant == LayerVariant ? (GLint)row.layerDestination : (GLint)row.cameraDestination;
        EXPECT_EQ(blendSource(), source) << "variant " << variant;
        EXPECT_EQ(blendDestination(), destination) << "variant " << variant;
    }
}

TEST_P(BlendRow, ImageLayerBlendsItsPictureOverTheBackground) {
    const ExpectedRow& row = GetParam();
    auto app = std::make_unique<testApp>();
    applyDefaults(*app);
    putPicture(*app, 200, 80, 140, 32, 24);
    app->layerOn[6] = 1;
    app->layerComposite[6] = row.mode;
    app->layerOpacity[6] = 0.6f;  // only the rows that use the source alpha see it
    startFrameOn(60, 150, 100);
    const Pixel dst = readPixel(kOutX, kOutY);
    app->compositeOutput();
    const Pixel want = blended(row.layerSource, row.layerDestination, fromBytes(200, 80, 140, 0.6f),
                               fromBytes(dst.r, dst.g, dst.b, (float)dst.a / 255.0f));
    const Pixel got = readPixel(kOutX, kOutY);
    EXPECT_TRUE(gltest::isNear(got, want.r, want.g, want.b, 3)) << "got " << got << " want " << want;
}

INSTANTIATE_TEST_SUITE_P(AllModes, BlendRow, ::testing::ValuesIn(kRows), rowName);

// The camera variant, on a camera that delivers one solid colour.
class CameraBlendRow : public ::testing::TestWithParam<ExpectedRow> {
protected:
    static void SetUpTestSuite() {
        if (!gltest::ensureContext()) return;
        setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=solid-color foreground-color=0xffb45a28", 1);
        camera = new testApp();
        applyDefaults(*camera);
        camera->layerOn[4] = 1;
        camera->initCamera();
        waitForCameraPixels(*camera);
    }
    static void TearDownTestSuite() {
        delete camera;
        camera = nullptr;
    }
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->grabber.getPixels(), nullptr) << "the test source delivered no frame";
        applyDefaults(*camera);
        camera->layerOn[4] = 1;
        camera->lightPainting = false;
    }
    void TearDown() override { restoreBlendState(); }
    static testApp* camera;
};

testApp* CameraBlendRow::camera = nullptr;

TEST_P(CameraBlendRow, CameraLayerBlendsItsPictureOverTheBackground) {
    const ExpectedRow& row = GetParam();
    camera->layerComposite[4] = row.mode;
    camera->layerOpacity[4] = 0.6f;
    startFrameOn(60, 150, 100);
    const Pixel dst = readPixel(kOutX, kOutY);
    camera->compositeOutput();
    const unsigned char* live = camera->grabber.getPixels();
    const Pixel want = blended(row.cameraSource, row.cameraDestination, fromBytes(live[0], live[1], live[2], 0.6f),
                               fromBytes(dst.r, dst.g, dst.b, (float)dst.a / 255.0f));
    const Pixel got = readPixel(kOutX, kOutY);
    EXPECT_TRUE(gltest::isNear(got, want.r, want.g, want.b, 3)) << "got " << got << " want " << want;
    EXPECT_FALSE(glIsEnabled(GL_BLEND));  // the camera layer ends with blending off
}

INSTANTIATE_TEST_SUITE_P(AllModes, CameraBlendRow, ::testing::ValuesIn(kRows), rowName);
