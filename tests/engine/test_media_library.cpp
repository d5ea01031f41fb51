// The media library: the shown paths of the lists, the panel switches, sound-folder and sound-file picks,
// and opening a browser clip in a slot.
// needs: test_data
#include "drawn_region.h"
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"

using namespace enginetest;

namespace {

// Two clip folders, two sound folders of different sizes, and no pictures.
std::string makeLibraryData() {
    std::string root = makeScratchRoot();
    // The folders go under root/data while the function returns root itself, which is what each
    // test hands to runInChild.
    std::string data = root + "/data";
    makeFolder(data + "/_videos/first");
    makeFolder(data + "/_videos/second");
    // Four clips here against two in "second" let a test tell from clipCount alone which folder
    // was opened.
    for (int i = 0; i < 4; ++i) writeClip(data + "/_videos/first/f" + std::to_string(i) + ".avi", 0xff0000);
    for (int i = 0; i < 2; ++i) writeClip(data + "/_videos/second/s" + std::to_string(i) + ".avi", 0x0000ff);
    makeFolder(data + "/_audio/loops");
    makeFolder(data + "/_audio/hits");
    writeSound(data + "/_audio/loops/one.wav");
    // Three sounds here against one in "loops", so audioFileCount identifies the folder that is
    // listed.
    writeSound(data + "/_audio/hits/kick.wav");
    writeSound(data + "/_audio/hits/snare.wav");
    writeSound(data + "/_audio/hits/hat.wav");
    // An empty file with a picture extension: it must not be counted, so "hits" has four files but
    // lists three.
    run("touch " + shellQuote(data + "/_audio/hits/cover.jpg"));
    makeFolder(data + "/_images");
    // The list and browser checks compare drawn text, so the font has to be in the data folder
    // before the app starts.
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/verdana.ttf") + " " + shellQuote(data + "/"));
    return root;
}

// Returns null without a GL context, and each caller must test for that before touching the app.
// The pointer is handed to the runner and no test deletes it.
testApp* startApp() {
    if (!gltest::ensureContext()) return nullptr;
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    return app;
}

// Looks a folder up by name, so the tests do not depend on the order in which the directory is
// listed. Gives -1 when the name is absent, which is not a usable pick.
int folderIndex(const ofxDirList& list, int count, const std::string& name) {
    for (int i = 0; i < count; ++i) {
        if (list.getName(i) == name) return i;
    }
    return -1;
}

}  // namespace

