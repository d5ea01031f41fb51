// TrueType text: measuring, drawing at a baseline, blend state, fonts that did not load.
#include "bounded_load.h"
#include "gl_test_context.h"
#include "ofGraphics.h"
#include "ofTrueTypeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The tests that need a real face load this installed file by its absolute path, so they depend on
// the DejaVu fonts being present.
const char* const sansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Counts matches anywhere in the text, not only at line starts; with "\n" as the prefix it counts
// finished lines. The prefix must not be empty, or the position would stop advancing.
int countLines(const std::string& text, const std::string& prefix) {
    int count = 0;
    size_t at = 0;
    while ((at = text.find(prefix, at)) != std::string::npos) {
        ++count;
        at += prefix.size();
    }
    return count;
}

// Bounds of the lit pixels (any channel above the threshold) inside a search box.
struct LitBox {
    // The box starts inside out, so the first lit pixel sets all four sides through min and max.
    // Without a lit pixel, right stays at -1, which is what any() tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};
// Both corners are inclusive. The threshold skips the faintest antialiased edge pixels, so the
// bounds can be slightly tighter than the glyph itself.
LitBox litPixels(int x0, int y0, int x1, int y1, int threshold = 60) {
    LitBox box;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            gltest::Pixel p = gltest::readPixel(x, y);
            if (p.r > threshold || p.g > threshold || p.b > threshold) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}
}  // namespace

TEST(Font, WidthGrowsWithTheTextAndBlanksAdvance) {
    ofTrueTypeFont font;
    font.loadFont(sansFile, 18, true, true, false);
    ASSERT_TRUE(font.isLoaded());
    float one = font.stringWidth("I");
    EXPECT_GT(one, 0.0f);
    EXPECT_GT(font.stringWidth("II"), one);
    EXPECT_GT(font.stringWidth("Hello world"), font.stringWidth("Hello"));
    // The blank has no glyph to draw but must still move the pen on.
    EXPECT_GT(font.stringWidth("A A"), font.stringWidth("AA"));
    EXPECT_EQ(font.stringWidth(""), 0.0f);
    // A bigger size measures wider.
    ofTrueTypeFont big;
    big.loadFont(sansFile, 64, true, true, false);
    // The sizes differ by 64 / 18, about 3.6 times; the bound of 2.5 leaves room for the rounding
    // of advances at the small size.
    EXPECT_GT(big.stringWidth("Hello"), 2.5f * font.stringWidth("Hello"));
}

TEST(Font, PixelSizeFollowsThePointSize) {
    ofTrueTypeFont font;
    font.loadFont(sansFile, 40, true, true, false);
    ASSERT_TRUE(font.isLoaded());
    // A capital of a 40 px face is roughly three quarters of 40 px tall.
    float height = font.stringHeight("H");
    // Three quarters of 40 is 30, inside the range. Were points converted to pixels at 96 dpi, the
    // face would be 53 pixels and its capitals about 40, past the upper bound.
    EXPECT_GT(height, 24.0f);
    EXPECT_LT(height, 36.0f);
}

TEST(Font, FullCharacterSetHasLatin1Glyphs) {
    ofTrueTypeFont font;
    font.loadFont(sansFile, 12, true, true, false);
    // The table has one entry for each byte value, so a character's byte is its index.
    ASSERT_EQ(font.glyphs.size(), 256u);
    EXPECT_TRUE(font.glyphs[33].present);
    EXPECT_TRUE(font.glyphs['A'].present);
    EXPECT_TRUE(font.glyphs[0xE9].present);  // e acute as one byte
    EXPECT_TRUE(font.glyphs[0xFF].present);
    EXPECT_FALSE(font.glyphs[32].present);   // the blank only advances
    EXPECT_GT(font.spaceAdvance, 0.0f);
    // Text is read one byte per character, as Latin-1; in UTF-8 the same letter would take two
    // bytes.
    EXPECT_GT(font.stringWidth("\xE9"), 0.0f);

    ofTrueTypeFont ascii;
    ascii.loadFont(sansFile, 12, true, false, false);
    EXPECT_TRUE(ascii.glyphs['z'].present);
    // With the fourth argument false, the bytes of the upper half get no glyph.
    EXPECT_FALSE(ascii.glyphs[0xE9].present);
}

