#include "ofxGuiContext.h"

#include "ofConstants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// One int key of the style: its layout name, its field and its built-in default.
struct IntKey {
    const char* key;             // the element name inside STYLE
    int ofxGuiContext::*field;   // the context field it sets
    int defaultValue;            // built-in value, also for a key a STYLE does not give
};

// One colour key: layout name, field and default colour text.
struct ColourKey {
    const char* key;                 // the element name inside STYLE
    GuiRGBA ofxGuiContext::*field;   // the context field it sets
    const char* defaultText;         // built-in colour text, also for an unreadable one
};

// The int keys that follow HEADFONT, up to PARAMFONT.
const IntKey kHeadInts[] = {
    {"HEADSIZE", &ofxGuiContext::headSize, 10},
    {"HEADXOFF", &ofxGuiContext::headXOff, -2},
    {"HEADYOFF", &ofxGuiContext::headYOff, 8},
    {"HEADHEIGHT", &ofxGuiContext::headHeight, 12},
};

// The int keys that follow PARAMFONT.
const IntKey kParamInts[] = {
    {"PARAMSIZE", &ofxGuiContext::paramSize, 6},
    {"PARAMXOFF", &ofxGuiContext::paramXOff, -2},
    {"PARAMYOFF", &ofxGuiContext::paramYOff, 6},
    {"PARAMHEIGHT", &ofxGuiContext::paramHeight, 12},
    {"BUTTONXTEXT", &ofxGuiContext::buttonXText, 4},
    {"BUTTONYTEXT", &ofxGuiContext::buttonYText, 0},
    {"FILESXTEXT", &ofxGuiContext::filesXText, 3},
    {"FILESYTEXT", &ofxGuiContext::filesYText, 3},
    {"POINTSIZE", &ofxGuiContext::pointSize, 6},
    {"KNOBSIZE", &ofxGuiContext::knobSize, 10},
};

// The colour keys, in the order they are read and written.
const ColourKey kColours[] = {
    {"COVERCOLOR", &ofxGuiContext::coverColor, "00000088"},
    {"TEXTCOLOR", &ofxGuiContext::textColor, "FFFFFFFF"},
    {"BORDERCOLOR", &ofxGuiContext::borderColor, "FFFFFFFF"},
    {"FRAMECOLOR", &ofxGuiContext::frameColor, "FFFFFFFF"},
    {"SLIDERCOLOR", &ofxGuiContext::sliderColor, "0099FFFF"},
    {"AXISCOLOR", &ofxGuiContext::axisColor, "00FF00FF"},
    {"HANDLECOLOR", &ofxGuiContext::handleColor, "FFFFFFFF"},
    {"BUTTONCOLOR", &ofxGuiContext::buttonColor, "FFDD00FF"},
    {"CURVECOLOR", &ofxGuiContext::curveColor, "FF9900FF"},
    {"SCOPECOLOR", &ofxGuiContext::scopeColor, "FF9900FF"},
    {"ACTIVECOLOR", &ofxGuiContext::activeColor, "FF0000FF"},
};

const char* const kDefaultHeadFont = "verdana.ttf";
const char* const kDefaultParamFont = "automat.ttf";

// The -1 for other characters is what ends the number in guiParseColourText and what rejects a 0x
// with no digit after it.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

GuiRGBA defaultColour(const char* text) {
    GuiRGBA colour;
    guiParseColourText(text, colour);
    return colour;
}

ofxGuiContext* theContext = nullptr;

void destroyContext() {
    delete theContext;
    theContext = nullptr;
}

}  // namespace

// The digits form one number whose highest byte is red: 0099FFFF gives red 0, green 153/255 = 0.6,
// blue 1 and alpha 1. Short texts are not padded on the right, so FF alone sets alpha to 1 and the
// other channels to 0. Reading stops at the first character that is not a digit, and whatever
// follows is ignored.
bool guiParseColourText(const std::string& text, GuiRGBA& colour) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A 0x prefix counts only when a hexadecimal digit follows it.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && hexDigit(text[i + 2]) >= 0)
        i += 2;
    uint32_t v = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        int d = hexDigit(text[i]);
        if (d < 0) break;
        v = (v << 4) | (uint32_t)d;  // only the low 32 bits of a longer number are kept
        anyDigit = true;
    }
    // Nothing has been written to colour yet, so a caller can put a fallback in it first;
    // readStyle depends on this.
    if (!anyDigit) return false;
    // The negative wraps around in 32 bits: -1 becomes FFFFFFFF, opaque white.
    if (negative) v = (uint32_t)(0u - v);
    colour.r = (float)(v >> 24) / 255.0f;
    colour.g = (float)((v >> 16) & 255u) / 255.0f;
    colour.b = (float)((v >> 8) & 255u) / 255.0f;
    colour.a = (float)(v & 255u) / 255.0f;
    return true;
}

