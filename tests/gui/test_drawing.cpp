// What a performer sees of each widget type: label places and text widths, handles, cursors
// and bars at min, mid and max, pads, traces, the panel's border rule. Pixels are read back
// after drawing in the default colours over a black background.
#include "gui_pixel_helpers.h"

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace guitest;

namespace {

// The widest of the three clips that makeClipFolder puts in data/three.
const char* kLongestClip = "the_longest_clip.mov";

class DrawingTest : public GuiPixelTest {
protected:
    void makeClipFolder() {
        ASSERT_EQ(mkdir((scratch + "/data/three").c_str(), 0755), 0);
        for (const char* name : {"beta.mov", kLongestClip, "gamma.mov"}) writeFile(scratch + "/data/three/" + name, "");
    }
    // Draws over a background of the given grey.
    void drawOver(int grey) {
        gltest::beginDirectFrame(grey, grey, grey);
        gui->draw();
        glFinish();
    }
};

// A style with a param font large enough that one missing character shows in the width, and a
// label row tall enough to hold it: baseline 12 below the widget's top, row 18 high.
const char* kLabelStyle =
    "<STYLE><PARAMSIZE>10</PARAMSIZE><PARAMYOFF>12</PARAMYOFF><PARAMHEIGHT>18</PARAMHEIGHT>"
    "<FILESXTEXT>6</FILESXTEXT><FILESYTEXT>3</FILESYTEXT></STYLE>";

// One drawn text: the widget, the text it must show, where its pen starts and where to look.
struct TextCase {
    const char* label;
    std::string widget;  // the widget element, alone in a panel at (100, 100) without border
    std::string text;    // the exact text expected
    float penX;          // x where the text starts, relative to the panel, before centring
    bool centred;        // centred on penX
    int left, top, right, bottom;  // the window searched, relative to the panel, clear of frames;
                                   // a right of 0 or less counts from the panel's right edge
    bool headFont;       // measured with the head font (the panel title)
    std::string panelName;
    int border;
};

TEST_F(DrawingTest, TextsSitWhereTheyBelongWithTheirFullWidth) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    makeClipFolder();
    const TextCase cases[] = {
        {"slider label", "<OBJECT><TYPE>SLIDER</TYPE><NAME>opacity</NAME><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT>"
                         "<DISPLAY>2</DISPLAY><MAX>1</MAX><VALUE>0.5</VALUE></OBJECT>",
         "opacity: 0.50", -2, false, -6, -6, 300, 15, false, "", 0},
        {"switch label", "<OBJECT><TYPE>SWITCH</TYPE><NAME>blend</NAME><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT>"
                         "<MAX>2</MAX><VALUE>1</VALUE><STRING><TEXT>off</TEXT></STRING><STRING><TEXT>add</TEXT>"
                         "</STRING><STRING><TEXT>full</TEXT></STRING></OBJECT>",
         "blend: add", -2, false, -6, -6, 300, 15, false, "", 0},
        {"colour label", "<OBJECT><TYPE>COLOR</TYPE><NAME>tint</NAME><WIDTH>200</WIDTH><HEIGHT>40</HEIGHT>"
                         "<VALUE>FF8000FF</VALUE></OBJECT>",
         "tint: FF8000", -2, false, -6, -6, 300, 15, false, "", 0},
        {"XY pad label", "<OBJECT><TYPE>XYPAD</TYPE><NAME>pos</NAME><WIDTH>200</WIDTH><HEIGHT>40</HEIGHT>"
                         "<DISPLAY>2</DISPLAY><MAX_X>1</MAX_X><MAX_Y>1</MAX_Y><VALUE_X>0.25</VALUE_X>"
                         "<VALUE_Y>0.75</VALUE_Y></OBJECT>",
         "pos: 0.25 0.75", -2, false, -6, -6, 300, 15, false, "", 0},
        {"points label", "<OBJECT><TYPE>POINTS</TYPE><NAME>curve</NAME><WIDTH>200</WIDTH><HEIGHT>40</HEIGHT>"
                         "<DISPLAY>1</DISPLAY><MAX_X>100</MAX_X><MAX_Y>100</MAX_Y><VALUE_X>30</VALUE_X>"
                         "<VALUE_Y>7</VALUE_Y></OBJECT>",
         "curve: 30 7", -2, false, -6, -6, 300, 15, false, "", 0},
        {"matrix label", "<OBJECT><TYPE>MATRIX</TYPE><NAME>pads</NAME><WIDTH>200</WIDTH><HEIGHT>40</HEIGHT>"
                         "<XGRID>2</XGRID><YGRID>2</YGRID><VALUE>5</VALUE></OBJECT>",
         "pads: 5", -2, false, -6, -6, 300, 15, false, "", 0},
        {"scope label", "<OBJECT><TYPE>SCOPE</TYPE><NAME>wave</NAME><WIDTH>300</WIDTH><HEIGHT>40</HEIGHT>"
                        "<LENGTH>512</LENGTH><VALUE_X>256.7</VALUE_X><VALUE_Y>0.25</VALUE_Y></OBJECT>",
         "wave: sample 256 value 0.2500", -2, false, -6, -6, 400, 15, false, "", 0},
        {"files label", "<OBJECT><TYPE>FILES</TYPE><NAME>clip</NAME><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT>"
                        "<SUBPATH>three</SUBPATH><SUFFIX>mov</SUFFIX></OBJECT>",
         "clip: 3/1", -2, false, -6, -6, 300, 15, false, "", 0},
        {"files box text", "<OBJECT><TYPE>FILES</TYPE><NAME>clip</NAME><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT>"
                           "<SUBPATH>three</SUBPATH><SUFFIX>mov</SUFFIX></OBJECT>",
         "", 4, false, 2, 20, 197, 36, false, "", 0},
        {"knob name, centred", "<OBJECT><TYPE>KNOB</TYPE><NAME>speed</NAME><WIDTH>60</WIDTH><HEIGHT>60</HEIGHT>"
                               "<MAX>1</MAX></OBJECT>",
         "speed", 30, true, -20, -6, 80, 15, false, "", 0},
        {"button name, right of the box", "<OBJECT><TYPE>BUTTON</TYPE><NAME>play</NAME><WIDTH>20</WIDTH>"
                                          "<HEIGHT>20</HEIGHT></OBJECT>",
         "play", 22, false, 22, -6, 120, 19, false, "", 0},
        {"panel title", "", "Layer", 2, false, 1, 2, -2, 18, true, "Layer", 4},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(loadPanel(c.widget, 100, 100, c.border, kLabelStyle, c.panelName));
        std::string text = c.text;
        if (text.empty()) text = widgetAt<ofxGuiFiles>(gui, 0, 0)->value;  // the box shows the selection
        ASSERT_FALSE(text.empty());
        drawGui();
        const ofTrueTypeFont& font = c.headFont ? gui->context->headFont : gui->context->paramFont;
        float width = font.stringWidth(text);
        float pen = c.penX;
        if (c.centred) pen -= (float)(int)(width * 0.5f + 0.5f);
        float expectedLeft = 100 + pen + font.glyphs[(unsigned char)text[0]].left;
        int right = c.right > 0 ? c.right : (int)gui->panels[0]->objWidth + c.right;
        Capture window(100 + c.left, 100 + c.top, right - c.left + 1, c.bottom - c.top + 1);
        Box box = window.litBox();
        ASSERT_FALSE(box.empty()) << text;
        EXPECT_NEAR(box.left, expectedLeft, 1.5) << text << " " << box;
        EXPECT_NEAR(box.width(), width, 2.0) << text << " " << box;
    }
}

