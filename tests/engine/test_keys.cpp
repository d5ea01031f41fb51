// Keyboard commands: text entry, speeds, banks, clips and folders by key, screens, console text.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"

#include <cmath>
#include <cstdio>

using namespace enginetest;

namespace {

// Three clip folders ("a" 45 clips, "b" 2, "c" 1), three pictures.
std::string makeKeyData(bool withFolders = true) {
    // Callers get the root, not the data folder, because the child run works relative to it: later
    // tests open "stdin.txt" and "data/_videos/c/c0.avi" by those short paths.
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos");
    // With false, _videos still exists but holds no clip folder, which is the state
    // FolderKeysDoNothingWithoutFolders needs.
    if (withFolders) {
        makeFolder(data + "/_videos/a");
        // The tests check the counts 45, 2 and the folder total, so changing a loop bound here
        // means changing those expectations too.
        for (int i = 0; i < 45; ++i) writeClip(data + "/_videos/a/a" + std::to_string(i) + ".avi", 0xff0000);
        makeFolder(data + "/_videos/b");
        for (int i = 0; i < 2; ++i) writeClip(data + "/_videos/b/b" + std::to_string(i) + ".avi", 0x00ff00);
        makeFolder(data + "/_videos/c");
        writeClip(data + "/_videos/c/c0.avi", 0x0000ff);
    }
    makeFolder(data + "/_audio/none");
    makeFolder(data + "/_images");
    for (int i = 0; i < 3; ++i) writePicture(data + "/_images/p" + std::to_string(i) + ".png", 8, 8, "#808080");
    makeFolder(data + "/interface");
    writeClip(data + "/interface/null.mov", 0xffff00);
    return root;
}

// Returns nullptr when no GL context can be had; each test then hands back a text instead of going
// on. The app is never deleted here and lives until its child process ends.
testApp* startApp() {
    if (!gltest::ensureContext()) return nullptr;
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    return app;
}

// Finds the index by name, so a test need not know the order in which the folders were listed.
// Returns -1 when no folder has that name.
int folderNamed(testApp* app, const std::string& name) {
    for (int i = 0; i < app->videoFolderCount; ++i) {
        if (app->videoFolderDir.getName(i) == name) return i;
    }
    return -1;
}

// The index has to be set before openClipFolder(), which takes no argument. Loading is spread over
// update() calls, so they are repeated until browserLoading leaves 1. The cap of 2000 keeps a load
// that never ends from hanging the test; the caller's clipCount check then shows it.
void openFolder(testApp* app, int folder) {
    app->currentClipFolder = folder;
    app->openClipFolder();
    for (int frame = 0; frame < 2000 && app->browserLoading == 1; ++frame) app->update();
}

}  // namespace