// Channels are rounded to whole bytes, so a colour that did not come from such a text can change
// slightly when saved and read back. The eight digits and the terminator fit the buffer.
std::string guiColourText(const GuiRGBA& colour) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2X%.2X%.2X%.2X", guiChannelByte(colour.r), guiChannelByte(colour.g),
                  guiChannelByte(colour.b), guiChannelByte(colour.a));
    return buffer;
}

void ofxGuiContext::drawKeptTextUnder(float x0, float y0, float x1, float y1) {
    if (!headFont.keptTextMeets(x0, y0, x1, y1) && !paramFont.keptTextMeets(x0, y0, x1, y1)) return;
    headFont.drawKeptText();
    paramFont.drawKeptText();
}

void guiSetColour(const GuiRGBA& colour) { glColor4f(colour.r, colour.g, colour.b, colour.a); }

ofxGuiContext* ofxGuiContext::getContext() {
    if (!theContext) {
        theContext = new ofxGuiContext();
        std::atexit(destroyContext);
    }
    return theContext;
}

ofxGuiContext::ofxGuiContext() {
    // The defaults come first because reloadFonts takes its file names and sizes from the style
    // fields.
    setDefaultStyle();
    reloadFonts();
}

ofxGuiContext::~ofxGuiContext() = default;

void ofxGuiContext::setDefaultStyle() {
    headFontFile = kDefaultHeadFont;
    for (const IntKey& k : kHeadInts) this->*k.field = k.defaultValue;
    paramFontFile = kDefaultParamFont;
    for (const IntKey& k : kParamInts) this->*k.field = k.defaultValue;
    for (const ColourKey& k : kColours) this->*k.field = defaultColour(k.defaultText);
}

void ofxGuiContext::readStyle() {
    // With no STYLE, or more than one, the current style and fonts stay in force; the defaults are
    // not restored. Inside a single STYLE, by contrast, an absent key falls back to its default,
    // not to the value in use before.
    if (xml.countTags("STYLE") != 1) return;
    xml.pushTag("STYLE");
    headFontFile = xml.getValue("HEADFONT", std::string(kDefaultHeadFont));
    for (const IntKey& k : kHeadInts) this->*k.field = xml.getValue(k.key, k.defaultValue);
    paramFontFile = xml.getValue("PARAMFONT", std::string(kDefaultParamFont));
    for (const IntKey& k : kParamInts) this->*k.field = xml.getValue(k.key, k.defaultValue);
    for (const ColourKey& k : kColours) {
        GuiRGBA colour = defaultColour(k.defaultText);
        // There are two fallbacks: an absent key yields the default text, and a text that cannot
        // be parsed leaves the default already placed in colour.
        guiParseColourText(xml.getValue(k.key, std::string(k.defaultText)), colour);
        this->*k.field = colour;
    }
    // Returns to the element that was current on entry, where loadLayout goes on to count the
    // OBJECT elements.
    xml.popTag();
    reloadFonts();
}

void ofxGuiContext::writeStyle() {
    // The new element is not pushed, so every key below is addressed as STYLE:KEY together with
    // this index, and the current level is the same before and after the call.
    int index = xml.addTag("STYLE");
    xml.setValue("STYLE:HEADFONT", headFontFile, index);
    for (const IntKey& k : kHeadInts) xml.setValue(std::string("STYLE:") + k.key, this->*k.field, index);
    xml.setValue("STYLE:PARAMFONT", paramFontFile, index);
    for (const IntKey& k : kParamInts) xml.setValue(std::string("STYLE:") + k.key, this->*k.field, index);
    for (const ColourKey& k : kColours) xml.setValue(std::string("STYLE:") + k.key, guiColourText(this->*k.field), index);
}

void ofxGuiContext::reloadFonts() {
    // Both rasterise side by side on worker threads; each load then takes its own, in this order.
    headFont.startLoading(headFontFile, headSize, true, true);
    paramFont.startLoading(paramFontFile, paramSize, true, true);
    headFont.loadFont(headFontFile, headSize, true, true, false);
    paramFont.loadFont(paramFontFile, paramSize, true, true, false);
}
