// The application object: construction, set-up in its fixed order, and the per-frame cycle.
#include "testApp.h"
#include "ofxGui.h"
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

    // 11. Clip browser: folder 0, first page opened at once.
    browserPage = 1;
    buildClipBrowser();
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

void testApp::loadInterfacePictures() {
    interface.loadImage("interface/interface.png");
    interfaceTR.loadImage("interface/interfaceTR.png");
    interfaceLayers.loadImage("interface/interfaceLayers.png");
    interfaceNeutralLayers.loadImage("interface/interfaceNeutralLayers.png");
    layerOutlineA.loadImage("interface/layerOutlineA.png");
    layerOutlineB.loadImage("interface/layerOutlineB.png");
    browserOriginX = 10;
    browserOriginY = 200;
    splashScreen.loadImage("interface/splashScreen.png");
    helpScreen_Port.loadImage("interface/helpScreen_Port.png");
    helpScreen_Eng.loadImage("interface/helpScreen_Eng.png");
    prefScreen_Port.loadImage("interface/prefScreen_Port.png");
    prefScreen_Eng.loadImage("interface/prefScreen_Eng.png");
    iconMain.loadImage("interface/iconMain.png");
    iconFolder.loadImage("interface/iconFolder.png");
    iconRandom.loadImage("interface/iconRandom.png");
    iconAudio.loadImage("interface/iconAudio.png");
    iconLightPaintOn.loadImage("interface/iconLightPaintOn.png");
    iconLightPaintOff.loadImage("interface/iconLightPaintOff.png");
    iconLightPaintFeedOn.loadImage("interface/iconLightPaintFeedOn.png");
    iconLightPaintFeedOff.loadImage("interface/iconLightPaintFeedOff.png");
    iconMirrorOn.loadImage("interface/iconMirrorOn.png");
    iconMirrorOff.loadImage("interface/iconMirrorOff.png");
    iconTramova.loadImage("interface/iconTramova.png");
    iconHelp.loadImage("interface/iconHelp.png");
    iconAudioFile.loadImage("interface/iconAudioFile.png");
    iconPageActive.loadImage("interface/iconPageActive.png");
    iconPageNotActive.loadImage("interface/iconPageNotActive.png");
    TRiconPlay.loadImage("interface/TRiconPlay.png");
}

void testApp::loadFonts() {
    // All with the full character set and without contours; only the first is not antialiased.
    fontVerdana8.loadFont("verdana.ttf", 8, false, true, false);
    fontVerdana11.loadFont("verdana.ttf", 11, true, true, false);
    fontArial18.loadFont("arial.ttf", 18, true, true, false);
    fontArial64.loadFont("arial.ttf", 64, true, true, false);
    fontAriblk18.loadFont("ariblk.ttf", 18, true, true, false);
    fontAriblk48.loadFont("ariblk.ttf", 48, true, true, false);
    fontAriblk64.loadFont("ariblk.ttf", 64, true, true, false);
    fontAriblk72.loadFont("ariblk.ttf", 72, true, true, false);
    fontAsimov18.loadFont("asimov.ttf", 18, true, true, false);
    fontAsimov64.loadFont("asimov.ttf", 64, true, true, false);
    fontGoodtime18.loadFont("goodtime.ttf", 18, true, true, false);
    fontGoodtime64.loadFont("goodtime.ttf", 64, true, true, false);
    fontGreek18.loadFont("greek.ttf", 18, true, true, false);
    fontGreek64.loadFont("greek.ttf", 64, true, true, false);
    fontSteppes18.loadFont("steppes.ttf", 18, true, true, false);
    fontSteppes64.loadFont("steppes.ttf", 64, true, true, false);
    fontTimesbd18.loadFont("timesbd.ttf", 18, true, true, false);
    fontTimesbd64.loadFont("timesbd.ttf", 64, true, true, false);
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
