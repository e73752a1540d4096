// Test helpers shared by the rule tests and the proof-of-play tools: a copy of
// the whole game state, key sequences, an invariant checker and a planner that
// finds the keys which bring a piece onto given cells.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"

namespace support {

using Keys = std::vector<std::uint16_t>;

// Every variable of the game state, by value.
struct Snapshot {
  game::Int Scene, Mode, Mirror, CursorX, CursorY, LastDir, Selected, Holding;
  game::Int Board[game::GridW][game::GridH];
  game::Int Hand[game::GridW][game::GridH];
  game::Int StockOut[game::PieceCount + 1];

  static Snapshot Take();
  void Restore() const;
  bool operator==(const Snapshot& other) const;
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

// Keys that take piece `piece` out of the stock and put it down on exactly
// `target`, starting from play with nothing held in ModeMove. Uses the game's
// own rules to explore; empty when no key sequence reaches the target. The
// game state is left as it was.
std::optional<Keys> PlanPlacement(game::Int piece, const std::vector<Cell>& target);

// Board rows 1..8 as text, one digit-or-letter per cell (for messages).
std::string BoardText();

}  // namespace support
