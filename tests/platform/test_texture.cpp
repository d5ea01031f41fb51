// Textures: uploads of any size, copies of the surface, drawing.
#include "gl_test_context.h"
#include "ofGraphics.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// Uploads small pictures, draws them enlarged on the GL surface and reads single pixels back to
// compare colours. The fixture gives its tests a fresh frame, no blending and a white draw colour,
// because drawing multiplies a texture by the current colour. Samples are taken well inside the
// enlarged pixels, away from edges where filtering could mix neighbours. The last two suites do
// without the fixture: one checks a conversion in plain memory, the other destroys GL objects in a
// child process after its window has gone.
class Texture : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the GL calls below need a current context.
        REQUIRE_GL_CONTEXT();
        gltest::beginDirectFrame();
        glDisable(GL_BLEND);
        // Source times one plus destination times zero is plain replacement, so even a draw that
        // turns blending on with these factors overwrites what was there.
        glBlendFunc(GL_ONE, GL_ZERO);
        ofSetColor(255, 255, 255);
    }
    // The draw colour is global state and would otherwise tint what later tests draw.
    void TearDown() override { ofSetColor(255, 255, 255); }
};
}  // namespace

TEST_F(Texture, OddWidthRgbUploadDrawsEveryPixel) {
    // 5 pixels of 3 bytes make rows of 15 bytes: a padded upload would shear the picture.
    const int w = 5, h = 3;
    std::vector<unsigned char> rgb((size_t)w * h * 3, 0);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            unsigned char* p = &rgb[((size_t)row * w + column) * 3];
            // Both values reach at most 200 and so fit a byte. Neighbours differ by 50 or 100, far
            // more than the tolerance of 8, so a shifted pixel cannot pass for the right one.
            p[0] = (unsigned char)(column * 50);
            p[1] = (unsigned char)(row * 100);
        }
    }
    ofTexture texture;
    texture.allocate(w, h, GL_RGB);
    // With GL's default unpack alignment of 4, each 15-byte row would be taken as 16, and the
    // third row would be read from byte 32 instead of 30.
    texture.loadData(rgb.data(), w, h, GL_RGB);
    texture.draw(100, 100, w * 10, h * 10);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            // Each texel covers 10 x 10 pixels and is read at its middle: column 2, row 1 is read
            // at (125, 115) and should be near (100, 100, 0).
            gltest::Pixel p = gltest::readPixel(100 + column * 10 + 5, 100 + row * 10 + 5);
            EXPECT_TRUE(gltest::isNear(p, column * 50, row * 100, 0, 8)) << column << ", " << row << ": " << p;
        }
    }
}

TEST_F(Texture, NonPowerOfTwoSizesAllocate) {
    ofTexture texture;
    texture.allocate(1920, 1080, GL_RGB);
    EXPECT_TRUE(texture.bAllocated());
    // The size asked for is reported, not one rounded up to a power of two such as 2048.
    EXPECT_EQ(texture.getWidth(), 1920);
    EXPECT_EQ(texture.getHeight(), 1080);
    // Allocating again without clear() must replace the earlier size.
    texture.allocate(3072, 768, GL_RGB);
    EXPECT_EQ(texture.getWidth(), 3072);
    texture.clear();
    EXPECT_FALSE(texture.bAllocated());
}

TEST_F(Texture, DrawIsTintedByTheCurrentColour) {
    std::vector<unsigned char> white(2 * 2 * 3, 255);
    ofTexture texture;
    // No allocate() comes before this, so loadData has to make the texture itself.
    texture.loadData(white.data(), 2, 2, GL_RGB);
    // White times the draw colour is the draw colour itself, so the pixel should read exactly what
    // is set here.
    ofSetColor(0, 128, 255);
    texture.draw(50, 50, 20, 20);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(60, 60), 0, 128, 255)) << gltest::readPixel(60, 60);
}

TEST_F(Texture, LoadScreenDataIsDrawnTheRightWayUp) {
    // Red on top, blue below, in the output region.
    ofSetColor(255, 0, 0);
    ofRect(1024, 0, 100, 50);
    ofSetColor(0, 0, 255);
    ofRect(1024, 50, 100, 50);
    ofTexture texture;
    texture.allocate(100, 100, GL_RGB);
    // GL counts rows from the bottom and these coordinates from the top, so a copy can easily come
    // out upside down. The two halves in different colours show it.
    texture.loadScreenData(1024, 0, 100, 100);
    // Without this the blue left from the second rectangle would tint the copy, and its red half
    // would turn black.
    ofSetColor(255, 255, 255);
    texture.draw(200, 300, 100, 100);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(250, 310), 255, 0, 0)) << gltest::readPixel(250, 310);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(250, 390), 0, 0, 255)) << gltest::readPixel(250, 390);
}

