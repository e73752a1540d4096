// Piece lifecycle: stock -> hand -> board and back.
#include "game/game.h"

namespace game {

// Masks are written row 0 then row 1, columns f = 0..3 left to right. Row 0
// column 1 is filled in every mask: that cell lands under the cursor. Pieces k
// and k + 5 share a shape; only L and Z differ when mirrored.
const Int ShapeNormal[PieceCount + 1][2][4] = {
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // (no piece)
    {{1, 1, 1, 1}, {0, 0, 0, 0}},  // 1 I
    {{1, 1, 0, 0}, {1, 1, 0, 0}},  // 2 O
    {{1, 1, 1, 0}, {1, 0, 0, 0}},  // 3 L
    {{1, 1, 0, 0}, {0, 1, 1, 0}},  // 4 Z
    {{1, 1, 1, 0}, {0, 1, 0, 0}},  // 5 T
    {{1, 1, 1, 1}, {0, 0, 0, 0}},  // 6 I
    {{1, 1, 0, 0}, {1, 1, 0, 0}},  // 7 O
    {{1, 1, 1, 0}, {1, 0, 0, 0}},  // 8 L
    {{1, 1, 0, 0}, {0, 1, 1, 0}},  // 9 Z
    {{1, 1, 1, 0}, {0, 1, 0, 0}},  // 10 T
};

const Int ShapeMirror[PieceCount + 1][2][4] = {
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // (no piece)
    {{1, 1, 1, 1}, {0, 0, 0, 0}},  // 1 I
    {{1, 1, 0, 0}, {1, 1, 0, 0}},  // 2 O
    {{1, 1, 1, 0}, {0, 0, 1, 0}},  // 3 L, mirrored
    {{0, 1, 1, 0}, {1, 1, 0, 0}},  // 4 Z, mirrored
    {{1, 1, 1, 0}, {0, 1, 0, 0}},  // 5 T
    {{1, 1, 1, 1}, {0, 0, 0, 0}},  // 6 I
    {{1, 1, 0, 0}, {1, 1, 0, 0}},  // 7 O
    {{1, 1, 1, 0}, {0, 0, 1, 0}},  // 8 L, mirrored
    {{0, 1, 1, 0}, {1, 1, 0, 0}},  // 9 Z, mirrored
    {{1, 1, 1, 0}, {0, 1, 0, 0}},  // 10 T
};

void TakeOut() {
  if (StockOut[Selected] != 0) return;

  StockOut[Selected] = 1;
  Holding = 0;
  CursorX = 3;
  CursorY = 4;

  // The hand is empty whenever nothing is held, and the board is not
  // consulted: a new piece may float over placed ones.
  const Int(&mask)[2][4] = Mirror == 0 ? ShapeNormal[Selected] : ShapeMirror[Selected];
  for (Int e = 0; e <= 1; ++e) {
    for (Int f = 0; f <= 3; ++f) {
      if (mask[e][f] == 1) Hand[CursorX - 1 + f][CursorY + e] = Selected;
    }
  }

  Mirror = 0;
  ToggleHold();
}

void ToggleHold() {
  Holding = 1 - Holding;

  if (Mode == ModeStore) {
    const Int v = Board[CursorX][CursorY];
    for (Int y = PlayTop; y <= PlayBottom; ++y) {
      for (Int x = PlayLeft; x <= PlayRight; ++x) {
        if (Board[x][y] == v) Board[x][y] = 0;
      }
    }
    Holding = 0;
    StockOut[v] = 0;
  } else if (Mode == ModeMove && Holding == 1) {
    // Lift: the piece keeps its orientation and the cursor stays on it.
    for (Int y = PlayTop; y <= PlayBottom; ++y) {
      for (Int x = PlayLeft; x <= PlayRight; ++x) {
        if (Board[x][y] == Selected) {
          Board[x][y] = 0;
          Hand[x][y] = Selected;
        }
      }
    }
  } else if (Mode == ModeMove && Holding == 0) {
    // Put down, but only where no placed piece lies under the hand.
    Int overlap = 0;
    for (Int y = PlayTop; y <= PlayBottom; ++y) {
      for (Int x = PlayLeft; x <= PlayRight; ++x) {
        if (Hand[x][y] == Selected && Board[x][y] > 0) overlap = overlap + 1;
      }
    }
    if (overlap != 0) {
      Holding = 1;
      return;
    }
    Holding = 0;
    Int empty = 0;
    for (Int y = PlayTop; y <= PlayBottom; ++y) {
      for (Int x = PlayLeft; x <= PlayRight; ++x) {
        if (Hand[x][y] == Selected) {
          Hand[x][y] = 0;
          Board[x][y] = Selected;
        }
      }
    }
    for (Int y = PlayTop; y <= PlayBottom; ++y) {
      for (Int x = PlayLeft; x <= PlayRight; ++x) {
        if (Board[x][y] == 0) empty = empty + 1;
      }
    }
    if (empty == 0) Scene = SceneClear;
  } else if (Mode == ModeTakeOut) {
    Holding = 1;
    Mode = ModeMove;
  }
}

void ReturnHand() {
  StockOut[Selected] = 0;
  Holding = 0;
  for (Int y = PlayTop; y <= PlayBottom; ++y) {
    for (Int x = PlayLeft; x <= PlayRight; ++x) Hand[x][y] = 0;
  }
}

}  // namespace game
