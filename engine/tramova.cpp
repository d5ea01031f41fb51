// The Tramova sequencer: two clip grids and two sound rows that advance by themselves when their
// playing item passes 99 % of its length.
#include "testApp.h"
#include <cmath>

namespace {

// Cells are stored column by column, so a cell's index is column x rows + row. In grid A, column
// 2, row 1 is 2 x 4 + 1 = 9.
constexpr int Columns = 5;
constexpr int GridARows = 4;
constexpr int GridBRows = 2;

bool validColumn(int c) { return c >= 0 && c < Columns; }

// The column after c (4 wraps to 0) and the one before it (0 wraps to 4).
int nextColumn(int c) { return c + 1 >= Columns ? 0 : c + 1; }
int previousColumn(int c) { return c - 1 < 0 ? Columns - 1 : c - 1; }

}  // namespace

// Puts the same placeholder movie in all thirty players, then marks their cells -1. The sequencer
// goes by cellState, so a placeholder never counts as a clip to advance from.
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
        // The switch holds 1 or -1, not 0, because toggleFocusedGrid flips it by negation.
        gridOn[grid] = 1;
        tramovaCursor[grid] = TramovaCell();
        playingCell[grid] = TramovaCell();
        gridSpeed[grid] = 1.0f;
        gridAlpha[grid] = 100.0f;
        gridVolume[grid] = 100.0f;
    }
    gridBBlendMode = 1;
    tramovaMasterVolume = 100.0f;
    // -1 means the column has no fixed row, so advanceGridA draws one at random.
    for (int& row : fixedNextRow) row = -1;
    tramovaCursor[soundGroup] = TramovaCell();
    for (int row = 0; row < 2; ++row) {
        for (int& state : soundState[row]) state = -1;
        playingSound[row] = 0;
        rowVolume[row] = 100.0f;
        rowPan[row] = 0.5f;
    }
}

// Takes the flat cell index and returns null for an index or group out of range, so callers must
// test the pointer.
ofVideoPlayer* testApp::gridPlayer(int grid, int cell) {
    if (grid == gridA && cell >= 0 && cell < 20) return &gridAPlayers[cell];
    if (grid == gridB && cell >= 0 && cell < 10) return &gridBPlayers[cell];
    return nullptr;
}

// Checks column and row separately, since a bad row could still give a valid flat index: in grid
// A, column 0, row 5 would land on index 5, which is column 1, row 1. The player comes back
// whether or not its cell is loaded; callers that care ask cellLoaded as well.
ofVideoPlayer* testApp::gridPlayingClip(int grid) {
    if (grid != gridA && grid != gridB) return nullptr;
    const TramovaCell& cell = playingCell[grid];
    const int rows = grid == gridA ? GridARows : GridBRows;
    if (!validColumn(cell.column) || cell.row < 0 || cell.row >= rows) return nullptr;
    return gridPlayer(grid, cell.column * rows + cell.row);
}

// Whether the cell (column, row) of a grid holds a loaded clip.
static bool cellLoaded(const testApp& app, int grid, int column, int row) {
    const int rows = grid == gridA ? GridARows : GridBRows;
    if (!validColumn(column) || row < 0 || row >= rows) return false;
    // cellState holds both grids in one array, grid A at 0 to 19 and grid B from 20. Grid B,
    // column 3, row 1 is 20 + 3 x 2 + 1 = 27.
    const int index = (grid == gridA ? 0 : 20) + column * rows + row;
    return app.cellState[index] == 1;
}

// A row's sound volume: rowVolume x master / 100, in double precision, passed as a float.
static float rowSoundVolume(const testApp& app, int row) {
    return (float)((double)app.rowVolume[row] * ((double)app.tramovaMasterVolume / 100.0));
}

// A grid's clip volume: gridVolume x master / 100, the master divided by 100 first, fraction kept.
static float gridClipVolume(const testApp& app, int grid) {
    return testApp::videoVolumeOf(((double)app.tramovaMasterVolume / 100.0) * (double)app.gridVolume[grid]);
}

// advanceRow counts rows from 1 while the arrays count from 0, so restartRowOne and advanceRow(1)
// both work on row index 0.
void testApp::updateTramova() {
    restartRowOne();
    advanceGridA();
    advanceGridB();
    advanceRow(1);
    advanceRow(2);
}

