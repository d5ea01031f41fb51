#pragma once
// A colour editor: one horizontal bar per channel (red, green, blue, and alpha in RGBA mode).
#include "ofxGuiObject.h"

class ofxGuiColor : public ofxGuiObject {
public:
    ofxGuiColor();

    // mode 0: three channels (RGB); any other: four (RGBA). The mode is kept in `display`.
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, int mode, GuiRGBA colour);
    void setValue(GuiRGBA colour);  // no event
    int fractionToChannel(float f);  // the channel row of a fraction of the control's height
    // The label's value text: the channels as bytes, RRGGBB in mode 0, RRGGBBAA otherwise.
    std::string valueText();

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    int channelCount = 4;     // editable channels: 3 in mode 0, else 4
    int selectedChannel = 0;  // channel picked by the last press: 0 red, 1 green, 2 blue, 3 alpha
    GuiRGBA value;            // the colour; the listener gets a pointer to it
};
