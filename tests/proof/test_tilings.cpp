// The enumerator: orientations taken from the game's own tables, and the
// tilings of the 5 by 8 playing area found two independent ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "proof/tilings.h"

using namespace game;
using namespace proof;

namespace {

// Every fixed tetromino, found without the game: the connected four-cell
// subsets of a 4 by 4 box, moved to the corner.
std::set<std::vector<Offset>> AllFixedTetrominoes() {
  std::set<std::vector<Offset>> out;
  for (unsigned subset = 0; subset < (1u << 16); ++subset) {
    if (__builtin_popcount(subset) != 4) continue;
    std::vector<Offset> cells;
    for (int i = 0; i < 16; ++i)
      if (subset >> i & 1) cells.push_back({i % 4, i / 4});
    // Connected: flood from the first cell.
    std::vector<Offset> reached{cells[0]};
    for (std::size_t i = 0; i < reached.size(); ++i)
      for (auto c : cells)
        if (std::abs(c.u - reached[i].u) + std::abs(c.v - reached[i].v) == 1 &&
            std::find(reached.begin(), reached.end(), c) == reached.end())
          reached.push_back(c);
    if (reached.size() != 4) continue;
    int mu = 4, mv = 4;
    for (auto c : cells) mu = std::min(mu, c.u), mv = std::min(mv, c.v);
    for (auto& c : cells) c.u -= mu, c.v -= mv;
    std::sort(cells.begin(), cells.end());
    out.insert(cells);
  }
  return out;
}

}  // namespace

TEST(Orientations, TheGameMakesEveryFixedTetrominoExactlyOnce) {
  const std::size_t expected[KindCount + 1] = {0, 2, 1, 8, 4, 4};  // I O L Z T
  std::set<std::vector<Offset>> made;
  for (int kind = 1; kind <= KindCount; ++kind) {
    const auto orientations = OrientationsOf(kind);
    EXPECT_EQ(orientations.size(), expected[kind]) << "kind " << kind;
    for (const auto& o : orientations) {
      EXPECT_TRUE(made.insert(o.cells).second) << "kind " << kind << " repeats another kind";
      EXPECT_FALSE(o.madeBy.empty());
    }
  }
  EXPECT_EQ(made, AllFixedTetrominoes());
  EXPECT_EQ(made.size(), 19u);
}

TEST(Orientations, OnlyLAndZNeedTheMirroredTakeOut) {
  // Orientations that only a mirrored take-out gives: half of L's and Z's.
  const std::size_t mirrorOnly[KindCount + 1] = {0, 0, 0, 4, 2, 0};
  for (int kind = 1; kind <= KindCount; ++kind) {
    std::size_t onlyMirrored = 0, pairs = 0;
    for (const auto& o : OrientationsOf(kind)) {
      pairs += o.madeBy.size();
      if (std::none_of(o.madeBy.begin(), o.madeBy.end(), [](auto m) { return m.first == 0; }))
        ++onlyMirrored;
    }
    EXPECT_EQ(onlyMirrored, mirrorOnly[kind]) << "kind " << kind;
    EXPECT_EQ(pairs, 8u) << "two take-outs, four turns each";
  }
}

TEST(Orientations, PlacementsInsideTheFiveByEightArea) {
  // I: 2 x 8 lying + 5 x 5 standing; O: 4 x 7; L: 4 x (4 x 6) + 4 x (3 x 7);
  // Z and T: 2 x (4 x 6) + 2 x (3 x 7).
  const std::size_t expected[KindCount + 1] = {0, 41, 28, 180, 90, 90};
  for (int kind = 1; kind <= KindCount; ++kind)
    EXPECT_EQ(PlacementsOf(kind).size(), expected[kind]) << "kind " << kind;
}

TEST(Tilings, DancingLinksAndFirstEmptyCellAgree) {
  // Three counts by two methods: dancing links with the pieces told apart,
  // dancing links keeping same-kind pairs in order, and backtracking over
  // shape kinds that fills the first empty cell.
  std::vector<Tiling> labelled;
  const std::uint64_t distinct = EnumerateTilings([&](const Tiling& t) { labelled.push_back(t); });
  const std::uint64_t canonical = EnumerateCanonicalTilings({});
  const std::uint64_t asOne = CountTilingsByFirstEmptyCell();

  EXPECT_EQ(canonical, asOne);
  EXPECT_EQ(distinct, asOne * 32) << "each tiling has 2^5 labellings of its same-kind pairs";
  EXPECT_EQ(
      static_cast<std::uint64_t>(std::count_if(labelled.begin(), labelled.end(), IsCanonical)),
      asOne);
  std::cout << "[ tilings  ] same-kind pieces as one: " << asOne << ", as distinct: " << distinct
            << "\n";
  ::testing::Test::RecordProperty("tilings_same_kind_as_one", std::to_string(asOne));
  ::testing::Test::RecordProperty("tilings_distinct", std::to_string(distinct));

  // Every one is a real tiling, none repeats, and AllTilings (canonical ones
  // expanded by swapping) is the same set as the unrestricted search.
  const auto full = (CellSet{1} << 40) - 1;
  std::vector<CellSet> placements[KindCount + 1];
  for (int kind = 1; kind <= KindCount; ++kind) placements[kind] = PlacementsOf(kind);
  std::set<std::array<CellSet, 11>> seen;
  for (const auto& t : labelled) {
    CellSet used = 0;
    for (int p = 1; p <= PieceCount; ++p) {
      ASSERT_EQ(used & t.piece[p], 0u) << TilingText(t);
      used |= t.piece[p];
      const auto& ofKind = placements[KindOf(p)];
      ASSERT_TRUE(std::binary_search(ofKind.begin(), ofKind.end(), t.piece[p]))
          << "piece " << p << " in " << TilingText(t);
    }
    ASSERT_EQ(used, full) << TilingText(t);
    ASSERT_TRUE(seen.insert(t.piece).second) << TilingText(t);
  }
  const auto& all = AllTilings();
  ASSERT_EQ(all.size(), seen.size());
  for (const auto& t : all) ASSERT_EQ(seen.count(t.piece), 1u) << TilingText(t);
}

TEST(Tilings, TheKnownArrangementIsAmongThem) {
  // The board from the rule tests: rows 1..8 from the top, columns 1..5 from the left.
  const char* rows = "16334/16344/16345/16955/22995/2289A/778AA/7788A";
  const auto& all = AllTilings();
  EXPECT_EQ(
      std::count_if(all.begin(), all.end(), [&](const Tiling& t) { return TilingText(t) == rows; }),
      1);
}
