// Mouse presses: first the GUI, then the engine's own screen regions (all inclusive rectangles
// except the clip-browser cells, which are strict).
#include "testApp.h"
#include "ofxGui.h"

namespace {

bool inRange(int v, int low, int high) { return low <= v && v <= high; }

// (x, y, w, h) regions cover x..x + w and y..y + h.
bool inBox(int px, int py, int x, int y, int w, int h) {
    return inRange(px, x, x + w) && inRange(py, y, y + h);
}

// Row 0..21 of a list page under y, with the first row starting at `firstRowY`
// (the division truncates toward zero, so up to 21 pixels above still count as row 0); -1 off the page.
int listRowAt(int y, int firstRowY) {
    int row = (y - firstRowY) / 22;
    if (row < 0 || row > 21) return -1;
    return row;
}

// The browser cell (5 x row + column) whose inside strictly holds the point, or -1.
int browserCellAt(const testApp& app, int x, int y) {
    for (int row = 0; row < 9; ++row) {
        int top = app.browserOriginY + 54 * row;
        if (!(top < y && y < top + 54)) continue;
        for (int column = 0; column < 5; ++column) {
            int left = app.browserOriginX + 70 * column;
            if (left < x && x < left + 70) return 5 * row + column;
        }
    }
    return -1;
}

// Layer 1..4 (x in the left column) or 5..8 by the y band.
int layerBand(int y) {
    if (y < 192) return 0;
    if (y <= 383) return 1;
    if (y <= 575) return 2;
    return 3;
}

}  // namespace

void testApp::openClipInSelectedSlot(int clipIndex) {
    int n = selectedLayer - 1;
    if (n < 0 || n > 3 || bank[n] < 0 || bank[n] > 3) return;
    if (clipIndex < 0 || clipIndex >= clipCount || clipIndex >= clipDir.size()) return;
    int s = bank[n] * 4 + n;
    if (ofVideoPlayer* old = slotPlayers[s].at(currentClip[s])) old->closeMovie();
    currentClip[s] = clipIndex;
    slotPlayers[s].reset(clipCount);
    ofVideoPlayer* player = slotPlayers[s].at(clipIndex);
    player->loadMovie(clipDir.getPath(clipIndex));
    player->setLoopState(OF_LOOP_NORMAL);
    player->setSpeed(layerSpeed[n]);
    player->setVolume(videoVolumeOf(layerVolume[n]));
    player->setPosition(0.001f);
}

