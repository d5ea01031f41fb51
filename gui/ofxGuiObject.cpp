/*
 * Supplies what the widgets share: refusing defaults for the operations, conversion between mouse,
 * local and fraction coordinates, label and value text, the common layout keys, and the cover and
 * frame of a control. Mouse points arrive in the parent's coordinates and pass through
 * mouseToLocal before they are compared with the control rectangle. The drawing helpers use object
 * coordinates, so the caller must have pushed the object's offset first. Colours, fonts, the
 * layout document and the listener come from the one shared context.
 */
#include "ofxGuiObject.h"

#include "ofGraphics.h"
#include "ofUtils.h"

#include <cmath>
#include <cstdio>

ofxGuiObject::ofxGuiObject() : context(ofxGuiContext::getContext()) {}

bool ofxGuiObject::applyValue(int, int, void*, int) { return false; }
void ofxGuiObject::draw() {}
bool ofxGuiObject::mouseDragged(int, int, int) { return false; }
bool ofxGuiObject::mousePressed(int, int, int) { return false; }
bool ofxGuiObject::mouseReleased(int, int, int) { return false; }
void ofxGuiObject::afterLoad() {}
void ofxGuiObject::writeLayout() {}

bool ofxGuiObject::isPointInside(int x, int y) { return isPointInside(ofxVec2f((float)x, (float)y)); }

bool ofxGuiObject::isPointInside(const ofxVec2f& point) {
    return ctrlX <= point.x && point.x <= ctrlRight && ctrlY <= point.y && point.y <= ctrlBottom;
}

ofxVec2f ofxGuiObject::mouseToLocal(int x, int y) { return ofxVec2f((float)x - objX, (float)y - objY); }

// Clamping comes before the division, so a drag beyond the edge still gives 0 or 1: with ctrlX 0
// and a width of 200, x = 250 becomes 200 and then 1.0. Callers that need the local point
// afterwards must keep a copy.
ofxVec2f ofxGuiObject::localToFraction(ofxVec2f& point) {
    if (point.x > ctrlRight)
        point.x = ctrlRight;
    else if (point.x < ctrlX)
        point.x = ctrlX;
    if (point.y > ctrlBottom)
        point.y = ctrlBottom;
    else if (point.y < ctrlY)
        point.y = ctrlY;
    // A control without width or height has no usable fraction: it reads as 0.
    point.x = ctrlWidth > 0 ? (point.x - ctrlX) / ctrlWidth : 0.0f;
    point.y = ctrlHeight > 0 ? (point.y - ctrlY) / ctrlHeight : 0.0f;
    return point;
}

ofxVec2f ofxGuiObject::fractionToLocal(const ofxVec2f& fraction) {
    return ofxVec2f(ctrlWidth * fraction.x + ctrlX, ctrlHeight * fraction.y + ctrlY);
}

void ofxGuiObject::setControlRegion(int x, int y, int width, int height) {
    ctrlX = (float)x;
    ctrlY = (float)y;
    ctrlWidth = (float)width;
    ctrlHeight = (float)height;
    // The far edges are stored, not computed on use, so the control rectangle should be changed
    // through this method alone or hit tests and clamping go out of step with the drawing.
    ctrlRight = (float)x + (float)width;
    ctrlBottom = (float)y + (float)height;
}

std::string ofxGuiObject::typeName() {
    // Keeps a type code outside the table from indexing past its ends; such an object gets an
    // empty TYPE.
    if (type < 0 || type >= kGuiTypeCount) return std::string();
    return guiTypeNames[type];
}

int ofxGuiObject::writeCommonKeys() {
    ofxXmlSettings& xml = context->xml;
    // The new element's index goes into each key path, so the values land in this element and not
    // in an earlier OBJECT of the same level; callers use the returned index to add their own
    // keys.
    int index = xml.addTag("OBJECT");
    xml.setValue("OBJECT:ID", parameterId, index);
    xml.setValue("OBJECT:TYPE", typeName(), index);
    xml.setValue("OBJECT:NAME", name, index);
    xml.setValue("OBJECT:LEFT", (double)objX, index);
    xml.setValue("OBJECT:TOP", (double)objY, index);
    xml.setValue("OBJECT:WIDTH", (double)ctrlWidth, index);
    xml.setValue("OBJECT:HEIGHT", (double)ctrlHeight, index);
    xml.setValue("OBJECT:DISPLAY", display, index);
    xml.setValue("OBJECT:STEPS", steps, index);
    return index;
}

