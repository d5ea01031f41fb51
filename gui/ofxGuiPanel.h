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
class ofxGuiXYPad;
class ofxGuiPoints;
class ofxGuiFiles;
class ofxGuiMatrix;
class ofxGuiScope;

class ofxGuiPanel : public ofxGuiObject {
public:
    ofxGuiPanel();

    void init(int id, const std::string& name, int x, int y, int border, int spacing);

    // Add operations: create the widget below the previous one, append it, grow the panel.
    ofxGuiSlider* addSlider(int id, const std::string& name, int width, int height, float min, float max, float value,
                            int display, int steps);
    ofxGuiXYPad* addXYPad(int id, const std::string& name, int width, int height, ofxVec2f min, ofxVec2f max,
                          ofxVec2f value, int display, int steps);
    ofxGuiPoints* addPoints(int id, const std::string& name, int width, int height, ofxVec2f min, ofxVec2f max,
                            ofxVec2f value, int display, int steps);
    ofxGuiFiles* addFiles(int id, const std::string& name, int width, int height, const std::string& value,
                          const std::string& subPath, const std::string& suffix);
    ofxGuiMatrix* addMatrix(int id, const std::string& name, int width, int height, int xGrid, int yGrid, int value,
                            int mode, int spacing);
    ofxGuiScope* addScope(int id, const std::string& name, int width, int height, int sampleCount, ofxVec2f cursor,
                          int mode);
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
    // The pattern of every add operation: the widget's init gets (id, name) and the position the
    // panel chooses, x = border and y below the last widget (and the title), then the values;
    // the widget is appended and the panel grows around it.
    template <class Widget, class... Values>
    Widget* addWidget(int id, const std::string& label, Values... values) {
        int gap = (!children.empty() || !name.empty()) ? spacing : 0;
        Widget* widget = new Widget();
        widget->init(id, label, border, guiTruncateToInt(objHeight - border + gap), values...);
        children.push_back(widget);
        growToFit(guiTruncateToInt(widget->objWidth), guiTruncateToInt(widget->objHeight + gap));
        return widget;
    }
};

// Returns 0; kept for callers of the toolkit that expect it.
int guiReturnZero();
