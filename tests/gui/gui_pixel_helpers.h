#pragma once
// Shared pieces of the GUI drawing tests: a scratch data folder holding the style's fonts,
// one-panel layouts, and probes of what was drawn on the surface.
#include "gl_test_context.h"
#include "gui_test_helpers.h"
#include "ofSurface.h"

#include <algorithm>
#include <sstream>
#include <sys/stat.h>

namespace guitest {

// A colour of the default style as it shows over a black background.
struct Colour {
    const char* label;  // for failure messages
    int r, g, b;
};
const Colour kWhite{"white", 255, 255, 255};   // text, frames, handles, borders
const Colour kBlack{"black", 0, 0, 0};         // background under the covers
const Colour kBlue{"blue", 0, 153, 255};       // SLIDERCOLOR
const Colour kGreen{"green", 0, 255, 0};       // AXISCOLOR
const Colour kOrange{"orange", 255, 153, 0};   // CURVECOLOR and SCOPECOLOR
const Colour kYellow{"yellow", 255, 221, 0};   // BUTTONCOLOR
const Colour kRed{"red", 255, 0, 0};           // ACTIVECOLOR

// A look at one place of the surface: whether the colour shows within `radius` pixels of it.
struct Probe {
    int x, y;       // surface pixel
    Colour colour;  // what is looked for
    bool present;   // true: must show there; false: must not
    int radius;     // 0: exactly that pixel
    const char* what;  // the part of the drawing it checks
};

// The lit pixels' bounding box inside a window of the surface.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when nothing is lit
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.left << ".." << box.right << " x " << box.top << ".." << box.bottom << "]";
}

// Pixels of one surface window, read once.
class Capture {
public:
    Capture(int x, int y, int w, int h) : x0(x), y0(y), width(w), height(h), rgba((size_t)w * h * 4) {
        ofSurfaceReadPixels(x, y, w, h, GL_RGBA, rgba.data());
    }
    gltest::Pixel at(int x, int y) const {
        gltest::Pixel p;
        if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height) return p;
        const unsigned char* c = &rgba[((size_t)(y - y0) * width + (x - x0)) * 4];
        p.r = c[0];
        p.g = c[1];
        p.b = c[2];
        p.a = c[3];
        return p;
    }
    // Bounding box of the pixels whose brightest channel exceeds the threshold.
    Box litBox(int threshold = 96) const {
        Box box;
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x) {
                gltest::Pixel p = at(x, y);
                if (std::max({p.r, p.g, p.b}) <= threshold) continue;
                if (box.empty()) {
                    box.left = box.right = x;
                    box.top = box.bottom = y;
                }
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }

private:
    int x0, y0, width, height;
    std::vector<unsigned char> rgba;
};

// True when some pixel within `radius` of (x, y) is near the colour.
inline bool showsNear(int x, int y, int radius, const Colour& c, int tolerance = 8) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (gltest::isNear(gltest::readPixel(x + dx, y + dy), c.r, c.g, c.b, tolerance)) return true;
    return false;
}

// Checks every probe of a table; `label` names the case in failure messages.
inline void expectProbes(const std::string& label, const std::vector<Probe>& probes) {
    for (const Probe& p : probes)
        EXPECT_EQ(showsNear(p.x, p.y, p.radius, p.colour), p.present)
            << label << ": " << p.what << " - " << p.colour.label << (p.present ? " expected" : " not expected")
            << " near (" << p.x << ", " << p.y << "), pixel there " << gltest::readPixel(p.x, p.y);
}

// A GUI test that draws: GL context, a scratch working folder whose data folder holds the
// style's two fonts, and a clean manager.
class GuiPixelTest : public DataFolderTest {
protected:
    // Loads an active layout of one panel at (left, top) holding the given widget elements.
    bool loadPanel(const std::string& widgets, int left = 100, int top = 100, int border = 0,
                   const std::string& style = "", const std::string& panelName = "") {
        std::ostringstream xml;
        xml << "<UI><ISACTIVE>1</ISACTIVE>" << style << "<OBJECT><TYPE>PANEL</TYPE><NAME>" << panelName
            << "</NAME><LEFT>" << left << "</LEFT><TOP>" << top << "</TOP><BORDER>" << border << "</BORDER>" << widgets
            << "</OBJECT></UI>";
        return gui->loadLayout(layout("panel.xml", xml.str()));
    }
    // Clears the surface to black and draws the GUI.
    void drawGui() {
        gltest::beginDirectFrame(0, 0, 0);
        gui->draw();
        glFinish();
    }
};

}  // namespace guitest
