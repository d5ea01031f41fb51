// One layout holding every widget type a layout can build: it loads, announces every value with
// its payload, draws every control, and is written back with exactly the text it was read from.
#include "gui_pixel_helpers.h"

#include <cstdio>
#include <set>

using namespace guitest;

namespace {

class EveryTypeTest : public GuiPixelTest {
protected:
    void SetUp() override {
        GuiPixelTest::SetUp();
        // Without font files every text measures 0, so the written widths do not depend on the
        // fonts installed on this machine.
        std::remove("data/verdana.ttf");
        std::remove("data/automat.ttf");
        gui = ofxGui::resetForTesting(&recorder());
        ASSERT_EQ(mkdir("data/clips", 0755), 0);
        writeFile("data/clips/only.mov", "");
        writeFile("data/every_type.xml", readFile(fixture("every_type.xml")));
        events().clear();
    }
};

TEST_F(EveryTypeTest, EveryTypeBuildsAndAnnouncesItsPayload) {
    ASSERT_TRUE(gui->loadLayout("every_type.xml"));
    std::set<int> types;
    for (ofxGuiPanel* panel : gui->panels)
        for (ofxGuiObject* widget : panel->children) types.insert(widget->type);
    EXPECT_EQ(types, (std::set<int>{kGuiTypeSlider, kGuiTypeXYPad, kGuiTypePoints, kGuiTypeButton, kGuiTypeFiles,
                                    kGuiTypeColor, kGuiTypeMatrix, kGuiTypeScope, kGuiTypeKnob, kGuiTypeSwitch}));
    struct Announcement {
        int id, task, length;
    } expected[] = {
        {11, SetFloat, 4},  {12, SetPoint, 24},   {13, SetPoint, 24}, {14, SetBool, 1},
        {15, SetString, 8}, {16, SetColor, 16},   {17, CellArray, 8}, {17, SetInt, 4},
        {18, SampleArray, 64}, {18, SetPoint, 24}, {19, SetFloat, 4}, {20, SetInt, 4},
    };
    const std::vector<Event>& e = events();
    ASSERT_EQ(e.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].id, expected[i].id) << i;
        EXPECT_EQ(e[i].task, expected[i].task) << i;
        EXPECT_EQ(e[i].length, expected[i].length) << i;
    }
    EXPECT_FLOAT_EQ(e[0].f, 0.25f);
    EXPECT_FLOAT_EQ(e[1].point.x, 0.5f);
    EXPECT_FLOAT_EQ(e[1].point.y, 1.5f);
    EXPECT_FLOAT_EQ(e[2].point.x, 4);  // the marker's x with the curve's value there
    EXPECT_NEAR(e[2].point.y, 1.25f + 0.5f / 6.5f * 0.75f, 1e-6);
    EXPECT_TRUE(e[3].b);
    EXPECT_EQ(e[4].text, "only.mov");
    EXPECT_NEAR(e[5].colour.a, 192 / 255.0f, 1e-6);
    EXPECT_EQ(e[7].i, 5);
    EXPECT_FLOAT_EQ(e[9].point.x, 16);
    EXPECT_FLOAT_EQ(e[10].f, 1);
    EXPECT_EQ(e[11].i, 1);
    // The matrix's PAD elements are in the array it handed over.
    const int* pads = static_cast<const int*>(e[6].data);
    EXPECT_EQ(pads[2], 1);
    EXPECT_EQ(pads[6], 3);
}

TEST_F(EveryTypeTest, EveryControlIsDrawnWhereItsWidgetLies) {
    ASSERT_TRUE(gui->loadLayout("every_type.xml"));
    drawGui();
    for (ofxGuiPanel* panel : gui->panels)
        for (ofxGuiObject* w : panel->children) {
            int left = (int)(panel->objX + w->objX + w->ctrlX), top = (int)(panel->objY + w->objY + w->ctrlY);
            int right = left + (int)w->ctrlWidth, bottom = top + (int)w->ctrlHeight;
            int midX = (left + right) / 2, midY = (top + bottom) / 2;
            if (w->type == kGuiTypeKnob) {
                // The knob's frame is its disc's outline, a quarter of the control across each way.
                left = midX - (int)w->ctrlWidth / 4;
                right = midX + (int)w->ctrlWidth / 4;
                top = midY - (int)w->ctrlHeight / 4;
                bottom = midY + (int)w->ctrlHeight / 4;
            }
            expectProbes(w->typeName() + " " + std::to_string(w->parameterId),
                         {{left, midY, kWhite, true, 1, "left edge of the frame"},
                          {midX, top, kWhite, true, 1, "top edge of the frame"},
                          {right, midY, kWhite, true, 1, "right edge of the frame"},
                          {midX, bottom, kWhite, true, 1, "bottom edge of the frame"}});
        }
}

TEST_F(EveryTypeTest, WrittenLayoutIsTheTextItWasReadFrom) {
    const std::string original = readFile("data/every_type.xml");
    ASSERT_FALSE(original.empty());
    ASSERT_TRUE(gui->loadLayout("every_type.xml"));
    gui->saveLayout("saved.xml");
    std::string saved = readFile("data/saved.xml");
    EXPECT_EQ(saved, original);
    ASSERT_TRUE(gui->loadLayout("saved.xml"));
    gui->saveLayout("again.xml");
    EXPECT_EQ(readFile("data/again.xml"), original);
}

}  // namespace
