// Shifting and turning the piece in the hand.
#include "game/game.h"

#include <cstring>

namespace game {

// One entry per cell of the 7 by 7 window centred on the cursor, row by row.
// A cell at (u, v) from the cursor moves to (-v, u), a clockwise quarter turn
// on screen: TurnDx[7g + h] = 6 - g - h, TurnDy[7g + h] = h - g.
// clang-format off
const Int TurnDx[49] = {
     6,  5,  4,  3,  2,  1,  0,
     5,  4,  3,  2,  1,  0, -1,
     4,  3,  2,  1,  0, -1, -2,
     3,  2,  1,  0, -1, -2, -3,
     2,  1,  0, -1, -2, -3, -4,
     1,  0, -1, -2, -3, -4, -5,
     0, -1, -2, -3, -4, -5, -6,
};
const Int TurnDy[49] = {
     0,  1,  2,  3,  4,  5,  6,
    -1,  0,  1,  2,  3,  4,  5,
    -2, -1,  0,  1,  2,  3,  4,
    -3, -2, -1,  0,  1,  2,  3,
    -4, -3, -2, -1,  0,  1,  2,
    -5, -4, -3, -2, -1,  0,  1,
    -6, -5, -4, -3, -2, -1,  0,
};
// clang-format on

namespace {
// The new hand is built here first so a refused move leaves Hand untouched.
Int Scratch[GridW][GridH];
}  // namespace

void ShiftHand(Int dx, Int dy, Int tx, Int ty) {
  std::memset(Scratch, 0, sizeof Scratch);

  // Placed pieces never block a shift; only the frame does.
  Int blocked = 0;
  for (Int y = PlayTop; y <= PlayBottom; ++y) {
    for (Int x = PlayLeft; x <= PlayRight; ++x) {
      if (Hand[x][y] == Selected && Board[x + dx][y + dy] == Wall) blocked = blocked + 1;
    }
  }
  if (blocked != 0) return;

  CursorX = tx;
  CursorY = ty;
  for (Int y = PlayTop; y <= PlayBottom; ++y) {
    for (Int x = PlayLeft; x <= PlayRight; ++x) {
      if (Hand[x][y] == Selected) {
        Hand[x][y] = 0;
        Scratch[x + dx][y + dy] = Selected;
      }
    }
  }
  for (Int y = PlayTop; y <= PlayBottom; ++y) {
    for (Int x = PlayLeft; x <= PlayRight; ++x) {
      if (Scratch[x][y] == Selected) Hand[x][y] = Selected;
    }
  }
}

void TurnHand() {
  std::memset(Scratch, 0, sizeof Scratch);
  const Int ox = CursorX - 3;
  const Int oy = CursorY - 3;
  bool failed = false;

  for (Int g = 0; g <= 6; ++g) {
    for (Int h = 0; h <= 6; ++h) {
      const Int k = 7 * g + h;
      const Int cx = ox + h;
      const Int cy = oy + g;
      if (cx < PlayLeft || cx > PlayRight || cy < PlayTop || cy > PlayBottom) continue;
      if (Hand[cx][cy] != Selected) continue;
      const Int nx = cx + TurnDx[k];
      const Int ny = cy + TurnDy[k];
      if (nx < PlayLeft || nx > PlayRight || ny < PlayTop || ny > PlayBottom) {
        failed = true;
      } else {
        Scratch[nx][ny] = Selected;
      }
    }
  }
  if (failed) return;

  for (Int y = PlayTop; y <= PlayBottom; ++y) {
    for (Int x = PlayLeft; x <= PlayRight; ++x) Hand[x][y] = Scratch[x][y];
  }
}

}  // namespace game
