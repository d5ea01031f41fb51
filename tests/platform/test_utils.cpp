// Random numbers, number-to-text, the data-path rule, log lines, the regular-file check and names for display.
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TEST(Random, NeverReachesTheUpperBound) {
    struct Range {
        float min, max;
    };
    // The wide and narrow ranges provoke rounding. Near 1e6 neighbouring floats are 1/16 apart, so
    // {1e6, 1e6 + 1} has just 16 values below its bound, and a draw scaled close to the top could
    // round up onto the bound itself.
    const std::vector<Range> ranges = {{0, 2},     {0, 1},   {0.01f, 0.99f}, {0, 7.99f}, {0, 1.5f}, {-360, 360},
                                       {0, 3},     {0, 4},   {0, 45},        {0, 16777216.0f}, {1e6f, 1e6f + 1}, {-1, 0}};
    ofSeedRandom(7);
    for (const Range& range : ranges) {
        // Both trackers start at the opposite end of the range, so the first draw replaces them
        // whatever its value.
        float lowest = range.max, highest = range.min;
        for (int i = 0; i < 200000; ++i) {
            float value = ofRandom(range.min, range.max);
            ASSERT_GE(value, range.min) << range.min << ".." << range.max;
            ASSERT_LT(value, range.max) << range.min << ".." << range.max;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // The draws spread over the range (where floats are fine enough to tell).
        float span = range.max - range.min;
        // With steps of 1/16 the highest value below 1e6 + 1 is 0.0625 short of it, so a demand to
        // come within 0.01 could not be met. Such ranges are checked for their bounds alone.
        if (std::fabs(range.max) > 1000.0f) continue;
        // The outer hundredth at both ends must be hit. For {-360, 360} the span is 720, so some
        // draw has to fall below -352.8 and another above 352.8.
        EXPECT_LT(lowest, range.min + span * 0.01f) << range.min << ".." << range.max;
        EXPECT_GT(highest, range.max - span * 0.01f) << range.min << ".." << range.max;
    }
}

TEST(Random, IntegerIndexesStayBelowTheCount) {
    ofSeedRandom();
    for (int count : {1, 2, 3, 4, 5, 20, 45}) {
        std::vector<int> seen(count, 0);
        for (int i = 0; i < 20000; ++i) {
            // The cast drops the fraction, so a draw below count gives at most count - 1. A draw
            // equal to count would index past the end of seen, which is why the asserts stand
            // before the increment.
            int index = (int)ofRandom(0, (float)count);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, count);
            ++seen[index];
        }
        // No index may be left out. With 45 indexes, 20000 draws give about 444 hits apiece, so a
        // zero means an unreachable index and not bad luck.
        for (int index = 0; index < count; ++index) EXPECT_GT(seen[index], 0) << count;
    }
}

TEST(Random, EmptyOrReversedRangeGivesTheLowerValue) {
    // A range without width returns its bound, and a reversed one returns the first argument
    // unswapped: (3, 1) gives 3, not 1.
    EXPECT_EQ(ofRandom(5, 5), 5.0f);
    EXPECT_EQ(ofRandom(3, 1), 3.0f);
    float unit = ofRandomuf();
    EXPECT_GE(unit, 0.0f);
    EXPECT_LT(unit, 1.0f);
}

TEST(Random, SameSeedSameSequence) {
    ofSeedRandom(42);
    // The two declarators are initialised from left to right, so first really holds the earlier
    // draw. The exact comparisons below depend on that order.
    float first = ofRandom(0, 100), second = ofRandom(0, 100);
    ofSeedRandom(42);
    EXPECT_EQ(ofRandom(0, 100), first);
    EXPECT_EQ(ofRandom(0, 100), second);
}

TEST(ToString, Table) {
    EXPECT_EQ(ofToString(0), "0");
    EXPECT_EQ(ofToString(42), "42");
    EXPECT_EQ(ofToString(-7), "-7");
    EXPECT_EQ(ofToString(2147483647), "2147483647");
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    // The precision counts decimals and rounds instead of cutting: 59.6 with 0 gives 60, and 1.0
    // with 3 is padded to 1.000. The values stay away from ties, so the float and double forms
    // must give the same text.
    for (Case c : {Case{3.14159, 2, "3.14"}, Case{59.6, 0, "60"}, Case{59.4, 0, "59"}, Case{-0.5, 1, "-0.5"},
                   Case{0.0, 0, "0"}, Case{1.0, 3, "1.000"}, Case{-12.345, 1, "-12.3"}, Case{1234567.0, 0, "1234567"}}) {
        EXPECT_EQ(ofToString(c.value, c.precision), c.text);
        EXPECT_EQ(ofToString((float)c.value, c.precision), c.text);
    }
}

TEST(DataPath, Table) {
    struct Case {
        const char* given;
        const char* expected;
    };
    // A name counts as already inside the folder when it starts with "data/", slash included. That
    // is why database.xml still gets the prefix. Absolute paths and drive letters pass unchanged,
    // and an empty name gives the folder itself.
    for (Case c : {Case{"verdana.ttf", "data/verdana.ttf"}, Case{"interface/null.mov", "data/interface/null.mov"},
                   Case{"data/_videos/a/clip.avi", "data/_videos/a/clip.avi"}, Case{"/tmp/x.png", "/tmp/x.png"},
                   Case{"C:/x.png", "C:/x.png"}, Case{"", "data/"}, Case{"database.xml", "data/database.xml"},
                   Case{"_3D/3DObject.3ds", "data/_3D/3DObject.3ds"}}) {
        EXPECT_EQ(ofToDataPath(c.given), c.expected) << c.given;
    }
}

