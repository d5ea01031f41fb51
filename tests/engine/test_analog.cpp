// Analog inputs: the conversion of each parameter name, the widget that follows, readiness,
// the one reporting request, and end-to-end runs against a board on a pseudo-terminal.
// needs: test_data
#include "testApp.h"
#include "wait_until.h"
#include "binding_test_support.h"
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofAppRunner.h"
#include "ofxGuiTypes.h"
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using bindingtest::slider;
using bindingtest::switchWidget;

// Every widget an analog input can move, with ranges wide enough to hold any converted value.
std::vector<bindingtest::Widget> analogWidgets() {
    // Lower ends lie below zero because an input that has received nothing reads -1, and the
    // largest scale turns that into -1 / 1023 x 480, about -0.47. A slider that stopped at 0 could
    // not show such a value.
    std::vector<bindingtest::Widget> widgets;
    for (int id = 8; id <= 11; ++id) widgets.push_back(slider(id, -10, 10, 1));
    // The opacity sliders start at 0.5, unlike the 1.0 SetUp writes into the engine. Loading the
    // layout announces the widget values, so layerOpacity reads 0.5 once SetUp is done, and later
    // tests count on that.
    for (int id = 16; id <= 23; ++id) widgets.push_back(slider(id, -1, 1, 0.5f));
    for (int id = 24; id <= 27; ++id) widgets.push_back(slider(id, -1, 1, 0));
    for (int id = 40; id <= 43; ++id) widgets.push_back(slider(id, -1, 10, 1));
    for (int id = 48; id <= 82; ++id) {
        // No input name in the conversion table drives ids 52 to 55. Ids 73, 81 and 89 have no
        // name either but are loaded, so a test can notice if they move.
        if (id >= 52 && id <= 55) continue;
        widgets.push_back(slider(id, -1, 480, 0));
    }
    widgets.push_back(slider(83, -1, 100, 0));
    for (int id = 84; id <= 90; ++id) widgets.push_back(switchWidget(id, 0, 6, 0));
    widgets.push_back(slider(192, -1, 100, 0));
    widgets.push_back(slider(193, -1, 100, 0));
    for (int id = 199; id <= 202; ++id) widgets.push_back(slider(id, -1, 1, 0));
    return widgets;
}

// The state an analog input may change, flattened for "changes nothing" checks.
std::vector<double> analogState(const testApp& app) {
    // Everything is widened to double so that two snapshots compare with a single exact ==. A
    // playhead input leaves no trace here, since it seeks the clip instead of storing a field.
    std::vector<double> out;
    for (int i = 0; i < 4; ++i) out.insert(out.end(), {app.layerSpeed[i], app.layerVolume[i]});
    for (int i = 0; i < 8; ++i) {
        out.insert(out.end(), {app.layerOpacity[i], (double)app.layerComposite[i], (double)app.blinkTimer[i].period,
                               (double)app.colorTimer[i].period, (double)app.invertTimer[i].period});
    }
    for (int i = 0; i < 4; ++i) {
        out.insert(out.end(), {(double)app.stepTimer[i].period, (double)app.playheadRandomTimer[i].period});
    }
    out.insert(out.end(), {(double)app.rotate3DTimer.period, (double)app.scale3DTimer.period, app.masterFader,
                           (double)app.textX, (double)app.textY, (double)app.lightPaintTime, app.lightPaintStretchX,
                           app.lightPaintStretchY, app.lightPaintStretchSpeed});
    return out;
}

// Runs the conversions without a board: values go straight into the parser's analog array and
// nothing is opened. Several tests call SetUp again by hand to get a fresh engine and layout for
// every row of a table.
class AnalogInputs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        folder.writeData("analog.xml", bindingtest::layoutText(analogWidgets()));
        app = std::make_unique<testApp>();
        app->outputWidth = 640;
        app->outputHeight = 480;
        for (int i = 0; i < 8; ++i) app->layerOpacity[i] = 1.0f;
        // The GUI manager is one object for the whole process and keeps its first listener, so it
        // has to be reset for the new engine before getInstance. Otherwise the widgets would go on
        // announcing to the engine of an earlier SetUp.
        ofxGui::resetForTesting(app.get());
        app->gui = ofxGui::getInstance(app.get());
        ASSERT_TRUE(app->gui->loadLayout("analog.xml"));
        // All six inputs begin on a valid name, so a test that polls the whole board must rename
        // the inputs it does not want to act on layer 1's opacity.
        for (int i = 0; i < 6; ++i) app->analogInputName[i] = "layerOpacity1";
    }

    // Input 0 carries the name and reads the value; then it is applied once.
    void applyInput(const std::string& name, int value) {
        // applyAnalogInput is called directly, so neither the screen mode nor the board's
        // readiness plays a part; only the conversion is exercised.
        app->analogInputName[0] = name;
        app->arduino.parser.analog[0] = value;
        app->applyAnalogInput(0);
    }

    double widget(int id) { return bindingtest::widgetValue(app->gui, id); }

    // Declared before app, so the engine is destroyed first and the folder it worked in is removed
    // after it.
    bindingtest::ScratchFolder folder;
    std::unique_ptr<testApp> app;
};

