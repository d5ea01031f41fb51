// The application object: construction, set-up in its fixed order, and the per-frame cycle.
#include "testApp.h"
#include "ofxGui.h"
#include <chrono>
#include <cstring>

void PlayerArray::reset(int n) {
    // Destroying the old array stops every pipeline synchronously (last player first).
    players.reset();
    count = 0;
    if (n > 0) {
        players = std::make_unique<ofVideoPlayer[]>(n);
        count = n;
    }
}

ofVideoPlayer* PlayerArray::at(int i) {
    if (!players || i < 0 || i >= count) return nullptr;
    return &players[i];
}

int randomIndexBelow(int n) {
    if (n <= 0) return 0;
    int i = (int)ofRandom(0, (float)n);
    if (i >= n) i = n - 1;
    if (i < 0) i = 0;
    return i;
}

testApp::testApp() {}

testApp::~testApp() {}

ofVideoPlayer* testApp::slotClip(int slot) {
    if (slot < 0 || slot >= 16) return nullptr;
    ofVideoPlayer* player = slotPlayers[slot].at(currentClip[slot]);
    if (!player || !player->isLoaded()) return nullptr;
    return player;
}

ofVideoPlayer* testApp::playingClip(int layerIndex) {
    if (layerIndex < 0 || layerIndex >= 4) return nullptr;
    int layerBank = bank[layerIndex];
    if (layerBank < 0 || layerBank > 3) return nullptr;
    return slotClip(layerBank * 4 + layerIndex);
}

ofTrueTypeFont* testApp::textFamilyFont(int family, bool outputSize) {
    switch (family) {
    case 1: return outputSize ? &fontAriblk64 : &fontAriblk18;
    case 2: return outputSize ? &fontAsimov64 : &fontAsimov18;
    case 3: return outputSize ? &fontGreek64 : &fontGreek18;
    case 4: return outputSize ? &fontGoodtime64 : &fontGoodtime18;
    case 5: return outputSize ? &fontSteppes64 : &fontSteppes18;
    case 6: return outputSize ? &fontTimesbd64 : &fontTimesbd18;
    default: return nullptr;
    }
}

void testApp::setup() {
    // The clip library starts up on a worker thread while the steps before the first clip run.
    ofVideoPlayer::startLibraryInBackground();

    // 1. Output size and the shown-path prefix.
    outputWidth = 640;
    outputHeight = 480;
    dataPrefixLength = 5;

    // 2. Frame pacing and the background.
    ofSetVerticalSync(false);
    ofSetFrameRate(60);
    screenMode = MainScreen;
    ofBackground(0, 0, 0);

    // 3. List panels: only the clip browser shows.
    videoFolderList = -1;
    audioFolderList = -1;
    audioFileList = -1;
    clipBrowser = 1;
    videoFolderListPage = 1;
    audioListPage = 1;

    // 4. Pictures of the image layer.
    listImages();

    // The pictures and fonts of steps 14 and 18 start decoding on worker threads now, while
    // the steps between wait for their clips; those steps take them in their own order.
    startSetupLoads();

    // 5. Clip folders, and the clips of a randomly chosen one for the slots.
    listClipFolders();

    // 6. Selection and monitors.
    selectedLayer = 1;
    previewMonitor = 1;
    outputMirrorView = 0;

    // 7. Sound folders.
    listSoundFolders();

    // 8. The 16 video slots.
    fillVideoSlots();

    // 9. The screen-grab texture at the output size.
    screenGrabTexture.allocate(outputWidth, outputHeight, GL_RGB);

    // 10. Tramova.
    setupTramova();

    // 11. Clip browser: folder 0, first page opened at once. Every clip of steps 8 to 11 is
    // opening by now; set-up takes their outcomes before it goes on.
    browserPage = 1;
    buildClipBrowser();
    awaitSetupOpens();
    drawClipBrowser();

    // 12. Layer defaults.
    for (int i = 0; i < 8; ++i) layerOn[i] = (i == 0) ? 1 : -1;
    for (int i = 0; i < 4; ++i) {
        autoNextBank[i] = -1;
        bank[i] = 0;
        layerSpeed[i] = 1.0f;
        layerVolume[i] = 1.0f;
    }
    for (int i = 0; i < 8; ++i) {
        layerComposite[i] = 0;
        layerOpacity[i] = 1.0f;
        layerTint[0][i] = 1.0f;
        layerTint[1][i] = 1.0f;
        layerTint[2][i] = 1.0f;
        layerInvert[i] = -1;
        layerFlags[i] = 0;
    }

    // 13. The main layout is loaded by the first draw.
    layoutRequest = LayoutMain;

    // 14. The 27 interface pictures.
    loadInterfacePictures();

    // 15. Language, window, camera, negatives and snapshots.
    language = 'P';
    fullscreen = false;
    cameraReady = false;
    cameraDevice = 0;
    videoNegativeBuffer.assign((size_t)outputWidth * outputHeight * 3, 0);
    imageNegativeBuffer.assign((size_t)outputWidth * outputHeight * 3, 0);
    snapshotCounter = 0;
    snapshotRequest = false;

    // 16. The 3D object.
    model3D.loadModel("_3D/3DObject.3ds", 1.0f);
    model3DAngle = 0.0f;
    model3DScale = 1.0f;
    model3DAxis = (int)ofRandom(0, 2);
    if (model3DAxis > 1) model3DAxis = 1;  // never the z axis, whatever the generator returns

    // 17. The GUI and its set-up layout.
    createGui();

    // 18. The engine's fonts.
    loadFonts();

    // 19. Overlay text.
    textX = 10;
    textY = 300;
    textFont = 1;
    std::memset(textBuffer, 0, sizeof textBuffer);
    std::memset(textBuffer, '.', 22);
    textEditMode = -1;
    textLength = 0;

    // 20. Effect timers.
    timerClock = (uint64_t)(int64_t)ofGetGlutElapsedTime();
    resetEffectTimers();

    // 21. Browser loading idle.
    browserLoading = 0;
    pageLoadRequest = 0;
    browserLoaded = 0;

    // 22. Light painting.
    lightPainting = false;
    lightPaintFeedback = false;
    lightPaintTime = 0;
    lightPaintStretchX = 0.0f;
    lightPaintStretchY = 0.0f;
    lightPaintAccX = 0.0f;
    lightPaintAccY = 0.0f;

    // 23. The Arduino link.
    connectArduino();

    // 24. The camera-mirror image at the output size.
    cameraMirrorImage.allocate(outputWidth, outputHeight);
}

