// The main-screen branch of the update: feeding the playing clips, and the effect timers.
#include "testApp.h"

void testApp::updateMainScreen() {
    feedPlayingClips();
    autoAdvanceBanks();
    if (layerOn[4] == 1) grabCameraFrame();  // the camera is grabbed only while its layer is on
    takeRequestedSnapshot();
    runEffectTimers();
    updateLightPainting();
    updateAnalogInputs();
}

void testApp::feedPlayingClips() {
    for (int layer = 0; layer < 4; ++layer) {
        if (layerOn[layer] != 1) continue;
        if (ofVideoPlayer* clip = playingClip(layer)) clip->idleMovie();
    }
}

void testApp::autoAdvanceBanks() {}

void testApp::takeRequestedSnapshot() {}

void testApp::runEffectTimers() {
    timerClock = (uint64_t)(int64_t)ofGetGlutElapsedTime();
}

void testApp::pauseLayerClip(int layer) {
    if (ofVideoPlayer* clip = playingClip(layer)) clip->setPaused(true);
}

void testApp::resumeLayerClip(int layer) {
    if (ofVideoPlayer* clip = playingClip(layer)) clip->setPaused(false);
}

void testApp::pauseSelectedLayerClip() {
    pauseLayerClip(selectedLayer - 1);
}

void testApp::resumeSelectedLayerClip() {
    resumeLayerClip(selectedLayer - 1);
}

void testApp::pauseAllSlotClips() {
    for (int s = 0; s < 16; ++s) {
        if (ofVideoPlayer* clip = slotClip(s)) clip->setPaused(true);
    }
}

void testApp::resetEffectTimers() {
    for (EffectTimer& t : stepTimer) t = EffectTimer();
    for (EffectTimer& t : playheadRandomTimer) t = EffectTimer();
    for (EffectTimer& t : blinkTimer) t = EffectTimer();
    for (EffectTimer& t : colorTimer) t = EffectTimer();
    for (EffectTimer& t : invertTimer) t = EffectTimer();
    scale3DTimer = EffectTimer();
    rotate3DTimer = EffectTimer();
}

void testApp::stepBankWithMarker(int layer) {
    (void)layer;
}
