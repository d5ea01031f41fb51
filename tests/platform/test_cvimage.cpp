// The mirror image: allocation, size checks, flipping, drawing.
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofGraphics.h"
#include "ofxCvColorImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {
// A w x h picture whose pixel (x, y) is (x, y, 7).
std::vector<unsigned char> coordinatePicture(int w, int h) {
    // The cast comes first so that the product is computed in size_t rather than int.
    std::vector<unsigned char> rgb((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[((size_t)y * w + x) * 3];
            // Coordinates are stored as single bytes and repeat after 255, so pictures should stay
            // within 256 a side. In a 5 wide picture, pixel (3, 1) starts at byte 24 and holds 3,
            // 1, 7.
            p[0] = (unsigned char)x;
            p[1] = (unsigned char)y;
            p[2] = 7;
        }
    return rgb;
}
}  // namespace

TEST(CvColorImage, AllocateIgnoresEmptySizes) {
    ofxCvColorImage image;
    // The same image is used for all three sizes, so each refused size must also leave the empty
    // state as it was.
    for (auto size : {std::pair<int, int>{0, 0}, {-4, 10}, {10, 0}}) {
        image.allocate(size.first, size.second);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.getPixels(), nullptr);
    }
    // With no pixels allocated, mirror and draw must simply return, and the image must still
    // accept a real size afterwards.
    image.mirror(false, true);
    image.draw(0, 0, 10, 10);
    image.allocate(5, 3);
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    ASSERT_NE(image.getPixels(), nullptr);
    EXPECT_EQ(image.getPixels()[0], 0);
}

TEST(CvColorImage, CopiesOnlyPicturesOfItsOwnSize) {
    ofxCvColorImage image;
    image.allocate(4, 2);
    // 2 x 4 and 4 x 2 pictures both take 24 bytes, so comparing byte counts would accept this one.
    // Width and height have to be compared separately.
    auto wrong = coordinatePicture(2, 4);
    std::string output = mediafix::capturedStdout([&] { image.setFromPixels(wrong.data(), 2, 4); });
    EXPECT_EQ(output, "OF_WARNING: in setFromPixels, size mismatch\n");
    // Byte 3 is the red of pixel (1, 0), which is 1 in the refused picture. Byte 0 would prove
    // nothing, being 0 in both.
    EXPECT_EQ(image.getPixels()[3], 0);
    auto right = coordinatePicture(4, 2);
    output = mediafix::capturedStdout([&] { image.setFromPixels(right.data(), 4, 2); });
    EXPECT_EQ(output, "");
    EXPECT_EQ(std::vector<unsigned char>(image.getPixels(), image.getPixels() + right.size()), right);
    // An image without a size does not take on that of the picture: it refuses it with the same
    // warning.
    ofxCvColorImage unallocated;
    output = mediafix::capturedStdout([&] { unallocated.setFromPixels(right.data(), 4, 2); });
    EXPECT_NE(output.find("size mismatch"), std::string::npos);
}

TEST(CvColorImage, MirrorFlipsLeftToRight) {
    // The odd width gives a middle column, which has to stay in place while the others swap.
    const int w = 5, h = 3;
    ofxCvColorImage image;
    image.allocate(w, h);
    auto picture = coordinatePicture(w, h);
    image.setFromPixels(picture.data(), w, h);
    image.mirror(false, true);
    unsigned char* pixels = image.getPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red holds the original column, so column 0 must now read 4 and column 2 still 2.
            // Green holds the row and shows that no rows moved.
            EXPECT_EQ(pixels[((size_t)y * w + x) * 3], w - 1 - x) << x << "," << y;
            EXPECT_EQ(pixels[((size_t)y * w + x) * 3 + 1], y) << x << "," << y;
        }
    // The first flag flips top to bottom. The top left pixel then comes from the last row, so its
    // green is 2.
    image.mirror(true, false);
    EXPECT_EQ(image.getPixels()[1], h - 1);
}

TEST(CvColorImage, DrawsTintedAndStretched) {
    REQUIRE_GL_CONTEXT();
    ofxCvColorImage image;
    image.allocate(2, 1);
    unsigned char rgb[6] = {255, 255, 255, 0, 0, 255};
    image.setFromPixels(rgb, 2, 1);
    image.mirror(false, true);
    gltest::beginDirectFrame(0, 0, 0);
    ofSetColor(255, 0, 255);
    // Each source pixel is stretched to 100 screen pixels, meeting at x = 1200. The probes at 1120
    // and 1280 keep well away from that seam, where filtering could mix the two colours.
    image.draw(1100, 100, 200, 100);
    ofSetColor(255, 255, 255);
    // After the mirror the blue pixel is on the left, the white one (tinted magenta) on the right.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1120, 150), 0, 0, 255, 3)) << gltest::readPixel(1120, 150);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1280, 150), 255, 0, 255, 3)) << gltest::readPixel(1280, 150);
}
