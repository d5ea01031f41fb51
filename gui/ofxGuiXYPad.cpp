#include "ofxGuiXYPad.h"

#include "ofGraphics.h"

#include <cstring>

ofxGuiXYPad::ofxGuiXYPad() { type = kGuiTypeXYPad; }

bool ofxGuiXYPad::applyValue(int id, int, void* data, int length) {
    if (length != kGuiPointLength || id != parameterId) return false;
    // Copied by the size of the point record, whatever length was announced.
    std::memcpy(&value, data, sizeof value);
    return true;
}

void ofxGuiXYPad::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name + ": " + formatPoint(value, display), false, 0, 0);
    ofxVec2f m = localPosition(value);
    // A value beyond the range puts the axes and the handle outside the control.
    GuiArea shapes = controlArea();
    shapes.include(m.x + 0.5f, m.y + 0.5f);
    includeHandle(shapes, m);
    drawControlCover(shapes);
    drawVerticalAxis(m.x);
    drawHorizontalAxis(m.y);
    drawHandle(m);
    drawControlFrame();
    ofPopDrawOffset();
}

bool ofxGuiXYPad::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f v = valueUnderMouse(x, y);
    if (v.x != value.x || v.y != value.y) {
        value = v;
        notify(SetPoint, &value, kGuiPointLength);
    }
    return mouseFocus;
}

bool ofxGuiXYPad::mousePressed(int x, int y, int button) { return focusThenDrag(x, y, button); }

bool ofxGuiXYPad::mouseReleased(int, int, int) { return releaseFocus(); }

void ofxGuiXYPad::afterLoad() { notify(SetPoint, &value, kGuiPointLength); }
