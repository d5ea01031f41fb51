// The event table: what each widget value does to the engine, and what changes nothing.
#include "testApp.h"
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "ofxGuiTypes.h"
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// An engine with no media and no GUI: the state the table acts on, with set-up's defaults.
std::unique_ptr<testApp> makeEngine() {
    auto app = std::make_unique<testApp>();
    app->outputWidth = 640;
    app->outputHeight = 480;
    // 'P' is also what id 195 stores for 0, so a language test has to send 1 first to see a
    // change.
    app->language = 'P';
    app->selectedLayer = 1;
    for (int i = 0; i < 4; ++i) {
        // Speeds, volumes and opacities start at 1.0, a value that none of the float row cases for
        // these fields expects, so a row that stored nothing would fail its case.
        app->layerSpeed[i] = 1.0f;
        app->layerVolume[i] = 1.0f;
    }
    for (int i = 0; i < 8; ++i) {
        app->layerOpacity[i] = 1.0f;
        for (int c = 0; c < 3; ++c) app->layerTint[c][i] = 1.0f;
    }
    for (int g = 0; g < 2; ++g) {
        app->gridSpeed[g] = 1.0f;
        app->gridAlpha[g] = 100.0f;
        app->gridVolume[g] = 100.0f;
        // Ids 182 and 185 store the widget value divided by 100, while this start value is 100. A
        // test that computes a sound volume must therefore first put a fraction here, by event or
        // by assignment.
        app->rowVolume[g] = 100.0f;
        app->rowPan[g] = 0.5f;
    }
    app->gridBBlendMode = 1;
    app->tramovaMasterVolume = 100.0f;
    // These match the widget scale of the text rows: 1.5625 percent of 640 is 10 and 62.5 percent
    // of 480 is 300, so sending those two values reproduces the starting position.
    app->textX = 10;
    app->textY = 300;
    // Six distinct, non-empty names, "layerOpacity1" to "layerOpacity6", let fingerprint() notice
    // a name that was replaced, cleared or moved to another input.
    for (int i = 0; i < 6; ++i) app->analogInputName[i] = "layerOpacity" + std::to_string(i + 1);
    return app;
}

// The payload is the address of the helper's own parameter, so it is valid for the duration of the
// call and no longer.
void sendFloat(testApp& app, int id, float value) { app.guiEvent(id, SetFloat, &value, 4); }
void sendInt(testApp& app, int id, int value) { app.guiEvent(id, SetInt, &value, 4); }
// The size is four floats of 4 bytes each, alpha included.
void sendColor(testApp& app, int id, GuiRGBA colour) { app.guiEvent(id, SetColor, &colour, 16); }
void sendBool(testApp& app, int id, bool value) {
    // The bool is turned into one byte holding 1 or 0, so the payload matches the size of 1 passed
    // below whatever size the compiler gives bool.
    unsigned char byte = value ? 1 : 0;
    app.guiEvent(id, SetBool, &byte, 1);
}

// Appends both halves of a timer as doubles. Whole numbers are exact up to 2^53; beyond that,
// neighbouring values can look equal. The large period the tempo rows can produce, 2^64 - 2^31, is
// still exact because it needs just 33 significant bits.
void addTimer(std::vector<double>& out, const EffectTimer& timer) {
    out.push_back((double)timer.period);
    out.push_back((double)timer.lastFired);
}

// Every value the event table can change, flattened, so "changes nothing" is one comparison.
std::vector<double> fingerprint(const testApp& app) {
    // Two fingerprints are comparable because the fields are appended in a fixed order. A field
    // that the table starts to write must be added here, or the tests that expect no change cannot
    // see it. No field may hold NaN when compared, since NaN differs from itself and two identical
    // engines would then look different.
    std::vector<double> out;
    for (int i = 0; i < 4; ++i) out.insert(out.end(), {app.layerSpeed[i], app.layerVolume[i]});
    for (int i = 0; i < 8; ++i) {
        // The casts on integer fields are required: inside braces, converting a non-constant int
        // to double is a narrowing conversion and does not compile. Floats widen to double without
        // one.
        out.insert(out.end(), {app.layerOpacity[i], (double)app.layerComposite[i], app.layerTint[0][i],
                               app.layerTint[1][i], app.layerTint[2][i]});
        addTimer(out, app.blinkTimer[i]);
        addTimer(out, app.colorTimer[i]);
        addTimer(out, app.invertTimer[i]);
    }
    for (int i = 0; i < 4; ++i) {
        addTimer(out, app.stepTimer[i]);
        addTimer(out, app.playheadRandomTimer[i]);
    }
    addTimer(out, app.scale3DTimer);
    addTimer(out, app.rotate3DTimer);
    out.insert(out.end(), {(double)app.textX, (double)app.textY, app.masterFader, (double)app.language,
                           (double)app.outputWidth, (double)app.outputHeight, (double)app.gridBBlendMode,
                           app.tramovaMasterVolume, (double)app.lightPaintTime, app.lightPaintStretchX,
                           app.lightPaintStretchY, app.lightPaintStretchSpeed, (double)app.fullscreen,
                           (double)app.selectedLayer});
    for (int g = 0; g < 2; ++g) {
        out.insert(out.end(), {app.gridVolume[g], app.gridSpeed[g], app.gridAlpha[g], app.rowVolume[g],
                               app.rowPan[g]});
    }
    for (int i = 0; i < 6; ++i) {
        out.push_back(app.learnArmed[i] ? 1.0 : 0.0);
        // Names vary in length, so each is spelled out character by character and closed by -1,
        // which no ASCII character equals. Without the mark, the names "ab","c" and "a","bc" would
        // give the same numbers.
        for (char c : app.analogInputName[i]) out.push_back((double)c);
        out.push_back(-1.0);
    }
    return out;
}