TEST_F(DrawingTest, SliderBarAndHandleFollowTheValue) {
    struct Case {
        float value;
        int handleX;  // the handle's column, relative to the control
    } cases[] = {{0, 0}, {0.25f, 50}, {0.5f, 100}, {1, 200}};
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel("<OBJECT><TYPE>SLIDER</TYPE><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT><MAX>1</MAX><VALUE>" +
                              std::to_string(c.value) + "</VALUE></OBJECT>"));
        drawGui();
        int x = 100 + c.handleX;
        std::vector<Probe> probes = {
            {x, 110, kWhite, true, 0, "handle"},
            {x + 2, 110, kBlue, false, 0, "nothing of the bar right of the handle"},
        };
        if (c.handleX > 2) probes.push_back({x - 2, 110, kBlue, true, 0, "bar up to the handle"});
        expectProbes("slider at " + std::to_string(c.value), probes);
    }
}

TEST_F(DrawingTest, KnobValueLineTurnsWithTheValueAroundAQuarterSizedCover) {
    struct Case {
        float value;
        float degrees;  // 130 + 280 x fraction
    } cases[] = {{0, 130}, {0.5f, 270}, {1, 410}};
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel("<OBJECT><TYPE>KNOB</TYPE><WIDTH>60</WIDTH><HEIGHT>60</HEIGHT><MAX>1</MAX><VALUE>" +
                              std::to_string(c.value) + "</VALUE></OBJECT>"));
        drawOver(0);
        // Centre (130, 130); the value line runs from radius 30 to radius 20 (KNOBSIZE 10).
        double a = c.degrees * 3.14159265358979 / 180.0;
        int lineX = (int)std::lround(130 + 25 * std::cos(a)), lineY = (int)std::lround(130 + 25 * std::sin(a));
        int offX = (int)std::lround(130 + 25 * std::cos(a + 0.35)), offY = (int)std::lround(130 + 25 * std::sin(a + 0.35));
        std::vector<Probe> probes = {{lineX, lineY, kWhite, true, 1, "value line"}};
        if (c.value == 0) probes.push_back({offX, offY, kBlue, false, 1, "no ring beyond the value"});
        if (c.value == 1) probes.push_back({130, 105, kBlue, true, 1, "ring over the top"});
        expectProbes("knob at " + std::to_string(c.value), probes);
        if (c.value == 0) {
            // The cover disc has semi-axes of a quarter of the control: 15 pixels here.
            // Over grey: the panel's cover darkens everything, the knob's disc once more.
            drawOver(200);
            const int panelOnly = (int)(200.0 * 119.0 / 255.0 + 0.5);
            const int disc = (int)(panelOnly * 119.0 / 255.0 + 0.5);
            const Colour once{"panel cover", panelOnly, panelOnly, panelOnly}, twice{"disc", disc, disc, disc};
            expectProbes("knob cover", {{130, 142, twice, true, 0, "12 below the centre: inside the disc"},
                                        {143, 130, twice, true, 0, "13 right of the centre: inside the disc"},
                                        {130, 148, once, true, 0, "18 below the centre: outside the disc"},
                                        {148, 130, once, true, 0, "18 right of the centre: outside the disc"}});
        }
    }
}