namespace {
// The interface pictures in the order set-up loads them.
struct InterfacePicture {
    ofImage testApp::*picture;  // where the picture goes
    const char* file;           // its file in the data folder
};
const InterfacePicture interfacePictures[] = {
    {&testApp::interface, "interface/interface.png"},
    {&testApp::interfaceTR, "interface/interfaceTR.png"},
    {&testApp::interfaceLayers, "interface/interfaceLayers.png"},
    {&testApp::interfaceNeutralLayers, "interface/interfaceNeutralLayers.png"},
    {&testApp::layerOutlineA, "interface/layerOutlineA.png"},
    {&testApp::layerOutlineB, "interface/layerOutlineB.png"},
    {&testApp::splashScreen, "interface/splashScreen.png"},
    {&testApp::helpScreen_Port, "interface/helpScreen_Port.png"},
    {&testApp::helpScreen_Eng, "interface/helpScreen_Eng.png"},
    {&testApp::prefScreen_Port, "interface/prefScreen_Port.png"},
    {&testApp::prefScreen_Eng, "interface/prefScreen_Eng.png"},
    {&testApp::iconMain, "interface/iconMain.png"},
    {&testApp::iconFolder, "interface/iconFolder.png"},
    {&testApp::iconRandom, "interface/iconRandom.png"},
    {&testApp::iconAudio, "interface/iconAudio.png"},
    {&testApp::iconLightPaintOn, "interface/iconLightPaintOn.png"},
    {&testApp::iconLightPaintOff, "interface/iconLightPaintOff.png"},
    {&testApp::iconLightPaintFeedOn, "interface/iconLightPaintFeedOn.png"},
    {&testApp::iconLightPaintFeedOff, "interface/iconLightPaintFeedOff.png"},
    {&testApp::iconMirrorOn, "interface/iconMirrorOn.png"},
    {&testApp::iconMirrorOff, "interface/iconMirrorOff.png"},
    {&testApp::iconTramova, "interface/iconTramova.png"},
    {&testApp::iconHelp, "interface/iconHelp.png"},
    {&testApp::iconAudioFile, "interface/iconAudioFile.png"},
    {&testApp::iconPageActive, "interface/iconPageActive.png"},
    {&testApp::iconPageNotActive, "interface/iconPageNotActive.png"},
    {&testApp::TRiconPlay, "interface/TRiconPlay.png"},
};
constexpr int picturesBeforeBrowserOrigin = 6;  // the browser origin is set after the sixth picture

// The engine's fonts in the order set-up loads them, all with the full character set.
struct EngineFont {
    ofTrueTypeFont testApp::*font;  // where the font goes
    const char* file;               // its file in the data folder
    int size;                       // in points
    bool antialiased;               // only the smallest is not
};
const EngineFont engineFonts[] = {
    {&testApp::fontVerdana8, "verdana.ttf", 8, false},
    {&testApp::fontVerdana11, "verdana.ttf", 11, true},
    {&testApp::fontArial18, "arial.ttf", 18, true},
    {&testApp::fontArial64, "arial.ttf", 64, true},
    {&testApp::fontAriblk18, "ariblk.ttf", 18, true},
    {&testApp::fontAriblk48, "ariblk.ttf", 48, true},
    {&testApp::fontAriblk64, "ariblk.ttf", 64, true},
    {&testApp::fontAriblk72, "ariblk.ttf", 72, true},
    {&testApp::fontAsimov18, "asimov.ttf", 18, true},
    {&testApp::fontAsimov64, "asimov.ttf", 64, true},
    {&testApp::fontGoodtime18, "goodtime.ttf", 18, true},
    {&testApp::fontGoodtime64, "goodtime.ttf", 64, true},
    {&testApp::fontGreek18, "greek.ttf", 18, true},
    {&testApp::fontGreek64, "greek.ttf", 64, true},
    {&testApp::fontSteppes18, "steppes.ttf", 18, true},
    {&testApp::fontSteppes64, "steppes.ttf", 64, true},
    {&testApp::fontTimesbd18, "timesbd.ttf", 18, true},
    {&testApp::fontTimesbd64, "timesbd.ttf", 64, true},
};
}  // namespace

