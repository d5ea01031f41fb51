// Which layout each screen and language loads, the steps after a load, the frame-85 reload,
// set-up's GUI, and the pushes that keep widgets in step with the engine.
// needs: test_data
#include "testApp.h"
#include "binding_test_support.h"
#include "gl_test_context.h"
#include "ofAppRunner.h"
#include "ofxGuiTypes.h"
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

using bindingtest::slider;
using bindingtest::switchWidget;

const char* const kLayoutFiles[6] = {"gui_OZ_Port.xml", "gui_OZ_Eng.xml", "gui_TR_Port.xml",
                                     "gui_TR_Eng.xml", "gui_Pref_Port.xml", "gui_Pref_Eng.xml"};

// A scratch data folder with the six screen layouts and the set-up layout, and an engine
// whose GUI is a fresh manager listening to it.
class LayoutSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        // Each file marks itself with a widget of a no-op id whose value is the file's number.
        for (int f = 0; f < 6; ++f) {
            std::vector<bindingtest::Widget> widgets = {slider(12, 0, 100, (float)f)};
            if (f < 2) {
                // Main: a timer that would be set by the load, the fader, the playheads, the speeds.
                widgets.push_back(slider(50, 0, 480, 120));
                widgets.push_back(slider(57, 0, 480, 60));
                widgets.push_back(slider(192, 0, 100, 20));
                widgets.push_back(slider(190, 0, 100, 70));  // sets the fader after 192 announced
                for (int id = 8; id <= 11; ++id) widgets.push_back(slider(id, 0, 5, 1));
                for (int id = 24; id <= 27; ++id) widgets.push_back(slider(id, -1, 1, 0));
            } else if (f < 4) {
                widgets.push_back(slider(190, 0, 100, 10));
                widgets.push_back(slider(192, 0, 100, 35));  // sets the fader after 190 announced
                for (int id = 93; id <= 171; id += 2) widgets.push_back(slider(id, -1, 1, 0.5f));
            } else {
                widgets.push_back(switchWidget(195, 0, 1, f == 4 ? 0 : 1));
                widgets.push_back(switchWidget(196, 0, 15, 4));
            }
            folder.writeData(kLayoutFiles[f], bindingtest::layoutText(widgets));
        }
        folder.writeData("ofxGui.xml", bindingtest::layoutText({slider(16, 0, 1, 0.3f)}));
        app = std::make_unique<testApp>();
        app->language = 'P';
        app->outputWidth = 640;
        app->outputHeight = 480;
        app->selectedLayer = 1;
        for (int i = 0; i < 8; ++i) app->layerOpacity[i] = 1.0f;
        for (int i = 0; i < 4; ++i) app->layerSpeed[i] = 1.0f;
        ofxGui::resetForTesting(app.get());
        app->gui = ofxGui::getInstance(app.get());
    }

    // The number written into the loaded file's marker widget; -1 when none is loaded.
    int loadedFileNumber() {
        const double marker = bindingtest::widgetValue(app->gui, 12);
        return std::isnan(marker) ? -1 : (int)marker;
    }

    void load(LayoutRequest request) {
        app->layoutRequest = request;
        app->handleLayoutRequest();
    }

    bindingtest::ScratchFolder folder;
    std::unique_ptr<testApp> app;
};

TEST_F(LayoutSwitch, EachScreenAndLanguageLoadsItsFile) {
    REQUIRE_GL_CONTEXT();
    struct Case { LayoutRequest request; char language; int file; };
    for (const Case& c : {Case{LayoutMain, 'P', 0}, Case{LayoutMain, 'E', 1}, Case{LayoutTramova, 'P', 2},
                          Case{LayoutTramova, 'E', 3}, Case{LayoutPreferences, 'P', 4},
                          Case{LayoutPreferences, 'E', 5}}) {
        app->language = c.language;
        load(c.request);
        EXPECT_EQ(loadedFileNumber(), c.file) << "request " << c.request << " language " << c.language;
        EXPECT_EQ(app->gui->context->layoutFileName, kLayoutFiles[c.file]);
        EXPECT_EQ(app->layoutRequest, LayoutNone);
    }
}

