// Pictures: reading, writing, drawing and reading the surface back.
#include "bounded_load.h"
#include "forged_pictures.h"
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "process_memory.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {
// A scratch folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable array. When no
    // folder can be made it returns null and path stays empty.
    ScratchFolder() {
        char pattern[] = "/tmp/ondaluz_image_XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    // Runs even when an ASSERT leaves the test early, since that is an ordinary return. An empty
    // path means no folder was made, so nothing is removed.
    ~ScratchFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    // Only joins the two parts. It creates nothing, so any subfolder in the name must already
    // exist before a write.
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;  // absolute path of the folder
};

// A binary PPM (top row first, R G B) written by hand, independent of the image library.
void writePpm(const std::string& fileName, int w, int h, const std::vector<unsigned char>& rgb) {
    std::ofstream out(fileName, std::ios::binary);
    // The single newline after 255 ends the header, and the pixels must follow at once. For a 3 x
    // 2 picture the header is 11 bytes and the pixels 18.
    out << "P6\n" << w << " " << h << "\n255\n";
    out.write((const char*)rgb.data(), (std::streamsize)rgb.size());
}

// Replaces a file by a PPM in one step (written beside it, then renamed over it), so a reader
// at work on the file meanwhile sees the old picture or the new one whole, never a part of one.
void replaceWithPpm(const std::string& fileName, int w, int h, const std::vector<unsigned char>& rgb) {
    const std::string written = fileName + ".new";
    writePpm(written, w, h, rgb);
    ASSERT_EQ(std::rename(written.c_str(), fileName.c_str()), 0) << fileName;
}

// A file that cannot be opened gives an empty vector, not an error, so callers notice it through
// the size. The stream buffer iterators copy raw bytes without skipping white space.
std::vector<unsigned char> readFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The caller must make sure that four bytes exist from the given position. The bytes 54, 0, 0, 0
// give 54. The top byte is made unsigned before its shift because 128 or more, moved up by 24
// bits, does not fit in a signed int.
unsigned littleEndian32(const std::vector<unsigned char>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | ((unsigned)bytes[at + 3] << 24);
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
const std::vector<unsigned char> sixPixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
}  // namespace

TEST(Image, LoadsTopRowFirstInRgbOrder) {
    ScratchFolder scratch;
    writePpm(scratch.file("six.ppm"), 3, 2, sixPixels);
    ofImage image;
    ASSERT_TRUE(image.loadImage(scratch.file("six.ppm")));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getChannels(), 3);
    ASSERT_NE(image.getPixels(), nullptr);
    // 3 x 2 pixels of 3 bytes make 18, which is why the size, the channel count and the pointer
    // are checked first.
    std::vector<unsigned char> got(image.getPixels(), image.getPixels() + 18);
    EXPECT_EQ(got, sixPixels);
}

TEST(Image, BmpRoundTripKeepsPixelsAndWritesARealBmp) {
    ScratchFolder scratch;
    ofImage image;
    image.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
    ASSERT_TRUE(image.saveImage(scratch.file("shot.bmp")));
    std::vector<unsigned char> bytes = readFile(scratch.file("shot.bmp"));
    // The two headers of a common BMP take 14 + 40 = 54 bytes. The signature and the pixel offset
    // at byte 10 both lie inside them.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // A BMP holds the bottom row first, as B, G, R: the first pixel is the bottom-left white,
    // the second black.
    unsigned offset = littleEndian32(bytes, 10);
    ASSERT_LT(offset + 6, bytes.size());
    EXPECT_EQ(bytes[offset], 255);
    EXPECT_EQ(bytes[offset + 3], 0);
    // The top row comes after the padded bottom row (3 pixels = 9 bytes, padded to 12): red is 0, 0, 255.
    EXPECT_EQ(bytes[offset + 12], 0);
    EXPECT_EQ(bytes[offset + 14], 255);

    ofImage back;
    ASSERT_TRUE(back.loadImage(scratch.file("shot.bmp")));
    // Has to stop the test on failure: with fewer channels the 18-byte range below would run past
    // the pixels.
    ASSERT_EQ(back.getChannels(), 3);
    std::vector<unsigned char> got(back.getPixels(), back.getPixels() + 18);
    EXPECT_EQ(got, sixPixels);
}

