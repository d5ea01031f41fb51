// The camera layer on a GStreamer test source in place of a capture device: opening and its
// console line, the negative built only from new frames, the mirror image, the previews, and
// a camera that does not open.
#include "layer_fixture.h"

#include <algorithm>

using gltest::Pixel;
using gltest::readPixel;
using namespace layertest;

namespace {

constexpr int kBarsY = 120;  // a row in the colour bars of the test pattern

void applyDefaults(testApp& app) {
    resetLayers(app, 1);
    app.selectedLayer = 1;
    app.textEditMode = -1;
}

// Grabs until a frame has arrived (bounded); true when one did.
bool waitForFrame(testApp& app) {
    if (waiting::waitUntil([&] { return app.grabber.getPixels() != nullptr && app.grabber.isFrameNew(); },
                           waiting::kPatientSeconds, [&] { app.grabCameraFrame(); }, 10))
        return true;
    return app.grabber.getPixels() != nullptr;
}

// The colour of the camera frame at a fraction of its width, on the probe row.
Pixel framePixel(testApp& app, float fraction) {
    const int w = app.grabber.getWidth();
    const int h = app.grabber.getHeight();
    const int x = std::min(w - 1, (int)(fraction * w));
    const int y = (int)((float)kBarsY / 480.0f * h);
    const unsigned char* p = app.grabber.getPixels() + ((size_t)y * w + x) * 3;
    Pixel pixel;
    pixel.r = p[0];
    pixel.g = p[1];
    pixel.b = p[2];
    return pixel;
}

class Camera : public LayerFixture<applyDefaults> {
protected:
    void SetUp() override {
        // 100 % colour bars: every column band has its own colour, so left and right differ.
        setenv("ONDALUZ_CAMERA_SOURCE", "videotestsrc is-live=true pattern=smpte100", 1);
        LayerFixture::SetUp();
    }
    // Opens the camera as its first switch-on does and waits for a frame.
    void openCamera() {
        app->layerOn[4] = 1;
        app->initCamera();
        ASSERT_TRUE(waitForFrame(*app)) << "the test source delivered no frame";
    }
};

}  // namespace

TEST_F(Camera, FirstSwitchOnPrintsTheAskedAndTheActualSize) {
    ::testing::internal::CaptureStdout();
    app->initCamera();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(app->cameraReady);
    EXPECT_EQ(app->cameraRequestWidth, 800);
    EXPECT_EQ(app->cameraRequestHeight, 600);
    const int w = app->grabber.getWidth();
    const int h = app->grabber.getHeight();
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    char line[160];
    std::snprintf(line, sizeof line, "\n\n Ondaluz asked for 800 x 600 - actual size is %i by %i \n", w, h);
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
    // The negative is ready at the delivered size.
    EXPECT_EQ(app->cameraNegativeBuffer.size(), (size_t)w * h * 3);
    EXPECT_EQ(app->cameraNegativeTexture.getWidth(), w);
    EXPECT_EQ(app->cameraNegativeTexture.getHeight(), h);
}

TEST_F(Camera, TheCameraKeyOpensItOnceAndNeverPrintsAgain) {
    app->selectedLayer = 5;
    ::testing::internal::CaptureStdout();
    app->keyPressed(OF_KEY_BACKSPACE);  // on
    const std::string first = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app->layerOn[4], 1);
    EXPECT_TRUE(app->cameraReady);
    EXPECT_NE(first.find("Ondaluz asked for 800 x 600"), std::string::npos) << first;

    ::testing::internal::CaptureStdout();
    app->keyPressed(OF_KEY_BACKSPACE);  // off
    app->keyPressed(OF_KEY_BACKSPACE);  // on again
    const std::string again = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app->layerOn[4], 1);
    EXPECT_EQ(again.find("Ondaluz asked for"), std::string::npos) << again;
}