void testApp::restartRowOne() {
    ofSoundPlayer* sound = rowPlayingSound(0);
    if (!sound) return;
    // A sound that ended, was stopped or was never loaded reads 0.
    if (sound->getPosition() == 0.0f) {
        sound->play();
        sound->setVolume(rowSoundVolume(*this, 0));
    }
}

// playing is a reference into playingCell, so changing it also changes what gridPlayingClip
// returns further down. The old clip must therefore be tested before the move, and the new one
// fetched after it.
void testApp::advanceGridA() {
    TramovaCell& playing = playingCell[gridA];
    if (!cellLoaded(*this, gridA, playing.column, playing.row)) return;
    ofVideoPlayer* clip = gridPlayingClip(gridA);
    // The comparison is made in double, where a float position of 0.99f is slightly above 0.99 and
    // already counts as finished. The negated form also treats a NaN position as not finished.
    if (!clip || !((double)clip->getPosition() > 0.99)) return;
    // Pausing stops the old clip. The new one is started by drawTramovaOutput, which calls play()
    // on the playing cell while the grid is on.
    pauseGridA();
    const int column = nextColumn(playing.column);
    playing.column = column;
    // A fixed row may lead to an empty cell. The check at the top of this method then returns on
    // later updates, and the grid stays there until that cell is loaded or the playing cell is
    // changed.
    if (fixedNextRow[column] >= 0 && fixedNextRow[column] < GridARows) {
        playing.row = fixedNextRow[column];  // whatever the cell holds
    } else {
        bool empty = true;
        for (int r = 0; r < GridARows; ++r) empty = empty && !cellLoaded(*this, gridA, column, r);
        // If the next column is empty, the grid falls back to the column it came from, which holds
        // at least the clip that just finished. Columns further on are not tried: from 2 with 3
        // empty it stays in 2, even if 4 has clips.
        if (empty) playing.column = previousColumn(column);
        int r = randomIndexBelow(3);
        // The chosen column holds a loaded cell; the draws are bounded all the same.
        for (int draw = 0; draw < 10000 && !cellLoaded(*this, gridA, playing.column, r); ++draw) r = randomIndexBelow(4);
        // If the draws ran out on an empty cell, this scan settles on a loaded one, because an
        // empty playing cell would stop the advance. The loop has no break, so the highest loaded
        // row wins: with rows 0 and 2 loaded, r becomes 2.
        if (!cellLoaded(*this, gridA, playing.column, r)) {
            for (int k = 0; k < GridARows; ++k) {
                if (cellLoaded(*this, gridA, playing.column, k)) r = k;
            }
        }
        playing.row = r;
    }
    if (ofVideoPlayer* next = gridPlayingClip(gridA)) {
        // A clip that has run before may still stand past 99 %. Without the rewind, the next
        // update would take it as finished and skip it. This matters most when the same clip is
        // chosen again.
        next->setPosition(0.001f);
        next->setSpeed(gridSpeed[gridA]);
    }
}

// Grid B keeps its row and moves only the column: from column 4, row 1 it goes to column 0, row 1.
// If that very cell is empty, it returns to column 4 and repeats its clip, even when the other row
// of column 0 is loaded.
void testApp::advanceGridB() {
    TramovaCell& playing = playingCell[gridB];
    if (!cellLoaded(*this, gridB, playing.column, playing.row)) return;
    ofVideoPlayer* clip = gridPlayingClip(gridB);
    if (!clip || !((double)clip->getPosition() > 0.99)) return;
    pauseGridB();
    const int column = nextColumn(playing.column);
    playing.column = column;
    if (!cellLoaded(*this, gridB, column, playing.row)) playing.column = previousColumn(column);
    if (ofVideoPlayer* next = gridPlayingClip(gridB)) {
        next->setPosition(0.001f);
        next->setVolume(gridClipVolume(*this, gridB));
        next->setSpeed(gridSpeed[gridB]);
    }
}

