// Mouse regions: the top bar, the page buttons, the list picks and the main screen's own regions.
#include "binding_test_support.h"
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"

#include <cmath>
#include <fstream>

using namespace enginetest;

namespace {

// Folder 0..n of `folders` clip folders; folder "big" holds 46 clips, the others one each.
std::string makeRegionData(int folders) {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/big");
    for (int i = 0; i < 46; ++i) writeClip(data + "/_videos/big/b" + std::to_string(i) + ".avi", 0xff0000);
    for (int f = 1; f < folders; ++f) {
        std::string folder = data + "/_videos/f" + std::to_string(f);
        makeFolder(folder);
        writeClip(folder + "/one.avi", 0x00ff00);
    }
    for (int f = 0; f < 25; ++f) makeFolder(data + "/_audio/s" + std::to_string(f));
    makeFolder(data + "/_images");
    for (int i = 0; i < 3; ++i) writePicture(data + "/_images/p" + std::to_string(i) + ".png", 8, 8, "#808080");
    makeFolder(data + "/interface");
    writeClip(data + "/interface/null.mov", 0xffff00);
    return root;
}

testApp* startApp() {
    if (!gltest::ensureContext()) return nullptr;
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    ofStepFrameForTesting();
    return app;
}

void press(testApp* app, int x, int y) {
    app->mouseX = x;
    app->mouseY = y;
    app->mousePressed(x, y, 0);
}

int folderIndex(testApp* app, const std::string& name) {
    for (int i = 0; i < app->videoFolderCount; ++i) {
        if (app->videoFolderDir.getName(i) == name) return i;
    }
    return -1;
}

}  // namespace