TEST_F(LayoutSwitch, OtherRequestsLoadNothingAndAreCleared) {
    REQUIRE_GL_CONTEXT();
    load(LayoutTramova);
    ASSERT_EQ(loadedFileNumber(), 2);
    for (int request : {0, 4, 5, 7}) {
        app->layoutRequest = (LayoutRequest)request;
        app->handleLayoutRequest();
        EXPECT_EQ(loadedFileNumber(), 2) << "request " << request;
        EXPECT_EQ(app->layoutRequest, LayoutNone) << "request " << request;
    }
}

TEST_F(LayoutSwitch, AnUnknownLanguageLoadsNoFileButStillRunsTheAfterLoadSteps) {
    REQUIRE_GL_CONTEXT();
    load(LayoutTramova);
    app->language = 'X';
    app->blinkTimer[3].period = 99;
    app->masterFader = 0.5f;
    load(LayoutMain);
    EXPECT_EQ(loadedFileNumber(), 2) << "the previous panels stay";
    EXPECT_EQ(app->blinkTimer[3].period, 0u) << "timers reset all the same";
}

TEST_F(LayoutSwitch, AMissingFileKeepsThePanelsAndStillResetsTheTimers) {
    REQUIRE_GL_CONTEXT();
    load(LayoutTramova);
    ASSERT_EQ(std::remove((folder.root + "/data/gui_OZ_Port.xml").c_str()), 0);
    app->stepTimer[0].period = 42;
    load(LayoutMain);
    EXPECT_EQ(loadedFileNumber(), 2);
    EXPECT_EQ(app->stepTimer[0].period, 0u);
}

TEST_F(LayoutSwitch, MainLoadResetsTimersAndPushesTheFader) {
    REQUIRE_GL_CONTEXT();
    app->colorTimer[7].lastFired = 5000;
    app->rotate3DTimer.period = 10;
    load(LayoutMain);
    // The load set layer 3's step timer to 500 ms, then every timer went back to 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(app->stepTimer[i].period, 0u) << i;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(app->blinkTimer[i].period, 0u) << i;
        EXPECT_EQ(app->colorTimer[i].lastFired, 0u) << i;
    }
    EXPECT_EQ(app->rotate3DTimer.period, 0u);
    // 192 announced 20, then 190 set the fader to 0.7: the push writes 70 into widget 192.
    EXPECT_FLOAT_EQ(app->masterFader, 0.7f);
    EXPECT_NEAR(bindingtest::widgetValue(app->gui, 192), 70.0, 1e-4);
}

TEST_F(LayoutSwitch, TramovaLoadPushesTheFaderToItsOwnId) {
    REQUIRE_GL_CONTEXT();
    app->stepTimer[1].period = 500;
    load(LayoutTramova);
    // 190 announced 10, then 192 set the fader to 0.35: the push writes 35 into widget 190.
    EXPECT_FLOAT_EQ(app->masterFader, 0.35f);
    EXPECT_NEAR(bindingtest::widgetValue(app->gui, 190), 35.0, 1e-4);
    EXPECT_EQ(app->stepTimer[1].period, 500u) << "only a main load resets the timers";
}

TEST_F(LayoutSwitch, MainLoadDrawsTheInterfacePicture) {
    REQUIRE_GL_CONTEXT();
    folder.mkdirIn("data/interface");
    const std::string picture = folder.root + "/data/interface/interface.png";
    const std::string command = "convert -size 64x48 xc:'rgb(200,40,10)' '" + picture + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    app->interface.loadImage("interface/interface.png");
    gltest::beginDirectFrame(0, 0, 0);
    ofSetColor(0, 0, 255);  // a colour left by earlier drawing must not tint the picture
    load(LayoutMain);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(10, 10), 200, 40, 10, 3)) << gltest::readPixel(10, 10);
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(100, 100), 0, 0, 0, 3)) << "natural size only";
}

TEST_F(LayoutSwitch, LanguageChosenInPreferencesTakesEffectAtTheNextLoad) {
    REQUIRE_GL_CONTEXT();
    int english = 1;
    app->guiEvent(195, SetInt, &english, 4);
    EXPECT_EQ(loadedFileNumber(), -1) << "nothing is loaded by the choice itself";
    load(LayoutTramova);
    EXPECT_EQ(app->gui->context->layoutFileName, "gui_TR_Eng.xml");
    int other = 2;
    app->guiEvent(195, SetInt, &other, 4);
    load(LayoutMain);
    EXPECT_EQ(app->gui->context->layoutFileName, "gui_OZ_Eng.xml");
    // The preferences file announces its own language, so a visit never flips it.
    load(LayoutPreferences);
    EXPECT_EQ(app->language, 'E');
}