TEST_F(Camera, TheLayerSwitchOpensItOnceAndNeverPrintsAgain) {
    ::testing::internal::CaptureStdout();
    app->mousePressed(825, 15, 0);  // the camera's on/off switch
    const std::string first = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app->layerOn[4], 1);
    EXPECT_TRUE(app->cameraReady);
    EXPECT_NE(first.find("Ondaluz asked for 800 x 600"), std::string::npos) << first;
    ::testing::internal::CaptureStdout();
    app->mousePressed(825, 15, 0);
    app->mousePressed(825, 15, 0);
    const std::string again = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(app->layerOn[4], 1);
    EXPECT_EQ(again.find("Ondaluz asked for"), std::string::npos) << again;
}

TEST_F(Camera, NegativeIsRebuiltOnlyWhenANewFrameArrives) {
    openCamera();
    app->layerInvert[4] = 1;
    const size_t bytes = (size_t)app->grabber.getWidth() * app->grabber.getHeight() * 3;
    int newFrames = 0;
    int staleGrabs = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(waiting::kPatientSeconds);
    while ((newFrames < 3 || staleGrabs < 3) && std::chrono::steady_clock::now() < end) {
        // A marker that only a rebuild overwrites.
        std::fill(app->cameraNegativeBuffer.begin(), app->cameraNegativeBuffer.end(), 0x5a);
        app->grabCameraFrame();
        ASSERT_GE(app->cameraNegativeBuffer.size(), bytes);
        const unsigned char* frame = app->grabber.getPixels();
        if (app->grabber.isFrameNew()) {
            ++newFrames;
            for (size_t k : {(size_t)0, bytes / 2, bytes - 1}) {
                ASSERT_EQ(app->cameraNegativeBuffer[k], 255 - frame[k]) << "byte " << k;
            }
        } else {
            ++staleGrabs;
            ASSERT_EQ(app->cameraNegativeBuffer[0], 0x5a);
            ASSERT_EQ(app->cameraNegativeBuffer[bytes - 1], 0x5a);
        }
        usleep(5000);
    }
    EXPECT_GE(newFrames, 3);
    EXPECT_GE(staleGrabs, 3);
}

TEST_F(Camera, NegativeOffOrLayerOffLeavesTheNegativeAlone) {
    openCamera();
    std::fill(app->cameraNegativeBuffer.begin(), app->cameraNegativeBuffer.end(), 0x33);
    app->layerInvert[4] = -1;
    for (int i = 0; i < 20; ++i) {
        app->grabCameraFrame();
        usleep(5000);
    }
    EXPECT_EQ(app->cameraNegativeBuffer[0], 0x33);
    // With the layer off nothing is grabbed at all.
    app->layerInvert[4] = 1;
    app->layerOn[4] = -1;
    for (int i = 0; i < 20; ++i) {
        app->grabCameraFrame();
        usleep(5000);
    }
    EXPECT_EQ(app->cameraNegativeBuffer[0], 0x33);
}

TEST_F(Camera, LiveNegativeAndMirrorPictures) {
    openCamera();
    const Pixel left = framePixel(*app, 0.02f);
    const Pixel right = framePixel(*app, 0.98f);
    ASSERT_FALSE(gltest::isNear(left, right.r, right.g, right.b, 40)) << left << " " << right;

    // Live picture.
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 12, kBarsY), left.r, left.g, left.b, 6)) << readPixel(1036, kBarsY);
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 627, kBarsY), right.r, right.g, right.b, 6));

    // Mirror: left and right swap, and the mirror image holds the frame flipped.
    app->cameraMirror = 1;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 12, kBarsY), right.r, right.g, right.b, 6)) << readPixel(1036, kBarsY);
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 627, kBarsY), left.r, left.g, left.b, 6)) << readPixel(1651, kBarsY);
    const int w = app->grabber.getWidth();
    ASSERT_EQ(app->cameraMirrorImage.width, w);
    ASSERT_EQ(app->cameraMirrorImage.height, app->grabber.getHeight());
    const unsigned char* mirrored = app->cameraMirrorImage.getPixels();
    const unsigned char* frame = app->grabber.getPixels();
    ASSERT_NE(mirrored, nullptr);
    for (int x : {0, 1, w / 3, w - 1}) {
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(mirrored[x * 3 + ch], frame[(w - 1 - x) * 3 + ch]) << "x " << x;
    }
    // The preview shows the mirror as well.
    const Pixel previewLeft = readPixel(191 + 2, 61 + 30);
    EXPECT_TRUE(gltest::isNear(previewLeft, right.r, right.g, right.b, 10)) << previewLeft;

    // The mirror hides the negative.
    app->layerInvert[4] = 1;
    app->grabCameraFrame();
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 12, kBarsY), right.r, right.g, right.b, 6)) << readPixel(1036, kBarsY);

    // Negative without the mirror.
    app->cameraMirror = 0;
    ASSERT_TRUE(waitForNewCameraFrame(*app)) << "no new camera frame";
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 12, kBarsY), 255 - left.r, 255 - left.g, 255 - left.b, 6))
        << readPixel(1036, kBarsY);
}