TEST(Image, PngKeepsAlphaAndGreyKeepsOneChannel) {
    ScratchFolder scratch;
    // The alphas are 255, 128, 0 and 40. The fully transparent third pixel must still come back
    // blue, which would fail if colours were multiplied by alpha or cleared on the way.
    const std::vector<unsigned char> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
    ofImage colour;
    colour.setFromPixels(rgba.data(), 2, 2, OF_IMAGE_COLOR_ALPHA);
    ASSERT_TRUE(colour.saveImage(scratch.file("alpha.png")));
    ofImage colourBack;
    ASSERT_TRUE(colourBack.loadImage(scratch.file("alpha.png")));
    EXPECT_EQ(colourBack.getChannels(), 4);
    EXPECT_EQ(colourBack.type, OF_IMAGE_COLOR_ALPHA);
    EXPECT_EQ(std::vector<unsigned char>(colourBack.getPixels(), colourBack.getPixels() + 16), rgba);

    // Three one-byte pixels make a row of 3 bytes, so any padding of rows to 4 bytes would shift
    // the second row and show up in the comparison.
    const std::vector<unsigned char> grey = {0, 64, 128, 255, 1, 2};
    ofImage mono;
    mono.setFromPixels(grey.data(), 3, 2, OF_IMAGE_GRAYSCALE);
    ASSERT_TRUE(mono.saveImage(scratch.file("grey.png")));
    ofImage monoBack;
    ASSERT_TRUE(monoBack.loadImage(scratch.file("grey.png")));
    EXPECT_EQ(monoBack.getChannels(), 1);
    EXPECT_EQ(std::vector<unsigned char>(monoBack.getPixels(), monoBack.getPixels() + 6), grey);
}

TEST(Image, JpegOfAnRgbaPictureIsWrittenAsColour) {
    ScratchFolder scratch;
    // Every byte is 200, alpha included. JPEG has no alpha channel, so the picture has to be
    // reduced to three channels before it is written.
    std::vector<unsigned char> rgba(16 * 16 * 4, 200);
    ofImage image;
    image.setFromPixels(rgba.data(), 16, 16, OF_IMAGE_COLOR_ALPHA);
    ASSERT_TRUE(image.saveImage(scratch.file("pic.jpg")));
    ofImage back;
    ASSERT_TRUE(back.loadImage(scratch.file("pic.jpg")));
    EXPECT_EQ(back.getChannels(), 3);
    // JPEG is lossy, hence the tolerance. It is still tight enough to show that alpha was dropped
    // and not multiplied in, which would give about 200 * 200 / 255 = 157.
    EXPECT_NEAR(back.getPixels()[0], 200, 4);
}

TEST(Image, FailedWritesAndEmptyPicturesReportFalse) {
    ScratchFolder scratch;
    ofImage image;
    EXPECT_FALSE(image.saveImage(scratch.file("empty.bmp")));
    // With real pixels in place, the missing folder is the only thing left that can make the next
    // save fail.
    image.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
    EXPECT_FALSE(image.saveImage(scratch.file("no/such/folder/x.bmp")));
}

TEST(Image, MissingOrBrokenFilesLeaveAnEmptyPicture) {
    ScratchFolder scratch;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load below.
    std::ofstream(scratch.file("broken.png")) << "not a picture at all";
    ofImage image;
    // Starts from a valid picture so that the failed load has something to clear. Without it the
    // emptiness checks would pass on an untouched image.
    image.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(image.loadImage(scratch.file("missing.png")));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.getPixels(), nullptr);
    // The picture is already empty here, so this also covers a failed load following another
    // failed load.
    EXPECT_FALSE(image.loadImage(scratch.file("broken.png")));
    EXPECT_TRUE(image.isEmpty());
    testing::internal::GetCapturedStdout();
}

