// The window's icons: the .exe's own icon resource at the sizes a density
// asks for, or an icon made from pixels where the program has none.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform::win32 {

// An icon from size by size 0xAARRGGBB pixels, top row first; its mask is
// set where the alpha is 0, for the places that ignore the alpha. The
// caller destroys it. nullptr when GDI cannot make it.
HICON IconFromPixels(const std::uint32_t* argb, int size);

// The sizes of the big (title bar, Alt+Tab) and the small (caption, taskbar
// at 100 %) icon at `dpi`.
struct TIconSizes {
  int Big = 32, Small = 16;
};
TIconSizes IconSizesForDpi(UINT dpi);

}  // namespace platform::win32
