// The media library: pictures, clip folders and sound folders, the 16 video slots,
// the clip browser with its progressive loads, the three list panels and the main sound players.
#include "testApp.h"

namespace {

// Must equal BrowserRows * BrowserColumns, and the End key's page test uses the same 45 as a
// literal.
constexpr int BrowserCells = 45;     // 9 rows x 5 columns
constexpr int BrowserColumns = 5;
constexpr int BrowserRows = 9;
// The pitch exceeds the thumbnail size by 6 pixels both ways, which forms the gaps between cells.
constexpr int CellPitchX = 70;
constexpr int CellPitchY = 54;
constexpr int ThumbWidth = 64;
constexpr int ThumbHeight = 48;
// Serves both as rows per page and as the row pitch in pixels, so changing it also moves the text
// lines. The last row's baseline is 210 + 22 * 21 = 672, above the page dots.
constexpr int ListRows = 22;
constexpr int ListTextX = 15;
constexpr int ListFirstBaseline = 210;
constexpr int PageDotX = 9;
constexpr int PageDotY = 715;
constexpr int PageDotPitch = 30;
constexpr int MaxPageDots = 10;

// Lists entry `index` of `folders` into `contents`; an entry that does not exist lists as empty.
int listEntry(ofxDirList& folders, int folderCount, int index, ofxDirList& contents) {
    if (index < 0 || index >= folderCount || index >= folders.size()) {
        // The old names are cleared so that the list agrees with the returned count of 0.
        contents.names.clear();
        return 0;
    }
    return contents.listDir(folders.getPath(index));
}

}  // namespace

std::string testApp::shownPath(const ofxDirList& list, int count, int i, int cut) const {
    if (i < 0 || i >= count || i >= list.size()) return "";
    std::string path = list.getPath(i);
    if (cut < 0) cut = 0;
    // substr throws when its start lies beyond the end, so a cut as long as the path or longer
    // gives an empty string.
    if ((size_t)cut >= path.size()) return "";
    return path.substr((size_t)cut);
}

void testApp::listImages() {
    imageDir.allowExt("png");
    imageDir.allowExt("jpg");
    imageDir.allowExt("bmp");
    imageDir.allowExt("gif");
    imageCount = imageDir.listDir("_images");
    images.reset();
    if (imageCount > 0) {
        images = std::make_unique<ofImage[]>(imageCount);
        // All decode at once on worker threads; they are taken, and failures printed, in order.
        for (int i = 0; i < imageCount; ++i) images[i].startLoading(imageDir.getPath(i));
        for (int i = 0; i < imageCount; ++i) images[i].loadImage(imageDir.getPath(i));
    }
    currentImage = 0;
}

// Leaves clipDir and clipCount on a random folder. fillVideoSlots reads them, so it must run
// before buildClipBrowser lists the browser's folder into the same fields for the slots to use
// that random folder.
void testApp::listClipFolders() {
    videoFolderCount = videoFolderDir.listDir("_videos");
    ofSeedRandom();
    slotClipFolder = randomIndexBelow(videoFolderCount);
    clipCount = listEntry(videoFolderDir, videoFolderCount, slotClipFolder, clipDir);
    // currentClipFolder stays 0: the browser shows the first folder.
}

void testApp::listSoundFolders() {
    audioFolderCount = audioFolderDir.listDir("_audio");
    audioFileDir.allowExt("mp3");
    audioFileDir.allowExt("wav");
    audioFileDir.allowExt("ogg");
    audioFileCount = listEntry(audioFolderDir, audioFolderCount, 0, audioFileDir);
    audioTarget = 1;
}

void testApp::fillVideoSlots() {
    for (int s = 0; s < 16; ++s) {
        // Each slot gets room for one player per clip, but only player 0 is loaded here, with a
        // randomly picked file.
        slotPlayers[s].reset(clipCount);
        currentClip[s] = 0;
        ofVideoPlayer* first = slotPlayers[s].at(0);
        if (!first) continue;  // an empty folder leaves the slot without a clip
        first->loadMovie(clipDir.getPath(randomIndexBelow(clipCount)));
        first->setLoopState(OF_LOOP_NORMAL);
        first->idleMovie();
    }
}

// Loads the first page in one go, whereas openClipFolder only prepares the page and leaves the
// loading to loadBrowserClipStep.
void testApp::buildClipBrowser() {
    if (currentClipFolder < 0) currentClipFolder = 0;
    clipCount = listEntry(videoFolderDir, videoFolderCount, currentClipFolder, clipDir);
    browserPage = 1;
    browserEntries = clipCount > BrowserCells ? BrowserCells : clipCount;
    browserPlayers.reset(browserEntries);
    for (int i = 0; i < browserEntries; ++i) {
        ofVideoPlayer* player = browserPlayers.at(i);
        player->loadMovie(clipDir.getPath(i));
        player->setLoopState(OF_LOOP_NORMAL);
    }
}

