// Camera layer and light painting: opening the camera, grabbing its frames with their negative
// and mirror image, the exposure cycle, and drawing the camera layer into the output region.
#include "testApp.h"

#include <cstdio>

namespace {

constexpr uint64_t kPauseMs = 999;   // an exposure begins once more than this has passed since the last end

// Which of the camera's pictures the layer shows this frame.
enum class CameraPicture { Mirror, Negative, Live };

}  // namespace

void testApp::initCamera() {
    cameraRequestWidth = 800;
    cameraRequestHeight = 600;
    grabber.close();
    grabber.setVerbose(true);
    grabber.listDevices();
    grabber.setDeviceID(cameraDevice);
    grabber.initGrabber(cameraRequestWidth, cameraRequestHeight, true);
    const int width = grabber.getWidth();
    const int height = grabber.getHeight();
    printf("\n\n Ondaluz asked for %i x %i - actual size is %i by %i \n", cameraRequestWidth, cameraRequestHeight,
           width, height);
    ofFlushConsole();
    // The negative is kept at the size the camera delivers; nothing for a camera that did not open.
    if (width > 0 && height > 0) {
        cameraNegativeBuffer.assign((size_t)width * (size_t)height * 3, 0);
        cameraNegativeTexture.allocate(width, height, GL_RGB);
    }
    cameraReady = true;
}

void testApp::grabCameraFrame() {
    if (layerOn[CameraLayer] != 1) return;
    grabber.grabFrame();
    if (layerInvert[CameraLayer] != 1 || !grabber.isFrameNew()) return;
    // The negative of the new frame; between new frames the texture keeps the last one.
    buildNegative(grabber.getPixels(), grabber.getWidth(), grabber.getHeight(), 3, cameraNegativeBuffer,
                  cameraNegativeTexture);
}

void testApp::updateLightPainting() {
    // Differences of the clock are taken in unsigned 64-bit arithmetic, exactly as written.
    const uint64_t clock = timerClock;
    if (layerOn[CameraLayer] == 1) {
        if (lightPainting && lightPaintTime > 1 && clock - lightPaintStart >= lightPaintTime) {
            lightPainting = false;
            lightPaintStart = clock;
            lightPaintEnd = clock;
            lightPaintAccX = 0.0f;
            lightPaintAccY = 0.0f;
        }
        if (!lightPainting && lightPaintTime > 1 && clock - lightPaintEnd > kPauseMs) lightPainting = true;
    }
    // The output region as the last frame left it (the surface keeps it between frames).
    if (lightPainting) screenGrabTexture.loadScreenData((int)OutputLeft, 0, outputWidth, outputHeight);
}

// Fills the mirror image from the newest camera frame, flipped left to right; false without a frame.
static bool refreshCameraMirror(testApp& app) {
    const unsigned char* pixels = app.grabber.getPixels();
    const int width = app.grabber.getWidth();
    const int height = app.grabber.getHeight();
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    if (app.cameraMirrorImage.width != width || app.cameraMirrorImage.height != height) {
        app.cameraMirrorImage.allocate(width, height);
    }
    app.cameraMirrorImage.setFromPixels(pixels, width, height);
    app.cameraMirrorImage.mirror(false, true);
    return true;
}

// Draws the chosen camera picture at the rectangle.
static void drawCameraPicture(testApp& app, CameraPicture which, bool mirrorReady, float x, float y, float w, float h) {
    switch (which) {
    case CameraPicture::Mirror:
        if (mirrorReady) app.cameraMirrorImage.draw(x, y, w, h);
        break;
    case CameraPicture::Negative:
        app.cameraNegativeTexture.draw(x, y, w, h);
        break;
    case CameraPicture::Live:
        app.grabber.draw(x, y, w, h);
        break;
    }
}

void testApp::drawCameraLayer() {
    const float outW = (float)outputWidth;
    const float outH = (float)outputHeight;
    const bool preview = previewMonitor == 1;
    // The mirror hides the negative; the negative hides the live picture.
    CameraPicture which = CameraPicture::Live;
    if (cameraMirror) which = CameraPicture::Mirror;
    else if (layerInvert[CameraLayer] == 1) which = CameraPicture::Negative;
    const bool mirrorReady = which == CameraPicture::Mirror && refreshCameraMirror(*this);

    glEnable(GL_BLEND);
    if (lightPainting) {
        // The accumulated picture, grown to the right and down by the stretch so far.
        glDisable(GL_BLEND);
        glColor3f(1.0f, 1.0f, 1.0f);
        screenGrabTexture.draw(OutputLeft, 0.0f, outW + lightPaintAccX, outH + lightPaintAccY);
        if (lightPaintFeedback) {
            lightPaintAccX += lightPaintStretchX * lightPaintStretchSpeed;
            lightPaintAccY += lightPaintStretchY * lightPaintStretchSpeed;
        }
        if (preview) screenGrabTexture.draw(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
        // The live picture over it, whatever the blend mode and opacity; the tint still colours it.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
        glColor3f(layerTint[0][CameraLayer], layerTint[1][CameraLayer], layerTint[2][CameraLayer]);
        drawCameraPicture(*this, which, mirrorReady, OutputLeft, 0.0f, outW, outH);
        if (preview && which != CameraPicture::Live) {
            drawCameraPicture(*this, which, mirrorReady, PreviewX, PreviewY, PreviewWidth, PreviewHeight);
        }
        glDisable(GL_BLEND);
        return;
    }
    applyBlendMode(layerComposite[CameraLayer], CameraVariant);
    glColor4f(layerTint[0][CameraLayer], layerTint[1][CameraLayer], layerTint[2][CameraLayer],
              layerOpacity[CameraLayer]);
    drawCameraPicture(*this, which, mirrorReady, OutputLeft, 0.0f, outW, outH);
    if (preview) drawCameraPicture(*this, which, mirrorReady, PreviewX, PreviewY, PreviewWidth, PreviewHeight);
    glDisable(GL_BLEND);
}
