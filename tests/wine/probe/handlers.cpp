// The Win32 front end's own window in this process, driven by messages sent
// as Windows would send them: what Wine never sends by itself (a move onto
// a monitor of another density) can still be checked here.
#include "tests/wine/probe/handlers.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/win32/icons.h"
#include "platform/win32/resource.h"
#include "view/tiles.h"

namespace probe {

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++failures;
}

std::string Rect(const RECT& r) {
  char text[80];
  std::snprintf(text, sizeof(text), "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
  return text;
}

// The side of an icon and whether its colour image is the built-in picture
// of that size (where there is one): "SIDE same", "SIDE scaled", "SIDE N
// pixels differ", or what went wrong.
std::string IconAt(HICON icon) {
  if (!icon) return "none";
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return "unreadable";
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  const int side = bitmap.bmWidth;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(request.bmiHeader);
  request.bmiHeader.biWidth = side;
  request.bmiHeader.biHeight = -side;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(side), pixels.data(), &request,
                             DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (rows != side) return "unreadable";
  const std::vector<std::uint32_t> expected = view::IconArgbAt(side);
  if (expected.empty()) return std::to_string(side) + " scaled";
  int differing = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != expected[i];
  std::string said = std::to_string(side);
  if (differing) return said.append(" ").append(std::to_string(differing)).append(" pixels differ");
  return said.append(" same");
}

std::string Expected(int side) {
  return std::to_string(side) + (view::IconArgbAt(side).empty() ? " scaled" : " same");
}

}  // namespace

int Handlers() {
  using namespace platform;
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (!adjustForDpi) {
    std::fprintf(stderr, "tv_wine_probe: no AdjustWindowRectExForDpi\n");
    return 1;
  }
  constexpr int width = 360, height = 396;
  try {
    frontend::Start("handlers");
    TWindowDesc desc;
    desc.Caption = "handlers";
    desc.Left = 40;
    desc.Top = 30;
    desc.ClientWidth = width;
    desc.ClientHeight = height;
    desc.Icon = view::IconArgb().data();
    desc.IconSize = view::IconSize;
    frontend::OpenWindow(desc, TWindowEvents{});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_wine_probe: the front end failed: %s\n", e.what());
    return 1;
  }
  HWND window = FindWindowW(TILVORNADE_WINDOW_CLASS, L"handlers");
  if (!window) {
    std::fprintf(stderr, "tv_wine_probe: the front end's window is not there\n");
    return 1;
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));

  // The whole factor: 150 % stays 1, 175 % becomes 2. The screen must have
  // room for factor 2 (a work area of at least 752 by 888).
  struct TCase {
    UINT dpi;
    int factor;
  };
  for (const TCase c : {TCase{120, 1}, TCase{144, 1}, TCase{168, 2}, TCase{192, 2}, TCase{96, 1}}) {
    const std::string at = std::to_string(c.dpi) + " dpi: ";
    RECT want{0, 0, width * c.factor, height * c.factor};
    adjustForDpi(&want, style, FALSE, exStyle, c.dpi);
    SIZE size{};
    const LRESULT answered =
        SendMessageW(window, WM_GETDPISCALEDSIZE, c.dpi, reinterpret_cast<LPARAM>(&size));
    Check(
        answered == TRUE && size.cx == want.right - want.left && size.cy == want.bottom - want.top,
        at + "WM_GETDPISCALEDSIZE answers " + std::to_string(size.cx) + "x" +
            std::to_string(size.cy) + " (returned " + std::to_string(answered) + "), the " +
            std::to_string(want.right - want.left) + "x" + std::to_string(want.bottom - want.top) +
            " window of factor " + std::to_string(c.factor));

    // Windows' suggestion, partly off the screen on the left as a window
    // dragged there is: taken as it is, not moved onto the work area.
    const RECT suggested{-50, 20, -50 + size.cx, 20 + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(window, &now);
    Check(EqualRect(&now, &suggested),
          at + "WM_DPICHANGED puts the window at " + Rect(now) + ", suggested " + Rect(suggested));
    // Only at the window's real density does its frame match the one the
    // size was asked for; Wine keeps the frame of the system's density.
    if (c.dpi == GetDpiForWindow(window)) {
      RECT client{};
      GetClientRect(window, &client);
      Check(
          client.right == width * c.factor && client.bottom == height * c.factor,
          at + "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    }

    // The window's icons follow its density.
    const win32::TIconSizes sizes = win32::IconSizesForDpi(c.dpi);
    const std::string big =
        IconAt(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)));
    const std::string small =
        IconAt(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
    Check(sizes.Big == MulDiv(32, static_cast<int>(c.dpi), 96) &&
              sizes.Small == MulDiv(16, static_cast<int>(c.dpi), 96),
          at + "icon sizes " + std::to_string(sizes.Big) + " and " + std::to_string(sizes.Small));
    Check(big == Expected(sizes.Big), at + "big icon " + big);
    Check(small == Expected(sizes.Small), at + "small icon " + small);
  }
  frontend::Stop();
  return failures == 0 ? 0 : 1;
}

int IconMask() {
  // A picture with transparent pixels: a tile.
  const view::TilePixels& tile = view::TileArgb(view::TileMoveCursor);
  HICON icon = platform::win32::IconFromPixels(tile.data(), view::TileSize);
  if (!icon) {
    std::fprintf(stderr, "tv_wine_probe: no icon made\n");
    return 1;
  }
  ICONINFO info{};
  GetIconInfo(icon, &info);
  constexpr int side = view::TileSize;
  // The mask as 32-bit pixels: white where set.
  std::vector<std::uint32_t> mask(static_cast<std::size_t>(side) * side);
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(request.bmiHeader);
  request.bmiHeader.biWidth = side;
  request.bmiHeader.biHeight = -side;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, info.hbmMask, 0, side, mask.data(), &request, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  if (rows != side) {
    std::fprintf(stderr, "tv_wine_probe: the mask cannot be read\n");
    return 1;
  }
  int wrong = 0, clear = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const bool transparent = (tile[i] >> 24) == 0;
    clear += transparent;
    wrong += transparent != ((mask[i] & 0xFFFFFF) != 0);
  }
  std::printf("mask_transparent=%d\nmask_wrong=%d\n", clear, wrong);
  return 0;
}

}  // namespace probe
