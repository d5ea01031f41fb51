#pragma once
// A buffer of float samples drawn as a trace, with a cursor the performer can drag.
// The buffer is handed to the application once, for it to fill.
#include "ofxGuiObject.h"

#include <vector>

class ofxGuiScope : public ofxGuiObject {
public:
    ofxGuiScope();

    // Makes sampleCount samples, all 0 (none for a count of 0 or less; at most kGuiMaxSamples),
    // and hands the buffer to the listener with SampleArray.
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, int sampleCount,
              ofxVec2f cursor, int mode);
    void setValue(const ofxVec2f& point);  // no event
    ofxVec2f valueToFraction(const ofxVec2f& v);  // (x / sampleCount, y); x 0 without samples
    ofxVec2f fractionToValue(const ofxVec2f& f);  // (sampleCount * x, y)

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    ofxVec2f cursor;             // x in samples, y as a fraction of the height; stored unchecked
    std::vector<float> samples;  // the buffer the application writes; 0 on the centre line, -1 top, +1 bottom
    int sampleCount = 0;         // number of samples in the buffer

private:
    void drawTrace();  // the samples as an open line strip from the centre line
};