// One row of the conversion table. Field and widget are expected separately because they often use
// different units: masterFader at 512 stores 0.5005 but pushes 50.05, and timeBlink3 at 512 pushes
// 240.23 beats per minute but stores 60000 / 240.23, cut to 249 ms.
struct ConversionCase {
    std::string name;
    int value;
    std::function<double(const testApp&)> state;  // the field the name drives
    double expectedState;
    int pushId;
    double expectedPush;
    std::function<void(testApp&)> prepare = nullptr;  // readies the engine before the input is applied
};

// Fields and widgets hold floats while the expected values are computed as doubles, so they agree
// only to within rounding.
const double kTolerance = 1e-3;

TEST_F(AnalogInputs, EveryNameConvertsAppliesAndPushes) {
    REQUIRE_GL_CONTEXT();
    // A playhead input stores nothing: it seeks the layer's playing clip, so that clip is what is read back.
    const std::string dir = mediafix::makeScratchDir("analog_table");
    ASSERT_FALSE(dir.empty());
    const std::string clip = dir + "/clip.avi";
    ASSERT_TRUE(mediafix::writeSolidClip(clip, 64, 48, 30, 10, 20, 200, 50));
    auto clipOnLayer2 = [clip](testApp& a) {
        a.slotPlayers[1].reset(1);
        a.currentClip[1] = 0;
        a.slotPlayers[1].at(0)->loadMovie(clip);
    };
    auto layer2Position = [](const testApp& a) {
        // playingClip is called through a const_cast because the readers take the engine as const.
        // With no playing clip the result is -2, which no converted value comes near, so the row
        // fails instead of passing by chance.
        ofVideoPlayer* player = const_cast<testApp&>(a).playingClip(1);
        return player ? (double)player->getPosition() : -2.0;
    };
    // Modes are value / 1023 x 7, cut to a whole number and held to 0..6: 147 gives 1.006 and so
    // mode 1, 600 gives 4.1 and so 4, and 1023 would give 7 but stays at 6. Text positions scale
    // to the 640 x 480 output, so 512 puts textY at 240. An input of -1 cuts to 0 in the
    // whole-number fields, while the sliders still receive the small negative fraction. A time
    // input at 0 pushes 0 and is expected to store INT_MIN widened to 64 unsigned bits.
    const std::vector<ConversionCase> cases = {
        {"layerOpacity1", 1023, [](const testApp& a) { return a.layerOpacity[0]; }, 1.0, 16, 1.0},
        {"layerOpacity1", 0, [](const testApp& a) { return a.layerOpacity[0]; }, 0.0, 16, 0.0},
        {"layerOpacity1", -1, [](const testApp& a) { return a.layerOpacity[0]; }, -1.0 / 1023, 16, -1.0 / 1023},
        {"layerOpacity6", 512, [](const testApp& a) { return a.layerOpacity[5]; }, 512.0 / 1023, 21, 512.0 / 1023},
        {"layerOpacity8", 1023, [](const testApp& a) { return a.layerOpacity[7]; }, 1.0, 23, 1.0},
        {"layerSpeed2", 1023, [](const testApp& a) { return a.layerSpeed[1]; }, 5.0, 9, 5.0},
        {"layerSpeed4", 0, [](const testApp& a) { return a.layerSpeed[3]; }, 0.0, 11, 0.0},
        {"layerVolume1", 1023, [](const testApp& a) { return a.layerVolume[0]; }, 10.0, 40, 10.0},
        {"layerVolume3", 512, [](const testApp& a) { return a.layerVolume[2]; }, 5120.0 / 1023, 42, 5120.0 / 1023},
        {"layerPlayhead2", 256, layer2Position, 256.0 / 1023, 25, 256.0 / 1023, clipOnLayer2},
        {"timeStep1", 1023, [](const testApp& a) { return (double)a.stepTimer[0].period; }, 125, 48, 480.0},
        {"timeStep4", 0, [](const testApp& a) { return (double)a.stepTimer[3].period; },
         (double)(uint64_t)(int64_t)INT_MIN, 51, 0.0},
        {"timeBlink3", 512, [](const testApp& a) { return (double)a.blinkTimer[2].period; }, 249, 58,
         512.0 / 1023 * 480},
        {"timeBlink8", 1023, [](const testApp& a) { return (double)a.blinkTimer[7].period; }, 125, 63, 480.0},
        {"timePlayheadRandom4", 1023, [](const testApp& a) { return (double)a.playheadRandomTimer[3].period; },
         125, 67, 480.0},
        {"timeColor1", 1023, [](const testApp& a) { return (double)a.colorTimer[0].period; }, 125, 68, 480.0},
        {"timeColor5", 1023, [](const testApp& a) { return (double)a.colorTimer[4].period; }, 125, 72, 480.0},
        {"timeColor7", 1023, [](const testApp& a) { return (double)a.colorTimer[6].period; }, 125, 74, 480.0},
        {"timeColor", 1023, [](const testApp& a) { return (double)a.colorTimer[7].period; }, 125, 75, 480.0},
        {"timeInvert1", 1023, [](const testApp& a) { return (double)a.invertTimer[0].period; }, 125, 76, 480.0},
        {"timeInvert5", 1023, [](const testApp& a) { return (double)a.invertTimer[4].period; }, 125, 80, 480.0},
        {"timeInvert7", 1023, [](const testApp& a) { return (double)a.invertTimer[6].period; }, 125, 82, 480.0},
        {"masterFader", 512, [](const testApp& a) { return a.masterFader; }, 512.0 / 1023, 192, 51200.0 / 1023},
        {"layerComposite3", 600, [](const testApp& a) { return a.layerComposite[2]; }, 4, 86, 4},
        {"layerComposite1", 0, [](const testApp& a) { return a.layerComposite[0]; }, 0, 84, 0},
        {"layerComposite5", 1023, [](const testApp& a) { return a.layerComposite[4]; }, 6, 88, 6},
        {"layerComposite7", 1023, [](const testApp& a) { return a.layerComposite[6]; }, 6, 90, 6},
        {"layerComposite7", -1, [](const testApp& a) { return a.layerComposite[6]; }, 0, 90, 0},
        {"layerComposite2", 147, [](const testApp& a) { return a.layerComposite[1]; }, 1, 85, 1},
        {"textHorPos", 1023, [](const testApp& a) { return a.textX; }, 640, 83, 100.0},
        {"textHorPos", -1, [](const testApp& a) { return a.textX; }, 0, 83, -100.0 / 1023},
        {"textVertPos", 512, [](const testApp& a) { return a.textY; }, 240, 193, 51200.0 / 1023},
        {"lightPaintTime", 1023, [](const testApp& a) { return (double)a.lightPaintTime; }, 1000, 199, 1.0},
        {"lightPaintTime", -1, [](const testApp& a) { return (double)a.lightPaintTime; }, 0, 199, -1.0 / 1023},
        {"lightPaintStretchX", 1023, [](const testApp& a) { return a.lightPaintStretchX; }, 1.0, 200, 1.0},
        {"lightPaintStretchY", 0, [](const testApp& a) { return a.lightPaintStretchY; }, 0.0, 201, 0.0},
        {"lightPaintStretchSpeed", 512, [](const testApp& a) { return a.lightPaintStretchSpeed; }, 512.0 / 1023,
         202, 512.0 / 1023},
    };
    for (const ConversionCase& c : cases) {
        SetUp();
        // Set after SetUp, since loading the layout may announce a value of its own. 77 is neither
        // of the results expected for lightPaintTime (1000 and 0), so a conversion that stores
        // nothing shows up.
        app->lightPaintTime = 77;
        // Must follow SetUp, which replaces the engine and with it any clip loaded earlier.
        if (c.prepare) c.prepare(*app);
        applyInput(c.name, c.value);
        EXPECT_NEAR(c.state(*app), c.expectedState, kTolerance) << c.name << " at " << c.value;
        EXPECT_NEAR(widget(c.pushId), c.expectedPush, kTolerance) << c.name << " at " << c.value;
    }
    SetUp();  // the engine that held the clip goes before its file
    mediafix::removeTree(dir);
}

