/*
 * Draws a grid of pads and switches them by mouse, by layout or by values from the application.
 * init sizes the flag array and hands its address to the listener, so the array must keep its size
 * and place from then on. A press finds its pad through localToFraction and fractionToPad, changes
 * the flag and reports it; a release undoes that in trigger mode only. Values from the application
 * move the selection without touching the flags.
 */
#include "ofxGuiMatrix.h"

#include "ofGraphics.h"
#include "ofUtils.h"

#include <algorithm>

namespace {
int limited(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// xGrid x yGrid, or 0 when either is 0 or less.
int countPads(int columns, int rows) { return columns <= 0 || rows <= 0 ? 0 : columns * rows; }
}  // namespace

// Caps only the upper side: 0 or a negative count passes through, and countPads then turns it into
// a grid without pads.
int ofxGuiMatrix::boundedSide(const char* key, int side) {
    if (side <= kGuiMaxGridSide) return side;
    noteLayoutCut(key, side, kGuiMaxGridSide);
    return kGuiMaxGridSide;
}

ofxGuiMatrix::ofxGuiMatrix() { type = kGuiTypeMatrix; }

void ofxGuiMatrix::init(int id, const std::string& label, int x, int y, int width, int height, int columns, int rows,
                        int value, int mode, int gap) {
    parameterId = id;
    name = label;
    display = mode;
    xGrid = boundedSide("XGRID", columns);
    yGrid = boundedSide("YGRID", rows);
    spacing = gap;
    selected = value;
    // The name must be set before this call, because an empty name leaves out the label row and so
    // moves the control.
    placeWithLabelRow(x, y, width, height);
    padCount = countPads(xGrid, yGrid);
    padFlags.assign((size_t)padCount, 0);
    // Sent after the assign, since assign may move the storage and the listener would be left with
    // an old address.
    notify(CellArray, padFlags.data(), padCount);
}

void ofxGuiMatrix::setSelected(int i) { selected = i; }

// In a 4 x 3 grid the point (1.0, 0.5) gives column 4, limited to 3, and row 1, so pad 3 + 1 * 4 =
// 7. The limit is needed because a fraction of exactly 1 lands one past the last column or row.
int ofxGuiMatrix::fractionToPad(const ofxVec2f& f) {
    if (padCount == 0) return -1;
    int column = limited(guiTruncateToInt(f.x * (float)xGrid), 0, xGrid - 1);
    int row = limited(guiTruncateToInt(f.y * (float)yGrid), 0, yGrid - 1);
    return column + row * xGrid;
}

void ofxGuiMatrix::reportCell(int index) {
    int cell[2] = {index, padFlags[(size_t)index]};  // lives only for the call
    notify(SetCell, cell, kGuiCellLength);
}

// Repeating the current selection sends nothing, so an application that echoes reported values
// does not start an endless exchange.
void ofxGuiMatrix::selectFromApplication(int index) {
    if (index == selected) return;
    selected = index;
    reportCell(index);
}

bool ofxGuiMatrix::applyValue(int id, int task, void* data, int) {
    if (id != parameterId) return false;
    // The id matched, so the search ends here even though there is no pad to select; the limits
    // below need at least one pad.
    if (padCount == 0) return true;
    if (task == SetFloat) {
        float f = guiClampUnit(*static_cast<const float*>(data));
        // With 16 pads, 0.5 gives 16 * 0.5 - 1 = pad 7 and 1 gives pad 15; 0 gives -1, which is
        // raised to pad 0.
        selectFromApplication(limited(guiTruncateToInt((float)padCount * f - 1.0f), 0, padCount - 1));
    } else if (task == SetInt) {
        selectFromApplication(limited(*static_cast<const int*>(data), 0, padCount - 1));
    }
    return true;
}

void ofxGuiMatrix::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name + ": " + ofToString(selected), false, 0, 0);
    drawControlCover();
    ofNoFill();
    if (padCount > 0 && spacing < kPadGapForBatching) {
        // Pads that touch or overlap: each pad's fill, then its outline, so a later pad's fill
        // covers an earlier one's outline where they meet.
        for (int index = 0; index < padCount; ++index) {
            padShapes.clear();
            if (padFlags[(size_t)index] & kGuiPadOn) addPadShape(index, context->buttonColor);
            ofFill();
            ofRects(padShapes);
            padShapes.clear();
            addPadShape(index, outlineColour(index));
            ofNoFill();
            ofRects(padShapes);
        }
    } else if (padCount > 0) {
        // Pads apart: no outline meets another pad, so all fills go as one draw and all outlines
        // as another, with the pixels of the pad-by-pad order.
        padShapes.clear();
        for (int index = 0; index < padCount; ++index)
            if (padFlags[(size_t)index] & kGuiPadOn) addPadShape(index, context->buttonColor);
        ofFill();
        ofRects(padShapes);
        padShapes.clear();
        for (int index = 0; index < padCount; ++index) addPadShape(index, outlineColour(index));
        ofNoFill();
        ofRects(padShapes);
    }
    drawControlFrame();
    ofPopDrawOffset();
}

