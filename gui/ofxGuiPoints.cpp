/*
 * Edits a curve of points and reports its height at the marker's x. A press sets the focus,
 * selects or edits a point, then passes through mouseDragged, which moves either the marker or the
 * selected point with the marker on it. Marker changes from the mouse or from applyValue end in
 * reportOutput, which evaluates the curve and notifies the listener. Dragging keeps inner points
 * between their neighbours, because curveValue and insertPoint search for a segment whose left x
 * is not above its right x.
 */
#include "ofxGuiPoints.h"

#include "ofGraphics.h"

#include <cmath>
#include <cstring>

namespace {
// Half a handle's side in pixels as value units along one axis; 0 for an axis without pixels.
double pixelsToValue(double pixels, float size, float range) {
    return size > 0 ? pixels / size * range : 0.0;
}

// Right mouse button as the window layer numbers it.
constexpr int kRightButton = 2;
}  // namespace

ofxGuiPoints::ofxGuiPoints() { type = kGuiTypePoints; }

void ofxGuiPoints::init(int id, const std::string& label, int x, int y, int width, int height, ofxVec2f minimum,
                        ofxVec2f maximum, ofxVec2f initial, int displayMode, int stepCount) {
    // The base init comes first because the lines below read min, max, range and the control size
    // it sets up.
    ofxGuiPointWidget::init(id, label, x, y, width, height, minimum, maximum, initial, displayMode, stepCount);
    float middle = (float)((double)min.y + (double)range.y * 0.5);
    points.push_back(ofxVec2f(min.x, middle));
    points.push_back(ofxVec2f(max.x, middle));
    double half = context->pointSize * 0.5;
    double dx = pixelsToValue(half, ctrlWidth, range.x);
    double dy = pixelsToValue(half, ctrlHeight, range.y);
    // Half the handle's diagonal in value units. With a point size of 8, a 200 by 100 control and
    // ranges of 1, dx is 0.02 and dy 0.04, giving about 0.045. Squaring makes the sign of a range
    // irrelevant.
    pickRadius = (float)std::sqrt(dx * dx + dy * dy);
}

float ofxGuiPoints::curveValue(float x) {
    for (size_t i = 1; i < points.size(); ++i) {
        const ofxVec2f& a = points[i - 1];
        const ofxVec2f& b = points[i];
        if (!(a.x <= x && x <= b.x)) continue;
        // A vertical step would otherwise divide by zero in the interpolation below.
        if (b.x == a.x) return a.y;
        return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    return value.y;
}

// A miss also changes state: selected is reset to -1, which makes the following drag move the
// marker alone. Where handles overlap, the earlier point in the list wins.
bool ofxGuiPoints::pickPoint(const ofxVec2f& p) {
    selected = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        float dx = points[i].x - p.x, dy = points[i].y - p.y;
        if (std::sqrt(dx * dx + dy * dy) < pickRadius) {
            selected = (int)i;
            return true;
        }
    }
    return false;
}

void ofxGuiPoints::insertPoint(const ofxVec2f& p) {
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i - 1].x <= p.x && p.x <= points[i].x) {
            points.insert(points.begin() + (long)i, p);
            return;
        }
    }
}

// The listener gets a pointer to the member output, so the result is stored there and not in a
// local. value.y is not what is reported unless curveValue falls back to it.
void ofxGuiPoints::reportOutput() {
    output = ofxVec2f(value.x, curveValue(value.x));
    notify(SetPoint, &output, kGuiPointLength);
}

bool ofxGuiPoints::applyValue(int id, int task, void* data, int) {
    if (id != parameterId) return false;
    ofxVec2f old = value;
    if (task == SetFloat) {
        float f = guiClampUnit(*static_cast<const float*>(data));
        // The incoming float is a fraction of the x range, not a value: with min.x 100 and range.x
        // 200, 0.25 puts the marker at 150. value.y stays as it was.
        value.x = (float)((double)min.x + (double)range.x * f);
    } else if (task == SetPoint) {
        // Copied by the size of the point record, whatever length was announced.
        std::memcpy(&value, data, sizeof value);
    }
    if (value.x != old.x || value.y != old.y) reportOutput();
    return true;
}

