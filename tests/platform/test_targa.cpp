// Targa pictures: each kind read (colour-mapped, true-colour, grey; verbatim and run-length
// coded; either row order) loads the right way up in the right colours, and a Targa whose header
// is not read, or whose parts run past the end of the file, is refused in one line and stays empty.
// The 3D model's .tga map goes the same way.
#include "forged_pictures.h"
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "process_memory.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofx3DModelLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>
#include <vector>

namespace {
using forged::Bytes;

// A scratch folder of its own for each test, removed afterwards.
struct ScratchFolder : mediafix::ScratchFolder {
    ScratchFolder() : mediafix::ScratchFolder("targa") {}
};
using procmem::peakResidentKilobytes;

// 5 x 3 colours (0xRRGGBBAA, rows top first) with runs, no two rows or mirrored columns alike,
// and alpha other than opaque.
const unsigned kWidth = 5;
const std::vector<unsigned> kColours = {
    0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF,
    0xFFFFFF80, 0xFFFFFF80, 0xFFFFFF80, 0xFFFFFF80, 0xFF00FF40,
    0x0000FFFF, 0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF,
};

// A Targa the forged writer makes, and the channels it decodes to.
struct GoodTarga {
    unsigned imageType;
    unsigned colourBits;
    bool topFirst;
    int channels;
};

// What a colour decodes to in a picture of that many channels: grey is the red byte, colour
// stored in 15 or 16 bits keeps its top five bits of each.
std::vector<unsigned char> expectedPixel(unsigned colour, const GoodTarga& kind) {
    const unsigned char r = colour >> 24, g = colour >> 16, b = colour >> 8, a = colour;
    if ((kind.imageType & 7) == 3) {
        if (kind.channels == 1) return {r};
        return {r, r, r, a};
    }
    std::vector<unsigned char> pixel = {r, g, b};
    if (kind.colourBits <= 16) {
        for (unsigned char& c : pixel) c = (unsigned char)((c & 0xF8) | (c >> 5));
    }
    if (kind.channels == 4) pixel.push_back(a);
    return pixel;
}

// A file refused from its header or its pixel data, and the reason given.
struct BadTarga {
    std::string what;
    Bytes bytes;
    std::string refusal;
};

Bytes goodTrueColour() { return forged::forgedTga(2, 24, false, kWidth, kColours); }

// The good true-colour file with one header byte changed.
Bytes withHeaderByte(size_t offset, unsigned char value, Bytes bytes = goodTrueColour()) {
    bytes[offset] = value;
    return bytes;
}

Bytes cutTo(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// A header alone of width x height 8-bit grey, run-length coded, with `packed` bytes of repeat
// packets (a count of 128 and a grey) after it.
Bytes packedGrey(unsigned width, unsigned height, size_t packed) {
    Bytes bytes = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, (unsigned char)width, (unsigned char)(width >> 8),
                   (unsigned char)height, (unsigned char)(height >> 8), 8, 0x20};
    for (size_t i = 0; i < packed; i += 2) bytes.insert(bytes.end(), {0xFF, 0x7F});
    return bytes;
}

std::vector<BadTarga> badTargaFiles() {
    const Bytes runLength = forged::forgedTga(10, 24, false, kWidth, kColours);
    std::vector<BadTarga> files = {
        {"cut header", cutTo(goodTrueColour(), 10), "the file ends inside its Targa header"},
        {"verbatim pixels cut", cutTo(goodTrueColour(), 65), "a Targa header declares 66 bytes, more than the file holds"},
        {"coded pixels cut", cutTo(runLength, runLength.size() - 2), "its Targa pixel data ends before its last pixel"},
        {"Huffman coded", withHeaderByte(2, 32), "its Targa image type is 32, which is not read"},
        {"no pixels", withHeaderByte(2, 0), "its Targa image type is 0, which is not read"},
        {"12 bits a pixel", withHeaderByte(16, 12), "its Targa header gives 12 bits a pixel for image type 2, which is not read"},
        {"grey of 24 bits", withHeaderByte(2, 3, withHeaderByte(16, 24)),
         "its Targa header gives 24 bits a pixel for image type 3, which is not read"},
        {"colour-mapped without a map", withHeaderByte(2, 1), "its Targa header declares colour-mapped pixels and no colour map"},
        {"colour-map type 2", withHeaderByte(1, 2), "its Targa colour-map type is 2, which is not read"},
        {"8-bit map entries", withHeaderByte(7, 8, forged::forgedTga(1, 24, false, kWidth, kColours)),
         "its Targa colour map has 8-bit entries, which are not read"},
        // The map's first entry is index 1: the pixels of index 0 name no colour in it.
        {"index before the map", withHeaderByte(3, 1, forged::forgedTga(9, 24, true, kWidth, kColours)),
         "a Targa pixel names colour 0, outside its colour map"},
        {"index past the map", withHeaderByte(forged::forgedTga(1, 24, false, kWidth, kColours).size() - 1, 200,
                                              forged::forgedTga(1, 24, false, kWidth, kColours)),
         "a Targa pixel names colour 200, outside its colour map"},
        {"no width", withHeaderByte(12, 0), "its Targa header declares 0 x 3 pixels"},
        {"side past the limit", packedGrey(16385, 1, 260), "it declares 16385 x 1 pixels, more than 16384 a side or 256 MB"},
        {"bytes past the limit", packedGrey(16384, 4097, 1048834),
         "it declares 16384 x 4097 pixels, more than 16384 a side or 256 MB"},
        {"65535 x 65535 in 18 bytes", packedGrey(65535, 65535, 0),
         "a Targa header declares 67106836 bytes, more than the file holds"},
    };
    for (const forged::NamedFile& f : forged::picturesThatBrokeDecoders()) {
        if (f.refusal.find("Targa") != std::string::npos) files.push_back({"crashed once: " + f.name, f.bytes, f.refusal});
    }
    return files;
}
}  // namespace