// The active bit wins over the selection, so a pad that is both shows activeColor.
const GuiRGBA& ofxGuiMatrix::outlineColour(int index) const {
    int flags = padFlags[(size_t)index];
    return (flags & kGuiPadActive) ? context->activeColor : index == selected ? context->axisColor : context->frameColor;
}

// For a control 100 wide with 4 columns and a spacing of 4, the pitch is (100 - 4) / 4 = 24 and a
// pad is 20 wide; the pads start at 4, 28, 52 and 76, and the last ends 4 short of the edge.
// Integer division makes the first offset even: a spacing of 3 gives 2.
void ofxGuiMatrix::addPadShape(int index, const GuiRGBA& colour) {
    const float s = (float)spacing;
    const float cw = (ctrlWidth - s) / (float)xGrid, ch = (ctrlHeight - s) / (float)yGrid;
    const float o = (float)(2 * (spacing / 2));
    const float px = ctrlX + o + (float)(index % xGrid) * cw, py = ctrlY + o + (float)(index / xGrid) * ch;
    padShapes.push_back({px, py, cw - s, ch - s, colour.r, colour.g, colour.b, colour.a});
}

// Dragging changes no pad, but a focused matrix still claims the movement so that the panel stops
// offering it to later children.
bool ofxGuiMatrix::mouseDragged(int, int, int) { return mouseFocus; }

bool ofxGuiMatrix::mousePressed(int x, int y, int) {
    ofxVec2f local = mouseToLocal(x, y);
    mouseFocus = isPointInside(local);
    if (!mouseFocus) return false;
    pressedPad = fractionToPad(localToFraction(local));
    if (pressedPad < 0) return true;  // no pads: the focus is taken, nothing changes
    int& flags = padFlags[(size_t)pressedPad];
    if (display == kGuiMatrixTrigger)
        flags |= kGuiPadOn;
    else
        flags ^= kGuiPadOn;
    selected = pressedPad;
    reportCell(pressedPad);
    return true;
}

bool ofxGuiMatrix::mouseReleased(int, int, int) {
    // Acts on the pad that was pressed, wherever the mouse is now. The focus is tested here, so
    // releaseFocus has to come last.
    if (mouseFocus && display == kGuiMatrixTrigger && pressedPad >= 0) {
        padFlags[(size_t)pressedPad] ^= kGuiPadOn;
        notify(SetInt, &selected, kGuiIntLength);
    }
    if (mouseFocus) pressedPad = -1;
    return releaseFocus();
}

void ofxGuiMatrix::afterLoad() {
    ofxXmlSettings& xml = context->xml;
    int count = xml.countTags("PAD");
    if (count > kGuiMaxPads) {
        noteLayoutCut("PAD elements", count, kGuiMaxPads);  // one per pad is all a layout needs
        count = kGuiMaxPads;
    }
    if (count > 0) {
        std::fill(padFlags.begin(), padFlags.end(), 0);  // in place: the listener holds the array
        for (int i = 0; i < count; ++i) {
            xml.pushTag("PAD", i);
            int index = xml.getValue("INDEX", 0);
            int flags = xml.getValue("VALUE", 0);
            // Entries outside the grid are skipped, and of two entries for the same pad the later
            // one counts.
            if (index >= 0 && index < padCount) padFlags[(size_t)index] = flags;
            xml.popTag();
        }
    }
    sayLayoutCuts();
    notify(SetInt, &selected, kGuiIntLength);
}

void ofxGuiMatrix::writeLayout() {
    ofxXmlSettings& xml = context->xml;
    int index = writeCommonKeys();
    xml.setValue("OBJECT:MODE", display, index);
    xml.setValue("OBJECT:XGRID", xGrid, index);
    xml.setValue("OBJECT:YGRID", yGrid, index);
    xml.setValue("OBJECT:VALUE", selected, index);
    xml.setValue("OBJECT:SPACING", spacing, index);
    xml.pushTag("OBJECT", index);
    for (int i = 0; i < padCount; ++i) {
        // Pads at 0 are left out; loading reads them back as 0 because the array starts cleared.
        if (padFlags[(size_t)i] == 0) continue;
        int k = xml.addTag("PAD");
        xml.setValue("PAD:INDEX", i, k);
        xml.setValue("PAD:VALUE", padFlags[(size_t)i], k);
    }
    xml.popTag();
}
