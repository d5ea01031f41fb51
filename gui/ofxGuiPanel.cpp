/*
 * Builds a panel of widgets from a layout element and then passes drawing, values and mouse events
 * on to them. afterLoad reads the common keys of each child element and picks a builder by its
 * TYPE; the builder reads the remaining keys and calls the matching add method. The children list
 * then drives the rest: values and mouse events stop at the first child that answers true, while
 * draw and writeLayout visit them all. The panel's own focus, set by a press inside it, decides
 * whether drags are passed on at all.
 */
#include "ofxGuiPanel.h"

#include "ofGraphics.h"
#include "ofxGuiButton.h"
#include "ofxGuiColor.h"
#include "ofxGuiFiles.h"
#include "ofxGuiKnob.h"
#include "ofxGuiMatrix.h"
#include "ofxGuiPoints.h"
#include "ofxGuiScope.h"
#include "ofxGuiSlider.h"
#include "ofxGuiSwitch.h"
#include "ofxGuiXYPad.h"

int guiReturnZero() { return 0; }

// The keys every widget element carries, read whatever its TYPE.
struct GuiCommonKeys {
    int id = 0;         // ID: the widget's parameter id
    std::string type;   // TYPE: compared exactly with the type names
    std::string name;   // NAME: the label; empty gives no label row
    int width = 0;      // WIDTH: the control's width in pixels
    int height = 0;     // HEIGHT: the control's height, without the label row
    int display = 0;    // DISPLAY: number format of the value text (0 hexadecimal)
    int steps = 0;      // STEPS: snapping of sliders and knobs
    int mode = 0;       // MODE: trigger button or matrix (3), colour channels (0 RGB, other RGBA)
};

// A point read from two number keys, narrowed to float.
static ofxVec2f readPoint(ofxXmlSettings& xml, const char* xKey, const char* yKey) {
    // A missing key reads as 0, so an element without these keys gives the point (0, 0).
    return ofxVec2f((float)xml.getValue(xKey, 0.0), (float)xml.getValue(yKey, 0.0));
}

// The six keys of the XY pad and the points editor.
struct GuiPointKeys {
    ofxVec2f min, max, value;  // (MIN_X, MIN_Y), (MAX_X, MAX_Y), (VALUE_X, VALUE_Y)
    explicit GuiPointKeys(ofxXmlSettings& xml)
        : min(readPoint(xml, "MIN_X", "MIN_Y")), max(readPoint(xml, "MAX_X", "MAX_Y")),
          value(readPoint(xml, "VALUE_X", "VALUE_Y")) {}
};

// Reads a widget's own keys (the OBJECT element is current) and adds it to the panel.
using GuiWidgetBuilder = ofxGuiObject* (*)(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& keys);