// A cut-off JPEG may still decode (the library fills in what is missing); everything else fails.
TEST(Image, TruncatedAndForgedFilesLeaveAnEmptyOrAWholePicture) {
    ScratchFolder scratch;
    std::vector<unsigned char> gradient(64 * 48 * 3);
    // The cast keeps the low 8 bits, so the values wrap: i = 37 gives 259, stored as 3. The varied
    // bytes give the encoders real content to store.
    for (size_t i = 0; i < gradient.size(); ++i) gradient[i] = (unsigned char)(i * 7);
    ofImage source;
    source.setFromPixels(gradient.data(), 64, 48, OF_IMAGE_COLOR);
    for (const char* name : {"whole.png", "whole.jpg", "whole.bmp"}) ASSERT_TRUE(source.saveImage(scratch.file(name)));
    // Takes the bytes by value so that temporaries and an empty list can be passed. The stream
    // closes within the statement, so the file is complete when the lambda returns.
    auto writeBytes = [&](const std::string& name, std::vector<unsigned char> bytes) {
        std::ofstream(scratch.file(name), std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    };
    std::vector<std::string> broken;
    for (const char* extension : {"png", "jpg", "bmp"}) {
        std::vector<unsigned char> whole = readFile(scratch.file(std::string("whole.") + extension));
        // 40 bytes end inside the 54 bytes of BMP headers. In a PNG the signature and header chunk
        // take 33, so its size is readable but no pixel data follows.
        writeBytes(std::string("head.") + extension, std::vector<unsigned char>(whole.begin(), whole.begin() + 40));
        broken.push_back(std::string("head.") + extension);
    }
    for (const char* extension : {"png", "jpg"}) {
        std::vector<unsigned char> whole = readFile(scratch.file(std::string("whole.") + extension));
        writeBytes(std::string("half.") + extension, std::vector<unsigned char>(whole.begin(), whole.begin() + whole.size() / 2));
        broken.push_back(std::string("half.") + extension);
    }
    // A BMP header that claims 200000 x 200000 pixels, and one with a negative width.
    std::vector<unsigned char> bmp = readFile(scratch.file("whole.bmp"));
    for (auto [name, width, height] : {std::tuple<const char*, int, int>{"huge.bmp", 200000, 200000}, {"negative.bmp", -64, 48}}) {
        std::vector<unsigned char> forged = bmp;
        for (int i = 0; i < 4; ++i) {
            // A BMP keeps its width at byte 18 and its height at byte 22, low byte first. 200000
            // is 0x00030D40 and is written as 40 0D 03 00; -64 becomes C0 FF FF FF. The rest of
            // the file stays as it was, so the claimed size no longer matches the data.
            forged[18 + i] = (unsigned char)((unsigned)width >> (8 * i));
            forged[22 + i] = (unsigned char)((unsigned)height >> (8 * i));
        }
        writeBytes(name, forged);
        broken.push_back(name);
    }
    writeBytes("empty.png", {});
    broken.push_back("empty.png");

    testing::internal::CaptureStdout();
    long failures = 0;
    for (const std::string& name : broken) {
        ofImage image;
        // Each file is loaded over a valid 64 x 48 picture, so old pixels or an old size left
        // behind by a failed load would be seen.
        image.setFromPixels(gradient.data(), 64, 48, OF_IMAGE_COLOR);
        bool loaded = image.loadImage(scratch.file(name));
        if (!loaded) {
            ++failures;
            EXPECT_TRUE(image.isEmpty()) << name;
            EXPECT_EQ(image.getWidth(), 0) << name;
            EXPECT_EQ(image.getPixels(), nullptr) << name;
        } else {
            // The half JPEG is the one file allowed to load, and then it must have the full size
            // and a buffer to match, never a shortened picture.
            EXPECT_EQ(name, "half.jpg");
            EXPECT_EQ(image.getWidth(), 64) << name;
            EXPECT_EQ(image.getHeight(), 48) << name;
            EXPECT_EQ(image.pixels.size(), (size_t)64 * 48 * image.getChannels()) << name;
        }
    }
    std::string output = testing::internal::GetCapturedStdout();
    // Three heads, two halves, two forged headers and the empty file make 8, so at least 7 must
    // fail.
    EXPECT_GE(failures, (long)broken.size() - 1);
    // One error line for each file that did not load.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), failures) << output;
}

TEST(Image, NamesAreTakenRelativeToTheDataFolder) {
    ScratchFolder scratch;
    ASSERT_EQ(system(("mkdir -p '" + scratch.file("data/interface") + "'").c_str()), 0);
    writePpm(scratch.file("data/interface/pic.ppm"), 3, 2, sixPixels);
    char previous[4096];
    // The working folder belongs to the whole process, so it is remembered here and put back for
    // the tests that follow.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(scratch.path.c_str()), 0);
    ofImage bare, prefixed, absolute;
    // Both names must reach the same file: the data folder is added when it is missing from the
    // name and not doubled when it is there.
    bool bareLoaded = bare.loadImage("interface/pic.ppm");
    bool prefixedLoaded = prefixed.loadImage("data/interface/pic.ppm");
    ofImage copy;
    copy.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
    // Saving follows the same rule, so this lands in data/snapshot_000.bmp under the scratch
    // folder.
    bool saved = copy.saveImage("snapshot_000.bmp");
    // The results wait in variables until the folder is restored, so no check can leave the test
    // in between.
    EXPECT_EQ(chdir(previous), 0);
    EXPECT_TRUE(bareLoaded);
    EXPECT_TRUE(prefixedLoaded);
    EXPECT_TRUE(saved);
    // Loaded after the move back, by absolute path, which must be taken as it is. It also proves
    // where the save went.
    EXPECT_TRUE(absolute.loadImage(scratch.file("data/snapshot_000.bmp")));
}

namespace {
using forged::Bytes;
using forged::forgedBmp;
using forged::forgedCoreBmp;
using forged::forgedGif;
using forged::forgedPng;

// A real JPEG of a few pixels (written here) whose frame header is changed to declare the size.
Bytes forgedJpeg(unsigned width, unsigned height) {
    ScratchFolder scratch;
    ofImage small;
    small.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
    if (!small.saveImage(scratch.file("small.jpg"))) return {};
    Bytes bytes = readFile(scratch.file("small.jpg"));
    for (size_t at = 2; at + 9 < bytes.size(); ++at) {
        if (bytes[at] != 0xFF || bytes[at + 1] != 0xC0) continue;  // the baseline frame header
        bytes[at + 5] = (unsigned char)(height >> 8);
        bytes[at + 6] = (unsigned char)height;
        bytes[at + 7] = (unsigned char)(width >> 8);
        bytes[at + 8] = (unsigned char)width;
        return bytes;
    }
    return {};
}

// A wireless bitmap (a format whose header FreeImage does not read alone) of w x h, all pixels white.
Bytes wbmp(unsigned width, unsigned height) {
    Bytes bytes = {0x00, 0x00};
    auto putMultiByte = [&](unsigned value) {
        Bytes groups;
        do {
            groups.insert(groups.begin(), (unsigned char)(value & 0x7F));
            value >>= 7;
        } while (value);
        for (size_t i = 0; i + 1 < groups.size(); ++i) groups[i] |= 0x80;
        bytes.insert(bytes.end(), groups.begin(), groups.end());
    };
    putMultiByte(width);
    putMultiByte(height);
    bytes.insert(bytes.end(), (size_t)((width + 7) / 8) * height, 0xFF);
    return bytes;
}

using procmem::peakResidentKilobytes;

long countOf(const std::string& text, const std::string& part) {
    long count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}
}  // namespace

// A FIFO would keep the load waiting for a writer for ever, and a folder is no picture: both are
// refused at once with the usual error line, the picture left empty.
TEST(Image, FifoOrFolderInPlaceOfAPictureIsRefusedAtOnce) {
    ScratchFolder scratch;
    ASSERT_TRUE(boundedload::makeFifo(scratch.file("fifo.png")));
    ASSERT_EQ(mkdir(scratch.file("folder.png").c_str(), 0700), 0);
    for (const char* name : {"fifo.png", "folder.png"}) {
        std::string path = scratch.file(name);
        ofImage image;
        image.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
        bool loaded = true;
        std::string output;
        ASSERT_TRUE(boundedload::returnsWithin(path, 3.0, [&] {
            output = mediafix::capturedStdout([&] { loaded = image.loadImage(path); });
        })) << name;
        EXPECT_FALSE(loaded) << name;
        EXPECT_TRUE(image.isEmpty()) << name;
        EXPECT_EQ(output, "OF_ERROR: ofImage: could not load image " + path + "\n") << name;
    }
}

// Headers of a few bytes that declare pictures past 16384 pixels a side or 256 MB of pixels are
// refused from the header alone, with one line naming the file; the picture stays empty.
TEST(Image, HeadersDeclaringHugePicturesAreRefused) {
    ScratchFolder scratch;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"core.bmp", forgedCoreBmp(10799, 10799)},            // 26 bytes, 350 MB of colour
        {"info.bmp", forgedBmp(10799, 10799, 32)},            // 466 MB of RGBA
        {"wide.bmp", forgedBmp(16385, 1, 24)},                // one pixel past the side limit
        {"screen.gif", forgedGif(19557, 26213, 1, 1)},        // the logical screen is huge
        {"frame.gif", forgedGif(1, 1, 65535, 65535)},         // the first frame is (16 GB)
        {"named.bmp", forgedGif(19557, 26213, 19557, 26213)}, // a GIF whatever its name says
        {"side.png", forgedPng(20000, 20000, 8, 6)},
        {"square.png", forgedPng(16384, 16384, 8, 6)},        // sides allowed, 1 GB of pixels
        {"deep.png", forgedPng(6000, 6000, 16, 6)},           // 16-bit RGBA decodes to 288 MB
        {"side.jpg", forgedJpeg(30000, 30000)},
        {"square.jpg", forgedJpeg(12000, 12000)},             // 576 MB once held as pixels
        {"wide.wbmp", wbmp(16385, 1)},                        // no header read: refused once decoded
    };
    for (const Case& c : cases) ASSERT_TRUE(mediafix::writeBytes(scratch.file(c.name), c.bytes)) << c.name;
    long peakBefore = peakResidentKilobytes();
    for (const Case& c : cases) {
        std::string path = scratch.file(c.name);
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        ofImage image;
        image.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
        bool loaded = true;
        std::string output = mediafix::capturedStdout([&] { loaded = image.loadImage(path); });
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_TRUE(image.isEmpty()) << c.name;
        EXPECT_EQ(image.getWidth(), 0) << c.name;
        EXPECT_EQ(countOf(output, "\n"), 1) << c.name << ": " << output;
        EXPECT_EQ(output.rfind("OF_ERROR: ofImage: refused image " + path + ": it declares ", 0), 0u)
            << c.name << ": " << output;
    }
    // Refused from the header: the pixels were never allocated (the smallest case alone is 350 MB).
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 64L * 1024);
}

