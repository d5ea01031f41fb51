#include "forged_pictures.h"

#include <algorithm>

namespace forged {
namespace {

// Appends value as count bytes, least significant first.
void putLittle(Bytes& bytes, unsigned value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back((unsigned char)(value >> (8 * i)));
}

// Appends value as count bytes, most significant first.
void putBig(Bytes& bytes, unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) bytes.push_back((unsigned char)(value >> (8 * i)));
}

// The CRC-32 of PNG chunks over bytes[from..end).
unsigned crc32Of(const Bytes& bytes, size_t from) {
    unsigned crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

Bytes forgedBmp(unsigned width, unsigned height, unsigned bitsPerPixel) {
    Bytes bytes = {'B', 'M'};
    putLittle(bytes, 54, 4);  // file size (as if there were no pixels)
    putLittle(bytes, 0, 4);
    putLittle(bytes, 54, 4);  // pixels start here
    putLittle(bytes, 40, 4);
    putLittle(bytes, width, 4);
    putLittle(bytes, height, 4);
    putLittle(bytes, 1, 2);
    putLittle(bytes, bitsPerPixel, 2);
    for (int i = 0; i < 6; ++i) putLittle(bytes, 0, 4);
    return bytes;
}

Bytes forgedCoreBmp(unsigned width, unsigned height) {
    Bytes bytes = {'B', 'M'};
    putLittle(bytes, 26, 4);
    putLittle(bytes, 0, 4);
    putLittle(bytes, 26, 4);
    putLittle(bytes, 12, 4);
    putLittle(bytes, width, 2);
    putLittle(bytes, height, 2);
    putLittle(bytes, 1, 2);
    putLittle(bytes, 24, 2);
    return bytes;
}

Bytes forgedGif(unsigned screenWidth, unsigned screenHeight, unsigned frameWidth, unsigned frameHeight) {
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
    putLittle(bytes, screenWidth, 2);
    putLittle(bytes, screenHeight, 2);
    for (unsigned char b : {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}) bytes.push_back(b);
    for (unsigned char b : {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00}) bytes.push_back(b);
    bytes.push_back(0x2C);
    putLittle(bytes, 0, 4);
    putLittle(bytes, frameWidth, 2);
    putLittle(bytes, frameHeight, 2);
    for (unsigned char b : {0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B}) bytes.push_back(b);
    return bytes;
}


namespace {
// Appends a PNG chunk of the type holding data, declaring its own length.
void putPngChunk(Bytes& bytes, const char* type, const Bytes& data) {
    putBig(bytes, (unsigned)data.size(), 4);
    size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    putBig(bytes, crc32Of(bytes, start), 4);
}

// The PNG signature and an IHDR chunk.
Bytes pngHead(unsigned width, unsigned height, unsigned depth, unsigned colourType) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig(header, width, 4);
    putBig(header, height, 4);
    for (unsigned b : {depth, colourType, 0u, 0u, 0u}) header.push_back((unsigned char)b);
    putPngChunk(bytes, "IHDR", header);
    return bytes;
}

// An IDAT holding an empty zlib stream, then IEND.
void putPngTail(Bytes& bytes) {
    putPngChunk(bytes, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    putPngChunk(bytes, "IEND", {});
}
}  // namespace

Bytes forgedPng(unsigned width, unsigned height, unsigned depth, unsigned colourType) {
    Bytes bytes = pngHead(width, height, depth, colourType);
    putPngTail(bytes);
    return bytes;
}

Bytes forgedPngWithLongText(unsigned declaredLength) {
    Bytes bytes = pngHead(1, 1, 8, 0);
    putBig(bytes, declaredLength, 4);
    for (char c : {'t', 'E', 'X', 't'}) bytes.push_back((unsigned char)c);
    const char keyword[] = "Comment";
    bytes.insert(bytes.end(), keyword, keyword + sizeof keyword);  // with its terminating zero
    while (bytes.size() < 339 - 12 - 45) bytes.push_back('x');
    putPngTail(bytes);  // read as part of the text
    while (bytes.size() < 339) bytes.push_back('x');
    return bytes;
}

Bytes forgedTgaPastItsEnd(size_t extra) {
    Bytes bytes;
    bytes.push_back(50);       // length of the picture's name
    bytes.push_back(1);        // a colour map is present
    bytes.push_back(9);        // run-length coded, colour-mapped
    putLittle(bytes, 0, 2);    // first colour-map entry
    putLittle(bytes, 0x5344, 2);  // colour-map entries
    bytes.push_back(32);       // bits per colour-map entry
    putLittle(bytes, 124, 2);  // x origin
    putLittle(bytes, 0, 2);    // y origin
    putLittle(bytes, 7, 2);    // width
    putLittle(bytes, 2, 2);    // height
    bytes.push_back(8);        // bits per pixel
    bytes.push_back(0xD6);     // descriptor
    bytes.insert(bytes.end(), extra, 0xFF);
    return bytes;
}

namespace {
// A colour (0xRRGGBBAA) stored as Targa keeps it at that depth: blue first, low byte first.
void putTgaColour(Bytes& bytes, unsigned colour, unsigned bits) {
    const unsigned r = colour >> 24, g = (colour >> 16) & 0xFF, b = (colour >> 8) & 0xFF, a = colour & 0xFF;
    if (bits <= 16) {
        putLittle(bytes, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3), 2);
        return;
    }
    for (unsigned channel : {b, g, r}) bytes.push_back((unsigned char)channel);
    if (bits == 32) bytes.push_back((unsigned char)a);
}

// Run-length packets of the stored pixels, each `size` bytes: runs of two or more equal pixels
// repeat one, the rest go verbatim; 128 pixels a packet at most.
Bytes tgaPackets(const Bytes& stored, size_t size) {
    Bytes packed;
    const size_t count = stored.size() / size;
    auto same = [&](size_t i, size_t j) { return std::equal(&stored[i * size], &stored[i * size] + size, &stored[j * size]); };
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) ++run;
        if (run >= 2) {
            packed.push_back((unsigned char)(0x80 | (run - 1)));
            packed.insert(packed.end(), &stored[i * size], &stored[i * size] + size);
            i += run;
            continue;
        }
        size_t literal = 1;
        while (i + literal < count && literal < 128 && !(i + literal + 1 < count && same(i + literal, i + literal + 1)))
            ++literal;
        packed.push_back((unsigned char)(literal - 1));
        packed.insert(packed.end(), &stored[i * size], &stored[(i + literal) * size]);
        i += literal;
    }
    return packed;
}
}  // namespace

