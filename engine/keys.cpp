// Keyboard commands. A few keys act on every screen; the rest depend on the screen shown, and on
// the main screen the overlay-text entry takes every key while it is on. Escape is handled by the
// runner after this handler has seen it.
#include "testApp.h"
#include <cstdio>
#include <cstring>

namespace {

// The next (+1) or previous (-1) bank, wrapping 3 -> 0 and 0 -> 3.
int stepBank(int bank, int step) {
    int next = bank + step;
    if (next > 3) next = 0;
    if (next < 0) next = 3;
    return next;
}

}  // namespace

// The two stages run one after the other: a key used in the first is not consumed and still
// reaches the handler of the screen shown.
void testApp::keyPressed(int key) {
    // Stage 1, on every screen.
    if (key == OF_KEY_HOME) {
        if (clipBrowser == 1 && browserPage > 1) {
            browserPage -= 1;
            requestBrowserPage();
        }
        if (videoFolderList == 1 && videoFolderListPage > 1) {
            videoFolderListPage -= 1;
            showVideoFolderList();
        }
    } else if (key == OF_KEY_END) {
        // The last page comes from integer division: 100 clips give 100 / 45 + 1 = 3, so End moves
        // from page 2 to 3 and then stops.
        if (clipBrowser == 1 && clipCount / 45 + 1 > browserPage) {
            browserPage += 1;
            requestBrowserPage();
        }
        if (videoFolderList == 1 && videoFolderCount / 22 + 1 > videoFolderListPage) {
            videoFolderListPage += 1;
            showVideoFolderList();
        }
    } else if (key == 'f') {
        fullscreen = !fullscreen;
        if (fullscreen) {
            ofSetFullscreen(true);
        } else {
            ofSetFullscreen(false);
            ofSetWindowPosition(0, 0);
        }
    }

    // Stage 2, by screen.
    switch (screenMode) {
    case MainScreen:
        // 1 means the entry is on and -1 that it is off; mousePressed flips the mode by negating
        // it, so a 0 here would stay 0 and the button could no longer turn the entry on.
        if (textEditMode == 1) {
            typeTextKey(key);
        } else {
            mainScreenKey(key);
        }
        break;
    case PreferencesScreen:
        if (key == 'H') {
            screenMode = MainScreen;
            layoutRequest = LayoutMain;
        }
        break;
    case TramovaScreen:
        tramovaKey(key);
        break;
    }
}

// Adds one character at textLength. Backspace blanks the whole text instead of its last character,
// and Return ends the entry but keeps the text.
void testApp::typeTextKey(int key) {
    if (key == OF_KEY_BACKSPACE) {
        std::memset(textBuffer, ' ', 22);
        textLength = 0;
        return;
    }
    if (key == OF_KEY_RETURN) {
        textEditMode = -1;
        return;
    }
    if (textLength < 0) textLength = 0;
    // Typing writes to index 20 at the furthest. Once textLength is 20 it stops growing, so each
    // further key replaces the character there.
    if (textLength > 20) textLength = 20;
    textBuffer[textLength] = (char)(key & 0xff);
    if (textLength <= 19) textLength += 1;
}

