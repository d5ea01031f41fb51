#pragma once
// Picture files of a few bytes whose headers declare a chosen size, for the loaders' size limits.
// Each is a whole header as the format lays it out; the pixels are missing or a token.
#include <cstddef>
#include <string>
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

// A 1 x 1 PNG whose text chunk, before the pixels, declares `declaredLength` bytes but holds a
// few: the file is 339 bytes long whatever the length says.
Bytes forgedPngWithLongText(unsigned declaredLength);

// An 18-byte Targa header: a run-length coded, colour-mapped 7 x 2 picture whose colour map
// (21316 entries) and 50-byte name lie past the end of the file. `extra` bytes of 0xFF follow.
Bytes forgedTgaPastItsEnd(size_t extra);

// A whole Targa file of width x (colours / width) pixels holding the colours (0xRRGGBBAA, rows
// top first), with a 3-byte name. Image types 1 and 9 store 8-bit indices into a colour map of
// `colourBits`-bit entries (in the order the colours first appear), 2 and 10 store
// `colourBits`-bit colour (15 and 16 bits keep each colour's top five bits), 3 and 11 the red byte
// as grey (with the alpha byte after it at 16 bits). Types 9-11 code runs of equal pixels in
// repeat packets and the rest in literal packets, across rows. Rows lie bottom first unless
// `topFirst`.
Bytes forgedTga(unsigned imageType, unsigned colourBits, bool topFirst, unsigned width,
                const std::vector<unsigned>& colours);

// A 128-byte DirectDraw Surface header of width x height, of bitsPerPixel uncompressed or (with
// a four-character code such as "DXT1") compressed pixels, then `pixelBytes` bytes of 0x5A.
Bytes forgedDds(unsigned width, unsigned height, unsigned bitsPerPixel, const char* fourCC, size_t pixelBytes);

// A 512-byte SGI header of width x height x channels, one byte a channel, verbatim or run-length
// coded, with no pixels after it.
Bytes forgedSgi(unsigned width, unsigned height, unsigned channels, bool runLength);

// A forged file, the name it is given and the reason the picture loader gives for refusing it.
struct NamedFile {
    std::string name;
    Bytes bytes;
    std::string refusal;
};

// Files that crashed a decoder or made one take gigabytes or seconds, some named as what they
// are not: Targa pictures whose colour map lies past the end (18 and 44 bytes), DDS and SGI
// headers of 20000 x 20000 or of a width near 2^32, a DDS header cut off at 85 bytes, a
// 339-byte PNG whose text chunk claims 1.3 GB, and a PNM whose width has 49 digits.
std::vector<NamedFile> picturesThatBrokeDecoders();

}  // namespace forged
