// Learning: an armed analog input takes the name of the next learnable GUI event.
#include "testApp.h"
#include "binding_test_support.h"
#include "gl_test_context.h"
#include "ofxGuiTypes.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Input 5 starts with layerOpacity7, not 6, so the names do not simply follow the index.
const char* const kDefaults[6] = {"layerOpacity1", "layerOpacity2", "layerOpacity3",
                                  "layerOpacity4", "layerOpacity5", "layerOpacity7"};

// Builds an engine with no window or GUI, enough for tests that call guiEvent directly. Full
// opacities and the default names give a known start, so any change can be put down to the event
// sent.
std::unique_ptr<testApp> makeEngine() {
    auto app = std::make_unique<testApp>();
    app->outputWidth = 640;
    app->outputHeight = 480;
    for (int i = 0; i < 8; ++i) app->layerOpacity[i] = 1.0f;
    for (int i = 0; i < 6; ++i) app->analogInputName[i] = kDefaults[i];
    return app;
}

// The value travels as an address plus its size of 4 bytes. It points at this function's own
// parameter, so it is valid only during the call.
void sendFloat(testApp& app, int id, float value) { app.guiEvent(id, SetFloat, &value, 4); }
void sendInt(testApp& app, int id, int value) { app.guiEvent(id, SetInt, &value, 4); }

// Every learnable id with the name it teaches.
std::vector<std::pair<int, std::string>> learnTable() {
    // The gaps matter: 81 and 89 lie inside the invert and blend rows but teach no name, and a
    // later test sends both. Numbering is not regular either: 73, between timeColor5 and
    // timeColor7, teaches timeRot3D.
    std::vector<std::pair<int, std::string>> table = {
        {8, "layerSpeed1"}, {9, "layerSpeed2"}, {10, "layerSpeed3"}, {11, "layerSpeed4"},
        {16, "layerOpacity1"}, {17, "layerOpacity2"}, {18, "layerOpacity3"}, {19, "layerOpacity4"},
        {20, "layerOpacity5"}, {21, "layerOpacity6"}, {22, "layerOpacity7"}, {23, "layerOpacity8"},
        {24, "layerPlayhead1"}, {25, "layerPlayhead2"}, {26, "layerPlayhead3"}, {27, "layerPlayhead4"},
        {40, "layerVolume1"}, {41, "layerVolume2"}, {42, "layerVolume3"}, {43, "layerVolume4"},
        {48, "timeStep1"}, {49, "timeStep2"}, {50, "timeStep3"}, {51, "timeStep4"},
        {56, "timeBlink1"}, {57, "timeBlink2"}, {58, "timeBlink3"}, {59, "timeBlink4"},
        {60, "timeBlink5"}, {61, "timeBlink6"}, {62, "timeBlink7"}, {63, "timeBlink8"},
        {64, "timePlayheadRandom1"}, {65, "timePlayheadRandom2"}, {66, "timePlayheadRandom3"},
        {67, "timePlayheadRandom4"},
        {68, "timeColor1"}, {69, "timeColor2"}, {70, "timeColor3"}, {71, "timeColor4"}, {72, "timeColor5"},
        {73, "timeRot3D"}, {74, "timeColor7"}, {75, "timeColor"},
        {76, "timeInvert1"}, {77, "timeInvert2"}, {78, "timeInvert3"}, {79, "timeInvert4"}, {80, "timeInvert5"},
        {82, "timeInvert7"}, {83, "textHorPos"},
        {84, "layerComposite1"}, {85, "layerComposite2"}, {86, "layerComposite3"}, {87, "layerComposite4"},
        {88, "layerComposite5"}, {90, "layerComposite7"},
        {192, "masterFader"}, {193, "textVertPos"},
        {199, "lightPaintTime"}, {200, "lightPaintStretchX"}, {201, "lightPaintStretchY"},
        {202, "lightPaintStretchSpeed"},
    };
    return table;
}