TEST_F(DrawingTest, SwitchLightsTheCellOfMinMidAndMax) {
    for (int value : {2, 3, 4}) {  // MIN 2, MAX 4: three cells 40 pixels wide
        ASSERT_TRUE(loadPanel("<OBJECT><TYPE>SWITCH</TYPE><WIDTH>120</WIDTH><HEIGHT>20</HEIGHT><MIN>2</MIN><MAX>4</MAX>"
                              "<VALUE>" + std::to_string(value) + "</VALUE></OBJECT>"));
        drawGui();
        std::vector<Probe> probes;
        for (int cell = 0; cell < 3; ++cell)
            probes.push_back({120 + 40 * cell, 110, kBlue, cell == value - 2, 0, "cell"});
        expectProbes("switch at " + std::to_string(value), probes);
    }
}

TEST_F(DrawingTest, ColourBarsEndAtTheirChannelValue) {
    struct Case {
        const char* value;
        int end;  // where the bars end, relative to the control: 100 x channel
    } cases[] = {{"000000FF", 0}, {"808080FF", 50}, {"FFFFFFFF", 100}};
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel(std::string("<OBJECT><TYPE>COLOR</TYPE><WIDTH>100</WIDTH><HEIGHT>50</HEIGHT><VALUE>") +
                              c.value + "</VALUE></OBJECT>"));
        drawGui();
        // Bars 15 high with tops at 2, 18 and 34: red, green, blue at 80 % opacity.
        const Colour bars[] = {{"red", 204, 0, 0}, {"green", 0, 204, 0}, {"blue", 0, 0, 204}};
        std::vector<Probe> probes;
        for (int i = 0; i < 3; ++i) {
            int y = 100 + 2 + 16 * i + 7;
            if (c.end > 2) probes.push_back({100 + c.end - 2, y, bars[i], true, 0, "bar"});
            probes.push_back({100 + c.end + 3, y, bars[i], false, 0, "past the bar's end"});
            if (c.end < 100) probes.push_back({100 + c.end, y, kWhite, true, 0, "handle line"});
        }
        expectProbes(std::string("colour ") + c.value, probes);
    }
}