Bytes forgedTga(unsigned imageType, unsigned colourBits, bool topFirst, unsigned width,
                const std::vector<unsigned>& colours) {
    const unsigned kind = imageType & 7;
    const unsigned height = (unsigned)colours.size() / width;
    std::vector<unsigned> map;  // the distinct colours, for a colour-mapped picture
    Bytes stored;               // the pixels as the file orders them
    for (unsigned fileRow = 0; fileRow < height; ++fileRow) {
        const unsigned row = topFirst ? fileRow : height - 1 - fileRow;
        for (unsigned x = 0; x < width; ++x) {
            const unsigned colour = colours[row * width + x];
            if (kind == 1) {
                size_t index = std::find(map.begin(), map.end(), colour) - map.begin();
                if (index == map.size()) map.push_back(colour);
                stored.push_back((unsigned char)index);
            } else if (kind == 2) {
                putTgaColour(stored, colour, colourBits);
            } else {
                stored.push_back((unsigned char)(colour >> 24));
                if (colourBits == 16) stored.push_back((unsigned char)colour);
            }
        }
    }
    const unsigned pixelBits = kind == 1 ? 8 : colourBits;
    Bytes bytes;
    bytes.push_back(3);  // length of the picture's name
    bytes.push_back(kind == 1 ? 1 : 0);
    bytes.push_back((unsigned char)imageType);
    putLittle(bytes, 0, 2);
    putLittle(bytes, (unsigned)map.size(), 2);
    bytes.push_back(kind == 1 ? (unsigned char)colourBits : 0);
    putLittle(bytes, 0, 4);  // origin
    putLittle(bytes, width, 2);
    putLittle(bytes, height, 2);
    bytes.push_back((unsigned char)pixelBits);
    const unsigned alphaBits = (kind == 2 && colourBits == 32) || (kind == 3 && colourBits == 16) ? 8 : 0;
    bytes.push_back((unsigned char)((topFirst ? 0x20 : 0) | alphaBits));
    for (char c : {'t', 'g', 'a'}) bytes.push_back((unsigned char)c);
    for (unsigned colour : map) putTgaColour(bytes, colour, colourBits);
    const Bytes pixels = imageType & 8 ? tgaPackets(stored, (pixelBits + 7) / 8) : stored;
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

Bytes forgedDds(unsigned width, unsigned height, unsigned bitsPerPixel, const char* fourCC, size_t pixelBytes) {
    Bytes bytes = {'D', 'D', 'S', ' '};
    putLittle(bytes, 124, 4);     // header size
    putLittle(bytes, 0x100F, 4);  // caps, height, width, pitch and pixel format are given
    putLittle(bytes, height, 4);
    putLittle(bytes, width, 4);
    putLittle(bytes, (width * bitsPerPixel + 7) / 8, 4);  // pitch
    putLittle(bytes, 0, 4);       // depth
    putLittle(bytes, 0, 4);       // mipmap count
    bytes.insert(bytes.end(), 44, 0);
    putLittle(bytes, 32, 4);      // pixel format size
    putLittle(bytes, fourCC ? 0x4 : 0x41, 4);  // compressed, or RGB with alpha
    for (int i = 0; i < 4; ++i) bytes.push_back(fourCC ? (unsigned char)fourCC[i] : 0);
    putLittle(bytes, bitsPerPixel, 4);
    for (unsigned mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) putLittle(bytes, mask, 4);
    putLittle(bytes, 0x1000, 4);  // a texture
    bytes.insert(bytes.end(), 16, 0);
    bytes.insert(bytes.end(), pixelBytes, 0x5A);
    return bytes;
}

Bytes forgedSgi(unsigned width, unsigned height, unsigned channels, bool runLength) {
    Bytes bytes;
    putBig(bytes, 474, 2);         // magic
    bytes.push_back(runLength ? 1 : 0);
    bytes.push_back(1);            // bytes a channel
    putBig(bytes, 3, 2);           // dimensions
    putBig(bytes, width, 2);
    putBig(bytes, height, 2);
    putBig(bytes, channels, 2);
    putBig(bytes, 0, 4);           // smallest pixel value
    putBig(bytes, 255, 4);         // largest
    bytes.resize(512, 0);
    return bytes;
}

std::vector<NamedFile> picturesThatBrokeDecoders() {
    const std::string targa = "a Targa header declares 85334 bytes, more than the file holds";
    const std::string dds = "it is a DDS picture, a format not read";
    const std::string sgi = "it is a SGI picture, a format not read";
    Bytes cutOff = forgedDds(20000, 20000, 32, nullptr, 0);
    cutOff.resize(85);  // the header ends before its pixel format
    const std::string digits = "P4" + std::string(49, '9') + "\n8 2\n\xa5\x5a";  // a width of 49 digits
    const Bytes pnmWithLongWidth(digits.begin(), digits.end());
    return {
        {"zz.png", forgedTgaPastItsEnd(0), targa},
        {"map.jpg", forgedTgaPastItsEnd(26), targa},
        {"narrow.dds", forgedDds(0xFFFFFFF0u, 4, 32, nullptr, 102), dds},
        {"square.dds", forgedDds(20000, 20000, 32, nullptr, 0), dds},
        {"packed.png", forgedDds(20000, 20000, 0, "DXT5", 49), dds},
        {"short.dds", cutOff, dds},
        {"square.sgi", forgedSgi(20000, 20000, 4, false), sgi},
        {"colour.bmp", forgedSgi(20000, 20000, 3, false), sgi},
        {"text.png", forgedPngWithLongText(0x50000000u), "a PNG chunk declares 1342177280 bytes, more than the file holds"},
        {"digits.ppm", pnmWithLongWidth, "it declares 4294967295 x 8 pixels, more than 16384 a side or 256 MB"},
    };
}

}  // namespace forged
