#include "ofImage.h"

#include "ofBackgroundWork.h"
#include "ofSurface.h"
#include "ofTargaPicture.h"
#include "ofUtils.h"

#include <FreeImage.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {
// An unknown type gives 0, which allocate treats like a bad size and answers by clearing the
// image.
int channelsForType(int type) {
    switch (type) {
    case OF_IMAGE_GRAYSCALE: return 1;
    case OF_IMAGE_COLOR_ALPHA: return 4;
    case OF_IMAGE_COLOR: return 3;
    default: return 0;
    }
}

int typeForChannels(int channels) {
    switch (channels) {
    case 1: return OF_IMAGE_GRAYSCALE;
    case 3: return OF_IMAGE_COLOR;
    case 4: return OF_IMAGE_COLOR_ALPHA;
    default: return OF_IMAGE_UNDEFINED;
    }
}

// Only reached from draw with a non-empty image, so channels is 1, 3 or 4 and the fall-through
// means 3.
GLenum glFormatForChannels(int channels) {
    if (channels == 1) return GL_LUMINANCE;
    if (channels == 4) return GL_RGBA;
    return GL_RGB;
}

// Brings any FreeImage bitmap to 8-bit grey, 24-bit or 32-bit colour: the bitmap itself when it
// is one already, else a new bitmap that the caller unloads as well; null when FreeImage cannot
// convert it.
FIBITMAP* toDisplayableBitmap(FIBITMAP* bitmap, int& channels) {
    FIBITMAP* standard = bitmap;
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
        standard = FreeImage_ConvertToType(bitmap, FIT_BITMAP, TRUE);
        if (!standard) return nullptr;
    }
    unsigned bpp = FreeImage_GetBPP(standard);
    FREE_IMAGE_COLOR_TYPE colourType = FreeImage_GetColorType(standard);
    FIBITMAP* result = nullptr;
    if (bpp == 8 && colourType == FIC_MINISBLACK && !FreeImage_IsTransparent(standard)) {
        channels = 1;
        result = standard;
    } else if (FreeImage_IsTransparent(standard) || bpp == 32) {
        channels = 4;
        result = bpp == 32 ? standard : FreeImage_ConvertTo32Bits(standard);
    } else {
        channels = 3;
        result = bpp == 24 ? standard : FreeImage_ConvertTo24Bits(standard);
    }
    if (standard != bitmap && standard != result) FreeImage_Unload(standard);
    return result;
}

// Bytes the decoded picture takes: FreeImage's own bitmap or ours of up to four bytes a pixel.
unsigned long long decodedBytes(unsigned width, unsigned height, unsigned bitsPerPixel) {
    unsigned long long bytesPerPixel = bitsPerPixel > 32 ? (bitsPerPixel + 7) / 8 : 4;
    return (unsigned long long)width * height * bytesPerPixel;
}

// True when a picture of that size may be loaded; otherwise false with the size described.
bool sizeWithinLimits(unsigned width, unsigned height, unsigned bitsPerPixel, std::string& refusal) {
    if (width <= ofMaxPictureSide && height <= ofMaxPictureSide &&
        decodedBytes(width, height, bitsPerPixel) <= ofMaxPictureBytes)
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "it declares %u x %u pixels, more than %u a side or %llu MB", width, height,
                  ofMaxPictureSide, ofMaxPictureBytes >> 20);
    refusal = text;
    return false;
}

