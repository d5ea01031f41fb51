// The Tramova master volume: a grid clip plays at the grid slider times the master percentage,
// with its fraction, whether the slider, the master or a new load sets it.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "ofxGuiTypes.h"
#include "testApp.h"

#include <cmath>

using namespace enginetest;

namespace {

constexpr int GridAVolumeId = 173;  // grid A's volume slider, 0..10
constexpr int GridBVolumeId = 177;  // grid B's volume slider, 0..10
constexpr int MasterVolumeId = 188; // the Tramova master, in percent

void sendFloat(testApp& app, int id, float value) { app.guiEvent(id, SetFloat, &value, 4); }

std::string makeVolumeData() {
    std::string root = makeScratchRoot();
    makeFolder(root + "/data/_videos/one");
    writeClip(root + "/data/_videos/one/clip.avi");
    makeFolder(root + "/data/interface");
    writeClip(root + "/data/interface/null.mov", 0x202020);
    return root;
}

struct VolumeCase {
    float grid;      // the grid slider
    float master;    // the master percentage
    float expected;  // what the grid's clip plays at
};

// Below 100 % a grid at 1 must not fall silent; above it the volume moves in fractions, not whole steps;
// the product is clamped to the player's 0..10.
const VolumeCase volumeCases[] = {
    {1.0f, 50.0f, 0.5f}, {1.0f, 99.0f, 0.99f}, {1.0f, 1.0f, 0.01f}, {3.0f, 50.0f, 1.5f},
    {2.5f, 100.0f, 2.5f}, {1.0f, 130.0f, 1.3f}, {10.0f, 150.0f, 10.0f}, {1.0f, 0.0f, 0.0f},
};

bool near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

}  // namespace

TEST(TramovaVolume, AGridClipPlaysAtSliderTimesMasterWithItsFraction) {
    std::string root = makeVolumeData();
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        app->screenMode = TramovaScreen;
        // A clip in the playing cell of each grid.
        for (int grid : {gridA, gridB}) {
            app->selectTramovaCell(grid, 0, 0);
            app->loadCellClip("data/_videos/one/clip.avi");
            app->cueGridCell(grid, 0, 0);
        }
        ofVideoPlayer* clipA = app->gridPlayingClip(gridA);
        ofVideoPlayer* clipB = app->gridPlayingClip(gridB);
        CHILD_CHECK(report, clipA && clipA->isLoaded());
        CHILD_CHECK(report, clipB && clipB->isLoaded());
        if (!clipA || !clipB) return report.str();
        for (const VolumeCase& c : volumeCases) {
            // The slider moved while the master stands, and the master moved while the slider stands.
            for (bool masterLast : {false, true}) {
                if (masterLast) {
                    sendFloat(*app, GridAVolumeId, c.grid);
                    sendFloat(*app, GridBVolumeId, c.grid);
                    sendFloat(*app, MasterVolumeId, c.master);
                } else {
                    sendFloat(*app, MasterVolumeId, c.master);
                    sendFloat(*app, GridAVolumeId, c.grid);
                    sendFloat(*app, GridBVolumeId, c.grid);
                }
                for (ofVideoPlayer* clip : {clipA, clipB}) {
                    if (!near(clip->getVolume(), c.expected)) {
                        report.text << "grid " << (clip == clipA ? "A" : "B") << " at " << c.grid << " x master " << c.master
                                    << " % (" << (masterLast ? "master" : "slider") << " set last) plays at "
                                    << clip->getVolume() << ", not " << c.expected << "\n";
                    }
                }
            }
        }
        // A clip loaded into a cell while the master stands below 100 % starts at the fractional volume.
        sendFloat(*app, GridAVolumeId, 1.0f);
        sendFloat(*app, GridBVolumeId, 1.0f);
        sendFloat(*app, MasterVolumeId, 40.0f);
        for (int grid : {gridA, gridB}) {
            app->selectTramovaCell(grid, 1, 1);
            app->loadCellClip("data/_videos/one/clip.avi");
            const int rows = grid == gridA ? 4 : 2;
            ofVideoPlayer* loaded = app->gridPlayer(grid, 1 * rows + 1);
            CHILD_CHECK(report, loaded != nullptr);
            if (loaded && !near(loaded->getVolume(), 0.4f)) {
                report.text << "grid " << grid << ": a clip loaded at 1 x 40 % plays at " << loaded->getVolume() << "\n";
            }
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
