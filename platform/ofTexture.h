#pragma once
// A GL texture of any size (non-power-of-two), drawn the right way up and tinted by the colour.
#include "ofConstants.h"
#include <cstddef>

// Writes count RGB pixels as RGBA with alpha 255: the software renderer stores RGB textures as
// RGBA and uploads its own layout as a plain copy, where RGB bytes are converted pixel by pixel.
void ofWidenToOpaqueRgba(const unsigned char* rgb, size_t count, unsigned char* rgba);

// A GL context is current on this thread. Textures and atlases outlive the window at process
// exit, and pictures load before it opens: GL is only called while this holds.
bool ofGLContextAlive();

class ofTexture {
public:
    ofTexture() = default;
    ~ofTexture();
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;
    ofTexture(ofTexture&& other) noexcept;             // takes the GL texture over
    ofTexture& operator=(ofTexture&& other) noexcept;
    void allocate(int w, int h, int glInternalFormat);            // GL_RGB, GL_RGBA or GL_LUMINANCE
    // Allocates w x h and fills it with the pixels (tightly packed rows, top first, in the
    // format's layout) in one upload, where allocate and loadData upload black and then them.
    void allocate(int w, int h, int glInternalFormat, const unsigned char* pixels);
    void clear();
    void loadData(const unsigned char* data, int w, int h, int glDataType);  // tightly packed rows, top first
    void loadScreenData(int x, int y, int w, int h);                // framebuffer rectangle, top-left coordinates
    void draw(float x, float y);
    void draw(float x, float y, float w, float h);
    bool bAllocated() const { return textureId != 0; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

    unsigned int textureId = 0;  // GL name, 0 while not allocated
    int width = 0;               // allocated width in pixels
    int height = 0;              // allocated height in pixels
    int glFormat = 0;            // internal format given to allocate
    float contentWidth = 0;      // width of the picture last loaded into it
    float contentHeight = 0;     // height of the picture last loaded into it
    bool flipVertically = false; // true when the content was copied from the framebuffer bottom row first
};