// A font that did not load is drawn every frame: it says so once, until it is loaded again.
TEST(Font, FontThatDidNotLoadMeasuresZeroAndReportsOnceUntilLoadedAgain) {
    REQUIRE_GL_CONTEXT();
    gltest::beginDirectFrame();
    testing::internal::CaptureStdout();
    ofTrueTypeFont missing;
    missing.loadFont("/no/such/font.ttf", 12, true, true, false);
    ofTrueTypeFont zeroSize;
    // The file is good here; the size of 0 alone makes the load fail.
    zeroSize.loadFont(sansFile, 0, true, true, false);
    std::string loadOutput = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(zeroSize.isLoaded());
    EXPECT_EQ(missing.stringWidth("Hello"), 0.0f);
    EXPECT_EQ(zeroSize.stringWidth("Hello"), 0.0f);
    EXPECT_EQ(missing.stringHeight("Hello"), 0.0f);

    ofSetColor(255, 255, 255);
    // Draws the missing font twice and the zero-size font once per frame and returns what was
    // printed, so a test can count reports over many frames.
    auto drawFrames = [&](int frames) {
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < frames; ++frame) {
            missing.drawString("Hello", 100, 100);
            missing.drawString("Other", 100, 100);
            zeroSize.drawString("Hello", 100, 100);
        }
        return testing::internal::GetCapturedStdout();
    };
    // These are 90 draw calls, but two fonts, so two lines: a report belongs to the font and not
    // to the string or the frame.
    std::string drawOutput = drawFrames(30);
    EXPECT_EQ(countLines(drawOutput, "OF_ERROR: "), 2) << drawOutput;
    // Counting the line ends as well shows that nothing besides the two errors was printed.
    EXPECT_EQ(countLines(drawOutput, "\n"), 2) << drawOutput;
    EXPECT_EQ(countLines(drawOutput, "/no/such/font.ttf"), 1) << drawOutput;
    EXPECT_FALSE(litPixels(90, 70, 200, 110).any());
    // The reported state lasts from one run of frames to the next, so the second run is silent.
    EXPECT_EQ(drawFrames(30), "");

    // Loading again (here failing again) is a new state: its first draw is reported again; a
    // font moved into another takes its reported state along.
    testing::internal::CaptureStdout();
    missing.loadFont("/no/such/font.ttf", 12, true, true, false);
    testing::internal::GetCapturedStdout();
    // The source of the move is still drawn by drawFrames below. The single error expected there
    // is that of the reloaded font, so the emptied one has to stay silent.
    ofTrueTypeFont moved(std::move(zeroSize));
    drawOutput = drawFrames(5);
    EXPECT_EQ(countLines(drawOutput, "OF_ERROR: "), 1) << drawOutput;
    EXPECT_EQ(countLines(drawOutput, "/no/such/font.ttf"), 1) << drawOutput;
    testing::internal::CaptureStdout();
    // Reported before the move, so the new owner does not report it again.
    moved.drawString("Hello", 100, 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A FIFO in place of a font would keep the load waiting for a writer; it and a folder are
// refused at once with the usual error line.
TEST(Font, FifoOrFolderInPlaceOfAFontIsRefusedAtOnce) {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ondaluz_fontfifo_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    ASSERT_TRUE(boundedload::makeFifo(folder + "/fifo.ttf"));
    ASSERT_EQ(mkdir((folder + "/folder.ttf").c_str(), 0700), 0);
    for (const char* name : {"fifo.ttf", "folder.ttf"}) {
        std::string path = folder + "/" + name;
        ofTrueTypeFont font;
        std::string output;
        // Opening a FIFO for reading normally blocks until a writer comes, so the load runs under
        // a limit of 3 seconds and the test stops if that is exceeded.
        ASSERT_TRUE(boundedload::returnsWithin(path, 3.0, [&] {
            testing::internal::CaptureStdout();
            font.loadFont(path, 12, true, true, false);
            output = testing::internal::GetCapturedStdout();
        })) << name;
        EXPECT_FALSE(font.isLoaded()) << name;
        // Compared as a whole, so any additional line would fail the test too.
        EXPECT_EQ(output, "OF_ERROR: ofTrueTypeFont: cannot load font file " + path + "\n") << name;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A huge size in a layout (5000 points took 90 s and 6 GB) is built at 512 points, said once a load.
TEST(Font, SizesPastTheLargestAreBuiltAtTheLargest) {
    REQUIRE_GL_CONTEXT();
    ofTrueTypeFont largest;
    testing::internal::CaptureStdout();
    largest.loadFont(sansFile, 512, true, true, false);
    // 512 itself is allowed: the limit is inclusive and prints no warning. The first size past it,
    // 513, is tried below.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(largest.isLoaded());
    EXPECT_EQ(largest.fontSize, 512);
    EXPECT_GT(largest.lineHeight, 512.0f);
    // The last value is the largest 32-bit int, so arithmetic done on the size before it is
    // limited would overflow.
    for (int asked : {513, 5000, 20000, 2147483647}) {
        ofTrueTypeFont font;
        testing::internal::CaptureStdout();
        font.loadFont(sansFile, asked, true, true, false);
        std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(font.isLoaded()) << asked;
        ASSERT_EQ(font.fontSize, 512) << asked;  // stops before an uncapped build of a huge size
        // Equal line height and width show that the font was really built at 512, and not merely
        // labelled with that size.
        EXPECT_EQ(font.lineHeight, largest.lineHeight) << asked;
        EXPECT_EQ(font.stringWidth("Hello"), largest.stringWidth("Hello")) << asked;
        EXPECT_EQ(output, "OF_WARNING: ofTrueTypeFont: " + std::string(sansFile) + " asked at size " + std::to_string(asked) +
                              ", built at 512, the largest size\n");
    }
    // The capped font draws at its size: a capital about 370 pixels tall.
    gltest::beginDirectFrame();
    ofSetColor(255, 255, 255);
    // The baseline is at y 600, so a capital of about 370 pixels reaches up to about y 230, inside
    // the search box that starts at 150.
    largest.drawString("H", 100, 600);
    LitBox capital = litPixels(100, 150, 600, 610);
    ASSERT_TRUE(capital.any());
    // Both bounds are lit rows, so the height is their difference plus one.
    EXPECT_NEAR(capital.bottom - capital.top + 1, largest.stringHeight("H"), 2.0f);
    EXPECT_GT(capital.bottom - capital.top, 300);
}

TEST(Font, BrokenFontFilesLoadNothing) {
    char pattern[] = "/tmp/ondaluz_badfont_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    // The first 2000 bytes and the first half of a real face, and a file that is no font at all.
    std::string commands = "head -c 2000 " + std::string(sansFile) + " > '" + folder + "/head.ttf' && head -c 300000 " + sansFile +
                           " > '" + folder + "/half.ttf' && printf 'not a font' > '" + folder + "/text.ttf'";
    // The commands are chained, so one failure fails them all. Without this check a file that was
    // never written would also fail to load, and the test would pass for the wrong reason.
    ASSERT_EQ(std::system(commands.c_str()), 0);
    testing::internal::CaptureStdout();
    for (const char* name : {"head.ttf", "half.ttf", "text.ttf"}) {
        ofTrueTypeFont font;
        font.loadFont(folder + "/" + name, 18, true, true, false);
        EXPECT_FALSE(font.isLoaded()) << name;
        // Mixes plain letters with a Latin-1 byte, so both halves of the character set are shown
        // to be empty after a failed load.
        EXPECT_EQ(font.stringWidth("Hello \xE9"), 0.0f) << name;
    }
    std::string output = testing::internal::GetCapturedStdout();
    std::system(("rm -rf '" + folder + "'").c_str());
    // One error for each of the three files, however far each load got before it failed.
    EXPECT_EQ(countLines(output, "OF_ERROR: "), 3) << output;
}

TEST(Font, UnloadedFontIsSafeToUseWithoutLoading) {
    ofTrueTypeFont never;
    // Measuring works without any load and gives zero; only the draw that follows reports an
    // error.
    EXPECT_EQ(never.stringWidth("abc"), 0.0f);
    testing::internal::CaptureStdout();
    never.drawString("abc", 0, 0);
    EXPECT_EQ(countLines(testing::internal::GetCapturedStdout(), "OF_ERROR: "), 1);
}

namespace {
// Everything a load leaves in the font, apart from the atlas texture.
void expectSameFont(const ofTrueTypeFont& got, const ofTrueTypeFont& expected, const std::string& label) {
    // The numbers are compared exactly, without a tolerance: the same file, size and options must
    // give the same build whichever way it was started.
    EXPECT_EQ(got.isLoaded(), expected.isLoaded()) << label;
    EXPECT_EQ(got.fontSize, expected.fontSize) << label;
    EXPECT_EQ(got.lineHeight, expected.lineHeight) << label;
    EXPECT_EQ(got.spaceAdvance, expected.spaceAdvance) << label;
    EXPECT_EQ(got.atlasWidth, expected.atlasWidth) << label;
    EXPECT_EQ(got.atlasHeight, expected.atlasHeight) << label;
    EXPECT_EQ(got.atlasPixels, expected.atlasPixels) << label;
    // Stops here when the sizes differ, because the loop below indexes both tables with one
    // counter. ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(got.glyphs.size(), expected.glyphs.size()) << label;
    for (size_t byte = 0; byte < got.glyphs.size(); ++byte) {
        const ofTrueTypeFont::Glyph& a = got.glyphs[byte];
        const ofTrueTypeFont::Glyph& b = expected.glyphs[byte];
        // Folded into one flag, so a differing glyph gives one failure with its byte instead of up
        // to ten.
        const bool same = a.present == b.present && a.advance == b.advance && a.left == b.left && a.top == b.top &&
                          a.width == b.width && a.height == b.height && a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 &&
                          a.v1 == b.v1;
        EXPECT_TRUE(same) << label << ", byte " << byte;
    }
}
}  // namespace

// Fonts whose rasterising was started beforehand on worker threads, then loaded in order, end
// up as loading them one by one does: the same glyphs, sizes and lines printed, in the same order,
// each bad file or size among the good ones failing on its own.
TEST(Font, FontsStartedTogetherLoadAsLoadedOneByOne) {
    char pattern[] = "/tmp/ondaluz_startfont_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ASSERT_TRUE(boundedload::makeFifo(folder + "/fifo.ttf"));
    ASSERT_EQ(std::system(("printf 'not a font' > '" + folder + "/text.ttf'").c_str()), 0);
    struct Case {
        std::string file;
        int size;
        bool antialiased;
        bool fullCharacterSet;
    };
    // Good faces stand between the bad entries on purpose. The text file, the missing file, size 0
    // and the FIFO make four errors, and size 600 makes the one warning, being past the limit of
    // 512.
    const Case cases[] = {
        {sansFile, 8, false, true},  {folder + "/text.ttf", 18, true, true}, {sansFile, 11, true, true},
        {sansFile, 64, true, true},  {"/no/such/font.ttf", 18, true, true},  {sansFile, 600, true, true},
        {sansFile, 0, true, true},   {folder + "/fifo.ttf", 12, true, true}, {sansFile, 18, true, false},
        {sansFile, 72, true, true},
    };
    const size_t count = std::size(cases);
    std::vector<ofTrueTypeFont> alone(count), together(count);
    std::string aloneOutput, togetherOutput;
    // Both rounds run under one limit of 20 seconds, since the FIFO could block either the direct
    // load or a build started beforehand.
    ASSERT_TRUE(boundedload::returnsWithin(folder + "/fifo.ttf", 20.0, [&] {
        testing::internal::CaptureStdout();
        for (size_t i = 0; i < count; ++i) {
            alone[i].loadFont(cases[i].file, cases[i].size, cases[i].antialiased, cases[i].fullCharacterSet, false);
        }
        aloneOutput = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        // Everything is started before the first load, so several builds of the same face at
        // different sizes can be under way together.
        for (size_t i = 0; i < count; ++i) {
            together[i].startLoading(cases[i].file, cases[i].size, cases[i].antialiased, cases[i].fullCharacterSet);
        }
        // Loading in the order of the table fixes the order of the messages. Anything printed by a
        // start would land in the same capture and break the comparison with the first round.
        for (size_t i = 0; i < count; ++i) {
            together[i].loadFont(cases[i].file, cases[i].size, cases[i].antialiased, cases[i].fullCharacterSet, false);
        }
        togetherOutput = testing::internal::GetCapturedStdout();
    }));
    std::system(("rm -rf '" + folder + "'").c_str());
    EXPECT_EQ(countLines(aloneOutput, "OF_ERROR: "), 4) << aloneOutput;
    EXPECT_EQ(countLines(aloneOutput, "OF_WARNING: "), 1) << aloneOutput;
    EXPECT_EQ(togetherOutput, aloneOutput);
    for (size_t i = 0; i < count; ++i) {
        expectSameFont(together[i], alone[i], cases[i].file + " at " + std::to_string(cases[i].size));
        // The name is kept for failed loads too, so this holds for each case in the table.
        EXPECT_EQ(together[i].fileName, cases[i].file);
    }
    // Guards against two rounds that agree only because nothing loaded. The entries are sizes 8,
    // 64, the limited 600, and 18 with the smaller character set.
    EXPECT_TRUE(alone[0].isLoaded() && alone[3].isLoaded() && alone[5].isLoaded() && alone[8].isLoaded());
}

// A build started with another file, size or set of options is dropped: the load builds its own.
TEST(Font, LoadTakesOnlyTheBuildStartedForItsOwnFileSizeAndOptions) {
    ofTrueTypeFont reference;
    reference.loadFont(sansFile, 20, true, true, false);
    ASSERT_TRUE(reference.isLoaded());
    struct Started {
        const char* file;
        int size;
        bool antialiased;
        bool fullCharacterSet;
    };
    // Each entry differs from the load below in one respect only: size, antialiasing, character
    // set or file. A comparison that forgot one of them would take over the wrong build.
    const Started others[] = {
        {sansFile, 12, true, true}, {sansFile, 20, false, true}, {sansFile, 20, true, false}, {"/no/such/font.ttf", 20, true, true}};
    for (const Started& other : others) {
        ofTrueTypeFont font;
        font.startLoading(other.file, other.size, other.antialiased, other.fullCharacterSet);
        testing::internal::CaptureStdout();
        font.loadFont(sansFile, 20, true, true, false);
        // In the last case the started build is for a file that does not exist; its failure must
        // not be reported by the load of a good one.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        expectSameFont(font, reference, std::string(other.file) + " at " + std::to_string(other.size));
    }
}

// Gives each test a loaded face of size 32 on a cleared surface, with blending off and the
// function GL_ONE, GL_ZERO. Text that comes out blended therefore owes it to drawString and not to
// the state it found.
class FontDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        gltest::beginDirectFrame();
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        font.loadFont(sansFile, 32, true, true, false);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded font.
        ASSERT_TRUE(font.isLoaded());
    }
    void TearDown() override {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        ofSetColor(255, 255, 255);
    }
    ofTrueTypeFont font;
};

TEST_F(FontDrawing, TextSitsOnItsBaselineInsideItsMeasuredWidth) {
    ofSetColor(255, 255, 255);
    // The second coordinate is the baseline and not the top of the text: the letters rise from y
    // 200.
    font.drawString("HEH", 100, 200);
    // Reaches past the text on all sides, so glyphs drawn too far left, right or low would show in
    // the bounds.
    LitBox box = litPixels(80, 140, 260, 230);
    ASSERT_TRUE(box.any());
    // Capitals stand on the baseline: lit rows end at row 199, none below it.
    EXPECT_LE(box.bottom, 200);
    EXPECT_GE(box.bottom, 197);
    // Together with the next check this puts the top between rows 168 and 182. Capitals of about
    // three quarters of 32 pixels start near row 176.
    EXPECT_GE(box.top, 200 - 32);
    EXPECT_LE(box.top, 200 - 18);
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.left, 106);
    float width = font.stringWidth("HEH");
    // The lit width leaves out the blank margins beside the outer letters, which the measured
    // width may include; hence the 3 pixels.
    EXPECT_NEAR((float)(box.right - box.left + 1), width, 3.0f);
}

