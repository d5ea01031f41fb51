// Output compositor: mixes the eight layers into the output region, draws their previews and
// the image thumbnail on the control screen, and fades everything to black with the master fader.
//
// The blend state (blending on or off, and the function in force) carries over from one step to
// the next and from one frame to the next; several steps switch blending on without setting a
// function on purpose, so the function that an earlier layer (or the GUI) left applies.
#include "testApp.h"

#include <algorithm>
#include <cstring>
#include <string>

const BlendModeRow blendModeTable[2][7] = {
    {   // layer variant: video layers 2-4 and the image layer
        {false, GL_ONE, GL_ZERO},                          // 0: the function in force stays
        {true, GL_SRC_COLOR, GL_ONE},                      // 1
        {true, GL_SRC_COLOR, GL_DST_COLOR},                // 2
        {true, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR},      // 3
        {true, GL_SRC_COLOR, GL_DST_ALPHA},                // 4
        {true, GL_ONE_MINUS_DST_COLOR, GL_DST_COLOR},      // 5
        {true, GL_SRC_ALPHA, GL_ONE},                      // 6
    },
    {   // camera variant: the camera layer and the Tramova grid B
        {false, GL_ONE, GL_ZERO},                          // 0: the function in force stays
        {true, GL_SRC_COLOR, GL_ONE},                      // 1
        {true, GL_SRC_COLOR, GL_DST_COLOR},                // 2
        {true, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR},      // 3
        {true, GL_SRC_COLOR, GL_DST_ALPHA},                // 4
        {true, GL_ONE_MINUS_DST_COLOR, GL_ONE},            // 5
        {true, GL_SRC_ALPHA, GL_ONE},                      // 6
    },
};

namespace {

// The drawing colour of a layer: its tint with its opacity as alpha.
void setLayerColour(const testApp& app, int index) {
    glColor4f(app.layerTint[0][index], app.layerTint[1][index], app.layerTint[2][index], app.layerOpacity[index]);
}

// What a layer shows this frame: its own picture or the negative built from it.
struct VideoPicture {
    ofVideoPlayer* clip = nullptr;    // the playing clip, null for "no clip"
    ofTexture* negative = nullptr;    // set when the negative replaces the clip
    bool visible = false;             // something can be drawn

    void draw(float x, float y, float w, float h) const {
        if (!visible) return;
        if (negative) negative->draw(x, y, w, h);
        else clip->draw(x, y, w, h);
    }
};

}  // namespace

void testApp::applyBlendMode(int mode, BlendVariant variant) {
    // Every row switches blending on; values outside 0..6 set no function (callers that must
    // change nothing at all for such values test the range themselves).
    glEnable(GL_BLEND);
    if (mode < 0 || mode > 6) return;
    const BlendModeRow& row = blendModeTable[variant == CameraVariant ? 1 : 0][mode];
    if (row.setsFunction) glBlendFunc(row.source, row.destination);
}

namespace {
// 32 bytes handled as one value: the compiler turns the operations on it into vector instructions.
typedef uint64_t InvertBlock __attribute__((vector_size(32)));
}  // namespace

bool testApp::invertBytes(const unsigned char* src, unsigned char* dst, size_t count) {
    // 255 - b is b with every bit flipped: 32 bytes at a time, then the rest one by one.
    InvertBlock difference = {0, 0, 0, 0};  // non-zero once a destination byte changes
    size_t i = 0;
    for (; i + sizeof(InvertBlock) <= count; i += sizeof(InvertBlock)) {
        InvertBlock block;
        InvertBlock before;
        std::memcpy(&block, src + i, sizeof block);
        std::memcpy(&before, dst + i, sizeof before);
        block = ~block;
        difference |= block ^ before;
        std::memcpy(dst + i, &block, sizeof block);
    }
    uint64_t changed = difference[0] | difference[1] | difference[2] | difference[3];
    for (; i < count; ++i) {
        const unsigned char v = (unsigned char)(255 - src[i]);
        changed |= (uint64_t)(unsigned char)(v ^ dst[i]);
        dst[i] = v;
    }
    return changed != 0;
}

