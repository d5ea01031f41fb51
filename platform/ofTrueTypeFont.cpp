#include "ofTrueTypeFont.h"

#include "ofBackgroundWork.h"
#include "ofGraphics.h"
#include "ofTexture.h"
#include "ofUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// A FreeType library of the calling thread, opened on first use: a library and its faces
// serve one thread at a time, and fonts are also rasterised on worker threads.
class ThreadFreeType {
public:
    ThreadFreeType() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~ThreadFreeType() {
        if (library) FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;  // null when FreeType could not start
};

FT_Library freeTypeLibrary() {
    thread_local ThreadFreeType freeType;
    return freeType.library;
}

// Bytes below this never get a glyph, so layOut advances over them by spaceAdvance, except for the
// line break.
constexpr int firstGlyphByte = 33;   // bytes below are controls and the blank
constexpr int atlasPadding = 1;      // empty pixels around each glyph so filtering cannot bleed

// A rendered glyph waiting to be packed into the atlas.
struct GlyphBitmap {
    int width = 0, height = 0;        // size in pixels
    std::vector<unsigned char> coverage;  // width * height, 0..255
};

// Copies FreeType's rendered bitmap (grey or one bit per pixel) into coverage bytes.
GlyphBitmap copyBitmap(const FT_Bitmap& bitmap) {
    GlyphBitmap result;
    result.width = (int)bitmap.width;
    result.height = (int)bitmap.rows;
    result.coverage.assign((size_t)result.width * result.height, 0);
    for (int row = 0; row < result.height; ++row) {
        // Rows are stepped by pitch and not by width, since FreeType may pad a row, and a one-bit
        // row packs eight pixels into a byte.
        const unsigned char* source = bitmap.buffer + (long)row * bitmap.pitch;
        unsigned char* dest = result.coverage.data() + (size_t)row * result.width;
        for (int column = 0; column < result.width; ++column) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // The leftmost pixel is the highest bit: column 10 reads byte 1 with mask 0x80 >>
                // 2 = 0x20. A set bit becomes full coverage, so the atlas code needs only one
                // format.
                dest[column] = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            } else {
                dest[column] = source[column];
            }
        }
    }
    return result;
}

}  // namespace

ofTrueTypeFont::~ofTrueTypeFont() { releaseAtlas(); }

ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&& other) noexcept { *this = std::move(other); }

ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&& other) noexcept {
    if (this == &other) return *this;
    releaseAtlas();
    glyphs = std::move(other.glyphs);
    atlasPixels = std::move(other.atlasPixels);
    atlasWidth = other.atlasWidth;
    atlasHeight = other.atlasHeight;
    loaded = other.loaded;
    fontSize = other.fontSize;
    lineHeight = other.lineHeight;
    spaceAdvance = other.spaceAdvance;
    fileName = std::move(other.fileName);
    atlasTexture = other.atlasTexture;
    drawErrorReported = other.drawErrorReported;
    startedKey = std::move(other.startedKey);
    startedBuild = std::move(other.startedBuild);
    deferDepth = other.deferDepth;
    deferredRuns = std::move(other.deferredRuns);
    deferredVertices = std::move(other.deferredVertices);
    other.deferDepth = 0;
    other.forgetKeptText();
    other.atlasTexture = 0;
    other.loaded = false;
    other.glyphs.clear();
    return *this;
}

void ofTrueTypeFont::releaseAtlas() {
    if (atlasTexture != 0 && ofGLContextAlive()) {
        GLuint name = atlasTexture;
        glDeleteTextures(1, &name);
    }
    atlasTexture = 0;
}

// A font rasterised and packed away from the GL thread, with the console lines of its load.
struct ofBuiltFont {
    std::vector<ofTrueTypeFont::Glyph> glyphs = std::vector<ofTrueTypeFont::Glyph>(256);  // by byte value
    std::vector<unsigned char> atlasPixels;  // coverage atlas, one byte a pixel
    int atlasWidth = 0, atlasHeight = 0;     // atlas size in pixels
    bool loaded = false;                     // glyphs are available
    int fontSize = 0;                        // size as built
    float lineHeight = 0;                    // distance between baselines
    float spaceAdvance = 0;                  // advance of a blank
    std::vector<std::pair<int, std::string>> logLines;  // level and text of each line to print, in order
};

