// A sample of the every-tiling proof, small enough for the sanitizer build,
// with the rule invariants checked after every key.
#include <gtest/gtest.h>

#include <algorithm>

#include "proof/tilings.h"

using namespace proof;

TEST(TilingSample, EveryFiftyThirdTilingIsPlayedByKeysToClear) {
  const auto& tilings = AllTilings();
  std::size_t played = 0;
  for (std::size_t i = 0; i < tilings.size(); i += 53) {
    EXPECT_EQ(ProveTiling(tilings[i], /*checkInvariants=*/true), "");
    ++played;
  }
  EXPECT_EQ(ProveTiling(tilings.back(), true), "");
  EXPECT_GT(played, 1000u);
}

TEST(TilingSample, OtherPlacingOrdersChooseWithArrows) {
  // Down from the last piece taken out, or up, to the next one wanted.
  const PieceOrder reverse = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  const PieceOrder mixed = {3, 8, 1, 10, 5, 6, 2, 9, 4, 7};
  const auto& tilings = AllTilings();
  for (std::size_t i = 0; i < tilings.size(); i += 997) {
    for (const auto& order : {reverse, mixed}) {
      support::Keys keys;
      EXPECT_EQ(ProveTiling(tilings[i], true, &keys, order), "");
      EXPECT_NE(std::count(keys.begin(), keys.end(), game::KeyUp) +
                    std::count(keys.begin(), keys.end(), game::KeyDown),
                0);
    }
  }
}

TEST(TilingSample, TheKnownArrangementWithItsKeys) {
  // The filled board of tests/game/test_playthrough.cpp.
  const char* rows = "16334/16344/16345/16955/22995/2289A/778AA/7788A";
  std::optional<Tiling> known;
  for (const auto& t : AllTilings())
    if (TilingText(t) == rows) known = t;
  ASSERT_TRUE(known);
  support::Keys keys;
  EXPECT_EQ(ProveTiling(*known, true, &keys), "");
  const auto plan = PlanTiling(*known);
  EXPECT_EQ(plan.stuckPiece, 0);
  EXPECT_EQ(plan.keys, keys);
  EXPECT_EQ(keys.front(), game::KeyEnter);
  EXPECT_EQ(plan.putDownAt[game::PieceCount], keys.size() - 1);
}

TEST(TilingSample, AnUnreachableTargetIsReportedWithItsTrace) {
  // Not a tiling: piece 1 (I) asked onto an L-shaped set. The planner must
  // say so and name the piece rather than play something else.
  Tiling t = AllTilings().front();
  std::swap(t.piece[1], t.piece[3]);
  const std::string why = ProveTiling(t, true);
  EXPECT_NE(why.find("no keys bring piece 1"), std::string::npos) << why;
  EXPECT_NE(why.find("Enter"), std::string::npos) << why;
}
