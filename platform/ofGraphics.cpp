#include "ofGraphics.h"

#include "ofSurface.h"

#include <cmath>
#include <vector>

namespace {
float backgroundColour[3] = {0, 0, 0};  // clear colour of the display step, 0..1
bool fillShapes = true;                 // ofFill (true) or ofNoFill (false)
std::vector<float> shapeVertices;       // x, y pairs since ofBeginShape
constexpr int ellipsePoints = 22;       // polygon points of an ellipse
constexpr int circlePoints = 32;        // polygon points of a circle
constexpr float twoPi = 6.28318530717958647692f;

// A shift of everything drawn here, in pixels.
struct DrawOffset {
    float x = 0, y = 0;
};
DrawOffset drawOffset;                  // added to every vertex drawn here
std::vector<DrawOffset> drawOffsetsSaved;  // the offsets before each open push

// A vertex of a 2D shape, at the current draw offset.
void shiftedVertex(float x, float y) { glVertex2f(x + drawOffset.x, y + drawOffset.y); }

// A colour channel limited to 0..255 (a value past either end is full or none, never wrapped).
GLubyte colourByte(int value) { return (GLubyte)(value < 0 ? 0 : (value > 255 ? 255 : value)); }

// A closed polygon around (x, y) with the given semi-axes: a fan when filled, a loop when not.
void drawRoundShape(float x, float y, float radiusX, float radiusY, int points) {
    glBegin(fillShapes ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
    for (int i = 0; i < points; ++i) {
        float angle = twoPi * (float)i / (float)points;
        shiftedVertex(x + radiusX * std::cos(angle), y + radiusY * std::sin(angle));
    }
    glEnd();
}
}  // namespace

void ofBackground(int r, int g, int b) {
    backgroundColour[0] = (float)r / 255.0f;
    backgroundColour[1] = (float)g / 255.0f;
    backgroundColour[2] = (float)b / 255.0f;
}

void ofClearToBackground() {
    glClearColor(backgroundColour[0], backgroundColour[1], backgroundColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofSetupScreen() {
    float width = (float)ofSurfaceWidth();
    float height = (float)ofSurfaceHeight();
    // A 60-degree perspective whose z = 0 plane maps one unit to one pixel; the depth range
    // (a tenth to ten times the eye distance) holds models reaching a few hundred px in z.
    float fieldOfView = 60.0f;
    float eyeDistance = (height / 2.0f) / std::tan(fieldOfView * 0.5f * twoPi / 360.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, width / height, eyeDistance / 10.0f, eyeDistance * 10.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(width / 2.0f, height / 2.0f, eyeDistance, width / 2.0f, height / 2.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // Origin at the top left, y growing downwards.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -height, 0.0f);
}

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }
void ofSetColor(int r, int g, int b, int a) {
    glColor4ub(colourByte(r), colourByte(g), colourByte(b), colourByte(a));
}

void ofFill() { fillShapes = true; }
void ofNoFill() { fillShapes = false; }
bool ofGetFill() { return fillShapes; }

void ofRect(float x, float y, float w, float h) {
    glBegin(fillShapes ? GL_QUADS : GL_LINE_LOOP);
    shiftedVertex(x, y);
    shiftedVertex(x + w, y);
    shiftedVertex(x + w, y + h);
    shiftedVertex(x, y + h);
    glEnd();
}

void ofRects(const std::vector<ofColouredRect>& rects) {
    if (rects.empty()) return;
    glBegin(fillShapes ? GL_QUADS : GL_LINES);
    for (const ofColouredRect& rect : rects) {
        glColor4f(rect.r, rect.g, rect.b, rect.a);
        const float xs[4] = {rect.x, rect.x + rect.w, rect.x + rect.w, rect.x};
        const float ys[4] = {rect.y, rect.y, rect.y + rect.h, rect.y + rect.h};
        for (int i = 0; i < 4; ++i) {
            shiftedVertex(xs[i], ys[i]);
            if (!fillShapes) shiftedVertex(xs[(i + 1) % 4], ys[(i + 1) % 4]);  // each edge a segment
        }
    }
    glEnd();
}

void ofCircle(float x, float y, float radius) { drawRoundShape(x, y, radius, radius, circlePoints); }

void ofEllipse(float x, float y, float w, float h) { drawRoundShape(x, y, w / 2.0f, h / 2.0f, ellipsePoints); }

void ofLine(float x1, float y1, float x2, float y2) {
    glBegin(GL_LINES);
    shiftedVertex(x1, y1);
    shiftedVertex(x2, y2);
    glEnd();
}

void ofBeginShape() { shapeVertices.clear(); }

void ofVertex(float x, float y) {
    shapeVertices.push_back(x);
    shapeVertices.push_back(y);
}

void ofEndShape(bool close) {
    GLenum mode = fillShapes ? GL_POLYGON : (close ? GL_LINE_LOOP : GL_LINE_STRIP);
    glBegin(mode);
    for (size_t i = 0; i + 1 < shapeVertices.size(); i += 2) shiftedVertex(shapeVertices[i], shapeVertices[i + 1]);
    glEnd();
    shapeVertices.clear();
}

void ofEnableAlphaBlending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofDisableAlphaBlending() { glDisable(GL_BLEND); }

void ofSetRectMode(int mode) { (void)mode; }

void ofPushDrawOffset(float x, float y) {
    drawOffsetsSaved.push_back(drawOffset);
    drawOffset.x += x;
    drawOffset.y += y;
}

void ofPopDrawOffset() {
    if (drawOffsetsSaved.empty()) return;  // a pop without its push changes nothing
    drawOffset = drawOffsetsSaved.back();
    drawOffsetsSaved.pop_back();
}

float ofDrawOffsetX() { return drawOffset.x; }
float ofDrawOffsetY() { return drawOffset.y; }
