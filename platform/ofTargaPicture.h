#pragma once
// Targa pictures, read here rather than by FreeImage (whose decoder crashed on files of a few
// bytes): verbatim and run-length coded colour-mapped, true-colour and grey pictures, every read
// checked against the file.
#include <string>
#include <vector>

// What the 18-byte header of a Targa file declares.
struct ofTargaLayout {
    unsigned width = 0;         // in pixels
    unsigned height = 0;
    unsigned imageType = 0;     // 1 colour-mapped, 2 true-colour, 3 grey; 8 more when run-length coded
    unsigned bitsPerPixel = 0;  // of each stored pixel (an index in a colour-mapped picture)
    unsigned mapFirst = 0;      // index of the colour map's first entry
    unsigned mapLength = 0;     // entries in the colour map; 0 without one
    unsigned mapEntryBits = 0;  // bits of each colour-map entry
    unsigned descriptor = 0;    // bit 5 set: top row first; bit 4 set: right column first
    unsigned long long pixelOffset = 0;  // where the pixel data starts: after the header, name and map
};

// Reads the header of the Targa file at the path. False, with the reason in `refusal`, for a kind
// of Targa not read, a picture of no pixels, or a name, colour map or (verbatim) pixel data that
// would run past the end of the file.
bool ofReadTargaLayout(const std::string& path, ofTargaLayout& layout, std::string& refusal);

// Decodes the pixels of a Targa file whose layout ofReadTargaLayout gave: rows top first, 1 (grey),
// 3 (RGB) or 4 (RGBA) channels. False, with the reason in `failure`, when the pixel data ends
// early or a pixel names a colour outside the colour map.
bool ofDecodeTarga(const std::string& path, const ofTargaLayout& layout, std::vector<unsigned char>& pixels,
                   int& channels, std::string& failure);
