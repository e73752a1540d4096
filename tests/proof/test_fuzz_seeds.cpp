// The committed seed corpus of the fuzzer: still what the seed writer makes,
// still decoding to real key sequences, the playthroughs still clearing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "proof/seeds.h"
#include "proof/tilings.h"
#include "support/key_codec.h"

using namespace proof;

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(KeyCodec, EveryKeyRoundTrips) {
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    const support::Keys keys{static_cast<std::uint16_t>(code)};
    ASSERT_EQ(fuzzkeys::Decode(fuzzkeys::Encode(keys)), keys) << code;
  }
  // Every byte value means something; a cut-off escape means nothing.
  for (unsigned b = 0; b < 0xF0; ++b)
    EXPECT_EQ(fuzzkeys::Decode({static_cast<std::uint8_t>(b)}).size(), 1u) << b;
  EXPECT_TRUE(fuzzkeys::Decode({0xF0, 13}).empty());
  EXPECT_EQ(fuzzkeys::Decode({0xFF, 13, 0}), (support::Keys{game::KeyEnter}));
}

TEST(FuzzSeeds, TheCommittedCorpusIsWhatTheWriterMakes) {
  const std::filesystem::path dir = TILVORNADE_FUZZ_CORPUS;
  for (const auto& seed : FuzzSeeds()) {
    SCOPED_TRACE(seed.name);
    const auto bytes = ReadFile(dir / seed.name);
    EXPECT_EQ(bytes, fuzzkeys::Encode(seed.keys))
        << "regenerate with: build/.../tests/proof/tv_write_fuzz_seeds fuzz/corpus";
    const auto keys = fuzzkeys::Decode(bytes);
    const PlayResult played = PlayFromStartUp(keys, /*checkInvariants=*/true);
    if (seed.clears) {
      EXPECT_TRUE(played.ok) << played.failure;
    } else {
      // Not a clean clearing game, but every rule invariant after every key.
      game::ZeroGameState();
      bool started = false;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        game::HandleKey(keys[i]);
        started = started || game::Scene != game::SceneTitle;
        if (started) {
          ASSERT_EQ(support::CheckInvariants(), "") << "key #" << i;
        }
      }
      EXPECT_TRUE(started);
    }
  }
}
