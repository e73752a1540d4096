#include "support/game_support.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

using namespace game;

namespace support {

Snapshot Snapshot::Take() {
  Snapshot s{};
#define TILVORNADE_TAKE_STATE(name, extent) std::memcpy(&s.name, &game::name, sizeof s.name);
  TILVORNADE_GAME_STATE(TILVORNADE_TAKE_STATE)
#undef TILVORNADE_TAKE_STATE
  return s;
}

void Snapshot::Restore() const {
#define TILVORNADE_RESTORE_STATE(name, extent) std::memcpy(&game::name, &name, sizeof name);
  TILVORNADE_GAME_STATE(TILVORNADE_RESTORE_STATE)
#undef TILVORNADE_RESTORE_STATE
}

void Press(const Keys& keys) {
  for (auto k : keys) HandleKey(k);
}
void Press(std::initializer_list<std::uint16_t> keys) {
  for (auto k : keys) HandleKey(k);
}

static bool InPlay(int x, int y) {
  return x >= PlayLeft && x <= PlayRight && y >= PlayTop && y <= PlayBottom;
}

// Builds no string and allocates nothing while every invariant holds, so the
// fuzzer and the every-tiling test can afford it after every key.
std::string CheckInvariants() {
  std::string why;
  auto say = [&why](std::initializer_list<std::string_view> parts) {
    for (auto part : parts) why += part;
    why += "; ";
  };
  auto num = [](long v) { return std::to_string(v); };
  auto at = [&num](int x, int y) { return "(" + num(x) + "," + num(y) + ")"; };

  for (int x = 0; x < GridW; ++x) {
    for (int y = 0; y < GridH; ++y) {
      if (InPlay(x, y)) {
        if (Board[x][y] < 0 || Board[x][y] > PieceCount)
          say({"board cell ", at(x, y), " holds ", num(Board[x][y])});
      } else {
        if (Board[x][y] != Wall) say({"frame cell ", at(x, y), " is not a wall"});
        if (Hand[x][y] != 0) say({"hand frame cell ", at(x, y), " is set"});
      }
    }
  }
  if (Scene < SceneTitle || Scene > SceneClear) say({"Scene ", num(Scene)});
  if (CursorX < PlayLeft || CursorX > PlayRight || CursorY < PlayTop || CursorY > PlayBottom)
    say({"cursor ", at(CursorX, CursorY), " outside the playing area"});
  const bool selectedInRange = Selected >= 1 && Selected <= PieceCount;
  if (!selectedInRange) say({"Selected ", num(Selected), " out of range"});
  if (Mode < ModeMove || Mode > ModeStore) say({"Mode ", num(Mode), " out of range"});
  if (Mirror != 0 && Mirror != 1) say({"Mirror ", num(Mirror)});
  if (Holding != 0 && Holding != 1) say({"Holding ", num(Holding)});
  // 0 until the first arrow, then the direction of the last one.
  if (LastDir != 0 && (LastDir < DirLeft || LastDir > DirDown)) say({"LastDir ", num(LastDir)});

  // One pass over the playing area counts the empty cells and every piece on
  // the board and in the hand (out-of-range values were reported above and
  // are not counted).
  int onBoard[PieceCount + 1] = {};
  int inHand[PieceCount + 1] = {};
  int emptyCells = 0;
  int handCells = 0;
  bool handOnlySelected = true;
  for (int x = PlayLeft; x <= PlayRight; ++x) {
    for (int y = PlayTop; y <= PlayBottom; ++y) {
      if (Board[x][y] == Empty) ++emptyCells;
      if (Board[x][y] >= 1 && Board[x][y] <= PieceCount) ++onBoard[Board[x][y]];
      if (Hand[x][y] != 0) {
        ++handCells;
        if (Hand[x][y] != Selected) handOnlySelected = false;
        if (Hand[x][y] >= 1 && Hand[x][y] <= PieceCount) ++inHand[Hand[x][y]];
      }
    }
  }
  if (Holding == 1) {
    if (Mode != ModeMove) say({"holding outside ModeMove"});
    if (handCells != 4 || !handOnlySelected)
      say({"hand holds ", num(handCells), " cells, not the four of piece ", num(Selected)});
    if (InPlay(CursorX, CursorY) && Hand[CursorX][CursorY] != Selected)
      say({"cursor is not on the hand"});
  } else if (handCells != 0) {
    say({"hand not empty while nothing is held"});
  }
  // The game ends exactly with the put-down that fills the last cell.
  if (Scene == SceneClear && emptyCells != 0)
    say({"SceneClear with ", num(emptyCells), " empty cells"});
  if (Scene == ScenePlay && emptyCells == 0) say({"a full board still in play"});
  // While choosing, the choice rests on a piece in the stock.
  if (Scene == ScenePlay && Mode == ModeTakeOut && selectedInRange && StockOut[Selected] != 0)
    say({"ModeTakeOut on piece ", num(Selected), ", which is out of the stock"});

  // Each piece in exactly one place; entry 0 belongs to no piece.
  if (StockOut[0] != 0) say({"StockOut[0] set"});
  for (Int p = 1; p <= PieceCount; ++p) {
    const int places = (StockOut[p] == 0) + (onBoard[p] > 0) + (inHand[p] > 0);
    if (places != 1) say({"piece ", num(p), " is in ", num(places), " places"});
    if (onBoard[p] != 0 && onBoard[p] != 4)
      say({"piece ", num(p), " covers ", num(onBoard[p]), " cells"});
    if (StockOut[p] != 0 && StockOut[p] != 1) say({"StockOut[", num(p), "] = ", num(StockOut[p])});
  }
  return why;
}

std::vector<Cell> CellsOf(const Int (&grid)[GridW][GridH], Int p) {
  std::vector<Cell> cells;
  for (int y = PlayTop; y <= PlayBottom; ++y)
    for (int x = PlayLeft; x <= PlayRight; ++x)
      if (grid[x][y] == p) cells.push_back({x, y});
  return cells;
}

std::string BoardText() {
  std::string s;
  for (int y = PlayTop; y <= PlayBottom; ++y) {
    for (int x = PlayLeft; x <= PlayRight; ++x) s += "0123456789AW"[Board[x][y] % 12];
    s += '\n';
  }
  return s;
}

namespace {

constexpr std::uint64_t kCellMask = (std::uint64_t{1} << 40) - 1;

// Hand position as a key: 40 bits of cells plus the cursor.
std::uint64_t HandKey() {
  std::uint64_t bits = 0;
  for (int y = PlayTop; y <= PlayBottom; ++y)
    for (int x = PlayLeft; x <= PlayRight; ++x)
      if (Hand[x][y] != 0) bits |= std::uint64_t{1} << ((y - 1) * 5 + (x - 1));
  return bits | (std::uint64_t(CursorX) << 40) | (std::uint64_t(CursorY) << 44);
}

}  // namespace

std::uint64_t CellBits(const std::vector<Cell>& cells) {
  std::uint64_t bits = 0;
  for (auto c : cells) bits |= std::uint64_t{1} << ((c.y - 1) * 5 + (c.x - 1));
  return bits;
}

std::vector<Cell> CellsOfBits(std::uint64_t bits) {
  std::vector<Cell> cells;
  for (int i = 0; i < 40; ++i)
    if (bits >> i & 1) cells.push_back({i % 5 + 1, i / 5 + 1});
  return cells;
}

const HandMoves& MovesFromHand() {
  // The hand's moves read only the hand, the cursor and the walls of the
  // frame, never a placed piece, so one search per starting
  // position serves every board. Tests that replay the keys on the real
  // board check that this still holds.
  static std::unordered_map<std::uint64_t, HandMoves> memo;
  const std::uint64_t startKey = HandKey();
  if (auto it = memo.find(startKey); it != memo.end()) return it->second;

  // Breadth-first over hand positions (cells plus cursor), with the game's
  // own HandleKey deciding every step. The first time a set of cells is
  // reached is the shortest run of keys to it.
  static constexpr std::uint16_t kMoves[] = {KeyLeft, KeyUp, KeyRight, KeyDown, KeyX};
  struct Node {
    Snapshot state;
    Keys keys;
  };
  const Snapshot start = Snapshot::Take();
  HandMoves table;
  std::deque<Node> queue;
  std::unordered_map<std::uint64_t, bool> seen;
  queue.push_back({start, {}});
  seen[startKey] = true;
  table.shortest.emplace(startKey & kCellMask, Keys{});
  while (!queue.empty()) {
    Node node = std::move(queue.front());
    queue.pop_front();
    for (auto key : kMoves) {
      node.state.Restore();
      HandleKey(key);
      const auto k = HandKey();
      if (seen.emplace(k, true).second) {
        Node next{Snapshot::Take(), node.keys};
        next.keys.push_back(key);
        table.shortest.emplace(k & kCellMask, next.keys);
        ++table.positions;
        queue.push_back(std::move(next));
      }
    }
  }
  ++table.positions;  // the start
  start.Restore();
  return memo.emplace(startKey, std::move(table)).first->second;
}

std::optional<Keys> PlanPlacement(Int piece, const std::vector<Cell>& target) {
  const Snapshot start = Snapshot::Take();
  const std::uint64_t goal = CellBits(target);
  std::optional<Keys> best;

  for (int mirror = 0; mirror <= 1; ++mirror) {
    start.Restore();
    Keys keys{KeyZ};
    HandleKey(KeyZ);
    // Choose the piece by the shorter of the two directions.
    const Snapshot chooser = Snapshot::Take();
    std::optional<Keys> choose;
    for (auto dir : {KeyDown, KeyUp}) {
      chooser.Restore();
      Keys steps;
      for (int i = 0; i < PieceCount && game::Selected != piece; ++i) {
        HandleKey(dir);
        steps.push_back(dir);
      }
      if (game::Selected == piece && (!choose || steps.size() < choose->size())) choose = steps;
    }
    if (!choose) continue;
    chooser.Restore();
    Press(*choose);
    keys.insert(keys.end(), choose->begin(), choose->end());
    if (mirror == 1) {
      HandleKey(KeyX);
      keys.push_back(KeyX);
    }
    HandleKey(KeyEnter);
    keys.push_back(KeyEnter);
    if (game::Holding != 1 || game::Selected != piece) continue;

    const HandMoves& moves = MovesFromHand();
    const auto found = moves.shortest.find(goal);
    if (found == moves.shortest.end()) continue;
    keys.insert(keys.end(), found->second.begin(), found->second.end());
    keys.push_back(KeyEnter);
    if (!best || keys.size() < best->size()) best = keys;
  }
  start.Restore();
  return best;
}

}  // namespace support