TEST(AnalogLearn, EveryLearnableRowTeachesItsName) {
    for (const auto& [id, name] : learnTable()) {
        // A new engine for each row keeps one row's name from passing as the next row's result.
        auto app = makeEngine();
        app->armLearn(3);
        // Blend-mode rows take ints, the others floats; the name is taught either way.
        if ((id >= 84 && id <= 88) || id == 90) sendInt(*app, id, 1);
        else sendFloat(*app, id, 0.5f);
        EXPECT_EQ(app->analogInputName[3], name) << "id " << id;
        // For id 19 the taught name equals input 3's default, layerOpacity4, so there only the
        // cleared flag proves that learning took place.
        EXPECT_FALSE(app->learnArmed[3]) << "id " << id;
    }
}

TEST(AnalogLearn, OneArmedInputTakesTheNameAndIsDisarmed) {
    auto app = makeEngine();
    app->armLearn(0);
    sendFloat(*app, 57, 120.0f);
    EXPECT_EQ(app->analogInputName[0], "timeBlink2");
    EXPECT_FALSE(app->learnArmed[0]);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(app->analogInputName[i], kDefaults[i]) << "input " << i;
    // Disarmed: the next touch teaches nothing.
    sendFloat(*app, 16, 0.5f);
    EXPECT_EQ(app->analogInputName[0], "timeBlink2");
}

TEST(AnalogLearn, TwoArmedInputsReceiveTheSameName) {
    auto app = makeEngine();
    app->armLearn(0);
    app->armLearn(2);
    sendFloat(*app, 9, 2.0f);
    EXPECT_EQ(app->analogInputName[0], "layerSpeed2");
    EXPECT_EQ(app->analogInputName[2], "layerSpeed2");
    // Input 1 lies between the two armed ones and keeps its default, so the name goes by each
    // input's flag and not to a range.
    EXPECT_EQ(app->analogInputName[1], "layerOpacity2");
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(app->learnArmed[i]) << "input " << i;
}

TEST(AnalogLearn, ArmingTwiceKeepsTheInputArmed) {
    auto app = makeEngine();
    app->armLearn(5);
    // Arming sets the flag and does not toggle it, so a second press of the same key cannot cancel
    // the first.
    app->armLearn(5);
    EXPECT_TRUE(app->learnArmed[5]);
    sendFloat(*app, 193, 10.0f);
    EXPECT_EQ(app->analogInputName[5], "textVertPos");
    EXPECT_FALSE(app->learnArmed[5]);
}

TEST(AnalogLearn, InputsOutsideZeroToFiveCannotBeArmed) {
    auto app = makeEngine();
    // Out-of-range inputs must be ignored, since learnArmed is indexed by input and has entries
    // for 0 to 5 only.
    for (int input : {-1, 6, 100}) app->armLearn(input);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(app->learnArmed[i]);
}

TEST(AnalogLearn, AWrongTaskStillTeachesButChangesNoValue) {
    // A SetInt under id 16 leaves layer 1's opacity alone yet names the armed input.
    auto app = makeEngine();
    app->armLearn(1);
    // Id 16 stores floats only. Had the int 0 been taken, the opacity would fall from 1.0 to 0.
    // Input 1 started as layerOpacity2, so the new name is visible.
    sendInt(*app, 16, 0);
    EXPECT_FLOAT_EQ(app->layerOpacity[0], 1.0f);
    EXPECT_EQ(app->analogInputName[1], "layerOpacity1");
    EXPECT_FALSE(app->learnArmed[1]);

    // And a float under a blend-mode row: no mode stored, the name taught.
    app->armLearn(4);
    sendFloat(*app, 86, 3.0f);
    // The float 3.0 must not end up as mode 3; the blend mode stays at 0 although the name is
    // learned.
    EXPECT_EQ(app->layerComposite[2], 0);
    EXPECT_EQ(app->analogInputName[4], "layerComposite3");
}

