#include "support/game_support.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <sstream>
#include <unordered_map>

using namespace game;

namespace support {

Snapshot Snapshot::Take() {
  Snapshot s{};
  s.Scene = game::Scene;
  s.Mode = game::Mode;
  s.Mirror = game::Mirror;
  s.CursorX = game::CursorX;
  s.CursorY = game::CursorY;
  s.LastDir = game::LastDir;
  s.Selected = game::Selected;
  s.Holding = game::Holding;
  std::memcpy(s.Board, game::Board, sizeof s.Board);
  std::memcpy(s.Hand, game::Hand, sizeof s.Hand);
  std::memcpy(s.StockOut, game::StockOut, sizeof s.StockOut);
  return s;
}

void Snapshot::Restore() const {
  game::Scene = Scene;
  game::Mode = Mode;
  game::Mirror = Mirror;
  game::CursorX = CursorX;
  game::CursorY = CursorY;
  game::LastDir = LastDir;
  game::Selected = Selected;
  game::Holding = Holding;
  std::memcpy(game::Board, Board, sizeof Board);
  std::memcpy(game::Hand, Hand, sizeof Hand);
  std::memcpy(game::StockOut, StockOut, sizeof StockOut);
}

bool Snapshot::operator==(const Snapshot& o) const {
  return Scene == o.Scene && Mode == o.Mode && Mirror == o.Mirror && CursorX == o.CursorX &&
         CursorY == o.CursorY && LastDir == o.LastDir && Selected == o.Selected &&
         Holding == o.Holding && std::memcmp(Board, o.Board, sizeof Board) == 0 &&
         std::memcmp(Hand, o.Hand, sizeof Hand) == 0 &&
         std::memcmp(StockOut, o.StockOut, sizeof StockOut) == 0;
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

std::string CheckInvariants() {
  std::ostringstream why;
  for (int x = 0; x < GridW; ++x) {
    for (int y = 0; y < GridH; ++y) {
      if (InPlay(x, y)) {
        if (Board[x][y] < 0 || Board[x][y] > PieceCount)
          why << "board cell (" << x << "," << y << ") holds " << Board[x][y] << "; ";
      } else {
        if (Board[x][y] != Wall) why << "frame cell (" << x << "," << y << ") is not a wall; ";
        if (Hand[x][y] != 0) why << "hand frame cell (" << x << "," << y << ") is set; ";
      }
    }
  }
  if (CursorX < PlayLeft || CursorX > PlayRight || CursorY < PlayTop || CursorY > PlayBottom)
    why << "cursor (" << CursorX << "," << CursorY << ") outside the playing area; ";
  if (Selected < 1 || Selected > PieceCount) why << "Selected " << Selected << " out of range; ";
  if (Mode < ModeMove || Mode > ModeStore) why << "Mode " << Mode << " out of range; ";
  if (Mirror != 0 && Mirror != 1) why << "Mirror " << Mirror << "; ";
  if (Holding != 0 && Holding != 1) why << "Holding " << Holding << "; ";

  int handCells = 0;
  bool handOnlySelected = true;
  for (int x = PlayLeft; x <= PlayRight; ++x) {
    for (int y = PlayTop; y <= PlayBottom; ++y) {
      if (Hand[x][y] != 0) {
        ++handCells;
        if (Hand[x][y] != Selected) handOnlySelected = false;
      }
    }
  }
  if (Holding == 1) {
    if (Mode != ModeMove) why << "holding outside ModeMove; ";
    if (handCells != 4 || !handOnlySelected)
      why << "hand holds " << handCells << " cells, not the four of piece " << Selected << "; ";
    if (InPlay(CursorX, CursorY) && Hand[CursorX][CursorY] != Selected)
      why << "cursor is not on the hand; ";
  } else if (handCells != 0) {
    why << "hand not empty while nothing is held; ";
  }

  // Each piece in exactly one place.
  for (Int p = 1; p <= PieceCount; ++p) {
    const auto onBoard = CellsOf(Board, p).size();
    const auto inHand = CellsOf(Hand, p).size();
    const int places = (StockOut[p] == 0) + (onBoard > 0) + (inHand > 0);
    if (places != 1) why << "piece " << p << " is in " << places << " places; ";
    if (onBoard != 0 && onBoard != 4) why << "piece " << p << " covers " << onBoard << " cells; ";
    if (StockOut[p] == 0 && (onBoard || inHand)) why << "piece " << p << " in stock and out; ";
    if (StockOut[p] != 0 && StockOut[p] != 1) why << "StockOut[" << p << "] = " << StockOut[p];
  }
  return why.str();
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

// Hand position as a key: 40 bits of cells plus the cursor.
std::uint64_t HandKey() {
  std::uint64_t bits = 0;
  for (int y = PlayTop; y <= PlayBottom; ++y)
    for (int x = PlayLeft; x <= PlayRight; ++x)
      if (Hand[x][y] != 0) bits |= std::uint64_t{1} << ((y - 1) * 5 + (x - 1));
  return bits | (std::uint64_t(CursorX) << 40) | (std::uint64_t(CursorY) << 44);
}

std::uint64_t TargetBits(const std::vector<Cell>& target) {
  std::uint64_t bits = 0;
  for (auto c : target) bits |= std::uint64_t{1} << ((c.y - 1) * 5 + (c.x - 1));
  return bits;
}

// Shortest run of arrows and X from the current hand to the target cells.
std::optional<Keys> SearchMoves(std::uint64_t goal) {
  static constexpr std::uint16_t kMoves[] = {KeyLeft, KeyUp, KeyRight, KeyDown, KeyX};
  constexpr std::uint64_t cellMask = (std::uint64_t{1} << 40) - 1;
  struct Node {
    Snapshot state;
    Keys keys;
  };
  std::deque<Node> queue;
  std::unordered_map<std::uint64_t, bool> seen;
  queue.push_back({Snapshot::Take(), {}});
  seen[HandKey()] = true;
  while (!queue.empty()) {
    Node node = std::move(queue.front());
    queue.pop_front();
    node.state.Restore();
    if ((HandKey() & cellMask) == goal) return node.keys;
    for (auto key : kMoves) {
      node.state.Restore();
      HandleKey(key);
      const auto k = HandKey();
      if (seen.emplace(k, true).second) {
        Node next{Snapshot::Take(), node.keys};
        next.keys.push_back(key);
        queue.push_back(std::move(next));
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Keys> PlanPlacement(Int piece, const std::vector<Cell>& target) {
  const Snapshot start = Snapshot::Take();
  const std::uint64_t goal = TargetBits(target);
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

    auto moves = SearchMoves(goal);
    if (!moves) continue;
    keys.insert(keys.end(), moves->begin(), moves->end());
    keys.push_back(KeyEnter);
    if (!best || keys.size() < best->size()) best = keys;
  }
  start.Restore();
  return best;
}

}  // namespace support