// The builders share one signature so that the table below can hold them. Each expects its OBJECT
// element to be current, because it reads keys by bare name.
struct ofxGuiPanelBuilders {
    static ofxGuiObject* slider(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        // The numbers are read as double and narrowed to float; a missing MIN or MAX becomes 0.
        float min = (float)xml.getValue("MIN", 0.0);
        float max = (float)xml.getValue("MAX", 0.0);
        float value = (float)xml.getValue("VALUE", 0.0);
        return panel.addSlider(k.id, k.name, k.width, k.height, min, max, value, k.display, k.steps);
    }
    static ofxGuiObject* xyPad(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        GuiPointKeys p(xml);
        return panel.addXYPad(k.id, k.name, k.width, k.height, p.min, p.max, p.value, k.display, k.steps);
    }
    static ofxGuiObject* points(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        GuiPointKeys p(xml);
        return panel.addPoints(k.id, k.name, k.width, k.height, p.min, p.max, p.value, k.display, k.steps);
    }
    static ofxGuiObject* files(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        std::string subPath = xml.getValue("SUBPATH", std::string());
        std::string suffix = xml.getValue("SUFFIX", std::string());
        // The first selection is the layout file being loaded, not the element's own VALUE.
        return panel.addFiles(k.id, k.name, k.width, k.height, panel.context->layoutFileName, subPath, suffix);
    }
    static ofxGuiObject* matrix(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        // A missing XGRID or YGRID reads as 0, a size for which the matrix makes no pads.
        int xGrid = xml.getValue("XGRID", 0);
        int yGrid = xml.getValue("YGRID", 0);
        int value = xml.getValue("VALUE", 0);
        int padSpacing = xml.getValue("SPACING", 0);  // the gap between pads, not the panel's
        return panel.addMatrix(k.id, k.name, k.width, k.height, xGrid, yGrid, value, k.mode, padSpacing);
    }
    static ofxGuiObject* scope(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        int length = xml.getValue("LENGTH", 0);
        ofxVec2f cursor = readPoint(xml, "VALUE_X", "VALUE_Y");
        return panel.addScope(k.id, k.name, k.width, k.height, length, cursor, k.mode);
    }
    static ofxGuiObject* knob(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        float min = (float)xml.getValue("MIN", 0.0);
        float max = (float)xml.getValue("MAX", 0.0);
        float value = (float)xml.getValue("VALUE", 0.0);
        return panel.addKnob(k.id, k.name, k.width, k.height, min, max, value, k.display, k.steps);
    }
    static ofxGuiObject* button(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        // Read as a whole number, so values other than 0 mean on.
        bool value = xml.getValue("VALUE", 0) != 0;
        return panel.addButton(k.id, k.name, k.width, k.height, value, k.mode);
    }
    static ofxGuiObject* colour(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        // Opaque white is the starting colour, and the default text spells the same colour for an
        // element without VALUE.
        GuiRGBA colour(1, 1, 1, 1);
        guiParseColourText(xml.getValue("VALUE", std::string("FFFFFFFF")), colour);
        return panel.addColor(k.id, k.name, k.width, k.height, k.mode, colour);
    }
    static ofxGuiObject* switcher(ofxGuiPanel& panel, ofxXmlSettings& xml, const GuiCommonKeys& k) {
        // The limits may be written as decimals: they are read as numbers and cut to whole ones,
        // so 2.7 becomes 2.
        int min = guiTruncateToInt((float)xml.getValue("MIN", 0.0));
        int max = guiTruncateToInt((float)xml.getValue("MAX", 0.0));
        int value = guiTruncateToInt((float)xml.getValue("VALUE", 0.0));
        // The layout supplies no label texts here, so a null pointer is passed in their place.
        return panel.addSwitch(k.id, k.name, k.width, k.height, min, max, value, nullptr);
    }
};

namespace {

// TYPE -> builder, in the order the types are compared.
struct BuilderEntry {
    const char* typeName;    // the TYPE text that selects this entry
    GuiWidgetBuilder build;  // reads the type's own keys and adds the widget
};

// The texts must agree with what typeName writes into TYPE, or a saved widget would not be built
// when its layout is loaded again. A new widget type needs an entry here as well as a builder.
const BuilderEntry kBuilders[] = {
    {"SLIDER", &ofxGuiPanelBuilders::slider},
    {"XYPAD", &ofxGuiPanelBuilders::xyPad},
    {"POINTS", &ofxGuiPanelBuilders::points},
    {"BUTTON", &ofxGuiPanelBuilders::button},
    {"FILES", &ofxGuiPanelBuilders::files},
    {"COLOR", &ofxGuiPanelBuilders::colour},
    {"MATRIX", &ofxGuiPanelBuilders::matrix},
    {"SCOPE", &ofxGuiPanelBuilders::scope},
    {"KNOB", &ofxGuiPanelBuilders::knob},
    {"SWITCH", &ofxGuiPanelBuilders::switcher},
};

}  // namespace

ofxGuiPanel::ofxGuiPanel() { type = kGuiTypePanel; }

// Adds the title to a size that may already hold something: the width only grows and the height is
// added to, so a second call would count the title row twice. With a frame of 4, a headHeight of
// 16 and a title 90 wide, an empty panel becomes 98 x 24; without a title it becomes 8 x 8.
void ofxGuiPanel::init(int id, const std::string& title, int x, int y, int frame, int gap) {
    int titleHeight = 2 * frame + (title.empty() ? 0 : context->headHeight);
    parameterId = id;
    name = title;
    objX = (float)x;
    objY = (float)y;
    border = frame;
    spacing = gap;
    // Adding 0.5 rounds the measured width to the nearest pixel, so 90.6 counts as 91.
    int titleWidth = title.empty() ? 0 : guiTruncateToInt(context->headFont.stringWidth(title) + 0.5f);
    if ((float)titleWidth > objWidth - 2 * border) objWidth = (float)(titleWidth + 2 * border);
    objHeight += (float)titleHeight;
    // The control region is derived from the object size, so it has to be set again after each
    // change to that size, as growToFit does too.
    setControlRegion(border, border, guiTruncateToInt(objWidth - border), guiTruncateToInt(objHeight - border));
}