void testApp::mainScreenKey(int key) {
    // selectedLayer counts from 1 while the layer arrays count from 0. Indices 0 to 3 are the
    // video layers, 4 the camera, 5 the 3D object, 6 the image and 7 the text.
    const int n = selectedLayer - 1;            // selected layer index
    const bool video = n >= 0 && n <= 3;        // a video layer is selected
    const bool anyLayer = n >= 0 && n <= 7;

    if (key >= OF_KEY_F1 && key <= OF_KEY_F6) {
        armLearn(key - OF_KEY_F1);
        return;
    }
    if (key >= '1' && key <= '8') {
        selectedLayer = key - '0';
        return;
    }

    switch (key) {
    case OF_KEY_BACKSPACE:
        if (video) {
            // The switch holds 1 for on and -1 for off, so negating it toggles the layer.
            layerOn[n] = -layerOn[n];
            if (layerOn[n] == -1) {
                pauseSelectedLayerClip();
            } else if (layerOn[n] == 1) {
                resumeSelectedLayerClip();
            }
        } else if (n == 4) {
            layerOn[4] = -layerOn[4];
            if (layerOn[4] == 1) {
                lightPaintAccX = 0.0f;
                lightPaintAccY = 0.0f;
                // The camera is started only when its layer is first switched on, and cameraReady
                // keeps later toggles from starting it again.
                if (!cameraReady) initCamera();
            }
        } else if (anyLayer) {
            layerOn[n] = -layerOn[n];
        }
        break;
    case OF_KEY_RETURN:
        if (video) autoNextBank[n] = -autoNextBank[n];
        break;
    case ' ':
        if (video) {
            if (ofVideoPlayer* clip = playingClip(n)) {
                float reversed = -clip->getSpeed();
                // The reversed speed is stored for the layer as well, because openSlotClipByKey
                // gives layerSpeed to the next clip it loads; without this the direction would be
                // lost there.
                layerSpeed[n] = reversed;
                clip->setSpeed(reversed);
            }
        }
        break;
    // Chooses the main sound player, 1 or 2, that pickAudioFile loads the next picked file into.
    case '9': audioTarget = 1; break;
    case '0': audioTarget = 2; break;
    case OF_KEY_UP:
        if (selectedLayer > 1) selectedLayer -= 1;
        break;
    case OF_KEY_DOWN:
        if (selectedLayer < 8) selectedLayer += 1;
        break;
    case OF_KEY_LEFT:
        if (video) slowerSelectedLayer();
        break;
    case OF_KEY_RIGHT:
        if (video) fasterSelectedLayer();
        break;
    case OF_KEY_PAGE_UP:
    case OF_KEY_PAGE_DOWN: {
        int step = key == OF_KEY_PAGE_UP ? -1 : 1;
        if (video) {
            // Pausing comes before the bank changes, because the slot follows from the bank as
            // bank * 4 + n. For layer 2 (n = 1), going from bank 1 to bank 2 leaves slot 5 for
            // slot 9.
            pauseSelectedLayerClip();
            bank[n] = stepBank(bank[n], step);
            resumeSelectedLayerClip();
            pushSelectedLayerSpeed();
        } else if (n == 6 && imageCount > 0) {
            currentImage += step;
            if (currentImage < 0) currentImage = imageCount - 1;
            if (currentImage >= imageCount) currentImage = 0;
        }
        break;
    }
    case 'a':
        if (anyLayer) {
            layerComposite[n] += 1;
            // Modes run from 0 to 6 and then start over; a negative value also returns to 0.
            if (layerComposite[n] >= 7 || layerComposite[n] < 0) layerComposite[n] = 0;
        }
        break;
    case 'i':
        if (anyLayer) layerInvert[n] = -layerInvert[n];
        break;
    case 'r':
        // The argument is the step through the folder: 0 picks at random, -1 the previous clip and
        // 1 the next.
        if (video && clipCount > 0) openSlotClipByKey(0);
        break;
    case 'k':
        if (video && clipCount > 0) openSlotClipByKey(-1);
        break;
    case 'l':
        if (video && clipCount > 0) openSlotClipByKey(1);
        break;
    case 'R':
        if (videoFolderCount > 0) {
            currentClipFolder = randomIndexBelow(videoFolderCount);
            openClipFolder();
            browserLoading = 1;
        }
        break;
    case 'e':
        if (videoFolderCount > 0) {
            browserPage = 1;
            currentClipFolder += 1;
            if (currentClipFolder >= videoFolderCount || currentClipFolder < 0) currentClipFolder = 0;
            // This refills clipDir and clipCount, so r, k and l choose from the new folder from
            // now on, while the slots keep their old clip indices.
            openClipFolder();
        }
        break;
    case 'w':
        if (videoFolderCount > 0) {
            currentClipFolder -= 1;
            // Stepping back from folder 0 wraps to the last one, and an index beyond the present
            // list is brought to the last one too.
            if (currentClipFolder < 0 || currentClipFolder >= videoFolderCount) currentClipFolder = videoFolderCount - 1;
            openClipFolder();
        }
        break;
    case 'd': showVideoFolderList(); break;
    case 'p': previewMonitor = previewMonitor == 0 ? 1 : 0; break;
    case 'P': outputMirrorView = outputMirrorView == 0 ? 1 : 0; break;
    case 's': snapshotRequest = !snapshotRequest; break;
    case 'F':
        lightPaintFeedback = !lightPaintFeedback;
        if (!lightPaintFeedback) {
            lightPaintAccX = 0.0f;
            lightPaintAccY = 0.0f;
        }
        break;
    case 'L': lightPainting = !lightPainting; break;
    case 'M': cameraMirror = !cameraMirror; break;
    case 't': textEditMode = 1; break;
    case 'T': readConsoleText(); break;
    case 'U':
        screenMode = PreferencesScreen;
        layoutRequest = LayoutPreferences;
        break;
    case 'v': grabber.videoSettings(); break;
    default: break;
    }
}