namespace {
// The key under which a started build is found again: the path, the size and the options.
std::string buildKey(const std::string& path, int size, bool antialiased, bool fullCharacterSet) {
    return path + '\n' + std::to_string(size) + (antialiased ? "a" : "m") + (fullCharacterSet ? "f" : "b");
}

// Rasterises the font file at the path (already a data path); touches neither OpenGL nor the console.
std::shared_ptr<ofBuiltFont> buildFont(const std::string& path, int size, bool antialiased, bool fullCharacterSet) {
    auto built = std::make_shared<ofBuiltFont>();
    ofBuiltFont& font = *built;
    std::vector<ofTrueTypeFont::Glyph>& glyphs = font.glyphs;
    font.fontSize = size;
    auto say = [&font](int level, const std::string& text) { font.logLines.emplace_back(level, text); };
    if (size <= 0) {
        say(OF_LOG_ERROR, "ofTrueTypeFont: cannot load " + path + " at size " + std::to_string(size));
        return built;
    }
    if (size > ofTrueTypeFont::maxFontSize) {
        say(OF_LOG_WARNING, "ofTrueTypeFont: " + path + " asked at size " + std::to_string(size) + ", built at " +
                                std::to_string(ofTrueTypeFont::maxFontSize) + ", the largest size");
        size = font.fontSize = ofTrueTypeFont::maxFontSize;
    }
    FT_Library library = freeTypeLibrary();
    FT_Face face = nullptr;
    // A FIFO would keep FreeType waiting for a writer: only regular files are opened.
    if (!library || !ofIsReadableRegularFile(path) || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        say(OF_LOG_ERROR, "ofTrueTypeFont: cannot load font file " + path);
        return built;
    }
    // One point is one pixel.
    if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size) != 0) {
        say(OF_LOG_ERROR, "ofTrueTypeFont: " + path + " has no size " + std::to_string(size));
        FT_Done_Face(face);
        return built;
    }
    float& lineHeight = font.lineHeight;
    float& spaceAdvance = font.spaceAdvance;
    int& atlasWidth = font.atlasWidth;
    int& atlasHeight = font.atlasHeight;
    std::vector<unsigned char>& atlasPixels = font.atlasPixels;
    lineHeight = (float)face->size->metrics.height / 64.0f;
    if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) spaceAdvance = (float)face->glyph->advance.x / 64.0f;
    if (spaceAdvance <= 0) spaceAdvance = (float)size / 3.0f;

    FT_Int32 loadFlags = FT_LOAD_RENDER | (antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    int lastByte = fullCharacterSet ? 255 : 127;
    std::vector<GlyphBitmap> bitmaps(256);
    for (int byte = firstGlyphByte; byte <= lastByte; ++byte) {
        // A byte is a Latin-1 character, whose code point is the byte itself.
        if (FT_Get_Char_Index(face, (FT_ULong)byte) == 0) continue;
        if (FT_Load_Char(face, (FT_ULong)byte, loadFlags) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        ofTrueTypeFont::Glyph& glyph = glyphs[byte];
        glyph.present = true;
        glyph.advance = (float)slot->advance.x / 64.0f;
        glyph.left = (float)slot->bitmap_left;
        glyph.top = (float)slot->bitmap_top;
        bitmaps[byte] = copyBitmap(slot->bitmap);
        glyph.width = (float)bitmaps[byte].width;
        glyph.height = (float)bitmaps[byte].height;
    }
    FT_Done_Face(face);

    // Shelf packing: rows of glyphs left to right, a new row when one is full. The atlas is
    // at least as wide as the widest glyph, so every glyph fits on a row of its own.
    atlasWidth = size >= 40 ? 2048 : (size >= 16 ? 1024 : 512);
    for (int byte = firstGlyphByte; byte <= 255; ++byte) {
        if (bitmaps[byte].width + 2 * atlasPadding > atlasWidth) atlasWidth = bitmaps[byte].width + 2 * atlasPadding;
    }
    int penX = atlasPadding, penY = atlasPadding, rowHeight = 0;
    std::vector<int> placeX(256, 0), placeY(256, 0);
    for (int byte = firstGlyphByte; byte <= 255; ++byte) {
        if (!glyphs[byte].present) continue;
        const GlyphBitmap& bitmap = bitmaps[byte];
        if (penX + bitmap.width + atlasPadding > atlasWidth) {
            penX = atlasPadding;
            penY += rowHeight + atlasPadding;
            rowHeight = 0;
        }
        placeX[byte] = penX;
        placeY[byte] = penY;
        penX += bitmap.width + atlasPadding;
        if (bitmap.height > rowHeight) rowHeight = bitmap.height;
    }
    atlasHeight = penY + rowHeight + atlasPadding;
    atlasPixels.assign((size_t)atlasWidth * atlasHeight, 0);
    for (int byte = firstGlyphByte; byte <= 255; ++byte) {
        ofTrueTypeFont::Glyph& glyph = glyphs[byte];
        if (!glyph.present) continue;
        const GlyphBitmap& bitmap = bitmaps[byte];
        for (int row = 0; row < bitmap.height; ++row) {
            for (int column = 0; column < bitmap.width; ++column) {
                size_t at = (size_t)(placeY[byte] + row) * atlasWidth + placeX[byte] + column;
                atlasPixels[at] = bitmap.coverage[(size_t)row * bitmap.width + column];
            }
        }
        glyph.u0 = (float)placeX[byte] / (float)atlasWidth;
        glyph.v0 = (float)placeY[byte] / (float)atlasHeight;
        glyph.u1 = (float)(placeX[byte] + bitmap.width) / (float)atlasWidth;
        glyph.v1 = (float)(placeY[byte] + bitmap.height) / (float)atlasHeight;
    }
    font.loaded = true;
    return built;
}
}  // namespace

