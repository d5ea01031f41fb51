// The Tramova sequencer: grid advances with real short clips, cues, marks, the cursor, sounds and the screen.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"
#include "wait_until.h"

#include <cmath>
#include <limits>

using namespace enginetest;

namespace {

// A short clip (half a second) that the grids play to its end quickly.
bool writeShortClip(const std::string& path, unsigned rgb) {
    // The whole command, quoted path included, has to fit in 511 characters plus the terminator;
    // snprintf cuts off anything longer.
    char pipeline[512];
    // Five buffers at 10 frames a second give the 0.5 s length. The colour is written as 0xff for
    // full alpha plus six digits, and the mask keeps rgb within those six, so 0xff0000 becomes
    // 0xffff0000.
    std::snprintf(pipeline, sizeof pipeline,
                  "gst-launch-1.0 -q videotestsrc num-buffers=5 pattern=solid-color foreground-color=0xff%06x "
                  "! video/x-raw,width=64,height=48,framerate=10/1 ! videoconvert ! jpegenc ! avimux "
                  "! filesink location=%s >/dev/null 2>&1",
                  rgb & 0xffffff, shellQuote(path).c_str());
    return run(pipeline) == 0;
}

// Returns the root and not its data folder. The tests hand that root to runInChild and name their
// files as data/..., so a folder renamed here has to be renamed in those paths too.
std::string makeTramovaData() {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/short");
    writeShortClip(data + "/_videos/short/red.avi", 0xff0000);
    makeFolder(data + "/_audio/tones");
    writeSound(data + "/_audio/tones/a.wav");
    makeFolder(data + "/interface");
    writeClip(data + "/interface/null.mov", 0x202020);
    return root;
}

// The GL context is asked for before a testApp exists. On null the caller must return at once,
// which each test does with a plain text in place of its report. The screen mode is set after
// ofRunAppForTesting, so it is in place before the test steps its first frame.
testApp* startTramova() {
    if (!gltest::ensureContext()) return nullptr;
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    app->screenMode = TramovaScreen;
    return app;
}

// loadCellClip takes no cell: it fills the one selected last, so the selection has to come first.
// As a side effect the focus and the cursor stay on the loaded cell.
void loadCell(testApp* app, int grid, int column, int row) {
    app->selectTramovaCell(grid, column, row);
    app->loadCellClip("data/_videos/short/red.avi");
}

// Runs frames and checks every frame that the grid's playing cell is one of the allowed ones;
// returns how many times the playing clip started again from its beginning. It runs at least
// `frames` frames and then on until the clip has started again once (bounded by time, as the
// clip plays at the pace of the machine).
int runAndWatch(testApp* app, int grid, const std::vector<std::pair<int, int>>& allowed, Report& report, int frames = 150) {
    int restarts = 0;
    float last = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(waiting::kPatientSeconds);
    for (int frame = 0; frame < frames || (restarts == 0 && std::chrono::steady_clock::now() < end); ++frame) {
        ofStepFrameForTesting();
        const TramovaCell& cell = app->playingCell[grid];
        bool ok = false;
        for (const auto& a : allowed) ok |= cell.column == a.first && cell.row == a.second;
        if (!ok) {
            report.text << "frame " << frame << ": grid " << grid << " plays (" << cell.column << ", " << cell.row << ")\n";
            break;
        }
        ofVideoPlayer* clip = app->gridPlayingClip(grid);
        float position = clip ? clip->getPosition() : -1;
        if (last > 0.9f && position < 0.5f) ++restarts;
        last = position;
    }
    return restarts;
}

}  // namespace

