// The Tramova sequencer: two clip grids and two sound rows that advance by themselves.
#include "testApp.h"

void testApp::setupTramova() {
    for (int cell = 0; cell < 20; ++cell) {
        gridAPlayers[cell].loadMovie("interface/null.mov");
        gridAPlayers[cell].idleMovie();
    }
    for (int cell = 0; cell < 10; ++cell) {
        gridBPlayers[cell].loadMovie("interface/null.mov");
        gridBPlayers[cell].idleMovie();
    }
    for (int& state : cellState) state = -1;
    tramovaFocus = gridA;
    for (int grid = 0; grid < 2; ++grid) {
        gridOn[grid] = 1;
        tramovaCursor[grid] = TramovaCell();
        playingCell[grid] = TramovaCell();
        gridSpeed[grid] = 1.0f;
        gridAlpha[grid] = 100.0f;
        gridVolume[grid] = 100.0f;
    }
    gridBBlendMode = 1;
    tramovaMasterVolume = 100.0f;
    for (int& row : fixedNextRow) row = -1;
    tramovaCursor[soundGroup] = TramovaCell();
    for (int row = 0; row < 2; ++row) {
        for (int& state : soundState[row]) state = -1;
        playingSound[row] = 0;
        rowVolume[row] = 100.0f;
        rowPan[row] = 0.5f;
    }
}

ofVideoPlayer* testApp::gridPlayer(int grid, int cell) {
    if (grid == gridA && cell >= 0 && cell < 20) return &gridAPlayers[cell];
    if (grid == gridB && cell >= 0 && cell < 10) return &gridBPlayers[cell];
    return nullptr;
}

ofVideoPlayer* testApp::gridPlayingClip(int grid) {
    if (grid == gridA) return gridPlayer(gridA, playingCell[gridA].column * 4 + playingCell[gridA].row);
    if (grid == gridB) return gridPlayer(gridB, playingCell[gridB].column * 2 + playingCell[gridB].row);
    return nullptr;
}

void testApp::updateTramova() {}

void testApp::drawTramovaScreen() {
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);
    interfaceTR.draw(0, 0);
    drawTramovaGrids();
}

void testApp::drawTramovaGrids() {}

void testApp::drawTramovaOutput() {}

void testApp::pauseGridA() {
    for (ofVideoPlayer& player : gridAPlayers) player.setPaused(true);
}

void testApp::pauseGridB() {
    for (ofVideoPlayer& player : gridBPlayers) player.setPaused(true);
}

void testApp::restartRowOne() {}

void testApp::advanceGridA() {}

void testApp::advanceGridB() {}

void testApp::advanceRow(int row) {
    (void)row;
}

void testApp::selectTramovaCell(int group, int column, int row) {
    (void)group;
    (void)column;
    (void)row;
}

void testApp::loadCellClip(const std::string& path) {
    (void)path;
}

void testApp::loadCellSound(const std::string& path) {
    (void)path;
}

void testApp::cueGridCell(int grid, int column, int row) {
    (void)grid;
    (void)column;
    (void)row;
}

void testApp::cueRowSound(int row, int index) {
    (void)row;
    (void)index;
}

void testApp::toggleFixedNextRow(int column, int row) {
    (void)column;
    (void)row;
}

void testApp::startCursorColumn() {}

void testApp::toggleFocusedGrid() {}

void testApp::moveTramovaCursor(int direction) {
    (void)direction;
}
