#pragma once
// The performance engine: the one application object. All engine state is declared here, once;
// each feature's operations live in a unit of their own (see the section headers below).
#include "ofMain.h"
#include "ofVideoPlayer.h"
#include "ofSoundPlayer.h"
#include "ofVideoGrabber.h"
#include "ofArduino.h"
#include "ofImage.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"
#include "ofxDirList.h"
#include "ofx3DModelLoader.h"
#include "ofxCvColorImage.h"
#include "ofxGuiListener.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ofxGui;

// Which screen is shown: chooses the control screen, the update branch and whether layers are composited.
enum ScreenMode { MainScreen = 0, TramovaScreen = 1, PreferencesScreen = 2 };

// Layer index 0..7 of the per-layer arrays: 0-3 the video layers, then these four.
enum LayerKind { CameraLayer = 4, ModelLayer = 5, ImageLayer = 6, TextLayer = 7 };

// Places on the surface that the output and the control screen share.
constexpr float OutputLeft = 1024.0f;    // x of the output region's top-left corner (its y is 0)
constexpr float PreviewX = 191.0f;       // the preview area on the control screen
constexpr float PreviewY = 61.0f;
constexpr float PreviewWidth = 160.0f;
constexpr float PreviewHeight = 120.0f;
constexpr float ImageThumbX = 823.0f;    // the image thumbnail on the control screen
constexpr float ImageThumbY = 414.0f;
constexpr float ImageThumbWidth = 64.0f;
constexpr float ImageThumbHeight = 48.0f;

// A pending GUI layout change, handled by the layout step at the start of the next draw.
enum LayoutRequest { LayoutNone = 0, LayoutMain = 1, LayoutTramova = 2, LayoutPreferences = 3, LayoutHelp = 4 };

// A negative picture: the inverted bytes and the texture they were uploaded to.
struct VideoNegative {
    std::vector<unsigned char> buffer;  // inverted bytes, as the texture holds them
    ofTexture texture;                  // the negative as drawn
};

// One beat-based effect timer, in milliseconds of the GLUT clock.
struct EffectTimer {
    uint64_t period = 0;     // time between firings; 0 off (1 off too, except for blink timers)
    uint64_t lastFired = 0;  // timerClock when the timer last fired; 0 after a reset
};

// An owned array of players whose length is kept beside it, so no index is ever taken past its end.
struct PlayerArray {
    std::unique_ptr<ofVideoPlayer[]> players;  // the players; only some of them are opened
    int count = 0;                             // number of players in the array
    // Replaces the array by n unopened players (the old players' pipelines are stopped first).
    void reset(int n);
    // Player i, or null when i is outside 0..count-1.
    ofVideoPlayer* at(int i);
};

// A video slot's player array: one player per clip of the folder the array was made for.
using VideoSlot = PlayerArray;

// Blend modes: one row per mode 0..6; blending is always switched on, the function only where set.
struct BlendModeRow {
    bool setsFunction;    // false: the function in force stays
    GLenum source;        // source factor when setsFunction
    GLenum destination;   // destination factor when setsFunction
};
enum BlendVariant { LayerVariant = 0, CameraVariant = 1 };
extern const BlendModeRow blendModeTable[2][7];  // [variant][mode]

// The output size that each value 0..15 of the resolution switch selects: {width, height}.
extern const int outputResolutionTable[16][2];

// Beats per minute to a timer period in ms (huge for 0, negative or NaN; 0 above 60000).
uint64_t bpmToPeriodMs(float bpm);

// An index drawn as (int)ofRandom(0, n), kept inside 0..n-1 whatever the generator returns; 0 when n <= 0.
int randomIndexBelow(int n);

// Tint colours a colour timer picks from, {r, g, b}.
extern const float randomColorTable[8][3];

// Tramova groups, as held in tramovaFocus and used to index the per-grid arrays.
enum TramovaGroup { gridA = 0, gridB = 1, soundGroup = 2 };

