// Set-up: the state right after set-up, where the slots' clips come from, the picture and font
// tables, the splash frames and the forwarding of drags and releases.
// needs: test_data
#include "binding_test_support.h"
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "ofxGui.h"
#include "testApp.h"
#include "wait_until.h"

#include <fstream>
#include <set>

using namespace enginetest;

namespace {

// Three clip folders of distinct sizes and colours, one sound folder, two pictures and a stray file.
std::string makeSetupData() {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    // The three sizes 3, 5 and 7 differ, so a clip count alone tells which folder was opened, and
    // the colours fill one channel each, so a decoded frame tells it too. The browser test
    // compares both. A new folder needs its own size, its own pure channel and a matching line in
    // folderColour.
    struct Folder {
        const char* name;
        int clips;
        unsigned colour;
    } folders[] = {{"reds", 3, 0xff0000}, {"greens", 5, 0x00ff00}, {"blues", 7, 0x0000ff}};
    for (const Folder& folder : folders) {
        makeFolder(data + "/_videos/" + folder.name);
        for (int i = 0; i < folder.clips; ++i) {
            writeClip(data + "/_videos/" + folder.name + "/clip" + std::to_string(i) + ".avi", folder.colour);
        }
    }
    // Three files go into this folder but the set-up test expects audioFileCount 2, so notes.txt
    // must be dropped by the listing. readme.txt does the same for the pictures and imageCount.
    makeFolder(data + "/_audio/tones");
    writeSound(data + "/_audio/tones/a.wav");
    writeSound(data + "/_audio/tones/b.wav");
    run("touch " + shellQuote(data + "/_audio/tones/notes.txt"));
    makeFolder(data + "/_images");
    writePicture(data + "/_images/one.png", 32, 24, "#ff0000");
    writePicture(data + "/_images/two.jpg", 32, 24, "#00ff00");
    run("touch " + shellQuote(data + "/_images/readme.txt"));
    makeFolder(data + "/interface");
    // Both pictures have the size of the control screen and flat colours that differ clearly, so
    // one pixel shows which of the two was drawn last. The splash test reads exactly that.
    writePicture(data + "/interface/splashScreen.png", 1024, 768, "#ff00ff");
    writePicture(data + "/interface/interface.png", 1024, 768, "#204060");
    return root;
}

// The dominant colour channel of a clip's current frame: 0 red, 1 green, 2 blue, -1 no frame.
int frameColour(ofVideoPlayer* player) {
    // A missing player and a player without a frame both give -1, which no real channel index
    // equals.
    if (!player) return -1;
    // A freshly opened clip may have no frame yet, so the helper waits up to the patient limit and
    // passes idleMovie as the step that lets the player move on meanwhile. If the limit runs out,
    // the null check below turns it into -1 instead of a crash.
    waiting::waitUntil([&] { return player->getPixels() != nullptr; }, waiting::kPatientSeconds, [&] { player->idleMovie(); });
    unsigned char* pixels = player->getPixels();
    if (!pixels) return -1;
    // Byte offset of the middle pixel in tightly packed RGB rows. For a 160 x 120 frame it is (60
    // * 160 + 80) * 3 = 29040, with red there, green at 29041 and blue at 29042.
    int centre = ((player->getHeight() / 2) * player->getWidth() + player->getWidth() / 2) * 3;
    int best = 0;
    // The channels are compared with each other and not with fixed values, so the small colour
    // shifts of video coding do not matter. The comparison is strict: on a tie the lower channel
    // stays, and a black frame counts as 0.
    for (int c = 1; c < 3; ++c) {
        if (pixels[centre + c] > pixels[centre + best]) best = c;
    }
    return best;
}

// Index of the colour channel that the folder of that name was made in.
int folderColour(const std::string& path) {
    // The numbers must agree with frameColour's channel order, because the tests compare the two
    // results directly. An unknown name gives -1, the same value as a missing frame, which is why
    // the callers also check isLoaded.
    if (path.find("reds") != std::string::npos) return 0;
    if (path.find("greens") != std::string::npos) return 1;
    if (path.find("blues") != std::string::npos) return 2;
    return -1;
}

}  // namespace