// Writes the negative of a w x h picture with the given channel count into buffer and texture.
// Grey pictures become an RGB negative; an alpha channel is kept as it is (only colour inverts).
// The buffer only ever grows; the texture (RGBA) is re-allocated only when its size changes or it
// was allocated in another format.
// Buffer and texture are always filled together, so the texture holds the buffer's bytes: when
// the new negative equals them (a still picture, or a clip frame that did not change) the
// upload is skipped. False when there is nothing to invert (no pixels, a size of 0 or an
// unknown channel count).
bool testApp::buildNegative(const unsigned char* pixels, int w, int h, int channels,
                            std::vector<unsigned char>& buffer, ofTexture& texture) {
    if (pixels == nullptr || w <= 0 || h <= 0) return false;
    if (channels != 1 && channels != 3 && channels != 4) return false;
    const size_t count = (size_t)w * (size_t)h;
    const int outChannels = channels == 4 ? 4 : 3;
    const size_t needed = count * (size_t)outChannels;
    if (buffer.size() < needed) buffer.resize(needed);
    unsigned char* out = buffer.data();
    bool changed = false;
    if (channels == 3) {
        changed = invertBytes(pixels, out, needed);
    } else if (channels == 1) {
        for (size_t i = 0; i < count; ++i) {
            const unsigned char v = (unsigned char)(255 - pixels[i]);
            changed = changed || out[3 * i] != v || out[3 * i + 1] != v || out[3 * i + 2] != v;
            out[3 * i] = v;
            out[3 * i + 1] = v;
            out[3 * i + 2] = v;
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            const unsigned char negative[4] = {(unsigned char)(255 - pixels[4 * i]),
                                               (unsigned char)(255 - pixels[4 * i + 1]),
                                               (unsigned char)(255 - pixels[4 * i + 2]), pixels[4 * i + 3]};
            changed = changed || std::memcmp(out + 4 * i, negative, 4) != 0;
            std::memcpy(out + 4 * i, negative, 4);
        }
    }
    // Every negative texture is RGBA: the renderer keeps RGB textures as RGBA too, and an upload
    // in its own layout is a plain copy where RGB bytes are converted pixel by pixel, which costs
    // more than widening them here. The alpha of a widened picture is opaque, as RGB samples are.
    if (!texture.bAllocated() || texture.getWidth() != w || texture.getHeight() != h || texture.glFormat != GL_RGBA) {
        texture.allocate(w, h, GL_RGBA);
        changed = true;  // a new texture starts black
    }
    if (!changed) return true;
    if (outChannels == 4) {
        texture.loadData(out, w, h, GL_RGBA);
    } else {
        if (negativeUploadBytes.size() < count * 4) negativeUploadBytes.resize(count * 4);
        widenToOpaqueRgba(out, count, negativeUploadBytes.data());
        texture.loadData(negativeUploadBytes.data(), w, h, GL_RGBA);
    }
    return true;
}

void testApp::widenToOpaqueRgba(const unsigned char* rgb, size_t count, unsigned char* rgba) {
    ofWidenToOpaqueRgba(rgb, count, rgba);
}

std::vector<unsigned char> testApp::negativeUploadBytes;

float testApp::model3DScaleFactor() const {
    const double scale = (double)std::min(outputWidth, outputHeight) * 0.3 * (double)model3DScale;
    return (float)scale;
}

// Picks the picture of video layer index 0..3: the clip, or its negative built from the newest
// frame into the next negative texture of this frame (negativesDrawn counts those already taken).
static VideoPicture videoLayerPicture(testApp& app, int index, int& negativesDrawn) {
    VideoPicture picture;
    picture.clip = app.playingClip(index);
    if (!picture.clip) return picture;
    if (app.layerInvert[index] == 1) {
        const int slot = negativesDrawn++;
        std::vector<unsigned char>& buffer =
            slot == 0 ? app.videoNegativeBuffer : app.laterVideoNegatives[slot - 1].buffer;
        ofTexture& texture = slot == 0 ? app.videoNegativeTexture : app.laterVideoNegatives[slot - 1].texture;
        picture.visible = testApp::buildNegative(picture.clip->getPixels(), picture.clip->getWidth(),
                                                 picture.clip->getHeight(), 3, buffer, texture);
        picture.negative = &texture;
    } else {
        picture.visible = true;
    }
    return picture;
}

