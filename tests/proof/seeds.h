// The fuzzer's seed inputs as key sequences, built from the planner and from
// hand-written runs, so the corpus can be regenerated and checked.
#pragma once

#include <string>
#include <vector>

#include "support/game_support.h"

namespace proof {

struct FuzzSeed {
  std::string name;     // file name in fuzz/corpus/
  support::Keys keys;   // from start-up
  bool clears = false;  // ends in SceneClear (a whole playthrough)
};

std::vector<FuzzSeed> FuzzSeeds();

}  // namespace proof