// A Tramova cell address.
struct TramovaCell {
    int column = 0;  // 0..4
    int row = 0;     // 0..3 in gridA, 0..1 in gridB and the sound group
};

class testApp : public ofBaseApp, public ofxGuiListener {
public:
    testApp();
    ~testApp() override;

    // ===== Application object and frame cycle (testApp.cpp) =====
    void setup() override;
    void update() override;
    void draw() override;
    void windowResized(int w, int h) override;    // empty
    void keyPressed(int key) override;            // keyboard commands (keys.cpp)
    void keyReleased(int key) override;           // empty
    void mouseMoved(int x, int y) override;       // empty
    void mouseDragged(int x, int y, int button) override;   // forwarded to the GUI
    void mousePressed(int x, int y, int button) override;   // mouse regions (mouse_regions.cpp)
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;  // forwarded to the GUI with mouseX, mouseY, button 0
    void noOp();                  // empty; nothing calls it
    void nextTextFont();          // textFont + 1, 7 wraps to 1
    void startSetupLoads();       // set-up, first: the pictures and fonts of steps 14 and 18 start decoding
    void awaitSetupOpens();       // set-up step 11: waits (bounded) for every clip set-up opened, failures said in open order
    void loadInterfacePictures(); // set-up step 14: the 27 pictures (browser origin set between 6th and 7th)
    void loadFonts();             // set-up step 18: the 18 fonts of the font table
    void drawSplash();            // draw step 6: the splash over the control screen in frames 0..83
    // The 18-point (control screen) or 64-point (output) font of a text family 1..6; null otherwise.
    ofTrueTypeFont* textFamilyFont(int family, bool outputSize);
    // The playing clip of video layer index 0..3 (bank x 4 + layer), or null for "no clip".
    ofVideoPlayer* playingClip(int layerIndex);
    // The playing clip of slot 0..15 (the player at currentClip of that slot), or null for "no clip".
    ofVideoPlayer* slotClip(int slot);

