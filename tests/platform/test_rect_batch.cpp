// Rectangles drawn as one batch give exactly the pixels of the same rectangles drawn one by one,
// filled and outlined, at whole, half and fractional coordinates and under a draw offset.
#include "gl_test_context.h"
#include "ofGraphics.h"
#include "ofSurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pixels of a window of the surface.
std::vector<unsigned char> capture() {
    std::vector<unsigned char> rgba((size_t)300 * 200 * 4);
    ofSurfaceReadPixels(50, 50, 300, 200, GL_RGBA, rgba.data());
    return rgba;
}

TEST(RectBatch, GivesThePixelsOfTheRectanglesDrawnOneByOne) {
    REQUIRE_GL_CONTEXT();
    const std::vector<ofColouredRect> rects = {
        {60, 60, 40, 30, 1, 0, 0, 1},        {100, 60, 40, 30, 0, 1, 0, 1},  // touching
        {150.5f, 70.5f, 20, 20, 0, 0, 1, 1}, {180.25f, 90.75f, 13.3f, 7.9f, 1, 1, 0, 1},
        {200, 100, -30, 25, 1, 0, 1, 1},     {230, 150, 6, 6, 0, 1, 1, 1},
    };
    for (bool filled : {true, false}) {
        for (float offset : {0.0f, 10.5f}) {
            SCOPED_TRACE(std::string(filled ? "filled" : "outlined") + " offset " + std::to_string(offset));
            ofPushDrawOffset(offset, offset);
            filled ? ofFill() : ofNoFill();
            gltest::beginDirectFrame();
            for (const ofColouredRect& r : rects) {
                glColor4f(r.r, r.g, r.b, r.a);
                ofRect(r.x, r.y, r.w, r.h);
            }
            const std::vector<unsigned char> oneByOne = capture();
            gltest::beginDirectFrame();
            ofRects(rects);
            const std::vector<unsigned char> batched = capture();
            ofPopDrawOffset();
            size_t lit = 0, differing = 0;
            for (size_t i = 0; i < oneByOne.size(); i += 4) {
                lit += oneByOne[i] | oneByOne[i + 1] | oneByOne[i + 2] ? 1 : 0;
                differing += oneByOne[i] != batched[i] || oneByOne[i + 1] != batched[i + 1] ||
                                     oneByOne[i + 2] != batched[i + 2]
                                 ? 1
                                 : 0;
            }
            EXPECT_GT(lit, 100u);
            EXPECT_EQ(differing, 0u);
        }
    }
    ofFill();
}

}  // namespace
