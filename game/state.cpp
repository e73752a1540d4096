// Game state, the shared tables and the new-game reset.
#include "game/game.h"

#include <cstring>

namespace game {

#define TILVORNADE_DEFINE_STATE(name, extent) Int name extent = {};
TILVORNADE_GAME_STATE(TILVORNADE_DEFINE_STATE)
#undef TILVORNADE_DEFINE_STATE

//                           ...  16 left  17 up  18 right  19 down
const Int DirDx[DirDown + 1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, +1, 0};
const Int DirDy[DirDown + 1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, +1};

// One text row per board row; a character's value is its code minus '0',
// so '0' is an empty cell and ';' is a wall.
const char* const BoardRows[GridH] = {
    ";;;;;;;",  //
    ";00000;",  //
    ";00000;",  //
    ";00000;",  //
    ";00000;",  //
    ";00000;",  //
    ";00000;",  //
    ";00000;",  //
    ";00000;",  //
    ";;;;;;;",  //
};

void ZeroGameState() {
  ForEachStateVariable(
      [](const char*, auto& variable) { std::memset(&variable, 0, sizeof variable); });
}

void NewGame() {
  Scene = ScenePlay;
  Holding = 0;
  CursorX = 3;
  CursorY = 4;
  Selected = 1;
  Mode = ModeMove;
  Mirror = 0;

  // Entry 0 belongs to no piece and is left alone.
  for (Int p = 1; p <= PieceCount; ++p) StockOut[p] = 0;

  for (Int y = PlayTop; y <= PlayBottom; ++y) {
    for (Int x = PlayLeft; x <= PlayRight; ++x) {
      Board[x][y] = 0;
      Hand[x][y] = 0;
    }
  }

  for (Int y = 0; y < GridH; ++y) {
    for (Int x = 0; x < GridW; ++x) Board[x][y] = BoardRows[y][x] - 48;
  }
  // LastDir is deliberately kept: it only ever describes the key in hand.
}

}  // namespace game
