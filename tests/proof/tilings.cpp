/*
 * Builds exact-cover tilings of the play area from the game's shape and turn tables, then turns a
 * tiling into key presses and replays them to check the result. Orientations become bit-set
 * placements, which feed both the dancing-links search and the separate backtracking count. A
 * canonical search is expanded by swaps into the stored list. Planning and replay share the game's
 * global state: planning zeroes it at both ends, while replay zeroes it only at the start, so the
 * final board can still be read.
 */
#include "proof/tilings.h"

#include <algorithm>
#include <stdexcept>

using namespace game;

namespace proof {

namespace {

constexpr int kCells = 40;

// Bits run row by row from the top left, so the lowest set bit is the leftmost cell of the topmost
// row. For x = 3, y = 2 the bit is 1 * 5 + 2 = 7. Coordinates are 1-based.
CellSet Bit(int x, int y) { return CellSet{1} << ((y - 1) * 5 + (x - 1)); }

// Needs at least one cell. Sorting makes equal shapes compare equal as vectors, whatever order
// their cells were turned into.
std::vector<Offset> Normalised(std::vector<Offset> cells) {
  int minU = cells[0].u, minV = cells[0].v;
  for (auto c : cells) minU = std::min(minU, c.u), minV = std::min(minV, c.v);
  for (auto& c : cells) c.u -= minU, c.v -= minV;
  std::sort(cells.begin(), cells.end());
  return cells;
}

}  // namespace

std::vector<Orientation> OrientationsOf(int kind) {
  std::vector<Orientation> out;
  for (int mirror = 0; mirror <= 1; ++mirror) {
    // As TakeOut: mask cell (row e, column f) lands at (CursorX - 1 + f,
    // CursorY + e), that is at (f - 1, e) from the cursor.
    const Int(&mask)[2][4] = mirror == 0 ? ShapeNormal[kind] : ShapeMirror[kind];
    std::vector<Offset> cells;
    for (int e = 0; e <= 1; ++e)
      for (int f = 0; f <= 3; ++f)
        if (mask[e][f] == 1) cells.push_back({f - 1, e});
    // The area and piece counts rely on four cells per piece: ten pieces times four is exactly 40.
    if (cells.size() != 4) throw std::logic_error("a mask without four cells");

    for (int turns = 0; turns <= 3; ++turns) {
      // Only the copy is normalised. The cells themselves keep their position relative to the
      // cursor, because the turn tables are indexed by that position.
      auto shape = Normalised(cells);
      auto same = std::find_if(out.begin(), out.end(),
                               [&](const Orientation& o) { return o.cells == shape; });
      if (same == out.end()) {
        out.push_back({shape, {}});
        // push_back may reallocate and invalidate the iterator, so it is taken again from the new
        // end.
        same = out.end() - 1;
      }
      same->madeBy.push_back({mirror, turns});

      // As TurnHand: window position k = 7g + h with g = v + 3, h = u + 3.
      for (auto& c : cells) {
        if (c.u < -3 || c.u > 3 || c.v < -3 || c.v > 3)
          throw std::logic_error("a piece cell outside the turn window");
        // The cell (1, 0) gives 7 * 3 + 4 = 25, and the cursor cell itself gives 24. The range
        // check above keeps k within 0..48.
        const int k = 7 * (c.v + 3) + (c.u + 3);
        c = {c.u + TurnDx[k], c.v + TurnDy[k]};
      }
    }
  }
  return out;
}

std::vector<CellSet> PlacementsOf(int kind) {
  std::vector<CellSet> out;
  for (const auto& o : OrientationsOf(kind)) {
    for (int x0 = PlayLeft; x0 <= PlayRight; ++x0) {
      for (int y0 = PlayTop; y0 <= PlayBottom; ++y0) {
        CellSet bits = 0;
        bool inside = true;
        for (auto c : o.cells) {
          const int x = x0 + c.u, y = y0 + c.v;
          // Offsets are normalised to be non-negative, so a cell can leave the area only to the
          // right or at the bottom. The bits of a partly outside shape are dropped.
          if (x > PlayRight || y > PlayBottom)
            inside = false;
          else
            bits |= Bit(x, y);
        }
        if (inside) out.push_back(bits);
      }
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// ---- Algorithm X with dancing links ----

namespace {

class DancingLinks {
 public:
  // Columns 1..40 are the cells, 41..50 the pieces 1..10; node 0 is the
  // root and nodes 1..50 the column headers.
  static constexpr int kColumns = kCells + PieceCount;

  // Each header starts as an empty column, linked to itself vertically, and the headers form a
  // horizontal ring through the root. Pushing in index order makes node number and column number
  // the same for headers.
  DancingLinks() {
    for (int c = 0; c <= kColumns; ++c) {
      left_.push_back(c == 0 ? kColumns : c - 1);
      right_.push_back(c == kColumns ? 0 : c + 1);
      up_.push_back(c);
      down_.push_back(c);
      column_.push_back(c);
      rowOf_.push_back(-1);
    }
    size_.assign(kColumns + 1, 0);
  }

  // Appends one node per covered cell plus one for the piece, so piece 3 also lands in column 43.
  // The row's nodes form a ring of their own with no header in it. Rows must be added while no
  // column is covered, since each node is linked in at the bottom of its column.
  void AddRow(int piece, CellSet cells) {
    const int row = static_cast<int>(rows_.size());
    rows_.push_back({piece, cells});
    int first = -1;
    auto add = [&](int col) {
      const int n = static_cast<int>(left_.size());
      const int above = up_[col];
      column_.push_back(col);
      rowOf_.push_back(row);
      up_.push_back(above);
      down_.push_back(col);
      down_[above] = n;
      up_[col] = n;
      ++size_[col];
      if (first < 0) {
        left_.push_back(n);
        right_.push_back(n);
        first = n;
      } else {
        const int last = left_[first];
        left_.push_back(last);
        right_.push_back(first);
        right_[last] = n;
        left_[first] = n;
      }
    };
    for (int i = 0; i < kCells; ++i)
      if (cells >> i & 1) add(i + 1);
    add(kCells + piece);
  }

  // With `ordered`, a row whose same-kind twin is already placed is taken
  // only if piece k's lowest cell comes before piece k + 5's, so of the
  // tilings that differ by swapping same-kind pieces only the canonical one
  // is found (IsCanonical).
  std::uint64_t Solve(const std::function<void(const Tiling&)>& found, bool ordered) {
    // Keeps only a pointer to the caller's function, which must outlive this call. The search
    // restores the links it changes, so the matrix is intact afterwards.
    found_ = &found;
    ordered_ = ordered;
    count_ = 0;
    placed_ = {};
    Search();
    return count_;
  }

 private:
  struct Row {
    int piece;
    CellSet cells;
  };

  // Takes the column out of the header ring, and takes each row using it out of the row's other
  // columns. Removed nodes keep their own links, which is what lets Uncover put them back.
  void Cover(int c) {
    right_[left_[c]] = right_[c];
    left_[right_[c]] = left_[c];
    for (int i = down_[c]; i != c; i = down_[i]) {
      for (int j = right_[i]; j != i; j = right_[j]) {
        down_[up_[j]] = down_[j];
        up_[down_[j]] = up_[j];
        --size_[column_[j]];
      }
    }
  }

  // Undoes Cover in exactly the reverse order, going up and left where Cover went down and right.
  // Another order could relink nodes to neighbours that are not back yet.
  void Uncover(int c) {
    for (int i = up_[c]; i != c; i = up_[i]) {
      for (int j = left_[i]; j != i; j = left_[j]) {
        ++size_[column_[j]];
        down_[up_[j]] = j;
        up_[down_[j]] = j;
      }
    }
    right_[left_[c]] = c;
    left_[right_[c]] = c;
  }

  bool OutOfOrder(const Row& row) const {
    const int twin = row.piece > KindCount ? row.piece - KindCount : row.piece + KindCount;
    // Zero means not placed, and it must be ruled out here because __builtin_ctzll is undefined
    // for zero. If piece 2 sits with lowest bit 9, a row for piece 7 with lowest bit 4 is
    // rejected: 4 < 9.
    if (placed_[twin] == 0) return false;
    const bool first = row.piece < twin;
    const int mine = __builtin_ctzll(row.cells), theirs = __builtin_ctzll(placed_[twin]);
    return first ? mine > theirs : mine < theirs;
  }

  void Search() {
    // An empty header ring means that all cells and all ten pieces are covered exactly once.
    if (right_[0] == 0) {
      ++count_;
      if (*found_) {
        Tiling t;
        t.piece = placed_;
        (*found_)(t);
      }
      return;
    }
    // The column with the fewest rows left (Knuth's S heuristic).
    int best = right_[0];
    for (int c = right_[best]; c != 0; c = right_[c])
      if (size_[c] < size_[best]) best = c;
    // A column with no rows left can't be covered, so this branch is dead. Returning before Cover
    // leaves nothing to undo.
    if (size_[best] == 0) return;

    Cover(best);
    for (int r = down_[best]; r != best; r = down_[r]) {
      const Row& row = rows_[rowOf_[r]];
      // Skipping happens before any of the row's columns are covered, and it prunes the whole
      // subtree rather than filtering finished tilings.
      if (ordered_ && OutOfOrder(row)) continue;
      placed_[row.piece] = row.cells;
      for (int j = right_[r]; j != r; j = right_[j]) Cover(column_[j]);
      Search();
      // Walks left because the columns were covered walking right; covers must be undone last
      // first.
      for (int j = left_[r]; j != r; j = left_[j]) Uncover(column_[j]);
      // OutOfOrder reads this entry, so a stale placement would wrongly reject rows of the twin.
      placed_[row.piece] = 0;
    }
    Uncover(best);
  }

  std::vector<int> left_, right_, up_, down_, column_, rowOf_, size_;
  std::vector<Row> rows_;
  std::array<CellSet, 11> placed_{};
  bool ordered_ = false;
  const std::function<void(const Tiling&)>* found_ = nullptr;
  std::uint64_t count_ = 0;
};

// Pieces k and k + 5 get the same placements but different piece columns, which is what tells them
// apart.
DancingLinks TilingProblem() {
  DancingLinks dlx;
  for (int piece = 1; piece <= PieceCount; ++piece)
    for (CellSet cells : PlacementsOf(KindOf(piece))) dlx.AddRow(piece, cells);
  return dlx;
}

}  // namespace

std::uint64_t EnumerateTilings(const std::function<void(const Tiling&)>& found) {
  return TilingProblem().Solve(found, /*ordered=*/false);
}

std::uint64_t EnumerateCanonicalTilings(const std::function<void(const Tiling&)>& found) {
  return TilingProblem().Solve(found, /*ordered=*/true);
}

const std::vector<Tiling>& AllTilings() {
  // The canonical tilings, each followed by the 31 others that swap some of
  // its same-kind pairs.
  static const std::vector<Tiling> all = [] {
    std::vector<Tiling> found;
    EnumerateCanonicalTilings([&](const Tiling& t) {
      // Bit k - 1 of swaps exchanges pieces k and k + 5: swaps = 5 (binary 101) exchanges 1 with 6
      // and 3 with 8. Zero comes first and keeps the canonical tiling. Paired pieces cover
      // different cells, so the 32 results differ.
      for (int swaps = 0; swaps < 1 << KindCount; ++swaps) {
        Tiling s = t;
        for (int k = 1; k <= KindCount; ++k)
          if (swaps >> (k - 1) & 1) std::swap(s.piece[k], s.piece[k + KindCount]);
        found.push_back(s);
      }
    });
    return found;
  }();
  return all;
}

// Needs both pieces of each pair placed, as the lowest bit of an empty set is undefined.
bool IsCanonical(const Tiling& t) {
  for (int k = 1; k <= KindCount; ++k)
    if (__builtin_ctzll(t.piece[k]) > __builtin_ctzll(t.piece[k + KindCount])) return false;
  return true;
}

std::uint64_t CountTilingsByFirstEmptyCell() {
  // Placements of each kind by their lowest cell: the first empty cell of a
  // partly filled board can only be covered as some placement's lowest cell.
  std::vector<CellSet> byLowest[KindCount + 1][kCells];
  for (int kind = 1; kind <= KindCount; ++kind)
    for (CellSet p : PlacementsOf(kind)) byLowest[kind][__builtin_ctzll(p)].push_back(p);
  // Counting pieces left per kind, instead of naming them, is what makes same-kind pieces count as
  // one.
  int left[KindCount + 1] = {0, 2, 2, 2, 2, 2};
  const CellSet full = (CellSet{1} << kCells) - 1;
  std::uint64_t count = 0;
  auto fill = [&](auto& self, CellSet used) -> void {
    // This test must come before the cell lookup: on a full board the lowest zero bit is 40, past
    // the end of byLowest.
    if (used == full) {
      ++count;
      return;
    }
    const int cell = __builtin_ctzll(~used);
    for (int kind = 1; kind <= KindCount; ++kind) {
      if (left[kind] == 0) continue;
      // Filling the lowest empty cell each time fixes the order of placing, so each tiling is
      // reached, and counted, once.
      for (CellSet p : byLowest[kind][cell]) {
        if (p & used) continue;
        --left[kind];
        self(self, used | p);
        ++left[kind];
      }
    }
  };
  fill(fill, 0);
  return count;
}

std::string TilingText(const Tiling& t) {
  std::string s;
  for (int y = PlayTop; y <= PlayBottom; ++y) {
    if (y > PlayTop) s += '/';
    for (int x = PlayLeft; x <= PlayRight; ++x) {
      // A cell that no piece covers stays a dot, so incomplete boards can be printed too.
      char c = '.';
      for (int p = 1; p <= PieceCount; ++p)
        if (t.piece[p] & Bit(x, y)) c = "0123456789A"[p];
      s += c;
    }
  }
  return s;
}

TilingPlan PlanTiling(const Tiling& t, const PieceOrder& order) {
  TilingPlan plan;
  ZeroGameState();
  HandleKey(KeyEnter);
  plan.keys.push_back(KeyEnter);
  for (int piece : order) {
    const auto keys = support::PlanPlacement(piece, support::CellsOfBits(t.piece[piece]));
    if (!keys) {
      plan.stuckPiece = piece;
      break;
    }
    // The keys are really pressed, because the next piece is planned from the state this one
    // leaves behind.
    support::Press(*keys);
    plan.keys.insert(plan.keys.end(), keys->begin(), keys->end());
    plan.putDownAt[piece] = plan.keys.size() - 1;
  }
  ZeroGameState();
  return plan;
}

PlayResult PlayFromStartUp(const support::Keys& keys, bool checkInvariants) {
  PlayResult r;
  auto fail = [&r](long at, const std::string& why) {
    r.failure = "key #" + std::to_string(at) + ": " + why;
    return r;
  };
  ZeroGameState();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const long at = static_cast<long>(i);
    // Must be read before HandleKey, which changes the state being tested. Holding still set
    // afterwards means that the piece was refused.
    const bool putDown =
        keys[i] == KeyEnter && Scene == ScenePlay && Mode == ModeMove && Holding == 1;
    HandleKey(keys[i]);
    if (putDown) {
      ++r.putDowns;
      if (Holding != 0) return fail(at, "put-down " + std::to_string(r.putDowns) + " refused");
      ++r.accepted;
    }
    if (checkInvariants) {
      if (auto broken = support::CheckInvariants(); !broken.empty()) return fail(at, broken);
    }
    if (Scene == SceneClear) {
      r.clearAtKey = at;
      // Zero marks a clear caused by some other key, which then fails the final comparison with
      // PieceCount.
      r.clearAtPutDown = putDown ? r.putDowns : 0;
      if (i + 1 != keys.size()) return fail(at, "SceneClear before the last key");
    } else if (Scene != ScenePlay) {
      return fail(at, "left play (scene " + std::to_string(Scene) + ")");
    }
  }
  // An empty key list ends here too, reported as key #-1.
  if (r.clearAtKey < 0) return fail(static_cast<long>(keys.size()) - 1, "never reached SceneClear");
  if (r.clearAtPutDown != PieceCount)
    return fail(r.clearAtKey, "SceneClear at put-down " + std::to_string(r.clearAtPutDown));
  r.ok = true;
  return r;
}

std::string ProveTiling(const Tiling& t, bool checkInvariants, support::Keys* keys,
                        const PieceOrder& order) {
  const TilingPlan plan = PlanTiling(t, order);
  // Handed over before any check, so the caller gets the keys even when the proof fails.
  if (keys) *keys = plan.keys;
  const std::string where = "tiling " + TilingText(t) + ": ";
  if (plan.stuckPiece != 0)
    return where + "no keys bring piece " + std::to_string(plan.stuckPiece) +
           " to its place; keys up to there: " + KeyTrace(plan.keys);
  const PlayResult played = PlayFromStartUp(plan.keys, checkInvariants);
  if (!played.ok) return where + played.failure + "; keys: " + KeyTrace(plan.keys);
  for (int p = 1; p <= PieceCount; ++p) {
    // Reads the board left by the replay. Comparing piece by piece also catches two same-kind
    // pieces in each other's places, which a merely full board would not show.
    if (support::CellBits(support::CellsOf(Board, p)) != t.piece[p])
      return where + "piece " + std::to_string(p) + " ended elsewhere, board " +
             support::BoardText() + "; keys: " + KeyTrace(plan.keys);
  }
  return {};
}

std::string KeyTrace(const support::Keys& keys) {
  std::string s;
  for (auto k : keys) {
    if (!s.empty()) s += ' ';
    switch (k) {
      case KeyEnter:
        s += "Enter";
        break;
      case KeyLeft:
        s += "Left";
        break;
      case KeyUp:
        s += "Up";
        break;
      case KeyRight:
        s += "Right";
        break;
      case KeyDown:
        s += "Down";
        break;
      case KeyZ:
        s += "Z";
        break;
      case KeyX:
        s += "X";
        break;
      default:
        // Codes without a name are written as numbers, so a trace loses no key.
        s += "#" + std::to_string(k);
        break;
    }
  }
  return s;
}

}  // namespace proof