// The whole conversion table, name by name: each moves its own widget to the converted value
// and leaves every other widget an input can move where it was.
TEST_F(AnalogInputs, EachOfTheSixtyTwoNamesMovesOnlyItsOwnWidget) {
    struct NameCase {
        std::string name;
        int id;
    };
    std::vector<NameCase> names;
    // Numbers in names count from 1 and the ids run in step with them: timeBlink starts at 56, so
    // timeBlink3 is 56 + 3 - 1 = 58.
    auto family = [&](const char* stem, int count, int firstId) {
        for (int n = 1; n <= count; ++n) names.push_back({stem + std::to_string(n), firstId + n - 1});
    };
    family("layerSpeed", 4, 8);
    family("layerOpacity", 8, 16);
    family("layerVolume", 4, 40);
    family("layerPlayhead", 4, 24);
    family("timeStep", 4, 48);
    family("timeBlink", 8, 56);
    family("timePlayheadRandom", 4, 64);
    family("timeColor", 5, 68);
    // The sixth place is skipped: timeColor5 is 72, timeColor7 is 74, and the name without a
    // number takes 75, the timer at index 7. timeInvert and layerComposite leave out their sixth
    // as well.
    names.push_back({"timeColor7", 74});
    names.push_back({"timeColor", 75});
    family("timeInvert", 5, 76);
    names.push_back({"timeInvert7", 82});
    names.push_back({"masterFader", 192});
    family("layerComposite", 5, 84);
    names.push_back({"layerComposite7", 90});
    names.push_back({"textHorPos", 83});
    names.push_back({"textVertPos", 193});
    names.push_back({"lightPaintTime", 199});
    names.push_back({"lightPaintStretchX", 200});
    names.push_back({"lightPaintStretchY", 201});
    names.push_back({"lightPaintStretchSpeed", 202});
    // Guards the list itself: a wrong count in one of the family calls would otherwise silently
    // drop names from the test.
    ASSERT_EQ(names.size(), 62u);

    // 700 / 1023 is about 0.684, giving 3.42 for speed, 6.84 for volume, 328.4 for times and 68.4
    // for the fader and text. Each differs from its widget's starting value, so a widget that
    // failed to move is caught.
    const int knob = 700;
    const double fraction = knob / 1023.0;
    auto expectedPush = [&](const std::string& name) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // prefix "time" covers the four timer families and "text" both text positions.
        auto starts = [&](const char* stem) { return name.rfind(stem, 0) == 0; };
        if (starts("layerSpeed")) return fraction * 5;
        if (starts("layerVolume")) return fraction * 10;
        if (starts("time")) return fraction * 480;
        if (starts("layerComposite")) return 4.0;  // (int)(700 / 1023 x 7)
        if (starts("masterFader") || starts("text")) return fraction * 100;
        return fraction;  // opacities, playheads, light painting
    };

    std::vector<int> ids;
    for (const bindingtest::Widget& w : analogWidgets()) ids.push_back(w.id);
    for (const NameCase& c : names) {
        SetUp();
        // Read after SetUp, so it holds this engine's starting values and not what the previous
        // name left behind.
        std::vector<double> before;
        for (int id : ids) before.push_back(widget(id));
        applyInput(c.name, knob);
        for (size_t k = 0; k < ids.size(); ++k) {
            if (ids[k] == c.id) {
                EXPECT_NEAR(widget(ids[k]), expectedPush(c.name), kTolerance) << c.name;
            } else {
                // Compared exactly, since an untouched widget has no rounding to allow for. A
                // widget missing from the layout reads NaN, which is unequal even to itself, so it
                // fails here too.
                EXPECT_EQ(widget(ids[k]), before[k]) << c.name << " moved widget " << ids[k];
            }
        }
    }
}