// The same forged headers at sizes a performer may use load, and the limits themselves pass.
TEST(Image, PicturesWithinTheLimitsStillLoad) {
    ScratchFolder scratch;
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("dot.gif"), forgedGif(1, 1, 1, 1)));
    ofImage dot;
    ASSERT_TRUE(dot.loadImage(scratch.file("dot.gif")));
    EXPECT_EQ(dot.getWidth(), 1);
    EXPECT_EQ(dot.getHeight(), 1);
    std::vector<unsigned char> row(16384 * 3, 200);
    ofImage wide;
    wide.setFromPixels(row.data(), 16384, 1, OF_IMAGE_COLOR);
    for (const char* name : {"wide.png", "wide.bmp", "wide.jpg"}) {
        ASSERT_TRUE(wide.saveImage(scratch.file(name))) << name;
        ofImage image;
        EXPECT_TRUE(image.loadImage(scratch.file(name))) << name;
        EXPECT_EQ(image.getWidth(), 16384) << name;
        EXPECT_EQ(image.getHeight(), 1) << name;
    }
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("wide.wbmp"), wbmp(16384, 1)));
    ofImage wbmpImage;
    EXPECT_TRUE(wbmpImage.loadImage(scratch.file("wide.wbmp")));
    EXPECT_EQ(wbmpImage.getWidth(), 16384);
    // 4096 x 4096 RGBA (64 MB) passes the header check without being decoded.
    std::string refusal;
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("big.png"), forgedPng(4096, 4096, 8, 6)));
    EXPECT_TRUE(ofPictureSizeWithinLimits(scratch.file("big.png"), refusal)) << refusal;
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("big.gif"), forgedGif(8192, 8192, 8192, 8192)));
    EXPECT_TRUE(ofPictureSizeWithinLimits(scratch.file("big.gif"), refusal)) << refusal;
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("over.gif"), forgedGif(8192, 8193, 1, 1)));
    EXPECT_FALSE(ofPictureSizeWithinLimits(scratch.file("over.gif"), refusal));
}

