// The 3D model's texture map the right way up: each side shows the tile its coordinates name,
// not the tile above or below it in the map (a map read upside down swaps the atlas's rows).
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofGraphics.h"
#include "ofx3DModelLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The demo model's atlas holds the orange and teal sides in its bottom row and yellow and blue
// above them: seen from the front the teal side shows (green well above red, unlike blue), seen
// from behind the orange one (green well below red, unlike yellow).
TEST(ModelMap, DemoModelSidesShowTheirOwnTiles) {
    REQUIRE_GL_CONTEXT();
    std::string dir = mediafix::makeScratchDir("model_map");
    ASSERT_FALSE(dir.empty());
    std::string path = dir + "/3DObject.3ds";
    ASSERT_EQ(std::system(("python3 '" ONDALUZ_SOURCE_DIR "/tools/make_3ds.py' '" + path + "'").c_str()), 0);
    ofx3DModelLoader model;
    mediafix::capturedStdout([&] { model.loadModel(path, 1.0f); });
    ASSERT_TRUE(model.isLoaded());
    for (float angle : {0.0f, 180.0f}) {
        gltest::beginDirectFrame(0, 0, 0);
        ofSetColor(255, 255, 255);
        glPushMatrix();
        glTranslatef(1536, 384, 0);
        glRotatef(angle, 0, 1, 0);
        glScalef(150, 150, 150);
        model.draw();
        glPopMatrix();
        gltest::Pixel p = gltest::readPixel(1536 + 30, 384 + 8);
        if (angle == 0.0f) {
            EXPECT_GT(p.g, p.r + 60) << "teal side: " << p;
        } else {
            EXPECT_LT(p.g * 10, p.r * 7) << "orange side: " << p;
        }
    }
    mediafix::removeTree(dir);
}
