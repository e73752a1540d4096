// Game rules of Tilvornade: the whole game state and every operation a key
// press can trigger. Plain procedural code over process-wide variables, so the
// presentation and the window shell read exactly what the rules write. Nothing
// here depends on a window or drawing library.
#pragma once

#include <cstdint>

#include "platform/virtual_keys.h"

namespace game {

using Int = std::int32_t;

// Grid geometry: a 7 by 10 grid indexed [x][y]; columns 1..5 and rows 1..8
// are the playing area, the rest is the frame.
inline constexpr Int GridW = 7;
inline constexpr Int GridH = 10;
inline constexpr Int PlayLeft = 1;
inline constexpr Int PlayRight = 5;
inline constexpr Int PlayTop = 1;
inline constexpr Int PlayBottom = 8;
inline constexpr Int PieceCount = 10;

// Cell values.
inline constexpr Int Empty = 0;
inline constexpr Int Wall = 11;

// Scenes.
inline constexpr Int SceneTitle = 0;
inline constexpr Int ScenePlay = 1;
inline constexpr Int SceneClear = 2;

// Play modes: what Enter does.
inline constexpr Int ModeMove = 0;
inline constexpr Int ModeTakeOut = 1;
inline constexpr Int ModeStore = 2;

// Direction codes.
inline constexpr Int DirLeft = 16;
inline constexpr Int DirUp = 17;
inline constexpr Int DirRight = 18;
inline constexpr Int DirDown = 19;

// The keys the game reacts to.
inline constexpr std::uint16_t KeyEnter = platform::vk::Return;
inline constexpr std::uint16_t KeyLeft = platform::vk::Left;
inline constexpr std::uint16_t KeyUp = platform::vk::Up;
inline constexpr std::uint16_t KeyRight = platform::vk::Right;
inline constexpr std::uint16_t KeyDown = platform::vk::Down;
inline constexpr std::uint16_t Key0 = platform::vk::Digit(0);
inline constexpr std::uint16_t KeyX = platform::vk::Letter('X');
inline constexpr std::uint16_t KeyZ = platform::vk::Letter('Z');
inline constexpr std::uint16_t KeyNumpad0 = platform::vk::NumpadDigit(0);
inline constexpr std::uint16_t KeyF9 = platform::vk::Function(9);
inline constexpr std::uint16_t KeyF11 = platform::vk::Function(11);
// Every key the game reacts to; HandleKey leaves the state alone for any
// other code.
inline constexpr std::uint16_t GameKeys[] = {KeyEnter, KeyLeft, KeyUp, KeyRight,   KeyDown, Key0,
                                             KeyX,     KeyZ,    KeyF9, KeyNumpad0, KeyF11};

// ---- Game state (process-wide, zero at start-up) ----
// Every state variable, written once as X(name, extent) for `Int name extent`.
// The declarations below, the definitions, ZeroGameState and the tests'
// snapshot are all made from this list, so a variable added here is reset and
// compared everywhere; a state variable declared anywhere else is a mistake.
#define TILVORNADE_GAME_STATE(X) \
  X(Scene, )                     \
  X(Mode, )                      \
  X(Mirror, )                    \
  X(CursorX, )                   \
  X(CursorY, )                   \
  X(LastDir, )                   \
  X(Selected, )                  \
  X(Holding, )                   \
  X(Board, [GridW][GridH])       \
  X(Hand, [GridW][GridH])        \
  X(StockOut, [PieceCount + 1])

#define TILVORNADE_DECLARE_STATE(name, extent) extern Int name extent;
TILVORNADE_GAME_STATE(TILVORNADE_DECLARE_STATE)
#undef TILVORNADE_DECLARE_STATE

// Calls visit(name, variable) for every state variable in the order of the
// list; `variable` is an Int& or a reference to an array of Int.
template <class Visit>
void ForEachStateVariable(Visit&& visit) {
#define TILVORNADE_VISIT_STATE(name, extent) visit(#name, name);
  TILVORNADE_GAME_STATE(TILVORNADE_VISIT_STATE)
#undef TILVORNADE_VISIT_STATE
}

// ---- Constant tables ----
// Indexed by direction code; entries below DirLeft are unused.
extern const Int DirDx[DirDown + 1];
extern const Int DirDy[DirDown + 1];
extern const char* const BoardRows[GridH];

// Piece masks, [piece 1..10][row e 0..1][column f 0..3]; entry 0 is unused.
extern const Int ShapeNormal[PieceCount + 1][2][4];
extern const Int ShapeMirror[PieceCount + 1][2][4];

// Quarter-turn offsets over the 7 by 7 window around the cursor.
extern const Int TurnDx[49];
extern const Int TurnDy[49];

// ---- Operations ----
// Puts every state variable back to its start-up value (all zero). The
// program does this before anything else; tests use it to start afresh.
void ZeroGameState();

void NewGame();

void HandleKey(std::uint16_t code);
void ArrowStep();
void CycleMode();
void NextInStock();

void TakeOut();
void ToggleHold();
void ReturnHand();

void ShiftHand(Int dx, Int dy, Int tx, Int ty);
void TurnHand();

}  // namespace game
