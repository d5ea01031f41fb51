// Primitives and blend state, read back from the surface.
#include "gl_test_context.h"
#include "ofGraphics.h"
#include "ofTexture.h"

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using gltest::Pixel;
using gltest::readPixel;

namespace {
// Gives each test the same starting state: a black surface, blending off with the function GL_ONE,
// GL_ZERO, and filled shapes. GL state and the fill mode outlive a test, so they are put back
// afterwards as well.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        gltest::beginDirectFrame();
        ofDisableAlphaBlending();
        // Disabling blending leaves the blend function in force, so it has to be reset on its own.
        glBlendFunc(GL_ONE, GL_ZERO);
        ofFill();
    }
    void TearDown() override {
        ofDisableAlphaBlending();
        glBlendFunc(GL_ONE, GL_ZERO);
        ofFill();
    }
};
}  // namespace

TEST_F(Drawing, FilledRectCoversItsPixelsInTopLeftCoordinates) {
    ofSetColor(255, 0, 0);
    // Covers x 1024 to 1663 and y 0 to 479. The checks take the first and last pixel inside and
    // the neighbours just outside, so an error of one pixel or a flipped y axis shows.
    ofRect(1024, 0, 640, 480);
    EXPECT_TRUE(gltest::isNear(readPixel(1024, 0), 255, 0, 0)) << readPixel(1024, 0);
    EXPECT_TRUE(gltest::isNear(readPixel(1663, 479), 255, 0, 0)) << readPixel(1663, 479);
    EXPECT_TRUE(gltest::isNear(readPixel(1300, 200), 255, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(1023, 10), 0, 0, 0)) << readPixel(1023, 10);
    EXPECT_TRUE(gltest::isNear(readPixel(1664, 10), 0, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(1100, 480), 0, 0, 0)) << readPixel(1100, 480);
}

TEST_F(Drawing, NegativeWidthRectExtendsToTheLeft) {
    ofSetColor(0, 255, 0);
    // Spans x 150 to 200. If the sign were dropped the rectangle would span 200 to 250 and light
    // the pixel at 210 instead.
    ofRect(200, 100, -50, 20);
    EXPECT_TRUE(gltest::isNear(readPixel(170, 110), 0, 255, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(210, 110), 0, 0, 0));
}

TEST_F(Drawing, OutlinedRectLeavesItsInsideEmpty) {
    ofNoFill();
    ofSetColor(255, 255, 255);
    // The half coordinates put the lines on pixel centres; the edges lie at x 100.5 and 150.5 and
    // at y 100.5 and 130.5.
    ofRect(100.5f, 100.5f, 50, 30);
    EXPECT_TRUE(gltest::isNear(readPixel(125, 115), 0, 0, 0));
    // Each edge is drawn somewhere within a pixel of its coordinate.
    auto edgeLit = [](int x0, int y0, int dx, int dy) {
        // Tries three pixels across the edge, along (dx, dy), because the rasteriser may put a
        // thin line on either neighbour.
        for (int i = -1; i <= 1; ++i) {
            if (gltest::isNear(readPixel(x0 + i * dx, y0 + i * dy), 255, 255, 255, 40)) return true;
        }
        return false;
    };
    EXPECT_TRUE(edgeLit(125, 100, 0, 1));
    EXPECT_TRUE(edgeLit(125, 130, 0, 1));
    EXPECT_TRUE(edgeLit(100, 115, 1, 0));
    EXPECT_TRUE(edgeLit(150, 115, 1, 0));
}

TEST_F(Drawing, EllipseHasSemiAxesOfHalfItsSize) {
    ofSetColor(0, 0, 255);
    // Width and height are full sizes: the ellipse spans x 400 to 600 and y 350 to 450, so x 590
    // is inside and x 610 outside.
    ofEllipse(500, 400, 200, 100);
    EXPECT_TRUE(gltest::isNear(readPixel(500, 400), 0, 0, 255));
    EXPECT_TRUE(gltest::isNear(readPixel(590, 400), 0, 0, 255));
    EXPECT_TRUE(gltest::isNear(readPixel(500, 440), 0, 0, 255));
    EXPECT_TRUE(gltest::isNear(readPixel(610, 400), 0, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(500, 460), 0, 0, 0));
}