// The app is set up in a child process and no frame is stepped, so the values are those that
// set-up itself leaves. Each failed check adds to the report, which lets one run show several
// wrong values.
TEST(Setup, StateRightAfterSetup) {
    std::string root = makeSetupData();
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        // Layer switches hold 1 for on and -1 for off, not 0. Index 0 is layer 1, the one layer
        // that starts switched on.
        CHILD_CHECK_EQ(report, app->layerOn[0], 1);
        for (int i = 1; i < 8; ++i) CHILD_CHECK_EQ(report, app->layerOn[i], -1);
        for (int i = 0; i < 8; ++i) {
            CHILD_CHECK_EQ(report, app->layerOpacity[i], 1.0f);
            CHILD_CHECK_EQ(report, app->layerTint[0][i], 1.0f);
            CHILD_CHECK_EQ(report, app->layerTint[1][i], 1.0f);
            CHILD_CHECK_EQ(report, app->layerTint[2][i], 1.0f);
            CHILD_CHECK_EQ(report, app->layerComposite[i], 0);
            CHILD_CHECK_EQ(report, app->layerInvert[i], -1);
        }
        for (int i = 0; i < 4; ++i) {
            CHILD_CHECK_EQ(report, app->bank[i], 0);
            CHILD_CHECK_EQ(report, app->autoNextBank[i], -1);
            CHILD_CHECK_EQ(report, app->layerSpeed[i], 1.0f);
            CHILD_CHECK_EQ(report, app->layerVolume[i], 1.0f);
        }
        CHILD_CHECK_EQ(report, app->selectedLayer, 1);
        CHILD_CHECK_EQ(report, app->language, 'P');
        CHILD_CHECK_EQ(report, app->outputWidth, 640);
        CHILD_CHECK_EQ(report, app->outputHeight, 480);
        // The request for the main layout is still waiting here because the first frame has not
        // run. Stepping a single frame would already turn it into LayoutNone, as the handler test
        // further down relies on.
        CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutMain);
        CHILD_CHECK_EQ(report, (int)app->screenMode, (int)MainScreen);
        // This is the length of "data/". The browser test adds 1 to it to cut the underscore of a
        // folder name as well.
        CHILD_CHECK_EQ(report, app->dataPrefixLength, 5);
        CHILD_CHECK_EQ(report, app->previewMonitor, 1);
        CHILD_CHECK_EQ(report, app->outputMirrorView, 0);
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        CHILD_CHECK_EQ(report, app->videoFolderList, -1);
        CHILD_CHECK_EQ(report, app->audioFolderList, -1);
        CHILD_CHECK_EQ(report, app->audioFileList, -1);
        CHILD_CHECK_EQ(report, app->browserPage, 1);
        CHILD_CHECK_EQ(report, app->browserOriginX, 10);
        CHILD_CHECK_EQ(report, app->browserOriginY, 200);
        // Nothing is left to load although no frame has run: set-up opens the first browser page
        // completely, where a folder opened later loads over several updates.
        CHILD_CHECK_EQ(report, app->browserLoading, 0);
        CHILD_CHECK_EQ(report, app->pageLoadRequest, 0);
        CHILD_CHECK_EQ(report, app->audioTarget, 1);
        // Building the string stops at the first zero, so this proves 22 dots followed by a
        // terminator. The two checks below look at the bytes at 22 and 23 themselves, so the
        // buffer has to hold at least 24 characters.
        CHILD_CHECK_EQ(report, std::string(app->textBuffer), std::string(22, '.'));
        CHILD_CHECK_EQ(report, app->textBuffer[22], 0);
        CHILD_CHECK_EQ(report, app->textBuffer[23], 0);
        CHILD_CHECK_EQ(report, app->textX, 10);
        CHILD_CHECK_EQ(report, app->textY, 300);
        CHILD_CHECK_EQ(report, app->textFont, 1);
        CHILD_CHECK_EQ(report, app->textEditMode, -1);
        // Either axis is accepted, so the test does not depend on which one a start comes up with.
        CHILD_CHECK(report, app->model3DAxis == 0 || app->model3DAxis == 1);
        CHILD_CHECK_EQ(report, app->model3DScale, 1.0f);
        // Media listings: the stray files are no picture and no sound.
        CHILD_CHECK_EQ(report, app->imageCount, 2);
        CHILD_CHECK_EQ(report, app->videoFolderCount, 3);
        CHILD_CHECK_EQ(report, app->audioFolderCount, 1);
        CHILD_CHECK_EQ(report, app->audioFileCount, 2);
        // The grab texture has to match outputWidth and outputHeight checked above, so a change of
        // the default output size must be made in both places.
        CHILD_CHECK_EQ(report, app->screenGrabTexture.getWidth(), 640);
        CHILD_CHECK_EQ(report, app->screenGrabTexture.getHeight(), 480);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Setup, BrowserShowsFirstFolderWhileSlotsPlayTheRandomFolder) {
    std::string root = makeSetupData();
    // Several starts: the slots' folder is drawn at random, the browser's is always folder 0.
    // Six starts at least, more while every start drew the same folder (twenty that all drew the
    // same of three folders would be a 1 in 10^9 event).
    std::set<int> slotFolders;
    // The set collects the folder of each start. If starts 0 to 5 all gave folder 1, the size is
    // still 1 and start 6 runs; if that gives folder 2, the size becomes 2 and the loop ends at
    // start 7.
    for (int start = 0; start < 6 || (slotFolders.size() < 2 && start < 20); ++start) {
        ChildResult result = runInChild(root, [] {
            Report report;
            if (!gltest::ensureContext()) return std::string("no GL context");
            testApp* app = new testApp();
            ofRunAppForTesting(app);
            // The test lists the folders itself, so the expected counts and paths do not come from
            // the app's own lists. The indexes are comparable because both sides list the same
            // directory.
            ofxDirList folders;
            int count = folders.listDir("_videos");
            CHILD_CHECK_EQ(report, count, 3);
            CHILD_CHECK_EQ(report, app->currentClipFolder, 0);
            ofxDirList first;
            int firstCount = first.listDir(folders.getPath(0));
            // These counts would be 3, 5 or 7, depending on which folder is listed first. All of
            // them fit on one page, so the page's entries equal the folder's clips.
            CHILD_CHECK_EQ(report, app->clipCount, firstCount);
            CHILD_CHECK_EQ(report, app->browserEntries, firstCount);
            CHILD_CHECK_EQ(report, app->browserPlayers.count, firstCount);
            for (int i = 0; i < app->browserPlayers.count; ++i) {
                CHILD_CHECK(report, app->browserPlayers.at(i)->isLoaded());
                CHILD_CHECK_EQ(report, frameColour(app->browserPlayers.at(i)), folderColour(folders.getPath(0)));
            }
            // The folder the slots were filled from is kept apart from currentClipFolder, which
            // belongs to the browser. The two may be equal by chance, so the test does not demand
            // that they differ.
            int chosen = app->slotClipFolder;
            CHILD_CHECK(report, chosen >= 0 && chosen < 3);
            ofxDirList slotFolder;
            int slotCount = slotFolder.listDir(folders.getPath(chosen));
            // Sixteen slots are four banks of four layers; the slot of a layer is bank * 4 +
            // layer, counted from 0.
            for (int s = 0; s < 16; ++s) {
                CHILD_CHECK_EQ(report, app->currentClip[s], 0);
                CHILD_CHECK_EQ(report, app->slotPlayers[s].count, slotCount);
                ofVideoPlayer* first = app->slotPlayers[s].at(0);
                CHILD_CHECK(report, first && first->isLoaded());
                CHILD_CHECK_EQ(report, frameColour(first), folderColour(folders.getPath(chosen)));
                // A slot gets a player for every clip of its folder, but set-up opens just the
                // first. With the 7-clip folder that leaves six players per slot, 96 in all,
                // present but not loaded.
                for (int i = 1; i < app->slotPlayers[s].count; ++i) {
                    CHILD_CHECK(report, !app->slotPlayers[s].at(i)->isLoaded());
                }
            }
            // Layer 1 starts on bank 0, so it plays slot 0 * 4 + 0 = 0.
            CHILD_CHECK(report, app->playingClip(0) == app->slotPlayers[0].at(0));
            // The folder-name line shows folder 0 without "data/" and the underscore.
            std::string name = app->shownPath(app->videoFolderDir, app->videoFolderCount, 0, app->dataPrefixLength + 1);
            // The cut is 5 + 1 = 6 characters: a path such as "data/_videos/reds" is shown as
            // "videos/reds".
            CHILD_CHECK_EQ(report, name, "videos/" + folders.getName(0));
            report.text << "";
            std::string out = report.str();
            // The report also carries a result back to the parent: a clean run returns "folder 2"
            // for example, a failed one its messages. The parent therefore can't use the usual
            // check for an empty report and tests the pieces by hand.
            return out.empty() ? "folder " + std::to_string(chosen) : out;
        });
        ASSERT_TRUE(result.finished);
        ASSERT_EQ(result.exitCode, 0);
        // rfind with position 0 matches only at the start of the text. The assertion has to come
        // before the conversion below, which would throw on a report of messages; the prefix is
        // seven characters long, so substr(7) leaves the number.
        ASSERT_EQ(result.report.rfind("folder ", 0), 0u) << result.report;
        slotFolders.insert(std::stoi(result.report.substr(7)));
    }
    EXPECT_GE(slotFolders.size(), 2u) << "the slots' folder never changed between starts";
}