// Decodes started beforehand on worker threads, then loaded in order, end up as loading the
// files one by one does: the same pictures, and the same error lines in the same order, each bad
// file among the good ones failing on its own.
TEST(Image, PicturesStartedTogetherLoadAsLoadedOneByOne) {
    ScratchFolder scratch;
    std::vector<unsigned char> gradient(64 * 48 * 4);
    for (size_t i = 0; i < gradient.size(); ++i) gradient[i] = (unsigned char)(i * 7);
    ofImage source;
    source.setFromPixels(gradient.data(), 64, 48, OF_IMAGE_COLOR_ALPHA);
    ASSERT_TRUE(source.saveImage(scratch.file("alpha.png")));
    ASSERT_TRUE(source.saveImage(scratch.file("colour.jpg")));
    source.setFromPixels(gradient.data(), 48, 32, OF_IMAGE_COLOR);
    ASSERT_TRUE(source.saveImage(scratch.file("colour.bmp")));
    source.setFromPixels(gradient.data(), 40, 30, OF_IMAGE_GRAYSCALE);
    ASSERT_TRUE(source.saveImage(scratch.file("grey.png")));
    writePpm(scratch.file("six.ppm"), 3, 2, sixPixels);
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("dot.gif"), forgedGif(1, 1, 1, 1)));
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("huge.bmp"), forgedBmp(10799, 10799, 32)));
    ASSERT_TRUE(mediafix::writeBytes(scratch.file("huge.wbmp"), wbmp(16385, 1)));
    std::ofstream(scratch.file("broken.png")) << "not a picture at all";
    ASSERT_TRUE(boundedload::makeFifo(scratch.file("fifo.png")));
    const char* const names[] = {"alpha.png", "broken.png", "colour.jpg", "missing.png", "colour.bmp", "huge.bmp",
                                 "grey.png",  "fifo.png",   "six.ppm",    "huge.wbmp",   "dot.gif"};
    const size_t count = std::size(names);

    std::vector<ofImage> alone(count), together(count);
    std::vector<bool> aloneLoaded(count), togetherLoaded(count);
    std::string aloneOutput, togetherOutput;
    ASSERT_TRUE(boundedload::returnsWithin(scratch.file("fifo.png"), 10.0, [&] {
        aloneOutput = mediafix::capturedStdout([&] {
            for (size_t i = 0; i < count; ++i) aloneLoaded[i] = alone[i].loadImage(scratch.file(names[i]));
        });
        togetherOutput = mediafix::capturedStdout([&] {
            for (size_t i = 0; i < count; ++i) together[i].startLoading(scratch.file(names[i]));
            for (size_t i = 0; i < count; ++i) togetherLoaded[i] = together[i].loadImage(scratch.file(names[i]));
        });
    }));
    EXPECT_EQ(countOf(aloneOutput, "OF_ERROR: "), 5) << aloneOutput;
    EXPECT_EQ(togetherOutput, aloneOutput);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(togetherLoaded[i], aloneLoaded[i]) << names[i];
        EXPECT_EQ(together[i].getWidth(), alone[i].getWidth()) << names[i];
        EXPECT_EQ(together[i].getHeight(), alone[i].getHeight()) << names[i];
        EXPECT_EQ(together[i].getChannels(), alone[i].getChannels()) << names[i];
        EXPECT_EQ(together[i].type, alone[i].type) << names[i];
        EXPECT_EQ(together[i].pixels, alone[i].pixels) << names[i];
    }
    EXPECT_TRUE(aloneLoaded[0] && aloneLoaded[2] && aloneLoaded[4] && aloneLoaded[6] && aloneLoaded[8] && aloneLoaded[10]);
}