// A 16-bit number stored low byte first, as GIF headers hold their sizes.
unsigned littleEndian16(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

// A 32-bit number stored high byte first, as PNG chunks hold their lengths.
unsigned long bigEndian32(const unsigned char* bytes) {
    return ((unsigned long)bytes[0] << 24) | ((unsigned long)bytes[1] << 16) | ((unsigned long)bytes[2] << 8) | bytes[3];
}

// The size of a GIF's logical screen and of its first frame, read by hand: FreeImage reads no
// GIF header alone. The larger of each side is taken; false when the header cannot be read.
bool gifDeclaredSize(const std::string& path, unsigned& width, unsigned& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char screen[13];
    bool ok = std::fread(screen, 1, sizeof screen, file) == sizeof screen && std::memcmp(screen, "GIF", 3) == 0;
    if (ok) {
        width = littleEndian16(screen + 6);
        height = littleEndian16(screen + 8);
        // The global colour table comes first when the flags say there is one.
        if (screen[10] & 0x80) ok = std::fseek(file, 3L << ((screen[10] & 7) + 1), SEEK_CUR) == 0;
    }
    // Extension blocks (each a label and sub-blocks up to an empty one) come before the first frame.
    int introducer = 0;
    while (ok && (introducer = std::fgetc(file)) == 0x21) {
        ok = std::fgetc(file) != EOF;
        int blockLength = 0;
        while (ok && (blockLength = std::fgetc(file)) > 0) ok = std::fseek(file, blockLength, SEEK_CUR) == 0;
        ok = ok && blockLength == 0;
    }
    unsigned char frame[9];
    if (ok && introducer == 0x2C && std::fread(frame, 1, sizeof frame, file) == sizeof frame) {
        width = std::max(width, littleEndian16(frame + 4));
        height = std::max(height, littleEndian16(frame + 6));
    }
    std::fclose(file);
    return ok || width > 0;
}

// One number of a wireless bitmap header: 7 bits a byte, high groups first, the top bit set on
// every byte but the last. False at the end of the file or past 32 bits.
bool readMultiByte(FILE* file, unsigned long& value) {
    value = 0;
    for (int count = 0; count < 5; ++count) {
        int byte = std::fgetc(file);
        if (byte == EOF) return false;
        value = (value << 7) | (unsigned long)(byte & 0x7F);
        if (!(byte & 0x80)) return value <= 0xFFFFFFFFul;
    }
    return false;
}

// True when a wireless bitmap's fixed header byte (after its type) says extension headers follow:
// FreeImage reads those past the end of the file for ever.
bool wbmpHasExtensionHeaders(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned long type = 0;
    int fixedHeader = readMultiByte(file, type) ? std::fgetc(file) : EOF;
    std::fclose(file);
    return fixedHeader != EOF && (fixedHeader & 0x80);
}

// The size a wireless bitmap declares, read by hand: a type (always 0), a fixed header byte with
// no extension headers after it, then the width and the height. False when the header cannot be read.
bool wbmpDeclaredSize(const std::string& path, unsigned& width, unsigned& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned long type = 1, w = 0, h = 0;
    int fixedHeader = EOF;
    bool ok = readMultiByte(file, type) && type == 0 && (fixedHeader = std::fgetc(file)) != EOF;
    ok = ok && !(fixedHeader & 0x80) && readMultiByte(file, w) && readMultiByte(file, h);
    std::fclose(file);
    if (!ok) return false;
    width = (unsigned)w;  // readMultiByte keeps both within 32 bits
    height = (unsigned)h;
    return true;
}

// The next number of a PNM header: whitespace and comments (from '#' to the end of the line) are
// skipped, and a number past 32 bits reads as 2^32 - 1. False when no number comes next.
bool readPnmNumber(FILE* file, unsigned& value) {
    int c = std::fgetc(file);
    while (c == '#' || std::isspace(c)) {
        if (c == '#') {
            while (c != '\n' && c != EOF) c = std::fgetc(file);
        }
        c = std::fgetc(file);
    }
    if (!std::isdigit(c)) return false;
    unsigned long long number = 0;
    for (; std::isdigit(c); c = std::fgetc(file)) number = std::min(number * 10 + (unsigned)(c - '0'), 0xFFFFFFFFull);
    value = (unsigned)number;
    return true;
}

// The size a PNM header declares (its two-byte magic, then the width and the height), read by
// hand: FreeImage wraps a side of many digits round to one that passes the limits, then decodes
// past its buffers. False when the header cannot be read.
bool pnmDeclaredSize(const std::string& path, unsigned& width, unsigned& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char magic[2];
    bool ok = std::fread(magic, 1, 2, file) == 2 && magic[0] == 'P' && readPnmNumber(file, width) &&
              readPnmNumber(file, height);
    std::fclose(file);
    return ok;
}

// True unless a chunk of a PNG file declares more bytes than the file holds after it; then false
// with the chunk described. The PNG decoder allocates what a chunk other than the pixels declares
// before it reads it, so a few hundred bytes could claim gigabytes. A file that is no PNG, or
// that ends inside its pixel data, passes: the decoder then fails on its own.
bool pngChunksInsideFile(const std::string& path, std::string& refusal) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true;
    bool inside = true;
    unsigned char bytes[8];
    long fileSize = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
    std::rewind(file);
    bool png = fileSize >= 8 && std::fread(bytes, 1, 8, file) == 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0;
    while (png && std::fread(bytes, 1, 8, file) == 8) {
        unsigned long length = bigEndian32(bytes);
        long after = std::ftell(file);
        bool pixels = std::memcmp(bytes + 4, "IDAT", 4) == 0;
        // The chunk's data and its 4-byte check must fit in what is left of the file.
        if (after < 0 || (unsigned long long)length + 4 > (unsigned long long)(fileSize - after)) {
            if (pixels) break;
            char text[96];
            std::snprintf(text, sizeof text, "a PNG chunk declares %lu bytes, more than the file holds", length);
            refusal = text;
            inside = false;
            break;
        }
        if (std::memcmp(bytes + 4, "IEND", 4) == 0 || std::fseek(file, (long)length + 4, SEEK_CUR) != 0) break;
    }
    std::fclose(file);
    return inside;
}