TEST_F(Camera, TintAndBlendModeApplyOutsideAnExposure) {
    openCamera();
    app->layerTint[0][4] = 0.5f;
    app->layerTint[1][4] = 0.5f;
    app->layerTint[2][4] = 0.5f;
    app->layerComposite[4] = 1;  // (GL_SRC_COLOR, GL_ONE)
    const Pixel left = framePixel(*app, 0.02f);
    startFrame();
    app->compositeOutput();
    auto expected = [](int c) { return (int)(((c / 255.0f) * 0.5f) * ((c / 255.0f) * 0.5f) * 255.0f + 0.5f); };
    EXPECT_TRUE(gltest::isNear(readPixel(1024 + 12, kBarsY), expected(left.r), expected(left.g), expected(left.b), 4))
        << readPixel(1036, kBarsY) << " from " << left;
}

TEST_F(Camera, PreferencesScreenPreviewsOnlyTheCamera) {
    openCamera();
    // A picture for the image layer and a video slot that has no clip.
    std::vector<unsigned char> green((size_t)16 * 16 * 3);
    for (size_t i = 0; i < green.size(); i += 3) green[i + 1] = 220;
    app->images = std::make_unique<ofImage[]>(1);
    app->images[0].setFromPixels(green.data(), 16, 16, OF_IMAGE_COLOR);
    app->imageCount = 1;
    app->layerOn[6] = 1;
    app->screenMode = PreferencesScreen;
    startFrame();
    app->compositeOutput();
    const Pixel preview = readPixel(191 + 2, 61 + 30);
    const Pixel left = framePixel(*app, 0.0f);
    EXPECT_TRUE(gltest::isNear(preview, left.r, left.g, left.b, 10)) << preview << " camera " << left;
    // The image layer still covers the output, but not the preview.
    EXPECT_TRUE(gltest::isNear(readPixel(1344, 240), 0, 220, 0, 3));

    // With the preview off nothing reaches the preview area.
    app->previewMonitor = 0;
    startFrame();
    app->compositeOutput();
    EXPECT_TRUE(gltest::isNear(readPixel(kPreviewProbeX, kPreviewProbeY), 0, 0, 0));
}

TEST(CameraWithoutDevice, DrawsNothingAndSurvivesMirrorAndNegative) {
    REQUIRE_GL_CONTEXT();
    setenv("ONDALUZ_CAMERA_SOURCE", "ondaluzno_such_element", 1);
    auto app = std::make_unique<testApp>();
    applyDefaults(*app);
    app->layerOn[4] = 1;
    ::testing::internal::CaptureStdout();
    app->initCamera();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(app->cameraReady);  // opened once, never retried
    EXPECT_NE(printed.find("Ondaluz asked for 800 x 600 - actual size is 0 by 0 \n"), std::string::npos) << printed;
    for (int mirror : {0, 1}) {
        for (int negative : {-1, 1}) {
            app->cameraMirror = (unsigned char)mirror;
            app->layerInvert[4] = negative;
            app->grabCameraFrame();
            startFrame();
            app->compositeOutput();
            EXPECT_TRUE(gltest::isNear(readPixel(1344, 240), 0, 0, 0)) << mirror << " " << negative;
        }
    }
}
