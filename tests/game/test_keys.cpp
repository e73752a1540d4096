// Key command table: scene flow, mode cycle, stock choice, mirror, cursor.
#include "support/fixture.h"

using namespace game;
using support::Press;
using support::Snapshot;

TEST_F(GameTest, TitleIgnoresEverythingButEnter) {
  for (std::uint16_t key :
       {KeyLeft, KeyUp, KeyRight, KeyDown, KeyZ, KeyX, KeyF9, KeyF11, Key0, KeyNumpad0}) {
    ZeroGameState();
    Snapshot before = Snapshot::Take();
    HandleKey(key);
    Snapshot after = Snapshot::Take();
    after.LastDir = before.LastDir;  // arrows only record their direction
    EXPECT_TRUE(after == before) << "key " << key;
  }
  HandleKey(KeyEnter);
  EXPECT_EQ(Scene, ScenePlay);
}

TEST_F(GameTest, ZeroReturnsToTitleAndLeavesTheGameAsItWas) {
  for (std::uint16_t key : {Key0, KeyNumpad0}) {
    ZeroGameState();
    StartGame();
    Press({KeyZ, KeyEnter, KeyLeft});  // a piece in the hand, shifted
    Snapshot before = Snapshot::Take();
    HandleKey(key);
    EXPECT_EQ(Scene, SceneTitle);
    Snapshot after = Snapshot::Take();
    after.Scene = before.Scene;
    EXPECT_TRUE(after == before) << "key " << key;
    StartGame();  // the next Enter starts afresh, no resuming
    EXPECT_EQ(Holding, 0);
    EXPECT_EQ(StockOut[1], 0);
  }
}

TEST_F(GameTest, EnterOnClearOnlyReturnsToTitle) {
  StartGame();
  Scene = SceneClear;
  Snapshot before = Snapshot::Take();
  HandleKey(KeyEnter);
  EXPECT_EQ(Scene, SceneTitle);
  Snapshot after = Snapshot::Take();
  after.Scene = SceneClear;
  EXPECT_TRUE(after == before);
  for (std::uint16_t key : {KeyLeft, KeyZ, KeyX, KeyF11, KeyF9}) {
    Scene = SceneClear;
    before = Snapshot::Take();
    HandleKey(key);
    after = Snapshot::Take();
    after.LastDir = before.LastDir;
    EXPECT_TRUE(after == before) << key;
  }
}

TEST_F(GameTest, ZCyclesModesAndMirrorSurvivesIntoStore) {
  StartGame();
  const std::uint16_t zKeys[] = {KeyZ, KeyF11};
  for (auto z : zKeys) {
    EXPECT_EQ(Mode, ModeMove);
    HandleKey(z);
    EXPECT_EQ(Mode, ModeTakeOut);
    HandleKey(KeyX);
    EXPECT_EQ(Mirror, 1);
    HandleKey(z);
    EXPECT_EQ(Mode, ModeStore);
    EXPECT_EQ(Mirror, 1) << "mirror must survive into ModeStore";
    HandleKey(z);
    EXPECT_EQ(Mode, ModeMove);
    EXPECT_EQ(Mirror, 0) << "wrapping to ModeMove clears the mirror";
  }
}

TEST_F(GameTest, XTogglesMirrorOnlyInTakeOut) {
  StartGame();
  for (std::uint16_t x : {KeyX, KeyF9}) {
    HandleKey(x);  // ModeMove, nothing held
    EXPECT_EQ(Mirror, 0);
  }
  Press({KeyZ, KeyZ});  // ModeStore
  HandleKey(KeyX);
  EXPECT_EQ(Mirror, 0);
  Press({KeyZ, KeyZ});  // ModeTakeOut
  HandleKey(KeyF9);
  EXPECT_EQ(Mirror, 1);
  HandleKey(KeyX);
  EXPECT_EQ(Mirror, 0);
}

TEST_F(GameTest, StockChoiceWrapsAndSkipsPiecesOut) {
  StartGame();
  HandleKey(KeyZ);
  ASSERT_EQ(Selected, 1);
  HandleKey(KeyUp);
  EXPECT_EQ(Selected, 10);
  HandleKey(KeyDown);
  EXPECT_EQ(Selected, 1);
  Snapshot before = Snapshot::Take();
  Press({KeyLeft, KeyRight});  // no effect in this mode
  Snapshot after = Snapshot::Take();
  after.LastDir = before.LastDir;
  EXPECT_TRUE(after == before);

  StockOut[2] = StockOut[3] = StockOut[10] = 1;
  HandleKey(KeyDown);
  EXPECT_EQ(Selected, 4);
  Press({KeyUp});
  EXPECT_EQ(Selected, 1);
  Press({KeyUp});
  EXPECT_EQ(Selected, 9);
}

