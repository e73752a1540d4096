// Piece lifecycle: take-out, lift, put-down, store, return.
#include "support/fixture.h"

using namespace game;
using support::Cell;
using support::CellsOf;
using support::Press;
using support::Snapshot;

namespace {
// From a new game: ModeTakeOut, choose `piece` by pressing Down, mirror, Enter.
void TakeOutPiece(int piece, bool mirrored) {
  // This needs ModeMove and an empty hand, since Z with a piece held sends that piece back to the
  // stock. The wanted piece must still be in stock: Down skips pieces that are out, so the loop
  // below would never reach it.
  HandleKey(KeyZ);
  while (Selected != piece) HandleKey(KeyDown);
  // X toggles, so this relies on Mirror being 0 here; a take-out and the wrap to ModeMove both
  // clear it.
  if (mirrored) HandleKey(KeyX);
  HandleKey(KeyEnter);
}
}  // namespace

// Mask cell [e][f] lands on column CursorX - 1 + f and row CursorY + e. With the cursor at (3, 4),
// the four cells of piece 1 in mask row 0 cover columns 2..5 of row 4.
TEST_F(GameTest, TakeOutPlacesTheMaskAroundTheCursor) {
  struct Case {
    int piece;
    bool mirrored;
    std::vector<Cell> cells;  // row-major
  };
  const Case cases[] = {
      {1, false, {{2, 4}, {3, 4}, {4, 4}, {5, 4}}}, {2, false, {{2, 4}, {3, 4}, {2, 5}, {3, 5}}},
      {3, false, {{2, 4}, {3, 4}, {4, 4}, {2, 5}}}, {3, true, {{2, 4}, {3, 4}, {4, 4}, {4, 5}}},
      {9, false, {{2, 4}, {3, 4}, {3, 5}, {4, 5}}}, {9, true, {{3, 4}, {4, 4}, {2, 5}, {3, 5}}},
      {10, true, {{2, 4}, {3, 4}, {4, 4}, {3, 5}}},  // T is its own mirror
  };
  for (const auto& c : cases) {
    ZeroGameState();
    StartGame();
    TakeOutPiece(c.piece, c.mirrored);
    EXPECT_EQ(CellsOf(Hand, c.piece), c.cells) << "piece " << c.piece << " mirrored " << c.mirrored;
    EXPECT_EQ(Holding, 1);
    EXPECT_EQ(Mode, ModeMove);
    // Even a mirrored take-out ends with Mirror at 0, so the next piece starts unmirrored.
    EXPECT_EQ(Mirror, 0);
    EXPECT_EQ(CursorX, 3);
    EXPECT_EQ(CursorY, 4);
    EXPECT_EQ(StockOut[c.piece], 1);
    EXPECT_EQ(support::CheckInvariants(), "");
  }
}

TEST_F(GameTest, TakeOutOfAPieceAlreadyOutChangesNothing) {
  StartGame();
  HandleKey(KeyZ);
  // This has to follow Z, which would otherwise step on to the next piece in stock.
  StockOut[Selected] = 1;  // not reachable by keys; set up directly
  const Snapshot before = Snapshot::Take();
  HandleKey(KeyEnter);
  EXPECT_TRUE(Snapshot::Take() == before);
}

TEST_F(GameTest, PutDownIsRefusedOverAPlacedPieceAndAcceptedBesideIt) {
  StartGame();
  TakeOutPiece(1, false);
  HandleKey(KeyEnter);  // I lies on row 4, columns 2..5
  ASSERT_EQ(Holding, 0);
  EXPECT_EQ(CellsOf(Board, 1), (std::vector<Cell>{{2, 4}, {3, 4}, {4, 4}, {5, 4}}));

  TakeOutPiece(2, false);  // O at (2,4) (3,4) (2,5) (3,5): two cells over the I
  const Snapshot before = Snapshot::Take();
  HandleKey(KeyEnter);
  // The refusal also leaves the piece in the hand, which the Down below depends on to shift it.
  EXPECT_TRUE(Snapshot::Take() == before) << "an overlapping put-down must change nothing";

  HandleKey(KeyDown);  // now rows 5..6, clear of the I
  HandleKey(KeyEnter);
  EXPECT_EQ(Holding, 0);
  EXPECT_EQ(CellsOf(Board, 2), (std::vector<Cell>{{2, 5}, {3, 5}, {2, 6}, {3, 6}}));
  EXPECT_EQ(Scene, ScenePlay);
  EXPECT_EQ(support::CheckInvariants(), "");
}

