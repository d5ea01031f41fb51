// Pixels of panels and widgets drawn in the default style, read back from the GL surface.
#include "gl_test_context.h"
#include "gui_test_helpers.h"

#include <cstdio>
#include <sys/stat.h>

using namespace guitest;

namespace {

// True when some pixel within `radius` of (x, y) is near the colour.
bool anyNear(int x, int y, int radius, int r, int g, int b, int tolerance = 8) {
    // Scans a square of (2 * radius + 1) pixels a side, 9 pixels for radius 1, and stops at the
    // first match. Thin outlines need this slack, because a line on a pixel boundary may be
    // rasterised on either side of it.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (gltest::isNear(gltest::readPixel(x + dx, y + dy), r, g, b, tolerance)) return true;
    return false;
}

// Draws small layouts onto a plain background and compares single pixels with the expected
// colours. A test loads its layout, starts a frame with the background colour, draws the GUI,
// waits with glFinish and only then reads back. Sample points follow from the layout: widgets
// stack downwards inside the panel, so a widget's top is the panel's top plus its border and the
// heights above it. Tests that need real glyphs skip themselves when no font is installed.
class PixelTest : public DataFolderTest {};

TEST_F(PixelTest, SliderInPanelShowsCoverBarHandleAndFrames) {
    std::string path = layout("slider.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><LEFT>100</LEFT><TOP>100</TOP>"
                              "<BORDER>4</BORDER><OBJECT><ID>16</ID><TYPE>SLIDER</TYPE><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT>"
                              "<MIN>0</MIN><MAX>1</MAX><VALUE>0.5</VALUE></OBJECT></OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    ofxGuiPanel* panel = gui->panels[0];
    // The slider's 200 x 20 plus the border of 4 on both sides. The panel therefore spans 100..308
    // by 100..128 and the slider 104..304 by 104..124, which the sample points below rely on.
    ASSERT_FLOAT_EQ(panel->objWidth, 208);
    ASSERT_FLOAT_EQ(panel->objHeight, 28);

    // A grey background, because a translucent black cover would not show on black.
    gltest::beginDirectFrame(200, 200, 200);
    gui->draw();
    glFinish();
    // Blending left on would leak into whatever the application draws next.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));  // switched off again after the panels

    // The cover lets 119/255 of the background through: 200 becomes 93, and a second cover on top
    // of it makes 43.
    const int cover = (int)(200.0 * 119.0 / 255.0 + 0.5);            // 136/255 black over grey
    const int doubleCover = (int)(cover * 119.0 / 255.0 + 0.5);      // panel cover, then the slider's
    // Both points lie outside the panel, one up and left of it, one to the right of its edge at
    // 308, so the background must be untouched.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, 50), 200, 200, 200)) << gltest::readPixel(50, 50);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(330, 114), 200, 200, 200)) << gltest::readPixel(330, 114);
    // x = 306 is in the border strip between the slider's end at 304 and the panel's at 308, where
    // only the panel's cover lies.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(306, 114), cover, cover, cover, 3)) << gltest::readPixel(306, 114);
    // The empty half of the slider, where both covers lie on top of each other.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(250, 114), doubleCover, doubleCover, doubleCover, 3))
        << gltest::readPixel(250, 114);
    // The value 0.5 fills the bar from 104 to 204; one point is well inside, the next just before
    // its end. The bar hides the covers below it.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(150, 114), 0, 153, 255, 3)) << gltest::readPixel(150, 114);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(200, 114), 0, 153, 255, 3)) << gltest::readPixel(200, 114);
    // The handle sits at the value's place, 104 + 0.5 * 200 = 204.
    EXPECT_TRUE(anyNear(204, 114, 1, 255, 255, 255)) << "handle";
    // The wide tolerance makes this negative check stricter: even a colour roughly like the bar's
    // fails it.
    EXPECT_FALSE(gltest::isNear(gltest::readPixel(210, 114), 0, 153, 255, 30)) << "bar ends at half the width";
    // Outlines: the slider's frame and the panel's border, both white.
    EXPECT_TRUE(anyNear(250, 104, 1, 255, 255, 255)) << "slider frame top";
    EXPECT_TRUE(anyNear(250, 124, 1, 255, 255, 255)) << "slider frame bottom";
    EXPECT_TRUE(anyNear(200, 100, 1, 255, 255, 255)) << "panel border top";
    EXPECT_TRUE(anyNear(308, 114, 1, 255, 255, 255)) << "panel border right";
    EXPECT_TRUE(anyNear(100, 114, 1, 255, 255, 255)) << "panel border left";
}

TEST_F(PixelTest, InactiveLayoutDrawsNothing) {
    std::string path = layout("off.xml",
                              "<UI><ISACTIVE>0</ISACTIVE><DOUPDATE>1</DOUPDATE><OBJECT><TYPE>PANEL</TYPE>"
                              "<LEFT>10</LEFT><TOP>10</TOP><BORDER>2</BORDER><OBJECT><TYPE>BUTTON</TYPE><VALUE>1</VALUE>"
                              "<WIDTH>50</WIDTH><HEIGHT>50</HEIGHT></OBJECT></OBJECT></UI>");
    // An inactive layout still loads successfully; only its drawing is left out.
    ASSERT_TRUE(gui->loadLayout(path));
    gltest::beginDirectFrame(200, 200, 200);
    gui->draw();
    glFinish();
    // The point lies inside a button that is on, so any drawing at all would replace the grey
    // here.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(30, 30), 200, 200, 200)) << gltest::readPixel(30, 30);
}

TEST_F(PixelTest, ButtonFillsWithTheButtonColourWhileOn) {
    std::string path = layout("button.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><LEFT>10</LEFT><TOP>10</TOP>"
                              "<OBJECT><ID>1</ID><TYPE>BUTTON</TYPE><VALUE>1</VALUE><WIDTH>40</WIDTH><HEIGHT>40</HEIGHT></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>BUTTON</TYPE><VALUE>0</VALUE><WIDTH>40</WIDTH><HEIGHT>40</HEIGHT></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    glFinish();
    // The panel has no border, so the first button covers y 10..50 and the second 50..90; y = 30
    // and y = 70 are their middles. The button that is off shows black, since a black cover on a
    // black background changes nothing.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(30, 30), 255, 221, 0, 3)) << gltest::readPixel(30, 30);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(30, 70), 0, 0, 0, 3)) << gltest::readPixel(30, 70);
}

TEST_F(PixelTest, ColourEditorDrawsOneBarPerChannel) {
    std::string path = layout("colour.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><LEFT>0</LEFT><TOP>0</TOP>"
                              "<OBJECT><ID>1</ID><TYPE>COLOR</TYPE><MODE>0</MODE><VALUE>FFFFFFFF</VALUE><WIDTH>100</WIDTH>"
                              "<HEIGHT>50</HEIGHT></OBJECT></OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    glFinish();
    // Bars 15 pixels high with tops at 2, 18 and 34; full channels reach the right end.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, 9), 204, 0, 0, 4)) << gltest::readPixel(50, 9);
    // The y values 9, 25 and 41 are near the middle of each bar, away from the gaps. 204 is 0.8 of
    // 255, what a full channel drawn at that strength leaves on black.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, 25), 0, 204, 0, 4)) << gltest::readPixel(50, 25);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, 41), 0, 0, 204, 4)) << gltest::readPixel(50, 41);
}

TEST_F(PixelTest, ColourEditorDrawsTheAlphaBarOnlyInRgbaMode) {
    // Two editors 100 x 50, one in mode 1 and one in mode 2: both laid out for four bars,
    // 11 pixels high with tops at 2, 14, 26 and 38.
    std::string path = layout("alpha.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><LEFT>0</LEFT><TOP>0</TOP>"
                              "<OBJECT><ID>1</ID><TYPE>COLOR</TYPE><MODE>1</MODE><VALUE>FFFFFFFF</VALUE><WIDTH>100</WIDTH>"
                              "<HEIGHT>50</HEIGHT></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>COLOR</TYPE><MODE>2</MODE><VALUE>FFFFFFFF</VALUE><WIDTH>100</WIDTH>"
                              "<HEIGHT>50</HEIGHT></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    glFinish();
    // The second editor starts at y = 50, so its sample rows are those of the first plus 50. Row
    // 93 would hold its alpha bar, but mode 2 leaves that place empty.
    struct BarCase {
        int y;
        int r, g, b;
    } cases[] = {
        {7, 204, 0, 0}, {19, 0, 204, 0}, {31, 0, 0, 204}, {43, 102, 102, 102},  // mode 1: white at 0.4
        {57, 204, 0, 0}, {69, 0, 204, 0}, {81, 0, 0, 204}, {93, 0, 0, 0},        // mode 2: no alpha bar
    };
    // x = 50 is halfway along, well within a bar whose channel is full.
    for (const BarCase& c : cases)
        EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, c.y), c.r, c.g, c.b, 4)) << "y " << c.y << ": "
                                                                                  << gltest::readPixel(50, c.y);
}

// The style's fonts are reloaded by every load whose UI holds one STYLE, and only then.
TEST_F(PixelTest, FontsReloadWithEveryStyleElement) {
    // Every comparison below needs measured text; without a font file all widths would come out
    // the same.
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    // The title MMMM is wider than the button with its name, so it sets the panel's width, and
    // that width tells which font size is in use.
    const std::string panel =
        "<OBJECT><TYPE>PANEL</TYPE><NAME>MMMM</NAME><OBJECT><ID>1</ID><TYPE>BUTTON</TYPE><NAME>play</NAME>"
        "<WIDTH>10</WIDTH><HEIGHT>10</HEIGHT></OBJECT></OBJECT>";
    auto load = [&](const std::string& style) {
        return gui->loadLayout(layout("fonts.xml", "<UI><ISACTIVE>1</ISACTIVE>" + style + panel + "</UI>"));
    };
    // Looks the panel up at each call, so it measures the one from the latest load.
    auto titleWidth = [&]() { return gui->panels[0]->objWidth; };

    ASSERT_TRUE(load("<STYLE><HEADSIZE>14</HEADSIZE></STYLE>"));
    ASSERT_TRUE(gui->context->headFont.isLoaded());
    const float at14 = titleWidth();
    // The width stays although the whole UI is loaded again: the font belongs to the context and
    // outlives the panels.
    ASSERT_TRUE(load(""));  // no STYLE: the font of size 14 stays
    EXPECT_FLOAT_EQ(titleWidth(), at14);
    // A STYLE starts from the defaults instead of adding to the previous one, so leaving HEADSIZE
    // out undoes the 14.
    ASSERT_TRUE(load("<STYLE><PARAMSIZE>6</PARAMSIZE></STYLE>"));  // HEADSIZE not given: back to 10
    const float at10 = titleWidth();
    EXPECT_LT(at10, at14);
    // Rules out a font that failed to load: its title would measure 0 and still pass the check
    // above.
    EXPECT_GT(at10, 0);

    // Keys that all hold their defaults still reload: a head font file that has gone away
    // leaves the font without glyphs, and the title then measures 0.
    ASSERT_EQ(rename("data/verdana.ttf", "data/verdana.away"), 0);
    // The keys are the same as the defaults, so a load that compared old and new settings would
    // keep the old glyphs. With the file moved away, the reload shows as a font that is no longer
    // loaded.
    ASSERT_TRUE(load("<STYLE></STYLE>"));
    EXPECT_FALSE(gui->context->headFont.isLoaded());
    // The parameter font comes from another file, so losing the head font does not take it along.
    EXPECT_TRUE(gui->context->paramFont.isLoaded());
    EXPECT_FLOAT_EQ(gui->panels[0]->children[0]->objWidth, 14);  // box 10 + BUTTONXTEXT + 0
    ASSERT_EQ(rename("data/verdana.away", "data/verdana.ttf"), 0);
    // The file is back by now, so this shows that only a STYLE triggers the reload, not a font
    // that happens to be empty.
    ASSERT_TRUE(load(""));  // no STYLE: not reloaded, still without glyphs
    EXPECT_FALSE(gui->context->headFont.isLoaded());
    ASSERT_TRUE(load("<STYLE></STYLE>"));
    EXPECT_TRUE(gui->context->headFont.isLoaded());
    // The same width as before the file went away, so the font is back at its default size.
    EXPECT_FLOAT_EQ(titleWidth(), at10);
}

// A size that does not read as a positive number leaves the font without glyphs; the load goes on.
TEST_F(PixelTest, UnreadableFontSizeGivesAFontThatMeasuresNothing) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    struct SizeCase {
        const char* text;
        // Whether the head font has glyphs after the load. The text px12 does not begin with a
        // number and fails, while 0x0C is read as hexadecimal 12 and loads. A bad size does not
        // fall back to the default of 10.
        bool loaded;
    } cases[] = {{"12", true}, {"px12", false}, {"0", false}, {"-4", false}, {"0x0C", true}};
    for (const SizeCase& c : cases) {
        std::string path = layout("size.xml", std::string("<UI><ISACTIVE>1</ISACTIVE><STYLE><HEADSIZE>") + c.text +
                                                  "</HEADSIZE></STYLE><OBJECT><TYPE>PANEL</TYPE><OBJECT><ID>1</ID>"
                                                  "<TYPE>BUTTON</TYPE><NAME>play</NAME><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT>"
                                                  "</OBJECT></OBJECT></UI>");
        ASSERT_TRUE(gui->loadLayout(path)) << c.text;
        EXPECT_EQ(gui->context->headFont.isLoaded(), c.loaded) << c.text;
        float width = gui->panels[0]->children[0]->objWidth;
        // The width is the box of 10, a gap of 4 and the measured name. With an empty font the
        // name adds 0, so exactly 14 remains.
        if (c.loaded)
            EXPECT_GT(width, 14) << c.text;
        else
            EXPECT_FLOAT_EQ(width, 14) << c.text;
        gltest::beginDirectFrame(0, 0, 0);
        gui->draw();  // drawing with the empty font draws no text and does not fail
        glFinish();
    }
}

TEST_F(PixelTest, LoadedFontsMeasureAndDrawTheTitle) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    std::string path = layout("title.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><STYLE><HEADSIZE>14</HEADSIZE></STYLE>"
                              "<OBJECT><TYPE>PANEL</TYPE><NAME>MMMM</NAME><LEFT>10</LEFT><TOP>10</TOP>"
                              "<OBJECT><ID>1</ID><TYPE>BUTTON</TYPE><NAME>play</NAME><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT>"
                              "</OBJECT></OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    ASSERT_TRUE(gui->context->headFont.isLoaded());
    ofxGuiPanel* panel = gui->panels[0];
    // Measured with the loaded font instead of a fixed number, so the test holds for whichever
    // font is installed.
    float titleWidth = gui->context->headFont.stringWidth("MMMM");
    EXPECT_GT(titleWidth, 20);
    // Text widths are rounded to whole pixels by adding 0.5 and cutting, so 48.6 counts as 49. The
    // title is wider than the button here, so it alone decides the panel's width.
    EXPECT_FLOAT_EQ(panel->objWidth, (float)(int)(titleWidth + 0.5f));
    ofxGuiObject* button = panel->children[0];
    // The button's name is measured with the head font too: box 10, gap 4, then the rounded text.
    EXPECT_FLOAT_EQ(button->objWidth, 10 + 4 + (float)(int)(gui->context->headFont.stringWidth("play") + 0.5f));

    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    glFinish();
    // Some white text in the title row, which starts at the panel's top.
    int lit = 0;
    // Covers the 12 rows of the title and its measured width, starting two pixels early for glyphs
    // that reach left of their origin.
    for (int y = 10; y < 22; ++y)
        for (int x = 8; x < 10 + (int)titleWidth; ++x)
            if (gltest::readPixel(x, y).r > 128) ++lit;
    // A count and not fixed positions, since the glyph shapes depend on the font and smoothed
    // edges can be darker than the threshold.
    EXPECT_GT(lit, 10);
}

TEST_F(PixelTest, KnobRingGrowsWithItsValue) {
    std::string path = layout("knobs.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><LEFT>0</LEFT><TOP>0</TOP>"
                              "<OBJECT><ID>1</ID><TYPE>KNOB</TYPE><WIDTH>60</WIDTH><HEIGHT>60</HEIGHT><MIN>0</MIN><MAX>1</MAX>"
                              "<VALUE>1</VALUE></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>KNOB</TYPE><WIDTH>60</WIDTH><HEIGHT>60</HEIGHT><MIN>0</MIN><MAX>1</MAX>"
                              "<VALUE>0</VALUE></OBJECT>"
                              "<OBJECT><ID>3</ID><TYPE>KNOB</TYPE><WIDTH>60</WIDTH><HEIGHT>60</HEIGHT></OBJECT>"
                              "</OBJECT></UI>");
    // Three knobs of 60 x 60 are stacked, with centres at y = 30, 90 and 150. The sample points
    // lie 26 pixels from a centre, inside the ring's stroke.
    ASSERT_TRUE(gui->loadLayout(path));
    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    glFinish();
    // Full knob: the ring passes the top (270 degrees) and the left and right edges.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(30, 4), 0, 153, 255, 4)) << gltest::readPixel(30, 4);
    // Left and right of the centre at the same distance, so the ring is known to run on both sides
    // of the top.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(4, 30), 0, 153, 255, 4)) << gltest::readPixel(4, 30);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(56, 30), 0, 153, 255, 4)) << gltest::readPixel(56, 30);
    // The 80-degree gap at the bottom stays empty.
    EXPECT_FALSE(gltest::isNear(gltest::readPixel(30, 56), 0, 153, 255, 40)) << gltest::readPixel(30, 56);
    // Empty knob (and one without a range): no ring at the top.
    EXPECT_FALSE(gltest::isNear(gltest::readPixel(30, 64), 0, 153, 255, 40)) << gltest::readPixel(30, 64);
    // The third knob has neither MIN nor MAX, so its value has no range to be a fraction of; it
    // must draw like an empty one.
    EXPECT_FALSE(gltest::isNear(gltest::readPixel(30, 124), 0, 153, 255, 40)) << gltest::readPixel(30, 124);
}

TEST_F(PixelTest, SwitchHighlightsTheCellOfItsValue) {
    std::string path = layout("switch.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><LEFT>0</LEFT><TOP>0</TOP>"
                              "<OBJECT><ID>1</ID><TYPE>SWITCH</TYPE><WIDTH>80</WIDTH><HEIGHT>20</HEIGHT><MIN>0</MIN><MAX>3</MAX>"
                              "<VALUE>2</VALUE></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>SWITCH</TYPE><WIDTH>80</WIDTH><HEIGHT>20</HEIGHT><MIN>3</MIN><MAX>1</MAX>"
                              "<VALUE>2</VALUE></OBJECT>"
                              "<OBJECT><ID>3</ID><TYPE>SWITCH</TYPE><WIDTH>80</WIDTH><HEIGHT>20</HEIGHT><MIN>2</MIN><MAX>4</MAX>"
                              "<VALUE>2</VALUE></OBJECT>"
                              "</OBJECT></UI>");
    // The switches lie at y 0..20, 20..40 and 40..60. A switch has max - min + 1 cells: the first
    // has four of 20 pixels, and its value 2 lights x 40..60. The third has three of about 27
    // pixels, and its value 2 equals its MIN, so cell 0 lights. For the second the formula gives
    // -1.
    ASSERT_TRUE(gui->loadLayout(path));
    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    glFinish();
    // The value at MIN lights the leftmost cell.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(10, 50), 0, 153, 255, 4)) << gltest::readPixel(10, 50);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, 50), 0, 0, 0, 4)) << gltest::readPixel(50, 50);
    // The cell for value 2 is lit, and the cells at x = 10 and x = 70 must stay dark: exactly one
    // place is highlighted, not a bar up to the value.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(50, 10), 0, 153, 255, 4)) << gltest::readPixel(50, 10);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(10, 10), 0, 0, 0, 4)) << gltest::readPixel(10, 10);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(70, 10), 0, 0, 0, 4)) << gltest::readPixel(70, 10);
    // A switch whose max lies below its min draws no cell.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(40, 30), 0, 0, 0, 4)) << gltest::readPixel(40, 30);
}

TEST_F(PixelTest, WidgetsDrawWithFontsThatFailedToLoad) {
    std::string path = layout("nofont.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><STYLE><HEADFONT>missing.ttf</HEADFONT>"
                              "<PARAMFONT>missing.ttf</PARAMFONT></STYLE>"
                              "<OBJECT><TYPE>PANEL</TYPE><NAME>title</NAME><LEFT>0</LEFT><TOP>0</TOP><BORDER>2</BORDER>"
                              "<OBJECT><ID>1</ID><TYPE>SLIDER</TYPE><NAME>a</NAME><WIDTH>80</WIDTH><HEIGHT>20</HEIGHT>"
                              "<MAX>1</MAX><VALUE>1</VALUE></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>KNOB</TYPE><NAME>k</NAME><WIDTH>40</WIDTH><HEIGHT>40</HEIGHT></OBJECT>"
                              "<OBJECT><ID>3</ID><TYPE>BUTTON</TYPE><NAME>b</NAME><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT></OBJECT>"
                              "<OBJECT><ID>4</ID><TYPE>SWITCH</TYPE><NAME>s</NAME><WIDTH>40</WIDTH><HEIGHT>10</HEIGHT>"
                              "<MAX>2</MAX><VALUE>9</VALUE></OBJECT>"
                              "<OBJECT><ID>5</ID><TYPE>COLOR</TYPE><NAME>c</NAME><WIDTH>40</WIDTH><HEIGHT>20</HEIGHT></OBJECT>"
                              "</OBJECT></UI>");
    // A missing font file does not fail the load; the widgets are built and only their texts have
    // no size.
    ASSERT_TRUE(gui->loadLayout(path));
    EXPECT_FALSE(gui->context->headFont.isLoaded());
    ofxGuiPanel* panel = gui->panels[0];
    // Child 2 is the button: box 10 and gap 4, as with any font that has no glyphs.
    EXPECT_FLOAT_EQ(panel->children[2]->objWidth, 14);  // the name measures 0
    // Each kind of widget here has a name, so each goes through its text drawing with an empty
    // font. The switch also holds 9, above its MAX of 2.
    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    glFinish();
    // The named slider's bar sits below its label row: title row 2..14, gap 0, label 12.
    float barY = panel->objY + panel->children[0]->objY + panel->children[0]->ctrlY + 10;
    // Rows keep their height of 12 even without glyphs: 14 for the border and title, 12 for the
    // label and 10 to the middle of the bar give y = 36. The value equals MAX, so the bar fills
    // the whole width and x = 40 is inside it.
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(40, (int)barY), 0, 153, 255, 4)) << gltest::readPixel(40, (int)barY);
}

}  // namespace
