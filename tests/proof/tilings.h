// Every way to fill the 5 by 8 playing area with the ten pieces, in exactly
// the orientations the game can produce, and the keys that play one of them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/game_support.h"

namespace proof {

// A set of playing cells as 40 bits (support::CellBits layout).
using CellSet = std::uint64_t;

// Shape kinds 1..5 (I, O, L, Z, T); piece p has kind ((p - 1) mod 5) + 1.
inline constexpr int KindCount = 5;
inline constexpr int KindOf(int piece) { return (piece - 1) % KindCount + 1; }

// A piece's cells relative to the cursor cell (u to the right, v downwards).
struct Offset {
  int u, v;
  auto operator<=>(const Offset&) const = default;
};

// One orientation of a kind, moved so that its smallest column and smallest
// row are 0 and its cells sorted, plus every (take-out, turns) that gives it.
struct Orientation {
  std::vector<Offset> cells;
  std::vector<std::pair<int, int>> madeBy;  // (mirror 0 or 1, quarter turns 0..3)
};

// The distinct orientations of a kind, derived from the game's own tables:
// the take-out mask from ShapeNormal or ShapeMirror (row 0, column 1 on the
// cursor, as TakeOut places it), then 0 to 3 quarter turns through TurnDx and
// TurnDy (as TurnHand applies them).
std::vector<Orientation> OrientationsOf(int kind);

// Every cell set the given kind can cover inside the playing area, in any of
// its orientations (no duplicates, ascending).
std::vector<CellSet> PlacementsOf(int kind);

// A filled board: the cells of each piece 1..10 (entry 0 unused).
struct Tiling {
  std::array<CellSet, 11> piece{};
  bool operator==(const Tiling&) const = default;
};

// Exact cover by Knuth's Algorithm X with dancing links: 40 cell columns and
// 10 piece columns, one row per (piece, placement). Calls `found` once for
// every tiling with the pieces told apart (pieces k and k + 5 swapped count as
// another tiling); returns how many there were. `found` may be empty.
std::uint64_t EnumerateTilings(const std::function<void(const Tiling&)>& found);

// True for the one tiling of each class that differ only by swapping
// same-kind pieces: the one where piece k's lowest cell comes before piece
// k + 5's for k = 1..5.
bool IsCanonical(const Tiling& t);

// The same search, but a row is taken only while the pieces placed so far
// keep that order, so it finds exactly the canonical tilings (same-kind
// pieces counted as one); about five times faster than the full search.
std::uint64_t EnumerateCanonicalTilings(const std::function<void(const Tiling&)>& found);

// Every tiling with the pieces told apart: each canonical tiling followed by
// the 31 that swap some of its same-kind pairs. Enumerated once per process
// and kept. (Test Tilings.* checks it against EnumerateTilings.)
const std::vector<Tiling>& AllTilings();

// Independent count of tilings with same-kind pieces counted as one: plain
// backtracking that fills the first empty cell, with two of each kind.
std::uint64_t CountTilingsByFirstEmptyCell();

// The board as rows of piece digits ('A' for 10), rows separated by '/'.
std::string TilingText(const Tiling& t);

// Keys a player would type from start-up to play tiling t: Enter, then for
// each piece in turn (1..10 unless `order` says otherwise)
// support::PlanPlacement: Z, up or down to choose it, X if it is taken out
// mirrored, Enter, the shortest run of arrows and X, Enter. In the order
// 1..10 the choice needs no arrows (Z already stops on the next piece in the
// stock); other orders need them. Plans on the live game state, which it
// leaves as ZeroGameState() does. On failure `keys` holds what was planned
// up to the piece that could not be placed and `stuckPiece` names it.
using PieceOrder = std::array<int, 10>;
inline constexpr PieceOrder kIdOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
struct TilingPlan {
  support::Keys keys;
  int stuckPiece = 0;
  std::array<std::size_t, 11> putDownAt{};  // index in keys of each piece's put-down Enter
};
TilingPlan PlanTiling(const Tiling& t, const PieceOrder& order = kIdOrder);

// What playing a key sequence from start-up through HandleKey alone did: the
// put-downs tried, whether all were accepted, and at which key the scene
// first became SceneClear. Fails as soon as anything departs from a clean
// game: a refused put-down, a clear before the last key, any other scene
// than play after the first key, or (with checkInvariants) a broken rule
// invariant after any key.
struct PlayResult {
  bool ok = false;
  std::string failure;     // empty when ok
  int putDowns = 0;        // put-downs tried (Enter while holding in ModeMove)
  int accepted = 0;        // of them accepted
  long clearAtKey = -1;    // index of the key after which SceneClear was first seen
  int clearAtPutDown = 0;  // the put-down (1-based) that switched to SceneClear
};
PlayResult PlayFromStartUp(const support::Keys& keys, bool checkInvariants);

// Plans tiling t (PlanTiling), plays the keys from start-up through HandleKey
// alone (PlayFromStartUp) and checks that the board ends as t. Returns an
// empty string on success, otherwise what went wrong with the tiling and the
// whole key trace. `keys` receives the plan.
std::string ProveTiling(const Tiling& t, bool checkInvariants, support::Keys* keys = nullptr,
                        const PieceOrder& order = kIdOrder);

// Key names for messages: "Enter Z Down X ...".
std::string KeyTrace(const support::Keys& keys);

}  // namespace proof
