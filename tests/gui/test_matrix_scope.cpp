// The matrix and the scope: the arrays they share with the application, presses, values
// from the application, and grids and lengths that give nothing to draw.
#include "gui_test_helpers.h"

#include <climits>
#include <cmath>

using namespace guitest;

namespace {

// Loads layouts with matrix and scope widgets, feeds them mouse presses and application values,
// and checks the recorded events together with the widgets' own fields. A test calls loadPanel
// first and fetches its widget afterwards, since the pointer belongs to the layout just loaded.
// Events pile up in the recorder, so a test that counts them clears the list before the step it
// measures.
class MatrixScopeTest : public GuiTest {
protected:
    // Loads one unnamed panel at the screen's corner holding the widget elements.
    void loadPanel(const std::string& widgets, bool keepAnnouncements = false) {
        // Clearing before the load leaves only this load's announcements when keepAnnouncements is
        // true, so a test can index them from 0.
        events().clear();
        // A failed ASSERT returns from this helper only and the test goes on, so a widget pointer
        // still needs its own check after the call.
        ASSERT_TRUE(gui->loadLayout(layout("grid.xml", "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>" +
                                                           widgets + "</OBJECT></UI>")));
        if (!keepAnnouncements) events().clear();
    }
    ofxGuiMatrix* matrix() { return widgetAt<ofxGuiMatrix>(gui, 0, 0); }
    ofxGuiScope* scope() { return widgetAt<ofxGuiScope>(gui, 0, 0); }
};

// Id 70 is the one the tests address with setParameter. The control is 100 x 100, so in a 4 x 4
// grid a pad takes 25 pixels each way for presses; SPACING leaves no dead strip between them.
std::string matrixElement(int xGrid, int yGrid, int mode, const std::string& extra = "") {
    return "<OBJECT><ID>70</ID><TYPE>MATRIX</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><SPACING>10</SPACING>"
           "<XGRID>" + std::to_string(xGrid) + "</XGRID><YGRID>" + std::to_string(yGrid) + "</YGRID><MODE>" +
           std::to_string(mode) + "</MODE>" + extra + "</OBJECT>";
}

TEST_F(MatrixScopeTest, MatrixHandsOverItsPadsBeforeItsLayoutPadsAndSelection) {
    // The listener writes into the array it is handed: PAD elements clear every flag first.
    recorder().hook = [](const Event& e) {
        // The hook sees the other announcements too, and their data is no int array of this
        // length, so it must filter by task before the cast.
        if (e.task != CellArray) return;
        int* flags = static_cast<int*>(e.data);
        for (int i = 0; i < e.length; ++i) flags[i] = 4;
    };
    // A 4 x 2 grid has pads 0 to 7, so the PAD elements for 8 and -1 fall outside it and must
    // write nothing. The second matrix has no PAD element and shows what happens to the listener's
    // values then.
    loadPanel(matrixElement(4, 2, 0,
                            "<VALUE>12</VALUE><PAD><INDEX>7</INDEX><VALUE>3</VALUE></PAD>"
                            "<PAD><INDEX>8</INDEX><VALUE>1</VALUE></PAD><PAD><INDEX>-1</INDEX><VALUE>1</VALUE></PAD>"
                            "<PAD><INDEX>2</INDEX><VALUE>2</VALUE></PAD>") +
                  "<OBJECT><ID>71</ID><TYPE>MATRIX</TYPE><WIDTH>10</WIDTH><HEIGHT>10</HEIGHT><XGRID>2</XGRID>"
                  "<YGRID>2</YGRID></OBJECT>",
              true);
    ofxGuiMatrix* m = matrix();
    auto* plain = widgetAt<ofxGuiMatrix>(gui, 0, 1);
    ASSERT_TRUE(m && plain);
    EXPECT_EQ(m->type, kGuiTypeMatrix);
    // Two announcements for each matrix, first the array and then the selection.
    ASSERT_EQ(events().size(), 4u);
    EXPECT_EQ(events()[0].task, CellArray);
    EXPECT_EQ(events()[0].length, 8);  // pads, not bytes
    // The same address, not a copy: what the listener writes through it lands in padFlags.
    EXPECT_EQ(events()[0].data, m->padFlags.data());
    EXPECT_EQ(events()[1].task, SetInt);
    EXPECT_EQ(events()[1].length, 4);
    EXPECT_EQ(events()[1].i, 12);  // stored unchecked
    // The 4s are gone, which proves the order: the listener wrote first, then the flags were
    // cleared, then PAD 7 and PAD 2 were applied. Had the array been handed over last, all eight
    // would read 4.
    EXPECT_EQ(m->padFlags, (std::vector<int>{0, 0, 2, 0, 0, 0, 0, 3}));
    // Without PAD elements the flags stay as the listener left them.
    EXPECT_EQ(plain->padFlags, (std::vector<int>{4, 4, 4, 4}));
}

TEST_F(MatrixScopeTest, PressesHitTheWholeControlEvenly) {
    loadPanel(matrixElement(4, 4, 0));
    ofxGuiMatrix* m = matrix();
    ASSERT_NE(m, nullptr);
    m->padFlags[5] = 2;  // active, set by the application
    // The pad is row * 4 + column, with 25 pixels to a pad: (60, 80) is column 2, row 3, so pad
    // 14. The far edge still counts as inside, so x = 100 gives column 3 and not a column 4.
    struct Case {
        int x, y;
        int pad;
    } cases[] = {{0, 0, 0}, {24, 0, 0}, {25, 0, 1}, {99, 0, 3}, {100, 0, 3}, {0, 100, 12},
                 {100, 100, 15}, {30, 30, 5}, {60, 80, 14}};
    for (const Case& c : cases) {
        // Read before the press, because the press changes the flag in place.
        int before = m->padFlags[(size_t)c.pad];
        events().clear();
        gui->mousePressed(c.x, c.y, 0);
        gui->mouseDragged(c.x + 40, c.y, 0);  // dragging over other pads changes nothing
        gui->mouseReleased(c.x + 40, c.y, 0);
        // One event for the whole gesture: the press sends it, the drag and the release add none.
        ASSERT_EQ(events().size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(events()[0].task, SetCell);
        // The payload is a pair of ints, the pad's index and its new flags. Pad 5 holds 2, so the
        // press on it sends 5 and 3.
        EXPECT_EQ(events()[0].length, 8);
        EXPECT_EQ(events()[0].cell[0], c.pad) << c.x << "," << c.y;
        EXPECT_EQ(events()[0].cell[1], before ^ 1) << c.x << "," << c.y;  // bit 0 toggled, others kept
        EXPECT_EQ(m->selected, c.pad);
        // Pads 0 and 3 are hit twice; undoing the toggle lets each case start from the same flags.
        m->padFlags[(size_t)c.pad] = before;
    }
    // A press outside the control is left for the next widget.
    EXPECT_FALSE(m->mousePressed(101, 50, 0));
}

TEST_F(MatrixScopeTest, TriggerPadIsOnFromThePressToTheRelease) {
    loadPanel(matrixElement(4, 4, 3));
    ofxGuiMatrix* m = matrix();
    ASSERT_NE(m, nullptr);
    m->padFlags[1] = 1;  // already on
    // Column 1, so pad 1. Its bit 0 is set already, and a toggling press would clear it; in mode 3
    // the press sets it instead.
    gui->mousePressed(30, 0, 0);
    EXPECT_EQ(m->padFlags[1], 1);
    gui->mouseReleased(200, 200, 0);  // released anywhere
    EXPECT_EQ(m->padFlags[1], 0);
    // The press sends the cell, while the release sends only the pad's index as a SetInt.
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].task, SetCell);
    EXPECT_EQ(events()[0].cell[1], 1);  // sent although unchanged
    EXPECT_EQ(events()[1].task, SetInt);
    EXPECT_EQ(events()[1].i, 1);