// ----- float rows that store a value -----

struct FloatRowCase {
    int id;
    // The raw widget value, before the row converts it.
    float value;
    std::function<double(const testApp&)> read;  // the field the row writes
    // The comparison is made in double and allows a few units in the last place, far less than
    // float rounding. A field holding 0.4f widens to about 0.400000006, so its case must expect
    // 0.4f and not 0.4.
    double expected;
};

class GuiEventFloatRows : public ::testing::TestWithParam<FloatRowCase> {};

// Each case gets a new engine and a single event, so the result depends on the defaults of
// makeEngine(), above all the 640 x 480 output size. Just the one field is read; that other fields
// stay put is left to other tests.
TEST_P(GuiEventFloatRows, StoreTheConvertedValue) {
    const FloatRowCase& c = GetParam();
    auto app = makeEngine();
    sendFloat(*app, c.id, c.value);
    EXPECT_DOUBLE_EQ(c.read(*app), c.expected) << "id " << c.id;
}

// Several rows convert before they store. Ids 83 and 193 take a percentage of the output width and
// height: 50 gives 640 x 50 / 100 = 320, and -10 gives -64, so nothing is clamped to the screen.
// Id 199 turns seconds into whole milliseconds: 0.0019 becomes 1.9 and is cut to 1. Ids 182, 185,
// 190 and 192 divide by 100, and the last two write the same field. The grid volume and alpha rows
// store the value as it comes.
INSTANTIATE_TEST_SUITE_P(
    Table, GuiEventFloatRows,
    ::testing::Values(
        FloatRowCase{8, 2.5f, [](const testApp& a) { return a.layerSpeed[0]; }, 2.5},
        FloatRowCase{11, -1.25f, [](const testApp& a) { return a.layerSpeed[3]; }, -1.25},
        FloatRowCase{16, 0.25f, [](const testApp& a) { return a.layerOpacity[0]; }, 0.25},
        FloatRowCase{23, 0.5f, [](const testApp& a) { return a.layerOpacity[7]; }, 0.5},
        FloatRowCase{40, 3.0f, [](const testApp& a) { return a.layerVolume[0]; }, 3.0},
        FloatRowCase{43, 0.0f, [](const testApp& a) { return a.layerVolume[3]; }, 0.0},
        FloatRowCase{83, 50.0f, [](const testApp& a) { return a.textX; }, 320},
        FloatRowCase{83, 1.5625f, [](const testApp& a) { return a.textX; }, 10},
        FloatRowCase{83, 33.3f, [](const testApp& a) { return a.textX; }, 213},      // 213.12 truncated
        FloatRowCase{83, -10.0f, [](const testApp& a) { return a.textX; }, -64},
        FloatRowCase{193, 62.5f, [](const testApp& a) { return a.textY; }, 300},
        FloatRowCase{193, 100.0f, [](const testApp& a) { return a.textY; }, 480},
        FloatRowCase{173, 5.0f, [](const testApp& a) { return a.gridVolume[0]; }, 5.0},
        FloatRowCase{177, 7.0f, [](const testApp& a) { return a.gridVolume[1]; }, 7.0},
        FloatRowCase{174, 2.0f, [](const testApp& a) { return a.gridSpeed[0]; }, 2.0},
        FloatRowCase{178, 0.5f, [](const testApp& a) { return a.gridSpeed[1]; }, 0.5},
        FloatRowCase{175, 0.75f, [](const testApp& a) { return a.gridAlpha[0]; }, 0.75},
        FloatRowCase{179, 0.25f, [](const testApp& a) { return a.gridAlpha[1]; }, 0.25},
        FloatRowCase{182, 50.0f, [](const testApp& a) { return a.rowVolume[0]; }, 0.5},
        FloatRowCase{185, 25.0f, [](const testApp& a) { return a.rowVolume[1]; }, 0.25},
        FloatRowCase{183, 0.25f, [](const testApp& a) { return a.rowPan[0]; }, 0.25},
        FloatRowCase{186, 1.0f, [](const testApp& a) { return a.rowPan[1]; }, 1.0},
        FloatRowCase{188, 80.0f, [](const testApp& a) { return a.tramovaMasterVolume; }, 80.0},
        FloatRowCase{190, 40.0f, [](const testApp& a) { return a.masterFader; }, 0.4f},
        FloatRowCase{192, 60.0f, [](const testApp& a) { return a.masterFader; }, 0.6f},
        FloatRowCase{199, 1.5f, [](const testApp& a) { return (double)a.lightPaintTime; }, 1500.0},
        FloatRowCase{199, 0.0019f, [](const testApp& a) { return (double)a.lightPaintTime; }, 1.0},
        FloatRowCase{200, 0.5f, [](const testApp& a) { return a.lightPaintStretchX; }, 0.5},
        FloatRowCase{201, 0.125f, [](const testApp& a) { return a.lightPaintStretchY; }, 0.125},
        FloatRowCase{202, 0.75f, [](const testApp& a) { return a.lightPaintStretchSpeed; }, 0.75}));

