// Pointer gestures as key presses: which keys each gesture presses in each
// scene, mode and hand state, and that those keys, and nothing else, make the
// new state.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/pointer.h"
#include "support/fixture.h"
#include "support/game_support.h"

namespace {

using game::TSpot;
using game::TSpotKind;
using support::Keys;

Keys recorded;
void Record(std::uint16_t code) {
  recorded.push_back(code);
  game::HandleKey(code);
}

TSpot BoardAt(int x, int y) { return TSpot{TSpotKind::Board, x, y, 0}; }
TSpot Slot(int piece) { return TSpot{TSpotKind::StockSlot, 0, 0, piece}; }
TSpot Of(TSpotKind kind) { return TSpot{kind, 0, 0, 0}; }

// Frame pixels of a board cell's middle, for the tap/drag distance.
int PixelX(int cellX) { return 36 * cellX + 72; }
int PixelY(int cellY) { return 36 * cellY + 18; }

constexpr std::uint16_t E = game::KeyEnter, L = game::KeyLeft, U = game::KeyUp, R = game::KeyRight,
                        D = game::KeyDown, Z = game::KeyZ, X = game::KeyX;

class PointerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    recorded.clear();
  }
  game::TPointer pointer{Record};

  // A tap: press and release at one point.
  void Tap(const TSpot& spot, int x = 0, int y = 0) {
    pointer.PrimaryDown(spot, x, y);
    pointer.PrimaryUp(spot);
  }
  // A key from the keyboard, as the window hands it over.
  void Keyboard(std::uint16_t code) {
    const game::Int holding = game::Holding;
    game::HandleKey(code);
    pointer.AfterKey(holding);
  }
  void TapCell(int cx, int cy) { Tap(BoardAt(cx, cy), PixelX(cx), PixelY(cy)); }
  // Takes piece p out with a tap on its slot; it stays in the hand.
  void TakeOut(int piece) {
    Tap(Slot(piece));
    recorded.clear();
  }
};

// ---- Presses, one state at a time ----

TEST_F(PointerTest, TitleAndClearTakeAnyPressAsEnterAndNothingMoreUntilItsRelease) {
  for (const TSpot& spot : {Slot(3), BoardAt(2, 2), Of(TSpotKind::ModeLabel)}) {
    game::ZeroGameState();
    recorded.clear();
    pointer.PrimaryDown(spot, 10, 10);
    EXPECT_EQ(recorded, Keys({E}));
    EXPECT_EQ(game::Scene, game::ScenePlay);
    pointer.Move(BoardAt(5, 8), 300, 300);
    pointer.PrimaryUp(BoardAt(5, 8));
    EXPECT_EQ(recorded, Keys({E})) << "the press that started the game acted again";
  }
  game::Scene = game::SceneClear;
  recorded.clear();
  Tap(Of(TSpotKind::Nowhere));
  EXPECT_EQ(recorded, Keys({E}));
  EXPECT_EQ(game::Scene, game::SceneTitle);
}

TEST_F(PointerTest, LabelsActAsZAndXOnTheirPressAlone) {
  StartGame();
  pointer.PrimaryDown(Of(TSpotKind::ModeLabel), 10, 370);
  EXPECT_EQ(recorded, Keys({Z}));
  EXPECT_EQ(game::Mode, game::ModeTakeOut);
  pointer.Move(BoardAt(3, 4), 180, 180);
  pointer.PrimaryUp(BoardAt(3, 4));
  pointer.PrimaryDown(Of(TSpotKind::TurnLabel), 300, 370);
  pointer.PrimaryUp(Of(TSpotKind::TurnLabel));
  EXPECT_EQ(recorded, Keys({Z, X}));
  EXPECT_EQ(game::Mirror, 1);
}