void ofTrueTypeFont::startLoading(const std::string& name, int size, bool antialiased, bool fullCharacterSet) {
    const std::string path = ofToDataPath(name);
    startedKey = buildKey(path, size, antialiased, fullCharacterSet);
    startedBuild = ofRunInBackground<std::shared_ptr<ofBuiltFont>>(
        [path, size, antialiased, fullCharacterSet] { return buildFont(path, size, antialiased, fullCharacterSet); });
}

void ofTrueTypeFont::loadFont(const std::string& name, int size, bool antialiased, bool fullCharacterSet, bool makeContours) {
    (void)makeContours;  // outlines are never asked of the font
    releaseAtlas();
    forgetKeptText();  // kept text points into the old atlas
    fileName = name;
    drawErrorReported = false;
    const std::string path = ofToDataPath(name);
    // A build started for this font is taken; one started for another is dropped.
    const std::string key = buildKey(path, size, antialiased, fullCharacterSet);
    const bool started = startedBuild.valid() && startedKey == key;
    std::shared_ptr<ofBuiltFont> built = started ? startedBuild.get() : buildFont(path, size, antialiased, fullCharacterSet);
    startedBuild = std::future<std::shared_ptr<ofBuiltFont>>();
    startedKey.clear();
    for (const auto& line : built->logLines) ofLog(line.first, "%s", line.second.c_str());
    glyphs = std::move(built->glyphs);
    atlasPixels = std::move(built->atlasPixels);
    atlasWidth = built->atlasWidth;
    atlasHeight = built->atlasHeight;
    loaded = built->loaded;
    fontSize = built->fontSize;
    lineHeight = built->lineHeight;
    spaceAdvance = built->spaceAdvance;
    if (loaded) uploadAtlas();
}

bool ofTrueTypeFont::uploadAtlas() const {
    if (atlasTexture != 0) return true;
    if (!loaded || atlasPixels.empty() || !ofGLContextAlive()) return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    GLint oldBinding = 0, oldUnpack = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldUnpack);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage only: modulated by the current colour, an alpha texture gives the colour itself
    // with the coverage as alpha, and goes up as a plain copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlasPixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldUnpack);
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    atlasTexture = name;
    // The texture holds the glyphs from now on.
    atlasPixels.clear();
    atlasPixels.shrink_to_fit();
    return true;
}

// The caller must have checked loaded, as the glyph table is empty before the first loadFont. Each
// byte is one character, so a character encoded in two bytes is laid out as two.
template <typename GlyphVisitor>
void ofTrueTypeFont::layOut(const std::string& text, float x, float y, GlyphVisitor visit) const {
    float penX = x, baseline = y;
    // The byte is taken as unsigned because a signed char above 127 would give a negative index.
    for (unsigned char byte : text) {
        if (byte == '\n') {
            penX = x;
            baseline += lineHeight;
            continue;
        }
        const Glyph& glyph = glyphs[byte];
        if (!glyph.present) {
            // Blanks and bytes without a glyph only advance.
            penX += spaceAdvance;
            continue;
        }
        // FreeType measures top upwards from the baseline while y grows downwards, hence the
        // subtraction: pen 10, baseline 50, left 1 and top 12 put the corner at (11, 38).
        if (glyph.width > 0 && glyph.height > 0) visit(glyph, penX + glyph.left, baseline - glyph.top);
        penX += glyph.advance;
    }
}