TEST_F(GameTest, LiftAndPutStraightBackRestoresTheBoard) {
  StartGame();
  TakeOutPiece(4, true);
  Press({KeyDown, KeyDown, KeyEnter});
  const Snapshot placed = Snapshot::Take();
  // No arrows are needed first: the piece covers the cursor cell when taken out, and shifts move
  // both together.
  HandleKey(KeyEnter);  // cursor is on the piece: lift it
  EXPECT_EQ(Holding, 1);
  EXPECT_EQ(Selected, 4);
  EXPECT_TRUE(CellsOf(Board, 4).empty());
  EXPECT_EQ(CellsOf(Hand, 4), CellsOf(placed.Board, 4));
  HandleKey(KeyEnter);
  EXPECT_TRUE(Snapshot::Take() == placed);
}

TEST_F(GameTest, EnterOnAnEmptyCellInModeMoveChangesNothing) {
  StartGame();
  const Snapshot before = Snapshot::Take();
  HandleKey(KeyEnter);
  EXPECT_TRUE(Snapshot::Take() == before);
}

TEST_F(GameTest, StoreSendsThePieceUnderTheCursorBack) {
  StartGame();
  TakeOutPiece(5, false);
  HandleKey(KeyEnter);
  TakeOutPiece(6, false);
  Press({KeyUp, KeyUp, KeyEnter});
  Press({KeyZ, KeyZ});  // ModeStore
  ASSERT_EQ(Mode, ModeStore);

  CursorX = 1;
  CursorY = 8;  // an empty cell
  Snapshot before = Snapshot::Take();
  HandleKey(KeyEnter);
  EXPECT_TRUE(Snapshot::Take() == before);

  CursorX = 3;
  CursorY = 4;  // on piece 5
  HandleKey(KeyEnter);
  EXPECT_TRUE(CellsOf(Board, 5).empty());
  EXPECT_EQ(StockOut[5], 0);
  EXPECT_EQ(CellsOf(Board, 6).size(), 4u);
  EXPECT_EQ(Holding, 0);
  // Storing does not leave ModeStore, unlike a take-out, which switches to ModeMove.
  EXPECT_EQ(Mode, ModeStore);
  EXPECT_EQ(support::CheckInvariants(), "");
}

TEST_F(GameTest, ZWhileHoldingReturnsThePieceAndKeepsModeMove) {
  for (bool lifted : {false, true}) {
    ZeroGameState();
    StartGame();
    TakeOutPiece(3, false);
    if (lifted) Press({KeyEnter, KeyEnter});  // put down, lift again
    ASSERT_EQ(Holding, 1);
    HandleKey(lifted ? KeyF11 : KeyZ);
    EXPECT_EQ(Holding, 0);
    EXPECT_EQ(Mode, ModeMove);
    EXPECT_EQ(StockOut[3], 0);
    EXPECT_TRUE(CellsOf(Hand, 3).empty());
    // A lifted piece goes to the stock too, not back to the cells it was lifted from.
    EXPECT_TRUE(CellsOf(Board, 3).empty());
  }
}

// Row 0, column 1 is the mask cell that falls on the cursor. Lifting a piece right after its
// put-down relies on it being filled in both tables.
TEST(Shapes, EveryMaskHasFourCellsAndCoversRowZeroColumnOne) {
  for (int p = 1; p <= PieceCount; ++p) {
    for (auto* table : {&ShapeNormal, &ShapeMirror}) {
      int n = 0;
      for (int e = 0; e < 2; ++e)
        for (int f = 0; f < 4; ++f) n += (*table)[p][e][f];
      EXPECT_EQ(n, 4) << "piece " << p;
      EXPECT_EQ((*table)[p][0][1], 1) << "piece " << p;
      // Pieces k and k + 5 share a mask.
      const int twin = p <= 5 ? p + 5 : p - 5;
      EXPECT_EQ(std::memcmp((*table)[p], (*table)[twin], sizeof((*table)[p])), 0);
    }
  }
}
