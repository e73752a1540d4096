// Test helpers shared by the rule tests, the proof-of-play tools and the
// fuzzer: a copy of the whole game state, key sequences, an invariant checker
// and a planner that finds the keys which bring a piece onto given cells.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/game.h"

namespace support {

using Keys = std::vector<std::uint16_t>;

// Every variable of the game state, by value, under its own name: the members
// come from the game's list of state variables, so none can be left out.
// Snapshot{} is the start-up state.
struct Snapshot {
#define TILVORNADE_SNAPSHOT_MEMBER(name, extent) decltype(game::name) name;
  TILVORNADE_GAME_STATE(TILVORNADE_SNAPSHOT_MEMBER)
#undef TILVORNADE_SNAPSHOT_MEMBER

  static Snapshot Take();
  void Restore() const;
  bool operator==(const Snapshot& other) const = default;
};

void Press(const Keys& keys);
void Press(std::initializer_list<std::uint16_t> keys);

// Empty when the state keeps every rule invariant of play; otherwise a short
// description of the first broken one.
std::string CheckInvariants();

// A cell of the playing area.
struct Cell {
  int x, y;
  bool operator==(const Cell&) const = default;
};

// The cells of the board (or hand) that hold piece p, in row-major order.
std::vector<Cell> CellsOf(const game::Int (&grid)[game::GridW][game::GridH], game::Int p);

// A set of playing cells as 40 bits, bit 5 * (y - 1) + (x - 1) for cell
// (x, y), and back (row-major order).
std::uint64_t CellBits(const std::vector<Cell>& cells);
std::vector<Cell> CellsOfBits(std::uint64_t bits);

// Every set of cells the held piece can reach from where it is now, each with
// the shortest run of arrows and X (breadth-first over hand positions, every
// step decided by HandleKey). Needs a piece in the hand; the game state is
// left as it was. The search is done once per starting hand position and
// kept for the rest of the process: the hand's moves do not depend on the
// pieces already placed (only the frame stops them), so the same table serves
// every board.
struct HandMoves {
  std::unordered_map<std::uint64_t, Keys> shortest;  // by CellBits of the hand
  std::size_t positions = 0;                         // hand positions reached (cells and cursor)
};
const HandMoves& MovesFromHand();

// Keys that take piece `piece` out of the stock and put it down on exactly
// `target`, starting from play with nothing held in ModeMove: Z, up or down to
// choose the piece (the shorter way), X when it is taken out mirrored, Enter,
// the shortest run of arrows and X (MovesFromHand), Enter. Of the normal and
// the mirrored take-out the shorter sequence wins, the normal one on a tie.
// Empty when no key sequence reaches the target. The game state is left as
// it was.
std::optional<Keys> PlanPlacement(game::Int piece, const std::vector<Cell>& target);

// Board rows 1..8 as text, one digit-or-letter per cell (for messages).
std::string BoardText();

}  // namespace support