TEST_F(LayoutSwitch, SetUpCreatesTheGuiWithTheEngineAsListener) {
    REQUIRE_GL_CONTEXT();
    app->gui = nullptr;
    app->createGui();
    ASSERT_NE(app->gui, nullptr);
    EXPECT_EQ(app->gui, ofxGui::getInstance(nullptr));
    EXPECT_EQ(app->gui->context->layoutFileName, "ofxGui.xml");
    EXPECT_FLOAT_EQ(app->layerOpacity[0], 0.3f) << "the set-up layout's announcement reached the engine";
}

// ----- the frame-85 re-request -----

// Drives the runner's frame counter with an app that draws nothing.
class CountingApp : public ofBaseApp {};

TEST_F(LayoutSwitch, FrameEightyFiveRequestsTheMainLayoutOnAnyScreen) {
    REQUIRE_GL_CONTEXT();
    CountingApp counter;
    ofRunAppForTesting(&counter);
    app->screenMode = TramovaScreen;
    app->stepTimer[0].period = 500;
    app->blinkTimer[0].lastFired = 7;
    while (ofGetFrameNum() < 85) {
        app->handleFrame85();
        EXPECT_EQ(app->layoutRequest, LayoutNone) << "frame " << ofGetFrameNum();
        ofStepFrameForTesting();
    }
    ASSERT_EQ(ofGetFrameNum(), 85);
    app->handleFrame85();
    EXPECT_EQ(app->layoutRequest, LayoutMain);
    EXPECT_EQ(app->stepTimer[0].period, 0u);
    EXPECT_EQ(app->blinkTimer[0].lastFired, 0u);
    // The next frame's layout step loads the main layout while the Tramova screen shows.
    app->language = 'P';
    app->handleLayoutRequest();
    EXPECT_EQ(app->gui->context->layoutFileName, "gui_OZ_Port.xml");
    EXPECT_EQ(app->screenMode, TramovaScreen);
    ofStepFrameForTesting();
    app->handleFrame85();
    EXPECT_EQ(app->layoutRequest, LayoutNone) << "only frame 85";
}

// ----- pushes -----

TEST_F(LayoutSwitch, PlayheadPushGoesToTheJumpingLayersWidgetOnly) {
    REQUIRE_GL_CONTEXT();
    struct Case { int layer; int id; };
    for (const Case& c : {Case{2, 25}, Case{1, 24}, Case{4, 27}, Case{3, 26}}) {
        load(LayoutMain);  // every playhead widget back to 0
        app->pushLayerPlayhead(c.layer, 0.75f);
        for (int id = 24; id <= 27; ++id) {
            const float expected = id == c.id ? 0.75f : 0.0f;
            EXPECT_FLOAT_EQ((float)bindingtest::widgetValue(app->gui, id), expected)
                << "layer " << c.layer << " widget " << id;
        }
    }
    load(LayoutMain);
    app->pushLayerPlayhead(0, 0.9f);
    app->pushLayerPlayhead(5, 0.9f);
    app->pushLayerPlayhead(-1, 0.9f);
    for (int id = 8; id <= 27; ++id) {
        const double value = bindingtest::widgetValue(app->gui, id);
        if (!std::isnan(value)) {
            EXPECT_NE(value, (double)0.9f) << "widget " << id;
        }
    }
}

TEST_F(LayoutSwitch, SelectedLayerSpeedPushesItsMagnitude) {
    REQUIRE_GL_CONTEXT();
    load(LayoutMain);
    app->layerSpeed[2] = -1.5f;
    app->selectedLayer = 3;
    app->pushSelectedLayerSpeed();
    EXPECT_FLOAT_EQ((float)bindingtest::widgetValue(app->gui, 10), 1.5f);
    EXPECT_FLOAT_EQ((float)bindingtest::widgetValue(app->gui, 8), 1.0f);

    app->layerSpeed[0] = std::nanf("");
    app->selectedLayer = 1;
    app->pushSelectedLayerSpeed();
    EXPECT_TRUE(std::isnan(bindingtest::widgetValue(app->gui, 8))) << "NaN is pushed unchanged";
}

