// The clip browser: page dots, cells, the hover preview, the progressive folder and page loads
// and their progress on the status line.
// needs: test_data
#include "drawn_region.h"
#include "engine_fixture.h"
#include "gl_test_context.h"
#include "testApp.h"
#include "wait_until.h"

using namespace enginetest;

namespace {

// A data folder whose only clip folder holds `clips` red clips; the placeholder movie is yellow;
// the page dots are a white (not active) and a cyan (active) 20 x 12 picture.
std::string makeBrowserData(int clips, int extraFolders = 0) {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/main");
    for (int i = 0; i < clips; ++i) writeClip(data + "/_videos/main/c" + std::to_string(i) + ".avi", 0xff0000);
    for (int f = 0; f < extraFolders; ++f) {
        // The extra folders are named more0, more1 and so on, and each holds exactly ten green
        // clips. The folder tests look for more0 by name and expect ten entries, and green tells
        // these clips from the red ones in main.
        std::string folder = data + "/_videos/more" + std::to_string(f);
        makeFolder(folder);
        for (int i = 0; i < 10; ++i) writeClip(folder + "/m" + std::to_string(i) + ".avi", 0x00ff00);
    }
    makeFolder(data + "/_audio/none");
    makeFolder(data + "/interface");
    writeClip(data + "/interface/null.mov", 0xffff00);
    writePicture(data + "/interface/iconPageNotActive.png", 20, 12, "#ffffff");
    writePicture(data + "/interface/iconPageActive.png", 20, 12, "#00ffff");
    return root;
}

// Dot k of the page dots: 0 none, 1 not active, 2 active.
int dotAt(int k) {
    // Dots sit 30 pixels apart from x 9, y 715, and the offsets 10 and 6 reach the middle of a 20
    // x 12 picture. Dot 1 is therefore read at 49, 721.
    gltest::Pixel p = gltest::readPixel(9 + 30 * k + 10, 715 + 6);
    // Cyan and white differ just in the red channel, so the small tolerance of 4 is enough to keep
    // an active dot from passing as an inactive one.
    if (gltest::isNear(p, 0, 255, 255, 4)) return 2;
    if (gltest::isNear(p, 255, 255, 255, 4)) return 1;
    return 0;
}

// Counts the visible dots of either kind. Twelve positions are scanned although the largest
// expected count is ten, so an eleventh or twelfth dot drawn by mistake would show up in the
// result.
int dotCount() {
    int dots = 0;
    for (int k = 0; k < 12; ++k) dots += dotAt(k) != 0;
    return dots;
}

// Waits (bounded) until the player has a frame and returns its centre colour.
gltest::Pixel clipColour(ofVideoPlayer* player) {
    gltest::Pixel colour;
    // This untouched Pixel is also the result for a null player and for one that delivers no frame
    // in time, so callers see a wrong colour instead of a crash.
    if (!player) return colour;
    // Frames arrive only as the player is serviced, so idleMovie is handed in as the step to run
    // while waiting. The wait can end without a frame, which is why the pixels are fetched and
    // tested again afterwards.
    waiting::waitUntil([&] { return player->getPixels() != nullptr; }, waiting::kPatientSeconds, [&] { player->idleMovie(); });
    unsigned char* pixels = player->getPixels();
    if (!pixels) return colour;
    // Byte offset of the middle pixel in tightly packed rows of three bytes per pixel. For a 64 x
    // 48 frame this is (24 * 64 + 32) * 3 = 4704.
    int centre = ((player->getHeight() / 2) * player->getWidth() + player->getWidth() / 2) * 3;
    colour.r = pixels[centre];
    colour.g = pixels[centre + 1];
    colour.b = pixels[centre + 2];
    return colour;
}

// Starts an application in the calling process, or returns null when there is no GL context. The
// tests call it inside the child function, so each child has its own application state, and they
// must test the result before using it.
testApp* startApp() {
    if (!gltest::ensureContext()) return nullptr;
    testApp* app = new testApp();
    ofRunAppForTesting(app);
    return app;
}

}  // namespace