TEST_F(FontDrawing, DescendersReachBelowTheBaseline) {
    ofSetColor(255, 255, 255);
    font.drawString("gjp", 400, 200);
    LitBox box = litPixels(390, 150, 520, 230);
    ASSERT_TRUE(box.any());
    // The same baseline as in the test of capitals, whose lit rows end by 200, so rows past 203
    // can only come from the tails.
    EXPECT_GT(box.bottom, 203);
}

TEST_F(FontDrawing, TextTakesTheCurrentColour) {
    ofSetColor(255, 0, 0);
    font.drawString("MMMM", 600, 300);
    LitBox box = litPixels(600, 260, 800, 305);
    ASSERT_TRUE(box.any());
    int solidRed = 0;
    for (int x = box.left; x <= box.right; ++x) {
        // The middle row crosses the stems of the letters. Green and blue must stay near zero at
        // edges as well as in stems, so coverage scales the colour instead of mixing in white.
        gltest::Pixel p = gltest::readPixel(x, (box.top + box.bottom) / 2);
        EXPECT_LE(p.g, 2);
        EXPECT_LE(p.b, 2);
        if (p.r > 240) ++solidRed;
    }
    // Requires some fully covered pixels, since a row of faint edges alone would also pass the
    // green and blue checks.
    EXPECT_GT(solidRed, 4);
}

