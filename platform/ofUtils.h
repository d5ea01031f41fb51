#pragma once
// Random numbers, number-to-text, logging, the data-path rule and small file and text checks.
#include "ofConstants.h"
#include <string>

float ofRandom(float min, float max);  // uniform in [min, max), never max (min when the range is empty)
float ofRandomuf();                    // [0, 1)
void ofSeedRandom();                   // from the time of day and the process id
void ofSeedRandom(int seed);
std::string ofToString(int value);
std::string ofToString(float value, int precision);  // fixed notation
std::string ofToString(double value, int precision);

// Prefixes "data/" unless the name already begins with "data/" or "/" or has ':' second.
std::string ofToDataPath(const std::string& path);

// Prints "OF_WARNING: ", "OF_ERROR: ", "OF_FATAL_ERROR: " lines on stdout; lower levels are dropped.
void ofLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ofSetLogLevel(int level);  // lowest level printed (default OF_LOG_WARNING)
// Prints a line as it is, whatever the level (device listings, the model loader's lines).
void ofLogPlain(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Flushes what was printed on stdout. A write that fails (a reader that went away, a full disk)
// drops that text; the next line is tried all the same.
void ofFlushConsole();

// True when the path names a regular file this process may read. Loaders ask first: opening
// a FIFO waits for a writer for ever, and a folder or a device is no picture, layout or font.
bool ofIsReadableRegularFile(const std::string& path);

// A name as the fonts can draw it: fonts draw one Latin-1 character per byte, so UTF-8
// sequences become their Latin-1 byte, or '?' for a character Latin-1 lacks. Bytes that are
// not valid UTF-8 are kept as they are (such a name may already be Latin-1). For display
// only: the bytes of a path that is opened stay as they are.
std::string utf8ToLatin1ForDisplay(const std::string& text);
