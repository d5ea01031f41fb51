#pragma once
// What the XY pad and the points editor share: one two-dimensional value mapped onto the
// control rectangle between min (top left) and max (bottom right), written as the six keys
// MIN_X, MIN_Y, MAX_X, MAX_Y, VALUE_X and VALUE_Y.
#include "ofxGuiObject.h"

class ofxGuiPointWidget : public ofxGuiObject {
public:
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, ofxVec2f min,
              ofxVec2f max, ofxVec2f value, int display, int steps);
    void setValue(const ofxVec2f& point);  // unclamped, no event
    void setRange(const ofxVec2f& min, const ofxVec2f& max);
    // (v - min) / range on each axis; an axis whose range is 0 gives the fraction 0.
    ofxVec2f valueToFraction(const ofxVec2f& v) const;
    ofxVec2f fractionToValue(const ofxVec2f& f) const;  // min + range * f on each axis

    void writeLayout() override;

    ofxVec2f value;  // the current value, never clamped; the listener gets a pointer to it
    ofxVec2f min;    // value at the control's top-left corner
    ofxVec2f max;    // value at the control's bottom-right corner
    ofxVec2f range;  // max - min on each axis

protected:
    // The value under a mouse point in the panel's coordinates, clamped to the control.
    ofxVec2f valueUnderMouse(int x, int y);
    // Where a value lies in the object's coordinates.
    ofxVec2f localPosition(const ofxVec2f& v);
    // A HANDLECOLOR square outline of side POINTSIZE centred on a local point.
    void drawHandle(const ofxVec2f& centre);
    // Grows an area to take in the handle drawHandle draws around centre.
    void includeHandle(GuiArea& area, const ofxVec2f& centre);
    // The common keys and the six point keys; returns the OBJECT element's index.
    int writePointKeys();
};
