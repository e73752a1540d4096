#include "view/layout.h"

#include <algorithm>

#include "view/facts.h"
#include "view/tiles.h"

namespace view {

namespace {

// Floor division, for points left of or above the frame.
constexpr int FloorDiv(int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

// A stock column reaches from the frame's edge to its slots' far side; the
// strips between it and the board belong to neither.
constexpr int LeftStockRight = LeftStockX + TileSize;
constexpr int RightStockLeft = RightStockX;
constexpr int SlotPitch = SlotTop(1) - SlotTop(0);
constexpr int KindCount = game::PieceCount / 2;

}  // namespace

game::TSpot SpotAt(int x, int y) {
  using game::TSpotKind;
  game::TSpot spot;
  if (x < 0 || y < 0 || x >= FrameWidth || y >= FrameHeight) return spot;
  if (y >= LabelTop) {
    spot.Kind = x < FrameWidth / 2 ? TSpotKind::ModeLabel : TSpotKind::TurnLabel;
    return spot;
  }
  if (x >= BoardLeft && x < BoardRight && y >= BoardTop && y < BoardBottom) {
    spot.Kind = TSpotKind::Board;
    spot.CellX = std::clamp(FloorDiv(x - CellLeft(0), TileSize), game::PlayLeft, game::PlayRight);
    spot.CellY = std::clamp(FloorDiv(y, TileSize), game::PlayTop, game::PlayBottom);
    return spot;
  }
  const bool left = x < LeftStockRight, right = x >= RightStockLeft;
  if (!left && !right) {
    spot.Kind = TSpotKind::Nowhere;
    return spot;
  }
  spot.Kind = TSpotKind::StockColumn;
  const int slotX = left ? LeftStockX : RightStockX;
  const int n = FloorDiv(y - SlotTop(0), SlotPitch);
  if (x >= slotX && x < slotX + TileSize && n >= 0 && n < KindCount && y < SlotTop(n) + TileSize) {
    spot.Kind = TSpotKind::StockSlot;
    spot.Piece = n + 1 + (right ? KindCount : 0);
  }
  return spot;
}

}  // namespace view
