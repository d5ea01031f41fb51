#pragma once
// The base of the panel and of every widget: id, type, display settings, name, the object
// and control rectangles, mouse focus and the shared context, with the seven operations
// through which the manager and the panels drive every object.
#include "ofConstants.h"
#include "ofxGuiContext.h"
#include "ofxGuiTypes.h"

#include <string>

// SetPoint announces its ofxVec2f record with this length; receivers copy sizeof(ofxVec2f).
static_assert(sizeof(ofxVec2f) == kGuiPointLength, "the point record must hold the length SetPoint announces");

// A rectangle in an object's own coordinates: left, top, right, bottom.
struct GuiArea {
    float left = 0, top = 0, right = 0, bottom = 0;
    GuiArea() = default;
    GuiArea(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    void include(float x, float y);  // grows to take the point in; a NaN coordinate changes nothing
};

class ofxGuiObject {
public:
    ofxGuiObject();
    // No virtual destructor: GUI objects are never deleted.

    // Offers a value from the application; true when this object took it (the search ends).
    virtual bool applyValue(int parameterId, int task, void* data, int length);
    // Draws the object at its position, once per frame.
    virtual void draw();
    // Mouse operations in the parent's coordinates; true when taken.
    virtual bool mouseDragged(int x, int y, int button);
    virtual bool mousePressed(int x, int y, int button);
    virtual bool mouseReleased(int x, int y, int button);
    // Runs once right after the object was built, with its layout element current.
    virtual void afterLoad();
    // Writes the object as an OBJECT element at the document's current level.
    virtual void writeLayout();

    // Whether an object-local point lies in the control rectangle, edges included.
    bool isPointInside(int x, int y);
    bool isPointInside(const ofxVec2f& point);
    // (x - objX, y - objY) in float.
    ofxVec2f mouseToLocal(int x, int y);
    // Clamps a local point into the control and returns it as fractions 0..1; the point
    // passed in holds the same fractions afterwards. An axis of size 0 or less gives 0.
    ofxVec2f localToFraction(ofxVec2f& point);
    // Fractions back to a local point, without clamping.
    ofxVec2f fractionToLocal(const ofxVec2f& fraction);
    void setControlRegion(int x, int y, int width, int height);
    std::string typeName();
    // Appends an OBJECT element with the keys every object shares; returns its index.
    int writeCommonKeys();
    void drawParamText(const std::string& text, bool centred, float x, float y);
    void drawHeadText(const std::string& text, bool centred, float x, float y);
    // The value text of a label: 0 hexadecimal, 1 whole number, 2 / 3 / other 2 / 4 / 7 decimals.
    std::string formatValue(int display, float value);
    std::string formatPoint(const ofxVec2f& point, int display);

    int parameterId = -1;   // id of the engine parameter; first argument of every guiEvent sent
    int type = kGuiTypeUI;  // type code, index in guiTypeNames
    int display = 2;        // number format of the value text (or the MODE of some widgets)
    int steps = 0;          // number of value steps; quantising widgets snap from 2 on
    std::string name;       // label of a widget, title of a panel; empty: no label row
    float objX = 0;         // left of the object in its parent's coordinates
    float objY = 0;         // top of the object in its parent's coordinates
    float objWidth = 0;     // width of the whole object, label included
    float objHeight = 0;    // height of the whole object, label included
    float ctrlX = 0;        // left of the control rectangle, relative to the object's corner
    float ctrlY = 0;        // top of the control rectangle (below the label row, if any)
    float ctrlWidth = 0;    // width of the control rectangle
    float ctrlHeight = 0;   // height of the control rectangle
    float ctrlRight = 0;    // ctrlX + ctrlWidth
    float ctrlBottom = 0;   // ctrlY + ctrlHeight
    bool mouseFocus = false;  // a press landed inside the control; cleared by the release
    ofxGuiContext* context;   // the shared context; not owned

protected:
    // Label convention: a named widget has a PARAMHEIGHT label row above a control of
    // width x height; sets the object rectangle and the control rectangle.
    void placeWithLabelRow(int x, int y, int width, int height);
    // The press of the mouse pattern: focus when inside the control, then the widget's own drag.
    bool focusThenDrag(int x, int y, int button);
    // The release of the mouse pattern: returns the old focus and clears it.
    bool releaseFocus();
    // Step 3 of every widget's drawing: the kept labels under the area the widget's shapes take
    // (the control rectangle unless given) are drawn first, so the shapes go over them as they
    // would over labels drawn at once; then the control rectangle filled in COVERCOLOR.
    void drawControlCover();
    void drawControlCover(const GuiArea& shapes);
    // The control rectangle as an area.
    GuiArea controlArea() const;
    // The kept labels that may lie under the area are drawn now (all kept text, in call order).
    void drawKeptTextUnder(const GuiArea& area);
    // Step 5: the control rectangle outlined in FRAMECOLOR.
    void drawControlFrame();
    // AXISCOLOR lines across the control through a local point, half a pixel to the right / below.
    void drawVerticalAxis(float x);
    void drawHorizontalAxis(float y);
    // The context's listener, called with this object's id.
    void notify(int task, void* data, int length);
};