TEST_F(GameTest, ArrowChoiceStepsBeforeTestingAndStopsAfterTen) {
  StartGame();
  HandleKey(KeyZ);
  // Only the chosen piece is in stock: the loop steps away, then comes round.
  for (int p = 1; p <= PieceCount; ++p) StockOut[p] = p == 1 ? 0 : 1;
  HandleKey(KeyDown);
  EXPECT_EQ(Selected, 1);
  // No piece in stock at all: ten steps end on the piece it started from.
  for (int start : {1, 4, 10}) {
    for (std::uint16_t dir : {KeyUp, KeyDown}) {
      for (int p = 1; p <= PieceCount; ++p) StockOut[p] = 1;
      Selected = start;
      HandleKey(dir);
      EXPECT_EQ(Selected, start);
    }
  }
}

TEST_F(GameTest, NextInStockTestsBeforeStepping) {
  struct Case {
    int selected;
    std::vector<int> out;
    int expected;
  };
  const Case cases[] = {
      {1, {}, 1},                               // still in stock: stays
      {3, {3}, 4},                              // moves forward to the next one in stock
      {9, {9, 10, 1}, 2},                       // wraps past 10
      {5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5},  // none in stock: ten steps, back home
  };
  for (const auto& c : cases) {
    ZeroGameState();
    StartGame();
    for (int p : c.out) StockOut[p] = 1;
    Selected = c.selected;
    HandleKey(KeyZ);
    EXPECT_EQ(Mode, ModeTakeOut);
    EXPECT_EQ(Selected, c.expected) << "from " << c.selected;
  }
}

TEST_F(GameTest, CursorMovesOneCellAndStopsAtTheEdges) {
  struct Case {
    int x, y;
    std::uint16_t key;
    int ex, ey;
  };
  const Case cases[] = {
      {3, 4, KeyLeft, 2, 4}, {3, 4, KeyRight, 4, 4}, {3, 4, KeyUp, 3, 3}, {3, 4, KeyDown, 3, 5},
      {1, 4, KeyLeft, 1, 4}, {5, 4, KeyRight, 5, 4}, {3, 1, KeyUp, 3, 1}, {3, 8, KeyDown, 3, 8},
      {1, 1, KeyUp, 1, 1},   {5, 8, KeyRight, 5, 8},
  };
  for (int mode : {ModeMove, ModeStore}) {
    for (const auto& c : cases) {
      ZeroGameState();
      StartGame();
      Mode = mode;
      CursorX = c.x;
      CursorY = c.y;
      HandleKey(c.key);
      EXPECT_EQ(CursorX, c.ex) << "from " << c.x << "," << c.y << " key " << c.key;
      EXPECT_EQ(CursorY, c.ey) << "from " << c.x << "," << c.y << " key " << c.key;
    }
  }
}

TEST_F(GameTest, EveryOtherKeyCodeChangesNothing) {
  const auto& known = GameKeys;
  StartGame();
  Press({KeyZ, KeyEnter, KeyRight});  // something in the hand
  const Snapshot before = Snapshot::Take();
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
    if (std::find(std::begin(known), std::end(known), code) != std::end(known)) continue;
    HandleKey(static_cast<std::uint16_t>(code));
  }
  EXPECT_TRUE(Snapshot::Take() == before);
}

// The list of the game's keys is what the front ends and the packaging are
// told: each key on it does something, in play with or without a piece held.
TEST_F(GameTest, EveryListedKeyDoesSomething) {
  for (const std::uint16_t key : GameKeys) {
    bool acts = false;
    for (const bool holding : {false, true}) {
      ZeroGameState();
      StartGame();
      if (holding) Press({KeyZ, KeyEnter, KeyRight});
      const Snapshot before = Snapshot::Take();
      HandleKey(key);
      acts = acts || !(Snapshot::Take() == before);
    }
    EXPECT_TRUE(acts) << "key " << key << " changes nothing";
  }
}