// The take-out of each piece from a new game: to 出す, the shorter way round
// the stock (down on a tie), Enter.
TEST_F(PointerTest, StockPressTakesThePieceOutTheShorterWayRound) {
  struct Case {
    int piece;
    Keys keys;
  } cases[] = {
      {1, {Z, E}},
      {3, {Z, D, D, E}},
      {6, {Z, D, D, D, D, D, E}},  // five either way: down
      {7, {Z, U, U, U, U, E}},
      {10, {Z, U, E}},
  };
  for (const Case& c : cases) {
    game::ZeroGameState();
    StartGame();
    recorded.clear();
    pointer.PrimaryDown(Slot(c.piece), 0, 0);
    EXPECT_EQ(recorded, c.keys) << "piece " << c.piece;
    EXPECT_EQ(game::Holding, 1);
    EXPECT_EQ(game::Selected, c.piece);
    pointer.PrimaryUp(Slot(c.piece));
    EXPECT_EQ(game::Holding, 1) << "a tap that picked a piece up must leave it in the hand";
    EXPECT_EQ(recorded, c.keys);
  }
}

TEST_F(PointerTest, StockChoiceCountsOnlyThePiecesStillInTheStock) {
  StartGame();
  // 2, 3 and 4 are on the board: down from 1 reaches 5 at once, and up from 5
  // reaches 1 at once; 10 and 9 are out too, so up from 1 reaches 8 at once.
  for (int p : {2, 3, 4, 9, 10}) game::StockOut[p] = 1;
  pointer.PrimaryDown(Slot(5), 0, 0);
  EXPECT_EQ(recorded, Keys({Z, D, E}));
  pointer.PrimaryUp(Slot(5));
  pointer.PrimaryDown(Slot(1), 0, 0);  // a swap: 5 back, 1 out
  EXPECT_EQ(recorded, Keys({Z, D, E, Z, Z, U, E}));
  EXPECT_EQ(game::Selected, 1);
  EXPECT_EQ(game::StockOut[5], 0);
  pointer.PrimaryUp(Slot(1));
  pointer.PrimaryDown(Slot(8), 0, 0);
  EXPECT_EQ(recorded, Keys({Z, D, E, Z, Z, U, E, Z, Z, U, E}));
  EXPECT_EQ(game::Selected, 8);
}

TEST_F(PointerTest, MirrorStandsAsTheLabelShowsForAPrimaryTakeOut) {
  StartGame();
  game::HandleKey(Z);
  game::HandleKey(X);  // 出す, 反転
  pointer.PrimaryDown(Slot(3), 0, 0);
  EXPECT_EQ(recorded, Keys({D, D, E}));
  EXPECT_EQ(support::CellsOf(game::Hand, 3),
            (std::vector<support::Cell>{{2, 4}, {3, 4}, {4, 4}, {4, 5}}))
      << "the L came out unmirrored although the label said 反転";
}

TEST_F(PointerTest, PressesOnAnEmptySlotOrBesideTheSlotsDoNothingWithNothingHeld) {
  StartGame();
  game::StockOut[4] = 1;
  const support::Snapshot before = support::Snapshot::Take();
  for (const TSpot& spot :
       {Slot(4), Of(TSpotKind::StockColumn), Of(TSpotKind::Nowhere), Of(TSpotKind::Outside)}) {
    pointer.PrimaryDown(spot, 20, 20);
    pointer.Move(BoardAt(1, 1), 200, 200);
    pointer.PrimaryUp(BoardAt(1, 1));
  }
  EXPECT_TRUE(recorded.empty());
  EXPECT_EQ(support::Snapshot::Take(), before);
}

// A placed piece at (1..2, 7..8): an O, piece 2.
class PlacedPieceTest : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    StartGame();
    support::Press({Z, D, E, L, D, D, D, E});
    ASSERT_EQ(game::Board[1][8], 2);
    recorded.clear();
  }
};

TEST_F(PlacedPieceTest, PressOnAPlacedPieceLiftsItAndATapKeepsItInTheHand) {
  game::HandleKey(R);  // the cursor at (3, 7)
  recorded.clear();
  pointer.PrimaryDown(BoardAt(1, 8), PixelX(1), PixelY(8));
  EXPECT_EQ(recorded, Keys({L, L, D, E}));
  EXPECT_EQ(game::Holding, 1);
  EXPECT_EQ(game::Selected, 2);
  pointer.PrimaryUp(BoardAt(1, 8));
  EXPECT_EQ(game::Holding, 1);
}

TEST_F(PlacedPieceTest, PressOnAPlacedPieceInStoreModeStoresIt) {
  support::Press({Z, Z});  // 格納
  recorded.clear();
  pointer.PrimaryDown(BoardAt(2, 8), PixelX(2), PixelY(8));
  EXPECT_EQ(recorded, Keys({D, E}));
  EXPECT_EQ(game::StockOut[2], 0);
  EXPECT_EQ(game::Mode, game::ModeStore);
}