// row is 1 or 2, and r is the array index. A row whose playing sound is not loaded stays where it
// is.
void testApp::advanceRow(int row) {
    if (row != 1 && row != 2) return;
    const int r = row - 1;
    const int index = playingSound[r];
    if (index < 0 || index > 4 || soundState[r][index] != 1) return;
    if (!((double)audioRowPlayers[r][index].getPosition() > 0.99)) return;
    int next = index + 1 > 4 ? 0 : index + 1;
    // One step back from an empty slot is the slot just played, so the row repeats that sound:
    // from 4, next is 0, and if 0 is empty it becomes 4 again.
    if (soundState[r][next] != 1) next = next - 1 < 0 ? 4 : next - 1;
    playingSound[r] = next;
    // The sound that just played is not stopped: it runs out its last part.
    ofSoundPlayer& sound = audioRowPlayers[r][next];
    sound.play();
    // The position is set after play() because it applies to a sound that is already running.
    sound.setPosition(0.001f);
    sound.setVolume(rowSoundVolume(*this, r));
}

// Icons, focus rectangle and play marks are drawn after the grids so that they lie on top of the
// clip pictures. Columns are 107 pixels apart, so column 2 starts at 513 + 214 = 727.
void testApp::drawTramovaScreen() {
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);
    interfaceTR.draw(0, 0);
    drawTramovaGrids();

    // Icons of the loaded sounds.
    for (int i = 0; i < 5; ++i) {
        if (soundState[0][i] == 1) iconAudioFile.draw(513 + 107 * i, 574, 64, 48);
        if (soundState[1][i] == 1) iconAudioFile.draw(513 + 107 * i, 685, 64, 48);
    }

    // Focus rectangle on the cursor of the focused group.
    ofSetColor(0, 255, 0);
    ofNoFill();
    // The focus is used as an array index below, so it is checked first.
    if (tramovaFocus >= gridA && tramovaFocus <= soundGroup) {
        const TramovaCell& cursor = tramovaCursor[tramovaFocus];
        const int x = 513 + 107 * cursor.column;
        if (tramovaFocus == gridA) ofRect(x, 51 + 76 * cursor.row, 65, 49);
        if (tramovaFocus == gridB) ofRect(x, 388 + 74 * cursor.row, 65, 49);
        if (tramovaFocus == soundGroup) ofRect(x, 573 + 111 * cursor.row, 65, 49);
    }
    // Fill mode is global drawing state. Left at ofNoFill, later shapes would come out as
    // outlines.
    ofFill();

    // Play marks on every playing item.
    ofSetColor(255, 255, 255);
    TRiconPlay.draw(511 + 107 * playingCell[gridA].column, 44 + 74 * playingCell[gridA].row);
    TRiconPlay.draw(511 + 107 * playingCell[gridB].column, 380 + 74 * playingCell[gridB].row);
    TRiconPlay.draw(511 + 107 * playingSound[0], 565);
    TRiconPlay.draw(511 + 107 * playingSound[1], 676);
}

// Besides drawing the thumbnails, this pass calls idleMovie() on all players, which lets them take
// in new frames. drawTramovaOutput calls play() and draw() but not idleMovie(), so the large
// picture depends on this pass too.
void testApp::drawTramovaGrids() {
    glDisable(GL_BLEND);
    ofSetColor(255, 255, 255);
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < GridARows; ++r) {
            ofVideoPlayer& player = gridAPlayers[c * GridARows + r];
            player.idleMovie();
            player.draw(513 + 107 * c, 52 + 76 * r, 64, 48);
        }
    }
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < GridBRows; ++r) {
            ofVideoPlayer& player = gridBPlayers[c * GridBRows + r];
            player.idleMovie();
            player.draw(513 + 107 * c, 389 + 74 * r, 64, 48);
        }
    }
}

// Grid A is drawn first and grid B is blended over it, so the order decides the mix. Switching a
// grid off stops its drawing and its play() calls here, while the positions are still pushed.
void testApp::drawTramovaOutput() {
    const bool preview = previewMonitor == 1;
    if (gridOn[gridA] == 1) {
        if (ofVideoPlayer* clip = gridPlayingClip(gridA)) {
            clip->play();  // every frame, loaded or not
            if (gridAlpha[gridA] == 1.0f) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);  // no function set: the one in force stays
            }
            glColor4f(1, 1, 1, gridAlpha[gridA]);
            clip->draw(OutputLeft, 0, outputWidth, outputHeight);
            if (preview) clip->draw(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
        }
    }
    if (gridOn[gridB] == 1 && cellLoaded(*this, gridB, playingCell[gridB].column, playingCell[gridB].row)) {
        if (ofVideoPlayer* clip = gridPlayingClip(gridB)) {
            clip->play();
            applyBlendMode(gridBBlendMode, CameraVariant);
            glColor4f(1, 1, 1, gridAlpha[gridB]);
            clip->draw(OutputLeft, 0, outputWidth, outputHeight);
            if (preview) clip->draw(PreviewX, PreviewY, PreviewWidth, PreviewHeight);
            // Blending is switched off again so that grid B's mode does not carry over into the
            // marks below.
            glDisable(GL_BLEND);
        }
    }
    pushTramovaPositions();

    // Marks of the columns whose next row is fixed.
    ofSetColor(0, 255, 0);
    ofFill();
    for (int c = 0; c < Columns; ++c) {
        // The centre follows the cell: column 1 with row 2 fixed gives x = 509 + 107 = 616 and y =
        // 77 + 150 = 227.
        if (fixedNextRow[c] != -1) ofCircle(509 + 107 * c, 77 + 75 * fixedNextRow[c], 4);
    }
}