TEST(Log, OnlyWarningsAndAbovePrintWithTheirPrefixes) {
    testing::internal::CaptureStdout();
    ofLog(OF_LOG_VERBOSE, "verbose %d", 1);
    ofLog(OF_LOG_NOTICE, "notice %d", 2);
    ofLog(OF_LOG_WARNING, "warning %d", 3);
    ofLog(OF_LOG_ERROR, "error %s", "four");
    ofLog(OF_LOG_FATAL_ERROR, "fatal");
    ofLogPlain("[3DS] Model '%s' loaded", "_3D/3DObject.3ds");
    std::string output = testing::internal::GetCapturedStdout();
    // Comparing the whole text also proves that the two lower levels print nothing, that a newline
    // ends every message and that ofLogPlain adds no prefix.
    EXPECT_EQ(output,
              "OF_WARNING: warning 3\n"
              "OF_ERROR: error four\n"
              "OF_FATAL_ERROR: fatal\n"
              "[3DS] Model '_3D/3DObject.3ds' loaded\n");
}

TEST(Log, LevelCanBeLowered) {
    ofSetLogLevel(OF_LOG_VERBOSE);
    testing::internal::CaptureStdout();
    ofLog(OF_LOG_NOTICE, "shown");
    std::string output = testing::internal::GetCapturedStdout();
    // The level is shared by the whole process and outlasts this test. Left at verbose, it would
    // make the notices expected to be silent in the test above appear.
    ofSetLogLevel(OF_LOG_WARNING);
    EXPECT_EQ(output, "OF_NOTICE: shown\n");
}

// Loaders ask this before opening: only a regular file passes (a FIFO would block its reader).
TEST(ReadableRegularFile, Table) {
    // mkdtemp writes the final name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/ondaluz_utils_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    std::ofstream(folder + "/plain.txt") << "x";
    std::ofstream(folder + "/empty.txt");
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(symlink((folder + "/plain.txt").c_str(), (folder + "/link").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/fifo").c_str(), (folder + "/fifo_link").c_str()), 0);
    struct Case {
        std::string path;
        bool expected;
    };
    // Links are judged by their target: the one to plain.txt passes and the one to the FIFO does
    // not. An empty file is still a regular file, while /dev/null is a device.
    for (const Case& c : {Case{folder + "/plain.txt", true}, Case{folder + "/empty.txt", true},
                          Case{folder + "/link", true}, Case{folder + "/fifo", false},
                          Case{folder + "/fifo_link", false}, Case{folder + "/sub", false},
                          Case{folder + "/missing", false}, Case{"/dev/null", false}, Case{"", false}}) {
        EXPECT_EQ(ofIsReadableRegularFile(c.path), c.expected) << c.path;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// The fonts draw one Latin-1 character per byte: UTF-8 names are shown in Latin-1.
TEST(Utf8ToLatin1ForDisplay, Table) {
    struct Case {
        const char* given;
        const char* shown;
    };
    // A two-byte character joins the low bits of both bytes: C3 A9 gives 3 * 64 + 41 = 233, which
    // is E9. A valid character beyond FF becomes one question mark however many bytes it took, and
    // malformed bytes stay as they are. The last literals are split before b because a hex escape
    // would otherwise swallow that letter as a digit.
    for (Case c : {Case{"", ""}, Case{"plain_ascii-01.avi", "plain_ascii-01.avi"},
                   Case{"Caf\xC3\xA9", "Caf\xE9"},                           // e acute
                   Case{"S\xC3\xA3o Jo\xC3\xA3o", "S\xE3o Jo\xE3o"},         // a tilde, twice
                   Case{"\xC3\x80\xC3\xBF\xC2\xA0\xC2\x80", "\xC0\xFF\xA0\x80"},  // first and last of Latin-1
                   Case{"\xE2\x82\xAC 5", "? 5"},                            // euro sign: not in Latin-1
                   Case{"\xC5\x93uvre", "?uvre"},                             // oe ligature
                   Case{"\xF0\x9F\x8E\xA5 clip", "? clip"},                 // a four-byte character
                   Case{"Caf\xE9", "Caf\xE9"},                                // already Latin-1: kept
                   Case{"\xE9t\xE9", "\xE9t\xE9"},                            // lone lead bytes kept
                   Case{"end\xC3", "end\xC3"},                                // cut-off sequence kept
                   Case{"\xC3(", "\xC3("},                                    // lead byte without continuation
                   Case{"\xA9x", "\xA9x"},                                    // stray continuation byte
                   Case{"\xC0\xAF", "\xC0\xAF"},                              // overlong form: not UTF-8
                   Case{"\xE0\x80\xAF", "\xE0\x80\xAF"},                      // overlong three-byte form
                   Case{"\xED\xA0\x80", "\xED\xA0\x80"},                      // a surrogate: not UTF-8
                   Case{"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},              // past U+10FFFF
                   Case{"a\xC3\xA9\xE9" "b", "a\xE9\xE9" "b"}}) {              // both kinds in one name
        EXPECT_EQ(utf8ToLatin1ForDisplay(c.given), c.shown) << c.given;
    }
}