// The load takes what its started decode read; a decode started for another name is dropped,
// and one moved along with its picture is still taken.
TEST(Image, LoadTakesTheDecodeStartedForItsOwnFile) {
    ScratchFolder scratch;
    writePpm(scratch.file("first.ppm"), 3, 2, sixPixels);
    writePpm(scratch.file("second.ppm"), 1, 1, {9, 8, 7});

    ofImage started;
    started.startLoading(scratch.file("first.ppm"));
    ofImage moved(std::move(started));
    replaceWithPpm(scratch.file("first.ppm"), 1, 1, {1, 2, 3});  // read already, or being read
    // Started for first.ppm, loaded as second.ppm: second.ppm's pixels.
    ofImage other;
    other.startLoading(scratch.file("first.ppm"));
    ASSERT_TRUE(other.loadImage(scratch.file("second.ppm")));
    EXPECT_EQ(other.pixels, (std::vector<unsigned char>{9, 8, 7}));
    // Nothing is left started: first.ppm is decoded now, as it stands.
    ASSERT_TRUE(other.loadImage(scratch.file("first.ppm")));
    EXPECT_EQ(other.pixels, (std::vector<unsigned char>{1, 2, 3}));

    // The moved picture's started decode may have read the file before or after it changed:
    // either way it is a whole picture of one of them, and a later load decodes afresh.
    ASSERT_TRUE(moved.loadImage(scratch.file("first.ppm")));
    EXPECT_TRUE(moved.pixels == sixPixels || moved.pixels == (std::vector<unsigned char>{1, 2, 3}));
    ASSERT_EQ(std::remove(scratch.file("first.ppm").c_str()), 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(moved.loadImage(scratch.file("first.ppm")));
    testing::internal::GetCapturedStdout();
}

class ImageDrawing : public ::testing::Test {
protected:
    // The context must come first because the calls after it need one. GL state outlives a test,
    // so blending and colour are set to known values here: GL_ONE with GL_ZERO replaces what is on
    // the surface.
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        gltest::beginDirectFrame();
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        ofSetColor(255, 255, 255);
    }
    // Also runs after a failed check, so a test that enables blending or changes the colour does
    // not affect the next.
    void TearDown() override {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        ofSetColor(255, 255, 255);
    }
};

