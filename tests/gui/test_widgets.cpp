// Values, quantisation, mouse handling and notifications of the slider, knob, radar,
// button, switch and colour editor.
#include "gui_test_helpers.h"

#include "ofUtils.h"

#include <cmath>

using namespace guitest;

namespace {

// Fixture for tests that drive one widget by hand. SetUp adds a panel to the gui; a test adds
// widgets to it, calls their mouse methods or applyValue directly, and then checks two things: the
// widget's own fields, and what the listener recorded, in order, in events(). The boolean a mouse
// call returns tells whether the widget took it. An event is sent for mouse input but not for
// applyValue, so several tests end by checking that events() is empty.
class WidgetTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The base SetUp has to run first, because the panel is added through the gui pointer.
        panel = gui->addPanel(1, "", 0, 0, 0, 0);
    }
    // The values the listener received as floats.
    std::vector<float> floats() {
        // Only the float field is read, whatever the task was, so this is meaningful only in tests
        // where the widgets send nothing but SetFloat. The value is the one recorded at the time
        // of the event; the event's data pointer leads to the widget's live value instead.
        std::vector<float> out;
        for (const Event& e : events()) out.push_back(e.f);
        return out;
    }
    ofxGuiPanel* panel = nullptr;
};

// One input with two expected results, since the two rounding variants agree from min upwards and
// part only below it.
struct SnapCase {
    float min, max;
    int steps;
    float in;
    float slider;  // expected for slider and knob
    float radar;   // expected for the radar
};

TEST(Snapping, StepsRoundHalvesUpAndDifferBelowMin) {
    const SnapCase cases[] = {
        {0, 1, 5, 0.3f, 0.25f, 0.25f},   {0, 1, 5, 0.4f, 0.5f, 0.5f},    {0, 1, 5, 0.375f, 0.5f, 0.5f},
        {0, 1, 0, 0.3f, 0.3f, 0.3f},     {0, 1, 1, 0.3f, 0.3f, 0.3f},    {0, 1, 2, 0.49f, 0.0f, 0.0f},
        {0, 1, 2, 0.5f, 1.0f, 1.0f},     {0, 1, 5, -0.175f, 0.0f, -0.25f}, {0, 1, 5, 1.6f, 1.5f, 1.5f},
        {2, 2, 5, 7.0f, 2.0f, 2.0f},     {3, 3, 0, 7.0f, 7.0f, 7.0f},    {0, 1, 5, 1e30f, 536870912.0f, 536870912.0f},
    };
    for (const SnapCase& c : cases) {
        // The third argument is the width of the range, not max; the last one selects the radar's
        // rounding.
        EXPECT_FLOAT_EQ(guiSnapToSteps(c.in, c.min, c.max - c.min, c.steps, false), c.slider)
            << c.min << ".." << c.max << " steps " << c.steps << " in " << c.in;
        EXPECT_FLOAT_EQ(guiSnapToSteps(c.in, c.min, c.max - c.min, c.steps, true), c.radar)
            << c.min << ".." << c.max << " steps " << c.steps << " in " << c.in;
    }
    // Only the absence of NaN is required here; which number comes back is left open.
    EXPECT_FALSE(std::isnan(guiSnapToSteps(NAN, 0, 1, 5, false)));
}

// The control is 100 wide on a range of 0..1, so x reads directly as hundredths: 25 gives 0.25.
// The slider starts at 0.5 so that the press at the left edge is a real change and is sent.
TEST_F(WidgetTest, SliderPressAndDragSetTheValueFromTheHorizontalPosition) {
    ofxGuiSlider* s = panel->addSlider(16, "opacity", 100, 10, 0, 1, 0.5f, 2, 0);
    EXPECT_FLOAT_EQ(s->ctrlY, 12);  // label row
    EXPECT_FLOAT_EQ(s->objHeight, 22);
    // y 5 lies above ctrlY 12. A refused press takes no focus, which is why the release that
    // follows is refused as well.
    EXPECT_FALSE(s->mousePressed(50, 5, 0));  // the label row is not the control
    EXPECT_FALSE(s->mouseFocus);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(s->mouseReleased(50, 5, 0));

    EXPECT_TRUE(s->mousePressed(0, 15, 0));  // left edge: min
    EXPECT_TRUE(s->mouseDragged(100, 30, 0));  // right edge and below: max (vertical ignored)
    EXPECT_TRUE(s->mouseDragged(100, 15, 0));  // the same value again: nothing sent
    EXPECT_TRUE(s->mouseDragged(250, 15, 0));  // beyond the right edge: clamped, still max
    EXPECT_TRUE(s->mouseDragged(25, 15, 0));
    EXPECT_TRUE(s->mouseReleased(25, 15, 0));
    EXPECT_FALSE(s->mouseDragged(60, 15, 0));  // no focus after the release
    // One press, four drags and a release give three events: both repeats of 1.0 are dropped, and
    // the release sends nothing.
    EXPECT_EQ(floats(), (std::vector<float>{0.0f, 1.0f, 0.25f}));
    for (const Event& e : events()) {
        EXPECT_EQ(e.id, 16);
        EXPECT_EQ(e.task, SetFloat);
        EXPECT_EQ(e.length, 4);
        // The event points at the widget's own member, so reading through it later gives the
        // current value, not the one that was sent.
        EXPECT_EQ(e.data, &s->value);
    }
}

