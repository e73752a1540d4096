// Where the frame's parts lie, for the pointer: the board, the stock slots
// and columns, the labels, as the renderer draws them.
#pragma once

#include "game/pointer.h"

namespace view {

// What lies under frame pixel (x, y). Over the board (its green frame
// included) the cell is the playing cell under the point, or the nearest
// one on the frame. The strips between the stock columns and the board lie
// on nothing, so a drag that overshoots the board still puts its piece down.
game::TSpot SpotAt(int x, int y);

}  // namespace view
