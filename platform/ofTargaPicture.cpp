#include "ofTargaPicture.h"

#include <cstdio>
#include <memory>

namespace {
constexpr unsigned kHeaderBytes = 18;     // the fixed header before the name
constexpr unsigned kLongestPacket = 128;  // pixels one run-length packet covers at most

unsigned little16(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

unsigned bytesFor(unsigned bits) { return (bits + 7) / 8; }

// Verbatim (1-3) and run-length coded (9-11) colour-mapped, true-colour and grey pictures.
bool imageTypeRead(unsigned imageType) { return (imageType >= 1 && imageType <= 3) || (imageType >= 9 && imageType <= 11); }

// The kind of picture an image type holds (1 colour-mapped, 2 true-colour, 3 grey), verbatim or coded.
unsigned kindOf(unsigned imageType) { return imageType & 7; }

bool runLengthCoded(unsigned imageType) { return (imageType & 8) != 0; }

// Bits a stored pixel may have in each kind: an 8- or 16-bit index, 15- to 32-bit colour, 8-bit
// grey or grey and alpha.
bool pixelBitsRead(unsigned kind, unsigned bits) {
    if (kind == 2) return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    return bits == 8 || bits == 16;
}

bool colourBitsRead(unsigned bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Channels of the decoded picture: alpha with 32-bit colour or with grey and alpha.
int channelsOf(const ofTargaLayout& layout) {
    switch (kindOf(layout.imageType)) {
    case 1: return layout.mapEntryBits == 32 ? 4 : 3;
    case 2: return layout.bitsPerPixel == 32 ? 4 : 3;
    default: return layout.bitsPerPixel == 8 ? 1 : 4;
    }
}

// A Targa colour of 15, 16, 24 or 32 bits (blue first, low byte first) as RGB or RGBA.
void colourToRgb(const unsigned char* stored, unsigned bits, int channels, unsigned char* out) {
    unsigned char alpha = 255;
    if (bits <= 16) {
        unsigned value = little16(stored);
        auto widen = [](unsigned five) { return (unsigned char)((five << 3) | (five >> 2)); };
        out[0] = widen((value >> 10) & 31);
        out[1] = widen((value >> 5) & 31);
        out[2] = widen(value & 31);
    } else {
        out[0] = stored[2];
        out[1] = stored[1];
        out[2] = stored[0];
        if (bits == 32) alpha = stored[3];
    }
    if (channels == 4) out[3] = alpha;
}

// The size of the open file in bytes; -1 when it cannot be told.
long long fileSizeOf(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long long size = std::ftell(file);
    std::rewind(file);
    return size;
}

// The reason the header's fields are not a Targa picture read here; empty when they are one.
std::string unreadFields(const ofTargaLayout& layout, unsigned mapType) {
    char text[128];
    const unsigned kind = kindOf(layout.imageType);
    if (!imageTypeRead(layout.imageType)) {
        std::snprintf(text, sizeof text, "its Targa image type is %u, which is not read", layout.imageType);
    } else if (mapType > 1) {
        std::snprintf(text, sizeof text, "its Targa colour-map type is %u, which is not read", mapType);
    } else if (kind == 1 && (mapType == 0 || layout.mapLength == 0)) {
        std::snprintf(text, sizeof text, "its Targa header declares colour-mapped pixels and no colour map");
    } else if (kind == 1 && !colourBitsRead(layout.mapEntryBits)) {
        std::snprintf(text, sizeof text, "its Targa colour map has %u-bit entries, which are not read",
                      layout.mapEntryBits);
    } else if (!pixelBitsRead(kind, layout.bitsPerPixel)) {
        std::snprintf(text, sizeof text, "its Targa header gives %u bits a pixel for image type %u, which is not read",
                      layout.bitsPerPixel, layout.imageType);
    } else if (layout.width == 0 || layout.height == 0) {
        std::snprintf(text, sizeof text, "its Targa header declares %u x %u pixels", layout.width, layout.height);
    } else {
        return "";
    }
    return text;
}

// The fewest bytes the pixel data can take: all of it when verbatim, else one packet of a header
// and one pixel for each longest run.
unsigned long long leastPixelBytes(const ofTargaLayout& layout) {
    const unsigned long long count = (unsigned long long)layout.width * layout.height;
    const unsigned stored = bytesFor(layout.bitsPerPixel);
    if (!runLengthCoded(layout.imageType)) return count * stored;
    return (count + kLongestPacket - 1) / kLongestPacket * (1 + stored);
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<FILE, FileCloser>;

// Places the stored pixels, in the order the file holds them, into the decoded picture: rows
// bottom first unless the descriptor says top first, columns left first unless it says right first.
class PixelPlacer {
public:
    PixelPlacer(const ofTargaLayout& layout, const std::vector<unsigned char>& palette, int channels,
                std::vector<unsigned char>& pixels)
        : layout(layout), palette(palette), channels(channels), pixels(pixels),
          stored(bytesFor(layout.bitsPerPixel)), left((unsigned long long)layout.width * layout.height) {}

    unsigned long long pixelsLeft() const { return left; }
    unsigned storedBytes() const { return stored; }

    // Places the next pixel; false when it is an index outside the colour map.
    bool place(const unsigned char* pixel) {
        const unsigned row = (layout.descriptor & 0x20) ? fileRow : layout.height - 1 - fileRow;
        const unsigned column = (layout.descriptor & 0x10) ? layout.width - 1 - fileColumn : fileColumn;
        unsigned char* out = pixels.data() + ((size_t)row * layout.width + column) * channels;
        switch (kindOf(layout.imageType)) {
        case 1: {
            const unsigned index = stored == 1 ? pixel[0] : little16(pixel);
            if (index < layout.mapFirst || index - layout.mapFirst >= layout.mapLength) {
                badIndex = index;
                indexRefused = true;
                return false;
            }
            const unsigned char* colour = palette.data() + (size_t)(index - layout.mapFirst) * channels;
            for (int c = 0; c < channels; ++c) out[c] = colour[c];
            break;
        }
        case 2: colourToRgb(pixel, layout.bitsPerPixel, channels, out); break;
        default:
            out[0] = pixel[0];
            if (channels == 4) {
                out[1] = out[2] = pixel[0];
                out[3] = pixel[1];
            }
        }
        --left;
        if (++fileColumn == layout.width) {
            fileColumn = 0;
            ++fileRow;
        }
        return true;
    }

    bool indexRefused = false;  // place met an index outside the colour map
    unsigned badIndex = 0;      // that index

private:
    const ofTargaLayout& layout;
    const std::vector<unsigned char>& palette;  // the colour map as RGB or RGBA, from its first entry
    const int channels;
    std::vector<unsigned char>& pixels;
    const unsigned stored;       // bytes of each stored pixel
    unsigned long long left;     // pixels not placed yet
    unsigned fileRow = 0;        // row of the next pixel as the file counts them
    unsigned fileColumn = 0;
};

// Reads the colour map (which follows the name) as RGB or RGBA entries; false when the file ends first.
bool readPalette(FILE* file, const ofTargaLayout& layout, int channels, std::vector<unsigned char>& palette) {
    const unsigned entryBytes = bytesFor(layout.mapEntryBits);
    std::vector<unsigned char> entries((size_t)layout.mapLength * entryBytes);
    const long mapOffset = (long)(layout.pixelOffset - entries.size());
    if (std::fseek(file, mapOffset, SEEK_SET) != 0 ||
        std::fread(entries.data(), 1, entries.size(), file) != entries.size())
        return false;
    palette.resize((size_t)layout.mapLength * channels);
    for (unsigned i = 0; i < layout.mapLength; ++i) {
        colourToRgb(entries.data() + (size_t)i * entryBytes, layout.mapEntryBits, channels,
                    palette.data() + (size_t)i * channels);
    }
    return true;
}

// Reads `count` stored pixels and places them; false when the file ends first or a pixel is refused.
bool placeVerbatim(FILE* file, PixelPlacer& placer, unsigned long long count, std::vector<unsigned char>& buffer) {
    buffer.resize((size_t)count * placer.storedBytes());
    if (std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size()) return false;
    for (size_t offset = 0; offset < buffer.size(); offset += placer.storedBytes()) {
        if (!placer.place(buffer.data() + offset)) return false;
    }
    return true;
}

// Verbatim pixels, a row at a time.
bool placeRows(FILE* file, const ofTargaLayout& layout, PixelPlacer& placer) {
    std::vector<unsigned char> row;
    for (unsigned y = 0; y < layout.height; ++y) {
        if (!placeVerbatim(file, placer, layout.width, row)) return false;
    }
    return true;
}

// Run-length packets: a header byte whose top bit says one pixel repeated and whose low seven
// bits give the count less one. A packet running past the last pixel is cut there.
bool placePackets(FILE* file, PixelPlacer& placer) {
    std::vector<unsigned char> pixel;
    while (placer.pixelsLeft() > 0) {
        const int header = std::fgetc(file);
        if (header == EOF) return false;
        unsigned long long count = (unsigned long long)(header & 0x7F) + 1;
        if (count > placer.pixelsLeft()) count = placer.pixelsLeft();
        if (!(header & 0x80)) {
            if (!placeVerbatim(file, placer, count, pixel)) return false;
            continue;
        }
        if (!placeVerbatim(file, placer, 1, pixel)) return false;
        for (unsigned long long i = 1; i < count; ++i) {
            if (!placer.place(pixel.data())) return false;
        }
    }
    return true;
}
}  // namespace

bool ofReadTargaLayout(const std::string& path, ofTargaLayout& layout, std::string& refusal) {
    OpenFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        refusal = "its Targa header cannot be read";
        return false;
    }
    const long long fileSize = fileSizeOf(file.get());
    unsigned char header[kHeaderBytes];
    if (fileSize < (long long)kHeaderBytes || std::fread(header, 1, kHeaderBytes, file.get()) != kHeaderBytes) {
        refusal = "the file ends inside its Targa header";
        return false;
    }
    const unsigned nameLength = header[0];
    const unsigned mapType = header[1];
    layout.imageType = header[2];
    layout.mapFirst = little16(header + 3);
    layout.mapLength = mapType == 1 ? little16(header + 5) : 0;
    layout.mapEntryBits = header[7];
    layout.width = little16(header + 12);
    layout.height = little16(header + 14);
    layout.bitsPerPixel = header[16];
    layout.descriptor = header[17];
    refusal = unreadFields(layout, mapType);
    if (!refusal.empty()) return false;
    // A true-colour or grey picture may carry a colour map too: it is skipped.
    const unsigned long long mapBytes = (unsigned long long)layout.mapLength * bytesFor(layout.mapEntryBits);
    layout.pixelOffset = kHeaderBytes + nameLength + mapBytes;
    const unsigned long long declared = layout.pixelOffset + leastPixelBytes(layout);
    if (declared > (unsigned long long)fileSize) {
        char text[96];
        std::snprintf(text, sizeof text, "a Targa header declares %llu bytes, more than the file holds", declared);
        refusal = text;
        return false;
    }
    return true;
}

bool ofDecodeTarga(const std::string& path, const ofTargaLayout& layout, std::vector<unsigned char>& pixels,
                   int& channels, std::string& failure) {
    OpenFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        failure = "its Targa pixels cannot be read";
        return false;
    }
    channels = channelsOf(layout);
    std::vector<unsigned char> palette;
    if (kindOf(layout.imageType) == 1 && !readPalette(file.get(), layout, channels, palette)) {
        failure = "its Targa colour map ends before its last entry";
        return false;
    }
    pixels.assign((size_t)layout.width * layout.height * channels, 0);
    PixelPlacer placer(layout, palette, channels, pixels);
    bool placed = std::fseek(file.get(), (long)layout.pixelOffset, SEEK_SET) == 0 &&
                  (runLengthCoded(layout.imageType) ? placePackets(file.get(), placer)
                                                    : placeRows(file.get(), layout, placer));
    if (placed) return true;
    char text[96];
    if (placer.indexRefused) {
        std::snprintf(text, sizeof text, "a Targa pixel names colour %u, outside its colour map", placer.badIndex);
    } else {
        std::snprintf(text, sizeof text, "its Targa pixel data ends before its last pixel");
    }
    failure = text;
    pixels.clear();
    channels = 0;
    return false;
}