    // An application value between press and release cannot make the release toggle another pad.
    events().clear();
    gui->mousePressed(0, 0, 0);
    int other = 9;
    // Moves the selection to pad 9 while pad 0 is still held, which sends a SetCell of its own
    // between those of the press and the release.
    gui->setParameter(70, SetInt, &other, 4);
    gui->mouseReleased(0, 0, 0);
    // The release clears the pad that was pressed, yet the SetInt it sends carries the current
    // selection, 9.
    EXPECT_EQ(m->padFlags[0], 0);
    EXPECT_EQ(m->padFlags[9], 0);
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[1].task, SetCell);
    EXPECT_EQ(events()[1].cell[0], 9);
    EXPECT_EQ(events()[2].task, SetInt);
    EXPECT_EQ(events()[2].i, 9);
}

TEST_F(MatrixScopeTest, ToggleReleaseSendsNothing) {
    loadPanel(matrixElement(2, 2, 0));
    gui->mousePressed(10, 10, 0);
    gui->mouseReleased(10, 10, 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(matrix()->padFlags[0], 1);
}

// The cases run in order on one matrix, since an event is sent only when the selection changes:
// the first 99 moves it from 0 to 15, the second finds it there and sends nothing. The float
// results fit f * 16 - 1, cut to an int and clamped to 0..15: 0.5 gives 7, and 0.1 gives 0.6, so
// pad 0.
TEST_F(MatrixScopeTest, ApplicationSelectsPadsWithinTheGrid) {
    loadPanel(matrixElement(4, 4, 0));
    ofxGuiMatrix* m = matrix();
    ASSERT_NE(m, nullptr);
    m->padFlags[15] = 6;
    struct Case {
        int task;
        float f;  // SetFloat payload
        int i;    // SetInt payload
        int selected;
        bool sends;
    } cases[] = {
        {SetInt, 0, -5, 0, false},       {SetInt, 0, 99, 15, true},      {SetInt, 0, 99, 15, false},
        {SetInt, 0, INT_MIN, 0, true},   {SetFloat, 0.5f, 0, 7, true},   {SetFloat, 0.1f, 0, 0, true},
        {SetFloat, 1.0f, 0, 15, true},   {SetFloat, 0.0f, 0, 0, true},   {SetFloat, NAN, 0, 0, false},
        {SetFloat, 1e30f, 0, 15, true},  {SetFloat, -INFINITY, 0, 0, true}, {SetBool, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        events().clear();
        // The payload's type must match the task, as the receiver gets only an untyped pointer and
        // a length in bytes.
        void* data = c.task == SetFloat ? (void*)&c.f : (void*)&c.i;
        gui->setParameter(70, c.task, data, 4);
        EXPECT_EQ(m->selected, c.selected) << c.task << " " << c.f << " " << c.i;
        ASSERT_EQ(events().size(), c.sends ? 1u : 0u) << c.task << " " << c.f << " " << c.i;
        if (c.sends) {
            EXPECT_EQ(events()[0].task, SetCell);
            EXPECT_EQ(events()[0].cell[0], c.selected);
            EXPECT_EQ(events()[0].cell[1], m->padFlags[(size_t)c.selected]);
        }
    }
    EXPECT_EQ(m->padFlags[15], 6);  // flags never change here
    // On id 70 this value would select pad 15, so a selection still at 0 shows that the id was
    // compared.
    float f = 1;
    gui->setParameter(71, SetFloat, &f, 4);  // another id: not taken
    EXPECT_EQ(m->selected, 0);
}

TEST_F(MatrixScopeTest, GridWithoutPadsTakesThePressAndChangesNothing) {
    // The product of -3 and -3 is a positive 9, so each side has to be checked and not just the
    // pad count.
    const int grids[][2] = {{0, 4}, {4, 0}, {-3, 2}, {-3, -3}};
    for (const auto& g : grids) {
        loadPanel(matrixElement(g[0], g[1], 3, "<VALUE>2</VALUE><PAD><INDEX>0</INDEX><VALUE>1</VALUE></PAD>"), true);
        ofxGuiMatrix* m = matrix();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->padCount, 0) << g[0] << "x" << g[1];
        ASSERT_EQ(events().size(), 2u);
        EXPECT_EQ(events()[0].task, CellArray);
        EXPECT_EQ(events()[0].length, 0);
        events().clear();
        // Called on the widget itself to see the return values: the press is consumed and focus
        // taken even though there is no pad to hit.
        EXPECT_TRUE(m->mousePressed(50, 50, 0));
        EXPECT_TRUE(m->mouseFocus);
        EXPECT_TRUE(m->mouseReleased(50, 50, 0));
        int i = 1;
        float f = 0.5f;
        gui->setParameter(70, SetInt, &i, 4);
        gui->setParameter(70, SetFloat, &f, 4);
        // The selection stays at the layout's VALUE; neither the index nor the fraction can move
        // it when there is no range to clamp to.
        EXPECT_EQ(m->selected, 2);
        EXPECT_TRUE(events().empty()) << g[0] << "x" << g[1];
    }
}

TEST_F(MatrixScopeTest, HugeGridIsCappedAndPressesStayInsideIt) {
    // The full product, 10,000,000,000, does not fit a 32-bit int, so the cap has to hold before
    // such a multiplication can overflow.
    loadPanel(matrixElement(100000, 100000, 0));
    ofxGuiMatrix* m = matrix();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->padCount, kGuiMaxPads);
    EXPECT_EQ(m->padFlags.size(), (size_t)kGuiMaxPads);
    // The bottom right corner asks for the highest pad, the one most likely to fall past the
    // capped array.
    gui->mousePressed(100, 100, 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_LT(events()[0].cell[0], kGuiMaxPads);
    EXPECT_GE(events()[0].cell[0], 0);
}

// The 200 pixels of width stand for 512 samples, so one pixel moves the cursor by 2.56 samples.
// The height maps to 0..1.
const char* kScope =
    "<OBJECT><ID>80</ID><TYPE>SCOPE</TYPE><WIDTH>200</WIDTH><HEIGHT>100</HEIGHT><LENGTH>512</LENGTH>"
    "<VALUE_X>10</VALUE_X><VALUE_Y>0.5</VALUE_Y><MODE>4</MODE></OBJECT>";

TEST_F(MatrixScopeTest, ScopeHandsOverItsBufferThenItsCursor) {
    loadPanel(kScope, true);
    ofxGuiScope* s = scope();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, kGuiTypeScope);
    EXPECT_EQ(s->display, 4);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].task, SampleArray);
    EXPECT_EQ(events()[0].length, 512);  // samples, not bytes
    EXPECT_EQ(events()[0].data, s->samples.data());
    EXPECT_EQ(s->samples, std::vector<float>(512, 0.0f));
    EXPECT_EQ(events()[1].task, SetPoint);
    EXPECT_EQ(events()[1].length, 24);
    // The scope's own cursor is handed out, as its sample buffer is. The length here counts bytes,
    // unlike that of the sample array.
    EXPECT_EQ(events()[1].data, &s->cursor);
    EXPECT_FLOAT_EQ(events()[1].point.x, 10);
    EXPECT_FLOAT_EQ(events()[1].point.y, 0.5f);
}