// FreeImage's format of a picture file, from its content and else its name; FIF_UNKNOWN when none reads it.
FREE_IMAGE_FORMAT readableFormat(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return FIF_UNKNOWN;
    return format;
}

// The PNM formats: bitmaps, grey maps and pixel maps, plain or raw.
bool isPnm(FREE_IMAGE_FORMAT format) {
    return format == FIF_PBM || format == FIF_PBMRAW || format == FIF_PGM || format == FIF_PGMRAW ||
           format == FIF_PPM || format == FIF_PPMRAW;
}

// The formats that are decoded: the size their header declares is read before decoding, and
// Targa is decoded here. Other decoders (DDS, SGI among them) crash, or take gigabytes, on files
// of a few bytes.
bool decodedFormat(FREE_IMAGE_FORMAT format) {
    switch (format) {
    case FIF_PNG: case FIF_JPEG: case FIF_BMP: case FIF_GIF: case FIF_WBMP: case FIF_TARGA:
    case FIF_PBM: case FIF_PBMRAW: case FIF_PGM: case FIF_PGMRAW: case FIF_PPM: case FIF_PPMRAW:
        return true;
    default:
        return false;
    }
}

// The size the header of a decoded format declares, and its bits a pixel; false when the header
// cannot be read.
bool declaredSize(FREE_IMAGE_FORMAT format, const std::string& path, unsigned& width, unsigned& height,
                  unsigned& bitsPerPixel) {
    bitsPerPixel = 8;
    if (format == FIF_GIF) return gifDeclaredSize(path, width, height);
    if (format == FIF_WBMP) return wbmpDeclaredSize(path, width, height);
    if (isPnm(format)) return pnmDeclaredSize(path, width, height);
    FIBITMAP* header = FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS);
    if (!header) return false;
    width = FreeImage_GetWidth(header);
    height = FreeImage_GetHeight(header);
    bitsPerPixel = FreeImage_GetBPP(header);
    FreeImage_Unload(header);
    return true;
}

// What reading a picture file before decoding it found.
enum class HeaderCheck {
    Decodable,   // a format decoded here, of a size within the limits
    Unreadable,  // no header to read: the file does not load
    Refused,     // a format not decoded, chunks or a Targa's parts past the file's end, a size past the limits
};

// Checks the picture file of that format before anything decodes it; the reason of a refusal in `refusal`.
HeaderCheck checkBeforeDecoding(const std::string& path, FREE_IMAGE_FORMAT format, std::string& refusal) {
    if (format == FIF_UNKNOWN) return HeaderCheck::Unreadable;
    if (!decodedFormat(format)) {
        const char* name = FreeImage_GetFormatFromFIF(format);
        refusal = std::string("it is a ") + (name ? name : "unknown") + " picture, a format not read";
        return HeaderCheck::Refused;
    }
    if (format == FIF_PNG && !pngChunksInsideFile(path, refusal)) return HeaderCheck::Refused;
    if (format == FIF_WBMP && wbmpHasExtensionHeaders(path)) {
        refusal = "its WBMP header has extension headers, which are not read";
        return HeaderCheck::Refused;
    }
    unsigned width = 0, height = 0, bitsPerPixel = 0;
    if (format == FIF_TARGA) {
        ofTargaLayout layout;
        if (!ofReadTargaLayout(path, layout, refusal)) return HeaderCheck::Refused;
        width = layout.width;
        height = layout.height;
        bitsPerPixel = layout.bitsPerPixel;
    } else if (!declaredSize(format, path, width, height, bitsPerPixel)) {
        return HeaderCheck::Unreadable;
    }
    return sizeWithinLimits(width, height, bitsPerPixel, refusal) ? HeaderCheck::Decodable : HeaderCheck::Refused;
}

}  // namespace

