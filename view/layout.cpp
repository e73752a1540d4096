#include "view/layout.h"

#include <algorithm>

#include "view/facts.h"
#include "view/tiles.h"

namespace view {

namespace {

// Floor division, for points left of or above the frame.
constexpr int FloorDiv(int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

// The board with its green frame, the stock columns, and the label row, as
// DrawScreen draws them.
constexpr int BoardLeft = 84, BoardTop = 30, BoardRight = 276, BoardBottom = 330;
constexpr int CellOriginX = 54;  // cell x starts at TileSize * x + 54
constexpr int LeftStockRight = 54, RightStockLeft = 306;
constexpr int LeftSlotX = 18, RightSlotX = 306;
constexpr int SlotPitch = 63, SlotTop = 36;
constexpr int LabelTop = 360;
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
    spot.CellX = std::clamp(FloorDiv(x - CellOriginX, TileSize), game::PlayLeft, game::PlayRight);
    spot.CellY = std::clamp(FloorDiv(y, TileSize), game::PlayTop, game::PlayBottom);
    return spot;
  }
  const bool left = x < LeftStockRight, right = x >= RightStockLeft;
  if (!left && !right) {
    spot.Kind = TSpotKind::Nowhere;
    return spot;
  }
  spot.Kind = TSpotKind::StockColumn;
  const int slotX = left ? LeftSlotX : RightSlotX;
  const int n = FloorDiv(y - SlotTop, SlotPitch);
  if (x >= slotX && x < slotX + TileSize && n >= 0 && n < KindCount &&
      y < SlotPitch * n + SlotTop + TileSize) {
    spot.Kind = TSpotKind::StockSlot;
    spot.Piece = n + 1 + (right ? KindCount : 0);
  }
  return spot;
}

}  // namespace view
