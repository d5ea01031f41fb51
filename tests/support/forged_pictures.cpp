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


Bytes forgedPng(unsigned width, unsigned height, unsigned depth, unsigned colourType) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const Bytes& data) {
        putBig(bytes, (unsigned)data.size(), 4);
        size_t start = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        putBig(bytes, crc32Of(bytes, start), 4);
    };
    Bytes header;
    putBig(header, width, 4);
    putBig(header, height, 4);
    for (unsigned b : {depth, colourType, 0u, 0u, 0u}) header.push_back((unsigned char)b);
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return bytes;
}

}  // namespace forged