TEST_F(DrawingTest, XYPadAxesAndHandleMarkTheValue) {
    struct Case {
        float x, y;  // the value over 0..1 on both axes, y growing downwards
    } cases[] = {{0, 0}, {0.25f, 0.75f}, {0.5f, 0.5f}, {1, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel("<OBJECT><TYPE>XYPAD</TYPE><WIDTH>200</WIDTH><HEIGHT>100</HEIGHT><MAX_X>1</MAX_X>"
                              "<MAX_Y>1</MAX_Y><VALUE_X>" + std::to_string(c.x) + "</VALUE_X><VALUE_Y>" +
                              std::to_string(c.y) + "</VALUE_Y></OBJECT>"));
        drawGui();
        int mx = 100 + (int)(200 * c.x), my = 100 + (int)(100 * c.y);
        std::vector<Probe> probes = {
            {mx - 3, my - 3, kWhite, true, 1, "handle corner"},
            {mx + 3, my + 3, kWhite, true, 1, "handle corner"},
        };
        bool inside = c.x > 0 && c.x < 1;
        if (inside) {
            int farY = my > 150 ? my - 30 : my + 30;
            int farX = mx > 200 ? mx - 40 : mx + 40;
            probes.push_back({mx, farY, kGreen, true, 0, "vertical axis"});
            probes.push_back({farX, my, kGreen, true, 0, "horizontal axis"});
            probes.push_back({mx + 8, farY, kGreen, false, 0, "nothing beside the vertical axis"});
            probes.push_back({farX, my + 8, kGreen, false, 0, "nothing beside the horizontal axis"});
        }
        expectProbes("XY pad at " + std::to_string(c.x) + "," + std::to_string(c.y), probes);
    }
}

