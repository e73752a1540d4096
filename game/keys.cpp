// The key command table: every key press enters the game here.
#include "game/game.h"

namespace game {

void HandleKey(std::uint16_t code) {
  // Stage 1: by exact code. The Enter rows are alternatives picked once on the
  // state as it is now, so a lift is never followed by a put-down.
  switch (code) {
    case KeyEnter:
      if (Scene == SceneTitle) {
        NewGame();
      } else if (Scene == ScenePlay) {
        if (Mode == ModeMove) {
          if (Holding == 0) {
            const Int v = Board[CursorX][CursorY];
            if (v >= 1) {
              Selected = v;
              ToggleHold();
            }
          } else {
            ToggleHold();
          }
        } else if (Mode == ModeTakeOut) {
          TakeOut();
        } else if (Mode == ModeStore) {
          ToggleHold();
        }
      } else if (Scene == SceneClear) {
        Scene = SceneTitle;
      }
      break;
    case KeyLeft:
      LastDir = DirLeft;
      ArrowStep();
      break;
    case KeyUp:
      LastDir = DirUp;
      ArrowStep();
      break;
    case KeyRight:
      LastDir = DirRight;
      ArrowStep();
      break;
    case KeyDown:
      LastDir = DirDown;
      ArrowStep();
      break;
    case Key0:
    case KeyNumpad0:
      Scene = SceneTitle;
      break;
    default:
      break;
  }

  // Stage 2: Z (or F11).
  if ((code == KeyZ || code == KeyF11) && Scene == ScenePlay) {
    if (Holding == 0) {
      CycleMode();
    } else {
      ReturnHand();
    }
  }

  // Stage 3: X (or F9).
  if (code == KeyX || code == KeyF9) {
    if (Scene == ScenePlay && Holding == 0 && Mode == ModeTakeOut) {
      Mirror = 1 - Mirror;
    } else if (Scene == ScenePlay && Holding == 1) {
      TurnHand();
    }
  }
}

void ArrowStep() {
  if (Scene != ScenePlay) return;

  if (Mode == ModeTakeOut) {
    // Choosing a stock piece: step first, then test, at most once a piece.
    for (Int i = 0; i < PieceCount; ++i) {
      if (LastDir == DirUp) {
        Selected = Selected - 1;
        if (Selected < 1) Selected = PieceCount;
      }
      if (LastDir == DirDown) {
        Selected = Selected + 1;
        if (Selected > PieceCount) Selected = 1;
      }
      if (StockOut[Selected] == 0) break;
    }
    return;
  }

  const Int tx = CursorX + DirDx[LastDir];
  const Int ty = CursorY + DirDy[LastDir];
  if (tx < PlayLeft || tx > PlayRight || ty < PlayTop || ty > PlayBottom) return;

  if (Holding == 0) {
    CursorX = tx;
    CursorY = ty;
    return;
  }
  ShiftHand(DirDx[LastDir], DirDy[LastDir], tx, ty);
}

void CycleMode() {
  Mode = Mode + 1;
  if (Mode > ModeStore) {
    Mode = ModeMove;
    Mirror = 0;
  }
  if (Mode == ModeTakeOut) NextInStock();
}

void NextInStock() {
  // Test first, then step: stays on a piece that is still in the stock.
  Int counter = 0;
  while (StockOut[Selected] != 0) {
    Selected = Selected + 1;
    if (Selected > PieceCount) Selected = 1;
    counter = counter + 1;
    if (counter == PieceCount) break;
  }
}

}  // namespace game
