#include "ofxCvColorImage.h"

#include "ofUtils.h"

#include <opencv2/core.hpp>

#include <cstring>

struct ofxCvColorImage::Impl {
    cv::Mat image;             // CV_8UC3, RGB order, continuous
    ofTexture texture;         // the picture as last drawn
    bool textureStale = true;  // the image changed since the texture was filled
};

ofxCvColorImage::ofxCvColorImage() = default;
ofxCvColorImage::~ofxCvColorImage() = default;

void ofxCvColorImage::allocate(int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (!impl) impl = std::make_unique<Impl>();
    impl->image.create(h, w, CV_8UC3);
    impl->image.setTo(cv::Scalar(0, 0, 0));
    impl->textureStale = true;
    width = w;
    height = h;
}

void ofxCvColorImage::setFromPixels(const unsigned char* pixels, int w, int h) {
    if (!impl || pixels == nullptr || w != width || h != height) {
        ofLog(OF_LOG_WARNING, "in setFromPixels, size mismatch");
        return;
    }
    std::memcpy(impl->image.data, pixels, (size_t)w * h * 3);
    impl->textureStale = true;
}

void ofxCvColorImage::mirror(bool flipVertically, bool flipHorizontally) {
    if (!impl || impl->image.empty() || (!flipVertically && !flipHorizontally)) return;
    // cv::flip codes: 0 about the x axis, 1 about the y axis, -1 both.
    int code = flipVertically && flipHorizontally ? -1 : (flipVertically ? 0 : 1);
    try {
        cv::Mat flipped;
        cv::flip(impl->image, flipped, code);
        impl->image = flipped;
    } catch (const cv::Exception&) {
        return;  // cannot happen for an allocated image; OpenCV errors never leave this unit
    }
    impl->textureStale = true;
}

void ofxCvColorImage::draw(float x, float y, float w, float h) {
    if (!impl || impl->image.empty()) return;
    if (impl->textureStale || !impl->texture.bAllocated()) {
        impl->texture.loadData(impl->image.data, width, height, GL_RGB);
        impl->textureStale = false;
    }
    if (impl->texture.bAllocated()) impl->texture.draw(x, y, w, h);
}

unsigned char* ofxCvColorImage::getPixels() {
    if (!impl || impl->image.empty()) return nullptr;
    return impl->image.data;
}