// Inputs on a playhead or a speed act on the layer's playing clip every poll.
TEST_F(AnalogInputs, PlayheadAndSpeedInputsDriveThePlayingClip) {
    REQUIRE_GL_CONTEXT();
    const std::string dir = mediafix::makeScratchDir("analog");
    ASSERT_FALSE(dir.empty());
    const std::string clip = dir + "/clip.avi";
    ASSERT_TRUE(mediafix::writeSolidClip(clip, 64, 48, 30, 10, 20, 200, 50));
    // Two separate layers, so that the seek on layer 1 and the speed on layer 3 can be told apart.
    for (int layer : {0, 2}) {
        app->slotPlayers[layer].reset(1);
        app->currentClip[layer] = 0;
        ASSERT_TRUE(app->slotPlayers[layer].at(0)->loadMovie(clip));
    }
    ofVideoPlayer* layer1 = app->slotPlayers[0].at(0);
    ofVideoPlayer* layer3 = app->slotPlayers[2].at(0);

    app->analogInputName[0] = "layerPlayhead1";
    app->analogInputName[1] = "layerSpeed3";
    // A name without an entry is ignored. Left on layerOpacity1, these four inputs would move
    // layer 1's opacity on every poll.
    for (int i = 2; i < 6; ++i) app->analogInputName[i] = "none";
    app->arduino.parser.analog[0] = 512;
    app->arduino.parser.analog[1] = 1023;
    for (int poll = 0; poll < 3; ++poll) {
        // pollArduino applies the inputs without asking whether the board is ready; that check
        // belongs to updateAnalogInputs. This is why it works here with no board opened.
        app->pollArduino();
        // A seek lands on a frame, and one frame of this 30-frame clip is about 0.033 of its
        // length, so the tolerance of 0.1 allows for three frames.
        EXPECT_NEAR(layer1->getPosition(), 512.0 / 1023, 0.1) << "poll " << poll;
    }
    EXPECT_FLOAT_EQ(layer3->getSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(app->layerSpeed[2], 5.0f);
    EXPECT_FLOAT_EQ(layer1->getSpeed(), 1.0f) << "layer 1's speed is not an input's";
    // The players are dropped before the clip file is removed, and layer1 and layer3 must not be
    // used after this.
    app->slotPlayers[0].reset(0);
    app->slotPlayers[2].reset(0);
    mediafix::removeTree(dir);
}

TEST_F(AnalogInputs, TimerInputsLeaveTheTimeOfLastFiring) {
    // The knob changes only the period. Were lastFired reset as well, an input applied on every
    // poll would keep pushing the next firing away.
    app->blinkTimer[2].lastFired = 4321;
    applyInput("timeBlink3", 1023);
    EXPECT_EQ(app->blinkTimer[2].lastFired, 4321u);
}

TEST_F(AnalogInputs, NamesWithoutAnEntryAreReadAndIgnored) {
    // Covers the ways a name can miss: unknown words, wrong capitals, a number past the last
    // layer, a missing number, the sixth places the table leaves out, and the empty name.
    for (const char* name : {"timeRot3D", "bogus", "LayerOpacity1", "layerOpacity9", "layerOpacity", "timeColor6",
                             "layerComposite6", ""}) {
        SetUp();
        const std::vector<double> before = analogState(*app);
        applyInput(name, 700);
        EXPECT_EQ(analogState(*app), before) << "name '" << name << "'";
        EXPECT_NEAR(widget(16), 0.5, kTolerance) << name;
        // Widget 73 sits between timeColor5 and timeColor7, where timeColor6 would land if names
        // were turned into ids by counting alone.
        EXPECT_NEAR(widget(73), 0.0, kTolerance) << name;
    }
}

TEST_F(AnalogInputs, PinsOutsideTheBoardAreIgnored) {
    const std::vector<double> before = analogState(*app);
    // The board has inputs 0 to 5, so these are the nearest pins on either side.
    app->applyAnalogInput(-1);
    app->applyAnalogInput(6);
    EXPECT_EQ(analogState(*app), before);
}

TEST_F(AnalogInputs, ALearnedInputDrivesItsNewParameterEveryPoll) {
    // F2 then a touch of the timeBlink3 slider: input 1 now sets layer 3's blink timer.
    app->analogInputName[1] = "layerOpacity2";
    app->armLearn(1);
    float bpm = 60.0f;
    // A widget event arriving while an input is armed gives that input the widget's parameter
    // name; id 58 is timeBlink3.
    app->guiEvent(58, SetFloat, &bpm, 4);
    ASSERT_EQ(app->analogInputName[1], "timeBlink3");
    app->arduino.parser.analog[1] = 1023;
    app->pollArduino();
    // 1023 converts to 480 beats per minute, and 60000 / 480 is 125 ms.
    EXPECT_EQ(app->blinkTimer[2].period, 125u);
    EXPECT_NEAR(widget(58), 480.0, kTolerance);
    // Input 1 was on layerOpacity2 before it learned. Had it kept driving that name as well, the
    // full reading would have put this at 1.0.
    EXPECT_NEAR(app->layerOpacity[1], 0.5, kTolerance) << "layer 2 keeps the value its widget announced";
}

TEST_F(AnalogInputs, TwoInputsLearnedTogetherDriveTheSameSpeed) {
    // Both inputs are armed before the single touch, so one event names them both.
    app->armLearn(0);
    app->armLearn(1);
    float speed = 1.0f;
    app->guiEvent(9, SetFloat, &speed, 4);
    EXPECT_EQ(app->analogInputName[0], "layerSpeed2");
    EXPECT_EQ(app->analogInputName[1], "layerSpeed2");
    app->arduino.parser.analog[0] = 0;
    app->arduino.parser.analog[1] = 1023;
    app->pollArduino();
    // Inputs are applied in rising order: input 0 sets the speed to 0, then input 1 sets it to 5.
    EXPECT_NEAR(app->layerSpeed[1], 5.0, kTolerance) << "the later input wins the frame";
    EXPECT_NEAR(widget(9), 5.0, kTolerance);
}

TEST_F(AnalogInputs, ConnectSetsTheDefaultsAndAnUnopenedBoardIsNeverReady) {
    unsetenv("ONDALUZ_SERIAL");
    // Deliberately stale state: connecting has to disarm learning and forget that reporting was
    // on, or a newly connected board would not be asked to report.
    app->learnArmed[2] = true;
    app->analogReportingOn = true;
    app->connectArduino();  // the built-in device does not exist here
    EXPECT_FALSE(app->analogReportingOn);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(app->learnArmed[i]);
    // The sixth default is layerOpacity7, not layerOpacity6.
    const char* defaults[6] = {"layerOpacity1", "layerOpacity2", "layerOpacity3",
                               "layerOpacity4", "layerOpacity5", "layerOpacity7"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(app->analogInputName[i], defaults[i]);
    // Layer 1's opacity stands at 0.5, so reading this 0 would visibly change the state.
    app->arduino.parser.analog[0] = 0;
    const std::vector<double> before = analogState(*app);
    app->updateAnalogInputs();
    EXPECT_FALSE(app->analogReportingOn);
    EXPECT_EQ(analogState(*app), before);
}

// ----- a board on a pseudo-terminal -----

time_t fakeNow = 1000;
// Stands in for the Arduino class's clock, so a test moves time forward by assigning fakeNow
// instead of waiting for real seconds.
time_t fakeClock() { return fakeNow; }

// The board side of a pseudo-terminal whose other end the engine opens by name.
class FakeBoard {
public:
    FakeBoard() {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        // Raw mode passes bytes through untouched. In a terminal's usual mode they could be
        // echoed, held back until a line ends or treated as control characters, which would
        // corrupt binary messages.
        termios raw{};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        // Reads on the board side must return at once when nothing is there, because received()
        // finds the end of the data by seeing empty reads.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        // Set last, so a non-empty name means that the whole set-up went through.
        device = name;
    }
    ~FakeBoard() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    bool ok() const { return !device.empty(); }
    // An analog message: 0xE0 | pin, low seven bits, high seven bits.
    void sendAnalog(int pin, int value) {
        // Input 1 at 512 goes out as E1 00 04, since 512 is 4 x 128 + 0; input 2 at 600 goes out
        // as E2 58 04, since 600 is 4 x 128 + 88.
        const unsigned char bytes[3] = {(unsigned char)(0xE0 | pin), (unsigned char)(value & 0x7F),
                                        (unsigned char)((value >> 7) & 0x7F)};
        if (write(master, bytes, 3) != 3) ADD_FAILURE() << "board write failed";
    }
    // Everything the engine has sent to the board so far: what arrives until the line stays
    // quiet a moment, waiting first (bounded) for at least `atLeast` bytes, as the terminal may
    // pass on what was written a while later on a busy machine.
    std::vector<unsigned char> received(size_t atLeast = 0) {
        // Bytes are taken off the line, so a later call returns only what arrived since this one.
        // The tests rely on that to show that a request is not sent twice.
        std::vector<unsigned char> out;
        unsigned char buffer[256];
        waiting::waitUntil([&] {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) out.insert(out.end(), buffer, buffer + n);
            return out.size() >= atLeast;
        }, waiting::kPatientSeconds, {}, 2);
        // The line counts as quiet after about 20 empty reads in a row, 2 ms apart, or some 40 ms;
        // any byte restarts the count.
        for (int tries = 0; tries < 20; ++tries) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                out.insert(out.end(), buffer, buffer + n);
                tries = 0;
                continue;
            }
            usleep(2000);
        }
        return out;
    }

    int master = -1;
    // Held open for the board's whole life: on Linux, reading the master side fails while no
    // descriptor of the other side is open.
    int slave = -1;
    std::string device;
};