TEST_F(DrawingTest, PointsEditorDrawsCurveHandlesAndMarker) {
    struct Case {
        const char* label;
        std::string points;  // POINT elements; none: the two initial points at mid height
        float marker;        // VALUE_X over 0..1
        int curveX, curveY;  // a point on the curve between the handles
    } cases[] = {
        {"initial points", "", 0.25f, 120, 150},
        {"diagonal", "<POINT><X>0</X><Y>0</Y></POINT><POINT><X>1</X><Y>1</Y></POINT>", 0.5f, 250, 175},
        {"tent", "<POINT><X>0</X><Y>0.5</Y></POINT><POINT><X>0.5</X><Y>0</Y></POINT><POINT><X>1</X><Y>0.5</Y></POINT>",
         0.75f, 150, 125},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel("<OBJECT><ID>5</ID><TYPE>POINTS</TYPE><WIDTH>200</WIDTH><HEIGHT>100</HEIGHT><MAX_X>1</MAX_X>"
                              "<MAX_Y>1</MAX_Y><VALUE_X>" + std::to_string(c.marker) + "</VALUE_X><VALUE_Y>0.1</VALUE_Y>" +
                              c.points + "</OBJECT>"));
        auto* editor = widgetAt<ofxGuiPoints>(gui, 0, 0);
        ASSERT_NE(editor, nullptr);
        drawGui();
        int mx = 100 + (int)(200 * c.marker);
        std::vector<Probe> probes = {
            {c.curveX, c.curveY, kOrange, true, 1, "curve"},
            {mx, 105, kGreen, true, 0, "marker axis"},
            {mx + 6, 105, kGreen, false, 0, "nothing beside the marker"},
            {170, 110, kGreen, false, 0, "no horizontal axis without a selection"},
        };
        if (editor->points.size() == 3)  // an open line: nothing joins the last point back to the first
            probes.push_back({150, 150, kOrange, false, 1, "no closing segment"});
        for (const ofxVec2f& p : editor->points) {
            int px = 100 + (int)(200 * p.x), py = 100 + (int)(100 * p.y);
            probes.push_back({px + (p.x < 1 ? 3 : -3), py + (p.y < 1 ? 3 : -3), kWhite, true, 1, "point handle"});
        }
        expectProbes(c.label, probes);
    }
    // While a point is held, the horizontal axis marks the marker's height too.
    ASSERT_TRUE(loadPanel("<OBJECT><ID>5</ID><TYPE>POINTS</TYPE><WIDTH>200</WIDTH><HEIGHT>100</HEIGHT><MAX_X>1</MAX_X>"
                          "<MAX_Y>1</MAX_Y></OBJECT>"));
    gui->mousePressed(200, 150, 0);
    gui->mouseDragged(160, 120, 0);  // no point there: the marker moves to (0.3, 0.2)
    gui->mouseReleased(160, 120, 0);
    gui->mousePressed(100, 150, 0);  // the first point, held
    gui->mouseDragged(100, 130, 0);
    drawGui();
    expectProbes("held point", {{250, 130, kGreen, true, 0, "horizontal axis"},
                                {160, 180, kGreen, false, 0, "the marker moved with the held point"}});
    gui->mouseReleased(100, 130, 0);
    drawGui();
    expectProbes("released", {{250, 130, kGreen, false, 0, "horizontal axis gone"}});
}

TEST_F(DrawingTest, MatrixPadsLeaveTheSpacingAroundThem) {
    struct Case {
        int spacing;
        int offset;  // 2 x (spacing / 2)
    } cases[] = {{10, 10}, {5, 4}, {0, 0}};
    for (const Case& c : cases) {
        // 4 x 4 pads over 100 x 100: pad 0 on, pad 5 active, pad 10 on and active, pad 15 selected.
        ASSERT_TRUE(loadPanel("<OBJECT><TYPE>MATRIX</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><XGRID>4</XGRID>"
                              "<YGRID>4</YGRID><VALUE>15</VALUE><SPACING>" + std::to_string(c.spacing) +
                              "</SPACING><PAD><INDEX>0</INDEX><VALUE>1</VALUE></PAD><PAD><INDEX>5</INDEX>"
                              "<VALUE>2</VALUE></PAD><PAD><INDEX>10</INDEX><VALUE>3</VALUE></PAD></OBJECT>"));
        drawGui();
        const float cell = (100.0f - c.spacing) / 4, side = cell - c.spacing;
        std::vector<Probe> probes;
        for (int pad = 0; pad < 16; ++pad) {
            float px = 100 + c.offset + (pad % 4) * cell, py = 100 + c.offset + (pad / 4) * cell;
            int midY = (int)(py + side / 2), midX = (int)(px + side / 2);
            Colour outline = pad == 5 || pad == 10 ? kRed : (pad == 15 ? kGreen : kWhite);
            if (pad % 4 != 0 || c.offset > 1) probes.push_back({(int)px, midY, outline, true, 1, "pad outline"});
            bool on = pad == 0 || pad == 10;
            probes.push_back({midX, midY, kYellow, on, 0, "pad fill"});
            if (c.spacing >= 4 && pad % 4 != 3)
                probes.push_back({(int)(px + side + c.spacing / 2.0f), midY, kWhite, false, 0, "gap after the pad"});
        }
        expectProbes("spacing " + std::to_string(c.spacing), probes);
    }
}

