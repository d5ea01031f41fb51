// Loading layouts: failures, flags, announcements, routing of values and presses, and the writer.
#include "gui_test_helpers.h"

#include <climits>
#include <cmath>

using namespace guitest;

namespace {

// Adds nothing to GuiTest; the subclass exists so that these tests run under a suite name of their
// own.
class LayoutTest : public GuiTest {};

// Ids announced during a load, in order.
std::vector<int> announcedIds(const std::vector<Event>& events) {
    // Keeps the order of arrival and any repeats. A widget that reports twice during one load
    // shows up twice, as 601 does in the fixture's list, so comparing the result checks order and
    // count together.
    std::vector<int> ids;
    for (const Event& e : events) ids.push_back(e.id);
    return ids;
}

// Checks the structure built from the shared fixture: flags first, then both panels with their
// children. The size assertions stop the test before a child is indexed, so a widget that was not
// built gives a plain failure instead of a read past the vector.
TEST_F(LayoutTest, TwoPanelFixtureBuildsTheKnownTypesInFileOrder) {
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    EXPECT_TRUE(gui->isActive);
    EXPECT_FALSE(gui->doUpdate);
    EXPECT_TRUE(gui->ready);
    ASSERT_EQ(gui->panels.size(), 2u);  // the lower-case "panel" is skipped

    ofxGuiPanel* first = gui->panels[0];
    EXPECT_EQ(first->parameterId, 1);
    EXPECT_EQ(first->name, "Layer");
    EXPECT_FLOAT_EQ(first->objX, 10);
    EXPECT_FLOAT_EQ(first->objY, 20);
    ASSERT_EQ(first->children.size(), 3u);  // slider, knob, button; RADAR builds nothing
    EXPECT_EQ(first->children[0]->type, kGuiTypeSlider);
    EXPECT_EQ(first->children[1]->type, kGuiTypeKnob);
    EXPECT_EQ(first->children[2]->type, kGuiTypeButton);
    // Children are stacked downwards, and their objY counts from the panel's own corner, not from
    // the window. The panel height follows from the stack: the button starts at 100 and the panel
    // ends at 117.
    EXPECT_FLOAT_EQ(first->children[0]->objY, 20);
    EXPECT_FLOAT_EQ(first->children[1]->objY, 45);
    EXPECT_FLOAT_EQ(first->children[2]->objY, 100);
    EXPECT_FLOAT_EQ(first->objWidth, 110);
    EXPECT_FLOAT_EQ(first->objHeight, 117);

    ofxGuiPanel* second = gui->panels[1];
    EXPECT_EQ(second->parameterId, 3);
    ASSERT_EQ(second->children.size(), 4u);  // switch, colour, matrix, button; "slider" skipped
    // The children are stored as base pointers, so the type-specific fields need a cast. A wrong
    // type gives null, and the assertion after it ends the test before the pointer is used.
    auto* sw = dynamic_cast<ofxGuiSwitch*>(second->children[0]);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->min, 0);
    EXPECT_EQ(sw->max, 6);
    EXPECT_EQ(sw->value, 2);
    EXPECT_EQ(sw->labels, (std::vector<std::string>{"normal", "add", "7"}));
    EXPECT_FLOAT_EQ(sw->objY, 2);
    auto* colour = dynamic_cast<ofxGuiColor*>(second->children[1]);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->channelCount, 4);
    // The file gives a channel as a byte while the widget holds a float from 0 to 1. Byte 128
    // becomes 128 / 255, about 0.50196, hence a tolerance and not an exact comparison.
    EXPECT_NEAR(colour->value.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(colour->objY, 28);
    auto* matrix = dynamic_cast<ofxGuiMatrix*>(second->children[2]);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->padCount, 8);
    EXPECT_FLOAT_EQ(matrix->objY, 94);
    auto* trigger = dynamic_cast<ofxGuiButton*>(second->children[3]);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->display, 3);
    EXPECT_FLOAT_EQ(trigger->objY, 138);
    EXPECT_FLOAT_EQ(second->objHeight, 150);
}

TEST_F(LayoutTest, AfterLoadAnnouncementsComeInFileOrderWithTheirPayloads) {
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    // Three ids come from the first panel and five from the second. The list length is asserted
    // first because the checks below index up to e[7].
    ASSERT_EQ(announcedIds(events()), (std::vector<int>{16, 8, 4, 84, 36, 601, 601, 41}));
    const std::vector<Event>& e = events();
    EXPECT_EQ(e[0].task, SetFloat);
    EXPECT_EQ(e[0].length, 4);
    EXPECT_FLOAT_EQ(e[0].f, 0.5f);
    EXPECT_EQ(e[1].task, SetFloat);
    EXPECT_FLOAT_EQ(e[1].f, 1.0f);
    EXPECT_EQ(e[2].task, SetBool);
    EXPECT_EQ(e[2].length, 1);
    EXPECT_TRUE(e[2].b);
    EXPECT_EQ(e[3].task, SetInt);
    EXPECT_EQ(e[3].length, 4);
    EXPECT_EQ(e[3].i, 2);
    EXPECT_EQ(e[4].task, SetColor);
    EXPECT_EQ(e[4].length, 16);
    EXPECT_NEAR(e[4].colour.r, 1.0f, 1e-6);
    EXPECT_NEAR(e[4].colour.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(e[4].colour.b, 0.0f, 1e-6);
    EXPECT_NEAR(e[4].colour.a, 192 / 255.0f, 1e-6);
    // The matrix hands over its pads when it is built, then announces its selected pad.
    EXPECT_EQ(e[5].task, CellArray);
    // The length matches the matrix's padCount of 8, one byte for each pad, and the data pointer
    // is the start of the widget's own padFlags storage.
    EXPECT_EQ(e[5].length, 8);
    EXPECT_EQ(e[5].data, widgetAt<ofxGuiMatrix>(gui, 1, 2)->padFlags.data());
    EXPECT_EQ(e[6].task, SetInt);
    EXPECT_EQ(e[6].i, 0);
    EXPECT_EQ(e[7].task, SetBool);
    EXPECT_FALSE(e[7].b);
    // The pointers point at the widgets' own values.
    EXPECT_EQ(e[0].data, &widgetAt<ofxGuiSlider>(gui, 0, 0)->value);
    EXPECT_EQ(e[4].data, &widgetAt<ofxGuiColor>(gui, 1, 1)->value);
}

// A listener may answer a report by calling setParameter straight away, while the load is still
// running. This test fixes what such a push does to a widget that is finished, to the one
// reporting at that moment, and to one that comes later in the file.
TEST_F(LayoutTest, ListenerThatSetsAValueBackDuringTheLoadReachesBuiltWidgets) {
    // While widget 8 announces itself, push to 16 (already built), to 8 itself and to 84 (not yet built).
    std::vector<size_t> panelCounts;
    // The hook runs inside loadLayout, once for each announcement. It captures this test's locals
    // by reference, so it must not be called after the test has returned.
    recorder().hook = [&](const Event& e) {
        panelCounts.push_back(gui->panels.size());
        if (e.id == 8) {
            float v = 0.25f;
            gui->setParameter(16, SetFloat, &v, 4);
            float k = -1.0f;
            gui->setParameter(8, SetFloat, &k, 4);
            int s = 5;
            // Widget 84 belongs to the second panel, which does not exist yet when 8 reports. The
            // push finds no target and is not kept for later, so the 5 is lost and the file's 2
            // stands.
            gui->setParameter(84, SetInt, &s, 4);
        }
    };
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    EXPECT_FLOAT_EQ(widgetAt<ofxGuiSlider>(gui, 0, 0)->value, 0.25f);
    EXPECT_FLOAT_EQ(widgetAt<ofxGuiKnob>(gui, 0, 1)->value, -1.0f);
    EXPECT_EQ(widgetAt<ofxGuiSwitch>(gui, 1, 0)->value, 2);  // built later from the file
    // A panel joins gui->panels before its own children report: the first three reports already
    // see 1 panel and the other five see 2. Adding a panel after its children were built would
    // change this list, and the push to 16 would no longer find its target.
    EXPECT_EQ(panelCounts, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 2, 2}));
    // The count is the same 8 as for a load without pushes. If setParameter reported back, the
    // push to 8 made from 8's own report would call the hook again without end.
    EXPECT_EQ(events().size(), 8u);  // pushes send nothing back
}

