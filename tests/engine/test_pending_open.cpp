// A clip opened by key whose open still waits in the queue: what the engine then decides (SPACE,
// the compositor's draw) comes out as for a clip already opened or already failed. A clip that
// will fail never counts as playing; one that will open behaves as it always did.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "late_release.h"
#include "testApp.h"

using namespace enginetest;

namespace {

// One clip folder holding one clip, good (green) or a text file named as a clip.
std::string makeOneClipData(bool good) {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/only");
    if (good) {
        writeClip(data + "/_videos/only/clip.avi", 0x00ff00);
    } else {
        run("echo 'not a clip' > " + shellQuote(data + "/_videos/only/clip.avi"));
    }
    makeFolder(data + "/_audio/none");
    makeFolder(data + "/interface");
    writeClip(data + "/interface/null.mov", 0x000000);
    return root;
}

int countOf(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

enum class Decision { Space, PreferencesFrame };

struct PendingCase {
    const char* name;
    bool good;          // the clip opens
    Decision decision;  // what the engine decides while the open waits
};

const PendingCase pendingCases[] = {
    {"failing clip, SPACE", false, Decision::Space},
    {"good clip, SPACE", true, Decision::Space},
    {"failing clip, a frame on the preferences screen", false, Decision::PreferencesFrame},
    {"good clip, a frame on the preferences screen", true, Decision::PreferencesFrame},
};

const char* const movieLine = "OF_ERROR: ofVideoPlayer couldn't load movie\n";
const char* const positionLine = "OF_ERROR: GStreamer: cannot query position\n";

}  // namespace

TEST(PendingOpen, DecisionsWhileAClipOpensComeOutAsOnceItHasOpenedOrFailed) {
    for (const PendingCase& c : pendingCases) {
        SCOPED_TRACE(c.name);
        std::string root = makeOneClipData(c.good);
        ChildResult result = runInChild(root, [c] {
            Report report;
            if (!gltest::ensureContext()) return std::string("no GL context");
            testApp* app = new testApp();
            ofRunAppForTesting(app);
            for (int frame = 0; frame < 2; ++frame) ofStepFrameForTesting();
            app->keyPressed('1');
            CHILD_CHECK_EQ(report, app->layerSpeed[0], 1.0f);
            ofVideoPlayer::setOpenWorkers(0);
            app->keyPressed('r');  // layer 1's slot opens the folder's one clip; the open waits in the queue
            CHILD_CHECK_EQ(report, ofVideoPlayer::queuedOpens(), 1);
            testing::internal::CaptureStdout();
            {
                LateRelease release;
                if (c.decision == Decision::Space) {
                    app->keyPressed(' ');
                } else {
                    app->screenMode = PreferencesScreen;
                    ofStepFrameForTesting();
                }
            }
            for (int frame = 0; frame < 3; ++frame) ofStepFrameForTesting();
            std::string output = testing::internal::GetCapturedStdout();
            const gltest::Pixel output1 = gltest::readPixel(1024 + 320, 240);

            CHILD_CHECK_EQ(report, countOf(output, movieLine), c.good ? 0 : 1);
            CHILD_CHECK_EQ(report, countOf(output, positionLine), 0);
            ofVideoPlayer* clip = app->playingClip(0);
            CHILD_CHECK_EQ(report, clip != nullptr, c.good);
            if (c.decision == Decision::Space) {
                // SPACE reverses a clip that plays and leaves the layer alone without one.
                CHILD_CHECK_EQ(report, app->layerSpeed[0], c.good ? -1.0f : 1.0f);
                if (clip) CHILD_CHECK_EQ(report, clip->getSpeed(), -1.0f);
            } else {
                // The output shows the clip that opened, and nothing for the one that failed.
                CHILD_CHECK(report, c.good ? gltest::isNear(output1, 0, 255, 0, 40) : gltest::isNear(output1, 0, 0, 0, 8));
                CHILD_CHECK_EQ(report, app->layerSpeed[0], 1.0f);
            }
            if (!report.str().empty()) report.text << "the frames said:\n" << output;
            return report.str();
        });
        EXPECT_CHILD_PASSED(result);
    }
}