TEST(AnalogLearn, RowsWithoutANameAndIdsThatChangeNothingTeachNothing) {
    auto app = makeEngine();
    app->armLearn(0);
    // One engine serves all the ids, because none of them may disarm the input. Each id is sent as
    // float and as int, so neither kind of event can teach a name. After a first failure the later
    // ids fail too, so read the first one reported.
    for (int id : {36, 52, 81, 89, 93, 133, 153, 173, 174, 180, 182, 188, 190, 195, 196, 12, 94, 176, 203, 7}) {
        sendFloat(*app, id, 0.5f);
        sendInt(*app, id, 0);
        EXPECT_TRUE(app->learnArmed[0]) << "id " << id;
        EXPECT_EQ(app->analogInputName[0], "layerOpacity1") << "id " << id;
    }
}

// A main-layout load announces its widgets; the first learnable one names armed inputs.
TEST(AnalogLearn, ALayoutLoadTeachesTheFirstLearnableWidget) {
    REQUIRE_GL_CONTEXT();
    bindingtest::ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    // The first widgets carry ids without a learn name, then the blink of layer 4.
    folder.writeData("gui_OZ_Port.xml",
                     bindingtest::layoutText({bindingtest::slider(12, 0, 1, 0), bindingtest::slider(81, 0, 480, 0),
                                              bindingtest::slider(59, 0, 480, 0),
                                              bindingtest::slider(16, 0, 1, 1)}));
    auto app = makeEngine();
    app->language = 'P';
    // The GUI manager is shared through getInstance, so it is reset first; otherwise an earlier
    // test's manager and listener could remain.
    ofxGui::resetForTesting(app.get());
    app->gui = ofxGui::getInstance(app.get());
    // Armed before the load, because the widgets announce themselves while handleLayoutRequest
    // runs.
    app->armLearn(0);
    app->armLearn(3);
    app->layoutRequest = LayoutMain;
    app->handleLayoutRequest();
    // The file order is 12, 81, 59, 16. The first two teach nothing, 59 names both inputs and
    // disarms them, and 16 then arrives too late to replace the name with layerOpacity1.
    EXPECT_EQ(app->analogInputName[0], "timeBlink4");
    EXPECT_EQ(app->analogInputName[3], "timeBlink4");
    EXPECT_FALSE(app->learnArmed[0]);
    EXPECT_FALSE(app->learnArmed[3]);
    EXPECT_EQ(app->analogInputName[1], "layerOpacity2");
    // The layout loaded: the later widget set layer 1's opacity from its value.
    EXPECT_FLOAT_EQ(app->layerOpacity[0], 1.0f);
}

// The performer's gesture: F1 armed, then a press on the timeBlink2 slider.
TEST(AnalogLearn, APressOnASliderTeachesItsName) {
    REQUIRE_GL_CONTEXT();
    bindingtest::ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    folder.writeData("gui_OZ_Port.xml", bindingtest::layoutText({bindingtest::slider(16, 0, 1, 1),
                                                                 bindingtest::slider(57, 0, 480, 0)}));
    auto app = makeEngine();
    app->language = 'P';
    ofxGui::resetForTesting(app.get());
    app->gui = ofxGui::getInstance(app.get());
    app->layoutRequest = LayoutMain;
    app->handleLayoutRequest();
    // Armed only after the load. Earlier, the announcement of widget 16 would have taken the input
    // and named it layerOpacity1.
    app->armLearn(0);

    ofxGuiPanel* panel = app->gui->panels.at(0);
    ofxGuiObject* blink = bindingtest::findWidget(app->gui, 57);
    ASSERT_NE(blink, nullptr);
    // The middle of the slider's control, in screen pixels.
    const int x = (int)(panel->objX + blink->objX + blink->ctrlX + blink->ctrlWidth / 2);
    const int y = (int)(panel->objY + blink->objY + blink->ctrlY + blink->ctrlHeight / 2);
    app->gui->mousePressed(x, y, 0);
    app->gui->mouseReleased(x, y, 0);
    EXPECT_EQ(app->analogInputName[0], "timeBlink2");
    EXPECT_FALSE(app->learnArmed[0]);
    // A main load leaves the timers at 0 and the slider starts at 0, so a period other than 0 can
    // come only from the press at mid-scale.
    EXPECT_NE(app->blinkTimer[1].period, 0u) << "the press also set the tempo";
}

}  // namespace
