/*
 * Converts a two-dimensional value between three spaces: value units, fractions of the control,
 * and local pixels. Mouse input runs from pixels through a fraction to a value, while drawing runs
 * the opposite way through localPosition. Both directions rely on min and range, so setRange must
 * have run before either is used; init sees to that.
 */
#include "ofxGuiPointWidget.h"

#include "ofGraphics.h"

namespace {
float fractionOf(float v, float min, float range) { return range != 0.0f ? (v - min) / range : 0.0f; }
}  // namespace

void ofxGuiPointWidget::init(int id, const std::string& label, int x, int y, int width, int height, ofxVec2f minimum,
                             ofxVec2f maximum, ofxVec2f initial, int displayMode, int stepCount) {
    parameterId = id;
    name = label;
    display = displayMode;
    steps = stepCount;
    setRange(minimum, maximum);
    value = initial;
    placeWithLabelRow(x, y, width, height);
}

void ofxGuiPointWidget::setValue(const ofxVec2f& point) { value = point; }

// range is a cached difference, so changing min or max directly would leave the conversions using
// the old span. The stored value is left as it is, even if it now lies outside.
void ofxGuiPointWidget::setRange(const ofxVec2f& minimum, const ofxVec2f& maximum) {
    min = minimum;
    max = maximum;
    range = ofxVec2f(maximum.x - minimum.x, maximum.y - minimum.y);
}

// With min.y 1 and max.y 0 the range is -1, so 0.25 gives (0.25 - 1) / -1 = 0.75, three quarters
// of the way down.
ofxVec2f ofxGuiPointWidget::valueToFraction(const ofxVec2f& v) const {
    return ofxVec2f(fractionOf(v.x, min.x, range.x), fractionOf(v.y, min.y, range.y));
}

ofxVec2f ofxGuiPointWidget::fractionToValue(const ofxVec2f& f) const {
    return ofxVec2f(min.x + range.x * f.x, min.y + range.y * f.y);
}

ofxVec2f ofxGuiPointWidget::valueUnderMouse(int x, int y) {
    ofxVec2f local = mouseToLocal(x, y);
    return fractionToValue(localToFraction(local));
}

ofxVec2f ofxGuiPointWidget::localPosition(const ofxVec2f& v) { return fractionToLocal(valueToFraction(v)); }

void ofxGuiPointWidget::drawHandle(const ofxVec2f& centre) {
    float side = (float)context->pointSize;
    ofNoFill();
    guiSetColour(context->handleColor);
    ofRect(centre.x - side * 0.5f, centre.y - side * 0.5f, side, side);
}

// Two opposite corners are enough for an upright square. The half side must stay equal to the one
// in drawHandle.
void ofxGuiPointWidget::includeHandle(GuiArea& area, const ofxVec2f& centre) {
    float half = (float)context->pointSize * 0.5f;
    area.include(centre.x - half, centre.y - half);
    area.include(centre.x + half, centre.y + half);
}

int ofxGuiPointWidget::writePointKeys() {
    ofxXmlSettings& xml = context->xml;
    int index = writeCommonKeys();
    xml.setValue("OBJECT:MIN_X", (double)min.x, index);
    xml.setValue("OBJECT:MIN_Y", (double)min.y, index);
    xml.setValue("OBJECT:MAX_X", (double)max.x, index);
    xml.setValue("OBJECT:MAX_Y", (double)max.y, index);
    xml.setValue("OBJECT:VALUE_X", (double)value.x, index);
    xml.setValue("OBJECT:VALUE_Y", (double)value.y, index);
    return index;
}

void ofxGuiPointWidget::writeLayout() { writePointKeys(); }
