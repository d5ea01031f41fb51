/*
 * Draws a rotary control as a ring whose filled part grows with the value, and turns mouse
 * movement into value changes. The ring, its inner arc and the value line in draw all derive from
 * one fraction of the value. A press takes the focus, records the point in lastPoint and then runs
 * the drag code, which measures movement from that point. A drag without the focus is refused.
 */
#include "ofxGuiKnob.h"

#include "ofGraphics.h"

#include <cmath>

namespace {
// The ring starts at 130 degrees and sweeps up to 280 degrees in 21 steps (22 vertex pairs).
constexpr float kStartAngle = 2.268928f;
constexpr float kStartCos = -0.6427876f;
constexpr float kStartSin = 0.7660444f;
constexpr int kRingPairs = 22;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

ofxGuiKnob::ofxGuiKnob() {
    type = kGuiTypeKnob;
    lastPoint = ofxVec2f(0, 0);
}

void ofxGuiKnob::drawCentredText(const std::string& text, float x, float y) {
    guiSetColour(context->textColor);
    float width = context->paramFont.stringWidth(text);
    context->paramFont.drawString(text, x - (float)guiTruncateToInt(width * 0.5f + 0.5f), y);
}

void ofxGuiKnob::draw() {
    const float w = ctrlWidth, h = ctrlHeight;
    const float cx = ctrlX + w * 0.5f, cy = ctrlY + h * 0.5f;
    const float rx = w * 0.5f, ry = h * 0.5f;
    const float k = (float)context->knobSize;
    float f = valueToFraction(value);
    // A NaN or infinite fraction would spread into the angles below; as 0 it collapses the ring
    // onto its start line.
    if (!std::isfinite(f)) f = 0;
    // One step in radians: a fraction of 0.5 gives 0.5 * 280 / 21 = 6.67 degrees, so the 21 steps
    // end at 130 + 140 = 270 degrees, where the value line is drawn too.
    const float step = (float)((double)f * (kPi / 180.0) * 280.0 / 21.0);

    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name, true, cx, 0);

    drawKeptTextUnder(controlArea());  // the disc, ring and lines stay inside the control
    ofFill();
    guiSetColour(context->coverColor);
    ofEllipse(cx, cy, rx, ry);

    // The ring's angles, shared by the ring and its inner arc: the first from the constants,
    // the others from the angle accumulated in single precision.
    float cosines[kRingPairs], sines[kRingPairs];
    float angle = kStartAngle;
    for (int i = 0; i < kRingPairs; ++i) {
        cosines[i] = kStartCos;
        sines[i] = kStartSin;
        if (i > 0) sincosf(angle, &sines[i], &cosines[i]);
        angle += step;
    }

    guiSetColour(context->sliderColor);
    const float ox = ofDrawOffsetX() + cx, oy = ofDrawOffsetY() + cy;  // the ring's centre as drawn
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < kRingPairs; ++i) {
        glVertex2f(ox + rx * cosines[i], oy + ry * sines[i]);
        glVertex2f(ox + (rx - k) * cosines[i], oy + (ry - k) * sines[i]);
    }
    glEnd();

    ofNoFill();
    guiSetColour(context->handleColor);
    ofLine(cx + rx * kStartCos, cy + ry * kStartSin, cx + (rx - k) * kStartCos, cy + (ry - k) * kStartSin);
    float valueAngle = (float)((double)(f * 280.0f + 130.0f) * kPi / 180.0);
    float vc = std::cos(valueAngle), vs = std::sin(valueAngle);
    ofLine(cx + rx * vc, cy + ry * vs, cx + (rx - k) * vc, cy + (ry - k) * vs);

    ofPushDrawOffset(cx, cy);
    ofBeginShape();
    for (int i = 0; i < kRingPairs; ++i) ofVertex((rx - k) * cosines[i], (ry - k) * sines[i]);
    ofEndShape(false);
    ofPopDrawOffset();

    guiSetColour(context->frameColor);
    ofEllipse(cx, cy, rx, ry);
    drawCentredText(formatValue(display, value), cx, cy);
    ofPopDrawOffset();
}

bool ofxGuiKnob::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f p = mouseToLocal(x, y);
    // 100 pixels cover the whole range, with right and up counting as positive: for a range of 50,
    // moving 10 right and 10 up adds 10.
    float v = value + range / 100.0f * ((p.x - lastPoint.x) - (p.y - lastPoint.y));
    if (v > max)
        v = max;
    else if (v < min)
        v = min;
    // lastPoint stays put while the value does not change, so movement past a limit must be taken
    // back before the value leaves that limit.
    if (v == value) return true;
    storeAndNotify(v);
    lastPoint = p;
    return true;
}

bool ofxGuiKnob::mousePressed(int x, int y, int button) {
    ofxVec2f local = mouseToLocal(x, y);
    mouseFocus = isPointInside(local);
    if (!mouseFocus) return false;
    lastPoint = local;
    // lastPoint was set just now, so the movement is zero and this changes the value only if it
    // lay outside min..max.
    mouseDragged(x, y, button);
    return mouseFocus;
}
