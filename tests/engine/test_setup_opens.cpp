// Set-up issues every clip open (slots, Tramova, browser) before it waits for any of them, and
// each opened clip still shows its first frame paused. Its pictures and fonts decode on worker
// threads ahead of their steps, yet their failures are said in the steps' order.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"

#include <atomic>
#include <chrono>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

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
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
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

namespace {
// The lines of the output that tell of a picture, a font or the model.
std::vector<std::string> loaderLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("ofImage") != std::string::npos || line.find("ofTrueTypeFont") != std::string::npos ||
            line.find("3ds") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}
}  // namespace

// Bad pictures among good ones in the pictures folder and the interface (broken, a FIFO, missing),
// and bad fonts among good ones: each failure is said once, in the order of set-up's steps and
// of each step's table, and the good ones load.
TEST(SetupOpens, PictureAndFontFailuresAreSaidInSetUpOrder) {
    std::string root = makeOpenData();
    const std::string data = root + "/data";
    writePicture(data + "/_images/z_good.png", 8, 8, "#00ff00");
    run("echo text > " + shellQuote(data + "/_images/p_bad.png"));
    run("echo text > " + shellQuote(data + "/interface/iconMain.png"));
    ASSERT_EQ(mkfifo((data + "/interface/iconHelp.png").c_str(), 0600), 0);
    writePicture(data + "/interface/TRiconPlay.png", 12, 12, "#ffffff");
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/verdana.ttf") + " " + shellQuote(data + "/"));
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/greek.ttf") + " " + shellQuote(data + "/"));
    run("echo text > " + shellQuote(data + "/arial.ttf"));

    std::vector<std::string> expected = {"OF_ERROR: ofImage: could not load image data/_images/p_bad.png"};
    const char* const pictures[] = {
        "interfaceTR",       "interfaceLayers",      "interfaceNeutralLayers", "layerOutlineA",     "layerOutlineB",
        "helpScreen_Port",   "helpScreen_Eng",       "prefScreen_Port",        "prefScreen_Eng",    "iconMain",
        "iconFolder",        "iconRandom",           "iconAudio",              "iconLightPaintOn",  "iconLightPaintOff",
        "iconLightPaintFeedOn", "iconLightPaintFeedOff", "iconMirrorOn",       "iconMirrorOff",     "iconTramova",
        "iconHelp",          "iconAudioFile",        "iconPageActive",         "iconPageNotActive"};
    for (const char* stem : pictures) {
        expected.push_back(std::string("OF_ERROR: ofImage: could not load image data/interface/") + stem + ".png");
    }
    expected.push_back("OF_ERROR: ofTrueTypeFont: cannot load font file data/automat.ttf");  // the GUI's own
    for (const char* font : {"arial", "arial", "ariblk", "ariblk", "ariblk", "ariblk", "asimov", "asimov", "goodtime",
                             "goodtime", "steppes", "steppes", "timesbd", "timesbd"}) {
        expected.push_back(std::string("OF_ERROR: ofTrueTypeFont: cannot load font file data/") + font + ".ttf");
    }

    ChildResult result = runInChild(
        root,
        [expected] {
            Report report;
            if (!gltest::ensureContext()) return std::string("no GL context");
            testing::internal::CaptureStdout();
            testApp* app = new testApp();
            ofRunAppForTesting(app);
            std::string output = testing::internal::GetCapturedStdout();
            std::vector<std::string> lines = loaderLines(output);
            // The model's line (step 16) comes between the interface pictures and the fonts.
            std::vector<std::string> withoutModel;
            for (const std::string& line : lines) {
                if (line.find("3ds") == std::string::npos) withoutModel.push_back(line);
            }
            if (withoutModel != expected) report.text << "set-up said:\n" << output;
            size_t model = 0;
            while (model < lines.size() && lines[model].find("3ds") == std::string::npos) ++model;
            CHILD_CHECK_EQ(report, model, expected.size() - 15);
            CHILD_CHECK_EQ(report, app->imageCount, 3);
            for (int i = 0; i < app->imageCount; ++i) {
                CHILD_CHECK_EQ(report, app->images[i].isEmpty(), app->imageDir.getName(i) == "p_bad.png");
            }
            CHILD_CHECK_EQ(report, app->interface.getWidth(), 1024);
            CHILD_CHECK_EQ(report, app->splashScreen.getWidth(), 1024);
            CHILD_CHECK_EQ(report, app->TRiconPlay.getWidth(), 12);
            CHILD_CHECK(report, app->iconMain.isEmpty() && app->iconHelp.isEmpty());
            CHILD_CHECK(report, app->fontVerdana8.isLoaded() && app->fontVerdana11.isLoaded());
            CHILD_CHECK(report, app->fontGreek18.isLoaded() && app->fontGreek64.isLoaded());
            CHILD_CHECK(report, !app->fontArial18.isLoaded() && !app->fontTimesbd64.isLoaded());
            return report.str();
        },
        60);
    EXPECT_CHILD_PASSED(result);
}