TEST(MouseRegions, TopBarSwitchesScreens) {
    std::string root = makeRegionData(2);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        struct Case {
            int x, y;
            ScreenMode mode;
            LayoutRequest request;
        } cases[] = {
            {45, 20, TramovaScreen, LayoutTramova}, {0, 0, MainScreen, LayoutMain},
            {150, 39, PreferencesScreen, LayoutPreferences}, {1500, 19, MainScreen, LayoutMain},  // close box
            {29, 39, MainScreen, LayoutMain},  // the main icon on the main screen loads the layout again
        };
        for (const Case& c : cases) {
            app->layoutRequest = LayoutNone;
            press(app, c.x, c.y);
            CHILD_CHECK_EQ(report, (int)app->screenMode, (int)c.mode);
            CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)c.request);
            ofStepFrameForTesting();
            CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutNone);
        }
        // Below the bar or between the icons: no switch.
        app->layoutRequest = LayoutNone;
        for (const auto& p : {std::make_pair(45, 40), std::make_pair(33, 10), std::make_pair(130, 10)}) {
            press(app, p.first, p.second);
            CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutNone);
            CHILD_CHECK_EQ(report, (int)app->screenMode, (int)MainScreen);
        }
        // The close box acts only on the preferences screen.
        press(app, 1500, 10);
        CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutNone);
        // Any press closes the output mirror view; the help picture gives way to the screen's layout.
        app->outputMirrorView = 1;
        app->layoutRequest = LayoutHelp;
        press(app, 700, 700);
        CHILD_CHECK_EQ(report, app->outputMirrorView, 0);
        CHILD_CHECK_EQ(report, (int)app->layoutRequest, (int)LayoutMain);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(MouseRegions, PageButtonsOfTheBrowserAndTheFolderList) {
    std::string root = makeRegionData(23);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        int big = folderIndex(app, "big");
        app->currentClipFolder = big;
        app->openClipFolder();
        for (int frame = 0; frame < 2000 && app->browserLoading == 1; ++frame) app->update();
        CHILD_CHECK_EQ(report, app->clipCount, 46);
        // Button 3 does nothing with 46 clips, button 2 starts page 2.
        app->pageLoadRequest = 0;
        press(app, 9 + 60 + 10, 720);
        CHILD_CHECK_EQ(report, app->browserPage, 1);
        CHILD_CHECK_EQ(report, app->pageLoadRequest, 1);  // any press in the row resumes the page load
        press(app, 9 + 30 + 10, 720);
        CHILD_CHECK_EQ(report, app->browserPage, 2);
        CHILD_CHECK_EQ(report, app->browserEntries, 1);
        CHILD_CHECK_EQ(report, app->browserLoaded, 0);
        // A press between the buttons still sets the page-load request.
        app->pageLoadRequest = 0;
        press(app, 300, 725);
        CHILD_CHECK_EQ(report, app->pageLoadRequest, 1);
        // The clip-folder list with 23 folders: button 2 shows page 2, button 3 does nothing.
        app->showVideoFolderList();
        CHILD_CHECK_EQ(report, app->videoFolderCount, 23);
        press(app, 9 + 60 + 10, 720);
        CHILD_CHECK_EQ(report, app->videoFolderListPage, 1);
        press(app, 9 + 30 + 10, 720);
        CHILD_CHECK_EQ(report, app->videoFolderListPage, 2);
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        CHILD_CHECK_EQ(report, app->clipBrowser, -1);
        // Page 2 of the list holds folder 22 only: its first row picks it, the rows of page 1 and
        // rows past the page's end pick nothing.
        press(app, 100, 100);
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        press(app, 100, 200 + 22 * 21 + 30);
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        press(app, 100, 205);
        CHILD_CHECK_EQ(report, app->currentClipFolder, 22);
        CHILD_CHECK_EQ(report, app->videoFolderList, -1);
        CHILD_CHECK_EQ(report, app->clipBrowser, 1);
        CHILD_CHECK_EQ(report, app->browserLoading, 1);
        // The sound-folder list, page 2 of 25 folders: y above the page picks nothing.
        app->showAudioFolderList();
        app->audioListPage = 2;
        app->audioListPick = -7;
        press(app, 100, 100);
        CHILD_CHECK_EQ(report, app->audioListPick, -7);
        CHILD_CHECK_EQ(report, app->audioFolderList, 1);
        press(app, 100, 200 + 22 * 2);
        CHILD_CHECK_EQ(report, app->audioListPick, 24);
        CHILD_CHECK_EQ(report, app->audioFileList, 1);
        // A press on a top-bar icon over a shown list opens no folder.
        app->showVideoFolderList();
        int folder = app->currentClipFolder;
        press(app, 80, 20);
        CHILD_CHECK_EQ(report, app->currentClipFolder, folder);
        CHILD_CHECK_EQ(report, app->videoFolderList, 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(MouseRegions, MainScreenRegions) {
    std::string root = makeRegionData(2);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // Layer selection bands (x 361..803 layers 1-4, x > 803 layers 5-8).
        struct Select {
            int x, y, layer;
        } selections[] = {{361, 0, 1}, {500, 191, 1}, {500, 192, 2}, {803, 383, 2}, {500, 384, 3}, {500, 575, 3},
                          {500, 576, 4}, {804, 10, 5}, {1500, 200, 6}, {2000, 500, 7}, {900, 767, 8}};
        for (const Select& s : selections) {
            app->selectedLayer = 0;
            press(app, s.x, s.y);
            if (app->selectedLayer != s.layer) {
                report.text << "press at " << s.x << "," << s.y << " selects " << app->selectedLayer << "\n";
            }
        }
        // Layer switches: video layer 2 and the image layer; both presses also select them.
        press(app, 380, 200);
        CHILD_CHECK_EQ(report, app->layerOn[1], 1);
        CHILD_CHECK_EQ(report, app->selectedLayer, 2);
        press(app, 380, 200);
        CHILD_CHECK_EQ(report, app->layerOn[1], -1);
        press(app, 820, 400);
        CHILD_CHECK_EQ(report, app->layerOn[6], 1);
        CHILD_CHECK_EQ(report, app->selectedLayer, 7);
        // Bank switch of layer 3: its band, the bank by x.
        press(app, 540, 384 + 20);
        CHILD_CHECK_EQ(report, app->selectedLayer, 3);
        CHILD_CHECK_EQ(report, app->bank[2], 2);
        press(app, 394, 384 + 9);
        CHILD_CHECK_EQ(report, app->bank[2], 0);
        press(app, 667, 384 + 56);
        CHILD_CHECK_EQ(report, app->bank[2], 3);
        press(app, 500, 384 + 57);  // below the bank band
        CHILD_CHECK_EQ(report, app->bank[2], 3);
        // Icons: light painting, feedback (reset of the accumulation), mirror.
        press(app, 820, 35);
        CHILD_CHECK(report, app->lightPainting);
        CHILD_CHECK_EQ(report, app->selectedLayer, 5);
        app->lightPaintAccX = 5;
        press(app, 840, 35);
        CHILD_CHECK(report, app->lightPaintFeedback);
        CHILD_CHECK_EQ(report, app->lightPaintAccX, 5.0f);
        press(app, 840, 35);
        CHILD_CHECK(report, !app->lightPaintFeedback);
        CHILD_CHECK_EQ(report, app->lightPaintAccX, 0.0f);
        press(app, 870, 40);
        CHILD_CHECK(report, app->cameraMirror);
        CHILD_CHECK(report, app->layerFlags[4] != 0);
        // Text entry and font boxes.
        press(app, 820, 610);
        CHILD_CHECK_EQ(report, app->textEditMode, 1);
        CHILD_CHECK_EQ(report, app->selectedLayer, 8);
        press(app, 820, 610);
        CHILD_CHECK_EQ(report, app->textEditMode, -1);
        app->textFont = 6;
        press(app, 860, 610);
        CHILD_CHECK_EQ(report, app->textFont, 1);
        // Previous and next picture wrap around the three pictures.
        CHILD_CHECK_EQ(report, app->imageCount, 3);
        press(app, 830, 480);
        CHILD_CHECK_EQ(report, app->currentImage, 2);
        press(app, 860, 480);
        CHILD_CHECK_EQ(report, app->currentImage, 0);
        press(app, 860, 480);
        CHILD_CHECK_EQ(report, app->currentImage, 1);
        // The random-folder icon opens a folder that exists.
        press(app, 340, 700);
        CHILD_CHECK(report, app->currentClipFolder >= 0 && app->currentClipFolder < app->videoFolderCount);
        CHILD_CHECK_EQ(report, app->browserLoading, 1);
        for (int frame = 0; frame < 20; ++frame) ofStepFrameForTesting();
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// The video-layer switch stops and restarts the playing clip by its speed; the bank switch gives
// the new bank's clip the layer's speed and shows its magnitude on the layer's speed widget.
TEST(MouseRegions, LayerAndBankSwitchesSetTheClipsSpeedAndPushIt) {
    std::string root = makeRegionData(2);
    // The set-up layout stays loaded (there is no main layout here): speed widgets 8..11 at 1.
    std::vector<bindingtest::Widget> widgets;
    for (int id = 8; id <= 11; ++id) widgets.push_back(bindingtest::slider(id, 0, 5, 1));
    std::ofstream(root + "/data/ofxGui.xml") << bindingtest::layoutText(widgets);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        CHILD_CHECK(report, bindingtest::findWidget(app->gui, 10) != nullptr);
        // Layer switches of layers 1..4: on gives the layer's speed, off gives 0.
        for (int layer = 0; layer < 4; ++layer) {
            ofVideoPlayer* clip = app->playingClip(layer);
            CHILD_CHECK(report, clip != nullptr);
            if (!clip) continue;
            app->layerSpeed[layer] = 2.5f + layer;
            const int y = 7 + 192 * layer + 5;
            const int first = app->layerOn[layer];
            press(app, 380, y);
            const float afterFirst = first == -1 ? 2.5f + layer : 0.0f;
            CHILD_CHECK_EQ(report, clip->getSpeed(), afterFirst);
            press(app, 380, y);
            CHILD_CHECK_EQ(report, clip->getSpeed(), first == -1 ? 0.0f : 2.5f + layer);
            CHILD_CHECK_EQ(report, app->layerOn[layer], first);
        }
        // Bank switches: the new bank's clip gets the layer's speed; |speed| goes to id 7 + layer.
        struct Case { int layer, x, bank; float speed; } cases[] = {
            {3, 540, 2, -2.0f}, {1, 470, 1, 3.5f}, {4, 620, 3, -0.75f}, {3, 400, 0, 1.25f}};
        for (const Case& c : cases) {
            app->layerSpeed[c.layer - 1] = c.speed;
            for (int id = 8; id <= 11; ++id) app->pushFloat(id, 1.0f);
            press(app, c.x, 192 * (c.layer - 1) + 20);
            CHILD_CHECK_EQ(report, app->selectedLayer, c.layer);
            CHILD_CHECK_EQ(report, app->bank[c.layer - 1], c.bank);
            ofVideoPlayer* clip = app->playingClip(c.layer - 1);
            CHILD_CHECK(report, clip != nullptr && clip == app->slotClip(c.bank * 4 + c.layer - 1));
            if (clip) CHILD_CHECK_EQ(report, clip->getSpeed(), c.speed);
            for (int id = 8; id <= 11; ++id) {
                const double expected = id == 7 + c.layer ? std::fabs(c.speed) : 1.0;
                if (bindingtest::widgetValue(app->gui, id) != expected) {
                    report.text << "bank press on layer " << c.layer << ": widget " << id << " shows "
                                << bindingtest::widgetValue(app->gui, id) << "\n";
                }
            }
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