TEST(Targa, EachKindLoadsTheRightWayUpInItsColours) {
    const GoodTarga kinds[] = {
        {2, 24, false, 3}, {2, 24, true, 3},  {2, 32, false, 4}, {2, 32, true, 4},  {2, 16, false, 3},
        {2, 15, true, 3},  {10, 24, false, 3}, {10, 24, true, 3}, {10, 32, true, 4}, {10, 16, false, 3},
        {3, 8, false, 1},  {3, 8, true, 1},   {3, 16, false, 4}, {11, 8, false, 1}, {11, 16, true, 4},
        {1, 24, false, 3}, {1, 32, true, 4},  {1, 16, false, 3}, {9, 24, true, 3},  {9, 32, false, 4},
    };
    ScratchFolder scratch;
    const std::string path = scratch.file("picture.tga");
    for (const GoodTarga& kind : kinds) {
        SCOPED_TRACE("type " + std::to_string(kind.imageType) + ", " + std::to_string(kind.colourBits) + " bits, " +
                     (kind.topFirst ? "top" : "bottom") + " row first");
        ASSERT_TRUE(mediafix::writeBytes(path, forged::forgedTga(kind.imageType, kind.colourBits, kind.topFirst,
                                                                 kWidth, kColours)));
        ofImage image;
        std::string output = mediafix::capturedStdout([&] { EXPECT_TRUE(image.loadImage(path)); });
        EXPECT_EQ(output, "");
        ASSERT_EQ(image.getWidth(), (int)kWidth);
        ASSERT_EQ(image.getHeight(), 3);
        ASSERT_EQ(image.getChannels(), kind.channels);
        for (size_t i = 0; i < kColours.size(); ++i) {
            const unsigned char* at = image.getPixels() + i * kind.channels;
            EXPECT_EQ(std::vector<unsigned char>(at, at + kind.channels), expectedPixel(kColours[i], kind))
                << "pixel " << i % kWidth << ", " << i / kWidth;
        }
    }
}

