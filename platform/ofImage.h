#pragma once
// A picture in memory (rows top first, 1, 3 or 4 channels) with its texture.
#include "ofConstants.h"
#include "ofTexture.h"
#include <future>
#include <string>
#include <vector>

// The largest picture loaded: a header of a few bytes can declare gigabytes of pixels.
constexpr unsigned ofMaxPictureSide = 16384;                 // pixels a side
constexpr unsigned long long ofMaxPictureBytes = 256ull << 20;  // bytes of decoded pixels

// Reads only the header of a picture file and says whether it may be decoded: its content (or,
// failing that, its name) is PNG, JPEG, BMP, GIF, PNM, WBMP or Targa, a PNG's chunks and a
// Targa's name, colour map and pixels lie inside the file, and the size it declares is within
// the limits above. When not, false and the reason in
// `refusal`. A file with no header to read passes: it is no picture, and does not load.
bool ofPictureSizeWithinLimits(const std::string& path, std::string& refusal);

// A picture file decoded away from the GL thread: the pixels, or the console line of the failure.
struct ofDecodedPicture {
    std::vector<unsigned char> pixels;  // rows top to bottom, tightly packed
    int width = 0;                      // in pixels
    int height = 0;
    int channels = 0;                   // 1, 3 or 4; 0 when the file gave no picture
    std::string error;                  // the error line loadImage prints, empty on success
};

// Decodes the picture at the path (already a data path) when ofPictureSizeWithinLimits lets it;
// touches neither OpenGL nor the console. A decoder that throws gives a refusal line.
ofDecodedPicture ofDecodePicture(const std::string& path);

class ofImage {
public:
    ofImage() = default;
    ofImage(const ofImage&) = delete;
    ofImage& operator=(const ofImage&) = delete;
    ofImage(ofImage&&) = default;             // pixels and texture move along
    ofImage& operator=(ofImage&&) = default;
    // png, jpg, bmp, gif, tga (pnm, wbmp); failure (also a refused picture) leaves an empty image
    bool loadImage(const std::string& fileName);
    // Starts decoding the file on a worker thread. The next loadImage of the same name waits
    // for that decode and takes its pixels, or prints its error, instead of decoding again.
    void startLoading(const std::string& fileName);
    // Format from the extension (BMP when it names none that can be written). The file takes its
    // name only once complete, so a failed write leaves no partial file and whatever had the name
    // stays as it was; false then, with the reason in `failure` when given.
    bool saveImage(const std::string& fileName, std::string* failure = nullptr);
    void grabScreen(int x, int y, int w, int h);   // the last frame drawn when called outside draw
    void allocate(int w, int h, int type);
    void setFromPixels(const unsigned char* pixels, int w, int h, int type);
    void clear();
    unsigned char* getPixels();                    // w x h x channels bytes, null when empty
    // Uploads the pixels when the texture is missing or older than them; the next draw would
    // otherwise. Does nothing without pixels or without a GL context.
    void update();
    void draw(float x, float y);                   // own size
    void draw(float x, float y, float w, float h); // scaled
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getChannels() const { return channels; }
    bool isEmpty() const { return pixels.empty(); }

    std::vector<unsigned char> pixels;  // rows top to bottom, tightly packed
    int width = 0;                      // picture width in pixels
    int height = 0;                     // picture height in pixels
    int channels = 0;                   // 1 grey, 3 RGB, 4 RGBA; 0 when empty
    int type = OF_IMAGE_UNDEFINED;      // ofImageType of the pixels
    ofTexture tex;                      // the pixels on the GPU, uploaded when they change
    bool textureDirty = false;          // the pixels changed since the last upload
    std::string startedPath;            // data path whose decode startLoading queued, empty when none
    std::future<ofDecodedPicture> startedDecode;  // that decode's result
};
