/*
 * Holds a picture in a GL texture that may be larger than the picture itself, and draws the filled
 * part as a tinted quad. Storage comes from allocate; loadData and loadScreenData call it when the
 * texture is missing or too small, then write their content at texture coordinate (0, 0) and
 * record its size and row order. draw turns those records into texture coordinates, so they must
 * change together with the pixels. GL state is shared with the caller: the 2D binding and unpack
 * alignment changed here are read first and put back afterwards. Without a current context nothing
 * is allocated and textureId stays 0, which draw takes as nothing to show.
 */
#include "ofTexture.h"

#include "ofGraphics.h"
#include "ofSurface.h"

#include <GL/glx.h>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// The pixel format GL expects for an internal format or data type of the toolkit.
GLenum pixelFormatFor(int glFormat) {
    // Sized and unsized names fold into one base format; anything unlisted, 0 included, counts as
    // GL_RGB.
    switch (glFormat) {
    case GL_RGBA: case GL_RGBA8: return GL_RGBA;
    case GL_LUMINANCE: case GL_LUMINANCE8: return GL_LUMINANCE;
    case GL_LUMINANCE_ALPHA: return GL_LUMINANCE_ALPHA;
    default: return GL_RGB;
    }
}

// Must agree with pixelFormatFor: buffers sized by this are read by GL in that format, and the
// default of 3 matches its GL_RGB fallback.
int bytesPerPixel(GLenum pixelFormat) {
    switch (pixelFormat) {
    case GL_RGBA: return 4;
    case GL_LUMINANCE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 3;
    }
}
}  // namespace

bool ofGLContextAlive() { return glXGetCurrentContext() != nullptr; }

void ofWidenToOpaqueRgba(const unsigned char* rgb, size_t count, unsigned char* rgba) {
    // The last pixel is left to the second loop, since a four-byte copy there would read past the
    // source. With count 2, the first copy reads bytes 0 to 3 and the last pixel takes just bytes
    // 3 to 5.
    size_t i = 0;
    // Four bytes copied at once (the fourth is the next pixel's red), then alpha written over it.
    for (; i + 1 < count; ++i) {
        std::memcpy(rgba + 4 * i, rgb + 3 * i, 4);
        rgba[4 * i + 3] = 255;
    }
    for (; i < count; ++i) {
        std::memcpy(rgba + 4 * i, rgb + 3 * i, 3);
        rgba[4 * i + 3] = 255;
    }
}

ofTexture::~ofTexture() { clear(); }

// The member initialisers leave textureId at 0, so the clear inside the assignment has nothing to
// delete.
ofTexture::ofTexture(ofTexture&& other) noexcept { *this = std::move(other); }

ofTexture& ofTexture::operator=(ofTexture&& other) noexcept {
    if (this == &other) return *this;
    clear();
    textureId = other.textureId;
    width = other.width;
    height = other.height;
    glFormat = other.glFormat;
    contentWidth = other.contentWidth;
    contentHeight = other.contentHeight;
    flipVertically = other.flipVertically;
    // Zeroed before clear, which would otherwise delete the texture just taken over.
    other.textureId = 0;
    other.clear();
    return *this;
}

// glFormat is kept, so a later loadScreenData allocates in the same format again. With no context
// the name is forgotten without a GL call.
void ofTexture::clear() {
    if (textureId != 0 && ofGLContextAlive()) {
        GLuint name = textureId;
        glDeleteTextures(1, &name);
    }
    textureId = 0;
    width = height = 0;
    contentWidth = contentHeight = 0;
    flipVertically = false;
}

void ofTexture::allocate(int w, int h, int glInternalFormat) { allocate(w, h, glInternalFormat, nullptr); }

void ofTexture::allocate(int w, int h, int glInternalFormat, const unsigned char* pixels) {
    clear();
    if (w <= 0 || h <= 0 || !ofGLContextAlive()) return;
    GLuint name = 0;
    glGenTextures(1, &name);
    textureId = name;
    width = w;
    height = h;
    glFormat = glInternalFormat;
    GLenum pixelFormat = pixelFormatFor(glInternalFormat);
    GLint oldBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Without pixels, start black rather than with whatever the driver leaves in new storage.
    std::vector<unsigned char> black;
    // The cast comes first so that the product is computed in size_t; a 3 x 2 RGB picture takes 18
    // bytes.
    if (!pixels) black.assign((size_t)w * h * bytesPerPixel(pixelFormat), 0);
    GLint oldUnpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldUnpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)pixelFormat, w, h, 0, pixelFormat, GL_UNSIGNED_BYTE,
                 pixels ? pixels : black.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldUnpack);
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    contentWidth = (float)w;
    contentHeight = (float)h;
}