// The check for a change compares the unsnapped mouse value with the stored, snapped one. That is
// why a drag within one step can be sent again, and why only a position that hits the stored step
// exactly stays silent.
TEST_F(WidgetTest, SteppedSliderHoldsOnlyStepsAndResendsUnchangedSteps) {
    ofxGuiSlider* s = panel->addSlider(1, "", 100, 10, 0, 1, 0.3f, 2, 5);
    EXPECT_FLOAT_EQ(s->value, 0.25f);  // init snaps
    s->mousePressed(30, 5, 0);         // raw 0.3 -> 0.25, raw differs from stored: sent
    s->mouseDragged(31, 5, 0);         // same step, sent again
    s->mouseDragged(25, 5, 0);         // raw exactly 0.25 = stored: nothing
    s->mouseDragged(40, 5, 0);         // 0.4 -> 0.5
    EXPECT_EQ(floats(), (std::vector<float>{0.25f, 0.25f, 0.5f}));

    // Two steps on -1..1 lie 2 apart, so 0 is exactly half a step above min and rounds up to 1.
    // The -0.1 below is 0.45 steps and falls back to -1.
    ofxGuiSlider* two = panel->addSlider(2, "", 100, 10, -1, 1, 0, 2, 2);
    EXPECT_FLOAT_EQ(two->value, 1.0f);  // half goes up
    two->setValue(-0.1f);
    EXPECT_FLOAT_EQ(two->value, -1.0f);
}

// The result of applyValue tells whether the id matched, not whether the value was used: SetInt
// for id 9 returns true and changes nothing, while id 10 is refused. A pushed value is not
// clamped, so the slider can hold 3.5 on a range of 0..1.
TEST_F(WidgetTest, SliderTakesOnlySetFloatAndStoresValuesBeyondItsRange) {
    ofxGuiSlider* s = panel->addSlider(9, "", 100, 10, 0, 1, 0, 2, 0);
    float above = 3.5f;
    EXPECT_TRUE(s->applyValue(9, SetFloat, &above, 4));
    EXPECT_FLOAT_EQ(s->value, 3.5f);
    int i = 1;
    EXPECT_TRUE(s->applyValue(9, SetInt, &i, 4));  // taken, ignored
    EXPECT_FLOAT_EQ(s->value, 3.5f);
    EXPECT_FALSE(s->applyValue(10, SetFloat, &above, 4));
    EXPECT_TRUE(events().empty());
}

TEST_F(WidgetTest, SliderWithoutRangeAlwaysGivesMin) {
    ofxGuiSlider* s = panel->addSlider(3, "", 100, 10, 0, 0, 0.7f, 2, 5);
    EXPECT_FLOAT_EQ(s->value, 0.0f);
    // Dividing by the range would be a division by zero here, so the fraction has to be 0 for
    // whatever value is asked.
    EXPECT_FLOAT_EQ(s->valueToFraction(4.0f), 0.0f);
    s->mousePressed(50, 5, 0);
    s->mouseDragged(90, 5, 0);
    EXPECT_TRUE(events().empty());  // already at min
    // Writing the field directly bypasses snapping. The next drag still works out min, which now
    // differs from the stored 2 and is therefore sent.
    s->value = 2;
    s->mouseDragged(10, 5, 0);
    EXPECT_EQ(floats(), (std::vector<float>{0.0f}));
}

