/*
 * Builds test media from nothing: clips and sounds come out of GStreamer pipelines described as
 * text, while the 3DS model is put together byte by byte in memory. The clip helpers differ only
 * in the painter they hand to writeClip, which pushes the painted frames into its pipeline;
 * writeSound lets a test source make the samples. Both then wait in runToEnd and report success
 * only for a clean end that left a non-empty file. The model's chunks are built from the innermost
 * outwards, because a chunk's length is known only once its body is complete.
 */
#include "media_fixtures.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mediafix {
namespace {
// Longest a generator pipeline may run before it is given up.
constexpr GstClockTime GenerateTimeout = 60 * GST_SECOND;

// Must run before any other GStreamer call, so both pipeline builders call it ahead of
// gst_parse_launch; the flag makes later calls return at once.
void initGst() {
    static bool done = false;
    if (!done) {
        gst_init(nullptr, nullptr);
        done = true;
    }
}

// Runs the pipeline until end of stream or error (bounded); true on a clean end.
bool runToEnd(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    // Blocks until one of the two messages arrives. A null message means the time ran out, which
    // counts as failure but prints nothing.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, GenerateTimeout,
                                                     (GstMessageType)(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message != nullptr && !ok) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        std::fprintf(stderr, "media fixture: %s\n", error ? error->message : "error");
        if (error) g_error_free(error);
    }
    if (message != nullptr) gst_message_unref(message);
    gst_object_unref(bus);
    // Stops the streaming threads and closes the output file, so callers can measure the file
    // next. GStreamer also wants an element in this state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return ok;
}

// Low byte first, as 3DS files store numbers: 0x4110 goes out as 10 41.
void putU16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back((unsigned char)(value & 0xff));
    out.push_back((unsigned char)((value >> 8) & 0xff));
}

void putU32(std::vector<unsigned char>& out, unsigned value) {
    for (int i = 0; i < 4; ++i) out.push_back((unsigned char)((value >> (8 * i)) & 0xff));
}

void putFloat(std::vector<unsigned char>& out, float value) {
    unsigned bits;
    // Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is written as
    // 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    putU32(out, bits);
}

// A chunk: id, total length (header included), body.
std::vector<unsigned char> chunk(unsigned id, const std::vector<unsigned char>& body) {
    std::vector<unsigned char> out;
    putU16(out, id);
    // The 6 is the header itself, 2 bytes of id and 4 of length, so a 4-byte body gives a length
    // of 10.
    putU32(out, (unsigned)(body.size() + 6));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Called by nftw for each entry. A non-zero result ends the walk, so the first entry that cannot
// be removed stops the clean-up there.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }
}  // namespace

std::string makeScratchDir(const std::string& tag) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base ? base : "/tmp") + "/ondaluz-" + tag + "-XXXXXX";
    // mkdtemp writes the chosen name over the X characters in place, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return "";
    return std::string(buffer.data());
}

ScratchFolder::~ScratchFolder() {
    if (!path.empty()) removeTree(path);
}

