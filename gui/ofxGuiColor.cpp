/*
 * Edits a colour through stacked horizontal bars, one row per channel. A press picks the row from
 * its height in the control and then runs the drag code, which sets that channel from the
 * horizontal position and notifies the listener. Later drags stay on the picked channel until
 * focus is released. Values set from outside change the colour without an event.
 */
#include "ofxGuiColor.h"

#include "ofGraphics.h"

#include <cstdio>

namespace {
// Colour of each channel's bar: red, green, blue, alpha.
const GuiRGBA kBarColours[4] = {
    GuiRGBA(1, 0, 0, 0.8f),
    GuiRGBA(0, 1, 0, 0.8f),
    GuiRGBA(0, 0, 1, 0.8f),
    GuiRGBA(1, 1, 1, 0.4f),
};

// Returns a reference so that draw can read a channel and mouseDragged can write it through the
// same mapping; an index outside 0 to 2 means alpha.
float& channelOf(GuiRGBA& colour, int channel) {
    switch (channel) {
    case 0: return colour.r;
    case 1: return colour.g;
    case 2: return colour.b;
    default: return colour.a;
    }
}
}  // namespace

ofxGuiColor::ofxGuiColor() : value(0, 0, 0, 1) { type = kGuiTypeColor; }

void ofxGuiColor::init(int id, const std::string& label, int x, int y, int width, int height, int mode, GuiRGBA colour) {
    parameterId = id;
    name = label;
    display = mode;
    channelCount = mode == 0 ? 3 : 4;
    value = colour;
    placeWithLabelRow(x, y, width, height);
}

void ofxGuiColor::setValue(GuiRGBA colour) { value = colour; }

int ofxGuiColor::fractionToChannel(float f) {
    // With four channels, 0.5 gives row 2 (blue), while 1.0 gives 4, which the clamp below brings
    // back to 3.
    int channel = guiTruncateToInt((double)(f * (float)channelCount));
    if (channel < 0) channel = 0;
    if (channel > channelCount - 1) channel = channelCount - 1;
    return channel;
}

std::string ofxGuiColor::valueText() {
    char buffer[16];
    if (display == 0)
        std::snprintf(buffer, sizeof buffer, "%.2X%.2X%.2X", guiChannelByte(value.r), guiChannelByte(value.g),
                      guiChannelByte(value.b));
    else
        return guiColourText(value);
    return buffer;
}

bool ofxGuiColor::applyValue(int id, int, void* data, int length) {
    // Exactly four floats are expected, even in mode 0 where alpha has no row.
    if (length != kGuiColorLength || id != parameterId) return false;
    const float* channels = static_cast<const float*>(data);
    value = GuiRGBA(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

void ofxGuiColor::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty()) drawParamText(name + ": " + valueText(), false, 0, 0);
    drawControlCover();
    // The rows share what is left after a margin of 2 and one unit of gap each: a height of 46
    // with four channels gives bars of 10, starting 2, 13, 24 and 35 below the top.
    float barHeight = (ctrlHeight - 2 - (float)channelCount) / (float)channelCount;
    float top = ctrlY + 2;
    // The alpha bar is drawn only in mode 1; other four-channel modes show red, green, blue.
    int drawn = display == 1 ? 4 : 3;
    for (int c = 0; c < drawn; ++c) {
        float amount = channelOf(value, c);
        guiSetColour(kBarColours[c]);
        ofRect(ctrlX, top, ctrlWidth * amount, barHeight);
        guiSetColour(context->handleColor);
        ofRect(ctrlWidth * amount, top, 1, barHeight);
        top += barHeight + 1;
    }
    drawControlFrame();
    ofPopDrawOffset();
}

bool ofxGuiColor::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    ofxVec2f local = mouseToLocal(x, y);
    ofxVec2f fraction = localToFraction(local);
    // Only x matters here, so the pointer may drift over other rows without changing them.
    channelOf(value, selectedChannel) = fraction.x;
    notify(SetColor, &value, kGuiColorLength);
    return mouseFocus;
}

bool ofxGuiColor::mousePressed(int x, int y, int button) {
    ofxVec2f local = mouseToLocal(x, y);
    mouseFocus = isPointInside(local);
    if (!mouseFocus) return false;
    ofxVec2f fraction = localToFraction(local);
    selectedChannel = fractionToChannel(fraction.y);
    // Focus and channel must be set first, as the drag relies on both; this makes a plain click
    // set the value and send an event.
    mouseDragged(x, y, button);
    return mouseFocus;
}

bool ofxGuiColor::mouseReleased(int, int, int) { return releaseFocus(); }

void ofxGuiColor::afterLoad() { notify(SetColor, &value, kGuiColorLength); }

void ofxGuiColor::writeLayout() {
    int index = writeCommonKeys();
    context->xml.setValue("OBJECT:MODE", display, index);
    // Written with all eight digits in every mode, so alpha is kept even where the label shows
    // only six.
    context->xml.setValue("OBJECT:VALUE", guiColourText(value), index);
}