// ----- timer rows -----

struct TimerRowCase {
    int id;
    // Returns a reference into whichever engine it is given, so one accessor can both prepare and
    // read the timer on two engines. The cases spell out the lambda's return type because a lambda
    // without it would return a copy of the timer.
    std::function<EffectTimer&(testApp&)> timer;
};

class GuiEventTimerRows : public ::testing::TestWithParam<TimerRowCase> {};

// Builds the expected state by hand on a second engine and compares the whole fingerprints, so a
// row that also moved another timer fails. The tempo is in beats per minute and the period in
// milliseconds: 60000 / 120 = 500.
TEST_P(GuiEventTimerRows, SetOnlyThePeriodOfTheirTimer) {
    const TimerRowCase& c = GetParam();
    auto app = makeEngine();
    // A non-zero time is set beforehand so that a row which reset it to 0 would be caught.
    c.timer(*app).lastFired = 1234;
    auto untouched = makeEngine();
    c.timer(*untouched).lastFired = 1234;
    c.timer(*untouched).period = 500;
    sendFloat(*app, c.id, 120.0f);
    EXPECT_EQ(c.timer(*app).period, 500u) << "id " << c.id;
    EXPECT_EQ(c.timer(*app).lastFired, 1234u) << "the time of last firing stays";
    // No other timer (nor anything else) moved.
    EXPECT_EQ(fingerprint(*app), fingerprint(*untouched)) << "id " << c.id;
}

// The ids do not map to the arrays in unbroken runs. Ids 68 to 75 follow colorTimer 0 to 7 except
// that 73, where index 5 would fall, sets rotate3DTimer. Likewise 76 to 82 follow invertTimer from
// 0, but 81 sets scale3DTimer. Replacing the rows by plain index arithmetic would break these two.
INSTANTIATE_TEST_SUITE_P(
    Table, GuiEventTimerRows,
    ::testing::Values(
        TimerRowCase{48, [](testApp& a) -> EffectTimer& { return a.stepTimer[0]; }},
        TimerRowCase{50, [](testApp& a) -> EffectTimer& { return a.stepTimer[2]; }},
        TimerRowCase{51, [](testApp& a) -> EffectTimer& { return a.stepTimer[3]; }},
        TimerRowCase{56, [](testApp& a) -> EffectTimer& { return a.blinkTimer[0]; }},
        TimerRowCase{63, [](testApp& a) -> EffectTimer& { return a.blinkTimer[7]; }},
        TimerRowCase{64, [](testApp& a) -> EffectTimer& { return a.playheadRandomTimer[0]; }},
        TimerRowCase{67, [](testApp& a) -> EffectTimer& { return a.playheadRandomTimer[3]; }},
        TimerRowCase{68, [](testApp& a) -> EffectTimer& { return a.colorTimer[0]; }},
        TimerRowCase{72, [](testApp& a) -> EffectTimer& { return a.colorTimer[4]; }},
        TimerRowCase{73, [](testApp& a) -> EffectTimer& { return a.rotate3DTimer; }},
        TimerRowCase{74, [](testApp& a) -> EffectTimer& { return a.colorTimer[6]; }},
        TimerRowCase{75, [](testApp& a) -> EffectTimer& { return a.colorTimer[7]; }},
        TimerRowCase{76, [](testApp& a) -> EffectTimer& { return a.invertTimer[0]; }},
        TimerRowCase{80, [](testApp& a) -> EffectTimer& { return a.invertTimer[4]; }},
        TimerRowCase{81, [](testApp& a) -> EffectTimer& { return a.scale3DTimer; }},
        TimerRowCase{82, [](testApp& a) -> EffectTimer& { return a.invertTimer[6]; }}));

TEST(GuiEventTimerRowValues, StepTimerOfLayerThreeFollowsTheTempo) {
    // Id 50 is layer 3's step timer: 120 bpm is 500 ms, 0 never fires, 70000 switches it off.
    auto app = makeEngine();
    sendFloat(*app, 50, 120.0f);
    EXPECT_EQ(app->stepTimer[2].period, 500u);
    sendFloat(*app, 50, 0.0f);
    // Dividing by a tempo of 0 has no finite result. The row yields INT_MIN, which sign-extends to
    // 18446744071562067968 in the unsigned 64-bit period, a wait that never elapses in practice.
    EXPECT_EQ(app->stepTimer[2].period, (uint64_t)(int64_t)INT_MIN);
    EXPECT_GT(app->stepTimer[2].period, (uint64_t)1 << 63);
    sendFloat(*app, 50, 70000.0f);
    // 60000 / 70000 is about 0.86 and truncates to 0, so a tempo above 60000 ends up as a period
    // of 0.
    EXPECT_EQ(app->stepTimer[2].period, 0u);
    sendFloat(*app, 50, std::numeric_limits<float>::quiet_NaN());
    // For NaN the test fixes just that the period is huge, not its exact value.
    EXPECT_GT(app->stepTimer[2].period, (uint64_t)1 << 63);
}

