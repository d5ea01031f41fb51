#pragma once
// The drawing surface: an off-screen frame buffer that every frame is drawn into and that
// keeps the last frame after it has been shown, so reads made between frames see it.
#include "ofConstants.h"

// Creates the off-screen surface of the given size in the current GL context and binds it.
// Without frame-buffer object support the window's back buffer serves instead.
bool ofSurfaceCreate(int w, int h);
// True when the off-screen surface exists (false: the back buffer is used).
bool ofSurfaceIsOffscreen();
// Makes the surface the target of drawing and reading again.
void ofSurfaceBind();
// Copies the surface into the window (top-left aligned), swaps, and binds the surface again.
void ofSurfacePresent();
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