// Two bytes per input: 0xC0 with the input's number in the low bits, then 2, for inputs 0 to 5 in
// order.
const std::vector<unsigned char> kReportingRequest = {0xC0, 2, 0xC1, 2, 0xC2, 2, 0xC3, 2, 0xC4, 2, 0xC5, 2};

// Runs the full path instead: set-up opens the pseudo-terminal, and update() reads it, checks
// readiness and applies the inputs.
class AnalogBoard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(board.ok());
        std::vector<bindingtest::Widget> main = analogWidgets();
        folder.writeData("gui_OZ_Port.xml", bindingtest::layoutText(main));
        folder.writeData("gui_TR_Port.xml", bindingtest::layoutText({slider(190, 0, 100, 0)}));
        folder.writeData("gui_Pref_Port.xml", bindingtest::layoutText({switchWidget(195, 0, 1, 0)}));
        for (const char* sub : {"data/_videos", "data/_audio", "data/_images", "data/interface"}) folder.mkdirIn(sub);
        // The variable and the clock must both be in place before setup(), which connects the
        // board and starts its waiting time at 1000.
        setenv("ONDALUZ_SERIAL", board.device.c_str(), 1);
        savedClock = ofArduino::clockSource;
        ofArduino::clockSource = fakeClock;
        fakeNow = 1000;
        app = std::make_unique<testApp>();
        ofxGui::resetForTesting(app.get());
        app->setup();
        // The first draw's layout step: the main layout, whose id 16 announces 0.5.
        app->handleLayoutRequest();
    }
    void TearDown() override {
        // The engine goes while the board, the variable and the fake clock are still there; the
        // last two are process-wide and have to be put back for other tests.
        app.reset();
        unsetenv("ONDALUZ_SERIAL");
        ofArduino::clockSource = savedClock;
    }

    // Runs main-screen updates until the condition holds; bounded.
    bool updateUntil(const std::function<bool()>& condition) {
        return waiting::waitUntil(condition, waiting::kPatientSeconds, [&] { app->update(); }, 2);
    }
    // For checks that nothing happens, where there is no condition to wait for. The pauses give
    // the terminal time to deliver, so an unchanged value is not just a late one.
    void updateFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            app->update();
            usleep(2000);
        }
    }
    double widget(int id) { return bindingtest::widgetValue(app->gui, id); }

    bindingtest::ScratchFolder folder;
    FakeBoard board;
    time_t (*savedClock)() = nullptr;  // the clock before the test
    std::unique_ptr<testApp> app;
};

