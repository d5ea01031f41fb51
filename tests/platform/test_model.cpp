// The 3D model: loading lines, broken files, texture-map names, drawing under the current colour.
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofGraphics.h"
#include "ofx3DModelLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Loads models through ofx3DModelLoader and judges them by what they print and by pixels read back
// from the output. Before each test the fixture makes a scratch folder holding a generated cube,
// which tests load as it stands, cut short or falsify. Load results are checked against captured
// standard output, so the wording of the loader's messages is part of what is tested. Drawing
// tests clear the frame, set colour and matrix, call draw and then read pixels, in that order.
class Model : public ::testing::Test {
protected:
    void SetUp() override {
        dir = mediafix::makeScratchDir("model");
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder
        // and cube.
        ASSERT_FALSE(dir.empty());
        cube = dir + "/cube.3ds";
        ASSERT_TRUE(mediafix::write3ds(cube));
    }
    // gtest also calls this after a failed ASSERT or a skip in the body, so early returns need no
    // cleanup of their own.
    void TearDown() override { mediafix::removeTree(dir); }
    // Draws the model in red, centred on the output at 100 px per unit, on black.
    void drawCentred(ofx3DModelLoader& model) {
        gltest::beginDirectFrame(0, 0, 0);
        ofSetColor(255, 0, 0);
        glPushMatrix();
        glTranslatef(1536, 384, 0);
        // OpenGL applies these calls to a vertex in reverse: scale, tilt, then move. The tilt is
        // about x, so it leaves the cube's horizontal extent alone and tests can probe sideways
        // from the centre.
        glRotatef(30, 1, 0, 0);
        glScalef(100, 100, 100);
        model.draw();
        glPopMatrix();
        // The current colour is GL state that outlives this call, and glPopMatrix does not restore
        // it.
        ofSetColor(255, 255, 255);
    }
    std::string dir;   // scratch folder
    std::string cube;  // the generated cube
};
}  // namespace

TEST_F(Model, GeneratedCubeLoadsAndSaysSo) {
    ofx3DModelLoader model;
    std::string output = mediafix::capturedStdout([&] { model.loadModel(cube, 1.0f); });
    // Comparing the whole output also proves that no warning was printed beside the success line.
    EXPECT_EQ(output, "[3DS] Model '" + cube + "' loaded\n");
    EXPECT_TRUE(model.isLoaded());
}

TEST_F(Model, RelativeNamesComeFromTheDataFolder) {
    ASSERT_EQ(mkdir((dir + "/data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/data/_3D").c_str(), 0755), 0);
    ASSERT_TRUE(mediafix::write3ds(dir + "/data/_3D/3DObject.3ds"));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The name is resolved from the working directory, so the process moves into the scratch
    // folder for the load and goes back before the output is judged.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ofx3DModelLoader model;
    std::string output = mediafix::capturedStdout([&] { model.loadModel("_3D/3DObject.3ds", 1.0f); });
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(output, "[3DS] Model '_3D/3DObject.3ds' loaded\n");
}

TEST_F(Model, MissingFileSaysItCouldNotOpen) {
    ofx3DModelLoader model;
    std::string missing = dir + "/nothing.3ds";
    std::string output = mediafix::capturedStdout([&] { model.loadModel(missing, 1.0f); });
    EXPECT_EQ(output, "[3DS] ERROR: Could not open '" + missing + "'\n");
    EXPECT_FALSE(model.isLoaded());
    std::string folder = mediafix::capturedStdout([&] { model.loadModel(dir, 1.0f); });
    // rfind with position 0 can match at the very start or nowhere, so this is a "starts with"
    // test; the rest of the line is left open.
    EXPECT_EQ(folder.rfind("[3DS] ERROR: Could not open '", 0), 0u) << folder;
}