// The nested call gets a file with a proper UI element, so its refusal comes from the load in
// progress and not from the file. Were it accepted, it would replace the panel list while the
// outer load is still filling it.
TEST_F(LayoutTest, LoadStartedFromTheListenerDuringALoadIsRefused) {
    std::string other = layout("other.xml", "<UI><ISACTIVE>1</ISACTIVE></UI>");
    std::vector<bool> nestedResults;
    recorder().hook = [&](const Event&) { nestedResults.push_back(gui->loadLayout(other)); };
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    // One refusal for each of the fixture's eight announcements. This shows that the guard holds
    // through the whole load and that a refused call does not lift it for the next one.
    ASSERT_EQ(nestedResults.size(), 8u);
    for (bool result : nestedResults) EXPECT_FALSE(result);
    EXPECT_EQ(gui->panels.size(), 2u);
    // A refused call must leave the stored name alone as well, since the name has to describe the
    // panels that are in place.
    EXPECT_EQ(gui->context->layoutFileName, fixture("two_panels.xml"));
}

// A file that must be refused, by fixture name or scratch content.
struct FailureCase {
    // Printed with a failed check, so that the case can be told apart within the loop.
    const char* label;
    std::string path;
};

// A refused file must leave no trace: panels, flags, style and stored name have to stay those of
// the last good load. The good layout therefore sets ISACTIVE and a HEADSIZE of 14, which makes a
// partial reset visible.
TEST_F(LayoutTest, RefusedFilesReturnFalseAndTheOldPanelsKeepWorking) {
    const std::string good = layout("good.xml",
                                    "<UI><ISACTIVE>1</ISACTIVE><STYLE><HEADSIZE>14</HEADSIZE></STYLE>"
                                    "<OBJECT><TYPE>PANEL</TYPE><OBJECT><ID>5</ID><TYPE>BUTTON</TYPE>"
                                    "<WIDTH>10</WIDTH><HEIGHT>10</HEIGHT></OBJECT></OBJECT></UI>");
    const FailureCase cases[] = {
        {"missing", scratch + "/no_such_layout.xml"},
        {"empty", fixture("empty.xml")},
        {"malformed", fixture("malformed.xml")},
        {"two UI elements", fixture("two_ui.xml")},
        {"no UI element", fixture("no_ui.xml")},
    };
    for (const FailureCase& c : cases) {
        // Reloading the good file in each round gives every case the same start, with the button
        // off again. Without that, the press in the second round would switch the button off and
        // the check for true would fail.
        ASSERT_TRUE(gui->loadLayout(good));
        ofxGuiPanel* panel = gui->panels[0];
        // Button 5 announces itself when the good file loads. That report has to go, or the check
        // for no events after the refused load would fail.
        events().clear();
        EXPECT_FALSE(gui->loadLayout(c.path)) << c.label;
        // A failed load has to return to the ready state. If it stayed marked as loading, the next
        // round's load of the good file would be refused too.
        EXPECT_TRUE(gui->ready) << c.label;
        ASSERT_EQ(gui->panels.size(), 1u) << c.label;
        EXPECT_EQ(gui->panels[0], panel) << c.label;
        EXPECT_TRUE(gui->isActive) << c.label;
        EXPECT_EQ(gui->context->headSize, 14) << c.label;
        EXPECT_EQ(gui->context->layoutFileName, good) << c.label;
        EXPECT_TRUE(events().empty()) << c.label;
        // The old button still takes the press.
        gui->mousePressed(5, 5, 0);
        gui->mouseReleased(5, 5, 0);
        // A plain button reports on the press and adds nothing on the release, so the pair of
        // calls leaves exactly one event. The point (5,5) lies inside the 10 by 10 button at the
        // panel's corner.
        ASSERT_EQ(events().size(), 1u) << c.label;
        EXPECT_EQ(events()[0].id, 5) << c.label;
        EXPECT_TRUE(events()[0].b) << c.label;
    }
}

// An absent ISACTIVE or DOUPDATE means off, not unchanged. Loading the two-panel file first makes
// this visible, because it turns isActive on and fills the panel list, and both have to be gone
// afterwards.
TEST_F(LayoutTest, OnlyAnEmptyUiLoadsWithFlagsOffAndNoPanels) {
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    // Set by hand after the first load, so that the value can come neither from that file nor from
    // a default; 10 is the default, as the exact-format test shows.
    gui->context->headSize = 14;
    ASSERT_TRUE(gui->loadLayout(fixture("only_ui.xml")));
    EXPECT_FALSE(gui->isActive);
    EXPECT_FALSE(gui->doUpdate);
    EXPECT_TRUE(gui->panels.empty());
    EXPECT_EQ(gui->context->headSize, 14);  // no STYLE: unchanged
    EXPECT_EQ(gui->context->layoutFileName, fixture("only_ui.xml"));
}