// Pauses the whole grid, not just the playing cell, because loadCellClip starts a grid A clip at
// once and so another cell may be running.
void testApp::pauseGridA() {
    for (ofVideoPlayer& player : gridAPlayers) player.setPaused(true);
}

void testApp::pauseGridB() {
    for (ofVideoPlayer& player : gridBPlayers) player.setPaused(true);
}

// Column and row are stored unchecked. The loaders test the cursor's range before they use it as
// an index.
void testApp::selectTramovaCell(int group, int column, int row) {
    if (group < gridA || group > soundGroup) return;
    tramovaFocus = group;
    tramovaCursor[group].column = column;
    tramovaCursor[group].row = row;
}

// The target is the cursor cell of the focused grid, so focus and cursor must be set before the
// call. With the focus on the sounds nothing happens.
void testApp::loadCellClip(const std::string& path) {
    if (tramovaFocus != gridA && tramovaFocus != gridB) return;
    const int grid = tramovaFocus;
    const int rows = grid == gridA ? GridARows : GridBRows;
    const TramovaCell& cursor = tramovaCursor[grid];
    if (!validColumn(cursor.column) || cursor.row < 0 || cursor.row >= rows) return;
    const int cell = cursor.column * rows + cursor.row;
    ofVideoPlayer* player = gridPlayer(grid, cell);
    if (!player) return;
    player->loadMovie(path);
    player->setSpeed(1.0f);  // 1.0, not the grid speed
    if (grid == gridA) {
        player->idleMovie();
        player->play();  // plays at once, even when the cell is not the playing cell
        player->setPosition(0.001f);
        player->setVolume(gridClipVolume(*this, gridA));
    } else {
        player->setVolume(gridClipVolume(*this, gridB));
        player->setPosition(0.001f);  // stays paused until it is the playing cell
    }
    // Only a clip that opened marks the cell loaded; a failed load leaves the cell as it was,
    // so the grid never waits on a clip that has no position.
    if (player->isLoaded()) cellState[(grid == gridA ? 0 : 20) + cell] = 1;
}

// Uses the sound cursor whatever group has the focus.
void testApp::loadCellSound(const std::string& path) {
    const TramovaCell& cursor = tramovaCursor[soundGroup];
    if (cursor.row < 0 || cursor.row > 1 || cursor.column < 0 || cursor.column > 4) return;
    ofSoundPlayer& sound = audioRowPlayers[cursor.row][cursor.column];
    sound.loadSound(path, false);
    if (sound.isLoaded()) soundState[cursor.row][cursor.column] = 1;  // a failed load leaves the state as it was
    // Gets a row going when its first slot is filled while the row stands at slot 0. Sounds loaded
    // into other slots wait until advanceRow or cueRowSound reaches them.
    if (playingSound[cursor.row] == 0 && cursor.column == 0) {
        sound.play();
        sound.setVolume(rowSoundVolume(*this, cursor.row));
    }
}

// Makes the cell the playing one without rewinding or starting it; drawTramovaOutput plays it on
// from where its clip stands. Column and row are not checked here, but a cell outside the grid
// yields no clip in gridPlayingClip, so the grid shows nothing and does not advance.
void testApp::cueGridCell(int grid, int column, int row) {
    if (grid == gridA) {
        pauseGridA();
    } else if (grid == gridB) {
        pauseGridB();
    } else {
        return;
    }
    tramovaFocus = grid;
    tramovaCursor[grid].column = column;
    tramovaCursor[grid].row = row;
    playingCell[grid].column = column;
    playingCell[grid].row = row;
}

