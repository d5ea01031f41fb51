#pragma once
// What the slider, the knob and the radar share: one float between min and max, optionally
// snapped to a number of steps, reported with SetFloat and written as MIN, MAX and VALUE.
#include "ofxGuiObject.h"

// Snaps v to one of `steps` values spread over min..min + range (steps 0 or 1: unchanged).
// nearest false: the slider's and knob's rule (+ 0.5, truncated); true: the radar's (rounded).
// A range of 0 gives min.
float guiSnapToSteps(float v, float min, float range, int steps, bool nearest);

class ofxGuiRangeWidget : public ofxGuiObject {
public:
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, float min, float max,
              float value, int display, int steps);
    void setValue(float v);          // snapped, not clamped, no event
    void setRange(float min, float max);
    float valueToFraction(float v);  // (v - min) / range; 0 for a range of 0
    float fractionToValue(float f);  // f * range + min

    bool applyValue(int parameterId, int task, void* data, int length) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    float value = 0;  // current value; the listener gets a pointer to it
    float min = 0;    // lower bound
    float max = 0;    // upper bound
    float range = 0;  // max - min

protected:
    float snap(float v) { return guiSnapToSteps(v, min, range, steps, nearestSnapping); }
    // Stores a value the mouse produced, snapped, and reports it with SetFloat.
    void storeAndNotify(float v);
    bool nearestSnapping = false;  // the radar rounds to the nearest step instead
};
