/*
 * Draws the label row, then a bar whose width follows the value, and turns drags into new values.
 * A press goes through focusThenDrag; mouseDragged does nothing without mouseFocus, and otherwise
 * maps the mouse to a fraction and then to min plus that share of range.
 */
#include "ofxGuiSlider.h"

#include "ofGraphics.h"

#include <cmath>

ofxGuiSlider::ofxGuiSlider() { type = kGuiTypeSlider; }

void ofxGuiSlider::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name + ": " + formatValue(display, value), false, 0, 0);
    float bar = valueToFraction(value) * ctrlWidth;
    // An infinite or NaN width is drawn as an empty bar.
    if (!std::isfinite(bar)) bar = 0;
    drawControlCover();  // leaves filled mode on
    guiSetColour(context->sliderColor);
    ofRect(ctrlX, ctrlY, bar, ctrlHeight);
    guiSetColour(context->handleColor);
    ofRect(bar, ctrlY, 1, ctrlHeight);
    drawControlFrame();
    ofPopDrawOffset();
}

bool ofxGuiSlider::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f local = mouseToLocal(x, y);
    ofxVec2f fraction = localToFraction(local);
    float v = fraction.x * range + min;
    // Compared before snapping: a stepped slider re-sends its step while the raw value differs.
    if (v != value) storeAndNotify(v);
    return true;
}

bool ofxGuiSlider::mousePressed(int x, int y, int button) { return focusThenDrag(x, y, button); }