TEST_F(LayoutSwitch, SelectedLayersFiveToEightPushNothing) {
    REQUIRE_GL_CONTEXT();
    load(LayoutMain);
    for (int i = 0; i < 4; ++i) app->layerSpeed[i] = 4.0f;
    for (int layer = 5; layer <= 8; ++layer) {
        app->selectedLayer = layer;
        app->pushSelectedLayerSpeed();
        for (int id = 8; id <= 11; ++id) {
            EXPECT_FLOAT_EQ((float)bindingtest::widgetValue(app->gui, id), 1.0f) << "layer " << layer << " id " << id;
        }
    }
}

TEST_F(LayoutSwitch, TramovaPositionsGoToThePlayingCellsIds) {
    REQUIRE_GL_CONTEXT();
    load(LayoutTramova);
    struct Case { int columnA, rowA, columnB, rowB, idA, idB; };
    for (const Case& c : {Case{4, 3, 2, 1, 131, 143}, Case{0, 0, 0, 0, 93, 133}, Case{1, 2, 4, 1, 105, 151}}) {
        load(LayoutTramova);  // every position widget back to 0.5
        app->gridOn[0] = 1;
        app->gridOn[1] = 1;
        app->playingCell[0].column = c.columnA;
        app->playingCell[0].row = c.rowA;
        app->playingCell[1].column = c.columnB;
        app->playingCell[1].row = c.rowB;
        app->playingSound[0] = 2;
        app->playingSound[1] = 4;
        app->pushTramovaPositions();
        for (int id = 93; id <= 171; id += 2) {
            double expected = 0.5;                     // untouched
            if (id == c.idA || id == c.idB) expected = -1.0;  // an empty player has no position
            if (id == 157 || id == 171) expected = 0.0;       // a sound that does not play is at 0
            EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, id), expected) << "id " << id;
        }
    }
    // A grid that is off pushes nothing to its playing cell's id; the other grid and the sound rows still push.
    struct OffCase { int gridOff; int offId; int onId; };
    for (const OffCase& c : {OffCase{0, 131, 143}, OffCase{1, 143, 131}}) {
        load(LayoutTramova);
        app->gridOn[0] = 1;
        app->gridOn[1] = 1;
        app->gridOn[c.gridOff] = -1;
        app->playingCell[0].column = 4;  // gridA cell 19: id 131
        app->playingCell[0].row = 3;
        app->playingCell[1].column = 2;  // gridB cell 5: id 143
        app->playingCell[1].row = 1;
        app->playingSound[0] = 0;
        app->playingSound[1] = 0;
        app->pushTramovaPositions();
        EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, c.offId), 0.5) << "grid " << c.gridOff << " is off";
        EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, c.onId), -1.0) << "the other grid is on";
        EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, 153), 0.0);
        EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, 163), 0.0);
    }
}

TEST_F(LayoutSwitch, EachPlayingSoundPushesToItsOwnRowsId) {
    REQUIRE_GL_CONTEXT();
    for (int row = 0; row < 2; ++row) {
        for (int index = 0; index < 5; ++index) {
            load(LayoutTramova);  // every position widget back to 0.5
            app->gridOn[0] = -1;
            app->gridOn[1] = -1;
            app->playingSound[row] = index;
            app->playingSound[1 - row] = 4 - index;
            app->pushTramovaPositions();
            const int id = (row == 0 ? 153 : 163) + 2 * index;
            const int otherId = (row == 0 ? 163 : 153) + 2 * (4 - index);
            for (int widget = 153; widget <= 171; widget += 2) {
                const double expected = widget == id || widget == otherId ? 0.0 : 0.5;  // a sound that does not play is at 0
                EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, widget), expected)
                    << "row " << row + 1 << " sound " << index << " widget " << widget;
            }
        }
    }
}

TEST_F(LayoutSwitch, PushesWithoutAWidgetOfThatIdAreDropped) {
    REQUIRE_GL_CONTEXT();
    load(LayoutPreferences);
    ASSERT_EQ(bindingtest::findWidget(app->gui, 24), nullptr) << "the preferences layout has no playhead widget";
    ASSERT_EQ(bindingtest::findWidget(app->gui, 9), nullptr) << "nor a speed widget";
    // Values no widget of the layout holds, so a push that reached the wrong widget shows.
    app->pushLayerPlayhead(1, 0.5f);
    app->selectedLayer = 2;
    app->layerSpeed[1] = 3.0f;
    app->pushSelectedLayerSpeed();
    app->pushFloat(24, 0.25f);
    EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, 12), 4.0) << "the marker widget keeps its value";
    EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, 195), 0.0);
    EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, 196), 4.0);
    // The same pushes reach their widgets once a layout holds them.
    load(LayoutMain);
    app->layerSpeed[1] = 3.0f;  // the load announced the widget's own value
    app->pushLayerPlayhead(1, 0.5f);
    app->pushSelectedLayerSpeed();
    EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, 24), 0.5);
    EXPECT_DOUBLE_EQ(bindingtest::widgetValue(app->gui, 9), 3.0);
}

