// The XY pad and the points editor: the two-axis mapping, presses, drags, values from the
// application and the curve, on widgets built from layouts.
#include "gui_test_helpers.h"

#include <cmath>

using namespace guitest;

namespace {

class PointWidgetTest : public GuiTest {
protected:
    // Loads one unnamed panel at the screen's corner holding the widget elements, so that
    // an unnamed first widget's control starts at screen (0, 0).
    // The announcements of the load are dropped unless asked for.
    void loadPanel(const std::string& widgets, bool keepAnnouncements = false) {
        events().clear();
        ASSERT_TRUE(gui->loadLayout(layout("points.xml", "<UI><ISACTIVE>1</ISACTIVE><DOUPDATE>1</DOUPDATE>"
                                                         "<OBJECT><TYPE>PANEL</TYPE>" +
                                                             widgets + "</OBJECT></UI>")));
        if (!keepAnnouncements) events().clear();
    }
    void click(int x, int y, int button = 0) {
        gui->mousePressed(x, y, button);
        gui->mouseReleased(x, y, button);
    }
};

// A 200 x 100 pad over x -1..1 and y 0..100 (y grows downwards, min.y at the top).
const char* kPad =
    "<OBJECT><ID>30</ID><TYPE>XYPAD</TYPE><WIDTH>200</WIDTH><HEIGHT>100</HEIGHT><DISPLAY>2</DISPLAY><STEPS>4</STEPS>"
    "<MIN_X>-1</MIN_X><MIN_Y>0</MIN_Y><MAX_X>1</MAX_X><MAX_Y>100</MAX_Y><VALUE_X>5</VALUE_X><VALUE_Y>-7</VALUE_Y>"
    "</OBJECT>";

TEST_F(PointWidgetTest, XYPadAnnouncesItsUnclampedValueAfterLoad) {
    ASSERT_TRUE(gui->loadLayout(layout("pad.xml", std::string("<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>") +
                                                      kPad + "</OBJECT></UI>")));
    auto* pad = widgetAt<ofxGuiXYPad>(gui, 0, 0);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->type, kGuiTypeXYPad);
    EXPECT_EQ(pad->steps, 4);
    EXPECT_FLOAT_EQ(pad->range.x, 2);
    EXPECT_FLOAT_EQ(pad->range.y, 100);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].id, 30);
    EXPECT_EQ(events()[0].task, SetPoint);
    EXPECT_EQ(events()[0].length, 24);
    EXPECT_EQ(events()[0].data, &pad->value);
    EXPECT_FLOAT_EQ(events()[0].point.x, 5);
    EXPECT_FLOAT_EQ(events()[0].point.y, -7);
}

TEST_F(PointWidgetTest, XYPadMapsTheControlOntoItsRangeWithoutTurningY) {
    loadPanel(kPad);
    auto* pad = widgetAt<ofxGuiXYPad>(gui, 0, 0);
    ASSERT_NE(pad, nullptr);
    struct Case {
        int pressX, pressY;  // the press
        int dragX, dragY;    // a drag after it
        float pressVx, pressVy, dragVx, dragVy;
    } cases[] = {
        {0, 0, 100, 50, -1, 0, 0, 50},         // top-left corner is min, the centre mid
        {200, 100, -5, 500, 1, 100, -1, 100},  // bottom-right edges are inside; below stays at max.y
        {50, 75, -40, -40, -0.5f, 75, -1, 0},  // a drag beyond the top-left stays at min
    };
    for (const Case& c : cases) {
        pad->value = ofxVec2f(9, 9);
        events().clear();
        gui->mousePressed(c.pressX, c.pressY, 0);
        gui->mouseDragged(c.dragX, c.dragY, 0);
        gui->mouseReleased(c.dragX, c.dragY, 0);
        ASSERT_EQ(events().size(), 2u) << c.pressX << "," << c.pressY;
        EXPECT_FLOAT_EQ(events()[0].point.x, c.pressVx);
        EXPECT_FLOAT_EQ(events()[0].point.y, c.pressVy);
        EXPECT_FLOAT_EQ(events()[1].point.x, c.dragVx);
        EXPECT_FLOAT_EQ(events()[1].point.y, c.dragVy);
        for (const Event& e : events()) {
            EXPECT_EQ(e.task, SetPoint);
            EXPECT_EQ(e.length, 24);
            EXPECT_EQ(e.data, &pad->value);
        }
    }
}