TEST(Tramova, GridAStaysInItsOnlyLoadedColumn) {
    std::string root = makeTramovaData();
    // The lambda captures nothing, so root reaches the child only as the argument and the clips
    // are named by relative paths.
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        loadCell(app, gridA, 2, 0);
        loadCell(app, gridA, 2, 1);
        // gridA keeps four rows per column in cellState, so a cell's index is column * 4 + row:
        // (2, 0) is 8 and (2, 1) is 9. 1 means loaded, -1 empty.
        CHILD_CHECK_EQ(report, app->cellState[2 * 4 + 0], 1);
        CHILD_CHECK_EQ(report, app->cellState[2 * 4 + 1], 1);
        app->cueGridCell(gridA, 2, 0);
        // Both loaded rows are allowed because the test does not fix which of them follows;
        // leaving column 2 is what fails.
        int restarts = runAndWatch(app, gridA, {{2, 0}, {2, 1}}, report);
        CHILD_CHECK(report, restarts >= 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Tramova, GridAInColumnFourWithColumnZeroEmptyStaysThere) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        // Column 4 is the last of gridA, so an advance that wrapped round would arrive at the
        // empty column 0.
        loadCell(app, gridA, 4, 1);
        app->cueGridCell(gridA, 4, 1);
        int restarts = runAndWatch(app, gridA, {{4, 1}}, report);
        CHILD_CHECK(report, restarts >= 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Tramova, GridBReplaysItsCellWhenTheNextIsEmpty) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        loadCell(app, gridB, 1, 1);
        // gridB follows gridA's 5 * 4 = 20 cells and has two rows per column, so its index is 20 +
        // column * 2 + row; (1, 1) is 23.
        CHILD_CHECK_EQ(report, app->cellState[20 + 1 * 2 + 1], 1);
        app->cueGridCell(gridB, 1, 1);
        int restarts = runAndWatch(app, gridB, {{1, 1}}, report);
        CHILD_CHECK(report, restarts >= 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Tramova, AMarkedColumnPlaysItsMarkedRowNext) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        loadCell(app, gridA, 0, 0);
        loadCell(app, gridA, 1, 2);
        loadCell(app, gridA, 1, 3);
        app->toggleFixedNextRow(1, 2);
        CHILD_CHECK_EQ(report, app->fixedNextRow[1], 2);
        app->toggleFixedNextRow(1, 0);  // any mark of a marked column clears it
        CHILD_CHECK_EQ(report, app->fixedNextRow[1], -1);
        app->toggleFixedNextRow(1, 2);
        app->cueGridCell(gridA, 0, 0);
        const bool reached = waiting::waitUntil([&] { return app->playingCell[gridA].column == 1; },
                                                waiting::kPatientSeconds, [] { ofStepFrameForTesting(); }, 0);
        if (reached) CHILD_CHECK_EQ(report, app->playingCell[gridA].row, 2);
        CHILD_CHECK(report, reached);
        // The output marks the fixed row with a green dot.
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(509 + 107, 77 + 75 * 2), 0, 255, 0, 4));
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Tramova, CursorMovesBetweenTheGroups) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        struct Case {
            int focus, column, row, key;
            // A newRow of -1 stands for a group entered with its own remembered row. From gridA
            // (2, 3) DOWN gives gridB column 2 with row 1: the column is carried over, the row is
            // not. Going up from gridB into gridA is different and lands on the bottom row, 3.
            int newFocus, newColumn, newRow;
        } cases[] = {
            {gridA, 0, 0, OF_KEY_LEFT, gridA, 0, 0},       {gridA, 4, 0, OF_KEY_RIGHT, gridA, 4, 0},
            {gridA, 2, 0, OF_KEY_UP, gridA, 2, 0},         {gridA, 2, 1, OF_KEY_UP, gridA, 2, 0},
            {gridA, 2, 3, OF_KEY_DOWN, gridB, 2, -1},      {gridA, 2, 2, OF_KEY_DOWN, gridA, 2, 3},
            {gridB, 3, 1, OF_KEY_UP, gridB, 3, 0},         {gridB, 3, 0, OF_KEY_UP, gridA, 3, 3},
            {gridB, 3, 0, OF_KEY_DOWN, gridB, 3, 1},       {gridB, 3, 1, OF_KEY_DOWN, soundGroup, 3, -1},
            {soundGroup, 1, 1, OF_KEY_UP, soundGroup, 1, 0}, {soundGroup, 1, 0, OF_KEY_UP, gridB, 1, -1},
            {soundGroup, 1, 0, OF_KEY_DOWN, soundGroup, 1, 1}, {soundGroup, 1, 1, OF_KEY_LEFT, soundGroup, 0, 1},
        };
        for (const Case& c : cases) {
            // Every case starts from fresh cursors, so the moves of one case cannot colour the
            // next. The selection comes after the preset rows and overrides the one of the focused
            // group.
            for (int g = 0; g < 3; ++g) app->tramovaCursor[g] = TramovaCell();
            app->tramovaCursor[gridB].row = 1;  // a row that must stay where the cases say so
            app->tramovaCursor[soundGroup].row = 1;
            app->selectTramovaCell(c.focus, c.column, c.row);
            app->keyPressed(c.key);
            // Read through the focus as it is after the key, so a move into another group is
            // judged by that group's cursor.
            const TramovaCell& cursor = app->tramovaCursor[app->tramovaFocus];
            int expectedRow = c.newRow >= 0 ? c.newRow : 1;  // -1: the group's own row stays (1 here)
            if (app->tramovaFocus != c.newFocus || cursor.column != c.newColumn || cursor.row != expectedRow) {
                report.text << "from group " << c.focus << " (" << c.column << ", " << c.row << ") key " << c.key
                            << ": group " << app->tramovaFocus << " (" << cursor.column << ", " << cursor.row << ")\n";
            }
        }
        // BACKSPACE switches the focused grid; RETURN starts its cursor column.
        app->selectTramovaCell(gridA, 3, 2);
        // gridOn flips between 1 and -1, so it cannot be tested as a plain boolean. The first
        // press giving -1 also shows that the grid starts switched on.
        app->keyPressed(OF_KEY_BACKSPACE);
        CHILD_CHECK_EQ(report, app->gridOn[gridA], -1);
        app->keyPressed(OF_KEY_BACKSPACE);
        CHILD_CHECK_EQ(report, app->gridOn[gridA], 1);
        // The cursor stands on (3, 2) while the column is marked for row 1. RETURN has to follow
        // the mark, which pulls the cursor's row from 2 to 1.
        app->fixedNextRow[3] = 1;
        app->keyPressed(OF_KEY_RETURN);
        CHILD_CHECK_EQ(report, app->playingCell[gridA].column, 3);
        CHILD_CHECK_EQ(report, app->tramovaCursor[gridA].row, 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Tramova, SoundsLoadAndCue) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        // Sound 2 of row 1 waits; sound 0 of row 2 plays at once.
        app->selectTramovaCell(soundGroup, 2, 0);
        app->loadCellSound("data/_audio/tones/a.wav");
        // soundState and audioRowPlayers are indexed by row first, then column, the reverse of the
        // argument order of selectTramovaCell: selecting (2, 0) fills [0][2].
        CHILD_CHECK_EQ(report, app->soundState[0][2], 1);
        CHILD_CHECK(report, !app->audioRowPlayers[0][2].getIsPlaying());
        app->selectTramovaCell(soundGroup, 0, 1);
        app->loadCellSound("data/_audio/tones/a.wav");
        CHILD_CHECK_EQ(report, app->soundState[1][0], 1);
        CHILD_CHECK(report, app->audioRowPlayers[1][0].getIsPlaying());
        // Cue sound 2 of row 1.
        app->cueRowSound(1, 2);
        // cueRowSound counts its rows from 1 while the arrays count from 0, so row 1 lands in
        // playingSound[0]. The cue also moves the focus and the cursor, here from (0, 1) to (2,
        // 0).
        CHILD_CHECK_EQ(report, app->playingSound[0], 2);
        CHILD_CHECK_EQ(report, app->tramovaFocus, (int)soundGroup);
        CHILD_CHECK_EQ(report, app->tramovaCursor[soundGroup].column, 2);
        CHILD_CHECK_EQ(report, app->tramovaCursor[soundGroup].row, 0);
        CHILD_CHECK(report, app->audioRowPlayers[0][2].getIsPlaying());
        // Out-of-range cues and loads do nothing.
        app->cueRowSound(3, 0);
        app->cueRowSound(1, 5);
        CHILD_CHECK_EQ(report, app->playingSound[0], 2);
        // Steps frames with sounds cued, so that the normal frame work runs on this state too.
        for (int frame = 0; frame < 30; ++frame) ofStepFrameForTesting();
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Tramova, ScreenShowsThumbnailsFocusAndRegions) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        // The cell regions and the cue strips select and cue by mouse.
        app->mousePressed(513 + 107 * 1 + 10, 52 + 74 * 3 + 2, 0);  // y 278 selects row 3
        CHILD_CHECK_EQ(report, app->tramovaFocus, (int)gridA);
        CHILD_CHECK_EQ(report, app->tramovaCursor[gridA].column, 1);
        CHILD_CHECK_EQ(report, app->tramovaCursor[gridA].row, 3);
        // Goes into gridA (1, 3), the cell the mouse has just selected; the red pixel read further
        // down depends on it.
        app->loadCellClip("data/_videos/short/red.avi");
        app->mousePressed(513 + 107 * 2 + 10, 389 + 74 + 10, 0);
        CHILD_CHECK_EQ(report, app->tramovaFocus, (int)gridB);
        CHILD_CHECK_EQ(report, app->tramovaCursor[gridB].row, 1);
        app->mousePressed(511 + 107 * 4 + 5, 381 + 3, 0);  // cue strip of gridB (4, 0)
        // Nothing was loaded into this cell, so the cue strip makes even an empty cell the playing
        // one.
        CHILD_CHECK_EQ(report, app->playingCell[gridB].column, 4);
        CHILD_CHECK_EQ(report, app->playingCell[gridB].row, 0);
        app->mousePressed(608 + 5, 138 + 10, 0);  // next-row mark of column 1, row 1
        CHILD_CHECK_EQ(report, app->fixedNextRow[1], 1);
        app->mousePressed(513 + 107 * 3 + 10, 685 + 10, 0);
        CHILD_CHECK_EQ(report, app->tramovaFocus, (int)soundGroup);
        CHILD_CHECK_EQ(report, app->tramovaCursor[soundGroup].row, 1);
        // A browser click with the focus on the sounds loads nothing.
        app->mousePressed(40, 225, 0);
        // The sound cursor stands on (3, 1). Index 3 * 4 + 1 = 13 is where a clip would land if
        // that position were taken for a gridA cell.
        CHILD_CHECK_EQ(report, app->cellState[3 * 4 + 1], -1);
        // The focus has to return to the loaded cell, and frames have to be drawn, before the
        // pixels are read.
        app->selectTramovaCell(gridA, 1, 3);
        for (int frame = 0; frame < 3; ++frame) ofStepFrameForTesting();
        // The loaded cell's thumbnail is red; the focus rectangle around it is green.
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(513 + 107 + 32, 52 + 76 * 3 + 24), 255, 0, 0, 40));
        // y is 51 + 228 = 279, one pixel above the 280 from which the thumbnail's pixel is
        // measured, so this reads the top edge of the rectangle. Its drawn colour gets a tolerance
        // of 4, against 40 for the JPEG clip.
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(513 + 107 + 30, 51 + 76 * 3), 0, 255, 0, 4));
        // The browser and the clock are drawn on this screen too.
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(10 + 70 * 4 + 32, 200 + 54 * 8 + 24), 51, 51, 51, 2));
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Tramova, AFailedLoadLeavesTheCellOrSoundAsItWas) {
    std::string root = makeTramovaData();
    // The broken files exist but hold plain text, so they fail on opening, whereas missing.avi is
    // never made and fails on the path. The folders must already be there, hence after
    // makeTramovaData.
    run("echo text > " + shellQuote(root + "/data/_videos/short/broken.avi"));
    run("echo text > " + shellQuote(root + "/data/_audio/tones/broken.wav"));
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        struct Case {
            // The state index is worked out by hand for each grid: gridA (1, 2) is 6 and gridB (3,
            // 1) is 20 + 6 + 1 = 27.
            int grid, column, row, state;  // state: index in cellState
        } cells[] = {{gridA, 1, 2, 1 * 4 + 2}, {gridB, 3, 1, 20 + 3 * 2 + 1}};
        for (const Case& c : cells) {
            // An empty cell stays empty.
            app->selectTramovaCell(c.grid, c.column, c.row);
            app->loadCellClip("data/_videos/short/broken.avi");
            CHILD_CHECK_EQ(report, app->cellState[c.state], -1);
            app->loadCellClip("data/_videos/short/missing.avi");
            CHILD_CHECK_EQ(report, app->cellState[c.state], -1);
            // A loaded cell stays loaded.
            app->loadCellClip("data/_videos/short/red.avi");
            CHILD_CHECK_EQ(report, app->cellState[c.state], 1);
            // The selection still points at the same cell, so this tries to replace a good clip
            // with a broken one; the state has to stay 1.
            app->loadCellClip("data/_videos/short/broken.avi");
            CHILD_CHECK_EQ(report, app->cellState[c.state], 1);
        }
        app->selectTramovaCell(soundGroup, 3, 1);
        app->loadCellSound("data/_audio/tones/broken.wav");
        CHILD_CHECK_EQ(report, app->soundState[1][3], -1);
        // A failed load must not block the slot: the same selection takes a good sound right
        // afterwards.
        app->loadCellSound("data/_audio/tones/a.wav");
        CHILD_CHECK_EQ(report, app->soundState[1][3], 1);
        // gridA cued on a cell whose clip never opened: the frames run on.
        app->cueGridCell(gridA, 1, 1);
        app->selectTramovaCell(gridA, 1, 1);
        app->loadCellClip("data/_videos/short/broken.avi");
        CHILD_CHECK_EQ(report, app->cellState[1 * 4 + 1], -1);
        // The playing cell has no clip, while (1, 2) in the same column still holds the red one
        // from the loop above. No cell is checked here; the frames only have to go through.
        for (int frame = 0; frame < 30; ++frame) ofStepFrameForTesting();
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// A grid that is off is neither drawn into the output nor played; switched on it is both.
TEST(Tramova, GridAOffIsNeitherDrawnNorPlayed) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        app->outputWidth = 640;
        app->outputHeight = 480;
        app->masterFader = 0.0f;
        app->gridAlpha[gridA] = 1.0f;
        app->gridOn[gridB] = -1;
        loadCell(app, gridA, 0, 0);
        app->cueGridCell(gridA, 0, 0);
        ofVideoPlayer* clip = app->gridPlayingClip(gridA);
        clip->setPosition(0.3f);
        for (int on : {-1, 1}) {
            app->gridOn[gridA] = on;
            const float before = clip->getPosition();
            // Off, it must stand still for 40 frames; on, it is given time to move.
            const int frames = on == -1 ? 40 : std::numeric_limits<int>::max();
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(waiting::kPatientSeconds);
            bool moved = false;
            for (int frame = 0; frame < frames && !moved && std::chrono::steady_clock::now() < end; ++frame) {
                ofStepFrameForTesting();
                usleep(10000);
                moved = std::fabs(clip->getPosition() - before) > 0.05f;
            }
            const gltest::Pixel output = gltest::readPixel(1024 + 320, 240);
            const bool red = gltest::isNear(output, 255, 0, 0, 40);
            if (on == -1) {
                CHILD_CHECK(report, !moved);
                CHILD_CHECK(report, !red);
                // Its thumbnail is still drawn on the control screen.
                CHILD_CHECK(report, gltest::isNear(gltest::readPixel(513 + 32, 52 + 24), 255, 0, 0, 40));
            } else {
                CHILD_CHECK(report, moved);
                CHILD_CHECK(report, red);
            }
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// The mouse regions of the screen: a browser clip into the focused grid's cursor cell, the cue
// strips of gridA and of both sound rows.
TEST(Tramova, BrowserClickAndCueStripsByMouse) {
    std::string root = makeTramovaData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        CHILD_CHECK_EQ(report, app->clipCount, 1);
        // T1: browser cell 0 loads into the cursor cell of the focused grid.
        struct Load { int grid, column, row, state; } loads[] = {{gridA, 2, 1, 2 * 4 + 1}, {gridB, 3, 0, 20 + 3 * 2}};
        for (const Load& l : loads) {
            app->selectTramovaCell(l.grid, l.column, l.row);
            CHILD_CHECK_EQ(report, app->cellState[l.state], -1);
            app->mousePressed(40, 225, 0);
            CHILD_CHECK_EQ(report, app->cellState[l.state], 1);
        }
        // T6: a gridA cue strip makes its cell the playing cell and the focus.
        struct Cue { int column, row; } cues[] = {{3, 2}, {0, 0}, {4, 3}, {1, 1}};
        for (const Cue& c : cues) {
            app->tramovaFocus = soundGroup;
            app->mousePressed(511 + 107 * c.column + 5, 44 + 74 * c.row + 3, 0);
            CHILD_CHECK_EQ(report, app->tramovaFocus, (int)gridA);
            CHILD_CHECK_EQ(report, app->playingCell[gridA].column, c.column);
            CHILD_CHECK_EQ(report, app->playingCell[gridA].row, c.row);
            CHILD_CHECK_EQ(report, app->tramovaCursor[gridA].column, c.column);
            CHILD_CHECK_EQ(report, app->tramovaCursor[gridA].row, c.row);
        }
        // T8: the cue strips of the sounds of row 1 (y 564) and row 2 (y 677).
        struct Sound { int row, index, y; } sounds[] = {{1, 3, 564 + 3}, {2, 4, 677 + 3}, {1, 1, 564 + 6}, {2, 0, 677}};
        for (const Sound& c : sounds) {
            app->tramovaFocus = gridA;
            app->mousePressed(511 + 107 * c.index + 5, c.y, 0);
            CHILD_CHECK_EQ(report, app->tramovaFocus, (int)soundGroup);
            CHILD_CHECK_EQ(report, app->playingSound[c.row - 1], c.index);
            CHILD_CHECK_EQ(report, app->tramovaCursor[soundGroup].column, c.index);
            CHILD_CHECK_EQ(report, app->tramovaCursor[soundGroup].row, c.row - 1);
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// A sound row moves sound by sound and never past an empty one; row 1 restarts a sound that
// stopped, row 2 does not; a cue stops the playing sound, and a cue of the playing sound restarts it.
TEST(Tramova, SoundRowsAdvanceRestartAndCue) {
    std::string root = makeTramovaData();
    // A one-minute tone: a sound sought near its end still plays for some 400 ms, long enough to
    // be stepped even on a busy machine.
    ASSERT_EQ(run("gst-launch-1.0 -q audiotestsrc num-buffers=2584 ! audioconvert ! wavenc ! filesink location=" +
                  shellQuote(root + "/data/_audio/long.wav") + " >/dev/null 2>&1"), 0);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startTramova();
        if (!app) return std::string("no GL context");
        for (int index = 0; index < 3; ++index) {
            app->selectTramovaCell(soundGroup, index, 1);
            app->loadCellSound("data/_audio/long.wav");
            CHILD_CHECK_EQ(report, app->soundState[1][index], 1);
        }
        ofSoundPlayer* row2 = app->audioRowPlayers[1];
        CHILD_CHECK(report, row2[0].getIsPlaying());  // sound 0 of a row at sound 0 starts at once
        // Each step: the playing sound near its end, then the Tramova update. Right after a seek a
        // sound may still report where it stood before, so each reading is waited for (bounded).
        for (int expected : {1, 2, 2, 2}) {
            ofSoundPlayer& playing = row2[app->playingSound[1]];
            CHILD_CHECK(report, playing.getIsPlaying());
            playing.setPosition(0.993f);
            CHILD_CHECK(report, waiting::waitUntil([&] { return playing.getPosition() > 0.99f; }));
            app->updateTramova();
            CHILD_CHECK_EQ(report, app->playingSound[1], expected);
            CHILD_CHECK(report, row2[expected].getIsPlaying());
            CHILD_CHECK(report, waiting::waitUntil([&] {
                return row2[expected].getIsPlaying() && row2[expected].getPosition() < 0.5f;
            }));
        }
        // Row 2 has no restart rule: its stopped sound stays stopped.
        row2[2].stop();
        app->updateTramova();
        CHILD_CHECK(report, !row2[2].getIsPlaying());
        // Row 1: its playing sound starts again in the first update after it stopped.
        app->selectTramovaCell(soundGroup, 0, 0);
        app->loadCellSound("data/_audio/long.wav");
        ofSoundPlayer* row1 = app->audioRowPlayers[0];
        CHILD_CHECK(report, row1[0].getIsPlaying());
        row1[0].stop();
        CHILD_CHECK(report, !row1[0].getIsPlaying());
        app->updateTramova();
        CHILD_CHECK(report, row1[0].getIsPlaying());
        // A cue stops the sound that plays and starts the cued one.
        app->cueRowSound(2, 0);
        CHILD_CHECK(report, row2[0].getIsPlaying());
        app->cueRowSound(2, 1);
        CHILD_CHECK(report, !row2[0].getIsPlaying());
        CHILD_CHECK(report, row2[1].getIsPlaying());
        // A cue of the sound that plays starts it again from its beginning. Right after a seek the
        // sound may still report where it stood before, so each reading is waited for (bounded).
        row2[1].setPosition(0.6f);
        CHILD_CHECK(report, waiting::waitUntil([&] { return row2[1].getPosition() > 0.5f; }));
        app->cueRowSound(2, 1);
        CHILD_CHECK(report, row2[1].getIsPlaying());
        CHILD_CHECK(report, waiting::waitUntil([&] { return row2[1].getIsPlaying() && row2[1].getPosition() < 0.2f; }));
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