    // Shared engine state
    int dataPrefixLength = 0;               // characters cut from a listed path before it is shown ("data/")
    ScreenMode screenMode = MainScreen;     // the screen shown
    // The 27 interface pictures, in member order
    ofImage splashScreen;                   // splash over the control screen, frames 0..83
    ofImage helpScreen_Port;                // help picture, Portuguese
    ofImage helpScreen_Eng;                 // help picture, English
    ofImage prefScreen_Port;                // preferences control screen, Portuguese
    ofImage prefScreen_Eng;                 // preferences control screen, English
    ofImage interface;                      // main control screen
    ofImage interfaceTR;                    // Tramova control screen
    ofImage interfaceLayers;                // not drawn (only by enterMainScreen)
    ofImage interfaceNeutralLayers;         // not drawn
    ofImage layerOutlineA;                  // outline of a selected layer 1..4
    ofImage layerOutlineB;                  // outline of a selected layer 5..8
    ofImage iconMain;                       // not drawn
    ofImage iconFolder;                     // not drawn
    ofImage iconRandom;                     // random-folder icon of the main screen
    ofImage iconAudio;                      // not drawn
    ofImage iconTramova;                    // not drawn
    ofImage iconHelp;                       // not drawn
    ofImage iconAudioFile;                  // a loaded Tramova sound
    ofImage iconPageActive;                 // the current page dot
    ofImage iconPageNotActive;              // a page dot
    ofImage iconLightPaintOn;               // light painting on
    ofImage iconLightPaintOff;              // light painting off
    ofImage iconLightPaintFeedOn;           // feedback on
    ofImage iconLightPaintFeedOff;          // feedback off
    ofImage iconMirrorOn;                   // camera mirror on
    ofImage iconMirrorOff;                  // camera mirror off
    ofImage TRiconPlay;                     // Tramova play mark
    LayoutRequest layoutRequest = LayoutNone;  // pending layout change for the next draw
    float masterFader = 0.0f;               // fade of the output to black, 0 clear .. 1 black
    char language = 0;                      // 'P' Portuguese or 'E' English
    int outputWidth = 0;                    // output region width (its top-left corner is (1024, 0))
    int outputHeight = 0;                   // output region height
    int currentClip[16] = {};               // per slot the index of the clip it plays
    int selectedLayer = 0;                  // 1..8: the layer keys, browser and several regions act on
    int layerOn[8] = {};                    // +1 on, -1 off, per layer
    float layerSpeed[4] = {};               // playback speed of each video layer's clip
    float layerOpacity[8] = {};             // opacity of each layer
    float layerTint[3][8] = {};             // tint per layer: [0] red, [1] green, [2] blue, 0..1
    int layerComposite[8] = {};             // blend mode 0..6 of each layer
    float layerVolume[4] = {};              // clip volume of each video layer
    unsigned char layerFlags[8] = {};       // one flag per layer; only index 4 is used (cameraMirror)
    int previewMonitor = 0;                 // 1: the preview monitor is shown
    int outputMirrorView = 0;               // 1: the output is shown full size over the control screen
    int autoNextBank[4] = {};               // +1: switch to the next bank when the clip nears its end
    int bank[4] = {};                       // per video layer the bank 0..3 that plays
    int layerInvert[8] = {};                // +1: the layer shows its negative, -1 not
    // The 18 fonts, in member order
    ofTrueTypeFont fontAriblk18;            // text family 1, control screen
    ofTrueTypeFont fontAriblk48;            // not drawn
    ofTrueTypeFont fontAriblk64;            // text family 1, output
    ofTrueTypeFont fontAriblk72;            // not drawn
    ofTrueTypeFont fontVerdana8;            // clock, status line, clip-folder name
    ofTrueTypeFont fontVerdana11;           // rows of the list panels
    ofTrueTypeFont fontArial18;             // not drawn
    ofTrueTypeFont fontArial64;             // not drawn
    ofTrueTypeFont fontAsimov18;            // text family 2, control screen
    ofTrueTypeFont fontAsimov64;            // text family 2, output
    ofTrueTypeFont fontGreek18;             // text family 3, control screen
    ofTrueTypeFont fontGreek64;             // text family 3, output
    ofTrueTypeFont fontGoodtime18;          // text family 4, control screen
    ofTrueTypeFont fontGoodtime64;          // text family 4, output
    ofTrueTypeFont fontSteppes18;           // text family 5, control screen
    ofTrueTypeFont fontSteppes64;           // text family 5, output
    ofTrueTypeFont fontTimesbd18;           // text family 6, control screen
    ofTrueTypeFont fontTimesbd64;           // text family 6, output
    ofxGui* gui = nullptr;                  // the one GUI manager; not owned

    // ===== Media library, video slots and clip browser (media_library.cpp) =====
    void listImages();             // set-up: "_images" listed and every picture loaded
    void listClipFolders();        // set-up: "_videos" listed, a random folder's clips listed for the slots
    void listSoundFolders();       // set-up: "_audio" listed, its first folder's sound files listed
    void fillVideoSlots();         // set-up: 16 slot arrays, element 0 opened on a random clip
    void buildClipBrowser();       // set-up's browser: folder currentClipFolder, first page opened at once
    void openClipFolder();         // lists folder currentClipFolder and starts the progressive load
    void requestBrowserPage();     // starts the progressive load of page browserPage
    void loadBrowserClipStep();    // one step of the folder load
    void loadBrowserPageStep();    // one step of the page load
    void drawClipBrowser();        // pauses the browser's players and draws the page's cells
    void drawBrowserSection();     // browser, page dots, folder name and hover preview
    void drawListPanels();         // the three list panels, each while shown
    void drawVideoFolderList();    // the clip-folder list
    void drawAudioFolderList();    // the sound-folder list
    void drawAudioFileList();      // the sound-file list
    void drawPageDots(int count, int perPage, int page);  // page dots at y 715, ten at most
    void openAudioFolder();        // lists sound folder audioListPick and shows the sound-file list
    void pickAudioFile(int index); // loads and plays a sound file in the target main sound player
    void showVideoFolderList();    // shows the clip-folder list alone
    void showAudioFolderList();    // shows the sound-folder list alone, page 1
    // The path of entry i of a listing without its first `cut` characters; "" for an entry that does not exist.
    std::string shownPath(const ofxDirList& list, int count, int i, int cut) const;

