// Proof of play: every tiling of the playing area, with same-kind pieces told
// apart, is played from start-up by keys alone and ends in SceneClear exactly
// at the tenth put-down, every put-down before it accepted, the board as the
// tiling says.
#include <gtest/gtest.h>

#include <chrono>

#include "proof/tilings.h"

using namespace proof;

TEST(EveryTiling, IsPlayedByKeysToClear) {
  const auto started = std::chrono::steady_clock::now();
  const auto& tilings = AllTilings();
  ASSERT_FALSE(tilings.empty());

  std::size_t failures = 0, totalKeys = 0, longest = 0, shortest = SIZE_MAX, atLongest = 0;
  std::string longestTiling;
  support::Keys keys;
  for (const auto& t : tilings) {
    const std::string why = ProveTiling(t, /*checkInvariants=*/true, &keys);
    if (!why.empty()) {
      if (++failures <= 5) ADD_FAILURE() << why;
      continue;
    }
    totalKeys += keys.size();
    shortest = std::min(shortest, keys.size());
    if (keys.size() > longest) longest = keys.size(), longestTiling = TilingText(t), atLongest = 0;
    if (keys.size() == longest) ++atLongest;
  }
  EXPECT_EQ(failures, 0u) << "of " << tilings.size() << " tilings";

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ proof    ] " << tilings.size() << " tilings played, " << totalKeys
            << " keys in all, shortest " << shortest << ", longest " << longest << " (" << atLongest
            << " tilings, the first " << longestTiling << "), " << seconds << " s\n";
  RecordProperty("tilings_played", std::to_string(tilings.size()));
  RecordProperty("longest_key_sequence", std::to_string(longest));
}