bool ofPictureSizeWithinLimits(const std::string& path, std::string& refusal) {
    return checkBeforeDecoding(path, readableFormat(path), refusal) != HeaderCheck::Refused;
}

void ofImage::clear() {
    pixels.clear();
    width = height = channels = 0;
    type = OF_IMAGE_UNDEFINED;
    tex.clear();
    textureDirty = false;
}

// A size of zero or less, or an unknown type, empties the image; otherwise the buffer starts
// zeroed.
void ofImage::allocate(int w, int h, int imageType) {
    int count = channelsForType(imageType);
    if (w <= 0 || h <= 0 || count == 0) {
        clear();
        return;
    }
    // The cast comes first so that the product is computed in size_t: 30000 x 30000 x 3 is 2.7
    // billion, more than a 32-bit int holds.
    pixels.assign((size_t)w * h * count, 0);
    width = w;
    height = h;
    channels = count;
    type = imageType;
    textureDirty = true;
}

// The source must hold w x h x channels bytes and must not point into this image's own pixels,
// because allocate zeroes them before the copy. A null source leaves a zeroed picture.
void ofImage::setFromPixels(const unsigned char* source, int w, int h, int imageType) {
    allocate(w, h, imageType);
    if (source && !pixels.empty()) std::memcpy(pixels.data(), source, pixels.size());
}

// The pointer is good until the next call that resizes or clears the image. Writing through it
// does not set textureDirty, so draw uploads such changes only if the flag is set as well.
unsigned char* ofImage::getPixels() { return pixels.empty() ? nullptr : pixels.data(); }

namespace {
// The pixels of a Targa file that passed the checks before decoding, or the error line. Its
// layout is read and held to the limits again: the file may have changed since it was checked.
ofDecodedPicture decodeTarga(const std::string& path) {
    ofDecodedPicture picture;
    ofTargaLayout layout;
    std::string refusal;
    if (!ofReadTargaLayout(path, layout, refusal) ||
        !sizeWithinLimits(layout.width, layout.height, layout.bitsPerPixel, refusal) ||
        !ofDecodeTarga(path, layout, picture.pixels, picture.channels, refusal)) {
        picture = ofDecodedPicture();
        picture.error = "ofImage: refused image " + path + ": " + refusal;
        return picture;
    }
    picture.width = (int)layout.width;
    picture.height = (int)layout.height;
    return picture;
}

// The pixels of a picture file that passed the checks before decoding, or the error line.
// FreeImage's decoders may throw (std::bad_alloc for one): the caller catches.
ofDecodedPicture decodeChecked(const std::string& path, FREE_IMAGE_FORMAT format) {
    if (format == FIF_TARGA) return decodeTarga(path);
    ofDecodedPicture picture;
    std::string refusal;
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    if (!loaded) {
        picture.error = "ofImage: could not load image " + path;
        return picture;
    }
    // The decoded size is held to the limits too, should it differ from the declared one.
    if (!sizeWithinLimits(FreeImage_GetWidth(loaded), FreeImage_GetHeight(loaded), FreeImage_GetBPP(loaded), refusal)) {
        FreeImage_Unload(loaded);
        picture.error = "ofImage: refused image " + path + ": " + refusal;
        return picture;
    }
    int count = 0;
    FIBITMAP* bitmap = toDisplayableBitmap(loaded, count);
    if (bitmap != loaded) FreeImage_Unload(loaded);
    if (!bitmap) {
        picture.error = "ofImage: could not convert image " + path;
        return picture;
    }
    int w = (int)FreeImage_GetWidth(bitmap);
    int h = (int)FreeImage_GetHeight(bitmap);
    picture.pixels.assign((size_t)w * h * count, 0);
    // FreeImage stores the bottom row first and colour as B, G, R (and A) in memory.
    for (int row = 0; row < h; ++row) {
        const BYTE* source = FreeImage_GetScanLine(bitmap, h - 1 - row);
        unsigned char* dest = picture.pixels.data() + (size_t)row * w * count;
        for (int column = 0; column < w; ++column) {
            const BYTE* in = source + (size_t)column * count;
            unsigned char* out = dest + (size_t)column * count;
            if (count == 1) {
                out[0] = in[0];
            } else {
                out[0] = in[FI_RGBA_RED];
                out[1] = in[FI_RGBA_GREEN];
                out[2] = in[FI_RGBA_BLUE];
                if (count == 4) out[3] = in[FI_RGBA_ALPHA];
            }
        }
    }
    FreeImage_Unload(bitmap);
    picture.width = w;
    picture.height = h;
    picture.channels = count;
    return picture;
}
}  // namespace

