// Shifting and turning the held piece.
#include "support/fixture.h"

using namespace game;
using support::Cell;
using support::CellsOf;
using support::Press;
using support::Snapshot;

TEST_F(GameTest, IPieceShiftsLeftButNotRightFromTakeOut) {
  StartGame();
  Press({KeyZ, KeyEnter});  // piece 1, columns 2..5 of row 4
  const Snapshot before = Snapshot::Take();
  HandleKey(KeyRight);  // column 6 is a wall, though the cursor alone could move
  Snapshot after = Snapshot::Take();
  after.LastDir = before.LastDir;
  EXPECT_TRUE(after == before);
  HandleKey(KeyLeft);
  EXPECT_EQ(CellsOf(Hand, 1), (std::vector<Cell>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(CursorX, 2);
  EXPECT_EQ(CursorY, 4);
}

TEST_F(GameTest, TurnsFollowTheQuarterTurnAboutTheCursor) {
  StartGame();
  Press({KeyZ, KeyEnter});
  HandleKey(KeyX);
  EXPECT_EQ(CellsOf(Hand, 1), (std::vector<Cell>{{3, 3}, {3, 4}, {3, 5}, {3, 6}}));
  HandleKey(KeyF9);
  EXPECT_EQ(CellsOf(Hand, 1), (std::vector<Cell>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(CursorX, 3);
  EXPECT_EQ(CursorY, 4);

  ZeroGameState();
  StartGame();
  Press({KeyZ, KeyDown, KeyEnter});  // O: (2,4) (3,4) (2,5) (3,5), cursor on (3,4)
  HandleKey(KeyX);
  EXPECT_EQ(CellsOf(Hand, 2), (std::vector<Cell>{{2, 3}, {3, 3}, {2, 4}, {3, 4}}));
}

TEST_F(GameTest, FourTurnsBringEveryPieceHome) {
  for (int piece = 1; piece <= 5; ++piece) {
    ZeroGameState();
    StartGame();
    HandleKey(KeyZ);
    while (Selected != piece) HandleKey(KeyDown);
    HandleKey(KeyEnter);  // the cursor at (3,4) leaves room to turn every way
    const auto home = CellsOf(Hand, piece);
    for (int turn = 1; turn <= 4; ++turn) {
      HandleKey(KeyX);
      EXPECT_EQ(CellsOf(Hand, piece).size(), 4u);
      EXPECT_EQ(Hand[CursorX][CursorY], piece) << "the cursor cell maps onto itself";
      if (turn < 4 && piece != 2) {
        EXPECT_NE(CellsOf(Hand, piece), home) << piece << " " << turn;
      }
    }
    EXPECT_EQ(CellsOf(Hand, piece), home) << "piece " << piece;
  }
}

TEST_F(GameTest, ShiftsAndTurnsThatLeaveTheBoardAreRefusedWhole) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> setup;  // after taking piece 1 out
    std::uint16_t key;
  };
  const Case cases[] = {
      {"vertical I at column 5 turned past the right", {KeyX, KeyRight, KeyRight}, KeyX},
      {"vertical I up into the wall", {KeyX, KeyUp, KeyUp}, KeyUp},
      {"vertical I down into the wall", {KeyX, KeyDown, KeyDown}, KeyDown},
      {"horizontal I at the left turned past the top", {KeyLeft, KeyUp, KeyUp, KeyUp}, KeyX},
      {"I left at column 1", {KeyLeft}, KeyLeft},
  };
  for (const auto& c : cases) {
    ZeroGameState();
    StartGame();
    Press({KeyZ, KeyEnter});
    support::Press(c.setup);
    const Snapshot before = Snapshot::Take();
    HandleKey(c.key);
    Snapshot after = Snapshot::Take();
    after.LastDir = before.LastDir;
    EXPECT_TRUE(after == before) << c.what;
    EXPECT_EQ(support::CheckInvariants(), "") << c.what;
  }
}

TEST_F(GameTest, TheHandFloatsOverPlacedPieces) {
  StartGame();
  Press({KeyZ, KeyEnter, KeyEnter});  // I placed on row 4
  Press({KeyZ, KeyEnter});            // O (the next in stock) over it
  Press({KeyUp, KeyX, KeyDown, KeyRight});
  EXPECT_EQ(Holding, 1);
  EXPECT_EQ(CellsOf(Hand, 2).size(), 4u);
  EXPECT_EQ(CellsOf(Board, 1).size(), 4u);
  EXPECT_EQ(support::CheckInvariants(), "");
}

// Entry 7g + h moves the cell at (u, v) = (h - 3, g - 3) from the cursor
// to (-v, u): a quarter turn clockwise on the screen.
TEST(TurnTables, FollowTheRule) {
  for (int g = 0; g < 7; ++g) {
    for (int h = 0; h < 7; ++h) {
      const int u = h - 3, v = g - 3;
      EXPECT_EQ(u + TurnDx[7 * g + h], -v);
      EXPECT_EQ(v + TurnDy[7 * g + h], u);
    }
  }
}
