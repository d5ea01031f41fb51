// Analog inputs of the Arduino board: each of the six inputs drives one named GUI parameter,
// and a learn gesture gives an input the name of the next GUI control touched.
#include "testApp.h"
#include "ofxGuiTypes.h"
#include <cmath>
#include <string>
#include <vector>

namespace {

// The serial device and speed of the board; the platform lets ONDALUZ_SERIAL replace the device.
const char* const kArduinoDevice = "/dev/cu.usbserial-A6008lUz";
const int kArduinoBaud = 57600;

// The names the six inputs drive at every start.
const char* const kDefaultInputNames[6] = {
    "layerOpacity1", "layerOpacity2", "layerOpacity3", "layerOpacity4", "layerOpacity5", "layerOpacity7",
};

// What an input does with its value.
enum class AnalogKind {
    LayerSpeed, LayerOpacity, LayerVolume, LayerPlayhead,
    StepTimer, BlinkTimer, PlayheadRandomTimer, ColorTimer, InvertTimer,
    MasterFader, LayerComposite, TextHorizontal, TextVertical,
    LightPaintTime, LightPaintStretchX, LightPaintStretchY, LightPaintStretchSpeed,
};

// One name of the conversion table: what it changes, the index it addresses and the widget it moves.
struct AnalogEntry {
    std::string name;  // the parameter name, compared exactly
    AnalogKind kind;   // the conversion and the state it changes
    int index;         // layer or timer index 0..7 (unused by single parameters)
    int pushId;        // the id of the widget that follows the input
};

// A family of numbered names stem1..stemN, or one name when count is 0.
struct AnalogFamily {
    const char* stem;  // the name, or its stem before the number 1..count
    int count;        // 0: the stem is the whole name
    AnalogKind kind;  // the conversion and the state every name of the family changes
    int firstIndex;   // index of the first name
    int firstPushId;  // widget id of the first name
};

const AnalogFamily kAnalogFamilies[] = {
    {"layerSpeed", 4, AnalogKind::LayerSpeed, 0, 8},
    {"layerOpacity", 8, AnalogKind::LayerOpacity, 0, 16},
    {"layerVolume", 4, AnalogKind::LayerVolume, 0, 40},
    {"layerPlayhead", 4, AnalogKind::LayerPlayhead, 0, 24},
    {"timeStep", 4, AnalogKind::StepTimer, 0, 48},
    {"timeBlink", 8, AnalogKind::BlinkTimer, 0, 56},
    {"timePlayheadRandom", 4, AnalogKind::PlayheadRandomTimer, 0, 64},
    {"timeColor", 5, AnalogKind::ColorTimer, 0, 68},
    {"timeColor7", 0, AnalogKind::ColorTimer, 6, 74},
    {"timeColor", 0, AnalogKind::ColorTimer, 7, 75},
    {"timeInvert", 5, AnalogKind::InvertTimer, 0, 76},
    {"timeInvert7", 0, AnalogKind::InvertTimer, 6, 82},
    {"masterFader", 0, AnalogKind::MasterFader, 0, 192},
    {"layerComposite", 5, AnalogKind::LayerComposite, 0, 84},
    {"layerComposite7", 0, AnalogKind::LayerComposite, 6, 90},
    {"textHorPos", 0, AnalogKind::TextHorizontal, 0, 83},
    {"textVertPos", 0, AnalogKind::TextVertical, 0, 193},
    {"lightPaintTime", 0, AnalogKind::LightPaintTime, 0, 199},
    {"lightPaintStretchX", 0, AnalogKind::LightPaintStretchX, 0, 200},
    {"lightPaintStretchY", 0, AnalogKind::LightPaintStretchY, 0, 201},
    {"lightPaintStretchSpeed", 0, AnalogKind::LightPaintStretchSpeed, 0, 202},
};

// The 62 names, in table order.
const std::vector<AnalogEntry>& analogTable() {
    static const std::vector<AnalogEntry> table = [] {
        std::vector<AnalogEntry> entries;
        for (const AnalogFamily& family : kAnalogFamilies) {
            if (family.count == 0) {
                entries.push_back({family.stem, family.kind, family.firstIndex, family.firstPushId});
                continue;
            }
            for (int n = 0; n < family.count; ++n) {
                entries.push_back({std::string(family.stem) + std::to_string(n + 1), family.kind,
                                   family.firstIndex + n, family.firstPushId + n});
            }
        }
        return entries;
    }();
    return table;
}

const AnalogEntry* findAnalogEntry(const std::string& name) {
    for (const AnalogEntry& entry : analogTable()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Knob travel 0..1023 to beats per minute 0..480, in double precision, kept as a float.
float knobToBpm(float v) {
    return (float)((double)v / 1023.0 * 480.0);
}

// Knob travel to a blend mode: 0..7 truncated, limited to the modes 0..6 that exist.
int knobToBlendMode(float v) {
    const double scaled = (double)v / 1023.0 * 7.0;
    if (std::isnan(scaled) || scaled < 0.0) return 0;
    if (scaled >= 6.0) return 6;
    return (int)scaled;
}

}  // namespace

void testApp::connectArduino() {
    arduino.connect(kArduinoDevice, kArduinoBaud);
    analogReportingOn = false;
    for (int input = 0; input < 6; ++input) {
        learnArmed[input] = false;
        analogInputName[input] = kDefaultInputNames[input];
    }
}

void testApp::updateAnalogInputs() {
    if (!arduino.isArduinoReady()) return;
    // Reporting is requested once, on the first ready frame of the main screen.
    if (!analogReportingOn) {
        enableAnalogInputs();
        analogReportingOn = true;
    }
    arduino.update();
    for (int pin = 0; pin < 6; ++pin) applyAnalogInput(pin);
}

void testApp::enableAnalogInputs() {
    for (int pin = 0; pin < 6; ++pin) arduino.sendAnalogPinReporting(pin, 2);
}

void testApp::applyAnalogInput(int pin) {
    if (pin < 0 || pin > 5) return;
    const AnalogEntry* entry = findAnalogEntry(analogInputName[pin]);
    if (!entry) return;
    // A pin that has sent nothing reads -1 and goes through the same conversion.
    const float v = (float)arduino.getAnalog(pin);
    const int n = entry->index;

    switch (entry->kind) {
    case AnalogKind::LayerSpeed: {
        const float speed = v / 1023.0f * 5.0f;
        layerSpeed[n] = speed;
        if (ofVideoPlayer* clip = playingClip(n)) clip->setSpeed(speed);
        pushFloat(entry->pushId, speed);
        break;
    }
    case AnalogKind::LayerOpacity: {
        const float opacity = v / 1023.0f;
        layerOpacity[n] = opacity;
        pushFloat(entry->pushId, opacity);
        break;
    }
    case AnalogKind::LayerVolume: {
        // The players' volume unit: 0..10, 1 = unity.
        const float volume = v / 1023.0f * 10.0f;
        layerVolume[n] = volume;
        if (ofVideoPlayer* clip = playingClip(n)) clip->setVolume(videoVolumeOf(volume));
        pushFloat(entry->pushId, volume);
        break;
    }
    case AnalogKind::LayerPlayhead: {
        const float position = v / 1023.0f;
        if (ofVideoPlayer* clip = playingClip(n)) clip->setPosition(position);
        pushFloat(entry->pushId, position);
        break;
    }
    case AnalogKind::StepTimer:
    case AnalogKind::BlinkTimer:
    case AnalogKind::PlayheadRandomTimer:
    case AnalogKind::ColorTimer:
    case AnalogKind::InvertTimer: {
        const float bpm = knobToBpm(v);
        EffectTimer* timer = nullptr;
        switch (entry->kind) {
        case AnalogKind::StepTimer: timer = &stepTimer[n]; break;
        case AnalogKind::BlinkTimer: timer = &blinkTimer[n]; break;
        case AnalogKind::PlayheadRandomTimer: timer = &playheadRandomTimer[n]; break;
        case AnalogKind::ColorTimer: timer = &colorTimer[n]; break;
        default: timer = &invertTimer[n]; break;
        }
        timer->period = bpmToPeriodMs(bpm);
        pushFloat(entry->pushId, bpm);
        break;
    }
    case AnalogKind::MasterFader: {
        const float fader = v / 1023.0f;
        masterFader = fader;
        pushFloat(entry->pushId, fader * 100.0f);
        break;
    }
    case AnalogKind::LayerComposite: {
        const int mode = knobToBlendMode(v);
        layerComposite[n] = mode;
        pushInt(entry->pushId, mode);
        break;
    }
    case AnalogKind::TextHorizontal: {
        const float percent = v / 1023.0f * 100.0f;
        textX = textPositionFromPercent(outputWidth, percent);
        pushFloat(entry->pushId, percent);
        break;
    }
    case AnalogKind::TextVertical: {
        const float percent = v / 1023.0f * 100.0f;
        textY = textPositionFromPercent(outputHeight, percent);
        pushFloat(entry->pushId, percent);
        break;
    }
    case AnalogKind::LightPaintTime: {
        const float seconds = v / 1023.0f;
        lightPaintTime = secondsToWholeMs(seconds);
        pushFloat(entry->pushId, seconds);
        break;
    }
    case AnalogKind::LightPaintStretchX: {
        const float x = v / 1023.0f;
        lightPaintStretchX = x;
        pushFloat(entry->pushId, x);
        break;
    }
    case AnalogKind::LightPaintStretchY: {
        const float y = v / 1023.0f;
        lightPaintStretchY = y;
        pushFloat(entry->pushId, y);
        break;
    }
    case AnalogKind::LightPaintStretchSpeed: {
        const float speed = v / 1023.0f;
        lightPaintStretchSpeed = speed;
        pushFloat(entry->pushId, speed);
        break;
    }
    }
}

void testApp::pollArduino() {
    arduino.update();
    for (int pin = 0; pin < 6; ++pin) applyAnalogInput(pin);
}

void testApp::armLearn(int input) {
    if (input < 0 || input > 5) return;
    // Arming again leaves the input armed; only an assignment disarms it.
    learnArmed[input] = true;
}

void testApp::assignLearnedName(const std::string& name) {
    for (int input = 0; input < 6; ++input) {
        if (!learnArmed[input]) continue;
        analogInputName[input] = name;
        learnArmed[input] = false;
    }
}