void ofxGuiPoints::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name + ": " + formatPoint(selected >= 0 ? output : value, display), false, 0, 0);
    ofxVec2f m = localPosition(value);
    // Handles reach past the control's edges, and points or a marker beyond the range lie outside it.
    GuiArea shapes = controlArea();
    shapes.include(m.x + 0.5f, m.y + 0.5f);
    for (const ofxVec2f& p : points) includeHandle(shapes, localPosition(p));
    // The cover goes down before the curve, axes and handles, since it would paint over them if
    // drawn later.
    drawControlCover(shapes);
    ofNoFill();
    guiSetColour(context->curveColor);
    ofBeginShape();
    for (const ofxVec2f& p : points) {
        ofxVec2f local = localPosition(p);
        ofVertex(local.x, local.y);
    }
    ofEndShape(false);
    drawVerticalAxis(m.x);
    if (selected >= 0) drawHorizontalAxis(m.y);
    for (const ofxVec2f& p : points) drawHandle(localPosition(p));
    drawControlFrame();
    ofPopDrawOffset();
}

bool ofxGuiPoints::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f old = value;
    ofxVec2f p = valueUnderMouse(x, y);
    int last = (int)points.size() - 1;
    if (selected < 0 || selected > last) {
        value = p;
    } else if (selected == 0) {
        // The end points keep their x at min.x and max.x, so the curve goes on spanning the whole
        // range; the mouse moves just their height.
        value = points[0] = ofxVec2f(min.x, p.y);
    } else if (selected == last) {
        value = points[(size_t)last] = ofxVec2f(max.x, p.y);
    } else {
        float left = points[(size_t)selected - 1].x, right = points[(size_t)selected + 1].x;
        // An inner point stops at its neighbours: between 0.2 and 0.6, a mouse at 0.7 yields 0.6.
        // This preserves the list's order in x.
        float px = left > p.x ? left : (right < p.x ? right : p.x);
        value = points[(size_t)selected] = ofxVec2f(px, p.y);
    }
    if (value.x != old.x || value.y != old.y) reportOutput();
    return mouseFocus;
}

bool ofxGuiPoints::mousePressed(int x, int y, int button) {
    mouseFocus = isPointInside(mouseToLocal(x, y));
    if (!mouseFocus) return false;
    ofxVec2f p = valueUnderMouse(x, y);
    bool picked = pickPoint(p);
    if (button == kRightButton) {
        int last = (int)points.size() - 1;
        if (!picked) {
            // A new point is not selected, so the rest of this drag moves the marker rather than
            // the point.
            insertPoint(p);
        } else if (selected > 0 && selected < last) {
            points.erase(points.begin() + selected);
            // After the erase the same index would name the next point, and the drag below would
            // pull that one to the mouse.
            selected = -1;
        }
    }
    mouseDragged(x, y, button);
    return mouseFocus;
}

bool ofxGuiPoints::mouseReleased(int, int, int) {
    if (mouseFocus) selected = -1;
    return releaseFocus();
}

void ofxGuiPoints::afterLoad() {
    ofxXmlSettings& xml = context->xml;
    int count = xml.countTags("POINT");
    // Without POINT elements the two points from init stay. Loaded points replace them in file
    // order, with no sorting or clamping, and a missing coordinate becomes 0.
    if (count > 0) {
        points.clear();
        for (int i = 0; i < count; ++i) {
            xml.pushTag("POINT", i);
            points.push_back(ofxVec2f((float)xml.getValue("X", 0.0), (float)xml.getValue("Y", 0.0)));
            xml.popTag();
        }
    }
    reportOutput();
}

void ofxGuiPoints::writeLayout() {
    ofxXmlSettings& xml = context->xml;
    int index = writePointKeys();
    // Entering this widget's own OBJECT makes addTag create the points inside it; the matching
    // popTag returns to the level the caller was on.
    xml.pushTag("OBJECT", index);
    for (const ofxVec2f& p : points) {
        int k = xml.addTag("POINT");
        xml.setValue("POINT:X", (double)p.x, k);
        xml.setValue("POINT:Y", (double)p.y, k);
    }
    xml.popTag();
}