TEST(MediaLibrary, ListsShowPathsWithoutTheDataFolder) {
    std::string root = makeLibraryData();
    ChildResult result = runInChild(root, [] {
        // Failed checks collect in the report instead of stopping the run, and its text is the
        // lambda's result, which the parent judges after runInChild returns.
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        for (int i = 0; i < app->videoFolderCount; ++i) {
            // Only the "data/" prefix is cut, five characters, and the underscore stays:
            // "data/_videos/first" is shown as "_videos/first".
            std::string shown = app->shownPath(app->videoFolderDir, app->videoFolderCount, i, app->dataPrefixLength);
            CHILD_CHECK_EQ(report, shown, "_videos/" + app->videoFolderDir.getName(i));
        }
        for (int i = 0; i < app->audioFolderCount; ++i) {
            std::string shown = app->shownPath(app->audioFolderDir, app->audioFolderCount, i, app->dataPrefixLength);
            CHILD_CHECK_EQ(report, shown, "_audio/" + app->audioFolderDir.getName(i));
        }
        // No sound folder has been picked yet, so this expects the file list at start-up to be
        // that of sound folder 0.
        std::string firstSoundFolder = app->audioFolderDir.getName(0);
        for (int i = 0; i < app->audioFileCount; ++i) {
            std::string shown = app->shownPath(app->audioFileDir, app->audioFileCount, i, app->dataPrefixLength);
            CHILD_CHECK_EQ(report, shown, "_audio/" + firstSoundFolder + "/" + app->audioFileDir.getName(i));
        }
        // Entries that do not exist show nothing.
        CHILD_CHECK_EQ(report, app->shownPath(app->videoFolderDir, app->videoFolderCount, app->videoFolderCount, 5), "");
        // The line above tries the first index past the end and this one the first below zero, the
        // two edges of the valid range.
        CHILD_CHECK_EQ(report, app->shownPath(app->videoFolderDir, app->videoFolderCount, -1, 5), "");
        // Each list panel draws its rows as shown above, one row every 22 pixels from the baseline
        // (15, 210), in (200, 200, 200) with the 11-point font; a page past the entries draws no row.
        CHILD_CHECK(report, app->fontVerdana11.isLoaded());
        // The flag and page are pointers so that the loop can switch the app's own fields. The two
        // sound lists share audioListPage, so a page set for one of them also applies to the
        // other.
        struct Panel {
            int* flag;
            int* page;
            const ofxDirList* list;
            int count;
        } panels[] = {{&app->videoFolderList, &app->videoFolderListPage, &app->videoFolderDir, app->videoFolderCount},
                      {&app->audioFolderList, &app->audioListPage, &app->audioFolderDir, app->audioFolderCount},
                      {&app->audioFileList, &app->audioListPage, &app->audioFileDir, app->audioFileCount}};
        // The region runs from y 190 to 288 and so holds four baselines, 210, 232, 254 and 276.
        // The longest list here has three entries, which leaves room to catch a surplus row.
        const drawntest::Region rows = {0, 190, 360, 22 * 4 + 10};
        for (const Panel& panel : panels) {
            // All three flags are cleared first, because the panel of the previous round would
            // otherwise be drawn along with this one.
            app->videoFolderList = app->audioFolderList = app->audioFileList = -1;
            *panel.flag = 1;
            *panel.page = 1;
            // The first callback draws the real panel and the second draws the expected rows by
            // hand. Row j has its baseline at 210 + 22 * j, so the third entry sits at 254.
            const bool same = drawntest::drawsLike(rows, [app] { app->drawListPanels(); }, [app, panel] {
                ofSetColor(200, 200, 200);
                for (int j = 0; j < panel.count; ++j) {
                    app->fontVerdana11.drawString(app->shownPath(*panel.list, panel.count, j, 5), 15, 210 + 22 * j);
                }
            });
            if (!same) report.text << "list panel of " << panel.count << " entries is not drawn as its rows\n";
            *panel.page = 3;
            // With three entries at most, page 3 lies past the end of each list. One channel above
            // zero in one pixel is enough to count as a drawn row.
            bool lit = false;
            for (const gltest::Pixel& p : drawntest::drawnPixels(rows, [app] { app->drawListPanels(); })) {
                lit = lit || p.r > 0 || p.g > 0 || p.b > 0;
            }
            if (lit) report.text << "page 3 of a list of " << panel.count << " entries draws rows\n";
            *panel.page = 1;
        }
        // The browser's folder line: the shown folder without "data/" and the underscore, in
        // (180, 180, 180) with the 8-point font at (32, 706).
        app->videoFolderList = app->audioFolderList = app->audioFileList = -1;
        app->clipBrowser = 1;
        for (int folder = 0; folder < app->videoFolderCount; ++folder) {
            app->currentClipFolder = folder;
            // One character more is dropped than in the lists: "data/_videos/first" reads
            // "videos/first" here.
            const std::string expected = "videos/" + app->videoFolderDir.getName(folder);
            const bool same = drawntest::drawsLike({0, 690, 360, 20}, [app] { app->drawBrowserSection(); },
                                                   [app, expected] {
                                                       ofSetColor(180, 180, 180);
                                                       app->fontVerdana8.drawString(expected, 32, 706);
                                                   });
            if (!same) report.text << "the folder line does not read " << expected << "\n";
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(MediaLibrary, PanelSwitchesShowOnePanelAtATime) {
    std::string root = makeLibraryData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // A page other than 1 shows which switch touches it: opening the video folders must leave
        // the 3 alone, while opening the sound folders must go back to page 1.
        app->audioListPage = 3;
        app->showVideoFolderList();
        // The panel flags hold 1 for shown and -1 for hidden. Compare them with 1, since -1 also
        // counts as true in a plain condition.
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        CHILD_CHECK_EQ(report, app->audioFolderList, -1);
        CHILD_CHECK_EQ(report, app->clipBrowser, -1);
        CHILD_CHECK_EQ(report, app->audioFileList, -1);
        CHILD_CHECK_EQ(report, app->audioListPage, 3);
        app->showAudioFolderList();
        CHILD_CHECK_EQ(report, app->audioFolderList, 1);
        CHILD_CHECK_EQ(report, app->audioListPage, 1);
        CHILD_CHECK_EQ(report, app->videoFolderList, -1);
        CHILD_CHECK_EQ(report, app->clipBrowser, -1);
        CHILD_CHECK_EQ(report, app->audioFileList, -1);
        // The top-bar icons do the same.
        app->mousePressed(80, 20, 0);
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        // The video list is still open from the click before, so this click has to close it as
        // well as open the sound folders.
        app->mousePressed(110, 20, 0);
        CHILD_CHECK_EQ(report, app->audioFolderList, 1);
        CHILD_CHECK_EQ(report, app->videoFolderList, -1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(MediaLibrary, SoundFolderPickListsThatFolder) {
    std::string root = makeLibraryData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        int hits = folderIndex(app->audioFolderDir, app->audioFolderCount, "hits");
        int loops = folderIndex(app->audioFolderDir, app->audioFolderCount, "loops");
        // A missing folder would give -1, and the picks below would then test nothing useful.
        CHILD_CHECK(report, hits >= 0 && loops >= 0);
        app->showAudioFolderList();
        // openAudioFolder takes no argument and reads the folder from audioListPick, so the pick
        // must be stored before the call.
        app->audioListPick = hits;
        app->openAudioFolder();
        CHILD_CHECK_EQ(report, app->audioFileCount, 3);  // the picture is not a sound
        CHILD_CHECK_EQ(report, app->audioFileList, 1);
        CHILD_CHECK_EQ(report, app->audioFolderList, -1);
        // A pick by mouse on the row of "loops" in the sound-folder list.
        app->showAudioFolderList();
        // Row i is clicked at y 200 + 22 * i, so the second row is at 222. The click both stores
        // the pick and opens the folder, which takes the file count from 3 to 1.
        app->mousePressed(100, 200 + 22 * loops, 0);
        CHILD_CHECK_EQ(report, app->audioListPick, loops);
        CHILD_CHECK_EQ(report, app->audioFileCount, 1);
        CHILD_CHECK_EQ(report, app->audioFileList, 1);
        // A row below the last folder picks nothing and keeps the list.
        app->showAudioFolderList();
        // This is y 310, the place of row 5 in a list of two folders. The count must stay at the 1
        // left by "loops".
        app->mousePressed(100, 200 + 22 * 5, 0);
        CHILD_CHECK_EQ(report, app->audioFolderList, 1);
        CHILD_CHECK_EQ(report, app->audioFileCount, 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(MediaLibrary, SoundFilePickLoadsTheTargetPlayerAndShowsTheBrowser) {
    std::string root = makeLibraryData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        int hits = folderIndex(app->audioFolderDir, app->audioFolderCount, "hits");
        app->audioListPick = hits;
        app->openAudioFolder();
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        // Opening the folder has already switched the browser on, so it is switched off here to
        // prove that the file pick brings it back.
        app->clipBrowser = -1;
        // Target 1.
        app->pickAudioFile(1);
        // audioListPick held the folder index until now and holds the file index from here on:
        // both lists store their pick in the same field.
        CHILD_CHECK_EQ(report, app->audioListPick, 1);
        CHILD_CHECK(report, app->mainSoundPlayer1.isLoaded());
        CHILD_CHECK(report, !app->mainSoundPlayer2.isLoaded());
        CHILD_CHECK_EQ(report, app->audioFileList, -1);
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        // Target 2.
        app->audioTarget = 2;
        // The pick before closed the list and opened the browser, so both are put back by hand to
        // make the next changes visible.
        app->audioFileList = 1;
        app->clipBrowser = -1;
        app->pickAudioFile(2);
        CHILD_CHECK(report, app->mainSoundPlayer2.isLoaded());
        CHILD_CHECK_EQ(report, app->audioFileList, -1);
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        // A pick past the last file changes nothing but the pick.
        app->mainSoundPlayer1.unloadSound();
        // Player 1 still held the file from the first pick. It is unloaded above, or isLoaded
        // could not show whether a bad pick loads something.
        app->audioTarget = 1;
        app->audioFileList = 1;
        app->clipBrowser = -1;
        // Valid files are 0 to 2, so 3 is the first index past the end. The pick is stored even
        // when it is out of range, so code reading audioListPick cannot assume that it names an
        // entry.
        for (int index : {3, 40, -1}) {
            app->pickAudioFile(index);
            CHILD_CHECK_EQ(report, app->audioListPick, index);
            CHILD_CHECK(report, !app->mainSoundPlayer1.isLoaded());
            CHILD_CHECK_EQ(report, app->audioFileList, 1);
            CHILD_CHECK_EQ(report, app->clipBrowser, -1);
        }
        // By mouse: the sound-file row of file 0 on the main screen.
        app->mousePressed(100, 205, 0);
        // The click counts as a file pick because audioFileList is still 1 after the refused
        // picks.
        CHILD_CHECK(report, app->mainSoundPlayer1.isLoaded());
        CHILD_CHECK_EQ(report, app->audioFileList, -1);
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(MediaLibrary, ClipFolderPickOpensThatFolderInTheBrowser) {
    std::string root = makeLibraryData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        int second = folderIndex(app->videoFolderDir, app->videoFolderCount, "second");
        app->showVideoFolderList();
        app->mousePressed(100, 200 + 22 * second, 0);
        CHILD_CHECK_EQ(report, app->currentClipFolder, second);
        CHILD_CHECK_EQ(report, app->clipCount, 2);
        // No frame is stepped between the click and this check, so the flag shows the browser just
        // after the pick, with loading still marked as under way.
        CHILD_CHECK_EQ(report, app->browserLoading, 1);
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        CHILD_CHECK_EQ(report, app->videoFolderList, -1);
        // Rows above the list and below the last folder pick nothing.
        app->showVideoFolderList();
        // The middle value is 244, the place of row 2, the first one past the two folders. The
        // list stays open after each miss, so the next click meets the same panel.
        for (int y : {100, 200 + 22 * 2, 700}) {
            app->mousePressed(100, y, 0);
            CHILD_CHECK_EQ(report, app->currentClipFolder, second);
            CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        }
        // y 180 still belongs to the first row.
        app->mousePressed(100, 180, 0);
        CHILD_CHECK_EQ(report, app->currentClipFolder, 0);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(MediaLibrary, BrowserClickOpensTheClipInTheSelectedLayersSlot) {
    std::string root = makeLibraryData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        ofStepFrameForTesting();
        // Layer 2, bank 1: slot 1 x 4 + 1 = 5.
        app->selectedLayer = 2;
        // selectedLayer counts from 1 but bank is indexed from 0, so layer 2 uses bank[1].
        app->bank[1] = 1;
        int cell = 1;
        // Cells are 70 pixels apart from x 10, and the 30 and 20 move the click inside the cell.
        // Cell 1 gives the point (110, 220).
        int x = 10 + 70 * cell + 30, y = 200 + 20;
        app->mousePressed(x, y, 0);
        CHILD_CHECK_EQ(report, app->currentClip[5], 1);
        // The slot receives the whole folder, not just the clicked clip; currentClip then selects
        // the one to play.
        CHILD_CHECK_EQ(report, app->slotPlayers[5].count, app->clipCount);
        CHILD_CHECK(report, app->slotClip(5) == app->slotPlayers[5].at(1));
        // slotClip takes a slot number, while playingClip takes a layer index from 0 and finds the
        // slot through its bank: 1 * 4 + 1 = 5, so both must return the same clip.
        CHILD_CHECK(report, app->playingClip(1) == app->slotPlayers[5].at(1));
        // A click on a cell past the folder's last clip does nothing.
        int before = app->currentClip[5];
        // The point is (320, 382), column 4 of row 3, far beyond a folder of at most four clips.
        app->mousePressed(10 + 70 * 4 + 30, 200 + 54 * 3 + 20, 0);
        CHILD_CHECK_EQ(report, app->currentClip[5], before);
        // Out-of-range indexes and banks never reach a player.
        app->currentClip[5] = 99;
        // An index past the slot's clips gives null, so callers must test the result before using
        // it.
        CHILD_CHECK(report, app->slotClip(5) == nullptr);
        CHILD_CHECK(report, app->playingClip(1) == nullptr);
        // Bank 7 would lead to slot 7 * 4 + 1 = 29, while slot 16 is already refused below.
        app->bank[1] = 7;
        CHILD_CHECK(report, app->playingClip(1) == nullptr);
        CHILD_CHECK(report, app->playingClip(-1) == nullptr);
        CHILD_CHECK(report, app->playingClip(4) == nullptr);
        CHILD_CHECK(report, app->slotClip(16) == nullptr);
        app->bank[1] = 1;
        // The bank is valid again but currentClip[5] is still 99, so these frames must update and
        // draw with no clip to play for that layer.
        for (int frame = 0; frame < 5; ++frame) ofStepFrameForTesting();
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