void ofTexture::loadData(const unsigned char* data, int w, int h, int glDataType) {
    if (data == nullptr || w <= 0 || h <= 0) return;
    GLenum pixelFormat = pixelFormatFor(glDataType);
    // Grow (or create) the storage when the picture does not fit, keeping the format of the data.
    if (textureId == 0 || w > width || h > height || pixelFormatFor(glFormat) != pixelFormat) {
        // Neither side shrinks: a 100 x 50 texture given a 60 x 80 picture becomes 100 x 80. The
        // sizes are passed by value, so the clear inside allocate cannot disturb them.
        allocate(w > width ? w : width, h > height ? h : height, glDataType);
        if (textureId == 0) return;
    }
    GLint oldBinding = 0, oldUnpack = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldUnpack);
    glBindTexture(GL_TEXTURE_2D, textureId);
    // Rows are tightly packed: odd widths of three-byte pixels must not be padded.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the w x h corner is replaced; texels beyond it keep what they held, and the content
    // size keeps draw away from them.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, pixelFormat, GL_UNSIGNED_BYTE, data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldUnpack);
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    contentWidth = (float)w;
    contentHeight = (float)h;
    flipVertically = false;
}

void ofTexture::loadScreenData(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // The format is not compared as in loadData, because GL converts frame buffer pixels to the
    // texture's own format.
    if (textureId == 0 || w > width || h > height) {
        allocate(w > width ? w : width, h > height ? h : height, glFormat != 0 ? glFormat : GL_RGB);
        if (textureId == 0) return;
    }
    ofSurfaceRegion region = ofSurfaceClip(x, y, w, h);
    GLint oldBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    glBindTexture(GL_TEXTURE_2D, textureId);
    if (region.w != w || region.h != h) {
        // Part of the request lies off the surface: that part is black.
        GLenum pixelFormat = pixelFormatFor(glFormat);
        std::vector<unsigned char> black((size_t)w * h * bytesPerPixel(pixelFormat), 0);
        GLint oldUnpack = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldUnpack);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, pixelFormat, GL_UNSIGNED_BYTE, black.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, oldUnpack);
    }
    if (region.w > 0) {
        // Texture row 0 holds the request's bottom row, as GL reads the frame buffer.
        int textureX = region.destX;
        // Rows are counted from the bottom here. With h 100, destTop 0 and 80 rows on the surface,
        // the copy starts at row 20 and rows 0 to 19 stay black.
        int textureY = h - (region.destTop + region.h);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, textureX, textureY, region.glX, region.glY, region.w, region.h);
    }
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    contentWidth = (float)w;
    contentHeight = (float)h;
    flipVertically = true;
}

void ofTexture::draw(float x, float y) { draw(x, y, contentWidth, contentHeight); }

void ofTexture::draw(float x, float y, float w, float h) {
    if (textureId == 0) return;
    // The share of the storage that is filled: 60 columns of content in a texture 100 wide give
    // 0.6. A texture made by allocate has sides above 0, so the division holds.
    float right = contentWidth / (float)width;
    float bottom = contentHeight / (float)height;
    // Texture coordinate v of the picture's top and bottom rows.
    float vTop = flipVertically ? bottom : 0.0f;
    float vBottom = flipVertically ? 0.0f : bottom;
    GLboolean textureWasOn = glIsEnabled(GL_TEXTURE_2D);
    GLint oldBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    // The current colour multiplies the picture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    x += ofDrawOffsetX();
    y += ofDrawOffsetY();
    glBegin(GL_QUADS);
    glTexCoord2f(0, vTop);
    glVertex2f(x, y);
    glTexCoord2f(right, vTop);
    glVertex2f(x + w, y);
    glTexCoord2f(right, vBottom);
    glVertex2f(x + w, y + h);
    glTexCoord2f(0, vBottom);
    glVertex2f(x, y + h);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    if (!textureWasOn) glDisable(GL_TEXTURE_2D);
}