TEST_F(FontDrawing, SecondLineStartsOneLineLower) {
    ofSetColor(255, 255, 255);
    font.drawString("H\nH", 900, 100);
    LitBox first = litPixels(895, 60, 960, 101);
    // Starts one row below the first box, so the two letters cannot be taken for each other, and
    // grows with the line height to hold the second baseline.
    LitBox second = litPixels(895, 102, 960, 101 + (int)font.lineHeight + 5);
    ASSERT_TRUE(first.any());
    ASSERT_TRUE(second.any());
    // The bottoms of the two capitals are their baselines, so their distance is the line advance.
    EXPECT_NEAR(second.bottom - first.bottom, font.lineHeight, 2.0f);
}

TEST_F(FontDrawing, DrawStringRestoresTheBlendStateItFound) {
    struct State {
        bool enabled;
        GLenum source, destination;
    };
    // Covers blending on and off with different functions. The function must come back even where
    // blending is off, since a later glEnable would use it.
    for (State before : {State{false, GL_ONE, GL_ONE}, State{true, GL_DST_COLOR, GL_ZERO},
                         State{false, GL_ONE, GL_ZERO}, State{true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}}) {
        if (before.enabled) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glBlendFunc(before.source, before.destination);
        ofSetColor(255, 255, 255);
        font.drawString("Restore", 100, 500);
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, before.enabled);
        EXPECT_EQ((GLenum)source, before.source);
        EXPECT_EQ((GLenum)destination, before.destination);
        // Drawing glyphs needs texturing; if it stayed on, shapes drawn afterwards would be
        // textured too.
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(FontDrawing, TextBlendsWithSourceAlphaEvenWhenBlendingIsOff) {
    // Anti-aliased edges over red mix with it instead of painting black boxes.
    gltest::beginDirectFrame(255, 0, 0);
    glDisable(GL_BLEND);
    ofSetColor(0, 0, 255);
    font.drawString("O", 1100, 400);
    // In the hole of the O, inside the glyph's quad, the red stays: unblended, the quad
    // would paint it blue.
    gltest::Pixel centre = gltest::readPixel(1100 + (int)font.stringWidth("O") / 2 + 1, 400 - 12);
    // The point lies 12 rows above the baseline, about half the height of a capital at this size,
    // and in the middle of the measured width.
    EXPECT_TRUE(gltest::isNear(centre, 255, 0, 0, 3)) << centre;
}

TEST_F(FontDrawing, NonAntialiasedFontDrawsHardEdges) {
    ofTrueTypeFont hard;
    // The third argument turns antialiasing off.
    hard.loadFont(sansFile, 8, false, true, false);
    ASSERT_TRUE(hard.isLoaded());
    ofSetColor(255, 255, 255);
    hard.drawString("Status 60", 20, 700);
    LitBox box = litPixels(15, 685, 90, 703);
    ASSERT_TRUE(box.any());
    int partial = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            gltest::Pixel p = gltest::readPixel(x, y);
            // The text is white on black, so one channel is enough. Values near either end count
            // as solid, and anything between is a partly covered pixel.
            if (p.r > 10 && p.r < 245) ++partial;
        }
    }
    EXPECT_EQ(partial, 0);
}

