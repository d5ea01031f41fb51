// Colour text, the style and its carry-over between loads, number formats and the base geometry.
#include "gui_test_helpers.h"

#include <cmath>

using namespace guitest;

namespace {

// A text, whether it parses, and the channels it gives; for unreadable texts the channels are not
// compared.
struct ColourCase {
    const char* text;
    bool readable;
    float r, g, b, a;  // expected channels as bytes / 255
};

// The text is one number whose lowest byte is alpha, followed upwards by blue, green and red.
// Missing leading digits are therefore zero: "FF0000" is 00FF0000, which puts FF in green. With
// nine digits the top one drops out, so "112233445" becomes 12233445, or 18, 35, 52, 69.
TEST(ColourText, ReadsOneHexNumberFillingFromTheAlphaEnd) {
    const ColourCase cases[] = {
        {"0099FFFF", true, 0, 153, 255, 255},
        {"FF8000C0", true, 255, 128, 0, 192},
        {"ff0000ff", true, 255, 0, 0, 255},
        {"FF0000", true, 0, 255, 0, 0},  // six digits: green, fully transparent
        {"00FF00", true, 0, 0, 255, 0},
        {"80", true, 0, 0, 0, 128},
        {"FF", true, 0, 0, 0, 255},
        {"FFFF", true, 0, 0, 255, 255},
        {"  0x11223344", true, 17, 34, 51, 68},
        {"0X11223344", true, 17, 34, 51, 68},
        {"112233445", true, 18, 35, 52, 69},             // nine digits: the low 32 bits
        {"FFFFFFFFFFFFFFFFFFFF12345678", true, 18, 52, 86, 120},  // far past 64 bits: still the low 32
        {"-1", true, 255, 255, 255, 255},
        {"+FF", true, 0, 0, 0, 255},
        {"12zz", true, 0, 0, 0, 18},
        {"zz", false, 0, 0, 0, 0},
        {"none", false, 0, 0, 0, 0},
        {"#FF0000FF", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"   ", false, 0, 0, 0, 0},
    };
    // Parsing stops at the first character that is no hex digit, so "12zz" is still 12, whereas a
    // text with no leading digit at all is refused.
    for (const ColourCase& c : cases) {
        // Starts from 0.5, a value no byte divided by 255 gives exactly, so a colour left alone
        // can be told from one that was written.
        GuiRGBA colour(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_EQ(guiParseColourText(c.text, colour), c.readable) << c.text;
        if (!c.readable) {
            EXPECT_FLOAT_EQ(colour.r, 0.5f) << c.text;
            // A refused text must leave the caller's colour as it was, so comparing it with the
            // zeros in the table would fail.
            continue;
        }
        // Channels are stored as fractions: 153 becomes 153 / 255 = 0.6.
        EXPECT_FLOAT_EQ(colour.r, c.r / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(colour.g, c.g / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(colour.b, c.b / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(colour.a, c.a / 255.0f) << c.text;
    }
}

TEST(ColourText, WritesEightUpperCaseDigitsThatReadBackTheSame) {
    // Texts with leading zeros such as "01020304" are included because writing the number without
    // padding would shorten them.
    for (const char* text : {"0099FFFF", "00000088", "FFDD00FF", "01020304", "FFFFFFFF", "00000000"}) {
        GuiRGBA colour;
        ASSERT_TRUE(guiParseColourText(text, colour));
        EXPECT_EQ(guiColourText(colour), text);
    }
    // Channels outside 0..1 stay within two digits each.
    EXPECT_EQ(guiColourText(GuiRGBA(2.0f, -1.0f, 0.5f, 1.0f)), "FF0080FF");
    // NaN becomes 00 and the huge values stop at FF and 00. Converting such floats to an integer
    // directly would be undefined, so they have to be limited first.
    EXPECT_EQ(guiColourText(GuiRGBA(NAN, 1e30f, -1e30f, 0.0f)), "00FF0000");
}

// Runs against the gui of the base fixture and, unlike the pixel tests, creates no GL context and
// provides no font files.
class StyleTest : public GuiTest {
protected:
    // Compares each style field with its built-in default. The tests call it before any load,
    // after a load without STYLE and after a partial STYLE, so a changed default has to be updated
    // only here.
    void expectDefaultStyle() {
        ofxGuiContext* c = gui->context;
        EXPECT_EQ(c->headFontFile, "verdana.ttf");
        EXPECT_EQ(c->headSize, 10);
        EXPECT_EQ(c->headXOff, -2);
        EXPECT_EQ(c->headYOff, 8);
        EXPECT_EQ(c->headHeight, 12);
        EXPECT_EQ(c->paramFontFile, "automat.ttf");
        EXPECT_EQ(c->paramSize, 6);
        EXPECT_EQ(c->paramXOff, -2);
        EXPECT_EQ(c->paramYOff, 6);
        EXPECT_EQ(c->paramHeight, 12);
        EXPECT_EQ(c->buttonXText, 4);
        EXPECT_EQ(c->buttonYText, 0);
        EXPECT_EQ(c->filesXText, 3);
        EXPECT_EQ(c->filesYText, 3);
        EXPECT_EQ(c->pointSize, 6);
        EXPECT_EQ(c->knobSize, 10);
        // Colours are compared as text, which checks all four channels at once.
        EXPECT_EQ(guiColourText(c->coverColor), "00000088");
        EXPECT_EQ(guiColourText(c->textColor), "FFFFFFFF");
        EXPECT_EQ(guiColourText(c->borderColor), "FFFFFFFF");
        EXPECT_EQ(guiColourText(c->frameColor), "FFFFFFFF");
        EXPECT_EQ(guiColourText(c->sliderColor), "0099FFFF");
        EXPECT_EQ(guiColourText(c->axisColor), "00FF00FF");
        EXPECT_EQ(guiColourText(c->handleColor), "FFFFFFFF");
        EXPECT_EQ(guiColourText(c->buttonColor), "FFDD00FF");
        EXPECT_EQ(guiColourText(c->curveColor), "FF9900FF");
        EXPECT_EQ(guiColourText(c->scopeColor), "FF9900FF");
        EXPECT_EQ(guiColourText(c->activeColor), "FF0000FF");
        // Two channels are also checked as floats, because the text form rounds to bytes: hex 99
        // is 153 / 255 = 0.6 and hex 88 is 136 / 255.
        EXPECT_FLOAT_EQ(c->sliderColor.g, 0.6f);
        EXPECT_FLOAT_EQ(c->coverColor.a, 136 / 255.0f);
    }
};

TEST_F(StyleTest, BuiltInStyleBeforeAnyStyleElement) {
    expectDefaultStyle();
    // A load without a STYLE element must not touch the style.
    ASSERT_TRUE(gui->loadLayout(fixture("only_ui.xml")));
    expectDefaultStyle();
}

TEST_F(StyleTest, StyleKeysReplaceAndMissingKeysResetToDefaults) {
    ASSERT_TRUE(gui->loadLayout(fixture("style_a.xml")));
    // The pointer is taken once and read after every later load, so the style has to change inside
    // the same context object.
    ofxGuiContext* c = gui->context;
    EXPECT_EQ(c->headSize, 14);
    EXPECT_EQ(c->paramHeight, 20);
    EXPECT_EQ(c->knobSize, 16);
    EXPECT_EQ(guiColourText(c->coverColor), "00000088");  // "none": the key's default, also for the first colour
    EXPECT_EQ(guiColourText(c->sliderColor), "FF0000FF");
    EXPECT_EQ(guiColourText(c->textColor), "00000080");
    EXPECT_EQ(guiColourText(c->axisColor), "0000FF00");

    // Without STYLE: everything stays.
    ASSERT_TRUE(gui->loadLayout(fixture("only_ui.xml")));
    EXPECT_EQ(c->headSize, 14);
    EXPECT_EQ(c->paramHeight, 20);
    EXPECT_EQ(guiColourText(c->sliderColor), "FF0000FF");

    // Two STYLE elements count as none.
    ASSERT_TRUE(gui->loadLayout(fixture("style_two.xml")));
    // Still 14 from the first file: neither of the two elements is applied, nor does their
    // presence reset anything.
    EXPECT_EQ(c->headSize, 14);

    // A failed load keeps it too.
    EXPECT_FALSE(gui->loadLayout(fixture("malformed.xml")));
    EXPECT_EQ(c->headSize, 14);

    // A STYLE without HEADSIZE resets it (and every other key it does not give).
    ASSERT_TRUE(gui->loadLayout(fixture("style_b_partial.xml")));
    EXPECT_EQ(c->paramSize, 8);
    // PARAMSIZE is the one key this file sets differently from the default. It is put back by hand
    // so that the helper can check that all the other keys were reset.
    c->paramSize = 6;
    expectDefaultStyle();
}

TEST_F(StyleTest, SizesAreReadAsInts) {
    // The prefix decides the base: "0x0C" is hexadecimal 12 and "012" is octal, so 10. Reading
    // stops at the first character that does not fit, so "12px" and "12.9" give 12 and "px12"
    // gives 0.
    struct SizeCase {
        const char* text;
        int expected;
    } cases[] = {{"0x0C", 12}, {"012", 10}, {"12px", 12}, {"px12", 0}, {"-3", -3}, {"12.9", 12}};
    for (const SizeCase& sc : cases) {
        // The same text goes into both sizes, so one table covers the two keys.
        std::string path = layout("size.xml", std::string("<UI><STYLE><HEADSIZE>") + sc.text +
                                                  "</HEADSIZE><PARAMSIZE>" + sc.text +
                                                  "</PARAMSIZE></STYLE><OBJECT><TYPE>PANEL</TYPE><NAME>title</NAME>"
                                                  "<OBJECT><TYPE>BUTTON</TYPE><NAME>b</NAME><WIDTH>10</WIDTH>"
                                                  "<HEIGHT>10</HEIGHT></OBJECT></OBJECT></UI>");
        // A size of 0 or below is a font that did not load: it measures 0 and the load goes on.
        ASSERT_TRUE(gui->loadLayout(path)) << sc.text;
        // The number is kept in the style as read, even when it is 0 or negative and no font can
        // be made from it.
        EXPECT_EQ(gui->context->headSize, sc.expected) << sc.text;
        EXPECT_EQ(gui->context->paramSize, sc.expected) << sc.text;
        // Fatal, because the next line indexes the list. It also shows that each load replaces the
        // panel of the one before.
        ASSERT_EQ(gui->panels.size(), 1u);
        // This holds for size 12 as well, since this fixture supplies no font files and the name
        // measures 0 in every case.
        EXPECT_FLOAT_EQ(gui->panels[0]->children[0]->objWidth, 14.0f) << sc.text;  // 10 + BUTTONXTEXT + 0
    }
}

TEST_F(StyleTest, WrittenStyleHoldsAll27KeysInOrderAndReadsBack) {
    // Supplies values that differ from the defaults, so that the checks below cannot pass with a
    // style that was written from defaults.
    ASSERT_TRUE(gui->loadLayout(fixture("style_a.xml")));
    // A reference, not a copy: writeStyle writes into this same document.
    ofxXmlSettings& xml = gui->context->xml;
    // Drops the layout that was just loaded, so that the tags found below can only come from
    // writeStyle.
    xml.clear();
    int ui = xml.addTag("UI");
    // writeStyle adds STYLE at the current level, so UI has to be entered first.
    ASSERT_TRUE(xml.pushTag("UI", ui));
    gui->context->writeStyle();
    ASSERT_TRUE(xml.pushTag("STYLE"));
    // Listed in the order in which they must appear in the file; the loop at the end relies on it.
    const char* keys[] = {"HEADFONT", "HEADSIZE", "HEADXOFF", "HEADYOFF", "HEADHEIGHT", "PARAMFONT", "PARAMSIZE",
                          "PARAMXOFF", "PARAMYOFF", "PARAMHEIGHT", "BUTTONXTEXT", "BUTTONYTEXT", "FILESXTEXT",
                          "FILESYTEXT", "POINTSIZE", "KNOBSIZE", "COVERCOLOR", "TEXTCOLOR", "BORDERCOLOR",
                          "FRAMECOLOR", "SLIDERCOLOR", "AXISCOLOR", "HANDLECOLOR", "BUTTONCOLOR", "CURVECOLOR",
                          "SCOPECOLOR", "ACTIVECOLOR"};
    // Exactly one of each: a duplicate would be as wrong as a missing key.
    for (const char* key : keys) EXPECT_EQ(xml.countTags(key), 1) << key;
    // The defaults passed here differ from the expected values, so a key that is missing cannot
    // pass.
    EXPECT_EQ(xml.getValue("HEADSIZE", 0), 14);
    EXPECT_EQ(xml.getValue("KNOBSIZE", 0), 16);
    EXPECT_EQ(xml.getValue("SLIDERCOLOR", std::string()), "FF0000FF");
    EXPECT_EQ(xml.getValue("AXISCOLOR", std::string()), "0000FF00");
    EXPECT_EQ(xml.getValue("HEADFONT", std::string()), "verdana.ttf");
    // Two pops undo the two pushes, which brings the document back to its root before it is saved.
    xml.popTag();
    xml.popTag();
    std::string path = scratch + "/style.xml";
    ASSERT_TRUE(xml.saveFile(path));
    std::string text = readFile(path);
    // Position of the previous key. Zero works as a start because every key is inside UI and STYLE
    // and so can never be at the very beginning.
    size_t last = 0;
    for (const char* key : keys) {
        // The angle brackets restrict the search to the opening tag.
        size_t at = text.find(std::string("<") + key + ">");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

// A display mode, a value and the exact text expected for them.
struct FormatCase {
    int display;
    float value;
    const char* expected;
};

TEST_F(StyleTest, FormatValueByDisplayMode) {
    // Mode 0 is hexadecimal and mode 1 decimal, both after dropping the fraction: 255.9 is FF and
    // -2.7 is -2. Values too large for an int stop at 7FFFFFFF and NaN becomes 0. Modes 2 and 3
    // give two and four decimals, and the other modes listed give seven. The tie -0.125 is exact
    // in binary and rounds to the even digit, -0.12.
    const FormatCase cases[] = {
        {0, 255.9f, "FF"}, {0, -1.0f, "FFFFFFFF"}, {0, 0.5f, "0"}, {0, NAN, "0"}, {0, 1e20f, "7FFFFFFF"},
        {1, -2.7f, "-2"}, {1, 3.99f, "3"}, {1, NAN, "0"}, {2, 0.5f, "0.50"}, {2, -0.125f, "-0.12"},
        {3, 1.0f, "1.0000"}, {7, 0.25f, "0.2500000"}, {-1, 0.25f, "0.2500000"}, {4, 2.0f, "2.0000000"},
    };
    ofxGuiObject object;
    for (const FormatCase& c : cases)
        EXPECT_EQ(object.formatValue(c.display, c.value), c.expected) << c.display << " " << c.value;
    // Each coordinate is formatted by the same rule and the two are joined with a space; mode 1
    // truncates 3.9 to 3 and -1.2 to -1.
    EXPECT_EQ(object.formatPoint(ofxVec2f(3.9f, -1.2f), 1), "3 -1");
}

TEST_F(StyleTest, FreshObjectDefaults) {
    // Built directly, without a panel, to show what the constructors alone set.
    ofxGuiObject object;
    EXPECT_EQ(object.parameterId, -1);
    EXPECT_EQ(object.display, 2);
    EXPECT_EQ(object.steps, 0);
    EXPECT_EQ(object.type, 0);
    EXPECT_EQ(object.typeName(), "UI");
    EXPECT_FALSE(object.mouseFocus);
    // An object finds the context of the current gui by itself, with no call to connect them.
    EXPECT_EQ(object.context, gui->context);
    // The base class accepts neither a value nor a press; both calls return false, the first even
    // with a null data pointer.
    EXPECT_FALSE(object.applyValue(-1, SetFloat, nullptr, 4));
    EXPECT_FALSE(object.mousePressed(0, 0, 0));
    ofxGuiSlider slider;
    EXPECT_EQ(slider.typeName(), "SLIDER");
    ofxGuiRadar radar;
    EXPECT_EQ(radar.typeName(), "RADAR");
    ofxGuiSwitch sw;
    EXPECT_EQ(sw.typeName(), "SWITCH");
    ofxGuiKnob knob;
    // For these types the number itself is checked, so renumbering them fails here.
    EXPECT_EQ(knob.type, 10);
    ofxGuiColor colour;
    EXPECT_EQ(colour.type, 7);
    // A new colour editor starts with opaque black, alpha FF.
    EXPECT_EQ(guiColourText(colour.value), "000000FF");
    ofxGuiButton button;
    EXPECT_EQ(button.type, 5);
    ofxGuiPanel panel;
    EXPECT_EQ(panel.type, 1);
}

TEST_F(StyleTest, PointInsideIncludesEveryEdge) {
    ofxGuiObject object;
    // The arguments are x, y, width and height, so the right edge is 10 + 30 = 40 and the bottom
    // is 20 + 40 = 60.
    object.setControlRegion(10, 20, 30, 40);
    EXPECT_FLOAT_EQ(object.ctrlRight, 40);
    EXPECT_FLOAT_EQ(object.ctrlBottom, 60);
    // All four corners count as inside. The cases outside miss one edge by 1, or by only 0.5 in
    // the last one.
    struct PointCase {
        float x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {40, 60, true}, {40, 20, true}, {10, 60, true}, {25, 40, true},
                 {41, 40, false}, {9, 40, false}, {25, 61, false}, {25, 19, false}, {40.5f, 40, false}};
    for (const PointCase& c : cases) EXPECT_EQ(object.isPointInside(ofxVec2f(c.x, c.y)), c.inside) << c.x << "," << c.y;
    // The form taking two numbers must include the edges in the same way.
    EXPECT_TRUE(object.isPointInside(40, 60));
    EXPECT_FALSE(object.isPointInside(41, 60));
}

TEST_F(StyleTest, LocalToFractionClampsAndHandlesEmptyControls) {
    ofxGuiObject object;
    // The control covers x 10 to 110 and y 20 to 70. The point (60, 45) is thus 50 / 100 and 25 /
    // 50 of the way, and points outside are limited to 0 or 1.
    object.setControlRegion(10, 20, 100, 50);
    struct FractionCase {
        float x, y, fx, fy;
    } cases[] = {{10, 20, 0, 0}, {110, 70, 1, 1}, {60, 45, 0.5f, 0.5f}, {-5, 0, 0, 0}, {500, 500, 1, 1}};
    for (const FractionCase& c : cases) {
        // A named variable is needed because the call changes the point it is given.
        ofxVec2f p(c.x, c.y);
        ofxVec2f f = object.localToFraction(p);
        EXPECT_FLOAT_EQ(f.x, c.fx);
        EXPECT_FLOAT_EQ(f.y, c.fy);
        EXPECT_FLOAT_EQ(p.x, c.fx);  // the point passed in holds the fractions too
    }
    // The way back does not clamp: the fraction 2 gives 20 + 2 * 50 = 120, below the control's
    // bottom.
    ofxVec2f back = object.fractionToLocal(ofxVec2f(0.5f, 2.0f));
    EXPECT_FLOAT_EQ(back.x, 60);
    EXPECT_FLOAT_EQ(back.y, 120);

    ofxGuiObject empty;
    // With a width and height of 0 a plain division would give infinity or NaN; the result must be
    // 0 instead.
    empty.setControlRegion(0, 0, 0, 0);
    ofxVec2f p(3, 3);
    ofxVec2f f = empty.localToFraction(p);
    EXPECT_FLOAT_EQ(f.x, 0);
    EXPECT_FLOAT_EQ(f.y, 0);
    EXPECT_FALSE(std::isnan(f.x));
    ofxGuiObject moved;
    moved.objX = 5;
    moved.objY = 7;
    // Local coordinates are the mouse position minus the object's own: 10 - 5 and 10 - 7.
    ofxVec2f local = moved.mouseToLocal(10, 10);
    EXPECT_FLOAT_EQ(local.x, 5);
    EXPECT_FLOAT_EQ(local.y, 3);
}

TEST_F(StyleTest, PanelStacksWidgetsUnderItsTitle) {
    // Named: border 5, spacing 3, HEADHEIGHT 12.
    ofxGuiPanel* named = gui->addPanel(1, "title", 100, 50, 5, 3);
    // Border, title row and border again: 5 + 12 + 5.
    EXPECT_FLOAT_EQ(named->objHeight, 22);
    ofxGuiButton* a = named->addButton(2, "", 10, 20, false, 0);
    // The first widget comes after the border, the title and one spacing: 5 + 12 + 3.
    EXPECT_FLOAT_EQ(a->objY, 20);
    EXPECT_FLOAT_EQ(a->objX, 5);
    // The widget's bottom at 40 plus the lower border of 5.
    EXPECT_FLOAT_EQ(named->objHeight, 45);
    ofxGuiButton* b = named->addButton(3, "", 10, 30, false, 0);
    // The second starts one spacing below the first, 20 + 20 + 3, and the panel then ends at 43 +
    // 30 + 5 = 78.
    EXPECT_FLOAT_EQ(b->objY, 43);
    EXPECT_FLOAT_EQ(named->objHeight, 78);
    EXPECT_FLOAT_EQ(named->ctrlX, 5);
    // The control region begins inside the border on the left but reaches the outer edge on the
    // right and at the bottom, which decides where presses count.
    EXPECT_FLOAT_EQ(named->ctrlRight, named->objWidth);
    EXPECT_FLOAT_EQ(named->ctrlBottom, named->objHeight);

    // Unnamed: no gap before the first widget.
    ofxGuiPanel* bare = gui->addPanel(4, "", 0, 0, 5, 3);
    // Without a title only the two borders remain.
    EXPECT_FLOAT_EQ(bare->objHeight, 10);
    ofxGuiButton* c = bare->addButton(5, "", 10, 20, false, 0);
    EXPECT_FLOAT_EQ(c->objY, 5);
    EXPECT_FLOAT_EQ(bare->objHeight, 30);
    ofxGuiButton* d = bare->addButton(6, "", 10, 30, false, 0);
    // The spacing comes back between widgets: 5 + 20 + 3.
    EXPECT_FLOAT_EQ(d->objY, 28);

    // Widths: a wider widget widens the panel, a fractional width is truncated.
    ofxGuiPanel* wide = gui->addPanel(7, "", 0, 0, 4, 0);
    wide->addButton(8, "", 50, 10, false, 0);
    // The widest widget plus a border on each side, 50 + 8.
    EXPECT_FLOAT_EQ(wide->objWidth, 58);
    wide->addButton(9, "", 20, 10, false, 0);
    // A narrower widget added later does not shrink the panel.
    EXPECT_FLOAT_EQ(wide->objWidth, 58);
    ofxGuiSlider* s = wide->addSlider(10, "", 100, 10, 0, 1, 0, 2, 0);
    s->objWidth = 100.9f;
    // The cast passes 100 for 100.9, so the panel stays at 100 + 8 = 108; rounding up would have
    // made it 109.
    wide->growToFit((int)s->objWidth, 0);
    EXPECT_FLOAT_EQ(wide->objWidth, 108);
}

TEST_F(StyleTest, PanelTakesPressesFromItsInnerCornerToItsOuterEdges) {
    ofxGuiPanel* panel = gui->addPanel(1, "", 100, 100, 5, 0);
    panel->addButton(2, "", 50, 50, false, 0);  // box 60 x 60, control (5,5)-(60,60)
    // Positions are in window coordinates, and the panel is at (100, 100). So 104 is local 4,
    // still in the left or top border and refused, while 105 is local 5, the first position
    // accepted. On the far side 160 is local 60, the outer edge, and still counts, but 161 does
    // not.
    struct PressCase {
        int x, y;
        bool focus;
    } cases[] = {{104, 130, false}, {130, 104, false}, {105, 105, true}, {160, 160, true}, {161, 130, false}};
    for (const PressCase& c : cases) {
        // Released before each press so that focus from the previous case cannot carry over and
        // hide a press that was refused.
        panel->mouseReleased(0, 0, 0);
        panel->mousePressed(c.x, c.y, 0);
        EXPECT_EQ(panel->mouseFocus, c.focus) << c.x << "," << c.y;
    }
}

}  // namespace
