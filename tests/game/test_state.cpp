// Start-up state and the new-game reset.
#include "support/fixture.h"

using namespace game;
using support::Snapshot;

TEST_F(GameTest, StartUpStateIsAllZero) {
  Snapshot s = Snapshot::Take();
  Snapshot zero{};
  EXPECT_TRUE(s == zero);
  EXPECT_EQ(Scene, SceneTitle);
}

TEST_F(GameTest, NewGameBuildsWallsAndEmptyPlayingArea) {
  StartGame();
  for (int y = 0; y < GridH; ++y) {
    for (int x = 0; x < GridW; ++x) {
      const bool frame = x == 0 || x == 6 || y == 0 || y == 9;
      EXPECT_EQ(Board[x][y], frame ? Wall : Empty) << "cell " << x << "," << y;
      EXPECT_EQ(Hand[x][y], 0);
    }
  }
  for (int p = 1; p <= PieceCount; ++p) EXPECT_EQ(StockOut[p], 0) << p;
  EXPECT_EQ(Scene, ScenePlay);
  EXPECT_EQ(Mode, ModeMove);
  EXPECT_EQ(Mirror, 0);
  EXPECT_EQ(CursorX, 3);
  EXPECT_EQ(CursorY, 4);
  EXPECT_EQ(Selected, 1);
  EXPECT_EQ(Holding, 0);
}

TEST_F(GameTest, NewGameKeepsLastDirAndStockEntryZero) {
  support::Press({KeyDown});  // on the title: only records the direction
  EXPECT_EQ(LastDir, DirDown);
  StockOut[0] = 7;  // belongs to no piece; the reset does not touch it
  StartGame();
  EXPECT_EQ(LastDir, DirDown);
  EXPECT_EQ(StockOut[0], 7);
}

TEST_F(GameTest, NewGameWhileHoldingEmptiesTheHand) {
  StartGame();
  support::Press({KeyZ, KeyEnter});  // take piece 1 out
  ASSERT_EQ(Holding, 1);
  support::Press({Key0});  // back to the title, piece still in hand
  EXPECT_EQ(Holding, 1);
  EXPECT_EQ(HandCells(), 4);
  StartGame();
  EXPECT_EQ(Holding, 0);
  EXPECT_TRUE(support::CellsOf(Hand, 1).empty());
  EXPECT_EQ(StockOut[1], 0);
  EXPECT_EQ(support::CheckInvariants(), "");
}

TEST(BoardRows, TextRowsGiveWallsAroundFortyCells) {
  for (int y = 0; y < GridH; ++y) {
    ASSERT_EQ(std::string(BoardRows[y]).size(), 7u);
    for (int x = 0; x < GridW; ++x) {
      const bool frame = x == 0 || x == 6 || y == 0 || y == 9;
      EXPECT_EQ(BoardRows[y][x] - 48, frame ? Wall : Empty);
    }
  }
}