void testApp::cueRowSound(int row, int index) {
    if ((row != 1 && row != 2) || index < 0 || index > 4) return;
    const int r = row - 1;
    // The stop comes before playingSound[r] changes, while the row still refers to the old sound.
    if (ofSoundPlayer* current = rowPlayingSound(r)) current->stop();
    tramovaFocus = soundGroup;
    tramovaCursor[soundGroup].column = index;
    tramovaCursor[soundGroup].row = r;
    playingSound[r] = index;
    ofSoundPlayer& sound = audioRowPlayers[r][index];
    sound.play();  // an empty sound plays nothing
    sound.setVolume(rowSoundVolume(*this, r));
}

// A column that already has a fixed row is cleared whichever row is passed: with row 2 fixed, a
// call with row 0 gives -1, and a second call is needed to fix row 0.
void testApp::toggleFixedNextRow(int column, int row) {
    if (!validColumn(column)) return;
    fixedNextRow[column] = fixedNextRow[column] == -1 ? row : -1;
}

// Moves the playing cell to the cursor's column but keeps its row: in grid B, playing at column 0,
// row 1 with the cursor at column 3, row 0 leads to column 3, row 1. In grid A the cursor's own
// row also jumps to the column's fixed row, or to 0.
void testApp::startCursorColumn() {
    if (tramovaFocus == gridA) {
        playingCell[gridA].column = tramovaCursor[gridA].column;
        const int column = tramovaCursor[gridA].column;
        const int fixed = validColumn(column) ? fixedNextRow[column] : -1;
        tramovaCursor[gridA].row = fixed == -1 ? 0 : fixed;
        pauseGridA();
    } else if (tramovaFocus == gridB) {
        playingCell[gridB].column = tramovaCursor[gridB].column;
        pauseGridB();
    }
}

void testApp::toggleFocusedGrid() {
    // The sound group is left out because gridOn has entries for the two grids alone.
    if (tramovaFocus == gridA || tramovaFocus == gridB) gridOn[tramovaFocus] = -gridOn[tramovaFocus];
}

// The groups are stacked as grid A, grid B, sounds, and moving past a top or bottom row passes the
// focus to the neighbour in the same column. Left and right stop at columns 0 and 4 instead of
// wrapping as the sequencer does.
void testApp::moveTramovaCursor(int direction) {
    if (tramovaFocus < gridA || tramovaFocus > soundGroup) return;
    TramovaCell& cursor = tramovaCursor[tramovaFocus];
    if (direction == OF_KEY_LEFT) {
        if (cursor.column > 0) cursor.column -= 1;
    } else if (direction == OF_KEY_RIGHT) {
        if (cursor.column < 4) cursor.column += 1;
    } else if (direction == OF_KEY_UP) {
        if (tramovaFocus == gridA) {
            if (cursor.row > 0) cursor.row -= 1;
        } else if (tramovaFocus == gridB) {
            if (cursor.row == 1) {
                cursor.row = 0;
            } else if (cursor.row == 0) {
                tramovaFocus = gridA;
                // cursor still refers to grid B's cursor after the focus has changed, so its
                // column can be copied. The row is set to 3, the row of grid A next to grid B.
                tramovaCursor[gridA].column = cursor.column;
                tramovaCursor[gridA].row = 3;
            }
        } else {
            if (cursor.row == 1) {
                cursor.row = 0;
            } else if (cursor.row == 0) {
                tramovaFocus = gridB;
                tramovaCursor[gridB].column = cursor.column;  // its row stays
            }
        }
    } else if (direction == OF_KEY_DOWN) {
        if (tramovaFocus == gridA) {
            if (cursor.row < 3) {
                cursor.row += 1;
            } else if (cursor.row == 3) {
                tramovaFocus = gridB;
                // Grid B's row is kept from its last use, so the cursor may arrive on row 1, and
                // the next step down then goes straight to the sounds.
                tramovaCursor[gridB].column = cursor.column;
            }
        } else if (tramovaFocus == gridB) {
            if (cursor.row == 0) {
                cursor.row = 1;
            } else if (cursor.row == 1) {
                tramovaFocus = soundGroup;
                tramovaCursor[soundGroup].column = cursor.column;
            }
        } else {
            // The second sound row is the bottom of the screen, so further steps down leave the
            // cursor there.
            cursor.row = 1;
        }
    }
}
