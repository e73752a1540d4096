// libFuzzer target: a byte string is a sequence of key presses
// (support/key_codec.h), played from start-up through HandleKey alone. After every key the state
// must keep the rule invariants of play (support::CheckInvariants), and before the first game it
// must not have moved; any violation aborts with a description, the key's position and the board.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game.h"
#include "support/game_support.h"
#include "support/key_codec.h"

using namespace game;

namespace {

// Before the first Enter nothing but LastDir may change: the title ignores Z,
// X and 0, and arrows only record their direction.
std::string CheckBeforeStart() {
  if (Scene != SceneTitle) return "scene " + std::to_string(Scene) + " before the first Enter";
  support::Snapshot now = support::Snapshot::Take();
  now.LastDir = 0;
  if (!(now == support::Snapshot{})) return "state changed on the title before any game";
  return {};
}

[[noreturn]] void Fail(const std::string& why, std::size_t keyIndex, std::uint16_t code) {
  std::fprintf(stderr, "\nTilvornade rule violation after key #%zu (code %u): %s\n", keyIndex,
               static_cast<unsigned>(code), why.c_str());
  std::fprintf(stderr, "Scene %d Mode %d Selected %d Holding %d Mirror %d cursor (%d,%d)\n%s",
               static_cast<int>(Scene), static_cast<int>(Mode), static_cast<int>(Selected),
               static_cast<int>(Holding), static_cast<int>(Mirror), static_cast<int>(CursorX),
               static_cast<int>(CursorY), support::BoardText().c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZeroGameState();
  bool started = false;
  std::size_t index = 0;
  fuzzkeys::ForEachKey(data, size, [&](std::uint16_t code) {
    HandleKey(code);
    started = started || Scene != SceneTitle;
    const std::string why = started ? support::CheckInvariants() : CheckBeforeStart();
    if (!why.empty()) Fail(why, index, code);
    ++index;
  });
  return 0;
}