TEST_F(Texture, FractionalSizesDraw) {
    std::vector<unsigned char> white(4 * 4 * 3, 255);
    ofTexture texture;
    texture.loadData(white.data(), 4, 4, GL_RGB);
    // Covers x from 10.25 to 50.75 and y from 10.75 to 41.25, so (30, 25) lies inside and (52, 25)
    // just past the right edge.
    texture.draw(10.25f, 10.75f, 40.5f, 30.5f);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(30, 25), 255, 255, 255));
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(52, 25), 0, 0, 0));
}

TEST_F(Texture, LoadScreenDataPastTheSurfaceIsBlackOutside) {
    gltest::beginDirectFrame(255, 255, 255);
    ofTexture texture;
    texture.allocate(1920, 1080, GL_RGB);
    // Starts at x = 1024: columns from 1024 on and rows from 768 on lie off the surface.
    texture.loadScreenData(1024, 0, 1920, 1080);
    // Green differs from both the white that was copied and the black expected outside, so a part
    // left undrawn would show.
    gltest::beginDirectFrame(0, 255, 0);
    ofSetColor(255, 255, 255);
    texture.draw(0, 0, 480, 270);  // a quarter of the size
    // At a quarter of the size, (100, 100) shows texel (400, 400), copied from surface x = 1424.
    // Below, (300, 100) shows column 1200, past the right edge, and (100, 250) shows row 1000,
    // past the bottom.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(100, 100), 255, 255, 255)) << gltest::readPixel(100, 100);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(300, 100), 0, 0, 0)) << gltest::readPixel(300, 100);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(100, 250), 0, 0, 0)) << gltest::readPixel(100, 250);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(490, 100), 0, 255, 0));
}

TEST_F(Texture, UploadLargerThanTheAllocationGrowsTheTexture) {
    std::vector<unsigned char> red(8 * 6 * 3, 0);
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    ofTexture texture;
    texture.allocate(4, 4, GL_RGB);
    texture.loadData(red.data(), 8, 6, GL_RGB);
    // At least, not exactly: the texture may grow beyond the upload.
    EXPECT_GE(texture.getWidth(), 8);
    EXPECT_GE(texture.getHeight(), 6);
    texture.draw(0, 0, 80, 60);
    // Lies in the last column and row of the 8 x 6 picture, which an upload cut to the first 4 x 4
    // would lose.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(75, 55), 255, 0, 0)) << gltest::readPixel(75, 55);
}

// Allocated with its pixels, a texture of each format draws them in one upload, odd widths
// unsheared; allocated without, it starts black.
TEST_F(Texture, AllocatedWithPixelsDrawsThemAndWithoutStartsBlack) {
    const int w = 5, h = 3;
    struct Format {
        int glFormat;
        // Bytes per pixel; must agree with glFormat, since the buffer size and the pixel offsets
        // are worked out from it.
        int channels;
    };
    for (const Format format : {Format{GL_RGB, 3}, Format{GL_RGBA, 4}, Format{GL_LUMINANCE, 1}}) {
        // Filling with 255 leaves blue and alpha at full wherever the loop does not set them.
        std::vector<unsigned char> pixels((size_t)w * h * format.channels, 255);
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                unsigned char* p = &pixels[((size_t)row * w + column) * format.channels];
                // The row term makes rows differ in the one-channel format too. The largest value
                // is 4 * 50 + 2 * 10 = 220, which still fits a byte.
                p[0] = (unsigned char)(column * 50 + row * 10);
                if (format.channels >= 3) p[1] = (unsigned char)(row * 100);
            }
        }
        // On a blue background, an empty texture that draws black can be told from one that draws
        // nothing.
        gltest::beginDirectFrame(0, 0, 255);
        ofTexture filled, empty;
        filled.allocate(w, h, format.glFormat, pixels.data());
        empty.allocate(w, h, format.glFormat);
        EXPECT_EQ(filled.glFormat, format.glFormat);
        filled.draw(100, 100, w * 10, h * 10);
        empty.draw(300, 100, w * 10, h * 10);
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                const int red = column * 50 + row * 10;
                // Luminance repeats its one value in red, green and blue. Column 3, row 2 gives
                // (170, 200, 255) for RGB and RGBA, but (170, 170, 170) for luminance.
                const int green = format.channels >= 3 ? row * 100 : red;
                const int blue = format.channels >= 3 ? 255 : red;
                gltest::Pixel p = gltest::readPixel(100 + column * 10 + 5, 100 + row * 10 + 5);
                EXPECT_TRUE(gltest::isNear(p, red, green, blue, 8)) << format.glFormat << " at " << column << ", " << row << ": " << p;
                gltest::Pixel black = gltest::readPixel(300 + column * 10 + 5, 100 + row * 10 + 5);
                EXPECT_TRUE(gltest::isNear(black, 0, 0, 0)) << format.glFormat << " at " << column << ", " << row << ": " << black;
            }
        }
    }
}

