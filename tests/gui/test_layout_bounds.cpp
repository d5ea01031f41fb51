// Layouts whose counts, sizes or nesting are far beyond what a control surface can show: counts
// are cut to the widget's limits with one line per widget and the widget still works at its
// limit; a file nested too deep is refused before it is parsed; huge sizes stay within int; and
// a replaced layout at the limits keeps a bounded amount of memory.
#include "bounded_layouts.h"
#include "gui_pixel_helpers.h"
#include "process_memory.h"

#include <climits>
#include <functional>

using namespace guitest;

namespace {

class LayoutBoundsTest : public GuiPixelTest {
protected:
    // Loads a layout text from data/name; returns what the load printed.
    std::string loadPrinting(const std::string& name, const std::string& text, bool& loaded) {
        writeFile(scratch + "/data/" + name, text);
        testing::internal::CaptureStdout();
        loaded = gui->loadLayout(name);
        return testing::internal::GetCapturedStdout();
    }
    // A value set by id, as the application sets it.
    void setFloat(int id, float f) { gui->setParameter(id, SetFloat, &f, kGuiFloatLength); }
    // The last event of a task, or null.
    const Event* lastEvent(int task) {
        for (auto e = events().rbegin(); e != events().rend(); ++e)
            if (e->task == task) return &*e;
        return nullptr;
    }
};

// Each count beyond its limit is cut, the widget says so in one line naming it and the values,
// and at its limit it is drawn and maps values and presses over the whole control. The panel is
// at (100, 100); every control starts 12 pixels lower, below its label row.
TEST_F(LayoutBoundsTest, CountsBeyondTheLimitsAreCutWithOneLineAndTheWidgetStillWorks) {
    struct Case {
        const char* label;
        std::string element;
        std::string line;  // the one line printed
        std::function<void()> works;  // checks the widget at its limit
    };
    const std::string huge = "2147483647";
    const int pads = kGuiMaxPads;
    const std::string side = std::to_string(kGuiMaxGridSide), twiceSide = std::to_string(2 * kGuiMaxGridSide);
    const Case cases[] = {
        {"grid", "<OBJECT><ID>70</ID><TYPE>MATRIX</TYPE><NAME>pads</NAME><WIDTH>256</WIDTH><HEIGHT>256</HEIGHT><XGRID>" +
                     huge + "</XGRID><YGRID>" + huge + "</YGRID><PAD><INDEX>" + std::to_string(pads - 1) + "</INDEX><VALUE>1</VALUE></PAD>"
             "</OBJECT>",
         "OF_WARNING: ofxGui: MATRIX \"pads\" (id 70) cut to what it can show: XGRID 2147483647 to " + side +
             ", YGRID 2147483647 to " + side + "\n",
         [this]() {
             auto* m = widgetAt<ofxGuiMatrix>(gui, 0, 0);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->xGrid, kGuiMaxGridSide);
             EXPECT_EQ(m->yGrid, kGuiMaxGridSide);
             EXPECT_EQ(m->padCount, kGuiMaxPads);
             ASSERT_NE(lastEvent(CellArray), nullptr);
             EXPECT_EQ(lastEvent(CellArray)->length, kGuiMaxPads);
             // The last pad, set by its PAD, is filled; its neighbour is not.
             drawGui();
             const int pad = 256 / kGuiMaxGridSide, last = kGuiMaxGridSide - 1;
             const int middle = pad / 2;
             expectProbes("grid", {{100 + last * pad + middle, 112 + last * pad + middle, kYellow, true, 0, "last pad"},
                                   {100 + (last - 1) * pad + middle, 112 + last * pad + middle, kYellow, false, 0,
                                    "the pad before it"}});
             const int corners[][3] = {
                 {100, 112, 0}, {356, 112, last}, {100, 368, last * kGuiMaxGridSide}, {356, 368, kGuiMaxPads - 1}};
             for (const auto& c : corners) {
                 gui->mousePressed(c[0], c[1], 0);
                 gui->mouseReleased(c[0], c[1], 0);
                 ASSERT_NE(lastEvent(SetCell), nullptr);
                 EXPECT_EQ(lastEvent(SetCell)->cell[0], c[2]) << c[0] << "," << c[1];
             }
             setFloat(70, 1.0f);
             EXPECT_EQ(m->selected, kGuiMaxPads - 1);
         }},
        {"pads", boundedlayouts::matrixElement(71, 2),
         "OF_WARNING: ofxGui: MATRIX \"pads\" (id 71) cut to what it can show: XGRID " + twiceSide + " to " + side +
             ", YGRID " + twiceSide + " to " + side + ", PAD elements " + std::to_string(2 * pads) + " to " +
             std::to_string(pads) + "\n",
         [this]() {
             auto* m = widgetAt<ofxGuiMatrix>(gui, 0, 0);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->padFlags, std::vector<int>((size_t)kGuiMaxPads, 1));
             drawGui();
             expectProbes("pads", {{102, 114, kYellow, true, 0, "first pad"}, {354, 366, kYellow, true, 0, "last pad"}});
         }},
        {"samples", "<OBJECT><ID>80</ID><TYPE>SCOPE</TYPE><NAME>wave</NAME><WIDTH>256</WIDTH><HEIGHT>100</HEIGHT>"
                    "<LENGTH>" + huge + "</LENGTH></OBJECT>",
         "OF_WARNING: ofxGui: SCOPE \"wave\" (id 80) cut to what it can show: LENGTH 2147483647 to " +
             std::to_string(kGuiMaxSamples) + "\n",
         [this]() {
             auto* s = widgetAt<ofxGuiScope>(gui, 0, 0);
             ASSERT_NE(s, nullptr);
             ASSERT_EQ(s->samples.size(), (size_t)kGuiMaxSamples);
             ASSERT_NE(lastEvent(SampleArray), nullptr);
             EXPECT_EQ(lastEvent(SampleArray)->length, kGuiMaxSamples);
             // Samples of 0.5 draw the trace a quarter of the height below the centre line.
             std::fill(s->samples.begin(), s->samples.end(), 0.5f);
             drawGui();
             expectProbes("samples", {{228, 187, kOrange, true, 1, "trace at 0.5"},
                                      {228, 162, kOrange, false, 2, "nothing on the centre line"}});
             setFloat(80, 0.5f);
             EXPECT_FLOAT_EQ(s->cursor.x, kGuiMaxSamples / 2);
             gui->mousePressed(356, 150, 0);
             gui->mouseReleased(356, 150, 0);
             EXPECT_FLOAT_EQ(s->cursor.x, kGuiMaxSamples);
         }},
        {"points", boundedlayouts::pointsElement(90, 2),
         "OF_WARNING: ofxGui: POINTS \"curve\" (id 90) cut to what it can show: POINT elements " +
             std::to_string(2 * kGuiMaxPoints) + " to " + std::to_string(kGuiMaxPoints) + "\n",
         [this]() {
             auto* p = widgetAt<ofxGuiPoints>(gui, 0, 0);
             ASSERT_NE(p, nullptr);
             ASSERT_EQ(p->points.size(), (size_t)kGuiMaxPoints);
             EXPECT_FLOAT_EQ(p->points.back().x, kGuiMaxPoints - 1);
             // The curve runs at y 0.25 up to the last point kept; past it the marker's own y counts.
             setFloat(90, 0.25f);
             ASSERT_NE(lastEvent(SetPoint), nullptr);
             EXPECT_FLOAT_EQ(lastEvent(SetPoint)->point.x, kGuiMaxPoints / 2);
             EXPECT_FLOAT_EQ(lastEvent(SetPoint)->point.y, 0.25f);
             // Handles of every point, 6 pixels high, along y 0.25: 25 pixels below the control's top.
             drawGui();
             expectProbes("points", {{150, 134, kWhite, true, 1, "handles along 0.25"},
                                     {150, 162, kWhite, false, 2, "nothing at 0.5"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool loaded = false;
        std::string output = loadPrinting("bounds.xml", boundedlayouts::panelLayout(c.element), loaded);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(output, c.line);
        c.works();
    }
}

// Exactly at the limits nothing is cut and nothing is said.
TEST_F(LayoutBoundsTest, CountsAtTheLimitsLoadSilently) {
    bool loaded = false;
    std::string output = loadPrinting("largest.xml", boundedlayouts::largestBoundedLayout(), loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(output, "");
    auto* m = widgetAt<ofxGuiMatrix>(gui, 0, 0);
    auto* s = widgetAt<ofxGuiScope>(gui, 0, 1);
    auto* p = widgetAt<ofxGuiPoints>(gui, 0, 2);
    ASSERT_TRUE(m && s && p);
    EXPECT_EQ(m->padCount, kGuiMaxPads);
    EXPECT_EQ(m->padFlags, std::vector<int>((size_t)kGuiMaxPads, 1));
    EXPECT_EQ(s->sampleCount, kGuiMaxSamples);
    EXPECT_EQ(p->points.size(), (size_t)kGuiMaxPoints);
}

// A layout nested deeper than the limit is refused before it is parsed (100000 levels once
// crashed the parser's recursion): one line, the previous panels, style and file name stay.
// One nested just to the limit loads.
TEST_F(LayoutBoundsTest, LayoutsNestedTooDeepAreRefusedWithOneLine) {
    const std::string good = boundedlayouts::panelLayout(
        "<OBJECT><ID>5</ID><TYPE>SLIDER</TYPE><WIDTH>50</WIDTH><HEIGHT>10</HEIGHT></OBJECT>");
    struct Case {
        int depth;
        bool loads;
    } cases[] = {{kXmlMaxNesting, true}, {kXmlMaxNesting + 1, false}, {100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        bool loaded = false;
        ASSERT_EQ(loadPrinting("good.xml", good, loaded), "");
        ASSERT_TRUE(loaded);
        ofxGuiPanel* previous = gui->panels.at(0);
        std::string output = loadPrinting("deep.xml", boundedlayouts::nestedLayout(c.depth), loaded);
        EXPECT_EQ(loaded, c.loads);
        ASSERT_EQ(gui->panels.size(), 1u);
        if (c.loads) {
            EXPECT_EQ(output, "");
            EXPECT_NE(gui->panels[0], previous);
            ASSERT_NE(widgetAt<ofxGuiSlider>(gui, 0, 0), nullptr);
            EXPECT_EQ(widgetAt<ofxGuiSlider>(gui, 0, 0)->parameterId, 7);
            EXPECT_EQ(gui->context->layoutFileName, "deep.xml");
        } else {
            EXPECT_EQ(output, "OF_ERROR: ofxGui: layout data/deep.xml is nested deeper than 64 levels\n");
            EXPECT_EQ(gui->panels[0], previous);
            EXPECT_EQ(gui->context->layoutFileName, "good.xml");
            // The old panels keep working.
            gui->mousePressed(120, 105, 0);
            gui->mouseReleased(120, 105, 0);
            ASSERT_NE(lastEvent(SetFloat), nullptr);
            EXPECT_EQ(lastEvent(SetFloat)->id, 5);
        }
    }
}

// Sizes at the ends of the int range (control, label row, border) are worked out without
// overflow: the boxes stay within int, finite, and the widget is drawn and takes a press.
TEST_F(LayoutBoundsTest, HugeSizesStayWithinInt) {
    struct Case {
        const char* width;
        const char* height;
        const char* border;
    } cases[] = {{"2147483647", "2147483647", "0"}, {"100", "100", "2147483647"}, {"2147483647", "50", "-2147483648"},
                 {"-2147483648", "-2147483648", "3"}};
    const float intMax = 2147483647.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height + " border " + c.border);
        const std::string text = std::string("<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><NAME>panel</NAME>"
                                             "<LEFT>100</LEFT><TOP>100</TOP><BORDER>") + c.border + "</BORDER>"
                                 "<OBJECT><ID>5</ID><TYPE>SLIDER</TYPE><NAME>level</NAME><WIDTH>" + c.width +
                                 "</WIDTH><HEIGHT>" + c.height + "</HEIGHT><MAX>1</MAX></OBJECT></OBJECT></UI>";
        bool loaded = false;
        loadPrinting("huge.xml", text, loaded);
        ASSERT_TRUE(loaded);
        ofxGuiPanel* panel = gui->panels.at(0);
        auto* slider = widgetAt<ofxGuiSlider>(gui, 0, 0);
        ASSERT_NE(slider, nullptr);
        for (float size : {panel->objWidth, panel->objHeight, slider->objWidth, slider->objHeight}) {
            EXPECT_TRUE(std::isfinite(size));
            EXPECT_LE(size, intMax);
            EXPECT_GE(size, -intMax - 1);
        }
        drawGui();
        gui->mousePressed(110, 120, 0);
        gui->mouseReleased(110, 120, 0);
    }
    // A named slider 2147483647 high: its label row makes the object as high as an int goes.
    bool loaded = false;
    loadPrinting("tall.xml", boundedlayouts::panelLayout("<OBJECT><TYPE>SLIDER</TYPE><NAME>level</NAME><WIDTH>10"
                                                         "</WIDTH><HEIGHT>2147483647</HEIGHT></OBJECT>"), loaded);
    ASSERT_TRUE(loaded);
    auto* tall = widgetAt<ofxGuiSlider>(gui, 0, 0);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->objHeight, intMax);
}

// Every replaced layout stays allocated (listeners keep pointers into it); with the limits the
// largest layout keeps a bounded amount per load.
TEST_F(LayoutBoundsTest, ReplacedLayoutsAtTheLimitsKeepBoundedMemory) {
    writeFile(scratch + "/data/largest.xml", boundedlayouts::largestBoundedLayout());
    ASSERT_TRUE(gui->loadLayout("largest.xml"));  // the first load sizes the document's storage
    const long long before = procmem::heapInUseBytes();
    const int loads = 40;
    for (int i = 0; i < loads; ++i) ASSERT_TRUE(gui->loadLayout("largest.xml"));
    const long long perLoad = (procmem::heapInUseBytes() - before) / loads;
    // Pads, samples and points take under 16 kB; the rest is the widgets, labels and panel list.
    EXPECT_LT(perLoad, 160 * 1024) << perLoad << " bytes kept per load";
    EXPECT_GT(perLoad, 0);
}

}  // namespace
