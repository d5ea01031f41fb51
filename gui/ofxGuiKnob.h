#pragma once
// A rotary control holding one float between min and max, turned by relative mouse movement.
#include "ofxGuiObject.h"

class ofxGuiKnob : public ofxGuiObject {
public:
    ofxGuiKnob();

    void init(int parameterId, const std::string& name, int x, int y, int width, int height, float min, float max,
              float value, int display, int steps);
    void setValue(float v);  // snapped, not clamped, no event
    void setRange(float min, float max);
    float valueToFraction(float v);  // (v - min) / range; 0 for a range of 0
    float fractionToValue(float f);  // f * range + min
    // Text centred on x with its baseline at y, in TEXTCOLOR and the param font, no offsets.
    void drawCentredText(const std::string& text, float x, float y);

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    float value = 0;     // current value; the listener gets a pointer to it
    float min = 0;       // lower bound
    float max = 0;       // upper bound
    float range = 0;     // max - min
    ofxVec2f lastPoint;  // local mouse position at the last press or value-changing drag step
};
