#pragma once
// A grid of pads, each an int of flag bits (bit 0 on, bit 1 active), plus one selected pad.
// The flag array is handed to the application once and drawn as it stands every frame.
#include "ofGraphics.h"
#include "ofxGuiObject.h"

#include <vector>

constexpr int kGuiMatrixTrigger = 3;  // the MODE of a matrix whose pads are on only while held
constexpr int kGuiPadOn = 1;          // flag bit: pad on
constexpr int kGuiPadActive = 2;      // flag bit: pad active (drawn in ACTIVECOLOR)
// The least SPACING at which no pad's outline meets a neighbour: the pads are then drawn in two
// batches; closer pads are drawn one after the other.
constexpr int kPadGapForBatching = 2;

class ofxGuiMatrix : public ofxGuiObject {
public:
    ofxGuiMatrix();

    // Makes xGrid x yGrid pads, all 0 (none when either is 0 or less; each at most kGuiMaxGridSide),
    // and hands the flag array to the listener with CellArray.
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, int xGrid, int yGrid,
              int value, int mode, int spacing);
    void setSelected(int i);  // no event
    // The pad a 0..1 point of the control selects, as a press computes it; -1 without pads.
    int fractionToPad(const ofxVec2f& f);

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    int xGrid = 0;               // columns
    int yGrid = 0;               // rows
    int spacing = 0;             // gap in pixels between pads and around them
    int selected = 0;            // index of the selected pad, as the layout gave it (unchecked)
    std::vector<int> padFlags;   // one int of flags per pad, row by row; shared with the listener
    int padCount = 0;            // number of pads
    int pressedPad = -1;         // the pad the current press changed; the release acts on it

private:
    // A column or row count kept within kGuiMaxGridSide; a cut is noted for the load's line.
    int boundedSide(const char* key, int side);
    // Appends the rectangle of a pad, row by row from the top left, in a colour to padShapes.
    void addPadShape(int index, const GuiRGBA& colour);
    // The colour of a pad's outline: active, selected or plain.
    const GuiRGBA& outlineColour(int index) const;
    std::vector<ofColouredRect> padShapes;  // the pads' rectangles of one pass of draw, kept for reuse
    // Selects a pad the application chose and reports it when it changed.
    void selectFromApplication(int index);
    // Reports a pad and its flags with SetCell.
    void reportCell(int index);
};
