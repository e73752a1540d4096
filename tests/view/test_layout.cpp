// What lies under each frame pixel: the regions the pointer acts on, at
// their edges, as the renderer draws them.
#include <gtest/gtest.h>

#include "game/game.h"
#include "view/facts.h"
#include "view/layout.h"

namespace {

using game::TSpotKind;

struct Case {
  int x, y;
  TSpotKind kind;
  int cellX = 0, cellY = 0, piece = 0;
};

TEST(SpotAtTest, EdgesOfEveryRegion) {
  const Case cases[] = {
      // Outside the frame.
      {-1, 100, TSpotKind::Outside},
      {100, -1, TSpotKind::Outside},
      {view::FrameWidth, 100, TSpotKind::Outside},
      {100, view::FrameHeight, TSpotKind::Outside},
      // The board: its green frame is the nearest playing cell.
      {84, 30, TSpotKind::Board, 1, 1},
      {89, 35, TSpotKind::Board, 1, 1},
      {90, 36, TSpotKind::Board, 1, 1},
      {125, 71, TSpotKind::Board, 1, 1},
      {126, 72, TSpotKind::Board, 2, 2},
      {269, 323, TSpotKind::Board, 5, 8},
      {275, 329, TSpotKind::Board, 5, 8},
      {180, 200, TSpotKind::Board, 3, 5},
      {83, 100, TSpotKind::Nowhere},
      {276, 100, TSpotKind::Nowhere},
      {180, 29, TSpotKind::Nowhere},
      {180, 330, TSpotKind::Nowhere},
      {180, 359, TSpotKind::Nowhere},
      // The strips between the stock columns and the board.
      {54, 50, TSpotKind::Nowhere},
      {305, 50, TSpotKind::Nowhere},
      // Stock slots: left pieces 1..5, right 6..10.
      {18, 36, TSpotKind::StockSlot, 0, 0, 1},
      {53, 71, TSpotKind::StockSlot, 0, 0, 1},
      {18, 99, TSpotKind::StockSlot, 0, 0, 2},
      {30, 288, TSpotKind::StockSlot, 0, 0, 5},
      {53, 323, TSpotKind::StockSlot, 0, 0, 5},
      {306, 36, TSpotKind::StockSlot, 0, 0, 6},
      {341, 323, TSpotKind::StockSlot, 0, 0, 10},
      {320, 170, TSpotKind::StockSlot, 0, 0, 8},
      // The columns around the slots.
      {17, 50, TSpotKind::StockColumn},
      {0, 0, TSpotKind::StockColumn},
      {30, 35, TSpotKind::StockColumn},
      {30, 72, TSpotKind::StockColumn},
      {30, 98, TSpotKind::StockColumn},
      {30, 324, TSpotKind::StockColumn},
      {30, 359, TSpotKind::StockColumn},
      {342, 50, TSpotKind::StockColumn},
      {359, 359, TSpotKind::StockColumn},
      // The labels, the whole bottom row.
      {0, 360, TSpotKind::ModeLabel},
      {179, 395, TSpotKind::ModeLabel},
      {180, 360, TSpotKind::TurnLabel},
      {359, 395, TSpotKind::TurnLabel},
  };
  for (const Case& c : cases) {
    const game::TSpot spot = view::SpotAt(c.x, c.y);
    EXPECT_EQ(spot.Kind, c.kind) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(spot.CellX, c.cellX) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(spot.CellY, c.cellY) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(spot.Piece, c.piece) << "(" << c.x << ", " << c.y << ")";
  }
}

// Every pixel of a cell's square is that cell: the squares tile the playing
// area exactly as the renderer places them.
TEST(SpotAtTest, EveryPixelOfACellIsThatCell) {
  for (int cy = game::PlayTop; cy <= game::PlayBottom; ++cy) {
    for (int cx = game::PlayLeft; cx <= game::PlayRight; ++cx) {
      for (int dy = 0; dy < 36; ++dy) {
        for (int dx = 0; dx < 36; ++dx) {
          const game::TSpot spot = view::SpotAt(36 * cx + 54 + dx, 36 * cy + dy);
          ASSERT_EQ(spot.Kind, TSpotKind::Board);
          ASSERT_EQ(spot.CellX, cx);
          ASSERT_EQ(spot.CellY, cy);
        }
      }
    }
  }
}

}  // namespace