TEST_F(DrawingTest, MatricesWithoutPadsDrawOnlyTheirFrame) {
    for (const char* grid : {"<XGRID>0</XGRID><YGRID>3</YGRID>", "<XGRID>-2</XGRID><YGRID>-2</YGRID>", ""}) {
        ASSERT_TRUE(loadPanel(std::string("<OBJECT><TYPE>MATRIX</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT>") + grid +
                              "<SPACING>10</SPACING></OBJECT>"));
        gui->mousePressed(150, 150, 0);
        drawGui();
        gui->mouseReleased(150, 150, 0);
        expectProbes(grid, {{150, 100, kWhite, true, 1, "frame"}, {115, 115, kWhite, false, 3, "no pad"}});
    }
}

TEST_F(DrawingTest, ScopeTraceRunsFromTheCentreLineAndTheCrosshairOnlyWhileHeld) {
    ASSERT_TRUE(loadPanel("<OBJECT><ID>9</ID><TYPE>SCOPE</TYPE><WIDTH>200</WIDTH><HEIGHT>100</HEIGHT><LENGTH>5</LENGTH>"
                          "</OBJECT>"));
    auto* scope = widgetAt<ofxGuiScope>(gui, 0, 0);
    ASSERT_NE(scope, nullptr);
    drawGui();
    expectProbes("fresh scope", {{150, 150, kOrange, true, 1, "flat trace on the centre line"},
                                 {150, 140, kOrange, false, 2, "nothing off the centre line"},
                                 {150, 120, kGreen, false, 3, "no crosshair"}});
    // Samples of -1 reach the top edge, +1 the bottom; vertices every 50 pixels.
    float written[] = {0, -0.5f, 0, 0.5f, 0};
    std::copy(written, written + 5, scope->samples.begin());
    drawGui();
    expectProbes("written samples", {{150, 125, kOrange, true, 1, "sample 1 at -0.5"},
                                     {250, 175, kOrange, true, 1, "sample 3 at +0.5"},
                                     {125, 137, kOrange, true, 1, "segment 0-1"},
                                     {150, 150, kOrange, false, 2, "off the old flat trace"}});
    gui->mousePressed(150, 125, 0);
    drawGui();
    expectProbes("held", {{150, 185, kGreen, true, 0, "vertical crosshair at cursor x"},
                          {270, 125, kGreen, true, 0, "horizontal crosshair at cursor y"}});
    gui->mouseReleased(150, 125, 0);
    drawGui();
    expectProbes("released", {{150, 185, kGreen, false, 0, "crosshair gone"}});

    // One sample or none: no segment to draw, and nothing divides by zero.
    for (const char* length : {"1", "0", "-4"}) {
        ASSERT_TRUE(loadPanel(std::string("<OBJECT><TYPE>SCOPE</TYPE><WIDTH>200</WIDTH><HEIGHT>100</HEIGHT><LENGTH>") +
                              length + "</LENGTH></OBJECT>"));
        gui->mousePressed(250, 150, 0);
        drawGui();
        expectProbes(std::string("length ") + length, {{150, 150, kOrange, false, 2, "no trace"},
                                                      {150, 100, kWhite, true, 1, "frame"}});
        gui->mouseReleased(250, 150, 0);
    }
}