TEST_F(Drawing, CircleFillsItsRadius) {
    ofSetColor(255, 255, 0);
    // The last argument is a radius: x 305 is 5 from the centre, which a circle of diameter 8
    // would not reach, and x 311 is 11 away.
    ofCircle(300, 600, 8);
    EXPECT_TRUE(gltest::isNear(readPixel(300, 600), 255, 255, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(305, 600), 255, 255, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(311, 600), 0, 0, 0));
}

TEST_F(Drawing, OpenShapeInOutlineModeDoesNotCloseTheStrip) {
    ofNoFill();
    ofSetColor(255, 255, 255);
    ofBeginShape();
    ofVertex(700.5f, 300.5f);
    ofVertex(800.5f, 300.5f);
    ofVertex(800.5f, 350.5f);
    ofEndShape(false);
    EXPECT_TRUE(gltest::isNear(readPixel(750, 300), 255, 255, 255, 40)) << readPixel(750, 300);
    EXPECT_TRUE(gltest::isNear(readPixel(800, 325), 255, 255, 255, 40)) << readPixel(800, 325);
    // The closing edge from (800, 350) back to (700, 300) would pass through (750, 325).
    EXPECT_TRUE(gltest::isNear(readPixel(750, 325), 0, 0, 0));
}

TEST_F(Drawing, LineIsDrawn) {
    ofSetColor(255, 0, 255);
    ofLine(10.5f, 700.5f, 90.5f, 700.5f);
    EXPECT_TRUE(gltest::isNear(readPixel(50, 700), 255, 0, 255, 40)) << readPixel(50, 700);
    EXPECT_TRUE(gltest::isNear(readPixel(50, 710), 0, 0, 0));
}

// The draw offset moves each kind of thing drawn exactly as a translation of the matrix would,
// nested pushes add up, and the GL matrix itself is never touched.
TEST_F(Drawing, DrawOffsetMovesEveryKindOfDrawingWithoutTheMatrix) {
    ofTexture picture;
    std::vector<unsigned char> white(8 * 8 * 3, 255);
    // White texels take on the current colour unchanged, so the texture case can share the white
    // check of the shapes.
    picture.allocate(8, 8, GL_RGB, white.data());
    struct Case {
        const char* what;
        std::function<void()> draw;  // draws something covering (20, 20) and not (60, 60)
    } cases[] = {
        {"filled rect", [] { ofRect(10, 10, 20, 20); }},
        {"circle", [] { ofCircle(20, 20, 8); }},
        {"ellipse", [] { ofEllipse(20, 20, 16, 12); }},
        {"line", [] { ofLine(10.5f, 20.5f, 30.5f, 20.5f); }},
        {"shape", [] {
             ofBeginShape();
             ofVertex(10, 10);
             ofVertex(30, 10);
             ofVertex(30, 30);
             ofVertex(10, 30);
             ofEndShape(true);
         }},
        {"texture", [&picture] { picture.draw(12, 12, 16, 16); }},
    };
    float matrixBefore[16], matrixAfter[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);
    for (const Case& c : cases) {
        gltest::beginDirectFrame();
        ofSetColor(255, 255, 255);
        ofPushDrawOffset(1000, 100);
        // A point drawn at (20, 20) must now land at (1320, 320). Were the inner push to replace
        // the outer one, it would land at (320, 220); were it ignored, at (1020, 120).
        ofPushDrawOffset(300, 200);  // nested: (1300, 300) in all
        c.draw();
        ofPopDrawOffset();
        ofPopDrawOffset();
        glFinish();
        EXPECT_TRUE(gltest::isNear(readPixel(1320, 320), 255, 255, 255, 40)) << c.what << " at the offset";
        EXPECT_TRUE(gltest::isNear(readPixel(20, 20), 0, 0, 0)) << c.what << " left at its own place";
        EXPECT_TRUE(gltest::isNear(readPixel(1020, 120), 0, 0, 0)) << c.what << " moved by the outer push only";
    }
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    // Compared byte for byte, so an offset multiplied into the matrix and taken out again with a
    // rounding error would be noticed.
    EXPECT_EQ(std::memcmp(matrixBefore, matrixAfter, sizeof matrixBefore), 0) << "the matrix was changed";
    ofPopDrawOffset();  // one pop too many changes nothing
    EXPECT_EQ(ofDrawOffsetX(), 0.0f);
    EXPECT_EQ(ofDrawOffsetY(), 0.0f);
}

