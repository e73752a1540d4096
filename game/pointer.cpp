// Pointer gestures as key presses.
#include "game/pointer.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

// The piece one arrow press in take-out mode chooses from `from`: the same
// walk as ArrowStep's, on a copy, so the choice of direction reads the state
// and writes none of it.
Int ChoiceAfterPress(Int from, Int step) {
  Int selected = from;
  for (Int i = 0; i < PieceCount; ++i) {
    selected += step;
    if (selected < 1) selected = PieceCount;
    if (selected > PieceCount) selected = 1;
    if (StockOut[selected] == 0) break;
  }
  return selected;
}

// Presses of one arrow that bring the choice from `from` to `piece`, or
// PieceCount + 1 where they never do.
Int PressesTo(Int from, Int piece, Int step) {
  Int selected = from;
  for (Int presses = 1; presses <= PieceCount; ++presses) {
    selected = ChoiceAfterPress(selected, step);
    if (selected == piece) return presses;
  }
  return PieceCount + 1;
}

}  // namespace

void TPointer::Key(std::uint16_t code) {
  press_(code);
  ++pressed_;
}

void TPointer::ToMode(Int mode) {
  for (int i = 0; i < 2 && Mode != mode; ++i) Key(KeyZ);
}

void TPointer::ToCell(Int x, Int y) {
  // In take-out mode the arrows choose a stock piece instead.
  if (Holding == 0 && Mode == ModeTakeOut) return;
  for (Int i = 0; i < GridW && CursorX != x; ++i) {
    const Int before = CursorX;
    Key(x < CursorX ? KeyLeft : KeyRight);
    if (CursorX == before) break;  // a held piece stopped at the wall
  }
  for (Int i = 0; i < GridH && CursorY != y; ++i) {
    const Int before = CursorY;
    Key(y < CursorY ? KeyUp : KeyDown);
    if (CursorY == before) break;
  }
}

void TPointer::ToStock(Int piece) {
  if (Selected == piece) return;
  const Int down = PressesTo(Selected, piece, +1);
  const Int up = PressesTo(Selected, piece, -1);
  if (down > PieceCount && up > PieceCount) return;
  const bool goDown = down <= up;
  for (Int i = 0; i < (goDown ? down : up); ++i) Key(goDown ? KeyDown : KeyUp);
}

void TPointer::TakeOutPiece(Int piece, bool mirrored) {
  ToMode(ModeTakeOut);
  ToStock(piece);
  if (mirrored) {
    for (int i = 0; i < 2 && Mirror != 1; ++i) Key(KeyX);
  }
  Key(KeyEnter);
}

int TPointer::PrimaryDown(const TSpot& spot, int x, int y) {
  pressed_ = 0;
  if (active_) return 0;  // one press at a time
  active_ = true;
  finished_ = true;  // until the press is found to go on
  dragging_ = canDrag_ = onBoard_ = pickedUp_ = waitForBoard_ = haveTarget_ = handChanged_ = false;
  startX_ = x;
  startY_ = y;
  offsetX_ = offsetY_ = 0;
  scene_ = Scene;
  if (spot.Kind == TSpotKind::Outside) return 0;

  if (Scene != ScenePlay) {
    Key(KeyEnter);
    return pressed_;
  }
  const Int p = spot.Piece;
  switch (spot.Kind) {
    case TSpotKind::ModeLabel:
      Key(KeyZ);
      break;
    case TSpotKind::TurnLabel:
      Key(KeyX);
      break;
    case TSpotKind::Board: {
      const Int cx = spot.CellX, cy = spot.CellY;
      finished_ = false;
      canDrag_ = onBoard_ = true;
      if (Holding == 1) {
        if (Hand[cx][cy] > 0) {
          // Dragged by this cell: the piece keeps its place under the pointer.
          offsetX_ = CursorX - cx;
          offsetY_ = CursorY - cy;
        } else {
          ToCell(cx, cy);
        }
      } else if (Board[cx][cy] > 0) {
        if (Mode == ModeStore) {
          ToCell(cx, cy);
          Key(KeyEnter);
        } else {
          ToMode(ModeMove);
          ToCell(cx, cy);
          Key(KeyEnter);
          pickedUp_ = Holding == 1;
        }
      } else {
        if (Mode == ModeTakeOut) ToMode(ModeMove);
        ToCell(cx, cy);
      }
      haveTarget_ = true;
      targetX_ = cx + offsetX_;
      targetY_ = cy + offsetY_;
      break;
    }
    case TSpotKind::StockSlot:
      if (StockOut[p] != 0) {
        if (Holding == 1) Key(KeyZ);  // the held piece's own slot, or an empty one
        break;
      }
      if (Holding == 1) Key(KeyZ);  // a swap: this one back, that one out
      TakeOutPiece(p, false);
      if (Holding == 1) {
        finished_ = false;
        canDrag_ = pickedUp_ = waitForBoard_ = true;
      }
      break;
    case TSpotKind::StockColumn:
      if (Holding == 1) Key(KeyZ);
      break;
    default:
      break;
  }
  handPiece_ = HandPiece();
  return pressed_;
}