TEST_F(PlacedPieceTest, PressOnTheBoardInTakeOutModeGoesToMoveModeFirst) {
  game::HandleKey(Z);  // 出す
  recorded.clear();
  pointer.PrimaryDown(BoardAt(2, 7), PixelX(2), PixelY(7));
  EXPECT_EQ(recorded, Keys({Z, Z, E}));  // the cursor is on (2, 7) already
  EXPECT_EQ(game::Holding, 1);
  pointer.PrimaryUp(BoardAt(2, 7));

  game::HandleKey(Z);  // back to the stock
  game::HandleKey(Z);  // 出す
  recorded.clear();
  pointer.PrimaryDown(BoardAt(5, 1), PixelX(5), PixelY(1));
  EXPECT_EQ(recorded, Keys({Z, Z, R, R, R, U, U, U, U, U, U}));
  EXPECT_EQ(game::Mode, game::ModeMove);
  EXPECT_EQ(game::CursorX, 5);
  EXPECT_EQ(game::CursorY, 1);
}

// ---- Holding ----

TEST_F(PointerTest, TapOnTheBoardWhileHoldingMovesThePieceThereAndPutsItDown) {
  StartGame();
  TakeOut(2);  // an O, cursor (3, 4), cells (2..3, 4..5)
  pointer.PrimaryDown(BoardAt(5, 8), PixelX(5), PixelY(8));
  EXPECT_EQ(recorded, Keys({R, R, D, D, D, D}));  // the last one refused
  EXPECT_EQ(game::CursorX, 5);
  EXPECT_EQ(game::CursorY, 7) << "the O stops at the floor";
  pointer.PrimaryUp(BoardAt(5, 8));
  EXPECT_EQ(recorded.back(), E);
  EXPECT_EQ(game::Holding, 0);
  EXPECT_EQ(game::Board[5][8], 2);
}

TEST_F(PointerTest, PressOnTheHandKeepsTheOffsetWhileDragging) {
  StartGame();
  TakeOut(1);  // an I: cells (2..5, 4), cursor (3, 4)
  pointer.PrimaryDown(BoardAt(5, 4), PixelX(5), PixelY(4));
  EXPECT_TRUE(recorded.empty()) << "a press on the hand moves nothing";
  pointer.Move(BoardAt(5, 6), PixelX(5), PixelY(6));
  EXPECT_EQ(recorded, Keys({D, D}));
  EXPECT_EQ(game::CursorX, 3);
  EXPECT_EQ(game::CursorY, 6);
  pointer.Move(BoardAt(4, 6), PixelX(4), PixelY(6));
  EXPECT_EQ(recorded, Keys({D, D, L}));
  pointer.Move(BoardAt(4, 6), PixelX(4) + 5, PixelY(6));  // the same cell: no key
  EXPECT_EQ(recorded, Keys({D, D, L}));
  pointer.PrimaryUp(BoardAt(4, 6));
  EXPECT_EQ(recorded, Keys({D, D, L, E}));
  EXPECT_EQ(support::CellsOf(game::Board, 1),
            (std::vector<support::Cell>{{1, 6}, {2, 6}, {3, 6}, {4, 6}}));
}

TEST_F(PointerTest, ATapOnTheHandPutsThePieceDownWhereItIs) {
  StartGame();
  TakeOut(5);
  TapCell(3, 5);
  EXPECT_EQ(recorded, Keys({E}));
  EXPECT_EQ(game::Holding, 0);
}

TEST_F(PointerTest, StockPressesWhileHoldingReturnOrSwap) {
  StartGame();
  TakeOut(3);
  // The held piece's own slot, and the column beside the slots: Z.
  for (const TSpot& spot : {Slot(3), Of(TSpotKind::StockColumn)}) {
    pointer.PrimaryDown(spot, 0, 0);
    EXPECT_EQ(recorded, Keys({Z}));
    EXPECT_EQ(game::Holding, 0);
    pointer.PrimaryUp(spot);
    TakeOut(3);
  }
  // Another piece: Z, then that one out, picked up by this press.
  pointer.PrimaryDown(Slot(8), 0, 0);
  EXPECT_EQ(recorded, Keys({Z, Z, D, D, D, D, D, E}));  // five either way: down
  EXPECT_EQ(game::Selected, 8);
  EXPECT_EQ(game::StockOut[3], 0);
  pointer.PrimaryUp(Slot(8));
  EXPECT_EQ(game::Holding, 1);
}

