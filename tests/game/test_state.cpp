// The state variables, the start-up state, the new-game reset, and the
// snapshot and invariant checker every other test relies on.
#include <string>
#include <string_view>

#include "support/fixture.h"
#include "support/session_keys.h"

using namespace game;
using support::Snapshot;

namespace {

// Calls f on every Int of a state variable, whatever its extent.
template <class F>
void ForEachInt(Int& variable, F&& f) {
  f(variable);
}
template <class T, std::size_t N, class F>
void ForEachInt(T (&variable)[N], F&& f) {
  for (auto& element : variable) ForEachInt(element, f);
}

std::size_t Occurrences(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(GameTest, StartUpStateIsAllZero) {
  Snapshot s = Snapshot::Take();
  Snapshot zero{};
  EXPECT_TRUE(s == zero);
  EXPECT_EQ(Scene, SceneTitle);
}

// A state variable the snapshot left out would let every "nothing changed"
// test miss a change to it: each element of each variable, changed alone,
// must show in the comparison and come back with Restore.
TEST_F(GameTest, SnapshotSeesEveryElementOfEveryStateVariable) {
  const Snapshot zero = Snapshot::Take();
  ForEachStateVariable([&zero](const char* name, auto& variable) {
    int index = 0;
    ForEachInt(variable, [&](Int& element) {
      element = 1;
      const Snapshot changed = Snapshot::Take();
      EXPECT_FALSE(changed == zero) << name << " element " << index << " escapes the snapshot";
      zero.Restore();
      EXPECT_EQ(element, 0) << name << " element " << index << " not restored";
      changed.Restore();
      EXPECT_EQ(element, 1) << name << " element " << index << " not restored";
      element = 0;
      ++index;
    });
  });
  EXPECT_TRUE(Snapshot::Take() == zero);
}

TEST_F(GameTest, ZeroGameStateClearsEveryStateVariable) {
  Int value = 1;
  ForEachStateVariable([&value](const char*, auto& variable) {
    ForEachInt(variable, [&value](Int& element) { element = value++; });
  });
  ZeroGameState();
  ForEachStateVariable([](const char* name, auto& variable) {
    int index = 0;
    ForEachInt(variable, [&](Int& element) {
      EXPECT_EQ(element, 0) << name << " element " << index;
      ++index;
    });
  });
  EXPECT_TRUE(Snapshot::Take() == Snapshot{});
}

TEST_F(GameTest, NewGameBuildsWallsAndEmptyPlayingArea) {
  StartGame();
  for (int y = 0; y < GridH; ++y) {
    ASSERT_EQ(std::string(BoardRows[y]).size(), 7u) << "the board's text row " << y;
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

TEST_F(GameTest, NewGameKeepsLastDir) {
  support::Press({KeyDown});  // on the title: only records the direction
  EXPECT_EQ(LastDir, DirDown);
  StartGame();
  EXPECT_EQ(LastDir, DirDown);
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

// Every rule the checker knows, broken alone in a state that keeps all the
// others, is reported, and reported once.
TEST_F(GameTest, CheckInvariantsReportsEachBrokenRuleOnce) {
  StartGame();
  const Snapshot play = Snapshot::Take();  // ModeMove, nothing held, piece 1 selected
  support::Press({KeyZ});
  const Snapshot choosing = Snapshot::Take();  // ModeTakeOut on piece 1
  support::Press({KeyEnter, KeyLeft});
  const Snapshot holding = Snapshot::Take();  // piece 1 in the hand, cursor on (2,4)
  ZeroGameState();
  support::Press(perf::PlaythroughKeys());
  const Snapshot clear = Snapshot::Take();
  for (const Snapshot* valid : {&play, &choosing, &holding, &clear}) {
    valid->Restore();
    ASSERT_EQ(support::CheckInvariants(), "") << "scene " << Scene << " mode " << Mode;
  }
  ASSERT_EQ(Scene, SceneClear);
  ASSERT_EQ(choosing.Mode, ModeTakeOut);
  ASSERT_EQ(holding.Holding, 1);
  ASSERT_EQ(holding.Hand[holding.CursorX][holding.CursorY], 1);

  struct Case {
    const Snapshot& from;
    void (*breakIt)();
    std::string_view reported;
  };
  const Case cases[] = {
      {play, [] { Board[2][3] = PieceCount + 1; }, "board cell (2,3) holds 11"},
      {play, [] { Board[0][3] = Empty; }, "frame cell (0,3) is not a wall"},
      {play, [] { Hand[6][9] = 1; }, "hand frame cell (6,9) is set"},
      {play, [] { Scene = SceneClear + 1; }, "Scene 3"},
      {play, [] { CursorY = PlayBottom + 1; }, "cursor (3,9) outside the playing area"},
      {play, [] { Selected = 0; }, "Selected 0 out of range"},
      {play, [] { Mode = ModeStore + 1; }, "Mode 3 out of range"},
      {play, [] { Mirror = 2; }, "Mirror 2"},
      {play, [] { Holding = -1; }, "Holding -1"},
      {play, [] { LastDir = DirLeft - 1; }, "LastDir 15"},
      {play, [] { LastDir = DirDown + 1; }, "LastDir 20"},
      {holding, [] { Mode = ModeStore; }, "holding outside ModeMove"},
      {holding, [] { Hand[CursorX][CursorY] = 0; }, "hand holds 3 cells, not the four of piece 1"},
      {holding, [] { CursorY = PlayBottom; }, "cursor is not on the hand"},
      {play, [] { Hand[1][1] = 1; }, "hand not empty while nothing is held"},
      {play, [] { Scene = SceneClear; }, "SceneClear with 40 empty cells"},
      {clear, [] { Scene = ScenePlay; }, "a full board still in play"},
      {choosing, [] { StockOut[1] = 1; }, "ModeTakeOut on piece 1, which is out of the stock"},
      {play, [] { StockOut[0] = 1; }, "StockOut[0] set"},
      {holding, [] { StockOut[1] = 0; }, "piece 1 is in 2 places"},
      {play, [] { StockOut[4] = 1; }, "piece 4 is in 0 places"},
      {play, [] { Board[1][1] = 2, StockOut[2] = 1; }, "piece 2 covers 1 cells"},
      {play, [] { StockOut[3] = 2; }, "StockOut[3] = 2"},
  };
  for (const Case& c : cases) {
    c.from.Restore();
    c.breakIt();
    const std::string why = support::CheckInvariants();
    EXPECT_EQ(Occurrences(why, c.reported), 1u) << c.reported << "\nreported: " << why;
  }
}
