#include "ofxGuiSlider.h"

#include "ofGraphics.h"

#include <cmath>

float guiSnapToSteps(float v, float min, float range, int steps, bool nearest) {
    if (steps < 2) return v;
    if (range == 0.0f || !std::isfinite(range)) return min;
    float n = (float)(steps - 1);
    float position = (v - min) / range * n;
    int q;
    if (nearest)
        q = guiTruncateToInt(std::isnan(position) ? 0.0 : std::round((double)position));
    else
        q = guiTruncateToInt(position + 0.5f);
    return (float)q / n * range + min;
}

ofxGuiSlider::ofxGuiSlider() { type = kGuiTypeSlider; }

void ofxGuiSlider::init(int id, const std::string& label, int x, int y, int width, int height, float minimum,
                        float maximum, float initial, int displayMode, int stepCount) {
    parameterId = id;
    name = label;
    min = minimum;
    max = maximum;
    range = maximum - minimum;
    display = displayMode;
    steps = stepCount;
    value = snap(initial);
    placeWithLabelRow(x, y, width, height);
}

void ofxGuiSlider::setValue(float v) { value = snap(v); }

void ofxGuiSlider::setRange(float minimum, float maximum) {
    min = minimum;
    max = maximum;
    range = maximum - minimum;
}

float ofxGuiSlider::valueToFraction(float v) { return range != 0.0f ? (v - min) / range : 0.0f; }

float ofxGuiSlider::fractionToValue(float f) { return f * range + min; }

bool ofxGuiSlider::applyValue(int id, int task, void* data, int) {
    if (id != parameterId) return false;
    if (task == SetFloat) setValue(*static_cast<float*>(data));
    return true;
}

void ofxGuiSlider::draw() {
    glPushMatrix();
    glTranslatef(objX, objY, 0);
    if (!name.empty()) drawParamText(name + ": " + formatValue(display, value), false, 0, 0);
    float bar = valueToFraction(value) * ctrlWidth;
    if (!std::isfinite(bar)) bar = 0;
    ofFill();
    guiSetColour(context->coverColor);
    ofRect(ctrlX, ctrlY, ctrlWidth, ctrlHeight);
    guiSetColour(context->sliderColor);
    ofRect(ctrlX, ctrlY, bar, ctrlHeight);
    guiSetColour(context->handleColor);
    ofRect(bar, ctrlY, 1, ctrlHeight);
    ofNoFill();
    guiSetColour(context->frameColor);
    ofRect(ctrlX, ctrlY, ctrlWidth, ctrlHeight);
    glPopMatrix();
}

bool ofxGuiSlider::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f local = mouseToLocal(x, y);
    ofxVec2f fraction = localToFraction(local);
    float v = fraction.x * range + min;
    if (v == value) return true;
    value = snap(v);
    notify(SetFloat, &value, kGuiFloatLength);
    return true;
}

bool ofxGuiSlider::mousePressed(int x, int y, int button) {
    mouseFocus = isPointInside(mouseToLocal(x, y));
    if (!mouseFocus) return false;
    mouseDragged(x, y, button);
    return mouseFocus;
}

bool ofxGuiSlider::mouseReleased(int, int, int) {
    bool hadFocus = mouseFocus;
    mouseFocus = false;
    return hadFocus;
}

void ofxGuiSlider::afterLoad() { notify(SetFloat, &value, kGuiFloatLength); }

void ofxGuiSlider::writeLayout() {
    int index = writeCommonKeys();
    context->xml.setValue("OBJECT:MIN", (double)min, index);
    context->xml.setValue("OBJECT:MAX", (double)max, index);
    context->xml.setValue("OBJECT:VALUE", (double)value, index);
}
