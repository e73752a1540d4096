// The icon at every size Windows, the desktops and the web ask for: each one
// the same yellow T, drawn on whole pixels for its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "view/tiles.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kYellow = 0xFFFFFF00u;

struct Square {
  int x0, y0, x1, y1;  // inclusive
  int count;
};

// The yellow regions of a picture (4-connected), each with its box.
std::vector<Square> YellowSquares(const std::vector<std::uint32_t>& px, int side) {
  std::vector<bool> seen(px.size(), false);
  std::vector<Square> found;
  for (int start = 0; start < side * side; ++start) {
    if (seen[start] || px[start] != kYellow) continue;
    // The box starts inside out, so the first pixel added sets all four of its sides.
    Square s{side, side, -1, -1, 0};
    std::vector<int> todo{start};
    // Pixels are marked when queued, not when taken out, so none is queued twice and count stays
    // the exact number of pixels.
    seen[start] = true;
    while (!todo.empty()) {
      const int i = todo.back();
      todo.pop_back();
      const int x = i % side, y = i / side;
      s.x0 = std::min(s.x0, x), s.x1 = std::max(s.x1, x);
      s.y0 = std::min(s.y0, y), s.y1 = std::max(s.y1, y);
      ++s.count;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        // Without the test on x, a step left from column 0 would give the index of the last pixel
        // of the row above and join regions across the picture's edge.
        if (n[0] < 0 || n[1] < 0 || n[0] >= side || n[1] >= side) continue;
        const int j = n[1] * side + n[0];
        if (!seen[j] && px[j] == kYellow) {
          seen[j] = true;
          todo.push_back(j);
        }
      }
    }
    found.push_back(s);
  }
  return found;
}

class EachPictureSize : public testing::TestWithParam<int> {};

TEST_P(EachPictureSize, IsTheTOfFourSolidSquaresInAnOutlineOnWhite) {
  const int side = GetParam();
  const std::vector<std::uint32_t> px = view::IconArgbAt(side);
  // Fatal, because the loops below index side * side pixels.
  ASSERT_EQ(px.size(), static_cast<std::size_t>(side * side));
  for (const std::uint32_t p : px) ASSERT_TRUE(p == kWhite || p == kBlack || p == kYellow) << p;

  // Four solid squares of one size: three in a row, the fourth under the
  // middle one.
  std::vector<Square> squares = YellowSquares(px, side);
  // Fatal as well: squares[0] to squares[3] are read below.
  ASSERT_EQ(squares.size(), 4u);
  // Sorted by top edge, then left edge, so 0 to 2 are the row of three from left to right and 3 is
  // the stem.
  std::sort(squares.begin(), squares.end(), [](const Square& a, const Square& b) {
    return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0;
  });
  const int edge = squares[0].x1 - squares[0].x0 + 1;
  EXPECT_GE(edge, 3);
  for (const Square& s : squares) {
    EXPECT_EQ(s.x1 - s.x0 + 1, edge);
    EXPECT_EQ(s.y1 - s.y0 + 1, edge);
    // Only a region that fills its whole box has as many pixels as the box has area; a notch or a
    // hole makes count smaller.
    EXPECT_EQ(s.count, edge * edge) << "a solid square";
  }
  // The pixels strictly between two squares: one ending at column 9 and the next starting at 11
  // leave a gap of 1.
  const int gap = squares[1].x0 - squares[0].x1 - 1;
  EXPECT_GE(gap, 1);
  EXPECT_LE(gap * 3, edge) << "a thin line between the squares";
  EXPECT_EQ(squares[2].x0 - squares[1].x1 - 1, gap);
  EXPECT_EQ(squares[1].y0, squares[0].y0);
  EXPECT_EQ(squares[2].y0, squares[0].y0);
  EXPECT_EQ(squares[3].x0, squares[1].x0) << "the stem under the middle square";
  EXPECT_EQ(squares[3].y0 - squares[0].y1 - 1, gap);

  // Black all round the yellow: no white pixel touches one, not even at a
  // corner; and the figure is centred with white round it, as large at
  // every size.
  int x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (px[y * side + x] != kWhite) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
        continue;
      }
      // The 3 by 3 block round a white pixel, cut off at the picture's edges.
      for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, side - 1); ++yy) {
        for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, side - 1); ++xx) {
          EXPECT_NE(px[yy * side + xx], kYellow)
              << "white next to yellow at (" << x << ", " << y << ")";
        }
      }
    }
  }
  EXPECT_GE(x0, 1);
  EXPECT_LE(x1, side - 2);
  // The left margin is x0 and the right one side - 1 - x1, so this difference is left minus right,
  // and the margins may differ by at most 2 pixels. At side 32, a box from 3 to 28 gives 31 - 31 =
  // 0.
  EXPECT_LE(std::abs((x0 + x1) - (side - 1)), 2);
  EXPECT_LE(std::abs((y0 + y1) - (side - 1)), 2);
  const double width = static_cast<double>(x1 - x0 + 1) / side;
  EXPECT_GE(width, 0.74);
  EXPECT_LE(width, 0.9);
}

INSTANTIATE_TEST_SUITE_P(Icon, EachPictureSize, testing::ValuesIn(view::IconPictureSizes));

TEST(IconSizes, The32PixelPictureIsTheWindowIcon) {
  const std::vector<std::uint32_t> px = view::IconArgbAt(view::IconSize);
  // With both ends given, std::equal compares the lengths too, so a picture of another size fails
  // instead of being read past its end.
  EXPECT_TRUE(std::equal(px.begin(), px.end(), view::IconArgb().begin(), view::IconArgb().end()));
}

TEST(IconSizes, MultiplesOf32AreThe32PixelPictureInWholeSquares) {
  for (const int side : {64, 128, 192, 256, 512}) {
    SCOPED_TRACE(side);
    const std::vector<std::uint32_t> px = view::IconArgbAt(side);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(side * side));
    const int f = side / view::IconSize;
    // Differences are counted and checked once, so a wrong picture gives one failure per size
    // rather than one per pixel. Each pixel is compared with the small picture's pixel at its
    // coordinates divided by f: at side 64, f is 2 and (5, 3) is checked against (2, 1).
    int differing = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        differing += px[y * side + x] != view::IconArgb()[(y / f) * view::IconSize + x / f];
    EXPECT_EQ(differing, 0);
  }
}

TEST(IconSizes, OtherSizesAreRefused) {
  // Refusal shows as an empty vector. Being a multiple of 32 is not enough: -32, 0, 4128 and 8192
  // are refused as well.
  for (const int side : {-32, 0, 1, 8, 17, 31, 33, 36, 100, 4128, 8192})
    EXPECT_TRUE(view::IconArgbAt(side).empty()) << side;
}

}  // namespace
