// The main-screen branch of the update: feeding the playing clips, the automatic next bank,
// snapshots and the beat-based effect timers.
#include "testApp.h"
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

// The bank after b: 3 becomes 0 (a value outside 0..3 starts again at 0).
int nextBank(int b) {
    int next = b + 1;
    return (next > 3 || next < 0) ? 0 : next;
}

}  // namespace

// Red, green, blue, yellow, magenta, cyan, magenta again, white: no black.
const float randomColorTable[8][3] = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1},
};

// The order matters: a blink of layer index 4 zeroes the light-paint accumulators in
// runEffectTimers, before updateLightPainting runs in the same update.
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

// Each pause and resume helper looks the playing clip up afresh, so the old clip must be paused
// before bank changes; afterwards the same call would address the new bank. Unlike the step timer,
// the new clip is resumed even while the layer is off.
void testApp::autoAdvanceBanks() {
    for (int layer = 0; layer < 4; ++layer) {
        if (autoNextBank[layer] != 1) continue;  // on or off, the layer advances
        ofVideoPlayer* clip = playingClip(layer);
        // No clip, or a position that cannot be read (-1), never switches the bank.
        if (!clip || !((double)clip->getPosition() > 0.975)) continue;
        pauseLayerClip(layer);
        bank[layer] = nextBank(bank[layer]);
        resumeLayerClip(layer);
        if (ofVideoPlayer* next = playingClip(layer)) {
            // Rewinding keeps a clip that was left near its end from passing the 0.975 test again
            // on the next update and skipping its bank.
            next->setPosition(0.01f);
            next->idleMovie();
        }
    }
}

void testApp::takeRequestedSnapshot() {
    if (!snapshotRequest) return;
    snapshotImage.grabScreen((int)OutputLeft, 0, outputWidth, outputHeight);
    // Numbers whose file exists are skipped: a new run never overwrites an earlier run's snapshots.
    char name[48];
    // With snapshotCounter at 7 and files 007 and 008 present, the loop stops at 9 and
    // snapshot_009.bmp is written. The increment after saving then leaves 10 for the next request.
    for (int tries = 0; tries < 100000; ++tries) {
        std::snprintf(name, sizeof name, "snapshot_%.3i.bmp", snapshotCounter);
        struct stat info;
        if (stat(ofToDataPath(name).c_str(), &info) != 0) break;
        snapshotCounter += 1;
    }
    std::string failure;
    if (!snapshotImage.saveImage(name, &failure)) {
        ofLog(OF_LOG_ERROR, "snapshot %s could not be written: %s", name, failure.c_str());
    }
    snapshotCounter += 1;
    // The request is cleared even when saving failed, so a failure is logged once and not retried
    // every frame.
    snapshotRequest = false;
}