void testApp::openClipFolder() {
    // A folder index that names no folder opens nothing (also with no folder at all).
    if (currentClipFolder < 0 || currentClipFolder >= videoFolderCount) return;
    browserPlayers.reset(0);
    clipCount = listEntry(videoFolderDir, videoFolderCount, currentClipFolder, clipDir);
    browserPage = 1;
    browserEntries = clipCount < BrowserCells ? clipCount : BrowserCells;
    browserPlayers.reset(browserEntries);
    // The flag and the zeroed counter start the progressive load; loadBrowserClipStep clears the
    // flag when browserLoaded reaches browserEntries.
    browserLoading = 1;
    browserLoaded = 0;
}

void testApp::requestBrowserPage() {
    pageLoadRequest = 1;
    browserLoaded = 0;
    // Clips left from this page on: with 100 clips, page 3 has 100 - 90 = 10. The players are not
    // recreated, since the first page already has as many as a later page needs.
    int rest = clipCount - BrowserCells * (browserPage - 1);
    browserEntries = rest <= BrowserCells ? rest : BrowserCells;
}

// Opens the next clip of the running load into its browser player (shared by both loads).
static void openNextBrowserClip(testApp& app) {
    ofVideoPlayer* player = app.browserPlayers.at(app.browserLoaded);
    // The player index is the cell on the page and the clip index is counted over the folder: on
    // page 2, cell 3 takes clip 48.
    int clip = BrowserCells * (app.browserPage - 1) + app.browserLoaded;
    if (player && clip >= 0 && clip < app.clipCount) player->loadMovie(app.clipDir.getPath(clip));
    // Counts the cell even when nothing was loaded, so the load still comes to its end.
    app.browserLoaded += 1;
}

void testApp::loadBrowserClipStep() {
    if (!(ofRandom(0, 2) > 1)) return;  // about one frame in two
    if (browserLoaded < browserEntries) {
        openNextBrowserClip(*this);
    } else {
        // Reached on a passing call after the last clip was opened; the hover preview waits for
        // this flag to be 0.
        browserLoading = 0;
    }
}

void testApp::loadBrowserPageStep() {
    if (!(ofRandom(0, 2) > 1)) return;
    if (browserLoaded < browserEntries) {
        openNextBrowserClip(*this);
        return;
    }
    drawClipBrowser();
    // The cells of a short last page show the empty movie instead of the previous page's clips.
    int first = browserLoaded < 0 ? 0 : browserLoaded;
    // With 10 clips on the page, cells 10..44 are blanked. The player count also bounds the loop,
    // because a folder of 30 clips has only 30 players.
    for (int i = first; i < browserPlayers.count && i < BrowserCells; ++i) {
        browserPlayers.at(i)->loadMovie("interface/null.mov");
    }
    pageLoadRequest = 0;
}

void testApp::drawClipBrowser() {
    glDisable(GL_BLEND);
    for (int i = 0; i < browserEntries; ++i) {
        // Speed 0 holds the thumbnails still. It also stops the clip that the hover preview set to
        // speed 1 on an earlier draw.
        if (ofVideoPlayer* player = browserPlayers.at(i)) player->setSpeed(0);
    }
    int n = 0;
    for (int row = 0; row < BrowserRows; ++row) {
        for (int column = 0; column < BrowserColumns; ++column) {
            int x = browserOriginX + CellPitchX * column;
            int y = browserOriginY + CellPitchY * row;
            // Compared with the folder's total, so grey cells appear only when the folder holds
            // fewer than 45 clips. Cells unused on a later page are covered by the empty movie
            // instead.
            if (n < clipCount) {
                ofSetColor(255, 255, 255);
                if (ofVideoPlayer* player = browserPlayers.at(n)) {
                    player->idleMovie();
                    player->draw(x, y, ThumbWidth, ThumbHeight);
                }
                ++n;
            } else {
                ofSetColor(51, 51, 51);
                ofFill();
                ofRect(x, y, ThumbWidth, ThumbHeight);
            }
        }
    }
}

void testApp::drawPageDots(int count, int perPage, int page) {
    ofSetColor(255, 255, 255);
    iconPageNotActive.draw(PageDotX, PageDotY);
    // A further dot needs at least one entry on its page: 100 clips at 45 per page pass for k = 1
    // and 2 but not for 3, giving three dots.
    for (int k = 1; k < MaxPageDots && count > perPage * k; ++k) {
        iconPageNotActive.draw(PageDotX + PageDotPitch * k, PageDotY);
    }
    iconPageActive.draw(PageDotX + PageDotPitch * (page - 1), PageDotY);
}

