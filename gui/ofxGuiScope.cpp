/*
 * Shows a sample buffer that the application fills, and lets the mouse move a cursor over it. init
 * allocates the buffer and hands its address to the listener, after which drawTrace reads whatever
 * it holds at each draw. The cursor travels separately: drags report it with SetPoint, while
 * setValue and applyValue store it without an event.
 */
#include "ofxGuiScope.h"

#include "ofGraphics.h"

#include <cstring>

ofxGuiScope::ofxGuiScope() { type = kGuiTypeScope; }

void ofxGuiScope::init(int id, const std::string& label, int x, int y, int width, int height, int count,
                       ofxVec2f point, int mode) {
    parameterId = id;
    name = label;
    display = mode;
    cursor = point;
    placeWithLabelRow(x, y, width, height);
    sampleCount = count <= 0 ? 0 : count;
    if (sampleCount > kGuiMaxSamples) {
        // Records the shortened length; afterLoad calls sayLayoutCuts before it reports the
        // cursor.
        noteLayoutCut("LENGTH", count, kGuiMaxSamples);
        sampleCount = kGuiMaxSamples;
    }
    samples.assign((size_t)sampleCount, 0.0f);
    // The listener receives a raw pointer and a length in samples, not bytes. Resizing samples
    // after this could move the storage and leave that pointer dangling.
    notify(SampleArray, samples.data(), sampleCount);
}

void ofxGuiScope::setValue(const ofxVec2f& point) { cursor = point; }

ofxVec2f ofxGuiScope::valueToFraction(const ofxVec2f& v) {
    return ofxVec2f(sampleCount > 0 ? v.x / (float)sampleCount : 0.0f, v.y);
}

// With 512 samples, a fraction of 0.25 is x 128. The right edge gives 512, one past the last
// index, so cursor.x must not be used directly as an index into samples.
ofxVec2f ofxGuiScope::fractionToValue(const ofxVec2f& f) { return ofxVec2f((float)sampleCount * f.x, f.y); }

bool ofxGuiScope::applyValue(int id, int task, void* data, int) {
    if (id != parameterId) return false;
    if (task == SetFloat) {
        float f = guiClampUnit(*static_cast<const float*>(data));
        cursor.x = (float)((double)sampleCount * f);
    } else if (task == SetPoint) {
        // Copied by the size of the point record, whatever length was announced.
        std::memcpy(&cursor, data, sizeof cursor);
    }
    return true;
}

void ofxGuiScope::drawTrace() {
    guiSetColour(context->scopeColor);
    // Dividing by the number of gaps puts the last sample on the right edge: 5 samples over 200
    // pixels are 50 apart, from 0 to 200. The caller must ensure at least two samples, or the
    // divisor is 0.
    float step = ctrlWidth / (float)(sampleCount - 1);
    float h = ctrlHeight * 0.5f;
    ofPushDrawOffset(ctrlX, ctrlY + h);
    ofBeginShape();
    // Samples are not clamped, so one beyond -1 or 1 is drawn outside the control's height.
    for (int i = 0; i < sampleCount; ++i) ofVertex((float)i * step, h * samples[(size_t)i]);
    ofEndShape(false);
    ofPopDrawOffset();
}

void ofxGuiScope::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty())
        drawParamText(name + ": sample " + formatValue(1, cursor.x) + " value " + formatValue(3, cursor.y), false, 0,
                      0);
    drawControlCover();
    // The cursor lines appear just while the mouse holds the widget; the label shows the cursor at
    // other times too.
    if (mouseFocus) {
        ofxVec2f m = fractionToLocal(valueToFraction(cursor));
        drawVerticalAxis(m.x);
        drawHorizontalAxis(m.y);
    }
    ofNoFill();
    if (sampleCount >= 2) drawTrace();  // one sample has no segment
    drawControlFrame();
    ofPopDrawOffset();
}

bool ofxGuiScope::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f local = mouseToLocal(x, y);
    ofxVec2f c = fractionToValue(localToFraction(local));
    // Reports are limited to real changes, so a drag that stays on the same position sends
    // nothing.
    if (c.x != cursor.x || c.y != cursor.y) {
        cursor = c;
        notify(SetPoint, &cursor, kGuiPointLength);
    }
    return mouseFocus;
}

bool ofxGuiScope::mousePressed(int x, int y, int button) { return focusThenDrag(x, y, button); }

bool ofxGuiScope::mouseReleased(int, int, int) { return releaseFocus(); }

void ofxGuiScope::afterLoad() {
    sayLayoutCuts();
    notify(SetPoint, &cursor, kGuiPointLength);
}

void ofxGuiScope::writeLayout() {
    ofxXmlSettings& xml = context->xml;
    int index = writeCommonKeys();
    xml.setValue("OBJECT:MODE", display, index);
    // The length saved is the one in use after the limit in init. The samples themselves are not
    // written, so a reloaded scope starts with zeros.
    xml.setValue("OBJECT:LENGTH", sampleCount, index);
    xml.setValue("OBJECT:VALUE_X", (double)cursor.x, index);
    xml.setValue("OBJECT:VALUE_Y", (double)cursor.y, index);
}
