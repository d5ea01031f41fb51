// Widgets that overlap show in drawing order although labels are kept and drawn late: a
// shape drawn after a label covers it wherever they meet. Each layout is drawn by the GUI
// and, as the reference, object by object with every text drawn at once where its widget
// draws it; the two must give the same pixels. The shipped layouts are compared the same way.
#include "gui_pixel_helpers.h"

#include "ofGraphics.h"

#include <functional>

using namespace guitest;

namespace {

// The part of the surface the layouts of these tests use: the whole control screen.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class DrawingOrderTest : public GuiPixelTest {
protected:
    // The control screen as drawn by the GUI.
    std::vector<unsigned char> drawnByTheGui() {
        gltest::beginDirectFrame(0, 0, 0);
        gui->draw();
        return readScreen();
    }

    // The reference: the manager's and panels' drawing steps one object after the other,
    // with no deferral in force, so each text lands at the moment its widget draws it.
    std::vector<unsigned char> drawnInStatedOrder() {
        ofxGuiContext* context = gui->context;
        gltest::beginDirectFrame(0, 0, 0);
        ofEnableAlphaBlending();
        for (ofxGuiPanel* panel : gui->panels) {
            ofPushDrawOffset(panel->objX, panel->objY);
            ofFill();
            guiSetColour(context->coverColor);
            ofRect(0, 0, panel->objWidth, panel->objHeight);
            ofNoFill();
            if (!panel->name.empty()) panel->drawHeadText(panel->name, false, (float)panel->border, (float)panel->border);
            if (panel->border > 0) {
                guiSetColour(context->borderColor);
                ofRect(0, 0, panel->objWidth, panel->objHeight);
            }
            for (ofxGuiObject* child : panel->children) child->draw();
            ofPopDrawOffset();
        }
        ofDisableAlphaBlending();
        return readScreen();
    }

    static std::vector<unsigned char> readScreen() {
        glFinish();
        std::vector<unsigned char> rgba((size_t)kScreenWidth * kScreenHeight * 4);
        ofSurfaceReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGBA, rgba.data());
        return rgba;
    }

    // Pixels whose colour differs between the two drawings; the first one is described.
    static int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                               std::string& first) {
        int count = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
            if (count++ == 0) {
                size_t pixel = i / 4;
                first = "first at (" + std::to_string(pixel % kScreenWidth) + ", " +
                        std::to_string(pixel / kScreenWidth) + ")";
            }
        }
        return count;
    }

    void expectDrawnInStatedOrder(const std::string& label) {
        const std::vector<unsigned char> drawn = drawnByTheGui();
        const std::vector<unsigned char> reference = drawnInStatedOrder();
        std::string first;
        EXPECT_EQ(differingPixels(drawn, reference, first), 0) << label << ": " << first;
    }

    // A folder of one clip, which the chooser selects and whose name sets the box's width.
    void makeClipFolder() {
        ASSERT_EQ(mkdir((scratch + "/data/one").c_str(), 0755), 0);
        writeFile(scratch + "/data/one/the_longest_clip.mov", "");
    }
};

// A slider element; an empty name leaves it without a label row.
std::string slider(const std::string& name, int height, float value) {
    return "<OBJECT><ID>1</ID><TYPE>SLIDER</TYPE><NAME>" + name + "</NAME><WIDTH>200</WIDTH><HEIGHT>" +
           std::to_string(height) + "</HEIGHT><DISPLAY>2</DISPLAY><MAX>1</MAX><VALUE>" + std::to_string(value) +
           "</VALUE></OBJECT>";
}

// An active layout of panels at the given corners, each holding its widget elements.
struct PanelText {
    int left, top, spacing;
    std::string widgets;
};
std::string layoutOf(const std::string& style, const std::vector<PanelText>& panels) {
    std::string xml = "<UI><ISACTIVE>1</ISACTIVE>" + style;
    for (const PanelText& p : panels)
        xml += "<OBJECT><TYPE>PANEL</TYPE><LEFT>" + std::to_string(p.left) + "</LEFT><TOP>" + std::to_string(p.top) +
               "</TOP><SPACING>" + std::to_string(p.spacing) + "</SPACING>" + p.widgets + "</OBJECT>";
    return xml + "</UI>";
}

// An XY pad without label over 0..1, with its value where the layout puts it (never clamped).
std::string xyPad(float x, float y, const std::string& name = "") {
    return "<OBJECT><ID>2</ID><TYPE>XYPAD</TYPE><NAME>" + name + "</NAME><WIDTH>200</WIDTH><HEIGHT>40</HEIGHT><MAX_X>1</MAX_X><MAX_Y>1</MAX_Y>"
           "<VALUE_X>" + std::to_string(x) + "</VALUE_X><VALUE_Y>" + std::to_string(y) + "</VALUE_Y></OBJECT>";
}

