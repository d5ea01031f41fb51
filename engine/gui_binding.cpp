// GUI binding: which layout is shown, the event table that turns widget values into engine
// state, and the pushes by which the engine moves widgets.
#include "testApp.h"
#include "ofxGui.h"
#include "ofxGuiTypes.h"
#include <climits>
#include <cmath>
#include <string>

const int outputResolutionTable[16][2] = {
    {160, 120}, {240, 180}, {320, 240}, {480, 360}, {640, 480}, {800, 600}, {1024, 768}, {1280, 720},
    {1600, 600}, {1920, 1080}, {2048, 768}, {1920, 480}, {2048, 768}, {1920, 480}, {2400, 600}, {3072, 768},
};

uint64_t bpmToPeriodMs(float bpm) {
    const float q = 60000.0f / bpm;
    // A quotient the int cannot hold (0 bpm gives infinity, NaN stays NaN) is the most negative
    // int, which widened with its sign is a period that never elapses.
    int period = INT_MIN;
    if (!std::isnan(q) && q > -2147483648.0f && q < 2147483648.0f) period = (int)q;
    return (uint64_t)(int64_t)period;
}

namespace {

// Truncation toward zero without undefined conversions: NaN gives nanValue, values beyond the
// int range saturate.
int truncateToInt(double value, int nanValue) {
    if (std::isnan(value)) return nanValue;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return (int)value;
}

// What a row of the event table does with its value.
enum class RowEffect {
    LayerSpeed, LayerOpacity, LayerPlayhead, LayerTint, LayerVolume,
    StepTimer, BlinkTimer, PlayheadRandomTimer, ColorTimer, InvertTimer, Rotate3DTimer, Scale3DTimer,
    TextX, TextY, LayerComposite,
    GridAPosition, GridBPosition, RowOneSoundPosition, RowTwoSoundPosition,
    GridVolume, GridSpeed, GridAlpha, GridBBlendMode, RowVolume, RowPan, TramovaMasterVolume,
    MasterFader, Language, OutputResolution, Fullscreen,
    LightPaintTime, LightPaintStretchX, LightPaintStretchY, LightPaintStretchSpeed,
};

// One row of the event table: the ids first..last (every stride-th id), the task it takes, its
// effect, the index its first id addresses (layer, timer, cell, grid or row), and its learn name.
struct EventRow {
    int first;            // first id of the row
    int last;             // last id of the row
    int stride;           // 1, or 2 for the Tramova position rows (odd ids only)
    int task;             // the GuiTask the row takes
    RowEffect effect;     // what the value changes
    int firstIndex;       // index addressed by the first id; each further id adds one
    const char* learn;    // learn name (or its stem when numbered); null: not learnable
    bool numbered;        // the learn name is the stem followed by the layer number 1..n
};

const EventRow eventRows[] = {
    {8, 11, 1, SetFloat, RowEffect::LayerSpeed, 0, "layerSpeed", true},
    {16, 23, 1, SetFloat, RowEffect::LayerOpacity, 0, "layerOpacity", true},
    {24, 27, 1, SetFloat, RowEffect::LayerPlayhead, 0, "layerPlayhead", true},
    {36, 39, 1, SetColor, RowEffect::LayerTint, 0, nullptr, false},
    {40, 43, 1, SetFloat, RowEffect::LayerVolume, 0, "layerVolume", true},
    {48, 51, 1, SetFloat, RowEffect::StepTimer, 0, "timeStep", true},
    {52, 55, 1, SetColor, RowEffect::LayerTint, 4, nullptr, false},
    {56, 63, 1, SetFloat, RowEffect::BlinkTimer, 0, "timeBlink", true},
    {64, 67, 1, SetFloat, RowEffect::PlayheadRandomTimer, 0, "timePlayheadRandom", true},
    {68, 72, 1, SetFloat, RowEffect::ColorTimer, 0, "timeColor", true},
    {73, 73, 1, SetFloat, RowEffect::Rotate3DTimer, 0, "timeRot3D", false},
    {74, 74, 1, SetFloat, RowEffect::ColorTimer, 6, "timeColor7", false},
    {75, 75, 1, SetFloat, RowEffect::ColorTimer, 7, "timeColor", false},
    {76, 80, 1, SetFloat, RowEffect::InvertTimer, 0, "timeInvert", true},
    {81, 81, 1, SetFloat, RowEffect::Scale3DTimer, 0, nullptr, false},
    {82, 82, 1, SetFloat, RowEffect::InvertTimer, 6, "timeInvert7", false},
    {83, 83, 1, SetFloat, RowEffect::TextX, 0, "textHorPos", false},
    {84, 88, 1, SetInt, RowEffect::LayerComposite, 0, "layerComposite", true},
    {89, 89, 1, SetInt, RowEffect::LayerComposite, 5, nullptr, false},
    {90, 90, 1, SetInt, RowEffect::LayerComposite, 6, "layerComposite7", false},
    {93, 131, 2, SetFloat, RowEffect::GridAPosition, 0, nullptr, false},
    {133, 151, 2, SetFloat, RowEffect::GridBPosition, 0, nullptr, false},
    {153, 161, 2, SetFloat, RowEffect::RowOneSoundPosition, 0, nullptr, false},
    {163, 171, 2, SetFloat, RowEffect::RowTwoSoundPosition, 0, nullptr, false},
    {173, 173, 1, SetFloat, RowEffect::GridVolume, gridA, nullptr, false},
    {174, 174, 1, SetFloat, RowEffect::GridSpeed, gridA, nullptr, false},
    {175, 175, 1, SetFloat, RowEffect::GridAlpha, gridA, nullptr, false},
    {177, 177, 1, SetFloat, RowEffect::GridVolume, gridB, nullptr, false},
    {178, 178, 1, SetFloat, RowEffect::GridSpeed, gridB, nullptr, false},
    {179, 179, 1, SetFloat, RowEffect::GridAlpha, gridB, nullptr, false},
    {180, 180, 1, SetInt, RowEffect::GridBBlendMode, 0, nullptr, false},
    {182, 182, 1, SetFloat, RowEffect::RowVolume, 0, nullptr, false},
    {183, 183, 1, SetFloat, RowEffect::RowPan, 0, nullptr, false},
    {185, 185, 1, SetFloat, RowEffect::RowVolume, 1, nullptr, false},
    {186, 186, 1, SetFloat, RowEffect::RowPan, 1, nullptr, false},
    {188, 188, 1, SetFloat, RowEffect::TramovaMasterVolume, 0, nullptr, false},
    {190, 190, 1, SetFloat, RowEffect::MasterFader, 0, nullptr, false},
    {192, 192, 1, SetFloat, RowEffect::MasterFader, 0, "masterFader", false},
    {193, 193, 1, SetFloat, RowEffect::TextY, 0, "textVertPos", false},
    {195, 195, 1, SetInt, RowEffect::Language, 0, nullptr, false},
    {196, 196, 1, SetInt, RowEffect::OutputResolution, 0, nullptr, false},
    {197, 197, 1, SetInt, RowEffect::Fullscreen, 0, nullptr, false},
    {199, 199, 1, SetFloat, RowEffect::LightPaintTime, 0, "lightPaintTime", false},
    {200, 200, 1, SetFloat, RowEffect::LightPaintStretchX, 0, "lightPaintStretchX", false},
    {201, 201, 1, SetFloat, RowEffect::LightPaintStretchY, 0, "lightPaintStretchY", false},
    {202, 202, 1, SetFloat, RowEffect::LightPaintStretchSpeed, 0, "lightPaintStretchSpeed", false},
};

// The row that gives the id a meaning, or null for the ids that change nothing.
const EventRow* findEventRow(int parameterId) {
    for (const EventRow& row : eventRows) {
        if (parameterId < row.first || parameterId > row.last) continue;
        if ((parameterId - row.first) % row.stride != 0) continue;
        return &row;
    }
    return nullptr;
}

// The layout file of a request and a language; null when nothing is to be loaded.
const char* layoutFileName(int request, char language) {
    const bool portuguese = language == 'P';
    if (!portuguese && language != 'E') return nullptr;
    switch (request) {
    case LayoutMain: return portuguese ? "gui_OZ_Port.xml" : "gui_OZ_Eng.xml";
    case LayoutTramova: return portuguese ? "gui_TR_Port.xml" : "gui_TR_Eng.xml";
    case LayoutPreferences: return portuguese ? "gui_Pref_Port.xml" : "gui_Pref_Eng.xml";
    default: return nullptr;
    }
}

}  // namespace

