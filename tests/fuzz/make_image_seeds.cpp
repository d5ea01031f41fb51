// Writes the seed files of fuzz_image into a folder: small whole pictures of each format read
// (written here by the image writer or by hand), forged headers at and past the size limits, and
// the files that once crashed a decoder or made it take gigabytes. Each seed starts with the byte
// that picks the name fuzz_image gives the file (its index in the name table there).
//   make_image_seeds tests/fuzz/image_seeds
#include "forged_pictures.h"
#include "ofImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using forged::Bytes;

// The name index fuzz_image uses for a file name's extension (png when it has none of them).
unsigned char nameIndex(const std::string& name) {
    const char* const extensions[] = {"png", "jpg", "bmp", "gif", "ppm", "wbmp", "tga", "dds"};
    std::string extension = name.substr(name.find_last_of('.') + 1);
    for (unsigned char i = 0; i < 8; ++i) {
        if (extension == extensions[i]) return i;
    }
    return 0;
}

bool writeSeed(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put((char)nameIndex(name));
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)out;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes of a string literal, zeros inside it included.
template <size_t N>
Bytes text(const char (&literal)[N]) {
    return Bytes(literal, literal + N - 1);
}

// A picture of w x h written by the image writer in the format of the name, read back as bytes.
Bytes written(const std::string& name, int w, int h, int type, int channels) {
    std::vector<unsigned char> pixels((size_t)w * h * channels);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (unsigned char)(i * 37 + 11);
    ofImage image;
    image.setFromPixels(pixels.data(), w, h, type);
    char folder[] = "/tmp/image_seeds_XXXXXX";
    if (!mkdtemp(folder)) return {};
    std::string path = std::string(folder) + "/" + name;
    Bytes bytes = image.saveImage(path) ? readFile(path) : Bytes();
    std::remove(path.c_str());
    rmdir(folder);
    return bytes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_image_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Seed {
        std::string name;
        Bytes bytes;
    };
    std::vector<Seed> seeds = {
        {"rgb.png", written("rgb.png", 5, 3, OF_IMAGE_COLOR, 3)},
        {"rgba.png", written("rgba.png", 3, 2, OF_IMAGE_COLOR_ALPHA, 4)},
        {"grey.png", written("grey.png", 4, 4, OF_IMAGE_GRAYSCALE, 1)},
        {"rgb.jpg", written("rgb.jpg", 8, 8, OF_IMAGE_COLOR, 3)},
        {"grey.jpg", written("grey.jpg", 9, 7, OF_IMAGE_GRAYSCALE, 1)},
        {"rgb.bmp", written("rgb.bmp", 3, 2, OF_IMAGE_COLOR, 3)},
        {"grey.bmp", written("grey.bmp", 3, 3, OF_IMAGE_GRAYSCALE, 1)},
        {"grey.gif", written("grey.gif", 4, 3, OF_IMAGE_GRAYSCALE, 1)},
        {"dot.gif", forged::forgedGif(1, 1, 1, 1)},
        {"screen.gif", forged::forgedGif(19557, 26213, 1, 1)},
        {"colour.ppm", text("P6\n2 1\n255\n\xff\x00\x00\x00\xff\x00")},
        {"grey_ppm.ppm", text("P5\n# grey\n3 1\n255\n\x10\x80\xf0")},
        {"ascii.ppm", text("P3\n1 2\n15\n15 0 0\n0 15 0\n")},
        {"bits.ppm", text("P4\n8 2\n\xa5\x5a")},
        {"bits_ascii.ppm", text("P1\n3 1\n1 0 1\n")},
        {"dot.wbmp", Bytes{0x00, 0x00, 0x08, 0x02, 0xF0, 0x0F}},
        {"wide.wbmp", Bytes{0x00, 0x00, 0x81, 0x80, 0x01, 0x00}},
        {"extended.wbmp", Bytes{0x00, 0xFF, 0xFF, 0x49, 0x49, 0x49, 0xFF, 0xFF}},  // looped for ever once
        {"header.bmp", forged::forgedBmp(16385, 1, 24)},
        {"core.bmp", forged::forgedCoreBmp(10799, 10799)},
        {"small.png", forged::forgedPng(1, 1, 8, 0)},
        {"side.png", forged::forgedPng(20000, 20000, 8, 6)},
    };
    // Targa of each kind read, 3 x 2 with runs and alpha; one colour-mapped picture named as a PNG.
    const std::vector<unsigned> colours = {0xFF0000FF, 0xFF0000FF, 0x00FF00FF, 0x0000FF80, 0x0000FF80, 0x0000FF80};
    const struct {
        const char* name;
        unsigned imageType, colourBits;
        bool topFirst;
    } targas[] = {
        {"rgb.tga", 2, 24, false},      {"rgba_top.tga", 2, 32, true},   {"rgb16.tga", 2, 16, false},
        {"rle_rgb.tga", 10, 24, true},  {"rle_rgba.tga", 10, 32, false}, {"rle_rgb15.tga", 10, 15, true},
        {"grey.tga", 3, 8, false},      {"grey_alpha.tga", 3, 16, true}, {"rle_grey.tga", 11, 8, true},
        {"rle_grey_alpha.tga", 11, 16, false}, {"mapped.tga", 1, 24, false}, {"mapped_rgba.tga", 1, 32, true},
        {"rle_mapped.tga", 9, 24, true}, {"rle_mapped16.tga", 9, 16, false}, {"targa.png", 9, 32, false},
    };
    for (const auto& t : targas) {
        seeds.push_back({t.name, forged::forgedTga(t.imageType, t.colourBits, t.topFirst, 3, colours)});
    }
    for (const forged::NamedFile& f : forged::picturesThatBrokeDecoders()) seeds.push_back({"bad_" + f.name, f.bytes});
    int failed = 0;
    for (const Seed& seed : seeds) {
        if (seed.bytes.empty() || !writeSeed(folder, seed.name, seed.bytes)) {
            std::fprintf(stderr, "make_image_seeds: could not make %s\n", seed.name.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
