#pragma once
// A two-dimensional value set by pressing and dragging inside a rectangle.
#include "ofxGuiPointWidget.h"

class ofxGuiXYPad : public ofxGuiPointWidget {
public:
    ofxGuiXYPad();

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
};
