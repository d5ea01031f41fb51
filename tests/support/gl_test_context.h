#pragma once
// The one GLUT window (2048 x 768, pixel projection) that the GL tests of every layer draw in.
#include "ofConstants.h"
#include <ostream>

namespace gltest {

// A colour read back from the surface, 0..255 per channel.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};
bool operator==(const Pixel& left, const Pixel& right);  // compares r, g, b only
std::ostream& operator<<(std::ostream& out, const Pixel& pixel);

// Opens the window once per process, titled "Ondaluz" (later calls do nothing);
// false when no display can be opened.
bool ensureContext();

// Clears the surface to the colour (0..255) and sets the pixel projection, origin top left,
// for tests that draw without going through the runner.
void beginDirectFrame(int r = 0, int g = 0, int b = 0);

// The colour at (x, y), top-left coordinates, of the surface: what has been drawn so far,
// or the last frame shown when nothing was drawn since. Black outside the surface.
Pixel readPixel(int x, int y);

// True when every channel of the pixel lies within tolerance of (r, g, b).
bool isNear(const Pixel& pixel, int r, int g, int b, int tolerance = 2);

// Handles pending window-system events (mapping, title) without calling the runner.
void pumpEvents();

}  // namespace gltest

// Fails the current test unless a GL context is available.
#define REQUIRE_GL_CONTEXT() ASSERT_TRUE(gltest::ensureContext()) << "no X display: run under xvfb-run"
