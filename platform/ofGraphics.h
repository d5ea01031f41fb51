#pragma once
// Immediate-mode drawing state and primitives; the blend state carries over between calls.
#include "ofConstants.h"

#include <vector>

void ofBackground(int r, int g, int b);  // the clear colour of the display step
void ofSetupScreen();                    // pixel projection, origin top left, y down
void ofClearToBackground();              // clears colour and depth to the background colour
void ofSetColor(int r, int g, int b);    // 0..255, alpha 255
void ofSetColor(int r, int g, int b, int a);
void ofFill();
void ofNoFill();
bool ofGetFill();
void ofRect(float x, float y, float w, float h);       // top-left corner at (x, y)
void ofCircle(float x, float y, float radius);
void ofEllipse(float x, float y, float w, float h);    // 22-point polygon, semi-axes w/2, h/2
void ofLine(float x1, float y1, float x2, float y2);
void ofBeginShape();
void ofVertex(float x, float y);
void ofEndShape(bool close = false);
void ofEnableAlphaBlending();   // blending on with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
void ofDisableAlphaBlending();  // blending off; the blend function stays as it is
void ofSetRectMode(int mode);   // only corner placement (0) is used

// A rectangle with its own colour (channels 0..1), for ofRects.
struct ofColouredRect {
    float x, y, w, h;  // top-left corner and size
    float r, g, b, a;  // colour
};
// Many rectangles as one draw, in the current fill mode: filled as ofRect fills them, or
// outlined by the same four edges ofRect outlines (the same pixels). On the software renderer
// every draw costs a copy of the frame state; a grid of pads drawn one by one spent most of its
// time there. The current colour is the last rectangle's afterwards.
void ofRects(const std::vector<ofColouredRect>& rects);

// A shift kept here, on the CPU, and added to the coordinates of every shape, texture and text
// the platform draws: for callers that would otherwise move the GL matrix for each small item.
// On the software renderer the first draw after any matrix change copies the transform and
// fragment state into the frame (about 128 KB a time); the GUI, moving the matrix twice per
// widget, made some 20 MB of such copies every frame. Pushes nest and add up; each needs its pop.
void ofPushDrawOffset(float x, float y);  // what follows is drawn (x, y) further on
void ofPopDrawOffset();                   // back to the offset before the matching push
float ofDrawOffsetX();                    // the current offset, 0 outside every push
float ofDrawOffsetY();
