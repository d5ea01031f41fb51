/*
 * Small helpers for random numbers, text formatting, data paths and log lines. The random
 * functions share one engine, so reseeding affects all later draws, and the two log functions
 * share printLine, with only ofLog subject to the level threshold. Neither the engine nor the
 * threshold is guarded by a lock.
 */
#include "ofUtils.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <sstream>
#include <sys/time.h>
#include <unistd.h>

namespace {
std::mt19937& generator() {
    // The fixed seed gives the same sequence in each run until ofSeedRandom is called.
    static std::mt19937 engine(12345u);
    return engine;
}
int lowestPrintedLevel = OF_LOG_WARNING;

const char* levelPrefix(int level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "OF_VERBOSE: ";
    case OF_LOG_NOTICE: return "OF_NOTICE: ";
    case OF_LOG_WARNING: return "OF_WARNING: ";
    case OF_LOG_ERROR: return "OF_ERROR: ";
    default: return "OF_FATAL_ERROR: ";
    }
}
}  // namespace

// The largest result is 16777215 / 16777216, about 0.99999994.
float ofRandomuf() {
    // 24 random bits give an exact float in [0, 1): 1 itself can never come out.
    return (float)(generator()() >> 8) * (1.0f / 16777216.0f);
}

float ofRandom(float min, float max) {
    // Written as a negation so that NaN bounds are caught too. A reversed range such as (5, 2)
    // returns 5 and uses up no random number.
    if (!(max > min)) return min;
    float value = min + (max - min) * ofRandomuf();
    // Rounding of the product can still land on max for wide ranges; step back below it.
    if (value >= max) value = std::nextafter(max, min);
    return value;
}

void ofSeedRandom() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    unsigned seed = (unsigned)now.tv_usec ^ ((unsigned)now.tv_sec << 8) ^ ((unsigned)getpid() << 16);
    generator().seed(seed);
}

void ofSeedRandom(int seed) { generator().seed((unsigned)seed); }

std::string ofToString(int value) { return std::to_string(value); }

std::string ofToString(double value, int precision) {
    std::ostringstream out;
    // Keeps the decimal point a dot whatever the global locale is.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(precision < 0 ? 0 : precision);
    out << value;
    return out.str();
}

std::string ofToString(float value, int precision) { return ofToString((double)value, precision); }

std::string ofToDataPath(const std::string& path) {
    // compare copes with names shorter than five characters, so no length check is needed.
    if (path.compare(0, 5, "data/") == 0) return path;
    if (!path.empty() && path[0] == '/') return path;
    if (path.size() >= 2 && path[1] == ':') return path;
    return "data/" + path;
}

void ofSetLogLevel(int level) { lowestPrintedLevel = level; }

namespace {
// One whole line on standard output: the prefix, the formatted text, a line break.
void printLine(const char* prefix, const char* format, va_list args) {
    std::fputs(prefix, stdout);
    std::vfprintf(stdout, format, args);
    std::fputc('\n', stdout);
    // Flushed per line, so the text is out even if the program dies soon after.
    std::fflush(stdout);
}
}  // namespace

void ofLog(int level, const char* format, ...) {
    if (level < lowestPrintedLevel) return;
    va_list args;
    va_start(args, format);
    printLine(levelPrefix(level), format, args);
    va_end(args);
}

void ofLogPlain(const char* format, ...) {
    va_list args;
    va_start(args, format);
    printLine("", format, args);
    va_end(args);
}