TEST_F(WidgetTest, RadarRoundsToTheNearestStepBelowMin) {
    // This radar is initialised on its own and never added to the panel, yet its press still
    // reaches the listener.
    ofxGuiRadar radar;
    radar.init(11, "", 0, 0, 100, 10, 0, 1, -0.175f, 2, 5);
    EXPECT_FLOAT_EQ(radar.value, -0.25f);
    EXPECT_EQ(radar.type, kGuiTypeRadar);
    // 0.375 is 1.5 steps of 0.25 and goes up to 0.5. The push itself sends nothing; the single
    // event comes from the press at x 30, where 0.3 snaps to 0.25.
    float pushed = 0.375f;
    EXPECT_TRUE(radar.applyValue(11, SetFloat, &pushed, 4));
    EXPECT_FLOAT_EQ(radar.value, 0.5f);
    radar.mousePressed(30, 5, 0);
    EXPECT_EQ(floats(), (std::vector<float>{0.25f}));
}

// A drag adds the movement right plus the movement up since lastPoint, with 100 px covering the
// whole range although the knob is only 40 wide. lastPoint advances only when the value is
// updated, so movement past the limit has to be undone before the value falls: 1.0 was reached at
// x 51, and x 41 is 10 px short of it, giving 0.9.
TEST_F(WidgetTest, KnobPressSendsNothingAndDragsAreRelative) {
    ofxGuiKnob* k = panel->addKnob(8, "speed", 40, 40, 0, 1, 0, 2, 0);
    EXPECT_TRUE(k->mousePressed(1, 13, 0));  // a corner of the control, outside the drawn ring
    EXPECT_TRUE(events().empty());
    k->mouseDragged(51, 13, 0);  // 50 px right: half the range
    EXPECT_FLOAT_EQ(k->value, 0.5f);
    k->mouseDragged(51, -37, 0);  // 50 px up: the other half
    EXPECT_FLOAT_EQ(k->value, 1.0f);
    k->mouseDragged(81, -37, 0);  // 30 px further right: clamped at max, nothing sent, lastPoint kept
    EXPECT_FLOAT_EQ(k->lastPoint.x, 51);
    k->mouseDragged(61, -37, 0);  // back 20 px of the 30: still max
    EXPECT_FLOAT_EQ(k->value, 1.0f);
    k->mouseDragged(41, -37, 0);  // 10 px beyond the point where max was reached: value falls
    EXPECT_NEAR(k->value, 0.9f, 1e-6);
    // The three events are 0.5, 1.0 and 0.9; the two drags that stayed at max sent nothing.
    EXPECT_EQ(events().size(), 3u);
    EXPECT_TRUE(k->mouseReleased(0, 0, 0));
    EXPECT_FALSE(k->mouseDragged(0, 0, 0));
}

// 30 px right adds 0.3 and 30 px down takes 0.3 away, so the value stays. With no change,
// lastPoint stays at the press position too.
TEST_F(WidgetTest, KnobDiagonalTowardsTheLowerRightCancelsOut) {
    ofxGuiKnob* k = panel->addKnob(8, "", 40, 40, 0, 1, 0.5f, 2, 0);
    k->mousePressed(10, 10, 0);
    EXPECT_TRUE(k->mouseDragged(40, 40, 0));
    EXPECT_FLOAT_EQ(k->value, 0.5f);
    EXPECT_FLOAT_EQ(k->lastPoint.x, 10);
    EXPECT_TRUE(events().empty());
}

// A press counts as a drag of no distance: the value is clamped to the range and compared with the
// stored one. Inside the range they are equal and nothing is sent; here 3 becomes 1 and is sent.
TEST_F(WidgetTest, KnobPressClampsAValueOutsideItsRange) {
    ofxGuiKnob* k = panel->addKnob(8, "", 40, 40, 0, 1, 0, 2, 0);
    float above = 3;
    EXPECT_TRUE(k->applyValue(8, SetFloat, &above, 4));
    EXPECT_FLOAT_EQ(k->value, 3.0f);
    k->mousePressed(10, 10, 0);
    EXPECT_EQ(floats(), (std::vector<float>{1.0f}));
}