bool writeClip(const std::string& path, int width, int height, int frameCount, int fps, const FramePainter& paint,
               bool withTone) {
    if (width <= 0 || height <= 0 || frameCount <= 0 || fps <= 0) return false;
    initGst();
    std::string description =
        "appsrc name=frames format=time ! videoconvert ! jpegenc quality=95 ! avimux name=mux ! filesink name=out";
    // The second branch ends in "mux.", which links the tone to the muxer already named in the
    // first branch, so both streams share one file.
    if (withTone) description += " audiotestsrc name=tone wave=sine freq=440 ! audioconvert ! audio/x-raw,rate=44100 ! mux.";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    // gst_parse_launch can report an error and still return a partly built pipeline, so both are
    // released here.
    if (error != nullptr) {
        std::fprintf(stderr, "media fixture: %s\n", error->message);
        g_error_free(error);
        if (pipeline) gst_object_unref(pipeline);
        return false;
    }
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(out, "location", path.c_str(), nullptr);
    gst_object_unref(out);
    if (withTone) {
        GstElement* tone = gst_bin_get_by_name(GST_BIN(pipeline), "tone");
        int samplesPerBuffer = 441;  // 10 ms per buffer at 44100 Hz
        // Gives the tone the clip's length in 10 ms buffers, rounded: 30 frames at 25 fps last 1.2
        // s, so 120 buffers. Without a limit the tone would never end, and neither would the
        // pipeline.
        int buffers = (int)((double)frameCount / fps * 100.0 + 0.5);
        g_object_set(tone, "samplesperbuffer", samplesPerBuffer, "num-buffers", buffers, nullptr);
        gst_object_unref(tone);
    }
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "frames");
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_RGB, width, height);
    GST_VIDEO_INFO_FPS_N(&info) = fps;
    GST_VIDEO_INFO_FPS_D(&info) = 1;
    GstCaps* caps = gst_video_info_to_caps(&info);
    // Raw bytes carry no format of their own, so the source must have its caps before the first
    // buffer is pushed. The property keeps its own reference, hence the unref after it.
    g_object_set(source, "caps", caps, nullptr);
    gst_caps_unref(caps);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    std::vector<unsigned char> packed((size_t)width * height * 3);
    int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
    bool pushed = true;
    for (int i = 0; i < frameCount && pushed; ++i) {
        paint(i, frameCount, packed.data(), width, height);
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        // GStreamer's RGB rows are padded to 4 bytes.
        for (int row = 0; row < height; ++row)
            std::memcpy(map.data + (size_t)row * stride, packed.data() + (size_t)row * width * 3, (size_t)width * 3);
        gst_buffer_unmap(buffer, &map);
        // Computed from the frame index, not by adding up durations, so rounding does not build
        // up: at 30 fps frame 30 falls on exactly 1 s, while 30 durations of 33333333 ns would
        // fall 10 ns short.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(i, GST_SECOND, fps);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, fps);
        // The push takes over the buffer, whatever it returns, so there is no unref here. A
        // refused buffer ends the loop and makes the clip fail.
        pushed = gst_app_src_push_buffer(GST_APP_SRC(source), buffer) == GST_FLOW_OK;
    }
    // Tells the muxer that no more frames will come; otherwise runToEnd would wait for its whole
    // timeout.
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);
    bool ok = pushed && runToEnd(pipeline);
    gst_object_unref(pipeline);
    return ok && fileSize(path) > 0;
}

bool writeSolidClip(const std::string& path, int width, int height, int frameCount, int fps, unsigned char r,
                    unsigned char g, unsigned char b, bool withTone) {
    return writeClip(
        path, width, height, frameCount, fps,
        [r, g, b](int, int, unsigned char* rgb, int w, int h) {
            for (int i = 0; i < w * h; ++i) {
                rgb[3 * i] = r;
                rgb[3 * i + 1] = g;
                rgb[3 * i + 2] = b;
            }
        },
        withTone);
}

// Integer division rounds down: 5 frames give 0, 63, 127, 191 and 255. Beyond 256 frames some
// neighbours share a value. A single frame gives 0, which also avoids dividing by zero.
int rampRed(int frame, int frameCount) { return frameCount <= 1 ? 0 : frame * 255 / (frameCount - 1); }

// Inherits the rounding of rampRed: the middle of 5 frames has red 127 and gives about 0.498, so
// compare with a tolerance.
double rampFractionFromRed(int red) { return red / 255.0; }

bool writeRampClip(const std::string& path, int width, int height, int frameCount, int fps) {
    return writeClip(path, width, height, frameCount, fps, [](int frame, int count, unsigned char* rgb, int w, int h) {
        unsigned char red = (unsigned char)rampRed(frame, count);
        for (int i = 0; i < w * h; ++i) {
            rgb[3 * i] = red;
            rgb[3 * i + 1] = 128;
            rgb[3 * i + 2] = (unsigned char)(255 - red);
        }
    });
}

bool writeSplitClip(const std::string& path, int width, int height, int frameCount, int fps) {
    return writeClip(path, width, height, frameCount, fps, [](int, int, unsigned char* rgb, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = rgb + ((size_t)y * w + x) * 3;
                // With an odd width the middle column is blue: at width 5, columns 0 and 1 are red
                // and 2 to 4 blue.
                bool left = x < w / 2;
                p[0] = left ? 255 : 0;
                p[1] = 0;
                p[2] = left ? 0 : 255;
            }
    });
}

bool writeSound(const std::string& path, double seconds, double frequency) {
    initGst();
    // The match is exact and case-sensitive; a path with any other ending gets WAV data.
    bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    std::string description = "audiotestsrc name=tone wave=sine ! audioconvert ! audio/x-raw,rate=44100,channels=2 ! ";
    description += ogg ? "vorbisenc ! oggmux" : "wavenc";
    description += " ! filesink name=out";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (error != nullptr) {
        g_error_free(error);
        if (pipeline) gst_object_unref(pipeline);
        return false;
    }
    GstElement* tone = gst_bin_get_by_name(GST_BIN(pipeline), "tone");
    // The caps fix the rate at 44100 and audioconvert does not resample, so 441 samples last 10
    // ms: 0.25 s becomes 25 buffers.
    g_object_set(tone, "freq", frequency, "samplesperbuffer", 441, "num-buffers", (int)(seconds * 100.0 + 0.5), nullptr);
    gst_object_unref(tone);
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(out, "location", path.c_str(), nullptr);
    gst_object_unref(out);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    bool ok = runToEnd(pipeline);
    gst_object_unref(pipeline);
    return ok && fileSize(path) > 0;
}