void testApp::guiEvent(int parameterId, int task, void* data, int length) {
    (void)length;  // the payload's kind is told by the task, never by the length
    const EventRow* row = findEventRow(parameterId);
    if (!row) return;

    const int index = row->firstIndex + (parameterId - row->first) / row->stride;
    const bool taken = task == row->task && data != nullptr;
    const float v = (taken && row->task == SetFloat) ? *static_cast<const float*>(data) : 0.0f;
    const int i = (taken && row->task == SetInt) ? *static_cast<const int*>(data) : 0;

    switch (row->effect) {
    case RowEffect::LayerSpeed:
        if (taken) {
            layerSpeed[index] = v;
            if (ofVideoPlayer* clip = playingClip(index)) clip->setSpeed(v);
        }
        break;
    case RowEffect::LayerOpacity:
        if (taken) layerOpacity[index] = v;
        break;
    case RowEffect::LayerPlayhead:
        if (taken) {
            if (ofVideoPlayer* clip = playingClip(index)) clip->setPosition(v);
        }
        break;
    case RowEffect::LayerTint:
        if (taken) {
            const GuiRGBA* colour = static_cast<const GuiRGBA*>(data);
            layerTint[0][index] = colour->r;
            layerTint[1][index] = colour->g;
            layerTint[2][index] = colour->b;
        }
        break;
    case RowEffect::LayerVolume:
        if (taken) layerVolume[index] = v;
        // The stored volume reaches the player under every task code.
        if (ofVideoPlayer* clip = playingClip(index)) clip->setVolume(videoVolumeOf(layerVolume[index]));
        break;
    case RowEffect::StepTimer:
        if (taken) stepTimer[index].period = bpmToPeriodMs(v);
        break;
    case RowEffect::BlinkTimer:
        if (taken) blinkTimer[index].period = bpmToPeriodMs(v);
        break;
    case RowEffect::PlayheadRandomTimer:
        if (taken) playheadRandomTimer[index].period = bpmToPeriodMs(v);
        break;
    case RowEffect::ColorTimer:
        if (taken) colorTimer[index].period = bpmToPeriodMs(v);
        break;
    case RowEffect::InvertTimer:
        if (taken) invertTimer[index].period = bpmToPeriodMs(v);
        break;
    case RowEffect::Rotate3DTimer:
        if (taken) rotate3DTimer.period = bpmToPeriodMs(v);
        break;
    case RowEffect::Scale3DTimer:
        if (taken) scale3DTimer.period = bpmToPeriodMs(v);
        break;
    case RowEffect::TextX:
        if (taken) textX = textPositionFromPercent(outputWidth, v);
        break;
    case RowEffect::TextY:
        if (taken) textY = textPositionFromPercent(outputHeight, v);
        break;
    case RowEffect::LayerComposite:
        if (taken) layerComposite[index] = i;
        break;
    case RowEffect::GridAPosition:
        if (taken) {
            if (ofVideoPlayer* player = gridPlayer(gridA, index)) player->setPosition(v);
        }
        break;
    case RowEffect::GridBPosition:
        if (taken) {
            if (ofVideoPlayer* player = gridPlayer(gridB, index)) player->setPosition(v);
        }
        break;
    case RowEffect::RowOneSoundPosition:
        if (taken) audioRowPlayers[0][index].setPosition(v);
        break;
    case RowEffect::RowTwoSoundPosition:
        if (taken) audioRowPlayers[1][index].setPosition(v);
        break;
    case RowEffect::GridVolume:
        if (taken) {
            gridVolume[index] = v;
            applyGridVolume(index);
        }
        break;
    case RowEffect::GridSpeed:
        if (taken) gridSpeed[index] = v;
        // The stored speed reaches the grid's playing clip under every task code.
        if (ofVideoPlayer* clip = gridPlayingClip(index)) clip->setSpeed(gridSpeed[index]);
        break;
    case RowEffect::GridAlpha:
        if (taken) gridAlpha[index] = v;
        break;
    case RowEffect::GridBBlendMode:
        if (taken) gridBBlendMode = i;
        break;
    case RowEffect::RowVolume:
        if (taken) {
            rowVolume[index] = v / 100.0f;
            applyRowVolume(index);
        }
        break;
    case RowEffect::RowPan:
        if (taken) {
            rowPan[index] = v;
            if (ofSoundPlayer* sound = rowPlayingSound(index)) sound->setPan(v);
        }
        break;
    case RowEffect::TramovaMasterVolume:
        if (taken) tramovaMasterVolume = v;
        // Every Tramova volume is applied again under every task code, in this order.
        applyRowVolume(0);
        applyRowVolume(1);
        applyGridVolume(gridA);
        applyGridVolume(gridB);
        break;
    case RowEffect::MasterFader:
        if (taken) masterFader = v / 100.0f;
        break;
    case RowEffect::Language:
        if (taken && i == 0) language = 'P';
        if (taken && i == 1) language = 'E';
        break;
    case RowEffect::OutputResolution:
        if (taken) {
            if (i >= 0 && i < 16) {
                outputWidth = outputResolutionTable[i][0];
                outputHeight = outputResolutionTable[i][1];
            }
            // Any value re-allocates the screen grab, at the current size when it chose none.
            screenGrabTexture.allocate(outputWidth, outputHeight, GL_RGB);
        }
        break;
    case RowEffect::Fullscreen:
        if (taken && i == 0) {
            ofSetFullscreen(false);
            ofSetWindowPosition(0, 0);
        } else if (taken && i == 1) {
            ofSetFullscreen(true);
        }
        break;
    case RowEffect::LightPaintTime:
        // Seconds to whole milliseconds in single precision, widened with its sign.
        if (taken) lightPaintTime = secondsToWholeMs(v);
        break;
    case RowEffect::LightPaintStretchX:
        if (taken) lightPaintStretchX = v;
        break;
    case RowEffect::LightPaintStretchY:
        if (taken) lightPaintStretchY = v;
        break;
    case RowEffect::LightPaintStretchSpeed:
        if (taken) lightPaintStretchSpeed = v;
        break;
    }

    // Learn: every armed analog input takes the row's name, whatever the task code.
    if (row->learn) {
        std::string name = row->learn;
        if (row->numbered) name += std::to_string(parameterId - row->first + 1);
        assignLearnedName(name);
    }
}

