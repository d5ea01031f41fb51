#pragma once
// A framed, optionally titled box at a screen position holding a column of widgets.
#include "ofxGuiObject.h"

#include <string>
#include <vector>

class ofxGuiSlider;
class ofxGuiKnob;
class ofxGuiButton;
class ofxGuiSwitch;
class ofxGuiColor;

class ofxGuiPanel : public ofxGuiObject {
public:
    ofxGuiPanel();

    void init(int id, const std::string& name, int x, int y, int border, int spacing);

    // Add operations: create the widget below the previous one, append it, grow the panel.
    ofxGuiSlider* addSlider(int id, const std::string& name, int width, int height, float min, float max, float value,
                            int display, int steps);
    ofxGuiKnob* addKnob(int id, const std::string& name, int width, int height, float min, float max, float value,
                        int display, int steps);
    ofxGuiButton* addButton(int id, const std::string& name, int width, int height, bool value, int mode);
    ofxGuiColor* addColor(int id, const std::string& name, int width, int height, int mode, GuiRGBA colour);
    ofxGuiSwitch* addSwitch(int id, const std::string& name, int width, int height, int min, int max, int value,
                            const std::string* labels = nullptr);
    // The growth step of the add operations on its own.
    void growToFit(int width, int height);

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    int border = 0;                        // margin and frame width; a frame is drawn when > 0
    int spacing = 0;                       // vertical gap between widgets and after the title
    std::vector<ofxGuiObject*> children;   // widgets top to bottom; never deleted

private:
    // Where the next widget goes: x = border, y below the last one (and the title).
    int nextGap();
    int nextWidgetY(int gap);
    // Appends a built widget and grows the panel around it.
    void appendWidget(ofxGuiObject* widget, int gap);
};

// Returns 0; kept for callers of the toolkit that expect it.
int guiReturnZero();
