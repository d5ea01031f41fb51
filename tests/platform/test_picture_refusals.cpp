// Pictures whose decoders crashed, took gigabytes or took seconds on a few hundred bytes are
// refused before anything decodes them: one line naming the file and why, an empty picture, and
// no memory spent on the pixels they claim. The model's texture map goes the same way.
#include "forged_pictures.h"
#include "media_fixtures.h"
#include "process_memory.h"
#include "ofImage.h"
#include "ofUtils.h"
#include "ofx3DModelLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A scratch folder of its own for each test, removed afterwards.
struct ScratchFolder : mediafix::ScratchFolder {
    ScratchFolder() : mediafix::ScratchFolder("refusals") {}
};
using procmem::peakResidentKilobytes;

// Runs action in a child process and says whether it ended normally within `seconds` (bounded on
// a busy machine; the child is killed otherwise): a decoder that loops for ever must fail the test,
// not hang it.
bool endsWithin(double seconds, const std::function<void()>& action) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        action();
        _exit(0);
    }
    int status = 0;
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

// The most the loads below may add to the peak: none of them may decode its pixels (each of the
// largest claims 1.3 GB or more).
constexpr long kPeakGrowthKilobytes = 64L * 1024;
}  // namespace

TEST(PictureRefusals, EachBadFileIsRefusedInOneLineAndStaysEmpty) {
    ScratchFolder scratch;
    const std::vector<forged::NamedFile> files = forged::picturesThatBrokeDecoders();
    for (const forged::NamedFile& f : files) ASSERT_TRUE(mediafix::writeBytes(scratch.file(f.name), f.bytes)) << f.name;
    long peakBefore = peakResidentKilobytes();
    for (const forged::NamedFile& f : files) {
        std::string path = scratch.file(f.name);
        ofImage image;
        std::vector<unsigned char> dot = {1, 2, 3};
        image.setFromPixels(dot.data(), 1, 1, OF_IMAGE_COLOR);
        bool loaded = true;
        std::string output = mediafix::capturedStdout([&] { loaded = image.loadImage(path); });
        EXPECT_FALSE(loaded) << f.name;
        EXPECT_TRUE(image.isEmpty()) << f.name;
        EXPECT_EQ(image.getWidth(), 0) << f.name;
        EXPECT_EQ(output, "OF_ERROR: ofImage: refused image " + path + ": " + f.refusal + "\n") << f.name;
        std::string refusal;
        EXPECT_FALSE(ofPictureSizeWithinLimits(path, refusal)) << f.name;
        EXPECT_EQ(refusal, f.refusal) << f.name;
    }
    EXPECT_LT(peakResidentKilobytes() - peakBefore, kPeakGrowthKilobytes);
}

// Decodes started on workers meet the same refusals (a crash there would end the process too).
TEST(PictureRefusals, StartedDecodesAreRefusedTheSameWay) {
    ScratchFolder scratch;
    const std::vector<forged::NamedFile> files = forged::picturesThatBrokeDecoders();
    std::vector<ofImage> images(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(mediafix::writeBytes(scratch.file(files[i].name), files[i].bytes)) << files[i].name;
    }
    long peakBefore = peakResidentKilobytes();
    std::string output = mediafix::capturedStdout([&] {
        for (size_t i = 0; i < files.size(); ++i) images[i].startLoading(scratch.file(files[i].name));
        for (size_t i = 0; i < files.size(); ++i) EXPECT_FALSE(images[i].loadImage(scratch.file(files[i].name)));
    });
    std::string expected;
    for (const forged::NamedFile& f : files) {
        expected += "OF_ERROR: ofImage: refused image " + scratch.file(f.name) + ": " + f.refusal + "\n";
    }
    EXPECT_EQ(output, expected);
    for (const ofImage& image : images) EXPECT_TRUE(image.isEmpty());
    EXPECT_LT(peakResidentKilobytes() - peakBefore, kPeakGrowthKilobytes);
}

// The format is the content's: a PNG named .tga or .dds loads, and a PNG's chunks that fit the
// file, its text among them, pass.
TEST(PictureRefusals, PicturesOfAFormatReadLoadWhateverTheirName) {
    ScratchFolder scratch;
    std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0};
    ofImage source;
    source.setFromPixels(rgb.data(), 2, 1, OF_IMAGE_COLOR);
    ASSERT_TRUE(source.saveImage(scratch.file("real.png")));
    std::vector<unsigned char> png;
    {
        FILE* file = std::fopen(scratch.file("real.png").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        for (int c; (c = std::fgetc(file)) != EOF;) png.push_back((unsigned char)c);
        std::fclose(file);
    }
    for (const char* name : {"named.tga", "named.dds", "named.sgi"}) {
        ASSERT_TRUE(mediafix::writeBytes(scratch.file(name), png));
        ofImage image;
        std::string output = mediafix::capturedStdout([&] { EXPECT_TRUE(image.loadImage(scratch.file(name))) << name; });
        EXPECT_EQ(output, "") << name;
        ASSERT_EQ(image.getWidth(), 2) << name;
        EXPECT_EQ(image.getPixels()[0], 255) << name;
        EXPECT_EQ(image.getPixels()[4], 255) << name;
    }
}

// A model whose map is one of the bad files still loads, untextured, and nothing decodes the map.
TEST(PictureRefusals, AModelWhoseMapIsABadFileLoadsWithoutIt) {
    ScratchFolder scratch;
    long peakBefore = peakResidentKilobytes();
    for (const forged::NamedFile& f : forged::picturesThatBrokeDecoders()) {
        // The map is named as the model asks (a .bmp); its content is the bad file's.
        ASSERT_TRUE(mediafix::write3ds(scratch.file("model.3ds"), "map.bmp"));
        ASSERT_TRUE(mediafix::writeBytes(scratch.file("map.bmp"), f.bytes));
        ofx3DModelLoader model;
        std::string output = mediafix::capturedStdout([&] { model.loadModel(scratch.file("model.3ds"), 1.0f); });
        EXPECT_TRUE(model.isLoaded()) << f.name << ": " << output;
    }
    EXPECT_LT(peakResidentKilobytes() - peakBefore, kPeakGrowthKilobytes);
}

// A wireless bitmap (a format known by its name alone) whose header says extension headers follow
// once kept the decoder reading past the end of the file for ever; it is refused from its header.
TEST(PictureRefusals, AWirelessBitmapWithExtensionHeadersIsRefused) {
    ScratchFolder scratch;
    const std::string path = scratch.file("extended.wbmp");
    ASSERT_TRUE(mediafix::writeBytes(path, {0x00, 0xFF, 0xFF, 0x49, 0x49, 0x49, 0xFF, 0xFF}));
    std::string output;
    ASSERT_TRUE(endsWithin(60.0, [&] {
        ofImage image;
        output = mediafix::capturedStdout([&] { image.loadImage(path); });
        if (!image.isEmpty()) _exit(1);
        if (output != "OF_ERROR: ofImage: refused image " + path +
                          ": its WBMP header has extension headers, which are not read\n")
            _exit(2);
    }));
}
