/*
 * Holds one on/off value that the mouse changes and the listener hears about. A press inside the
 * box takes mouse focus, and drag and release answer only while that focus lasts, so a release
 * counts wherever the pointer is by then. Setting the value through setValue or applyValue raises
 * no event, while afterLoad announces the current state.
 */
#include "ofxGuiButton.h"

#include "ofGraphics.h"

ofxGuiButton::ofxGuiButton() { type = kGuiTypeButton; }

void ofxGuiButton::init(int id, const std::string& label, int x, int y, int width, int height, bool initial, int mode) {
    parameterId = id;
    name = label;
    objX = (float)x;
    objY = (float)y;
    // The name sits beside the box; the object is as wide as the name in the head font.
    objWidth = (float)width;
    if (!name.empty())
        objWidth += (float)context->buttonXText +
                    (float)guiTruncateToInt(context->headFont.stringWidth(name) + 0.5f);
    objHeight = (float)height;
    display = mode;
    value = initial;
    // Only the box is the control; the name widens the object but not this region.
    setControlRegion(0, 0, width, height);
}

void ofxGuiButton::setValue(bool b) { value = b; }

bool ofxGuiButton::applyValue(int id, int, void* data, int length) {
    // The length is checked before the byte is read; the task is ignored, so the id and length
    // alone decide.
    if (length != kGuiBoolLength || id != parameterId) return false;
    value = *static_cast<const unsigned char*>(data) != 0;  // any byte but 0 is on
    return true;
}

void ofxGuiButton::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name, false, ctrlWidth + (float)context->buttonXText, (float)context->buttonYText);
    drawControlCover();  // leaves filled mode on
    if (value) {
        guiSetColour(context->buttonColor);
        ofRect(ctrlX, ctrlY, ctrlWidth, ctrlHeight);
    }
    drawControlFrame();
    ofPopDrawOffset();
}

bool ofxGuiButton::mouseDragged(int, int, int) { return mouseFocus; }

bool ofxGuiButton::mousePressed(int x, int y, int) {
    mouseFocus = isPointInside(mouseToLocal(x, y));
    if (!mouseFocus) return false;
    // A toggle sends one event per press; a trigger sends true here and false on release.
    value = display == kGuiButtonTrigger ? true : !value;
    notify(SetBool, &value, kGuiBoolLength);
    return true;
}

bool ofxGuiButton::mouseReleased(int, int, int) {
    if (!mouseFocus) return false;
    if (display == kGuiButtonTrigger) {
        value = false;
        notify(SetBool, &value, kGuiBoolLength);
    }
    mouseFocus = false;
    return true;
}

void ofxGuiButton::afterLoad() { notify(SetBool, &value, kGuiBoolLength); }

void ofxGuiButton::writeLayout() {
    int index = writeCommonKeys();
    context->xml.setValue("OBJECT:MODE", display, index);
    // A trigger is stored as off, so a layout saved while it is held does not keep it on.
    context->xml.setValue("OBJECT:VALUE", display == kGuiButtonTrigger ? 0 : (value ? 1 : 0), index);
}