// RGB pixels widened for the renderer keep their colours and are opaque, whatever their count.
TEST(TextureWidening, RgbBecomesOpaqueRgbaForAnyCount) {
    for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(7)}) {
        std::vector<unsigned char> rgb(count * 3);
        // Steps of 37 keep all of these at most 21 bytes distinct, even after wrapping past 255,
        // so swapped channels or a wrong offset are noticed.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = (unsigned char)(i * 37 + 1);
        std::vector<unsigned char> rgba(count * 4 + 4, 7);  // one pixel more, which stays as it was
        ofWidenToOpaqueRgba(rgb.data(), count, rgba.data());
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(rgba[4 * i], rgb[3 * i]) << count;
            EXPECT_EQ(rgba[4 * i + 1], rgb[3 * i + 1]) << count;
            EXPECT_EQ(rgba[4 * i + 2], rgb[3 * i + 2]) << count;
            EXPECT_EQ(rgba[4 * i + 3], 255) << count;
        }
        // With a count of 0 this is the only check on the buffer: nothing at all may be written.
        EXPECT_EQ(std::vector<unsigned char>(rgba.end() - 4, rgba.end()), std::vector<unsigned char>(4, 7)) << count;
    }
}

TEST_F(Texture, UnallocatedTextureDrawsNothing) {
    ofTexture texture;
    texture.draw(0, 0, 100, 100);
    texture.loadData(nullptr, 10, 10, GL_RGB);
    // Compared exactly, alpha included: neither the draw nor the null upload may change the
    // cleared frame.
    EXPECT_EQ(gltest::readPixel(50, 50), (gltest::Pixel{0, 0, 0, 255}));
}

TEST_F(Texture, MovedTextureKeepsItsPictureAndTheSourceIsEmpty) {
    std::vector<unsigned char> red(2 * 2 * 3, 0);
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    ofTexture first;
    first.loadData(red.data(), 2, 2, GL_RGB);
    ofTexture second(std::move(first));
    // The source has to give up its GL texture, or both destructors would release the same one.
    EXPECT_FALSE(first.bAllocated());
    ASSERT_TRUE(second.bAllocated());
    std::vector<ofTexture> many;
    many.push_back(std::move(second));
    many.resize(10);  // growth moves the first texture again
    many[0].draw(0, 0, 20, 20);
    // Drawing the moved-from texture must leave the surface black and not show the picture it once
    // held.
    first.draw(40, 0, 20, 20);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(10, 10), 255, 0, 0));
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, 10), 0, 0, 0));
}

TEST(TextureExit, DestructorsTolerateALostContext) {
    // The threadsafe style starts the test program anew for the child, which then makes its own
    // context instead of inheriting the parent's GL state through a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passing takes both exit code 0 and "survived" on stderr. The word is printed after both
    // deletes, so a crash in a destructor fails the test, as does one in the exit handlers that
    // std::exit runs. The alarm ends a child that hangs.
    EXPECT_EXIT(
        {
            alarm(30);
            if (!gltest::ensureContext()) std::_Exit(3);
            std::vector<unsigned char> grey(4 * 4 * 3, 128);
            ofTexture* texture = new ofTexture;
            texture->loadData(grey.data(), 4, 4, GL_RGB);
            ofTrueTypeFont* font = new ofTrueTypeFont;
            font->loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
            // The window goes away first, as when the window is closed before the exit handlers run.
            glutDestroyWindow(glutGetWindow());
            for (int i = 0; i < 3; ++i) glutMainLoopEvent();
            delete texture;
            delete font;
            std::fprintf(stderr, "survived\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "survived");
}