TEST_F(PointWidgetTest, XYPadSendsNothingWhenTheValueStays) {
    loadPanel(kPad);
    click(100, 50);  // value (0, 50)
    events().clear();
    gui->mousePressed(100, 50, 0);  // lands on the current value
    gui->mouseDragged(100, 50, 0);
    gui->mouseDragged(250, 50, 0);  // x clamps to max once
    gui->mouseDragged(260, 50, 0);  // still max: nothing
    gui->mouseReleased(260, 50, 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_FLOAT_EQ(events()[0].point.x, 1);
    gui->mouseDragged(10, 10, 0);  // no focus after the release
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(PointWidgetTest, XYPadTakesOnlyLengthTwentyFourAndCopiesOnlyThePoint) {
    // A slider with the same id behind the pad: values the pad refuses reach it.
    loadPanel(std::string(kPad) +
              "<OBJECT><ID>30</ID><TYPE>SLIDER</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT><MAX>10</MAX></OBJECT>");
    auto* pad = widgetAt<ofxGuiXYPad>(gui, 0, 0);
    auto* slider = widgetAt<ofxGuiSlider>(gui, 0, 1);
    ASSERT_TRUE(pad && slider);
    float f = 3;
    gui->setParameter(30, SetFloat, &f, 4);
    EXPECT_FLOAT_EQ(slider->value, 3);
    EXPECT_FLOAT_EQ(pad->value.x, 5);

    // Length 24 with any task: the point as given, unclamped, read by its own size only.
    GuardedPayload<ofxVec2f> point;
    ASSERT_NE(point.get(), nullptr);
    *point.get() = ofxVec2f(-30, 400);
    gui->setParameter(30, SetInt, point.get(), 24);
    EXPECT_FLOAT_EQ(pad->value.x, -30);
    EXPECT_FLOAT_EQ(pad->value.y, 400);
    EXPECT_FLOAT_EQ(slider->value, 3);
    EXPECT_TRUE(events().empty());
}

TEST_F(PointWidgetTest, PadWithoutRangeGivesMinAndFiniteFractions) {
    loadPanel("<OBJECT><ID>31</ID><TYPE>XYPAD</TYPE><WIDTH>50</WIDTH><HEIGHT>50</HEIGHT><MIN_Y>2</MIN_Y>"
              "<MAX_Y>2</MAX_Y></OBJECT>");
    auto* pad = widgetAt<ofxGuiXYPad>(gui, 0, 0);
    ASSERT_NE(pad, nullptr);
    pad->value = ofxVec2f(1, 1);
    click(40, 40);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_FLOAT_EQ(events()[0].point.x, 0);
    EXPECT_FLOAT_EQ(events()[0].point.y, 2);
    ofxVec2f f = pad->valueToFraction(ofxVec2f(7, -3));
    EXPECT_FLOAT_EQ(f.x, 0);
    EXPECT_FLOAT_EQ(f.y, 0);
}

// A 100 x 100 editor over 0..100 on both axes: one pixel is one value unit.
const char* kEditor =
    "<OBJECT><ID>40</ID><TYPE>POINTS</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><DISPLAY>1</DISPLAY>"
    "<MAX_X>100</MAX_X><MAX_Y>100</MAX_Y><VALUE_X>25</VALUE_X><VALUE_Y>3</VALUE_Y></OBJECT>";

ofxGuiPoints* editorOf(ofxGui* gui) { return widgetAt<ofxGuiPoints>(gui, 0, 0); }

void expectPoints(const ofxGuiPoints* editor, const std::vector<ofxVec2f>& expected, const std::string& label) {
    ASSERT_EQ(editor->points.size(), expected.size()) << label;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(editor->points[i].x, expected[i].x) << label << " point " << i;
        EXPECT_FLOAT_EQ(editor->points[i].y, expected[i].y) << label << " point " << i;
    }
}

TEST_F(PointWidgetTest, EditorStartsWithTwoPointsAtMidHeightAndReportsTheCurve) {
    ASSERT_TRUE(gui->loadLayout(layout("ed.xml", std::string("<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>") +
                                                     kEditor +
                                                     "<OBJECT><ID>41</ID><TYPE>POINTS</TYPE><WIDTH>100</WIDTH>"
                                                     "<HEIGHT>50</HEIGHT><MIN_X>0</MIN_X><MAX_X>10</MAX_X>"
                                                     "<MIN_Y>1</MIN_Y><MAX_Y>2</MAX_Y></OBJECT></OBJECT></UI>")));
    ofxGuiPoints* editor = editorOf(gui);
    auto* small = widgetAt<ofxGuiPoints>(gui, 0, 1);
    ASSERT_TRUE(editor && small);
    EXPECT_EQ(editor->type, kGuiTypePoints);
    expectPoints(editor, {{0, 50}, {100, 50}}, "initial");
    EXPECT_EQ(editor->selected, -1);
    // Half a 6-pixel handle in value units on each axis, combined as a diagonal.
    EXPECT_NEAR(editor->pickRadius, std::sqrt(3.0 * 3.0 * 2), 1e-5);
    EXPECT_NEAR(small->pickRadius, std::sqrt(0.3 * 0.3 + 0.06 * 0.06), 1e-6);
    // The announcement is the marker's x with the curve's value there, from `output`.
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].task, SetPoint);
    EXPECT_EQ(events()[0].length, 24);
    EXPECT_EQ(events()[0].data, &editor->output);
    EXPECT_FLOAT_EQ(events()[0].point.x, 25);
    EXPECT_FLOAT_EQ(events()[0].point.y, 50);
    EXPECT_FLOAT_EQ(events()[1].point.y, 1.5f);
}

