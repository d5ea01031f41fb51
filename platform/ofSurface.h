#pragma once
// The drawing surface: the buffer every frame is drawn into. It keeps the last frame after it
// has been shown, so reads made between frames see it. Where the window system can show the
// window's back buffer by copying it (GLX_MESA_copy_sub_buffer: a copy leaves the back buffer as
// it is, where a swap leaves it undefined) and no swap interval can be set anyway (as under
// Xvfb), frames are drawn straight into the back buffer and copied to the window. Elsewhere, and
// from the first frame whose window size differs from the surface's, an off-screen frame buffer
// is drawn into and copied into the window at each swap.
#include "ofConstants.h"

// Sets up the surface of the given size in the current GL context and binds it: the window's
// back buffer where it can be shown by a copy, else an off-screen frame buffer. False when
// neither keeps frames (no copy and no frame-buffer objects: the swapped back buffer serves).
bool ofSurfaceCreate(int w, int h);
// True when frames are drawn into the off-screen frame buffer (false: the window's back buffer).
bool ofSurfaceIsOffscreen();
// Makes the surface the target of drawing and reading again.
void ofSurfaceBind();
// Shows the frame in the window (top-left aligned) and binds the surface again.
void ofSurfacePresent();
// True when the GLX extension of that name is advertised for the current display's screen.
bool ofGlxExtensionAdvertised(const char* name);
int ofSurfaceWidth();
int ofSurfaceHeight();

// A rectangle of the surface in GL's bottom-left coordinates, clipped to the surface, and
// where it lands in a destination of the requested size (top-left coordinates).
struct ofSurfaceRegion {
    int glX = 0, glY = 0;      // lower-left corner of the clipped source, GL coordinates
    int w = 0, h = 0;          // clipped size (0 when nothing of the request lies on the surface)
    int destX = 0, destTop = 0;  // column and row (from the top) of its first pixel in the request
};
// Clips the request (top-left coordinates x, y, w, h) against the surface.
ofSurfaceRegion ofSurfaceClip(int x, int y, int w, int h);

// Reads the request into out (w * h * channels bytes, rows top first, tightly packed);
// pixels outside the surface are black. format is GL_RGB, GL_RGBA or GL_LUMINANCE.
void ofSurfaceReadPixels(int x, int y, int w, int h, GLenum format, unsigned char* out);