TEST_F(ImageDrawing, DrawsAtItsOwnSizeTheRightWayUp) {
    ofImage image;
    image.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
    // Covers x 100 to 102 and y 100 to 101. The last two readings below are the first pixels past
    // the right and bottom edges and must still be black.
    image.draw(100, 100);
    EXPECT_EQ(gltest::readPixel(100, 100), (gltest::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(gltest::readPixel(102, 100), (gltest::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(gltest::readPixel(100, 101), (gltest::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(gltest::readPixel(103, 100), (gltest::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(gltest::readPixel(100, 102), (gltest::Pixel{0, 0, 0, 255}));
}

TEST_F(ImageDrawing, DrawsScaledAndTintedByTheCurrentColour) {
    std::vector<unsigned char> white(4 * 4 * 3, 255);
    ofImage image;
    image.setFromPixels(white.data(), 4, 4, OF_IMAGE_COLOR);
    ofSetColor(255, 0, 0);
    // Covers x 1024 to 1663 and y 0 to 479, so 1660 is inside and 1665 outside. White multiplied
    // by the current red gives plain red.
    image.draw(1024, 0, 640, 480);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1030, 5), 255, 0, 0));
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1660, 475), 255, 0, 0));
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(1665, 240), 0, 0, 0));
}

TEST_F(ImageDrawing, BlendsWithTheStateInForce) {
    std::vector<unsigned char> grey(2 * 2 * 3, 100);
    ofImage image;
    image.setFromPixels(grey.data(), 2, 2, OF_IMAGE_COLOR);
    // Clears again to grey 50, because over the black left by SetUp adding and replacing would
    // look the same. Here adding gives 50 + 100 = 150 and replacing 100.
    gltest::beginDirectFrame(50, 50, 50);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    image.draw(10, 10, 20, 20);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(20, 20), 150, 150, 150)) << gltest::readPixel(20, 20);
}

TEST_F(ImageDrawing, GreyAndAlphaPicturesDraw) {
    const std::vector<unsigned char> grey = {10, 200};
    ofImage mono;
    mono.setFromPixels(grey.data(), 2, 1, OF_IMAGE_GRAYSCALE);
    // Each of the two pixels becomes 10 wide, with the seam at x = 310. The readings at 303 and
    // 317 stay well away from it, so smoothing between the pixels does not matter.
    mono.draw(300, 300, 20, 10);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(303, 305), 10, 10, 10)) << gltest::readPixel(303, 305);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(317, 305), 200, 200, 200)) << gltest::readPixel(317, 305);

    const std::vector<unsigned char> halfRed = {255, 0, 0, 128};
    ofImage alpha;
    alpha.setFromPixels(halfRed.data(), 1, 1, OF_IMAGE_COLOR_ALPHA);
    glEnable(GL_BLEND);
    // Over black, red comes out as 255 * 128 / 255 = 128. Without the picture's alpha it would be
    // 255.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    alpha.draw(400, 400, 10, 10);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(405, 405), 128, 0, 0, 3)) << gltest::readPixel(405, 405);
}

