// What the performer is told and shown when the data is not as expected: FIFOs in place of
// pictures, the main layout and a font do not stop set-up, a missing main layout says so in one
// line, and clip and folder names in UTF-8 are drawn in the fonts' Latin-1 while the paths keep
// their bytes.
// needs: test_data
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "ofxGui.h"
#include "testApp.h"

#include <sys/stat.h>
#include <vector>

using namespace enginetest;

namespace {

const std::string kCafe = "Caf\xC3\xA9";               // "Café" in UTF-8
const std::string kAcao = "A\xC3\xA7\xC3\xA3o";        // "Ação" in UTF-8
const std::string kEuro = "\xE2\x82\xAC" "uro";        // the euro sign has no Latin-1 byte

// Clip folders and a sound folder with UTF-8 names, the font the lists draw with, and a main layout.
std::string makeNamedData(bool withMainLayout) {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    for (const std::string& folder : {kCafe, kEuro}) {
        makeFolder(data + "/_videos/" + folder);
        writeClip(data + "/_videos/" + folder + "/m\xC3\xBAsica.avi", 0x00ff00);
    }
    makeFolder(data + "/_audio/" + kAcao);
    writeSound(data + "/_audio/" + kAcao + "/tone.wav");
    makeFolder(data + "/_images");
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/verdana.ttf") + " " + shellQuote(data + "/"));
    if (withMainLayout) run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/ofxGui.xml") + " " + shellQuote(data + "/"));
    return root;
}

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

int entryOf(const ofxDirList& list, int count, const std::string& name) {
    for (int i = 0; i < count; ++i) {
        if (list.getName(i) == name) return i;
    }
    return -1;
}

// The surface inside the box, row by row.
std::vector<gltest::Pixel> grab(int left, int top, int right, int bottom) {
    std::vector<gltest::Pixel> pixels;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) pixels.push_back(gltest::readPixel(x, y));
    return pixels;
}

// True when the box, drawn on black by drawText, looks exactly like `drawn` and shows something.
bool sameAs(const std::vector<gltest::Pixel>& drawn, int left, int top, int right, int bottom,
            const std::function<void()>& drawText) {
    gltest::beginDirectFrame();
    drawText();
    std::vector<gltest::Pixel> expected = grab(left, top, right, bottom);
    size_t lit = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (!gltest::isNear(expected[i], drawn[i].r, drawn[i].g, drawn[i].b, 0)) return false;
        lit += expected[i].r > 0;
    }
    return lit > 0;
}

}  // namespace

// Opening a FIFO waits for a writer: set-up with FIFOs in place of a picture of the pictures
// folder, an interface picture, the main layout and a font must still finish and draw frames
// (the child is killed, and the test fails, when it does not), each refusal said in its line.
TEST(BadData, FifosInPlaceOfPicturesLayoutAndFontDoNotStopSetUp) {
    std::string root = makeNamedData(false);
    std::string data = root + "/data";
    makeFolder(data + "/interface");
    for (const char* name : {"_images/still.png", "interface/interface.png", "ofxGui.xml", "arial.ttf"}) {
        ASSERT_EQ(mkfifo((data + "/" + name).c_str(), 0600), 0) << name;
    }
    writePicture(data + "/_images/other.png", 8, 8, "#ff0000");
    ChildResult result = runInChild(
        root,
        [] {
            Report report;
            if (!gltest::ensureContext()) return std::string("no GL context");
            testing::internal::CaptureStdout();
            testApp* app = new testApp();
            ofRunAppForTesting(app);
            for (int frame = 0; frame < 3; ++frame) ofStepFrameForTesting();
            std::string output = testing::internal::GetCapturedStdout();
            CHILD_CHECK_EQ(report, app->imageCount, 2);
            int fifo = entryOf(app->imageDir, app->imageCount, "still.png");
            CHILD_CHECK(report, fifo >= 0 && app->images[fifo].isEmpty());
            CHILD_CHECK(report, !app->images[1 - fifo].isEmpty());
            CHILD_CHECK(report, app->interface.isEmpty());
            CHILD_CHECK(report, !app->fontArial18.isLoaded());
            CHILD_CHECK(report, app->fontVerdana11.isLoaded());
            CHILD_CHECK_EQ(report, countOf(output, "OF_ERROR: ofImage: could not load image data/_images/still.png\n"), 1);
            CHILD_CHECK_EQ(report, countOf(output, "OF_ERROR: ofImage: could not load image data/interface/interface.png\n"), 1);
            CHILD_CHECK_EQ(report, countOf(output, "OF_ERROR: ofxGui: could not load layout data/ofxGui.xml\n"), 1);
            CHILD_CHECK(report, countOf(output, "OF_ERROR: ofTrueTypeFont: cannot load font file data/arial.ttf\n") >= 1);
            return report.str();
        },
        30);
    EXPECT_CHILD_PASSED(result);
}

