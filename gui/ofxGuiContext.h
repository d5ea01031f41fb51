#pragma once
// The state every GUI object shares: the listener, the two fonts, the layout document,
// the directory lister, the name of the layout being loaded and the style.
#include "ofTrueTypeFont.h"
#include "ofxDirList.h"
#include "ofxGuiListener.h"
#include "ofxGuiTypes.h"
#include "ofxXmlSettings.h"

#include <string>

// Reads a colour text as one hexadecimal number RRGGBBAA (scanf "%x" manner, low 32 bits kept).
// False when no hexadecimal number can be read; colour is then left as it is.
bool guiParseColourText(const std::string& text, GuiRGBA& colour);
// The colour as eight upper-case hexadecimal digits, each channel int(c * 255 + 0.5) within 0..255.
std::string guiColourText(const GuiRGBA& colour);

class ofxGuiContext {
public:
    // The one context, built (fonts loaded) on the first call and destroyed at exit.
    static ofxGuiContext* getContext();

    ofxGuiContext();
    ~ofxGuiContext();
    ofxGuiContext(const ofxGuiContext&) = delete;
    ofxGuiContext& operator=(const ofxGuiContext&) = delete;

    void readStyle();     // the one STYLE inside the current element, then both fonts reloaded
    void writeStyle();    // a STYLE element with all 27 keys at the current level
    void reloadFonts();   // both fonts from the current style
    void setDefaultStyle();  // every style key to its built-in default (fonts not reloaded)
    // Draws the kept labels of both fonts now when some of them may lie under the rectangle
    // (current coordinates, draw offset applied), so that a shape drawn there next covers them.
    void drawKeptTextUnder(float x0, float y0, float x1, float y1);

    ofxGuiListener* listener = nullptr;  // receiver of every guiEvent; not owned
    ofTrueTypeFont headFont;             // panel titles; the button measures its name with it
    ofTrueTypeFont paramFont;            // widget labels and value texts
    ofxXmlSettings xml;                  // the one layout document; its current element is shared
    ofxDirList dirList;                  // the one directory lister of the file choosers
    std::string layoutFileName;          // name given to the last load that passed its checks

    // The style, in the order it is read and written.
    std::string headFontFile;  // HEADFONT: file of the head font in the data folder
    int headSize = 0;          // HEADSIZE: size of the head font
    int headXOff = 0;          // HEADXOFF: added to x of head text that is not centred
    int headYOff = 0;          // HEADYOFF: added to y of head text
    int headHeight = 0;        // HEADHEIGHT: height of a panel's title row
    std::string paramFontFile; // PARAMFONT: file of the param font in the data folder
    int paramSize = 0;         // PARAMSIZE: size of the param font
    int paramXOff = 0;         // PARAMXOFF: added to x of param text that is not centred
    int paramYOff = 0;         // PARAMYOFF: added to y of param text
    int paramHeight = 0;       // PARAMHEIGHT: height of a named widget's label row
    int buttonXText = 0;       // BUTTONXTEXT: gap between a button's box and its label
    int buttonYText = 0;       // BUTTONYTEXT: y of a button's label
    int filesXText = 0;        // FILESXTEXT: x inset of a file chooser's value text
    int filesYText = 0;        // FILESYTEXT: y inset of a file chooser's value text
    int pointSize = 0;         // POINTSIZE: handle size of XY pads and point editors
    int knobSize = 0;          // KNOBSIZE: width of a knob's ring
    GuiRGBA coverColor;        // COVERCOLOR: background of panels and controls
    GuiRGBA textColor;         // TEXTCOLOR: all text
    GuiRGBA borderColor;       // BORDERCOLOR: a panel's frame
    GuiRGBA frameColor;        // FRAMECOLOR: outline of every control
    GuiRGBA sliderColor;       // SLIDERCOLOR: slider bar, knob arc, switch cell
    GuiRGBA axisColor;         // AXISCOLOR: axes and grids
    GuiRGBA handleColor;       // HANDLECOLOR: handles and value indicators
    GuiRGBA buttonColor;       // BUTTONCOLOR: a button that is on
    GuiRGBA curveColor;        // CURVECOLOR: the point editor's curve
    GuiRGBA scopeColor;        // SCOPECOLOR: the scope's samples
    GuiRGBA activeColor;       // ACTIVECOLOR: matrix pads flagged active
};

// Sets the GL colour to a style colour's four components.
void guiSetColour(const GuiRGBA& colour);
