// Set-up opens its clips in parallel, yet each clip that fails is said during set-up, at the
// place of its open: after the pictures of the image layer and before the interface pictures,
// the device listing and the first frame; no later frame (main or Tramova) says one again.
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"

#include <sstream>
#include <vector>

using namespace enginetest;

namespace {

constexpr int BrokenClips = 3;  // in the one clip folder, which both the slots and the browser show

// Only broken clips and a broken empty-cell clip; one broken picture for the image layer; the
// interface pictures missing.
std::string makeBrokenClipData() {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/broken");
    for (int i = 0; i < BrokenClips; ++i) run("echo text > " + shellQuote(data + "/_videos/broken/c" + std::to_string(i) + ".avi"));
    makeFolder(data + "/interface");
    run("echo text > " + shellQuote(data + "/interface/null.mov"));
    makeFolder(data + "/_audio/tones");
    writeSound(data + "/_audio/tones/a.wav");
    makeFolder(data + "/_images");
    run("echo text > " + shellQuote(data + "/_images/p_bad.png"));
    return root;
}

// The console lines that tell of a clip, a picture or the device listing, each as one letter:
// M a clip, P a picture of the image layer, I an interface picture, S the device listing.
std::string markers(const std::string& output) {
    std::string marks;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line == "OF_ERROR: ofVideoPlayer couldn't load movie") marks += 'M';
        else if (line.find("ofImage: could not load image data/_images/") != std::string::npos) marks += 'P';
        else if (line.find("ofImage: could not load image data/interface/") != std::string::npos) marks += 'I';
        else if (line == "ofSerial: listing devices") marks += 'S';
    }
    return marks;
}

// The marks with each run of one letter cut to one, but the clip lines kept: "PMMMIS".
std::string shape(const std::string& marks) {
    std::string out;
    for (char c : marks) {
        if (c == 'M' || out.empty() || out.back() != c) out += c;
    }
    return out;
}

}  // namespace

TEST(SetupOpenFailures, EveryFailedClipIsSaidInSetUpInTheOrderOfItsStep) {
    std::string root = makeBrokenClipData();
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        constexpr int SlotOpens = 16, TramovaOpens = 30;
        testing::internal::CaptureStdout();
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        std::string setupOutput = testing::internal::GetCapturedStdout();

        testing::internal::CaptureStdout();
        for (int frame = 0; frame < 3; ++frame) ofStepFrameForTesting();
        app->screenMode = TramovaScreen;
        for (int frame = 0; frame < 3; ++frame) ofStepFrameForTesting();
        std::string framesOutput = testing::internal::GetCapturedStdout();

        CHILD_CHECK_EQ(report, app->browserEntries, BrokenClips);
        const std::string expected = "P" + std::string(SlotOpens + TramovaOpens + BrokenClips, 'M') + "IS";
        CHILD_CHECK_EQ(report, shape(markers(setupOutput)), expected);
        CHILD_CHECK_EQ(report, markers(framesOutput), std::string());
        for (int s = 0; s < 16; ++s) CHILD_CHECK(report, !app->slotPlayers[s].at(0)->isLoaded());
        if (!report.str().empty()) report.text << "set-up said:\n" << setupOutput << "the frames said:\n" << framesOutput;
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
