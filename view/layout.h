// Where the frame's parts lie, for the pointer: the board, the stock slots
// and columns, the labels, as the renderer draws them.
#pragma once

#include "game/pointer.h"
#include "view/tiles.h"

namespace view {

// A board cell is one tile; cell (x, y) has its top-left pixel here.
constexpr int CellLeft(int x) { return TileSize * x + 54; }
constexpr int CellTop(int y) { return TileSize * y; }

// The green frame around the playing area, and the playing area itself.
inline constexpr int BoardLeft = 84, BoardTop = 30, BoardRight = 276, BoardBottom = 330;
inline constexpr int PlayAreaLeft = 90, PlayAreaTop = 36, PlayAreaRight = 270, PlayAreaBottom = 324;

// Stock slot n (0..4) of each column has its top-left pixel at
// (LeftStockX or RightStockX, SlotTop(n)).
inline constexpr int LeftStockX = 18, RightStockX = 306;
constexpr int SlotTop(int n) { return 63 * n + 36; }

// The labels' row: the mode label at the left, the turn/mirror label at
// MirrorLabelX.
inline constexpr int LabelTop = 360;
inline constexpr int MirrorLabelX = 290;

// What lies under frame pixel (x, y). Over the board (its green frame
// included) the cell is the playing cell under the point, or the nearest
// one on the frame. The strips between the stock columns and the board lie
// on nothing, so a drag that overshoots the board still puts its piece down.
game::TSpot SpotAt(int x, int y);

}  // namespace view
