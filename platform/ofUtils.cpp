#include "ofUtils.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <sstream>
#include <sys/stat.h>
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

void ofFlushConsole() {
    // The C library drops the text of a failed write from the buffer; clearing the error flag
    // keeps the failure from sticking to the stream.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) std::clearerr(stdout);
}

namespace {
// One whole line on standard output: the prefix, the formatted text, a line break.
void printLine(const char* prefix, const char* format, va_list args) {
    std::fputs(prefix, stdout);
    std::vfprintf(stdout, format, args);
    std::fputc('\n', stdout);
    ofFlushConsole();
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

bool ofIsReadableRegularFile(const std::string& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return access(path.c_str(), R_OK) == 0;
}

namespace {
bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at text[at] (2 to 4 bytes) and its code
// point; 0 when the bytes there are a lone byte, a cut-off, overlong or surrogate sequence.
size_t utf8Sequence(const std::string& text, size_t at, unsigned& codePoint) {
    unsigned char lead = (unsigned char)text[at];
    size_t length = 0;
    unsigned minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = (unsigned char)text[at + i];
        if (!isContinuationByte(next)) return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}
}  // namespace

std::string utf8ToLatin1ForDisplay(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        unsigned codePoint = 0;
        size_t length = (unsigned char)text[at] < 0x80 ? 0 : utf8Sequence(text, at, codePoint);
        if (length == 0) {
            shown += text[at];  // ASCII, or a byte that is no UTF-8 and stays as it is
            ++at;
            continue;
        }
        shown += codePoint <= 0xFF ? (char)codePoint : '?';
        at += length;
    }
    return shown;
}