TEST_F(DrawingOrderTest, LaterShapesCoverTheLabelsTheyMeet) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    makeClipFolder();
    struct Case {
        const char* label;
        std::string xml;
    };
    const Case cases[] = {
        // The second slider starts 12 pixels above the first: its control covers the first label.
        {"negative spacing", layoutOf("", {{100, 100, -34, slider("first level", 10, 0.5f) + slider("second", 20, 0.25f)}})},
        // The baseline 16 below the top puts the label's foot inside its own control.
        {"label reaching into its own opaque cover",
         layoutOf("<STYLE><PARAMYOFF>16</PARAMYOFF><COVERCOLOR>203040FF</COVERCOLOR></STYLE>",
                  {{100, 100, 0, slider("opacity", 20, 0.5f)}})},
        // The box is as wide as the widest name; the text inset pushes the name under the right
        // edge (a red one: white over white text looks the same in either order).
        {"files chooser name under its frame",
         layoutOf("<STYLE><FRAMECOLOR>FF0000FF</FRAMECOLOR></STYLE>",
                  {{100, 100, 0, "<OBJECT><ID>3</ID><TYPE>FILES</TYPE><NAME>clip</NAME><WIDTH>10</WIDTH>"
                                 "<HEIGHT>20</HEIGHT><SUBPATH>one</SUBPATH><SUFFIX>mov</SUFFIX></OBJECT>"}})},
        // A 40 pixel handle on the curve's top-left point reaches 20 pixels above the editor
        // (in red: a white outline over white text would look the same in either order).
        {"points handle over the label above",
         layoutOf("<STYLE><POINTSIZE>40</POINTSIZE><HANDLECOLOR>FF0000FF</HANDLECOLOR></STYLE>",
                  {{100, 100, 0, slider("level", 10, 0.5f) +
                                     "<OBJECT><ID>4</ID><TYPE>POINTS</TYPE><WIDTH>200</WIDTH><HEIGHT>60</HEIGHT>"
                                     "<MAX_X>1</MAX_X><MAX_Y>1</MAX_Y><VALUE_X>0.5</VALUE_X>"
                                     "<POINT><X>0</X><Y>0</Y></POINT><POINT><X>1</X><Y>1</Y></POINT></OBJECT>"}})},
        // A value above the range puts the pad's handle and horizontal axis over the label above.
        {"XY pad handle over the label above", layoutOf("", {{100, 100, 0, slider("level", 10, 0.5f) + xyPad(0.1f, -0.45f)}})},
        // The same from a later panel: its handle lies outside that panel's box.
        {"XY pad handle over an earlier panel's label",
         layoutOf("", {{100, 100, 0, slider("level", 10, 0.5f)}, {100, 140, 0, xyPad(0.1f, -0.9f)}})},
        // A value just above the range: the axes pass below the pad's own label, the handle's
        // top edge (red) through it.
        {"XY pad handle over its own label",
         layoutOf("<STYLE><PARAMYOFF>8</PARAMYOFF><HANDLECOLOR>FF0000FF</HANDLECOLOR></STYLE>",
                  {{100, 100, 0, xyPad(0.1f, -0.05f, "pos")}})},
        // A knob's name low enough to reach its disc.
        {"knob name under its disc",
         layoutOf("<STYLE><PARAMYOFF>44</PARAMYOFF></STYLE>",
                  {{100, 100, 0, "<OBJECT><ID>5</ID><TYPE>KNOB</TYPE><NAME>speed</NAME><WIDTH>60</WIDTH>"
                                 "<HEIGHT>60</HEIGHT><MAX>1</MAX><VALUE>0.3</VALUE></OBJECT>"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gui = ofxGui::resetForTesting(&recorder());  // a layout without STYLE keeps the last one
        ASSERT_TRUE(gui->loadLayout(layout("order.xml", c.xml)));
        expectDrawnInStatedOrder(c.label);
    }
}

// The layouts the program ships, whose widgets do not overlap, look as they did.
TEST_F(DrawingOrderTest, ShippedLayoutsDrawAsInTheStatedOrder) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    for (const char* name : {"ofxGui.xml", "gui_OZ_Port.xml", "gui_OZ_Eng.xml", "gui_TR_Port.xml", "gui_TR_Eng.xml",
                             "gui_Pref_Port.xml", "gui_Pref_Eng.xml"}) {
        SCOPED_TRACE(name);
        gui = ofxGui::resetForTesting(&recorder());
        const std::string text = readFile(std::string(ONDALUZ_SOURCE_DIR) + "/data/" + name);
        ASSERT_FALSE(text.empty());
        writeFile(scratch + "/data/" + name, text);
        ASSERT_TRUE(gui->loadLayout(name));
        gui->setActive(true);
        expectDrawnInStatedOrder(name);
    }
}

}  // namespace