TEST_F(AnalogBoard, NothingIsReadUntilMoreThanFourWholeSecondsHavePassed) {
    REQUIRE_GL_CONTEXT();
    ASSERT_FLOAT_EQ(app->layerOpacity[0], 0.5f);
    board.sendAnalog(0, 1023);
    // These are 0, 2 and 4 seconds after set-up. Exactly 4 is the edge and is still too early,
    // which makes 1005 the first ready moment in whole seconds.
    for (time_t now : {1000, 1002, 1004}) {
        fakeNow = now;
        updateFrames(10);
        EXPECT_FLOAT_EQ(app->layerOpacity[0], 0.5f) << "clock " << now;
        EXPECT_FALSE(app->analogReportingOn) << "clock " << now;
    }
    EXPECT_TRUE(board.received().empty()) << "no reporting request before the board is ready";

    // Five seconds on: reporting is requested once and input 0 drives layer 1's opacity.
    fakeNow = 1005;
    EXPECT_TRUE(updateUntil([&] { return app->layerOpacity[0] > 0.99f; }));
    EXPECT_FLOAT_EQ(app->layerOpacity[0], 1.0f);
    EXPECT_NEAR(widget(16), 1.0, 1e-6);
    EXPECT_TRUE(app->analogReportingOn);
    // Asking for the full length waits for all 12 bytes, so a request that arrives in pieces is
    // not compared half-read. It also empties the line for the repeat check below.
    EXPECT_EQ(board.received(kReportingRequest.size()), kReportingRequest);
    // Inputs that sent nothing read -1 and are applied as such.
    EXPECT_NEAR(app->layerOpacity[1], -1.0 / 1023, 1e-6);

    updateFrames(5);
    EXPECT_TRUE(board.received().empty()) << "the request is sent once per run";
    board.sendAnalog(0, 0);
    EXPECT_TRUE(updateUntil([&] { return app->layerOpacity[0] < 0.01f; }));
    EXPECT_NEAR(widget(16), 0.0, 1e-6);
}

