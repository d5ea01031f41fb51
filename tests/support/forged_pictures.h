#pragma once
// Picture files of a few bytes whose headers declare a chosen size, for the loaders' size limits.
// Each is a whole header as the format lays it out; the pixels are missing or a token.
#include <cstddef>
#include <vector>

namespace forged {

using Bytes = std::vector<unsigned char>;

// A BMP file and info header (54 bytes) declaring the size, with no pixels after it.
Bytes forgedBmp(unsigned width, unsigned height, unsigned bitsPerPixel);

// A 26-byte BMP with the old core header (16-bit sides) and a 24-bit depth, no pixels.
Bytes forgedCoreBmp(unsigned width, unsigned height);

// A GIF with a two-colour table, a graphic control extension and one frame of frameWidth x
// frameHeight whose pixel data is a single cleared code: a whole, valid 1 x 1 GIF at sizes 1.
Bytes forgedGif(unsigned screenWidth, unsigned screenHeight, unsigned frameWidth, unsigned frameHeight);

// A PNG signature, an IHDR declaring the size, depth and colour type, an IDAT holding an empty
// zlib stream, and IEND.
Bytes forgedPng(unsigned width, unsigned height, unsigned depth, unsigned colourType);

}  // namespace forged
