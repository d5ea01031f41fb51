// The control screen (left 1024 x 768): main and preferences pictures, icons, outlines,
// slot thumbnails, bank bars, LEDs, text box, clock, status line and the covering pictures.
#include "testApp.h"
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Centre y of the LED of the k-th layer (0..3) of a column.
constexpr int LedY[4] = {16, 208, 400, 592};

}  // namespace

// Blending and colour carry over between calls, so the order matters: the pictures go down opaque
// in white, blending is on for the selection outline alone, and the later parts each set their own
// colour. White comes first because pictures are multiplied by the colour in force.
void testApp::drawMainControlScreen() {
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);
    interface.draw(0, 0);
    iconRandom.draw(332, 691);
    (lightPainting ? iconLightPaintOn : iconLightPaintOff).draw(813, 29);
    (lightPaintFeedback ? iconLightPaintFeedOn : iconLightPaintFeedOff).draw(837, 29);
    (cameraMirror ? iconMirrorOn : iconMirrorOff).draw(861, 29);

    // Selection outline, drawn with blending on (its interior is transparent).
    glEnable(GL_BLEND);
    // Layers 1 to 4 use the left column and 5 to 8 the right, 192 pixels apart: layer 1 gives y 3
    // and layer 4 gives 579, while 5 and 8 give the same two heights through the larger offset.
    // Any other selection draws no outline.
    if (selectedLayer >= 1 && selectedLayer <= 4) {
        layerOutlineA.draw(366, 192 * selectedLayer - 189);
    } else if (selectedLayer >= 5 && selectedLayer <= 8) {
        layerOutlineB.draw(808, 192 * selectedLayer - 957);
    }
    glDisable(GL_BLEND);

    drawLayerSlots();

    // Layer LEDs: red while off, green for any other value.
    ofFill();
    for (int layer = 0; layer < 8; ++layer) {
        if (layerOn[layer] == -1) {
            ofSetColor(255, 0, 0);
        } else {
            ofSetColor(0, 255, 0);
        }
        // Layer index 5 lands in the right column at x 825 and, as 5 % 4 is 1, at y 208.
        ofCircle(layer < 4 ? 380 : 825, LedY[layer % 4], 8);
    }

    // Text box: blinks green at random while text is typed.
    if (textEditMode == 1 && ofRandom(0, 4) > 3) {
        // The draw is repeated on each call, so about one frame in four is green.
        ofSetColor(0, 255, 0);
    } else {
        ofSetColor(54, 54, 54);
    }
    ofFill();
    ofRect(815, 728, 200, 25);

    if (ofTrueTypeFont* font = textFamilyFont(textFont, false)) {
        ofSetColor(255, 255, 255);
        // The length is bounded by the buffer size, so a text that fills the buffer without a
        // terminator is not read past its end.
        font->drawString(std::string(textBuffer, strnlen(textBuffer, sizeof textBuffer)), 817, 748);
    }
}

// A language other than 'E' or 'P' draws nothing, which leaves the earlier screen contents in
// place.
void testApp::drawPreferencesScreen() {
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);  // the fader of the previous frame leaves black in force
    if (language == 'E') {
        prefScreen_Eng.draw(0, 0, 1024, 768);
    } else if (language == 'P') {
        prefScreen_Port.draw(0, 0, 1024, 768);
    }
}

void testApp::drawLayerSlots() {
    // The bank bars first, then the thumbnails below them (the two never overlap): on the software
    // renderer each switch between an untextured bar and a picture costs a copy of the texture
    // state, and interleaved they made 32 switches a frame.
    ofFill();
    ofSetColor(0, 255, 0);
    for (int layer = 0; layer < 4; ++layer) {
        for (int b = 0; b < 4; ++b) ofRect(395 + 70 * bank[layer], 58 + 192 * layer, 64, 6);
    }
    ofSetColor(255, 255, 255);
    for (int layer = 0; layer < 4; ++layer) {
        for (int b = 0; b < 4; ++b) {
            if (ofVideoPlayer* clip = slotClip(b * 4 + layer)) {
                clip->idleMovie();
                clip->draw(395 + 70 * b, 10 + 192 * layer, 64, 48);
            }
        }
    }
}

void testApp::drawClock() {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    snprintf(clockText, sizeof clockText, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    ofSetColor(190, 190, 190);
    fontVerdana8.drawString(clockText, 302, 763);
}

void testApp::drawStatusLine() {
    std::string rate = ofToString(ofGetFrameRate(), 0);
    ofSetColor(180, 180, 180);
    fontVerdana8.drawString(rate, 8, 764);
    if (browserLoading == 1 || pageLoadRequest == 1) {
        // The longer line begins with the same rate at the same position, so it falls exactly over
        // the digits already drawn.
        std::string loading = rate + "       loading clip " + ofToString(browserLoaded) + " of " +
                              ofToString(browserEntries) + ".";
        fontVerdana8.drawString(loading, 8, 764);
    }
}

void testApp::drawOutputMirrorView() {
    // This copies pixels already in the framebuffer, so the output region must be drawn before
    // this call. The copy is then stretched to 1024 x 768 whatever the output's proportions.
    screenGrabTexture.loadScreenData((int)OutputLeft, 0, outputWidth, outputHeight);
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);
    screenGrabTexture.draw(0, 0, 1024, 768);
}

void testApp::drawHelpScreen() {
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);
    if (language == 'E') {
        helpScreen_Eng.draw(0, 0, 1024, 768);
    } else if (language == 'P') {
        helpScreen_Port.draw(0, 0, 1024, 768);
    }
}

void testApp::enterMainScreen() {
    ofSetWindowShape(1824, 768);
    ofSetWindowPosition(0, 0);
    ofSetRectMode(0);
    interface.draw(0, 0);
    interfaceLayers.draw(366, 0);
    glEnable(GL_BLEND);
    ofSetColor(255, 255, 255);
    layerOutlineA.draw(366, 192 * selectedLayer - 189);
    glDisable(GL_BLEND);
    ofSetColor(51, 51, 51);
    ofFill();
    ofRect(OutputLeft, 0, outputWidth, outputHeight);
    drawClipBrowser();
    drawLayerSlots();
    resetEffectTimers();
    // Clearing the request leaves handleLayoutRequest with no layout to load for it.
    layoutRequest = LayoutNone;
}
