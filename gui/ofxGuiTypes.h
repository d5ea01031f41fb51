#pragma once
// Codes, records and small conversions shared by every unit of the GUI toolkit.
#include <climits>
#include <cmath>
#include <string>

// What kind of value travels with a parameter id, in both directions.
enum GuiTask {
    SetBool = 9,       // one bool byte, length 1
    SetInt = 10,       // int, length 4
    SetFloat = 11,     // float, length 4
    SetCell = 12,      // two ints: pad index, pad flags; length 8
    SetPoint = 13,     // ofxVec2f point record, length 24
    SetColor = 14,     // GuiRGBA record, length 16
    CellArray = 15,    // a matrix's own pad flags; length = pad count
    SampleArray = 16,  // a scope's own samples; length = sample count
    SetString = 17     // a std::string owned by a files chooser; length 8
};

// Payload lengths that go with the codes.
constexpr int kGuiBoolLength = 1;
constexpr int kGuiIntLength = 4;
constexpr int kGuiFloatLength = 4;
constexpr int kGuiCellLength = 8;
constexpr int kGuiPointLength = 24;
constexpr int kGuiColorLength = 16;
constexpr int kGuiStringLength = 8;

// A colour: four channels, normally 0..1.
struct GuiRGBA {
    float r = 0;  // red
    float g = 0;  // green
    float b = 0;  // blue
    float a = 0;  // alpha (opacity)
    GuiRGBA() = default;
    GuiRGBA(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};

// Type codes: the index of each class's name in guiTypeNames.
enum GuiTypeCode {
    kGuiTypeUI = 0,
    kGuiTypePanel = 1,
    kGuiTypeSlider = 2,
    kGuiTypeXYPad = 3,
    kGuiTypePoints = 4,
    kGuiTypeButton = 5,
    kGuiTypeFiles = 6,
    kGuiTypeColor = 7,
    kGuiTypeMatrix = 8,
    kGuiTypeScope = 9,
    kGuiTypeKnob = 10,
    kGuiTypeRadar = 11,
    kGuiTypeSwitch = 12
};

// The type names indexed by type code; plain pointers, so usable from program start to exit.
inline constexpr int kGuiTypeCount = 13;
inline constexpr const char* guiTypeNames[kGuiTypeCount] = {
    "UI", "PANEL", "SLIDER", "XYPAD", "POINTS", "BUTTON", "FILES", "COLOR", "MATRIX", "SCOPE", "KNOB", "RADAR", "SWITCH"};

// Truncation towards zero that never overflows: NaN gives 0, values beyond int saturate.
inline int guiTruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return (int)value;
}

// A wide integer kept within the int range.
inline int guiSaturateToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

// A fraction from the application kept within 0..1; NaN gives 0.
inline float guiClampUnit(float f) {
    if (std::isnan(f) || f < 0.0f) return 0.0f;
    if (f > 1.0f) return 1.0f;
    return f;
}

// Limits on the counts a layout gives: what a performer can see and use on the 2048 x 768
// control surface, small enough that a widget at its limit keeps the frame at its normal rate
// and a replaced layout (whose widgets are kept) holds little memory.
constexpr int kGuiMaxGridSide = 16;                            // columns, and rows, of one matrix
constexpr int kGuiMaxPads = kGuiMaxGridSide * kGuiMaxGridSide;  // pads of one matrix; PAD elements read
constexpr int kGuiMaxSamples = 2048;                           // samples of one scope: one per pixel across
constexpr int kGuiMaxPoints = 512;                             // POINT elements of one points editor

// A colour channel 0..1 as a byte, int(c * 255 + 0.5), kept within 0..255.
inline int guiChannelByte(float channel) {
    int byte = guiTruncateToInt((double)(channel * 255.0f + 0.5f));
    if (byte < 0) return 0;
    if (byte > 255) return 255;
    return byte;
}
