#pragma once
// A slider whose snapping rounds to the nearest step; no layout creates one.
#include "ofxGuiSlider.h"

class ofxGuiRadar : public ofxGuiSlider {
public:
    ofxGuiRadar();
};