TEST_F(PointerTest, PressesBesideTheBoardWhileHoldingDoNothing) {
  StartGame();
  TakeOut(4);
  const support::Snapshot before = support::Snapshot::Take();
  pointer.PrimaryDown(Of(TSpotKind::Nowhere), 70, 100);
  pointer.Move(BoardAt(1, 1), 100, 40);
  pointer.PrimaryUp(BoardAt(1, 1));
  EXPECT_TRUE(recorded.empty());
  EXPECT_EQ(support::Snapshot::Take(), before);
}

// ---- Drags and releases ----

TEST_F(PointerTest, ADragBeginsOnlyPastEightPixels) {
  StartGame();
  TakeOut(1);
  const int x = PixelX(3), y = PixelY(4);
  pointer.PrimaryDown(BoardAt(3, 4), x, y);
  // Eight pixels away, over the next cell: still a tap.
  pointer.Move(BoardAt(4, 4), x + 8, y - 8);
  EXPECT_TRUE(recorded.empty());
  EXPECT_FALSE(pointer.Dragging());
  pointer.Move(BoardAt(4, 4), x + 9, y);
  EXPECT_TRUE(pointer.Dragging());
  EXPECT_EQ(recorded, Keys({R}));
}

TEST_F(PointerTest, APieceDraggedFromTheStockWaitsForTheBoardThenFollowsWithOffsetZero) {
  StartGame();
  pointer.PrimaryDown(Slot(2), 36, 117);
  recorded.clear();
  pointer.Move(Of(TSpotKind::StockColumn), 36, 200);
  pointer.Move(Of(TSpotKind::Nowhere), 70, 200);
  EXPECT_TRUE(recorded.empty()) << "the piece moved before the pointer reached the board";
  pointer.Move(BoardAt(1, 2), PixelX(1), PixelY(2));
  EXPECT_EQ(recorded, Keys({L, L, U, U}));  // the second L refused at the wall
  EXPECT_EQ(game::CursorX, 2) << "the O's cursor stops one short of the left wall";
  EXPECT_EQ(game::CursorY, 2);
  pointer.PrimaryUp(BoardAt(1, 2));
  EXPECT_EQ(recorded.back(), E);
  EXPECT_EQ(game::Board[1][2], 2);
}

TEST_F(PointerTest, ReleaseAfterADragReturnsOverTheStockAndKeepsThePieceOutsideOrOnTheLabels) {
  struct Case {
    TSpot release;
    Keys last;  // what the release pressed
    int holding;
  } cases[] = {
      {Of(TSpotKind::StockColumn), {Z}, 0}, {Slot(7), {Z}, 0},
      {Of(TSpotKind::Nowhere), {E}, 0},     {Of(TSpotKind::Outside), {}, 1},
      {Of(TSpotKind::ModeLabel), {}, 1},    {Of(TSpotKind::TurnLabel), {}, 1},
  };
  for (const Case& c : cases) {
    game::ZeroGameState();
    StartGame();
    TakeOut(1);
    pointer.PrimaryDown(BoardAt(3, 4), PixelX(3), PixelY(4));
    pointer.Move(BoardAt(3, 7), PixelX(3), PixelY(7));
    recorded.clear();
    pointer.PrimaryUp(c.release);
    EXPECT_EQ(recorded, c.last) << "release on kind " << static_cast<int>(c.release.Kind);
    EXPECT_EQ(game::Holding, c.holding);
  }
}

TEST_F(PointerTest, AnOverlappingPutDownKeepsThePieceInTheHand) {
  StartGame();
  TakeOut(2);
  TapCell(3, 4);  // down where it came out
  TakeOut(7);     // a second O on top of it
  TapCell(3, 4);
  EXPECT_EQ(recorded, Keys({E}));
  EXPECT_EQ(game::Holding, 1);
}