ofDecodedPicture ofDecodePicture(const std::string& path) {
    ofDecodedPicture picture;
    std::string refusal;
    try {
        // A FIFO or a folder is refused before anything opens it: opening a FIFO waits for a writer.
        FREE_IMAGE_FORMAT format = ofIsReadableRegularFile(path) ? readableFormat(path) : FIF_UNKNOWN;
        switch (checkBeforeDecoding(path, format, refusal)) {
        case HeaderCheck::Unreadable: picture.error = "ofImage: could not load image " + path; break;
        case HeaderCheck::Refused: picture.error = "ofImage: refused image " + path + ": " + refusal; break;
        case HeaderCheck::Decodable: picture = decodeChecked(path, format); break;
        }
    } catch (const std::exception& thrown) {
        picture = ofDecodedPicture();
        picture.error = "ofImage: refused image " + path + ": its decoder failed (" + thrown.what() + ")";
    } catch (...) {
        picture = ofDecodedPicture();
        picture.error = "ofImage: refused image " + path + ": its decoder failed";
    }
    return picture;
}

void ofImage::startLoading(const std::string& fileName) {
    startedPath = ofToDataPath(fileName);
    const std::string path = startedPath;
    startedDecode = ofRunInBackground<ofDecodedPicture>([path] { return ofDecodePicture(path); });
}

bool ofImage::loadImage(const std::string& fileName) {
    clear();
    std::string path = ofToDataPath(fileName);
    // A decode started for this file is taken; one started for another file is dropped.
    const bool started = startedDecode.valid() && startedPath == path;
    ofDecodedPicture picture = started ? startedDecode.get() : ofDecodePicture(path);
    startedDecode = std::future<ofDecodedPicture>();
    startedPath.clear();
    if (!picture.error.empty()) {
        ofLog(OF_LOG_ERROR, "%s", picture.error.c_str());
        return false;
    }
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.empty()) return true;  // loaded, and empty
    width = picture.width;
    height = picture.height;
    channels = picture.channels;
    type = typeForChannels(channels);
    pixels = std::move(picture.pixels);
    textureDirty = true;
    return true;
}

namespace {
// The bitmap encoded in the format, in memory; empty when FreeImage cannot encode it.
std::vector<unsigned char> encodeBitmap(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap) {
    std::vector<unsigned char> encoded;
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (!memory) return encoded;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(format, bitmap, memory, 0) && FreeImage_AcquireMemory(memory, &data, &size) && data) {
        encoded.assign(data, data + size);
    }
    FreeImage_CloseMemory(memory);
    return encoded;
}

// Writes every byte, through short writes; false with errno set when a write fails.
bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        bytes += count;
        size -= (size_t)count;
    }
    return true;
}

// Creates a new, hidden file beside `path` (same folder, so a rename can take its place) and
// names it in `temporary`; -1 with errno set when none can be made. The umask applies as for any
// new file.
int createFileBeside(const std::string& path, std::string& temporary) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Puts the bytes at `path` whole or not at all: they go to a temporary file in the same folder,
// which takes the name only once written and closed without error. On failure the temporary
// file is removed, whatever stood at `path` is left as it was, and `failure` says why.
bool writeFileWhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& failure) {
    std::string temporary;
    const int fd = createFileBeside(path, temporary);
    if (fd < 0) {
        failure = std::strerror(errno);
        return false;
    }
    bool written = writeAll(fd, bytes.data(), bytes.size());
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        failure = std::strerror(error);
    }
    return written;
}
}  // namespace