TEST(FontData, FileNamesAreTakenRelativeToTheDataFolder) {
    char pattern[] = "/tmp/ondaluz_font_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    // The only copy of the face lies in the data folder, so a name looked up directly in the
    // working folder would not be found.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/data' && cp " + sansFile + " '" + folder + "/data/verdana.ttf'").c_str()), 0);
    char previous[4096];
    // The working folder belongs to the whole process; it is saved here and put back before the
    // results are checked.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ofTrueTypeFont bare, prefixed;
    bare.loadFont("verdana.ttf", 10, true, true, false);
    // A name that already begins with the data folder must not get it a second time, as
    // data/data/verdana.ttf does not exist.
    prefixed.loadFont("data/verdana.ttf", 10, true, true, false);
    EXPECT_EQ(chdir(previous), 0);
    std::system(("rm -rf '" + folder + "'").c_str());
    EXPECT_TRUE(bare.isLoaded());
    EXPECT_TRUE(prefixed.isLoaded());
}

TEST_F(FontDrawing, MovedFontStillDrawsAndTheSourceIsEmpty) {
    std::vector<ofTrueTypeFont> fonts;
    fonts.push_back(std::move(font));
    // Growing the vector normally moves its first element to new storage, so the font has to
    // survive a second relocation.
    fonts.resize(5);
    EXPECT_FALSE(font.isLoaded());
    ASSERT_TRUE(fonts[0].isLoaded());
    ofSetColor(255, 255, 255);
    // Drawing, beyond isLoaded, shows that the atlas texture went along with the move.
    fonts[0].drawString("H", 1500, 600);
    EXPECT_TRUE(litPixels(1495, 560, 1540, 605).any());
}