TEST_F(MatrixScopeTest, ScopeCursorFollowsThePressAndDrag) {
    loadPanel(kScope);
    ofxGuiScope* s = scope();
    ASSERT_NE(s, nullptr);
    struct Case {
        int x, y;
        float cx, cy;
    } cases[] = {{0, 0, 0, 0}, {100, 25, 256, 0.25f}, {200, 100, 512, 1}, {400, -50, 512, 0}};
    // Takes the focus that the drags need and puts the cursor at (128, 0.5), so the first case is
    // a real move and sends.
    gui->mousePressed(50, 50, 0);
    // The x is c.x / 200 * 512 and the y is c.y / 100, both clamped: (400, -50) gives 512 and 0.
    // The upper limit is the sample count itself, not the last index 511.
    for (const Case& c : cases) {
        events().clear();
        gui->mouseDragged(c.x, c.y, 0);
        ASSERT_EQ(events().size(), 1u) << c.x;
        EXPECT_EQ(events()[0].task, SetPoint);
        EXPECT_FLOAT_EQ(events()[0].point.x, c.cx) << c.x;
        EXPECT_FLOAT_EQ(events()[0].point.y, c.cy) << c.x;
        gui->mouseDragged(c.x, c.y, 0);  // the same place again: nothing
        EXPECT_EQ(events().size(), 1u);
    }
    events().clear();
    // Released far from the last drag: the release drops the focus but does not move the cursor.
    gui->mouseReleased(0, 0, 0);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(s->mouseFocus);
}