TEST(Keys, TextEntryKeepsTwentyCharactersAndOverwritesTheLast) {
    std::string root = makeKeyData();
    // The lambda captures nothing, so it cannot use root and has to reach files by relative paths.
    // What it finds comes back as the returned text.
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        app->keyPressed('t');
        // The mode flag is 1 while typing and -1 after RETURN, so it must be compared with a
        // value; as a plain condition both states would be true.
        CHILD_CHECK_EQ(report, app->textEditMode, 1);
        const char* typed = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
        for (const char* c = typed; *c; ++c) app->keyPressed(*c);
        // A to T fill indexes 0 to 19 and textLength stops at 20. The five keys left, U to Y, each
        // land on index 20, so only Y survives there, with '.' after it at index 21. The literal
        // is exactly 22 characters long, so substr() keeps all of it.
        CHILD_CHECK_EQ(report, std::string(app->textBuffer), std::string("ABCDEFGHIJKLMNOPQRSTY.").substr(0, 22));
        CHILD_CHECK_EQ(report, app->textLength, 20);
        // Keys that mean something else on the main screen are typed.
        app->keyPressed(OF_KEY_BACKSPACE);
        // BACKSPACE wipes the whole entry to 22 spaces rather than removing one character.
        CHILD_CHECK_EQ(report, std::string(app->textBuffer), std::string(22, ' '));
        CHILD_CHECK_EQ(report, app->textLength, 0);
        app->keyPressed('1');
        app->keyPressed('f');  // flips fullscreen and is typed
        CHILD_CHECK(report, app->fullscreen);
        CHILD_CHECK_EQ(report, app->selectedLayer, 1);
        CHILD_CHECK_EQ(report, std::string(app->textBuffer).substr(0, 2), "1f");
        // 362 - 256 = 106, the code of 'j'. It goes to index 2 because '1' and 'f' already hold 0
        // and 1.
        app->keyPressed(OF_KEY_HOME);  // stores 'j' (362 cut to 8 bits)
        CHILD_CHECK_EQ(report, app->textBuffer[2], 'j');
        app->keyPressed(OF_KEY_RETURN);
        CHILD_CHECK_EQ(report, app->textEditMode, -1);
        // Once RETURN has ended the entry, a digit selects a layer again instead of being typed.
        app->keyPressed('2');
        CHILD_CHECK_EQ(report, app->selectedLayer, 2);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Keys, SlowerAndFasterStepTheSelectedLayersSpeed) {
    std::string root = makeKeyData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // A step is 0.05 of magnitude with special cases near zero and at the top. 0.07 slower
        // would leave 0.02 but snaps to 0, and faster from 0 jumps straight to 0.1. 4.98 faster is
        // held at 5, while -5 goes on to -5.05, so the ceiling applies to positive speeds only.
        // Slower moves -0.12 to -0.07, towards zero.
        struct Case {
            float from;
            int key;
            float to;
        } cases[] = {{0.12f, OF_KEY_LEFT, 0.07f}, {0.07f, OF_KEY_LEFT, 0.0f},  {-0.12f, OF_KEY_LEFT, -0.07f},
                     {0.0f, OF_KEY_RIGHT, 0.1f},  {4.98f, OF_KEY_RIGHT, 5.0f}, {5.0f, OF_KEY_RIGHT, 5.0f},
                     {-5.0f, OF_KEY_RIGHT, -5.05f}, {1.0f, OF_KEY_RIGHT, 1.05f}};
        // selectedLayer counts from 1 and the layer arrays from 0, so layer 3 is layerSpeed[2].
        app->selectedLayer = 3;
        for (const Case& c : cases) {
            app->layerSpeed[2] = c.from;
            app->keyPressed(c.key);
            // Float steps such as 0.12 - 0.05 need not land exactly on the literal, hence the
            // tolerance. A mismatch is noted and the loop goes on, so one run lists every failing
            // case.
            if (std::fabs(app->layerSpeed[2] - c.to) > 1e-5f) {
                report.text << c.from << (c.key == OF_KEY_LEFT ? " slower " : " faster ") << "gives " << app->layerSpeed[2]
                            << ", expected " << c.to << "\n";
            }
        }
        // Not on a layer that is no video layer.
        app->selectedLayer = 6;
        // The last case left 1.05 here; starting again from 1 makes a stray step visible.
        app->layerSpeed[2] = 1.0f;
        app->keyPressed(OF_KEY_RIGHT);
        CHILD_CHECK_EQ(report, app->layerSpeed[2], 1.0f);
        // SPACE reverses the clip's speed.
        app->selectedLayer = 1;
        // Each clip folder in this data holds at least one clip, so a missing clip is reported as
        // a failure rather than skipped.
        if (ofVideoPlayer* clip = app->playingClip(0)) {
            clip->setSpeed(1.0f);
            app->keyPressed(' ');
            CHILD_CHECK_EQ(report, app->layerSpeed[0], -1.0f);
            CHILD_CHECK_EQ(report, clip->getSpeed(), -1.0f);
        } else {
            report.text << "layer 1 has no clip\n";
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Keys, LayersBanksAndToggles) {
    std::string root = makeKeyData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        for (int k = 1; k <= 8; ++k) {
            app->keyPressed('0' + k);
            CHILD_CHECK_EQ(report, app->selectedLayer, k);
        }
        // DOWN raises the layer number and stops at 8 instead of wrapping.
        app->keyPressed(OF_KEY_DOWN);
        CHILD_CHECK_EQ(report, app->selectedLayer, 8);
        // Nine presses from 8 would pass below 1, so this shows that UP stops at the first layer.
        for (int k = 0; k < 9; ++k) app->keyPressed(OF_KEY_UP);
        CHILD_CHECK_EQ(report, app->selectedLayer, 1);
        app->keyPressed(OF_KEY_DOWN);
        CHILD_CHECK_EQ(report, app->selectedLayer, 2);
        // Layer 2 on and off; its auto next bank.
        app->keyPressed(OF_KEY_BACKSPACE);
        // Layer switches hold 1 for on and -1 for off, never 0 in these checks.
        CHILD_CHECK_EQ(report, app->layerOn[1], 1);
        app->keyPressed(OF_KEY_BACKSPACE);
        CHILD_CHECK_EQ(report, app->layerOn[1], -1);
        app->keyPressed(OF_KEY_RETURN);
        CHILD_CHECK_EQ(report, app->autoNextBank[1], 1);
        // Banks wrap both ways.
        app->keyPressed(OF_KEY_PAGE_UP);
        // Banks run from 0 to 3 and PAGE_UP steps backwards, so bank 0 goes to 3 and PAGE_DOWN
        // brings it back to 0.
        CHILD_CHECK_EQ(report, app->bank[1], 3);
        app->keyPressed(OF_KEY_PAGE_DOWN);
        CHILD_CHECK_EQ(report, app->bank[1], 0);
        // Blend mode wraps 6 -> 0; negative; on layer 7 the page keys step the picture.
        app->layerComposite[1] = 6;
        app->keyPressed('a');
        CHILD_CHECK_EQ(report, app->layerComposite[1], 0);
        app->keyPressed('i');
        CHILD_CHECK_EQ(report, app->layerInvert[1], 1);
        app->keyPressed('7');
        app->keyPressed(OF_KEY_PAGE_UP);
        // The three pictures have indexes 0 to 2, so stepping back from 0 gives 2. The bank check
        // below shows that the page keys left layer 2's bank alone.
        CHILD_CHECK_EQ(report, app->currentImage, 2);
        app->keyPressed(OF_KEY_PAGE_DOWN);
        CHILD_CHECK_EQ(report, app->currentImage, 0);
        CHILD_CHECK_EQ(report, app->bank[1], 0);
        // Layer 8 on with BACKSPACE; the flags.
        app->keyPressed('8');
        app->keyPressed(OF_KEY_BACKSPACE);
        CHILD_CHECK_EQ(report, app->layerOn[7], 1);
        app->keyPressed('9');
        CHILD_CHECK_EQ(report, app->audioTarget, 1);
        app->keyPressed('0');
        CHILD_CHECK_EQ(report, app->audioTarget, 2);
        // Lower and upper case are separate commands: 'p' changes the preview monitor, 'P' the
        // mirrored output view.
        app->keyPressed('p');
        CHILD_CHECK_EQ(report, app->previewMonitor, 0);
        app->keyPressed('P');
        CHILD_CHECK_EQ(report, app->outputMirrorView, 1);
        app->keyPressed('s');
        CHILD_CHECK(report, app->snapshotRequest);
        // No frame runs between the two presses, so the request is still pending and the second
        // press withdraws it.
        app->keyPressed('s');
        CHILD_CHECK(report, !app->snapshotRequest);
        app->keyPressed('L');
        CHILD_CHECK(report, app->lightPainting);
        app->keyPressed('M');
        CHILD_CHECK(report, app->cameraMirror);
        for (int f = 0; f < 6; ++f) app->keyPressed(OF_KEY_F1 + f);
        // All six are checked after the last press, so arming one input must not disarm the
        // others.
        for (int f = 0; f < 6; ++f) CHILD_CHECK(report, app->learnArmed[f]);
        app->keyPressed('d');
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Keys, ClipAndFolderKeysWrapInsideTheirListings) {
    std::string root = makeKeyData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        openFolder(app, folderNamed(app, "b"));
        CHILD_CHECK_EQ(report, app->clipCount, 2);
        app->selectedLayer = 1;
        // The slot was filled from another folder: its index 30 is brought into this folder first.
        app->currentClip[0] = 30;
        app->keyPressed('l');
        CHILD_CHECK_EQ(report, app->currentClip[0], 0);  // 30 -> last (1) -> wraps to 0
        app->keyPressed('k');
        CHILD_CHECK_EQ(report, app->currentClip[0], 1);  // first -> last
        app->keyPressed('l');
        CHILD_CHECK_EQ(report, app->currentClip[0], 0);
        // The slot now has as many players as the open folder has clips, and the one playing is
        // the very object at index 0.
        CHILD_CHECK_EQ(report, app->slotPlayers[0].count, 2);
        CHILD_CHECK(report, app->playingClip(0) == app->slotPlayers[0].at(0));
        for (int k = 0; k < 10; ++k) {
            app->keyPressed('r');
            // The draw is random, so only its range can be checked; ten presses give a bad index
            // several chances to show.
            CHILD_CHECK(report, app->currentClip[0] >= 0 && app->currentClip[0] < 2);
        }
        // Folders: 'e' after the last opens folder 0, 'w' before folder 0 opens the last.
        int last = app->videoFolderCount - 1;
        // The index is set without opening the folder, which is enough to put 'e' at the end of
        // the list.
        app->currentClipFolder = last;
        app->keyPressed('e');
        CHILD_CHECK_EQ(report, app->currentClipFolder, 0);
        // The key only starts the load. No update() follows, so 'w' is pressed while this load is
        // still under way and must take effect all the same.
        CHILD_CHECK_EQ(report, app->browserLoading, 1);
        app->keyPressed('w');
        CHILD_CHECK_EQ(report, app->currentClipFolder, last);
        app->keyPressed('R');
        CHILD_CHECK(report, app->currentClipFolder >= 0 && app->currentClipFolder <= last);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Keys, FolderKeysDoNothingWithoutFolders) {
    std::string root = makeKeyData(false);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // The casts give the list one element type; char literals mixed with the int key codes
        // would not deduce.
        for (int key : {(int)'e', (int)'w', (int)'R', (int)'r', (int)'k', (int)'l', OF_KEY_END, OF_KEY_HOME}) {
            app->keyPressed(key);
            CHILD_CHECK_EQ(report, app->currentClipFolder, 0);
            CHILD_CHECK_EQ(report, app->browserLoading, 0);
            CHILD_CHECK_EQ(report, app->clipCount, 0);
        }
        // Whole frames are run as well, so the app must also keep going with no folder to show.
        for (int frame = 0; frame < 10; ++frame) ofStepFrameForTesting();
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Keys, EndWithFortyFiveClipsGivesAnEmptySecondPage) {
    std::string root = makeKeyData();
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        openFolder(app, folderNamed(app, "a"));
        CHILD_CHECK_EQ(report, app->clipCount, 45);
        app->keyPressed(OF_KEY_END);
        CHILD_CHECK_EQ(report, app->browserPage, 2);
        // Page 2 can be reached although it lists none of the 45 clips, and it still raises a load
        // request that update() has to work off.
        CHILD_CHECK_EQ(report, app->browserEntries, 0);
        for (int frame = 0; frame < 1000 && app->pageLoadRequest == 1; ++frame) app->update();
        CHILD_CHECK_EQ(report, app->pageLoadRequest, 0);
        app->keyPressed(OF_KEY_END);  // no third page
        CHILD_CHECK_EQ(report, app->browserPage, 2);
        // HOME and END act on the preferences screen too.
        app->keyPressed('U');
        CHILD_CHECK_EQ(report, (int)app->screenMode, (int)PreferencesScreen);
        // handleLayoutRequest() sets this back to LayoutNone, so it is read before another frame
        // runs.
        CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutPreferences);
        app->keyPressed(OF_KEY_HOME);
        CHILD_CHECK_EQ(report, app->browserPage, 1);
        app->keyPressed('U');  // no effect there
        app->keyPressed('H');
        CHILD_CHECK_EQ(report, (int)app->screenMode, (int)MainScreen);
        CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutMain);
        // The Tramova screen's 'n' returns to the main screen.
        app->screenMode = TramovaScreen;
        app->keyPressed('n');
        CHILD_CHECK_EQ(report, (int)app->screenMode, (int)MainScreen);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Keys, ConsoleTextReadsOneBoundedLine) {
    std::string root = makeKeyData();
    {
        FILE* input = std::fopen((root + "/stdin.txt").c_str(), "w");
        // This runs in the parent, before the child starts, so a failure ends the test at once.
        ASSERT_NE(input, nullptr);
        std::fputs("123456789012345678901234567890\r\nsecond\n", input);
        std::fclose(input);
    }
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // Replaces standard input in the child only; the test program keeps its own.
        if (!std::freopen("stdin.txt", "r", stdin)) return std::string("no input file");
        app->keyPressed('T');
        // 23 of the 30 digits are kept. The other seven and the line end must be read and dropped,
        // or the next 'T' would return "4567890" instead of "second".
        CHILD_CHECK_EQ(report, std::string(app->textBuffer), "12345678901234567890123");
        app->keyPressed('T');
        CHILD_CHECK_EQ(report, std::string(app->textBuffer), "second");
        // Console text does not switch on key entry, which is why the next 'T' is still a command
        // and not a typed letter.
        CHILD_CHECK_EQ(report, app->textEditMode, -1);
        app->keyPressed('T');  // end of input: returns at once, the text stays
        CHILD_CHECK_EQ(report, std::string(app->textBuffer), "second");
        ofStepFrameForTesting();
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// The folder-list pages under HOME and END, 'd' on the Tramova screen, SPACE on a layer with no
// clip, and the learn keys where they must not arm an input.
TEST(Keys, FolderListPagesTramovaFolderKeySpaceWithoutAClipAndIgnoredLearnKeys) {
    std::string root = makeKeyData();
    for (int f = 0; f < 21; ++f) makeFolder(root + "/data/_videos/z" + std::to_string(f));  // 24 folders: two list pages
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // The three named folders and 21 empty ones; the page numbers below depend on this total.
        CHILD_CHECK_EQ(report, app->videoFolderCount, 24);
        // HOME and END page through the clip-folder list while it is shown, and show it alone.
        app->showVideoFolderList();
        struct Step { int key; int page; } steps[] = {
            {OF_KEY_HOME, 1}, {OF_KEY_END, 2}, {OF_KEY_END, 2}, {OF_KEY_HOME, 1}, {OF_KEY_END, 2}};
        for (const Step& s : steps) {
            // Whether the page moved decides what happens to the audio list. The first END goes
            // from 1 to 2 and closes it (-1); the second stays on 2 and leaves it at 1.
            const int before = app->videoFolderListPage;
            app->audioFolderList = 1;  // a page change shows the clip-folder list alone
            app->keyPressed(s.key);
            CHILD_CHECK_EQ(report, app->videoFolderListPage, s.page);
            CHILD_CHECK_EQ(report, app->videoFolderList, 1);
            CHILD_CHECK_EQ(report, app->audioFolderList, s.page != before ? -1 : 1);
        }
        // 'd' on the Tramova screen shows the clip-folder list in place of the browser.
        app->screenMode = TramovaScreen;
        // Both flags start opposite to what is expected, so the key has to change each of them.
        app->clipBrowser = 1;
        app->videoFolderList = -1;
        app->keyPressed('d');
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        CHILD_CHECK_EQ(report, app->clipBrowser, -1);
        // F1..F6 arm nothing on the Tramova screen, nor while text is typed (they are typed instead).
        for (int f = 0; f < 6; ++f) app->keyPressed(OF_KEY_F1 + f);
        for (int f = 0; f < 6; ++f) CHILD_CHECK(report, !app->learnArmed[f]);
        app->screenMode = MainScreen;
        app->keyPressed('t');
        CHILD_CHECK_EQ(report, app->textEditMode, 1);
        for (int f = 0; f < 6; ++f) app->keyPressed(OF_KEY_F1 + f);
        for (int f = 0; f < 6; ++f) CHILD_CHECK(report, !app->learnArmed[f]);
        CHILD_CHECK_EQ(report, app->textLength, 6);
        // Stored like HOME above, as the low 8 bits of the key code.
        CHILD_CHECK_EQ(report, app->textBuffer[0], (char)(OF_KEY_F1 & 0xff));
        app->keyPressed(OF_KEY_RETURN);
        // Out of the text entry the same key arms its input (the checks above can fail).
        app->keyPressed(OF_KEY_F3);
        CHILD_CHECK(report, app->learnArmed[2]);
        // SPACE reverses the playing clip; on a layer with no clip it changes nothing.
        app->keyPressed('1');
        app->slotPlayers[0].reset(1);  // the slots' folder is drawn at random and may be empty
        // The slot now has a single player, so index 0 is the only valid clip.
        app->currentClip[0] = 0;
        app->slotPlayers[0].at(0)->loadMovie("data/_videos/c/c0.avi");
        ofVideoPlayer* clip = app->playingClip(0);
        CHILD_CHECK(report, clip != nullptr);
        if (clip) {
            app->layerSpeed[0] = 1.0f;
            clip->setSpeed(1.0f);
            app->keyPressed(' ');
            CHILD_CHECK_EQ(report, clip->getSpeed(), -1.0f);
            CHILD_CHECK_EQ(report, app->layerSpeed[0], -1.0f);
        }
        app->keyPressed('2');
        // Zero players leave layer 2 without a clip, and 1.5 would turn to -1.5 if SPACE acted
        // anyway.
        app->slotPlayers[1].reset(0);
        app->layerSpeed[1] = 1.5f;
        app->keyPressed(' ');
        CHILD_CHECK_EQ(report, app->layerSpeed[1], 1.5f);
        // Frames are run with the empty slot in place, so updating and drawing must cope with it
        // too.
        for (int frame = 0; frame < 3; ++frame) ofStepFrameForTesting();
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
