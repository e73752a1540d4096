// libFuzzer target: a byte string is a sequence of key presses (key_codec.h),
// played from start-up through HandleKey alone. After every key the state must
// keep the rule invariants of play (support::CheckInvariants) and the
// checks below; any violation aborts with a description, the key's position
// and the board.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/key_codec.h"
#include "game/game.h"
#include "support/game_support.h"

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

// The rule invariants and the fuzzer's own list; a few overlap on purpose
// so that this list stands by itself (each message appears once).
std::string CheckDuringGame() {
  std::string why = support::CheckInvariants();
  auto add = [&why](const std::string& broken) {
    if (why.find(broken) == std::string::npos) why += broken + "; ";
  };
  auto num = [](Int v) { return std::to_string(v); };

  if (Scene < SceneTitle || Scene > SceneClear) add("Scene " + num(Scene));
  if (LastDir != 0 && (LastDir < DirLeft || LastDir > DirDown)) add("LastDir " + num(LastDir));
  if (Selected < 1 || Selected > PieceCount) add("Selected " + num(Selected) + " out of range");
  if (CursorX < PlayLeft || CursorX > PlayRight || CursorY < PlayTop || CursorY > PlayBottom)
    add("cursor (" + num(CursorX) + "," + num(CursorY) + ") outside the playing area");
  if (StockOut[0] != 0) add("StockOut[0] set");

  int onBoard[PieceCount + 1] = {};
  int empty = 0;
  for (Int x = PlayLeft; x <= PlayRight; ++x) {
    for (Int y = PlayTop; y <= PlayBottom; ++y) {
      const Int v = Board[x][y];
      if (v == Empty) ++empty;
      if (v >= 1 && v <= PieceCount) ++onBoard[v];
    }
  }
  for (Int p = 1; p <= PieceCount; ++p)
    if (onBoard[p] != 0 && onBoard[p] != 4)
      add("piece " + num(p) + " covers " + num(onBoard[p]) + " cells");
  // The game ends exactly with the put-down that fills the last cell.
  if (Scene == SceneClear && empty != 0) add("SceneClear with " + num(empty) + " empty cells");
  if (Scene == ScenePlay && empty == 0) add("a full board still in play");
  // While choosing, the choice rests on a piece in the stock.
  if (Scene == ScenePlay && Mode == ModeTakeOut && StockOut[Selected] != 0)
    add("ModeTakeOut on piece " + num(Selected) + ", which is out of the stock");
  return why;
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
    const std::string why = started ? CheckDuringGame() : CheckBeforeStart();
    if (!why.empty()) Fail(why, index, code);
    ++index;
  });
  return 0;
}
