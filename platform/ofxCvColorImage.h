#pragma once
// A three-channel 8-bit OpenCV image, used to mirror the camera picture.
#include "ofTexture.h"
#include <memory>

class ofxCvColorImage {
public:
    ofxCvColorImage();
    ~ofxCvColorImage();
    ofxCvColorImage(const ofxCvColorImage&) = delete;
    ofxCvColorImage& operator=(const ofxCvColorImage&) = delete;
    void allocate(int w, int h);      // nothing for a size <= 0
    // Copies only when w x h equals the image's size, else logs "in setFromPixels, size mismatch".
    void setFromPixels(const unsigned char* pixels, int w, int h);
    void mirror(bool flipVertically, bool flipHorizontally);
    void draw(float x, float y, float w, float h);
    unsigned char* getPixels();
    int width = 0;                    // allocated width
    int height = 0;                   // allocated height
    struct Impl;
    std::unique_ptr<Impl> impl;       // the cv::Mat and its texture
};