// Movements do not add up on a stepped knob. The first 10 px give 0.1, which snaps back to 0 but
// still moves lastPoint, so that distance is lost. A single event has to cover at least half a
// step, 12.5 px here; 13 px give 0.13, which goes to 0.25.
TEST_F(WidgetTest, SteppedKnobMovesOnlyOnHalfStepEvents) {
    ofxGuiKnob* k = panel->addKnob(8, "", 40, 40, 0, 1, 0, 2, 5);  // steps of 0.25
    k->mousePressed(10, 10, 0);
    k->mouseDragged(20, 10, 0);  // raw +0.1: back to 0, value unchanged... but raw differs: sent
    EXPECT_FLOAT_EQ(k->value, 0.0f);
    EXPECT_FLOAT_EQ(k->lastPoint.x, 20);
    k->mouseDragged(33, 10, 0);  // raw +0.13: to 0.25
    EXPECT_FLOAT_EQ(k->value, 0.25f);
    EXPECT_EQ(floats(), (std::vector<float>{0.0f, 0.25f}));
}

TEST_F(WidgetTest, UnnamedSliderAndKnobHaveNoLabelRow) {
    ofxGuiSlider* s = panel->addSlider(1, "", 100, 10, 0, 1, 0, 2, 0);
    EXPECT_FLOAT_EQ(s->ctrlY, 0);
    EXPECT_FLOAT_EQ(s->objHeight, 10);
    ofxGuiKnob* k = panel->addKnob(2, "", 40, 30, 0, 1, 0, 2, 0);
    EXPECT_FLOAT_EQ(k->ctrlY, 0);
    EXPECT_FLOAT_EQ(k->objHeight, 30);
}

TEST_F(WidgetTest, ToggleButtonFlipsOnPressAndSendsNothingOnRelease) {
    ofxGuiButton* b = panel->addButton(4, "on", 12, 12, false, 0);
    EXPECT_FLOAT_EQ(b->objWidth, 16);  // 12 + BUTTONXTEXT + a name that measures 0
    EXPECT_FLOAT_EQ(b->ctrlY, 0);      // no label row
    // x 13 is inside the object's width of 16 but beyond the 12 px box, and only the box takes
    // presses. Its edge counts as inside, so 12 is accepted next.
    EXPECT_FALSE(b->mousePressed(13, 5, 0));
    EXPECT_TRUE(b->mousePressed(12, 12, 0));
    EXPECT_TRUE(b->mouseDragged(300, 300, 0));  // held: the drag is taken
    EXPECT_TRUE(b->mouseReleased(12, 12, 0));
    EXPECT_FALSE(b->mouseDragged(1, 1, 0));
    EXPECT_TRUE(b->mousePressed(0, 0, 0));
    EXPECT_TRUE(b->mouseReleased(0, 0, 0));
    // The first release gave up the focus, so a second one has nothing to end.
    EXPECT_FALSE(b->mouseReleased(0, 0, 0));
    ASSERT_EQ(events().size(), 2u);
    EXPECT_TRUE(events()[0].b);
    EXPECT_FALSE(events()[1].b);
    EXPECT_EQ(events()[0].task, SetBool);
    EXPECT_EQ(events()[0].length, 1);
    EXPECT_EQ(events()[0].data, &b->value);
}