// Rows stack downwards, so the width takes the largest row while the heights add up. With a border
// of 4, a row of 200 x 30 widens a narrower panel to 208 and makes it 30 higher. No spacing is
// added here.
void ofxGuiPanel::growToFit(int width, int height) {
    if ((float)width > objWidth - 2 * border) objWidth = (float)(width + 2 * border);
    objHeight += (float)height;
    setControlRegion(border, border, guiTruncateToInt(objWidth - border), guiTruncateToInt(objHeight - border));
}

// Like the other add methods, this only fixes the widget type and the argument order; the shared
// work is in addWidget. The builders use these methods, and an application can call them directly.
ofxGuiSlider* ofxGuiPanel::addSlider(int id, const std::string& label, int width, int height, float min, float max,
                                     float value, int displayMode, int stepCount) {
    return addWidget<ofxGuiSlider>(id, label, width, height, min, max, value, displayMode, stepCount);
}

ofxGuiXYPad* ofxGuiPanel::addXYPad(int id, const std::string& label, int width, int height, ofxVec2f min,
                                   ofxVec2f max, ofxVec2f value, int displayMode, int stepCount) {
    return addWidget<ofxGuiXYPad>(id, label, width, height, min, max, value, displayMode, stepCount);
}

ofxGuiPoints* ofxGuiPanel::addPoints(int id, const std::string& label, int width, int height, ofxVec2f min,
                                     ofxVec2f max, ofxVec2f value, int displayMode, int stepCount) {
    return addWidget<ofxGuiPoints>(id, label, width, height, min, max, value, displayMode, stepCount);
}

ofxGuiFiles* ofxGuiPanel::addFiles(int id, const std::string& label, int width, int height, const std::string& value,
                                   const std::string& subPath, const std::string& suffix) {
    return addWidget<ofxGuiFiles>(id, label, width, height, value, subPath, suffix);
}

ofxGuiMatrix* ofxGuiPanel::addMatrix(int id, const std::string& label, int width, int height, int xGrid, int yGrid,
                                     int value, int mode, int padSpacing) {
    return addWidget<ofxGuiMatrix>(id, label, width, height, xGrid, yGrid, value, mode, padSpacing);
}

ofxGuiScope* ofxGuiPanel::addScope(int id, const std::string& label, int width, int height, int sampleCount,
                                   ofxVec2f cursor, int mode) {
    return addWidget<ofxGuiScope>(id, label, width, height, sampleCount, cursor, mode);
}

ofxGuiKnob* ofxGuiPanel::addKnob(int id, const std::string& label, int width, int height, float min, float max,
                                 float value, int displayMode, int stepCount) {
    return addWidget<ofxGuiKnob>(id, label, width, height, min, max, value, displayMode, stepCount);
}

ofxGuiButton* ofxGuiPanel::addButton(int id, const std::string& label, int width, int height, bool value, int mode) {
    return addWidget<ofxGuiButton>(id, label, width, height, value, mode);
}

ofxGuiColor* ofxGuiPanel::addColor(int id, const std::string& label, int width, int height, int mode, GuiRGBA colour) {
    return addWidget<ofxGuiColor>(id, label, width, height, mode, colour);
}

ofxGuiSwitch* ofxGuiPanel::addSwitch(int id, const std::string& label, int width, int height, int min, int max,
                                     int value, const std::string* labels) {
    return addWidget<ofxGuiSwitch>(id, label, width, height, min, max, value, labels);
}

// The first child that takes the value ends the search, so when two widgets of a panel share an
// id, the later one is not reached once the earlier has answered true. The panel's own id is not
// compared.
bool ofxGuiPanel::applyValue(int id, int task, void* data, int length) {
    for (ofxGuiObject* child : children)
        if (child->applyValue(id, task, data, length)) return true;
    return false;
}

void ofxGuiPanel::draw() {
    // Labels go on top once the shapes are drawn: on the software renderer each switch between
    // text and shapes costs a copy of the whole texture state. A widget whose shapes would go
    // over kept labels has them drawn first (ofxGuiObject::drawControlCover), so overlapping
    // widgets still show in drawing order. Inside the GUI's own deferral the labels wait for
    // the panels after this one too.
    context->headFont.deferDrawing();
    context->paramFont.deferDrawing();
    // From here on coordinates are relative to the panel's corner, which is what the children's
    // objX and objY refer to. The matching pop is at the end of the method.
    ofPushDrawOffset(objX, objY);
    ofFill();
    guiSetColour(context->coverColor);
    // The background is filled before the children draw, since it would otherwise cover them; the
    // border outline also goes beneath them.
    ofRect(0, 0, objWidth, objHeight);
    ofNoFill();
    if (!name.empty()) drawHeadText(name, false, (float)border, (float)border);
    if (border > 0) {
        guiSetColour(context->borderColor);
        ofRect(0, 0, objWidth, objHeight);
    }
    for (ofxGuiObject* child : children) child->draw();
    // These close the two deferrals opened at the top, after the last child, so that both fonts
    // leave this method in the state they had on entry.
    context->headFont.drawDeferred();
    context->paramFont.drawDeferred();
    ofPopDrawOffset();
}