bool ofTrueTypeFont::boundingBox(const std::string& text, float& left, float& top, float& right, float& bottom) const {
    if (!loaded) return false;
    bool any = false;
    layOut(text, 0, 0, [&](const Glyph& glyph, float glyphLeft, float glyphTop) {
        float glyphRight = glyphLeft + glyph.width, glyphBottom = glyphTop + glyph.height;
        // The first glyph sets the box; starting from zeros would wrongly pull the origin into it.
        // Without a visible glyph the outputs are left untouched.
        if (!any) {
            left = glyphLeft;
            right = glyphRight;
            top = glyphTop;
            bottom = glyphBottom;
            any = true;
        } else {
            left = std::fmin(left, glyphLeft);
            right = std::fmax(right, glyphRight);
            top = std::fmin(top, glyphTop);
            bottom = std::fmax(bottom, glyphBottom);
        }
    });
    return any;
}

// Measures the visible pixels, not the pen travel, so blanks at either end add nothing and a text
// of blanks alone has width 0.
float ofTrueTypeFont::stringWidth(const std::string& text) const {
    float left = 0, top = 0, right = 0, bottom = 0;
    return boundingBox(text, left, top, right, bottom) ? right - left : 0.0f;
}

float ofTrueTypeFont::stringHeight(const std::string& text) const {
    float left = 0, top = 0, right = 0, bottom = 0;
    return boundingBox(text, left, top, right, bottom) ? bottom - top : 0.0f;
}

namespace {
// A point through a column-major GL matrix, w taken as 1 (the drawing transforms are affine).
void toEye(const float* m, float x, float y, float& ex, float& ey) {
    ex = m[0] * x + m[4] * y + m[12];
    ey = m[1] * x + m[5] * y + m[13];
}

// The GL state text is drawn in (the atlas, modulated by the colour, blended with source alpha)
// for as long as it lives; the caller's blending and texturing are put back afterwards.
class TextDrawState {
public:
    explicit TextDrawState(unsigned int atlas) {
        blendWasOn = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_BLEND_SRC, &oldSource);
        glGetIntegerv(GL_BLEND_DST, &oldDestination);
        textureWasOn = glIsEnabled(GL_TEXTURE_2D);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    ~TextDrawState() {
        glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
        if (!textureWasOn) glDisable(GL_TEXTURE_2D);
        glBlendFunc((GLenum)oldSource, (GLenum)oldDestination);
        if (!blendWasOn) glDisable(GL_BLEND);
    }
    TextDrawState(const TextDrawState&) = delete;
    TextDrawState& operator=(const TextDrawState&) = delete;

private:
    GLboolean blendWasOn = GL_FALSE;  // the caller's blending
    GLint oldSource = GL_ONE, oldDestination = GL_ZERO;
    GLboolean textureWasOn = GL_FALSE;  // the caller's texturing
    GLint oldBinding = 0;
};

// Widens left, top, right, bottom to take the point in; the first point starts them.
void growBounds(float* bounds, bool first, float x, float y) {
    if (first) {
        bounds[0] = bounds[2] = x;
        bounds[1] = bounds[3] = y;
        return;
    }
    bounds[0] = std::fmin(bounds[0], x);
    bounds[1] = std::fmin(bounds[1], y);
    bounds[2] = std::fmax(bounds[2], x);
    bounds[3] = std::fmax(bounds[3], y);
}
}  // namespace

