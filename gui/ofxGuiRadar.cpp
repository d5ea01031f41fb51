/*
 * Sets up a slider that rounds to the nearest step, also below min.
 */
#include "ofxGuiRadar.h"

ofxGuiRadar::ofxGuiRadar() {
    type = kGuiTypeRadar;
    nearestSnapping = true;
}