TEST_F(Model, BrokenFilesSayTheModelIsBad) {
    long size = mediafix::fileSize(cube);
    // Each entry writes one kind of broken file to the given path and returns whether the writing
    // worked. The cuts at 10 and 40 bytes both end before the vertex count, which starts at offset
    // 45 (the sum worked out below).
    std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> cases = {
        {"empty", [](const std::string& p) { return mediafix::writeText(p, ""); }},
        {"header only", [&](const std::string& p) { return mediafix::writeTruncatedCopy(cube, p, 10); }},
        {"cut in the vertices", [&](const std::string& p) { return mediafix::writeTruncatedCopy(cube, p, 40); }},
        {"cut in the faces", [&](const std::string& p) { return mediafix::writeTruncatedCopy(cube, p, size - 20); }},
        {"text", [](const std::string& p) { return mediafix::writeText(p, "solid nothing\nendsolid\n"); }},
        {"lying counts", [&](const std::string& p) {
             std::vector<unsigned char> bytes = mediafix::cube3dsBytes();
             // The vertex count sits after the main, editor, object and trimesh headers,
             // the object name and the vertex chunk header.
             size_t countAt = 6 + 6 + 10 + 6 + 5 + 6 + 6;
             // Both bytes at 0xFF make the 16-bit count 65535, while the file keeps its length. At
             // three floats a vertex that claims 786420 bytes.
             bytes[countAt] = 0xFF;
             bytes[countAt + 1] = 0xFF;
             return mediafix::writeBytes(p, bytes);
         }},
    };
    for (auto& c : cases) {
        std::string path = dir + "/broken.3ds";
        ASSERT_TRUE(c.second(path)) << c.first;
        // A fresh loader for each case, so isLoaded cannot carry over from the one before.
        ofx3DModelLoader model;
        std::string output = mediafix::capturedStdout([&] { model.loadModel(path, 1.0f); });
        EXPECT_EQ(output.rfind("[3DS] ERROR: Model '" + path + "'", 0), 0u) << c.first << ": " << output;
        EXPECT_FALSE(model.isLoaded()) << c.first;
    }
}

TEST_F(Model, MapsOfOtherTypesOrOutsideTheFolderAreRefused) {
    // One map has another type, one climbs out of the folder with an accepted type, and one is an
    // absolute path.
    for (std::string map : {"skin.gif", "../secret.png", "/etc/passwd.bmp"}) {
        std::string path = dir + "/mapped.3ds";
        ASSERT_TRUE(mediafix::write3ds(path, map));
        ofx3DModelLoader model;
        std::string output = mediafix::capturedStdout([&] { model.loadModel(path, 1.0f); });
        EXPECT_NE(output.find("[3DS] WARNING: Could not load map '" + map + "'\n"), std::string::npos) << output;
        // A refused map costs a warning, not the model: both lines must appear.
        EXPECT_NE(output.find("[3DS] Model '" + path + "' loaded\n"), std::string::npos) << output;
        EXPECT_TRUE(model.isLoaded());
    }
}

TEST_F(Model, DrawsUnderTheCurrentTransformationAndColour) {
    REQUIRE_GL_CONTEXT();
    ofx3DModelLoader model;
    mediafix::capturedStdout([&] { model.loadModel(cube, 1.0f); });
    drawCentred(model);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1536, 384), 255, 0, 0, 3)) << gltest::readPixel(1536, 384);
    // 250 px is 2.5 units from the centre, past the cube's side, so the black background must
    // show.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1536 + 250, 384), 0, 0, 0)) << gltest::readPixel(1786, 384);
    // The scale given at load multiplies the model.
    ofx3DModelLoader bigger;
    mediafix::capturedStdout([&] { bigger.loadModel(cube, 2.0f); });
    drawCentred(bigger);
    // 150 px is 1.5 units, which the cube reaches at double size if it extends 0.75 units
    // unscaled.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1536 + 150, 384), 255, 0, 0, 3)) << gltest::readPixel(1686, 384);
}

TEST_F(Model, ModelThatFailedDrawsNothing) {
    REQUIRE_GL_CONTEXT();
    ofx3DModelLoader model;
    mediafix::capturedStdout([&] { model.loadModel(dir + "/missing.3ds", 1.0f); });
    drawCentred(model);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1536, 384), 0, 0, 0)) << gltest::readPixel(1536, 384);
    // A loader that was never asked to load must draw nothing either; drawCentred clears the frame
    // first, so this reading is independent of the one above.
    ofx3DModelLoader never;
    drawCentred(never);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1536, 384), 0, 0, 0));
}