template <typename CornerVisitor>
void ofTrueTypeFont::glyphCorners(const std::string& text, float x, float y, CornerVisitor corner) const {
    layOut(text, x, y, [&](const Glyph& glyph, float glyphLeft, float glyphTop) {
        // Whole pixels keep the glyphs crisp.
        float left = std::floor(glyphLeft + 0.5f);
        float top = std::floor(glyphTop + 0.5f);
        float right = left + glyph.width, bottom = top + glyph.height;
        corner(left, top, glyph.u0, glyph.v0);
        corner(right, top, glyph.u1, glyph.v0);
        corner(right, bottom, glyph.u1, glyph.v1);
        corner(left, bottom, glyph.u0, glyph.v1);
    });
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) const {
    if (!loaded) {
        // Said once: the same text is drawn again every frame.
        if (!drawErrorReported) {
            ofLog(OF_LOG_ERROR, "ofTrueTypeFont: cannot draw \"%s\", font %s is not loaded", text.c_str(),
                  fileName.c_str());
        }
        drawErrorReported = true;
        return;
    }
    if (!uploadAtlas()) return;
    x += ofDrawOffsetX();
    y += ofDrawOffsetY();
    if (deferDepth > 0) {
        DeferredRun run;
        glGetFloatv(GL_MODELVIEW_MATRIX, run.modelview);
        glGetFloatv(GL_CURRENT_COLOR, run.colour);
        run.firstVertex = deferredVertices.size() / 4;
        glyphCorners(text, x, y, [&](float cx, float cy, float u, float v) {
            const bool firstOfRun = deferredVertices.size() / 4 == run.firstVertex;
            deferredVertices.insert(deferredVertices.end(), {cx, cy, u, v});
            float ex = 0, ey = 0;
            toEye(run.modelview, cx, cy, ex, ey);
            growBounds(run.bounds, firstOfRun, ex, ey);
        });
        run.vertexCount = deferredVertices.size() / 4 - run.firstVertex;
        if (run.vertexCount > 0) deferredRuns.push_back(run);
        return;
    }
    TextDrawState state(atlasTexture);
    glBegin(GL_QUADS);
    glyphCorners(text, x, y, [](float cx, float cy, float u, float v) {
        glTexCoord2f(u, v);
        glVertex2f(cx, cy);
    });
    glEnd();
}

void ofTrueTypeFont::drawDeferred() const {
    if (deferDepth > 0 && --deferDepth > 0) return;
    drawKeptText();
}

bool ofTrueTypeFont::keptTextMeets(float x0, float y0, float x1, float y1) const {
    if (deferredRuns.empty()) return false;
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    float area[4] = {0, 0, 0, 0};
    const float dx = ofDrawOffsetX(), dy = ofDrawOffsetY();
    const float xs[2] = {x0 + dx, x1 + dx}, ys[2] = {y0 + dy, y1 + dy};
    for (int i = 0; i < 4; ++i) {
        float ex = 0, ey = 0;
        toEye(modelview, xs[i & 1], ys[i >> 1], ex, ey);
        growBounds(area, i == 0, ex, ey);
    }
    auto meets = [&area](const float* bounds) {
        return area[0] <= bounds[2] && bounds[0] <= area[2] && area[1] <= bounds[3] && bounds[1] <= area[3];
    };
    // String by string: one box around text kept from panels far apart would span the gap.
    for (const DeferredRun& run : deferredRuns)
        if (meets(run.bounds)) return true;
    return false;
}

void ofTrueTypeFont::drawKeptText() const {
    if (deferredRuns.empty() || !loaded || !uploadAtlas()) {
        forgetKeptText();
        return;
    }
    GLint oldMatrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &oldMatrixMode);
    float oldColour[4];
    glGetFloatv(GL_CURRENT_COLOR, oldColour);
    // Runs kept under the matrix in force now are drawn without touching it, and a run's own
    // matrix is loaded only when it differs from the one loaded: on the software renderer every
    // matrix change costs a copy of the transform state into the frame.
    float current[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, current);
    {
        TextDrawState state(atlasTexture);
        glMatrixMode(GL_MODELVIEW);
        const float* loaded = current;  // the matrix in force for the next run
        for (const DeferredRun& run : deferredRuns) {
            if (std::memcmp(run.modelview, loaded, sizeof current) != 0) {
                glLoadMatrixf(run.modelview);
                loaded = run.modelview;
            }
            glColor4fv(run.colour);
            glBegin(GL_QUADS);
            const float* corner = deferredVertices.data() + 4 * run.firstVertex;
            for (size_t i = 0; i < run.vertexCount; ++i, corner += 4) {
                glTexCoord2f(corner[2], corner[3]);
                glVertex2f(corner[0], corner[1]);
            }
            glEnd();
        }
        if (std::memcmp(loaded, current, sizeof current) != 0) glLoadMatrixf(current);
    }
    glMatrixMode((GLenum)oldMatrixMode);
    glColor4fv(oldColour);
    forgetKeptText();
}

void ofTrueTypeFont::forgetKeptText() const {
    deferredRuns.clear();
    deferredVertices.clear();
}