int testApp::textPositionFromPercent(int size, float percent) {
    // v / 100 first, then times the size, in single precision; truncated toward zero.
    const float fraction = percent / 100.0f;
    return truncateToInt((float)size * fraction, 0);
}

uint64_t testApp::secondsToWholeMs(float seconds) {
    return (uint64_t)(int64_t)truncateToInt(1000.0f * seconds, INT_MIN);
}

float testApp::videoVolumeOf(double volume) {
    return std::isnan(volume) ? 0.0f : (float)std::min(10.0, std::max(0.0, volume));
}

void testApp::applyGridVolume(int grid) {
    if (grid != gridA && grid != gridB) return;
    ofVideoPlayer* clip = gridPlayingClip(grid);
    if (!clip) return;
    // Double precision: master / 100 first, then times the grid's volume.
    const double volume = ((double)tramovaMasterVolume / 100.0) * (double)gridVolume[grid];
    clip->setVolume(videoVolumeOf(volume));
}

void testApp::applyRowVolume(int row) {
    ofSoundPlayer* sound = rowPlayingSound(row);
    if (!sound) return;
    const double volume = (double)rowVolume[row] * (double)tramovaMasterVolume / 100.0;
    sound->setVolume((float)volume);
}

ofSoundPlayer* testApp::rowPlayingSound(int row) {
    if (row < 0 || row > 1) return nullptr;
    const int index = playingSound[row];
    if (index < 0 || index > 4) return nullptr;
    return &audioRowPlayers[row][index];
}