void testApp::compositeOutput() {
    const bool mainScreen = screenMode == MainScreen;
    const bool preview = previewMonitor == 1;
    const float outW = (float)outputWidth;
    const float outH = (float)outputHeight;
    int videoNegativesDrawn = 0;  // video negatives built so far in this frame, one texture each

    // 1. Video layer 1: replaces the region at full opacity, blends with the function in force otherwise.
    if (layerOn[0] == 1) {
        ofVideoPlayer* clip = playingClip(0);
        if (clip) clip->play();
        if (layerOpacity[0] == 1.0f) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);  // also for NaN
        setLayerColour(*this, 0);
        const VideoPicture picture = videoLayerPicture(*this, 0, videoNegativesDrawn);
        picture.draw(OutputLeft, 0, outW, outH);
        if (mainScreen && preview) {
            picture.draw(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
            glDisable(GL_BLEND);
        }
        pushLayerPlayhead(1, clip ? clip->getPosition() : -1.0f);
    }

    // 2. Video layers 2, 3 and 4 with their blend modes; a mode outside 0..6 leaves the state as it is.
    for (int index = 1; index < 4; ++index) {
        if (layerOn[index] != 1) continue;
        const int mode = layerComposite[index];
        if (mode >= 0 && mode <= 6) applyBlendMode(mode, LayerVariant);
        ofVideoPlayer* clip = playingClip(index);
        if (clip) clip->play();
        setLayerColour(*this, index);
        const VideoPicture picture = videoLayerPicture(*this, index, videoNegativesDrawn);
        picture.draw(OutputLeft, 0, outW, outH);
        if (mainScreen && preview) picture.draw(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
        glDisable(GL_BLEND);
        pushLayerPlayhead(index + 1, clip ? clip->getPosition() : -1.0f);
    }

    // 3. The camera layer, with light painting while an exposure runs.
    if (layerOn[CameraLayer] == 1) drawCameraLayer();

    // 4. The 3D object at the centre of the output; the screen set-up undoes the transformation.
    if (layerOn[ModelLayer] == 1) {
        glTranslatef((float)(outputWidth / 2) + OutputLeft, (float)(outputHeight / 2), 0.0f);
        switch (model3DAxis) {
        case 0: glRotatef(model3DAngle, 1.0f, 0.0f, 0.0f); break;
        case 1: glRotatef(model3DAngle, 0.0f, 1.0f, 0.0f); break;
        case 2: glRotatef(model3DAngle, 0.0f, 0.0f, 1.0f); break;
        default: break;  // no rotation
        }
        const float s = model3DScaleFactor();
        glScalef(s, s, s);
        glEnable(GL_BLEND);
        setLayerColour(*this, ModelLayer);
        model3D.draw();
        glDisable(GL_BLEND);
        ofSetupScreen();
    }

    // The current still picture, or null when there is none (the index is checked against the count).
    ofImage* picture = nullptr;
    if (images && imageCount > 0 && currentImage >= 0 && currentImage < imageCount) picture = &images[currentImage];

    // 5. The image thumbnail on the main screen, whether the image layer is on or off.
    if (mainScreen && imageCount > 0) {
        glEnable(GL_BLEND);
        setLayerColour(*this, ImageLayer);
        if (picture) picture->draw(ImageThumbX, ImageThumbY, ImageThumbWidth, ImageThumbHeight);
    }

    // 6. The image layer; any blend mode outside 0..6 blends with the function in force.
    if (layerOn[ImageLayer] == 1 && imageCount > 0) {
        glEnable(GL_BLEND);
        applyBlendMode(layerComposite[ImageLayer], LayerVariant);
        setLayerColour(*this, ImageLayer);
        if (picture) {
            bool useNegative = false;
            bool visible = true;
            if (layerInvert[ImageLayer] == 1) {
                useNegative = true;
                visible = buildNegative(picture->getPixels(), picture->getWidth(), picture->getHeight(),
                                        picture->getChannels(), imageNegativeBuffer, imageNegativeTexture);
            }
            auto drawAt = [&](float x, float y, float w, float h) {
                if (!visible) return;
                if (useNegative) imageNegativeTexture.draw(x, y, w, h);
                else picture->draw(x, y, w, h);
            };
            drawAt(OutputLeft, 0, outW, outH);
            if (mainScreen && preview) drawAt(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
        }
    }

    // 7. The text layer: the overlay text in the 64-point font of its family, not clipped to the output.
    if (layerOn[TextLayer] == 1) {
        glEnable(GL_BLEND);
        setLayerColour(*this, TextLayer);
        const ofTrueTypeFont* font = textFamilyFont(textFont, true);
        if (font) {
            const size_t length = strnlen(textBuffer, sizeof(textBuffer));
            font->drawString(std::string(textBuffer, length), OutputLeft + (float)textX, (float)textY);
        }
    }
}

void testApp::drawMasterFader() {
    // No function is set: the one in force after the GUI's drawing (source alpha) makes it a fade.
    if (!(masterFader > 0.0f)) return;
    glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, masterFader);
    ofFill();
    ofRect(OutputLeft, 0.0f, (float)outputWidth, (float)outputHeight);
    ofRect(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
    glDisable(GL_BLEND);
}