// In trigger mode each press sends true and each release of a held button sends false, without
// comparing with the current value. Five mouse calls therefore give five events, including two
// trues in a row.
TEST_F(WidgetTest, TriggerButtonIsOnWhileHeld) {
    ofxGuiButton* b = panel->addButton(5, "", 10, 10, true, 3);
    b->mousePressed(5, 5, 0);
    b->mouseReleased(500, 500, 0);  // released outside: still sends false
    b->mousePressed(5, 5, 0);
    b->mousePressed(5, 5, 0);       // pressed again while on: true again
    b->mouseReleased(5, 5, 0);
    std::vector<bool> values;
    for (const Event& e : events()) values.push_back(e.b);
    EXPECT_EQ(values, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_FALSE(b->value);
}

TEST_F(WidgetTest, ButtonTakesOnlyLengthOneWhateverTheTask) {
    ofxGuiButton* b = panel->addButton(6, "", 10, 10, false, 0);
    bool on = true;
    // A matching id is not enough for a button: a wrong length is refused with false, where the
    // slider takes a message it cannot use and returns true.
    EXPECT_FALSE(b->applyValue(6, SetBool, &on, 4));
    EXPECT_FALSE(b->value);
    EXPECT_TRUE(b->applyValue(6, SetFloat, &on, 1));
    EXPECT_TRUE(b->value);
    EXPECT_FALSE(b->applyValue(7, SetBool, &on, 1));
    // The payload is one byte: any byte but 0 is on.
    unsigned char two = 2, zero = 0;
    // The button is on at this point, so 0 has to switch it off before 2 can show that it switches
    // on again.
    EXPECT_TRUE(b->applyValue(6, SetBool, &zero, 1));
    EXPECT_FALSE(b->value);
    EXPECT_TRUE(b->applyValue(6, SetBool, &two, 1));
    EXPECT_TRUE(b->value);
    EXPECT_TRUE(events().empty());
}

struct SwitchPressCase {
    int x;
    int expected;
};

// The position is scaled to min..max and rounded, halves up: on 100 px and 0..3, x 49 is 1.47 and
// gives 1, while x 50 is 1.5 and gives 2. All cases share one switch; the last one leaves it at 0,
// which the check after the loop relies on.
TEST_F(WidgetTest, SwitchPressSelectsTheNearestValue) {
    ofxGuiSwitch* sw = panel->addSwitch(84, "", 100, 10, 0, 3, 0);
    EXPECT_EQ(sw->steps, 4);
    const SwitchPressCase cases[] = {{10, 0}, {20, 1}, {100, 3}, {49, 1}, {50, 2}, {0, 0}};
    for (const SwitchPressCase& c : cases) {
        EXPECT_TRUE(sw->mousePressed(c.x, 5, 0));
        EXPECT_EQ(sw->value, c.expected) << c.x;
        sw->mouseReleased(c.x, 5, 0);
    }
    EXPECT_FALSE(sw->mousePressed(101, 5, 0));  // beyond the right edge: not taken
    EXPECT_EQ(sw->value, 0);
}

// The rounded value is what gets compared, so unlike a stepped slider a switch does not repeat
// itself: x 40 is 1.2 and x 45 is 1.35, both 1, and only the first is sent. The drag to y 50
// counts although it is below the control, because the press holds the focus.
TEST_F(WidgetTest, SwitchDragSendsOnlyChanges) {
    ofxGuiSwitch* sw = panel->addSwitch(84, "", 100, 10, 0, 3, 0);
    sw->mousePressed(5, 5, 0);  // still 0: nothing
    sw->mouseDragged(8, 5, 0);
    sw->mouseDragged(40, 50, 0);  // 1
    sw->mouseDragged(45, 5, 0);   // 1 again
    sw->mouseDragged(99, 5, 0);   // 3
    EXPECT_FALSE(sw->mouseReleased(99, 5, 0) == false);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].i, 1);
    EXPECT_EQ(events()[1].i, 3);
    EXPECT_EQ(events()[1].task, SetInt);
    EXPECT_EQ(events()[1].length, 4);
    EXPECT_EQ(events()[1].data, &sw->value);
}

// Starting from 0, the middle value, the press at the left edge has to go down to -1; x 50 then
// lies one whole value above min.
TEST_F(WidgetTest, SwitchWithNegativeMinCanSelectMin) {
    ofxGuiSwitch* sw = panel->addSwitch(1, "", 100, 10, -1, 1, 0);
    sw->mousePressed(0, 5, 0);
    EXPECT_EQ(sw->value, -1);
    sw->mouseDragged(50, 5, 0);
    EXPECT_EQ(sw->value, 0);
    sw->mouseDragged(100, 5, 0);
    EXPECT_EQ(sw->value, 1);
}

TEST_F(WidgetTest, SwitchTakesOnlySetIntWithoutClamping) {
    ofxGuiSwitch* sw = panel->addSwitch(2, "mode", 100, 10, 0, 3, 1);
    float f = 2;
    // As with the slider, a matching id is answered with true even though the float is ignored.
    EXPECT_TRUE(sw->applyValue(2, SetFloat, &f, 4));
    EXPECT_EQ(sw->value, 1);
    int nine = 9;
    EXPECT_TRUE(sw->applyValue(2, SetInt, &nine, 4));
    EXPECT_EQ(sw->value, 9);
    EXPECT_FALSE(sw->applyValue(3, SetInt, &nine, 4));
    EXPECT_TRUE(events().empty());
}