// The type comparison is case-sensitive and made on trimmed text, so ids 4 and 5 pass and the
// other three fail. Skipped objects leave no gaps: the accepted panels take positions 0 and 1.
TEST_F(LayoutTest, TopLevelObjectsThatAreNotPanelsAreSkipped) {
    std::string path = layout("skip.xml",
                              "<UI><ISACTIVE>1</ISACTIVE>"
                              "<OBJECT><ID>1</ID><TYPE>panel</TYPE></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>RADAR</TYPE></OBJECT>"
                              "<OBJECT><ID>3</ID><TYPE>SLIDER</TYPE><WIDTH>5</WIDTH><HEIGHT>5</HEIGHT></OBJECT>"
                              "<OBJECT><ID>4</ID><TYPE> PANEL </TYPE></OBJECT>"
                              "<OBJECT><ID>5</ID><TYPE>PANEL</TYPE></OBJECT>"
                              "</UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    ASSERT_EQ(gui->panels.size(), 2u);  // " PANEL " is trimmed text, so it counts
    EXPECT_EQ(gui->panels[0]->parameterId, 4);
    EXPECT_EQ(gui->panels[1]->parameterId, 5);
    // The SLIDER outside a panel would have announced a value if it had been built, and panels
    // announce nothing themselves.
    EXPECT_TRUE(events().empty());
}

// The load goes down two levels, panels and their direct children. Button 8 sits inside a button
// and is passed over, and the PANEL with id 9 builds nothing as a child, so its button 10 is not
// reached either.
TEST_F(LayoutTest, ObjectsNestedInsideWidgetsAreNeverVisited) {
    std::string path = layout("nested.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>"
                              "<OBJECT><ID>7</ID><TYPE>BUTTON</TYPE><WIDTH>5</WIDTH><HEIGHT>5</HEIGHT>"
                              "<OBJECT><ID>8</ID><TYPE>BUTTON</TYPE></OBJECT></OBJECT>"
                              "<OBJECT><ID>9</ID><TYPE>PANEL</TYPE>"
                              "<OBJECT><ID>10</ID><TYPE>BUTTON</TYPE></OBJECT></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    ASSERT_EQ(gui->panels.size(), 1u);
    EXPECT_EQ(gui->panels[0]->children.size(), 1u);
    EXPECT_EQ(announcedIds(events()), (std::vector<int>{7}));
}

// Absent elements fall back to zero instead of making the load fail. A size of zero is the awkward
// case, because turning a pointer place into a value divides by the width.
TEST_F(LayoutTest, WidgetWithoutIdOrSizeGetsIdZeroAndAZeroControl) {
    std::string path = layout("bare.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>"
                              "<OBJECT><TYPE>SLIDER</TYPE><ID>3</ID><ID>4</ID></OBJECT>"
                              "<OBJECT><TYPE>SLIDER</TYPE><MAX>1</MAX></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    auto* twoIds = widgetAt<ofxGuiSlider>(gui, 0, 0);
    auto* bare = widgetAt<ofxGuiSlider>(gui, 0, 1);
    ASSERT_NE(twoIds, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(twoIds->parameterId, 3);  // the first ID counts
    EXPECT_EQ(bare->parameterId, 0);
    EXPECT_EQ(bare->display, 0);  // no DISPLAY: hexadecimal
    EXPECT_FLOAT_EQ(bare->ctrlWidth, 0);
    EXPECT_FLOAT_EQ(bare->ctrlHeight, 0);
    // Pressing the 0 x 0 control gives the fraction 0: a finite value.
    events().clear();
    // Moves the value away from 0 first, so that the 0 reported after the press is known to come
    // from the press.
    bare->value = 0.5f;
    // The widget is called directly with its own panel-relative corner, which keeps the other
    // slider and the panel's search out of the check. The corner counts as inside even at size 0,
    // and the place is then 0 / 0, which has to become the fraction 0 and not NaN.
    EXPECT_TRUE(bare->mousePressed((int)bare->objX, (int)bare->objY, 0));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_FLOAT_EQ(events()[0].f, 0.0f);
}

// ISACTIVE / DOUPDATE: whether drawing and mouse input are on, and whether values pass.
struct FlagCase {
    int isActive;
    int doUpdate;
    bool mouse;
    bool values;
};

// Mouse input follows ISACTIVE alone, while values pass when either flag is set. Any non-zero
// number counts as on, which is why 7 and -2 are in the table: {0, -2} gives no mouse but lets
// values through.
TEST_F(LayoutTest, ActiveAndUpdateFlagsGateMouseAndValues) {
    const FlagCase cases[] = {{0, 0, false, false}, {0, 1, false, true}, {1, 0, true, true}, {1, 1, true, true}, {7, 0, true, true}, {0, -2, false, true}};
    for (const FlagCase& c : cases) {
        std::string path = layout("flags.xml",
                                  "<UI><ISACTIVE>" + std::to_string(c.isActive) + "</ISACTIVE><DOUPDATE>" +
                                      std::to_string(c.doUpdate) +
                                      "</DOUPDATE><OBJECT><TYPE>PANEL</TYPE><OBJECT><ID>20</ID><TYPE>SLIDER</TYPE>"
                                      "<WIDTH>100</WIDTH><HEIGHT>10</HEIGHT><MAX>1</MAX></OBJECT></OBJECT></UI>");
        ASSERT_TRUE(gui->loadLayout(path));
        auto* slider = widgetAt<ofxGuiSlider>(gui, 0, 0);
        ASSERT_NE(slider, nullptr);
        // Drops the slider's announcement from the load, so that the emptiness check below speaks
        // for the mouse calls alone.
        events().clear();
        gui->mousePressed(50, 5, 0);
        gui->mouseDragged(80, 5, 0);
        gui->mouseReleased(80, 5, 0);
        EXPECT_EQ(!events().empty(), c.mouse) << c.isActive << "/" << c.doUpdate;
        float pushed = 0.125f;
        gui->setParameter(20, SetFloat, &pushed, 4);
        // Exact comparison works here because 0.125 is a power of two and has no rounding as a
        // float. The mouse steps lead to about 0.5 and 0.8 on a 0 to 1 range over 100 pixels, so
        // 0.125 can come only from the push.
        EXPECT_EQ(slider->value == 0.125f, c.values) << c.isActive << "/" << c.doUpdate;
    }
}

// Before a load the manager has an empty panel list, and value and mouse calls must pass through
// it without a report. An application may forward its input before it has loaded a layout.
TEST_F(LayoutTest, NothingHappensBeforeAnyLayout) {
    float v = 1;
    gui->setParameter(1, SetFloat, &v, 4);
    gui->mousePressed(1, 1, 0);
    gui->mouseDragged(2, 2, 0);
    gui->mouseReleased(2, 2, 0);
    EXPECT_TRUE(gui->panels.empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(LayoutTest, SecondGetInstanceKeepsManagerAndListener) {
    RecordingListener other;
    // The argument matters only when the instance is first made. Taking over the new pointer would
    // also be dangerous here, since other is a local and is gone when the test ends while the
    // manager lives on.
    EXPECT_EQ(ofxGui::getInstance(&other), gui);
    EXPECT_EQ(gui->context->listener, &recorder());
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    EXPECT_TRUE(other.events.empty());
    EXPECT_EQ(events().size(), 8u);
}

// Five widgets share id 50, and their order is what the routing test relies on: button, colour,
// slider, switch, button. Moving the slider forward would end the search before the widgets behind
// it, so the steps would no longer show what they claim.
const char* kSharedIds =
    "<UI><ISACTIVE>1</ISACTIVE>"
    "<OBJECT><TYPE>PANEL</TYPE>"
    "<OBJECT><ID>50</ID><TYPE>BUTTON</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT></OBJECT>"
    "<OBJECT><ID>50</ID><TYPE>COLOR</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT><VALUE>000000FF</VALUE></OBJECT>"
    "</OBJECT>"
    "<OBJECT><TYPE>PANEL</TYPE><LEFT>200</LEFT>"
    "<OBJECT><ID>50</ID><TYPE>SLIDER</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT><MAX>10</MAX></OBJECT>"
    "<OBJECT><ID>50</ID><TYPE>SWITCH</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT><MAX>3</MAX></OBJECT>"
    "<OBJECT><ID>50</ID><TYPE>BUTTON</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT></OBJECT>"
    "</OBJECT></UI>";

// The search runs through the panels and their children in file order. A button or colour whose
// length check fails lets the search go on, but a slider with the right id ends it even when it
// does not use the value.
TEST_F(LayoutTest, ValueGoesToTheFirstMatchingWidgetWithLengthChecks) {
    ASSERT_TRUE(gui->loadLayout(layout("shared.xml", kSharedIds)));
    auto* button = widgetAt<ofxGuiButton>(gui, 0, 0);
    auto* colour = widgetAt<ofxGuiColor>(gui, 0, 1);
    auto* slider = widgetAt<ofxGuiSlider>(gui, 1, 0);
    auto* sw = widgetAt<ofxGuiSwitch>(gui, 1, 1);
    auto* lastButton = widgetAt<ofxGuiButton>(gui, 1, 2);
    // Checks the five casts at once, before the first of the pointers is used.
    ASSERT_TRUE(button && colour && slider && sw && lastButton);
    events().clear();

    // Length 1: the first button takes it, whatever the task; the later button gets nothing.
    bool on = true;
    // The button goes by the length and not by the task name, so SetInt with length 1 is taken as
    // a bool. The data pointer has no type, so the length must match the object behind it.
    gui->setParameter(50, SetInt, &on, 1);
    EXPECT_TRUE(button->value);
    EXPECT_FALSE(lastButton->value);

    // Length 16: skips the button, the colour takes it.
    GuiRGBA c(0.1f, 0.2f, 0.3f, 0.4f);
    // GuiRGBA holds four floats, 16 bytes. The task says SetFloat, yet the colour accepts the data
    // because its length fits.
    gui->setParameter(50, SetFloat, &c, 16);
    EXPECT_FLOAT_EQ(colour->value.g, 0.2f);

    // Length 4: skips button and colour, the slider takes it; the switch behind it gets nothing.
    float f = 7.5f;
    gui->setParameter(50, SetFloat, &f, 4);
    EXPECT_FLOAT_EQ(slider->value, 7.5f);
    int i = 3;
    gui->setParameter(50, SetInt, &i, 4);  // the slider ends the search though it ignores SetInt
    EXPECT_FLOAT_EQ(slider->value, 7.5f);
    // The switch would be the natural receiver of SetInt but is not asked, because the slider
    // before it carries the same id. Giving an id to several widgets thus hides those behind a
    // slider.
    EXPECT_EQ(sw->value, 0);

    // Length 24 (a point): nothing here takes it but the slider ends the search.
    float point[6] = {1, 2, 0, 0, 0, 0};
    gui->setParameter(50, SetPoint, point, 24);
    EXPECT_FLOAT_EQ(slider->value, 7.5f);

    // An id nobody carries changes nothing.
    float other = 3;
    gui->setParameter(51, SetFloat, &other, 4);
    EXPECT_FLOAT_EQ(slider->value, 7.5f);
    EXPECT_TRUE(events().empty());
}

// The two panels overlap between (10,10) and (100,100). The large buttons have MODE 3, a trigger
// that is on while held, and the small ones are plain buttons that flip on a press.
const char* kOverlap =
    "<UI><ISACTIVE>1</ISACTIVE>"
    "<OBJECT><ID>1</ID><TYPE>PANEL</TYPE><LEFT>0</LEFT><TOP>0</TOP>"
    "<OBJECT><ID>61</ID><TYPE>BUTTON</TYPE><WIDTH>20</WIDTH><HEIGHT>20</HEIGHT></OBJECT>"
    "<OBJECT><ID>62</ID><TYPE>BUTTON</TYPE><WIDTH>100</WIDTH><HEIGHT>80</HEIGHT><MODE>3</MODE></OBJECT>"
    "</OBJECT>"
    "<OBJECT><ID>2</ID><TYPE>PANEL</TYPE><LEFT>10</LEFT><TOP>10</TOP>"
    "<OBJECT><ID>71</ID><TYPE>BUTTON</TYPE><WIDTH>20</WIDTH><HEIGHT>20</HEIGHT></OBJECT>"
    "<OBJECT><ID>72</ID><TYPE>BUTTON</TYPE><WIDTH>200</WIDTH><HEIGHT>200</HEIGHT><MODE>3</MODE></OBJECT>"
    "</OBJECT></UI>";

// The first panel in the file wins where two widgets lie under the pointer. A press counts as
// taken when a widget takes it, not when it merely lands in a panel's box, as the point (105,25)
// shows: it is in the row of button 71 but right of its edge at 30.
TEST_F(LayoutTest, OverlappingPanelsOfferThePressInFileOrder) {
    ASSERT_TRUE(gui->loadLayout(layout("overlap.xml", kOverlap)));
    // Panel 1: button 61 at (0,0)-(20,20), button 62 at (0,20)-(100,100).
    // Panel 2 at (10,10): button 71 at (10,10)-(30,30), button 72 at (10,30)-(210,230).
    struct PressCase {
        int x, y;
        int expectedId;  // 0: nobody
    } cases[] = {
        {15, 15, 61},    // both panels hold a button here: the first panel's wins
        {25, 25, 62},    // first panel's second button
        {150, 150, 72},  // outside panel 1 entirely
        {105, 35, 72},   // inside panel 2 only
        {105, 25, 0},    // panel 2's box, but on no widget
        {300, 300, 0},
    };
    for (const PressCase& c : cases) {
        events().clear();
        gui->mousePressed(c.x, c.y, 0);
        // Releasing in each round clears the focus and turns a pressed trigger off, so the next
        // press starts afresh.
        gui->mouseReleased(c.x, c.y, 0);
        if (c.expectedId == 0) {
            EXPECT_TRUE(events().empty()) << c.x << "," << c.y;
            continue;
        }
        ASSERT_FALSE(events().empty()) << c.x << "," << c.y;
        // Looks at the first event because a trigger adds a second one, false, on the release.
        EXPECT_EQ(events()[0].id, c.expectedId) << c.x << "," << c.y;
    }
}

// With a border of 10, button 1 covers (10,10) to (20,20) and button 2 starts below it at y 20.
// The press at (60,15) is therefore in panel 1's box but on neither button. Button 2 is there to
// make the box wide enough.
TEST_F(LayoutTest, PressOnAnEmptyAreaOfTheFirstPanelReachesTheSecond) {
    std::string path = layout("gap.xml",
                              "<UI><ISACTIVE>1</ISACTIVE>"
                              "<OBJECT><TYPE>PANEL</TYPE><BORDER>10</BORDER>"
                              "<OBJECT><ID>1</ID><TYPE>BUTTON</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>BUTTON</TYPE><WIDTH>100</WIDTH><HEIGHT>10</HEIGHT></OBJECT>"
                              "</OBJECT>"
                              "<OBJECT><TYPE>PANEL</TYPE>"
                              "<OBJECT><ID>3</ID><TYPE>BUTTON</TYPE><WIDTH>200</WIDTH><HEIGHT>200</HEIGHT></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    ofxGuiPanel* first = gui->panels[0];
    events().clear();
    gui->mousePressed(60, 15, 0);  // inside panel 1's box, right of button 1
    // The panel takes the focus for a press in its box even though no child wanted it. Two panels
    // can thus hold the focus at once, and a release that stopped at the first would leave the
    // other one holding it.
    EXPECT_TRUE(first->mouseFocus);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].id, 3);
    // The release reaches every panel: both lose their focus.
    gui->mouseReleased(60, 15, 0);
    EXPECT_FALSE(first->mouseFocus);
    EXPECT_FALSE(gui->panels[1]->mouseFocus);
}

// The release point (5,5) is over button 61 in panel 1 and outside trigger 72, which covers
// (10,30) to (210,230). The trigger must still go off, or it would stay on after the pointer is
// let go elsewhere.
TEST_F(LayoutTest, TriggerReleaseReachesTheWidgetAfterAnEarlierPanelTookIt) {
    ASSERT_TRUE(gui->loadLayout(layout("overlap.xml", kOverlap)));
    gui->mousePressed(150, 150, 0);  // trigger 72 on
    // Cleared after the press, which removes the load announcements and the trigger's own true, so
    // that the one event left is the release.
    events().clear();
    gui->mouseReleased(5, 5, 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].id, 72);
    EXPECT_FALSE(events()[0].b);
}

// A drag without a press before it gives no panel the focus. The press at (150,150) lies outside
// panel 1, which ends at (100,100), so panel 2 alone gets it.
TEST_F(LayoutTest, DragGoesOnlyToThePanelHoldingTheFocus) {
    ASSERT_TRUE(gui->loadLayout(layout("overlap.xml", kOverlap)));
    gui->mouseDragged(150, 150, 0);  // no press yet: nobody takes it
    EXPECT_FALSE(gui->panels[0]->mouseFocus);
    gui->mousePressed(150, 150, 0);
    EXPECT_FALSE(gui->panels[0]->mouseFocus);
    EXPECT_TRUE(gui->panels[1]->mouseFocus);
}

TEST_F(LayoutTest, OldPanelsStayAliveAfterANewLoad) {
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    auto* slider = widgetAt<ofxGuiSlider>(gui, 0, 0);
    // Reports hand out the address of a widget's own value, and a listener may keep it across
    // loads. Old panels are therefore kept in memory when a new layout replaces them; deleting
    // them on a load would leave such pointers dangling.
    float* kept = &slider->value;
    ASSERT_TRUE(gui->loadLayout(fixture("only_ui.xml")));
    EXPECT_TRUE(gui->panels.empty());
    EXPECT_FLOAT_EQ(*kept, 0.5f);  // still readable: nothing was destroyed
}

// A written layout loads back into the same panels, widgets, sizes, modes and values.
TEST_F(LayoutTest, SavedLayoutLoadsBackTheSame) {
    std::string source = layout("source.xml",
                                "<UI><ISACTIVE>1</ISACTIVE><DOUPDATE>1</DOUPDATE>"
                                "<STYLE><HEADSIZE>14</HEADSIZE><SLIDERCOLOR>12345678</SLIDERCOLOR></STYLE>"
                                "<OBJECT><ID>1</ID><TYPE>PANEL</TYPE><NAME>first panel</NAME><LEFT>10</LEFT><TOP>20</TOP>"
                                "<BORDER>5</BORDER><SPACING>3</SPACING>"
                                "<OBJECT><ID>16</ID><TYPE>SLIDER</TYPE><NAME>opacity</NAME><WIDTH>100</WIDTH>"
                                "<HEIGHT>10</HEIGHT><DISPLAY>2</DISPLAY><STEPS>0</STEPS><MIN>-1.5</MIN><MAX>1</MAX>"
                                "<VALUE>0.333333</VALUE></OBJECT>"
                                "<OBJECT><ID>8</ID><TYPE>KNOB</TYPE><WIDTH>40</WIDTH><HEIGHT>30</HEIGHT>"
                                "<DISPLAY>1</DISPLAY><STEPS>5</STEPS><MIN>0</MIN><MAX>4</MAX><VALUE>3</VALUE></OBJECT>"
                                "<OBJECT><ID>4</ID><TYPE>BUTTON</TYPE><NAME>on</NAME><WIDTH>12</WIDTH><HEIGHT>11</HEIGHT>"
                                "<VALUE>1</VALUE></OBJECT>"
                                "<OBJECT><ID>5</ID><TYPE>BUTTON</TYPE><WIDTH>12</WIDTH><HEIGHT>11</HEIGHT>"
                                "<VALUE>1</VALUE><MODE>3</MODE></OBJECT>"
                                "</OBJECT>"
                                "<OBJECT><ID>2</ID><TYPE>PANEL</TYPE><LEFT>300</LEFT><TOP>0</TOP><BORDER>0</BORDER>"
                                "<OBJECT><ID>84</ID><TYPE>SWITCH</TYPE><NAME>blend</NAME><WIDTH>70</WIDTH><HEIGHT>10</HEIGHT>"
                                "<MIN>-1</MIN><MAX>2</MAX><VALUE>1</VALUE>"
                                "<STRING><TEXT>minus one</TEXT></STRING><STRING><TEXT>zero</TEXT></STRING>"
                                "<STRING><TEXT>a &amp; b</TEXT></STRING><STRING><VALUE>2</VALUE></STRING></OBJECT>"
                                "<OBJECT><ID>36</ID><TYPE>COLOR</TYPE><NAME>tint</NAME><WIDTH>60</WIDTH><HEIGHT>50</HEIGHT>"
                                "<MODE>0</MODE><VALUE>FF8000C0</VALUE></OBJECT>"
                                "<OBJECT><ID>37</ID><TYPE>COLOR</TYPE><WIDTH>60</WIDTH><HEIGHT>40</HEIGHT>"
                                "<MODE>1</MODE><VALUE>01020304</VALUE></OBJECT>"
                                "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(source));
    // Copies the pointers, not the panels. The comparison further down reads the old objects after
    // the second load, which works because a load does not destroy them.
    std::vector<ofxGuiPanel*> before = gui->panels;
    std::string written = scratch + "/written.xml";
    gui->saveLayout(written);
    EXPECT_TRUE(gui->ready);
    std::string text = readFile(written);
    ASSERT_FALSE(text.empty());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this header.
    EXPECT_EQ(text.rfind("<UI>\n    <VERSION>0.10</VERSION>\n    <ISACTIVE>1</ISACTIVE>\n    <DOUPDATE>1</DOUPDATE>\n    <STYLE>\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("        <SLIDERCOLOR>12345678</SLIDERCOLOR>\n"), std::string::npos);
    EXPECT_NE(text.find("            <MIN>-1.500000</MIN>\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "</UI>\n");

    // Change the style so that the reload has to bring it back.
    gui->context->headSize = 3;
    // Leaves the announcements of the second load alone in the list for the count at the end.
    events().clear();
    ASSERT_TRUE(gui->loadLayout(written));
    EXPECT_TRUE(gui->isActive);
    EXPECT_TRUE(gui->doUpdate);
    EXPECT_EQ(gui->context->headSize, 14);
    EXPECT_EQ(guiColourText(gui->context->sliderColor), "12345678");
    ASSERT_EQ(gui->panels.size(), before.size());
    for (size_t p = 0; p < before.size(); ++p) {
        ofxGuiPanel* a = before[p];
        ofxGuiPanel* b = gui->panels[p];
        // The pointers must differ, otherwise the loop would compare a panel with itself and pass
        // whatever the file says.
        EXPECT_NE(a, b);
        EXPECT_EQ(a->parameterId, b->parameterId);
        EXPECT_EQ(a->name, b->name);
        EXPECT_EQ(a->border, b->border);
        EXPECT_EQ(a->spacing, b->spacing);
        EXPECT_FLOAT_EQ(a->objX, b->objX);
        EXPECT_FLOAT_EQ(a->objY, b->objY);
        EXPECT_FLOAT_EQ(a->objWidth, b->objWidth);
        EXPECT_FLOAT_EQ(a->objHeight, b->objHeight);
        // An assertion and not an expectation, because the loop below uses the same index for both
        // child lists.
        ASSERT_EQ(a->children.size(), b->children.size());
        for (size_t w = 0; w < a->children.size(); ++w) {
            ofxGuiObject* x = a->children[w];
            ofxGuiObject* y = b->children[w];
            SCOPED_TRACE("panel " + std::to_string(p) + " widget " + std::to_string(w));
            EXPECT_EQ(x->type, y->type);
            EXPECT_EQ(x->parameterId, y->parameterId);
            EXPECT_EQ(x->name, y->name);
            EXPECT_EQ(x->display, y->display);
            EXPECT_EQ(x->steps, y->steps);
            EXPECT_FLOAT_EQ(x->objX, y->objX);
            EXPECT_FLOAT_EQ(x->objY, y->objY);
            EXPECT_FLOAT_EQ(x->ctrlWidth, y->ctrlWidth);
            EXPECT_FLOAT_EQ(x->ctrlHeight, y->ctrlHeight);
            EXPECT_FLOAT_EQ(x->objWidth, y->objWidth);
            if (auto* s = dynamic_cast<ofxGuiSlider*>(x)) {
                auto* t = dynamic_cast<ofxGuiSlider*>(y);
                EXPECT_FLOAT_EQ(s->min, t->min);
                EXPECT_FLOAT_EQ(s->max, t->max);
                // Values are written with six decimals, so a reloaded slider may be off in the
                // last place. The knob can be compared more tightly: 5 steps over 0 to 4 allow
                // whole numbers, and its 3 is written without loss.
                EXPECT_NEAR(s->value, t->value, 1e-6);
            }
            if (auto* s = dynamic_cast<ofxGuiKnob*>(x)) {
                auto* t = dynamic_cast<ofxGuiKnob*>(y);
                EXPECT_FLOAT_EQ(s->min, t->min);
                EXPECT_FLOAT_EQ(s->max, t->max);
                EXPECT_FLOAT_EQ(s->value, t->value);
            }
            if (auto* s = dynamic_cast<ofxGuiButton*>(x)) {
                auto* t = dynamic_cast<ofxGuiButton*>(y);
                EXPECT_EQ(t->value, s->display == 3 ? false : s->value);  // a trigger is written as 0
            }
            if (auto* s = dynamic_cast<ofxGuiSwitch*>(x)) {
                auto* t = dynamic_cast<ofxGuiSwitch*>(y);
                EXPECT_EQ(s->min, t->min);
                EXPECT_EQ(s->max, t->max);
                EXPECT_EQ(s->value, t->value);
                // One label holds an ampersand, which has to be escaped in the file for the XML to
                // be well formed, and has to come back as the same single character.
                EXPECT_EQ(s->labels, t->labels);
            }
            if (auto* s = dynamic_cast<ofxGuiColor*>(x)) {
                auto* t = dynamic_cast<ofxGuiColor*>(y);
                EXPECT_EQ(s->channelCount, t->channelCount);
                // Compared as hexadecimal text because the file stores a byte for each channel;
                // that is the precision which survives the trip.
                EXPECT_EQ(guiColourText(s->value), guiColourText(t->value));
            }
        }
    }
    // One report for each of the seven widgets: four in the first panel and three in the second.
    EXPECT_EQ(events().size(), 7u);
}

// The writer's exact text: element order, number forms, the mode written twice, nested labels.
TEST_F(LayoutTest, SavedLayoutHasTheWritersExactFormat) {
    // Has no STYLE, so the style block in the expected text shows the defaults. Widget positions
    // are absent as well, so the LEFT and TOP written for the children are the ones worked out by
    // the layout.
    std::string source = layout("format.xml",
                                "<UI><ISACTIVE>1</ISACTIVE>"
                                "<OBJECT><ID>3</ID><TYPE>PANEL</TYPE><LEFT>7</LEFT><TOP>9</TOP><BORDER>2</BORDER>"
                                "<SPACING>1</SPACING>"
                                "<OBJECT><ID>4</ID><TYPE>BUTTON</TYPE><WIDTH>10</WIDTH><HEIGHT>11</HEIGHT><MODE>3</MODE>"
                                "<VALUE>1</VALUE></OBJECT>"
                                "<OBJECT><ID>5</ID><TYPE>COLOR</TYPE><NAME>c</NAME><WIDTH>20</WIDTH><HEIGHT>30</HEIGHT>"
                                "<MODE>1</MODE><VALUE>FF8000C0</VALUE></OBJECT>"
                                "<OBJECT><ID>6</ID><TYPE>SWITCH</TYPE><WIDTH>40</WIDTH><HEIGHT>8</HEIGHT><MIN>-1</MIN>"
                                "<MAX>0</MAX><VALUE>0</VALUE><STRING><TEXT>a</TEXT></STRING><STRING><TEXT>b</TEXT></STRING>"
                                "</OBJECT>"
                                "<OBJECT><ID>7</ID><TYPE>KNOB</TYPE><WIDTH>30</WIDTH><HEIGHT>30</HEIGHT><DISPLAY>1</DISPLAY>"
                                "<STEPS>3</STEPS><MIN>0</MIN><MAX>2</MAX><VALUE>1.2</VALUE></OBJECT>"
                                "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(source));
    std::string written = scratch + "/format_out.xml";
    gui->saveLayout(written);
    // The TOP values can be traced with border 2 and spacing 1. The button ends at 2 + 11, so the
    // colour starts at 14. It ends at 44 and, having a name, takes 12 more for the label, so the
    // switch starts at 57. Then 57 + 8 + 1 gives 66 for the knob, and 66 + 30 gives the panel's
    // height of 96. The knob's 1.2 is written as 1 because 3 steps over 0 to 2 allow 0, 1 and 2.
    const std::string expected =
        "<UI>\n"
        "    <VERSION>0.10</VERSION>\n"
        "    <ISACTIVE>1</ISACTIVE>\n"
        "    <DOUPDATE>0</DOUPDATE>\n"
        "    <STYLE>\n"
        "        <HEADFONT>verdana.ttf</HEADFONT>\n"
        "        <HEADSIZE>10</HEADSIZE>\n"
        "        <HEADXOFF>-2</HEADXOFF>\n"
        "        <HEADYOFF>8</HEADYOFF>\n"
        "        <HEADHEIGHT>12</HEADHEIGHT>\n"
        "        <PARAMFONT>automat.ttf</PARAMFONT>\n"
        "        <PARAMSIZE>6</PARAMSIZE>\n"
        "        <PARAMXOFF>-2</PARAMXOFF>\n"
        "        <PARAMYOFF>6</PARAMYOFF>\n"
        "        <PARAMHEIGHT>12</PARAMHEIGHT>\n"
        "        <BUTTONXTEXT>4</BUTTONXTEXT>\n"
        "        <BUTTONYTEXT>0</BUTTONYTEXT>\n"
        "        <FILESXTEXT>3</FILESXTEXT>\n"
        "        <FILESYTEXT>3</FILESYTEXT>\n"
        "        <POINTSIZE>6</POINTSIZE>\n"
        "        <KNOBSIZE>10</KNOBSIZE>\n"
        "        <COVERCOLOR>00000088</COVERCOLOR>\n"
        "        <TEXTCOLOR>FFFFFFFF</TEXTCOLOR>\n"
        "        <BORDERCOLOR>FFFFFFFF</BORDERCOLOR>\n"
        "        <FRAMECOLOR>FFFFFFFF</FRAMECOLOR>\n"
        "        <SLIDERCOLOR>0099FFFF</SLIDERCOLOR>\n"
        "        <AXISCOLOR>00FF00FF</AXISCOLOR>\n"
        "        <HANDLECOLOR>FFFFFFFF</HANDLECOLOR>\n"
        "        <BUTTONCOLOR>FFDD00FF</BUTTONCOLOR>\n"
        "        <CURVECOLOR>FF9900FF</CURVECOLOR>\n"
        "        <SCOPECOLOR>FF9900FF</SCOPECOLOR>\n"
        "        <ACTIVECOLOR>FF0000FF</ACTIVECOLOR>\n"
        "    </STYLE>\n"
        "    <OBJECT>\n"
        "        <ID>3</ID>\n"
        "        <TYPE>PANEL</TYPE>\n"
        "        <NAME></NAME>\n"
        "        <LEFT>7.000000</LEFT>\n"
        "        <TOP>9.000000</TOP>\n"
        "        <WIDTH>42.000000</WIDTH>\n"
        "        <HEIGHT>96.000000</HEIGHT>\n"
        "        <DISPLAY>2</DISPLAY>\n"
        "        <STEPS>0</STEPS>\n"
        "        <BORDER>2</BORDER>\n"
        "        <SPACING>1</SPACING>\n"
        "        <OBJECT>\n"
        "            <ID>4</ID>\n"
        "            <TYPE>BUTTON</TYPE>\n"
        "            <NAME></NAME>\n"
        "            <LEFT>2.000000</LEFT>\n"
        "            <TOP>2.000000</TOP>\n"
        "            <WIDTH>10.000000</WIDTH>\n"
        "            <HEIGHT>11.000000</HEIGHT>\n"
        "            <DISPLAY>3</DISPLAY>\n"
        "            <STEPS>0</STEPS>\n"
        "            <MODE>3</MODE>\n"
        "            <VALUE>0</VALUE>\n"
        "        </OBJECT>\n"
        "        <OBJECT>\n"
        "            <ID>5</ID>\n"
        "            <TYPE>COLOR</TYPE>\n"
        "            <NAME>c</NAME>\n"
        "            <LEFT>2.000000</LEFT>\n"
        "            <TOP>14.000000</TOP>\n"
        "            <WIDTH>20.000000</WIDTH>\n"
        "            <HEIGHT>30.000000</HEIGHT>\n"
        "            <DISPLAY>1</DISPLAY>\n"
        "            <STEPS>0</STEPS>\n"
        "            <MODE>1</MODE>\n"
        "            <VALUE>FF8000C0</VALUE>\n"
        "        </OBJECT>\n"
        "        <OBJECT>\n"
        "            <ID>6</ID>\n"
        "            <TYPE>SWITCH</TYPE>\n"
        "            <NAME></NAME>\n"
        "            <LEFT>2.000000</LEFT>\n"
        "            <TOP>57.000000</TOP>\n"
        "            <WIDTH>40.000000</WIDTH>\n"
        "            <HEIGHT>8.000000</HEIGHT>\n"
        "            <DISPLAY>2</DISPLAY>\n"
        "            <STEPS>2</STEPS>\n"
        "            <MIN>-1</MIN>\n"
        "            <MAX>0</MAX>\n"
        "            <VALUE>0</VALUE>\n"
        "            <STRING>\n"
        "                <VALUE>-1</VALUE>\n"
        "                <TEXT>a</TEXT>\n"
        "            </STRING>\n"
        "            <STRING>\n"
        "                <VALUE>0</VALUE>\n"
        "                <TEXT>b</TEXT>\n"
        "            </STRING>\n"
        "        </OBJECT>\n"
        "        <OBJECT>\n"
        "            <ID>7</ID>\n"
        "            <TYPE>KNOB</TYPE>\n"
        "            <NAME></NAME>\n"
        "            <LEFT>2.000000</LEFT>\n"
        "            <TOP>66.000000</TOP>\n"
        "            <WIDTH>30.000000</WIDTH>\n"
        "            <HEIGHT>30.000000</HEIGHT>\n"
        "            <DISPLAY>1</DISPLAY>\n"
        "            <STEPS>3</STEPS>\n"
        "            <MIN>0.000000</MIN>\n"
        "            <MAX>2.000000</MAX>\n"
        "            <VALUE>1.000000</VALUE>\n"
        "        </OBJECT>\n"
        "    </OBJECT>\n"
        "</UI>\n";
    // Compares the whole file, so a change of order, indent or number form fails here. A
    // deliberate change to the writer or to a style default needs this text changed with it.
    EXPECT_EQ(readFile(written), expected);
}

// Label values MIN + position are written without passing the int limits.
TEST_F(LayoutTest, SwitchWriterStaysWithinTheIntLimits) {
    std::string source = layout("limits.xml",
                                "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>"
                                "<OBJECT><ID>1</ID><TYPE>SWITCH</TYPE><WIDTH>40</WIDTH><HEIGHT>8</HEIGHT>"
                                "<MIN>2147483647</MIN><MAX>2147483647</MAX><VALUE>2147483647</VALUE>"
                                "<STRING><TEXT>a</TEXT></STRING><STRING><TEXT>b</TEXT></STRING>"
                                "<STRING><TEXT>c</TEXT></STRING></OBJECT></OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(source));
    auto* sw = widgetAt<ofxGuiSwitch>(gui, 0, 0);
    ASSERT_NE(sw, nullptr);
    // Also shows that the number is read without loss; passing it through a float would round it
    // up to 2147483648, beyond the int range.
    ASSERT_EQ(sw->min, INT_MAX);
    ASSERT_EQ(sw->labels.size(), 3u);
    std::string written = scratch + "/limits_out.xml";
    gui->saveLayout(written);
    std::string text = readFile(written);
    // This is the number that a wrapped MIN + 1 would typically give, so finding it would betray
    // an overflow.
    EXPECT_EQ(text.find("-2147483648"), std::string::npos) << text;
    size_t count = 0;
    // Counts the matches by restarting the search one character behind the last hit, until find
    // reports npos.
    for (size_t at = text.find("<VALUE>2147483647</VALUE>"); at != std::string::npos;
         at = text.find("<VALUE>2147483647</VALUE>", at + 1))
        ++count;
    EXPECT_EQ(count, 4u);  // the switch's value and its three labels
    EXPECT_TRUE(gui->loadLayout(written));
}

// The hook tries to save at each announcement, when the panel list is still incomplete. The target
// is a path of its own in the scratch folder, so any text found there would come from a save made
// in the middle of the load.
TEST_F(LayoutTest, SaveDuringALoadDoesNothing) {
    std::string target = scratch + "/during.xml";
    recorder().hook = [&](const Event&) { gui->saveLayout(target); };
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    EXPECT_TRUE(readFile(target).empty());
}

// Feeds in numbers that are hard to convert or calculate with: 1e40 is beyond a float, 99999999999
// beyond an int, MIN lies above MAX, and sizes are zero or negative. The load must accept them,
// and input, saving and reloading must still work.
TEST_F(LayoutTest, ExtremeValuesNeverBreakTheWidgets) {
    std::string path = layout("extreme.xml",
                              "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE><BORDER>-3</BORDER><SPACING>-9</SPACING>"
                              "<OBJECT><ID>1</ID><TYPE>SLIDER</TYPE><WIDTH>-50</WIDTH><HEIGHT>10</HEIGHT>"
                              "<MIN>-1e40</MIN><MAX>1e40</MAX><VALUE>nan</VALUE><STEPS>2147483647</STEPS></OBJECT>"
                              "<OBJECT><ID>2</ID><TYPE>KNOB</TYPE><WIDTH>20</WIDTH><HEIGHT>20</HEIGHT>"
                              "<MIN>0</MIN><MAX>3e38</MAX><VALUE>1e38</VALUE><STEPS>99999999999</STEPS></OBJECT>"
                              "<OBJECT><ID>3</ID><TYPE>SWITCH</TYPE><WIDTH>20</WIDTH><HEIGHT>20</HEIGHT>"
                              "<MIN>-1e30</MIN><MAX>1e30</MAX><VALUE>inf</VALUE></OBJECT>"
                              "<OBJECT><ID>4</ID><TYPE>SWITCH</TYPE><WIDTH>0</WIDTH><HEIGHT>0</HEIGHT>"
                              "<MIN>5</MIN><MAX>-5</MAX><STRING/></OBJECT>"
                              "<OBJECT><ID>5</ID><TYPE>COLOR</TYPE><WIDTH>0</WIDTH><HEIGHT>0</HEIGHT><MODE>-7</MODE></OBJECT>"
                              "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout(path));
    ASSERT_EQ(gui->panels.size(), 1u);
    ASSERT_EQ(gui->panels[0]->children.size(), 5u);
    // Walks 42 start points, far outside, on edges and within the widgets. Each press is followed
    // by a short drag and by one to the mirrored point, so that a widget holding the focus also
    // gets places far beyond its box.
    for (int x : {-100000, -1, 0, 1, 10, 25, 100000}) {
        for (int y : {-100000, 0, 5, 30, 60, 100000}) {
            gui->mousePressed(x, y, 0);
            gui->mouseDragged(x + 7, y - 3, 0);
            gui->mouseDragged(-x, -y, 0);
            gui->mouseReleased(x, y, 0);
        }
    }
    float values[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f};
    // Sends each value to all five ids, so the switch and the colour also get a float that is not
    // meant for them.
    for (float v : values)
        for (int id = 1; id <= 5; ++id) gui->setParameter(id, SetFloat, &v, 4);
    int ints[] = {INT_MIN, INT_MAX, 0};
    // The 0 has to stay last, because the text check below expects the switch to show the value
    // pushed at the end.
    for (int i : ints) gui->setParameter(3, SetInt, &i, 4);
    auto* sw = widgetAt<ofxGuiSwitch>(gui, 0, 2);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->valueText(), "0");
    // The list still holds the announcements of the load beside the reports of the presses, so
    // both are checked. The pushes add nothing to it, and types other than SetFloat have no NaN to
    // look for.
    for (const Event& e : events()) {
        if (e.task == SetFloat) {
            EXPECT_FALSE(std::isnan(e.f)) << "id " << e.id;
        }
    }
    std::string written = scratch + "/extreme_out.xml";
    gui->saveLayout(written);
    EXPECT_TRUE(gui->loadLayout(written));
}

// The base listener class can be used as it is: its own body accepts the reports and does nothing.
// A load and a click must run through with it as they do with a recording one.
TEST_F(LayoutTest, ListenerThatKeepsTheBaseBodyIgnoresEverything) {
    // Static because the manager keeps the pointer it is given; a local would be gone while the
    // pointer might still be in use.
    static ofxGuiListener silent;
    gui = ofxGui::resetForTesting(&silent);
    ASSERT_TRUE(gui->loadLayout(fixture("two_panels.xml")));
    gui->mousePressed(20, 45, 0);
    gui->mouseReleased(20, 45, 0);
    // The recorder is not connected to this manager, so an entry here would mean that reports
    // still go to the earlier listener.
    EXPECT_TRUE(events().empty());
    // Connects the recorder again, so that the manager does not stay tied to the silent listener
    // after this test. gui is assigned anew because the reset returns the manager to use from then
    // on.
    gui = ofxGui::resetForTesting(&recorder());
}

}  // namespace
