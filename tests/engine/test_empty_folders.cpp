// Empty or missing media folders: the program starts, shows grey cells and empty lists, and every
// operation of the media library runs without reading an entry that does not exist.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"

using namespace enginetest;

namespace {

// The order of the enumerators is the index into the name table in caseName. A new case needs a
// name at the same position there and an entry in the instantiation list, or it is misnamed or
// does not run.
enum class Emptiness { NoClipFolders, EmptyClipFolder, NoSoundFolders, NoSoundFolderAtAll, EmptyImages, NothingAtAll, StrayEntries };

// Returns the scratch root, not the data folder below it. The clip null.mov is written before the
// first early return, so it exists in every case, even NothingAtAll.
std::string makeData(Emptiness what) {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/interface");
    writeClip(data + "/interface/null.mov", 0xffff00);
    if (what == Emptiness::NothingAtAll) return root;
    if (what == Emptiness::StrayEntries) {
        // Entries that are no clips (a text file, a named pipe) and files where folders are expected.
        makeFolder(data + "/_videos/clips");
        writeClip(data + "/_videos/clips/a.avi", 0xff0000);
        run("echo text > " + shellQuote(data + "/_videos/clips/notes.txt"));
        // An ordinary blocking open of a named pipe waits until a writer appears, so code that
        // tried to read this entry as a clip would hang instead of failing.
        run("mkfifo " + shellQuote(data + "/_videos/clips/pipe"));
        run("echo text > " + shellQuote(data + "/_videos/stray.txt"));
        makeFolder(data + "/_audio");
        run("echo text > " + shellQuote(data + "/_audio/stray.txt"));
        makeFolder(data + "/_images");
        run("echo text > " + shellQuote(data + "/_images/fake.png"));
        return root;
    }
    makeFolder(data + "/_videos");
    // NoClipFolders leaves _videos itself empty, while EmptyClipFolder gives the list one folder
    // without a clip in it. The other cases that get this far have two clips to work with.
    if (what == Emptiness::EmptyClipFolder) {
        makeFolder(data + "/_videos/empty");
    } else if (what != Emptiness::NoClipFolders) {
        makeFolder(data + "/_videos/clips");
        writeClip(data + "/_videos/clips/a.avi", 0xff0000);
        writeClip(data + "/_videos/clips/b.avi", 0xff0000);
    }
    // Sound has three depths: no _audio folder, an _audio folder without subfolders, or one
    // subfolder holding one file.
    if (what != Emptiness::NoSoundFolderAtAll) makeFolder(data + "/_audio");
    if (what != Emptiness::NoSoundFolders && what != Emptiness::NoSoundFolderAtAll) {
        makeFolder(data + "/_audio/tones");
        writeSound(data + "/_audio/tones/a.wav");
    }
    makeFolder(data + "/_images");
    if (what != Emptiness::EmptyImages) writePicture(data + "/_images/p.png", 16, 16, "#00ff00");
    return root;
}

// Every press the media library reacts to, on every list and screen.
void pressEverything(testApp* app) {
    // The list is a sequence, not a set: each press acts on the screen and lists that the presses
    // before it left, so reordering entries changes what the later ones hit.
    const int presses[][2] = {
        {80, 20},   {100, 200}, {100, 400}, {15, 720},  {45, 720},  {300, 720},  // clip-folder list, picks, pages
        {110, 20},  {100, 200}, {100, 230}, {15, 720},                           // sound-folder list and picks
        {100, 205}, {100, 600},                                                 // sound-file rows
        {40, 225},  {110, 280}, {340, 690}, {15, 720},  {45, 720},              // browser cells, random folder, pages
        {380, 10},  {825, 10},  {825, 400}, {400, 30},  {830, 478}, {866, 478}, // layers, banks, pictures
        {45, 20},   {600, 70},  {40, 225},  {100, 205}, {10, 20},               // Tramova and back
        {150, 20},  {1500, 10},                                                 // preferences and back
    };
    for (const auto& p : presses) {
        app->mouseX = p[0];
        app->mouseY = p[1];
        app->mousePressed(p[0], p[1], 0);
        app->mouseReleased(p[0], p[1], 0);
        // A frame after each press lets the program run with the state that press left before the
        // next one alters it.
        ofStepFrameForTesting();
    }
}

std::string runScenario(Emptiness what) {
    Report report;
    if (!gltest::ensureContext()) return "no GL context";
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    // StrayEntries is not in this group because its folder does hold one real clip, a.avi, beside
    // the entries that are none.
    if (what == Emptiness::NoClipFolders || what == Emptiness::EmptyClipFolder || what == Emptiness::NothingAtAll) {
        CHILD_CHECK_EQ(report, app->clipCount, 0);
        CHILD_CHECK_EQ(report, app->browserEntries, 0);
        CHILD_CHECK_EQ(report, app->browserPlayers.count, 0);
        for (int s = 0; s < 16; ++s) {
            CHILD_CHECK_EQ(report, app->slotPlayers[s].count, 0);
            CHILD_CHECK(report, app->slotClip(s) == nullptr);
        }
        for (int layer = 0; layer < 4; ++layer) CHILD_CHECK(report, app->playingClip(layer) == nullptr);
    }
    if (what == Emptiness::NoSoundFolders || what == Emptiness::NoSoundFolderAtAll || what == Emptiness::NothingAtAll) {
        CHILD_CHECK_EQ(report, app->audioFolderCount, 0);
        CHILD_CHECK_EQ(report, app->audioFileCount, 0);
    }
    if (what == Emptiness::EmptyImages || what == Emptiness::NothingAtAll) CHILD_CHECK_EQ(report, app->imageCount, 0);

    // The whole video layer set on, every panel shown in turn, operations called directly.
    for (int i = 0; i < 8; ++i) app->layerOn[i] = 1;
    app->layerOn[4] = -1;  // no camera on the test machines
    for (int frame = 0; frame < 100; ++frame) ofStepFrameForTesting();
    pressEverything(app);
    // No case makes more than one folder under _videos, so index 5 lies past the list every time,
    // and index 0 does too when there is no folder.
    app->currentClipFolder = 0;
    app->openClipFolder();
    app->currentClipFolder = 5;
    app->openClipFolder();
    // The browser has 45 cells and the fullest folder holds two clips, so page 2 has nothing to
    // show.
    app->browserPage = 2;
    app->requestBrowserPage();
    app->audioListPick = 0;
    app->openAudioFolder();
    app->pickAudioFile(0);
    app->pauseAllSlotClips();
    app->pauseSelectedLayerClip();
    app->resumeSelectedLayerClip();
    app->openClipInSelectedSlot(0);
    app->screenMode = TramovaScreen;
    for (int frame = 0; frame < 30; ++frame) ofStepFrameForTesting();
    app->screenMode = PreferencesScreen;
    for (int frame = 0; frame < 30; ++frame) ofStepFrameForTesting();
    app->screenMode = MainScreen;
    app->videoFolderList = 1;
    app->audioFolderList = 1;
    app->audioFileList = 1;
    app->clipBrowser = 1;
    // Counts the frames already stepped: 100 at the start, 30 for the 30 presses, and 30 on each
    // of the two other screens. That leaves 110 to reach 300.
    int remaining = 300 - 100 - 30 - 30 - 30;
    for (int frame = 0; frame < remaining; ++frame) ofStepFrameForTesting();
    CHILD_CHECK(report, ofGetFrameNum() >= 300);

    // The browser's cells are grey when the folder has no clip.
    if (app->clipCount == 0) {
        gltest::beginDirectFrame();
        // The pointer lies inside the first cell, which is sampled at (42, 224), so a hovered
        // empty cell must be grey as well.
        app->mouseX = 40;
        app->mouseY = 225;
        app->drawBrowserSection();
        for (int cell = 0; cell < 45; ++cell) {
            // Samples a point inside each cell of a five-column grid with a pitch of 70 by 54
            // pixels. Cell 7 is column 2, row 1, so it is read at x = 10 + 140 + 32 = 182 and y =
            // 200 + 54 + 24 = 278.
            gltest::Pixel p = gltest::readPixel(10 + 70 * (cell % 5) + 32, 200 + 54 * (cell / 5) + 24);
            if (!gltest::isNear(p, 51, 51, 51, 2)) report.text << "cell " << cell << " is not grey: " << p << "\n";
        }
    }
    return report.str();
}

}  // namespace

class EmptyFolders : public ::testing::TestWithParam<Emptiness> {};

TEST_P(EmptyFolders, ThreeHundredFramesRunClean) {
    std::string root = makeData(GetParam());
    Emptiness what = GetParam();
    // The folders are made before the child starts, and the lambda holds its own copy of the case.
    ChildResult result = runInChild(root, [what] { return runScenario(what); }, 240);
    EXPECT_CHILD_PASSED(result);
}

std::string caseName(const ::testing::TestParamInfo<Emptiness>& info) {
    static const char* const names[] = {"NoClipFolders",      "EmptyClipFolder", "NoSoundFolders",
                                        "NoSoundFolderAtAll", "EmptyImages",     "NothingAtAll",
                                        "StrayEntries"};
    // GoogleTest builds the test names from these strings, so they must be unique and free of
    // spaces and punctuation.
    return names[(int)info.param];
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyFolders,
                         ::testing::Values(Emptiness::NoClipFolders, Emptiness::EmptyClipFolder, Emptiness::NoSoundFolders,
                                           Emptiness::NoSoundFolderAtAll, Emptiness::EmptyImages, Emptiness::NothingAtAll,
                                           Emptiness::StrayEntries),
                         caseName);