TEST_F(Model, TextureMapInTheModelFolderIsUsed) {
    REQUIRE_GL_CONTEXT();
    std::string png = dir + "/skin.png";
    std::string command = "convert -size 8x8 xc:'rgb(0,255,0)' '" + png + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "ImageMagick missing";
    std::string path = dir + "/mapped.3ds";
    ASSERT_TRUE(mediafix::write3ds(path, "skin.png"));
    ofx3DModelLoader model;
    std::string output = mediafix::capturedStdout([&] { model.loadModel(path, 1.0f); });
    EXPECT_EQ(output, "[3DS] Model '" + path + "' loaded\n");
    gltest::beginDirectFrame(0, 0, 0);
    // White leaves the map's colours unchanged where the texture is multiplied by the current
    // colour.
    ofSetColor(255, 255, 255);
    glPushMatrix();
    glTranslatef(1536, 384, 0);
    glScalef(100, 100, 100);
    model.draw();
    glPopMatrix();
    // Texturing left enabled would affect whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1536, 384), 0, 255, 0, 3)) << gltest::readPixel(1536, 384);
}

// The demo data's model: each cube side shows its own colour from the texture map beside it, and
// the side nearer the viewer covers the far one whatever order the file lists them in.
TEST_F(Model, DemoModelShowsItsColouredSidesNearestInFront) {
    REQUIRE_GL_CONTEXT();
    std::string path = dir + "/demo/3DObject.3ds";
    ASSERT_EQ(std::system(("python3 '" ONDALUZ_SOURCE_DIR "/tools/make_3ds.py' '" + path + "'").c_str()), 0);
    ofx3DModelLoader model;
    std::string output = mediafix::capturedStdout([&] { model.loadModel(path, 1.0f); });
    ASSERT_EQ(output, "[3DS] Model '" + path + "' loaded\n");
    // Side 0 (orange, at -z) and side 1 (teal, at +z) both cover the middle; the file lists side 0
    // first. Turned by `angle` about y, the nearer of the two must show at a point inside a triangle.
    struct View {
        float angle;
        bool orangeInFront;
    } views[] = {{0.0f, false}, {180.0f, true}, {160.0f, true}, {20.0f, false}};
    // At 0 and 20 degrees teal is nearer and also listed later, so drawing in file order would
    // look right by itself. At 160 and 180 orange is nearer but listed first, so it shows only if
    // depth decides.
    for (const View& view : views) {
        gltest::beginDirectFrame(0, 0, 0);
        ofSetColor(255, 255, 255);
        glPushMatrix();
        glTranslatef(1536, 384, 0);
        glRotatef(view.angle, 0, 1, 0);
        glScalef(150, 150, 150);
        model.draw();
        glPopMatrix();
        gltest::Pixel p = gltest::readPixel(1536 + 30, 384 + 8);
        // The margin of 60 makes black, grey and white neither orange nor teal, so a missing or
        // untextured side fails in both views.
        bool orange = p.r > p.b + 60;
        bool teal = p.b > p.r + 60;
        EXPECT_TRUE(view.orangeInFront ? orange : teal) << "turned " << view.angle << ": " << p;
    }
    // Turned to show three sides, the model shows several colours, none of them the untextured white.
    gltest::beginDirectFrame(0, 0, 0);
    ofSetColor(255, 255, 255);
    glPushMatrix();
    glTranslatef(1536, 384, 0);
    glRotatef(35, 1, 0, 0);
    glRotatef(40, 0, 1, 0);
    glScalef(150, 150, 150);
    model.draw();
    glPopMatrix();
    std::set<int> colours;
    int white = 0, lit = 0;
    for (int y = 384 - 200; y <= 384 + 200; y += 10) {
        for (int x = 1536 - 200; x <= 1536 + 200; x += 10) {
            gltest::Pixel p = gltest::readPixel(x, y);
            // Nearly black samples count as background.
            if (p.r + p.g + p.b < 30) continue;
            ++lit;
            white += p.r > 230 && p.g > 230 && p.b > 230;
            // Packs each channel's top two bits into a number from 0 to 63, so close shades count
            // once: (200, 100, 20) gives 3 * 16 + 1 * 4 + 0 = 52.
            colours.insert((p.r / 64) * 16 + (p.g / 64) * 4 + p.b / 64);
        }
    }
    // The grid has 41 x 41 = 1681 samples. Without this minimum, an empty frame would pass the
    // check for white.
    EXPECT_GE(lit, 300);
    EXPECT_EQ(white, 0);
    EXPECT_GE(colours.size(), 4u);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the depth test is left as it was";
}