void testApp::drawBrowserSection() {
    drawClipBrowser();
    drawPageDots(clipCount, BrowserCells, browserPage);

    // Folder name without "data/" and without the underscore of "_videos", in the fonts' Latin-1.
    std::string name = shownPath(videoFolderDir, videoFolderCount, currentClipFolder, dataPrefixLength + 1);
    if (!name.empty()) {
        ofSetColor(180, 180, 180);
        fontVerdana8.drawString(utf8ToLatin1ForDisplay(name), 32, 706);
    }

    // Hover preview: only the clip under the pointer plays, and only while no folder loads.
    if (browserLoading != 0) return;
    for (int row = 0; row < BrowserRows; ++row) {
        int top = browserOriginY + CellPitchY * row;
        if (!(top < mouseY && mouseY < top + CellPitchY)) continue;
        for (int column = 0; column < BrowserColumns; ++column) {
            int left = browserOriginX + CellPitchX * column;
            if (!(left < mouseX && mouseX < left + CellPitchX)) continue;
            int cell = BrowserColumns * row + column;
            int clip = BrowserCells * (browserPage - 1) + cell;
            if (clip >= clipCount) return;
            ofVideoPlayer* player = browserPlayers.at(cell);
            if (!player) return;
            ofSetColor(255, 255, 255);
            player->play();
            player->idleMovie();
            if (player->getPosition() > 0.975f) player->setPosition(0.001f);
            player->setSpeed(1.0f);
            player->draw(14, 61, 160, 120);
            return;
        }
    }
}

// One list panel: 22 rows of paths without "data/" and the page dots. Names in UTF-8 are shown in
// the fonts' Latin-1.
static void drawList(testApp& app, const ofxDirList& list, int count, int page) {
    ofSetColor(200, 200, 200);
    for (int j = 0; j < ListRows; ++j) {
        int entry = ListRows * (page - 1) + j;
        if (entry < 0 || entry >= count) continue;
        std::string text = app.shownPath(list, count, entry, app.dataPrefixLength);
        app.fontVerdana11.drawString(utf8ToLatin1ForDisplay(text), ListTextX, ListFirstBaseline + ListRows * j);
    }
    app.drawPageDots(count, ListRows, page);
}

void testApp::drawVideoFolderList() {
    drawList(*this, videoFolderDir, videoFolderCount, videoFolderListPage);
}

void testApp::drawAudioFolderList() {
    glDisable(GL_BLEND);
    drawList(*this, audioFolderDir, audioFolderCount, audioListPage);
}

void testApp::drawAudioFileList() {
    drawList(*this, audioFileDir, audioFileCount, audioListPage);
}

void testApp::drawListPanels() {
    // The flags are 1 for shown and -1 for hidden. The functions that open a panel hide the other
    // two, so they do not draw over each other.
    if (videoFolderList == 1) drawVideoFolderList();
    if (audioFolderList == 1) drawAudioFolderList();
    if (audioFileList == 1) drawAudioFileList();
}

void testApp::openAudioFolder() {
    // The panels switch before the pick is checked, so an invalid pick shows the file list with
    // its previous contents.
    audioFileList = 1;
    audioFolderList = -1;
    if (audioListPick < 0 || audioListPick >= audioFolderCount) return;  // callers test this too
    audioFileCount = listEntry(audioFolderDir, audioFolderCount, audioListPick, audioFileDir);
}

void testApp::pickAudioFile(int index) {
    audioListPick = index;
    // An index that names no file returns before the panel is closed, so the list stays open for
    // another pick.
    if (index < 0 || index >= audioFileCount || index >= audioFileDir.size()) return;
    std::string path = audioFileDir.getPath(index);
    ofSoundPlayer* target = nullptr;
    // The '9' and '0' keys choose the target. With any other value nothing is loaded, but the
    // panel still closes and the browser returns.
    if (audioTarget == 1) target = &mainSoundPlayer1;
    if (audioTarget == 2) target = &mainSoundPlayer2;
    if (target) {
        // The false asks for the sound to be loaded whole instead of streamed.
        target->loadSound(path, false);
        target->play();
    }
    audioFileList = -1;
    clipBrowser = 1;
}

void testApp::showVideoFolderList() {
    // videoFolderListPage is left alone, so the list reopens on the page last shown.
    videoFolderList = 1;
    audioFolderList = -1;
    clipBrowser = -1;
    audioFileList = -1;
}

void testApp::showAudioFolderList() {
    audioFolderList = 1;
    // The audio folder and file lists share this page number, so it goes back to 1 when the folder
    // list opens.
    audioListPage = 1;
    videoFolderList = -1;
    clipBrowser = -1;
    audioFileList = -1;
}