TEST_F(AnalogBoard, LearnedFaderAndBlendModeFollowTheirKnobs) {
    REQUIRE_GL_CONTEXT();
    // Ten seconds after set-up, so the board is ready from the first update.
    fakeNow = 1010;
    app->armLearn(1);
    float fader = 30.0f;
    app->guiEvent(192, SetFloat, &fader, 4);
    app->armLearn(2);
    int mode = 0;
    app->guiEvent(86, SetInt, &mode, 4);
    ASSERT_EQ(app->analogInputName[1], "masterFader");
    ASSERT_EQ(app->analogInputName[2], "layerComposite3");

    board.sendAnalog(1, 512);
    board.sendAnalog(2, 600);
    // The two messages may be handled in different updates, so both results are awaited together.
    // 0.45 lies above the 30 of 100 sent by the touch and below the 0.5005 the knob gives.
    EXPECT_TRUE(updateUntil([&] { return app->layerComposite[2] == 4 && app->masterFader > 0.45f; }));
    EXPECT_NEAR(app->masterFader, 0.5, 0.001);
    EXPECT_NEAR(widget(192), 50.0, 0.1);
    EXPECT_EQ(app->layerComposite[2], 4);
    EXPECT_EQ(widget(86), 4.0);

    // Full travel would be mode 7, which does not exist: it stays at the last mode.
    board.sendAnalog(2, 1023);
    EXPECT_TRUE(updateUntil([&] { return app->layerComposite[2] == 6; }));
    EXPECT_EQ(widget(86), 6.0);
}

