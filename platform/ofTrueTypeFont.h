#pragma once
// A TrueType font rasterised into one atlas texture, one glyph per byte 33..255.
#include "ofConstants.h"
#include <future>
#include <memory>
#include <string>
#include <vector>

struct ofBuiltFont;

class ofTrueTypeFont {
public:
    ofTrueTypeFont() = default;
    ~ofTrueTypeFont();
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont(ofTrueTypeFont&& other) noexcept;   // takes the glyphs and the atlas over
    ofTrueTypeFont& operator=(ofTrueTypeFont&& other) noexcept;
    // Largest size built: the atlas grows with the square of the size (5000 points took gigabytes).
    static constexpr int maxFontSize = 512;
    // size in points (pixel size = point size); a size <= 0 or an unreadable file leaves no glyphs;
    // a size past maxFontSize is built at maxFontSize, with a warning.
    void loadFont(const std::string& fileName, int size, bool antialiased = true, bool fullCharacterSet = true, bool makeContours = false);
    // Starts rasterising the font on a worker thread. The next loadFont with the same name,
    // size and options waits for it and takes its glyphs and its console lines instead of
    // rasterising again; the atlas is still uploaded by loadFont, on the GL thread.
    void startLoading(const std::string& fileName, int size, bool antialiased = true, bool fullCharacterSet = true);
    bool isLoaded() const { return loaded; }
    float stringWidth(const std::string& text) const;   // bounding-box width; 0 without glyphs
    float stringHeight(const std::string& text) const;
    // Draws with the baseline at y in the current colour, blending with source alpha, restoring the blend state it found.
    // Without glyphs it draws nothing and says so once, until the font is loaded again.
    void drawString(const std::string& text, float x, float y) const;
    // From deferDrawing on, drawString keeps its text, with the colour, transform and draw
    // offset current at the call, and drawDeferred draws all of it at once, in call order, on top
    // of whatever was drawn in between. The software renderer copies its whole texture state (tens of KB) into
    // the frame for every draw whose texturing differs from the draw before, so labels that
    // alternate with shapes cost one copy each; deferred, they cost one in all.
    // Deferrals nest: only the outermost drawDeferred draws.
    void deferDrawing() const { ++deferDepth; }
    void drawDeferred() const;
    void drawKeptText() const;    // draws the kept text now; the deferral goes on
    // True when some kept string may cover part of the rectangle (in the current transform's
    // coordinates, moved by the draw offset; corners in any order): a shape drawn there must
    // come after the text.
    bool keptTextMeets(float x0, float y0, float x1, float y1) const;

    struct Glyph {
        float advance = 0;        // pen advance in pixels
        float left = 0, top = 0;  // bearing of the bitmap from the pen on the baseline
        float width = 0, height = 0;  // bitmap size in pixels
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
        bool present = false;     // a glyph exists for this byte
    };
    std::vector<Glyph> glyphs;    // indexed by byte value 0..255
    mutable unsigned int atlasTexture = 0;  // GL name of the glyph atlas, made at the first draw with a context
    bool loaded = false;          // glyphs are available
    int fontSize = 0;             // size in points as built (capped at maxFontSize)
    float lineHeight = 0;         // distance between baselines
    float spaceAdvance = 0;       // advance of a blank (and of bytes without a glyph)
    std::string fileName;         // the name it was loaded from
    mutable std::vector<unsigned char> atlasPixels;  // coverage atlas (one byte a pixel), released once uploaded
    int atlasWidth = 0;           // atlas size in pixels
    int atlasHeight = 0;
    mutable bool drawErrorReported = false;  // the "cannot draw" line was printed since the last load
    std::string startedKey;       // path, size and options of the build startLoading queued, empty when none
    std::future<std::shared_ptr<ofBuiltFont>> startedBuild;  // that build's result

    // One string kept by a deferred drawString.
    struct DeferredRun {
        float modelview[16];      // the transform it was drawn under
        float colour[4];          // the colour it was drawn in
        size_t firstVertex = 0;   // its glyph corners in deferredVertices, four per glyph
        size_t vertexCount = 0;
        float bounds[4] = {0, 0, 0, 0};  // left, top, right, bottom of its glyphs, eye coordinates
    };
    mutable int deferDepth = 0;                      // open deferrals: drawString keeps its text while > 0
    mutable std::vector<DeferredRun> deferredRuns;   // the strings kept, in call order (capacity kept across frames)
    mutable std::vector<float> deferredVertices;     // x, y, u, v of every kept glyph corner

private:
    void releaseAtlas();
    void forgetKeptText() const;  // drops the kept text (the deferral goes on)
    // Calls corner(x, y, u, v) for the four corners of every glyph of text, on whole pixels.
    template <typename CornerVisitor>
    void glyphCorners(const std::string& text, float x, float y, CornerVisitor corner) const;
    bool uploadAtlas() const;     // creates the atlas texture once a GL context exists
    // Walks the text with its first baseline starting at (x, y): calls visit(glyph, left, top)
    // with the bitmap's top-left corner for every glyph that has pixels.
    template <typename GlyphVisitor>
    void layOut(const std::string& text, float x, float y, GlyphVisitor visit) const;
    // Bounding box of the glyphs of text drawn with its first baseline at y = 0; false when none.
    bool boundingBox(const std::string& text, float& left, float& top, float& right, float& bottom) const;
};
