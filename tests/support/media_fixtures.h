#pragma once
// Small generated media files for tests: clips, sounds, a 3DS model, broken variants.
// Every function writes into a path the caller chooses (normally inside makeScratchDir())
// and returns false when the file could not be made. Generation is bounded in time.
#include <functional>
#include <string>
#include <vector>

namespace mediafix {

// A fresh empty folder under $TMPDIR (or /tmp) made with mkdtemp; "" on failure.
std::string makeScratchDir(const std::string& tag = "media");

// A scratch folder of its own for one test, removed with everything in it afterwards.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& tag) : path(makeScratchDir(tag)) {}
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;  // absolute path of the folder; "" when it could not be made
};

// Paints frame `frame` (0..frameCount-1) as tightly packed RGB rows, top row first.
using FramePainter = std::function<void(int frame, int frameCount, unsigned char* rgb, int width, int height)>;

// An MJPEG AVI clip (every frame a key frame) of frameCount frames at fps, painted by `paint`;
// withTone adds a 440 Hz sine sound track of the same length.
bool writeClip(const std::string& path, int width, int height, int frameCount, int fps,
               const FramePainter& paint, bool withTone = false);

// A clip of one flat colour.
bool writeSolidClip(const std::string& path, int width, int height, int frameCount, int fps,
                    unsigned char r, unsigned char g, unsigned char b, bool withTone = false);

// A clip whose frame i is flat (rampRed(i, n), 128, 255 - rampRed(i, n)): the red channel tells
// which frame is shown (rampFractionFromRed gives the fraction back).
bool writeRampClip(const std::string& path, int width, int height, int frameCount, int fps);
int rampRed(int frame, int frameCount);
double rampFractionFromRed(int red);  // 0 for the first frame .. 1 for the last

// A clip whose left half is red and right half blue on every frame (for row-skew checks).
bool writeSplitClip(const std::string& path, int width, int height, int frameCount, int fps);

// A sine sound of the given length; the format follows the extension: ".wav" or ".ogg".
bool writeSound(const std::string& path, double seconds, double frequency = 440.0);

// A 3DS file holding one cube (8 vertices, 12 faces, coordinates -1..1) named "cube".
// With a map name, the cube's faces use a material whose texture map has that file name.
bool write3ds(const std::string& path, const std::string& mapName = "");
std::vector<unsigned char> cube3dsBytes(const std::string& mapName = "");

// Writes bytes or text to a file.
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool writeText(const std::string& path, const std::string& text);

// Copies the first `length` bytes of src to dst (a truncated file).
bool writeTruncatedCopy(const std::string& src, const std::string& dst, long length);

// Size of a file in bytes, -1 when missing.
long fileSize(const std::string& path);

// Removes a folder and everything in it (scratch clean-up).
void removeTree(const std::string& path);

// Standard output written while `action` runs.
std::string capturedStdout(const std::function<void()>& action);

}  // namespace mediafix