TEST_F(PointWidgetTest, PickIsStrictlyInsideTheRadius) {
    loadPanel(kEditor);
    ofxGuiPoints* editor = editorOf(gui);
    ASSERT_NE(editor, nullptr);
    editor->points = {{0, 50}, {50, 50}, {100, 50}};
    struct Case {
        float radius;
        bool picked;
    } cases[] = {{1.5f, true}, {1.0f, false}, {0.5f, false}};
    for (const Case& c : cases) {
        editor->pickRadius = c.radius;
        gui->mousePressed(51, 50, 0);  // one unit right of the middle point
        EXPECT_EQ(editor->selected, c.picked ? 1 : -1) << c.radius;
        gui->mouseReleased(51, 50, 0);
        EXPECT_EQ(editor->selected, -1) << "the release clears the selection";
        editor->points = {{0, 50}, {50, 50}, {100, 50}};
    }
}

TEST_F(PointWidgetTest, RightPressBetweenPointsInsertsAndMovesOnlyTheMarker) {
    loadPanel(kEditor);
    ofxGuiPoints* editor = editorOf(gui);
    ASSERT_NE(editor, nullptr);
    gui->mousePressed(30, 20, 2);
    expectPoints(editor, {{0, 50}, {30, 20}, {100, 50}}, "inserted");
    EXPECT_EQ(editor->selected, -1);  // the new point is not selected
    ASSERT_EQ(events().size(), 1u);
    EXPECT_FLOAT_EQ(events()[0].point.x, 30);
    EXPECT_FLOAT_EQ(events()[0].point.y, 20);  // the curve passes through the new point
    gui->mouseDragged(60, 90, 2);
    gui->mouseReleased(60, 90, 2);
    expectPoints(editor, {{0, 50}, {30, 20}, {100, 50}}, "after the drag");
    EXPECT_FLOAT_EQ(editor->value.x, 60);
    EXPECT_FLOAT_EQ(editor->value.y, 90);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_FLOAT_EQ(events()[1].point.y, 20 + (60 - 30) / 70.0f * 30);
}