void testApp::tramovaKey(int key) {
    switch (key) {
    case OF_KEY_BACKSPACE: toggleFocusedGrid(); break;
    case OF_KEY_RETURN: startCursorColumn(); break;
    case OF_KEY_LEFT:
    case OF_KEY_RIGHT:
    case OF_KEY_UP:
    case OF_KEY_DOWN: moveTramovaCursor(key); break;
    case 'd': showVideoFolderList(); break;
    case 'n':
        screenMode = MainScreen;
        layoutRequest = LayoutMain;
        break;
    default: break;
    }
}

// Moves the speed 0.05 towards zero from either side. Anything closer to zero than 0.1 becomes
// exactly 0, so the steps never cross into the other direction: 0.12 goes to 0.07, then to 0.
void testApp::slowerSelectedLayer() {
    const int n = selectedLayer - 1;
    if (n < 0 || n > 3) return;
    double s = layerSpeed[n];
    double slower;
    if (-0.1 < s && s < 0.1) {
        slower = 0.0;
    } else if (s >= 0.1) {
        slower = s - 0.05;
    } else {
        slower = s + 0.05;
    }
    if (ofVideoPlayer* clip = playingClip(n)) clip->setSpeed((float)slower);
    layerSpeed[n] = (float)slower;
    pushSelectedLayerSpeed();
}

void testApp::fasterSelectedLayer() {
    const int n = selectedLayer - 1;
    if (n < 0 || n > 3) return;
    double s = layerSpeed[n];
    double faster = s;
    // A stopped layer starts forward at 0.1, even if it ran backward before it stopped.
    if (s == 0.0) {
        faster = 0.1;
    } else if (s > 0.0) {
        faster = s + 0.05;
        if (faster > 5.0) faster = 5.0;
    } else if (s < 0.0) {
        faster = s - 0.05;  // a backward speed has no cap
    }
    if (ofVideoPlayer* clip = playingClip(n)) clip->setSpeed((float)faster);
    layerSpeed[n] = (float)faster;
    pushSelectedLayerSpeed();
}

void testApp::openSlotClipByKey(int step) {
    const int n = selectedLayer - 1;
    // With both n and the bank in 0 to 3, the slot index below stays within the 16 slots.
    if (n < 0 || n > 3 || bank[n] < 0 || bank[n] > 3) return;
    // The smaller of the two counts is used, so an index below it is valid for both the players
    // and the directory list.
    const int count = clipCount < clipDir.size() ? clipCount : clipDir.size();
    if (count <= 0) return;
    const int s = bank[n] * 4 + n;
    if (ofVideoPlayer* playing = slotClip(s)) playing->closeMovie();
    // The slot's index may come from another, larger folder: bring it into this folder first.
    int current = currentClip[s];
    if (current < 0) current = 0;
    // With 12 clips, an old index of 30 becomes 11; a step of 1 then wraps to 0, and a step of -1
    // gives 10.
    if (current >= count) current = count - 1;
    slotPlayers[s].reset(clipCount);
    int i;
    if (step == 0) {
        i = randomIndexBelow(count);
    } else {
        i = current + step;
        if (i < 0) i = count - 1;
        if (i >= count) i = 0;
    }
    currentClip[s] = i;
    ofVideoPlayer* player = slotPlayers[s].at(i);
    if (!player) return;
    player->loadMovie(clipDir.getPath(i));
    // The new player takes over the layer's own speed and volume, so changing the clip keeps both
    // settings.
    player->setSpeed(layerSpeed[n]);
    player->setVolume(videoVolumeOf(layerVolume[n]));
}

// Blocks in fgets until a line or the end of input arrives, so the key handler does not return
// before then.
void testApp::readConsoleText() {
    std::fputs("\n\nDigite o texto e tecle Enter: >>>", stdout);
    ofFlushConsole();
    // Having the same size as textBuffer, it holds at most one character less plus the terminator,
    // so the copy at the end fits.
    char line[sizeof textBuffer];
    // At end of input (or on an error) the text stays as it was.
    if (!std::fgets(line, sizeof line, stdin)) return;
    size_t length = std::strlen(line);
    // A missing newline means the line was too long or the input ended without one; in the second
    // case the loop below meets EOF at once.
    bool complete = length > 0 && line[length - 1] == '\n';
    if (complete) line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
    if (!complete) {
        // The rest of an over-long line is dropped, so the next entry waits for a new line.
        int c;
        while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
        }
    }
    // Clearing the whole buffer first removes the tail of a longer earlier text and leaves a zero
    // after the copied characters.
    std::memset(textBuffer, 0, sizeof textBuffer);
    std::memcpy(textBuffer, line, length);
}