namespace {
// The pixels of a surface window, row by row, RGB.
std::vector<gltest::Pixel> windowPixels(int x0, int y0, int x1, int y1) {
    std::vector<gltest::Pixel> pixels;
    // Corners are inclusive and the order is fixed, so two windows with the same corners can be
    // compared element by element.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) pixels.push_back(gltest::readPixel(x, y));
    return pixels;
}

// Three strings in two colours, one under a translation, each beside a grey bar: what a panel
// of labels and shapes draws.
void drawLabelsAndBars(const ofTrueTypeFont& font) {
    // Changes the colour to grey right after each string, so a string drawn later must have kept
    // its own colour. The bar stands 200 to the right of the text and ends at its baseline.
    auto labelAndBar = [&](int r, int g, int b, const char* text, float x, float y) {
        ofSetColor(r, g, b);
        font.drawString(text, x, y);
        ofSetColor(90, 90, 90);
        ofRect(x + 200, y - 30, 60, 30);
    };
    ofFill();
    labelAndBar(255, 64, 0, "Opacity 0.5", 100, 640);
    glPushMatrix();
    // The shift applies only until the pop below, so deferred text must remember the matrix it was
    // drawn under. The half pixel would expose a position rounded on the way.
    glTranslatef(20.5f, 40.0f, 0);
    labelAndBar(0, 200, 255, "Tint", 280, 600);
    glPopMatrix();
    ofSetColor(255, 255, 255);
    font.drawString("gjpq", 600, 640);
}
}  // namespace