void testApp::startSetupLoads() {
    for (const InterfacePicture& entry : interfacePictures) (this->*entry.picture).startLoading(entry.file);
    for (const EngineFont& entry : engineFonts) (this->*entry.font).startLoading(entry.file, entry.size, entry.antialiased, true);
}

namespace {
// How long set-up waits in all for the clips it opened. Each open has its own bounds once it
// stands first in the queue; this one also ends the wait when the queue does not move.
constexpr int SetupOpensBoundMs = 30000;
}  // namespace

void testApp::awaitSetupOpens() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SetupOpensBoundMs);
    auto await = [&deadline](ofVideoPlayer* player) {
        if (!player) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        player->waitForOpen(left.count() > 0 ? (int)left.count() : 0);
    };
    // In the order of the opens: the slots, the Tramova cells, the browser page.
    for (int s = 0; s < 16; ++s) await(slotPlayers[s].at(currentClip[s]));
    for (ofVideoPlayer& player : gridAPlayers) await(&player);
    for (ofVideoPlayer& player : gridBPlayers) await(&player);
    for (int i = 0; i < browserEntries; ++i) await(browserPlayers.at(i));
}

void testApp::loadInterfacePictures() {
    int loadedCount = 0;
    for (const InterfacePicture& entry : interfacePictures) {
        ofImage& picture = this->*entry.picture;
        picture.loadImage(entry.file);
        // Its texture now rather than at the first showing of its screen: that would stall that
        // frame on the upload and grow the memory in the middle of a show.
        picture.update();
        if (++loadedCount == picturesBeforeBrowserOrigin) {
            browserOriginX = 10;
            browserOriginY = 200;
        }
    }
}

void testApp::loadFonts() {
    // Without contours.
    for (const EngineFont& entry : engineFonts) (this->*entry.font).loadFont(entry.file, entry.size, entry.antialiased, true, false);
}

void testApp::update() {
    switch (screenMode) {
    case TramovaScreen: updateTramova(); break;
    case MainScreen: updateMainScreen(); break;
    default: break;  // the preferences screen has no update of its own
    }
    // On every screen, last: the progressive loads of the clip browser.
    if (browserLoading == 1) loadBrowserClipStep();
    if (pageLoadRequest == 1) loadBrowserPageStep();
}

void testApp::draw() {
    // 1. A pending layout request.
    handleLayoutRequest();

    // 2. The control screen of the mode.
    switch (screenMode) {
    case MainScreen: drawMainControlScreen(); break;
    case PreferencesScreen: drawPreferencesScreen(); break;
    case TramovaScreen: drawTramovaScreen(); break;
    }

    // 3. Clock, browser, lists and status line (not on the preferences screen).
    if (screenMode != PreferencesScreen) {
        drawClock();
        if (clipBrowser == 1) drawBrowserSection();
        drawListPanels();
        drawStatusLine();
    }

    // 4. The output region.
    if (screenMode == TramovaScreen) {
        drawTramovaOutput();
    } else {
        compositeOutput();
    }

    // 5. The GUI panels, with blending off around them.
    glDisable(GL_BLEND);
    if (gui) gui->draw();
    glDisable(GL_BLEND);

    // 6. Splash and the frame-85 re-request.
    drawSplash();
    handleFrame85();

    // 7. Output mirror view.
    if (outputMirrorView == 1) drawOutputMirrorView();

    // 8. Help picture.
    if (layoutRequest == LayoutHelp) drawHelpScreen();

    // 9. Master fade.
    drawMasterFader();
}

void testApp::drawSplash() {
    if (ofGetFrameNum() > 83) return;
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);  // the panels may leave another colour
    splashScreen.draw(0, 0, 1024, 768);
}

void testApp::windowResized(int w, int h) {
    (void)w;
    (void)h;
}

void testApp::keyReleased(int key) {
    (void)key;
}

void testApp::mouseMoved(int x, int y) {
    (void)x;
    (void)y;
}

void testApp::mouseDragged(int x, int y, int button) {
    if (gui) gui->mouseDragged(x, y, button);
}

void testApp::mouseReleased(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
    // The stored pointer position and button 0, whatever the event carries.
    if (gui) gui->mouseReleased(mouseX, mouseY, 0);
}

void testApp::noOp() {}

void testApp::nextTextFont() {
    textFont += 1;
    if (textFont == 7) textFont = 1;
}