void ofxGuiObject::drawParamText(const std::string& text, bool centred, float x, float y) {
    guiSetColour(context->textColor);
    // Centred text ignores paramXOff and moves left by half its width, rounded to a whole pixel: a
    // width of 25.4 gives 13. The vertical offset applies in both cases.
    if (centred)
        x -= (float)guiTruncateToInt(context->paramFont.stringWidth(text) * 0.5f + 0.5f);
    else
        x += (float)context->paramXOff;
    y += (float)context->paramYOff;
    context->paramFont.drawString(text, x, y);
}

void ofxGuiObject::drawHeadText(const std::string& text, bool centred, float x, float y) {
    guiSetColour(context->textColor);
    if (centred)
        x -= (float)guiTruncateToInt(context->headFont.stringWidth(text) * 0.5f + 0.5f);
    else
        x += (float)context->headXOff;
    y += (float)context->headYOff;
    context->headFont.drawString(text, x, y);
}

// For 255.7, mode 0 gives FF, mode 1 gives 255 and mode 2 gives 255.70. Hexadecimal goes through
// unsigned, so -1 shows as FFFFFFFF; both whole-number forms fit well within the buffer.
std::string ofxGuiObject::formatValue(int displayMode, float value) {
    char buffer[32];
    switch (displayMode) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%X", (unsigned int)guiTruncateToInt(value));
        return buffer;
    case 1:
        std::snprintf(buffer, sizeof buffer, "%d", guiTruncateToInt(value));
        return buffer;
    case 2:
        return ofToString(value, 2);
    case 3:
        return ofToString(value, 4);
    default:
        return ofToString(value, 7);
    }
}

std::string ofxGuiObject::formatPoint(const ofxVec2f& point, int displayMode) {
    return formatValue(displayMode, point.x) + " " + formatValue(displayMode, point.y);
}

// With a paramHeight of 12 and a height of 100, a named widget is 112 high and its control starts
// at 12; without a name it is 100 high and starts at 0.
void ofxGuiObject::placeWithLabelRow(int x, int y, int width, int height) {
    int labelHeight = name.empty() ? 0 : context->paramHeight;
    objX = (float)x;
    objY = (float)y;
    objWidth = (float)width;
    objHeight = (float)(labelHeight + height);
    setControlRegion(0, labelHeight, width, height);
}

bool ofxGuiObject::focusThenDrag(int x, int y, int button) {
    // The focus is set before the drag runs, because a widget's mouseDragged may refuse to work
    // without it.
    mouseFocus = isPointInside(mouseToLocal(x, y));
    if (!mouseFocus) return false;
    mouseDragged(x, y, button);
    return mouseFocus;
}

bool ofxGuiObject::releaseFocus() {
    bool hadFocus = mouseFocus;
    mouseFocus = false;
    return hadFocus;
}

// fmin and fmax return the other operand when one is NaN, which is why they are used here rather
// than plain comparisons. The area only grows, so it should start from a real rectangle: a default
// one already holds the origin.
void GuiArea::include(float x, float y) {
    left = std::fmin(left, x);
    right = std::fmax(right, x);
    top = std::fmin(top, y);
    bottom = std::fmax(bottom, y);
}

GuiArea ofxGuiObject::controlArea() const { return GuiArea(ctrlX, ctrlY, ctrlRight, ctrlBottom); }

void ofxGuiObject::drawKeptTextUnder(const GuiArea& area) {
    context->drawKeptTextUnder(area.left, area.top, area.right, area.bottom);
}

void ofxGuiObject::drawControlCover() { drawControlCover(controlArea()); }

void ofxGuiObject::drawControlCover(const GuiArea& shapes) {
    // Must come before the fill; labels drawn later would show on top of this control.
    drawKeptTextUnder(shapes);
    ofFill();
    guiSetColour(context->coverColor);
    ofRect(ctrlX, ctrlY, ctrlWidth, ctrlHeight);
}

void ofxGuiObject::drawControlFrame() {
    ofNoFill();
    guiSetColour(context->frameColor);
    ofRect(ctrlX, ctrlY, ctrlWidth, ctrlHeight);
}

void ofxGuiObject::drawVerticalAxis(float x) {
    guiSetColour(context->axisColor);
    // The half pixel puts the line on the centre of a pixel column instead of on the border
    // between two.
    ofLine(x + 0.5f, ctrlY, x + 0.5f, ctrlBottom);
}

void ofxGuiObject::drawHorizontalAxis(float y) {
    guiSetColour(context->axisColor);
    ofLine(ctrlX, y + 0.5f, ctrlRight, y + 0.5f);
}

void ofxGuiObject::notify(int task, void* data, int length) {
    // The call is direct, so data may point to a local of the sender; without a listener the event
    // is dropped.
    if (context->listener) context->listener->guiEvent(parameterId, task, data, length);
}
