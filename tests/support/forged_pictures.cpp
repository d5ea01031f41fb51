#include "forged_pictures.h"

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
    const std::string targa = "it is a TARGA picture, a format not read";
    const std::string dds = "it is a DDS picture, a format not read";
    const std::string sgi = "it is a SGI picture, a format not read";
    Bytes cutOff = forgedDds(20000, 20000, 32, nullptr, 0);
    cutOff.resize(85);  // the header ends before its pixel format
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
    };
}

}  // namespace forged