    int browserOriginY = 0;        // y of the browser's top-left cell
    int browserOriginX = 0;        // x of the browser's top-left cell
    int browserPage = 0;           // 1-based page of the clip browser (45 clips a page)
    VideoSlot slotPlayers[16];     // per slot (bank x 4 + layer) one player per clip of its folder
    PlayerArray browserPlayers;    // the browser's players: player k shows cell k of the page
    ofTexture screenGrabTexture;   // the output region copied from the frame buffer (light painting, mirror view)
    ofxDirList videoFolderDir;     // the clip folders of "_videos"
    ofxDirList clipDir;            // the clips of one folder, every entry taken as a clip
    ofSoundPlayer mainSoundPlayer1;  // the main screen's first sound player
    ofSoundPlayer mainSoundPlayer2;  // the main screen's second sound player
    ofxDirList audioFolderDir;     // the sound folders of "_audio"
    ofxDirList audioFileDir;       // the sound files of one folder (mp3, wav, ogg)
    ofxDirList imageDir;           // the pictures of "_images" (png, jpg, bmp, gif)
    int videoFolderList = 0;       // +1: the clip-folder list is shown
    int videoFolderListPage = 0;   // 1-based page (22 rows) of the clip-folder list
    int clipBrowser = 0;           // +1: the clip browser is shown
    int videoFolderCount = 0;      // entries of "_videos"
    int currentClipFolder = 0;     // index in videoFolderDir of the folder the browser shows
    int clipCount = 0;             // entries of clipDir
    int browserEntries = 0;        // clips the running or last load opens
    int browserLoading = 0;        // 1 while a newly opened folder loads
    int pageLoadRequest = 0;       // 1 while a page loads
    int browserLoaded = 0;         // clips the running load has opened
    int slotClipFolder = 0;        // the folder set-up filled the slots from (chosen at random)
    int audioFolderList = 0;       // +1: the sound-folder list is shown
    int audioListPage = 0;         // 1-based page (22 rows) of the sound-folder and sound-file lists
    int audioFileList = 0;         // +1: the sound-file list is shown
    int audioFolderCount = 0;      // entries of "_audio"
    int audioListPick = 0;         // row index of the last pick in a sound list
    int audioFileCount = 0;        // entries of audioFileDir
    int audioTarget = 0;           // 1 or 2: the main sound player the next pick loads
    int imageCount = 0;            // pictures listed in "_images"
    std::unique_ptr<ofImage[]> images;  // one loaded picture per entry of "_images"
    int currentImage = 0;          // the picture the image layer shows

    // ===== GUI binding: layouts, event table and pushes (gui_binding.cpp) =====
    void guiEvent(int parameterId, int task, void* data, int length) override;  // the event table
    void pushLayerPlayhead(int layer, float value);  // value to id 23 + layer, layers 1..4
    void pushSelectedLayerSpeed();                   // |speed| of the selected video layer to id 7 + layer
    void createGui();              // set-up step 17: the manager and "ofxGui.xml"
    void handleLayoutRequest();    // draw step 1: loads the requested layout and runs the after-load steps
    void handleFrame85();          // draw step 6: in frame 85 the timers reset and the main layout requested again
    void pushTramovaPositions();   // Tramova draw: playing positions of both grids and both sound rows
    void pushFloat(int parameterId, float value);  // a SetFloat value to the widget of that id
    void pushInt(int parameterId, int value);      // a SetInt value to the widget of that id
    void applyGridVolume(int grid);  // gridVolume x tramovaMasterVolume / 100 to the grid's playing clip
    void applyRowVolume(int row);    // rowVolume x tramovaMasterVolume / 100 to the row's (0, 1) playing sound
    ofSoundPlayer* rowPlayingSound(int row);  // the playing sound of audio row index 0..1, null outside
    // A text position in output pixels from a percentage of the size (single precision, truncated).
    static int textPositionFromPercent(int size, float percent);
    // Seconds to whole milliseconds (1000 x seconds in single precision, truncated; NaN gives the
    // most negative int, values beyond the int saturate), widened with its sign.
    static uint64_t secondsToWholeMs(float seconds);
    // A stored video volume as the player takes it: clamped to 0..10 with its fraction (NaN is silence).
    static float videoVolumeOf(double volume);

