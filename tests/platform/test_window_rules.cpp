// The rules every front end shares: the whole factor the frame is shown at on
// denser screens, and where the window goes on small ones.
#include <gtest/gtest.h>

#include <limits>

#include "platform/window_rules.h"

namespace {

using platform::ChooseScaleFactor;
using platform::PlaceWindow;
using platform::TPoint;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct ScaleCase {
  float dpi;
  int width;
  int height;
  int expected;
};

TEST(ChooseScaleFactorTest, FollowsTheDensity) {
  const ScaleCase cases[] = {
      {96, 1920, 1080, 1},     {72, 1920, 1080, 1},  {120, 1920, 1080, 1}, {144, 1920, 1080, 1},
      {167.9f, 1920, 1080, 1}, {168, 1920, 1080, 2}, {192, 1920, 1080, 2}, {263.9f, 3840, 2160, 2},
      {264, 3840, 2160, 3},    {288, 3840, 2160, 3}, {384, 3840, 2160, 4}, {110, 5120, 2880, 1},
      {96.5f, 1280, 1024, 1},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(ChooseScaleFactor(c.dpi, c.width, c.height, 360, 396), c.expected)
        << c.dpi << " dpi on " << c.width << "x" << c.height;
  }
}

TEST(ChooseScaleFactorTest, UnknownOrInvalidInputGivesOne) {
  const ScaleCase cases[] = {
      {0, 3840, 2160, 1},    {NaN, 3840, 2160, 1}, {-192, 3840, 2160, 1}, {Inf, 3840, 2160, 1},
      {-Inf, 3840, 2160, 1}, {192, 0, 0, 1},       {192, -1920, 1080, 1}, {192, 1920, -1080, 1},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(ChooseScaleFactor(c.dpi, c.width, c.height, 360, 396), c.expected)
        << c.dpi << " dpi on " << c.width << "x" << c.height;
  }
}

// 360x396 plus 16x48 of window frame, times the factor, must fit.
TEST(ChooseScaleFactorTest, ShrinksUntilTheWindowFits) {
  const ScaleCase cases[] = {
      {192, 752, 888, 2},
      {192, 751, 888, 1},
      {192, 752, 887, 1},
      {288, 1366, 768, 1},
      {288, 1920, 1200, 2},
      {384, 1504, 1776, 4},
      {384, 1504, 1775, 3},
      {96, 300, 200, 1},
      {192, 300, 200, 1},
      // Densities no screen has still end at what fits.
      {1e9f, 1504, 1776, 4},
      {std::numeric_limits<float>::max(), 3840, 2160, 4},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(ChooseScaleFactor(c.dpi, c.width, c.height, 360, 396), c.expected)
        << c.dpi << " dpi on " << c.width << "x" << c.height;
  }
}

TEST(ChooseScaleFactorTest, TheClientSizeDecidesWhatFits) {
  // A client area half the game's fits twice as often.
  EXPECT_EQ(ChooseScaleFactor(384, 1504, 1776, 360, 396), 4);
  EXPECT_EQ(ChooseScaleFactor(384, 1504, 1776, 720, 396), 2);
  EXPECT_EQ(ChooseScaleFactor(384, 1504, 1776, 180, 198), 4);
  EXPECT_EQ(ChooseScaleFactor(384, 800, 900, 180, 198), 3);
}

struct PlaceCase {
  const char* what;
  int width, height;                             // the window's outer size
  int areaLeft, areaTop, areaWidth, areaHeight;  // the work area
  TPoint expected;
};

// The game asks for 268,175; its window is 376 by 444 with a typical frame.
TEST(PlaceWindowTest, KeepsTheWishWhereTheWindowFitsAndMovesItLeastOtherwise) {
  const PlaceCase cases[] = {
      {"fits on 1024x768", 376, 444, 0, 0, 1024, 768, {268, 175}},
      {"fits exactly", 376, 444, 0, 0, 268 + 376, 175 + 444, {268, 175}},
      {"one pixel too low", 376, 444, 0, 0, 268 + 376, 175 + 443, {268, 174}},
      {"640x480 moves it up", 376, 444, 0, 0, 640, 480, {264, 36}},
      {"a panel on top", 376, 444, 0, 40, 640, 440, {264, 40}},
      {"a panel on the left", 376, 444, 300, 0, 1000, 768, {300, 175}},
      {"320x240: the corner", 376, 444, 0, 0, 320, 240, {0, 0}},
      {"too narrow, tall enough", 376, 444, 0, 0, 300, 900, {0, 175}},
      {"second monitor to the right", 376, 444, 1920, 0, 1024, 768, {1920, 175}},
      {"monitor above the origin", 376, 444, 0, -1080, 1920, 1080, {268, -444}},
      {"a window as big as the area", 640, 480, 0, 0, 640, 480, {0, 0}},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(
        PlaceWindow(268, 175, c.width, c.height, c.areaLeft, c.areaTop, c.areaWidth, c.areaHeight),
        c.expected)
        << c.what;
  }
}

}  // namespace

// Window pixels to frame pixels: rounded down, so the pixels just left of
// and above the frame stay outside it at every factor.
TEST(FrameCoordinateTest, RoundsDownAtEveryFactor) {
  struct Case {
    int window, factor, frame;
  } cases[] = {
      {0, 1, 0},      {359, 1, 359}, {-1, 1, -1},  {0, 2, 0},    {1, 2, 0},
      {2, 2, 1},      {-1, 2, -1},   {-2, 2, -1},  {-3, 2, -2},  {719, 2, 359},
      {720, 2, 360},  {-1, 3, -1},   {-3, 3, -1},  {-4, 3, -2},  {1079, 3, 359},
      {1080, 3, 360}, {5, 0, 5},     {-5, -2, -5}, {-7, 16, -1}, {5759, 16, 359},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FrameCoordinate(c.window, c.factor), c.frame)
        << "window " << c.window << " at factor " << c.factor;
  }
}