// ----- the step timer's speed push -----

int fakeClockMs = 0;  // the GLUT clock the timers read in these tests
int fakeClock() { return fakeClockMs; }

TEST_F(LayoutSwitch, StepTimerPushesTheSelectedLayersSpeedNotTheSteppedOnes) {
    REQUIRE_GL_CONTEXT();
    load(LayoutMain);
    ofSetGlutElapsedTimeSource(fakeClock);
    struct Case { int selected; float speed; int pushedId; double pushed; };
    for (const Case& c : {Case{7, -4.0f, 0, 0.0}, Case{3, -1.5f, 10, 1.5}, Case{1, 2.25f, 8, 2.25}, Case{4, -0.5f, 11, 0.5}}) {
        load(LayoutMain);  // every speed widget back to 1
        app->resetEffectTimers();
        for (int i = 0; i < 4; ++i) app->layerSpeed[i] = c.speed;
        app->selectedLayer = c.selected;
        app->stepTimer[1] = {500, 1000};  // layer 2 steps, whichever layer is selected
        fakeClockMs = 1501;
        app->runEffectTimers();
        EXPECT_EQ(app->bank[1], 1) << "selected " << c.selected;
        app->bank[1] = 0;
        for (int id = 8; id <= 11; ++id) {
            const double expected = id == c.pushedId ? c.pushed : 1.0;
            EXPECT_FLOAT_EQ((float)bindingtest::widgetValue(app->gui, id), (float)expected)
                << "selected " << c.selected << " widget " << id;
        }
    }
    ofSetGlutElapsedTimeSource(nullptr);
}

// The layouts that come with the program: each screen in each language loads its own file,
// a visit never changes the language, and the fader widget shows the fader after each load.
TEST(LayoutSwitchDemoData, EveryScreenInBothLanguagesLoadsItsFile) {
    REQUIRE_GL_CONTEXT();
    bindingtest::ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_EQ(rmdir((folder.root + "/data").c_str()), 0);
    ASSERT_EQ(symlink(ONDALUZ_TEST_DATA, (folder.root + "/data").c_str()), 0);
    auto app = std::make_unique<testApp>();
    app->outputWidth = 640;
    app->outputHeight = 480;
    ofxGui::resetForTesting(app.get());
    app->createGui();
    EXPECT_EQ(app->gui->context->layoutFileName, "ofxGui.xml");

    struct Case { char language; LayoutRequest request; const char* file; int faderId; };
    for (const Case& c : {Case{'P', LayoutMain, "gui_OZ_Port.xml", 192}, Case{'P', LayoutTramova, "gui_TR_Port.xml", 190},
                          Case{'P', LayoutPreferences, "gui_Pref_Port.xml", 0}, Case{'E', LayoutMain, "gui_OZ_Eng.xml", 192},
                          Case{'E', LayoutTramova, "gui_TR_Eng.xml", 190},
                          Case{'E', LayoutPreferences, "gui_Pref_Eng.xml", 0}}) {
        app->language = c.language;
        app->stepTimer[0].period = 500;
        app->layoutRequest = c.request;
        app->handleLayoutRequest();
        EXPECT_EQ(app->gui->context->layoutFileName, c.file);
        EXPECT_EQ(app->language, c.language) << c.file << " must not change the language";
        EXPECT_TRUE(app->gui->isActive) << c.file;
        if (c.faderId != 0) {
            ASSERT_NE(bindingtest::findWidget(app->gui, c.faderId), nullptr) << c.file;
            EXPECT_NEAR(bindingtest::widgetValue(app->gui, c.faderId), app->masterFader * 100.0, 1e-3) << c.file;
        }
        if (c.request == LayoutMain) {
            EXPECT_EQ(app->stepTimer[0].period, 0u) << c.file;
        }
    }
}

}  // namespace
