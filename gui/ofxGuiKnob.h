#pragma once
// A rotary control holding one float between min and max, turned by relative mouse movement.
#include "ofxGuiRangeWidget.h"

class ofxGuiKnob : public ofxGuiRangeWidget {
public:
    ofxGuiKnob();

    // Text centred on x with its baseline at y, in TEXTCOLOR and the param font, no offsets.
    void drawCentredText(const std::string& text, float x, float y);

    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;

    ofxVec2f lastPoint;  // local mouse position at the last press or value-changing drag step
};
