// The surface: the window's back buffer shown by a sub-buffer copy, or an off-screen frame
// buffer blitted into the window at each swap.
#define GL_GLEXT_PROTOTYPES 1
#include "ofSurface.h"

#include <GL/glx.h>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {
// glXCopySubBufferMESA: copies a rectangle of the back buffer to the window, leaving it as it is.
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

CopySubBuffer copySubBuffer = nullptr;  // set while frames are shown by copying the back buffer
GLuint framebuffer = 0;        // the off-screen frame-buffer object, 0 while there is none
GLuint colourBuffer = 0;       // its RGBA8 colour render buffer
GLuint depthBuffer = 0;        // its depth/stencil render buffer
int surfaceWidth = OF_SURFACE_WIDTH;   // surface size in pixels
int surfaceHeight = OF_SURFACE_HEIGHT;

// Needs a current context. Frame-buffer objects are core from OpenGL 3; atoi reads just the
// leading major number, and older contexts must name the extension.
bool contextHasFramebufferObjects() {
    const char* version = (const char*)glGetString(GL_VERSION);
    if (version && std::atoi(version) >= 3) return true;
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

int channelsOf(GLenum format) {
    if (format == GL_RGBA) return 4;
    if (format == GL_LUMINANCE) return 1;
    return 3;
}

// True when name appears as a whole word in a space-separated extension list.
bool hasExtensionToken(const char* list, const char* name) {
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        bool startsWord = at == list || at[-1] == ' ';
        bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// The sub-buffer copy of this display, or null where it is not advertised. A copy is not tied
// to the display's refresh as a swap can be: where a swap interval can be set (a real display),
// frames keep being swapped.
CopySubBuffer findCopySubBuffer() {
    if (!glXGetCurrentDisplay() || !ofGlxExtensionAdvertised("GLX_MESA_copy_sub_buffer")) return nullptr;
    for (const char* swapControl : {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"}) {
        if (ofGlxExtensionAdvertised(swapControl)) return nullptr;
    }
    return (CopySubBuffer)glXGetProcAddressARB((const GLubyte*)"glXCopySubBufferMESA");
}

// Makes the off-screen frame buffer of the surface's size and binds it; false when it cannot be made.
bool createFramebuffer() {
    if (framebuffer != 0) return true;
    if (!contextHasFramebufferObjects()) return false;
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, surfaceWidth, surfaceHeight);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, surfaceWidth, surfaceHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colourBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
        framebuffer = colourBuffer = depthBuffer = 0;
        return false;
    }
    return true;
}

// True when the window has the surface's size, so the back buffer holds the surface pixel for pixel.
bool windowMatchesSurface() {
    return glutGet(GLUT_WINDOW_WIDTH) == surfaceWidth && glutGet(GLUT_WINDOW_HEIGHT) == surfaceHeight;
}

// Leaves the back buffer for the off-screen frame buffer, taking the frame drawn so far along.
void moveToFramebuffer() {
    copySubBuffer = nullptr;
    if (!createFramebuffer()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, surfaceWidth, surfaceHeight, 0, 0, surfaceWidth, surfaceHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    if (scissorWasOn) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Copies the off-screen frame into the window (top-left aligned) and swaps.
void presentFramebuffer() {
    int windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    // Top-left aligned: the surface's top row lands on the window's top row.
    int top = windowHeight - surfaceHeight;
    // A scissor box left on by drawing code would cut the copy short.
    GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, surfaceWidth, surfaceHeight, 0, top, surfaceWidth, top + surfaceHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissorWasOn) glEnable(GL_SCISSOR_TEST);
    glutSwapBuffers();
}
}  // namespace

bool ofGlxExtensionAdvertised(const char* name) {
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    return hasExtensionToken(glXQueryExtensionsString(display, DefaultScreen(display)), name);
}

bool ofSurfaceCreate(int w, int h) {
    surfaceWidth = w;
    surfaceHeight = h;
    if (copySubBuffer || framebuffer != 0) return true;
    if (!glXGetCurrentContext()) return false;
    copySubBuffer = findCopySubBuffer();
    if (copySubBuffer && !windowMatchesSurface()) copySubBuffer = nullptr;
    if (!copySubBuffer && !createFramebuffer()) {
        ofSurfaceBind();
        return false;
    }
    ofSurfaceBind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

bool ofSurfaceIsOffscreen() { return framebuffer != 0; }

void ofSurfaceBind() {
    if (framebuffer == 0) {
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void ofSurfacePresent() {
    // A window that no longer has the surface's size (full screen, a new shape) would show the
    // back buffer's frame out of place: from then on the frame buffer is drawn into.
    if (copySubBuffer && !windowMatchesSurface()) moveToFramebuffer();
    if (copySubBuffer) {
        copySubBuffer(glXGetCurrentDisplay(), glXGetCurrentDrawable(), 0, 0, surfaceWidth, surfaceHeight);
    } else if (framebuffer != 0) {
        presentFramebuffer();
    } else {
        glutSwapBuffers();
    }
    ofSurfaceBind();
}

int ofSurfaceWidth() { return surfaceWidth; }
int ofSurfaceHeight() { return surfaceHeight; }

// Cuts a top-left based request down to the surface and records where the remainder belongs in the
// caller's buffer. On a 100 x 80 surface, the request (-10, 70, 30, 20) leaves w = 20 and h = 10
// at glX = 0, glY = 80 - 80 = 0, with destX = 10 and destTop = 0.
ofSurfaceRegion ofSurfaceClip(int x, int y, int w, int h) {
    ofSurfaceRegion region;
    if (w <= 0 || h <= 0) return region;
    // Work in 64 bits so huge requests cannot overflow.
    long long left = x, top = y, right = (long long)x + w, bottom = (long long)y + h;
    long long clippedLeft = left < 0 ? 0 : left;
    long long clippedTop = top < 0 ? 0 : top;
    long long clippedRight = right > surfaceWidth ? surfaceWidth : right;
    long long clippedBottom = bottom > surfaceHeight ? surfaceHeight : bottom;
    if (clippedRight <= clippedLeft || clippedBottom <= clippedTop) return region;
    region.w = (int)(clippedRight - clippedLeft);
    region.h = (int)(clippedBottom - clippedTop);
    region.glX = (int)clippedLeft;
    // The lower edge of the request, measured from the top, becomes the block's first row in GL's
    // bottom-up count.
    region.glY = surfaceHeight - (int)clippedBottom;
    region.destX = (int)(clippedLeft - left);
    region.destTop = (int)(clippedTop - top);
    return region;
}

// Fills out with w x h tightly packed pixels, top row first, from the frame buffer currently bound
// for reading; out must have room for all of them.
void ofSurfaceReadPixels(int x, int y, int w, int h, GLenum format, unsigned char* out) {
    if (w <= 0 || h <= 0 || out == nullptr) return;
    int channels = channelsOf(format);
    size_t rowBytes = (size_t)w * channels;
    ofSurfaceRegion region = ofSurfaceClip(x, y, w, h);
    // Whatever lies outside the surface reads as zero. A fully covered request skips this, as each
    // byte is overwritten below.
    if (region.w != w || region.h != h) std::memset(out, 0, rowBytes * h);
    if (region.w == 0) return;
    std::vector<unsigned char> block((size_t)region.w * region.h * channels);
    GLint oldPack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldPack);
    // The default alignment of 4 would pad rows: 5 RGB pixels take 15 bytes, but GL would step 16
    // and run past the end of block. The old value is put back because it is shared context state.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(region.glX, region.glY, region.w, region.h, format, GL_UNSIGNED_BYTE, block.data());
    glPixelStorei(GL_PACK_ALIGNMENT, oldPack);
    // GL delivers the bottom row first; the request wants the top row first.
    size_t blockRow = (size_t)region.w * channels;
    for (int row = 0; row < region.h; ++row) {
        const unsigned char* source = block.data() + (size_t)(region.h - 1 - row) * blockRow;
        // Rows advance by the requested width, not the clipped one. With destX = 10 in RGB, each
        // row starts 30 bytes in, leaving the zeroed margin on its left.
        unsigned char* dest = out + (size_t)(region.destTop + row) * rowBytes + (size_t)region.destX * channels;
        std::memcpy(dest, source, blockRow);
    }
}