std::vector<unsigned char> cube3dsBytes(const std::string& mapName) {
    static const float corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Indices into corners, two triangles for each side of the cube, wound counter-clockwise as
    // seen from outside. Keep that order when editing, or normals will point inwards.
    static const unsigned faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                          {2, 3, 7}, {2, 7, 6}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3}};
    std::vector<unsigned char> vertices;
    putU16(vertices, 8);
    for (const auto& corner : corners)
        for (float value : corner) putFloat(vertices, value);
    std::vector<unsigned char> faceList;
    putU16(faceList, 12);
    for (const auto& face : faces) {
        for (unsigned index : face) putU16(faceList, index);
        putU16(faceList, 0x0007);  // edge visibility flags
    }
    std::vector<unsigned char> mesh = chunk(0x4110, vertices);
    if (!mapName.empty()) {
        // Face material list: material name, count, face indices (a sub-chunk of the face chunk).
        std::vector<unsigned char> used = {'s', 'k', 'i', 'n', 0};
        // The name just before this must equal the one in the material chunk below, since that is
        // how the faces find their material. All 12 faces are listed.
        putU16(used, 12);
        for (unsigned f = 0; f < 12; ++f) putU16(used, f);
        std::vector<unsigned char> usedChunk = chunk(0x4130, used);
        faceList.insert(faceList.end(), usedChunk.begin(), usedChunk.end());
    }
    // Wrapped only now, so that the length also covers the material list appended above.
    std::vector<unsigned char> faceChunk = chunk(0x4120, faceList);
    mesh.insert(mesh.end(), faceChunk.begin(), faceChunk.end());
    std::vector<unsigned char> object = {'c', 'u', 'b', 'e', 0};
    std::vector<unsigned char> trimesh = chunk(0x4100, mesh);
    object.insert(object.end(), trimesh.begin(), trimesh.end());
    std::vector<unsigned char> version;
    putU32(version, 3);
    std::vector<unsigned char> editor;
    if (!mapName.empty()) {
        std::vector<unsigned char> materialName = chunk(0xA000, {'s', 'k', 'i', 'n', 0});
        std::vector<unsigned char> fileName(mapName.begin(), mapName.end());
        fileName.push_back(0);
        std::vector<unsigned char> map = chunk(0xA200, chunk(0xA300, fileName));
        std::vector<unsigned char> material = materialName;
        material.insert(material.end(), map.begin(), map.end());
        editor = chunk(0xAFFF, material);
    }
    std::vector<unsigned char> objectChunk = chunk(0x4000, object);
    // The material comes before the object that refers to it. Without a map name editor is still
    // empty here, and the cube is its only content.
    editor.insert(editor.end(), objectChunk.begin(), objectChunk.end());
    std::vector<unsigned char> main = chunk(0x0002, version);
    std::vector<unsigned char> editorChunk = chunk(0x3D3D, editor);
    main.insert(main.end(), editorChunk.begin(), editorChunk.end());
    // The outermost chunk spans the whole file: without a map name that is 6 bytes of header, 10
    // of version and 231 of editor data, 247 in all.
    return chunk(0x4D4D, main);
}

bool write3ds(const std::string& path, const std::string& mapName) { return writeBytes(path, cube3dsBytes(mapName)); }

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    return (bool)out;
}

bool writeText(const std::string& path, const std::string& text) {
    return writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

bool writeTruncatedCopy(const std::string& src, const std::string& dst, long length) {
    std::ifstream in(src, std::ios::binary);
    if (!in) return false;
    // A negative length is taken as 0 and produces an empty file.
    std::vector<unsigned char> bytes((size_t)std::max(0L, length));
    in.read(reinterpret_cast<char*>(bytes.data()), (std::streamsize)bytes.size());
    // Keeps what was really read: asking for 100 bytes of a 40-byte file copies 40 and still
    // succeeds.
    bytes.resize((size_t)in.gcount());
    return writeBytes(dst, bytes);
}

long fileSize(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return -1;
    return (long)info.st_size;
}

void removeTree(const std::string& path) {
    if (path.empty() || path == "/") return;
    // FTW_DEPTH visits contents before their folder, which can only be removed once empty.
    // FTW_PHYS does not follow symbolic links, so a link goes but its target stays.
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string capturedStdout(const std::function<void()>& action) {
    // Pushes out text buffered earlier, so that it does not end up in the capture; the second
    // flush does the same for the action's own text before the capture is read.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace mediafix