TEST_F(PointerTest, DragWithNothingHeldMovesTheCursorExceptInTakeOutMode) {
  StartGame();
  pointer.PrimaryDown(BoardAt(3, 4), PixelX(3), PixelY(4));
  pointer.Move(BoardAt(1, 1), PixelX(1), PixelY(1));
  EXPECT_EQ(recorded, Keys({L, L, U, U, U}));
  Keyboard(Z);  // a key during the drag: 出す
  recorded.clear();
  pointer.Move(BoardAt(5, 8), PixelX(5), PixelY(8));
  EXPECT_TRUE(recorded.empty()) << "the arrows would have changed the stock choice";
  pointer.PrimaryUp(BoardAt(5, 8));
  EXPECT_TRUE(recorded.empty());
  EXPECT_EQ(game::Selected, 1);
}

TEST_F(PointerTest, KeysThatChangeTheHandDuringADragResetTheOffset) {
  StartGame();
  TakeOut(1);
  pointer.PrimaryDown(BoardAt(5, 4), PixelX(5), PixelY(4));  // offset -2
  Keyboard(Z);                                               // back to the stock
  Keyboard(Z);                                               // 出す
  Keyboard(E);                                               // the same I out again, cursor (3, 4)
  recorded.clear();
  pointer.Move(BoardAt(2, 6), PixelX(2), PixelY(6));
  EXPECT_EQ(recorded, Keys({L, D, D})) << "the old offset of the returned piece was kept";
  EXPECT_EQ(game::CursorX, 2);
  EXPECT_EQ(game::CursorY, 6);
}

TEST_F(PointerTest, ASceneChangeDuringThePressEndsTheGesture) {
  StartGame();
  TakeOut(1);
  pointer.PrimaryDown(BoardAt(3, 4), PixelX(3), PixelY(4));
  pointer.Move(BoardAt(3, 6), PixelX(3), PixelY(6));
  Keyboard(game::Key0);
  recorded.clear();
  pointer.Move(BoardAt(3, 8), PixelX(3), PixelY(8));
  pointer.PrimaryUp(BoardAt(3, 8));
  EXPECT_TRUE(recorded.empty());
  EXPECT_EQ(game::Scene, game::SceneTitle);
  EXPECT_FALSE(pointer.Pressed());
}

// ---- The secondary button and the wheel ----

TEST_F(PointerTest, SecondaryPressTurnsWhileHoldingAndTakesOutMirroredOtherwise) {
  StartGame();
  pointer.SecondaryDown(BoardAt(3, 4));
  pointer.SecondaryDown(Of(TSpotKind::StockColumn));
  EXPECT_TRUE(recorded.empty()) << "nothing held, not on a stock piece: nothing";
  pointer.SecondaryDown(Slot(3));
  EXPECT_EQ(recorded, Keys({Z, D, D, X, E}));
  EXPECT_EQ(support::CellsOf(game::Hand, 3),
            (std::vector<support::Cell>{{2, 4}, {3, 4}, {4, 4}, {4, 5}}))
      << "not mirrored";
  recorded.clear();
  pointer.SecondaryDown(Of(TSpotKind::Nowhere));
  EXPECT_EQ(recorded, Keys({X}));
  pointer.SecondaryDown(Of(TSpotKind::Outside));
  EXPECT_EQ(recorded, Keys({X})) << "outside the frame the secondary button does nothing";

  // Mirrored already: no X before Enter.
  game::HandleKey(Z);  // return
  game::HandleKey(Z);
  game::HandleKey(X);  // 出す, 反転
  recorded.clear();
  pointer.SecondaryDown(Slot(8));
  EXPECT_EQ(recorded, Keys({D, D, D, D, D, E}));
}

TEST_F(PointerTest, SecondaryPressDuringAPrimaryPressOnlyTurns) {
  StartGame();
  pointer.PrimaryDown(Of(TSpotKind::StockColumn), 10, 10);
  pointer.SecondaryDown(Slot(1));
  EXPECT_TRUE(recorded.empty());
  pointer.PrimaryUp(Of(TSpotKind::StockColumn));
  TakeOut(1);
  pointer.PrimaryDown(BoardAt(3, 4), PixelX(3), PixelY(4));
  pointer.Move(BoardAt(3, 6), PixelX(3), PixelY(6));
  pointer.SecondaryDown(Of(TSpotKind::Outside));
  EXPECT_EQ(recorded, Keys({D, D, X}));
  pointer.PrimaryUp(BoardAt(3, 6));
  EXPECT_EQ(game::Holding, 0);
}

