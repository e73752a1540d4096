// Key sequences of a realistic session, shared by the benchmarks and the
// allocation tests. Written as letters so they stay readable:
//   E Enter, L U R D the arrows, Z, X, 0 the zero key (back to the title).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace perf {

using Keys = std::vector<std::uint16_t>;

// Throws std::invalid_argument on a letter outside the list above.
Keys KeysFromLetters(std::string_view letters);

// From the title to CLEAR: a new game, then all ten pieces taken out,
// turned, moved and put down.
const Keys& PlaythroughKeys();

// A whole session, from the title back to the title, so it can be replayed
// in a loop: a first game with wandering, mode changes, mirrored take-outs,
// refused put-downs and pieces sent back, abandoned with the zero key; then
// the playthrough; then Enter on CLEAR.
const Keys& SessionKeys();

}  // namespace perf