    // ===== Analog inputs and learn (analog_inputs.cpp) =====
    void connectArduino();         // set-up step 23: the link, learn flags and default names
    void updateAnalogInputs();     // main-screen update: readiness, reporting once, poll, apply
    void enableAnalogInputs();     // analog reporting on for pins 0..5
    void applyAnalogInput(int pin);  // reads, converts, applies and pushes one input
    void pollArduino();            // update then apply pins 0..5; nothing calls it
    void armLearn(int input);      // F1..F6: arms input 0..5 for learning
    void assignLearnedName(const std::string& name);  // every armed input takes the name and is disarmed

    bool analogReportingOn = false;  // analog reporting has been requested from the board
    bool learnArmed[6] = {};         // per analog input: waiting to learn a parameter name
    ofArduino arduino;               // the Firmata link
    std::string analogInputName[6];  // per analog input the parameter name it drives

    // ===== Effect timers and main-screen update (effect_timers.cpp) =====
    void updateMainScreen();       // the main-screen branch of update, in its order
    void feedPlayingClips();       // idles the playing clip of each video layer that is on
    void autoAdvanceBanks();       // next bank near a clip's end for layers with autoNextBank +1
    void takeRequestedSnapshot();  // writes "snapshot_%0.3i.bmp" when requested
    void runEffectTimers();        // reads the clock and tests every timer once, in order
    void pauseLayerClip(int layer);   // layer index 0..3
    void resumeLayerClip(int layer);  // layer index 0..3
    void pauseSelectedLayerClip();
    void resumeSelectedLayerClip();
    void pauseAllSlotClips();      // the playing clip of each of the 16 slots, slot 0 first
    void resetEffectTimers();      // every period and last firing 0
    void stepBankWithMarker(int layer);  // next bank with its green marker; nothing calls it

    EffectTimer stepTimer[4];            // per video layer: steps the bank
    EffectTimer playheadRandomTimer[4];  // per video layer: random playhead
    EffectTimer blinkTimer[8];           // per layer: on/off
    EffectTimer colorTimer[8];           // per layer: random tint
    EffectTimer invertTimer[8];          // per layer: negative
    EffectTimer scale3DTimer;            // the 3D object's scale
    EffectTimer rotate3DTimer;           // the 3D object's rotation
    uint64_t timerClock = 0;             // GLUT's elapsed ms, read once per main-screen update
    bool snapshotRequest = false;        // the next main-screen update writes a snapshot
    ofImage snapshotImage;               // the picture a snapshot reads the output into
    int snapshotCounter = 0;             // number of the next snapshot file

    // ===== Output compositor (compositor.cpp) =====
    void compositeOutput();        // draw step 4 on the main and preferences screens
    void drawMasterFader();        // draw step 9: the fade over the output and the preview area
    void applyBlendMode(int mode, BlendVariant variant);  // blending on and the row's function
    float model3DScaleFactor() const;  // the 3D object's uniform scale: min(output w, h) x 0.3 x model3DScale
    // Writes 255 - b for each of count bytes of src into dst (the negatives of pictures and the camera);
    // true when that changed any byte of dst.
    static bool invertBytes(const unsigned char* src, unsigned char* dst, size_t count);
    // The negative of a w x h picture of 1, 3 or 4 channels into buffer (grown as needed) and
    // texture (re-allocated on a size or format change, uploaded when its bytes change);
    // false when there is nothing to invert.
    static bool buildNegative(const unsigned char* pixels, int w, int h, int channels,
                              std::vector<unsigned char>& buffer, ofTexture& texture);
    // Writes count RGB pixels as RGBA with alpha 255.
    static void widenToOpaqueRgba(const unsigned char* rgb, size_t count, unsigned char* rgba);
    static std::vector<unsigned char> negativeUploadBytes;  // RGBA copy of a negative on its way to its texture