TEST_F(PointWidgetTest, RightPressOnPointsRemovesOnlyInnerOnes) {
    struct Case {
        const char* label;
        int x, y;                        // the right press, on a point
        int dragX, dragY;                // then a drag
        std::vector<ofxVec2f> expected;  // the points afterwards
    } cases[] = {
        {"inner", 50, 20, 70, 70, {{0, 50}, {100, 50}}},
        {"first", 1, 50, 40, 10, {{0, 10}, {50, 20}, {100, 50}}},   // pinned to min.x
        {"last", 99, 49, 40, 80, {{0, 50}, {50, 20}, {100, 80}}},   // pinned to max.x
    };
    for (const Case& c : cases) {
        loadPanel(kEditor);
        ofxGuiPoints* editor = editorOf(gui);
        ASSERT_NE(editor, nullptr);
        editor->points = {{0, 50}, {50, 20}, {100, 50}};
        gui->mousePressed(c.x, c.y, 2);
        gui->mouseDragged(c.dragX, c.dragY, 2);
        gui->mouseReleased(c.dragX, c.dragY, 2);
        expectPoints(editor, c.expected, c.label);
    }
}

TEST_F(PointWidgetTest, DraggedInnerPointStaysBetweenItsNeighbours) {
    struct Case {
        int dragX;
        float expectedX;
        float reportedY;  // the curve at the point's x; where it meets a neighbour, the earlier segment wins
    } cases[] = {{10, 20, 40}, {45, 45, 10}, {90, 60, 10}, {-20, 20, 40}, {300, 60, 10}};
    for (const Case& c : cases) {
        loadPanel(kEditor);
        ofxGuiPoints* editor = editorOf(gui);
        ASSERT_NE(editor, nullptr);
        editor->points = {{0, 50}, {20, 40}, {40, 30}, {60, 40}, {100, 50}};
        gui->mousePressed(40, 30, 0);
        ASSERT_EQ(editor->selected, 2);
        gui->mouseDragged(c.dragX, 10, 0);
        EXPECT_FLOAT_EQ(editor->points[2].x, c.expectedX) << c.dragX;
        EXPECT_FLOAT_EQ(editor->points[2].y, 10) << c.dragX;
        // The marker follows the point, and the report is the curve there.
        ASSERT_FALSE(events().empty());
        EXPECT_FLOAT_EQ(events().back().point.x, c.expectedX);
        EXPECT_FLOAT_EQ(events().back().point.y, c.reportedY);
        EXPECT_EQ(editor->points.size(), 5u);
        gui->mouseReleased(c.dragX, 10, 0);
    }
}

TEST_F(PointWidgetTest, EditorTakesFractionsAndPointsFromTheApplication) {
    loadPanel(kEditor + std::string("<OBJECT><ID>40</ID><TYPE>SLIDER</TYPE><WIDTH>9</WIDTH><HEIGHT>9</HEIGHT>"
                                    "<MAX>9</MAX></OBJECT>"));
    ofxGuiPoints* editor = editorOf(gui);
    auto* behind = widgetAt<ofxGuiSlider>(gui, 0, 1);
    ASSERT_TRUE(editor && behind);
    editor->points = {{0, 0}, {100, 100}};
    struct Case {
        int task;
        float f;
        bool sends;
        float markerX;
    } cases[] = {
        {SetFloat, 1.5f, true, 100}, {SetFloat, -0.2f, true, 0}, {SetFloat, 0.25f, true, 25},
        {SetFloat, 0.25f, false, 25}, {SetFloat, NAN, true, 0}, {SetInt, 0.5f, false, 0},
    };
    for (const Case& c : cases) {
        events().clear();
        gui->setParameter(40, c.task, const_cast<float*>(&c.f), 4);
        EXPECT_FLOAT_EQ(editor->value.x, c.markerX) << c.f;
        EXPECT_FLOAT_EQ(editor->value.y, 3) << c.f;  // the y stays
        ASSERT_EQ(events().size(), c.sends ? 1u : 0u) << c.f;
        if (c.sends) {
            EXPECT_EQ(events()[0].id, 40);
            EXPECT_EQ(events()[0].data, &editor->output);
            EXPECT_FLOAT_EQ(events()[0].point.x, c.markerX);
            EXPECT_FLOAT_EQ(events()[0].point.y, c.markerX);  // the curve's value at the marker
        }
    }
    EXPECT_FLOAT_EQ(behind->value, 0);  // the editor ended every search

    // A point is copied by its own size, whatever length comes with it.
    GuardedPayload<ofxVec2f> point;
    ASSERT_NE(point.get(), nullptr);
    *point.get() = ofxVec2f(80, -5);
    events().clear();
    gui->setParameter(40, SetPoint, point.get(), 1000);
    EXPECT_FLOAT_EQ(editor->value.x, 80);
    EXPECT_FLOAT_EQ(editor->value.y, -5);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_FLOAT_EQ(events()[0].point.y, 80);
}

