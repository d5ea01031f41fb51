// Set-up issues every clip open (slots, Tramova, browser) before it waits for any of them, and
// each opened clip still shows its first frame paused.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace enginetest;

namespace {

// One clip folder of four clips, the empty-cell clip, one sound and the two main pictures.
std::string makeOpenData() {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/blues");
    for (int i = 0; i < 4; ++i) writeClip(data + "/_videos/blues/clip" + std::to_string(i) + ".avi", 0x0000ff);
    makeFolder(data + "/interface");
    writeClip(data + "/interface/null.mov", 0x000000);
    makeFolder(data + "/_audio/tones");
    writeSound(data + "/_audio/tones/a.wav");
    makeFolder(data + "/_images");
    writePicture(data + "/_images/one.png", 32, 24, "#ff0000");
    writePicture(data + "/interface/splashScreen.png", 1024, 768, "#ff00ff");
    writePicture(data + "/interface/interface.png", 1024, 768, "#204060");
    return root;
}

// Holds every open in the queue until `expected` opens wait there (or a bound passes), then lets
// the workers go; remembers the most opens it saw queued at once.
class QueueWatch {
public:
    explicit QueueWatch(int expected) {
        ofVideoPlayer::setOpenWorkers(0);
        watcher = std::thread([this, expected] {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (std::chrono::steady_clock::now() < end) {
                int queued = ofVideoPlayer::queuedOpens();
                if (queued > most) most = queued;
                if (queued >= expected) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ofVideoPlayer::setOpenWorkers(-1);
        });
    }
    ~QueueWatch() { finish(); }
    void finish() {
        if (watcher.joinable()) watcher.join();
    }
    std::atomic<int> most{0};  // the longest queue seen

private:
    std::thread watcher;  // polls the queue while set-up runs on the test's thread
};

}  // namespace

TEST(SetupOpens, EveryOpenIsIssuedBeforeAnyIsWaitedFor) {
    std::string root = makeOpenData();
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        constexpr int SlotOpens = 16, TramovaOpens = 30, BrowserOpens = 4;
        QueueWatch watch(SlotOpens + TramovaOpens + BrowserOpens);
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        watch.finish();
        CHILD_CHECK_EQ(report, app->browserEntries, BrowserOpens);
        CHILD_CHECK_EQ(report, watch.most.load(), SlotOpens + TramovaOpens + BrowserOpens);
        // Every clip opened all the same and stands paused on its first frame.
        for (int s = 0; s < 16; ++s) {
            ofVideoPlayer* clip = app->slotPlayers[s].at(0);
            CHILD_CHECK(report, clip != nullptr && clip->getPixels() != nullptr);
            if (clip != nullptr) CHILD_CHECK(report, clip->getPosition() < 0.05f);
        }
        for (int i = 0; i < BrowserOpens; ++i) CHILD_CHECK(report, app->browserPlayers.at(i)->getPixels() != nullptr);
        for (int cell = 0; cell < 20; ++cell) CHILD_CHECK(report, app->gridAPlayers[cell].getPixels() != nullptr);
        for (int cell = 0; cell < 10; ++cell) CHILD_CHECK(report, app->gridBPlayers[cell].getPixels() != nullptr);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