TEST_F(FontDrawing, DeferredTextLandsOnTheSamePixelsInItsOwnColourAndTransform) {
    gltest::beginDirectFrame();
    drawLabelsAndBars(font);
    // Takes in the three strings and both bars; the second bar, shifted by 20.5, ends at about x
    // 560.
    std::vector<gltest::Pixel> immediate = windowPixels(90, 590, 720, 660);
    // Makes sure there is text in the reference, so that the comparison further down is not
    // between two pictures without any.
    ASSERT_TRUE(litPixels(600, 590, 720, 660).any());

    gltest::beginDirectFrame();
    float modelviewBefore[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);
    font.deferDrawing();
    drawLabelsAndBars(font);
    // Nothing of the text is drawn yet: the windows of the labels hold only the bars.
    EXPECT_FALSE(litPixels(100, 600, 290, 650).any());
    // This window holds only the last string and no bar, so it must be wholly dark until the
    // deferred text is drawn.
    EXPECT_FALSE(litPixels(600, 590, 720, 660).any());
    // A colour that no label uses: it would show in the text if the current colour were taken for
    // it, and it is the value expected back afterwards.
    ofSetColor(10, 20, 30);
    font.drawDeferred();
    // Deferral puts the text on after the bars, yet the pictures can be equal because the bars
    // stand clear of the labels.
    EXPECT_EQ(windowPixels(90, 590, 720, 660), immediate);

    // The deferral is over, and colour, matrix, texturing and blending are as they were.
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0] * 255, 10, 0.5);
    EXPECT_NEAR(colour[2] * 255, 30, 0.5);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // Exact equality is possible only if the old matrix is restored as saved, not computed back.
    EXPECT_TRUE(std::equal(modelview, modelview + 16, modelviewBefore));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The same when the last string kept was under a matrix of its own.
    font.deferDrawing();
    // The translation is popped before the text is drawn, so drawDeferred has to bring back the
    // string's matrix and then leave the one in force at its own call.
    glPushMatrix();
    glTranslatef(5, 5, 0);
    font.drawString("Tint", 280, 600);
    glPopMatrix();
    font.drawDeferred();
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_TRUE(std::equal(modelview, modelview + 16, modelviewBefore)) << "after a translated last string";
    gltest::beginDirectFrame();
    ofSetColor(255, 255, 255);
    // With no deferral open, a string must again appear at once, without a further call.
    font.drawString("H", 1500, 600);
    EXPECT_TRUE(litPixels(1495, 560, 1540, 605).any());
}