// ----- int and colour rows -----

TEST(GuiEventIntRows, BlendModesAreStoredUnchanged) {
    struct Case { int id; int layerIndex; int value; };
    // The layer index is the id minus 84. The values 9 and -2 are there to show that the row does
    // not limit or check the mode it stores.
    for (const Case& c : {Case{84, 0, 3}, Case{86, 2, 6}, Case{88, 4, 1}, Case{89, 5, 2}, Case{90, 6, 5},
                          Case{87, 3, 9}, Case{85, 1, -2}}) {
        auto app = makeEngine();
        sendInt(*app, c.id, c.value);
        EXPECT_EQ(app->layerComposite[c.layerIndex], c.value) << "id " << c.id;
    }
    auto app = makeEngine();
    // The start value is 1, so reading 4 proves the store.
    sendInt(*app, 180, 4);
    EXPECT_EQ(app->gridBBlendMode, 4);
}

TEST(GuiEventIntRows, LanguageTakesZeroAndOneOnly) {
    auto app = makeEngine();
    // The order matters: the language is moved to 'E' before the values 2 and -1 are sent, so a
    // row that fell back to the default 'P' for unknown values would be noticed. Sending 0 at the
    // end shows the row still works after the ignored values.
    sendInt(*app, 195, 1);
    EXPECT_EQ(app->language, 'E');
    sendInt(*app, 195, 2);
    EXPECT_EQ(app->language, 'E') << "any other value keeps the language";
    sendInt(*app, 195, -1);
    EXPECT_EQ(app->language, 'E');
    sendInt(*app, 195, 0);
    EXPECT_EQ(app->language, 'P');
}

TEST(GuiEventColorRows, TintTheirLayerAndIgnoreAlpha) {
    struct Case { int id; int layerIndex; };
    // The colour ids form two separate runs: 36 to 39 tint layers 0 to 3, and 52 to 55 tint layers
    // 4 to 7. The cases take both ends of each run.
    for (const Case& c : {Case{36, 0}, Case{39, 3}, Case{52, 4}, Case{55, 7}}) {
        auto app = makeEngine();
        // Alpha is sent as 0 while the opacity starts at 1, so a row that copied alpha into the
        // opacity would show.
        sendColor(*app, c.id, GuiRGBA(0.1f, 0.2f, 0.3f, 0.0f));
        EXPECT_FLOAT_EQ(app->layerTint[0][c.layerIndex], 0.1f) << "id " << c.id;
        EXPECT_FLOAT_EQ(app->layerTint[1][c.layerIndex], 0.2f);
        EXPECT_FLOAT_EQ(app->layerTint[2][c.layerIndex], 0.3f);
        EXPECT_FLOAT_EQ(app->layerOpacity[c.layerIndex], 1.0f) << "alpha is not the opacity";
        // The first channel stands in for all three when checking that the other layers keep their
        // tint.
        for (int other = 0; other < 8; ++other) {
            if (other == c.layerIndex) continue;
            EXPECT_FLOAT_EQ(app->layerTint[0][other], 1.0f) << "id " << c.id << " layer " << other;
        }
    }
}

// ----- conversions that must not be undefined -----