TEST_F(DrawingTest, FilesBoxKeepsTheWidthItGotAtInit) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    makeClipFolder();
    struct Case {
        int width;
        bool widened;  // the widest name is wider than WIDTH
    } cases[] = {{150, false}, {10, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel("<OBJECT><ID>6</ID><TYPE>FILES</TYPE><WIDTH>" + std::to_string(c.width) +
                              "</WIDTH><HEIGHT>20</HEIGHT><SUBPATH>three</SUBPATH><SUFFIX>mov</SUFFIX></OBJECT>"));
        auto* files = widgetAt<ofxGuiFiles>(gui, 0, 0);
        ASSERT_NE(files, nullptr);
        int right = c.widened ? (int)(gui->context->paramFont.stringWidth(kLongestClip) + 0.5f) : c.width;
        writeFile(scratch + "/data/three/" + std::string(kLongestClip) + "_and_more.mov", "");
        unsigned char rescan = 1;
        gui->setParameter(6, SetBool, &rescan, 1);  // a wider name now, but the box keeps its width
        drawGui();
        expectProbes("WIDTH " + std::to_string(c.width), {{100 + right, 110, kWhite, true, 1, "right edge"},
                                                          {100 + right + 4, 110, kWhite, false, 1, "beyond it"}});
        std::remove((scratch + "/data/three/" + std::string(kLongestClip) + "_and_more.mov").c_str());
    }
}

TEST_F(DrawingTest, ButtonFillsOnlyWhileOn) {
    for (int on : {0, 1}) {
        ASSERT_TRUE(loadPanel("<OBJECT><TYPE>BUTTON</TYPE><WIDTH>20</WIDTH><HEIGHT>20</HEIGHT><VALUE>" +
                              std::to_string(on) + "</VALUE></OBJECT>"));
        drawGui();
        expectProbes(on ? "on" : "off", {{110, 110, kYellow, on == 1, 0, "fill"}, {120, 110, kWhite, true, 1, "frame"}});
    }
}

TEST_F(DrawingTest, PanelDrawsItsBorderOnlyWhenItHasOne) {
    for (int border : {0, 1, 4}) {
        // A wide slider over a narrow button: the panel's right and bottom edges pass beside the button.
        ASSERT_TRUE(loadPanel("<OBJECT><TYPE>SLIDER</TYPE><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT></OBJECT>"
                              "<OBJECT><TYPE>BUTTON</TYPE><WIDTH>20</WIDTH><HEIGHT>20</HEIGHT></OBJECT>",
                              100, 100, border));
        ofxGuiPanel* panel = gui->panels[0];
        ASSERT_FLOAT_EQ(panel->objWidth, 200 + 2 * border);
        drawGui();
        int right = 100 + (int)panel->objWidth, bottom = 100 + (int)panel->objHeight;
        int buttonY = 100 + border + 20 + 10;
        expectProbes("border " + std::to_string(border),
                     {{right, buttonY, kWhite, border > 0, 1, "right edge beside the button"},
                      {200, bottom, kWhite, border > 0, 1, "bottom edge below the button"},
                      {100 + border, buttonY, kWhite, true, 1, "button frame at x = border"},
                      {100 + border + 10, buttonY, kWhite, false, 2, "inside the button"}});
    }
}

TEST_F(DrawingTest, ALabelUnderALaterPanelStaysBeneathIt) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    // The second panel's control (y 60..108, no label row) covers the right part of the first
    // panel's label (about y 100..107); the first panel's control frame starts at y 112.
    const std::string xml =
        "<UI><ISACTIVE>1</ISACTIVE>"
        "<OBJECT><TYPE>PANEL</TYPE><LEFT>100</LEFT><TOP>100</TOP><BORDER>0</BORDER>"
        "<OBJECT><TYPE>SLIDER</TYPE><NAME>opacity</NAME><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT></OBJECT></OBJECT>"
        "<OBJECT><TYPE>PANEL</TYPE><LEFT>110</LEFT><TOP>60</TOP><BORDER>0</BORDER>"
        "<OBJECT><TYPE>SLIDER</TYPE><WIDTH>200</WIDTH><HEIGHT>48</HEIGHT></OBJECT></OBJECT></UI>";
    ASSERT_TRUE(gui->loadLayout(layout("panels.xml", xml)));
    drawGui();
    auto whitePixels = [](int x0, int x1) {
        int count = 0;
        for (int y = 96; y <= 106; ++y)
            for (int x = x0; x <= x1; ++x) {
                gltest::Pixel p = gltest::readPixel(x, y);
                count += std::min({p.r, p.g, p.b}) > 150;
            }
        return count;
    };
    EXPECT_GT(whitePixels(100, 108), 0) << "the uncovered start of the label";
    EXPECT_EQ(whitePixels(112, 200), 0) << "the label shows through the later panel";
}

