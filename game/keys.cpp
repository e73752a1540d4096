// The key command table: every key press enters the game here.
#include "game/game.h"

namespace game {

namespace {

// Enter: the rows are alternatives picked once on the state as it is now,
// so a lift is never followed by a put-down.
void EnterKey() {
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
}

void ArrowKey(Int direction) {
  LastDir = direction;
  ArrowStep();
}

// Z (or F11): the next mode, or the held piece back to the stock.
void ZKey() {
  if (Scene != ScenePlay) return;
  if (Holding == 0) {
    CycleMode();
  } else {
    ReturnHand();
  }
}

// X (or F9): the mirror choice while taking out, a turn while holding.
void XKey() {
  if (Scene == ScenePlay && Holding == 0 && Mode == ModeTakeOut) {
    Mirror = 1 - Mirror;
  } else if (Scene == ScenePlay && Holding == 1) {
    TurnHand();
  }
}

}  // namespace

void HandleKey(std::uint16_t code) {
  // Three stages, each testing the code by itself: at most one acts.
  switch (code) {
    case KeyEnter:
      EnterKey();
      break;
    case KeyLeft:
      ArrowKey(DirLeft);
      break;
    case KeyUp:
      ArrowKey(DirUp);
      break;
    case KeyRight:
      ArrowKey(DirRight);
      break;
    case KeyDown:
      ArrowKey(DirDown);
      break;
    case Key0:
    case KeyNumpad0:
      Scene = SceneTitle;
      break;
    default:
      break;
  }
  if (code == KeyZ || code == KeyF11) ZKey();
  if (code == KeyX || code == KeyF9) XKey();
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