void TPointer::AfterKey(Int holdingBefore) {
  if (active_ && Holding != holdingBefore) handChanged_ = true;
}

void TPointer::Follow(const TSpot& spot) {
  if (handChanged_ || HandPiece() != handPiece_) {
    handChanged_ = false;
    // Keys took a piece out, lifted or returned one: the new hand is held
    // where the pointer is.
    handPiece_ = HandPiece();
    offsetX_ = offsetY_ = 0;
    haveTarget_ = false;
  }
  if (spot.Kind != TSpotKind::Board) return;
  if (Holding == 1) {
    if (waitForBoard_) {
      waitForBoard_ = false;
      offsetX_ = offsetY_ = 0;
      haveTarget_ = false;
    }
  } else if (!onBoard_ || Mode == ModeTakeOut) {
    return;
  }
  const Int tx = std::clamp(spot.CellX + offsetX_, PlayLeft, PlayRight);
  const Int ty = std::clamp(spot.CellY + offsetY_, PlayTop, PlayBottom);
  if (haveTarget_ && tx == targetX_ && ty == targetY_) return;
  haveTarget_ = true;
  targetX_ = tx;
  targetY_ = ty;
  ToCell(tx, ty);
}

int TPointer::Move(const TSpot& spot, int x, int y) {
  pressed_ = 0;
  if (!active_ || finished_) return 0;
  if (Scene != scene_) {
    finished_ = true;
    return 0;
  }
  if (!dragging_) {
    if (std::abs(x - startX_) <= TapSlop && std::abs(y - startY_) <= TapSlop) return 0;
    dragging_ = true;
  }
  if (canDrag_) Follow(spot);
  return pressed_;
}

int TPointer::PrimaryUp(const TSpot& spot) {
  pressed_ = 0;
  if (!active_) return 0;
  active_ = false;
  if (finished_ || Scene != scene_ || Holding != 1) return 0;
  if (!onBoard_ && !pickedUp_) return 0;
  // Tap a piece up, then tap where it goes.
  if (pickedUp_ && !dragging_) return 0;
  switch (spot.Kind) {
    case TSpotKind::StockSlot:
    case TSpotKind::StockColumn:
      Key(KeyZ);
      break;
    case TSpotKind::Board:
    case TSpotKind::Nowhere:
      Key(KeyEnter);
      break;
    default:
      break;  // outside the frame or on a label: the piece stays in the hand
  }
  return pressed_;
}

int TPointer::SecondaryDown(const TSpot& spot) {
  pressed_ = 0;
  if (Scene != ScenePlay) return 0;
  if (active_) {
    if (Holding == 1) Key(KeyX);
    return pressed_;
  }
  if (Holding == 1) {
    if (spot.Kind != TSpotKind::Outside) Key(KeyX);
  } else if (spot.Kind == TSpotKind::StockSlot && StockOut[spot.Piece] == 0) {
    TakeOutPiece(spot.Piece, true);
  }
  return pressed_;
}

int TPointer::Wheel(const TSpot& spot, int delta) {
  pressed_ = 0;
  if (Scene != ScenePlay || Holding != 1 || spot.Kind == TSpotKind::Outside) {
    wheel_ = 0;
    return 0;
  }
  const long long total = static_cast<long long>(wheel_) + delta;
  const long long notches = total / WheelNotch;
  wheel_ = static_cast<int>(total % WheelNotch);
  // A notch towards the player is three quarter turns, as the keys make it.
  long long turns = notches >= 0 ? notches : -3 * notches;
  // From the fourth turn on the hand either repeats itself or stands at a
  // refused turn, so a flood of notches ends where a few end.
  if (turns >= 8) turns = 4 + turns % 4;
  for (long long i = 0; i < turns; ++i) Key(KeyX);
  return pressed_;
}

}  // namespace game