TEST_F(MatrixScopeTest, ScopeTakesCursorValuesSilently) {
    loadPanel(kScope);
    ofxGuiScope* s = scope();
    ASSERT_NE(s, nullptr);
    struct Case {
        float f;
        float x;
    } cases[] = {{0.5f, 256}, {1.5f, 512}, {NAN, 0}, {0.25f, 128}, {-1, 0}};
    // A fraction moves only x, to f * 512 clamped to 0..512. NAN comes after 1.5 on purpose of
    // order: x must go from 512 to 0, so the value is replaced and not ignored.
    for (const Case& c : cases) {
        gui->setParameter(80, SetFloat, const_cast<float*>(&c.f), 4);
        EXPECT_FLOAT_EQ(s->cursor.x, c.x) << c.f;
        EXPECT_FLOAT_EQ(s->cursor.y, 0.5f) << c.f;
    }
    GuardedPayload<ofxVec2f> point;
    ASSERT_NE(point.get(), nullptr);
    *point.get() = ofxVec2f(600, 3);
    // A whole point is stored as it comes, without the clamping that fractions get: 600 lies past
    // the 512 samples and 3 above the height's 1.
    gui->setParameter(80, SetPoint, point.get(), 24);
    EXPECT_FLOAT_EQ(s->cursor.x, 600);
    EXPECT_FLOAT_EQ(s->cursor.y, 3);
    int i = 5;
    gui->setParameter(80, SetInt, &i, 4);
    EXPECT_FLOAT_EQ(s->cursor.x, 600);
    EXPECT_FALSE(s->applyValue(81, SetFloat, &i, 4));
    EXPECT_TRUE(events().empty());
}

