/*
 * Opens one shared GLUT window and gives GL tests a way to clear its surface and read colours
 * back. ensureContext comes first: it opens the window, handles its first events and prepares a
 * black frame. Until it has succeeded, pumping and clearing do nothing and readPixel gives all
 * zeros.
 */
#include "gl_test_context.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofSurface.h"

#include <cstdlib>
#include <cstdio>

namespace gltest {
namespace {
ofAppGlutWindow testWindow;   // the window every GL test of this process shares
bool contextOpen = false;     // the window exists

void drawNothing() {}
}  // namespace

bool operator==(const Pixel& left, const Pixel& right) {
    return left.r == right.r && left.g == right.g && left.b == right.b;
}

std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
    return out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ", " << pixel.a << ")";
}

bool ensureContext() {
    if (contextOpen) return true;
    const char* display = std::getenv("DISPLAY");
    // GLUT ends the process when it cannot open a display, so an unset or empty DISPLAY must be
    // caught before the setup call.
    if (display == nullptr || *display == '\0') return false;
    ofSetupOpenGL(&testWindow, OF_SURFACE_WIDTH, OF_SURFACE_HEIGHT, OF_WINDOW);
    ofSetWindowTitle("Ondaluz");
    // GLUT insists on a display callback once events are handled.
    glutDisplayFunc(drawNothing);
    // Set before the two calls below, which return at once while the flag is false.
    contextOpen = true;
    pumpEvents();
    beginDirectFrame();
    return true;
}

void pumpEvents() {
    if (!contextOpen) return;
    for (int i = 0; i < 5; ++i) glutMainLoopEvent();
    ofSurfaceBind();
}

void beginDirectFrame(int r, int g, int b) {
    if (!contextOpen) return;
    ofSurfaceBind();
    glViewport(0, 0, ofSurfaceWidth(), ofSurfaceHeight());
    glClearColor((float)r / 255.0f, (float)g / 255.0f, (float)b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetupScreen();
}

Pixel readPixel(int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    if (contextOpen) ofSurfaceReadPixels(x, y, 1, 1, GL_RGBA, rgba);
    Pixel pixel;
    pixel.r = rgba[0];
    pixel.g = rgba[1];
    pixel.b = rgba[2];
    pixel.a = rgba[3];
    return pixel;
}

bool isNear(const Pixel& pixel, int r, int g, int b, int tolerance) {
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance && std::abs(pixel.b - b) <= tolerance;
}

}  // namespace gltest
