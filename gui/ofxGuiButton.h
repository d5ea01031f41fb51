#pragma once
// An on/off box: a toggle that flips on each press, or (MODE 3) a trigger that is on while held.
#include "ofxGuiObject.h"

constexpr int kGuiButtonTrigger = 3;  // the MODE of a trigger button

class ofxGuiButton : public ofxGuiObject {
public:
    ofxGuiButton();

    void init(int parameterId, const std::string& name, int x, int y, int width, int height, bool value, int mode);
    void setValue(bool b);  // no event

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    bool value = false;  // on or off; the listener gets a pointer to this byte
};
