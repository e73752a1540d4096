// The built-in tiles and the window icon, checked as pictures: exact colours,
// transparency, and the figures a player has to recognise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "view/tiles.h"

namespace {

using view::IconArgb;
using view::TileArgb;

static_assert(view::TileSize == 36 && view::IconSize == 32 && view::TileCount == 11);
static_assert(std::tuple_size_v<view::TilePixels> == 36 * 36);
static_assert(std::tuple_size_v<view::IconPixels> == 32 * 32);

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// The palette, as the artwork's 5-bit design colours show at 8 bits
// (value * 255 / 31, rounded to nearest): 12 is 99, 19 is 156, 5 is 41, 16
// is 132, 24 is 197, 8 is 66.
constexpr std::uint32_t kDarkBlue = Rgb(0, 0, 99);
constexpr std::uint32_t kMidBlue = Rgb(0, 0, 156);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kYellow = Rgb(255, 255, 0);
constexpr std::uint32_t kCyan = Rgb(0, 255, 255);
constexpr std::uint32_t kBlue = Rgb(0, 0, 255);
constexpr std::uint32_t kDarkTeal = Rgb(0, 41, 41);
constexpr std::uint32_t kOrange = Rgb(255, 132, 66);
constexpr std::uint32_t kLightGrey = Rgb(197, 197, 197);
constexpr std::uint32_t kGrey = Rgb(132, 132, 132);
constexpr std::uint32_t kRed = Rgb(255, 0, 0);
constexpr std::uint32_t kPalette[] = {kDarkBlue, kMidBlue,  kWhite,  kBlack,     kYellow, kCyan,
                                      kBlue,     kDarkTeal, kOrange, kLightGrey, kGrey,   kRed};

bool IsOpaque(std::uint32_t argb) { return (argb >> 24) == 0xFF; }

// A square picture of either size, read by (x, y).
struct Picture {
  const std::uint32_t* pixels;
  int size;

  std::uint32_t At(int x, int y) const { return pixels[y * size + x]; }
  bool Opaque(int x, int y) const { return IsOpaque(At(x, y)); }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size; }
  // Transparent, or beyond the edge: either way the surface below shows.
  bool Clear(int x, int y) const { return !Inside(x, y) || !Opaque(x, y); }
  // Some pixel of colour argb within d pixels of (x, y) in both directions.
  bool Near(int x, int y, int d, std::uint32_t argb) const {
    for (int yy = y - d; yy <= y + d; ++yy)
      for (int xx = x - d; xx <= x + d; ++xx)
        if (Inside(xx, yy) && At(xx, yy) == argb) return true;
    return false;
  }
};

Picture Tile(int index) { return {TileArgb(index).data(), view::TileSize}; }
Picture Icon() { return {IconArgb().data(), view::IconSize}; }

std::vector<std::pair<std::string, Picture>> AllPictures() {
  std::vector<std::pair<std::string, Picture>> all;
  for (int i = 0; i < view::TileCount; ++i) all.emplace_back("tile " + std::to_string(i), Tile(i));
  all.emplace_back("icon", Icon());
  return all;
}

std::set<std::uint32_t> OpaqueColours(const Picture& pic) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < pic.size; ++y)
    for (int x = 0; x < pic.size; ++x)
      if (pic.Opaque(x, y)) colours.insert(pic.At(x, y));
  return colours;
}

int CountWhere(const Picture& pic, auto pred) {
  int n = 0;
  for (int y = 0; y < pic.size; ++y)
    for (int x = 0; x < pic.size; ++x) n += pred(x, y) ? 1 : 0;
  return n;
}

struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // inclusive
  int count = 0;
  void Add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
    ++count;
  }
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
  double CentreX() const { return (x0 + x1) / 2.0; }
  double CentreY() const { return (y0 + y1) / 2.0; }
};

Box BoxWhere(const Picture& pic, auto pred) {
  Box box;
  for (int y = 0; y < pic.size; ++y)
    for (int x = 0; x < pic.size; ++x)
      if (pred(x, y)) box.Add(x, y);
  return box;
}