TEST_F(AnalogBoard, TramovaAndPreferencesScreensReadNothing) {
    REQUIRE_GL_CONTEXT();
    fakeNow = 1010;
    board.sendAnalog(0, 1023);
    EXPECT_TRUE(updateUntil([&] { return app->layerOpacity[0] > 0.99f; }));
    // Takes the first reporting request off the line, so the check at the end can see only a
    // second one.
    board.received();

    for (ScreenMode screen : {TramovaScreen, PreferencesScreen}) {
        app->screenMode = screen;
        board.sendAnalog(0, 0);
        updateFrames(20);
        EXPECT_FLOAT_EQ(app->layerOpacity[0], 1.0f) << "screen " << screen;
        // Back on the main screen the waiting value is read at once.
        app->screenMode = MainScreen;
        EXPECT_TRUE(updateUntil([&] { return app->layerOpacity[0] < 0.01f; })) << "screen " << screen;
        // Brings the opacity back to 1.0, which the next screen's round takes as its starting
        // point.
        board.sendAnalog(0, 1023);
        EXPECT_TRUE(updateUntil([&] { return app->layerOpacity[0] > 0.99f; }));
    }
    EXPECT_EQ(app->analogInputName[0], "layerOpacity1") << "names stay assigned";
    EXPECT_TRUE(board.received().empty()) << "no second reporting request";
}

TEST_F(AnalogBoard, ReportingWaitsForTheFirstReadyMainScreenFrame) {
    REQUIRE_GL_CONTEXT();
    fakeNow = 1020;
    // The board is ready by the clock, so the screen alone holds the request back.
    app->screenMode = TramovaScreen;
    updateFrames(10);
    EXPECT_FALSE(app->analogReportingOn);
    EXPECT_TRUE(board.received().empty());
    app->screenMode = MainScreen;
    // A single update is enough: the request goes out in the first ready frame on the main screen,
    // without waiting for any reading.
    app->update();
    EXPECT_TRUE(app->analogReportingOn);
    EXPECT_EQ(board.received(kReportingRequest.size()), kReportingRequest);
}

// The whole program's frame cycle on the demo data, with its own layouts, and a board.
TEST(AnalogDemoData, KnobsMoveTheWidgetsOfTheRealMainLayout) {
    REQUIRE_GL_CONTEXT();
    FakeBoard board;
    ASSERT_TRUE(board.ok());
    bindingtest::ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    // The working folder's data/ is the demo data folder.
    ASSERT_EQ(rmdir((folder.root + "/data").c_str()), 0);
    ASSERT_EQ(symlink(ONDALUZ_TEST_DATA, (folder.root + "/data").c_str()), 0);

    setenv("ONDALUZ_SERIAL", board.device.c_str(), 1);
    time_t (*savedClock)() = ofArduino::clockSource;
    ofArduino::clockSource = fakeClock;
    fakeNow = 1000;
    auto app = std::make_unique<testApp>();
    ofxGui::resetForTesting(app.get());
    ofRunAppForTesting(app.get());  // set-up and one update
    // Every round runs a whole frame, drawing included, unlike the fixture's updateUntil, which
    // calls only update().
    auto stepUntil = [&](const std::function<bool()>& condition) {
        return waiting::waitUntil(condition, waiting::kPatientSeconds, [] { ofStepFrameForTesting(); }, 0);
    };

    // The first frame replaced the set-up layout by the Portuguese main layout.
    ofStepFrameForTesting();
    EXPECT_EQ(app->gui->context->layoutFileName, "gui_OZ_Port.xml");
    // Checked first because a missing widget would read as NaN further down and hide the real
    // cause.
    ASSERT_NE(bindingtest::findWidget(app->gui, 16), nullptr) << "the main layout binds layer 1's opacity";
    ASSERT_NE(bindingtest::findWidget(app->gui, 192), nullptr) << "the main layout binds the master fader";

    board.sendAnalog(0, 1023);
    fakeNow = 1005;
    EXPECT_TRUE(stepUntil([&] { return app->layerOpacity[0] > 0.99f; }));
    EXPECT_FLOAT_EQ(app->layerOpacity[0], 1.0f);
    EXPECT_NEAR(bindingtest::widgetValue(app->gui, 16), 1.0, 1e-6);

    app->armLearn(1);
    float fader = 0.0f;
    app->guiEvent(192, SetFloat, &fader, 4);
    board.sendAnalog(1, 512);
    EXPECT_TRUE(stepUntil([&] { return app->masterFader > 0.45f; }));
    EXPECT_NEAR(app->masterFader, 0.5, 0.001);
    EXPECT_NEAR(bindingtest::widgetValue(app->gui, 192), 50.0, 0.1);

    // On the Tramova screen the board is not read.
    app->screenMode = TramovaScreen;
    app->layoutRequest = LayoutTramova;
    board.sendAnalog(0, 0);
    // The 0 sent just before has ten frames in which to arrive; the opacity staying at 1.0 shows
    // that it was not applied.
    for (int frame = 0; frame < 10; ++frame) ofStepFrameForTesting();
    EXPECT_EQ(app->gui->context->layoutFileName, "gui_TR_Port.xml");
    EXPECT_FLOAT_EQ(app->layerOpacity[0], 1.0f);

    // Both are process-wide and there is no fixture to restore them, so the test does it itself.
    ofArduino::clockSource = savedClock;
    unsetenv("ONDALUZ_SERIAL");
}

}  // namespace