// Children are asked in list order, and the first that takes the press keeps later ones from
// seeing it. A press on a bare part of the panel still sets the panel's focus but returns false,
// so the caller can tell that no widget used it.
bool ofxGuiPanel::mousePressed(int x, int y, int button) {
    ofxVec2f local = mouseToLocal(x, y);
    if (!isPointInside(local)) return false;
    // Children take whole coordinates, so the local point is cut back to int; nothing is lost
    // while the panel sits at a whole position, as init places it.
    int lx = guiTruncateToInt(local.x), ly = guiTruncateToInt(local.y);
    bool taken = false;
    for (ofxGuiObject* child : children)
        if (child->mousePressed(lx, ly, button)) {
            taken = true;
            break;
        }
    mouseFocus = true;
    return taken;
}

// There is no test for the point being inside: once the press has landed in the panel, a drag that
// leaves it still reaches the widget. Which child reacts is settled by the child's own focus, so
// children without it should answer false.
bool ofxGuiPanel::mouseDragged(int x, int y, int button) {
    if (!mouseFocus) return false;
    ofxVec2f local = mouseToLocal(x, y);
    int lx = guiTruncateToInt(local.x), ly = guiTruncateToInt(local.y);
    for (ofxGuiObject* child : children)
        if (child->mouseDragged(lx, ly, button)) return true;
    return false;
}

// Unlike a drag, a release is passed on without testing the panel's focus or the position, so a
// widget can drop its focus wherever the button comes up. The panel's focus is cleared whether or
// not a child answered.
bool ofxGuiPanel::mouseReleased(int x, int y, int button) {
    ofxVec2f local = mouseToLocal(x, y);
    int lx = guiTruncateToInt(local.x), ly = guiTruncateToInt(local.y);
    bool taken = false;
    for (ofxGuiObject* child : children)
        if (child->mouseReleased(lx, ly, button)) {
            taken = true;
            break;
        }
    mouseFocus = false;
    return taken;
}

// Expects the panel's own element to be current, so that the count covers its direct OBJECT
// children only. Widgets are built in document order, which also becomes the order of asking and
// drawing.
void ofxGuiPanel::afterLoad() {
    ofxXmlSettings& xml = context->xml;
    int count = xml.countTags("OBJECT");
    for (int i = 0; i < count; ++i) {
        // Makes the i-th child current; the bare key names below, in the builder and in the
        // widget's afterLoad are all read relative to it.
        xml.pushTag("OBJECT", i);
        GuiCommonKeys keys;
        keys.id = xml.getValue("ID", 0);
        keys.type = xml.getValue("TYPE", std::string());
        keys.name = xml.getValue("NAME", std::string());
        keys.width = xml.getValue("WIDTH", 0);
        keys.height = xml.getValue("HEIGHT", 0);
        keys.display = xml.getValue("DISPLAY", 0);
        keys.steps = xml.getValue("STEPS", 0);
        keys.mode = xml.getValue("MODE", 0);
        // The comparison is exact, upper case included. An element whose TYPE matches no entry is
        // passed over without a widget, and loading goes on with the next one.
        for (const BuilderEntry& entry : kBuilders) {
            if (keys.type != entry.typeName) continue;
            ofxGuiObject* widget = entry.build(*this, xml, keys);
            // Must run before popTag, because a widget may read nested elements here, as the
            // matrix does with its PAD entries.
            widget->afterLoad();
            break;
        }
        // Reached with or without a match; a missed pop would make the next pushTag search inside
        // this element.
        xml.popTag();
    }
}

void ofxGuiPanel::writeLayout() {
    ofxXmlSettings& xml = context->xml;
    int index = writeCommonKeys();
    xml.setValue("OBJECT:BORDER", border, index);
    xml.setValue("OBJECT:SPACING", spacing, index);
    // Moves into the panel's new element so that the children append theirs inside it, giving the
    // nesting that afterLoad reads. The panel's own keys are written before this, while the OBJECT
    // path still starts at the outer level.
    xml.pushTag("OBJECT", index);
    for (ofxGuiObject* child : children) child->writeLayout();
    xml.popTag();
}