    // The negatives of the video layers drawn in one frame each have a texture of their own, taken
    // in drawing order: refilling a texture that an earlier draw of the same frame still reads
    // makes the renderer wait for that draw. Each texture keeps the buffer of the bytes it holds.
    std::vector<unsigned char> videoNegativeBuffer;  // inverted bytes of the frame's first video negative
    ofTexture videoNegativeTexture;  // the first video layer drawn as a negative in a frame
    VideoNegative laterVideoNegatives[3];  // the second, third and fourth video negatives of a frame
    std::vector<unsigned char> imageNegativeBuffer;  // inverted bytes of the current still picture
    ofTexture imageNegativeTexture;  // negative of the current still picture
    ofx3DModelLoader model3D;        // the 3D object
    float model3DScale = 0.0f;       // scale factor of the 3D object
    float model3DAngle = 0.0f;       // rotation angle in degrees
    int model3DAxis = 0;             // rotation axis: 0 x, 1 y, 2 z, other none

    // ===== Control screen (control_screen.cpp) =====
    void drawMainControlScreen();  // interface, icons, outline, slots, LEDs, text box and text
    void drawPreferencesScreen();  // the preferences picture of the language
    void drawLayerSlots();         // the 16 slot thumbnails and the bank bars
    void drawClock();              // local time "%02d:%02d:%02d" at (302, 763)
    void drawStatusLine();         // frame rate, and the loading message while a load runs
    void drawOutputMirrorView();   // draw step 7, while outputMirrorView is 1
    void drawHelpScreen();         // draw step 8, while layoutRequest is 4
    void enterMainScreen();        // a main-screen entry nothing calls

    char clockText[16] = {};       // the clock text

    // ===== Camera and light painting (camera.cpp) =====
    void initCamera();             // opens the camera on first switch-on
    void grabCameraFrame();        // main-screen update, called only while the camera layer is on: grab, and the negative of a new frame
    void updateLightPainting();    // main-screen update: the exposure cycle and the screen copy
    void drawCameraLayer();        // compositor step 3

    ofVideoGrabber grabber;        // the camera
    bool cameraReady = false;      // initCamera has run
    int cameraDevice = 0;          // device index for setDeviceID
    int cameraRequestWidth = 0;    // size asked of the camera
    int cameraRequestHeight = 0;
    std::vector<unsigned char> cameraNegativeBuffer;  // inverted bytes of the newest camera frame
    ofTexture cameraNegativeTexture;  // the camera's negative
    unsigned char& cameraMirror = layerFlags[4];  // the mirror image replaces the live picture
    bool lightPainting = false;    // an exposure runs
    bool lightPaintFeedback = false;  // the accumulated picture grows by the stretch every frame
    uint64_t lightPaintTime = 0;   // exposure time in ms; 0 or 1: no automatic cycle
    uint64_t lightPaintStart = 0;  // time from which a running exposure is measured
    uint64_t lightPaintEnd = 0;    // time the last exposure ended
    float lightPaintStretchX = 0.0f;      // stretch per frame in x
    float lightPaintStretchY = 0.0f;      // stretch per frame in y
    float lightPaintStretchSpeed = 0.0f;  // multiplier of the stretch
    float lightPaintAccX = 0.0f;   // accumulated stretch in x, pixels
    float lightPaintAccY = 0.0f;   // accumulated stretch in y, pixels