TEST_F(Drawing, AlphaBlendingMixesWithWhatIsUnderneath) {
    ofSetColor(255, 0, 0);
    ofRect(0, 0, 100, 100);
    ofEnableAlphaBlending();
    // Alpha 128 / 255 is about 0.502: the blue adds 255 * 0.502 = 128, and the red beneath keeps
    // 255 * 0.498 = 127.
    ofSetColor(0, 0, 255, 128);
    ofRect(0, 0, 100, 100);
    EXPECT_TRUE(gltest::isNear(readPixel(50, 50), 127, 0, 128, 3)) << readPixel(50, 50);
}

TEST_F(Drawing, DisablingBlendingKeepsTheFunctionInForce) {
    ofEnableAlphaBlending();
    ofDisableAlphaBlending();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    // Switching blending back on by hand blends with that same function.
    ofSetColor(0, 255, 0);
    ofRect(300, 0, 50, 50);
    glEnable(GL_BLEND);
    // Set directly in GL with alpha 0.25 over green: red becomes 255 * 0.25 = 64 and green keeps
    // 255 * 0.75 = 191.
    glColor4f(1, 0, 0, 0.25f);
    ofRect(300, 0, 50, 50);
    EXPECT_TRUE(gltest::isNear(readPixel(320, 20), 64, 191, 0, 3)) << readPixel(320, 20);
}

TEST_F(Drawing, BlendingUsesWhateverFunctionIsInForce) {
    ofSetColor(100, 50, 20);
    ofRect(400, 0, 50, 50);
    glEnable(GL_BLEND);
    // Plain addition, so that a rectangle call which set its own blend function would give another
    // sum: 100 + 100, 50 + 100 and 20 + 100 make (200, 150, 120).
    glBlendFunc(GL_ONE, GL_ONE);
    ofSetColor(100, 100, 100);
    ofRect(400, 0, 50, 50);
    EXPECT_TRUE(gltest::isNear(readPixel(420, 20), 200, 150, 120)) << readPixel(420, 20);
}

TEST_F(Drawing, ColourChannelsPastTheirRangeAreLimitedNotWrapped) {
    // Limiting gives 255 and 0; wrapping into a byte would give 44 and 236.
    ofSetColor(300, -20, 128);
    ofRect(600, 0, 20, 20);
    EXPECT_TRUE(gltest::isNear(readPixel(610, 10), 255, 0, 128)) << readPixel(610, 10);
}

TEST_F(Drawing, BackgroundColourIsWhatTheClearUses) {
    ofBackground(10, 20, 30);
    ofClearToBackground();
    EXPECT_TRUE(gltest::isNear(readPixel(5, 5), 10, 20, 30)) << readPixel(5, 5);
    // The background colour outlives the test, so black is put back for the tests that follow.
    ofBackground(0, 0, 0);
}

TEST_F(Drawing, ReadsOutsideTheSurfaceAreBlack) {
    // A white surface makes the black of an outside read distinguishable from a real pixel. The
    // last pixel of the surface is (2047, 767).
    gltest::beginDirectFrame(255, 255, 255);
    EXPECT_TRUE(gltest::isNear(readPixel(2047, 767), 255, 255, 255));
    EXPECT_TRUE(gltest::isNear(readPixel(2048, 10), 0, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(10, 768), 0, 0, 0));
    EXPECT_TRUE(gltest::isNear(readPixel(-1, 10), 0, 0, 0));
}
