/*
 * Pure arithmetic on numbers and strings for a window's scale, position, coordinates and message
 * lines; no state is kept, so results depend on the arguments alone.
 */
#include "platform/window_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

// One axis of PlaceWindow.
int PlaceAxis(int wanted, int size, int areaStart, int areaSize) {
  // Returning here also keeps clamp's upper bound from falling below its lower one, which
  // std::clamp forbids.
  if (size >= areaSize) return areaStart;
  return std::clamp(wanted, areaStart, areaStart + areaSize - size);
}
}  // namespace

int ChooseScaleFactor(float dpi, int usableWidth, int usableHeight, int clientWidth,
                      int clientHeight) {
  if (!std::isfinite(dpi) || dpi <= 0.0f || usableWidth <= 0 || usableHeight <= 0) return 1;
  const double wanted = std::floor(static_cast<double>(dpi) / BaseDpi + 0.25);
  // Capped while still a double, as converting a value too large for int is undefined.
  int factor = wanted >= MaxScaleFactor ? MaxScaleFactor : static_cast<int>(wanted);
  auto fits = [&](int f) {
    return (clientWidth + DecorationWidth) * f <= usableWidth &&
           (clientHeight + DecorationHeight) * f <= usableHeight;
  };
  while (factor > 1 && !fits(factor)) --factor;
  // Below 72 dpi the floor above gives 0, which becomes 1 here.
  return factor < 1 ? 1 : factor;
}

TPoint PlaceWindow(int left, int top, int width, int height, int areaLeft, int areaTop,
                   int areaWidth, int areaHeight) {
  return TPoint{PlaceAxis(left, width, areaLeft, areaWidth),
                PlaceAxis(top, height, areaTop, areaHeight)};
}

int FrameCoordinate(int windowCoordinate, int factor) {
  if (factor < 1) factor = 1;
  // C++'s / rounds towards zero.
  const int q = windowCoordinate / factor;
  // At factor 2, -3 gives q = -1 with a remainder, so -2; -4 divides exactly and stays -2.
  return (windowCoordinate % factor != 0 && windowCoordinate < 0) ? q - 1 : q;
}

std::string WrapLines(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t lineStart = 0, lastSpace = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      lineStart = out.size() + 1;
      lastSpace = std::string::npos;
    } else if (c == ' ') {
      lastSpace = out.size();
    }
    out += c;
    // The space just past the limit counts too: at width 5, "ab cd ef" breaks at index 5, giving
    // "ab cd" and "ef".
    if (out.size() - lineStart > width && lastSpace != std::string::npos) {
      out[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

}  // namespace platform
