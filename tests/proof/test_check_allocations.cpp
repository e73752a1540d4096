// The invariant checker runs after every key of the every-tiling proof and of
// the fuzzer. While the state keeps every invariant it must not touch the
// heap: the checks would otherwise cost more than the game they watch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "proof/seeds.h"
#include "proof/tilings.h"
#include "support/alloc_count.h"
#include "support/game_support.h"

namespace {

// Plays keys from start-up and, from the first game on, fails at the first
// key after which the check allocated or found something broken.
::testing::AssertionResult ChecksAllocateNothing(const support::Keys& keys) {
  game::ZeroGameState();
  bool started = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    game::HandleKey(keys[i]);
    started = started || game::Scene != game::SceneTitle;
    if (!started) continue;  // the start-up state keeps none of them
    const std::uint64_t before = perf::HeapAllocations();
    const std::string why = support::CheckInvariants();
    const std::uint64_t made = perf::HeapAllocations() - before;
    if (!why.empty()) return ::testing::AssertionFailure() << "after key #" << i << ": " << why;
    if (made != 0)
      return ::testing::AssertionFailure() << made << " allocations in the check after key #" << i;
  }
  if (!started) return ::testing::AssertionFailure() << "no game was started";
  return ::testing::AssertionSuccess();
}

}  // namespace

// Without this the test below would pass on a counter that counts nothing.
TEST(CheckAllocations, TheCounterSeesAReportBeingWritten) {
  ASSERT_TRUE(perf::HeapCounting()) << "built without the counting allocator";
  game::ZeroGameState();  // no walls, no cursor: much to report
  const std::uint64_t before = perf::HeapAllocations();
  const std::string why = support::CheckInvariants();
  EXPECT_GT(perf::HeapAllocations() - before, 0u);
  EXPECT_NE(why, "");
}

TEST(CheckAllocations, NoneWhileEveryInvariantHolds) {
  ASSERT_TRUE(perf::HeapCounting()) << "built without the counting allocator";
  for (const auto& seed : proof::FuzzSeeds())
    EXPECT_TRUE(ChecksAllocateNothing(seed.keys)) << seed.name;
  const auto& tilings = proof::AllTilings();
  for (std::size_t i = 0; i < tilings.size(); i += 997)
    EXPECT_TRUE(ChecksAllocateNothing(proof::PlanTiling(tilings[i]).keys))
        << proof::TilingText(tilings[i]);
}