// Without "ofxGui.xml" set-up says which file it could not load, once; with it, nothing about it.
TEST(BadData, MissingMainLayoutPrintsOneLineNamingIt) {
    for (bool withMainLayout : {false, true}) {
        std::string root = makeNamedData(withMainLayout);
        ChildResult result = runInChild(root, [withMainLayout] {
            Report report;
            if (!gltest::ensureContext()) return std::string("no GL context");
            testing::internal::CaptureStdout();
            testApp* app = new testApp();
            ofRunAppForTesting(app);
            std::string output = testing::internal::GetCapturedStdout();
            CHILD_CHECK_EQ(report, countOf(output, "ofxGui.xml"), withMainLayout ? 0 : 1);
            CHILD_CHECK_EQ(report, countOf(output, "OF_ERROR: ofxGui: could not load layout data/ofxGui.xml\n"),
                           withMainLayout ? 0 : 1);
            CHILD_CHECK_EQ(report, app->gui->context->layoutFileName, std::string(withMainLayout ? "ofxGui.xml" : ""));
            return report.str();
        });
        EXPECT_CHILD_PASSED(result);
    }
}

// The folder lists and the browser's folder name show "Café" as the one byte the font draws for
// "é" (and "?" for the euro sign); the listed paths keep the UTF-8 bytes, so the clips still open.
TEST(BadData, Utf8NamesAreDrawnInLatin1AndThePathsKeepTheirBytes) {
    std::string root = makeNamedData(true);
    ChildResult result = runInChild(root, [] {
        Report report;
        if (!gltest::ensureContext()) return std::string("no GL context");
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        CHILD_CHECK(report, app->fontVerdana11.isLoaded());
        CHILD_CHECK(report, app->fontVerdana8.isLoaded());

        // One row of a list panel as drawn, against the expected text drawn the same way.
        auto listRowShows = [&](const std::string& expected, int row) {
            int baseline = 210 + 22 * row;
            std::vector<gltest::Pixel> drawn = grab(0, baseline - 16, 400, baseline + 5);
            return sameAs(drawn, 0, baseline - 16, 400, baseline + 5, [&] {
                ofSetColor(200, 200, 200);
                app->fontVerdana11.drawString(expected, 15, (float)baseline);
            });
        };
        app->videoFolderList = 1;
        app->audioFolderList = -1;
        app->audioFileList = -1;
        app->videoFolderListPage = 1;
        struct Folder {
            const std::string& name;
            std::string shown;
        } folders[] = {{kCafe, "_videos/Caf\xE9"}, {kEuro, "_videos/?uro"}};
        for (const Folder& folder : folders) {
            int entry = entryOf(app->videoFolderDir, app->videoFolderCount, folder.name);
            CHILD_CHECK(report, entry >= 0);
            if (entry < 0) continue;
            CHILD_CHECK_EQ(report, app->shownPath(app->videoFolderDir, app->videoFolderCount, entry, app->dataPrefixLength),
                           "_videos/" + folder.name);
            gltest::beginDirectFrame();
            app->drawListPanels();
            CHILD_CHECK(report, listRowShows(folder.shown, entry));
            gltest::beginDirectFrame();
            app->drawListPanels();
            CHILD_CHECK(report, !listRowShows("_videos/" + folder.name, entry));  // the UTF-8 bytes drawn as they are
        }

        app->showAudioFolderList();
        gltest::beginDirectFrame();
        app->drawListPanels();
        CHILD_CHECK(report, listRowShows("_audio/A\xE7\xE3o", 0));

        // The browser's folder name, and the clip in that folder opening by its UTF-8 path.
        app->currentClipFolder = entryOf(app->videoFolderDir, app->videoFolderCount, kCafe);
        app->openClipFolder();
        CHILD_CHECK_EQ(report, app->clipCount, 1);
        CHILD_CHECK_EQ(report, app->clipDir.getName(0), std::string("m\xC3\xBAsica.avi"));
        ofVideoPlayer clip;
        CHILD_CHECK(report, clip.loadMovie(app->clipDir.getPath(0)));
        app->browserLoading = 0;
        gltest::beginDirectFrame();
        app->drawBrowserSection();
        std::vector<gltest::Pixel> drawn = grab(20, 694, 300, 710);
        CHILD_CHECK(report, sameAs(drawn, 20, 694, 300, 710, [&] {
                        ofSetColor(180, 180, 180);
                        app->fontVerdana8.drawString("videos/Caf\xE9", 32, 706);
                    }));
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
