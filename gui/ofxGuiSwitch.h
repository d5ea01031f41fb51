#pragma once
// A small integer choice between min and max, shown as a row of cells with the current one lit.
#include "ofxGuiObject.h"

#include <vector>

class ofxGuiSwitch : public ofxGuiObject {
public:
    ofxGuiSwitch();

    // labelArray, when given, supplies max - min + 1 labels (appended to those already there).
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, int min, int max,
              int value, const std::string* labelArray);
    void setValue(int i);  // no event
    void setRange(int min, int max);
    int fractionToValue(float f);  // the value a horizontal fraction of the control selects
    // The label row's value text: the label of the value, or its number when it has none.
    std::string valueText();

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    int value = 0;                    // current value; the listener gets a pointer to it
    int min = 0;                      // lowest value
    int max = 0;                      // highest value
    int range = 0;                    // max - min
    std::vector<std::string> labels;  // label i belongs to the value min + i
};