TEST_F(FontDrawing, OnlyTheOutermostDeferralDrawsAndTextGoesOverLaterShapes) {
    // Counts by the red channel alone: white has it, while the blue box and the black surface do
    // not, so only visible text is counted.
    auto whitePixels = [] {
        int count = 0;
        for (int y = 260; y <= 305; ++y)
            for (int x = 100; x <= 280; ++x) count += gltest::readPixel(x, y).r > 200;
        return count;
    };
    gltest::beginDirectFrame();
    font.deferDrawing();
    // Deferrals nest. The first drawDeferred below matches this call and must draw nothing; the
    // second one closes the outer deferral.
    font.deferDrawing();
    ofSetColor(255, 255, 255);
    font.drawString("HHH", 100, 300);
    ofFill();
    ofSetColor(0, 0, 255);
    // Covers x 90 to 290 and y 250 to 320, the whole area that whitePixels counts.
    ofRect(90, 250, 200, 70);  // drawn after the text, over its place
    font.drawDeferred();
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(95, 255), 0, 0, 255)) << "the inner end drew the text";
    // The text was asked for before the box but is still being kept, so no white may show yet.
    EXPECT_EQ(whitePixels(), 0);
    font.drawDeferred();
    // Deferred text ends up over shapes that were drawn after it, so the drawing order differs
    // from that of immediate text wherever the two overlap.
    EXPECT_GT(whitePixels(), 50) << "white text over the blue box";
}

TEST_F(FontDrawing, KeptTextMeetsOnlyRectanglesItMayCoverInTheirOwnTransform) {
    // The rectangle is the whole surface and would meet any kept text, so false means that there
    // is none.
    EXPECT_FALSE(font.keptTextMeets(0, 0, 2048, 768)) << "no text kept";
    font.deferDrawing();
    ofSetColor(255, 255, 255);
    font.drawString("Wide label", 100, 300);  // its glyphs lie within about x 100..260, y 270..300
    ofPushDrawOffset(0, 300);
    font.drawString("Far", 0, 300);  // kept at x 0..60, y 570..600, through the draw offset
    // The offset is gone before any rectangle is tested, so the far text is found near y 600 only
    // if its place was recorded with the offset in force when it was drawn.
    ofPopDrawOffset();
    struct Case {
        float x0, y0, x1, y1, shiftX, offsetX;
        bool meets;
        const char* what;
    } cases[] = {
        {120, 280, 140, 290, 0, 0, true, "inside the text"},
        {0, 0, 110, 285, 0, 0, true, "over its top-left corner"},
        {400, 280, 500, 290, 0, 0, false, "right of it"},
        {120, 320, 140, 400, 0, 0, false, "below it, in the gap before the far text"},
        {10, 580, 20, 590, 0, 0, true, "inside the far text"},
        {150, 290, 100, 250, 0, 0, true, "corners given the other way round"},
        {420, 280, 440, 290, -300, 0, true, "right of it in coordinates moved left by 300"},
        {120, 280, 140, 290, 500, 0, false, "inside it in coordinates moved right by 500"},
        {420, 280, 440, 290, 0, -300, true, "right of it with the draw offset 300 to the left"},
        {120, 280, 140, 290, 0, 500, false, "inside it with the draw offset 500 to the right"},
    };
    for (const Case& c : cases) {
        glPushMatrix();
        // The rectangle is given in the current coordinates and has to be transformed before the
        // comparison: x 420 to 440 moved by -300 becomes 120 to 140, inside the wide label, while
        // 120 to 140 moved by 500 becomes 620 to 640, clear of it.
        glTranslatef(c.shiftX, 0, 0);
        // The draw offset does not enter the GL matrix, so it has to be taken into account
        // separately from the translation above.
        ofPushDrawOffset(c.offsetX, 0);
        EXPECT_EQ(font.keptTextMeets(c.x0, c.y0, c.x1, c.y1), c.meets) << c.what;
        ofPopDrawOffset();
        glPopMatrix();
    }
    // Draws what has been kept so far and empties the store, so the rectangle that met the text
    // before now meets nothing. The drawDeferred at the end still pairs with the deferDrawing
    // above.
    font.drawKeptText();
    EXPECT_FALSE(font.keptTextMeets(120, 280, 140, 290)) << "nothing kept once drawn";
    font.drawDeferred();
}