// The descriptor's bit 4 says the columns lie right first.
TEST(Targa, ColumnsStoredRightFirstLoadLeftFirst) {
    ScratchFolder scratch;
    const std::string path = scratch.file("mirrored.tga");
    Bytes bytes = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 8, 0x10, 10, 20, 30};
    ASSERT_TRUE(mediafix::writeBytes(path, bytes));
    ofImage image;
    ASSERT_TRUE(image.loadImage(path));
    ASSERT_EQ(image.getWidth(), 3);
    EXPECT_EQ(std::vector<unsigned char>(image.getPixels(), image.getPixels() + 3), (std::vector<unsigned char>{30, 20, 10}));
}

// A Targa's content is known whatever its name says, as the pictures folder's files are read.
TEST(Targa, ATargaNamedAsAnotherFormatLoads) {
    ScratchFolder scratch;
    const std::string path = scratch.file("named.png");
    ASSERT_TRUE(mediafix::writeBytes(path, forged::forgedTga(10, 32, false, kWidth, kColours)));
    ofImage image;
    std::string output = mediafix::capturedStdout([&] { EXPECT_TRUE(image.loadImage(path)); });
    EXPECT_EQ(output, "");
    ASSERT_EQ(image.getWidth(), (int)kWidth);
    EXPECT_EQ(image.getPixels()[0], 255);
    EXPECT_EQ(image.getPixels()[1], 0);
}

TEST(Targa, BadFilesAreRefusedInOneLineAndStayEmpty) {
    ScratchFolder scratch;
    const std::string path = scratch.file("bad.tga");
    const long peakBefore = peakResidentKilobytes();
    for (const BadTarga& bad : badTargaFiles()) {
        SCOPED_TRACE(bad.what);
        ASSERT_TRUE(mediafix::writeBytes(path, bad.bytes));
        ofImage image;
        std::vector<unsigned char> dot = {1, 2, 3};
        image.setFromPixels(dot.data(), 1, 1, OF_IMAGE_COLOR);
        bool loaded = true;
        std::string output = mediafix::capturedStdout([&] { loaded = image.loadImage(path); });
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(output, "OF_ERROR: ofImage: refused image " + path + ": " + bad.refusal + "\n");
    }
    // Nothing refused from its header decodes pixels: the largest claims 268 MB and more.
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 64L * 1024);
}

// A model's .tga map textures it; a bad one leaves the model loaded, untextured, and says so.
TEST(Targa, AModelTakesItsTargaMapAndLoadsWithoutABadOne) {
    REQUIRE_GL_CONTEXT();
    ScratchFolder scratch;
    const std::string model = scratch.file("mapped.3ds");
    ASSERT_TRUE(mediafix::write3ds(model, "skin.tga"));
    const std::vector<unsigned> green(64, 0x00FF00FF);
    const struct {
        bool good;
        Bytes bytes;
    } maps[] = {{true, forged::forgedTga(10, 24, false, 8, green)}, {false, forged::forgedTgaPastItsEnd(0)}};
    for (const auto& map : maps) {
        const bool good = map.good;
        SCOPED_TRACE(good ? "good map" : "bad map");
        ASSERT_TRUE(mediafix::writeBytes(scratch.file("skin.tga"), map.bytes));
        ofx3DModelLoader loader;
        std::string output = mediafix::capturedStdout([&] { loader.loadModel(model, 1.0f); });
        ASSERT_TRUE(loader.isLoaded()) << output;
        const std::string warning = "[3DS] WARNING: Could not load map 'skin.tga'\n";
        EXPECT_EQ(output, (good ? "" : warning) + "[3DS] Model '" + model + "' loaded\n");
        gltest::beginDirectFrame(0, 0, 0);
        ofSetColor(255, 255, 255);
        glPushMatrix();
        glTranslatef(1536, 384, 0);
        glScalef(100, 100, 100);
        loader.draw();
        glPopMatrix();
        const gltest::Pixel seen = gltest::readPixel(1536, 384);
        EXPECT_TRUE(good ? gltest::isNear(seen, 0, 255, 0, 3) : gltest::isNear(seen, 255, 255, 255, 3)) << seen;
    }
}