TEST_F(PointWidgetTest, LayoutPointsReplaceTheInitialOnesAsTheyStand) {
    loadPanel("<OBJECT><ID>42</ID><TYPE>POINTS</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><MAX_X>100</MAX_X>"
              "<MAX_Y>100</MAX_Y><VALUE_X>50</VALUE_X><VALUE_Y>7</VALUE_Y>"
              "<POINT><X>80</X><Y>10</Y></POINT><POINT><X>20</X></POINT><POINT><Y>5</Y></POINT></OBJECT>"
              "<OBJECT><ID>43</ID><TYPE>POINTS</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><MAX_X>100</MAX_X>"
              "<MAX_Y>100</MAX_Y><VALUE_X>50</VALUE_X><VALUE_Y>7</VALUE_Y><POINT><X>50</X><Y>60</Y></POINT></OBJECT>",
              true);
    auto* unordered = widgetAt<ofxGuiPoints>(gui, 0, 0);
    auto* single = widgetAt<ofxGuiPoints>(gui, 0, 1);
    ASSERT_TRUE(unordered && single);
    expectPoints(unordered, {{80, 10}, {20, 0}, {0, 5}}, "not sorted, missing keys 0");
    expectPoints(single, {{50, 60}}, "one point");
    ASSERT_EQ(events().size(), 2u);
    EXPECT_FLOAT_EQ(events()[0].point.y, 7);  // no segment holds 50 in 80, 20, 0: the marker's own y
    EXPECT_FLOAT_EQ(events()[1].point.y, 7);  // one point: the marker's own y
    // A drag of the single point pins it to min.x (the first point's case comes first).
    gui->mousePressed(50, 160, 0);
    gui->mouseDragged(70, 150, 0);
    expectPoints(single, {{0, 50}}, "single point dragged");
}

TEST_F(PointWidgetTest, ZeroWidthSegmentsAndRangesGiveFiniteValues) {
    loadPanel("<OBJECT><ID>44</ID><TYPE>POINTS</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><MAX_X>100</MAX_X>"
              "<MAX_Y>100</MAX_Y><POINT><X>0</X><Y>0</Y></POINT><POINT><X>40</X><Y>10</Y></POINT>"
              "<POINT><X>40</X><Y>90</Y></POINT><POINT><X>100</X><Y>90</Y></POINT></OBJECT>"
              "<OBJECT><ID>45</ID><TYPE>POINTS</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT></OBJECT>");
    auto* step = widgetAt<ofxGuiPoints>(gui, 0, 0);
    auto* flat = widgetAt<ofxGuiPoints>(gui, 0, 1);
    ASSERT_TRUE(step && flat);
    EXPECT_FLOAT_EQ(step->curveValue(40), 10);   // the earlier segment wins
    EXPECT_FLOAT_EQ(step->curveValue(20), 5);
    step->points = {{40, 10}, {40, 90}};
    EXPECT_FLOAT_EQ(step->curveValue(40), 10);   // a zero-width segment gives its first y
    // No range at all: both points at (0, 0), pick radius 0, every value min.
    EXPECT_FLOAT_EQ(flat->pickRadius, 0);
    gui->mousePressed(30, 160, 2);
    gui->mouseDragged(60, 190, 2);
    gui->mouseReleased(60, 190, 2);
    for (const Event& e : events()) {
        EXPECT_TRUE(std::isfinite(e.point.x)) << e.id;
        EXPECT_TRUE(std::isfinite(e.point.y)) << e.id;
    }
    EXPECT_FLOAT_EQ(flat->value.x, 0);
    float f = 0.7f;
    gui->setParameter(45, SetFloat, &f, 4);
    EXPECT_FLOAT_EQ(flat->value.x, 0);
    EXPECT_TRUE(std::isfinite(flat->output.y));
}

}  // namespace