// 4-connected regions of the pixels for which pred holds.
std::vector<Box> Regions(const Picture& pic, auto pred) {
  std::vector<int> seen(static_cast<std::size_t>(pic.size * pic.size), 0);
  std::vector<Box> regions;
  for (int y = 0; y < pic.size; ++y) {
    for (int x = 0; x < pic.size; ++x) {
      if (!pred(x, y) || seen[static_cast<std::size_t>(y * pic.size + x)]) continue;
      Box box;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[static_cast<std::size_t>(y * pic.size + x)] = 1;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        box.Add(cx, cy);
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
          const int nx = cx + s[0], ny = cy + s[1];
          if (!pic.Inside(nx, ny) || !pred(nx, ny)) continue;
          int& mark = seen[static_cast<std::size_t>(ny * pic.size + nx)];
          if (mark) continue;
          mark = 1;
          todo.emplace_back(nx, ny);
        }
      }
      regions.push_back(box);
    }
  }
  return regions;
}

bool TouchesEdge(const Picture& pic, const Box& box) {
  return box.x0 == 0 || box.y0 == 0 || box.x1 == pic.size - 1 || box.y1 == pic.size - 1;
}

// ---- Every pixel of every picture ----

TEST(TilePixels, AlphaIsAllOrNothingAndTransparentPixelsCarryNoColour) {
  for (const auto& [name, pic] : AllPictures()) {
    for (int y = 0; y < pic.size; ++y) {
      for (int x = 0; x < pic.size; ++x) {
        const std::uint32_t p = pic.At(x, y);
        const bool ok = IsOpaque(p) || p == 0;
        EXPECT_TRUE(ok) << name << " at (" << x << ", " << y << ") is 0x" << std::hex << p;
      }
    }
  }
}

// Every colour of every picture, the icon's included, is one of the palette's:
// a channel that is truncated, or widened by repeating its top bits, comes
// out one off for some components (truncated, 131 for 132; repeated, 198 for
// 197) and fails here.
TEST(TilePixels, EveryColourIsOneOfThePalettes) {
  for (const auto& [name, pic] : AllPictures()) {
    for (const std::uint32_t c : OpaqueColours(pic)) {
      EXPECT_NE(std::find(std::begin(kPalette), std::end(kPalette), c), std::end(kPalette))
          << name << " uses 0x" << std::hex << c << ", not a colour of the palette";
    }
  }
}

TEST(TilePixels, NoTwoTilesAreTheSamePicture) {
  for (int a = 0; a < view::TileCount; ++a)
    for (int b = a + 1; b < view::TileCount; ++b)
      EXPECT_NE(TileArgb(a), TileArgb(b)) << "tiles " << a << " and " << b;
}

// ---- Colours and transparency, tile by tile ----

enum class Cover { Opaque, Figure, Frame };

struct TileCase {
  int index;
  const char* name;
  Cover cover;
  std::set<std::uint32_t> colours;  // exactly the opaque colours the tile uses
};

