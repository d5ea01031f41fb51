/*
 * Shows an integer as one lit cell in a row and lets the mouse choose it. A drag turns the mouse
 * position into a fraction and then a value, and the listener hears of it through notify with a
 * pointer to the value member. afterLoad and writeLayout carry the labels through the shared
 * settings object in context, where each pushTag needs its popTag.
 */
#include "ofxGuiSwitch.h"

#include "ofGraphics.h"
#include "ofUtils.h"

#include <cmath>

ofxGuiSwitch::ofxGuiSwitch() { type = kGuiTypeSwitch; }

void ofxGuiSwitch::init(int id, const std::string& label, int x, int y, int width, int height, int minimum,
                        int maximum, int initial, const std::string* labelArray) {
    parameterId = id;
    name = label;
    // Computed in long long because the difference of two ints can pass the int limits. With 0 to
    // 3 this gives 4 steps and 4 labels are read; with maximum below minimum it is 0 or less and
    // labelArray is not touched.
    steps = guiSaturateToInt((long long)maximum - minimum + 1);
    if (labelArray && steps >= 1)
        for (int i = 0; i < steps; ++i) labels.push_back(labelArray[i]);
    min = minimum;
    range = guiSaturateToInt((long long)maximum - minimum);
    max = maximum;
    value = initial;
    placeWithLabelRow(x, y, width, height);
}

void ofxGuiSwitch::setValue(int i) { value = i; }

void ofxGuiSwitch::setRange(int minimum, int maximum) {
    min = minimum;
    max = maximum;
    range = guiSaturateToInt((long long)maximum - minimum);
}

// With min -2 and range 4, a fraction of 0.3 gives -0.8, then -0.3 after the added half, and floor
// yields -1. Plain truncation would yield 0, which is farther away.
int ofxGuiSwitch::fractionToValue(float f) {
    // Rounded down after + 0.5, so the nearest value is chosen also below 0.
    return guiTruncateToInt(std::floor((double)((float)range * f + (float)min + 0.5f)));
}

std::string ofxGuiSwitch::valueText() {
    long index = (long)value - (long)min;
    // A value outside the labelled span, on either side, falls through to its number.
    if (index >= 0 && index < (long)labels.size()) return labels[(size_t)index];
    return ofToString(value);
}

// The id alone decides the return value: a matching id with another task is reported as handled
// but leaves value unchanged. No event is sent from here.
bool ofxGuiSwitch::applyValue(int id, int task, void* data, int) {
    if (id != parameterId) return false;
    if (task == SetInt) value = *static_cast<int*>(data);
    return true;
}

void ofxGuiSwitch::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name + ": " + valueText(), false, 0, 0);
    drawControlCover();
    // Without cells (max below min) there is no highlight to draw.
    if ((long long)range + 1 > 0) {
        // With a width of 100 and values 0 to 3, each cell is 25 wide and value 2 lights the one
        // starting at 50.
        float cell = ctrlWidth / (float)((long long)range + 1);
        float highlight = (float)((double)value - (double)min) * cell;
        guiSetColour(context->sliderColor);
        ofRect(highlight, ctrlY, cell, ctrlHeight);
        // The same rectangle is drawn twice, first filled and then as an outline in the handle
        // colour.
        ofNoFill();
        guiSetColour(context->handleColor);
        ofRect(highlight, ctrlY, cell, ctrlHeight);
    }
    drawControlFrame();
    ofPopDrawOffset();
}

bool ofxGuiSwitch::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f local = mouseToLocal(x, y);
    ofxVec2f fraction = localToFraction(local);
    int v = fractionToValue(fraction.x);
    // Moving within the span of one value sends nothing; only a change reaches the listener.
    if (v != value) {
        value = v;
        notify(SetInt, &value, kGuiIntLength);
    }
    return true;
}

bool ofxGuiSwitch::mousePressed(int x, int y, int button) { return focusThenDrag(x, y, button); }

bool ofxGuiSwitch::mouseReleased(int, int, int) { return releaseFocus(); }

void ofxGuiSwitch::afterLoad() {
    ofxXmlSettings& xml = context->xml;
    int count = xml.countTags("STRING");
    // Labels given to init survive when the layout has no STRING elements; otherwise they are
    // replaced as a whole.
    if (count > 0) {
        labels.clear();
        for (int i = 0; i < count; ++i) {
            xml.pushTag("STRING", i);
            int number = xml.getValue("VALUE", 0);
            // VALUE serves only as the text when TEXT is absent. The order of the elements decides
            // which value a label belongs to.
            labels.push_back(xml.getValue("TEXT", ofToString(number)));
            xml.popTag();
        }
    }
    notify(SetInt, &value, kGuiIntLength);
}

void ofxGuiSwitch::writeLayout() {
    ofxXmlSettings& xml = context->xml;
    int index = writeCommonKeys();
    xml.setValue("OBJECT:MIN", min, index);
    xml.setValue("OBJECT:MAX", max, index);
    xml.setValue("OBJECT:VALUE", value, index);
    // Entering the object makes the STRING paths below relative to it, so the labels land in this
    // widget's own element.
    xml.pushTag("OBJECT", index);
    for (size_t i = 0; i < labels.size(); ++i) {
        int s = xml.addTag("STRING");
        // Worked out wide and saturated: min + i can pass the int limits.
        xml.setValue("STRING:VALUE", guiSaturateToInt((long long)min + (long long)i), s);
        xml.setValue("STRING:TEXT", labels[i], s);
    }
    xml.popTag();
}