TEST(Setup, SplashCoversTheControlScreenInFramesZeroTo83Only) {
    std::string root = makeSetupData();
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        // Frame 0 is the first step after set-up, so the splash is expected for 84 steps. The loop
        // goes on to frame 86 to see that it stays away once it has gone.
        for (int frame = 0; frame <= 86; ++frame) {
            ofStepFrameForTesting();
            gltest::Pixel p = gltest::readPixel(700, 700);
            bool splash = gltest::isNear(p, 255, 0, 255, 4);
            if (frame <= 83 && !splash) report.text << "frame " << frame << " shows no splash: " << p << "\n";
            if (frame >= 84 && splash) report.text << "frame " << frame << " still shows the splash\n";
            // Missing splash is not enough from frame 84 on: an empty screen would pass that
            // check. The pixel must show the colour of interface.png.
            if (frame >= 84 && !gltest::isNear(p, 0x20, 0x40, 0x60, 4)) {
                report.text << "frame " << frame << " shows no interface picture: " << p << "\n";
            }
        }
        // Output region (layer 1 on) is not covered by the splash.
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// Moves, key releases, resizes, drags and releases act on no engine region: only a press does.
TEST(Setup, HandlersOtherThanAPressLeaveTheEngineAlone) {
    std::string root = makeSetupData();
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        // The first frame uses up the layout request left by set-up. Without it the LayoutNone
        // check at the end would fail whatever the handlers did.
        ofStepFrameForTesting();
        // Each pointer position lies on a region a press would act on.
        struct Place { int x, y; } places[] = {
            {380, 200},  // layer 2's switch
            {540, 404},  // layer 3's bank 2
            {820, 35},   // the light-painting icon
            {45, 20},    // the Tramova icon
        };
        for (const Place& p : places) {
            // The stored pointer is set along with the arguments because a handler may read either
            // one, as the release handler does. This way neither source can hide an action.
            app->mouseX = p.x;
            app->mouseY = p.y;
            app->mouseMoved(p.x, p.y);
            app->mouseDragged(p.x, p.y, 0);
            // Both overloads are called, with and without arguments. The position also serves as a
            // window size below, where any number will do.
            app->mouseReleased(p.x, p.y, 0);
            app->mouseReleased();
            app->keyReleased(OF_KEY_BACKSPACE);
            app->windowResized(p.x, p.y);
            app->noOp();
        }
        // Every place has its own trace: the switch would change layerOn[1], the bank band
        // bank[2], the icon lightPainting, and the Tramova icon both screenMode and layoutRequest.
        // The first three would also move selectedLayer away from 1.
        CHILD_CHECK_EQ(report, app->layerOn[1], -1);
        CHILD_CHECK_EQ(report, app->bank[2], 0);
        CHILD_CHECK_EQ(report, app->selectedLayer, 1);
        CHILD_CHECK(report, !app->lightPainting);
        CHILD_CHECK_EQ(report, (int)app->screenMode, (int)MainScreen);
        CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutNone);
        // The same places pressed do act (the check above is not vacuous).
        app->mousePressed(380, 200, 0);
        CHILD_CHECK_EQ(report, app->layerOn[1], 1);
        ofStepFrameForTesting();
        // The font box steps 1 .. 6 and wraps to 1.
        app->textFont = 1;
        // Seven calls starting at font 1 pass the end of the range and go one step past the wrap,
        // so a font 0 or 7 would show up.
        for (int expected : {2, 3, 4, 5, 6, 1, 2}) {
            app->nextTextFont();
            CHILD_CHECK_EQ(report, app->textFont, expected);
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// Set-up steps after the set-up layout's load put back their own values over what the layout
// announced; the values set before the load keep the layout's.
TEST(Setup, LaterStepsOverrideWhatTheSetupLayoutAnnounced) {
    std::string root = makeSetupData();
    // The file must be there before the child starts, since set-up loads it. Each slider value
    // differs from what set-up would give, for example 50 against 10 for text x and 0.3 against 1
    // for the opacity, so the checks can tell whose value won.
    std::ofstream(root + "/data/ofxGui.xml") << bindingtest::layoutText({
        bindingtest::slider(16, 0, 1, 0.3f),     // layer 1 opacity: set before the load, so it holds
        bindingtest::slider(83, 0, 100, 50),     // text x: set again after the load
        bindingtest::slider(193, 0, 100, 50),    // text y
        bindingtest::slider(48, 0, 480, 120),    // layer 1 step timer
        bindingtest::slider(56, 0, 480, 120),    // layer 1 blink timer
        bindingtest::slider(81, 0, 480, 120),    // 3D scale timer
        bindingtest::slider(199, 0, 1, 0.5f),    // light-painting time
        bindingtest::slider(200, 0, 1, 0.5f),    // light-painting stretch x
        bindingtest::slider(201, 0, 1, 0.5f),    // stretch y
        bindingtest::slider(202, 0, 1, 0.5f),    // stretch speed: no later step sets it
    });
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        // The set-up layout must still be the loaded one. No frame is stepped, so the main layout
        // that set-up asked for has not been tried yet and can't have touched these values.
        CHILD_CHECK_EQ(report, app->gui->context->layoutFileName, std::string("ofxGui.xml"));
        CHILD_CHECK_EQ(report, app->layerOpacity[0], 0.3f);
        CHILD_CHECK_EQ(report, app->textX, 10);
        CHILD_CHECK_EQ(report, app->textY, 300);
        // The layout announced 120 for these timers, so a period of 0 shows that the later step
        // ran after the load. Moving the load behind those steps would leave the layout's values
        // in place.
        CHILD_CHECK_EQ(report, app->stepTimer[0].period, (uint64_t)0);
        CHILD_CHECK_EQ(report, app->blinkTimer[0].period, (uint64_t)0);
        CHILD_CHECK_EQ(report, app->scale3DTimer.period, (uint64_t)0);
        CHILD_CHECK_EQ(report, app->lightPaintTime, (uint64_t)0);
        CHILD_CHECK_EQ(report, app->lightPaintStretchX, 0.0f);
        CHILD_CHECK_EQ(report, app->lightPaintStretchY, 0.0f);
        CHILD_CHECK_EQ(report, app->lightPaintStretchSpeed, 0.5f);  // no later step sets it: the layout's value holds
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// Every interface picture member holds the file of its name: each file gets its own width.
// Each picture member holds the file of its name, and its texture is made at set-up, not at the
// first showing of its screen.
TEST(Setup, EachPictureMemberHoldsTheFileOfItsNameAndItsTextureFromTheStart) {
    std::string root = makeSetupData();
    // The order is the link between file and member: stems[i] is compared with members[i] further
    // down, so a new picture goes into both lists at the same index and raises the count in both
    // loops. The array is static so that the lambda can use it without a capture.
    static const char* const stems[] = {
        "interface",         "interfaceTR",          "interfaceLayers",       "interfaceNeutralLayers", "layerOutlineA",
        "layerOutlineB",     "splashScreen",         "helpScreen_Port",       "helpScreen_Eng",         "prefScreen_Port",
        "prefScreen_Eng",    "iconMain",             "iconFolder",            "iconRandom",             "iconAudio",
        "iconLightPaintOn",  "iconLightPaintOff",    "iconLightPaintFeedOn",  "iconLightPaintFeedOff",  "iconMirrorOn",
        "iconMirrorOff",     "iconTramova",          "iconHelp",              "iconAudioFile",          "iconPageActive",
        "iconPageNotActive", "TRiconPlay"};
    for (int i = 0; i < 27; ++i) {
        // The width is the file's mark: "interface" is 10 wide and "TRiconPlay", at index 26, is
        // 36 wide. If the two mirror icons were swapped, the member at index 19 would be 30 wide
        // instead of 29. The interface and splash pictures made earlier are overwritten here.
        writePicture(root + "/data/interface/" + stems[i] + ".png", 10 + i, 4, "#808080");
    }
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        const ofImage* members[] = {
            &app->interface,         &app->interfaceTR,          &app->interfaceLayers,      &app->interfaceNeutralLayers,
            &app->layerOutlineA,     &app->layerOutlineB,        &app->splashScreen,         &app->helpScreen_Port,
            &app->helpScreen_Eng,    &app->prefScreen_Port,      &app->prefScreen_Eng,       &app->iconMain,
            &app->iconFolder,        &app->iconRandom,           &app->iconAudio,            &app->iconLightPaintOn,
            &app->iconLightPaintOff, &app->iconLightPaintFeedOn, &app->iconLightPaintFeedOff, &app->iconMirrorOn,
            &app->iconMirrorOff,     &app->iconTramova,          &app->iconHelp,             &app->iconAudioFile,
            &app->iconPageActive,    &app->iconPageNotActive,    &app->TRiconPlay};
        for (int i = 0; i < 27; ++i) {
            if (members[i]->getWidth() != 10 + i) {
                report.text << stems[i] << " holds a picture " << members[i]->getWidth() << " wide\n";
            }
            // No frame has been stepped, so a texture found here was made during set-up. The
            // allocation is tested first, and a texture of another size fails as well.
            if (!members[i]->tex.bAllocated() || members[i]->tex.getWidth() != 10 + i) {
                report.text << stems[i] << " has no texture of its size after set-up\n";
            }
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// Every font member holds its file at its size, and only the first is drawn without antialiasing.
TEST(Setup, EachFontMemberHoldsItsFileAtItsSize) {
    std::string root = makeSetupData();
    // The star stands outside the quoted part so that the shell expands it; inside the quotes it
    // would be taken as a literal file name.
    run("cp " + shellQuote(ONDALUZ_TEST_DATA) + "/*.ttf " + shellQuote(root + "/data/"));
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        struct Font {
            const ofTrueTypeFont* member;
            const char* file;
            int size;
            bool antialiased;
        } fonts[] = {{&app->fontVerdana8, "verdana.ttf", 8, false},    {&app->fontVerdana11, "verdana.ttf", 11, true},
                     {&app->fontArial18, "arial.ttf", 18, true},       {&app->fontArial64, "arial.ttf", 64, true},
                     {&app->fontAriblk18, "ariblk.ttf", 18, true},     {&app->fontAriblk48, "ariblk.ttf", 48, true},
                     {&app->fontAriblk64, "ariblk.ttf", 64, true},     {&app->fontAriblk72, "ariblk.ttf", 72, true},
                     {&app->fontAsimov18, "asimov.ttf", 18, true},     {&app->fontAsimov64, "asimov.ttf", 64, true},
                     {&app->fontGoodtime18, "goodtime.ttf", 18, true}, {&app->fontGoodtime64, "goodtime.ttf", 64, true},
                     {&app->fontGreek18, "greek.ttf", 18, true},       {&app->fontGreek64, "greek.ttf", 64, true},
                     {&app->fontSteppes18, "steppes.ttf", 18, true},   {&app->fontSteppes64, "steppes.ttf", 64, true},
                     {&app->fontTimesbd18, "timesbd.ttf", 18, true},   {&app->fontTimesbd64, "timesbd.ttf", 64, true}};
        // A wide capital, a letter below the baseline, a digit and others, so that a wrong file or
        // size changes the measured width or height.
        const std::string sample = "Wgm0A";
        for (const Font& f : fonts) {
            ofTrueTypeFont reference;
            // The reference is loaded from the same file in the same process, so the test needs no
            // fixed pixel sizes that could differ between machines.
            reference.loadFont(f.file, f.size, f.antialiased, true, false);
            // Checked on its own because a member and a reference that both failed to load could
            // measure the same.
            CHILD_CHECK(report, f.member->isLoaded());
            if (f.member->stringWidth(sample) != reference.stringWidth(sample) ||
                f.member->stringHeight(sample) != reference.stringHeight(sample)) {
                report.text << f.file << " " << f.size << ": the member measures " << f.member->stringWidth(sample)
                            << " x " << f.member->stringHeight(sample) << ", the file " << reference.stringWidth(sample)
                            << " x " << reference.stringHeight(sample) << "\n";
            }
        }
        // The 8-point font draws pure white or black pixels; the 11-point font has grey edges.
        auto greyPixels = [](const ofTrueTypeFont& font) {
            // Measurements say little about antialiasing, so this helper draws the text and counts
            // the pixels that are neither dark nor bright.
            gltest::beginDirectFrame();
            glDisable(GL_BLEND);
            ofSetColor(255, 255, 255);
            font.drawString("WWWWMMMM", 20, 40);
            int grey = 0;
            // The baseline is at y 40, so the rows 20 to 43 take in the letters and a little below
            // them. The box is 100 x 24 = 2400 pixels, each read on its own.
            for (int y = 20; y < 44; ++y) {
                for (int x = 20; x < 120; ++x) {
                    gltest::Pixel p = gltest::readPixel(x, y);
                    // The comparison adds 1 or 0. Red alone is enough because the text is drawn in
                    // white; values of 20 and below or 235 and above count as pure.
                    grey += p.r > 20 && p.r < 235;
                }
            }
            return grey;
        };
        CHILD_CHECK_EQ(report, greyPixels(app->fontVerdana8), 0);
        CHILD_CHECK(report, greyPixels(app->fontVerdana11) > 0);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// A panel that records the drags and releases the manager hands it.
struct RecordingPanel : ofxGuiPanel {
    // The starting -1 is no position or button used in the test, so an event that never arrives
    // fails the checks instead of matching by luck.
    int dragX = -1, dragY = -1, dragButton = -1;           // the last drag
    int releaseX = -1, releaseY = -1, releaseButton = -1;  // the last release
    bool mouseDragged(int x, int y, int button) override {
        dragX = x;
        dragY = y;
        dragButton = button;
        return false;
    }
    bool mouseReleased(int x, int y, int button) override {
        releaseX = x;
        releaseY = y;
        releaseButton = button;
        return false;
    }
};

TEST(Setup, DragsReachTheGuiAsTheyComeAndReleasesAtTheStoredPointerWithButtonZero) {
    std::string root = makeSetupData();
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        ofStepFrameForTesting();
        CHILD_CHECK(report, app->gui != nullptr);
        if (!app->gui) return report.str();
        // The test's own panel goes to the front of the manager's list, and the erase at the end
        // takes out the first entry, so nothing may be inserted before it in between.
        RecordingPanel* panel = new RecordingPanel();  // never deleted, like every GUI object
        app->gui->panels.insert(app->gui->panels.begin(), panel);
        app->gui->setActive(true);
        // Three different numbers, so swapped coordinates or a replaced button would be noticed.
        app->mouseDragged(120, 110, 2);
        CHILD_CHECK_EQ(report, panel->dragX, 120);
        CHILD_CHECK_EQ(report, panel->dragY, 110);
        CHILD_CHECK_EQ(report, panel->dragButton, 2);
        app->mouseX = 300;
        app->mouseY = 400;
        // The arguments differ from the stored pointer in every value: the panel must see (300,
        // 400) with button 0 and not (500, 600) with button 2. Code that wants a release at a
        // certain place has to set mouseX and mouseY first.
        app->mouseReleased(500, 600, 2);
        CHILD_CHECK_EQ(report, panel->releaseX, 300);
        CHILD_CHECK_EQ(report, panel->releaseY, 400);
        CHILD_CHECK_EQ(report, panel->releaseButton, 0);
        app->gui->panels.erase(app->gui->panels.begin());
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Setup, EachScreenDrawsItsControlScreenAndTheBrowserOnlyOnMainAndTramova) {
    std::string root = makeSetupData();
    std::string data = root + "/data";
    writePicture(data + "/interface/prefScreen_Port.png", 1024, 768, "#603000");
    writePicture(data + "/interface/prefScreen_Eng.png", 1024, 768, "#006030");
    writePicture(data + "/interface/interfaceTR.png", 1024, 768, "#300060");
    // The splash covers the control screen up to frame 83 and this test steps only four frames, so
    // with the file in place every probe would read the splash colour.
    run("rm " + shellQuote(data + "/interface/splashScreen.png"));
    // The clock and the status line are text, and the data folder has no font of its own; without
    // this file their pixels could not be found.
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/verdana.ttf") + " " + shellQuote(data + "/"));
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        // The pointer is kept outside the window, away from the pixels that are read.
        app->mouseX = -1;
        app->mouseY = -1;
        struct Case {
            ScreenMode mode;
            char language;
            int r, g, b;       // the control screen's picture
            bool browser;      // the browser's cells are drawn
        } cases[] = {{MainScreen, 'P', 0x20, 0x40, 0x60, true},      {PreferencesScreen, 'P', 0x60, 0x30, 0x00, false},
                     {PreferencesScreen, 'E', 0x00, 0x60, 0x30, false}, {TramovaScreen, 'P', 0x30, 0x00, 0x60, true}};
        for (const Case& c : cases) {
            // The mode is set directly and not by a press on the top bar, so the test covers
            // drawing alone. The two preferences cases differ only in the language, which picks
            // the picture.
            app->screenMode = c.mode;
            app->language = c.language;
            ofStepFrameForTesting();
            gltest::Pixel picture = gltest::readPixel(700, 700);
            if (!gltest::isNear(picture, c.r, c.g, c.b, 4)) {
                report.text << "screen " << c.mode << c.language << " shows " << picture << " at (700, 700)\n";
            }
            // Cell 44 lies past the last clip of every folder: grey where the browser is drawn.
            gltest::Pixel cell = gltest::readPixel(10 + 70 * 4 + 32, 200 + 54 * 8 + 24);
            // Cell 44 is row 8, column 4 of a grid five cells wide. With the browser's origin at
            // (10, 200) and steps of 70 and 54, the probe lands at (322, 656). The largest folder
            // has 7 clips, so the cell is empty whichever folder is shown.
            bool grey = gltest::isNear(cell, 51, 51, 51, 2);
            // The comparison works both ways: a browser missing from the main screen fails, and so
            // does one drawn on the preferences screen.
            if (grey != c.browser) report.text << "screen " << c.mode << ": browser drawn " << grey << "\n";
            // The clock (190, 190, 190) and the status line (180, 180, 180) go with the browser.
            auto anyPixel = [](int x0, int x1, int y0, int y1, int level) {
                // The text changes from run to run, so the area is searched for one pixel of the
                // right grey instead of reading a fixed point. The match is exact because the two
                // levels, 180 and 190, lie close together.
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if (gltest::isNear(gltest::readPixel(x, y), level, level, level, 0)) return true;
                return false;
            };
            const bool clock = anyPixel(302, 360, 752, 764, 190);
            const bool status = anyPixel(8, 40, 752, 765, 180);
            if (clock != c.browser) report.text << "screen " << c.mode << ": clock drawn " << clock << "\n";
            if (status != c.browser) report.text << "screen " << c.mode << ": status line drawn " << status << "\n";
        }
        // The progressive load goes on on every screen.
        for (ScreenMode mode : {PreferencesScreen, TramovaScreen}) {
            // The loop calls update alone, without drawing, so the load must move forward there
            // whatever screen is set.
            app->screenMode = mode;
            app->currentClipFolder = 0;
            app->openClipFolder();
            // The limit of 500 updates keeps a load that never ends from hanging the test; the two
            // checks below then report it.
            for (int frame = 0; frame < 500 && app->browserLoading == 1; ++frame) app->update();
            CHILD_CHECK_EQ(report, app->browserLoading, 0);
            // A cleared loading flag could also mean that the load stopped early, so the number of
            // loaded clips has to reach the number of entries too.
            CHILD_CHECK_EQ(report, app->browserLoaded, app->browserEntries);
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