void testApp::pushLayerPlayhead(int layer, float value) {
    if (layer < 1 || layer > 4 || !gui) return;
    gui->setParameter(23 + layer, SetFloat, &value, kGuiFloatLength);
}

void testApp::pushSelectedLayerSpeed() {
    if (selectedLayer < 1 || selectedLayer > 4 || !gui) return;
    // The magnitude: a backward speed shows as its size (NaN stays NaN).
    float speed = std::fabs(layerSpeed[selectedLayer - 1]);
    gui->setParameter(7 + selectedLayer, SetFloat, &speed, kGuiFloatLength);
}

void testApp::pushTramovaPositions() {
    // The playing cell of each grid that is on, then the playing sound of each row.
    for (int grid : {gridA, gridB}) {
        if (gridOn[grid] != 1) continue;
        const int rows = grid == gridA ? 4 : 2;
        const int cell = playingCell[grid].column * rows + playingCell[grid].row;
        const int cells = grid == gridA ? 20 : 10;
        if (cell < 0 || cell >= cells) continue;
        ofVideoPlayer* clip = gridPlayer(grid, cell);
        const float position = clip ? clip->getPosition() : -1.0f;
        pushFloat((grid == gridA ? 93 : 133) + 2 * cell, position);
    }
    for (int row = 0; row < 2; ++row) {
        const int index = playingSound[row];
        if (index < 0 || index > 4) continue;
        pushFloat((row == 0 ? 153 : 163) + 2 * index, audioRowPlayers[row][index].getPosition());
    }
}