TEST_F(MatrixScopeTest, LengthsWithoutASegmentGiveNoBufferOrNoTrace) {
    struct Case {
        const char* length;
        int count;
    } cases[] = {{"-3", 0}, {"0", 0}, {"", 0}, {"1", 1}, {"2", 2}, {"2000000000", kGuiMaxSamples}};
    for (const Case& c : cases) {
        // The announcements are kept because the array must be announced even when its length is
        // 0.
        loadPanel(std::string("<OBJECT><ID>80</ID><TYPE>SCOPE</TYPE><WIDTH>50</WIDTH><HEIGHT>50</HEIGHT><LENGTH>") +
                      c.length + "</LENGTH></OBJECT>",
                  true);
        ofxGuiScope* s = scope();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->sampleCount, c.count) << c.length;
        EXPECT_EQ(s->samples.size(), (size_t)c.count) << c.length;
        ASSERT_FALSE(events().empty());
        EXPECT_EQ(events()[0].task, SampleArray);
        EXPECT_EQ(events()[0].length, c.count) << c.length;
        // Press and drag give a finite cursor.
        gui->mousePressed(25, 25, 0);
        gui->mouseDragged(40, 10, 0);
        gui->mouseReleased(25, 25, 0);
        // With a count of 0 or 1, scaling by the count or by the count minus one could divide by
        // zero, and the cursor would turn infinite or NaN.
        EXPECT_TRUE(std::isfinite(s->cursor.x)) << c.length;
        EXPECT_TRUE(std::isfinite(s->cursor.y)) << c.length;
    }
}

}  // namespace
