// Play by pointer (mouse, touch, pen): each gesture is turned into the keys
// a player would have pressed, and every one of them goes through
// HandleKey. The pointer reads the game state to choose its next key and
// never writes it, so every state it reaches is one the keys reach too.
// Where on the screen a point lies is the view's business (view/layout.h);
// this file only knows what lies there.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace game {

// What lies under the pointer.
enum class TSpotKind {
  Outside,      // outside the frame
  Nowhere,      // inside the frame, on nothing that acts
  Board,        // the board, its green frame included: Cell is the playing cell
  StockSlot,    // a stock slot: Piece is the piece that belongs there
  StockColumn,  // a stock column beside the slots
  ModeLabel,    // the mode label, bottom left: acts as Z
  TurnLabel,    // the turn/mirror label, bottom right: acts as X
};

struct TSpot {
  TSpotKind Kind = TSpotKind::Outside;
  Int CellX = 0, CellY = 0;  // Board only: 1..5, 1..8
  Int Piece = 0;             // StockSlot only: 1..10
};

// Where each key the pointer chooses goes: HandleKey, and whatever the caller
// also wants to see of it.
using TKeyPress = void (*)(std::uint16_t code);

// How far (frame pixels, in x or in y) a press may wander and still be a tap.
inline constexpr int TapSlop = 8;
// Windows' wheel units in one notch.
inline constexpr int WheelNotch = 120;

// The gesture in progress. One primary press at a time; the secondary button
// and the wheel act on their own. Each call returns how many keys it pressed,
// so the caller draws once after a gesture however many it took.
class TPointer {
 public:
  explicit TPointer(TKeyPress press) : press_(press) {}

  // The primary button (or the first finger) at frame pixel (x, y).
  int PrimaryDown(const TSpot& spot, int x, int y);
  int Move(const TSpot& spot, int x, int y);
  int PrimaryUp(const TSpot& spot);
  // The secondary button's press; its release does nothing.
  int SecondaryDown(const TSpot& spot);
  // `delta` in WheelNotch units, positive away from the player.
  int Wheel(const TSpot& spot, int delta);

  // After a key from the keyboard, with Holding as it was before it: keys
  // that take a piece out, lift or return one during a drag leave the new
  // hand under the pointer.
  void AfterKey(Int holdingBefore);

  bool Pressed() const { return active_; }
  bool Dragging() const { return active_ && dragging_; }

 private:
  // Key steps.
  void Key(std::uint16_t code);
  void ToMode(Int mode);
  void ToCell(Int x, Int y);
  void ToStock(Int piece);
  // Take-out of `piece`, which is in the stock, by the keys; `mirrored`
  // turns the mirror on first.
  void TakeOutPiece(Int piece, bool mirrored);
  // The hand's piece, or 0: what a move compares with to see that keys
  // changed the hand during the drag.
  static Int HandPiece() { return Holding == 1 ? Selected : 0; }
  void Follow(const TSpot& spot);

  TKeyPress press_;
  int pressed_ = 0;  // keys pressed by the call in progress

  // The primary press.
  bool active_ = false;
  bool finished_ = false;  // the press acted once; nothing more until release
  bool dragging_ = false;
  bool canDrag_ = false;
  bool onBoard_ = false;       // it began on the board
  bool pickedUp_ = false;      // it picked the hand's piece up
  bool waitForBoard_ = false;  // taken from the stock, not yet over the board
  bool haveTarget_ = false;
  bool handChanged_ = false;  // by keys from the keyboard, since the last move
  int startX_ = 0, startY_ = 0;
  Int scene_ = 0;
  Int offsetX_ = 0, offsetY_ = 0;  // cursor minus pointer cell
  Int handPiece_ = 0;
  Int targetX_ = 0, targetY_ = 0;  // the last cell gone to

  int wheel_ = 0;  // parts of a notch not yet turned
};

}  // namespace game