TEST_F(ImageDrawing, EmptyPictureDrawsNothing) {
    ofImage empty;
    empty.draw(0, 0, 500, 500);
    empty.draw(0, 0);
    EXPECT_EQ(gltest::readPixel(100, 100), (gltest::Pixel{0, 0, 0, 255}));
}

TEST_F(ImageDrawing, ChangedPixelsAreUploadedAgain) {
    ofImage image;
    image.setFromPixels(sixPixels.data(), 3, 2, OF_IMAGE_COLOR);
    image.draw(0, 0, 30, 20);
    std::vector<unsigned char> green(18, 0);
    // Indexes 1, 4, 7 and so on are the green bytes of the RGB triples.
    for (size_t i = 1; i < green.size(); i += 3) green[i] = 255;
    // The size and type are the same as before, so only the changed content can tell the image
    // that its texture is out of date. The pixel read below was red after the first draw.
    image.setFromPixels(green.data(), 3, 2, OF_IMAGE_COLOR);
    image.draw(0, 0, 30, 20);
    EXPECT_EQ(gltest::readPixel(5, 5), (gltest::Pixel{0, 255, 0, 255}));
}

TEST_F(ImageDrawing, GrabScreenReadsTopRowFirst) {
    ofSetColor(255, 0, 0);
    ofRect(1024, 0, 64, 24);
    ofSetColor(0, 0, 255);
    ofRect(1024, 24, 64, 24);
    ofImage grab;
    // GL hands rows back bottom first, so the grab has to turn them over. The red upper band must
    // therefore be at the start of the buffer and the blue one at the end.
    grab.grabScreen(1024, 0, 64, 48);
    ASSERT_EQ(grab.getChannels(), 3);
    ASSERT_EQ(grab.getWidth(), 64);
    ASSERT_EQ(grab.getHeight(), 48);
    const unsigned char* p = grab.getPixels();
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[2], 0);
    // The last pixel of the last row: (47 * 64 + 63) * 3 = 9213, three bytes before the end of the
    // 9216.
    const unsigned char* last = p + (47 * 64 + 63) * 3;
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(last[2], 255);
}

TEST_F(ImageDrawing, GrabScreenOfAnOddWidthIsTightlyPacked) {
    ofSetColor(0, 255, 0);
    ofRect(10, 10, 7, 3);
    ofImage grab;
    grab.grabScreen(10, 10, 7, 3);
    // A row is 7 * 3 = 21 bytes, which GL's default pack alignment would pad to 24. A tight buffer
    // holds 63 bytes, not 72.
    ASSERT_EQ(grab.pixels.size(), 7u * 3u * 3u);
    for (size_t i = 0; i < grab.pixels.size(); i += 3) {
        EXPECT_EQ(grab.pixels[i + 1], 255) << "pixel " << i / 3;
    }
}

TEST_F(ImageDrawing, GrabScreenPastTheSurfaceIsClippedAndBlackOutside) {
    gltest::beginDirectFrame(255, 255, 255);
    struct Request {
        int x, y, w, h;
    };
    // In turn these run past the right edge, past the bottom, over the lower right corner (48 x 68
    // pixels remain), over the upper left corner (10 x 10 remain), and wholly outside.
    for (Request request : {Request{1024, 0, 3072, 768}, Request{1024, 0, 1920, 1080}, Request{2000, 700, 100, 100},
                            Request{-10, -10, 20, 20}, Request{3000, 0, 10, 10}}) {
        ofImage grab;
        grab.grabScreen(request.x, request.y, request.w, request.h);
        // The picture keeps the size asked for even when little or none of it lies on the surface.
        ASSERT_EQ(grab.getWidth(), request.w);
        ASSERT_EQ(grab.getHeight(), request.h);
        // Steps of 7 and 13 sample the large grabs without checking every pixel.
        for (int row = 0; row < request.h; row += 7) {
            for (int column = 0; column < request.w; column += 13) {
                int sx = request.x + column, sy = request.y + row;
                bool onSurface = sx >= 0 && sx < 2048 && sy >= 0 && sy < 768;
                unsigned char value = grab.pixels[((size_t)row * request.w + column) * 3];
                ASSERT_EQ(value, onSurface ? 255 : 0) << "at " << sx << ", " << sy;
            }
        }
    }
}