TEST_F(WidgetTest, SwitchLabelsFallBackToTheNumber) {
    const std::string labels[] = {"off", "half", "full"};
    ofxGuiSwitch* sw = panel->addSwitch(3, "level", 90, 10, 0, 2, 1, labels);
    EXPECT_EQ(sw->valueText(), "half");
    sw->value = 9;  // beyond the labels
    EXPECT_EQ(sw->valueText(), "9");
    sw->value = -4;
    EXPECT_EQ(sw->valueText(), "-4");
    ofxGuiSwitch* bare = panel->addSwitch(4, "n", 90, 10, 2, 4, 3);
    EXPECT_EQ(bare->valueText(), "3");
    // With max below min there is no valid label range, so the labels passed in are dropped. Which
    // value the press gives is left open; the text only has to be that value as a number.
    ofxGuiSwitch* inverted = panel->addSwitch(5, "inv", 90, 10, 4, 1, 2, labels);  // max below min
    EXPECT_TRUE(inverted->labels.empty());
    inverted->mousePressed(45, 15, 0);
    EXPECT_EQ(inverted->valueText(), ofToString(inverted->value));
}

// Labels go to the cells in element order. The VALUE of a STRING does not choose the cell; it only
// stands in as text when TEXT is absent, so the third label becomes "7", and an empty STRING
// becomes "0". Fractional numbers lose their fraction towards zero: -0.5 is 0, 3.9 is 3 and 2.5 is
// 2.
TEST_F(WidgetTest, SwitchLabelsComeFromStringElements) {
    std::string path = layout("labels.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>"
                              "<OBJECT><ID>1</ID><TYPE>SWITCH</TYPE><NAME>level</NAME><WIDTH>90</WIDTH><HEIGHT>10</HEIGHT>"
                              "<MIN>0</MIN><MAX>2</MAX><VALUE>1</VALUE>"
                              "<STRING><VALUE>5</VALUE><TEXT>off</TEXT></STRING>"
                              "<STRING><TEXT>half</TEXT></STRING>"
                              "<STRING><VALUE>7</VALUE></STRING></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>SWITCH</TYPE><WIDTH>90</WIDTH><HEIGHT>10</HEIGHT>"
                              "<MIN>-0.5</MIN><MAX>3.9</MAX><VALUE>2.5</VALUE></OBJECT>"
                              "<OBJECT><ID>3</ID><TYPE>SWITCH</TYPE><WIDTH>90</WIDTH><HEIGHT>10</HEIGHT>"
                              "<MAX>2</MAX><STRING/><STRING/></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    auto* a = widgetAt<ofxGuiSwitch>(gui, 0, 0);
    auto* b = widgetAt<ofxGuiSwitch>(gui, 0, 1);
    auto* c = widgetAt<ofxGuiSwitch>(gui, 0, 2);
    // Stops the test before a missing or differently typed widget is dereferenced.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->labels, (std::vector<std::string>{"off", "half", "7"}));
    EXPECT_EQ(a->valueText(), "half");
    EXPECT_EQ(b->min, 0);
    EXPECT_EQ(b->max, 3);
    EXPECT_EQ(b->value, 2);
    EXPECT_TRUE(b->labels.empty());
    EXPECT_EQ(c->labels, (std::vector<std::string>{"0", "0"}));
    c->value = 2;  // a third cell without a label
    EXPECT_EQ(c->valueText(), "2");
}

// The press alone chooses the row: three rows share 50 px, so y 20 / 16.67 = 1.2 is row 1, green.
// Later drags change only that channel, wherever y goes, and x is clamped, so -20 gives 0. Nothing
// is compared, which makes one event for the press and one for each of the three drags.
TEST_F(WidgetTest, ColourPicksTheChannelRowAndSetsItFromTheHorizontalPosition) {
    ofxGuiColor* rgb = panel->addColor(36, "", 100, 50, 0, GuiRGBA(0, 0, 0, 1));
    EXPECT_EQ(rgb->channelCount, 3);
    EXPECT_TRUE(rgb->mousePressed(100, 20, 0));  // far right of the green row: sent at once
    ASSERT_EQ(events().size(), 1u);
    EXPECT_FLOAT_EQ(events()[0].colour.g, 1.0f);
    EXPECT_EQ(events()[0].task, SetColor);
    EXPECT_EQ(events()[0].length, 16);
    EXPECT_EQ(events()[0].data, &rgb->value);
    rgb->mouseDragged(50, 49, 0);  // leaving the row keeps green
    rgb->mouseDragged(50, 49, 0);  // unchanged values are sent too
    rgb->mouseDragged(-20, 400, 0);
    EXPECT_EQ(rgb->selectedChannel, 1);
    EXPECT_FLOAT_EQ(rgb->value.g, 0.0f);
    EXPECT_EQ(events().size(), 4u);
    rgb->mouseReleased(0, 0, 0);

    struct PickCase {
        int mode;
        int y;
        // With four rows each is 12.5 px high, so y 37 is still row 2 and y 38 is row 3. The
        // bottom edge, y 50, would work out one row too far and is held to the last one. Any mode
        // but 0 listed here has four channels.
        int channel;
    } cases[] = {{0, 0, 0}, {0, 16, 0}, {0, 17, 1}, {0, 50, 2}, {1, 50, 3}, {1, 37, 2}, {1, 38, 3}, {2, 50, 3}, {-1, 0, 0}};
    for (const PickCase& c : cases) {
        ofxGuiColor* w = panel->addColor(40, "", 100, 50, c.mode, GuiRGBA(0, 0, 0, 0));
        // Mouse positions include the widget's own place in the panel, so each new widget needs
        // its objY added to y.
        int top = (int)w->objY;
        w->mousePressed(30, top + c.y, 0);
        EXPECT_EQ(w->selectedChannel, c.channel) << "mode " << c.mode << " y " << c.y;
        EXPECT_EQ(w->channelCount, c.mode == 0 ? 3 : 4);
    }
}

// Like the button, the colour goes by length and not by task: 16 bytes are four floats. In the
// text 0.5 becomes 80, and display 0 leaves out the fourth channel.
TEST_F(WidgetTest, ColourTakesOnlyLengthSixteen) {
    ofxGuiColor* w = panel->addColor(36, "tint", 60, 50, 1, GuiRGBA(1, 1, 1, 1));
    GuiRGBA c(1, 0.5f, 0, 1);
    EXPECT_FALSE(w->applyValue(36, SetColor, &c, 4));
    EXPECT_FLOAT_EQ(w->value.g, 1.0f);
    EXPECT_TRUE(w->applyValue(36, SetBool, &c, 16));
    EXPECT_FLOAT_EQ(w->value.g, 0.5f);
    EXPECT_EQ(w->valueText(), "FF8000FF");
    w->display = 0;
    EXPECT_EQ(w->valueText(), "FF8000");
    // The text limits each channel to 00..FF: 3 shows as FF and -2 as 00.
    GuiRGBA wild(3, -2, 0.5f, 1);
    EXPECT_TRUE(w->applyValue(36, SetColor, &wild, 16));
    EXPECT_EQ(w->valueText(), "FF0080");  // out-of-range channels stay two digits
    EXPECT_TRUE(events().empty());
}

TEST_F(WidgetTest, ColourGeometryFollowsTheLabelConvention) {
    ofxGuiColor* named = panel->addColor(1, "tint", 60, 50, 0, GuiRGBA());
    EXPECT_FLOAT_EQ(named->ctrlY, 12);
    EXPECT_FLOAT_EQ(named->objHeight, 62);
    ofxGuiColor* bare = panel->addColor(2, "", 60, 50, 0, GuiRGBA());
    EXPECT_FLOAT_EQ(bare->ctrlY, 0);
    EXPECT_FLOAT_EQ(bare->objHeight, 50);
    EXPECT_FLOAT_EQ(bare->objWidth, 60);
}

// A VALUE that is not a number and a missing one both give opaque white. Six digits are read as
// the low end of an eight-digit number, so FF0000 becomes 00FF0000. Loading the layout sends one
// event for each colour, in document order.
TEST_F(WidgetTest, ColourLayoutValueDefaultsToWhite) {
    std::string path = layout("colours.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>"
                              "<OBJECT><ID>1</ID><TYPE>COLOR</TYPE><WIDTH>9</WIDTH><HEIGHT>9</HEIGHT><VALUE>zz</VALUE></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>COLOR</TYPE><WIDTH>9</WIDTH><HEIGHT>9</HEIGHT></OBJECT>"
                              "<OBJECT><ID>3</ID><TYPE>COLOR</TYPE><WIDTH>9</WIDTH><HEIGHT>9</HEIGHT><VALUE>FF0000</VALUE></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(guiColourText(events()[0].colour), "FFFFFFFF");
    EXPECT_EQ(guiColourText(events()[1].colour), "FFFFFFFF");
    EXPECT_EQ(guiColourText(events()[2].colour), "00FF0000");
}

}  // namespace
