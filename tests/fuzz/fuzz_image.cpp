// Feeds arbitrary files to the picture loader: it must refuse them or decode them within the size
// limits, never crash, and decoded pixels must fill exactly the size it reports. The first byte
// picks the file's name (the format is read from the content, the name only when that fails);
// the rest is the file. Run it with -malloc_limit_mb=257 (the 256 MB limit on a picture's
// pixels, plus FreeImage's bitmap header) and -timeout=1:
//   fuzz_image -malloc_limit_mb=257 -rss_limit_mb=2048 -timeout=1 CORPUS tests/fuzz/image_seeds
#include "ofImage.h"

// The loader is compiled into this target (not taken from the uninstrumented library) so that
// the fuzzer sees its branches.
#include "../../platform/ofImage.cpp"
#include "../../platform/ofTargaPicture.cpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
// A folder of this process's own for the file each input becomes.
std::string scratchFolder() {
    char pattern[] = "/tmp/fuzz_image_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return made;
}

const char* const kNames[] = {"picture.png", "picture.jpg", "picture.bmp", "picture.gif",
                              "picture.ppm", "picture.wbmp", "picture.tga", "picture.dds"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = scratchFolder();
    if (size == 0) return 0;
    const std::string path = folder + "/" + kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 1 && std::fwrite(data + 1, 1, size - 1, file) != size - 1) std::abort();
    std::fclose(file);
    ofDecodedPicture picture = ofDecodePicture(path);
    std::remove(path.c_str());
    if (!picture.error.empty()) {
        if (!picture.pixels.empty() || picture.channels != 0) std::abort();
        return 0;
    }
    if (picture.width <= 0 || picture.height <= 0 || (unsigned)picture.width > ofMaxPictureSide ||
        (unsigned)picture.height > ofMaxPictureSide)
        std::abort();
    if (picture.channels != 1 && picture.channels != 3 && picture.channels != 4) std::abort();
    if (picture.pixels.size() != (size_t)picture.width * picture.height * picture.channels) std::abort();
    if (picture.pixels.size() > ofMaxPictureBytes) std::abort();
    return 0;
}