// Sixty widgets in six panels add little to the frame the software renderer is building. Each
// change of the GL matrix between two draws makes it copy its transform and shader state into
// the frame (about 128 KB a time, freed only when the next frame starts); a GUI that moved the
// matrix for every widget made about 9 MB of such copies for these sixty.
TEST_F(DrawingTest, SixtyWidgetsAddLittleToTheFrameBeingBuilt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not report through mallinfo2";
#endif
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr || std::strstr(renderer, "llvmpipe") == nullptr)
        GTEST_SKIP() << "the figure belongs to Mesa's software renderer, not " << (renderer ? renderer : "none");
    std::ostringstream xml;
    xml << "<UI><ISACTIVE>1</ISACTIVE>";
    for (int panel = 0; panel < 6; ++panel) {
        xml << "<OBJECT><TYPE>PANEL</TYPE><NAME>panel " << panel << "</NAME><LEFT>" << 10 + 330 * (panel % 3)
            << "</LEFT><TOP>" << 10 + 380 * (panel / 3) << "</TOP>";
        for (int widget = 0; widget < 10; ++widget)
            xml << "<OBJECT><TYPE>SLIDER</TYPE><NAME>level " << widget
                << "</NAME><WIDTH>300</WIDTH><HEIGHT>12</HEIGHT><MAX>1</MAX><VALUE>0.5</VALUE></OBJECT>";
        xml << "</OBJECT>";
    }
    xml << "</UI>";
    ASSERT_TRUE(gui->loadLayout(layout("sixty.xml", xml.str())));
    drawGui();  // fonts uploaded and shaders built before the frame measured
    drawGui();
    gltest::beginDirectFrame(0, 0, 0);  // starting the frame gives back the previous one's copies
    const size_t before = mallinfo2().uordblks;
    gui->draw();
    const size_t after = mallinfo2().uordblks;
    const size_t grown = after > before ? after - before : 0;
    glFinish();
    EXPECT_LT(grown, 4u << 20) << "the frame grew by " << (grown >> 10) << " KB";
    int bluePixels = 0;  // the bars of the sliders of the first panel, half full
    for (int y = 10; y < 390; y += 2)
        for (int x = 10; x < 340; x += 2) {
            gltest::Pixel p = gltest::readPixel(x, y);
            bluePixels += p.r < 40 && p.g > 120 && p.g < 190 && p.b > 220;
        }
    EXPECT_GT(bluePixels, 10 * 100) << "the sliders were not drawn";
}

TEST_F(DrawingTest, DragMovesOnlyTheWidgetOfThePanelHoldingTheFocus) {
    std::string text =
        "<UI><ISACTIVE>1</ISACTIVE>"
        "<OBJECT><TYPE>PANEL</TYPE><LEFT>100</LEFT><TOP>100</TOP>"
        "<OBJECT><ID>1</ID><TYPE>SLIDER</TYPE><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT><MAX>1</MAX></OBJECT></OBJECT>"
        "<OBJECT><TYPE>PANEL</TYPE><LEFT>100</LEFT><TOP>300</TOP>"
        "<OBJECT><ID>2</ID><TYPE>SLIDER</TYPE><WIDTH>200</WIDTH><HEIGHT>20</HEIGHT><MAX>1</MAX></OBJECT></OBJECT></UI>";
    ASSERT_TRUE(gui->loadLayout(layout("two.xml", text)));
    gui->mousePressed(100, 310, 0);  // the second panel's slider, at its min
    gui->mouseDragged(250, 110, 0);  // over the first panel's slider
    drawGui();
    gui->mouseReleased(250, 110, 0);
    expectProbes("drag", {{240, 310, kBlue, true, 0, "the held slider follows"},
                          {250, 310, kWhite, true, 0, "its handle at 0.75"},
                          {150, 110, kBlue, false, 0, "the other slider stays at min"}});
}

}  // namespace