// Calls drawPageDots directly with made-up counts, so the one clip on disk has no influence on the
// expected dots.
TEST(Browser, PageDotsFollowTheClipCount) {
    std::string root = makeBrowserData(1);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // The dots are the entries divided by the page size, rounded up, with at least one and at
        // most ten. 46 entries at 45 per page give 2, no entries still give 1, and 221 at 22 per
        // page would need 11 but stop at 10.
        struct Case {
            int count, perPage, page, dots;
        } cases[] = {{0, 45, 1, 1},   {1, 45, 1, 1},  {45, 45, 1, 1},  {46, 45, 1, 2},  {90, 45, 2, 2},
                     {91, 45, 3, 3},  {405, 45, 1, 9}, {406, 45, 10, 10}, {2000, 45, 1, 10}, {22, 22, 1, 1},
                     {23, 22, 2, 2},  {220, 22, 1, 10}, {221, 22, 1, 10}};
        for (const Case& c : cases) {
            // Each case needs a fresh frame: the table goes from ten dots back to one, and dots
            // left over from the case before would be counted again.
            gltest::beginDirectFrame();
            app->drawPageDots(c.count, c.perPage, c.page);
            int dots = dotCount();
            if (dots != c.dots) report.text << c.count << " entries: " << dots << " dots, expected " << c.dots << "\n";
            // Pages count from 1 and dots from 0, so page 10 is looked up as dot 9.
            if (dotAt(c.page - 1) != 2) report.text << c.count << " entries: page " << c.page << " not marked\n";
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// Checks both sides of the page limit: 45 clips just fill one page, and the 46th needs a second
// dot without changing what the first page holds.
TEST(Browser, FortyFiveClipsGiveOneDotAndFortySixTwo) {
    for (int clips : {45, 46}) {
        std::string root = makeBrowserData(clips);
        ChildResult result = runInChild(root, [clips] {
            Report report;
            testApp* app = startApp();
            if (!app) return std::string("no GL context");
            // clipCount covers the whole folder while browserEntries covers the current page. With
            // 46 clips they are 46 and 45, so the two must not be used for one another.
            CHILD_CHECK_EQ(report, app->clipCount, clips);
            CHILD_CHECK_EQ(report, app->browserEntries, 45);
            CHILD_CHECK_EQ(report, app->browserPlayers.count, 45);
            gltest::beginDirectFrame();
            // A pointer at -1, -1 lies outside all cells, so no hover effect can disturb the
            // picture being probed.
            app->mouseX = -1;
            app->mouseY = -1;
            app->drawBrowserSection();
            CHILD_CHECK_EQ(report, dotCount(), clips == 45 ? 1 : 2);
            CHILD_CHECK_EQ(report, dotAt(0), 2);
            // Every cell of the first page shows a red clip.
            for (int cell = 0; cell < 45; ++cell) {
                // Cells run left to right in rows of five, 70 pixels apart across and 54 down, and
                // the probe lies well inside the border. Cell 7 is column 2 of row 1, which gives
                // x 10 + 140 + 32 = 182 and y 200 + 54 + 24 = 278.
                int x = 10 + 70 * (cell % 5) + 32, y = 200 + 54 * (cell / 5) + 24;
                gltest::Pixel p = gltest::readPixel(x, y);
                if (!gltest::isNear(p, 255, 0, 0, 40)) report.text << "cell " << cell << " shows " << p << "\n";
            }
            return report.str();
        });
        SCOPED_TRACE(std::to_string(clips) + " clips");
        EXPECT_CHILD_PASSED(result);
    }
}

// With 46 clips the second page has one real entry, 46 - 45, and the other 44 players must fall
// back to the yellow placeholder instead of keeping red clips from page one.
TEST(Browser, SecondPageFillsTheRestWithThePlaceholderMovie) {
    std::string root = makeBrowserData(46);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // The page number has to be set before the request, because the request works out the
        // entries from it: page 2 leaves 1 entry here, where page 1 has 45.
        app->browserPage = 2;
        app->requestBrowserPage();
        CHILD_CHECK_EQ(report, app->pageLoadRequest, 1);
        CHILD_CHECK_EQ(report, app->browserEntries, 1);
        int frames = 0;
        // The frame limit turns a load that never finishes into a failed check after the loop
        // instead of an endless test.
        while (app->pageLoadRequest == 1 && frames < 1000) {
            int before = app->browserLoaded;
            app->update();
            if (app->browserLoaded - before > 1) report.text << "more than one clip opened in a frame\n";
            ++frames;
        }
        CHILD_CHECK_EQ(report, app->pageLoadRequest, 0);
        CHILD_CHECK_EQ(report, app->browserLoaded, 1);
        CHILD_CHECK(report, gltest::isNear(clipColour(app->browserPlayers.at(0)), 255, 0, 0, 40));
        for (int i = 1; i < 45; ++i) {
            gltest::Pixel p = clipColour(app->browserPlayers.at(i));
            if (!gltest::isNear(p, 255, 255, 0, 40)) report.text << "player " << i << " shows " << p << "\n";
        }
        gltest::beginDirectFrame();
        app->mouseX = -1;
        app->drawBrowserSection();
        // Page 2 is dot 1. Checking dot 0 as well shows that the mark has moved and the first
        // page's dot is still drawn as inactive.
        CHILD_CHECK_EQ(report, dotAt(1), 2);
        CHILD_CHECK_EQ(report, dotAt(0), 1);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Browser, FolderLoadOpensAtMostOneClipPerFrameAndEnds) {
    std::string root = makeBrowserData(3, 1);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        // Open the folder of ten green clips.
        int target = -1;
        // The index is searched by name, so the test does not depend on the order in which the
        // folders are listed.
        for (int i = 0; i < app->videoFolderCount; ++i) {
            if (app->videoFolderDir.getName(i) == "more0") target = i;
        }
        CHILD_CHECK(report, target >= 0);
        app->currentClipFolder = target;
        app->openClipFolder();
        CHILD_CHECK_EQ(report, app->browserLoading, 1);
        // Opening a folder only prepares the load: entry count, clip count and players are ready
        // at once, but no clip is open until update runs.
        CHILD_CHECK_EQ(report, app->browserLoaded, 0);
        CHILD_CHECK_EQ(report, app->browserEntries, 10);
        CHILD_CHECK_EQ(report, app->browserPlayers.count, 10);
        CHILD_CHECK_EQ(report, app->clipCount, 10);
        for (int i = 0; i < 10; ++i) CHILD_CHECK(report, !app->browserPlayers.at(i)->isLoaded());
        int frames = 0, openings = 0;
        while (app->browserLoading == 1 && frames < 2000) {
            int before = app->browserLoaded;
            app->update();
            // A frame may open one clip or none. A negative difference would mean that the counter
            // was reset during the load, and the sum of the differences must come to the ten clips
            // of the folder.
            int opened = app->browserLoaded - before;
            if (opened > 1 || opened < 0) report.text << "frame " << frames << " opened " << opened << "\n";
            openings += opened;
            ++frames;
        }
        CHILD_CHECK_EQ(report, app->browserLoading, 0);
        CHILD_CHECK_EQ(report, openings, 10);
        CHILD_CHECK(report, frames > 10);  // ten openings and the step that ends the load
        for (int i = 0; i < 10; ++i) {
            // The counter alone could be right while a player stayed empty or kept a red clip from
            // main, so each player is checked for being loaded and for showing green.
            CHILD_CHECK(report, app->browserPlayers.at(i)->isLoaded());
            CHILD_CHECK(report, gltest::isNear(clipColour(app->browserPlayers.at(i)), 0, 255, 0, 40));
        }
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Browser, CellsPastTheLastClipAreGreyAndThePreviewFollowsThePointer) {
    std::string root = makeBrowserData(3);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        auto cellCentre = [](int cell, int& x, int& y) {
            x = 10 + 70 * (cell % 5) + 32;
            y = 200 + 54 * (cell / 5) + 24;
        };
        gltest::beginDirectFrame();
        app->mouseX = -1;
        app->mouseY = -1;
        app->drawBrowserSection();
        for (int cell = 0; cell < 45; ++cell) {
            int x, y;
            cellCentre(cell, x, y);
            gltest::Pixel p = gltest::readPixel(x, y);
            // Cells 0 to 2 show decoded video, which gets a wide tolerance of 40. The empty cells
            // are a flat grey of 51, a fifth of 255, and are held to 2.
            bool ok = cell < 3 ? gltest::isNear(p, 255, 0, 0, 40) : gltest::isNear(p, 51, 51, 51, 2);
            if (!ok) report.text << "cell " << cell << " shows " << p << "\n";
        }
        // Nothing in the preview area without a hovered clip.
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(94, 121), 0, 0, 0, 2));

        struct Hover {
            int x, y;
            bool preview;
        } hovers[] = {
            {10 + 70 * 1 + 30, 200 + 20, true},   // inside cell 1
            {10 + 70 * 1, 200 + 20, false},       // on the border line between cells 0 and 1
            {10 + 70 * 2 + 30, 200, false},       // on the top border
            {10 + 70 * 3 + 30, 200 + 20, false},  // cell 3: past the last clip
            {10 + 30, 200 + 54 + 20, false},      // cell 5: past the last clip
        };
        for (const Hover& h : hovers) {
            gltest::beginDirectFrame();
            app->mouseX = h.x;
            app->mouseY = h.y;
            app->drawBrowserSection();
            // The probe at 94, 121 lies in the preview area, away from the cells, so red there
            // comes from the preview and not from the clip's own cell.
            bool shown = gltest::isNear(gltest::readPixel(94, 121), 255, 0, 0, 40);
            if (shown != h.preview) report.text << "hover at " << h.x << "," << h.y << ": preview " << shown << "\n";
        }
        // While a folder loads, hovering shows no preview.
        app->currentClipFolder = 0;
        // No update follows, so the load is still running at the next draw. The pointer then goes
        // to 110, 220, the spot that gave a preview above, which leaves the load as the reason for
        // its absence.
        app->openClipFolder();
        gltest::beginDirectFrame();
        app->mouseX = 10 + 70 * 1 + 30;
        app->mouseY = 220;
        app->drawBrowserSection();
        CHILD_CHECK(report, gltest::isNear(gltest::readPixel(94, 121), 0, 0, 0, 2));
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

// The pointer visits clip 0, clip 2, no clip and then clip 1, so each step also proves that the
// player started before it has been stopped again.
TEST(Browser, OnlyTheHoveredClipPlays) {
    std::string root = makeBrowserData(3);
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        struct Hover {
            int x, y;
            int playing;  // the player that runs, -1 none
        } hovers[] = {{10 + 30, 200 + 20, 0}, {10 + 70 * 2 + 30, 200 + 20, 2}, {500, 100, -1}, {10 + 70 + 30, 220, 1}};
        for (const Hover& h : hovers) {
            gltest::beginDirectFrame();
            app->mouseX = h.x;
            app->mouseY = h.y;
            app->drawBrowserSection();
            for (int i = 0; i < 3; ++i) {
                float expected = i == h.playing ? 1.0f : 0.0f;
                if (app->browserPlayers.at(i)->getSpeed() != expected) {
                    report.text << "hover at " << h.x << "," << h.y << ": player " << i << " at speed "
                                << app->browserPlayers.at(i)->getSpeed() << "\n";
                }
            }
        }
        // A hovered clip near its end starts again from the beginning.
        ofVideoPlayer* first = app->browserPlayers.at(0);
        first->setPosition(0.99f);
        // Confirms that the seek really landed near the end. Without this, a seek that did nothing
        // would leave the clip near its start and the restart check below would pass for the wrong
        // reason.
        CHILD_CHECK(report, first->getPosition() > 0.975f);
        gltest::beginDirectFrame();
        app->mouseX = 10 + 30;
        app->mouseY = 200 + 20;
        app->drawBrowserSection();
        // Below the middle is enough to prove the jump back, and it leaves room for the clip to
        // have played on a little since.
        CHILD_CHECK(report, first->getPosition() < 0.5f);
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}

TEST(Browser, StatusLineShowsTheLoadProgressWhileALoadRuns) {
    std::string root = makeBrowserData(3, 1);
    // The font must be in place before the child starts, since the application loads it at
    // startup, and after makeBrowserData, which creates the data folder it is copied to.
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/verdana.ttf") + " " + shellQuote(root + "/data/"));
    ChildResult result = runInChild(root, [] {
        Report report;
        testApp* app = startApp();
        if (!app) return std::string("no GL context");
        CHILD_CHECK(report, app->fontVerdana8.isLoaded());
        // The line as the status line draws it, and the expected text drawn the same way.
        auto sameAs = [app](const std::string& expected) {
            // Both drawings are compared within the same strip near the bottom of the window. The
            // text baseline at 764 lies inside its rows 748 to 767, so a change of position or
            // colour counts as a difference just as a change of wording does.
            return drawntest::drawsLike({0, 748, 400, 20}, [app] { app->drawStatusLine(); }, [app, expected] {
                ofSetColor(180, 180, 180);
                app->fontVerdana8.drawString(expected, 8, 764);
            });
        };
        // The rate is read once and reused in all the expected texts, so the comparisons rely on
        // it staying the same throughout the test.
        std::string rate = ofToString(ofGetFrameRate(), 0);
        CHILD_CHECK(report, sameAs(rate));
        for (int i = 0; i < app->videoFolderCount; ++i) {
            if (app->videoFolderDir.getName(i) == "more0") app->currentClipFolder = i;
        }
        app->openClipFolder();
        CHILD_CHECK_EQ(report, app->browserEntries, 10);
        // The counter is set by hand and update is not called, which pins the progress at 3 of 10
        // however fast clips would open.
        app->browserLoaded = 3;
        CHILD_CHECK(report, sameAs(rate + "       loading clip 3 of 10."));
        CHILD_CHECK(report, !sameAs(rate));
        // Ends the folder load by hand so that the page request alone accounts for the next
        // progress text. The request also resets the counter, hence 0 of 10 after the 3 set above.
        app->browserLoading = 0;
        app->browserPage = 1;
        app->requestBrowserPage();
        CHILD_CHECK(report, sameAs(rate + "       loading clip 0 of 10."));
        // With both load flags at 0 the line must go back to the bare frame rate.
        app->pageLoadRequest = 0;
        CHILD_CHECK(report, sameAs(rate));
        return report.str();
    });
    EXPECT_CHILD_PASSED(result);
}
