/*
 * Keeps a float on its step grid and passes it to the listener. Mouse values enter through
 * storeAndNotify, which snaps and reports, whereas setValue and applyValue snap silently.
 * afterLoad reports the starting value once the layout is read.
 */
#include "ofxGuiRangeWidget.h"

#include <cmath>

float guiSnapToSteps(float v, float min, float range, int steps, bool nearest) {
    // Fewer than two steps means no snapping, and it also keeps n below from being 0 as a divisor.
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

void ofxGuiRangeWidget::init(int id, const std::string& label, int x, int y, int width, int height, float minimum,
                             float maximum, float initial, int displayMode, int stepCount) {
    parameterId = id;
    name = label;
    min = minimum;
    max = maximum;
    range = maximum - minimum;
    display = displayMode;
    steps = stepCount;
    // snap reads min, range and steps, so they have to be set before this line.
    value = snap(initial);
    placeWithLabelRow(x, y, width, height);
}

void ofxGuiRangeWidget::setValue(float v) { value = snap(v); }

void ofxGuiRangeWidget::setRange(float minimum, float maximum) {
    min = minimum;
    max = maximum;
    range = maximum - minimum;
}

float ofxGuiRangeWidget::valueToFraction(float v) { return range != 0.0f ? (v - min) / range : 0.0f; }

float ofxGuiRangeWidget::fractionToValue(float f) { return f * range + min; }

bool ofxGuiRangeWidget::applyValue(int id, int task, void* data, int) {
    if (id != parameterId) return false;
    if (task == SetFloat) setValue(*static_cast<float*>(data));
    return true;
}

bool ofxGuiRangeWidget::mouseReleased(int, int, int) { return releaseFocus(); }

void ofxGuiRangeWidget::afterLoad() { notify(SetFloat, &value, kGuiFloatLength); }

void ofxGuiRangeWidget::writeLayout() {
    int index = writeCommonKeys();
    context->xml.setValue("OBJECT:MIN", (double)min, index);
    context->xml.setValue("OBJECT:MAX", (double)max, index);
    context->xml.setValue("OBJECT:VALUE", (double)value, index);
}

void ofxGuiRangeWidget::storeAndNotify(float v) {
    value = snap(v);
    notify(SetFloat, &value, kGuiFloatLength);
}
