#pragma once
// A horizontal bar holding one float between min and max, set by the absolute mouse position.
#include "ofxGuiRangeWidget.h"

class ofxGuiSlider : public ofxGuiRangeWidget {
public:
    ofxGuiSlider();

    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
};