// The clock is read once, so every timer in a pass is judged against the same instant. Firing
// stores that instant rather than adding the period, so a timer fires at most once per update and
// beats missed in a slow frame are not made up.
void testApp::runEffectTimers() {
    timerClock = (uint64_t)(int64_t)ofGetGlutElapsedTime();
    // Elapsed time in unsigned 64-bit arithmetic: a "never" period (a huge number) never elapses.
    auto elapsed = [this](const EffectTimer& timer) { return timerClock - timer.lastFired; };

    for (int n = 0; n < 4; ++n) {
        EffectTimer& step = stepTimer[n];
        // Periods are milliseconds from bpmToPeriodMs: 120 bpm gives 500, and this strict test
        // fires from 501 elapsed. Periods of 0 and 1 leave the timer idle.
        if (step.period > 1 && elapsed(step) > step.period) {
            if (ofVideoPlayer* clip = playingClip(n)) clip->setPaused(true);
            bank[n] = nextBank(bank[n]);
            pushSelectedLayerSpeed();  // the selected layer's speed, not the stepped one's
            if (layerOn[n] == 1) resumeLayerClip(n);
            step.lastFired = timerClock;
        }
        EffectTimer& jump = playheadRandomTimer[n];
        if (jump.period > 1 && elapsed(jump) > jump.period && layerOn[n] == 1) {
            float p = ofRandom(0.01f, 0.99f);
            if (ofVideoPlayer* clip = playingClip(n)) clip->setPosition(p);
            jump.lastFired = timerClock;
            // The push counts layers from 1: n = 0 becomes layer 1 and moves widget 24, the first
            // LayerPlayhead id.
            pushLayerPlayhead(n + 1, p);
        }
    }

    for (int n = 0; n < 8; ++n) {
        EffectTimer& blink = blinkTimer[n];
        // Only 0 disables blinking here, so a period of 1 still blinks, unlike the other timers.
        if (blink.period != 0 && elapsed(blink) >= blink.period) {
            // On is 1 and off is -1, so negation toggles the layer; a 0 would stay stuck.
            layerOn[n] = -layerOn[n];
            if (n < 4) {
                if (layerOn[n] == -1) {
                    pauseLayerClip(n);
                } else if (ofVideoPlayer* clip = playingClip(n)) {
                    clip->setPaused(false);
                }
            } else if (n == 4) {
                // The camera is started on demand, when a blink switches its layer on before it is
                // ready.
                if (!cameraReady && layerOn[4] == 1) initCamera();
                lightPaintAccX = 0.0f;
                lightPaintAccY = 0.0f;
            }
            blink.lastFired = timerClock;
        }
        EffectTimer& colour = colorTimer[n];
        if (colour.period > 1 && elapsed(colour) >= colour.period) {
            // Truncation gives 0 to 7; the clamps below keep the table index in range.
            int t = (int)ofRandom(0, 7.99f);
            if (t < 0) t = 0;
            if (t > 7) t = 7;
            layerTint[0][n] = randomColorTable[t][0];
            layerTint[1][n] = randomColorTable[t][1];
            layerTint[2][n] = randomColorTable[t][2];
            colour.lastFired = timerClock;
        }
        EffectTimer& invert = invertTimer[n];
        if (invert.period > 1 && elapsed(invert) > invert.period) {
            layerInvert[n] = -layerInvert[n];
            invert.lastFired = timerClock;
        }
    }

    if (scale3DTimer.period > 1 && elapsed(scale3DTimer) >= scale3DTimer.period) {
        model3DScale = ofRandom(0, 1.5f);
        scale3DTimer.lastFired = timerClock;
    }
    if (rotate3DTimer.period > 1 && elapsed(rotate3DTimer) >= rotate3DTimer.period) {
        model3DAngle = ofRandom(-360, 360);
        model3DAxis = (int)ofRandom(0, 2);
        if (model3DAxis < 0 || model3DAxis > 1) model3DAxis = 1;  // never the z axis
        rotate3DTimer.lastFired = timerClock;
    }
}

void testApp::pauseLayerClip(int layer) {
    if (ofVideoPlayer* clip = playingClip(layer)) clip->setPaused(true);
}

void testApp::resumeLayerClip(int layer) {
    if (ofVideoPlayer* clip = playingClip(layer)) clip->setPaused(false);
}

void testApp::pauseSelectedLayerClip() {
    // selectedLayer counts from 1 and the helper from 0: layer 3 pauses index 2.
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

// Replacing each whole timer resets period and lastFired together. What the timers already changed
// stays: a layer blinked off remains off, and tints and inversions keep their last values.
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
    if (layer < 0 || layer > 3) return;
    bank[layer] = nextBank(bank[layer]);
    ofFill();
    ofSetColor(0, 255, 0);
    // Same geometry as the bars in drawLayerSlots: bank 2 of layer 1 lands at x 535, y 250.
    ofRect(bank[layer] * 70 + 395, layer * 192 + 58, 64, 6);
    pushSelectedLayerSpeed();
}