void testApp::mousePressed(int x, int y, int button) {
    // 1. The GUI first; whether a panel took the press is not looked at.
    if (gui) gui->mousePressed(x, y, button);

    // 2. Any press closes the output mirror view.
    if (outputMirrorView == 1) outputMirrorView = 0;

    // 3. The help picture gives way to the screen's layout.
    if (layoutRequest == LayoutHelp) {
        if (screenMode == MainScreen) layoutRequest = LayoutMain;
        if (screenMode == TramovaScreen) layoutRequest = LayoutTramova;
    }

    // 4. Page buttons.
    if (inRange(y, 716, 733)) {
        if (clipBrowser == 1) {
            for (int k = 1; k <= 9; ++k) {
                if (!inRange(x, 9 + 30 * (k - 1), 38 + 30 * (k - 1))) continue;
                if (k == 1 || clipCount > 45 * (k - 1)) {
                    browserPage = k;
                    requestBrowserPage();
                }
            }
            pageLoadRequest = 1;  // any press in the row resumes the page load
        } else if (videoFolderList == 1) {
            for (int k = 1; k <= 9; ++k) {
                if (!inRange(x, 9 + 30 * (k - 1), 38 + 30 * (k - 1))) continue;
                if (k == 1 || videoFolderCount / 22 + 1 >= k) {
                    videoFolderListPage = k;
                    videoFolderList = 1;
                    audioFolderList = -1;
                    clipBrowser = -1;
                    audioFileList = -1;
                }
            }
        }
    }

    bool skipScreenRegions = false;

    // 5. Clip-folder pick.
    if (videoFolderList == 1 && x <= 359 && y <= 714) {
        int row = listRowAt(y, 195);
        int i = (videoFolderListPage - 1) * 22 + row;
        if (row >= 0 && i >= 0 && i < videoFolderCount) {
            browserLoading = 1;
            clipBrowser = 1;
            videoFolderList = -1;
            currentClipFolder = i;
            openClipFolder();
        }
        skipScreenRegions = true;
    }

    // 6. Sound-folder pick.
    if (!skipScreenRegions && audioFolderList == 1 && x <= 359 && y <= 714) {
        int row = listRowAt(y, 195);
        if (row >= 0) {
            audioListPick = (audioListPage - 1) * 22 + row;
            if (audioListPick >= 0 && audioListPick < audioFolderCount) openAudioFolder();
        }
        skipScreenRegions = true;
    }

    // 7. The regions of the screen shown.
    if (!skipScreenRegions) {
        if (screenMode == MainScreen) {
            // M1 random folder.
            if (inRange(x, 331, 350) && inRange(y, 691, 710)) {
                currentClipFolder = randomIndexBelow(videoFolderCount);
                openClipFolder();
            }
            // M2 browser cell: the clip into the selected video layer's slot.
            if (clipBrowser == 1 && selectedLayer >= 1 && selectedLayer <= 4) {
                int cell = browserCellAt(*this, x, y);
                int i = 45 * (browserPage - 1) + cell;
                if (cell >= 0 && i < clipCount) openClipInSelectedSlot(i);
            }
            // M3 video-layer switches.
            if (inRange(x, 371, 389)) {
                for (int layer = 0; layer < 4; ++layer) {
                    if (!inRange(y, 7 + 192 * layer, 24 + 192 * layer)) continue;
                    layerOn[layer] = -layerOn[layer];
                    if (ofVideoPlayer* clip = playingClip(layer)) {
                        clip->setSpeed(layerOn[layer] == -1 ? 0.0f : layerSpeed[layer]);
                    }
                }
            }
            // M4 switches of the camera, 3D object, image and text layers.
            if (inRange(x, 815, 834)) {
                for (int k = 0; k < 4; ++k) {
                    if (!inRange(y, 7 + 192 * k, 24 + 192 * k)) continue;
                    int layer = 4 + k;
                    layerOn[layer] = -layerOn[layer];
                    if (layer == 4 && !cameraReady && layerOn[layer] == 1) initCamera();
                }
            }
            // M5, M6 layer selection by column and band.
            if (inRange(x, 361, 803)) selectedLayer = 1 + layerBand(y);
            if (x > 803) selectedLayer = 5 + layerBand(y);
            // M7 bank switch of the (just) selected video layer.
            int s = selectedLayer;
            if (s >= 1 && s <= 4 && inRange(x, 394, 667) && 192 * (s - 1) + 8 < y && y <= 192 * (s - 1) + 56) {
                pauseSelectedLayerClip();
                int newBank = x <= 460 ? 0 : x <= 529 ? 1 : x <= 599 ? 2 : 3;
                bank[s - 1] = newBank;
                resumeSelectedLayerClip();
                if (ofVideoPlayer* clip = playingClip(s - 1)) clip->setSpeed(layerSpeed[s - 1]);
                pushSelectedLayerSpeed();
            }
            // M8 sound-file pick.
            if (audioFileList == 1 && x <= 359 && y > 200) {
                int row = listRowAt(y, 200);
                if (row >= 0) pickAudioFile((audioListPage - 1) * 22 + row);
            }
            // M9..M11 light painting, feedback, mirror.
            if (inRange(x, 813, 833) && inRange(y, 29, 48)) lightPainting = !lightPainting;
            if (inRange(x, 837, 856) && inRange(y, 29, 48)) {
                lightPaintFeedback = !lightPaintFeedback;
                if (!lightPaintFeedback) {
                    lightPaintAccX = 0.0f;
                    lightPaintAccY = 0.0f;
                }
            }
            if (inRange(x, 861, 881) && inRange(y, 29, 48)) cameraMirror = !cameraMirror;
            // M12, M13 text entry and font.
            if (inRange(x, 816, 839) && inRange(y, 604, 626)) textEditMode = -textEditMode;
            if (inRange(x, 850, 873) && inRange(y, 604, 626)) nextTextFont();
            // M14, M15 previous and next picture.
            if (imageCount > 0 && inRange(x, 819, 841) && inRange(y, 467, 490)) {
                currentImage -= 1;
                if (currentImage < 0) currentImage = imageCount - 1;
            }
            if (imageCount > 0 && inRange(x, 855, 877) && inRange(y, 467, 490)) {
                currentImage += 1;
                if (currentImage >= imageCount) currentImage = 0;
            }
        } else if (screenMode == PreferencesScreen) {
            if (x > 1000 && y <= 19) {
                layoutRequest = LayoutMain;
                screenMode = MainScreen;
            }
        } else if (screenMode == TramovaScreen) {
            // T1 browser clip into the focused grid.
            if (clipBrowser == 1 && (tramovaFocus == gridA || tramovaFocus == gridB)) {
                int cell = browserCellAt(*this, x, y);
                int i = 45 * (browserPage - 1) + cell;
                if (cell >= 0 && i < clipCount && i < clipDir.size()) loadCellClip(clipDir.getPath(i));
            }
            // T2 sound file into the sound group's cursor.
            if (audioFileList == 1 && tramovaFocus == soundGroup && x <= 359 && y > 200) {
                int row = listRowAt(y, 200);
                if (row >= 0) {
                    int i = (audioListPage - 1) * 22 + row;
                    audioListPick = i;
                    if (i < audioFileCount && i < audioFileDir.size()) loadCellSound(audioFileDir.getPath(i));
                }
            }
            for (int c = 0; c < 5; ++c) {
                for (int r = 0; r < 4; ++r) {  // T3
                    if (inBox(x, y, 513 + 107 * c, 52 + 74 * r, 64, 48)) selectTramovaCell(gridA, c, r);
                }
                for (int r = 0; r < 2; ++r) {  // T4
                    if (inBox(x, y, 513 + 107 * c, 389 + 74 * r, 64, 48)) selectTramovaCell(gridB, c, r);
                }
                if (inBox(x, y, 513 + 107 * c, 572, 64, 48)) selectTramovaCell(soundGroup, c, 0);  // T5
                if (inBox(x, y, 513 + 107 * c, 685, 64, 48)) selectTramovaCell(soundGroup, c, 1);
                for (int r = 0; r < 4; ++r) {  // T6
                    if (inBox(x, y, 511 + 107 * c, 44 + 74 * r, 68, 7)) cueGridCell(gridA, c, r);
                }
                for (int r = 0; r < 2; ++r) {  // T7
                    if (inBox(x, y, 511 + 107 * c, 381 + 74 * r, 68, 7)) cueGridCell(gridB, c, r);
                }
                if (inBox(x, y, 511 + 107 * c, 564, 68, 7)) cueRowSound(1, c);  // T8
                if (inBox(x, y, 511 + 107 * c, 677, 68, 7)) cueRowSound(2, c);
                static const int markX[5] = {502, 608, 716, 822, 930};
                static const int markY[4] = {64, 138, 213, 288};
                for (int r = 0; r < 4; ++r) {  // T9
                    if (inBox(x, y, markX[c], markY[r], 10, 28)) toggleFixedNextRow(c, r);
                }
            }
        }
    }

    // The top bar of screen switches, on every screen.
    if (y <= 39) {
        if (x <= 29) {
            pauseGridA();
            pauseGridB();
            layoutRequest = LayoutMain;
            screenMode = MainScreen;
        } else if (inRange(x, 38, 58)) {
            pauseAllSlotClips();
            layoutRequest = LayoutTramova;
            screenMode = TramovaScreen;
        } else if (inRange(x, 75, 96)) {
            showVideoFolderList();
        } else if (inRange(x, 104, 124)) {
            showAudioFolderList();
        } else if (inRange(x, 141, 161)) {
            layoutRequest = LayoutPreferences;
            screenMode = PreferencesScreen;
        }
    }
}