    // ===== Tramova sequencer (tramova.cpp) =====
    void setupTramova();           // set-up step 10
    void updateTramova();          // the Tramova step of update
    void drawTramovaScreen();      // the Tramova control screen
    void drawTramovaGrids();       // the 30 thumbnails
    void drawTramovaOutput();      // the two grids into the output region
    void pauseGridA();
    void pauseGridB();
    void restartRowOne();          // row 1's playing sound restarts when its position reads 0
    void advanceGridA();
    void advanceGridB();
    void advanceRow(int row);      // row 1 or 2
    void selectTramovaCell(int group, int column, int row);
    void loadCellClip(const std::string& path);
    void loadCellSound(const std::string& path);
    void cueGridCell(int grid, int column, int row);
    void cueRowSound(int row, int index);  // row 1 or 2
    void toggleFixedNextRow(int column, int row);
    void startCursorColumn();
    void toggleFocusedGrid();
    void moveTramovaCursor(int direction);  // OF_KEY_LEFT, OF_KEY_UP, OF_KEY_RIGHT or OF_KEY_DOWN
    ofVideoPlayer* gridPlayer(int grid, int cell);  // a grid's player of a cell, null outside the grid
    ofVideoPlayer* gridPlayingClip(int grid);      // a grid's playing clip, null outside the grid

    int tramovaFocus = 0;              // group keys and clicks act on (TramovaGroup)
    ofVideoPlayer gridAPlayers[20];    // gridA clips, cell = column x 4 + row
    ofVideoPlayer gridBPlayers[10];    // gridB clips, cell = column x 2 + row
    int cellState[30] = {};            // -1 empty, 1 loaded: gridA cells 0..19, then gridB at 20 + cell
    TramovaCell tramovaCursor[3];      // cursor per group; for sounds column = index, row 0/1 = audioRow 1/2
    TramovaCell playingCell[2];        // playing cell per video grid
    int gridOn[2] = {};                // +1 on, -1 off, per video grid
    float gridSpeed[2] = {};           // rate applied at each advance
    float gridAlpha[2] = {};           // alpha of each grid's output
    float gridVolume[2] = {};          // clip volume before the master
    int gridBBlendMode = 0;            // blend mode of gridB's output
    float tramovaMasterVolume = 0.0f;  // percent; scales every Tramova volume
    int fixedNextRow[5] = {};          // per gridA column the row played next, -1 random
    ofSoundPlayer audioRowPlayers[2][5];  // the sounds of audioRow 1 and 2 ([row - 1][index])
    int soundState[2][5] = {};         // -1 empty, 1 loaded ([row - 1][index])
    int playingSound[2] = {};          // per row (index row - 1) the sound 0..4 that plays
    float rowVolume[2] = {};           // per row (index row - 1) the volume 0..1
    float rowPan[2] = {};              // per row (index row - 1) the pan 0..1

    // ===== Mouse regions (mouse_regions.cpp) =====
    void openClipInSelectedSlot(int clipIndex);  // browser click: clip i of the folder into the selected layer's slot

    // ===== Keyboard commands (keys.cpp) =====
    void mainScreenKey(int key);   // a key on the main screen with the text entry off
    void typeTextKey(int key);     // a key on the main screen while the text entry is on
    void tramovaKey(int key);      // a key on the Tramova screen
    void slowerSelectedLayer();    // LEFT: the selected video layer's speed 0.05 toward 0
    void fasterSelectedLayer();    // RIGHT: the selected video layer's speed 0.05 away from 0
    // 'r', 'k', 'l': a random (step 0), the previous (-1) or the next (+1) clip of the folder into the selected layer's slot
    void openSlotClipByKey(int step);
    void readConsoleText();        // 'T': one line of standard input into the overlay text
    char textBuffer[24] = {};      // overlay text up to its first zero byte
    int textLength = 0;            // where the next typed character goes (0..20)
    int textEditMode = 0;          // +1 while keys type into the overlay text
    bool fullscreen = false;       // the window's fullscreen flag
    int textX = 0;                 // overlay text x in output pixels
    int textY = 0;                 // overlay text baseline y in output pixels
    int textFont = 0;              // text family 1..6

    // ===== Camera mirror image (camera.cpp; declared last) =====
    ofxCvColorImage cameraMirrorImage;  // the newest camera frame flipped left to right
};