void testApp::pushFloat(int parameterId, float value) {
    if (gui) gui->setParameter(parameterId, SetFloat, &value, kGuiFloatLength);
}

void testApp::pushInt(int parameterId, int value) {
    if (gui) gui->setParameter(parameterId, SetInt, &value, kGuiIntLength);
}

void testApp::createGui() {
    gui = ofxGui::getInstance(this);
    // Its announcements land like any event; later set-up steps override some of them.
    gui->loadLayout("ofxGui.xml");
}

void testApp::handleLayoutRequest() {
    const int request = layoutRequest;
    if (request >= LayoutMain && request <= LayoutPreferences) {
        // A file that does not load keeps the previous panels; the after-load steps run all the same.
        const char* file = layoutFileName(request, language);
        if (file && gui) gui->loadLayout(file);
        if (request == LayoutMain) {
            resetEffectTimers();
            ofSetColor(255, 255, 255);
            interface.draw(0, 0);
            pushFloat(192, masterFader * 100.0f);
        } else if (request == LayoutTramova) {
            pushFloat(190, masterFader * 100.0f);
        }
    }
    layoutRequest = LayoutNone;
}

void testApp::handleFrame85() {
    if (ofGetFrameNum() != 85) return;
    // Whatever the screen, the main layout of the current language is loaded again next frame.
    resetEffectTimers();
    layoutRequest = LayoutMain;
}