TEST_F(PointerTest, WheelNotchesTurnAndPartsAddUp) {
  StartGame();
  pointer.Wheel(BoardAt(3, 4), 120);
  EXPECT_TRUE(recorded.empty()) << "nothing held: nothing";
  TakeOut(5);
  pointer.Wheel(BoardAt(3, 4), 120);
  EXPECT_EQ(recorded, Keys({X}));
  pointer.Wheel(BoardAt(3, 4), -120);
  EXPECT_EQ(recorded, Keys({X, X, X, X}));
  recorded.clear();
  for (int i = 0; i < 3; ++i) pointer.Wheel(Of(TSpotKind::Nowhere), 40);
  EXPECT_EQ(recorded, Keys({X}));
  pointer.Wheel(Of(TSpotKind::Nowhere), 100);
  pointer.Wheel(Of(TSpotKind::Outside), 100);  // off the frame: the parts are dropped
  pointer.Wheel(Of(TSpotKind::Nowhere), 100);
  EXPECT_EQ(recorded, Keys({X}));
}

// A flood of notches ends where the same number of X presses ends, also
// where a turn is refused part of the way round.
TEST_F(PointerTest, AWheelFloodEndsWhereAsManyXPressesEnd) {
  const support::Keys moves[] = {{}, {U, U, U}, {U, U}, {D, D, D, D}, {R}, {L, U}, {R, D, D, D}};
  for (int piece : {1, 3, 5}) {
    for (const support::Keys& move : moves) {
      for (int notches : {1, 3, 4, 5, 9, 1000, -1, -7, -1000}) {
        game::ZeroGameState();
        StartGame();
        TakeOut(piece);
        support::Press(move);
        const support::Snapshot start = support::Snapshot::Take();
        const long presses = notches > 0 ? notches : -3L * notches;
        for (long i = 0; i < presses; ++i) game::HandleKey(X);
        const support::Snapshot want = support::Snapshot::Take();
        start.Restore();
        pointer.Wheel(BoardAt(3, 4), notches * game::WheelNotch);
        EXPECT_EQ(support::Snapshot::Take(), want)
            << "piece " << piece << ", " << move.size() << " moves, " << notches << " notches";
      }
    }
  }
}

// ---- The keys are the only way the pointer changes the game ----

// Random gestures over random games: replaying the keys the pointer pressed
// from the same start gives the same state, which keeps every invariant.
TEST_F(PointerTest, EveryGestureIsTheKeysItPressed) {
  std::mt19937 random(20261219);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto spot = [&]() {
    switch (pick(8)) {
      case 0:
        return Slot(1 + pick(10));
      case 1:
        return Of(TSpotKind::StockColumn);
      case 2:
        return Of(TSpotKind::ModeLabel);
      case 3:
        return Of(TSpotKind::TurnLabel);
      case 4:
        return Of(pick(2) ? TSpotKind::Nowhere : TSpotKind::Outside);
      default:
        return BoardAt(1 + pick(5), 1 + pick(8));
    }
  };
  for (int round = 0; round < 2000; ++round) {
    const support::Snapshot before = support::Snapshot::Take();
    recorded.clear();
    const TSpot at = spot();
    switch (pick(7)) {
      case 0:
        pointer.PrimaryDown(at, pick(360), pick(396));
        break;
      case 1:
      case 2:
        pointer.Move(at, pick(360), pick(396));
        break;
      case 3:
        pointer.PrimaryUp(at);
        break;
      case 4:
        pointer.SecondaryDown(at);
        break;
      case 5:
        pointer.Wheel(at, 60 * (pick(5) - 2));
        break;
      default: {
        const std::uint16_t key = game::GameKeys[pick(static_cast<int>(std::size(game::GameKeys)))];
        recorded.push_back(key);
        Keyboard(key);
        break;
      }
    }
    const support::Snapshot after = support::Snapshot::Take();
    before.Restore();
    support::Press(recorded);
    ASSERT_EQ(support::Snapshot::Take(), after) << "round " << round;
    if (game::Scene == game::ScenePlay) {
      ASSERT_EQ(support::CheckInvariants(), "") << "round " << round;
    }
  }
}

}  // namespace