TEST(GuiEventConversions, LightPaintTimeKeepsItsSignAndSaturates) {
    auto app = makeEngine();
    // -0.5 seconds is -500 milliseconds. Stored in an unsigned 64-bit field it becomes 2^64 - 500,
    // so the sign survives as a very large number and is not clamped to 0.
    sendFloat(*app, 199, -0.5f);
    EXPECT_EQ(app->lightPaintTime, (uint64_t)(int64_t)-500);
    // 1e12 seconds is 1e15 milliseconds, far above the int range. A plain cast would be undefined
    // behaviour in C++, so the row has to settle on the largest int.
    sendFloat(*app, 199, 1e12f);
    EXPECT_EQ(app->lightPaintTime, (uint64_t)INT_MAX);
    // NaN becomes INT_MIN here, the same result a tempo of 0 gives, and unlike the text rows
    // below.
    sendFloat(*app, 199, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(app->lightPaintTime, (uint64_t)(int64_t)INT_MIN);
}

TEST(GuiEventConversions, TextPositionsOfNaNAndHugeValuesAreDefined) {
    auto app = makeEngine();
    // The text rows turn NaN into 0, whereas the light paint time turns it into INT_MIN. The two
    // conversions cannot be merged into one without changing a result tested here.
    sendFloat(*app, 83, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(app->textX, 0);
    // 1e30 percent of 480 is 4.8e30, which still fits a float but not an int, so the result is
    // pinned to the nearest end of the int range.
    sendFloat(*app, 193, 1e30f);
    EXPECT_EQ(app->textY, INT_MAX);
    sendFloat(*app, 193, -1e30f);
    EXPECT_EQ(app->textY, INT_MIN);
}

// ----- ids and task codes that change nothing -----

std::vector<int> noOpIds() {
    // Covers ids outside the table on both sides (-1, 0, 7, 203, 1000) as well as gaps between its
    // rows.
    std::vector<int> ids = {-1, 0, 7, 12, 13, 14, 15, 91, 92, 176, 181, 184, 187, 189, 191, 194, 198, 203, 1000};
    for (int id = 28; id <= 35; ++id) ids.push_back(id);
    for (int id = 44; id <= 47; ++id) ids.push_back(id);
    // Steps by two because odd ids in this stretch belong to grid cells, such as 131 and 143,
    // which seek a clip; the even ids between them do nothing.
    for (int id = 94; id <= 172; id += 2) ids.push_back(id);
    return ids;
}

TEST(GuiEventNoOpIds, ChangeNothingUnderAnyTask) {
    auto app = makeEngine();
    // An armed slot is what could pick up a name from an event. It must be armed before the
    // fingerprint is taken, because the armed flags and the names are both part of it.
    app->learnArmed[0] = true;
    const std::vector<double> before = fingerprint(*app);
    // All ids share one engine, so once an id changes something every later id may be reported
    // too. The first reported id is the one to look at.
    for (int id : noOpIds()) {
        sendFloat(*app, id, 0.5f);
        sendInt(*app, id, 1);
        sendColor(*app, id, GuiRGBA(0, 0, 0, 0));
        sendBool(*app, id, true);
        EXPECT_EQ(fingerprint(*app), before) << "id " << id;
    }
    EXPECT_TRUE(app->learnArmed[0]) << "no learn name comes from an id that changes nothing";
}

// Every id of 8..202 with a payload whose task the row does not take: no state changes.
TEST(GuiEventWrongTask, LeavesEveryRowsStateUnchanged) {
    for (int id = 8; id <= 202; ++id) {
        // A new engine for each id keeps the failures independent: a row that does change state is
        // reported under its own id alone.
        auto app = makeEngine();
        const std::vector<double> before = fingerprint(*app);
        sendBool(*app, id, true);
        unsigned char points[24] = {};
        app->guiEvent(id, SetPoint, points, 24);
        std::string text = "gui_OZ_Eng.xml";
        // The payload is the address of a std::string object, so the 8 passed here is not the text
        // length, which is 14.
        app->guiEvent(id, SetString, &text, 8);
        EXPECT_EQ(fingerprint(*app), before) << "id " << id;
    }
}

TEST(GuiEventWrongTask, FloatRowsIgnoreIntsAndIntRowsIgnoreFloats) {
    // One or more ids from several families of float rows: speed, opacity, volume, tempo, text
    // position, grid, sound, fader and light paint.
    for (int id : {8, 16, 40, 48, 83, 173, 182, 188, 190, 192, 193, 199, 202}) {
        auto app = makeEngine();
        const std::vector<double> before = fingerprint(*app);
        sendInt(*app, id, 1);
        sendColor(*app, id, GuiRGBA(0, 0, 0, 0));
        EXPECT_EQ(fingerprint(*app), before) << "id " << id;
    }
    // Ids 196 and 197 need a GL context when sent an int. Sent a float they are expected to do
    // nothing, so this test runs without one.
    for (int id : {84, 89, 90, 180, 195, 196, 197}) {
        auto app = makeEngine();
        const std::vector<double> before = fingerprint(*app);
        sendFloat(*app, id, 1.0f);
        EXPECT_EQ(fingerprint(*app), before) << "id " << id;
    }
    for (int id : {36, 55}) {
        auto app = makeEngine();
        const std::vector<double> before = fingerprint(*app);
        // The tints start at 1, so a colour row that took this 0 as a channel would show up.
        sendFloat(*app, id, 0.0f);
        EXPECT_EQ(fingerprint(*app), before) << "id " << id;
    }
}

TEST(GuiEventWrongTask, RowsWithoutAPlayingClipStillRunTheirPlayerStepSafely) {
    // 40-43, 174, 178 and 188 apply their stored value to a player under every task code;
    // with no clip loaded that must simply do nothing.
    auto app = makeEngine();
    const std::vector<double> before = fingerprint(*app);
    // The value 3 differs from the speeds, volumes and master these rows start with, so storing it
    // by mistake would alter the fingerprint.
    for (int id : {40, 41, 42, 43, 174, 178, 188}) sendInt(*app, id, 3);
    EXPECT_EQ(fingerprint(*app), before);
}

// ----- rows that act on the Tramova sound rows -----

TEST(GuiEventSoundRows, VolumeAndPanReachOnlyTheRowsPlayingSound) {
    auto app = makeEngine();
    // The two rows play different sounds, so a row that used the other row's index would set a
    // sound that is checked below to be unchanged.
    app->playingSound[0] = 2;
    app->playingSound[1] = 4;
    // The master is assigned directly and before the events, because each volume event multiplies
    // by the master stored at that moment.
    app->tramovaMasterVolume = 80.0f;
    sendFloat(*app, 182, 50.0f);   // row 1: 0.5 x 80 / 100
    sendFloat(*app, 185, 25.0f);   // row 2: 0.25 x 80 / 100
    sendFloat(*app, 183, 0.25f);
    sendFloat(*app, 186, 0.75f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[0][2].volume, 0.4f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[1][4].volume, 0.2f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[0][2].pan, 0.25f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[1][4].pan, 0.75f);
    // The remaining eight sounds must still have the volume 1.0 and pan 0.5 they started with;
    // events do not prepare sounds that are not playing.
    for (int row = 0; row < 2; ++row) {
        for (int index = 0; index < 5; ++index) {
            if ((row == 0 && index == 2) || (row == 1 && index == 4)) continue;
            EXPECT_FLOAT_EQ(app->audioRowPlayers[row][index].volume, 1.0f) << "row " << row << " sound " << index;
            EXPECT_FLOAT_EQ(app->audioRowPlayers[row][index].pan, 0.5f) << "row " << row << " sound " << index;
        }
    }
}

TEST(GuiEventSoundRows, MasterVolumeReappliesTheRowVolumesUnderEveryTask) {
    auto app = makeEngine();
    app->playingSound[0] = 1;
    app->playingSound[1] = 3;
    // The row volumes are written as fractions straight into the fields, which leaves the players
    // alone. The event below is what carries them over: 0.5 x 50 / 100 = 0.25 and 1.0 x 50 / 100 =
    // 0.5.
    app->rowVolume[0] = 0.5f;
    app->rowVolume[1] = 1.0f;
    sendFloat(*app, 188, 50.0f);
    EXPECT_FLOAT_EQ(app->tramovaMasterVolume, 50.0f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[0][1].volume, 0.25f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[1][3].volume, 0.5f);

    // Another task code stores no master but applies the stored volumes again.
    app->rowVolume[0] = 1.0f;
    // The payload 7 must not become the master: the expected volume is 1.0 x 50 / 100 = 0.5, not
    // 0.07.
    sendInt(*app, 188, 7);
    EXPECT_FLOAT_EQ(app->tramovaMasterVolume, 50.0f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[0][1].volume, 0.5f);

    // A row whose playing index lies outside 0..4 has no sound to set.
    app->playingSound[1] = 5;
    // Index 5 is one past the last sound. The first row is checked to show that an index out of
    // range in the second row does not keep the first from getting 1.0 x 100 / 100 = 1.0.
    sendFloat(*app, 188, 100.0f);
    EXPECT_FLOAT_EQ(app->audioRowPlayers[0][1].volume, 1.0f);
}

// ----- rows that need a GL context -----

TEST(GuiEventOutputResolution, ChoosesFromTheTableAndReallocatesTheScreenGrab) {
    // Has to come before the texture is allocated below, which needs a current GL context.
    REQUIRE_GL_CONTEXT();
    struct Case { int value; int width; int height; };
    // The value is an index into the table, valid from 0 to 15. For 16, -1 and INT_MIN the size
    // already set, 800 x 600, must remain.
    for (const Case& c : {Case{4, 640, 480}, Case{0, 160, 120}, Case{9, 1920, 1080}, Case{12, 2048, 768},
                          Case{15, 3072, 768}, Case{16, 800, 600}, Case{-1, 800, 600}, Case{INT_MIN, 800, 600}}) {
        auto app = makeEngine();
        app->outputWidth = 800;
        app->outputHeight = 600;
        // Starts at 16 x 16 so a re-allocation is visible in every case. It takes place even for
        // an index outside the table, at the unchanged output size.
        app->screenGrabTexture.allocate(16, 16, GL_RGB);
        sendInt(*app, 196, c.value);
        EXPECT_EQ(app->outputWidth, c.width) << "value " << c.value;
        EXPECT_EQ(app->outputHeight, c.height) << "value " << c.value;
        EXPECT_EQ(app->screenGrabTexture.width, c.width) << "re-allocated at the current size";
        EXPECT_EQ(app->screenGrabTexture.height, c.height);
    }
}

TEST(GuiEventOutputResolution, TableHasSixteenEntriesWithTwoRepeats) {
    EXPECT_EQ(outputResolutionTable[4][0], 640);
    EXPECT_EQ(outputResolutionTable[4][1], 480);
    // Entries 12 and 13 repeat 10 and 11. Since widget values are indices, dropping the repeats
    // would shift entries 14 and 15 and change what those values select.
    EXPECT_EQ(outputResolutionTable[12][0], outputResolutionTable[10][0]);
    EXPECT_EQ(outputResolutionTable[12][1], outputResolutionTable[10][1]);
    EXPECT_EQ(outputResolutionTable[13][0], outputResolutionTable[11][0]);
    EXPECT_EQ(outputResolutionTable[13][1], outputResolutionTable[11][1]);
    EXPECT_EQ(outputResolutionTable[15][0], 3072);
}

TEST(GuiEventFullscreen, RequestsLeaveTheKeyFlagAlone) {
    REQUIRE_GL_CONTEXT();
    auto app = makeEngine();
    // The flag starts false and stays false even after a request of 1, so code that reads it
    // learns nothing about requests made through id 197. The values 2 and -1 check that other
    // numbers leave it alone as well.
    for (int value : {0, 1, 2, -1}) {
        sendInt(*app, 197, value);
        EXPECT_FALSE(app->fullscreen) << "value " << value;
    }
    sendInt(*app, 197, 0);  // back to a window
}

// ----- rows that act on players -----

// Engines whose players hold real clips from a scratch folder.
class GuiEventClipRows : public ::testing::Test {
protected:
    // A failed assertion here ends the set-up and skips the test body, but TearDown still runs,
    // possibly with no engine yet.
    void SetUp() override {
        ASSERT_TRUE(gltest::ensureContext());
        dir = mediafix::makeScratchDir("binding");
        ASSERT_FALSE(dir.empty());
        clip = dir + "/clip.avi";
        ASSERT_TRUE(mediafix::writeSolidClip(clip, 64, 48, 30, 10, 200, 50, 20));
        app = makeEngine();
    }
    void TearDown() override {
        // The engine goes first because its players may still hold the clip open, and on some
        // platforms an open file cannot be deleted. Resetting an empty pointer is harmless.
        app.reset();
        mediafix::removeTree(dir);
    }
    // Opens the clip as the playing clip of a video layer (bank 0).
    ofVideoPlayer* openLayerClip(int layerIndex) {
        app->slotPlayers[layerIndex].reset(1);
        // Makes slot 0 the layer's playing clip, which is the one the speed, volume and playhead
        // rows act on.
        app->currentClip[layerIndex] = 0;
        // The player stays owned by the engine; callers must not delete it or use it after
        // TearDown.
        ofVideoPlayer* player = app->slotPlayers[layerIndex].at(0);
        // EXPECT is used here because ASSERT macros return without a value and so do not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(player->loadMovie(clip));
        return player;
    }

    std::string dir;
    std::string clip;
    std::unique_ptr<testApp> app;
};

TEST_F(GuiEventClipRows, SpeedRowsRetimeTheLayersPlayingClip) {
    // The argument is a zero-based index while the variable names count from 1: index 1 is layer
    // 2, driven by id 9, and index 2 is layer 3, driven by id 10.
    ofVideoPlayer* layer2 = openLayerClip(1);
    ofVideoPlayer* layer3 = openLayerClip(2);
    sendFloat(*app, 9, 2.5f);
    EXPECT_FLOAT_EQ(layer2->getSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(layer3->getSpeed(), 1.0f);
    sendFloat(*app, 10, -1.0f);
    EXPECT_FLOAT_EQ(layer3->getSpeed(), -1.0f);
    EXPECT_FLOAT_EQ(app->layerSpeed[2], -1.0f);
}

TEST_F(GuiEventClipRows, PlayheadRowsSeekAndStoreNothing) {
    ofVideoPlayer* layer1 = openLayerClip(0);
    const std::vector<double> before = fingerprint(*app);
    sendFloat(*app, 24, 0.5f);
    // The value is a fraction of the clip's length. The tolerance leaves room for a seek that
    // lands on a nearby frame.
    EXPECT_NEAR(layer1->getPosition(), 0.5, 0.1);
    EXPECT_EQ(fingerprint(*app), before);
}

TEST_F(GuiEventClipRows, PositionRowsSeekTheirGridCellOnly) {
    // Id 131 is gridA cell 19 (column 4, row 3); id 143 is gridB cell 5 (column 2, row 1).
    for (int cell : {18, 19}) ASSERT_TRUE(app->gridAPlayers[cell].loadMovie(clip));
    // Cells are numbered column by column, four rows to a column in gridA and two in gridB: 4 x 4
    // + 3 = 19 and 2 x 2 + 1 = 5. The cell just before each target is loaded too, so an index that
    // is off by one towards it is caught.
    for (int cell : {4, 5}) ASSERT_TRUE(app->gridBPlayers[cell].loadMovie(clip));
    sendFloat(*app, 131, 0.5f);
    sendFloat(*app, 143, 0.75f);
    EXPECT_NEAR(app->gridAPlayers[19].getPosition(), 0.5, 0.1);
    EXPECT_NEAR(app->gridBPlayers[5].getPosition(), 0.75, 0.1);
    EXPECT_NEAR(app->gridAPlayers[18].getPosition(), 0.0, 0.05) << "the neighbouring cell stays";
    EXPECT_NEAR(app->gridBPlayers[4].getPosition(), 0.0, 0.05) << "the neighbouring cell stays";
}

// The layer volume rows and the Tramova master volume set the stored volume on the playing clip
// whatever task code the widget sends; only the matching task also stores a new value.
TEST_F(GuiEventClipRows, VideoVolumesAreSetUnderEveryTaskCode) {
    ofVideoPlayer* layers[4];
    for (int i = 0; i < 4; ++i) layers[i] = openLayerClip(i);
    ASSERT_TRUE(app->gridAPlayers[1 * 4 + 2].loadMovie(clip));  // gridA plays column 1, row 2
    ASSERT_TRUE(app->gridBPlayers[3 * 2 + 1].loadMovie(clip));  // gridB plays column 3, row 1
    // The pair is column, then row. It must point at the cells loaded above, 1 x 4 + 2 = 6 and 3 x
    // 2 + 1 = 7, or the master volume would have no clip to act on.
    app->playingCell[gridA] = {1, 2};
    app->playingCell[gridB] = {3, 1};
    ofVideoPlayer* gridAClip = &app->gridAPlayers[1 * 4 + 2];
    ofVideoPlayer* gridBClip = &app->gridBPlayers[3 * 2 + 1];

    struct Task { int task; std::vector<unsigned char> payload; };
    float floatValue = 7.5f;
    int intValue = 3;
    GuiRGBA colour(0.1f, 0.2f, 0.3f, 0.4f);
    unsigned char points[24] = {};
    // Copies a value into bytes, so payloads of different types fit in one table and each event
    // can be handed its own writable copy.
    auto bytes = [](const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        return std::vector<unsigned char>(p, p + n);
    };
    const Task tasks[] = {{SetInt, bytes(&intValue, 4)}, {SetBool, {1}}, {SetColor, bytes(&colour, sizeof colour)},
                          {SetPoint, bytes(points, 24)}, {SetFloat, bytes(&floatValue, 4)}};
    for (const Task& t : tasks) {
        const bool stores = t.task == SetFloat;
        for (int layer = 0; layer < 4; ++layer) {
            // The fraction shows whether a stored volume passes through an int on its way to the
            // player, and the layer number gives each layer its own value.
            app->layerVolume[layer] = 2.25f + layer;  // a stored volume with a fraction
            // Every player is first set to 9, which no row here would produce, so both a missing
            // update and an update of the wrong layer are visible.
            for (ofVideoPlayer* player : layers) player->setVolume(9.0f);
            std::vector<unsigned char> payload = t.payload;
            app->guiEvent(40 + layer, t.task, payload.data(), (int)payload.size());
            const float expected = stores ? 7.5f : 2.25f + layer;
            EXPECT_FLOAT_EQ(app->layerVolume[layer], expected) << "id " << 40 + layer << " task " << t.task;
            EXPECT_FLOAT_EQ(layers[layer]->getVolume(), expected) << "id " << 40 + layer << " task " << t.task;
            for (int other = 0; other < 4; ++other) {
                if (other != layer) {
                    EXPECT_FLOAT_EQ(layers[other]->getVolume(), 9.0f) << "layer " << other + 1;
                }
            }
        }
        // The master volume: grid volume x master / 100, fraction kept, on both grids' playing clips.
        app->tramovaMasterVolume = 50.0f;
        // Set again for each task, so a master stored in one round cannot leak into the next. With
        // the stored master the clips get 3 x 50 / 100 = 1.5 and 5 x 50 / 100 = 2.5; with the
        // float task they get 0.225 and 0.375.
        app->gridVolume[gridA] = 3.0f;
        app->gridVolume[gridB] = 5.0f;
        gridAClip->setVolume(9.0f);
        gridBClip->setVolume(9.0f);
        std::vector<unsigned char> payload = t.payload;
        app->guiEvent(188, t.task, payload.data(), (int)payload.size());
        const float master = stores ? 7.5f : 50.0f;
        EXPECT_FLOAT_EQ(app->tramovaMasterVolume, master) << "task " << t.task;
        EXPECT_FLOAT_EQ(gridAClip->getVolume(), 3.0f * master / 100.0f) << "task " << t.task;
        EXPECT_FLOAT_EQ(gridBClip->getVolume(), 5.0f * master / 100.0f) << "task " << t.task;
    }
}

TEST_F(GuiEventClipRows, GridSpeedReachesOnlyThatGridsPlayingCell) {
    // gridB plays column 3, row 0: cell 3 x 2 + 0 = 6.
    for (int cell : {0, 6, 7}) ASSERT_TRUE(app->gridBPlayers[cell].loadMovie(clip));
    // The same cell number is loaded in gridA, so a row that picked the right cell in the wrong
    // grid would be caught. Cell 7 above plays the same part for the wrong row of the same column.
    ASSERT_TRUE(app->gridAPlayers[6].loadMovie(clip));
    app->playingCell[gridB].column = 3;
    app->playingCell[gridB].row = 0;
    sendFloat(*app, 178, 0.5f);
    EXPECT_FLOAT_EQ(app->gridBPlayers[6].getSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(app->gridBPlayers[0].getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(app->gridBPlayers[7].getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(app->gridAPlayers[6].getSpeed(), 1.0f) << "no gridA player changes";

    // Under another task code the stored speed is applied again (here to the new playing cell).
    app->playingCell[gridB].column = 0;
    int ignored = 9;
    // Column 0 and row 0 now give cell 0, which still ran at 1.0. It receives the stored 0.5, and
    // the 9 in the payload is neither stored nor applied.
    app->guiEvent(178, SetInt, &ignored, 4);
    EXPECT_FLOAT_EQ(app->gridBPlayers[0].getSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(app->gridSpeed[gridB], 0.5f);
}

}  // namespace
