// A whole game played by keys alone, and random key floods that must keep
// every rule invariant.
#include <random>

#include "support/fixture.h"

using namespace game;
using support::Cell;
using support::CellsOf;

namespace {
// A filled board, as piece identifiers by row (rows 1..8, columns 1..5).
constexpr int kSolution[8][5] = {
    {1, 6, 3, 3, 4}, {1, 6, 3, 4, 4},  {1, 6, 3, 4, 5},   {1, 6, 9, 5, 5},
    {2, 2, 9, 9, 5}, {2, 2, 8, 9, 10}, {7, 7, 8, 10, 10}, {7, 7, 8, 8, 10},
};

std::vector<Cell> TargetOf(int piece) {
  std::vector<Cell> cells;
  for (int y = 1; y <= 8; ++y)
    for (int x = 1; x <= 5; ++x)
      if (kSolution[y - 1][x - 1] == piece) cells.push_back({x, y});
  return cells;
}
}  // namespace

TEST_F(GameTest, AWholeGameByKeysClearsWithTheLastPutDown) {
  StartGame();
  for (int piece = 1; piece <= PieceCount; ++piece) {
    auto keys = support::PlanPlacement(piece, TargetOf(piece));
    ASSERT_TRUE(keys.has_value()) << "no keys bring piece " << piece << " to its place";
    ASSERT_EQ(keys->back(), KeyEnter);
    keys->pop_back();
    for (auto k : *keys) {
      HandleKey(k);
      ASSERT_EQ(support::CheckInvariants(), "");
      ASSERT_EQ(Scene, ScenePlay);
    }
    ASSERT_EQ(CellsOf(Hand, piece), TargetOf(piece));
    HandleKey(KeyEnter);  // the put-down
    EXPECT_EQ(Holding, 0) << "put-down of piece " << piece << " refused";
    EXPECT_EQ(CellsOf(Board, piece), TargetOf(piece));
    EXPECT_EQ(Scene, piece == PieceCount ? SceneClear : ScenePlay) << "after piece " << piece;
  }
  EXPECT_EQ(support::BoardText(), "16334\n16344\n16345\n16955\n22995\n2289A\n778AA\n7788A\n");
  HandleKey(KeyEnter);
  EXPECT_EQ(Scene, SceneTitle);
}

// Random keys drawn mostly from the game's own keys, with some stray codes;
// after every key during play the rule invariants must hold.
TEST_F(GameTest, RandomKeysKeepTheInvariants) {
  const std::uint16_t keys[] = {KeyEnter, KeyLeft, KeyUp,  KeyRight, KeyDown,   KeyX,
                                KeyZ,     KeyF9,   KeyF11, Key0,     KeyNumpad0};
  for (std::uint32_t seed : {1u, 2u, 3u, 42u, 1234u, 99991u}) {
    ZeroGameState();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> anyCode(0, 0xFFFF);
    bool started = false;
    for (int i = 0; i < 20000; ++i) {
      int r = pick(rng);
      std::uint16_t key;
      if (r < 2) {
        key = static_cast<std::uint16_t>(anyCode(rng));
      } else if (r < 3) {
        key = Key0;  // going back to the title now and then
      } else {
        // Enter, arrows and X/Z far more often than the title keys.
        key = keys[static_cast<std::size_t>(r) % 9];
      }
      HandleKey(key);
      if (Scene != SceneTitle) started = true;
      if (!started) continue;
      const std::string broken = support::CheckInvariants();
      ASSERT_EQ(broken, "") << "seed " << seed << " key #" << i << " code " << key;
      if (Scene == SceneClear) {
        ASSERT_TRUE(CellsOf(Board, 0).empty()) << "clear with empty cells";
      }
    }
  }
}