bool ofImage::saveImage(const std::string& fileName, std::string* failure) {
    std::string unused;
    std::string& reason = failure ? *failure : unused;  // set when the write fails
    if (pixels.empty()) {
        reason = "the picture is empty";
        return false;
    }
    std::string path = ofToDataPath(fileName);
    FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(format)) format = FIF_BMP;
    const std::string notEncoded = std::string("the picture could not be encoded as ") + FreeImage_GetFormatFromFIF(format);
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, channels * 8);
    if (!bitmap) {
        reason = notEncoded;
        return false;
    }
    if (channels == 1) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        for (int level = 0; level < 256; ++level) {
            palette[level].rgbRed = palette[level].rgbGreen = palette[level].rgbBlue = (BYTE)level;
        }
    }
    for (int row = 0; row < height; ++row) {
        BYTE* dest = FreeImage_GetScanLine(bitmap, height - 1 - row);
        const unsigned char* source = pixels.data() + (size_t)row * width * channels;
        for (int column = 0; column < width; ++column) {
            const unsigned char* in = source + (size_t)column * channels;
            BYTE* out = dest + (size_t)column * channels;
            if (channels == 1) {
                out[0] = in[0];
            } else {
                out[FI_RGBA_RED] = in[0];
                out[FI_RGBA_GREEN] = in[1];
                out[FI_RGBA_BLUE] = in[2];
                if (channels == 4) out[FI_RGBA_ALPHA] = in[3];
            }
        }
    }
    // Formats that cannot hold this depth (JPEG and alpha, for one) get 24-bit colour.
    FIBITMAP* toSave = bitmap;
    // (FreeImage's JPEG writer says it takes 32 bits but only writes CMYK pictures that way.)
    bool jpegWithAlpha = format == FIF_JPEG && channels == 4;
    if (jpegWithAlpha || !FreeImage_FIFSupportsExportBPP(format, channels * 8)) {
        toSave = FreeImage_ConvertTo24Bits(bitmap);
        if (!toSave) {
            FreeImage_Unload(bitmap);
            reason = notEncoded;
            return false;
        }
    }
    const std::vector<unsigned char> encoded = encodeBitmap(format, toSave);
    if (toSave != bitmap) FreeImage_Unload(toSave);
    FreeImage_Unload(bitmap);
    if (encoded.empty()) {
        reason = notEncoded;
        return false;
    }
    return writeFileWhole(path, encoded, reason);
}

void ofImage::grabScreen(int x, int y, int w, int h) {
    // Unlike allocate, a bad size here leaves the current picture untouched.
    if (w <= 0 || h <= 0) return;
    allocate(w, h, OF_IMAGE_COLOR);
    ofSurfaceReadPixels(x, y, w, h, GL_RGB, pixels.data());
}

void ofImage::draw(float x, float y) { draw(x, y, (float)width, (float)height); }

void ofImage::draw(float x, float y, float w, float h) {
    if (pixels.empty()) return;
    update();
    tex.draw(x, y, w, h);
}

void ofImage::update() {
    if (pixels.empty() || !ofGLContextAlive()) return;
    if (textureDirty || !tex.bAllocated()) {
        // Colour pictures go up as opaque RGBA: the renderer keeps RGB textures as RGBA anyway,
        // and takes its own layout as a plain copy where RGB is converted pixel by pixel.
        const unsigned char* upload = pixels.data();
        GLenum format = glFormatForChannels(channels);
        static std::vector<unsigned char> widened;  // RGBA copy of an RGB picture on its way up (GL thread only)
        if (channels == 3) {
            widened.resize((size_t)width * height * 4);
            ofWidenToOpaqueRgba(pixels.data(), (size_t)width * height, widened.data());
            upload = widened.data();
            format = GL_RGBA;
        }
        if (!tex.bAllocated() || tex.getWidth() != width || tex.getHeight() != height || tex.glFormat != (int)format) {
            tex.allocate(width, height, (int)format, upload);
        } else {
            tex.loadData(upload, width, height, (int)format);
        }
        if (channels == 3) {
            widened.clear();
            widened.shrink_to_fit();
        }
        textureDirty = false;
    }
}
