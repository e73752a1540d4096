// Rules every front end applies the same way: the whole factor the frame is
// shown at on a dense screen, where the window goes on a small one, and how
// a message is broken into lines for a box that does not wrap.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The density every coordinate of the game is drawn for.
inline constexpr float BaseDpi = 96.0f;

// Far beyond any screen made, and small enough that no size below overflows.
inline constexpr int MaxScaleFactor = 16;

// Room left for the window frame and title bar around the client area, in
// pixels at factor 1; the desktop draws its decorations at the same scale.
inline constexpr int DecorationWidth = 16;
inline constexpr int DecorationHeight = 48;

// The factor for `dpi` at which a client area of clientWidth by
// clientHeight (at factor 1) still fits the usable area. A factor f is
// taken once the density is within a quarter of f times 96 dpi, so 144 dpi
// (150 %) stays at 1 and 168 dpi (175 %) becomes 2. An unknown or invalid
// dpi (0, NaN, negative, infinite) or an unknown usable area gives 1; the
// result is never below 1, however small the screen.
int ChooseScaleFactor(float dpi, int usableWidth, int usableHeight, int clientWidth,
                      int clientHeight);

struct TPoint {
  int X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Where a window of outer size width by height goes when it asks for
// (left, top) on a work area: where it asks wherever the whole window fits,
// otherwise moved as little as needed to lie fully on the work area, and at
// the work area's top-left corner on the side where even that is too small.
TPoint PlaceWindow(int left, int top, int width, int height, int areaLeft, int areaTop,
                   int areaWidth, int areaHeight);

// A window coordinate (one axis, in window pixels from the client area's
// corner) as a frame pixel, for a frame shown at `factor`: rounded down, so
// window pixel -1 at factor 2 is frame pixel -1 (outside the frame), not 0.
// A factor below 1 counts as 1.
int FrameCoordinate(int windowCoordinate, int factor);

// Breaks text into lines of at most `width` characters at spaces (a longer
// word stays whole). Message boxes do not always wrap, and a long message
// would run off the screen.
std::string WrapLines(const std::string& text, std::size_t width);

}  // namespace platform