const TileCase kTileCases[] = {
    {view::TileEmpty, "Empty", Cover::Opaque, {kMidBlue, kDarkBlue}},
    {view::TileStockI, "StockI", Cover::Opaque, {kWhite, kYellow, kBlack}},
    {view::TileStockO, "StockO", Cover::Opaque, {kWhite, kYellow, kBlack}},
    {view::TileStockL, "StockL", Cover::Opaque, {kWhite, kYellow, kBlack}},
    {view::TileStockZ, "StockZ", Cover::Opaque, {kWhite, kYellow, kBlack}},
    {view::TileStockT, "StockT", Cover::Opaque, {kWhite, kYellow, kBlack}},
    {view::TileStoreCursor, "StoreCursor", Cover::Figure, {kCyan, kBlue}},
    {view::TileMoveCursor, "MoveCursor", Cover::Figure, {kWhite, kCyan, kDarkTeal}},
    {view::TileHand, "Hand", Cover::Opaque, {kOrange}},
    {view::TileHoldCursor, "HoldCursor", Cover::Figure, {kLightGrey, kGrey}},
    {view::TileStockFrame, "StockFrame", Cover::Frame, {kRed}},
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

class EachTile : public testing::TestWithParam<TileCase> {};

TEST_P(EachTile, UsesExactlyItsColours) {
  const TileCase& c = GetParam();
  EXPECT_EQ(OpaqueColours(Tile(c.index)), c.colours);
}

TEST_P(EachTile, IsTransparentExactlyWhereItsRoleNeeds) {
  const TileCase& c = GetParam();
  const Picture pic = Tile(c.index);
  const int n = pic.size;
  const int clear = CountWhere(pic, [&](int x, int y) { return !pic.Opaque(x, y); });
  switch (c.cover) {
    case Cover::Opaque:
      EXPECT_EQ(clear, 0);
      break;
    case Cover::Frame:
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
          const bool border = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
          if (border) {
            EXPECT_EQ(pic.At(x, y), kRed) << "(" << x << ", " << y << ")";
          } else {
            EXPECT_FALSE(pic.Opaque(x, y)) << "(" << x << ", " << y << ")";
          }
        }
      }
      break;
    case Cover::Figure: {
      // Corners show the cell below; the middle is covered by the figure.
      for (const int cx : {0, n - 3})
        for (const int cy : {0, n - 3})
          for (int y = cy; y < cy + 3; ++y)
            for (int x = cx; x < cx + 3; ++x)
              EXPECT_FALSE(pic.Opaque(x, y)) << "corner (" << x << ", " << y << ")";
      for (int y = 14; y < 22; ++y)
        for (int x = 14; x < 22; ++x)
          EXPECT_TRUE(pic.Opaque(x, y)) << "centre (" << x << ", " << y << ")";
      // One solid figure: no stray flecks, and no pinholes that would let
      // the cell below show through the figure.
      EXPECT_EQ(Regions(pic, [&](int x, int y) { return pic.Opaque(x, y); }).size(), 1u);
      for (const Box& hole : Regions(pic, [&](int x, int y) { return !pic.Opaque(x, y); }))
        EXPECT_TRUE(TouchesEdge(pic, hole))
            << "enclosed transparent area at (" << hole.x0 << ", " << hole.y0 << ")";
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tiles, EachTile, testing::ValuesIn(kTileCases),
                         [](const testing::TestParamInfo<TileCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- The cursor figures ----

struct CursorCase {
  int index;
  const char* name;
  std::uint32_t outline;
  int tip;  // +1: points down, -1: points up, 0: no direction
};

const CursorCase kCursorCases[] = {
    {view::TileStoreCursor, "StoreCursor", kBlue, +1},
    {view::TileMoveCursor, "MoveCursor", kDarkTeal, -1},
    {view::TileHoldCursor, "HoldCursor", kGrey, 0},
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class EachCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(EachCursor, IsOutlinedAllRound) {
  const CursorCase& c = GetParam();
  const Picture pic = Tile(c.index);
  for (int y = 0; y < pic.size; ++y) {
    for (int x = 0; x < pic.size; ++x) {
      if (!pic.Opaque(x, y)) continue;
      const bool rim =
          pic.Clear(x - 1, y) || pic.Clear(x + 1, y) || pic.Clear(x, y - 1) || pic.Clear(x, y + 1);
      if (rim) {
        EXPECT_EQ(pic.At(x, y), c.outline) << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST_P(EachCursor, PointsTheRightWay) {
  const CursorCase& c = GetParam();
  const Picture pic = Tile(c.index);
  std::vector<int> widths;  // opaque pixels of each row that has any
  for (int y = 0; y < pic.size; ++y) {
    const int w = CountWhere(pic, [&](int x, int yy) { return yy == y && pic.Opaque(x, yy); });
    if (w > 0) widths.push_back(w);
  }
  ASSERT_GE(widths.size(), 12u) << "figure too small to see";
  if (c.tip == 0) {
    EXPECT_EQ(widths.front(), widths.back()) << "a dot has no direction";
    return;
  }
  const int tip = c.tip > 0 ? widths.back() : widths.front();
  const int base = c.tip > 0 ? widths.front() : widths.back();
  EXPECT_LE(tip, 6) << "the pointing end should be narrow";
  EXPECT_GE(base, 10) << "the other end should be broad";
}

INSTANTIATE_TEST_SUITE_P(Tiles, EachCursor, testing::ValuesIn(kCursorCases),
                         [](const testing::TestParamInfo<CursorCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(HoldCursor, IsARoundDotAboutEighteenPixelsAcrossInTheMiddle) {
  const Picture pic = Tile(view::TileHoldCursor);
  const Box dot = BoxWhere(pic, [&](int x, int y) { return pic.Opaque(x, y); });
  EXPECT_GE(dot.Width(), 16);
  EXPECT_LE(dot.Width(), 20);
  EXPECT_LE(std::abs(dot.Width() - dot.Height()), 1);
  EXPECT_NEAR(dot.CentreX(), (pic.size - 1) / 2.0, 1.0);
  EXPECT_NEAR(dot.CentreY(), (pic.size - 1) / 2.0, 1.0);
  // A disc fills about pi/4 of its bounding square; a square or a diamond
  // would fill all of it or half.
  const double fill = static_cast<double>(dot.count) / (dot.Width() * dot.Height());
  EXPECT_GT(fill, 0.70);
  EXPECT_LT(fill, 0.86);
  EXPECT_EQ(pic.At(18, 18), kLightGrey);
  EXPECT_EQ(pic.At(17, 17), kLightGrey);
}

// ---- The empty cell ----

TEST(EmptyTile, IsBlockyMottlingOfBothBluesNotNoise) {
  const Picture pic = Tile(view::TileEmpty);
  // No lone pixels: every pixel has a same-coloured neighbour.
  for (int y = 0; y < pic.size; ++y) {
    for (int x = 0; x < pic.size; ++x) {
      bool paired = false;
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& s : steps) {
        const int nx = x + s[0], ny = y + s[1];
        paired = paired || (pic.Inside(nx, ny) && pic.At(nx, ny) == pic.At(x, y));
      }
      EXPECT_TRUE(paired) << "lone pixel at (" << x << ", " << y << ")";
    }
  }
  // The darker blue dominates, so the board reads as a dark well, but the
  // lighter one is more than a few flecks.
  const int dark = CountWhere(pic, [&](int x, int y) { return pic.At(x, y) == kDarkBlue; });
  const int area = pic.size * pic.size;
  EXPECT_GT(dark, area / 2);
  EXPECT_LT(dark, area * 4 / 5);
  // Mottled, not stripes or one blob: the lighter blue comes in several patches.
  EXPECT_GE(Regions(pic, [&](int x, int y) { return pic.At(x, y) == kMidBlue; }).size(), 5u);
}

// ---- Stock pictures and the icon ----

// Checks that pic shows mask (a piece's [row][column] cells) as yellow squares
// in a black outline on white, centred, with the squares laid out as the mask.
void ExpectShowsPiece(const Picture& pic, const game::Int (&mask)[2][4]) {
  std::set<std::pair<int, int>> cells;  // (column, row), from the mask's top-left cell
  int c0 = 4, r0 = 2, c1 = -1, r1 = -1;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (!mask[r][c]) continue;
      c0 = std::min(c0, c), c1 = std::max(c1, c);
      r0 = std::min(r0, r), r1 = std::max(r1, r);
    }
  }
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (mask[r][c]) cells.emplace(c - c0, r - r0);
  const int columns = c1 - c0 + 1, rows = r1 - r0 + 1;

  const auto yellow = [&](int x, int y) { return pic.At(x, y) == kYellow; };
  const std::vector<Box> squares = Regions(pic, yellow);
  ASSERT_EQ(squares.size(), cells.size()) << "one yellow square per cell of the piece";
  const Box all = BoxWhere(pic, yellow);
  const double pitch_x = static_cast<double>(all.Width()) / columns;
  const double pitch_y = static_cast<double>(all.Height()) / rows;
  EXPECT_NEAR(pitch_x, pitch_y, 1.0) << "squares, not stretched cells";
  std::set<std::pair<int, int>> shown;
  for (const Box& s : squares) {
    EXPECT_LE(std::abs(s.Width() - s.Height()), 1) << "square at (" << s.x0 << ", " << s.y0 << ")";
    EXPECT_LE(std::abs(s.Width() - squares.front().Width()), 1) << "squares of one size";
    EXPECT_EQ(s.count, s.Width() * s.Height())
        << "solid square at (" << s.x0 << ", " << s.y0 << ")";
    shown.emplace(static_cast<int>((s.CentreX() - all.x0) / pitch_x),
                  static_cast<int>((s.CentreY() - all.y0) / pitch_y));
  }
  EXPECT_EQ(shown, cells);

  // Centred, with white all round so the picture stands apart from its
  // surroundings.
  const Box figure = BoxWhere(pic, [&](int x, int y) { return pic.At(x, y) != kWhite; });
  EXPECT_NEAR(figure.CentreX(), (pic.size - 1) / 2.0, 1.0);
  EXPECT_NEAR(figure.CentreY(), (pic.size - 1) / 2.0, 1.0);
  EXPECT_GE(figure.x0, 1);
  EXPECT_GE(figure.y0, 1);
  EXPECT_LE(figure.x1, pic.size - 2);
  EXPECT_LE(figure.y1, pic.size - 2);

  // The outline, about 3 pixels: at least 2 pixels of black keep the yellow
  // from the white, and no black lies more than 4 pixels from the yellow.
  for (int y = 0; y < pic.size; ++y) {
    for (int x = 0; x < pic.size; ++x) {
      if (pic.At(x, y) == kWhite) {
        EXPECT_FALSE(pic.Near(x, y, 2, kYellow))
            << "outline too thin at (" << x << ", " << y << ")";
      }
      if (pic.At(x, y) == kBlack) {
        EXPECT_TRUE(pic.Near(x, y, 4, kYellow))
            << "outline too thick at (" << x << ", " << y << ")";
      }
    }
  }
  // Between two neighbouring squares only a thin line, along rows and columns.
  for (const bool by_row : {true, false}) {
    for (int line = 0; line < pic.size; ++line) {
      int black_run = 0;
      bool after_yellow = false;
      for (int i = 0; i < pic.size; ++i) {
        const std::uint32_t p = by_row ? pic.At(i, line) : pic.At(line, i);
        if (p == kYellow) {
          if (after_yellow && black_run > 0) {
            EXPECT_LE(black_run, 2) << (by_row ? "row " : "column ") << line << " at " << i;
          }
          after_yellow = true;
          black_run = 0;
        } else if (p == kBlack) {
          ++black_run;
        } else {
          after_yellow = false;
          black_run = 0;
        }
      }
    }
  }
}

// One stock picture a kind: pieces k and k + 5 share the tile and the shape.
class EachKind : public testing::TestWithParam<int> {};

TEST_P(EachKind, StockPictureShowsThePieceAsItIsTakenOut) {
  const int kind = GetParam();
  SCOPED_TRACE("kind " + std::to_string(kind));
  ExpectShowsPiece(Tile(kind), game::ShapeNormal[kind]);
}

INSTANTIATE_TEST_SUITE_P(Tiles, EachKind, testing::Range(1, game::PieceCount / 2 + 1));

TEST(Icon, IsTheYellowTOnOpaqueWhiteInAtMostSixteenColours) {
  const Picture pic = Icon();
  EXPECT_EQ(CountWhere(pic, [&](int x, int y) { return !pic.Opaque(x, y); }), 0);
  const std::set<std::uint32_t> colours = OpaqueColours(pic);
  EXPECT_LE(colours.size(), 16u);
  for (const std::uint32_t c : {kWhite, kYellow, kBlack}) EXPECT_TRUE(colours.count(c)) << c;
  ExpectShowsPiece(pic, game::ShapeNormal[5]);
}

}  // namespace
