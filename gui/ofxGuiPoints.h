#pragma once
// A breakpoint curve over a value rectangle, with a marker on its x axis; reports the marker's
// x with the curve's value there.
#include "ofxGuiPointWidget.h"

#include <vector>

class ofxGuiPoints : public ofxGuiPointWidget {
public:
    ofxGuiPoints();

    // The shared init, then the two initial points at mid height and the pick radius.
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, ofxVec2f min,
              ofxVec2f max, ofxVec2f value, int display, int steps);
    // The curve's y at x: the first segment that holds x (a segment of zero width gives its
    // first y); value.y with fewer than two points or when no segment holds x.
    float curveValue(float x);
    // Selects the first point strictly closer to p (value units) than the pick radius; true if any.
    bool pickPoint(const ofxVec2f& p);

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    ofxVec2f output;               // (value.x, curve value at value.x): what the listener hears
    std::vector<ofxVec2f> points;  // the curve's points in list order
    int selected = -1;             // index of the point under the mouse; -1 for none
    float pickRadius = 0;          // distance in value units under which a press hits a point

private:
    // Inserts p before the first segment whose x range holds p.x; nothing when none does.
    void insertPoint(const ofxVec2f& p);
    // Recomputes the output and reports it.
    void reportOutput();
};
